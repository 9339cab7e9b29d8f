/*
 * Runs a guild storage in memory and turns each request into changes of its slots or gold plus the
 * messages that report them. React checks a request's size, decodes it and either handles it in
 * place or passes it to Deposit, Take or Move. Those check everything before they change anything,
 * so a refused request leaves both the storage and the backpack as they were. Check sums are taken
 * after a change, so they describe the state the receiver should have reached. The backpack
 * belongs to the caller and is changed directly by deposits, take-outs and the first opening.
 */
#include "GuildStorageWorld.h"

#include <algorithm>

#include "ItemWireSupport.h"
#include "ShopWorld.h"
#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kGsMain = 44;
constexpr uint8_t kGsKindDestroy = 18;
constexpr uint8_t kGsKindMove = 34;
constexpr uint8_t kGsKindBetween = 35;
constexpr uint8_t kGsKindSwap = 36;
constexpr uint8_t kGsKindSplit = 40;
constexpr uint8_t kGsKindLoad = 64;
// The flags tell which body follows the 68-byte head: 0x01 a single result code, 0x40 a count and
// that many 20-byte commands.
constexpr uint8_t kGsFlagResult = 0x01;
constexpr uint8_t kGsFlagSlot = 0x40;
constexpr uint8_t kGsRefusedCode = 11;
constexpr uint8_t kGsRefusedResult = 16;
// The end of floor 0's rent: far past the sample's clock.
constexpr uint32_t kGsRentEndHour = 200000;
// The deposit items of the played session (backpack slots 67-70).
constexpr uint32_t kGsDepositItem = 2002;

// Reads the lowest byte first and gives 0 when fewer than four bytes are left. Since 0 is also a
// valid slot, the callers check the message size themselves first.
uint32_t GsU32(const std::vector<uint8_t>& b, size_t at) {
    return b.size() >= at + 4 ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}

// The 16 sums fill bytes 0 to 63, then come flags, kind and two zero bytes. Callers append their
// body, which therefore starts at 68.
std::vector<uint8_t> GsHead(uint8_t flags, uint8_t kind, const GuildStorageWorld::Sums& sums) {
    std::vector<uint8_t> p(68, 0);
    for (int j = 0; j < GuildStorageWorld::kSums; ++j) PutU32(p, size_t(4 * j), sums[size_t(j)]);
    p[64] = flags;
    p[65] = kind;
    return p;
}

// An access record packed as the client reads it: the name, the hour and
// the bit string from byte 36.
void GsPutBits(std::vector<uint8_t>& b, size_t at, int from, int count, uint64_t v) {
    // The lowest bit goes first and a field may cross byte borders. Bits are only ever set, not
    // cleared, so the target must be zero beforehand and fields must not overlap.
    for (int i = 0; i < count; ++i)
        if ((v >> i) & 1u) b[at + size_t((from + i) / 8)] = uint8_t(b[at + size_t((from + i) / 8)] | (1u << ((from + i) % 8)));
}

std::vector<uint8_t> GsRecord(const std::u16string& name, uint32_t hour, int type, uint32_t itemId, int count,
                              uint32_t gold) {
    // Types 0 and 1 carry an item, the others gold. An item needs 2 + 2 + 18 + 8 = 30 bits and
    // gold 2 + 32 = 34, and the two records differ in size: 42 and 41 bytes.
    const bool item = type == 0 || type == 1;
    std::vector<uint8_t> r(item ? 42 : 41, 0);
    // The name is cut at 16 characters, because the hour follows at byte 32.
    for (size_t i = 0; i < name.size() && i < 16; ++i) PutU16(r, 2 * i, uint16_t(name[i]));
    PutU32(r, 32, hour);
    GsPutBits(r, 36, 0, 2, uint64_t(type));
    if (item) {
        // The id begins at bit 4, leaving bits 2 and 3 zero. Type 1 with 5 of item 2001 (0x7D1)
        // gives the bytes 11 7D 40 01 in hex from byte 36.
        GsPutBits(r, 36, 4, 18, itemId);
        GsPutBits(r, 36, 22, 8, uint64_t(count));
    } else {
        GsPutBits(r, 36, 2, 32, gold);
    }
    return r;
}

}  // namespace

