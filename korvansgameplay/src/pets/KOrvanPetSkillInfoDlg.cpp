// KOrvanPetSkillInfoDlg: the pet skill information window, its list page
// and the page's rows.
#include "pets/KOrvanPetSkillInfoDlg.h"

#include <algorithm>

#include "audio/SystemSoundManager.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "pets/KOrvanPetSkillDlg.h"
#include "pets/PetManager.h"
#include "skills/KSkillInfo.h"
#include "skills/SkillManager.h"
#include "ui/KButtonBase.h"
#include "ui/KGameButtons.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Shows pet skills as rows, each with a skill cell and the items the skill costs. The dialog owns
// a page manager holding one list page; that page keeps two lists of skill entries and pairs each
// with its own column of row windows. Filling runs from a list entry through the pet skill, skill
// and item tables into the cell and pictures of a row. Filling only ever shows things, so rows
// must be hidden before they are filled again. Child windows are found by their position in the
// layout, and a missing or mistyped child becomes a null pointer that later code tests for.
IMPLEMENT_KRUNTIME_CLASS(KPetSkillSubLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetSkillListPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetSkillInfoDlg, KDialogBase, 0)

namespace {

// Logs a warning and nothing more: the window carries on with null pointers for the absent
// children, which is why its methods test each pointer before use.
void SkillInfoShortLayout(const char16_t* where, int32_t count, int32_t wanted) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s the layout gives %d of %d children\n", where, count,
                                        wanted);
}

}  // namespace

// ---------------------------------------------------------------- a row

void KPetSkillSubLine::class_PropertiesSetup() {}

// Binds the row's children by index: 0 is the frame, 1 the skill cell, and the item pictures
// follow from 2, so picture 1 is child 3. The order must match the layout. The base call comes
// first because m_vecChild is read straight after it.
void KPetSkillSubLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFrame = child(0);
    m_pSkillCell = dynamic_cast<KSkillInfo*>(child(1));
    // All kItemPictures slots are bound, but the warning below counts only the kUsedItems that
    // FillRow fills, so a layout without the spare pictures passes silently and leaves their slots
    // null.
    for (int32_t i = 0; i < kItemPictures; ++i) m_apItemPic[i] = dynamic_cast<KItemPicture*>(child(2 + i));
    if (count < 2 + KOrvanPetSkillListPage::kUsedItems)
        SkillInfoShortLayout(u"KPetSkillSubLine::InitWindow()", count, 2 + KOrvanPetSkillListPage::kUsedItems);
    if (m_pSkillCell) {
        if (m_pSkillCell->m_pAddBtn) m_pSkillCell->m_pAddBtn->ShowWindow(eShow_Hide, 0);
        if (m_pSkillCell->m_pSubBtn) m_pSkillCell->m_pSubBtn->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KPetSkillSubLine::InitWindow")
}

// The page's and the row's own picture, at the window's place, drawn in the
// pass into the dialog's cache with the window's alpha level.
static void PetSkillInfoDrawOwnPicture(KWindowBase& window, const KPoint& origin, int32_t mode) {
    if (mode != 1) return;
    KColor white{255, 255, 255, 255};
    window.DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
}

// The row's own picture is drawn before the base call, so whatever the base draws lands on top of
// it.
void KPetSkillSubLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    PetSkillInfoDrawOwnPicture(*this, origin, mode);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KPetSkillSubLine::RenderWindow")
}

// Builds the tip for the item picture at the given index. Returns 0 when a tip is ready and 1 when
// there is none: bad index, hidden picture, item id 0, or no data generated. startMode and
// direction are written in either case, but data only on success. The pointer handed out is to the
// row's own m_TipData, so the next query on this row clears what it points to.
int KPetSkillSubLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                   int32_t index) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    const KItemPicture* picture = GetItemPic(index);
    if (!picture || picture->IsHidden() || picture->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KPetSkillSubLine::QueryTipData")
}

