// One page of an item area: its slots, look-ups, placements and checksums.
#include "items/ItemArea.h"

#include <algorithm>
#include <vector>

#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"

namespace {

constexpr const char16_t* kSource = u"src\\ItemArea";
constexpr int kAreaLogCategory = 1;

template <class... A>
void AreaLog(int level, const char16_t* format, const A&... args) {
    if (CLogManager* log = CLogManager::Instance()) log->LogMessage(level, kAreaLogCategory, format, args...);
}

}  // namespace

// ---------------------------------------------------------------- slot

SITEMSTATUS& SITEMSTATUS::operator=(const SITEMSTATUS& other) {
    // Copies the flags and the record's contents, not the record pointer, so each slot keeps a
    // CCompItemData of its own.
    K_GUARD_BEGIN
    if (this == &other) return *this;
    byEmpty = other.byEmpty;
    bySpare = other.bySpare;
    nSpare = other.nSpare;
    if (!pItem) pItem = new CCompItemData;
    if (other.pItem) *pItem = *other.pItem;
    return *this;
    K_GUARD_END(u"SITEMSTATUS::operator_set")
}

// ---------------------------------------------------------------- page life

CItemArea::CItemArea(int32_t capacity) {
    // Creates every slot with its record at once. The other methods read pItem without a null
    // check and rely on this, also for empty slots. The usable size m_nMaxArea starts equal to the
    // capacity.
    K_GUARD_BEGIN
    if (capacity <= 0) K_FATAL_ASSERT(kSource, 35, u"Fatal error!!");
    m_nMaxArea = capacity;
    for (int32_t i = 0; i < capacity; ++i) {
        auto* slot = new SITEMSTATUS;
        slot->pItem = new CCompItemData;
        m_vecpSlot.PushBack(slot);
    }
    K_GUARD_END(u"CItemArea::CItemArea")
}

CItemArea::~CItemArea() {
    // Runs over the whole vector and not just up to m_nMaxArea, because a page that was made
    // smaller still owns its slots beyond that size.
    for (int32_t i = 0; i < m_vecpSlot.Count(); ++i) delete m_vecpSlot[i];
    m_vecpSlot.Resize(0);
}

// Changes how many slots are usable without creating or freeing any. A size of 0 or less is
// refused and one above the capacity is cut: with capacity 30, a request for 40 gives 30.
void CItemArea::SetMaxArea(int32_t size) {
    K_GUARD_BEGIN
    if (size <= 0) {
        AreaLog(LOG_ERROR, u"CItemArea::SetMaxArea() size=%d kept %d\n", size, m_nMaxArea);
        return;
    }
    if (size > GetCapacity()) {
        AreaLog(LOG_ERROR, u"CItemArea::SetMaxArea() size=%d cut to %d\n", size, GetCapacity());
        size = GetCapacity();
    }
    // Slots that come into use again may still carry an item from before the page was made
    // smaller, so they are marked empty. Going from 20 to 25 clears slots 20 to 24.
    for (int32_t i = m_nMaxArea; i < size; ++i) m_vecpSlot[i]->byEmpty = 1;
    m_nMaxArea = size;
    K_GUARD_END(u"CItemArea::SetMaxArea")
}

// ---------------------------------------------------------------- item facts

bool CItemArea::IsPushable(uint32_t itemId) {
    K_GUARD_BEGIN
    return CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(itemId, ESFF_Pushable) != 0;
    K_GUARD_END(u"CItemArea::IsPushable")
}

// Gives 1 whenever the item is unknown, can't be stacked or has a table maximum of 0. The result
// is therefore never 0, and SetNewItem depends on that: its loop would not end if it placed 0
// items per slot.
int32_t CItemArea::MaxStackOf(uint32_t itemId) {
    K_GUARD_BEGIN
    if (!CItemManager::Exists()) return 1;
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return 1;
    return (attr->dwSystemFunctionFlag & ESFF_Pushable) ? (attr->byMaxStack ? attr->byMaxStack : 1) : 1;
    K_GUARD_END(u"CItemArea::MaxStackOf")
}

// ---------------------------------------------------------------- lookups

