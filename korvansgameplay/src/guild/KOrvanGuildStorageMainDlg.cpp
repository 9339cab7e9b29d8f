// The guild storage window: its pages, rent texts, views, icons, drag and
// drop, the deposit and take-out it asks the guild manager for, the split
// and gold calculators, tips and drawing.
#include "guild/KOrvanGuildStorageMainDlg.h"

#include <algorithm>
#include <cstring>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/KAccessRecordPage.h"
#include "guild/KOrvanGuildStorageSubDlg.h"
#include "guild/PlayerGuildState.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/RentManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/DragKind.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Presents one page of guild storage at a time, chosen by m_bySwitchPage, while pages taken out of
// the tab row appear in floor windows of their own, as m_bInsidePage records. Slots are addressed
// by a global index, page * kPageSlots + icon, which clicks, drags, tips and requests share. User
// actions end in requests to the guild manager and do not change the item area here; UpdateStorage
// brings the view back in line with it. m_ePageType switches between the items and the two record
// lists, and m_eRentState holds the shown page's rent. Rent state has to be refreshed before tabs
// are chosen, and tabs and dock state before icons and texts. Drawing reads the cached strings, so
// changes to them are followed by MarkDirty.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageMainDlg, KOrvanStorageWindowBase, 0)

void KOrvanGuildStorageMainDlg::class_PropertiesSetup() {}

namespace {

constexpr int kGuildWindowLogCategory = 13;

}  // namespace

// ---------------------------------------------------------------- set-up

void KOrvanGuildStorageMainDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // The pointer tables start as null because the layout fills them only in InitWindow, and the
    // methods that walk them tell an unbound entry by its null. IconUnderCursor, for instance,
    // answers kMissingIcon for one.
    std::fill(std::begin(m_pSwitchBtn), std::end(m_pSwitchBtn), nullptr);
    std::fill(std::begin(m_pItemIcon), std::end(m_pItemIcon), nullptr);
    std::fill(std::begin(m_pForbidBoardChild), std::end(m_pForbidBoardChild), nullptr);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::Init")
}

KPlayerFace KOrvanGuildStorageMainDlg::Player() const { K_GUARD_BEGIN return KPlayerFace::MainPlayer();  K_GUARD_END(u"KOrvanGuildStorageMainDlg::Player") }

// Gives null while no guild manager exists. Callers test the result, or rely on Area() having
// succeeded, since a non-null area can only have come from an existing manager.
CGuildManager* KOrvanGuildStorageMainDlg::Guild() const {
    K_GUARD_BEGIN
    return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::Guild")
}

// Null has two causes here: no guild manager, or a manager whose m_pGuildStorageArea is not set.
// Both mean there are no items to show, and callers treat them alike.
CItemAreaMain* KOrvanGuildStorageMainDlg::Area() const {
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    return guild ? guild->m_pGuildStorageArea : nullptr;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::Area")
}

void KOrvanGuildStorageMainDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The layout is addressed by child number from here on: 6 to 9 are the record and money
    // buttons, the icons start at 10, the forbid board is 90 with its parts at 91 to 94, and the
    // record lists are 95 and 96. Changing the order of children in the layout breaks these
    // bindings without any compile error.
    const std::vector<KWindowBase*> layout = BindLayout(m_pRentLabel, m_pCloseBtn, m_pSwitchBtn, kPages);
    auto child = [&layout](int32_t n) { return LayoutChild(layout, n); };
    m_pDepositRecordBtn = BindButton(layout, 6, [this] { OnDepositeRecord(); });
    m_pTakeRecordBtn = BindButton(layout, 7, [this] { OnTakeRecord(); });
    m_pSaveMoneyBtn = BindButton(layout, 8, [this] { OnBtn_SaveMoney(); });
    m_pTakeMoneyBtn = BindButton(layout, 9, [this] { OnBtn_TakeMoney(); });
    BindIcons(layout, m_pItemIcon, kPageSlots, 10, 48, 84);
    if ((m_pForbidBoard = BindBoard(layout, 90, kKind))) {
        // Regions 4, 5 and 6 each place the board differently; any other region gets no move here.
        // The block is skipped when the layout has no board, so m_pForbidBoard may stay null and
        // RenderWindow tests it.
        const int32_t region = RegionNumber();
        if (region == 4) m_pForbidBoard->MoveTo(152, 253, 0);
        else if (region == 5) m_pForbidBoard->MoveTo(140, 250, 0);
        else if (region == 6) CentreBoard(m_pForbidBoard, 452);
    }
    for (int32_t i = 0; i < 3; ++i) m_pForbidBoardChild[i] = child(91 + i);
    m_pForbidBoardBack = child(94);
    m_pDepositRecordPage = child(95);
    m_pTakeRecordPage = child(96);
    // The record kinds are 1 for deposits and 0 for take-outs. The same numbers are used in the
    // requests of OnDepositeRecord and OnTakeRecord and in UpdateAccessRecord, so they have to
    // change together. A child of another class is left alone by the cast.
    if (auto* page = dynamic_cast<KAccessRecordPage*>(m_pDepositRecordPage)) page->m_nRecordKind = 1;
    if (auto* page = dynamic_cast<KAccessRecordPage*>(m_pTakeRecordPage)) page->m_nRecordKind = 0;
    // A short layout is logged but does not stop the set-up; the missing children are handled as
    // null later. A completely empty layout is not reported by this check.
    if (!layout.empty() && layout.size() < 96)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kGuildWindowLogCategory,
                                            u"KOrvanGuildStorageMainDlg: the layout gives %d of its 96 children\n",
                                            int32_t(layout.size()));
    AddRentLabel(m_pRentLabel, 16, 462, 430);
    // Rent comes first because RefreshSwitchPage shows or hides tabs by rent state. It is run
    // again further down, once a page has been selected, so that the label and the strings belong
    // to that page.
    UpdateRentState();
    RefreshSwitchPage(0);
    RefreshDockPage();
    UpdateStorageBtn();
    UpdateRentState();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::InitWindow")
}

// ---------------------------------------------------------------- rent and texts

bool KOrvanGuildStorageMainDlg::RentTexts(int32_t page, int32_t rentState, uint32_t hoursLeft, KBasicString& text,
                                          KBasicString& days) {
    // Builds the two rent strings for a zero-based page and reports whether the state was known.
    // The number shown is page + 1, so page 0 reads as 1. The days string is emptied for the
    // unrented and overdue states, so a day count from an earlier running rent cannot stay on
    // screen.
    K_GUARD_BEGIN
    KBasicString number;
    number.sprintf(u"%d", page + 1);
    switch (rentState) {
        case kRentNone:
            text = KOrvanStorageWindowBase::StorageText(2222);
            text += number;
            text += KOrvanStorageWindowBase::StorageText(2223);
            days = KBasicString();
            return true;
        case kRentRunning: {
            text = KOrvanStorageWindowBase::StorageText(3201);
            const KBasicString format = KOrvanStorageWindowBase::StorageText(3202);
            // Whole days are shown and the rest is dropped: 49 hours give 2, 24 give 1 and 23 give
            // 0. The format comes from the string table and has to contain one placeholder that
            // fits an unsigned number.
            days.sprintf(format.c_str(), hoursLeft / 24u);
            return true;
        }
        case kRentOverdue:
            text = KOrvanStorageWindowBase::StorageText(2224);
            text += number;
            text += KOrvanStorageWindowBase::StorageText(2223);
            days = KBasicString();
            return true;
        // An unknown state leaves both output strings as the caller passed them, and false tells
        // the caller not to use them as new text.
        default: return false;
    }
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RentTexts")
}

