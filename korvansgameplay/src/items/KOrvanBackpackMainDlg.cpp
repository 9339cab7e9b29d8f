/*
 * Runs the main backpack window: a grid of item icons for the current tab, money and count texts,
 * sort and drop buttons, and the separate windows of pages taken out of the tab row. m_bInsidePage
 * tells for a page whether it is a tab here or a window of its own, and m_nSwitchPage is the page
 * in the grid. Items are addressed by a real index over the whole backpack, page times
 * kSlotsPerPage plus slot; icon events carry only the slot, and OnCommand and QueryTipData add the
 * page part. FullPageRefresh must switch the page first, because the icons and texts rebuilt after
 * it read m_nSwitchPage. Drawing goes through a cached picture, so the refresh methods end by
 * marking the window dirty.
 */
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/DialogCacheDraw.h"
#include "items/BackpackPageSupport.h"

#include <algorithm>

#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemChatLink.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupMenuData.h"
#include "character/ItemFunctionManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackMainDlg, KDialogBase, 0)

const uint16_t KOrvanBackpackMainDlg::kKind = eDialog_BackpackMainDlg;

namespace BackpackMainDlgDetail {

// Positions count from the window's own top left corner, so they serve both for child windows and
// for drawing into the cache.
constexpr int32_t kIconX = 36, kIconY = 117, kIconStep = 39, kIconColumns = 5;
constexpr int32_t kTabX = 27, kTabStep = 52, kTabFrontY = 86, kTabRowStep = 24, kTabBackY = 62;
constexpr int32_t kTabPicWidth = 49, kTabPicHeight = 21;
// kMoneyRight is a right edge and kCountCentre a centre line: RenderCachedFace takes the whole
// text width off the first and half of it off the second.
constexpr int32_t kMoneyRight = 178, kGoldY = 312, kSilverY = 285, kCountCentre = 209, kCountY = 285;
// Children lying between the tabs and the drop button while the upgrade switch is off; InitWindow
// has to step over them to stay in line with the layout.
constexpr int32_t kUpgradeChildren = 4;
constexpr uint8_t kAltKey = 0x10;
// An event sits in the low 16 bits of OnCommand's command word and a sub command in the high 16. A
// left click on an icon is thus 0x00070001: sub 7, event 1.
constexpr int32_t kEventLClick = 1, kEventRClick = 2, kEventDBClick = 3, kEventMenu = 6, kEventLink = 51;
constexpr int32_t kSubUseSelf = 7, kSubUseLink = 8, kSubPackPageBtn = 18;
constexpr int32_t kDebugLines = 12, kDebugLineStep = 14;

// Position in the array is the picture index handed to SetPic, so the order matters and both
// tables need four entries.
const char16_t* const kNormalTabPics[4] = {u"NPACK.PACK020", u"NPACK.PACK020P", u"NPACK.PACK020D", u"NPACK.PACK020L"};
const char16_t* const kMallTabPics[4] = {u"NPACK.PACK021", u"NPACK.PACK021P", u"NPACK.PACK021D", u"NPACK.PACK021L"};

// Asks Exists before Instance, so a call made while there is no manager gives null, which the
// callers check for.
KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

KOrvansWindowManager* GameWindows() {
    return KOrvansWindowManager::Exists() ? KOrvansWindowManager::Instance() : nullptr;
}

// A dialog that cannot be found counts as not shown, and so does any dialog while the window
// manager is absent.
bool DialogShown(uint16_t kind) {
    KWindowManager* windows = Windows();
    KDialogBase* dialog = windows ? windows->GetDialog(kind) : nullptr;
    return dialog && !dialog->IsHidden();
}

// GetItemData reports success with 0. Id 0, a missing manager and a failed lookup all come back as
// null, so one test is enough for the caller; a non-null result also proves that the item manager
// exists.
const SITEMATTR* AttrOf(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

bool CursorOver(KWindowBase* window, const KPoint& cursor) {
    return window && !window->IsHidden() && window->MouseCursorInWindow(cursor.x, cursor.y);
}

// Without an input manager the point is -1, -1, left of and above the screen origin.
KPoint Cursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

// The request carries the 64-bit object id as two 32-bit halves, low half first. The id
// 0x0000000100000002 goes out as 2 and then 1. Without a main player nothing is sent.
void ExtensionRequest(uint8_t page) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const uint64_t id = player.GetObjectID();
    CItemManager::C2SGetItemExtension(CItemManager::EIRA_Backpack, page, int32_t(uint32_t(id)),
                                      int32_t(uint32_t(id >> 32)), 0);
}

// The cast makes the argument match %lld whatever type int64_t is on the platform.
KBasicString Decimal(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}

}  // namespace BackpackMainDlgDetail

using namespace BackpackMainDlgDetail;

// ---- helpers ----

int32_t KOrvanBackpackMainDlg::MenuKind() {
    K_GUARD_BEGIN
    if (DialogShown(kShopKind)) return 2;
    // The shop is asked about first, so with shop and storage both open the kind is 2, not 1.
    if (DialogShown(kStorageKind)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanBackpackMainDlg::MenuKind")
}

// Returns the slot within the page, not a real index, or -1. The array must hold kSlotsPerPage
// entries; null ones are allowed, and hidden icons, which stand for empty slots, do not match.
int32_t KOrvanBackpackMainDlg::IconUnderCursor(const KPoint& cursor, KAcceleratePicture* const* icons) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kSlotsPerPage; ++i)
        if (icons[i] && !icons[i]->IsHidden() && icons[i]->MouseCursorInWindow(cursor.x, cursor.y)) return i;
    return -1;
    K_GUARD_END(u"KOrvanBackpackMainDlg::IconUnderCursor")
}

// The order matters: RefreshSwitchPage stores the new page, and the icons and the count text are
// then built from it. If it refuses the page, m_nSwitchPage keeps its value and the later steps
// simply rebuild the old page.
void KOrvanBackpackMainDlg::FullPageRefresh(int32_t page) {
    K_GUARD_BEGIN
    RefreshSwitchPage(page);
    RefreshDockPage();
    UpdateBackPackBtn();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanBackpackMainDlg::FullPageRefresh")
}

// ---- life ----

KOrvanBackpackMainDlg::KOrvanBackpackMainDlg() = default;

void KOrvanBackpackMainDlg::class_PropertiesSetup() {}

void KOrvanBackpackMainDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // InitWindow may stop early on a short layout. The null pointers set here are what the later
    // checks on tabs and icons rely on.
    std::fill(std::begin(m_pSwitchBtn), std::end(m_pSwitchBtn), nullptr);
    std::fill(std::begin(m_pItemIcon), std::end(m_pItemIcon), nullptr);
    K_GUARD_END(u"KOrvanBackpackMainDlg::Init")
}

// The menu data is made by InitWindow and belongs to this window, so it goes before the base class
// is torn down. IsDestroyed keeps an object that is already gone from being destroyed twice.
void KOrvanBackpackMainDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuItemData && !m_pMenuItemData->IsDestroyed()) m_pMenuItemData->Destroy();
    m_pMenuItemData = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanBackpackMainDlg::Destroy")
}

void KOrvanBackpackMainDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    int32_t at = 0;
    // Children are known by their order in the layout alone. Past the end the result is null, and
    // nextButton also gives null for a child of another type, though that child is used up. A
    // changed child order in the layout therefore needs the same change below.
    auto next = [&]() -> KWindowBase* { return at < n ? m_vecChild[at++] : nullptr; };
    auto nextButton = [&]() -> KButtonBase* { return dynamic_cast<KButtonBase*>(next()); };
    // complete: every child was found; the last child of a full layout
    // leaves no child unread, which is no missing child.
    auto finish = [&](bool complete = false) {
        if (!complete) BackpackPages::BadInput(u"Debug: KOrvanBackpackMainDlg::InitWindow() child missing");
        // This part runs for a short layout too, so the window still gets its tabs, docking and
        // menu data as far as the children reach. The menu data is made once and kept if the
        // window is set up again.
        RefreshSwitchPage(0);
        RefreshDockPage();
        if (!m_pMenuItemData) m_pMenuItemData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    };
    if (!(m_pCloseBtn = nextButton())) return finish();
    for (int32_t i = 0; i < kTabCount; ++i)
        if (!(m_pSwitchBtn[i] = nextButton())) return finish();
    // These children must be read even though they are only hidden, or the first of them would be
    // taken for the drop button. With the switch on, the drop button is expected right after the
    // tabs.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE))
        for (int32_t i = 0; i < kUpgradeChildren; ++i) {
            KWindowBase* spare = next();
            if (!spare) return finish();
            spare->ShowWindow(kHide, 0);
        }
    // Each page starts as a tab of this window. This has to stand before the refreshes in finish,
    // which read the flags to place tabs and page windows.
    std::fill(std::begin(m_bInsidePage), std::end(m_bInsidePage), 1);
    if (!(m_pDropBtn = nextButton())) return finish();
    m_pDropBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDropItem(); };
    if (!(m_pSortBtn = nextButton())) return finish();
    m_pSortBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSortItem(); };
    for (int32_t i = 0; i < kSlotsPerPage; ++i) {
        auto* icon = dynamic_cast<KAcceleratePicture*>(next());
        if (!icon) return finish();
        m_pItemIcon[i] = icon;
        // Slots fill row by row, five to a row. Slot 7 is column 2 of row 1: x = 36 + 39 * 2 =
        // 114, y = 117 + 39 * 1 = 156.
        icon->MoveTo(kIconX + kIconStep * (i % kIconColumns), kIconY + kIconStep * (i / kIconColumns), 0);
        icon->SetSubID(uint8_t(i));
    }
    // Any window type will do here, since RenderForbidBoard_Normal uses only its back picture.
    if (!(m_pForbidBoard = next())) return finish();
    if ((m_pHelpBtn = nextButton())) {
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        // A missing configuration counts as 0, which hides the help button just as any value other
        // than 1 or 2 does.
        const int32_t version = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        m_pHelpBtn->ShowWindow(version == 1 || version == 2 ? kShowFocus : kHide, 0);
    } else {
        return finish();
    }
    // The last child. It starts hidden, and when it is absent the setup is finished all the same,
    // with the missing child reported.
    if ((m_pLinkIBShopBtn = next())) {
        m_pLinkIBShopBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLinkIBShop(); };
        m_pLinkIBShopBtn->ShowWindow(kHide, 0);
    }
    finish(m_pLinkIBShopBtn != nullptr);
    K_GUARD_END(u"KOrvanBackpackMainDlg::InitWindow")
}

// ---- tabs ----

void KOrvanBackpackMainDlg::RefreshSwitchPage(int32_t page) {
    // Makes page the current tab or changes nothing if it is refused. The guide variant takes over
    // only when its switch is on, a configuration exists and the region number is above 2.
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO) && KSystemConfig::Exists() &&
        KSystemConfig::Instance()->m_nRegionNo > 2) {
        RefreshSwitchPage_CN(page);
        return;
    }
    CItemAreaMain* area = BackpackPages::MainBackpack();
    if (!area) return;
    const int32_t maxPage = area->GetMaxPage();
    // Two range tests follow each other: this one against the pages the backpack has, the next
    // against the tabs of this window. The second also stops page from reaching m_bInsidePage out
    // of bounds.
    if (page < 0 || page >= maxPage) {
        BackpackPages::BadInput(u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() byPageNow");
        return;
    }
    // A page standing as its own window cannot be the current tab, or its items would be shown in
    // two places.
    if (page >= kTabCount || !m_bInsidePage[page]) {
        BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() pBtn IsStandAlone");
        return;
    }
    // The 1 puts the chosen tab one pixel lower than its neighbours. LayOutTabs also stores the
    // page, so on false the old page stays current.
    if (!LayOutTabs(page, maxPage, 1)) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool upgrade = CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE);
    // n is the first tab that gets the mall look. With five pages, two of them counted by
    // GetIBBackpackPageNum, the upgrade switch gives n = 3, so tabs 3 and 4 qualify; with the
    // switch off n = 4 and only the last page does. Without a player the look is never given.
    const int32_t n = upgrade ? maxPage - (player ? player.GetIBBackpackPageNum() : 0) : maxPage - 1;
    for (int32_t i = 0; i < kTabCount; ++i) {
        const bool mall = upgrade ? (i >= n && player && player.IsEnalbeIBBackpack())
                                  : (i == n && player && player.GetGameFunctionFlag(5, 18));
        SetTabLook(m_pSwitchBtn[i], i + 1, mall);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshSwitchPage")
}

// The caller must have checked that page lies within the tabs, since it is used as an index
// untested. A null tab ends the work with false before m_nSwitchPage is touched, though tabs ahead
// of it may have been moved already.
bool KOrvanBackpackMainDlg::LayOutTabs(int32_t page, int32_t maxPage, int32_t pressedDrop) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kTabCount; ++i) {
        KButtonBase* tab = m_pSwitchBtn[i];
        if (!tab) {
            BackpackPages::DebugText(u"KOrvanBackpackMainDlg::RefreshSwitchPage() pBtn 2");
            return false;
        }
        // Four tabs make a row and later rows lie higher, behind the front one. Tab 5 goes to x =
        // 27 + 52 * 1 = 79 and y = 86 - 24 * 1 = 62. Tabs of pages standing alone are not placed
        // in this step.
        if (m_bInsidePage[i])
            tab->MoveTo(kTabX + kTabStep * (i % 4), kTabFrontY - kTabRowStep * (i / 4) + (i == page ? pressedDrop : 0),
                        0);
    }
    // A page from the second row brings that row to the front and sends the first four tabs back.
    // For page 5, tab 5 goes to y = 87, tab 4 to 86 and tabs 0 to 3 to 62. The x values set above
    // are kept. The first loop has proved the tabs non-null, so no test is repeated.
    if (page >= 4) {
        for (int32_t i = 4; i < kTabCount; ++i)
            m_pSwitchBtn[i]->MoveTo(m_pSwitchBtn[i]->m_nX, kTabFrontY + (i == page ? pressedDrop : 0), 0);
        for (int32_t i = 0; i < 4; ++i) m_pSwitchBtn[i]->MoveTo(m_pSwitchBtn[i]->m_nX, kTabBackY, 0);
    }
    // Tabs beyond the backpack's pages and tabs of pages standing alone are hidden and disabled as
    // well, and TabTipText later reads that button state.
    for (int32_t i = 0; i < kTabCount; ++i) {
        KButtonBase* tab = m_pSwitchBtn[i];
        if (i < maxPage && m_bInsidePage[i]) {
            tab->ShowWindow(kShowFocus, 0);
            tab->SetButtonDefaultState(kBtnNormal);
        } else {
            tab->ShowWindow(kHide, 0);
            tab->SetButtonDefaultState(kBtnDisabled);
        }
    }
    // Must follow the loop, which sets the shown tabs to normal and would undo the pressed state.
    m_pSwitchBtn[page]->SetButtonDefaultState(kBtnPressed);
    m_nSwitchPage = page;
    return true;
    K_GUARD_END(u"KOrvanBackpackMainDlg::LayOutTabs")
}

