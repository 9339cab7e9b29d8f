// The paged item area: pages, look-ups by global index, counts, the change
// lists (simulated, then applied), stack merging, sorting and checksums.
#include "items/ItemAreaMain.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"

namespace {

constexpr const char16_t* kMainSource = u"src\\ItemAreaMain";
constexpr int kMainAreaLogCategory = 1;

// Without a log manager instance the message is dropped, so the refusals below still return
// normally when logging is not up.
template <class... A>
void MainAreaLog(int level, const char16_t* format, const A&... args) {
    if (CLogManager* log = CLogManager::Instance()) log->LogMessage(level, kMainAreaLogCategory, format, args...);
}

void MainAreaDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// False also when there is no item manager, so SimOne then refuses every command with kEmptySlot,
// the same result as for item id 0.
bool IsKnownAreaItem(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    return itemId != 0 && CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr;
}

}  // namespace

// ---------------------------------------------------------------- life

CItemAreaMain::CItemAreaMain(int32_t totalSlots, int32_t slotsPerPage) {
    K_GUARD_BEGIN
    if (totalSlots <= 0 || slotsPerPage <= 0 || slotsPerPage > 255) K_FATAL_ASSERT(kMainSource, 40, u"Fatal error!!");
    m_nTotalSize = totalSlots;
    m_nPageSize = slotsPerPage;
    const int32_t full = totalSlots / slotsPerPage;
    const int32_t rest = totalSlots % slotsPerPage;
    for (int32_t p = 0; p < full + (rest ? 1 : 0); ++p) {
        auto* page = new CItemArea(slotsPerPage);
        page->SetMaxArea(p < full ? slotsPerPage : rest);
        page->SetPageClosed(0);
        // The page learns its own number here, so the order of PushBack must match p: look-ups use
        // the same number as the position in the vector.
        page->SetOwner(this, p);
        m_vecpPage.PushBack(page);
    }
    K_GUARD_END(u"CItemAreaMain::CItemAreaMain")
}

// The area owns its pages: they are created in the constructor and deleted only here, and pages
// closed by SetMaxArea are still in the vector.
CItemAreaMain::~CItemAreaMain() {
    for (int32_t p = 0; p < m_vecpPage.Count(); ++p) delete m_vecpPage[p];
    m_vecpPage.Resize(0);
}

// Accepts owner types 0 to 2 and a non-null player. A refused call leaves both the old type and
// the old player, so the owner cannot be cleared by passing null. The *_Enable counts return 0
// until an owner has been set.
void CItemAreaMain::SetOwner(uint32_t ownerType, KPlayerBase* player) {
    K_GUARD_BEGIN
    if (ownerType > 2) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::SetOwner() eType=%d\n", int32_t(ownerType));
        return;
    }
    if (!player) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::SetOwner() pPlayer=NULL\n");
        return;
    }
    m_nOwnerType = int32_t(ownerType);
    m_pOwner = player;
    K_GUARD_END(u"CItemAreaMain::SetOwner")
}

// Adds up every page, closed ones included, so the result does not shrink when SetMaxArea closes
// pages.
int32_t CItemAreaMain::GetCapacity() const {
    K_GUARD_BEGIN
    int32_t capacity = 0;
    for (int32_t p = 0; p < GetPageCount(); ++p) capacity += m_vecpPage[p]->GetCapacity();
    return capacity;
    K_GUARD_END(u"CItemAreaMain::GetCapacity")
}

// ---------------------------------------------------------------- page states

void CItemAreaMain::SetMaxArea(int32_t slots) {
    K_GUARD_BEGIN
    const int32_t capacity = GetPageCount() * m_nPageSize;
    if (slots <= 0) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::SetMaxArea() nMaxArea=%d kept %d\n", slots, m_nTotalSize);
        return;
    }
    if (slots > capacity) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::SetMaxArea() nMaxArea=%d cut to %d\n", slots, capacity);
        slots = capacity;
    }
    // Closing every page first means that only the pages reopened below remain usable when the
    // area shrinks.
    for (int32_t p = 0; p < GetPageCount(); ++p) m_vecpPage[p]->SetPageClosed(1);
    m_nTotalSize = slots;
    const int32_t full = slots / m_nPageSize;
    for (int32_t p = 0; p < full; ++p) {
        m_vecpPage[p]->SetPageClosed(0);
        m_vecpPage[p]->SetMaxArea(m_nPageSize);
    }
    // With 3 pages of 40 and slots = 90, pages 0 and 1 are full and page 2 gets 10. A nonzero rest
    // means slots is below the capacity, so index full always names an existing page; at slots =
    // 120 the rest is 0 and page 3 is never touched.
    if (const int32_t rest = slots % m_nPageSize) {
        m_vecpPage[full]->SetPageClosed(0);
        m_vecpPage[full]->SetMaxArea(rest);
    }
    K_GUARD_END(u"CItemAreaMain::SetMaxArea")
}