// Hides the row's contents, not the row window itself. FillRow can then show just the parts that
// have data, and the row's own picture still draws while the contents are hidden.
void KPetSkillSubLine::HideAll() {
    K_GUARD_BEGIN
    if (m_pSkillCell) m_pSkillCell->ShowWindow(eShow_Hide, 0);
    if (m_pFrame) m_pFrame->ShowWindow(eShow_Hide, 0);
    for (KItemPicture* picture : m_apItemPic)
        if (picture) picture->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KPetSkillSubLine::HideAll")
}

KItemPicture* KPetSkillSubLine::GetItemPic(int32_t n) const {
    K_GUARD_BEGIN
    return n >= 0 && n < kItemPictures ? m_apItemPic[n] : nullptr;
    K_GUARD_END(u"KPetSkillSubLine::GetItemPic")
}

// ---------------------------------------------------------------- the list page

void KOrvanPetSkillListPage::class_PropertiesSetup() {}

void KOrvanPetSkillListPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    for (int32_t i = 0; i < 3; ++i) m_apUnused[i] = child(i);
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(3));
    // Rows of the two columns alternate in the layout after the scroll bar: i = 0 takes children 4
    // and 5, i = 1 takes 6 and 7. A full layout therefore holds 4 + 2 * kRows children.
    for (int32_t i = 0; i < kRows; ++i) {
        m_apRowA[i] = dynamic_cast<KPetSkillSubLine*>(child(4 + 2 * i));
        m_apRowB[i] = dynamic_cast<KPetSkillSubLine*>(child(5 + 2 * i));
    }
    if (count < 4 + 2 * kRows) SkillInfoShortLayout(u"KOrvanPetSkillListPage::InitWindow()", count, 4 + 2 * kRows);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(3);
        m_pScrollBar->SetViewRange(3);
    }
    // A row shows only what the lists give it.
    HideAllRows();
    SetPetSkillInfo();
    K_GUARD_END(u"KOrvanPetSkillListPage::InitWindow")
}

// The lists are cleared before the base teardown because clearing also hides the rows through
// their stored pointers.
void KOrvanPetSkillListPage::Destroy() {
    K_GUARD_BEGIN
    ClearLearnSkillList();
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KOrvanPetSkillListPage::Destroy")
}

void KOrvanPetSkillListPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    PetSkillInfoDrawOwnPicture(*this, origin, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPetSkillListPage::RenderWindow")
}

void KOrvanPetSkillListPage::SetSubLineItemPic(const SITEMATTR& item, uint32_t itemId, KItemPicture* picture,
                                               int32_t shown, int32_t needed) {
    K_GUARD_BEGIN
    if (!picture) return;
    picture->ShowWindow(eShow_Show, 0);
    picture->SetItemPic(item.strIconName, 1);
    picture->SetItemID(itemId);
    // Counts are clamped before narrowing to 16 bits: 70000 shows as 65535 instead of wrapping to
    // 4464, and a negative count shows as 0.
    picture->SetItemCount(uint16_t(std::clamp(shown, 0, 0xFFFF)));
    picture->SetItemMax(uint16_t(std::clamp(needed, 0, 0xFFFF)));
    picture->SetShowMouseHover(1);
    picture->SetShowIconState(0);
    picture->SetMouseDownState(0);
    K_GUARD_END(u"KOrvanPetSkillListPage::SetSubLineItemPic")
}

