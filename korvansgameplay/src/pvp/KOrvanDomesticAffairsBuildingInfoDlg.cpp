// KOrvanDomesticAffairsBuildingInfoDlg: a domestic-affairs building's levels.
#include "pvp/KOrvanDomesticAffairsBuildingInfoDlg.h"

#include <algorithm>

#include "guild/GuildManager.h"
#include "guild/GuildSetupSupport.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDomesticAffairsBuildingInfoDlg, KDialogBase, 0)

using namespace social_wire;
using namespace guild_setup;

namespace {

// Gives an empty string while the window manager does not exist, so callers can use the result
// without a test of their own.
KBasicString DomesticAffairsBuildingInfoUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Alignment modes of the list's cells (m_nAlign): 0 left, 4 centred.
constexpr int32_t kAlignLeft = 0, kAlignCentre = 4;

// Appends one string cell to the row and returns it, or null when the row gives none. A cell's
// column is simply its place in the order of the calls, so a new cell put in the middle shifts
// those after it.
KListItemContent* AddText(KListItem* row, const KBasicString& text, int32_t align) {
    KListItemContent* cell = row->AddContent(eListContent_String, -1);
    if (cell) {
        cell->SetString(text);
        cell->m_nAlign = align;
    }
    return cell;
}

}  // namespace

void KOrvanDomesticAffairsBuildingInfoDlg::class_PropertiesSetup() {}

// The cached pointers are borrowed from the child windows and from the caller's level table, so
// they are dropped, not deleted, before the base class tears the dialog down. A later
// UpdateBuildingList then stops at its list test.
void KOrvanDomesticAffairsBuildingInfoDlg::Destroy() {
    K_GUARD_BEGIN
    m_pFirstChild = m_pKeptChild = nullptr;
    m_pLevelList = nullptr;
    m_pPrevBtn = m_pNextBtn = nullptr;
    m_pLevels = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::Destroy")
}

// Children are found by position in the layout, not by name: first child, level list, previous
// button, next button, kept child. Reordering the layout without changing these indices would bind
// the wrong windows. An index past the end gives null.
void KOrvanDomesticAffairsBuildingInfoDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pLevelList = As<KListCtrl>(child(1));
    m_pPrevBtn = AsButton(child(2));
    m_pNextBtn = AsButton(child(3));
    m_pKeptChild = child(4);
    // A short layout is only logged and set-up goes on, which is why later code tests the list and
    // the first child before using them.
    if (count < 5)
        Log(LOG_WARNING, u"KOrvanDomesticAffairsBuildingInfoDlg::InitWindow() the layout gives %d of 5 children\n", count);
    guild_setup::Bind(m_pPrevBtn, [this] { OnPageUp(); });
    guild_setup::Bind(m_pNextBtn, [this] { OnPageDown(); });
    // Read once here and kept; UpdateBuildingList puts it in front of the page numbers each time.
    m_strPagePrefix = DomesticAffairsBuildingInfoUIText(kPagePrefixText);
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::InitWindow")
}

// Keeps the pointer, not a copy, so the caller must keep the table alive until it is replaced or
// the dialog is hidden or destroyed. The level and progress go back to 0 here, so SetBuildingLevel
// has to be called afterwards or its values are lost.
void KOrvanDomesticAffairsBuildingInfoDlg::SetBuildingInfo(const DomesticBuildingLevels* levels) {
    K_GUARD_BEGIN
    m_pLevels = nullptr;
    m_nPageCount = m_nPage = 0;
    m_wCurrentLevel = 0;
    m_nProgress = 0;
    m_pLevels = levels;
    if (!levels) return;
    // The name comes from the first record, and front() on an empty table would be undefined,
    // hence the test.
    if (!levels->empty()) SetStaticText(levels->front().strName, 0);
    UpdateBuildingList();
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::SetBuildingInfo")
}

// Both values feed StateText, so the rows are built again. The page being viewed stays the same.
void KOrvanDomesticAffairsBuildingInfoDlg::SetBuildingLevel(uint16_t level, int32_t progress) {
    K_GUARD_BEGIN
    m_wCurrentLevel = level;
    m_nProgress = progress;
    UpdateBuildingList();
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::SetBuildingLevel")
}