// Refreshes the shown page first, then each page's floor window and tab. Calling it covers the
// window's own state and strings as well as the tab colours, so callers need no separate call to
// UpdateRentState_InsidePage.
void KOrvanGuildStorageMainDlg::UpdateRentState() {
    K_GUARD_BEGIN
    UpdateRentState_InsidePage();
    for (int32_t p = 0; p < kPages; ++p) {
        KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(p);
        // The floor window is updated before its tab is coloured, because GetPageRentState prefers
        // the state held by that window over the rent manager's. In the other order the tab would
        // take the colour of the previous state.
        if (window) window->UpdateRentState();
        RefreshRentButtonPicture(p, GetPageRentState(p), m_pSwitchBtn[p]);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateRentState")
}

// Colours a tab's caption white while the rent runs and red once it is overdue. A tab without
// static text is skipped, as there is no entry 0 to colour.
void KOrvanGuildStorageMainDlg::RefreshRentButtonPicture(int32_t page, int32_t rentState, KButtonBase* tab) {
    K_GUARD_BEGIN
    (void)page;
    if (!tab) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::RefreshRentButtonPicture() pBtn NULL");
        return;
    }
    switch (rentState) {
        case kRentRunning:
            if (tab->GetStaticTextCount() > 0) tab->SetStaticText(KColor{255, 255, 255, 255}, 0);
            break;
        case kRentOverdue:
            if (tab->GetStaticTextCount() > 0) tab->SetStaticText(KColor{255, 255, 0, 0}, 0);
            break;
        // An unrented page keeps the caption colour it had. This does not show, since
        // RefreshSwitchPage hides the tabs of unrented pages.
        case kRentNone: break;
        default:
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::RefreshRentButtonPicture() m_eRentState");
            break;
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RefreshRentButtonPicture")
}

// Fills m_eRentState, m_strRentText and m_strRentDays for the shown page and puts the text on the
// label. m_eRentState then decides whether dragging is allowed, the colour of the rent text and
// whether the forbid board is drawn.
void KOrvanGuildStorageMainDlg::UpdateRentState_InsidePage() {
    K_GUARD_BEGIN
    if (m_bySwitchPage >= kPages) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::UpdateRentState_InsidePage() m_bySwitchPage");
        return;
    }
    // Without a rent manager the page counts as unrented. It also follows that a running state
    // proves the manager exists, which is why its Instance() is used below without another test.
    m_eRentState = CRentManager::Exists() ? CRentManager::Instance()->CheckGuildRentState(m_bySwitchPage) : kRentNone;
    uint32_t hours = 0;
    if (m_eRentState == kRentRunning) {
        const SRentServiceRaw* record = nullptr;
        CGuildManager* guild = Guild();
        // The end of the rent is kept in the guild's rent record, not in the state, so a running
        // page needs this lookup. When it fails the method leaves early: m_eRentState is already
        // the new one, while the strings and the label keep their earlier contents.
        if (!guild || guild->GetUnfixRaw_GuildRentService(m_bySwitchPage, record) != 0 || !record) {
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::UpdateRentState_InsidePage() GetUnfixRaw_GuildRentService");
            return;
        }
        hours = HoursLeft(record->dwEndHour, CRentManager::Instance()->GetNowPassedHours());
    }
    if (!RentTexts(m_bySwitchPage, m_eRentState, hours, m_strRentText, m_strRentDays)) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::UpdateRentState_InsidePage() m_eRentState");
        return;
    }
    if (m_pRentLabel) {
        m_pRentLabel->SetText(m_strRentText);
        const uint8_t alpha = GetAlphaLevel(0);
        // KColor takes alpha first, then red, green and blue. The alpha comes from the window's
        // own level, so the label fades with the window.
        m_pRentLabel->SetFontColor(m_eRentState == kRentOverdue ? KColor{alpha, 255, 0, 0} : KColor{alpha, 255, 255, 255});
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateRentState_InsidePage")
}

// Rebuilds the "saved/maximum" count of the shown page and passes the call on to the visible floor
// windows.
void KOrvanGuildStorageMainDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    if (!area) return;
    // A page the area does not have gives "0/0" instead of being looked up in the area. Without
    // any area the method has already returned and the old text remains.
    const bool has = m_bySwitchPage < area->GetPageCount();
    m_strItemCount.sprintf(u"%d/%d", has ? area->GetItemSavedByPage(m_bySwitchPage) : 0,
                           has ? area->GetMaxAreaByPage(m_bySwitchPage) : 0);
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(p); window && !window->IsHidden())
            window->UpdateRenderString();
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateRenderString")
}

// Passes a page of records to the list of its kind, 1 for deposits and 0 for take-outs. Another
// kind only updates the two remembered values. The view is not switched, so records may be
// delivered while the items are shown.
void KOrvanGuildStorageMainDlg::UpdateAccessRecord(int32_t page, int32_t kind) {
    K_GUARD_BEGIN
    m_nLastRecordPage = page;
    m_nLastRecordKind = kind;
    if (kind == 1) {
        if (auto* records = dynamic_cast<KAccessRecordPage*>(m_pDepositRecordPage)) records->UpdateAccessRecord_Save(page);
    } else if (kind == 0) {
        if (auto* records = dynamic_cast<KAccessRecordPage*>(m_pTakeRecordPage)) records->UpdateAccessRecord_Take(page);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateAccessRecord")
}

// ---------------------------------------------------------------- pages and icons

int32_t KOrvanGuildStorageMainDlg::AutoGenerateSwitchPage() const {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    // Finds the lowest docked page worth opening: one with running rent, or one that still holds
    // items whatever its rent. If page 0 is unrented and empty, page 1 is in a floor window and
    // page 2 is overdue with three items, the answer is 2. When nothing qualifies it gives -1,
    // which callers must test before using it as an index.
    for (int32_t p = 0; p < kPages; ++p) {
        if (!m_bInsidePage[p]) continue;
        if (GetPageRentState(p) == kRentRunning || (area && p < area->GetPageCount() && area->GetItemSavedByPage(p) > 0))
            return p;
    }
    KOrvanStorageWindowBase::DebugLine(u"DEBUG:Storage AutoGenerateSwitchPage() NotFound.");
    return -1;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::AutoGenerateSwitchPage")
}

// Lays out the tabs, decides which are visible, selects the given page and leaves any record list.
// It does not set m_ePageType; OnCommand, UpdateStorage and HideItemPage set it to ePage_Item
// beforehand, so that the icons refreshed afterwards match.
void KOrvanGuildStorageMainDlg::RefreshSwitchPage(int32_t page) {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    // The limit is the smaller of the area's page maximum and kPages, because the page is used
    // further down to index m_pSwitchBtn. Without an area it is 0.
    const int32_t maxPage = area ? std::min<int32_t>(area->GetMaxPage(), kPages) : 0;
    if (!IsShowablePage(page, maxPage, m_bInsidePage, u"Debug: KOrvanGuildStorageMainDlg::RefreshSwitchPage()")) return;
    // The tabs are placed first, one row; a layout short of a tab selects
    // no page.
    for (int32_t p = 0; p < kPages; ++p) {
        KButtonBase* tab = m_pSwitchBtn[p];
        if (!tab) {
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::RefreshSwitchPage() pBtn NULL 3");
            return;
        }
        // The position depends on the page number and not on how many tabs are visible: pages 0,
        // 1, 2 and 3 sit at x 35, 124, 213 and 302. A page moved to a floor window therefore
        // leaves a gap and the others keep their places.
        if (m_bInsidePage[p]) tab->MoveTo(35 + 89 * p, 43, 0);
    }
    for (int32_t p = 0; p < kPages; ++p) {
        KButtonBase* tab = m_pSwitchBtn[p];
        const int32_t rent = GetPageRentState(p);
        // An unknown rent state ends the pass. Tabs after this one keep their visibility, but the
        // requested page is still selected below.
        if (rent != kRentNone && rent != kRentRunning && rent != kRentOverdue) {
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::RefreshSwitchPage() m_eRentState ERROR");
            break;
        }
        // An overdue page keeps its tab as long as items remain in it, so the members can still
        // see them; once empty it loses the tab. An unrented page has none. A page in a floor
        // window is hidden from the row in any case.
        const bool shown = rent == kRentRunning || (rent == kRentOverdue && area->GetItemSavedByPage(p) > 0);
        ShowTab(tab, shown && m_bInsidePage[p]);
    }
    // Page changes go through SelectPage; nothing here assigns m_bySwitchPage directly. Code that
    // needs the new page's rent, icons or texts has to run after this call.
    SelectPage(m_pSwitchBtn[page], page);
    if (m_pDepositRecordPage) m_pDepositRecordPage->ShowWindow(1, 0);
    if (m_pTakeRecordPage) m_pTakeRecordPage->ShowWindow(1, 0);
    if (m_pDepositRecordBtn) m_pDepositRecordBtn->SetButtonDefaultState(eButtonState_Normal);
    if (m_pTakeRecordBtn) m_pTakeRecordBtn->SetButtonDefaultState(eButtonState_Normal);
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RefreshSwitchPage")
}

// Makes the floor windows follow m_bInsidePage: a docked page has its window hidden with 1, any
// other has it shown with 0x12. These two ShowWindow codes are used the same way throughout.
void KOrvanGuildStorageMainDlg::RefreshDockPage() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(p)) window->ShowWindow(m_bInsidePage[p] ? 1 : 0x12, 0);
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RefreshDockPage")
}