// Fills one row from one entry. It never hides anything, so the row must have been through HideAll
// first; otherwise parts of an earlier entry stay visible.
void KOrvanPetSkillListPage::FillRow(KPetSkillSubLine* row, const SEntry& entry, bool listA) {
    K_GUARD_BEGIN
    if (!row || !CPetManager::Exists()) return;
    const SPetSkillData* need = nullptr;
    // A nonzero result means the lookup failed. Returning here leaves the whole row hidden.
    if (CPetManager::Instance()->GetPetSkill(need, int32_t(entry.dwSkillID), entry.nLevel) != 0 || !need) return;
    // The skill table keys by 16 bits: a wider id or level has no record.
    const bool fits = entry.dwSkillID <= 0xFFFF && entry.nLevel >= 0 && entry.nLevel <= 0xFF;
    // The range test has to precede the casts: id 70000 would be cut to 4464 and level 256 to 0,
    // and either could find the record of a different skill. When it fails, the frame and cell
    // stay hidden, but the item pictures below are still filled from the pet skill record.
    if (fits && CSkillManager::Exists() &&
        CSkillManager::Instance()->GetSkillData(uint16_t(entry.dwSkillID), uint8_t(entry.nLevel))) {
        if (row->m_pFrame) row->m_pFrame->ShowWindow(eShow_Show, 0);
        if (KSkillInfo* cell = row->m_pSkillCell) {
            // The entry's own level is set as the cell's maximum.
            cell->SetMaxLv(uint8_t(entry.nLevel));
            // The cell's owner is the pet skill window, whose level selector
            // serves the skill cells of its pages.
            cell->UpdateIconInfo(uint16_t(entry.dwSkillID), GetParentDialog() ? GetParentDialog() : this);
            cell->SetIconSubID(2);
            cell->ShowWindow(eShow_Show, 0);
            if (listA) cell->RefreshBtnState();
        }
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without a player or backpack the held count is taken as 0, so the costs are still shown, as
    // 0 of the needed amount.
    CItemAreaMain* backpack = player ? player.GetItemAreaMain() : nullptr;
    for (int32_t i = 0; i < kUsedItems; ++i) {
        const SITEMATTR* item = nullptr;
        const uint32_t itemId = uint32_t(need->anItemID[i]);
        // The sign is tested on the table's signed value, since itemId is already unsigned and -1
        // would look like a huge valid id. A skipped slot keeps its picture hidden, and later
        // slots are still tried.
        if (need->anItemID[i] <= 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, item) != 0 ||
            !item)
            continue;
        const int32_t needed = need->anItemCount[i];
        const int32_t held = backpack ? backpack->GetTotalPushedByItemID(itemId) : 0;
        // The shown count stops at the needed one: with 3 needed, holding 5 shows 3 of 3 and
        // holding 1 shows 1 of 3.
        SetSubLineItemPic(*item, itemId, row->GetItemPic(i), std::min(needed, held), needed);
    }
    K_GUARD_END(u"KOrvanPetSkillListPage::FillRow")
}

// Maps the lists onto the rows from m_nFirstRow on: with a first row of 2, row 0 takes entry 2 and
// row 1 entry 3. Each list is bounded separately, so the shorter one simply leaves its last rows
// untouched. Call HideAllRows first.
void KOrvanPetSkillListPage::SetPetSkillInfo() {
    K_GUARD_BEGIN
    const int32_t first = std::max(0, m_nFirstRow);
    for (int32_t i = 0; i < kRows; ++i) {
        const size_t at = size_t(first + i);
        if (at < m_vecListA.size()) FillRow(m_apRowA[i], m_vecListA[at], true);
        if (at < m_vecListB.size()) FillRow(m_apRowB[i], m_vecListB[at], false);
    }
    K_GUARD_END(u"KOrvanPetSkillListPage::SetPetSkillInfo")
}

void KOrvanPetSkillListPage::HideAllRows() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kRows; ++i) {
        if (m_apRowA[i]) m_apRowA[i]->HideAll();
        if (m_apRowB[i]) m_apRowB[i]->HideAll();
    }
    K_GUARD_END(u"KOrvanPetSkillListPage::HideAllRows")
}

// Takes the scroll position as the index of the first visible entry, with negative positions
// counted as 0. Hiding before refilling matters near the end of a list, where rows without an
// entry would otherwise keep the previous one.
void KOrvanPetSkillListPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (!m_pScrollBar) return;
    if (position == m_pScrollBar->m_nRange) m_bAtEnd = 1;
    m_nFirstRow = std::max(0, position);
    HideAllRows();
    SetPetSkillInfo();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSkillListPage::OnScrollBarNotify")
}