// The backpack is held by reference, so it must outlive this object.
GuildStorageWorld::GuildStorageWorld(ItemWorld& backpack) : m_backpack(backpack) {
    Put(0, 2001, 5);
    Put(1, 2101, 1);
    Put(2, 2002, 3);
}

// An item id or a count of 0 empties the slot, and a slot out of range is ignored.
void GuildStorageWorld::Put(int slot, uint32_t itemId, uint8_t count) {
    if (slot < 0 || slot >= kSlots) return;
    m_arrSlot[size_t(slot)].head = itemId && count ? ItemHeadOf(itemId, count) : std::array<uint8_t, 16>{};
}

uint32_t GuildStorageWorld::CheckSum(int block) const {
    if (block < 0 || block >= kSums) return 0;
    uint32_t sum = 0;
    for (int i = block * kSumSlots; i < (block + 1) * kSumSlots; ++i) {
        const SSlot& s = m_arrSlot[size_t(i)];
        if (s.empty()) continue;
        // The weight restarts at 1 on each floor, so slot 80 counts like slot 0. The sample fill
        // gives block 0 the sum 502001 x 1 + 102101 x 2 + 302002 x 3 = 1612209. Larger sums wrap
        // at 32 bits.
        sum += (s.ItemId() + uint32_t(s.Count()) * 100000u) * uint32_t(i % kPageSlots + 1);
    }
    return sum;
}

GuildStorageWorld::Sums GuildStorageWorld::CheckSums() const {
    Sums sums{};
    for (int b = 0; b < kSums; ++b) sums[size_t(b)] = CheckSum(b);
    return sums;
}

std::vector<uint8_t> GuildStorageWorld::Transaction(uint8_t kind, const std::vector<SCommand>& commands,
                                                    const Sums& sums) {
    std::vector<uint8_t> p = GsHead(kGsFlagSlot, kind, sums);
    // The count has one byte, so this line and the loop must stop at the same 255; otherwise the
    // count would not match the commands that follow.
    p.push_back(uint8_t(std::min<size_t>(commands.size(), 255)));
    for (size_t i = 0; i < commands.size() && i < 255; ++i) {
        const SCommand& c = commands[i];
        p.insert(p.end(), c.head.begin(), c.head.end());
        // A negative slot goes out as 0xFFFF. The count is signed, a loss being negative: -5 is
        // sent as the bytes FB FF.
        const uint16_t slot = c.slot < 0 ? 0xFFFF : uint16_t(c.slot);
        p.push_back(uint8_t(slot));
        p.push_back(uint8_t(slot >> 8));
        p.push_back(uint8_t(uint16_t(int16_t(c.count))));
        p.push_back(uint8_t(uint16_t(int16_t(c.count)) >> 8));
    }
    return WorldMessage(kGsMain, 19, p);
}

std::vector<uint8_t> GuildStorageWorld::RefusedTransaction(uint8_t kind, uint8_t code, const Sums& sums) {
    std::vector<uint8_t> p = GsHead(kGsFlagResult, kind, sums);
    p.push_back(code);
    return WorldMessage(kGsMain, 19, p);
}

std::vector<uint8_t> GuildStorageWorld::Result(uint8_t sub, uint8_t result) {
    return WorldMessage(kGsMain, sub, {result, 0, 0, 0});
}

// Each filled slot becomes a gain of its whole stack, in slot order; empty slots are left out.
std::vector<uint8_t> GuildStorageWorld::LoadTransaction() const {
    std::vector<SCommand> commands;
    for (int i = 0; i < kSlots; ++i)
        if (!m_arrSlot[size_t(i)].empty())
            commands.push_back(SCommand{i, m_arrSlot[size_t(i)].Count(), m_arrSlot[size_t(i)].head});
    return Transaction(kGsKindLoad, commands, CheckSums());
}