// The money buttons belong to the item view, so UpdateStorageBtn passes 1 for it and 0 for the
// record lists.
void KOrvanGuildStorageMainDlg::RefreshButton_InsidePage(int32_t shown) {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pSaveMoneyBtn, m_pTakeMoneyBtn})
        if (button) button->ShowWindow(shown ? 0x12 : 1, 0);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RefreshButton_InsidePage")
}

// Hides all icons before filling, so slots of the previous page do not remain when the fill is
// skipped or fails. With fill 0 it stops there, which is what the record lists need; the repaint
// is then left to UpdateStorageBtn.
void KOrvanGuildStorageMainDlg::UpdateStorageBtn_InsidePage(int32_t fill) {
    K_GUARD_BEGIN
    HidePageIcons(m_pItemIcon, kPageSlots);
    if (!fill) return;
    if (!FillPageIcons(m_pItemIcon, kPageSlots, Area(), u"KOrvanGuildStorageMainDlg::UpdateStorageBtn_InsidePage")) return;
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateStorageBtn_InsidePage")
}

// Brings icons, money buttons and floor windows in line with m_ePageType, which must be set before
// the call. An unknown type changes nothing.
void KOrvanGuildStorageMainDlg::UpdateStorageBtn() {
    K_GUARD_BEGIN
    switch (m_ePageType) {
        case ePage_Item:
            // Each refresh of the item view drops the selection. A split calculator still open at
            // that moment then finds index -1 in UpdateCutItemCount and sends nothing, so its
            // answer cannot land on whatever now lies in the old slot.
            m_nSelectRealIndex = -1;
            // The highlight is cleared while the icons are still visible, because
            // RefreshSelectIcon_InsidePage passes over hidden ones. Once
            // UpdateStorageBtn_InsidePage has hidden them, the pressed look could not be removed
            // this way.
            SetSelectRealIndex();
            UpdateStorageBtn_InsidePage(1);
            RefreshButton_InsidePage(1);
            break;
        case ePage_DepositRecord:
        case ePage_TakeRecord:
            UpdateStorageBtn_InsidePage(0);
            RefreshButton_InsidePage(0);
            break;
        default: KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::UpdateStorageBtn() m_ePageType"); return;
    }
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(p)) {
            window->UpdateStorageBtn();
            if (!window->IsHidden()) window->RefreshSelectIcon();
        }
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateStorageBtn")
}

void KOrvanGuildStorageMainDlg::RefreshSelectIcon_InsidePage() {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    const int32_t size = area ? area->GetTotalSize() : 0;
    // Valid values run from -1, meaning no selection, to size - 1. Without an area the size is 0,
    // so -1 is the one value that passes.
    if (m_nSelectRealIndex < -1 || m_nSelectRealIndex >= size) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::RefreshSelectIcon_InsidePage() GetSelectRealIndex");
        return;
    }
    for (int32_t i = 0; i < kPageSlots; ++i) {
        KItemPicture* icon = m_pItemIcon[i];
        if (!icon) {
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::RefreshSelectIcon_InsidePage() pIcon");
            return;
        }
        if (icon->IsHidden()) continue;
        // The selection is a global index, so the icon's place is converted first: icon 5 of page
        // 2 is 2 * kPageSlots + 5. With -1 no icon matches and all visible ones are released. A
        // selection on another page likewise leaves this page without a highlight.
        icon->SetMouseDownState(m_bySwitchPage * kPageSlots + i == m_nSelectRealIndex ? 1 : 0);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RefreshSelectIcon_InsidePage")
}

// Takes no index: it spreads the m_nSelectRealIndex already stored to this window and the visible
// floor windows. Store the new value before calling, or the old highlight is simply repeated.
void KOrvanGuildStorageMainDlg::SetSelectRealIndex() {
    K_GUARD_BEGIN
    RefreshSelectIcon_InsidePage();
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(p); window && !window->IsHidden())
            window->RefreshSelectIcon();
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::SetSelectRealIndex")
}

// Re-selects the current page and rebuilds everything that depends on it. RefreshDockPage has to
// come before the icon and text updates, since these skip work for floor windows that are hidden.
// The selection is lost in the process when the items are shown.
void KOrvanGuildStorageMainDlg::FullRefresh() {
    K_GUARD_BEGIN
    RefreshSwitchPage(m_bySwitchPage);
    RefreshDockPage();
    UpdateStorageBtn();
    UpdateRentState();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::FullRefresh")
}

// Returns to the item view even if a record list was open, then redraws all parts from the item
// area.
void KOrvanGuildStorageMainDlg::UpdateStorage() {
    K_GUARD_BEGIN
    ++m_nStorageUpdates;
    m_ePageType = ePage_Item;
    // The floor windows' rent states are renewed before FullRefresh, whose first step picks the
    // visible tabs from them.
    UpdateRentState();
    UpdateRenderString();
    FullRefresh();
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateStorage")
}

// ---------------------------------------------------------------- views