// Number of the highest open page plus one, or 0 if all are closed. The constructor and SetMaxArea
// open pages from the front, so the callers treat pages 0 to GetMaxPage() - 1 as the usable ones.
// GetPageCount also includes closed pages.
uint8_t CItemAreaMain::GetMaxPage() const {
    K_GUARD_BEGIN
    for (int32_t p = GetPageCount() - 1; p >= 0; --p)
        if (!m_vecpPage[p]->IsPageClosed()) return uint8_t(p + 1);
    return 0;
    K_GUARD_END(u"CItemAreaMain::GetMaxPage")
}

// An invalid page is a fatal assertion here, unlike in the page state methods below, which print a
// debug line and carry on.
int32_t CItemAreaMain::GetMaxAreaByPage(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) K_FATAL_ASSERT(kMainSource, 120, u"ERROR");
    return m_vecpPage[page]->GetMaxArea();
    K_GUARD_END(u"CItemAreaMain::GetMaxAreaByPage")
}

int32_t CItemAreaMain::GetItemSavedByPage(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) K_FATAL_ASSERT(kMainSource, 125, u"ERROR");
    return m_vecpPage[page]->GetItemSaved();
    K_GUARD_END(u"CItemAreaMain::GetItemSavedByPage")
}

void CItemAreaMain::SetSentPageReq(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) {
        MainAreaDebugLine(u"Debug: CItemAreaMain::SetSentPageReq() ERORR");
        return;
    }
    // The flag array covers only the first kRequestFlagPages pages. A request for a later page is
    // not recorded, and IsSentPageReq keeps answering 0 for it.
    if (page < kRequestFlagPages) m_arrbSentPageReq[page] = 1;
    K_GUARD_END(u"CItemAreaMain::SetSentPageReq")
}

int32_t CItemAreaMain::IsSentPageReq(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) {
        MainAreaDebugLine(u"Debug: CItemAreaMain::IsSentPageReq() ERORR");
        return 0;
    }
    return page < kRequestFlagPages ? m_arrbSentPageReq[page] : 0;
    K_GUARD_END(u"CItemAreaMain::IsSentPageReq")
}

void CItemAreaMain::SetLoadedPageData(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) {
        MainAreaDebugLine(u"Debug: CItemAreaMain::SetLoadedPageData() ERORR");
        return;
    }
    m_vecpPage[page]->SetLoadedPageData();
    K_GUARD_END(u"CItemAreaMain::SetLoadedPageData")
}

int32_t CItemAreaMain::IsLoadedPageData(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) {
        MainAreaDebugLine(u"Debug: CItemAreaMain::IsLoadedPageData() ERORR");
        return 0;
    }
    return m_vecpPage[page]->IsLoadedPageData();
    K_GUARD_END(u"CItemAreaMain::IsLoadedPageData")
}

int32_t CItemAreaMain::IsNeedReceiveDirty(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) {
        MainAreaDebugLine(u"Debug: CItemAreaMain::IsNeedReceiveDirty() ERORR");
        return 0;
    }
    return m_vecpPage[page]->IsNeedReceiveDirty();
    K_GUARD_END(u"CItemAreaMain::IsNeedReceiveDirty")
}

// Only owner type 0 is subject to the item manager's page ban. For the other types, or without a
// manager, no page counts as forbidden and the *_Enable counts take in every open page.
int32_t CItemAreaMain::IsPackForbid(int32_t page) const {
    K_GUARD_BEGIN
    if (m_nOwnerType != 0 || page < 0 || page >= GetPageCount() || !CItemManager::Exists()) return 0;
    return CItemManager::Instance()->IsPackForbid(page);
    K_GUARD_END(u"CItemAreaMain::IsPackForbid")
}

// ---------------------------------------------------------------- slots

bool CItemAreaMain::PageOfIndex(int32_t index, CItemArea*& page, int32_t& slot) const {
    K_GUARD_BEGIN
    page = nullptr;
    slot = -1;
    // Must come before the division into pages: a small negative index such as -1 would otherwise
    // count as page 0.
    if (index < 0) return false;
    const int32_t p = TransGlobalIndex2Page(index);
    if (p >= GetPageCount()) return false;
    page = m_vecpPage[p];
    slot = TransGlobalIndex2Local(index);
    return true;
    K_GUARD_END(u"CItemAreaMain::PageOfIndex")
}

// Hands out the page's own record by pointer, while the _ITEM variant fills the caller's
// SPLAYERITEM. kOutOfRange from here means that no page has this index; any other result is the
// page's answer.
int32_t CItemAreaMain::GetItemByIdx(int32_t index, CCompItemData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    CItemArea* page = nullptr;
    int32_t slot = 0;
    if (!PageOfIndex(index, page, slot)) return kOutOfRange;
    return page->GetItemByIdx(slot, out);
    K_GUARD_END(u"CItemAreaMain::GetItemByIdx")
}

