// The storage window's item actions and its page rules: which pages may be
// used, the rent text of a page, where a dropped item lands, and the
// deposit, take-out, destroy and sort requests it sends through the main
// player. The window never changes items itself: the storage handlers
// refresh it when the server's answer has been applied.
#include "items/BackpackPageSupport.h"
#include "items/KOrvanStorageMainDlg.h"

#include <algorithm>

#include "base/PopupCallbackData.h"
#include "base/PopupMenuData.h"
#include "items/KOrvanStorageSubDlgBase.h"
#include "items/RentManager.h"
#include "files/KSystemConfig.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvansWindowManager.h"

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemChatLink.h"
#include "items/ItemManager.h"
#include "items/RentService.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KItemPicture.h"
#include "ui/KPopupMenu.h"
#include <cstring>
#include "ui/KWindowManager.h"
#include "pawn/PlayerStateIds.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageMainDlg, KOrvanStorageWindowBase, 0)

void KOrvanStorageMainDlg::class_PropertiesSetup() {}

// The refresh methods test these pointers before use, so they have to be null until InitWindow
// binds the layout.
void KOrvanStorageMainDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    std::fill(std::begin(m_pSwitchBtn), std::end(m_pSwitchBtn), nullptr);
    std::fill(std::begin(m_pItemIcon), std::end(m_pItemIcon), nullptr);
    m_pForbidBoard = m_pMissionBoard = nullptr;
    m_pForbidBoardChild[0] = m_pForbidBoardChild[1] = nullptr;
    K_GUARD_END(u"KOrvanStorageMainDlg::Init")
}

// The menu data may already have been destroyed elsewhere, hence the test before destroying it.
// Clearing the pointer lets a later InitWindow create a new one.
void KOrvanStorageMainDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuItemData && !m_pMenuItemData->IsDestroyed()) m_pMenuItemData->Destroy();
    m_pMenuItemData = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanStorageMainDlg::Destroy")
}

// Binds the layout's children by position, adds the rent label and then runs a first complete
// refresh. The binding has to come first, because the refresh works on the bound controls.
void KOrvanStorageMainDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Every page starts inside the window.
    std::fill(std::begin(m_bInsidePage), std::end(m_bInsidePage), 1);
    // The layout's children, without the rent label this window adds.
    const std::vector<KWindowBase*> layout = BindLayout(m_pRentLabel, m_pCloseBtn, m_pSwitchBtn, kPages);
    auto child = [&layout](int32_t n) { return LayoutChild(layout, n); };
    m_pDropBtn = BindButton(layout, 12, [this] { OnDropItem(); });
    m_pSortBtn = BindButton(layout, 13, [this] { OnSortItem(); });
    BindIcons(layout, m_pItemIcon, kPageSlots, 14, 34, 98);
    // The board is moved only for regions 5 and 6; elsewhere it stays where the layout put it.
    if ((m_pForbidBoard = BindBoard(layout, 54, kKind))) {
        if (RegionNumber() == 5) m_pForbidBoard->MoveTo(120, 90, 0);
        else if (RegionNumber() == 6) CentreBoard(m_pForbidBoard, 255);
    }
    m_pForbidBoardChild[0] = child(55);
    m_pForbidBoardChild[1] = child(56);
    m_pMissionBoard = child(57);
    m_pLinkIBShopBtn = child(58);
    if (m_pLinkIBShopBtn) {
        m_pLinkIBShopBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLinkIBShop(); };
        m_pLinkIBShopBtn->ShowWindow(1, 0);
    }
    // A short layout is logged but does not stop the window: controls that were not found are
    // skipped later by the null tests.
    if (!layout.empty() && layout.size() < 58)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanStorageMainDlg: the layout gives %d of its 58 children\n",
                                            int32_t(layout.size()));
    // As wide as the rent texts run (a label of 70 would cut them).
    AddRentLabel(m_pRentLabel, 42, 265, 250);
    // The rent states are needed before the page refresh, as they decide which tabs are visible.
    // They are updated again below because the shown page's state and text depend on the page just
    // chosen.
    UpdateRentState();
    RefreshSwitchPage(0);
    RefreshDockPage();
    UpdateStorageBtn();
    UpdateRentState();
    UpdateRenderString();
    // Created once and kept when the window is initialised again; Destroy gives it up.
    if (!m_pMenuItemData) m_pMenuItemData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    K_GUARD_END(u"KOrvanStorageMainDlg::InitWindow")
}

// Hides the icons before filling them, so slots that have become empty do not keep an old picture.
// If the filling fails, the sort wait and the sort button stay as they are.
void KOrvanStorageMainDlg::UpdateStorageBtn_InsidePage() {
    K_GUARD_BEGIN
    HidePageIcons(m_pItemIcon, kPageSlots);
    const KPlayerFace owner = Owner();
    if (!FillPageIcons(m_pItemIcon, kPageSlots, owner ? owner.GetStorageArea() : nullptr,
                       u"KOrvanStorageMainDlg::UpdateStorageBtn_InsidePage"))
        return;
    // OnSortItem sets the wait. The first refresh after it only uses up the wait and leaves the
    // sort button alone; the next one puts the button back to normal.
    if (m_bSortWait)
        m_bSortWait = 0;
    else if (m_pSortBtn)
        m_pSortBtn->SetButtonDefaultState(eButtonState_Normal);
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateStorageBtn_InsidePage")
}

// A window without an owner of its own works for the main player. The result can still be null, so
// callers test it before use.
KPlayerBase* KOrvanStorageMainDlg::Owner() const {
    K_GUARD_BEGIN
    return m_pOwner ? m_pOwner : KPlayerFace::MainPlayer().Get();
    K_GUARD_END(u"KOrvanStorageMainDlg::Owner")
}

// A rent page is refused only while overdue, so kRentNone passes here even though TabShown hides
// its tab. A mission page depends on the flag alone and ignores the rent state.
bool KOrvanStorageMainDlg::IsUsablePage(uint32_t pageState, int32_t rentState, bool missionFlag) {
    K_GUARD_BEGIN
    return (pageState == kPageRent && rentState != kRentOverdue) || (pageState == kPageMission && missionFlag);
    K_GUARD_END(u"KOrvanStorageMainDlg::IsUsablePage")
}

// Null means the page may be used. It asks IsUsablePage first, so the reason and the decision
// cannot disagree; the text is meant for the debug lines of the refused requests.
const char16_t* KOrvanStorageMainDlg::RefusalReason(uint32_t pageState, int32_t rentState, bool missionFlag) {
    K_GUARD_BEGIN
    if (IsUsablePage(pageState, rentState, missionFlag)) return nullptr;
    if (pageState == kPageMission) return u"Mission Need";
    if (pageState == kPageRent) return u"Rent Overdue";
    return u"InitForbid";
    K_GUARD_END(u"KOrvanStorageMainDlg::RefusalReason")
}