void KOrvanGuildStorageMainDlg::OnDepositeRecord() {
    // Asks for record page 0 of kind 1 and switches the view at once, without waiting for an
    // answer. The list shows what it already holds until UpdateAccessRecord is called.
    K_GUARD_BEGIN
    if (CGuildManager* guild = Guild()) guild->C2SGetStroageAccessRecordPage(0, 1, 1);
    m_ePageType = ePage_DepositRecord;
    if (m_pDepositRecordPage) m_pDepositRecordPage->ShowWindow(0x12, 0);
    if (m_pTakeRecordPage) m_pTakeRecordPage->ShowWindow(1, 0);
    if (m_pDepositRecordBtn) m_pDepositRecordBtn->SetButtonDefaultState(eButtonState_Pressed);
    if (m_pTakeRecordBtn) m_pTakeRecordBtn->SetButtonDefaultState(eButtonState_Normal);
    // The page tab is released because a record button now takes the pressed look. The modulo
    // keeps the index inside the table even if m_bySwitchPage were out of range: with four pages,
    // 5 becomes 1.
    if (m_pSwitchBtn[m_bySwitchPage % kPages]) m_pSwitchBtn[m_bySwitchPage % kPages]->SetButtonDefaultState(eButtonState_Normal);
    UpdateStorageBtn();
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnDepositeRecord")
}

void KOrvanGuildStorageMainDlg::OnTakeRecord() {
    // The counterpart of OnDepositeRecord with record kind 0. The two lists exclude each other, so
    // both page windows and both buttons are set here. UpdateStorageBtn comes after m_ePageType is
    // changed, and therefore hides the icons and money buttons.
    K_GUARD_BEGIN
    if (CGuildManager* guild = Guild()) guild->C2SGetStroageAccessRecordPage(0, 0, 1);
    m_ePageType = ePage_TakeRecord;
    if (m_pTakeRecordPage) m_pTakeRecordPage->ShowWindow(0x12, 0);
    if (m_pDepositRecordPage) m_pDepositRecordPage->ShowWindow(1, 0);
    if (m_pTakeRecordBtn) m_pTakeRecordBtn->SetButtonDefaultState(eButtonState_Pressed);
    if (m_pDepositRecordBtn) m_pDepositRecordBtn->SetButtonDefaultState(eButtonState_Normal);
    if (m_pSwitchBtn[m_bySwitchPage % kPages]) m_pSwitchBtn[m_bySwitchPage % kPages]->SetButtonDefaultState(eButtonState_Normal);
    UpdateStorageBtn();
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnTakeRecord")
}

// ---------------------------------------------------------------- requests

int32_t KOrvanGuildStorageMainDlg::SavePackItem2Storage(uint32_t itemId, int32_t backpackSlot, int32_t storageIndex) {
    // Asks the guild manager to deposit a whole backpack stack. A refusal made here gives -1;
    // otherwise the result is that of C2SDepositItem. Nothing is removed from the backpack at this
    // point.
    K_GUARD_BEGIN
    const KPlayerFace player = Player();
    CGuildManager* guild = Guild();
    CItemAreaMain* area = Area();
    if (!player || !guild || !area) return -1;
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    // Items carrying function flag 2 may not be stored, and the player is told through the item
    // error message. Without an item manager the flag cannot be read and the request goes on.
    if (items && items->CheckUserFunctionFlag(itemId, 2)) {
        player.ShowItemResponseError(16, 14, itemId, backpackSlot);
        return -1;
    }
    int32_t target = storageIndex;
    // kNoSlot asks for the first empty slot of the shown page. That slot number is local to the
    // page and must be turned into a global index before the checks below. A full page, or one the
    // area lacks, gives -1 and ends with message 2206.
    if (storageIndex == kNoSlot) {
        const int32_t slot = m_bySwitchPage < area->GetPageCount() ? area->GetFirstEmptyIndexByPage(m_bySwitchPage) : -1;
        target = slot < 0 ? -1 : area->TransLocalIndex2Global(m_bySwitchPage, slot);
        if (target < 0) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2206);
            return -1;
        }
    }
    if (target < 0 || target >= kSlots) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::SavePackItem2Storage() nGlobalStoragegIdx");
        return -1;
    }
    // The rent tested is that of the target's page, which need not be the shown one: index
    // kPageSlots + 3 belongs to page 1. Only an overdue state is refused at this point.
    if (CRentManager::Exists() && CRentManager::Instance()->CheckGuildRentState(target / kPageSlots) == kRentOverdue) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::SavePackItem2Storage() SKIP. Rent Overdue");
        return -1;
    }
    CCompItemData* item = nullptr;
    CItemAreaMain* backpack = player.GetItemAreaMain();
    if (!backpack || backpack->GetItemByIDIndex(itemId, backpackSlot, item) != 0 || !item) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::SavePackItem2Storage() GetItemByIDIndex");
        return -1;
    }
    // The key packs the stack's count into the top 8 bits and the backpack slot into the lower 24:
    // count 5 in slot 12 gives 0x0500000C. The count has room for 255. It is read from the item
    // found just above, not from the caller.
    const uint32_t key = uint32_t(item->GetCount()) << 24 | (uint32_t(backpackSlot) & 0xFFFFFFu);
    return guild->C2SDepositItem(key, itemId, target);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::SavePackItem2Storage")
}

// The reverse of SavePackItem2Storage. The storage index must be a real one, since no automatic
// choice exists for the source; the backpack slot may be kAutomaticBackpackSlot. It gives -1 for a
// refusal made here and otherwise the result of C2STakeItem.
int32_t KOrvanGuildStorageMainDlg::LoadStorageItem2Pack(uint32_t itemId, int32_t backpackIndex, int32_t storageIndex) {
    K_GUARD_BEGIN
    const KPlayerFace player = Player();
    CGuildManager* guild = Guild();
    CItemAreaMain* area = Area();
    if (!player || !guild || !area) return -1;
    if (storageIndex < 0 || storageIndex >= kSlots) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::LoadStorageItem2Pack() nStorIndex");
        return -1;
    }
    if (CRentManager::Exists() && CRentManager::Instance()->CheckGuildRentState(storageIndex / kPageSlots) == kRentOverdue) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::LoadStorageItem2Pack() SKIP. Rent Overdue");
        return -1;
    }
    int32_t target = backpackIndex;
    // The free slot is searched in the player's own item area. If there is none the method gives
    // up before any request, without a debug line.
    if (backpackIndex == kAutomaticBackpackSlot) {
        target = AutomaticBackpackSlot(player.GetItemAreaMain());
        if (target < 0) return -1;
    }
    CCompItemData* item = nullptr;
    // The id and the slot must both match, so a stack that was moved or replaced since the click
    // is not taken by mistake. An entry with item id 0 counts as an empty slot.
    if (area->GetItemByIDIndex(itemId, storageIndex, item) != 0 || !item || item->GetItemID() == 0) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::LoadStorageItem2Pack() GetItemByIDIndex");
        return -1;
    }
    // Same packing as for a deposit, but the low 24 bits hold the storage slot the stack comes
    // from: count 3 at index 10 gives 0x0300000A. The backpack slot travels separately as the
    // target.
    const uint32_t key = uint32_t(item->GetCount()) << 24 | (uint32_t(storageIndex) & 0xFFFFFFu);
    return guild->C2STakeItem(key, itemId, target);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::LoadStorageItem2Pack")
}