// Gives a tab its caption, pictures and cut-out. It touches neither position nor button state, so
// it can run after LayOutTabs without disturbing the pressed tab.
void KOrvanBackpackMainDlg::SetTabLook(KButtonBase* tab, int32_t number, bool mall) {
    K_GUARD_BEGIN
    KBasicString caption;
    // The padding makes each caption five characters wide: 7 becomes four spaces and a digit, 10
    // three spaces and two digits. A mall tab keeps the empty caption, which also wipes a number
    // left from an earlier look.
    if (!mall) caption.sprintf(number < 10 ? u"    %d" : u"   %d", number);
    tab->GetStaticText(0);  // made when the layout gave none
    tab->SetStaticText(caption, 0);
    tab->SetStaticTextPos(6, mall ? 5 : 4, 0);
    const char16_t* const* pics = mall ? kMallTabPics : kNormalTabPics;
    for (int32_t s = 0; s < 4; ++s) {
        tab->SetPic(s, KBasicString(pics[s]));
        // The tile may be absent. Where it exists, each of the four pictures is cut to its top
        // left 49 by 21 pixels.
        if (tab->m_pSpellTile) {
            tab->m_pSpellTile->CutPicX(s, 0.0f);
            tab->m_pSpellTile->CutPicY(s, 0.0f);
            tab->m_pSpellTile->CutPicWidth(s, float(kTabPicWidth));
            tab->m_pSpellTile->CutPicHeight(s, float(kTabPicHeight));
        }
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetTabLook")
}

// ---- docking ----

KDialogBase* KOrvanBackpackMainDlg::GetItemSubDlg(int32_t page) {
    // Page windows have dialog kinds in one unbroken run, so page 2 is found under kFirstPageKind
    // + 2. The kinds must stay in that order. A bad page number, a missing manager or an unknown
    // dialog gives null.
    K_GUARD_BEGIN
    if (page < 0 || page >= kPageWindowCount) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::GetItemSubDlg() nPageID");
        return nullptr;
    }
    KWindowManager* windows = Windows();
    return windows ? windows->GetDialog(uint16_t(kFirstPageKind + page)) : nullptr;
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetItemSubDlg")
}

// The cast crosses from the dialog class to the page interface, so null means either that there is
// no window or that the dialog does not offer this interface.
IBackpackPageWindow* KOrvanBackpackMainDlg::GetItemSubPage(int32_t page) {
    K_GUARD_BEGIN
    return dynamic_cast<IBackpackPageWindow*>(GetItemSubDlg(page));
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetItemSubPage")
}

// A bad page number gives 0, the same answer as for a page standing alone.
int32_t KOrvanBackpackMainDlg::IsInsidePage(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kTabCount) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::IsInsidePage() nPageID");
        return 0;
    }
    return m_bInsidePage[page];
    K_GUARD_END(u"KOrvanBackpackMainDlg::IsInsidePage")
}

// Changes the flag only. Tabs and page windows follow at the next refresh, which is why
// HideItemPage runs FullPageRefresh straight after it.
void KOrvanBackpackMainDlg::SetInsidePage(int32_t page, int32_t inside) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kTabCount) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::SetInsidePage() nPageID");
        return;
    }
    m_bInsidePage[page] = inside;
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetInsidePage")
}

void KOrvanBackpackMainDlg::RefreshDockPage() {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        RefreshDockPage_CN();
        return;
    }
    DockPageWindows(BackpackPages::MainBackpack());
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshDockPage")
}

// Works in two passes: the first hides the page windows and makes sure they exist, the second
// shows those of pages that stand alone.
void KOrvanBackpackMainDlg::DockPageWindows(CItemAreaMain* area) {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kTabCount; ++p) {
        KDialogBase* window = GetItemSubDlg(p);
        // A missing page window ends the docking there: what was hidden
        // stays hidden and this window's own picture is left as it is.
        if (!window) {
            BackpackPages::DebugText(u"KOrvanBackpackMainDlg::RefreshDockPage() pPage");
            return;
        }
        window->ShowWindow(kHide, 0);
    }
    // No backpack counts as no pages, so the second pass leaves all page windows hidden.
    const int32_t maxPage = area ? area->GetMaxPage() : 0;
    for (int32_t p = 0; p < kTabCount; ++p) {
        KDialogBase* window = GetItemSubDlg(p);
        if (!window) return;
        // A page window shows only if its page is not a tab and the backpack really has that page.
        // This is the reverse of the test LayOutTabs makes for a tab, so a page never appears as
        // both.
        window->ShowWindow(!m_bInsidePage[p] && p < maxPage ? kShowFocus : kHide, 0);
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::DockPageWindows")
}

// The docking flags are left alone, so RefreshDockPage brings the same page windows back when the
// backpack is shown again.
void KOrvanBackpackMainDlg::HidePageWindows() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kTabCount; ++p)
        if (KDialogBase* window = GetItemSubDlg(p)) window->ShowWindow(kHide, 0);
    K_GUARD_END(u"KOrvanBackpackMainDlg::HidePageWindows")
}

// Takes a page back into the tab row. The flag is set first, since the full refresh reads it to
// show the tab and hide the page's own window. The current page stays the same; the returned page
// is not switched to.
void KOrvanBackpackMainDlg::HideItemPage(int32_t page) {
    K_GUARD_BEGIN
    const uint8_t p = uint8_t(page);
    if (p >= kTabCount) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::HideItemPage() byPage");
        return;
    }
    SetInsidePage(p, 1);
    FullPageRefresh(m_nSwitchPage);
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::HideItemPage")
}

// Page windows that the backpack has come to lie over become tabs again. Each round asks for the
// window anew, because HideItemPage refreshes all docking and may change what is shown.
void KOrvanBackpackMainDlg::HideItemPage_MoveOverlap() {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    for (int32_t p = 0; p < kTabCount; ++p) {
        KDialogBase* window = GetItemSubDlg(p);
        if (!window || window->IsHidden()) continue;
        if (BackpackPages::PageOverlapsHost(this, window)) HideItemPage(p);
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::HideItemPage_MoveOverlap")
}

// Picks the lowest page that is still a tab, or -1 when all stand alone. The caller has to handle
// -1, since it is no valid page for RefreshSwitchPage.
int32_t KOrvanBackpackMainDlg::AutoGenerateSwitchPage() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kTabCount; ++p)
        if (m_bInsidePage[p]) return p;
    BackpackPages::DebugText(u"KOrvanBackpackMainDlg::AutoGenerateSwitchPage() NotFound");
    return -1;
    K_GUARD_END(u"KOrvanBackpackMainDlg::AutoGenerateSwitchPage")
}

int32_t KOrvanBackpackMainDlg::GetInsideBoardCount() {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) return GetInsideBoardCount_CN();
    CItemAreaMain* area = BackpackPages::MainBackpack();
    const int32_t maxPage = area ? area->GetMaxPage() : 0;
    int32_t count = 0;
    // The page limit is needed because InitWindow sets the flag for each tab, also for those the
    // backpack has no page for. With three pages and page 1 standing alone the count is 2.
    for (int32_t p = 0; p < kTabCount && p < maxPage; ++p) count += m_bInsidePage[p] ? 1 : 0;
    return count;
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetInsideBoardCount")
}

// Page 0 is opened only after the loop: by then it is a tab again, so RefreshSwitchPage does not
// refuse it as standing alone.
void KOrvanBackpackMainDlg::ReceiveAllAlonePage() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kTabCount; ++p)
        if (!m_bInsidePage[p]) HideItemPage(p);
    FullPageRefresh(0);
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::ReceiveAllAlonePage")
}

// m_bMoving is read before the base handler, which may end the move and clear it.
int KOrvanBackpackMainDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t moved = m_bMoving;
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    if (moved) {
        // Page windows are taken back first, so that the tab refresh after it sees the final
        // docking flags.
        HideItemPage_MoveOverlap();
        RefreshSwitchPage(m_nSwitchPage);
    }
    return result;
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnLButtonUp")
}

// A right button release on the window also ends the mouse select mode, after the base handler has
// dealt with the event.
int KOrvanBackpackMainDlg::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnRButtonUp(origin, cursor);
    if (KOrvansWindowManager* game = GameWindows()) game->CancelMouseSelectItemMode(0);
    return result;
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnRButtonUp")
}