int32_t CItemArea::IsEmpty(int32_t local) const {
    // A bad index is a fatal assert here, while GetItemByIdx reports it as a code. Use that one
    // for an index that has not been checked.
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea) K_FATAL_ASSERT(kSource, 160, u"Fatal error!!");
    return m_vecpSlot[local]->byEmpty;
    K_GUARD_END(u"CItemArea::IsEmpty")
}

// Returns 0 with the record, 4 for an index outside the usable size and 5 for an empty slot. The
// record still belongs to the slot: later changes write into it, and SortArea may move it to
// another index.
int32_t CItemArea::GetItemByIdx(int32_t local, CCompItemData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    if (local < 0 || local >= m_nMaxArea) return 4;
    const SITEMSTATUS* slot = m_vecpSlot[local];
    if (slot->byEmpty) return 5;
    out = slot->pItem;
    return 0;
    K_GUARD_END(u"CItemArea::GetItemByIdx")
}

// Copies only the head of the record, and leaves out untouched when the slot gives no item.
int32_t CItemArea::GetItemByIdx(int32_t local, SPLAYERITEM& out) const {
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    const int32_t result = GetItemByIdx(local, record);
    if (result == 0) out = record->Head();
    return result;
    K_GUARD_END(u"CItemArea::GetItemByIdx")
}

// A slot holding some other item is reported as 5, like an empty one, and out is set back to null
// so the wrong record can't be used.
int32_t CItemArea::GetItemByIDIndex(uint32_t itemId, int32_t local, CCompItemData*& out) const {
    K_GUARD_BEGIN
    const int32_t result = GetItemByIdx(local, out);
    if (result != 0) return result;
    if (out->GetItemID() != itemId) {
        out = nullptr;
        return 5;
    }
    return 0;
    K_GUARD_END(u"CItemArea::GetItemByIDIndex")
}

int32_t CItemArea::GetItemByIDIndex(uint32_t itemId, int32_t local, SPLAYERITEM& out) const {
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    const int32_t result = GetItemByIDIndex(itemId, local, record);
    if (result == 0) out = record->Head();
    return result;
    K_GUARD_END(u"CItemArea::GetItemByIDIndex")
}

// An empty slot gives 0, which is never the ID of a stored item. The flag has to be tested first,
// since an emptied slot keeps its record.
uint32_t CItemArea::GetItemIDByIndex(int32_t local) const {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea) K_FATAL_ASSERT(kSource, 230, u"Fatal error!!");
    const SITEMSTATUS* slot = m_vecpSlot[local];
    return slot->byEmpty ? 0 : slot->pItem->GetItemID();
    K_GUARD_END(u"CItemArea::GetItemIDByIndex")
}

// Asserts on an empty slot too, so the caller must know that the slot is in use.
int32_t CItemArea::GetItemCountByIndex(int32_t local) const {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea || m_vecpSlot[local]->byEmpty) K_FATAL_ASSERT(kSource, 250, u"Fatal error!!");
    return m_vecpSlot[local]->pItem->GetCount();
    K_GUARD_END(u"CItemArea::GetItemCountByIndex")
}

int32_t CItemArea::GetFristIndexByItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(kSource, 270, u"Fatal error!!");
    for (int32_t i = 0; i < m_nMaxArea; ++i)
        if (!m_vecpSlot[i]->byEmpty && m_vecpSlot[i]->pItem->GetItemID() == itemId) return i;
    return -1;
    K_GUARD_END(u"CItemArea::GetFristIndexByItemID")
}

// Searches from start down to 0, start included. A page that its owner forbids gives -1 before the
// arguments are even checked, so to the caller it looks like a page without the item.
int32_t CItemArea::GetPrevIndexByItemID(int32_t start, uint32_t itemId) const {
    K_GUARD_BEGIN
    if (m_pOwner && m_pOwner->IsPackForbid(m_nPageNumber)) return -1;
    if (itemId == 0 || start < 0 || start >= m_nMaxArea) K_FATAL_ASSERT(kSource, 290, u"Fatal error!!");
    for (int32_t i = start; i >= 0; --i)
        if (!m_vecpSlot[i]->byEmpty && m_vecpSlot[i]->pItem->GetItemID() == itemId) return i;
    return -1;
    K_GUARD_END(u"CItemArea::GetPrevIndexByItemID")
}