// Opens the split calculator for a stack, with its count as the limit. The answer handler takes
// the slot from m_nSelectRealIndex and not from this index, so the caller has to select the slot
// first, as OnCommand does.
void KOrvanGuildStorageMainDlg::OnCutItem4Real(int32_t index) {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    CCompItemData* item = nullptr;
    if (!area || index < 0 || index >= area->GetTotalSize() || area->GetItemByIdx(index, item) != 0 || !item) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnCutItem4Real() GetItemByIdx");
        return;
    }
    OpenSplitCalculator(kCalculatorKind, &KOrvanGuildStorageMainDlg::UpdateCutItemCount, int32_t(item->GetCount()),
                        m_strCalculatorPrompt);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnCutItem4Real")
}

void KOrvanGuildStorageMainDlg::UpdateCutItemCount(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanGuildStorageMainDlg*>(owner);
    // The answer must hold at least two 32-bit values, 8 bytes; anything shorter is ignored.
    if (!self || !data || size < int32_t(2 * sizeof(int32_t))) return;
    int32_t number = 0;
    if (!ReadSplitAnswer(data, number)) return;
    CItemAreaMain* area = self->Area();
    // Slot and item are looked up again because time has passed since the calculator opened. A
    // selection dropped by a refresh is -1 here and ends the split.
    const int32_t index = self->m_nSelectRealIndex;
    CCompItemData* item = nullptr;
    if (!area || index < 0 || index >= area->GetTotalSize() || area->GetItemByIdx(index, item) != 0 || !item ||
        item->GetItemID() == 0)
        return;
    // The stack may have changed while the calculator was open.
    if (number < 0 || number >= int32_t(item->GetCount())) return;
    // A split must leave something behind: from a stack of 10 at most 9 can be cut off, and 10 is
    // refused above. The manager needs no test of its own, since Area() could not have given an
    // area without it.
    self->Guild()->C2SCutStorageItem(item->GetItemID(), index, number);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::UpdateCutItemCount")
}

// Limits the amount to what the calculator's 32-bit field can take: 5,000,000,000 held becomes
// 2,140,000,000, and a negative value becomes 0. The cap lies below 2,147,483,647, so the
// conversion cannot overflow. Larger sums need several transfers.
int32_t KOrvanGuildStorageMainDlg::GoldCalculatorMaximum(int64_t held) {
    K_GUARD_BEGIN
    const int64_t most = std::min<int64_t>(std::max<int64_t>(held, 0), 2140000000);
    return int32_t(most);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::GoldCalculatorMaximum")
}

namespace {

// Shared by saving and taking gold, which differ only in the answer handler and in the amount that
// sets the limit.
void OpenGoldCalculator(KOrvanGuildStorageMainDlg* window, void (*handler)(void*, const void*, int32_t), int64_t held) {
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(KOrvanGuildStorageMainDlg::kCalculatorKind)
                               : nullptr;
    // Covers a missing window manager as well, since the calculator is null in that case. The
    // button press then has no effect.
    if (!calculator) return;
    // The owner travels as an untyped pointer and the handlers cast it back to
    // KOrvanGuildStorageMainDlg, so it must be exactly this window. Owner and handler are replaced
    // together, as the same calculator dialog also serves stack splits.
    calculator->m_pCallbackOwner = window;
    calculator->m_pfnCallback = handler;
    window->m_strCalculatorPrompt = KOrvanStorageWindowBase::StorageText(16224);
    calculator->SetPromptString(window->m_strCalculatorPrompt);
    calculator->SetMaximumValue(KOrvanGuildStorageMainDlg::GoldCalculatorMaximum(held));
    calculator->SetMoneyMode(1);
    windows->LockDialog(KOrvanGuildStorageMainDlg::kCalculatorKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
}

// The answer is a confirmation flag followed by the amount: {1, 500} gives 500, while {0, 500} and
// {1, -3} both give 0. A missing or short buffer gives 0 too.
uint32_t CalculatorAmount(const void* data, int32_t size) {
    if (!data || size < int32_t(2 * sizeof(int32_t))) return 0;
    int32_t answer[2] = {};
    // Copying the bytes avoids assuming that the caller's buffer is aligned for 32-bit values.
    std::memcpy(answer, data, sizeof(answer));
    // A cancelled calculator gives 0, which the requests refuse.
    return answer[0] && answer[1] > 0 ? uint32_t(answer[1]) : 0;
}

}  // namespace

// The limit offered is the player's own gold. The button's state is checked here as well, so a
// press that arrives while it is disabled opens nothing.
void KOrvanGuildStorageMainDlg::OnBtn_SaveMoney() {
    K_GUARD_BEGIN
    if (m_pSaveMoneyBtn && m_pSaveMoneyBtn->m_nButtonState == eButtonState_Disabled) return;
    OpenGoldCalculator(this, &KOrvanGuildStorageMainDlg::OnSaveMoney, Player().GetGold());
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnBtn_SaveMoney")
}

// Here the limit is the guild's stored gold, or 0 when there is no guild manager.
void KOrvanGuildStorageMainDlg::OnBtn_TakeMoney() {
    K_GUARD_BEGIN
    if (m_pTakeMoneyBtn && m_pTakeMoneyBtn->m_nButtonState == eButtonState_Disabled) return;
    OpenGoldCalculator(this, &KOrvanGuildStorageMainDlg::OnTakeMoney, Guild() ? int64_t(Guild()->m_qwStorageGold) : 0);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnBtn_TakeMoney")
}

// Runs when the calculator answers, so the manager is looked up again instead of being kept from
// the button press. The handler matches the calculator's callback signature and reaches the window
// through owner.
void KOrvanGuildStorageMainDlg::OnSaveMoney(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanGuildStorageMainDlg*>(owner);
    if (self && self->Guild()) self->Guild()->C2SSaveGold(CalculatorAmount(data, size));
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnSaveMoney")
}

void KOrvanGuildStorageMainDlg::OnTakeMoney(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanGuildStorageMainDlg*>(owner);
    if (self && self->Guild()) self->Guild()->C2STakeGold(CalculatorAmount(data, size));
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnTakeMoney")
}

// ---------------------------------------------------------------- commands

int KOrvanGuildStorageMainDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int32_t sub = int32_t(command >> 16), event = int32_t(command & 0xFFFF);
    CItemAreaMain* area = Area();
    if (!area) return sub;
    if (sub == kIconCommand) {
        // The parameter is relative to the shown page and may be negative, so it can reach slots
        // of other pages: with page 1 shown, 2 - kPageSlots means global slot 2 on page 0.
        // Bounding it first keeps the addition below from overflowing.
        if (param < -kSlots || param >= kSlots) return sub;
        const int32_t global = int32_t(param) + m_bySwitchPage * kPageSlots;
        if (global < 0 || global >= area->GetTotalSize()) return sub;
        CCompItemData* item = nullptr;
        // An empty slot becomes a null item. It can still be selected with a click, but not split
        // or taken.
        if (area->GetItemByIdx(global, item) != 0 || (item && item->GetItemID() == 0)) item = nullptr;
        if (event == eCmd_LClick) {
            // The selection is stored before the split is opened, because UpdateCutItemCount later
            // reads the slot from it.
            m_nSelectRealIndex = global;
            SetSelectRealIndex();
            const CInputManager* input = CInputManager::Exists() ? CInputManager::Instance() : nullptr;
            const bool alt = input && (input->m_byInputState & 0x10);  // the key state's Alt
            if (item && alt && item->GetCount() > 1) OnCutItem4Real(global);
        } else if (event == eCmd_LDBClick && item) {
            // A double click takes the whole stack and lets the free backpack slot be found
            // automatically.
            LoadStorageItem2Pack(item->GetItemID(), kAutomaticBackpackSlot, global);
        }
        return sub;
    }
    if (sub == kTabCommand && event == eCmd_LClick) {
        const int32_t page = int32_t(param);
        // A tab is accepted only for a page the area allows and that is docked; a page in a floor
        // window cannot be selected here as well.
        if (page < 0 || page >= std::min<int32_t>(area->GetMaxPage(), kPages) || !m_bInsidePage[page]) return sub;
        m_ePageType = ePage_Item;
        RefreshSwitchPage(page);
        RefreshDockPage();
        UpdateStorageBtn();
        UpdateRentState();
        UpdateRenderString();
        // Asked for last, when the page is already displayed with what is known.
        ExtensionRequest(page);
    }
    return sub;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnCommand")
}