// When the index names no page, out keeps what the caller had in it, so the result must be checked
// before out is read.
int32_t CItemAreaMain::GetItemByIdx_ITEM(int32_t index, SPLAYERITEM& out) const {
    K_GUARD_BEGIN
    CItemArea* page = nullptr;
    int32_t slot = 0;
    if (!PageOfIndex(index, page, slot)) return kOutOfRange;
    return page->GetItemByIdx(slot, out);
    K_GUARD_END(u"CItemAreaMain::GetItemByIdx_ITEM")
}

int32_t CItemAreaMain::GetItemByIDIndex(uint32_t itemId, int32_t index, CCompItemData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    CItemArea* page = nullptr;
    int32_t slot = 0;
    if (!PageOfIndex(index, page, slot)) return kOutOfRange;
    return page->GetItemByIDIndex(itemId, slot, out);
    K_GUARD_END(u"CItemAreaMain::GetItemByIDIndex")
}

int32_t CItemAreaMain::GetItemByIDIndex_ITEM(uint32_t itemId, int32_t index, SPLAYERITEM& out) const {
    K_GUARD_BEGIN
    CItemArea* page = nullptr;
    int32_t slot = 0;
    if (!PageOfIndex(index, page, slot)) return kOutOfRange;
    return page->GetItemByIDIndex(itemId, slot, out);
    K_GUARD_END(u"CItemAreaMain::GetItemByIDIndex_ITEM")
}

// Anything but kFound counts as empty, an index outside the area included. A result of 1 therefore
// does not prove that an item can be put there.
int32_t CItemAreaMain::IsEmpty(int32_t index) const {
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    return GetItemByIdx(index, record) == kFound ? 0 : 1;
    K_GUARD_END(u"CItemAreaMain::IsEmpty")
}

// 0 stands for an empty slot as well as for an index outside the area; GetItemCountByIndex follows
// the same rule.
uint32_t CItemAreaMain::GetItemIDByIndex(int32_t index) const {
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    return GetItemByIdx(index, record) == kFound ? record->GetItemID() : 0;
    K_GUARD_END(u"CItemAreaMain::GetItemIDByIndex")
}

int32_t CItemAreaMain::GetItemCountByIndex(int32_t index) const {
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    return GetItemByIdx(index, record) == kFound ? record->GetCount() : 0;
    K_GUARD_END(u"CItemAreaMain::GetItemCountByIndex")
}

// Linear search for the 64-bit key put together from two halves: keyHigh 1 and keyLow 2 give
// 4294967298. On a miss out is null and index is left unchanged.
int32_t CItemAreaMain::GetItemByUID(uint32_t keyLow, uint32_t keyHigh, CCompItemData*& out, int32_t& index) const {
    K_GUARD_BEGIN
    out = nullptr;
    const int64_t key = int64_t((uint64_t(keyHigh) << 32) | keyLow);
    // Every usable slot of every page (pages of 40 and 80 slots too).
    for (int32_t p = 0; p < GetPageCount(); ++p) {
        const CItemArea* page = m_vecpPage[p];
        for (int32_t s = 0; s < page->GetMaxArea(); ++s) {
            CCompItemData* record = nullptr;
            if (page->GetItemByIdx(s, record) != kFound) continue;
            const int64_t own = record->Head().GetKey64();
            // Keys of zero or below never match, so items without a key cannot be found by passing
            // 0, and neither can a keyHigh with its top bit set.
            if (own > 0 && own == key) {
                out = record;
                index = TransLocalIndex2Global(p, s);
                return kFound;
            }
        }
    }
    return kEmptySlot;
    K_GUARD_END(u"CItemAreaMain::GetItemByUID")
}

// ---------------------------------------------------------------- searches and counts

int32_t CItemAreaMain::GetFirstEmptyIndex() const {
    K_GUARD_BEGIN
    const int32_t pages = GetMaxPage();
    for (int32_t p = 0; p < pages; ++p) {
        const int32_t s = m_vecpPage[p]->GetFirstEmptyIndex();
        if (s >= 0) return TransLocalIndex2Global(p, s);
    }
    return -1;
    K_GUARD_END(u"CItemAreaMain::GetFirstEmptyIndex")
}

// Returns the slot within the page, not a global index; callers that need the latter must convert
// it.
int32_t CItemAreaMain::GetFirstEmptyIndexByPage(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) K_FATAL_ASSERT(kMainSource, 260, u"ERROR");
    return m_vecpPage[page]->GetFirstEmptyIndex();
    K_GUARD_END(u"CItemAreaMain::GetFirstEmptyIndexByPage")
}