// ---- icons, selection, sort ----

void KOrvanBackpackMainDlg::UpdateBackPackBtn() {
    // The selection is dropped before the icons are rebuilt, because after a change in the
    // backpack the old real index may name another item. SetSelectRealIndex clears the marks and
    // disables this window's drop button; SetDropBtnState does the same for the page windows.
    K_GUARD_BEGIN
    m_nSelectRealIndex = -1;
    SetSelectRealIndex();
    SetDropBtnState(kBtnDisabled);
    UpdateBackPackBtn_InsidePage();
    for (int32_t p = 0; p < kTabCount; ++p)
        if (IBackpackPageWindow* page = GetItemSubPage(p)) page->UpdateBackPackBtn();
    SetDragTargetPage(0, 0);
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::UpdateBackPackBtn")
}

// Hiding is what marks a slot as empty: selection and cursor tests skip hidden icons. Clearing the
// data as well keeps an old item from staying behind in a slot that is filled again later.
void KOrvanBackpackMainDlg::ClearPageIcons() {
    K_GUARD_BEGIN
    for (KAcceleratePicture* icon : m_pItemIcon)
        if (icon) {
            icon->ClearData();
            icon->ShowWindow(kHide, 0);
        }
    K_GUARD_END(u"KOrvanBackpackMainDlg::ClearPageIcons")
}

// Empties the whole grid first and then shows only what it finds, so slots skipped below are blank
// instead of holding the item of the last page.
void KOrvanBackpackMainDlg::UpdateBackPackBtn_InsidePage() {
    K_GUARD_BEGIN
    ClearPageIcons();
    CItemAreaMain* area = BackpackPages::MainBackpack();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (area) {
        const int32_t first = m_nSwitchPage * kSlotsPerPage;
        int32_t end = first + kSlotsPerPage;
        const int32_t last = area->GetLastUnemptyIndex();
        // Stops at the last filled slot of the backpack. With S slots per page and page 1, first
        // is S: a last filled index of S + 2 gives end = S + 3 and three slots are looked at,
        // while one below S gives end = first and the loop does not run.
        if (last < first) end = first;
        else end = std::min(end, last + 1);
        for (int32_t g = first; g < end; ++g) {
            CCompItemData* item = nullptr;
            // Empty slots among filled ones are normal, so they are passed over without a report.
            if (area->GetItemByIdx(g, item) != CItemAreaMain::kFound || !item) continue;
            KAcceleratePicture* icon = m_pItemIcon[g - first];
            // One bad slot (no attribute record, more lent than held) must
            // not hide the rest of the page nor keep the sort button stale.
            const SITEMATTR* attr = AttrOf(item->GetItemID());
            if (!attr) {
                BackpackPages::BadInput(u"Debug: KOrvanBackpackMainDlg::UpdateBackPackBtn() GetItemData");
                continue;
            }
            // The part of this stack lent to a drag, asked for by item id and real index, so two
            // stacks of the same item are counted apart.
            const int32_t lent = GetDragCount(item->GetItemID(), g);
            const int32_t count = item->GetCount();
            if (lent > count) {
                BackpackPages::BadInput(u"KOrvanBackpackMainDlg::UpdateBackPackBtn() Pre-Decrease Counting Error");
                continue;
            }
            // A stack of 20 with 5 lent shows 15. With all 20 lent the icon stays hidden, so the
            // slot looks empty during the drag.
            if (lent == count || !icon) continue;
            icon->SetInitData(kDragPackItem, item->GetItemID(), item->GetMergeID(), uint8_t(g), attr->strIconName);
            icon->SetShowCount(uint16_t(count - lent));
            icon->ShowWindow(kShowFocus, 0);
            // The item manager needs no Exists test here: AttrOf gave a record above, and it does
            // so only when the manager exists.
            icon->SetEquipPicShowType(CItemManager::Instance()->GetEquipPicShowType(item));
            // A negative index means no payment entry. The mark is set only if the index is valid,
            // the player is there and the entry can be found.
            icon->m_bPaymentUnbind =
                item->nPaymentUnbindIdx >= 0 && player && player.GetPaymentUnbindData(item->nPaymentUnbindIdx) ? 1 : 0;
        }
    }
    // Runs without a backpack too, so the sort button follows the player's state in any case.
    RefreshSortBtn_InsidePage();
    K_GUARD_END(u"KOrvanBackpackMainDlg::UpdateBackPackBtn_InsidePage")
}

// Swallows one refresh after a sort. OnSortItem leaves the wait at 1 and m_bCanSort at 0; the
// first call here only clears the wait, so the button stays disabled, and the second sets
// m_bCanSort to 1 and applies the state.
void KOrvanBackpackMainDlg::ApplySortRefresh(int32_t state) {
    K_GUARD_BEGIN
    if (m_bSortWait) {
        m_bSortWait = 0;
        return;
    }
    m_bCanSort = 1;
    if (m_pSortBtn) m_pSortBtn->SetButtonDefaultState(state);
    K_GUARD_END(u"KOrvanBackpackMainDlg::ApplySortRefresh")
}

void KOrvanBackpackMainDlg::RefreshSortBtn_InsidePage() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    int32_t state = kBtnNormal;
    // Sorting needs a player, no blocking state, no attached dialog and no gathering.
    // ApplySortRefresh may set m_bCanSort even while the state is disabled; OnSortItem therefore
    // tests the button as well.
    if (!player || BackpackPages::NonStateBlocked() || !m_bNoAttachDialog) state = kBtnDisabled;
    else if (player.GetPlayerStateId() == EPS_Gather) state = kBtnDisabled;
    ApplySortRefresh(state);
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshSortBtn_InsidePage")
}

void KOrvanBackpackMainDlg::RefreshSortBtn() {
    K_GUARD_BEGIN
    RefreshSortBtn_InsidePage();
    for (int32_t p = 0; p < kTabCount; ++p)
        if (IBackpackPageWindow* page = GetItemSubPage(p)) page->RefreshSortBtn();
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshSortBtn")
}

// Takes no index: the caller writes m_nSelectRealIndex first, and this carries it to the icons
// here and to the visible page windows. One shared index is what keeps the selection single across
// all of them.
void KOrvanBackpackMainDlg::SetSelectRealIndex() {
    K_GUARD_BEGIN
    RefreshSelectIcon_InsidePage();
    for (int32_t p = 0; p < kTabCount; ++p) {
        KDialogBase* window = GetItemSubDlg(p);
        if (window && !window->IsHidden())
            if (auto* page = dynamic_cast<IBackpackPageWindow*>(window)) page->RefreshSelectIcon();
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetSelectRealIndex")
}

void KOrvanBackpackMainDlg::RefreshSelectIcon_InsidePage() {
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackPages::MainBackpack();
    const int32_t total = area ? area->GetTotalSize() : 0;
    // -1 is valid and means nothing is selected. Without a backpack the total is 0, so -1 still
    // passes and clears the marks, while any real index is refused.
    if (m_nSelectRealIndex < -1 || m_nSelectRealIndex >= total) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::RefreshSelectIcon() GetSelectRealIndex");
        return;
    }
    // Disabled first and enabled again in MarkSelectedIcons only when the selected item is on this
    // page, so a selection in a page window leaves this button off.
    if (m_pDropBtn) m_pDropBtn->SetButtonDefaultState(kBtnDisabled);
    if (BackpackPages::NonStateBlocked() || !MarkSelectedIcons()) return;
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshSelectIcon_InsidePage")
}