// Finds a stack that can still take something. For an item that can't be stacked the maximum is 1,
// so a slot holding one is passed over and the result is -1.
int32_t CItemArea::GetNextPushIndexByItemID(int32_t start, uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0 || start < 0 || start >= m_nMaxArea) K_FATAL_ASSERT(kSource, 310, u"Fatal error!!");
    const int32_t maxStack = MaxStackOf(itemId);
    for (int32_t i = start; i < m_nMaxArea; ++i) {
        const SITEMSTATUS* slot = m_vecpSlot[i];
        if (!slot->byEmpty && slot->pItem->GetItemID() == itemId && slot->pItem->GetCount() < maxStack) return i;
    }
    return -1;
    K_GUARD_END(u"CItemArea::GetNextPushIndexByItemID")
}

// Appends global indexes to out without emptying it, so results of several pages can be gathered
// in one vector. Returns 100 when something was found, 101 when nothing was, and -1 for a
// forbidden page.
int32_t CItemArea::GetAllIndexByItemID(uint32_t itemId, KVector<int32_t>& out) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(kSource, 330, u"GetAllIndexByItemID ERROR: unItemID");
    if (m_pOwner && m_pOwner->IsPackForbid(m_nPageNumber)) return -1;
    bool found = false;
    for (int32_t i = 0; i < GetCapacity(); ++i)
        if (!m_vecpSlot[i]->byEmpty && m_vecpSlot[i]->pItem->GetItemID() == itemId) {
            out.PushBack(GetGlobalIndex(i));
            found = true;
        }
    return found ? 100 : 101;
    K_GUARD_END(u"CItemArea::GetAllIndexByItemID")
}

int32_t CItemArea::GetFirstEmptyIndex() const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nMaxArea; ++i)
        if (m_vecpSlot[i]->byEmpty) return i;
    return -1;
    K_GUARD_END(u"CItemArea::GetFirstEmptyIndex")
}

int32_t CItemArea::GetLastUnemptyIndex() const {
    K_GUARD_BEGIN
    for (int32_t i = m_nMaxArea - 1; i >= 0; --i)
        if (!m_vecpSlot[i]->byEmpty) return i;
    return -1;
    K_GUARD_END(u"CItemArea::GetLastUnemptyIndex")
}

// Counts used slots, not pieces: a stack of 20 counts as 1. A used slot must hold a real ID, and
// the assert stops on one that does not.
int32_t CItemArea::GetItemSaved() const {
    K_GUARD_BEGIN
    int32_t saved = 0;
    for (int32_t i = 0; i < m_nMaxArea; ++i) {
        if (m_vecpSlot[i]->byEmpty) continue;
        if (m_vecpSlot[i]->pItem->GetItemID() == 0) K_FATAL_ASSERT(kSource, 400, u"Fatal error!!");
        ++saved;
    }
    return saved;
    K_GUARD_END(u"CItemArea::GetItemSaved")
}

// Adds up pieces over all stacks, so stacks of 20 and 7 give 27.
int32_t CItemArea::GetTotalPushedByItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(kSource, 420, u"Fatal error!!");
    int32_t total = 0;
    for (int32_t i = 0; i < m_nMaxArea; ++i)
        if (!m_vecpSlot[i]->byEmpty && m_vecpSlot[i]->pItem->GetItemID() == itemId) total += m_vecpSlot[i]->pItem->GetCount();
    return total;
    K_GUARD_END(u"CItemArea::GetTotalPushedByItemID")
}

// Tells how many more pieces of the item the page could take. With a maximum of 20, two empty
// slots and one stack of 15 give 20 + 20 + 5 = 45. An item that can't be stacked gets one piece
// per empty slot.
int32_t CItemArea::GetTotalEmptyByItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(kSource, 440, u"Fatal error!!");
    const bool pushable = IsPushable(itemId);
    const int32_t maxStack = pushable ? MaxStackOf(itemId) : 1;
    int32_t room = 0;
    for (int32_t i = 0; i < m_nMaxArea; ++i) {
        const SITEMSTATUS* slot = m_vecpSlot[i];
        if (slot->byEmpty) {
            room += maxStack;
        } else if (pushable && slot->pItem->GetItemID() == itemId) {
            const int32_t count = slot->pItem->GetCount();
            // A stack above its maximum (the server's or a changed table)
            // has no room left; it never stops the client.
            if (count > maxStack)
                AreaLog(LOG_ERROR, u"CItemArea::GetTotalEmptyByItemID() [%d] ID=%d, Cnt=%d above %d\n", i,
                        int32_t(itemId), count, maxStack);
            else
                room += maxStack - count;
        }
    }
    return room;
    K_GUARD_END(u"CItemArea::GetTotalEmptyByItemID")
}