// Walks back from the last open page. GenerateCheckSum uses the result as its upper limit, and -1
// means that the open pages hold nothing.
int32_t CItemAreaMain::GetLastUnemptyIndex() const {
    K_GUARD_BEGIN
    for (int32_t p = GetMaxPage() - 1; p >= 0; --p) {
        const int32_t s = m_vecpPage[p]->GetLastUnemptyIndex();
        if (s >= 0) return TransLocalIndex2Global(p, s);
    }
    return -1;
    K_GUARD_END(u"CItemAreaMain::GetLastUnemptyIndex")
}

// The result is a slot within the given page, or -1, and the search starts at slot 0. SimOne uses
// it only to learn whether the page has such a slot at all.
int32_t CItemAreaMain::GetNextPushIndexByItemID(int32_t page, uint32_t itemId) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetMaxPage()) return -1;
    return m_vecpPage[page]->GetNextPushIndexByItemID(0, itemId);
    K_GUARD_END(u"CItemAreaMain::GetNextPushIndexByItemID")
}

int32_t CItemAreaMain::GetPrevIndexByItemID(int32_t index, uint32_t itemId) const {
    K_GUARD_BEGIN
    // An index of -1 to -(slots per page - 1) is page 0 with a negative start
    // slot, which the page reports; one below that names no page at all.
    if (TransGlobalIndex2Page(index) < 0 || TransGlobalIndex2Page(index) >= GetMaxPage())
        K_FATAL_ASSERT(kMainSource, 285, u"ERROR");
    const int32_t startPage = TransGlobalIndex2Page(index);
    for (int32_t p = startPage; p >= 0; --p) {
        const CItemArea* page = m_vecpPage[p];
        // Only the starting page begins at the given slot. Earlier pages are searched from their
        // last usable slot, so the result is the nearest match going backwards across page
        // borders.
        const int32_t start = p == startPage ? TransGlobalIndex2Local(index) : page->GetMaxArea() - 1;
        const int32_t s = page->GetPrevIndexByItemID(start, itemId);
        if (s >= 0) return TransLocalIndex2Global(p, s);
    }
    return -1;
    K_GUARD_END(u"CItemAreaMain::GetPrevIndexByItemID")
}

// Returns 100 if at least one open page reports a match, else 101. The vector is passed on from
// page to page and is not emptied here, so a caller that reuses one must clear it first.
int32_t CItemAreaMain::GetAllIndexByItemID(uint32_t itemId, KVector<int32_t>& out) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(kMainSource, 300, u"GetAllIndexByItemID ERROR: unItemID");
    bool found = false;
    for (int32_t p = 0; p < GetMaxPage(); ++p)
        if (m_vecpPage[p]->GetAllIndexByItemID(itemId, out) == 100) found = true;
    return found ? 100 : 101;
    K_GUARD_END(u"CItemAreaMain::GetAllIndexByItemID")
}

int32_t CItemAreaMain::GetItemSaved() const {
    K_GUARD_BEGIN
    int32_t saved = 0;
    for (int32_t p = 0; p < GetMaxPage(); ++p) saved += m_vecpPage[p]->GetItemSaved();
    return saved;
    K_GUARD_END(u"CItemAreaMain::GetItemSaved")
}

int32_t CItemAreaMain::GetItemSaved_Enable() const {
    K_GUARD_BEGIN
    if (!m_pOwner) return 0;
    int32_t saved = 0;
    for (int32_t p = 0; p < GetPageCount(); ++p)
        if (!IsPackForbid(p)) saved += m_vecpPage[p]->GetItemSaved();
    return saved;
    K_GUARD_END(u"CItemAreaMain::GetItemSaved_Enable")
}

// Counts over all open pages, forbidden ones included. GetTotalPushedByItemID_Enable is the count
// that agrees with what SimOne is willing to take.
int32_t CItemAreaMain::GetTotalPushedByItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) return 0;
    int32_t total = 0;
    for (int32_t p = 0; p < GetMaxPage(); ++p) total += m_vecpPage[p]->GetTotalPushedByItemID(itemId);
    return total;
    K_GUARD_END(u"CItemAreaMain::GetTotalPushedByItemID")
}

int32_t CItemAreaMain::GetTotalPushedByItemID(int32_t page, uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0 || page < 0 || page >= GetMaxPage()) return 0;
    return m_vecpPage[page]->GetTotalPushedByItemID(itemId);
    K_GUARD_END(u"CItemAreaMain::GetTotalPushedByItemID")
}

int32_t CItemAreaMain::GetTotalEmptyByItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    int32_t total = 0;
    for (int32_t p = 0; p < GetMaxPage(); ++p) total += m_vecpPage[p]->GetTotalEmptyByItemID(itemId);
    return total;
    K_GUARD_END(u"CItemAreaMain::GetTotalEmptyByItemID")
}