// An overdue page keeps its tab while something is stored there: with 3 items it answers 1, with
// none 0. The answer -1 marks a rent state the switch does not know, and RefreshSwitchPage stops
// its loop on it.
int32_t KOrvanStorageMainDlg::TabShown(uint32_t pageState, int32_t rentState, int32_t itemsHeld) {
    K_GUARD_BEGIN
    if (pageState == kPageMission) return 1;
    if (pageState != kPageRent) return 0;
    switch (rentState) {
        case kRentNone: return 0;
        case kRentRunning: return 1;
        case kRentOverdue: return itemsHeld > 0 ? 1 : 0;
        default: return -1;
    }
    K_GUARD_END(u"KOrvanStorageMainDlg::TabShown")
}

// eCaption_Keep means the tab's present colour is left alone, which differs from eCaption_Error, a
// rent state that should not occur and is reported.
KOrvanStorageMainDlg::ECaption KOrvanStorageMainDlg::TabCaptionColor(uint32_t pageState, int32_t rentState,
                                                                      bool missionFlag) {
    K_GUARD_BEGIN
    if (pageState == kPageMission) return missionFlag ? eCaption_White : eCaption_Red;
    if (pageState != kPageRent) return eCaption_Keep;
    switch (rentState) {
        case kRentRunning: return eCaption_White;
        case kRentOverdue: return eCaption_Red;
        case kRentNone: return eCaption_Keep;
        default: return eCaption_Error;
    }
    K_GUARD_END(u"KOrvanStorageMainDlg::TabCaptionColor")
}

// The hours are set to 0 before any check, so each failing path leaves a defined value. A missing
// player or a page out of range is kRentError, while a page without a rent service is kRentNone.
int32_t KOrvanStorageMainDlg::AccountRentState(KPlayerBase* player, int32_t page, uint32_t& hoursLeft) {
    K_GUARD_BEGIN
    hoursLeft = 0;
    if (!player || page < 0 || page >= kPages) return kRentError;
    const uint32_t now = CRentManager::Exists() ? CRentManager::Instance()->GetNowPassedHours() : 0;
    const SRentServiceRaw* service = nullptr;
    if (KPlayerFace(player).GetUnfixRaw_AccRentService(page, service) != 0 || !service) return kRentNone;
    hoursLeft = HoursLeft(service->dwEndHour, now);
    if (CRentManager::Exists()) return CRentManager::Instance()->CheckAccRentState(player, page);
    return service->dwEndHour < now ? kRentOverdue : kRentRunning;
    K_GUARD_END(u"KOrvanStorageMainDlg::AccountRentState")
}

// Page 4 has no rent number, so the pages before it are numbered one higher than their index and
// those after it by their index: page 0 is 1, page 3 is 4, page 5 is 5. Pages out of range give 0.
int32_t KOrvanStorageMainDlg::RentPageNumber(int32_t page) {
    K_GUARD_BEGIN
    static constexpr int32_t kNumbers[kPages] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 9};
    return page >= 0 && page < kPages ? kNumbers[page] : 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::RentPageNumber")
}

// The comparison guards the unsigned subtraction: an end at hour 100 seen at hour 130 would wrap
// to a huge number and gives 0 instead.
uint32_t KOrvanStorageMainDlg::HoursLeft(uint32_t endHour, uint32_t nowHour) {
    K_GUARD_BEGIN
    return endHour > nowHour ? endHour - nowHour : 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::HoursLeft")
}

// Parts that are zero are left out. 50 hours give text 2225, "2", 2226, "2", 2227; 48 hours stop
// after 2226. With 0 hours text 2228 stands in place of the numbers.
KBasicString KOrvanStorageMainDlg::RentTimeText(uint32_t hoursLeft) {
    K_GUARD_BEGIN
    KBasicString text = StorageText(2225);
    const uint32_t days = hoursLeft / 24, hours = hoursLeft % 24;
    KBasicString number;
    if (days > 0) {
        number.sprintf(u"%u", days);
        text += number;
        text += StorageText(2226);
    }
    if (hours > 0) {
        number.sprintf(u"%u", hours);
        text += number;
        text += StorageText(2227);
    }
    if (days == 0 && hours == 0) text += StorageText(2228);
    return text;
    K_GUARD_END(u"KOrvanStorageMainDlg::RentTimeText")
}

// Works out state, text and colour without touching the window; UpdateRentState_InsidePage applies
// them. An nRentState of -1 means the former state stays, and bKeepText means the former text
// stays.
KOrvanStorageMainDlg::SRentView KOrvanStorageMainDlg::RentView(int32_t page, uint32_t pageState, int32_t rentState,
                                                               bool missionFlag, uint32_t hoursLeft) {
    K_GUARD_BEGIN
    SRentView view;
    KBasicString number;
    number.sprintf(u"%d", RentPageNumber(page));
    // Head text, page number, then text 2223. A rent page 5 without a rent reads 2222, "5", 2223;
    // the same page overdue begins with 2224 instead.
    auto closed = [&](uint32_t head) {
        view.strText = StorageText(head);
        view.strText += number;
        view.strText += StorageText(2223);
    };
    switch (pageState) {
        case kPageClosed: view.nRentState = -1, closed(2222); break;
        case kPageRent:
            view.nRentState = rentState;
            if (rentState == kRentNone) closed(2222);
            else if (rentState == kRentRunning) view.strText = RentTimeText(hoursLeft);
            else if (rentState == kRentOverdue) closed(2224);
            else view.bKeepText = true;
            break;
        case kPageMission:
            view.nRentState = kRentMission;
            view.strText = StorageText(missionFlag ? 2229 : 2230);
            break;
        default: view.nRentState = -1, view.bKeepText = true; break;
    }
    // A mission page is red while its flag is missing, a rent page when it is overdue; other page
    // states are not red.
    view.bRed = pageState == kPageMission ? !missionFlag : rentState == kRentOverdue && pageState == kPageRent;
    return view;
    K_GUARD_END(u"KOrvanStorageMainDlg::RentView")
}

// ---------------------------------------------------------------- page state

uint32_t KOrvanStorageMainDlg::PageState(int32_t page) const {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    return owner && page >= 0 && page < kPages ? owner.GetStoragePageState(page) : 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::PageState")
}

// One flag of the player stands for every mission page, so they become usable together.
bool KOrvanStorageMainDlg::MissionFlag() const {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    return owner && owner.GetGameFunctionFlag(5, 4) != 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::MissionFlag")
}

