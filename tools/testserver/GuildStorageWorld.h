#pragma once
// The test server's own guild storage: 320 slots in 4 floors of 80, each an
// item head of 16 bytes or empty, and its gold, beside the backpack model
// (ItemWorld) that deposits take from and take-outs give to. It answers the
// guild storage's requests from this model, as a game server does: every
// change goes out as item commands (44/19, list form with whole heads and
// slots) with the model's 16 block sums, then the request's result.
//
//   44/27 open             -> 44/24 (floor 0 rented), 44/29 (the quotas),
//                             44/19 kind 64 (the whole storage), 44/12
//                             state 9 (loaded); the first time, the
//                             session's deposit items into backpack slots
//                             67-70 (46/12)
//   44/13 deposit          -> 46/12 (the backpack's loss), 44/19 kind 35,
//                             44/13 result 0
//   44/14 take             -> 44/19 kind 35, 46/12 (the backpack's gain),
//                             44/14 result 0
//   44/15 move or swap     -> 44/19 kind 34 or 36, 44/15 result 0
//   44/17 destroy          -> 44/19 kind 18, 44/17 result 0
//   44/18 split            -> 44/19 kind 40 (to the floor's first empty
//                             slot), 44/18 result 0
//   44/20, 44/21 gold      -> 44/22 with the storage's gold
//   44/32 a record page    -> 44/32 with the floor's records
//   44/28 close            -> nothing
// A request the model cannot apply is answered with 44/19's result form
// (code 11) and the request's result 16.
//
// A block sum (block b of 20 slots, b = 0-15, slots 20b to 20b + 19) is the
// sum over its slots of (item id + count x 100000) x (slot within its floor
// of 80 + 1), as the client sums its guild storage.
//
// Written from the protocol: it includes no game library code.
#include <array>
#include <cstdint>
#include <vector>

#include "ItemWorld.h"
#include "TestServer.h"

namespace testserver {

class GuildStorageWorld {
public:
    static constexpr int kSlots = 320;
    static constexpr int kPageSlots = 80;
    static constexpr int kSums = 16;
    static constexpr int kSumSlots = 20;
    // The backpack slots the played session deposits from.
    static constexpr int kFirstBackpackSlot = 67;
    static constexpr int kBackpackSlots = 4;
    using SSlot = ItemWorld::SSlot;
    using SCommand = ItemWorld::SCommand;
    using Sums = std::array<uint32_t, kSums>;

    // The sample fill: 5 of item 2001 in slot 0, item 2101 in slot 1, 3 of
    // 2002 in slot 2; 120000 gold; floor 0 rented.
    explicit GuildStorageWorld(ItemWorld& backpack);

    // Answers a guild storage request; false for a message it does not
    // handle (nothing added).
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    const SSlot& At(int slot) const { return m_arrSlot[size_t(slot)]; }
    void Put(int slot, uint32_t itemId, uint8_t count);
    uint32_t CheckSum(int block) const;
    Sums CheckSums() const;
    uint32_t Gold() const { return m_dwGold; }

    // The messages themselves, for tests.
    static std::vector<uint8_t> Transaction(uint8_t kind, const std::vector<SCommand>& commands, const Sums& sums);
    static std::vector<uint8_t> RefusedTransaction(uint8_t kind, uint8_t code, const Sums& sums);
    static std::vector<uint8_t> Result(uint8_t sub, uint8_t result);
    std::vector<uint8_t> LoadTransaction() const;

private:
    void Deposit(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);
    void Take(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);
    void Move(int from, int to, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);
    bool Holds(int slot, uint32_t itemId) const {
        return slot >= 0 && slot < kSlots && !m_arrSlot[size_t(slot)].empty() &&
               m_arrSlot[size_t(slot)].ItemId() == itemId;
    }

    ItemWorld& m_backpack;
    std::array<SSlot, kSlots> m_arrSlot{};
    uint32_t m_dwGold = 120000;
    bool m_bGaveDepositItems = false;
};

}  // namespace testserver