int32_t CItemArea::IsNeedReceiveDirty() const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nMaxArea; ++i)
        if (m_vecpSlot[i]->pItem->IsNeedReceiveDirty()) return 1;
    return 0;
    K_GUARD_END(u"CItemArea::IsNeedReceiveDirty")
}

// The empty or out-of-range slot gives 0, and a used slot needs both an ID and a count.
uint32_t CItemArea::GenerateCheckSum(uint8_t local) const {
    K_GUARD_BEGIN
    if (local >= GetCapacity()) return 0;
    const SITEMSTATUS* slot = m_vecpSlot[local];
    if (slot->byEmpty) return 0;
    const uint32_t id = slot->pItem->GetItemID();
    const uint32_t count = slot->pItem->GetCount();
    if (id == 0 || count == 0) {
        AreaLog(LOG_ERROR, u"CItemArea::GenerateCheckSum()  [%2d] ID=%d, Cnt=%d\n", int32_t(local), int32_t(id),
                int32_t(count));
        K_FATAL_ASSERT(kSource, 470, u"ERROR");
    }
    // The slot number is a factor, so the same item in another place gives another sum, and the +
    // 1 keeps slot 0 from always giving 0. ID 1000 with count 3 in slot 4 gives (1000 + 300000) *
    // 5 = 1505000. The arithmetic is unsigned and wraps at 32 bits.
    return (id + count * 100000u) * (uint32_t(local) + 1u);
    K_GUARD_END(u"CItemArea::GenerateCheckSum")
}

// ---------------------------------------------------------------- changes

void CItemArea::EraseSlot(SITEMSTATUS& slot) {
    // Only the flag marks the slot as empty; the record stays allocated for the next item. Readers
    // must therefore test byEmpty before they trust the ID or the count.
    K_GUARD_BEGIN
    slot.byEmpty = 1;
    slot.pItem->ResetListIndexes();
    K_GUARD_END(u"CItemArea::EraseSlot")
}

// Clears the record first, so nothing of the slot's former item carries over to the new one. The
// count is stored in 8 bits; callers keep it between 1 and the item's maximum stack.
void CItemArea::FillSlot(SITEMSTATUS& slot, uint32_t itemId, int32_t count) {
    K_GUARD_BEGIN
    slot.pItem->Clear();
    slot.pItem->SetItemID(itemId);
    slot.pItem->SetCount(uint8_t(count));
    slot.byEmpty = 0;
    K_GUARD_END(u"CItemArea::FillSlot")
}

// Changes the item's amount wherever it lies. A positive delta fills stacks from the front, a
// negative one takes from the last stack backward, and 0 removes every stack of the item. When the
// page has none, 0 is already fulfilled and returns 0, while a negative delta returns 7.
int32_t CItemArea::SetItem(uint32_t itemId, int32_t delta) {
    K_GUARD_BEGIN
    const int32_t first = GetFristIndexByItemID(itemId);
    if (first < 0) {
        if (delta > 0) return SetNewItem(itemId, delta);
        return delta == 0 ? 0 : 7;
    }
    if (delta > 0) return SetAddItem(itemId, first, delta);
    if (delta == 0) return SetEraseItemByID(itemId);
    const int32_t last = GetPrevIndexByItemID(m_nMaxArea - 1, itemId);
    if (last < 0) return 7;
    return SetMinusItem(itemId, last, delta);
    K_GUARD_END(u"CItemArea::SetItem")
}

// Here a delta of 0 empties just this slot, whatever item it holds, unlike the form without an
// index, which removes all stacks of the ID.
int32_t CItemArea::SetItem(uint32_t itemId, int32_t local, int32_t delta) {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea) return 4;
    if (delta == 0) return SetEraseItem(local);
    if (delta < 0) return SetMinusItem(itemId, local, delta);
    if (m_vecpSlot[local]->byEmpty) return SetNewItem(itemId, local, delta);
    return SetAddItem(itemId, local, delta);
    K_GUARD_END(u"CItemArea::SetItem")
}

