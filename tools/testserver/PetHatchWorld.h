#pragma once
// The test server's hatch keeper and the pet hatching (main type 82, sub
// command 9).
//
//   the say line "hatch"      -> the hatch keeper (NPC 57: the pet services,
//                                function 54, with the hatch line alone,
//                                and the mail box)
//                                beside the pact keeper; the gold a hatching
//                                costs (36/4 type 1: kHatchGold, the whole
//                                amount); a pet egg (item 2645) into backpack
//                                slot kEggSlot and a pet skill book (item
//                                2646) into kBookSlot; the begin of her talk
//                                (54/0)
//   82/9 for the egg there    -> the egg used up (46/11), the gold after the
//                                cost (36/4 type 1: 0) and the hatching
//                                record (82/2: operation 0, reason 0, kind
//                                kHatchKind, pet kHatchPetId, its end the
//                                game minute kHatchEndMinute)
//   54/3 with the keeper      -> she leaves (8/0)
//
// The hatch requests are kept whole (Requests()). Written from the
// protocol.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ItemWorld;

class PetHatchWorld {
public:
    static constexpr uint64_t kKeeperId = 0x300000000000008Cull;
    static constexpr uint16_t kKeeperNpcId = 57;
    // Beside the pact keeper in the guild territory.
    static constexpr float kKeeperServerX = 658.0f, kKeeperServerY = 552.0f;
    static constexpr int kEggSlot = 106;
    static constexpr uint32_t kEggItemId = 2645;
    static constexpr int kBookSlot = 107;
    static constexpr uint32_t kBookItemId = 2646;
    static constexpr int32_t kHatchGold = 1000;
    // The hatching pet: the Ember fox's kind, and the id the world gives it.
    static constexpr uint64_t kHatchPetId = 0x300000000000008Dull;
    static constexpr uint16_t kHatchKind = 54;
    // A day after the spawn's game clock (minute 9,000,000, 2025-02-10
    // 00:00): 2025-02-11 00:00, long past the session's end.
    static constexpr int32_t kHatchEndMinute = 9000000 + 24 * 60;

    // The hatching record (82/2) of the pet.
    static std::vector<uint8_t> HatchRecord();

    // Answers a request; false for one it does not handle.
    bool React(const Message& m, uint64_t mainId, ItemWorld& items, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }
    bool KeeperHere() const { return m_bKeeper; }

private:
    bool m_bKeeper = false;
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