void KOrvanGuildStorageMainDlg::OnCancel() {
    K_GUARD_BEGIN
    bool hidden = false;
    // If CloseByButton declines, nothing is hidden and no request is sent.
    if (!CloseByButton(m_pCloseBtn, kKind, hidden)) return;
    // Hiding the window also closes the floor windows through OnShowWindow. The visibility test
    // avoids hiding it a second time.
    if (!IsHidden()) ShowWindow(1, 0);
    constexpr int32_t kStateNpcTalk = 7;
    const KPlayerFace player = Player();
    // The NPC function view is toggled only while the player is still in the talking state, so
    // closing the storage from another state does not touch it.
    if (player.GetPlayerStateId() == kStateNpcTalk) player.ToggleNpcFuncView(2, kGuildNpcFunction, 0);
    if (CGuildManager* guild = Guild()) guild->C2SCloseStorage();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnCancel")
}

// Requests the extra item data of one page, and only if the area reports that the page still needs
// it. Switching back and forth between pages that are up to date sends nothing.
void KOrvanGuildStorageMainDlg::ExtensionRequest(int32_t page) {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    const KPlayerFace player = Player();
    if (!area || !player || page < 0 || page >= area->GetPageCount() || !area->IsNeedReceiveDirty(page)) return;
    const uint64_t id = player.GetObjectID();
    // The 64-bit object id is sent as two 32-bit halves, low half first: 0x0000000500000007 goes
    // out as 7 and then 5.
    CItemManager::C2SGetItemExtension(CItemManager::EIRA_GuildStorage, uint8_t(page), int32_t(uint32_t(id)),
                                      int32_t(uint32_t(id >> 32)), 0);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::ExtensionRequest")
}

// Opening always starts in the item view without a selection, on the page AutoGenerateSwitchPage
// picks. The return value is the base class's in all cases.
int KOrvanGuildStorageMainDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    ShowBackpackBeside(shown, kBackpackKind);
    if (shown) {
        m_ePageType = ePage_Item;
        // Has to precede AutoGenerateSwitchPage, which judges pages by their rent state.
        UpdateRentState();
        UpdateStorageBtn();
        m_nSelectRealIndex = -1;
        SetSelectRealIndex();
        const int32_t page = AutoGenerateSwitchPage();
        // With no page worth showing, the window stays open but tabs, dock state and texts are not
        // rebuilt and no extension data is requested.
        if (page < 0) return result;
        RefreshSwitchPage(page);
        RefreshDockPage();
        UpdateStorageBtn();
        UpdateRentState();
        UpdateRenderString();
        MarkDirty();
        ExtensionRequest(page);
    } else {
        // Floor windows are hidden with the main window, but m_bInsidePage is left as it is.
        // RefreshDockPage therefore brings the same floors back when the storage is next opened on
        // a valid page.
        for (int32_t p = 0; p < kPages; ++p)
            if (KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(p)) window->ShowWindow(1, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnShowWindow")
}

int KOrvanGuildStorageMainDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t moved = m_bMoving;
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    switch (m_ePageType) {
        case ePage_Item:
            // After a move in the item view the overlap with floor windows is handled and
            // everything refreshed, since the docking may have changed. A plain click, or a move
            // while a record list is open, skips this.
            if (moved) {
                HideItemPage_MoveOverlap();
                FullRefresh();
            }
            break;
        case ePage_DepositRecord:
        case ePage_TakeRecord: break;
        default: KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnLButtonUp() m_ePageType"); break;
    }
    return result;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnLButtonUp")
}

// ---------------------------------------------------------------- drag and drop

int32_t KOrvanGuildStorageMainDlg::IconUnderCursor() const {
    K_GUARD_BEGIN
    const KPoint cursor = StorageCursor();
    // Gives the local slot number under the cursor, -1 when it is over no icon, or kMissingIcon
    // when the search meets an unbound icon first. The last two have to be told apart: OnDrop
    // treats -1 as a drop on the free area of the page.
    for (int32_t i = 0; i < kPageSlots; ++i) {
        if (!m_pItemIcon[i]) return kMissingIcon;
        if (m_pItemIcon[i]->MouseCursorInWindow(cursor.x, cursor.y)) return i;
    }
    return -1;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::IconUnderCursor")
}

int KOrvanGuildStorageMainDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    // Items on an overdue page cannot be dragged out, in line with the refusal in
    // LoadStorageItem2Pack. Returning 0 means no drag starts.
    if (m_eRentState == kRentOverdue) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::AskDragData() SKIP. Rent Overdue");
        return 0;
    }
    if (m_ePageType != ePage_Item) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::AskDragData() SKIP. NotItem");
        return 0;
    }
    // The element is the icon's place on the page, while the index given along with it is global.
    // OnDrop compares that kind of index with its own target.
    return OfferIconItem(*data, this, m_pItemIcon, kPageSlots, element, false, Area(), m_bySwitchPage * kPageSlots + element,
                         kDragGuildStorage, u"Debug: KOrvanGuildStorageMainDlg::AskDragData()");
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::AskDragData")
}

int KOrvanGuildStorageMainDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || !IsShownPageUsable()) return 0;
    const uint16_t kind = DragKindOf(*data);
    // Only backpack items and items of this storage find a dock. A shortcut to a backpack item is
    // refused, since it stands for the item without being it.
    if (!(kind == kDragPackItem && data->m_byShortcut == 0) && kind != kDragGuildStorage) return 0;
    const int32_t icon = IconUnderCursor();
    if (icon == kMissingIcon) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::AskDragDock() m_pItemIcon");
        return 0;
    }
    CItemAreaMain* area = Area();
    // The icons may reach beyond the area's size; such a slot is no dock, just as OnDrop refuses
    // it as a target.
    if (icon < 0 || !area || m_bySwitchPage * kPageSlots + icon >= area->GetTotalSize()) return 0;
    if (dock) *dock = m_pItemIcon[icon]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::AskDragDock")
}