// A page that does not exist gives -1 here, while the per-page pushed count gives 0, so the result
// must not be added to a total unchecked.
int32_t CItemAreaMain::GetTotalEmptyByItemIDByPage(int32_t page, uint32_t itemId) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) return -1;
    return m_vecpPage[page]->GetTotalEmptyByItemID(itemId);
    K_GUARD_END(u"CItemAreaMain::GetTotalEmptyByItemIDByPage")
}

// The amount SimOne can remove when no slot is named: it skips the same forbidden pages. Without
// an owner it is 0.
int32_t CItemAreaMain::GetTotalPushedByItemID_Enable(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (!m_pOwner || itemId == 0) return 0;
    int32_t total = 0;
    for (int32_t p = 0; p < GetMaxPage(); ++p)
        if (!IsPackForbid(p)) total += m_vecpPage[p]->GetTotalPushedByItemID(itemId);
    return total;
    K_GUARD_END(u"CItemAreaMain::GetTotalPushedByItemID_Enable")
}

// The counterpart for adding: the amount that fits on the open pages that are not forbidden.
// SimSetAllItem_FULL compares a single command with it before doing any copying.
int32_t CItemAreaMain::GetTotalEmptyByItemID_Enable(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (!m_pOwner) return 0;
    int32_t total = 0;
    for (int32_t p = 0; p < GetMaxPage(); ++p)
        if (!IsPackForbid(p)) total += m_vecpPage[p]->GetTotalEmptyByItemID(itemId);
    return total;
    K_GUARD_END(u"CItemAreaMain::GetTotalEmptyByItemID_Enable")
}

int32_t CItemAreaMain::GetMaxArea_Enable() const {
    K_GUARD_BEGIN
    if (!m_pOwner) return 0;
    int32_t total = 0;
    for (int32_t p = 0; p < GetMaxPage(); ++p)
        if (!IsPackForbid(p)) total += m_vecpPage[p]->GetMaxArea();
    return total;
    K_GUARD_END(u"CItemAreaMain::GetMaxArea_Enable")
}

// ---------------------------------------------------------------- changes

void CItemAreaMain::ClearLoadedPageData() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < GetPageCount(); ++p) {
        if (m_vecpPage[p]) m_vecpPage[p]->ClearLoadedPageData();
        if (p < kRequestFlagPages) m_arrbSentPageReq[p] = 0;
    }
    K_GUARD_END(u"CItemAreaMain::ClearLoadedPageData")
}

// Covers the open pages only, so what a closed page holds stays in it, and so does its request
// flag.
void CItemAreaMain::EraseAll() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < GetMaxPage(); ++p) {
        m_vecpPage[p]->EraseAll();
        if (p < kRequestFlagPages) m_arrbSentPageReq[p] = 0;
    }
    K_GUARD_END(u"CItemAreaMain::EraseAll")
}

// Empties a single page, closed or not, and leaves its request flag as it is.
void CItemAreaMain::ErasePageItem(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) {
        MainAreaDebugLine(u"Debug: CItemAreaMain::ErasePageItem() ERORR");
        return;
    }
    m_vecpPage[page]->EraseAll();
    K_GUARD_END(u"CItemAreaMain::ErasePageItem")
}

// Applies one signed change to one page: a positive count adds, a negative one removes. Here slot
// is local to the page, and -1 leaves the choice of slots to the page. Zero means success; all
// other results are passed on by the callers.
int32_t CItemAreaMain::AutoSetItem(uint8_t page, const SPLAYERITEM& item, int32_t slot, int32_t count) {
    K_GUARD_BEGIN
    // A page of the server's beyond the usable pages is refused, not fatal.
    if (page >= GetMaxPage()) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::AutoSetItem() byPage=%d, MaxPage=%d\n", int32_t(page), int32_t(GetMaxPage()));
        return kOutOfRange;
    }
    const uint32_t id = item.GetItemID();
    if (id == 0) return kEmptySlot;
    CItemArea* area = m_vecpPage[page];
    // Stackable items and removals need only the id and the amount. A new item that does not stack
    // is handed over as the whole SPLAYERITEM, because its other fields would be lost if only the
    // id were passed.
    if (CItemArea::IsPushable(id) || count <= 0)
        return slot == -1 ? area->SetItem(id, count) : area->SetItem(id, slot, count);
    return slot == -1 ? area->SetNewItem(item, count) : area->SetNewItem(item, slot, count);
    K_GUARD_END(u"CItemAreaMain::AutoSetItem")
}

