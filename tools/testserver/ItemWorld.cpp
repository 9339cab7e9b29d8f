/*
 * Keeps a model of one player's backpack and worn equipment, changes it on the client's requests
 * and writes the answers. React reads a request, checks it and hands it to an operation such as
 * Move, Take or PutOn. The operation tests its arguments before it touches a slot, changes the
 * item heads and only then takes CheckSums for the reply, so the sums describe the new state; a
 * refusal leaves the slots alone. Sockets and grow values are kept beside the heads and travel in
 * 50/14 messages. Several crafting answers use result codes preset in members.
 */
#include "ItemWorld.h"

#include "crafting/CraftingMessages.h"
#include "crafting/ItemMergeMessages.h"
#include "items/EquipMessages.h"

#include <algorithm>

#include "ItemWireSupport.h"
#include "WorldMessages.h"
#include "items/ItemMessages.h"
#include "items/ItemUseMessages.h"

namespace testserver {

namespace {

// The transaction kinds the model answers with.
constexpr uint8_t kKindDrop = 11;
// These values are written to byProcType of a 46/12 transaction. A refusal repeats the kind of the
// operation that was asked for, so success and failure of one request share a kind.
constexpr uint8_t kKindMove = 31;
constexpr uint8_t kKindSwap = 33;
constexpr uint8_t kKindSplit = 39;
constexpr uint8_t kKindPage = 63;
constexpr uint8_t kKindReload = 62;
// The result of a request the model cannot apply (another item, an empty
// slot or a count it does not hold).
constexpr uint8_t kRefused = 11;

// Lets a record built as a temporary be written in the same statement.
template <class R>
void Write(CMessageWriter& w, const R& record) {
    record.Write(w);
}

}  // namespace

// The starting backpack: stacks that can be joined or split, single pieces, one item with its own
// key in slot 4, and gaps, so slot 5 is the first empty one.
ItemWorld::ItemWorld() {
    Put(0, 2001, 20);
    Put(1, 1001, 1);
    Put(2, 2101, 1);
    Put(3, 2201, 1);
    Put(4, 1004, 1, 0x0102030405060708ull);
    Put(20, 2002, 10);
    Put(25, 2301, 5);
}

// Ids outside the table stack to 1. Move and SortSlots take that 1 to mean that two such items
// never join.
int ItemWorld::MaxStack(uint32_t itemId) {
    static constexpr SKnownItem kStacks[] = {{2001, 99}, {2002, 50}, {2301, 20}};
    for (const SKnownItem& k : kStacks)
        if (k.id == itemId) return k.maxStack;
    return 1;
}

// Replaces whatever the slot held. An id or count of 0 empties it, and a slot out of range is
// ignored. The count is not held to MaxStack, so the caller must pass a valid one.
void ItemWorld::Put(int slot, uint32_t itemId, uint8_t count, uint64_t key) {
    if (slot < 0 || slot >= kSlots) return;
    m_arrSlot[size_t(slot)].head = itemId && count ? ItemHeadOf(itemId, count, key) : std::array<uint8_t, 16>{};
    // Socket data belongs to the former item, so it goes too. SetSockets and SetEndurance must
    // therefore come after Put.
    m_arrSockets[size_t(slot)].clear();
    m_arrHasSockets[size_t(slot)] = false;
}

namespace {
// Endurance has 10 bits: the low eight in head[4], the top two in the low bits of head[5]. 600
// (0x258) gives head[4] = 0x58 and the bits 2.
void PutEndurance(std::array<uint8_t, 16>& head, uint16_t endurance) {
    head[4] = uint8_t(endurance);
    // The mask 0xFC keeps the upper six bits, among them the 0x40 that ItemHeadOf sets for high
    // ids; with that flag and endurance 600 the byte becomes 0x42.
    head[5] = uint8_t((head[5] & 0xFC) | ((endurance >> 8) & 0x03));
}
}  // namespace

void ItemWorld::SetEndurance(int slot, uint16_t endurance) {
    if (slot < 0 || slot >= kSlots) return;
    PutEndurance(m_arrSlot[size_t(slot)].head, endurance);
}

// The worn pieces lie outside the range that CheckSum covers, so this leaves the backpack sums as
// they are.
void ItemWorld::SetWornEndurance(int position, uint16_t endurance) {
    if (position < 0 || position >= int(m_arrWorn.size())) return;
    PutEndurance(m_arrWorn[size_t(position)].head, endurance);
}

// A block covers one page of slots, and one without slots sums to 0. The addition is unsigned and
// wraps at 32 bits.
uint32_t ItemWorld::CheckSum(int block) const {
    if (block < 0 || block >= kBlocks) return 0;
    uint32_t sum = 0;
    for (int i = block * kPageSlots; i < (block + 1) * kPageSlots && i < kSlots; ++i) {
        const SSlot& s = m_arrSlot[size_t(i)];
        if (s.empty()) continue;
        // The factor is the place within the page, counted from 1 so that the first slot counts as
        // well. 20 of item 2001 in the first place add (2001 + 2000000) * 1 = 2002001; one of item
        // 1001 in the second adds (1001 + 100000) * 2 = 202002. Moving an item within its page
        // thus changes the sum.
        sum += (s.ItemId() + uint32_t(s.Count()) * 100000u) * uint32_t(i % kPageSlots + 1);
    }
    return sum;
}

std::array<uint32_t, ItemWorld::kBlocks> ItemWorld::CheckSums() const {
    std::array<uint32_t, kBlocks> sums{};
    for (int b = 0; b < kBlocks; ++b) sums[size_t(b)] = CheckSum(b);
    return sums;
}

// Commands are changes, not states: a positive count adds to the slot and a negative one takes
// away. The sums are passed in, and the caller must take them after it has changed the slots.
std::vector<uint8_t> ItemWorld::Transaction(uint8_t kind, const std::vector<SCommand>& commands,
                                            const std::array<uint32_t, kBlocks>& sums, uint8_t showMode) {
    SBackpackSlotTransaction t;
    std::copy(sums.begin(), sums.end(), t.head.unCheckSum);
    t.head.byFlags = SBackpackTransactionHead::kSlot;
    t.head.byProcType = kind;
    t.head.byShowMode = showMode;
    for (const SCommand& c : commands) {
        SItemSlotCommand& command = t.vecCommand.emplace_back();
        std::copy(c.head.begin(), c.head.end(), command.abyHead);
        // Any negative slot is sent as the marker for no particular slot.
        command.wSlot = c.slot < 0 ? SItemSlotField::kAnySlot : uint16_t(c.slot);
        command.nCount = int16_t(c.count);
    }
    return RecordMessage(46, 12, t);
}

// The short form carries no slot commands, only the reason and the item id. The sums still go
// along and show the unchanged backpack.
std::vector<uint8_t> ItemWorld::RefusedTransaction(uint8_t kind, uint8_t result, uint32_t itemId,
                                                   const std::array<uint32_t, kBlocks>& sums) {
    SBackpackRefusedTransaction t;
    std::copy(sums.begin(), sums.end(), t.head.unCheckSum);
    t.head.byFlags = SBackpackTransactionHead::kShortForm | SBackpackTransactionHead::kIdOnly;
    t.head.byProcType = kind;
    t.head.byShowMode = 2;
    t.byResult = result;
    t.dwItemID = itemId;
    return RecordMessage(46, 12, t);
}

// Lists the filled slots with their full counts as additions. The page is not checked here, so
// callers must pass one below kPages.
std::vector<uint8_t> ItemWorld::PageTransaction(int page) const {
    std::vector<SCommand> commands;
    for (int i = page * kPageSlots; i < (page + 1) * kPageSlots; ++i) {
        const SSlot& s = m_arrSlot[size_t(i)];
        if (!s.empty()) commands.push_back(SCommand{i, s.Count(), s.head});
    }
    // (An empty page is never asked for: the client marks it loaded itself.)
    return Transaction(kKindPage, commands, CheckSums());
}

// Returns the part of an extension entry that follows the slot number, so it has to begin with the
// field count.
std::vector<uint8_t> ItemWorld::GrowFields() const {
    const SGrowWeapon& g = m_oGrow;
    // One field, with tag 8. What follows is positional, so each zero below holds a place and must
    // stay for the later values to land right.
    std::vector<uint8_t> f{1, 8, 0, g.level, g.stars, 0, 0, 0, 0};
    auto u16 = [&f](uint16_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    for (int k = 0; k < 4; ++k) f.push_back(uint8_t(g.exp >> (8 * k)));
    u16(0);                              // the grow attribute word
    for (int list = 0; list < 4; ++list) f.push_back(0);  // no talents
    for (uint16_t v : {g.phyAtk, uint16_t(0), g.befPhyAtk, g.befMagAtk, uint16_t(0), g.magAtk}) u16(v);
    f.push_back(0);                      // no attribute pairs
    f.push_back(0);
    // The one list here with a variable length: its count byte comes first and the values must
    // follow directly.
    f.push_back(uint8_t(g.talentValues.size()));
    for (uint8_t v : g.talentValues) f.push_back(v);
    return f;
}

// Empty slots get no entry, so the entry count equals the filled slots of the page. The page must
// be below kPages.
std::vector<uint8_t> ItemWorld::PageExtension(int page) const {
    std::vector<int> slots;
    for (int i = page * kPageSlots; i < (page + 1) * kPageSlots; ++i)
        if (!m_arrSlot[size_t(i)].empty()) slots.push_back(i);
    return Extension(page, slots);
}

// A message with one entry, used after a socket change so that the rest of the page need not be
// sent again.
std::vector<uint8_t> ItemWorld::SlotExtension(int slot) const { return Extension(slot / kPageSlots, {slot}); }

// The entries are gathered first because the head in front of them needs their total length. An
// item without sockets takes 3 bytes; one with two sockets takes 21.
std::vector<uint8_t> ItemWorld::Extension(int page, const std::vector<int>& slots) const {
    // Each item: its link, its field count and the fields (tag 5 the
    // sockets, tag 6 the equipment values with the socket limit as value 4;
    // tag 8 the kept grow weapon's grow block).
    std::vector<uint8_t> data;
    auto u16 = [&](uint16_t v) {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
    };
    for (int slot : slots) {
        // The slot number counts through the whole backpack, not within the page.
        u16(uint16_t(slot));
        // The grow block replaces the socket fields: GrowFields brings its own field count, and
        // continue skips the rest. The slot has to be filled, as m_oGrow names only a place.
        if (slot == m_oGrow.slot && !m_arrSlot[size_t(slot)].empty()) {
            // The kept grow weapon: its grow block.
            const std::vector<uint8_t> fields = GrowFields();
            data.insert(data.end(), fields.begin(), fields.end());
            continue;
        }
        // No fields at all, which differs from a socketed item whose list is still empty: that one
        // sends both fields and its limit.
        if (!m_arrHasSockets[size_t(slot)]) {
            data.push_back(0);
            continue;
        }
        const std::vector<uint16_t>& sockets = m_arrSockets[size_t(slot)];
        data.push_back(2);
        data.push_back(5);
        data.push_back(uint8_t(sockets.size()));
        for (uint16_t stone : sockets) u16(stone);
        data.push_back(6);
        data.push_back(0);
        // Four zero words come first, so that the limit is the fifth and has index 4.
        for (int k = 0; k < 4; ++k) u16(0);
        u16(m_arrSocketLimit[size_t(slot)]);
    }
    SItemExtensionAnswerHead head;
    head.byAreaType = 0;
    head.byPageID = uint8_t(page);
    // Set after the loop, when data is complete. The field has 16 bits and the item count 8, which
    // bounds what one message can describe.
    head.wDataLen = uint16_t(data.size());
    head.byItemCount = uint8_t(slots.size());
    head.qwTargetID = m_qwMainId;
    CMessageWriter w;
    head.Write(w);
    for (uint8_t b : data) w.WriteU8(b);
    return WorldMessage(50, 14, WrittenBytes(w));
}

// Replaces the list and the limit together. An empty list is valid and means an item that can
// still be punched.
void ItemWorld::SetSockets(int slot, std::vector<uint16_t> sockets, uint16_t limit) {
    if (slot < 0 || slot >= kSlots) return;
    m_arrSockets[size_t(slot)] = std::move(sockets);
    m_arrSocketLimit[size_t(slot)] = limit;
    // The flag is kept apart from the list because an empty list alone cannot tell an unpunched
    // item from one without sockets.
    m_arrHasSockets[size_t(slot)] = true;
}

// Applies one socket step and returns false, with nothing changed, if it cannot be done.
// Subcommand 4 punches a hole, 5 mounts a stone and any other value takes one out. With limit 2:
// punching turns {} into {0xFFFE}, mounting 3001 gives {3001}, and dismounting socket 0 gives
// {0xFFFE} again.
bool ItemWorld::ChangeSockets(uint8_t sub, int slot, uint32_t stoneId, int socket) {
    if (slot < 0 || slot >= kSlots || !m_arrHasSockets[size_t(slot)]) return false;
    std::vector<uint16_t>& sockets = m_arrSockets[size_t(slot)];
    if (sub == 4) {
        // Both bounds hold: the item's own limit and six sockets at most. With limit 8 the seventh
        // punch still fails.
        if (sockets.size() >= m_arrSocketLimit[size_t(slot)] || sockets.size() >= 6) return false;
        sockets.push_back(0xFFFE);
        return true;
    }
    if (sub == 5) {
        // The stone goes into the first open hole; the request gives no socket here. Without an
        // open hole the step fails, so punching has to come first.
        for (uint16_t& entry : sockets)
            if (entry == 0xFFFE) {
                // Entries have 16 bits, so only the low half of the stone's id is kept.
                entry = uint16_t(stoneId);
                return true;
            }
        return false;
    }
    // An open hole has no stone to take out and counts as a failure, as does a socket past the
    // end.
    if (socket < 0 || socket >= int(sockets.size()) || sockets[size_t(socket)] == 0xFFFE) return false;
    sockets[size_t(socket)] = 0xFFFE;
    return true;
}

// Gives id, slot and count for each filled slot of the whole backpack. Slot and count are a byte
// each in this message.
std::vector<uint8_t> ItemWorld::CountList() const {
    std::vector<SBackpackCountEntry> entries;
    for (int i = 0; i < kSlots; ++i)
        if (!m_arrSlot[size_t(i)].empty())
            entries.push_back({m_arrSlot[size_t(i)].ItemId(), uint8_t(i), uint8_t(m_arrSlot[size_t(i)].Count())});
    return RecordMessage(46, 13, SBackpackCountListMessage::Of(std::move(entries)));
}

// The subcommand picks which of the client's lists is meant, as the layout is the same. The head's
// count is one byte, so a list can hold up to 255 entries.
std::vector<uint8_t> ItemWorld::ItemList(uint8_t sub, const std::vector<SListEntry>& entries) {
    SItemListMessage list;
    list.head.byCount = uint8_t(entries.size());
    for (const SListEntry& e : entries) list.vecEntry.push_back(SItemListEntry{uint16_t(e.slot), 0, e.end});
    return RecordMessage(46, sub, list);
}

// Changes one entry of a list instead of sending the list again. React uses it with subcommand 21
// and type 1 to take out an unbind entry by its index.
std::vector<uint8_t> ItemWorld::ListUpdate(uint8_t sub, uint8_t type, uint16_t value, uint32_t end) {
    CMessageWriter w;
    Write(w, SItemListUpdate{type, value, end});
    return WorldMessage(46, sub, WrittenBytes(w));
}

// Each entry pairs a slot with an argument. The slot is cut to one byte and the number of entries
// has to fit one byte too.
std::vector<uint8_t> ItemWorld::Modify(uint8_t type, uint8_t result,
                                       const std::vector<std::pair<int, uint16_t>>& entries) {
    SBackpackModifyMessage modify;
    modify.head = SBackpackModifyHead{type, result, uint8_t(entries.size())};
    for (const auto& [slot, argument] : entries) modify.vecEntry.push_back(SBackpackModifyEntry{uint8_t(slot), argument});
    return RecordMessage(46, 6, modify);
}

std::vector<uint8_t> ItemWorld::ForbidPages(uint8_t forbid, uint8_t page, uint8_t result) {
    CMessageWriter w;
    Write(w, SForbidPackAnswer{forbid, page, result});
    return WorldMessage(46, 16, WrittenBytes(w));
}

std::vector<uint8_t> ItemWorld::IdentifyResult(uint8_t result) {
    CMessageWriter w;
    Write(w, SEquipIdentifyResult{result});
    return WorldMessage(46, 33, WrittenBytes(w));
}

// Sets the operation and the result only; the other fields keep the record's defaults. React fills
// in the item and its place itself when the weapon is the kept one.
std::vector<uint8_t> ItemWorld::GrowWeaponResult(uint8_t operation, uint8_t result) {
    CMessageWriter w;
    SGrowWeaponUpgradeResult answer;
    answer.byOperation = operation;
    answer.byResult = result;
    Write(w, answer);
    return WorldMessage(46, 44, WrittenBytes(w));
}

// The player id says whose equipment the result is about, so React can send the same result for
// the player and for a bystander.
std::vector<uint8_t> ItemWorld::SocketResult(uint8_t sub, uint64_t playerId, uint8_t result, uint8_t equipIndex,
                                             uint32_t equipId) {
    CMessageWriter w;
    Write(w, SItemMountResult{playerId, 0, result, equipIndex, equipId});
    return WorldMessage(48, sub, WrittenBytes(w));
}

std::vector<uint8_t> ItemWorld::MergeResult(uint64_t playerId, uint8_t result, uint16_t newMergeId, uint8_t origin,
                                            uint16_t index, uint32_t itemId) {
    CMessageWriter w;
    SItemMergeResult answer;
    answer.qwObjectID = playerId;
    answer.byResult = result;
    answer.wNewMergeID = newMergeId;
    answer.byOriginPositionType = origin;
    answer.wIndex = index;
    // Follows from the origin rather than being asked for: origin 1 is a worn piece and gives 0,
    // any other gives 1.
    answer.byNotWorn = origin == 1 ? 0 : 1;
    answer.unItemID = itemId;
    Write(w, answer);
    return WorldMessage(48, 0, WrittenBytes(w));
}

std::vector<uint8_t> ItemWorld::ManufactResult(uint8_t sub, uint64_t playerId, uint8_t outcome, uint8_t type,
                                               uint32_t product) {
    CMessageWriter w;
    Write(w, SItemManufactResult{playerId, 0, outcome, type, 0, product});
    return WorldMessage(48, sub, WrittenBytes(w));
}

// Returns 0 for a formula that is not in the table; React still answers, with 0 as the product.
uint32_t ItemWorld::ManufactProduct(uint8_t type, uint8_t group, uint8_t level, uint8_t index) {
    // The sample table's formulas at group 0, level 1, in row order.
    if (group != 0 || level != 1) return 0;
    if (type == 1 && index == 0) return 2702;
    if (type == 2 && index == 0) return 2001;
    if (type == 2 && index == 1) return 3004;
    if (type == 3 && index == 0) return 3003;
    return 0;
}

uint32_t ItemWorld::SiegeProduct(uint8_t kind, uint8_t index) {
    // The sample siege table's rows in order: the rams, then the ballista.
    if (kind == 1 && index == 0) return 2705;
    if (kind == 1 && index == 1) return 2706;
    if (kind == 2 && index == 0) return 2707;
    return 0;
}

// Not static, unlike the other result builders nearby, because the answer names the player through
// m_qwMainId.
std::vector<uint8_t> ItemWorld::BlockNonStateItems(uint8_t block, uint8_t kind, uint8_t result) const {
    CMessageWriter w;
    Write(w, SBlockNonStateItemAnswer{m_qwMainId, block, kind, result});
    return WorldMessage(48, 3, WrittenBytes(w));
}

std::vector<uint8_t> ItemWorld::AccountNames(const std::vector<std::pair<uint64_t, std::u16string>>& players) {
    SAccountPlayerNameMessage names;
    names.head.byMemberCount = uint8_t(players.size());
    for (const auto& [id, name] : players) names.vecPlayer.push_back(SAccountPlayerNameRecord{id, name});
    return RecordMessage(50, 18, names);
}

// The messages to send once the player has spawned, in this order: the backpack's size, the counts
// of its items, the pages, then the unbind and ticket lists.
std::vector<std::vector<uint8_t>> ItemWorld::AfterSpawn() const {
    std::vector<std::vector<uint8_t>> out = {RecordMessage(46, 5, SBackpackSizeRecord{uint8_t(kSlots)}), CountList()};
    // The pages that hold items, whole (kind 63): the client then asks for
    // their extension (50/14).
    for (int p = 0; p < kPages; ++p)
        for (int i = p * kPageSlots; i < (p + 1) * kPageSlots; ++i)
            if (!m_arrSlot[size_t(i)].empty()) {
                out.push_back(PageTransaction(p));
                // One filled slot is enough: the transaction already covers the whole page, and
                // going on would send it again for each further item.
                break;
            }
    out.push_back(UnbindList());
    out.push_back(TicketList());
    return out;
}

// Does one of three things: fills an empty slot, tops up a stack of the same item, or swaps two
// items. A slot outside the backpack, a move onto itself or an item that is not at from is
// refused.
std::vector<uint8_t> ItemWorld::Move(int from, int to, int count, uint32_t itemId) {
    if (!Holds(from, itemId) || to < 0 || to >= kSlots || from == to)
        return RefusedTransaction(kKindMove, kRefused, itemId, CheckSums());
    SSlot& a = m_arrSlot[size_t(from)];
    SSlot& b = m_arrSlot[size_t(to)];
    const int held = a.Count();
    // A count of 0, a negative one or one above the stack means the whole stack.
    const int moved = count <= 0 || count > held ? held : count;
    // The same item joins only if it stacks. Two single pieces with the same id fall through to
    // the swap below, since they may differ in key or endurance.
    if (b.empty() || (b.ItemId() == itemId && MaxStack(itemId) > 1)) {
        // With 20 of item 2001 moved onto 90, the room is 99 - 90 = 9: nine units go over and
        // eleven stay. A full target leaves no room and the move is refused.
        const int room = b.empty() ? MaxStack(itemId) : MaxStack(itemId) - b.Count();
        const int n = std::min(moved, room);
        if (n <= 0) return RefusedTransaction(kKindMove, kRefused, itemId, CheckSums());
        // Copied before the counts change, so both commands show the source item as it was, even
        // if its slot is cleared below.
        std::array<uint8_t, 16> unit = a.head;
        std::vector<SCommand> commands = {{from, -n, unit}, {to, n, unit}};
        // An empty target takes the whole head, and with it key and endurance. A stack that is
        // already there keeps its own head and only gains units.
        if (b.empty()) {
            b.head = a.head;
            b.head[3] = uint8_t(n);
        } else {
            b.head[3] = uint8_t(b.Count() + n);
        }
        a.head[3] = uint8_t(held - n);
        // A slot that runs out gets the all-zero head that Put gives an empty one, so no id or key
        // of the former item stays behind.
        if (a.Count() == 0) a.head = {};
        return Transaction(kKindMove, commands, CheckSums());
    }
    // Another item there: the two stacks change places.
    const std::vector<SCommand> commands = {
        {from, -a.Count(), a.head}, {to, -b.Count(), b.head}, {from, b.Count(), b.head}, {to, a.Count(), a.head}};
    // Must come after the commands are built, since they read both heads. The commands take both
    // stacks away and then add each in the other slot; the asked count plays no part in a swap.
    std::swap(a.head, b.head);
    return Transaction(kKindSwap, commands, CheckSums());
}

// Moves part of a stack to the first empty slot, which the server picks. At least one unit must
// stay, so splitting 5 from 20 gives 15 and 5, while splitting 20 from 20 is refused, as is any
// split in a full backpack.
std::vector<uint8_t> ItemWorld::Split(int slot, int count, uint32_t itemId) {
    int target = -1;
    for (int i = 0; i < kSlots && target < 0; ++i)
        if (m_arrSlot[size_t(i)].empty()) target = i;
    // Holds has to be tested first, because At(slot) is only meaningful for a slot that passed it.
    if (!Holds(slot, itemId) || count <= 0 || count >= At(slot).Count() || target < 0)
        return RefusedTransaction(kKindSplit, kRefused, itemId, CheckSums());
    SSlot& a = m_arrSlot[size_t(slot)];
    const std::vector<SCommand> commands = {{slot, -count, a.head}, {target, count, a.head}};
    // The new stack starts as a full copy of the head, key and endurance included, and then gets
    // its own count.
    m_arrSlot[size_t(target)].head = a.head;
    m_arrSlot[size_t(target)].head[3] = uint8_t(count);
    a.head[3] = uint8_t(a.Count() - count);
    return Transaction(kKindSplit, commands, CheckSums());
}

std::vector<uint8_t> ItemWorld::Drop(int slot, int count, uint32_t itemId) { return Take(slot, count, itemId, kKindDrop); }

// Removes units for any reason; the kind tells the client which. Unlike Move it does not cut a
// count that is too large but refuses it, so nothing is taken in part.
std::vector<uint8_t> ItemWorld::Take(int slot, int count, uint32_t itemId, uint8_t kind) {
    if (!Holds(slot, itemId) || count <= 0 || count > At(slot).Count())
        return RefusedTransaction(kind, kRefused, itemId, CheckSums());
    SSlot& a = m_arrSlot[size_t(slot)];
    // Taken before the slot may be cleared, so the client still learns which item left.
    const std::vector<SCommand> commands = {{slot, -count, a.head}};
    a.head[3] = uint8_t(a.Count() - count);
    if (a.Count() == 0) a.head = {};
    return Transaction(kind, commands, CheckSums());
}

// Adds units to the first stack that can hold them all, else to the first empty slot; they are
// never spread over two. With 20 of item 2001 in slot 0, acquiring 80 would make 100, above 99, so
// they go to an empty slot.
std::vector<uint8_t> ItemWorld::Acquire(uint32_t itemId, uint8_t count, uint8_t kind) {
    int target = -1;
    for (int i = 0; i < kSlots && target < 0; ++i) {
        const SSlot& s = m_arrSlot[size_t(i)];
        if (!s.empty() && s.ItemId() == itemId && s.Count() + count <= MaxStack(itemId)) target = i;
    }
    for (int i = 0; i < kSlots && target < 0; ++i)
        if (m_arrSlot[size_t(i)].empty()) target = i;
    // Checked after the search, which changes nothing. A count above MaxStack would not fit even
    // an empty slot.
    if (itemId == 0 || count == 0 || count > MaxStack(itemId) || target < 0)
        return RefusedTransaction(kind, kRefused, itemId, CheckSums());
    SSlot& a = m_arrSlot[size_t(target)];
    // A new stack starts with count 0 so that the next line can add the units in the same way for
    // both cases.
    if (a.empty()) a.head = ItemHeadOf(itemId, 0);
    a.head[3] = uint8_t(a.Count() + count);
    const std::vector<SCommand> commands = {{target, count, a.head}};
    return Transaction(kind, commands, CheckSums());
}

// Joins equal stacks, orders the result by item id and packs it to the front. If each stack was
// within MaxStack, joining never yields more stacks than it took, so the result fits the range it
// came from.
void ItemWorld::SortSlots(SSlot* first, int count) {
    std::vector<SSlot> items;
    for (int i = 0; i < count; ++i)
        if (!first[i].empty()) items.push_back(first[i]);
    std::vector<SSlot> joined;
    std::vector<bool> used(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        if (used[i]) continue;
        const int stack = MaxStack(items[i].ItemId());
        if (stack <= 1) {
            joined.push_back(items[i]);
            continue;
        }
        int total = 0;
        for (size_t j = i; j < items.size(); ++j) {
            // Heads are compared with their counts set to 0. Stacks join only if all else agrees,
            // so a different key or endurance keeps them apart.
            std::array<uint8_t, 16> x = items[j].head, y = items[i].head;
            x[3] = y[3] = 0;
            if (x == y && !used[j]) {
                total += items[j].Count();
                // Marks the stack as taken, so that the outer loop does not count its units a
                // second time.
                used[j] = true;
            }
        }
        // Fills whole stacks first: 60 and 70 of item 2001 make 130, which becomes 99 and 31.
        while (total > 0) {
            SSlot s = items[i];
            s.head[3] = uint8_t(std::min(total, stack));
            total -= s.head[3];
            joined.push_back(s);
        }
    }
    // The stable sort keeps stacks with the same id in their order, so a full stack stays ahead of
    // its remainder.
    std::stable_sort(joined.begin(), joined.end(), [](const SSlot& x, const SSlot& y) { return x.ItemId() < y.ItemId(); });
    // Places past the last item are overwritten with empty slots; otherwise the old items would
    // remain there twice.
    for (int i = 0; i < count; ++i) first[i] = size_t(i) < joined.size() ? joined[size_t(i)] : SSlot{};
}

// Sorts one page and leaves the others alone. The page is used as an index without a check, so
// React tests it first. The answer holds only the page and the sums, not the new order.
std::vector<uint8_t> ItemWorld::Sort(int page) {
    SortSlots(&m_arrSlot[size_t(page * kPageSlots)], kPageSlots);
    CMessageWriter w;
    SBackpackSortAnswer answer;
    answer.byPage = uint8_t(page);
    const auto sums = CheckSums();
    std::copy(sums.begin(), sums.end(), answer.unCheckSum);
    Write(w, answer);
    return WorldMessage(46, 1, WrittenBytes(w));
}

// Uses one unit and answers with type 0, asks back with type 2, or refuses. An item listed in
// m_vecAskBeforeUse is not consumed until the request comes again with the confirmed flag.
std::vector<uint8_t> ItemWorld::Use(int slot, uint32_t itemId, bool confirmed) {
    SUseItemAnswer answer;
    answer.bySlot = uint8_t(slot);
    answer.dwItemID = itemId;
    const bool asks =
        std::find(m_vecAskBeforeUse.begin(), m_vecAskBeforeUse.end(), itemId) != m_vecAskBeforeUse.end();
    if (!Holds(slot, itemId)) {
        answer.byType = kRefused;
    } else if (asks && !confirmed) {
        // The question: the player's OK sends the request again, confirmed.
        answer.byType = 2;
        answer.byCount = 1;
    } else {
        SSlot& a = m_arrSlot[size_t(slot)];
        a.head[3] = uint8_t(a.Count() - 1);
        if (a.Count() == 0) a.head = {};
        answer.byType = 0;
    }
    // Taken on each path, so a question or a refusal reports the unchanged backpack.
    const auto sums = CheckSums();
    std::copy(sums.begin(), sums.end(), answer.arrdwCheckSum);
    CMessageWriter w;
    Write(w, answer);
    return WorldMessage(46, 11, WrittenBytes(w));
}

// Also tells equipment from other items: React sends an item to PutOn or TakeOff only if this is
// not -1.
int ItemWorld::OwnPosition(uint32_t itemId) {
    // The sample tree's pieces: the sword (class 0), the set's helmet, armour
    // and trousers (classes 100-102), the 1201 piece (class 111), the cape
    // (class 114).
    switch (itemId) {
        case 1001: return 6;
        case 1101: return 0;
        case 1102: return 1;
        case 1103: return 2;
        case 1201: return 9;
        case 1105: return 12;  // the cape
        default: return -1;
    }
}

// Wears a piece without any message and returns its position, or -1 if it cannot. An occupied
// position is a failure here, where PutOn would swap.
int ItemWorld::WearFromSlot(int slot) {
    if (slot < 0 || slot >= kSlots || m_arrSlot[size_t(slot)].empty()) return -1;
    const int position = OwnPosition(m_arrSlot[size_t(slot)].ItemId());
    if (position < 0 || position > 16 || !m_arrWorn[size_t(position)].empty()) return -1;
    m_arrWorn[size_t(position)] = m_arrSlot[size_t(slot)];
    m_arrSlot[size_t(slot)] = SSlot{};
    return position;
}

// Puts the piece on and moves whatever was worn there into the slot it came from, so no empty slot
// is needed, even in a full backpack.
std::vector<uint8_t> ItemWorld::PutOn(int slot, uint32_t itemId, int position) {
    SUseEquipAnswer answer;
    answer.qwObjectID = m_qwMainId;
    answer.bySlot = uint8_t(slot);
    answer.dwItemID = itemId;
    // Rings keep the ring position asked for; any other piece its own.
    const int own = OwnPosition(itemId);
    const int at = (position == 11 || (position >= 14 && position <= 16)) && own == 11 ? position : own;
    answer.byPosition = uint8_t(own);
    answer.byDollPosition = uint8_t(at);
    if (!Holds(slot, itemId) || at < 0 || at > 16) {
        answer.byResult = kRefused;
    } else {
        SSlot& worn = m_arrWorn[size_t(at)];
        answer.bySwapped = worn.empty() ? 0 : 1;
        // The copy is needed because the next line overwrites the slot before its item has reached
        // the worn place.
        const SSlot taken = m_arrSlot[size_t(slot)];
        m_arrSlot[size_t(slot)] = worn.empty() ? SSlot{} : worn;
        worn = taken;
    }
    const auto sums = CheckSums();
    std::copy(sums.begin(), sums.end(), answer.arrdwCheckSum);
    CMessageWriter w;
    Write(w, answer);
    return WorldMessage(46, 9, WrittenBytes(w));
}

// Puts the piece into the first empty backpack slot. It is refused if the position is empty or
// holds another id than the client named, or if the backpack is full.
std::vector<uint8_t> ItemWorld::TakeOff(int position, uint32_t itemId) {
    SUnuseEquipAnswer answer;
    answer.qwObjectID = m_qwMainId;
    answer.dwPosition = uint32_t(position);
    int slot = -1;
    for (int i = 0; i < kSlots && slot < 0; ++i)
        if (m_arrSlot[size_t(i)].empty()) slot = i;
    if (position < 0 || position > 16 || m_arrWorn[size_t(position)].empty() ||
        m_arrWorn[size_t(position)].ItemId() != itemId || slot < 0) {
        answer.byResult = kRefused;
    } else {
        m_arrSlot[size_t(slot)] = m_arrWorn[size_t(position)];
        m_arrWorn[size_t(position)] = SSlot{};
        answer.bySlot = uint8_t(slot);
    }
    const auto sums = CheckSums();
    std::copy(sums.begin(), sums.end(), answer.arrdwCheckSum);
    CMessageWriter w;
    Write(w, answer);
    return WorldMessage(46, 10, WrittenBytes(w));
}

// Appends the replies and returns true for a request the model handles; false means an unknown or
// unreadable request or one that fails the tests made here. A refusal from an operation is still a
// reply and returns true. Handled requests are recorded through NoteHandled.
bool ItemWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType();
    const uint8_t sub = m.subCommand();
    if (main == 46) {
        switch (sub) {
            case 0: {
                SBackpackMoveRequest r;
                if (!ReadItemRequest(m, r)) return false;
                replies.push_back(Move(r.wFrom, r.wTo, r.byCount, r.dwItemID));
                break;
            }
            case 1: {
                SBackpackPageRequest r;
                // The range test must stay ahead of Sort, which turns the page into an array
                // index.
                if (!ReadItemRequest(m, r) || r.byPage >= kPages) return false;
                replies.push_back(Sort(r.byPage));
                break;
            }
            case 2: {
                SBackpackSlotRequest r;
                if (!ReadItemRequest(m, r)) return false;
                replies.push_back(Drop(r.wSlot, r.byCount, r.dwItemID));
                CMessageWriter w;
                Write(w, SBackpackDropAnswer{0, r.wSlot, r.dwItemID});
                replies.push_back(WorldMessage(46, 3, WrittenBytes(w)));
                break;
            }
            case 4: {
                SBackpackSlotRequest r;
                if (!ReadItemRequest(m, r)) return false;
                replies.push_back(Split(r.wSlot, r.byCount, r.dwItemID));
                break;
            }
            case 8: {
                SUseItemRequest r;
                if (!ReadItemRequest(m, r)) return false;
                // Direction 0 takes off (byte 1 the position); direction 1
                // puts on a known piece (byte 3 its position, 17 its own)
                // or uses any other item (byte 3 is then 17).
                if (r.byOne == 0 && r.bySeventeen == 17 && OwnPosition(r.dwItemID) >= 0) {
                    replies.push_back(TakeOff(r.bySlot, r.dwItemID));
                    break;
                }
                // Example with direction 1: item 1001 has position 6 and goes to PutOn, while item
                // 2001 has none and, with 17 in byte 3, goes to Use.
                if (r.byOne != 1) return false;
                if (OwnPosition(r.dwItemID) >= 0) {
                    replies.push_back(PutOn(r.bySlot, r.dwItemID, r.bySeventeen));
                    break;
                }
                if (r.bySeventeen != 17) return false;
                replies.push_back(Use(r.bySlot, r.dwItemID, r.byConfirmed != 0));
                break;
            }
            case 15: {
                SForbidPackRequest r;
                if (!ReadItemRequest(m, r)) return false;
                replies.push_back(ForbidPages(r.byForbid, r.byPage));
                break;
            }
            case 24: {
                SPaymentUnbindRequest r;
                if (!ReadItemRequest(m, r) || !Holds(r.byItemSlot, r.dwItemID)) return false;
                SPaymentUnbindResult answer;
                answer.byResult = m_byUnbindResult;
                answer.wScrollSlot = r.byScrollSlot;
                answer.dwScrollID = r.dwScrollID;
                CMessageWriter w;
                Write(w, answer);
                replies.push_back(WorldMessage(46, 23, WrittenBytes(w)));
                // The item leaves the unbind list only if the preset result is success. The update
                // follows the answer and names the index the entry had before it was erased.
                if (m_byUnbindResult == 0)
                    for (size_t i = 0; i < m_vecUnbind.size(); ++i)
                        if (m_vecUnbind[i].slot == r.byItemSlot) {
                            m_vecUnbind.erase(m_vecUnbind.begin() + std::ptrdiff_t(i));
                            replies.push_back(ListUpdate(21, 1, uint16_t(i), 0));
                            break;
                        }
                break;
            }
            case 32: {
                SEquipIdentifyRequest r;
                if (!ReadItemRequest(m, r)) return false;
                replies.push_back(IdentifyResult(m_byIdentifyResult));
                break;
            }
            case 45: {
                SGrowWeaponUpgradeRequest r;
                if (!ReadItemRequest(m, r)) return false;
                // A negative slot means that no grow weapon is kept. Any other weapon gets the
                // plain result without item or place.
                if (m_oGrow.slot >= 0 && r.byWeaponSlot == m_oGrow.slot && Holds(r.byWeaponSlot, r.dwWeaponID)) {
                    // The kept weapon: an upgrade step raises its level;
                    // its page's extension goes first, then the answer
                    // with its place.
                    if (r.byMaterialChoice == 1 && m_oGrow.level < 110) ++m_oGrow.level;
                    // Built after the level has gone up, so the page already carries the new
                    // level.
                    replies.push_back(PageExtension(m_oGrow.slot / kPageSlots));
                    CMessageWriter w;
                    SGrowWeaponUpgradeResult answer;
                    answer.byOperation = r.byUpgrade;
                    answer.byResult = m_byGrowResult;
                    answer.byItemChanged = 1;
                    // The weapon keeps its id, so old and new are the same.
                    answer.dwNewItemID = answer.dwOldItemID = r.dwWeaponID;
                    answer.nNewSlot = m_oGrow.slot;
                    answer.byOldSlot = uint8_t(m_oGrow.slot);
                    Write(w, answer);
                    replies.push_back(WorldMessage(46, 44, WrittenBytes(w)));
                } else {
                    replies.push_back(GrowWeaponResult(r.byUpgrade, m_byGrowResult));
                }
                break;
            }
            case 14: {
                SBackpackPageRequest r;
                if (!ReadItemRequest(m, r) || r.byPage >= kPages) return false;
                bool any = false;
                for (int i = r.byPage * kPageSlots; i < (r.byPage + 1) * kPageSlots; ++i)
                    any = any || !m_arrSlot[size_t(i)].empty();
                // An empty page gets no reply, yet the request counts as handled.
                if (any) replies.push_back(PageTransaction(r.byPage));
                break;
            }
            case 34: {
                // The reload after a warp: the whole backpack in one
                // transaction (kind 62), so every page's sum agrees at once.
                std::vector<SCommand> commands;
                for (int i = 0; i < kSlots; ++i)
                    if (!m_arrSlot[size_t(i)].empty())
                        commands.push_back(SCommand{i, m_arrSlot[size_t(i)].Count(), m_arrSlot[size_t(i)].head});
                replies.push_back(Transaction(kKindReload, commands, CheckSums()));
                break;
            }
            default: return false;
        }
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 48 && sub == 0) {
        SItemMergeRequest r;
        if (!ReadItemRequest(m, r)) return false;
        // A backpack item must be where the request says; worn items are
        // the server's to check.
        if (r.byWorn == 0 && !Holds(r.byEquipIndex, r.unEquipID)) return false;
        // A preset index of 0 or more replaces the one from the request.
        const uint16_t index = m_nMergeIndex >= 0 ? uint16_t(m_nMergeIndex) : r.byEquipIndex;
        // A success raises the merge id by one, from 4 to 5 for instance; any other result reports
        // 0.
        const uint16_t merged = m_byMergeResult == 0 ? uint16_t(r.wCurrentMergeID + 1) : 0;
        replies.push_back(MergeResult(m_qwMainId, m_byMergeResult, merged, m_byMergeOrigin, index, r.unEquipID));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 48 && sub == 3) {
        SBlockNonStateItemRequest r;
        if (!ReadItemRequest(m, r)) return false;
        replies.push_back(BlockNonStateItems(r.byBlock, r.byKind));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 48 && (sub == 1 || sub == 7)) {
        SItemManufactRequest r;
        if (!ReadItemRequest(m, r)) return false;
        // The siege form (7) carries its kind in the formula level and its row in the formula
        // index, and it is answered with type 0.
        const uint32_t product =
            sub == 1 ? ManufactProduct(r.byManufactType, r.byFormulaGroup, r.byFormulaLevel, r.byFormulaIndex)
                     : SiegeProduct(r.byFormulaLevel, r.byFormulaIndex);
        replies.push_back(
            ManufactResult(sub, m_qwMainId, m_byManufactOutcome, sub == 1 ? r.byManufactType : 0, product));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 48 && sub == 2) {
        // Only the length is tested; the contents do not affect the answer.
        if (m.bytes.size() < 16) return false;
        CMessageWriter w;
        Write(w, SAlchemyCrystalizeResult{m_qwMainId, 0, 0});
        replies.push_back(WorldMessage(48, 2, WrittenBytes(w)));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 42 && sub == 12) {
        SPoisonManufactureRequest r;
        if (!ReadItemRequest(m, r)) return false;
        CMessageWriter w;
        Write(w, SPoisonManufactureResult{m_qwMainId, 1});
        replies.push_back(WorldMessage(42, 12, WrittenBytes(w)));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 48 && sub >= 4 && sub <= 6) {
        // The equipment must be where the request says; the tools and
        // stones are the server's to check.
        uint8_t equipIndex = 0;
        uint32_t equipId = 0, stoneId = 0;
        int socket = -1;
        // The three requests have different records. Each branch copies out the fields needed
        // below, and read keeps its outcome so that one test after the branches covers all three.
        bool read = false;
        if (sub == 4) {
            SItemPunchHoleRequest r;
            read = ReadItemRequest(m, r);
            equipIndex = r.byEquipIndex;
            equipId = r.unEquipID;
        } else if (sub == 5) {
            SItemMountStoneRequest r;
            read = ReadItemRequest(m, r);
            equipIndex = r.byEquipIndex;
            equipId = r.unEquipID;
            stoneId = r.unStoneID;
        } else {
            SItemDismountStoneRequest r;
            read = ReadItemRequest(m, r);
            equipIndex = r.byEquipIndex;
            equipId = r.unEquipID;
            socket = r.bySocketIndex;
        }
        // Comes before any use of the copied values, which mean nothing if reading failed.
        if (!read || !Holds(equipIndex, equipId)) return false;
        // The result is tested first, so a preset failure leaves the sockets as they are. After a
        // change the item's new sockets go out ahead of the result.
        if (m_bySocketResult == 0 && ChangeSockets(sub, equipIndex, stoneId, socket))
            replies.push_back(SlotExtension(equipIndex));
        if (m_qwSocketBystander != 0)
            replies.push_back(SocketResult(sub, m_qwSocketBystander, m_bySocketResult, equipIndex, equipId));
        // The player's own result comes last, after a bystander's if one is set, so the client has
        // to tell them apart by player id.
        replies.push_back(SocketResult(sub, m_qwMainId, m_bySocketResult, equipIndex, equipId));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    if (main == 50 && sub == 14) {
        SItemExtensionRequest r;
        // Only area 0 is served, the one Extension writes in its answer. The page test protects
        // the slot index in PageExtension.
        if (!ReadItemRequest(m, r) || r.byAreaType != 0 || r.byPage >= kPages) return false;
        replies.push_back(PageExtension(r.byPage));
        NoteHandled(m_vecHandled, main, sub);
        return true;
    }
    return false;
}

}  // namespace testserver