// Answers for drag kinds OnDrop does not handle itself: 0 leaves the drop unconsumed, 1 consumes
// it. Kind 10 gives 0 and kind 12 gives 1; an unlisted kind such as 19 gives 1 as well and also
// writes a debug line.
int32_t KOrvanGuildStorageMainDlg::DropResultOfType(uint16_t dragType) {
    K_GUARD_BEGIN
    switch (dragType) {
        case 2: case 10: case 11: case 13: case 14: case 17: case 29: return 0;
        case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 12: case 15: case 16: case 18: case 21: return 1;
        default: KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnDrop()TYPE"); return 1;
    }
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::DropResultOfType")
}

int KOrvanGuildStorageMainDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 1;
    // A refused drop is consumed; its debug line names the reason, as the
    // drag start's does.
    if (m_eRentState == kRentOverdue) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnDrop() SKIP. Rent Overdue");
        return 1;
    }
    if (m_ePageType != ePage_Item) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnDrop() SKIP. NotItem");
        return 1;
    }
    // An item whose summon is cooling down is consumed without any request, whichever window it
    // came from.
    if (CItemManager::Exists() && CItemManager::Instance()->CheckSummonItemIsCoolDown(data->m_dwItemId)) return 1;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const KPlayerFace player = Player();
    CItemAreaMain* area = Area();
    const uint16_t kind = DragKindOf(*data);
    switch (kind) {
        case kDragPackItem: {
            if (data->m_byShortcut || !player || !area) return 1;
            const int32_t icon = IconUnderCursor();
            if (icon == kMissingIcon) {
                KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnDrop()2 PIC NULL");
                return 1;
            }
            // A drop on an icon uses exactly that slot; a drop elsewhere on the window takes the
            // first empty slot of the shown page. Since the target is settled here,
            // SavePackItem2Storage is not asked to choose one.
            int32_t target = kNoSlot;
            if (icon >= 0) {
                target = m_bySwitchPage * kPageSlots + icon;
                if (target >= area->GetTotalSize()) return 1;
            } else {
                const int32_t slot = area->GetFirstEmptyIndexByPage(m_bySwitchPage);
                if (slot < 0) {
                    KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnDrop()STORAGE FULL");
                    return 1;
                }
                target = area->TransLocalIndex2Global(m_bySwitchPage, slot);
            }
            CItemAreaMain* backpack = player.GetItemAreaMain();
            CCompItemData* item = nullptr;
            // Confirms that the backpack slot still holds something. Whether it is the dragged
            // item is checked by id in SavePackItem2Storage.
            if (!backpack || backpack->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item) return 1;
            SavePackItem2Storage(data->m_dwItemId, data->m_wSlotIndex, target);
            if (windows) windows->MoveToTop(this);
            return 1;
        }
        case kDragGuildStorage: {
            if (data->m_byShortcut || !area) return 1;
            // Unlike a deposit, a move inside the storage needs an icon under the cursor; dropped
            // beside them, the item stays where it is.
            const int32_t icon = IconUnderCursor();
            if (icon < 0) return 1;
            const int32_t target = m_bySwitchPage * kPageSlots + icon;
            CCompItemData* item = nullptr;
            // Both indexes are global, so a drop on the item's own slot is recognised and ignored,
            // while a drag from a floor window to this page works. The id check stops a stale drag
            // whose slot has changed since.
            if (target >= area->GetTotalSize() || target == data->m_wSlotIndex ||
                area->GetItemByIDIndex(data->m_dwItemId, data->m_wSlotIndex, item) != 0 || !item)
                return 1;
            // Moves the whole stack, with the count taken from the area at this moment. The
            // manager exists because Area() gave a result.
            Guild()->C2SMoveStorageItem(data->m_dwItemId, data->m_wSlotIndex, target, item->GetCount());
            if (windows) windows->MoveToTop(this);
            return 1;
        }
        default: return DropResultOfType(kind);
    }
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnDrop")
}

void KOrvanGuildStorageMainDlg::OnDropped(SDragData* data, const KPoint&, int32_t, int32_t cancelled) {
    // Sends and changes nothing; an overdue page is merely noted in the debug output.
    K_GUARD_BEGIN
    if (data && !cancelled && m_eRentState == kRentOverdue)
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::OnDropped() SKIP. Rent Overdue");
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::OnDropped")
}

// ---------------------------------------------------------------- tips and drawing

int KOrvanGuildStorageMainDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    const int32_t icon = BeginTip(hovered, startMode, direction, m_TipData, m_pItemIcon, kPageSlots);
    // The tip being built is this window's (as on the personal storage).
    if (CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = kKind;
    // A return of 1 means no tip and 0 means *data has been set. The tip manager's dialog kind is
    // already changed by then, even if no icon is hovered.
    if (icon < 0) return 1;
    (void)index;
    CItemAreaMain* area = Area();
    const KPlayerFace player = Player();
    const int32_t global = icon + m_bySwitchPage * kPageSlots;
    // The tip argument names area type 2 (the storage's) and data source 2
    // (the guild's maker records), as the floor windows' tips do; area kind
    // 5 belongs to the item-extension request only.
    if (BackpackPages::StorageItemTip(m_TipData, area, player, global, CItemManager::EIRA_Storage, 2, true) != 0)
        return 1;
    // The caller receives a pointer to a member, so it stays valid after the return, but the next
    // tip built by this window overwrites its contents.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::QueryTipData")
}

void KOrvanGuildStorageMainDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    // Collects the count, rent text, days and gold in that order, whichever view is open. Caption
    // and gold are joined here, whereas RenderWindow draws them separately in two colours, so a
    // change to the gold text has to be made in both.
    K_GUARD_BEGIN
    out.PushBack(m_strItemCount);
    out.PushBack(m_strRentText);
    out.PushBack(m_strRentDays);
    KBasicString gold = KOrvanStorageWindowBase::StorageText(3200);
    KBasicString amount;
    amount.sprintf(u"%llu", static_cast<unsigned long long>(Guild() ? Guild()->m_qwStorageGold : 0));
    gold += amount;
    out.PushBack(gold);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::GetDrawnTexts")
}

void KOrvanGuildStorageMainDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor rent = m_eRentState == kRentOverdue ? KColor{alpha, 255, 0, 0} : KColor{alpha, 255, 255, 255};
    const KColor white{alpha, 255, 255, 255};
    // Background and texts are drawn into a cache and rebuilt only when it is invalid. Coordinates
    // inside it are relative to the window, so moving the window needs no rebuild, but a changed
    // string or view does.
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(white);
        RenderStaticText(KPoint{0, 0}, 1, 0, 0);
        if (renderer && m_ePageType == ePage_Item) {
            renderer->DrawText(39, 400, m_strRentDays.c_str(), &rent, 0, 0, 14);
            const int32_t width = int32_t(renderer->CalcTextWidth(m_strItemCount.c_str(), 14, 0));
            // Centres the count on x 430: a text 60 wide starts at 400.
            renderer->DrawText(430 - width / 2, 399, m_strItemCount.c_str(), &white, 0, 0, 14);
            // The caption in the rent colour, the gold right after it in its
            // money colour.
            const KBasicString caption = KOrvanStorageWindowBase::StorageText(3200);
            KBasicString amount;
            amount.sprintf(u"%llu", static_cast<unsigned long long>(Guild() ? Guild()->m_qwStorageGold : 0));
            renderer->DrawText(39, 431, caption.c_str(), &rent, 0, 0, 14);
            const KColor money = GetMoneyAmountDifferColor(amount);
            // The amount starts where the caption ends: with a caption 50 wide it begins at x 89.
            // Measuring it keeps the two apart for any length of translated caption.
            renderer->DrawText(39 + int32_t(renderer->CalcTextWidth(caption.c_str(), 14, 0)), 431, amount.c_str(), &money, 0,
                               0, 14);
        } else if (renderer) {
            renderer->DrawText(16, 462, m_strRentText.c_str(), &rent, 0, 0, 14);
        }
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        // The fade is already contained in the cached picture through the alpha of its colours, so
        // the tile itself is drawn with full white. Using the window's alpha again would fade it
        // twice.
        const KColor full{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &full, 0, 0, kTileBlendPremultiplied);
    }
    for (int32_t p = 0; p < kPages; ++p) {
        KButtonBase* tab = m_pSwitchBtn[p];
        if (!tab || tab->GetStaticTextCount() == 0 || GetPageRentState(p) != kRentOverdue) continue;
        // Overdue captions are recoloured on each draw because the shade depends on the button's
        // state: pure red when normal, a lighter red otherwise. It happens before RenderChilds, so
        // the tabs are painted with it in the same pass.
        tab->SetStaticText(tab->m_nButtonState == eButtonState_Normal ? KColor{255, 255, 0, 0} : KColor{255, 255, 150, 150},
                           0);
    }
    RenderChilds(abs, mode);
    // The forbid board is drawn after the children so that it covers the icons: its back first,
    // then the board, then its parts on top. It is not part of the record lists, which stay
    // readable when the rent is overdue.
    if (m_ePageType == ePage_Item && m_eRentState == kRentOverdue) {
        KColor full{255, 255, 255, 255};
        for (KWindowBase* board : {m_pForbidBoardBack, m_pForbidBoard})
            if (board) board->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &full, 0, -1, 1);
        // The board's windows are drawn at the window's origin: their own
        // places in the window come on top of it once (DrawCacheBackPic).
        for (KWindowBase* child : m_pForbidBoardChild)
            if (child) child->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &full, 0, -1, 1);
    }
    if (renderer) RenderDebugLines(abs);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RenderWindow")
}

// Writes quota and record figures to the right of the window, one line per 18 units, so the fourth
// line starts 54 below the top. The global renderer is used without a test because RenderWindow
// calls this only when it exists.
void KOrvanGuildStorageMainDlg::RenderDebugLines(const KPoint& abs) {
    K_GUARD_BEGIN
    const CGuildManager* guild = Guild();
    const KPlayerFace player = Player();
    if (!IsDebugOutputOn() || !guild || !player) return;
    const KColor darkGray{255, 130, 130, 140};
    KBasicString lines[7];
    lines[0].sprintf(u"(Debug)Quota Hours=%u", player.GuildState()->m_dwGStorageQuotaHour);
    lines[1].sprintf(u"(Debug)Quota Item=%d / %d", int32_t(player.GuildState()->m_wGStorageItemTaken), int32_t(guild->m_wItemTakeQuota));
    lines[2].sprintf(u"(Debug)Quota Gold=%u / %u", player.GuildState()->m_dwGStorageGoldTaken, guild->m_dwGoldTakeQuota);
    lines[3].sprintf(u"(Debug)Quota AllowSaveItem=%d", guild->m_bAllowSaveItem);
    lines[4].sprintf(u"(Debug)Quota AllowSaveGold=%d", guild->m_bAllowSaveGold);
    lines[5].sprintf(u"(Debug)Record: Save=%d, Take=%d", int32_t(guild->m_vecSaveRecord.size()),
                     int32_t(guild->m_vecTakeRecord.size()));
    lines[6].sprintf(u"(Debug)AutoCheckinSec= %f", double(guild->m_fAutoCheckinSec));
    for (int32_t i = 0; i < 7; ++i)
        g_KRenderInterface->DrawText(abs.x + m_nWidth, abs.y + 18 * i, lines[i].c_str(), &darkGray, 0, 0, 14);
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::RenderDebugLines")
}

// ---------------------------------------------------------------- floor windows

KOrvanGuildStorageSubDlgBase* KOrvanGuildStorageMainDlg::GetItemSubDlg(int32_t page) {
    // Floor windows have consecutive dialog kinds, so page 2 is found under kFirstKind + 2. Null
    // means a bad page, no window manager or no such dialog, and the loops over the pages test for
    // it.
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::GetItemSubDlg() nPageID");
        return nullptr;
    }
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildStorageSubDlgBase>(
        uint16_t(KOrvanGuildStorageSubDlgBase::kFirstKind + page));
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::GetItemSubDlg")
}

// Puts a floor back into the tab row.
void KOrvanGuildStorageMainDlg::HideItemPage(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::HideItemPage() byPage");
        return;
    }
    // The flag has to be set before FullRefresh, whose RefreshDockPage would otherwise show the
    // floor window again.
    SetInsidePage(page, 1);
    if (KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(page)) window->ShowWindow(1, 0);
    m_ePageType = ePage_Item;
    FullRefresh();
    MarkDirty();
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::HideItemPage")
}

KWindowBase* KOrvanGuildStorageMainDlg::PageWindow(int32_t page) const { K_GUARD_BEGIN return GetItemSubDlg(page);  K_GUARD_END(u"KOrvanGuildStorageMainDlg::PageWindow") }

// A page out of range counts as not docked and is noted in the debug output.
int32_t KOrvanGuildStorageMainDlg::IsInsidePage(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanGuildStorageMainDlg::IsInsidePage() nPageID");
        return 0;
    }
    return m_bInsidePage[page];
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::IsInsidePage")
}

void KOrvanGuildStorageMainDlg::SetInsidePage(int32_t page, int32_t inside) {
    K_GUARD_BEGIN
    // A floor outside 0-3 is ignored (only the read tells of it).
    if (page < 0 || page >= kPages) return;
    // Only the flag changes here. Tabs and floor windows follow at the next RefreshSwitchPage and
    // RefreshDockPage, so a caller that wants to see the effect has to refresh.
    m_bInsidePage[page] = inside;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::SetInsidePage")
}

// If the page has a floor window, its stored state is the answer, even while it is hidden. That
// value is only as fresh as the window's last update, which is why UpdateRentState runs before
// tabs are chosen. Otherwise the rent manager is asked, and without one the page counts as
// unrented.
int32_t KOrvanGuildStorageMainDlg::GetPageRentState(int32_t page) {
    K_GUARD_BEGIN
    if (const KOrvanGuildStorageSubDlgBase* window = GetItemSubDlg(page)) return window->m_eRentState;
    return CRentManager::Exists() ? CRentManager::Instance()->CheckGuildRentState(page) : kRentNone;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::GetPageRentState")
}

// Counts docked pages by the same test as AutoGenerateSwitchPage, so 0 here goes with -1 there.
// The two conditions have to be changed together. Docked pages that are unrented and empty do not
// count.
int32_t KOrvanGuildStorageMainDlg::GetInsideBoardCount() const {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    int32_t count = 0;
    for (int32_t p = 0; p < kPages; ++p) {
        if (!m_bInsidePage[p]) continue;
        if (GetPageRentState(p) == kRentRunning || (area && p < area->GetPageCount() && area->GetItemSavedByPage(p) > 0))
            ++count;
    }
    return count;
    K_GUARD_END(u"KOrvanGuildStorageMainDlg::GetInsideBoardCount")
}