// Checks one command and carries it out on the scratch area s, adding to out the page-level
// commands that reproduce it. The ban on pages is asked of this area, since the scratch copy is
// given no owner. Zero means that the whole amount was placed or taken.
int32_t CItemAreaMain::SimOne(CItemAreaMain& s, const SItemTransCmd& c, std::vector<SItemTransCmd>& out) const {
    K_GUARD_BEGIN
    const uint32_t id = c.sItem.GetItemID();
    if (!IsKnownAreaItem(id)) return kEmptySlot;
    // Valid amounts are 1 to 999 in either direction; 0 is refused rather than treated as nothing
    // to do.
    if (c.nCount == 0 || c.nCount < -999 || c.nCount > 999) return kNotEnough;
    if (c.nIndex < -1 || c.nIndex >= GetTotalSize()) return kOutOfRange;
    const int32_t pages = s.GetMaxPage();
    if (c.nIndex >= 0) {
        // The incoming index is global, but the command written to out holds a page and a slot
        // local to it, the form that AutoSetItem expects when the list is applied.
        const int32_t page = TransGlobalIndex2Page(c.nIndex);
        const int32_t slot = TransGlobalIndex2Local(c.nIndex);
        const int32_t r = s.AutoSetItem(uint8_t(page), c.sItem, slot, c.nCount);
        if (r != 0) return r;
        out.push_back(SItemTransCmd{uint8_t(page), slot, c.nCount, c.sItem});
        return 0;
    }
    if (c.nCount > 0) {
        // Adding starts at the first allowed page where the item already has a slot to push to, or
        // at page 0 if there is none, and then wraps round. With 4 pages and start 2 the order is
        // 2, 3, 0, 1.
        int32_t remaining = c.nCount;
        int32_t start = 0;
        for (int32_t p = 0; p < pages; ++p)
            if (!IsPackForbid(p) && s.m_vecpPage[p]->GetNextPushIndexByItemID(0, id) != -1) {
                start = p;
                break;
            }
        for (int32_t k = 0; k < pages; ++k) {
            const int32_t q = (start + k) % pages;
            if (IsPackForbid(q)) continue;
            const int32_t e = s.m_vecpPage[q]->GetTotalEmptyByItemID(id);
            // Each page takes as much as it has room for. An amount of 30 with room for 20 on the
            // first page and 40 on the next becomes two commands, of 20 and 10.
            const int32_t put = remaining <= e ? remaining : e;
            if (put <= 0) continue;
            out.push_back(SItemTransCmd{uint8_t(q), -1, put, c.sItem});
            const int32_t r = s.AutoSetItem(uint8_t(q), c.sItem, -1, put);
            if (r != 0) return r;
            remaining -= put;
            if (remaining == 0) return 0;
        }
        // What does not fit makes the whole list fail: nothing is applied.
        return kNoRoom;
    }
    // Removal runs from the last page to the first, so the front pages are emptied last. Taking 30
    // with 12 on the last page and 50 on the one before gives commands of -12 and -18.
    int32_t remaining = -c.nCount;
    for (int32_t q = pages - 1; q >= 0; --q) {
        if (IsPackForbid(q)) continue;
        const int32_t t = s.m_vecpPage[q]->GetTotalPushedByItemID(id);
        const int32_t take = remaining <= t ? remaining : t;
        if (take <= 0) continue;
        out.push_back(SItemTransCmd{uint8_t(q), -1, -take, c.sItem});
        const int32_t r = s.AutoSetItem(uint8_t(q), c.sItem, -1, -take);
        if (r != 0) return r;
        remaining -= take;
        if (remaining == 0) return 0;
    }
    return kNotEnough;
    K_GUARD_END(u"CItemAreaMain::SimOne")
}