// Returns false at the first missing icon, and the caller then does not mark the window dirty.
bool KOrvanBackpackMainDlg::MarkSelectedIcons() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kSlotsPerPage; ++i) {
        KAcceleratePicture* icon = m_pItemIcon[i];
        if (!icon) {
            BackpackPages::DebugText(u"KOrvanBackpackMainDlg::RefreshSelectIcon() pIcon");
            return false;
        }
        if (icon->IsHidden()) continue;
        // The slot is turned into a real index before the comparison. With S slots per page, slot
        // 3 on page 1 stands for S + 3. Hidden icons were passed over above, so selecting an empty
        // slot does not enable the drop button.
        const bool selected = i + m_nSwitchPage * kSlotsPerPage == m_nSelectRealIndex;
        icon->SetSelected(selected ? 1 : 0);
        if (selected && m_pDropBtn) m_pDropBtn->SetButtonDefaultState(kBtnNormal);
    }
    return true;
    K_GUARD_END(u"KOrvanBackpackMainDlg::MarkSelectedIcons")
}

// A missing page window ends only the loop; this window's own sort button is still set after it.
void KOrvanBackpackMainDlg::SetSortBtnState(int32_t state) {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kTabCount; ++p) {
        IBackpackPageWindow* page = GetItemSubPage(p);
        if (!page) {
            BackpackPages::DebugText(u"KOrvanBackpackMainDlg::SetSortBtnState() pPage");
            break;
        }
        if (KButtonBase* sort = page->GetPageSortBtn()) sort->SetButtonDefaultState(state);
    }
    if (m_pSortBtn) m_pSortBtn->SetButtonDefaultState(state);
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetSortBtnState")
}

// Sets the page windows' drop buttons only. This window's own one is driven by
// RefreshSelectIcon_InsidePage, so callers pair this with SetSelectRealIndex.
void KOrvanBackpackMainDlg::SetDropBtnState(int32_t state) {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kTabCount; ++p) {
        IBackpackPageWindow* page = GetItemSubPage(p);
        if (!page) {
            BackpackPages::DebugText(u"KOrvanBackpackMainDlg::SetDropBtnState() pPage");
            return;
        }
        if (KButtonBase* drop = page->GetPageDropBtn()) drop->SetButtonDefaultState(state);
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetDropBtnState")
}

// The flag is stored the other way round: 1 means no dialog is attached and sorting is allowed.
// Setting the buttons alone would not last, since the next sort refresh works out the state again
// and reads the flag.
void KOrvanBackpackMainDlg::SetAttachDialog(int32_t attach) {
    K_GUARD_BEGIN
    m_bNoAttachDialog = attach ? 0 : 1;
    SetSortBtnState(attach ? kBtnDisabled : kBtnNormal);
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetAttachDialog")
}

// The tests run from the button to the page. Only a forbidden page gives the player a message; the
// others write debug text, as the button already shows that sorting is off.
void KOrvanBackpackMainDlg::OnSortItem() {
    K_GUARD_BEGIN
    if (m_pSortBtn && m_pSortBtn->m_nButtonState == kBtnDisabled) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. Button Disabled");
        return;
    }
    if (!m_bNoAttachDialog) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. System Forbidden");
        return;
    }
    if (!m_bCanSort) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. Needn't Sort");
        return;
    }
    if (BackpackPages::NonStateBlocked()) {
        BackpackPages::DebugText(u"Debug: OnSortItem() NonStateBlock");
        return;
    }
    if (BackpackPages::PackForbidden(m_nSwitchPage)) {
        BackpackPages::ShowMessage(kForbiddenPageMessage);
        return;
    }
    // The request goes out before anything changes: a sort the player's
    // state refuses leaves the button, the wait and the selection as they
    // were. With nothing to sort no request is made and the cycle runs as
    // for a sent sort.
    CItemAreaMain* area = BackpackPages::MainBackpack();
    const bool hasItems = area && area->GetItemSaved() > 0;
    // Any result other than 0 means the request was not accepted.
    if (hasItems && KPlayerFace::MainPlayer().C2SSortPackItem(uint8_t(m_nSwitchPage)) != 0) return;
    m_bCanSort = 0;
    SetSortBtnState(kBtnDisabled);
    m_bSortWait = 1;
    // A sort moves items, so the old real index could name another one. With nothing to sort there
    // is no such change and the selection may stay.
    if (hasItems) {
        m_nSelectRealIndex = -1;
        SetSelectRealIndex();
        SetDropBtnState(kBtnDisabled);
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSortItem")
}

// The disabled state is tested here because the handler can be reached without regard to how the
// button looks.
void KOrvanBackpackMainDlg::OnDropItem() {
    K_GUARD_BEGIN
    if (m_pDropBtn && m_pDropBtn->m_nButtonState == kBtnDisabled) return;
    if (BackpackPages::NonStateBlocked()) {
        BackpackPages::DebugText(u"Debug: OnDropItem() NonStateBlock");
        return;
    }
    if (BackpackPages::PackForbidden(m_nSwitchPage)) {
        BackpackPages::ShowMessage(kForbiddenPageMessage);
        return;
    }
    // The drop button is enabled only while the selected item lies on the current page, so the
    // forbidden test on m_nSwitchPage covers this index.
    OnDropItem4Real(m_nSelectRealIndex);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnDropItem")
}

// ---- texts and drawing ----

void KOrvanBackpackMainDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    BuildRenderStrings(KPlayerFace::MainPlayer().Get());
    K_GUARD_END(u"KOrvanBackpackMainDlg::UpdateRenderString")
}

// Builds the texts for the given player instead of looking one up. Without a player or a backpack
// the old texts stay as they are.
void KOrvanBackpackMainDlg::BuildRenderStrings(KPlayerBase* owner) {
    K_GUARD_BEGIN
    const KPlayerFace player(owner);
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    if (!area) return;
    m_strGold = Decimal(player.GetGold());
    m_strSilver = Decimal(player.GetSilver());
    // Counts the current page only, as filled slots over the slots it can hold, for example 12/20.
    // It has to be rebuilt on each page switch, which FullPageRefresh does.
    m_strItemCount.sprintf(u"%d/%d", area->GetItemSavedByPage(m_nSwitchPage), area->GetMaxAreaByPage(m_nSwitchPage));
    for (int32_t p = 0; p < kTabCount; ++p) {
        KDialogBase* window = GetItemSubDlg(p);
        if (window && !window->IsHidden())
            if (auto* page = dynamic_cast<IBackpackPageWindow*>(window)) page->UpdateRenderString();
    }
    MarkDirty();
    K_GUARD_END(u"KOrvanBackpackMainDlg::BuildRenderStrings")
}

// all is false while the page's data is not loaded. Then only the close, tab, sort and drop
// buttons are drawn, and the item icons are left out.
void KOrvanBackpackMainDlg::RenderVisibleChildren(const KPoint& origin, int32_t mode, bool all) {
    K_GUARD_BEGIN
    if (all) {
        RenderChilds(origin, mode);
        return;
    }
    auto draw = [&](KWindowBase* child) {
        if (child && !child->IsHidden()) child->RenderWindow(origin, mode);
    };
    draw(m_pCloseBtn);
    for (KButtonBase* tab : m_pSwitchBtn) draw(tab);
    draw(m_pSortBtn);
    draw(m_pDropBtn);
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderVisibleChildren")
}

