#pragma once
// The test server's own backpack: 140 slots in 7 pages of 20, each an item
// head of 16 bytes (id, count and the carried bytes 8-15) or empty. It
// answers the client's backpack requests from this model, as a game server
// does, and every transaction carries the model's eight block sums, so a
// client whose copy drifts from the model sees it at once.
//
//   46/0  move or swap    -> 46/12 kind 31 (to an empty slot or onto the same
//                            item) or 33 (swap)
//   46/1  sort a page     -> 46/1 with the sums after the sort
//   46/2  drop            -> 46/12 kind 11, then 46/3 result 0
//   46/4  split           -> 46/12 kind 39 (to the first empty slot)
//   46/8  use             -> 46/11 type 0 with the sums after one of the
//                            slot's stack is used up (the client applies
//                            that as its own one-command transaction), or
//                            46/11 with result 11 when the slot does not
//                            hold the item
//   46/14 a page's items  -> 46/12 kind 63 with the page
//   46/34 reload          -> 46/12 kind 62 with every item of the backpack
//   50/14 area 0, a page  -> 50/14 with every item of the page (no fields)
//   46/8 of an item that asks first (AskBeforeUse) -> 46/11 type 2, the
//                            question; the same request with byte 2 set
//                            (the player's OK) is used as above
//   46/15 forbid pages    -> 46/16 with the pages
//   46/24 unbind          -> 46/23 with the scripted result (UnbindAnswer),
//                            the unbind list's entry deleted on 0
//   46/32 identify        -> 46/33 with the scripted result
//   46/45 grow weapon     -> 46/44 with the scripted result
//   48/0  merge           -> 48/0 with the scripted result, origin and
//                            index (m_byMergeResult, m_byMergeOrigin,
//                            m_nMergeIndex; -1 the request's equipment
//                            index), the request's item and merge id + 1
//                            on result 0, for the main player
//   48/3  block items     -> 48/3 with the block and result 0
//   48/4-6 punch, mount,  -> the same sub command with the scripted result
//         dismount           (m_bySocketResult) for the main player; with
//                            m_qwSocketBystander set, the same result for
//                            that player goes first, as a server telling
//                            the players around of it. Result 0 changes
//                            the equipment's sockets first (punch: one more
//                            empty socket; mount: the stone into the first
//                            empty one; dismount: the chosen one empty) and
//                            sends its extension (50/14), so the answer's
//                            message counts the new sockets; the tools and
//                            stones stay in the backpack
//   48/1, 48/7 manufacture -> the same sub command with m_byManufactOutcome
//                            (0-7), the request's type and the product of
//                            the formula the sample tree's table lists
//                            first for it (ManufactProduct; 48/7: the
//                            siege table's, SiegeProduct)
//   48/2  crystallize     -> 48/2 result 0
//   42/12 poison          -> 42/12 result 1
// A request that does not fit the model (a slot outside it, another item
// there, a count it does not hold) is answered with 46/12's short form and
// result 11. After the spawn it sends the size (46/5), the count list
// (46/13), every page that holds items (46/12 kind 63) and its two lists
// (46/22 payment unbind, 46/26 tickets). Tests and scripts build the other
// server messages with the builders below (46/6, 46/16, 46/21, 46/25,
// 46/33, 46/44, 48/3, 50/18) and hand them to the client.
//
// A block sum is the sum over the block's 20 slots of
// (item id + count x 100000) x (slot within its page + 1).
//
// Written from the protocol, sharing the client's records (header-only):
// it includes no game library code.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TestServer.h"