// A page that has its own window keeps its rent state there, and that one counts. The array serves
// pages without a window; a page out of range reads as kRentNone.
int32_t KOrvanStorageMainDlg::GetPageRentState(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) return kRentNone;
    if (const KOrvanStorageSubDlgBase* window = GetItemSubDlg(page)) return window->m_eRentState;
    return m_aePageRentState[page];
    K_GUARD_END(u"KOrvanStorageMainDlg::GetPageRentState")
}

// Writes both places GetPageRentState may read from, so the answer stays the same if the page's
// window appears or goes away.
void KOrvanStorageMainDlg::SetPageRentState(int32_t page, int32_t state) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) return;
    m_aePageRentState[page] = state;
    if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(page)) window->m_eRentState = state;
    K_GUARD_END(u"KOrvanStorageMainDlg::SetPageRentState")
}

// Uses m_eRentState, the state kept for the page shown in this window, whereas IsUsable looks up
// the state of the page it is given.
bool KOrvanStorageMainDlg::IsShownPageUsable() const {
    K_GUARD_BEGIN
    return IsUsablePage(PageState(m_bySwitchPage), m_eRentState, MissionFlag());
    K_GUARD_END(u"KOrvanStorageMainDlg::IsShownPageUsable")
}

// The window kinds lie in two separate ranges: page 3 is 1037 and page 7 is 1062. 0 means there is
// no such page, which GetItemSubDlg relies on.
uint16_t KOrvanStorageMainDlg::PageWindowKind(int32_t page) {
    K_GUARD_BEGIN
    if (page >= 0 && page < 5) return uint16_t(1034 + page);
    if (page >= 5 && page < kPages) return uint16_t(1060 + page - 5);
    return 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::PageWindowKind")
}

// Null is an ordinary answer here, for a bad page, a missing window manager or a page window that
// does not exist, so callers have to test it.
KOrvanStorageSubDlgBase* KOrvanStorageMainDlg::GetItemSubDlg(int32_t page) const {
    K_GUARD_BEGIN
    const uint16_t kind = PageWindowKind(page);
    if (kind == 0) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::GetItemSubDlg() nPageID");
        return nullptr;
    }
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanStorageSubDlgBase>(kind);
    K_GUARD_END(u"KOrvanStorageMainDlg::GetItemSubDlg")
}

bool KOrvanStorageMainDlg::IsUsable(int32_t page) const {
    K_GUARD_BEGIN
    return IsUsablePage(PageState(page), GetPageRentState(page), MissionFlag());
    K_GUARD_END(u"KOrvanStorageMainDlg::IsUsable")
}

int32_t KOrvanStorageMainDlg::IsInsidePage(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::IsInsidePage() nPageID");
        return 0;
    }
    return m_bInsidePage[page];
    K_GUARD_END(u"KOrvanStorageMainDlg::IsInsidePage")
}

void KOrvanStorageMainDlg::SetInsidePage(int32_t page, int32_t inside) {
    K_GUARD_BEGIN
    // A page outside 0-9 is ignored (only the read tells of it).
    if (page < 0 || page >= kPages) return;
    m_bInsidePage[page] = inside;
    K_GUARD_END(u"KOrvanStorageMainDlg::SetInsidePage")
}

// Chooses the page to show among those inside the window. Mission pages win over rent pages
// whatever their index: with page 0 rented and page 4 a mission page, the answer is 4. Otherwise
// the lowest rent page that is running or still holds items is taken, and -1 means none qualifies.
int32_t KOrvanStorageMainDlg::AutoGenerateSwitchPage() const {
    K_GUARD_BEGIN
    if (IBGuideOn()) return AutoGenerateSwitchPage_CN();
    for (int32_t p = 0; p < kPages; ++p)
        if (PageState(p) == kPageMission && m_bInsidePage[p]) return p;
    const KPlayerFace owner = Owner();
    CItemAreaMain* area = owner ? owner.GetStorageArea() : nullptr;
    for (int32_t p = 0; p < kPages; ++p)
        if (PageState(p) == kPageRent && m_bInsidePage[p] &&
            (GetPageRentState(p) == kRentRunning || (area && area->GetItemSavedByPage(p) > 0)))
            return p;
    DebugLine(u"DEBUG:Storage AutoGenerateSwitchPage() NotFound.");
    return -1;
    K_GUARD_END(u"KOrvanStorageMainDlg::AutoGenerateSwitchPage")
}

// Counts the inside pages that AutoGenerateSwitchPage could choose from, limited to the pages the
// storage area has.
int32_t KOrvanStorageMainDlg::GetInsideBoardCount() const {
    K_GUARD_BEGIN
    if (IBGuideOn()) return GetInsideBoardCount_CN();
    const KPlayerFace owner = Owner();
    CItemAreaMain* area = owner ? owner.GetStorageArea() : nullptr;
    // Without a storage area the page count is 0, so the loop, which uses area without testing it,
    // does not run.
    const int32_t pages = area ? std::min<int32_t>(area->GetMaxPage(), kPages) : 0;
    int32_t count = 0;
    for (int32_t p = 0; p < pages; ++p) {
        if (!m_bInsidePage[p]) continue;
        const uint32_t state = PageState(p);
        if (state == kPageMission ||
            (state == kPageRent && (GetPageRentState(p) == kRentRunning || area->GetItemSavedByPage(p) > 0)))
            ++count;
    }
    return count;
    K_GUARD_END(u"KOrvanStorageMainDlg::GetInsideBoardCount")
}

// Lays the tabs out in rows of six, mission pages first, starting at 28, 67 with steps of 66. Each
// full row moves the next one up by 22: the third tab lies at 160, 67 and the seventh at 28, 45.
std::array<KOrvanStorageMainDlg::STabPlace, KOrvanStorageMainDlg::kPages> KOrvanStorageMainDlg::TabPlaces(
    const uint32_t (&states)[kPages], const int32_t (&inside)[kPages]) {
    K_GUARD_BEGIN
    std::array<STabPlace, kPages> places{};
    int32_t n = 0, x = 28, y = 67;
    auto place = [&](int32_t p) {
        // A detached page gets no position but still uses up its place, so the other tabs do not
        // move when a page is detached or brought back.
        if (inside[p]) places[size_t(p)] = STabPlace{x, y, true};
        ++n;
        x += 66;
        if (n % 6 == 0) y -= 22, x = 28;
    };
    for (int32_t p = 0; p < kPages; ++p)
        if (states[p] == kPageMission) place(p);
    for (int32_t p = 0; p < kPages; ++p)
        if (states[p] != kPageMission) place(p);
    return places;
    K_GUARD_END(u"KOrvanStorageMainDlg::TabPlaces")
}

