/*
 * Models the player's storage next to a backpack and answers the storage requests of main type 44,
 * plus the extension query 50/14. React parses a request, changes m_arrSlot and possibly the
 * backpack, then sends a transaction with the checksums, followed by a byte result. A refusal
 * sends the same pair with a refusal record and leaves the slots as they were. Checksums are taken
 * after the slots change, so they describe the state the client should reach. A slot is a 16-byte
 * head with the count in byte 3 and the item's key in bytes 8 to 15.
 */
#include "StorageWorld.h"

#include <algorithm>

#include "ItemWireSupport.h"
#include "WorldMessages.h"
#include "items/ItemMessages.h"
#include "items/StorageMessages.h"

namespace testserver {

namespace {

// The transaction kinds the model answers with.
constexpr uint8_t kStorKindDestroy = 18;
constexpr uint8_t kStorKindMove = 34;
// Used for both halves of a transfer between backpack and storage.
constexpr uint8_t kStorKindBetween = 35;
constexpr uint8_t kStorKindSwap = 36;
constexpr uint8_t kStorKindSplit = 40;
constexpr uint8_t kStorKindLoad = 64;
// The refusal code of 44/11 and the result of a refused request.
constexpr uint8_t kStorRefusedCode = 11;
constexpr uint8_t kStorRefusedResult = 16;

// Reads the key low byte first, so that a stack put into the backpack again keeps its identity.
uint64_t StorKeyOf(const std::array<uint8_t, 16>& head) {
    uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key |= uint64_t(head[size_t(8 + i)]) << (8 * i);
    return key;
}

}  // namespace

StorageWorld::StorageWorld(ItemWorld& backpack) : m_backpack(backpack) {
    Put(0, 2001, 30);
    Put(3, 2101, 1);
    Put(41, 2002, 8);
    m_arrState = {2, 2, 1, 1, 0, 0, 0, 0, 0, 0};
}

// An id or count of 0 empties the slot, and a slot out of range is ignored.
void StorageWorld::Put(int slot, uint32_t itemId, uint8_t count, uint64_t key) {
    if (slot < 0 || slot >= kSlots) return;
    m_arrSlot[size_t(slot)].head = itemId && count ? ItemHeadOf(itemId, count, key) : std::array<uint8_t, 16>{};
}

// Sums one block of kSumSlots slots, weighting each stack by its place in its page, counted from
// 1. The 30 pieces of item 2001 in slot 0 add (2001 + 30 * 100000) * 1 = 3002001. The weight makes
// a move within a page change the sum. Overflow wraps at 32 bits, and an unknown block gives 0.
uint32_t StorageWorld::CheckSum(int block) const {
    if (block < 0 || block >= kSums) return 0;
    uint32_t sum = 0;
    for (int i = block * kSumSlots; i < (block + 1) * kSumSlots; ++i) {
        const SSlot& s = m_arrSlot[size_t(i)];
        if (s.empty()) continue;
        sum += (s.ItemId() + uint32_t(s.Count()) * 100000u) * uint32_t(i % kPageSlots + 1);
    }
    return sum;
}

StorageWorld::Sums StorageWorld::CheckSums() const {
    Sums sums{};
    for (int b = 0; b < kSums; ++b) sums[size_t(b)] = CheckSum(b);
    return sums;
}

// A command's count is a change, not a total: negative takes from the slot, positive adds to it.
// The sums come from the caller, who must compute them after changing the slots.
std::vector<uint8_t> StorageWorld::Transaction(uint8_t kind, const std::vector<SCommand>& commands, const Sums& sums) {
    SStorageSlotTransaction t;
    std::copy(sums.begin(), sums.end(), t.head.unCheckSum);
    t.head.byFlags = SStorageTransactionHead::kSlot;
    t.head.byProcType = kind;
    for (const SCommand& c : commands) {
        SItemSlotCommand& command = t.vecCommand.emplace_back();
        std::copy(c.head.begin(), c.head.end(), command.abyHead);
        // A negative slot number is sent as the any-slot marker.
        command.wSlot = c.slot < 0 ? SItemSlotField::kAnySlot : uint16_t(c.slot);
        command.nCount = int16_t(c.count);
    }
    return RecordMessage(44, 11, t);
}

// Names the item by id alone and carries no slot commands; the sums are those of the unchanged
// storage.
std::vector<uint8_t> StorageWorld::RefusedTransaction(uint8_t kind, uint8_t code, uint32_t itemId, const Sums& sums) {
    SStorageRefusedTransaction t;
    std::copy(sums.begin(), sums.end(), t.head.unCheckSum);
    t.head.byFlags = SStorageTransactionHead::kRefusal | SStorageTransactionHead::kIdOnly;
    t.head.byProcType = kind;
    t.byCode = code;
    t.dwItemID = itemId;
    return RecordMessage(44, 11, t);
}

std::vector<uint8_t> StorageWorld::Result(uint8_t sub, uint8_t result) {
    return RecordMessage(44, sub, SStorageByteAnswer{result});
}

std::vector<uint8_t> StorageWorld::LoadTransaction() const {
    std::vector<SCommand> commands;
    for (int i = 0; i < kSlots; ++i)
        if (!m_arrSlot[size_t(i)].empty()) commands.push_back(SCommand{i, m_arrSlot[size_t(i)].Count(), m_arrSlot[size_t(i)].head});
    return Transaction(kStorKindLoad, commands, CheckSums());
}

// The page states go out before the contents.
std::vector<std::vector<uint8_t>> StorageWorld::AfterSpawn() const {
    SStoragePageStates states;
    states.vecState.assign(m_arrState.begin(), m_arrState.end());
    std::vector<std::vector<uint8_t>> out = {RecordMessage(44, 34, states)};
    // An empty storage sends no load: a list of none is no transaction.
    if (std::any_of(m_arrSlot.begin(), m_arrSlot.end(), [](const SSlot& s) { return !s.empty(); }))
        out.push_back(LoadTransaction());
    return out;
}

std::vector<std::vector<uint8_t>> StorageWorld::OpenQuery() {
    return {RecordMessage(44, 0, SStorageByteAnswer{eOSS_RentQuery}), WorldMessage(44, 1, {})};
}

// Moves, merges or swaps two storage slots. The transaction is appended to out, but the result is
// returned, so the caller must add it afterwards.
std::vector<uint8_t> StorageWorld::Move(int from, int to, int count, uint32_t itemId,
                                        std::vector<std::vector<uint8_t>>& out) {
    // Equal slots are refused because a and b below would be the same slot, and the second count
    // written would overwrite the first.
    if (!Holds(from, itemId) || !Open(to) || !Open(from) || from == to) {
        out.push_back(RefusedTransaction(kStorKindMove, kStorRefusedCode, itemId, CheckSums()));
        return Result(6, kStorRefusedResult);
    }
    SSlot& a = m_arrSlot[size_t(from)];
    SSlot& b = m_arrSlot[size_t(to)];
    const int held = a.Count();
    // A count of 0 or less, or above what is held, means the whole stack.
    const int moved = count <= 0 || count > held ? held : count;
    if (b.empty() || (b.ItemId() == itemId && ItemWorld::MaxStack(itemId) > 1)) {
        const int room = b.empty() ? ItemWorld::MaxStack(itemId) : ItemWorld::MaxStack(itemId) - b.Count();
        // A merge may be partial: with a stack limit of 20, moving 10 onto 15 leaves room for 5,
        // so 5 move and 5 stay. A full target gives 0 and is refused.
        const int n = std::min(moved, room);
        if (n <= 0) {
            out.push_back(RefusedTransaction(kStorKindMove, kStorRefusedCode, itemId, CheckSums()));
            return Result(6, kStorRefusedResult);
        }
        // Copied before the counts change, since both commands need the head and a.head may be
        // cleared below.
        const std::array<uint8_t, 16> unit = a.head;
        if (b.empty()) {
            b.head = a.head;
            b.head[3] = uint8_t(n);
        } else {
            b.head[3] = uint8_t(b.Count() + n);
        }
        a.head[3] = uint8_t(held - n);
        if (a.Count() == 0) a.head = {};
        out.push_back(Transaction(kStorKindMove, {{from, -n, unit}, {to, n, unit}}, CheckSums()));
        return Result(6, 0);
    }
    // Two unlike stacks, or two that cannot stack, change places whole, whatever count was asked.
    // The commands empty both slots before filling them, and are built before the swap because a
    // and b refer to the live slots.
    const std::vector<SCommand> commands = {
        {from, -a.Count(), a.head}, {to, -b.Count(), b.head}, {from, b.Count(), b.head}, {to, a.Count(), a.head}};
    std::swap(a.head, b.head);
    out.push_back(Transaction(kStorKindSwap, commands, CheckSums()));
    return Result(6, 0);
}

// Moves as much as fits from a backpack slot into one storage slot. Unlike Move it never swaps: a
// target with another item counts as having no room.
void StorageWorld::Deposit(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out) {
    const bool holds = source >= 0 && source < ItemWorld::kSlots && !m_backpack.At(source).empty() &&
                       m_backpack.At(source).ItemId() == itemId;
    const SSlot* to = Open(target) ? &m_arrSlot[size_t(target)] : nullptr;
    const int stack = ItemWorld::MaxStack(itemId);
    // Room is 0 for a closed target, a full stack for an empty one, and the remainder for a
    // stackable match. With a limit of 20 and 15 already there, it is 5.
    const int room = !to ? 0 : to->empty() ? stack : to->ItemId() == itemId && stack > 1 ? stack - to->Count() : 0;
    if (!holds || room <= 0) {
        out.push_back(RefusedTransaction(kStorKindBetween, kStorRefusedCode, itemId, CheckSums()));
        out.push_back(Result(4, kStorRefusedResult));
        return;
    }
    // A copy, because Put rewrites the backpack slot while the old head is still needed for the
    // key and both transactions.
    const SSlot from = m_backpack.At(source);
    const int n = std::min<int>(from.Count(), room);
    m_backpack.Put(source, itemId, uint8_t(from.Count() - n), StorKeyOf(from.head));
    // The side that loses the item reports first, with the backpack's own sums; the storage
    // follows with its sums.
    out.push_back(ItemWorld::Transaction(kStorKindBetween, {{source, -n, from.head}}, m_backpack.CheckSums()));
    SSlot& t = m_arrSlot[size_t(target)];
    // A new stack takes over the whole head and then its own count; an existing one keeps its head
    // and only grows.
    if (t.empty()) {
        t.head = from.head;
        t.head[3] = uint8_t(n);
    } else {
        t.head[3] = uint8_t(t.Count() + n);
    }
    out.push_back(Transaction(kStorKindBetween, {{target, n, from.head}}, CheckSums()));
    out.push_back(Result(4, 0));
}

// Takes a whole stack into an empty backpack slot; there is no merging and no partial count.
void StorageWorld::Take(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out) {
    const bool into = target >= 0 && target < ItemWorld::kSlots && m_backpack.At(target).empty();
    if (!Holds(source, itemId) || !Open(source) || !into) {
        out.push_back(RefusedTransaction(kStorKindBetween, kStorRefusedCode, itemId, CheckSums()));
        out.push_back(Result(5, kStorRefusedResult));
        return;
    }
    // Copied first, because the storage slot is cleared on the next line.
    const SSlot from = m_arrSlot[size_t(source)];
    m_arrSlot[size_t(source)].head = {};
    out.push_back(Transaction(kStorKindBetween, {{source, -from.Count(), from.head}}, CheckSums()));
    m_backpack.Put(target, itemId, from.Count(), StorKeyOf(from.head));
    out.push_back(ItemWorld::Transaction(kStorKindBetween, {{target, from.Count(), from.head}}, m_backpack.CheckSums()));
    out.push_back(Result(5, 0));
}

// The caller must pass a valid page, as it is used as an index unchecked. The answer is given only
// the page and the new sums, not the new order.
std::vector<uint8_t> StorageWorld::Sort(int page) {
    ItemWorld::SortSlots(&m_arrSlot[size_t(page * kPageSlots)], kPageSlots);
    SStorageSortAnswer answer;
    answer.byPage = uint8_t(page);
    const Sums sums = CheckSums();
    std::copy(sums.begin(), sums.end(), answer.unCheckSum);
    CMessageWriter w;
    answer.Write(w);
    return WorldMessage(44, 7, WrittenBytes(w));
}

bool StorageWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType();
    const uint8_t sub = m.subCommand();
    if (main == 44) {
        switch (sub) {
            case 2: {
                SStorageByteRequest r;
                if (!ReadItemRequest(m, r)) return false;
                // Any value other than yes is answered as a no.
                replies.push_back(Result(3, uint8_t(r.byValue == eOSS_AnswerOpenYes ? eOSS_LoadOk : eOSS_AnswerOpenNo)));
                break;
            }
            case 4: {
                SStorageItemRequest r;
                // A request that cannot be parsed returns false before anything is changed, sent
                // or noted as handled.
                if (!ReadItemRequest(m, r)) return false;
                // Deposit and Take append their own results, and a refused request still counts as
                // handled.
                Deposit(r.wTarget, r.wSource, r.dwItemID, replies);
                break;
            }
            case 5: {
                SStorageItemRequest r;
                if (!ReadItemRequest(m, r)) return false;
                Take(r.wTarget, r.wSource, r.dwItemID, replies);
                break;
            }
            case 6: {
                SStorageMoveRequest r;
                if (!ReadItemRequest(m, r)) return false;
                // Move runs before push_back adds its return value, so the transaction precedes
                // the result.
                replies.push_back(Move(r.wFrom, r.wTo, r.byCount, r.dwItemID, replies));
                break;
            }
            case 7: {
                SStorageByteRequest r;
                // The page test protects Sort, which indexes the slots without one.
                if (!ReadItemRequest(m, r) || r.byValue >= kPages) return false;
                replies.push_back(Sort(r.byValue));
                break;
            }
            case 8: {
                SStorageSlotRequest r;
                if (!ReadItemRequest(m, r)) return false;
                // Holds comes first because At is only meaningful for a slot that has the item. A
                // count above the stack is refused here, not cut down as in Move.
                if (!Holds(r.wSlot, r.dwItemID) || r.byCount == 0 || r.byCount > At(r.wSlot).Count()) {
                    replies.push_back(RefusedTransaction(kStorKindDestroy, kStorRefusedCode, r.dwItemID, CheckSums()));
                    replies.push_back(Result(8, kStorRefusedResult));
                    break;
                }
                SSlot& a = m_arrSlot[size_t(r.wSlot)];
                const std::array<uint8_t, 16> unit = a.head;
                a.head[3] = uint8_t(a.Count() - r.byCount);
                if (a.Count() == 0) a.head = {};
                replies.push_back(Transaction(kStorKindDestroy, {{r.wSlot, -int(r.byCount), unit}}, CheckSums()));
                replies.push_back(Result(8, 0));
                break;
            }
            case 9: {
                SStorageSlotRequest r;
                if (!ReadItemRequest(m, r)) return false;
                int target = -1;
                const int page = r.wSlot / kPageSlots;
                // Finds the first free slot in the same page; if the page is full, target stays -1
                // and the split is refused.
                for (int i = page * kPageSlots; i < (page + 1) * kPageSlots && i < kSlots && target < 0; ++i)
                    if (m_arrSlot[size_t(i)].empty()) target = i;
                // A split must leave at least one piece behind, so a count equal to the stack is
                // refused. Splitting 10 from the 30 in slot 0 leaves 20 there.
                if (!Holds(r.wSlot, r.dwItemID) || r.byCount == 0 || r.byCount >= At(r.wSlot).Count() || target < 0) {
                    replies.push_back(RefusedTransaction(kStorKindSplit, kStorRefusedCode, r.dwItemID, CheckSums()));
                    replies.push_back(Result(9, kStorRefusedResult));
                    break;
                }
                SSlot& a = m_arrSlot[size_t(r.wSlot)];
                const std::array<uint8_t, 16> unit = a.head;
                // The new stack copies the whole head, key included, so both parts share one key
                // and differ only in count.
                m_arrSlot[size_t(target)].head = a.head;
                m_arrSlot[size_t(target)].head[3] = r.byCount;
                a.head[3] = uint8_t(a.Count() - r.byCount);
                replies.push_back(
                    Transaction(kStorKindSplit, {{r.wSlot, -int(r.byCount), unit}, {target, r.byCount, unit}}, CheckSums()));
                replies.push_back(Result(9, 0));
                break;
            }
            default: return false;
        }
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 50 && sub == 14) {
        SItemExtensionRequest r;
        // Only area type 2 is answered here; other areas return false.
        if (!ReadItemRequest(m, r) || r.byAreaType != 2 || r.byPage >= kPages) return false;
        std::vector<SItemExtensionBareEntry> entries;
        // Lists the occupied slots by their storage-wide number, not by their place in the page.
        // An empty page still gets an answer, with no entries.
        for (int i = r.byPage * kPageSlots; i < (r.byPage + 1) * kPageSlots; ++i)
            if (!m_arrSlot[size_t(i)].empty()) entries.push_back(SItemExtensionBareEntry{uint16_t(i), 0});
        replies.push_back(ExtensionAnswer(2, r.byPage, m_qwMainId, entries));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    return false;
}

}  // namespace testserver