// Compares the record with the building's current level. With level 3 and progress 40, record 2
// reads as done, record 3 shows 40 and record 4 shows 0. If record 3 is flagged bMaxLev it reads
// as done too, whatever the progress.
KBasicString KOrvanDomesticAffairsBuildingInfoDlg::StateText(const SDomesticBuildingLevel& record) const {
    K_GUARD_BEGIN
    const bool done = record.wLevel < m_wCurrentLevel || (record.wLevel == m_wCurrentLevel && record.bMaxLev);
    if (done) return DomesticAffairsBuildingInfoUIText(kDoneText);
    const int32_t value = record.wLevel == m_wCurrentLevel ? m_nProgress : 0;
    KBasicString text;
    // The format comes from the UI text table and receives exactly one integer, so any wording of
    // that text must keep to a single integer placeholder.
    text.sprintf(DomesticAffairsBuildingInfoUIText(kProgressText).c_str(), value);
    return text;
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::StateText")
}

// Rebuilds the visible page from scratch out of m_pLevels, m_nPage, the current level and the
// progress, then renews the page text and the buttons. Each method that changes one of these while
// the dialog is in use ends by calling it.
void KOrvanDomesticAffairsBuildingInfoDlg::UpdateBuildingList() {
    K_GUARD_BEGIN
    if (!m_pLevelList) return;
    m_pLevelList->Reset();
    m_pLevelList->Reposition();
    if (!m_pLevels) return;
    // These point into the caller's table and are used only within this call, during which the
    // table is not changed.
    std::vector<const SDomesticBuildingLevel*> open;
    for (const SDomesticBuildingLevel& record : *m_pLevels)
        if (record.bIsOpen) open.push_back(&record);
    const int32_t n = int32_t(open.size());
    // The first open record gets no row, so the pages are counted over n - 1 entries.
    const int32_t a = std::max(n - 1, 0);
    // Division rounded up. If kRowsPerPage were 4, 10 open records would leave a = 9, and 9 / 4 =
    // 2 with a remainder gives 3 pages.
    m_nPageCount = a / kRowsPerPage + (a % kRowsPerPage > 0 ? 1 : 0);
    // The + 1 steps over open[0]. In the same example page 0 shows k = 1 to 4, page 1 shows 5 to
    // 8, and page 2 stops at 9 because of k <= a.
    for (int32_t k = m_nPage * kRowsPerPage + 1; a > 0 && k <= m_nPage * kRowsPerPage + kRowsPerPage && k <= a && k < n;
         ++k) {
        const SDomesticBuildingLevel& record = *open[size_t(k)];
        KListItem* row = m_pLevelList->AddItem(KBasicString(), KBasicString(), 0, 0, 37, 0);
        if (!row) continue;
        // The static_cast relies on the content type asked for matching the class, so change the
        // two together.
        if (auto* number = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1))) {
            number->SetValue(record.wLevel);
            number->m_nAlign = kAlignCentre;
        }
        AddText(row, StateText(record), kAlignCentre);
        // Both branches add exactly two cells. That keeps the description in the fifth column and
        // the item picture at index 3, where QueryTipData looks for it.
        if (record.ProduceBuilding) {
            KBasicString rank;
            // The manager's lookup logs a rank outside 0-5 and answers an
            // empty name.
            if (CGuildManager* guild = Guild()) guild->GetStrGuildRank(rank, record.nGuildRank);
            // Added even when there is no guild manager and the rank is empty, since leaving it
            // out would move the picture to another column.
            AddText(row, rank, kAlignCentre);
            auto* cell = static_cast<KListItemWinObject*>(row->AddContent(eListContent_WinObject, -1));
            KWindowBase* window = cell ? cell->SetWinObject(u"KItemPicture", 32, 32) : nullptr;
            auto* picture = As<KItemPicture>(window);
            const SITEMATTR* item = nullptr;
            if (picture && CItemManager::Exists() &&
                CItemManager::Instance()->GetItemData(uint32_t(record.nItemID), item) == 0 && item) {
                // Row on the page, counted from 0: with 4 rows a page, k = 5 on page 1 gives 5 - 4
                // - 1 = 0.
                picture->SetItemIndex(k - m_nPage * kRowsPerPage - 1);
                picture->SetItemID(item->unItemID);
                picture->SetItemPic(item->strIconName, 0);
                picture->ShowWindow(eShow_Show, 0);
            } else if (window) {
                // Reached when the item lookup fails or the window is not a KItemPicture. A hidden
                // picture also gets no tip from QueryTipData.
                window->ShowWindow(eShow_Hide, 0);
            }
        } else {
            AddText(row, KBasicString(), kAlignCentre);
            if (auto* image = static_cast<KListItemImage*>(row->AddContent(eListContent_Image, -1))) {
                image->SetPic(KBasicString(u"NALLIANCE.ALS028"), 36.0f, 36.0f, 0.0f, 0.0f, 0.0f, 0.0f);
                image->m_nAlign = kAlignCentre;
            }
        }
        AddText(row, record.strDescription, kAlignLeft);
    }
    m_pLevelList->Reposition();
    m_strPageText = m_strPagePrefix;
    m_strPageText += Decimal(m_nPage + 1);
    m_strPageText += u"/";
    // An empty list still reads as page 1 of 1 rather than 1 of 0.
    m_strPageText += Decimal(m_nPageCount == 0 ? 1 : m_nPageCount);
    // Has to follow the page count worked out above, which decides which buttons can be used.
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::UpdateBuildingList")
}