// Also hands the page states to the caller, so placing and showing the tabs work from the same
// values. A missing mission tab is passed over; any other missing tab returns false, with the tabs
// before it already moved.
bool KOrvanStorageMainDlg::PlaceTabs(uint32_t (&states)[kPages]) {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kPages; ++p) states[p] = PageState(p);
    const auto places = TabPlaces(states, m_bInsidePage);
    auto place = [&](int32_t p) {
        if (m_pSwitchBtn[p] && places[size_t(p)].bPlaced)
            m_pSwitchBtn[p]->MoveTo(places[size_t(p)].x, places[size_t(p)].y, 0);
    };
    for (int32_t p = 0; p < kPages; ++p)
        if (states[p] == kPageMission) place(p);
    for (int32_t p = 0; p < kPages; ++p) {
        if (states[p] == kPageMission) continue;
        if (!m_pSwitchBtn[p]) return false;
        place(p);
    }
    return true;
    K_GUARD_END(u"KOrvanStorageMainDlg::PlaceTabs")
}

void KOrvanStorageMainDlg::ReceiveAllAlonePage() {
    K_GUARD_BEGIN
    // Each detached page comes back as its own window's close brings it
    // back (its window hidden by the refresh), also when no page can be
    // shown afterwards.
    for (int32_t p = 0; p < kPages; ++p)
        if (!m_bInsidePage[p]) HideItemPage(p);
    const int32_t page = AutoGenerateSwitchPage();
    if (page < 0) return;
    // This makes the chosen page the shown one, which FullRefresh then refreshes through
    // m_bySwitchPage. With no page to choose, the shown page is left as it was.
    RefreshSwitchPage(page);
    FullRefresh();
    K_GUARD_END(u"KOrvanStorageMainDlg::ReceiveAllAlonePage")
}

// ---------------------------------------------------------------- where an item lands

int32_t KOrvanStorageMainDlg::DecideAutoTargetSlot(int32_t page, uint32_t itemId, int32_t automatic) const {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* area = owner ? owner.GetStorageArea() : nullptr;
    if (!area || page < 0 || page >= area->GetPageCount()) return kNoSlot;
    // The area first proposes a slot for this very item; only if it has none is the first empty
    // slot of the page taken.
    int32_t slot = area->GetNextPushIndexByItemID(page, itemId);
    if (slot < 0) slot = area->GetFirstEmptyIndexByPage(page);
    if (slot < 0) {
        // On a full page an automatic request still gets an index, the page's first slot: page 3
        // with 40 slots a page gives 120. Other requests show the error and get kNoSlot.
        if (automatic) return page * kPageSlots;
        owner.ShowItemResponseError(34, 6, itemId, 0);
        return kNoSlot;
    }
    // Both searches answer a slot within the page.
    return area->TransLocalIndex2Global(page, slot);
    K_GUARD_END(u"KOrvanStorageMainDlg::DecideAutoTargetSlot")
}

// ---------------------------------------------------------------- requests

int32_t KOrvanStorageMainDlg::SavePackItem2Storage(uint32_t itemId, uint16_t backpackSlot, uint16_t storageIndex) {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    if (!owner) return -1;
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    // Items with this function flag may not be stored; the player is told and nothing is sent.
    if (items && items->CheckUserFunctionFlag(itemId, 2)) {
        owner.ShowItemResponseError(16, 14, itemId, backpackSlot);
        return -1;
    }
    CItemAreaMain* storage = owner.GetStorageArea();
    if (!storage) return -1;
    int32_t target = storageIndex;
    // kNoSlot asks for the first empty slot, and only the shown page is searched. If it is full,
    // the deposit ends with a message instead of moving on to another page.
    if (storageIndex == kNoSlot) {
        const int32_t slot =
            m_bySwitchPage < storage->GetPageCount() ? storage->GetFirstEmptyIndexByPage(m_bySwitchPage) : -1;
        target = slot < 0 ? -1 : storage->TransLocalIndex2Global(m_bySwitchPage, slot);
        if (target < 0) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2206);
            return -1;
        }
    }
    if (target >= kSlots) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::SavePackItem2Storage() nGlobalStoragegIdx");
        return -1;
    }
    // The rule applies to the page of the target slot, which need not be the shown one. With 40
    // slots a page, target 85 belongs to page 2.
    if (const char16_t* reason = RefusalReason(PageState(target / kPageSlots), GetPageRentState(target / kPageSlots),
                                               MissionFlag())) {
        RefusalLine(u"Debug: KOrvanStorageMainDlg::SavePackItem2Storage() SKIP. ", reason);
        return -1;
    }
    CCompItemData* item = nullptr;
    if (owner.GetItemAreaMain()->GetItemByIDIndex(itemId, backpackSlot, item) != 0 || !item) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::SavePackItem2Storage() GetItemByIDIndex");
        return -1;
    }
    // A refusal found on the client is passed to S2CDepositStorage as a one-byte answer 13, so it
    // is handled by the same code as an answer from the server. No request goes out.
    if (items && items->CheckItemDynamicFunction(5, item, owner.Get()) == 0) {
        CMessageWriter result;
        result.WriteU8(13);
        CMessageReader reader(result.Data(), size_t(result.Length()));
        owner.S2CDepositStorage(reader);
        return -1;
    }
    // The whole stack is deposited, with the count read from the backpack at this moment.
    return owner.C2SDepositItem(backpackSlot, item->GetCount(), itemId, uint16_t(target));
    K_GUARD_END(u"KOrvanStorageMainDlg::SavePackItem2Storage")
}

// Takes a whole stack out of the storage. The storage index is global, so the page whose rules
// apply is found by division, as in SavePackItem2Storage; the result of the request is passed on,
// and a refusal returns -1.
int32_t KOrvanStorageMainDlg::LoadStorageItem2Pack(uint32_t itemId, uint16_t backpackIndex, uint16_t storageIndex) {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    if (!owner) return -1;
    if (storageIndex >= kSlots) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::LoadStorageItem2Pack() byStorIndex");
        return -1;
    }
    if (const char16_t* reason = RefusalReason(PageState(storageIndex / kPageSlots),
                                               GetPageRentState(storageIndex / kPageSlots), MissionFlag())) {
        RefusalLine(u"Debug: KOrvanStorageMainDlg::LoadStorageItem2Pack() SKIP. ", reason);
        return -1;
    }
    CItemAreaMain* backpack = owner.GetItemAreaMain();
    int32_t target = backpackIndex;
    // This value asks for a slot to be chosen in the backpack; a negative result means none was
    // found, and the request ends.
    if (backpackIndex == kAutomaticBackpackSlot) {
        target = AutomaticBackpackSlot(backpack);
        if (target < 0) return -1;
    }
    CCompItemData* item = nullptr;
    CItemAreaMain* storage = owner.GetStorageArea();
    // The slot must still hold the item the caller named; otherwise a stack that changed in the
    // meantime would be taken in its place.
    if (!storage || storage->GetItemByIDIndex(itemId, storageIndex, item) != 0 || !item || item->GetItemID() == 0) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::LoadStorageItem2Pack() GetItemByIDIndex");
        return -1;
    }
    return owner.C2STakeItem(storageIndex, item->GetCount(), itemId, uint16_t(target));
    K_GUARD_END(u"KOrvanStorageMainDlg::LoadStorageItem2Pack")
}