// at is the window's corner in the space being drawn to: 0, 0 in the cache pass and the screen
// position in the live one. The colours list alpha first.
void KOrvanBackpackMainDlg::RenderForbidBoard_Normal(const KPoint& at) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    KColor white{255, 255, 255, 255};
    if (m_pForbidBoard)
        m_pForbidBoard->DrawCacheBackPic(0, float(at.x), float(at.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    const KColor black{255, 0, 0, 0};
    const KColor red{255, 255, 0, 0};
    g_KRenderInterface->SetTextColorOutline(&black);
    KBasicString text;
    if (CStringInfoManager::Exists()) {
        CStringInfoManager::Instance()->GetStringInfoData(kForbidText1, text);
        g_KRenderInterface->DrawText(at.x + 80, at.y + 120, text.c_str(), &red, int32_t(eTextEffect_Outline), 0, 26);
        // The string is emptied so that a failed second lookup does not draw the first text again.
        text = KBasicString();
        CStringInfoManager::Instance()->GetStringInfoData(kForbidText2, text);
        g_KRenderInterface->DrawText(at.x + 70, at.y + 150, text.c_str(), &red, int32_t(eTextEffect_Outline), 0, 26);
    }
    g_KRenderInterface->SetTextColorOutline(&black);
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderForbidBoard_Normal")
}

// flag is 1 for the cache pass and 0 for the live one. Only the guide board takes it; the plain
// board is drawn the same way in both.
void KOrvanBackpackMainDlg::RenderForbidBoard(const KPoint& at, int32_t flag) {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO))
        RenderForbidBoard_IBGuide(at, flag);
    else if (BackpackPages::PackForbidden(m_nSwitchPage))
        RenderForbidBoard_Normal(at);
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderForbidBoard")
}

// Rebuilds the cached picture if it is no longer valid and then draws it at abs. backpackFace set
// to false gives the tutorial form, whose cache holds background and texts but no children and no
// board.
void KOrvanBackpackMainDlg::RenderCachedFace(const KPoint& abs, uint8_t alpha, bool backpackFace, bool loaded) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const KColor windowColor{alpha, 255, 255, 255};
    // Between StartCache and EndCache everything is placed from 0, 0, since the picture is moved
    // to its screen position only when it is drawn. Without a renderer the texts are left out, but
    // the cache is still closed.
    if (!m_bCacheValid) {
        StartCache();
        KColor backColor = windowColor;
        DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &backColor, 1, -1, 1);
        RenderStaticText(KPoint{0, 0}, 1, 0, 0);
        if (renderer) {
            // The backpack's money texts take their amount's colour as it
            // is, its own alpha included (the count text takes the window's);
            // the tutorial form's take the window's alpha.
            KColor gold = GetMoneyAmountDifferColor(m_strGold);
            KColor silver = GetMoneyAmountDifferColor(m_strSilver);
            if (!backpackFace) gold.a = silver.a = alpha;
            // Measured with the same size, 14, as the drawing below, or the alignment would drift.
            // A gold text 50 wide starts at 178 - 50 = 128; a count text 40 wide starts at 209 -
            // 20 = 189.
            const int32_t goldWidth = int32_t(renderer->CalcTextWidth(m_strGold.c_str(), 14, 0));
            const int32_t silverWidth = int32_t(renderer->CalcTextWidth(m_strSilver.c_str(), 14, 0));
            const int32_t countWidth = int32_t(renderer->CalcTextWidth(m_strItemCount.c_str(), 14, 0));
            renderer->DrawText(kMoneyRight - goldWidth, kGoldY, m_strGold.c_str(), &gold, 0, 0, 14);
            renderer->DrawText(kMoneyRight - silverWidth, kSilverY, m_strSilver.c_str(), &silver, 0, 0, 14);
            renderer->DrawText(kCountCentre - countWidth / 2, kCountY, m_strItemCount.c_str(), &windowColor, 0, 0, 14);
        }
        // The backpack's children and board go into the cache as well; the
        // frame draws them again over the cached picture.
        if (backpackFace) {
            RenderVisibleChildren(KPoint{0, 0}, 1, loaded);
            RenderForbidBoard(KPoint{0, 0}, 1);
        }
        EndCache();
    }
    // The flag is read again after the rebuild: without a valid cache and a texture nothing is
    // drawn.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderCachedFace")
}

// Ends the drag target only if it is the current page and the cursor has left this window. A
// target on another page is not touched.
void KOrvanBackpackMainDlg::DropDragTargetOutside() {
    K_GUARD_BEGIN
    if (m_nDragTargetPage != m_nSwitchPage) return;
    const KPoint cursor = Cursor();
    if (!MouseCursorInWindow(cursor.x, cursor.y)) SetDragTargetPage(0, 0);
    K_GUARD_END(u"KOrvanBackpackMainDlg::DropDragTargetOutside")
}

// Draws from back to front: cached face, live children, drag target, forbidden board. The later
// steps cover the earlier ones, so the board also lies over the item icons.
void KOrvanBackpackMainDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    CItemAreaMain* area = BackpackPages::MainBackpack();
    // Handed to both the cache pass and the live pass, so both draw the same set of children.
    const bool loaded = area && area->IsLoadedPageData(m_nSwitchPage);
    RenderCachedFace(abs, alpha, true, loaded);
    RenderVisibleChildren(abs, mode, loaded);
    RenderDragTargetPage(abs);
    // The frame's pass is no cache pass: a forbidden page's plain board is
    // drawn again over the cached picture, while the guide board over a page
    // not open lies in the cache only and only its guide button is drawn
    // live, as on the storage window and the page windows.
    RenderForbidBoard(abs, 0);
    DropDragTargetOutside();
    if (IsDebugOutputOn() && renderer) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // Dark grey as it is, opaque whatever the window's alpha.
        const KColor grey{255, 130, 130, 140};
        const int64_t values[kDebugLines] = {
            m_nSwitchPage,
            area ? area->IsLoadedPageData(m_nSwitchPage) : 0,
            BackpackPages::PackForbidden(m_nSwitchPage),
            player ? player.IsEnalbeIBBackpack() : 0,
            player ? player.IsEnalbeBonusIBBackpack() : 0,
            player ? player.IsEnalbePaymentIBBackpack() : 0,
            player ? player.GetIBBackpackGridNum() : 0,
            player ? player.GetIBBackpackPageNum() : 0,
            player ? player.GetIBBackpackUsedGridNum() : 0,
            player ? player.GetIBBackpackEmptyGridNum() : 0,
            player ? player.GetIBBackpackEmptyItemNum_AssignItemID() : 0,
            player ? player.GetBackpackGridNum_NoBattleIB() : 0};
        // Labels and values are paired by position, so a new line needs an entry at the same place
        // in both arrays and a larger kDebugLines.
        static const char16_t* const labels[kDebugLines] = {
            u"[DEBUG]Page=", u"[DEBUG]Loaded=", u"[DEBUG]Forbid=", u"[DEBUG]IBBackpack=", u"[DEBUG]BonusIB=",
            u"[DEBUG]PaymentIB=", u"[DEBUG]IBGrids=", u"[DEBUG]IBPages=", u"[DEBUG]IBUsed=", u"[DEBUG]IBEmpty=",
            u"[DEBUG]IBEmptyAssign=", u"[DEBUG]GridsNoBattleIB="};
        for (int32_t i = 0; i < kDebugLines; ++i) {
            KBasicString line;
            line.sprintf(u"%s%lld", labels[i], static_cast<long long>(values[i]));
            renderer->DrawText(abs.x + m_nWidth, abs.y + kDebugLineStep * i, line.c_str(), &grey, 0, 0, 14);
        }
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderWindow")
}

// Adds to out without clearing it, in the fixed order gold, silver, item count.
void KOrvanBackpackMainDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    out.PushBack(m_strGold);
    out.PushBack(m_strSilver);
    out.PushBack(m_strItemCount);
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetDrawnTexts")
}

// While the window is hidden neither the guide pause nor the base tick advances, so a pause goes
// on from where it stood when the window is shown again.
void KOrvanBackpackMainDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO) && m_bSeparateIBGuide) {
        // A frame time that is not a finite, non-negative number adds
        // nothing.
        if (elapsed > 0.0 && elapsed < 1.0e9) m_dIBGuideTime += elapsed;
        // The time is set back to zero together with the flag, so that the next pause starts from
        // the beginning.
        if (m_dIBGuideTime >= kIBGuidePauseSeconds) {
            m_dIBGuideTime = 0.0;
            m_bSeparateIBGuide = 0;
        }
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanBackpackMainDlg::TickWindow")
}