// Spreads the count over empty slots: 50 pieces with a maximum of 20 become stacks of 20, 20 and
// 10. When the slots run out it returns 6, and what was already placed stays.
int32_t CItemArea::SetNewItem(uint32_t itemId, int32_t count) {
    K_GUARD_BEGIN
    if (count < 1) return 4;
    const int32_t maxStack = MaxStackOf(itemId);
    while (count > 0) {
        const int32_t empty = GetFirstEmptyIndex();
        if (empty < 0) return 6;
        const int32_t put = std::min(count, maxStack);
        FillSlot(*m_vecpSlot[empty], itemId, put);
        count -= put;
    }
    return 0;
    K_GUARD_END(u"CItemArea::SetNewItem")
}

// Writes one stack into the given slot without testing whether it is empty, so a former item would
// be replaced. SetItem calls it only for an empty slot. A count above one full stack is refused
// with 4 rather than spread.
int32_t CItemArea::SetNewItem(uint32_t itemId, int32_t local, int32_t count) {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea || count < 1 || count > MaxStackOf(itemId)) return 4;
    FillSlot(*m_vecpSlot[local], itemId, count);
    return 0;
    K_GUARD_END(u"CItemArea::SetNewItem")
}

// Places each copy of a full item head in a slot of its own with count 1, never in a stack. Less
// than one copy counts as one, and 6 means the page filled up partway, with the earlier copies
// left in place.
int32_t CItemArea::SetNewItem(const SPLAYERITEM& head, int32_t copies) {
    K_GUARD_BEGIN
    if (copies < 1) copies = 1;
    for (int32_t k = 0; k < copies; ++k) {
        const int32_t empty = GetFirstEmptyIndex();
        if (empty < 0) return 6;
        SITEMSTATUS& slot = *m_vecpSlot[empty];
        slot.pItem->Clear();
        slot.pItem->CopyHead(head);
        slot.pItem->SetCount(1);
        slot.byEmpty = 0;
    }
    return 0;
    K_GUARD_END(u"CItemArea::SetNewItem")
}

int32_t CItemArea::SetNewItem(const SPLAYERITEM& head, int32_t local, int32_t copies) {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea) return 4;
    SITEMSTATUS& slot = *m_vecpSlot[local];
    // A taken slot is not overwritten: the copies go to the first empty slots instead. An empty
    // one holds a single copy, so asking for more there returns 4.
    if (!slot.byEmpty) return SetNewItem(head, copies);
    if (copies > 1) return 4;
    slot.pItem->Clear();
    slot.pItem->CopyHead(head);
    slot.pItem->SetCount(1);
    slot.byEmpty = 0;
    return 0;
    K_GUARD_END(u"CItemArea::SetNewItem")
}

// Adds to the stack at local and passes on what does not fit: first to other open stacks, then to
// empty slots. With 15 in the slot, a maximum of 20 and a delta of 10, 5 go in and 5 move on.
int32_t CItemArea::SetAddItem(uint32_t itemId, int32_t local, int32_t delta) {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea) return 4;
    SITEMSTATUS& slot = *m_vecpSlot[local];
    // A slot that is empty or holds another item is left alone, and the search by ID chooses the
    // place.
    if (slot.byEmpty || slot.pItem->GetItemID() != itemId) return SetItem(itemId, delta);
    const int32_t count = slot.pItem->GetCount();
    const int32_t maxStack = MaxStackOf(itemId);
    // For a stack of 25 with a maximum of 20 this gives -5, which the next line raises to 0;
    // otherwise adding would make the stack smaller.
    int32_t put = count + delta > maxStack ? maxStack - count : delta;
    if (put < 0) put = 0;  // an over-full stack takes nothing more
    slot.pItem->SetCount(uint8_t(count + put));
    const int32_t rest = delta - put;
    if (rest <= 0) return 0;
    // The search can start at slot 0 because the stack just filled has reached its maximum and is
    // no longer found. Each further call fills another stack, so the recursion ends.
    const int32_t next = GetNextPushIndexByItemID(0, itemId);
    if (next >= 0) return SetAddItem(itemId, next, rest);
    return SetNewItem(itemId, rest);
    K_GUARD_END(u"CItemArea::SetAddItem")
}