// Asks for the whole stack at a global index to be destroyed. The action is recorded before the
// checks, so the list also contains drops that end without a request.
void KOrvanStorageMainDlg::OnDropItem4Real(int32_t index) {
    K_GUARD_BEGIN
    m_vecActions.push_back(SAction{eAction_Drop, index});
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    CCompItemData* item = nullptr;
    if (!storage || index < 0 || index >= storage->GetTotalSize() || storage->GetItemByIdx(index, item) != 0 || !item ||
        item->GetItemID() == 0) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::OnDropItem4Real() GetItemByIdx");
        return;
    }
    owner.C2SDropStorageItem(item->GetItemID(), uint16_t(index), item->GetCount());
    K_GUARD_END(u"KOrvanStorageMainDlg::OnDropItem4Real")
}

// With nothing selected the index is -1, which OnDropItem4Real refuses.
void KOrvanStorageMainDlg::OnDropItem() {
    K_GUARD_BEGIN
    if (m_pDropBtn && m_pDropBtn->m_nButtonState == eButtonState_Disabled) return;
    OnDropItem4Real(m_nSelectRealIndex);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnDropItem")
}

// Only opens the calculator with the stack's count; the request is sent by UpdateCutItemCount when
// the number comes back. Unlike a drop, the action is recorded after the checks have passed.
void KOrvanStorageMainDlg::OnCutItem4Real(int32_t index) {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    CCompItemData* item = nullptr;
    if (!storage || index < 0 || index >= storage->GetTotalSize() || storage->GetItemByIdx(index, item) != 0 || !item) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::OnCutItem4Real() GetItemByIdx");
        return;
    }
    m_vecActions.push_back(SAction{eAction_Cut, index});
    OpenSplitCalculator(kCalculatorKind, &KOrvanStorageMainDlg::UpdateCutItemCount, int32_t(item->GetCount()),
                        m_strCalculatorPrompt);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnCutItem4Real")
}

// The calculator's callback. The owner pointer is cast back to this class without a check, so
// nothing but this dialog may be registered with it.
void KOrvanStorageMainDlg::UpdateCutItemCount(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanStorageMainDlg*>(owner);
    // The answer consists of two 32-bit numbers, so fewer than 8 bytes cannot be read and are
    // logged.
    if (!self || !data || size < int32_t(2 * sizeof(int32_t))) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanStorageMainDlg::UpdateCutItemCount: no answer (%d bytes)\n", size);
        return;
    }
    int32_t number = 0;
    if (!ReadSplitAnswer(data, number)) return;
    const KPlayerFace player = self->Owner();
    CItemAreaMain* storage = player ? player.GetStorageArea() : nullptr;
    // The stack is taken from the current selection, not from the index the calculator was opened
    // with, so the item and its count are looked up again.
    const int32_t index = self->m_nSelectRealIndex;
    CCompItemData* item = nullptr;
    if (!storage || index < 0 || index >= storage->GetTotalSize() || storage->GetItemByIdx(index, item) != 0 || !item ||
        item->GetItemID() == 0)
        return;
    // The stack may have changed while the calculator was open: a number
    // that leaves nothing behind is no split.
    if (number < 0 || number >= int32_t(item->GetCount())) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::UpdateCutItemCount() count");
        return;
    }
    player.C2SCutStorageItem(item->GetItemID(), uint16_t(index), uint8_t(number));
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateCutItemCount")
}

// Sorts the shown page only. Returns 1 when a request went out and 0 when the button is disabled
// or there is nothing to sort.
int32_t KOrvanStorageMainDlg::OnSortItem() {
    K_GUARD_BEGIN
    if (m_pSortBtn && m_pSortBtn->m_nButtonState == eButtonState_Disabled) {
        DebugLine(u"Debug: OnSortItem() SKIP Sorting. Button Disabled");
        return 0;
    }
    const KPlayerFace owner = Owner();
    m_bSortWait = 1;
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (!storage || storage->GetItemSaved() <= 0) return 0;
    owner.C2SSortStorageItem(m_bySwitchPage);
    // Sorting moves items between slots, so a kept index could point to a different item; the
    // selection is dropped and the icons are told of it.
    m_nSelectRealIndex = -1;
    SetSelectRealIndex();
    SetDropBtnState(eButtonState_Disabled);
    return 1;
    K_GUARD_END(u"KOrvanStorageMainDlg::OnSortItem")
}

// A drag the storage shows released: outside every window and not taken,
// the item is to be destroyed (asked with the destroy box).
void KOrvanStorageMainDlg::ReleasedOutside(uint32_t itemId, int32_t sourceSlot) {
    K_GUARD_BEGIN
    if (IsShownPageUsable()) DropHeldStorageItem(Owner(), itemId, sourceSlot);
    K_GUARD_END(u"KOrvanStorageMainDlg::ReleasedOutside")
}

// Takes the player as an argument and uses no window, and sends the count the stack has now rather
// than at the start of the drag.
void KOrvanStorageMainDlg::DropHeldStorageItem(KPlayerBase* player, uint32_t itemId, int32_t sourceSlot) {
    K_GUARD_BEGIN
    const KPlayerFace owner(player);
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    CCompItemData* item = nullptr;
    // A transaction may have landed during the drag: only the item dragged
    // is offered for destruction.
    if (!storage || itemId == 0 || sourceSlot < 0 || sourceSlot >= storage->GetTotalSize() ||
        storage->GetItemByIDIndex(itemId, sourceSlot, item) != 0 || !item)
        return;
    owner.C2SDropStorageItem(itemId, uint16_t(sourceSlot), item->GetCount());
    K_GUARD_END(u"KOrvanStorageMainDlg::DropHeldStorageItem")
}

// ---------------------------------------------------------------- refreshes