// Starts the pause that TickWindow ends after kIBGuidePauseSeconds. A call during a running pause
// starts it afresh.
void KOrvanBackpackMainDlg::EnableSeparateIBGuideTime() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) return;
    m_bSeparateIBGuide = 1;
    m_dIBGuideTime = 0.0;
    K_GUARD_END(u"KOrvanBackpackMainDlg::EnableSeparateIBGuideTime")
}

// ---- show and hide ----

int KOrvanBackpackMainDlg::OnShowWindow(int32_t shown) {
    // The base handler runs first and its result is passed on. Showing rebuilds icons, selection,
    // texts and docking, because the contents may have changed while the window was hidden; hiding
    // also closes the page windows and the calculator, which would otherwise stay open alone.
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvansWindowManager* game = GameWindows();
    if (shown) {
        if (game) game->PlayShowDlgSound(this);
        UpdateBackPackBtn();
        m_nSelectRealIndex = -1;
        SetSelectRealIndex();
        SetDropBtnState(kBtnDisabled);
        RefreshSortBtn();
        UpdateRenderString();
        RefreshDockPage();
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, kKind);
        MarkDirty();
        if (CItemAreaMain* area = BackpackPages::MainBackpack()) {
            // Only page 0 is asked for on opening; other pages are asked for when their tab is
            // clicked. The page data and the extension are tested apart, so either request may go
            // out without the other.
            if (!area->IsLoadedPageData(0)) KPlayerFace::MainPlayer().C2SUpdateBackpackPage(0);
            if (area->IsNeedReceiveDirty(0)) ExtensionRequest(0);
        }
    } else {
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(0, kKind);
        HidePageWindows();
        if (KWindowManager* windows = Windows()) windows->ShowDialog(kHide, kCalculatorKind, 0);
        if (game) game->CancelMouseSelectItemMode(0);
    }
    return result;
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnShowWindow")
}

// A disabled close button also blocks this way of closing. OnLeaveWindow is called by hand because
// the window vanishes while the cursor may still be over the button.
void KOrvanBackpackMainDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == kBtnDisabled) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    // Closing goes through the window manager; the window hides itself only when there is none.
    if (KWindowManager* windows = Windows()) windows->ShowDialog(kHide, kKind, 0);
    else ShowWindow(kHide, 0);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnCancel")
}

// The region decides which of two dialog kinds is looked up, both of the same class. The window is
// shown before the topic is set, and nothing happens if the dialog is missing.
void KOrvanBackpackMainDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    KWindowManager* windows = Windows();
    auto* help = windows ? windows->FindDialog<KOrvanHelpVirClass>(english ? kHelpExtendKind : kHelpKind) : nullptr;
    if (!help) return;
    help->ShowWindow(kShowFocus, 0);
    help->ShowExposition(kHelpTopic);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnOpenHelpDlg")
}

// ---- commands ----

void KOrvanBackpackMainDlg::UpdateMenuData(int32_t slot) {
    // Fills m_pMenuItemData for the given item, so it has to run before the menu is shown. Menu
    // class and kind must agree with those OnCommand sends when an entry is chosen.
    K_GUARD_BEGIN
    KOrvansWindowManager* game = GameWindows();
    if (!game || !m_pMenuItemData) return;
    SPopupMenuData request;
    request.m_nMenuClass = 1;
    request.m_dwItemMenuType = uint32_t(MenuKind());
    request.m_pMenuData = m_pMenuItemData;
    request.m_pOwner = this;
    request.m_nItemSlot = uint8_t(slot);
    game->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KOrvanBackpackMainDlg::UpdateMenuData")
}

// item is set back to null when the slot is not found, so nothing the lookup may have written is
// passed on. The result comes straight from the insertion.
int32_t KOrvanBackpackMainDlg::InsertHyperLink(int32_t realIndex) {
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackPages::MainBackpack();
    CCompItemData* item = nullptr;
    if (!area || area->GetItemByIdx(realIndex, item) != CItemAreaMain::kFound) item = nullptr;
    return ItemChatLink::InsertIntoFocusedInput(item);
    K_GUARD_END(u"KOrvanBackpackMainDlg::InsertHyperLink")
}

int KOrvanBackpackMainDlg::OnCommand(uint32_t command, intptr_t param) {
    // Splits the command word and sends the event on; the result is 1 in all cases that return.
    // The meaning of param depends on the event: a slot, a page, a link item or a pointer to a
    // menu entry.
    K_GUARD_BEGIN
    const int32_t event = int32_t(command & 0xFFFF);
    const int32_t sub = int32_t(command >> 16);
    CItemAreaMain* area = BackpackPages::MainBackpack();
    // Valid only for icon events, where param is a slot: slot 3 on page 2 gives 3 + 2 *
    // kSlotsPerPage. The other branches do not use it.
    const int32_t g = int32_t(param) + kSlotsPerPage * m_nSwitchPage;
    const bool onIcon = sub == kSubUseSelf;
    // The three clicks are refused on a forbidden page before anything is selected. Linking an
    // item into chat is not among them and still works there.
    if (onIcon && (event == kEventLClick || event == kEventRClick || event == kEventDBClick) && BackpackPages::PackForbidden(g / kSlotsPerPage)) {
        BackpackPages::ShowMessage(kForbiddenPageMessage);
        return 1;
    }
    switch (event) {
        case kEventLClick:
            if (onIcon) {
                m_nSelectRealIndex = g;
                SetSelectRealIndex();
                CCompItemData* item = nullptr;
                // The selection above is set for an empty slot too; the actions below need a real
                // item.
                if (area && area->GetItemByIdx(g, item) == CItemAreaMain::kFound && item) {
                    const uint8_t keys = CInputManager::Exists() ? CInputManager::Instance()->m_byInputState : 0;
                    // Alt with a click splits a stack, which takes at least two pieces. The calls
                    // after this run for the same click whether or not a split was started.
                    if ((keys & kAltKey) && item->GetCount() > 1) OnCutItem4Real(g);
                    OnGuildTip44Real(g);
                    OnSelectManualRepairItem(g);
                    OnSelectManualRepairHorseItem(g);
                    OnSelectIdentifyUndoItem(g);
                    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETSYS)) OnSelectPetHatchToolItem(g);
                }
            } else if (sub == kSubUseLink) {
                OnUseLinkItem4Real(int32_t(param));
            } else if (sub == kSubPackPageBtn) {
                const int32_t page = int32_t(param);
                if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
                    ClickPackPageBtn_CN(page);
                } else if (area && page >= 0 && page < area->GetMaxPage()) {
                    // The page is switched before its data is asked for, so the tab answers at
                    // once and is drawn without icons until the data is there.
                    FullPageRefresh(page);
                    if (!area->IsLoadedPageData(page)) KPlayerFace::MainPlayer().C2SUpdateBackpackPage(uint32_t(page));
                    if (area->IsNeedReceiveDirty(page)) ExtensionRequest(uint8_t(page));
                } else {
                    BackpackPages::BadInput(u"Debug: KOrvanBackpackMainDlg::OnCommand() eSubCmd_PackPageBtn nNewPage ERROR");
                }
            }
            break;
        case kEventRClick: {
            KOrvansWindowManager* game = GameWindows();
            // Tested before the icon check, so a right click on any part of the window that
            // reports one leaves the mode, and that click opens no menu.
            if (KOrvansWindowManager::IsMouseSelectItemMode()) {
                if (game) game->CancelMouseSelectItemMode(0);
                break;
            }
            if (!onIcon) break;
            // The menu's later choice acts on this index, so it is set before the menu is filled
            // and shown.
            m_nSelectRealIndex = g;
            SetSelectRealIndex();
            UpdateMenuData(g);
            KWindowManager* windows = Windows();
            if (!windows) break;
            // Docking and hiding rules are set before ShowPopupMenu. If the dialog is not found
            // the call below is still made.
            if (auto* menu = windows->FindDialog<KPopupMenu>(kPopupMenuKind)) {
                menu->SetDockingAlign(1, 1);
                menu->SetHideAfterClick(1);
                menu->SetHideOnLeave(1);
            }
            const KPoint cursor = Cursor();
            windows->ShowPopupMenu(0, this, &cursor, m_pMenuItemData, 0.66f);
            break;
        }
        case kEventDBClick:
            if (onIcon) OnDBClickItem4Real(g);
            break;
        case kEventMenu: {
            // The chosen entry travels as a pointer in the second word.
            auto* entry = reinterpret_cast<SMenuItem*>(param);
            // A refresh while the menu is open sets the selection to -1. The choice is then
            // dropped instead of acting on whatever item now lies in the slot.
            if (m_nSelectRealIndex == -1 || !entry) break;
            entry->m_nItemParam = m_nSelectRealIndex;
            SPopupMenuChoice choice;
            choice.m_nMenuClass = 1;
            // Worked out anew at the moment of choice, so it reflects the shop or storage window
            // as it is now and not as it was when the menu opened.
            choice.m_dwSource = uint32_t(MenuKind());
            choice.m_pMenuItem = entry;
            choice.m_pMenuData = m_pMenuItemData;
            if (KOrvansWindowManager* game = GameWindows()) game->CommonPopupMenuCallback(choice);
            break;
        }
        case kEventLink:
            if (onIcon && InsertHyperLink(g)) BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::OnCommand() InsertHyperLink OK");
            break;
        default: break;
    }
    return 1;
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnCommand")
}