// Takes -delta pieces, starting at local and going on with the last remaining stack of the item.
// If the page runs out it returns 7, and the stacks emptied so far stay empty.
int32_t CItemArea::SetMinusItem(uint32_t itemId, int32_t local, int32_t delta) {
    K_GUARD_BEGIN
    while (true) {
        if (local < 0 || local >= m_nMaxArea) return 4;
        SITEMSTATUS& slot = *m_vecpSlot[local];
        // The ID is compared before the flag: a slot whose record has another ID gives 5, even
        // when it is empty, while an empty one still carrying this ID gives 7.
        if (slot.pItem->GetItemID() != itemId) return 5;
        if (slot.byEmpty) return 7;
        // delta is negative, so n is what remains, or below 0 what is still owed. A count of 5
        // with a delta of -8 gives -3: the slot is emptied and the next stack is charged with -3.
        const int32_t n = slot.pItem->GetCount() + delta;
        if (IsPushable(itemId) && n > 0) {
            slot.pItem->SetCount(uint8_t(n));
            return 0;
        }
        EraseSlot(slot);
        if (n >= 0) return 0;
        // The slot just emptied is no longer found, so every round works on another stack and the
        // loop ends.
        const int32_t prev = GetPrevIndexByItemID(m_nMaxArea - 1, itemId);
        if (prev < 0) return 7;
        local = prev;
        delta = n;
    }
    K_GUARD_END(u"CItemArea::SetMinusItem")
}

int32_t CItemArea::SetEraseItem(int32_t local) {
    K_GUARD_BEGIN
    if (local < 0 || local >= m_nMaxArea) return 4;
    SITEMSTATUS& slot = *m_vecpSlot[local];
    if (slot.byEmpty) return 7;
    EraseSlot(slot);
    return 0;
    K_GUARD_END(u"CItemArea::SetEraseItem")
}

// Returns 0 even when the page held none of the item.
int32_t CItemArea::SetEraseItemByID(uint32_t itemId) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nMaxArea; ++i) {
        SITEMSTATUS& slot = *m_vecpSlot[i];
        if (!slot.byEmpty && slot.pItem->GetItemID() == itemId) EraseSlot(slot);
    }
    return 0;
    K_GUARD_END(u"CItemArea::SetEraseItemByID")
}

void CItemArea::EraseAll() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nMaxArea; ++i) m_vecpSlot[i]->byEmpty = 1;
    m_bLoaded = 0;
    K_GUARD_END(u"CItemArea::EraseAll")
}