void KOrvanStorageMainDlg::UpdateStorage() {
    K_GUARD_BEGIN
    ++m_nStorageUpdates;
    // The rent states have to be current before FullRefresh, whose first step uses them to show or
    // hide the tabs.
    UpdateRentState();
    UpdateRenderString();
    FullRefresh();
    // A page remembered as the target of a drag no longer counts once the contents have been
    // refreshed.
    m_nDragTargetPage = -1;
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateStorage")
}

// Tabs and shown page come first, because the icons, the rent text and the item count all depend
// on m_bySwitchPage. UpdateStorageBtn also clears the selection, so a caller that wants to keep it
// must restore it afterwards.
void KOrvanStorageMainDlg::FullRefresh() {
    K_GUARD_BEGIN
    RefreshSwitchPage(m_bySwitchPage);
    RefreshDockPage();
    UpdateStorageBtn();
    UpdateRentState();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanStorageMainDlg::FullRefresh")
}

// Places the tabs, shows or hides them and then selects the page. The early returns come before
// the selection, so a page that cannot be shown leaves the present one in place.
void KOrvanStorageMainDlg::RefreshSwitchPage(int32_t page) {
    K_GUARD_BEGIN
    if (IBGuideTabsOn()) {
        RefreshSwitchPage_CN(page);
        return;
    }
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    const int32_t maxPage = storage ? std::min<int32_t>(storage->GetMaxPage(), kPages) : 0;
    // storage is used below without a test, so this check must refuse each page when maxPage is 0,
    // the value for a missing storage area.
    if (!IsShowablePage(page, maxPage, m_bInsidePage, u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage()")) return;
    uint32_t states[kPages] = {};
    if (!PlaceTabs(states)) {
        // A layout short of a tab: no page is selected.
        DebugLine(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage() pBtn NULL 3");
        return;
    }
    for (int32_t p = 0; p < kPages; ++p) {
        KButtonBase* tab = m_pSwitchBtn[p];
        if (!tab) break;  // a mission page's: the tabs after it keep their state
        const int32_t shown = TabShown(states[p], GetPageRentState(p), storage->GetItemSavedByPage(p));
        if (shown < 0) {
            DebugLine(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage() m_eRentState ERROR");
            break;
        }
        // A detached page has its tab hidden here even though TabShown would show it, since it is
        // displayed in its own window.
        ShowTab(tab, shown && m_bInsidePage[p]);
    }
    SelectPage(m_pSwitchBtn[page], page);
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshSwitchPage")
}

// The inside flag decides the show mode of each page's own window: 1 for a page inside the main
// window, 0x12 for a detached one. Pages without a window are passed over.
void KOrvanStorageMainDlg::RefreshDockPage() {
    K_GUARD_BEGIN
    if (IBGuideOn()) {
        RefreshDockPage_CN();
        return;
    }
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(p)) window->ShowWindow(m_bInsidePage[p] ? 1 : 0x12, 0);
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshDockPage")
}

// Colours a tab's caption only; the text stays. The tab may be null when the layout lacks it, and
// a tab without static text is skipped because there is no entry 0 to colour.
void KOrvanStorageMainDlg::RefreshRentButtonPicture(int32_t page, int32_t rentState, KButtonBase* tab) {
    K_GUARD_BEGIN
    if (IBGuideOn()) {
        RefreshRentButtonPicture_CN(page, rentState, tab);
        return;
    }
    if (!tab) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::RefreshRentButtonPicture() pBtn NULL");
        return;
    }
    switch (TabCaptionColor(PageState(page), rentState, MissionFlag())) {
        case eCaption_White:
            if (tab->GetStaticTextCount() > 0) tab->SetStaticText(KColor{255, 255, 255, 255}, 0);
            break;
        case eCaption_Red:
            if (tab->GetStaticTextCount() > 0) tab->SetStaticText(KColor{255, 255, 0, 0}, 0);
            break;
        case eCaption_Error: DebugLine(u"Debug: KOrvanStorageMainDlg::RefreshRentButtonPicture() m_eRentState"); break;
        case eCaption_Keep: break;
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshRentButtonPicture")
}

// Handles the shown page first, then each page in turn. A page with its own window updates itself;
// the others get their state in the array. Pages that are neither rent nor mission pages keep the
// state they had.
void KOrvanStorageMainDlg::UpdateRentState() {
    K_GUARD_BEGIN
    UpdateRentState_InsidePage();
    const KPlayerFace owner = Owner();
    for (int32_t p = 0; p < kPages; ++p) {
        if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(p)) {
            window->UpdateRentState();
        } else if (PageState(p) == kPageRent) {
            uint32_t hours = 0;
            m_aePageRentState[p] = AccountRentState(owner.Get(), p, hours);
        } else if (PageState(p) == kPageMission) {
            m_aePageRentState[p] = kRentMission;
        }
        // Reads the state back through GetPageRentState, so the tab's colour is right whether the
        // state lies in the page's window or in the array.
        RefreshRentButtonPicture(p, GetPageRentState(p), m_pSwitchBtn[p]);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateRentState")
}

// Works out the state and rent text of the page shown in this window and puts them on the label.
// Only a rent page has its state calculated; otherwise the former state is passed to RentView.
void KOrvanStorageMainDlg::UpdateRentState_InsidePage() {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    const int32_t page = m_bySwitchPage;
    const uint32_t state = PageState(page);
    uint32_t hours = 0;
    const int32_t rent = state == kPageRent ? AccountRentState(owner.Get(), page, hours) : m_eRentState;
    // A running rent needs its service record. If that cannot be read, the state is still stored
    // but the old text and label stay.
    if (state == kPageRent && rent == kRentRunning) {
        const SRentServiceRaw* service = nullptr;
        if (!owner || owner.GetUnfixRaw_AccRentService(page, service) != 0 || !service) {
            m_eRentState = rent;
            DebugLine(u"Debug: KOrvanStorageMainDlg::UpdateRentState_InsidePage() GetUnfixRaw_AccRentService");
            return;
        }
    }
    const SRentView view = RentView(page, state, rent, MissionFlag(), hours);
    // A negative state means the view has none to offer, so the last known one is kept.
    if (view.nRentState >= 0) m_eRentState = view.nRentState;
    if (view.bKeepText)
        DebugLine(state == kPageRent ? u"Debug: KOrvanStorageMainDlg::UpdateRentState_InsidePage() m_eRentState"
                                           : u"Debug: KOrvanStorageMainDlg::UpdateRentState_InsidePage() m_bySwitchPage");
    else
        m_strRentText = view.strText;
    if (m_pRentLabel) {
        // The label is set even when the text was kept; it then shows the former m_strRentText
        // again.
        m_pRentLabel->SetText(m_strRentText);
        const uint8_t alpha = GetAlphaLevel(0);
        const bool red = state == kPageMission ? !MissionFlag() : m_eRentState == kRentOverdue;
        m_pRentLabel->SetFontColor(red ? KColor{alpha, 255, 0, 0} : KColor{alpha, 255, 255, 255});
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateRentState_InsidePage")
}

// The selection is cleared before the icons are filled again, because the slot it pointed to may
// hold something else afterwards. The pages with windows of their own follow.
void KOrvanStorageMainDlg::UpdateStorageBtn() {
    K_GUARD_BEGIN
    m_nSelectRealIndex = -1;
    SetSelectRealIndex();
    SetDropBtnState(eButtonState_Disabled);
    UpdateStorageBtn_InsidePage();
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(p)) window->UpdateStorageBtn();
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateStorageBtn")
}

// Does not choose an index itself: it passes the present m_nSelectRealIndex on to the icons here
// and in the visible page windows. Callers therefore set the field first and then call this.
void KOrvanStorageMainDlg::SetSelectRealIndex() {
    K_GUARD_BEGIN
    RefreshSelectIcon_InsidePage();
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(p))
            if (!window->IsHidden()) window->RefreshSelectIcon();
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::SetSelectRealIndex")
}

// Presses the icon of the selected slot and releases the others. The index -1 is valid and means
// no selection; one below that or beyond the storage is reported and changes nothing.
void KOrvanStorageMainDlg::RefreshSelectIcon_InsidePage() {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    const int32_t size = storage ? storage->GetTotalSize() : 0;
    if (m_nSelectRealIndex < -1 || m_nSelectRealIndex >= size) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::RefreshSelectIcon_InsidePage() GetSelectRealIndex");
        return;
    }
    // Disabled first and enabled again only when the selected icon is found below, so the button
    // works only for a visible item of the shown page.
    if (m_pDropBtn) m_pDropBtn->SetButtonDefaultState(eButtonState_Disabled);
    for (int32_t i = 0; i < kPageSlots; ++i) {
        KItemPicture* icon = m_pItemIcon[i];
        if (!icon) {
            DebugLine(u"Debug: KOrvanStorageMainDlg::RefreshSelectIcon_InsidePage() pIcon");
            return;
        }
        if (icon->IsHidden()) continue;
        // The selection is a global index, the icon number a local one: with 40 slots a page, icon
        // 5 on page 2 matches 85.
        const bool chosen = m_bySwitchPage * kPageSlots + i == m_nSelectRealIndex;
        icon->SetMouseDownState(chosen ? 1 : 0);
        if (chosen && m_pDropBtn) m_pDropBtn->SetButtonDefaultState(eButtonState_Normal);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshSelectIcon_InsidePage")
}

// Reaches the drop buttons of the page windows; the main window's own button is set by
// RefreshSelectIcon_InsidePage. The first page without a window or button ends the loop, so those
// after it keep their state.
void KOrvanStorageMainDlg::SetDropBtnState(int32_t state) {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kPages; ++p) {
        KOrvanStorageSubDlgBase* window = GetItemSubDlg(p);
        if (!window || !window->m_pDropButton) {
            DebugLine(u"Debug: KOrvanStorageMainDlg::SetDropBtnState() pPage");
            return;
        }
        window->m_pDropButton->SetButtonDefaultState(state);
    }
    K_GUARD_END(u"KOrvanStorageMainDlg::SetDropBtnState")
}

// Writes items held and slots available for the shown page, such as 12/40. A page the storage area
// does not have reads 0/0, and without a storage area the old text stays.
void KOrvanStorageMainDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (!storage) return;
    const bool has = m_bySwitchPage < storage->GetPageCount();
    m_strItemCount.sprintf(u"%d/%d", has ? storage->GetItemSavedByPage(m_bySwitchPage) : 0,
                           has ? storage->GetMaxAreaByPage(m_bySwitchPage) : 0);
    for (int32_t p = 0; p < kPages; ++p)
        if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(p))
            if (!window->IsHidden()) window->UpdateRenderString();
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateRenderString")
}