// Puts both buttons in state 2 first, then gives state 0 to those that have a page to go to. With
// 3 pages, page 0 frees only the next button, page 1 both and page 2 only the previous one.
void KOrvanDomesticAffairsBuildingInfoDlg::UpdateAllBtnState() {
    K_GUARD_BEGIN
    SetButtonState(m_pPrevBtn, 2);
    SetButtonState(m_pNextBtn, 2);
    if (m_nPageCount < 2) return;
    if (m_nPage > 0) SetButtonState(m_pPrevBtn, 0);
    if (m_nPage + 1 < m_nPageCount) SetButtonState(m_pNextBtn, 0);
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::UpdateAllBtnState")
}

void KOrvanDomesticAffairsBuildingInfoDlg::OnPageUp() {
    K_GUARD_BEGIN
    if (m_nPage - 1 < 0) return;
    --m_nPage;
    UpdateBuildingList();
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::OnPageUp")
}

// m_nPage counts from 0, so with 3 pages the step from page 2 is refused, as 2 + 1 >= 3. The count
// is the one left by the last UpdateBuildingList.
void KOrvanDomesticAffairsBuildingInfoDlg::OnPageDown() {
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount) return;
    ++m_nPage;
    UpdateBuildingList();
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::OnPageDown")
}

// Returns 0 with *data set when the row has an item tip, otherwise 1 with *data untouched. The tip
// is a member of the dialog and is overwritten by the next query, so the caller must not free it
// or keep it for long. The index is the row on the visible page, not the level.
int KOrvanDomesticAffairsBuildingInfoDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data,
                                                       int32_t* startMode, int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    // The last page may hold fewer than kRowsPerPage rows, so the real item count is tested as
    // well.
    if (!m_pLevelList || index < 0 || index >= kRowsPerPage || index >= m_pLevelList->GetItemCount()) return 1;
    KListItem* row = m_pLevelList->GetListItem(index);
    if (!row || row->GetContentCount() < 4) return 1;
    // Levels without ProduceBuilding have an image cell here instead of an item window, so the
    // type is checked at run time.
    auto* cell = dynamic_cast<KListItemWinObject*>(row->GetContent(3));
    auto* picture = cell ? As<KItemPicture>(cell->m_pWindow) : nullptr;
    if (!picture || picture->IsHidden() || picture->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::QueryTipData")
}

// Hiding forgets the level table, page, level and progress, so SetBuildingInfo and then
// SetBuildingLevel are needed again for each opening. Showing without a table just leaves the list
// empty.
int KOrvanDomesticAffairsBuildingInfoDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        UpdateBuildingList();
    } else {
        m_pLevels = nullptr;
        m_nPageCount = m_nPage = 0;
        m_wCurrentLevel = 0;
        m_nProgress = 0;
    }
    return result;
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::OnShowWindow")
}

// The base class still handles the click, but its result is dropped and the answer is 1 in every
// case; OnRButtonDown does the same.
int KOrvanDomesticAffairsBuildingInfoDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::OnLButtonDown")
}

int KOrvanDomesticAffairsBuildingInfoDlg::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::OnRButtonDown")
}

void KOrvanDomesticAffairsBuildingInfoDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pFirstChild) m_pFirstChild->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::OnCancel")
}

void KOrvanDomesticAffairsBuildingInfoDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::RenderWindow")
}

// The page text belongs to the cached picture: drawn over the background and
// under the children, only when the picture is rebuilt (every page change
// marks the window dirty).
void KOrvanDomesticAffairsBuildingInfoDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawText(kPageTextX, kPageTextY, m_strPageText.c_str(), &white, int32_t(0), 0, 14);
    }
    K_GUARD_END(u"KOrvanDomesticAffairsBuildingInfoDlg::RenderCachedContent")
}