// Sets one property of the item in a slot, chosen by type. Every check comes before the write, so
// a return of 4 means the item was not changed.
int32_t CItemArea::SimModifyAllItem(uint32_t type, uint8_t local, uint16_t argument) {
    K_GUARD_BEGIN
    const int32_t t = int32_t(type), i = local, a = argument;
    if (local >= m_nMaxArea) {
        AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() byIndex > Max(%d),eType=%d, byIndex=%d, wArgu=%d.\n", m_nMaxArea,
                t, i, a);
        return 4;
    }
    SITEMSTATUS& slot = *m_vecpSlot[local];
    if (slot.byEmpty) {
        AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() EmptyItem,eType=%d, byIndex=%d, wArgu=%d.\n", t, i, a);
        return 4;
    }
    CCompItemData& item = *slot.pItem;
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item.GetItemID(), attr) != 0 || !attr) return 4;
    // Must come before the table below is used, which has entries for 0 to 8 only.
    if (type > 8) {
        AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() TypeErr,eType=%d, byIndex=%d, wArgu=%d.\n", t, i, a);
        return 4;
    }
    CItemManager* items = CItemManager::Instance();
    if (type == 0) {
        const uint16_t c = attr->wClassify;
        // Classes 0 to 15, 100 to 114 and 116 have their limit from the equipment data; class 115
        // and the rest go by the item's own flag and durability.
        const bool equipment = c <= 15 || (c >= 100 && c <= 114) || c == 116;
        if (equipment) {
            if (items->IsNoConsumeEquip(attr) == 201) {
                AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() NOT ESFF_ConsumeItem,eType=%d, byIndex=%d, wArgu=%d.\n", 0,
                        i, a);
                return 4;
            }
            const SEQUIPMENTATTR* equip = nullptr;
            // The equipment record is only needed to exist; the highest value allowed comes from
            // GetMaxDamage, and a value equal to it still passes.
            if (items->GetEquipmentData(item.GetItemID(), equip) != 0 || !equip || a > items->GetMaxDamage(item.GetItemID())) {
                AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() ArguErr,eType=%d, byIndex=%d, wArgu=%d.\n", 0, i, a);
                return 4;
            }
        } else {
            if (!(attr->dwSystemFunctionFlag & 0x1000000u)) {
                AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() NOT ESFF_CheckEndurance,eType=%d, byIndex=%d, wArgu=%d.\n",
                        0, i, a);
                return 4;
            }
            if (a > attr->wMaxOtherDurability) {
                AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem()2 ArguErr,eType=%d, byIndex=%d, wArgu=%d.\n", 0, i, a);
                return 4;
            }
        }
    } else if (type >= 2 && a > 1) {
        // Types 2 to 8 are switches that take 0 or 1. Type 1 stores an ID and is not limited here.
        AreaLog(LOG_ERROR, u"CItemArea::SimModifyAllItem() ArguErr,eType=%d, byIndex=%d, wArgu=%d.\n", t, i, a);
        return 4;
    }
    // Maps types 3 to 8 to dynamic flag numbers 1, 3, 4, 5, 6 and 7; number 2 is left out. The
    // first three entries are placeholders, since those types have their own cases.
    static const int32_t kFlagOfType[9] = {0, 0, 0, 1, 3, 4, 5, 6, 7};
    switch (type) {
        case 0: item.SetEndurance(argument); break;
        case 1: item.SetMergeID(argument); break;
        case 2: item.SetSPlayerItemIdentifyFlag(argument); break;
        default: CItemManager::SetPlayerItem_DynamicFlag(&item, kFlagOfType[type], argument); break;
    }
    return 0;
    K_GUARD_END(u"CItemArea::SimModifyAllItem")
}

// Orders the used slots by item ID and puts the empty ones behind them. Only slot pointers move:
// records are not copied and stacks are not merged, but an index taken before the sort may name
// another item afterward.
int32_t CItemArea::SortArea() {
    K_GUARD_BEGIN
    if (GetItemSaved() == 0) {
        AreaLog(LOG_NOTICE, u"CItemArea::SortArea() Empty NotExecute\n");
        return 0;
    }
    // The key holds the old slot in its low 8 bits, so pages of up to 256
    // slots sort (the guild storage's pages have 80).
    std::vector<uint32_t> keys;
    for (int32_t i = 0; i < m_nMaxArea; ++i) {
        const SITEMSTATUS* slot = m_vecpSlot[i];
        if (slot->byEmpty) continue;
        const SITEMATTR* attr = nullptr;
        // An item without a record ends the sort with -1. Nothing has been moved at this point, so
        // the page keeps its order.
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(slot->pItem->GetItemID(), attr) != 0)
            return -1;
        // Item 5 in slot 3 gives 5 * 256 + 3 = 1283. Equal items keep their order through the slot
        // part, so an unstable sort is enough. The ID must fit in the upper 24 bits.
        keys.push_back((slot->pItem->GetItemID() << 8) | uint32_t(i));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<SITEMSTATUS*> order;
    // Marks the slots that the keys already placed, so that each pointer enters the new order
    // exactly once; a lost one would leak and a doubled one would be deleted twice.
    std::vector<bool> taken(size_t(GetCapacity()), false);
    for (uint32_t key : keys) {
        const int32_t source = int32_t(key & 0xFF);
        if (source >= GetCapacity()) {
            AreaLog(LOG_ERROR, u"CItemArea::SortArea() nSourceIndex=%d > Size=%d\n", source, GetCapacity());
            K_FATAL_ASSERT(kSource, 620, u"ERROR");
        }
        order.push_back(m_vecpSlot[source]);
        taken[size_t(source)] = true;
    }
    for (int32_t i = 0; i < GetCapacity(); ++i)
        if (!taken[size_t(i)]) order.push_back(m_vecpSlot[i]);
    // The new order is complete before the first write, because writing into the vector while
    // still reading from it would lose pointers.
    for (int32_t i = 0; i < GetCapacity(); ++i) m_vecpSlot[i] = order[size_t(i)];
    return 0;
    K_GUARD_END(u"CItemArea::SortArea")
}