// Asks for a page's item extension data only while the area marks that page as still needing it,
// so repeated clicks on a tab do not each send a request.
void KOrvanStorageMainDlg::ExtensionRequest(int32_t page) {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (!storage || page < 0 || page >= storage->GetPageCount() || !storage->IsNeedReceiveDirty(page)) return;
    const uint64_t id = owner.GetObjectID();
    // The 64-bit object id travels as two 32-bit halves, the low one first: 0x0000000500000007
    // goes out as 7 and 5.
    CItemManager::C2SGetItemExtension(CItemManager::EIRA_Storage, uint8_t(page), int32_t(uint32_t(id)),
                                      int32_t(uint32_t(id >> 32)), 0);
    K_GUARD_END(u"KOrvanStorageMainDlg::ExtensionRequest")
}

// ---------------------------------------------------------------- detached pages

void KOrvanStorageMainDlg::HideItemPage(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages) {
        DebugLine(u"Debug: KOrvanStorageMainDlg::HideItemPage() byPage");
        return;
    }
    // Closing a page's window means taking the page back inside. The flag has to change before
    // FullRefresh, which sets the page window's show mode and the tab from it.
    SetInsidePage(page, 1);
    FullRefresh();
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::HideItemPage")
}

KWindowBase* KOrvanStorageMainDlg::PageWindow(int32_t page) const {
    K_GUARD_BEGIN
    return GetItemSubDlg(page);
    K_GUARD_END(u"KOrvanStorageMainDlg::PageWindow")
}