namespace testserver {

// A world's record of the requests it answered: the newest ones, at most
// kHandledKept (the older half leaves when it is full), so a client that
// repeats requests cannot make it grow.
constexpr size_t kHandledKept = 256;
inline void NoteHandled(std::vector<std::pair<uint8_t, uint8_t>>& handled, uint8_t main, uint8_t sub) {
    if (handled.size() >= kHandledKept) handled.erase(handled.begin(), handled.begin() + ptrdiff_t(kHandledKept / 2));
    handled.emplace_back(main, sub);
}

class ItemWorld {
public:
    static constexpr int kSlots = 140;
    static constexpr int kPageSlots = 20;
    static constexpr int kPages = 7;
    static constexpr int kBlocks = 8;

    struct SSlot {
        std::array<uint8_t, 16> head{};
        bool empty() const { return Count() == 0 || ItemId() == 0; }
        uint32_t ItemId() const {
            return uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2] & 1) << 16 |
                   ((head[5] & 0x40) ? 0x20000u : 0u);
        }
        uint8_t Count() const { return head[3]; }
    };
    // An item the model knows: its id and how many stack in one slot.
    struct SKnownItem {
        uint32_t id;
        int maxStack;
    };

    // The sample backpack: page 0 holds 20 of item 2001, items 1001, 2101,
    // 2201 and the grow weapon 1004 (bytes 8-15 set); page 1 holds 10 of
    // 2002 and 5 of 2301.
    ItemWorld();

    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // What the world sends after the spawn: 46/5, 46/13 and the pages.
    std::vector<std::vector<uint8_t>> AfterSpawn() const;
    // Answers a request of the backpack or of the item extension; false for
    // a message it does not handle (nothing added).
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    const SSlot& At(int slot) const { return m_arrSlot[size_t(slot)]; }
    // A transaction of the given kind that adds count of an item (onto the
    // first stack of it with room, else into the first empty slot), or the
    // refused short form when it fits nowhere.
    std::vector<uint8_t> Acquire(uint32_t itemId, uint8_t count, uint8_t kind);
    // A transaction of the given kind that takes count of the item out of a
    // slot, or the refused short form when the slot does not hold that many.
    std::vector<uint8_t> Take(int slot, int count, uint32_t itemId, uint8_t kind);
    void Put(int slot, uint32_t itemId, uint8_t count, uint64_t key = 0);
    // The endurance of a slot's piece (the low 10 bits of head bytes 4-5).
    void SetEndurance(int slot, uint16_t endurance);
    // The same for the piece worn at a doll position (0-16).
    void SetWornEndurance(int position, uint16_t endurance);
    // The grow weapon the world keeps in a slot (50/14 sends its grow
    // block with the slot's page); a 46/45 for it raises the level (an
    // upgrade step) and the answer names its place (item changed).
    struct SGrowWeapon {
        int slot = -1;
        uint8_t level = 0;
        uint8_t stars = 0;
        uint32_t exp = 0;
        uint16_t phyAtk = 0, magAtk = 0, befPhyAtk = 0, befMagAtk = 0;
        std::vector<uint8_t> talentValues;
    };
    void KeepGrowWeapon(const SGrowWeapon& weapon) { m_oGrow = weapon; }
    const SGrowWeapon& GrowWeapon() const { return m_oGrow; }
    // The 50/14 entry fields of the kept grow weapon (field count 1, tag 8).
    std::vector<uint8_t> GrowFields() const;
    // Moves the backpack slot's piece onto its own doll position, as the
    // spawn finds it worn: the position, or -1 (nothing moved) for an empty
    // slot or an item that is not a known piece.
    int WearFromSlot(int slot);
    // The head of what is worn at a position (all zero when nothing is).
    const std::array<uint8_t, 16>& WornHead(int position) const { return m_arrWorn[size_t(position)].head; }
    uint32_t CheckSum(int block) const;
    std::array<uint32_t, kBlocks> CheckSums() const;
    // The (main type, sub command) of the newest requests answered, in order.
    const std::vector<std::pair<uint8_t, uint8_t>>& Handled() const { return m_vecHandled; }

    // The messages themselves, for tests and scripts.
    struct SCommand {
        int slot = -1;  // -1: any slot (sent as 0xFFFF)
        int count = 0;
        std::array<uint8_t, 16> head{};
    };
    static std::vector<uint8_t> Transaction(uint8_t kind, const std::vector<SCommand>& commands,
                                            const std::array<uint32_t, kBlocks>& sums, uint8_t showMode = 2);
    static std::vector<uint8_t> RefusedTransaction(uint8_t kind, uint8_t result, uint32_t itemId,
                                                   const std::array<uint32_t, kBlocks>& sums);
    std::vector<uint8_t> PageTransaction(int page) const;
    // 50/14 of a page: each item with its extension fields (none unless set).
    std::vector<uint8_t> PageExtension(int page) const;
    // A slot's sockets (0xFFFE an empty one, else the stone's id) and its
    // socket limit (the equipment additive value 4), kept as the slot's
    // extension fields; Put empties them.
    void SetSockets(int slot, std::vector<uint16_t> sockets, uint16_t limit);
    const std::vector<uint16_t>& Sockets(int slot) const { return m_arrSockets[size_t(slot)]; }
    // 50/14 of the one slot's extension (what the world sends when an
    // item's sockets change).
    std::vector<uint8_t> SlotExtension(int slot) const;
    std::vector<uint8_t> CountList() const;
    static int MaxStack(uint32_t itemId);
    // Sorts one page of slots as the client sorts a page: stacks of equal
    // heads (all but the count) join into full stacks in order of first
    // appearance, then the items go to the front in the order of their ids,
    // equal ids keeping their order. Used by every area the world keeps.
    static void SortSlots(SSlot* first, int count);

    // ---- scripted messages and answers
    // The payment-unbind list (46/22) and the ticket list (46/26): entries
    // of a backpack slot and its end (hour or minute).
    struct SListEntry {
        int slot = 0;
        uint32_t end = 0;
    };
    std::vector<SListEntry> m_vecUnbind;
    std::vector<SListEntry> m_vecTicket;
    std::vector<uint8_t> UnbindList() const { return ItemList(22, m_vecUnbind); }
    std::vector<uint8_t> TicketList() const { return ItemList(26, m_vecTicket); }
    static std::vector<uint8_t> ItemList(uint8_t sub, const std::vector<SListEntry>& entries);
    // 46/21 (unbind) or 46/25 (ticket): type 0 adds the slot's entry with
    // its end, type 1 deletes the entry of list index value.
    static std::vector<uint8_t> ListUpdate(uint8_t sub, uint8_t type, uint16_t value, uint32_t end);
    // 46/6: a modify answer of a type and result with (slot, argument) entries.
    static std::vector<uint8_t> Modify(uint8_t type, uint8_t result, const std::vector<std::pair<int, uint16_t>>& entries);
    // 46/16: pages from page on forbidden (1) or none (0).
    static std::vector<uint8_t> ForbidPages(uint8_t forbid, uint8_t page, uint8_t result = 0);
    static std::vector<uint8_t> IdentifyResult(uint8_t result);
    static std::vector<uint8_t> GrowWeaponResult(uint8_t operation, uint8_t result);
    // 48/4, 48/5 or 48/6: a socket result for a player.
    static std::vector<uint8_t> SocketResult(uint8_t sub, uint64_t playerId, uint8_t result, uint8_t equipIndex,
                                             uint32_t equipId);
    std::vector<uint8_t> BlockNonStateItems(uint8_t block, uint8_t kind, uint8_t result = 0) const;
    // 48/0: a merge answer for a player (origin 0 backpack, 1 worn).
    static std::vector<uint8_t> MergeResult(uint64_t playerId, uint8_t result, uint16_t newMergeId, uint8_t origin,
                                            uint16_t index, uint32_t itemId);
    // 50/18: the account's characters, names of at most 17 units.
    static std::vector<uint8_t> AccountNames(const std::vector<std::pair<uint64_t, std::u16string>>& players);

    // Items whose use the model questions first (46/11 type 2).
    void AskBeforeUse(uint32_t itemId) { m_vecAskBeforeUse.push_back(itemId); }
    // The results the model answers 46/24, 46/32 and 46/45 with.
    uint8_t m_byUnbindResult = 0;
    uint8_t m_byIdentifyResult = 0;
    uint8_t m_byGrowResult = 0;
    SGrowWeapon m_oGrow;
    // The result the model answers 48/4-6 with, and another player whose
    // copy of it goes first (0: none).
    uint8_t m_bySocketResult = 0;
    uint64_t m_qwSocketBystander = 0;
    // The answer 48/0 gets: result, origin (0 backpack, 1 worn, others as
    // given) and index (-1: the request's equipment index).
    uint8_t m_byMergeResult = 0;
    uint8_t m_byMergeOrigin = 0;
    int32_t m_nMergeIndex = -1;
    // The outcome the model answers 48/1 and 48/7 with.
    uint8_t m_byManufactOutcome = 2;
    // 48/1 or 48/7: a manufacture result for a player.
    static std::vector<uint8_t> ManufactResult(uint8_t sub, uint64_t playerId, uint8_t outcome, uint8_t type,
                                               uint32_t product);
    // The main product of a formula of the sample table (type, group,
    // level, index), 0 for one it does not list.
    static uint32_t ManufactProduct(uint8_t type, uint8_t group, uint8_t level, uint8_t index);
    // The main product of a siege formula of the sample table (siege kind,
    // index in the kind's rows), 0 for one it does not list.
    static uint32_t SiegeProduct(uint8_t kind, uint8_t index);

    // One of the slot's stack used up as a use would (46/11), for a use the
    // world answers only later.
    std::vector<uint8_t> UseOne(int slot, uint32_t itemId) { return Use(slot, itemId, true); }
    // The slot holds the item (a page slot of the backpack).
    bool Holds(int slot, uint32_t itemId) const {
        return slot >= 0 && slot < kSlots && !m_arrSlot[size_t(slot)].empty() &&
               m_arrSlot[size_t(slot)].ItemId() == itemId;
    }
