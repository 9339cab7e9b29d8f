#pragma once
// The test server's own personal storage: 400 slots in 10 pages of 40, each
// an item head of 16 bytes or empty, beside the backpack model (ItemWorld)
// that deposits take from and take-outs give to. It answers the client's
// storage requests from this model, as a game server does: every change
// goes out as a transaction (44/11, list form with whole heads and slots)
// with the model's ten sums, then the request's result.
//
//   44/2  open answer      -> 44/3 state 9 (loaded) for yes, 6 for no
//   44/4  deposit          -> 46/12 (the backpack's loss), 44/11 kind 35,
//                             44/4 result 0
//   44/5  take             -> 44/11 kind 35, 46/12 (the backpack's gain),
//                             44/5 result 0
//   44/6  move or swap     -> 44/11 kind 34 (to an empty slot or onto the
//                             same item) or 36 (swap), 44/6 result 0
//   44/7  sort a page      -> 44/7 with the sums after the sort
//   44/8  destroy          -> 44/11 kind 18, 44/8 result 0
//   44/9  split            -> 44/11 kind 40 (to the page's first empty
//                             slot), 44/9 result 0
//   50/14 area 2, a page   -> 50/14 with every item of the page (no fields)
// A request the model cannot apply (a slot outside it, another item there,
// a count it does not hold, a closed page) is answered with 44/11's refusal
// form (code 11) and the request's result 16.
//
// After the spawn it sends the page states (44/34) and the whole storage
// (44/11 kind 64). OpenQuery is what an NPC's storage function sends: the
// rent check (44/0, state 1) and the open question (44/1).
//
// A page sum (block b of 20 slots, b = 0-9, so slots 0-199) is the sum over
// its slots of (item id + count x 100000) x (slot within its page of 40 + 1),
// as the client sums its storage.
//
// Written from the protocol, sharing the client's records (header-only):
// it includes no game library code.
#include <array>
#include <cstdint>
#include <vector>

#include "ItemWorld.h"
#include "TestServer.h"

namespace testserver {

class StorageWorld {
public:
    static constexpr int kSlots = 400;
    static constexpr int kPageSlots = 40;
    static constexpr int kPages = 10;
    static constexpr int kSums = 10;
    static constexpr int kSumSlots = 20;
    using SSlot = ItemWorld::SSlot;
    using Sums = std::array<uint32_t, kSums>;

    // The sample storage: page 0 holds 30 of item 2001 and item 2101, page
    // 1 holds 8 of 2002. Pages 0 and 1 are mission pages (state 2), pages 2
    // and 3 rent pages (state 1), the rest closed.
    explicit StorageWorld(ItemWorld& backpack);

    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // What the world sends after the spawn: 44/34 and the 44/11 load.
    std::vector<std::vector<uint8_t>> AfterSpawn() const;
    // An NPC's storage function: 44/0 (state 1) and 44/1.
    static std::vector<std::vector<uint8_t>> OpenQuery();
    // Answers a storage request or a storage page's extension; false for a
    // message it does not handle (nothing added).
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    const SSlot& At(int slot) const { return m_arrSlot[size_t(slot)]; }
    void Put(int slot, uint32_t itemId, uint8_t count, uint64_t key = 0);
    uint32_t PageState(int page) const { return page >= 0 && page < kPages ? m_arrState[size_t(page)] : 0; }
    void SetPageState(int page, uint8_t state) {
        if (page >= 0 && page < kPages) m_arrState[size_t(page)] = state;
    }
    uint32_t CheckSum(int block) const;
    Sums CheckSums() const;
    // The (main type, sub command) of the newest requests answered, in order.
    const std::vector<std::pair<uint8_t, uint8_t>>& Handled() const { return m_vecHandled; }

    // The messages themselves, for tests, scripts and benchmarks.
    using SCommand = ItemWorld::SCommand;
    static std::vector<uint8_t> Transaction(uint8_t kind, const std::vector<SCommand>& commands, const Sums& sums);
    static std::vector<uint8_t> RefusedTransaction(uint8_t kind, uint8_t code, uint32_t itemId, const Sums& sums);
    static std::vector<uint8_t> Result(uint8_t sub, uint8_t result);
    std::vector<uint8_t> LoadTransaction() const;

private:
    std::vector<uint8_t> Move(int from, int to, int count, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);
    void Deposit(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);
    void Take(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);
    std::vector<uint8_t> Sort(int page);
    bool Holds(int slot, uint32_t itemId) const {
        return slot >= 0 && slot < kSlots && !m_arrSlot[size_t(slot)].empty() &&
               m_arrSlot[size_t(slot)].ItemId() == itemId;
    }
    // Pages the client may use in the sample: open pages (not closed).
    bool Open(int slot) const { return slot >= 0 && slot < kSlots && PageState(slot / kPageSlots) != 0; }

    ItemWorld& m_backpack;
    std::array<SSlot, kSlots> m_arrSlot{};
    std::array<uint8_t, kPages> m_arrState{};
    uint64_t m_qwMainId = 0;
    std::vector<std::pair<uint8_t, uint8_t>> m_vecHandled;
};

}  // namespace testserver