void GuildStorageWorld::Deposit(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out) {
    const bool holds = m_backpack.Holds(source, itemId);
    const SSlot* to = target >= 0 && target < kSlots ? &m_arrSlot[size_t(target)] : nullptr;
    const int stack = ItemWorld::MaxStack(itemId);
    // An empty target takes a full stack, one with the same stackable item what is still missing,
    // any other nothing. No room means a refusal.
    const int room = !to ? 0 : to->empty() ? stack : to->ItemId() == itemId && stack > 1 ? stack - to->Count() : 0;
    if (!holds || room <= 0) {
        out.push_back(RefusedTransaction(kGsKindBetween, kGsRefusedCode, CheckSums()));
        out.push_back(Result(13, kGsRefusedResult));
        return;
    }
    // Taken as a copy, because the Put below changes this slot while the old head and count are
    // still needed.
    const SSlot from = m_backpack.At(source);
    // What does not fit stays in the backpack. With a stack limit of 20 and 18 in the target, a
    // deposit of 5 moves 2 and leaves 3.
    const int n = std::min<int>(from.Count(), room);
    m_backpack.Put(source, itemId, uint8_t(from.Count() - n));
    out.push_back(ItemWorld::Transaction(kGsKindBetween, {{source, -n, from.head}}, m_backpack.CheckSums()));
    SSlot& t = m_arrSlot[size_t(target)];
    if (t.empty()) {
        // The new stack keeps the whole head of the deposited item; only byte 3, the count, is
        // replaced by the number moved.
        t.head = from.head;
        t.head[3] = uint8_t(n);
    } else {
        t.head[3] = uint8_t(t.Count() + n);
    }
    out.push_back(Transaction(kGsKindBetween, {{target, n, from.head}}, CheckSums()));
    out.push_back(Result(13, 0));
}

void GuildStorageWorld::Take(int target, int source, uint32_t itemId, std::vector<std::vector<uint8_t>>& out) {
    // A take-out needs an empty backpack slot and moves the whole stack: unlike Deposit, it
    // neither merges nor splits. The range is tested first so that At is not asked for a slot
    // outside the backpack.
    const bool into = target >= 0 && target < ItemWorld::kSlots && m_backpack.At(target).empty();
    if (!Holds(source, itemId) || !into) {
        out.push_back(RefusedTransaction(kGsKindBetween, kGsRefusedCode, CheckSums()));
        out.push_back(Result(14, kGsRefusedResult));
        return;
    }
    // The copy has to be made before the slot is cleared, since the messages and the backpack use
    // it afterwards.
    const SSlot from = m_arrSlot[size_t(source)];
    m_arrSlot[size_t(source)].head = {};
    out.push_back(Transaction(kGsKindBetween, {{source, -from.Count(), from.head}}, CheckSums()));
    m_backpack.Put(target, itemId, from.Count());
    out.push_back(ItemWorld::Transaction(kGsKindBetween, {{target, from.Count(), from.head}}, m_backpack.CheckSums()));
    out.push_back(Result(14, 0));
}

void GuildStorageWorld::Move(int from, int to, uint32_t itemId, std::vector<std::vector<uint8_t>>& out) {
    // Moving a slot onto itself is refused; otherwise it would be treated as a swap with itself.
    if (!Holds(from, itemId) || to < 0 || to >= kSlots || from == to) {
        out.push_back(RefusedTransaction(kGsKindMove, kGsRefusedCode, CheckSums()));
        out.push_back(Result(15, kGsRefusedResult));
        return;
    }
    SSlot& a = m_arrSlot[size_t(from)];
    SSlot& b = m_arrSlot[size_t(to)];
    if (b.empty()) {
        // Both names refer to the real slots, so the old content is saved before the source is
        // cleared.
        const SSlot moved = a;
        b = a;
        a.head = {};
        out.push_back(Transaction(kGsKindMove, {{from, -moved.Count(), moved.head}, {to, moved.Count(), moved.head}},
                                  CheckSums()));
    } else {
        // An occupied target is swapped even if it holds the same item; stacks are not merged
        // here. The list is built before the swap, because a and b would show the exchanged heads
        // after it. It first removes both stacks, then adds each at its new place.
        const std::vector<SCommand> commands = {
            {from, -a.Count(), a.head}, {to, -b.Count(), b.head}, {from, b.Count(), b.head}, {to, a.Count(), a.head}};
        std::swap(a.head, b.head);
        out.push_back(Transaction(kGsKindSwap, commands, CheckSums()));
    }
    out.push_back(Result(15, 0));
}