// On showing, it updates the states, picks a page and refreshes everything for it. On hiding, the
// page windows are sent the same show mode as pages inside, but m_bInsidePage is not changed, so a
// detached page is still detached at the next opening.
int KOrvanStorageMainDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    ShowBackpackBeside(shown, kBackpackKind);
    if (shown) {
        // AutoGenerateSwitchPage reads the rent states, so they must be up to date before the page
        // is chosen.
        UpdateRentState();
        UpdateStorageBtn();
        m_nSelectRealIndex = -1;
        SetSelectRealIndex();
        SetDropBtnState(eButtonState_Disabled);
        const int32_t page = AutoGenerateSwitchPage();
        // Without a page to show, the remaining refresh and the extension request are left out.
        if (page < 0) return result;
        RefreshSwitchPage(page);
        RefreshDockPage();
        // The icons, rent text and count were updated for the page shown before; they are done
        // again for the one just chosen.
        UpdateStorageBtn();
        UpdateRentState();
        UpdateRenderString();
        MarkDirty();
        ExtensionRequest(page);
    } else {
        for (int32_t p = 0; p < kPages; ++p)
            if (KOrvanStorageSubDlgBase* window = GetItemSubDlg(p)) window->ShowWindow(1, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanStorageMainDlg::OnShowWindow")
}

// ---------------------------------------------------------------- commands

void KOrvanStorageMainDlg::UpdateMenuData(int32_t slot) {
    K_GUARD_BEGIN
    if (!KOrvansWindowManager::Exists() || !m_pMenuItemData) return;
    SPopupMenuData request;
    request.m_nMenuClass = 1;
    request.m_dwItemMenuType = 4;
    // The dialog keeps this object: the request fills it, and the right click in OnCommand then
    // passes the same object to ShowPopupMenu.
    request.m_pMenuData = m_pMenuItemData;
    request.m_pOwner = this;
    // A global storage index runs to 399: the menu reads the item there.
    request.m_nItemSlot = uint16_t(slot);
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateMenuData")
}

int32_t KOrvanStorageMainDlg::InsertHyperLink(int32_t global) {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    CCompItemData* item = nullptr;
    // No item is told only to a line that takes links (as the backpack's
    // link does): a Shift + click with no chat line open shows nothing.
    if (!storage || global < 0 || global >= storage->GetTotalSize() || storage->GetItemByIdx(global, item) != 0)
        item = nullptr;
    return ItemChatLink::InsertIntoFocusedInput(item);
    K_GUARD_END(u"KOrvanStorageMainDlg::InsertHyperLink")
}

// The upper 16 bits of the command name the control group and the lower 16 the event. The group is
// returned on each path, whether or not the command had an effect.
int KOrvanStorageMainDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int32_t sub = int32_t(command >> 16), event = int32_t(command & 0xFFFF);
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (event == eCmd_MenuItem) {
        // The chosen entry travels as a pointer in the second word.
        auto* entry = reinterpret_cast<SMenuItem*>(param);
        if (m_nSelectRealIndex < 0 || !entry || !KOrvansWindowManager::Exists()) return sub;
        // The menu entry does not know which slot it was opened for, so the selected index is
        // written into it before the callback runs.
        entry->m_nItemParam = m_nSelectRealIndex;
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 1;
        choice.m_dwSource = 4;
        choice.m_pMenuItem = entry;
        choice.m_pMenuData = m_pMenuItemData;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return sub;
    }
    // Handled before the storage test below, so this kind of tab click also works without a
    // storage area.
    if (sub == kTabCommand && event == eCmd_LClick && IBGuideOn()) {
        ClickPackPageBtn_CN(int32_t(param));
        return sub;
    }
    // The icons' events and the plain tab click work on the storage area.
    if (!storage) return sub;
    if (sub == kIconCommand) {
        // A page window forwards its slot less this window's page: the
        // global index is what counts.
        if (param < -kSlots || param >= kSlots) return sub;
        const int32_t global = int32_t(param) + m_bySwitchPage * kPageSlots;
        if (global < 0 || global >= storage->GetTotalSize()) return sub;
        CCompItemData* item = nullptr;
        // An entry with item id 0 is an empty slot and is treated as no item by the cases below.
        if (storage->GetItemByIdx(global, item) != 0 || (item && item->GetItemID() == 0)) item = nullptr;
        switch (event) {
            case eCmd_LClick: {
                m_nSelectRealIndex = global;
                SetSelectRealIndex();
                const CInputManager* input = CInputManager::Exists() ? CInputManager::Instance() : nullptr;
                const bool alt = input && (input->m_byInputState & 0x10);  // the key state's Alt
                // Alt + click splits a stack; a single item cannot be split, so the click then
                // only selects it. The selection made above is what UpdateCutItemCount reads
                // later.
                if (item && alt && item->GetCount() > 1) OnCutItem4Real(global);
                break;
            }
            case eCmd_RClick: {
                // The slot must be selected before the menu opens, because the menu's answer comes
                // back to this method and acts on m_nSelectRealIndex.
                m_nSelectRealIndex = global;
                SetSelectRealIndex();
                UpdateMenuData(global);
                KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
                if (!windows) break;
                if (auto* menu = windows->FindDialog<KPopupMenu>(kPopupMenuKind)) {
                    menu->SetDockingAlign(1, 1);
                    menu->SetHideAfterClick(1);
                    menu->SetHideOnLeave(1);
                }
                const KPoint cursor = CInputManager::Exists()
                                          ? KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x),
                                                   int32_t(CInputManager::Instance()->m_ptCursor.y)}
                                          : KPoint{0, 0};
                windows->ShowPopupMenu(0, this, &cursor, m_pMenuItemData, 0.66f);
                break;
            }
            case eCmd_LDBClick:
                // A double click takes the stack out and leaves the choice of the backpack slot to
                // LoadStorageItem2Pack.
                if (item) LoadStorageItem2Pack(item->GetItemID(), kAutomaticBackpackSlot, uint16_t(global));
                break;
            case kLinkEvent: InsertHyperLink(global); break;
            default: break;
        }
        return sub;
    }
    if (sub == kTabCommand && event == eCmd_LClick) {
        const int32_t page = int32_t(param);
        // Clicks on pages beyond what the storage has are ignored, as are clicks on detached
        // pages, which are shown in their own windows.
        if (page < 0 || page >= std::min<int32_t>(storage->GetMaxPage(), kPages) || !m_bInsidePage[page]) return sub;
        // The page choice sets the shown page: a choice that stops (a tab
        // missing from the layout) leaves the page shown as it was.
        RefreshSwitchPage(page);
        RefreshDockPage();
        UpdateStorageBtn();
        UpdateRentState();
        UpdateRenderString();
        ExtensionRequest(page);
    }
    return sub;
    K_GUARD_END(u"KOrvanStorageMainDlg::OnCommand")
}

// Besides closing the window, it ends what the player opened it from: the IB service state is
// answered with a result, the talk state by toggling the NPC view. Other player states send
// nothing.
void KOrvanStorageMainDlg::OnCancel() {
    K_GUARD_BEGIN
    bool hidden = false;
    // A false result ends the closing here. The hidden flag tells whether the helper already hid
    // the window, so that it is not done twice.
    if (!CloseByButton(m_pCloseBtn, kKind, hidden)) return;
    if (!hidden) ShowWindow(1, 0);
    const KPlayerFace owner = Owner();
    if (!owner) return;
    if (owner.GetPlayerStateId() == EPS_IBService)
        owner.C2SIBUseResult(10, 10);
    else if (owner.GetPlayerStateId() == EPS_Talk)
        owner.ToggleNpcFuncView(2, 5, 0);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnCancel")
}