private:
    std::vector<uint8_t> Move(int from, int to, int count, uint32_t itemId);
    std::vector<uint8_t> Split(int slot, int count, uint32_t itemId);
    std::vector<uint8_t> Drop(int slot, int count, uint32_t itemId);
    std::vector<uint8_t> Sort(int page);
    std::vector<uint8_t> Use(int slot, uint32_t itemId, bool confirmed);
    // Equipment: the own doll position of a known piece (-1 for other items),
    // the put-on answer (46/9) and the take-off answer (46/10).
    static int OwnPosition(uint32_t itemId);
    std::vector<uint8_t> PutOn(int slot, uint32_t itemId, int position);
    std::vector<uint8_t> TakeOff(int position, uint32_t itemId);

    std::array<SSlot, kSlots> m_arrSlot{};
    std::array<std::vector<uint16_t>, kSlots> m_arrSockets{};
    std::array<uint16_t, kSlots> m_arrSocketLimit{};
    std::array<bool, kSlots> m_arrHasSockets{};
    // The extension message of the slots given (their fields).
    std::vector<uint8_t> Extension(int page, const std::vector<int>& slots) const;
    // A socket answer's change of the equipment (result 0): punch opens a
    // socket, mount sets the stone into the first empty one, dismount
    // empties the chosen one. True when the sockets changed.
    bool ChangeSockets(uint8_t sub, int slot, uint32_t stoneId, int socket);
    std::array<SSlot, 17> m_arrWorn{};  // the doll, by position
    uint64_t m_qwMainId = 0;
    std::vector<std::pair<uint8_t, uint8_t>> m_vecHandled;
    std::vector<uint32_t> m_vecAskBeforeUse;
};

}  // namespace testserver