// Works in two passes over the same list. ESST_SIM tries the commands on a copy and rewrites the
// list into page-level commands; ESST_SET then applies these to the real area. The meaning of
// nIndex changes in between, from a global index to a slot local to byPage, so a list must be
// simulated before it is set, and not simulated twice.
int32_t CItemAreaMain::SimSetAllItem_FULL(std::vector<SItemTransCmd>& list, int32_t mode) {
    K_GUARD_BEGIN
    if (list.empty()) return 0;
    if (mode == ESST_SET) {
        // Nothing is planned again here. The result matches the simulation only if the area has
        // not changed since, and the first failing command ends the loop with the earlier ones
        // already applied.
        for (const SItemTransCmd& c : list) {
            const int32_t r = AutoSetItem(c.byPage, c.sItem, c.nIndex, c.nCount);
            if (r != 0) return r;
        }
        return 0;
    }
    if (mode != ESST_SIM) return kOutOfRange;
    // A lone command can be refused from the counts alone, which saves building the scratch area.
    // A longer list cannot be judged this way, because an earlier command may free or use up the
    // room of a later one.
    if (list.size() == 1) {
        const SItemTransCmd& c = list.front();
        const uint32_t id = c.sItem.GetItemID();
        if (!IsKnownAreaItem(id)) return kEmptySlot;
        if (c.nCount == 0 || c.nCount < -999 || c.nCount > 999) return kNotEnough;
        if (c.nIndex < -1 || c.nIndex >= GetTotalSize()) return kOutOfRange;
        if (c.nIndex == -1) {
            // Both counts are 0 without an owner, so such an area refuses every single command
            // with index -1 at this point.
            if (c.nCount > 0 && c.nCount > GetTotalEmptyByItemID_Enable(id)) return kNoRoom;
            if (c.nCount < 0 && -c.nCount > GetTotalPushedByItemID_Enable(id)) return kNotEnough;
        } else if (c.nCount < 0) {
            SPLAYERITEM head;
            // Taking from a named slot requires that very item in it; whether the amount suffices
            // is left to the simulation.
            if (GetItemByIDIndex_ITEM(id, c.nIndex, head) != kFound) return kNotEnough;
        }
    }
    // The copy is built with the same total and page size, so its open pages and their usable
    // sizes follow the same split. It is dropped on return, and a failing list leaves both the
    // real area and the caller's list untouched.
    CItemAreaMain scratch(GetTotalSize(), m_nPageSize);
    for (int32_t p = 0; p < scratch.GetMaxPage() && p < GetPageCount(); ++p) {
        CItemArea* from = m_vecpPage[p];
        CItemArea* to = scratch.m_vecpPage[p];
        const int32_t slots = std::min(from->GetMaxArea(), to->GetMaxArea());
        for (int32_t s = 0; s < slots; ++s) *to->Slot(s) = *from->Slot(s);
    }
    std::vector<SItemTransCmd> out;
    out.reserve(list.size());
    // All commands share one scratch area, so each sees the effect of those before it: a removal
    // that empties a slot makes room for a later addition.
    for (const SItemTransCmd& c : list) {
        const int32_t r = SimOne(scratch, c, out);
        if (r != 0) return r;
    }
    // The list takes the simulation's commands in its place.
    list.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) list[i].CopyFrom(out[i]);
    return 0;
    K_GUARD_END(u"CItemAreaMain::SimSetAllItem_FULL")
}

// Turns each global index into a page and a slot and leaves the change itself to the page. The
// first nonzero result ends the loop, so the entries after it are not looked at.
int32_t CItemAreaMain::SimModifyAllItem(const std::vector<SItemModifyEntry>& list, uint32_t type) {
    K_GUARD_BEGIN
    for (const SItemModifyEntry& e : list) {
        CItemArea* page = nullptr;
        int32_t slot = 0;
        // The index is the server's: one outside the area is refused.
        if (!PageOfIndex(e.byIndex, page, slot)) {
            MainAreaLog(LOG_ERROR, u"CItemAreaMain::SimModifyAllItem() byIndex=%d outside %d pages\n", int32_t(e.byIndex),
                    GetPageCount());
            return kOutOfRange;
        }
        const int32_t r = page->SimModifyAllItem(type, uint8_t(slot), e.wArgument);
        if (r != 0) return r;
    }
    return 0;
    K_GUARD_END(u"CItemAreaMain::SimModifyAllItem")
}

// Merges the scattered stacks of one page and returns 0, or -1 on refusal. Items that do not stack
// keep their slots; merged stacks fill the gaps around them. With a maximum of 99, stacks of 60 in
// slot 0 and 50 in slot 2 and another item in slot 1 become 99 in slot 0 and 11 in slot 2.
int32_t CItemAreaMain::DefragPushItem(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetMaxPage()) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::DefragPushItem() nPage=%d\n", page);
        K_FATAL_ASSERT(kMainSource, 480, u"ERROR");
    }
    CItemArea* area = m_vecpPage[page];
    // Stacks of equal heads (all 16 bytes but the count) are one group; a
    // group keeps the first stack's whole record (bind owner, flags,
    // extension), and its amount refills the first empty slots.
    struct SGroup {
        CCompItemData record;
        int32_t total = 0;
        int32_t maxStack = 1;
    };
    // Every occupied slot's item is looked up and the stacks are grouped
    // before any of them leaves its slot, so a refusal (-1: an unknown item,
    // or merged amounts that would need more slots than the page has) leaves
    // the page as it was.
    std::vector<SGroup> groups;
    std::vector<int32_t> stackSlots;
    // Compares copies with the count set to zero, so two stacks differing only in amount are equal
    // and the records in the page stay unchanged.
    auto sameHead = [](const SPLAYERITEM& a, const SPLAYERITEM& b) {
        SPLAYERITEM x = a, y = b;
        x.SetCount(0);
        y.SetCount(0);
        return x == y;
    };
    int32_t emptySlots = 0;
    for (int32_t s = 0; s < area->GetMaxArea(); ++s) {
        CCompItemData* record = nullptr;
        if (area->GetItemByIdx(s, record) != kFound) {
            ++emptySlots;
            continue;
        }
        const SITEMATTR* attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(record->GetItemID(), attr) != 0 || !attr)
            return -1;
        // Tested after the look-up, so an unknown item stops the merge even though it would not
        // have been moved. Skipped slots count neither as empty nor as freed, which keeps them out
        // of the room check.
        if (!(attr->dwSystemFunctionFlag & ESFF_Pushable)) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const SGroup& g) { return sameHead(g.record.Head(), record->Head()); });
        if (it == groups.end()) {
            // The limit is raised to at least 1, because it is a divisor below and a step of 0
            // would keep the refill loop from ending.
            groups.push_back(SGroup{*record, 0, std::max<int32_t>(1, CItemArea::MaxStackOf(record->GetItemID()))});
            it = groups.end() - 1;
        }
        it->total += record->GetCount();
        stackSlots.push_back(s);
    }
    int32_t needed = 0;
    // Rounds up to whole stacks: a total of 250 with a maximum of 99 gives (250 + 98) / 99 = 3
    // slots, later filled with 99, 99 and 52.
    for (const SGroup& g : groups) needed += (g.total + g.maxStack - 1) / g.maxStack;
    if (needed > emptySlots + int32_t(stackSlots.size())) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::DefragPushItem() Combine scattered stackable items first EIR=%d\n", kNoRoom);
        return -1;
    }
    // All old stacks must leave before the first merged one is written. The refill can then use
    // their slots as well as the empty ones, which is the sum checked above.
    for (int32_t s : stackSlots) area->SetEraseItem(s);
    for (SGroup& g : groups) {
        while (g.total > 0) {
            const int32_t s = area->GetFirstEmptyIndex();
            if (s < 0) return -1;  // not reached: the room was counted above
            const int32_t put = std::min(g.total, g.maxStack);
            SITEMSTATUS& slot = *area->Slot(s);
            *slot.pItem = g.record;
            slot.pItem->SetCount(uint8_t(put));
            // Marks the slot as taken, so that the next GetFirstEmptyIndex moves on instead of
            // returning the slot just written.
            slot.byEmpty = 0;
            g.total -= put;
        }
    }
    return 0;
    K_GUARD_END(u"CItemAreaMain::DefragPushItem")
}