// Returns the list to its top and hides the rows; the entries in both lists are kept. The dialog
// calls it when it is hidden.
void KOrvanPetSkillListPage::SetPetName() {
    K_GUARD_BEGIN
    m_nFirstRow = 0;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    HideAllRows();
    K_GUARD_END(u"KOrvanPetSkillListPage::SetPetName")
}

void KOrvanPetSkillListPage::ClearLearnSkillList() {
    K_GUARD_BEGIN
    m_vecListA.clear();
    m_vecListB.clear();
    HideAllRows();
    K_GUARD_END(u"KOrvanPetSkillListPage::ClearLearnSkillList")
}

// ---------------------------------------------------------------- the window

KOrvanPetSkillInfoDlg::KOrvanPetSkillInfoDlg() = default;
KOrvanPetSkillInfoDlg::~KOrvanPetSkillInfoDlg() = default;

void KOrvanPetSkillInfoDlg::class_PropertiesSetup() {}

KOrvanPetSkillInfoDlg* KOrvanPetSkillInfoDlg::Find() {
    return KWindowManager::Find<KOrvanPetSkillInfoDlg>(kKind);
}

// Binds the dialog's children by index, hooks the switch button to OnSwitchPage1 and registers the
// list page with the page manager. The handler captures this, so it must not be called once the
// dialog is gone.
void KOrvanPetSkillInfoDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_apUnused[0] = child(0);
    m_apUnused[1] = child(1);
    m_pSwitchBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pPageHolder = child(3);
    m_pListPage = dynamic_cast<KOrvanPetSkillListPage*>(child(4));
    if (count < 5) SkillInfoShortLayout(u"KOrvanPetSkillInfoDlg::InitWindow()", count, 5);
    if (m_pSwitchBtn)
        m_pSwitchBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSwitchPage1(); };
    if (m_pListPage) m_PageManager.AddPage(m_pListPage);
    m_pLearnState = std::make_unique<SPetLearnState>();
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::InitWindow")
}

void KOrvanPetSkillInfoDlg::Destroy() {
    K_GUARD_BEGIN
    KDialogBase::Destroy();
    // Released after the base teardown, so the learn state still exists while that runs.
    m_pLearnState.reset();
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::Destroy")
}

void KOrvanPetSkillInfoDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::RenderWindow")
}

// Passes on the base result in both directions. When showing, the page is selected before the
// button is refreshed, because the refresh reads the manager's current page.
int KOrvanPetSkillInfoDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (m_pListPage) m_PageManager.ShowPage(m_pListPage->m_wPageIndex, 1);
        RefreshSwitchButtonState();
        OnDirtyNotify();
    } else if (m_pListPage) {
        m_pListPage->SetPetName();
    }
    return result;
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::OnShowWindow")
}

void KOrvanPetSkillInfoDlg::RefreshSwitchButtonState() {
    K_GUARD_BEGIN
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    // The null test on current matters: with neither a current page nor a list page, two null
    // pointers would compare equal and the button would look pressed.
    if (current && current == m_pListPage) {
        if (m_pSwitchBtn) m_pSwitchBtn->SetButtonDefaultState(eButtonState_Pressed);
        return;
    }
    if (m_pSwitchBtn) m_pSwitchBtn->SetButtonDefaultState(eButtonState_Normal);
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KOrvanPetSkillInfoDlg::RefreshSwitchButtonState()");
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::RefreshSwitchButtonState")
}

void KOrvanPetSkillInfoDlg::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (m_pSwitchBtn && m_pSwitchBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pListPage) m_PageManager.ShowPage(m_pListPage->m_wPageIndex, 1);
    RefreshSwitchButtonState();
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::OnSwitchPage1")
}

// Hides the dialog through the window manager by its kind, the same key Find uses, and does not
// destroy it.
void KOrvanPetSkillInfoDlg::OnCancel() {
    K_GUARD_BEGIN
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kCloseSound);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanPetSkillInfoDlg::OnCancel")
}