bool GuildStorageWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != kGsMain) return false;
    const std::vector<uint8_t>& b = m.bytes;
    switch (m.subCommand()) {
        case 27: {
            if (!m_bGaveDepositItems) {
                // The items are given once per object, on the first opening, whether or not the
                // slots were free. Filled slots are skipped; the free ones get 2, 3, 4 and 5 items
                // in slot order.
                m_bGaveDepositItems = true;
                std::vector<SCommand> given;
                for (int i = 0; i < kBackpackSlots; ++i) {
                    const int slot = kFirstBackpackSlot + i;
                    if (!m_backpack.At(slot).empty()) continue;
                    m_backpack.Put(slot, kGsDepositItem, uint8_t(2 + i));
                    given.push_back({slot, 2 + i, m_backpack.At(slot).head});
                }
                if (!given.empty())
                    replies.push_back(ItemWorld::Transaction(ShopWorld::kBuyKind, given, m_backpack.CheckSums()));
            }
            std::vector<uint8_t> rent(12 + 8, 0);
            rent[10] = 1;
            PutU16(rent, 12, 0);
            PutU32(rent, 16, kGsRentEndHour);
            replies.push_back(WorldMessage(kGsMain, 24, rent));
            std::vector<uint8_t> quota(20, 0);
            quota[0] = 1;
            quota[1] = 1;
            PutU16(quota, 6, 0xFFFF);
            PutU32(quota, 12, 9999999);
            replies.push_back(WorldMessage(kGsMain, 29, quota));
            replies.push_back(WorldMessage(kGsMain, 22, {0, 0, 0, 0, uint8_t(m_dwGold), uint8_t(m_dwGold >> 8),
                                                         uint8_t(m_dwGold >> 16), uint8_t(m_dwGold >> 24)}));
            replies.push_back(LoadTransaction());
            // Sent after the whole storage, since this state tells the client that loading is
            // done.
            replies.push_back(WorldMessage(kGsMain, 12, {9, 0, 0, 0}));
            return true;
        }
        // Closing counts as handled although nothing is sent, so the caller does not take it for
        // an unknown request.
        case 28: return true;
        case 13: {
            if (b.size() < 16) return false;
            // The target is the word at 4 and the source the low 24 bits of the word at 8. The
            // item id must match what the source slot holds, which catches a request made from an
            // outdated view.
            Deposit(int(GsU32(b, 4)), int(GsU32(b, 8) & 0xFFFFFF), GsU32(b, 12), replies);
            return true;
        }
        case 14: {
            if (b.size() < 16) return false;
            Take(int(GsU32(b, 4)), int(GsU32(b, 8) & 0xFFFFFF), GsU32(b, 12), replies);
            return true;
        }
        case 15: {
            if (b.size() < 16) return false;
            // The message has the same layout as for 13 and 14, but Move takes the source first,
            // so the two words are passed in the opposite order.
            Move(int(GsU32(b, 8) & 0xFFFFFF), int(GsU32(b, 4)), GsU32(b, 12), replies);
            return true;
        }
        case 16: {
            // The page sorted as the client sorts it; the answer carries the
            // result, the page and the sums after it.
            if (b.size() < 5 || b[4] >= kSlots / kPageSlots) return false;
            const int page = b[4];
            // Sorts the floor's 80 neighbouring slots in place; page 2 covers slots 160 to 239.
            ItemWorld::SortSlots(&m_arrSlot[size_t(page * kPageSlots)], kPageSlots);
            std::vector<uint8_t> p(4 + 4 * kSums, 0);
            p[1] = uint8_t(page);
            // Sums weigh items by position, so they must be worked out after the sort. The zero
            // left in byte 0 of the answer is the result.
            const Sums sums = CheckSums();
            for (int j = 0; j < kSums; ++j) PutU32(p, size_t(4 + 4 * j), sums[size_t(j)]);
            replies.push_back(WorldMessage(kGsMain, 16, p));
            return true;
        }
        case 17: {
            if (b.size() < 12) return false;
            // One word holds the slot in its low 24 bits and the count in the top 8: 0x02000005
            // means 2 pieces from slot 5.
            const int slot = int(GsU32(b, 4) & 0xFFFFFF), count = int(GsU32(b, 4) >> 24);
            const uint32_t itemId = GsU32(b, 8);
            // Holds must stay the first test: it checks the slot's range, which At does not do.
            if (!Holds(slot, itemId) || count == 0 || count > At(slot).Count()) {
                replies.push_back(RefusedTransaction(kGsKindDestroy, kGsRefusedCode, CheckSums()));
                replies.push_back(Result(17, kGsRefusedResult));
                return true;
            }
            SSlot& a = m_arrSlot[size_t(slot)];
            const std::array<uint8_t, 16> unit = a.head;
            a.head[3] = uint8_t(a.Count() - count);
            // When the last piece goes, the whole head is cleared, so that no item id stays behind
            // with a count of 0.
            if (a.Count() == 0) a.head = {};
            replies.push_back(Transaction(kGsKindDestroy, {{slot, -count, unit}}, CheckSums()));
            replies.push_back(Result(17, 0));
            return true;
        }
        case 18: {
            if (b.size() < 12) return false;
            const int slot = int(GsU32(b, 4) & 0xFFFFFF), count = int(GsU32(b, 4) >> 24);
            const uint32_t itemId = GsU32(b, 8);
            int target = -1;
            const int page = slot / kPageSlots;
            // The search keeps to the floor of the source slot. It runs before that slot is
            // checked, so the bound i < kSlots is what stops a slot number far out of range from
            // reading past the array.
            for (int i = page * kPageSlots; i < (page + 1) * kPageSlots && i < kSlots && target < 0; ++i)
                if (m_arrSlot[size_t(i)].empty()) target = i;
            // A split must leave at least one piece behind, so asking for the full count is
            // refused, as is a floor without an empty slot.
            if (!Holds(slot, itemId) || count == 0 || count >= At(slot).Count() || target < 0) {
                replies.push_back(RefusedTransaction(kGsKindSplit, kGsRefusedCode, CheckSums()));
                replies.push_back(Result(18, kGsRefusedResult));
                return true;
            }
            SSlot& a = m_arrSlot[size_t(slot)];
            const std::array<uint8_t, 16> unit = a.head;
            // The new stack copies the whole head before the counts are set. Splitting 2 off a
            // stack of 5 leaves 3 in the source, and both commands carry the head as it was
            // before.
            m_arrSlot[size_t(target)].head = a.head;
            m_arrSlot[size_t(target)].head[3] = uint8_t(count);
            a.head[3] = uint8_t(a.Count() - count);
            replies.push_back(Transaction(kGsKindSplit, {{slot, -count, unit}, {target, count, unit}}, CheckSums()));
            replies.push_back(Result(18, 0));
            return true;
        }
        case 20:
        case 21: {
            if (b.size() < 8) return false;
            const uint32_t amount = GsU32(b, 4);
            // The sum is formed in 64 bits so that a huge amount cannot wrap past the limit. An
            // amount that does not fit changes nothing, and the answer then repeats the old gold:
            // taking 200000 out of 120000 still reports 120000.
            if (m.subCommand() == 20 && uint64_t(m_dwGold) + amount <= 2140000000u) m_dwGold += amount;
            if (m.subCommand() == 21 && amount <= m_dwGold) m_dwGold -= amount;
            replies.push_back(WorldMessage(kGsMain, 22, {0, 0, 0, 0, uint8_t(m_dwGold), uint8_t(m_dwGold >> 8),
                                                         uint8_t(m_dwGold >> 16), uint8_t(m_dwGold >> 24)}));
            return true;
        }
        case 32: {
            if (b.size() < 6) return false;
            const uint8_t page = b[4], deposit = b[5] ? 1 : 0;
            std::vector<uint8_t> p(8, 0);
            p[0] = page;
            p[1] = deposit;
            std::vector<std::vector<uint8_t>> records;
            // Fixed sample records, for floor 0 alone: one item and one gold entry, with types 0
            // and 2 for deposits or 1 and 3 for take-outs. Other floors get a count of 0. Floor
            // 0's payload is 8 + 42 + 41 = 91 bytes.
            if (page == 0) {
                records.push_back(GsRecord(u"Bob", 150000, deposit ? 0 : 1, 2001, 5, 0));
                records.push_back(GsRecord(u"Bob", 150001, deposit ? 2 : 3, 0, 0, 120000));
            }
            PutU16(p, 2, uint16_t(records.size()));
            PutU16(p, 4, 2);
            for (const auto& r : records) p.insert(p.end(), r.begin(), r.end());
            replies.push_back(WorldMessage(kGsMain, 32, p));
            return true;
        }
        default: return false;
    }
}

}  // namespace testserver