// Merging comes before sorting, because it refills the first empty slots and would upset an order
// already made. If merging is refused, the page is not sorted and the result is -1.
int32_t CItemAreaMain::SortAreaByPage(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= GetPageCount()) K_FATAL_ASSERT(kMainSource, 540, u"ERROR");
    if (DefragPushItem(page) != 0) {
        MainAreaLog(LOG_DEBUG, u"CItemAreaMain::SortAreaByPage() DefragPushItem()失敗, nPage=%d\n", page);
        return -1;
    }
    if (m_vecpPage[page]->SortArea() != 0) {
        MainAreaLog(LOG_ERROR, u"CItemAreaMain::SortAreaByPage(), nPage=%d\n", page);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CItemAreaMain::SortAreaByPage")
}

// Adds up the slot checksums of one block of kBlockSlots global indexes, a block that need not
// line up with a page. The unsigned sum wraps round on overflow. A negative block, an empty area
// and a block beyond the last occupied slot all give 0.
uint32_t CItemAreaMain::GenerateCheckSum(int32_t block) const {
    K_GUARD_BEGIN
    if (block < 0) return 0;
    const int32_t last = GetLastUnemptyIndex();
    uint32_t sum = 0;
    // Stops at the last occupied slot, so the slots behind it add nothing to the sum.
    for (int32_t i = block * kBlockSlots; i < block * kBlockSlots + kBlockSlots && i <= last; ++i) {
        const int32_t p = TransGlobalIndex2Page(i);
        if (p >= GetPageCount()) break;
        sum += m_vecpPage[p]->GenerateCheckSum(uint8_t(TransGlobalIndex2Local(i)));
    }
    return sum;
    K_GUARD_END(u"CItemAreaMain::GenerateCheckSum")
}

// Writes a slot directly, without stack limits, merging or a look-up of the item, and overwrites
// whatever was there. It returns -1 if the index lies outside the usable slots.
int32_t CItemAreaMain::PutItem(int32_t index, uint32_t itemId, uint8_t count, uint16_t mergeId) {
    K_GUARD_BEGIN
    CItemArea* page = nullptr;
    int32_t slot = 0;
    if (!PageOfIndex(index, page, slot) || slot >= page->GetMaxArea()) return -1;
    SITEMSTATUS& s = *page->Slot(slot);
    // An id or count of 0 empties the slot. The record's id and count are not reset here, so
    // byEmpty has to be checked before the record is read.
    if (itemId == 0 || count == 0) {
        s.byEmpty = 1;
        s.pItem->ResetListIndexes();
        return 0;
    }
    // Cleared first so that nothing of the previous item remains in fields that are not set below.
    s.pItem->Clear();
    s.pItem->SetItemID(itemId);
    s.pItem->SetCount(count);
    s.pItem->SetMergeID(mergeId);
    s.byEmpty = 0;
    return 0;
    K_GUARD_END(u"CItemAreaMain::PutItem")
}
