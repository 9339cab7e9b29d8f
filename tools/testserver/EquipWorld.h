#pragma once
// The test server's equipment messages beside the backpack's put-on and
// take-off (ItemWorld answers 46/8):
//
//   87/0 (look at a player)      -> 87/1: the observed player's worn items
//                                   (each its 16-byte head and no extension
//                                   fields) and totals of types 61-82; the
//                                   sample wolf is no player, so the world
//                                   answers for the id asked with what it
//                                   is told to show (SetObserved)
//   46/17 (hide the equipment)   -> 46/18: the world's hiding mask, the
//                                   player's own change
//   46/29 (turn model choice)    -> 46/31: the index chosen (0-3)
//
// and, for the tests and the sessions that want them, the messages the
// world sends of its own: 46/7 (worn items modified), 46/46 (a worn item
// deleted) and 46/48 (a worn item lost to another player). Every request
// above and every 46/8 and 49/x is kept (Requests).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class EquipWorld {
public:
    static constexpr int kPositions = 17;
    static constexpr size_t kObservePayload = 4200;  // from offset 4
    static constexpr size_t kObserveEntryOffset = 8, kObserveEntryBytes = 244, kObserveItemOffset = 4,
                            kObserveStatOffset = 4156;

    explicit EquipWorld(uint64_t mainId = 0) : m_qwMainId(mainId) {}
    void SetMainId(uint64_t id) { m_qwMainId = id; }

    // What 87/1 shows: an item id per position (0 none) and the totals of
    // types 61-82 (in tenths).
    void SetObserved(const std::array<uint32_t, kPositions>& items, const std::array<int16_t, 22>& totals) {
        m_arrObservedItem = items;
        m_arrObservedTotal = totals;
    }
    void SetHidingMask(uint16_t mask) { m_wHidingMask = mask; }

    // Answers the requests above into `replies`; true when the message was
    // one of them (kept either way when it is an equipment request).
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    static std::vector<uint8_t> Observed(uint64_t id, const std::array<uint32_t, kPositions>& items,
                                         const std::array<int16_t, 22>& totals);
    static std::vector<uint8_t> HidingState(uint64_t id, uint16_t mask, uint8_t own);
    static std::vector<uint8_t> TurnModelState(uint64_t id, uint8_t index, uint8_t second);
    struct SModifyEntry {
        uint8_t position = 0;
        uint16_t value = 0;
        uint32_t itemId = 0;
    };
    // 46/7: the type, then the entries as given (the count byte is theirs).
    static std::vector<uint8_t> ModifyWorn(uint8_t type, const std::vector<SModifyEntry>& entries);
    static std::vector<uint8_t> DeleteWorn(uint64_t id, uint8_t position);
    // 46/48: the losing player, the position, the receiver and its name
    // (terminated unless `terminated` is false).
    static std::vector<uint8_t> LostToPlayer(uint64_t id, uint8_t announceOnly, uint32_t position, uint64_t receiver,
                                             const std::u16string& name, bool terminated = true);

    // Every equipment request seen (46/8, 46/17, 46/29, 49/x, 87/0), whole.
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_vecRequests; }

private:
    uint64_t m_qwMainId = 0;
    uint16_t m_wHidingMask = 0;
    std::array<uint32_t, kPositions> m_arrObservedItem{};
    std::array<int16_t, 22> m_arrObservedTotal{};
    std::vector<std::vector<uint8_t>> m_vecRequests;
};

}  // namespace testserver