// ---- tips ----

int KOrvanBackpackMainDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    // Returns 0 when data points to a tip and 1 when there is none. An item is asked about twice:
    // the first query gives its own tip and requests a second, which gives the tip of the worn
    // item to compare with. An index of -1 means the cursor is not on an icon but perhaps on a
    // button or tab.
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
    if (tips) tips->m_nTipDialogKind = kKind;
    const bool second = tips && tips->IsQueryingTip2();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (index != -1) {
        CItemAreaMain* area = BackpackPages::MainBackpack();
        const int32_t g = index + kSlotsPerPage * m_nSwitchPage;
        CCompItemData* item = nullptr;
        if (!area || area->GetItemByIdx(g, item) != CItemAreaMain::kFound || !item) return 1;
        if (second) {
            m_CompareTipData.Clear();
            const SITEMATTR* attr = AttrOf(item->GetItemID());
            // Without a record, without a player or with a classification above 116 there is no
            // comparison.
            if (!attr || attr->wClassify > 116 || !player) return 1;
            // Items for another race are not compared, since only the player's own equipment is
            // looked up below.
            if (attr->byRace != player.GetRace()) return 1;
            const uint8_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
            CCompItemData* worn = nullptr;
            // Any result other than 100, like an empty place or an item id of 0, means nothing is
            // worn there and the second tip is left out.
            if (player.GetDollEquip(position, worn) != 100 || !worn || worn->GetItemID() == 0) return 1;
            SItemTipArgument arg;
            arg.nOwnerType = 0;
            // 1 stands for the worn equipment and 0, used further down, for the backpack;
            // byAreaIndex is read within that area.
            arg.nAreaType = 1;
            arg.byAreaIndex = position;
            arg.unTargetItemID = worn->GetItemID();
            arg.pItem = worn;
            if (m_CompareTipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
            if (IsDebugOutputOn()) {
                KBasicString line;
                line.sprintf(u"(Equipment Idx=%d)", int32_t(position));
                m_CompareTipData.AddNewLineTipString(line, KColor{255, 130, 130, 140}, 1, 0);
            }
            if (data) *data = &m_CompareTipData;
            return 0;
        }
        if (tips) {
            // The comparison with what the player wears comes second.
            tips->RequestTip2AfterQuery();
            tips->m_bBackpackItem = 1;
        }
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 0;
        arg.byAreaIndex = uint8_t(g);
        arg.unTargetItemID = item->GetItemID();
        arg.pItem = item;
        if (player) arg.unOwnerID = uint32_t(player.GetObjectId());
        if (m_TipData.GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
        if (IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(u"(ID=%u, Backpack Idx=%d)", unsigned(item->GetItemID()), g);
            m_TipData.AddNewLineTipString(line, KColor{255, 130, 130, 140}, 1, 0);
        }
        if (data) *data = &m_TipData;
        return 0;
    }
    // Buttons and tabs have nothing to compare, so the second query ends here.
    if (second) return 1;
    const KColor white{255, 255, 255, 255};
    uint32_t text = 0;
    // hovered is tested for null first, since a button missing from the layout is null too and
    // would otherwise match.
    if (hovered && hovered == m_pSortBtn) text = kSortTip;
    else if (hovered && hovered == m_pDropBtn) text = kDropTip;
    else if (hovered && hovered == m_pLinkIBShopBtn) {
        SIBITEMGUIDEINFO* guide = nullptr;
        if (CItemFunctionManager::Exists() && CItemFunctionManager::Instance()->GetIBItemGuideInfo(15, guide) == 0 &&
            guide)
            text = uint32_t(guide->nTextID);
        // No guide entry, or an entry with text id 0, gives no tip.
        if (text == 0) return 1;
    } else {
        text = TabTipText(hovered);
    }
    if (text == 0) return 1;
    // A string id without a text in the string table gives no tip, not an
    // empty tip box (as on the page windows).
    if (!m_TipData.AddNewLineTipString(text, KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth, white,
                                       1, 0))
        return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanBackpackMainDlg::QueryTipData")
}

// Returns 0 for anything that is not a tab, which QueryTipData takes as no tip. A disabled tab
// gets a text of its own.
uint32_t KOrvanBackpackMainDlg::TabTipText(const KWindowBase* hovered) const {
    K_GUARD_BEGIN
    uint32_t text = 0;
    for (KButtonBase* tab : m_pSwitchBtn)
        if (tab && hovered == tab) text = tab->m_nButtonState == kBtnDisabled ? kTabDisabledTip : kTabTip;
    return text;
    K_GUARD_END(u"KOrvanBackpackMainDlg::TabTipText")
}

// ---- grid positions ----

bool KOrvanBackpackMainDlg::GetGridPosByIndex(int32_t realIndex, KPoint& out) {
    // Gives an icon's position relative to this window, also for an icon in a page window, so the
    // values may be negative. out is written only on success.
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackPages::MainBackpack();
    const int32_t total = area ? area->GetTotalSize() : 0;
    if (realIndex < 0 || realIndex >= total) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::GetGridPosByIndex() nRealIndex");
        return false;
    }
    // With S slots per page, index S + 3 is page 1, slot 3.
    const int32_t page = realIndex / kSlotsPerPage;
    if (page >= kTabCount) {
        BackpackPages::DebugText(u"KOrvanBackpackMainDlg::GetGridPosByIndex() nPage");
        return false;
    }
    IBackpackPageWindow* pageWindow = GetItemSubPage(page);
    if (!pageWindow) return false;
    KWindowBase* icon = nullptr;
    if (m_bInsidePage[page]) {
        // The grid holds only the current page, so a slot of another docked page has no icon on
        // screen and no position.
        if (page != m_nSwitchPage) return false;
        icon = m_pItemIcon[realIndex % kSlotsPerPage];
    } else {
        icon = pageWindow->GetPageIcon(realIndex % kSlotsPerPage);
    }
    if (!icon) return false;
    const KPoint at = icon->GetWindowPos();
    const KPoint me = GetWindowPos();
    // An icon at 300, 250 with this window at 200, 100 gives 100, 150.
    out = KPoint{at.x - me.x, at.y - me.y};
    return true;
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetGridPosByIndex")
}
