/*
 * Runs one page window of the backpack: twenty icons over one page's slice of the main player's
 * item area, with close, tab, drop, sort and guide buttons. The window's sub ID is the page
 * number, so icon i stands for global slot m_wSubID * kSlotsPerPage + i. InitWindow binds the
 * layout children by position; after that the refresh methods fill icons and captions and mark the
 * window dirty, and RenderWindow paints from a cached picture. Selection, lent counts, the current
 * page and the drag highlight live in KOrvanBackpackMainDlg, which is looked up on each use.
 * Moves, sorts and page loads go out as requests through the player, and the icons follow at the
 * next UpdateBackPackBtn.
 */
#include "items/KOrvanBackpackSubDlgBase.h"
#include "items/KOrvanStorageWindowBase.h"

#include <tinyxml.h>

#include "base/NpcShopHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/DragKind.h"
#include "ui/KDragDrop.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlgBase, KDialogBase, 0)

namespace {

constexpr uint16_t kBackpackSubStorageKind = 0x409;
constexpr uint16_t kBackpackSubGuildStorageKind = 0x80B;
constexpr int32_t kBackpackSubForbidMessage = 50061;
constexpr int32_t kBackpackSubNoDiscardMessage = 50043;
constexpr int32_t kBackpackSubCloseTip = 19201;
constexpr int32_t kBackpackSubSortTip = 14069;
constexpr int32_t kBackpackSubDropTip = 14070;
constexpr int32_t kBackpackSubGuideTipFunc = 15;
constexpr int32_t kBackpackSubDiscardCommand = 6;
constexpr int32_t kBackpackSubUseSelf = 7;

// Gives null for a missing player, so callers can fetch the area first and test one pointer.
CItemAreaMain* BackpackSubArea(KPlayerFace player) { return player ? player.GetItemAreaMain() : nullptr; }

// Pages 7 to 11 have windows but the backpack area may have fewer pages:
// such a page holds nothing, is not loaded and needs nothing.
bool BackpackSubHasPage(const CItemAreaMain* area, int32_t page) {
    return area && page >= 0 && page < area->GetPageCount();
}

// A missing button counts as not disabled, so a layout without the button does not block the
// command behind it.
bool BackpackSubButtonDisabled(const KButtonBase* button) {
    return button && button->m_nButtonState == eButtonState_Disabled;
}

// The left and top edges belong to the window, the right and bottom edges do not: at x 100 with
// width 39 it covers 100 to 138. Two icons that touch therefore never both claim the cursor.
bool BackpackSubPointInside(const KWindowBase& window, const KPoint& point) {
    const KPoint at = window.GetWindowPos();
    return point.x >= at.x && point.x < at.x + window.m_nWidth && point.y >= at.y && point.y < at.y + window.m_nHeight;
}

// The runtime class is tested before the cast, so a layout child of another kind turns into null
// instead of being used as a button.
KButtonBase* BackpackSubButton(KWindowBase* child) {
    return child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
}

KAcceleratePicture* BackpackSubIcon(KWindowBase* child) {
    return child && child->IsKindOf(KRUNTIME_CLASS(KAcceleratePicture)) ? static_cast<KAcceleratePicture*>(child)
                                                                         : nullptr;
}

}  // namespace

// ---- tables ------------------------------------------------------------------------------------

KOrvanBackpackSubDlgBase::EDropAction KOrvanBackpackSubDlgBase::DropActionOf(uint16_t dragType) {
    // Sorts drag kinds into what OnDrop does with them. Refused and ignored kinds both move
    // nothing, but OnDrop answers 0 for the first and 1 for the second, so moving a number between
    // the two lists changes the result the drag's source may see. A kind in neither list is
    // unknown and is reported as bad input.
    K_GUARD_BEGIN
    switch (dragType) {
    case kDragPackItem: return eDrop_MovePackItem;
    case kDragStorageItem: return eDrop_StorageToPack;
    case kDragNPCSellItem: return eDrop_BuyFromNpc;
    case kDragGuildStorageItem: return eDrop_GuildStorageToPack;
    case 2: case 10: case 11: case 13: case 17: case 19: case 29: return eDrop_Refused;
    case 3: case 4: case 5: case 6: case 8: case 9: case 12: case 15: case 16: case 18: case 21: case 22:
        return eDrop_Ignored;
    default: return eDrop_Unknown;
    }
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::DropActionOf")
}

KBasicString KOrvanBackpackSubDlgBase::PageCaption(int32_t page) {
    K_GUARD_BEGIN
    return BackpackPages::NumberCaption(page, 4);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::PageCaption")
}

// ---- construction and layout --------------------------------------------------------------------

KOrvanBackpackSubDlgBase::KOrvanBackpackSubDlgBase() {
    K_GUARD_BEGIN
    m_bCanSort = 1;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::KOrvanBackpackSubDlgBase")
}

void KOrvanBackpackSubDlgBase::class_PropertiesSetup() {}

// The pointer is looked up each time and not stored, so it cannot outlast the backpack window. It
// is null when the window manager or the dialog is absent, and callers must test it.
KOrvanBackpackMainDlg* KOrvanBackpackSubDlgBase::MainDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::MainDlg")
}

void KOrvanBackpackSubDlgBase::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    ClearIconPointers();
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::Init")
}

int KOrvanBackpackSubDlgBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    // Icon pointers from an earlier layout are dropped before the new properties are read;
    // InitWindow binds them again once the children exist.
    ClearIconPointers();
    int32_t page = 0;
    if (LayoutReadInt(element, "SubID", page)) {
        // The range is tested on the signed value, before the cast: -1 would otherwise become page
        // 65535. A bad or absent SubID leaves the present page number, and the base class still
        // reads the remaining properties.
        if (page >= 0 && page < kPageCount)
            SetSubID(uint16_t(page));
        else
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KOrvanBackpackSubDlgBase: SubID %d is not a page (0 to 11)\n", page);
    }
    return KDialogBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::XMLSetProperties")
}

// Binds children purely by their order in the layout: close, tab, drop, sort, twenty icons row by
// row, the board, then the guide button. That makes 26 places, and a child inserted or removed in
// the layout shifts everything behind it.
void KOrvanBackpackSubDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // A short layout is logged but still bound as far as it goes. The places without a child stay
    // null, which is why the other methods test the buttons and icons before use.
    if (n < kChildCount)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanBackpackSubDlgBase: page %d has %d of its %d layout children\n",
                                            int32_t(m_wSubID), n, kChildCount);
    int32_t next = 0;
    // Hands out the next child and moves on, or gives null at the end without advancing. After a
    // successful take, next - 1 is therefore the index of the child just taken, which the log line
    // below relies on.
    auto take = [&]() -> KWindowBase* { return next < n ? m_vecChild[next++] : nullptr; };
    m_pCloseButton = BackpackSubButton(take());
    m_pPageTab = BackpackSubButton(take());
    m_pDropButton = BackpackSubButton(take());
    // The handler captures this window, so it must not be called after the window is gone. The
    // same holds for the sort and guide handlers.
    if (m_pDropButton) m_pDropButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDropItem(); };
    m_pSortButton = BackpackSubButton(take());
    if (m_pSortButton) m_pSortButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSortItem(); };
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) {
            KWindowBase* child = take();
            KAcceleratePicture* icon = BackpackSubIcon(child);
            if (child && !icon)
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                    u"KOrvanBackpackSubDlgBase: child %d is not an icon slot\n",
                                                    next - 1);
            // Slots run row by row: row 2, column 3 is icon 13, placed at x 26 + 39 * 3 = 143 and
            // y 46 + 39 * 2 = 124. A child of the wrong kind leaves null here; refreshing the page
            // skips such a slot, while RefreshSelectIcon and AskDragDock stop at it.
            m_pItemIcon[size_t(r * 5 + c)] = icon;
            if (!icon) continue;
            icon->SetRelativePos(26 + 39 * c, 46 + 39 * r);
            // This is the number within the page, 0 to 19, not the global slot; OnCommand and
            // AskDragData add the page's offset themselves.
            icon->SetSubID(uint8_t(r * 5 + c));
            icon->m_nDialogKind = GetDialogKind();
        }
    m_pForbidBoard = take();
    m_pIBGuideButton = BackpackSubButton(take());
    if (m_pIBGuideButton) {
        m_pIBGuideButton->m_pfnClickHandler = [this](const KPoint& origin, const KPoint& cursor, int32_t flag) {
            OnLinkIBShop(origin, cursor, flag);
        };
        // The guide button starts hidden. UpdateRenderString_CN and the end of a window move show
        // it for pages at or past the player's page count.
        m_pIBGuideButton->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::InitWindow")
}

// ---- refresh ------------------------------------------------------------------------------------

void KOrvanBackpackSubDlgBase::ComputeSortButton(KPlayerFace player, KOrvanBackpackMainDlg* main) {
    K_GUARD_BEGIN
    m_bCanSort = 1;
    if (!m_pSortButton) return;
    // Disabled is the starting point, and the button becomes normal only if all conditions hold:
    // no blocking state, a player, the backpack window, no attached dialog and no gathering.
    // m_bCanSort has been set to 1 above whatever the button's state turns out to be.
    int32_t state = eButtonState_Disabled;
    if (!BackpackPages::NonStateBlocked() && player) {
        KPlayerController* controller = player.GetPlayerController();
        const bool gathering = controller && controller->GetCurrentStateID() == EPS_Gather;
        if (main && !main->IsAttachDialog() && !gathering) state = eButtonState_Normal;
    }
    m_pSortButton->ForceButtonState(state);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::ComputeSortButton")
}

// Refills the page from the item area. The icons are cleared and hidden first, so that an early
// return for a missing player, window or area leaves an empty page and not old items.
void KOrvanBackpackSubDlgBase::UpdateBackPackBtn() {
    K_GUARD_BEGIN
    for (KAcceleratePicture* icon : m_pItemIcon)
        if (icon) {
            icon->ClearData();
            icon->ShowWindow(eShow_Hide, 0);
        }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KOrvanBackpackMainDlg* main = MainDlg();
    CItemAreaMain* area = BackpackSubArea(player);
    if (!player || !main || !area) return;
    const int32_t first = int32_t(m_wSubID) * kSlotsPerPage;
    int32_t end = first + kSlotsPerPage;
    const int32_t last = area->GetLastUnemptyIndex();
    if (last >= first) {
        // Cuts the loop off behind the last used slot. With twenty slots a page, page 2 covers 40
        // to 59; if the last used slot is 47, end becomes 48 and slots 40 to 47 are visited. If it
        // is 35, the page is empty and the loop is skipped.
        if (last + 1 < end) end = last + 1;
        for (int32_t g = first; g < end; ++g) {
            CCompItemData* item = nullptr;
            // GetItemByIdx returns 0 for success. An empty slot is normal here and is passed over
            // without a report.
            if (area->GetItemByIdx(g, item) != 0 || !item) continue;
            const SITEMATTR* attr = nullptr;
            // An item the tables do not know, or one lent beyond its stack,
            // leaves its icon empty; the rest of the page is still shown.
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item->GetItemID(), attr) != 0 ||
                !attr) {
                BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::UpdateBackPackBtn() GetItemData");
                continue;
            }
            // The backpack window keeps count of how many of this stack are lent out to other
            // places. A stack of 10 with 3 lent shows 7, and with all 10 lent its icon stays
            // hidden. A negative count or one above 10 is reported as bad input.
            const int32_t lent = main->GetDragCount(item->GetItemID(), g);
            const int32_t count = item->GetCount();
            if (lent < 0 || lent > count) {
                BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::UpdateBackPackBtn() Pre-Decrease Counting Error");
                continue;
            }
            if (lent == count) continue;
            KAcceleratePicture* icon = m_pItemIcon[size_t(g - first)];
            if (!icon) continue;
            // The global slot fits in a byte: pages end at 11, so with twenty slots each the
            // highest is 11 * 20 + 19 = 239.
            icon->SetInitData(kDragPackItem, item->GetItemID(), item->GetMergeID(), uint8_t(g), attr->strIconName);
            icon->SetShowCount(uint16_t(count - lent));
            // While the window itself is hidden the icons are filled but not shown; OnShowWindow
            // runs this refresh again when the page appears.
            if (!m_bHidden) icon->ShowWindow(eShow_Show, 0);
            icon->SetEquipPicShowType(CItemManager::Instance()->GetEquipPicShowType(item));
            icon->m_bPaymentUnbind =
                item->nPaymentUnbindIdx >= 0 && player.GetPaymentUnbindData(item->nPaymentUnbindIdx) ? 1 : 0;
        }
    }
    // OnSortItem sets this flag. The first refresh after a sort request uses it up and leaves the
    // sort button and m_bCanSort as the request set them; the refresh after that works out the
    // button anew.
    if (m_bSortPending) {
        m_bSortPending = 0;
    } else {
        ComputeSortButton(player, main);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::UpdateBackPackBtn")
}

// Does the sort button's part of UpdateBackPackBtn without touching the icons, and uses up the
// same pending flag, so whichever of the two runs first after a sort takes it. Without a player
// the button is disabled; with a player but no backpack window its state is left alone.
void KOrvanBackpackSubDlgBase::RefreshSortBtn() {
    K_GUARD_BEGIN
    if (m_bSortPending) {
        m_bSortPending = 0;
    } else {
        m_bCanSort = 1;
        const KPlayerFace player = KPlayerFace::MainPlayer();
        KOrvanBackpackMainDlg* main = MainDlg();
        if (!player) {
            if (m_pSortButton) m_pSortButton->ForceButtonState(eButtonState_Disabled);
        } else if (main) {
            ComputeSortButton(player, main);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RefreshSortBtn")
}

void KOrvanBackpackSubDlgBase::RefreshSelectIcon() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return;
    const int32_t selected = main->GetSelectRealIndex();
    CItemAreaMain* area = BackpackSubArea(KPlayerFace::MainPlayer());
    const int32_t bound = KPlayerFace::MainPlayer() ? (area ? area->GetTotalSize() : 0) : 8;
    // A selection of -1 means that no slot is chosen and is valid. Anything lower, or at or beyond
    // the area's size, is reported and nothing on the page changes.
    if (selected < -1 || selected >= bound) {
        BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::RefreshSelectIcon() GetSelectRealIndex");
        return;
    }
    // The drop button is switched off first and comes back only if the loop finds the chosen slot
    // on this page with a visible icon. A selection on another page therefore leaves this page's
    // button disabled.
    if (m_pDropButton) m_pDropButton->ForceButtonState(eButtonState_Disabled);
    if (BackpackPages::NonStateBlocked()) return;
    for (int32_t i = 0; i < kIconCount; ++i) {
        KAcceleratePicture* icon = m_pItemIcon[size_t(i)];
        if (!icon) {
            BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::RefreshSelectIcon() pIcon");
            return;
        }
        // Hidden icons are skipped, so their selection mark is not updated and an empty slot
        // cannot enable the drop button.
        if (icon->IsHidden()) continue;
        // The selection is a global slot number: on page 2 with twenty slots a page, icon 7 is
        // slot 47.
        const bool chosen = int32_t(m_wSubID) * kSlotsPerPage + i == selected;
        icon->SetSelected(chosen ? 1 : 0);
        if (chosen && m_pDropButton) m_pDropButton->ForceButtonState(eButtonState_Normal);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RefreshSelectIcon")
}

// Tells whether the plain caption shows this page as a mall page. With the upgrade switched on,
// the mall pages are counted back from the page count: 9 pages with 2 of them mall pages start at
// page 7, and the mall backpack must be enabled. With it off, the last page alone qualifies, and
// then only with the player's function flag (5, 18).
int32_t KOrvanBackpackSubDlgBase::IsIBPage(KPlayerFace player) const {
    K_GUARD_BEGIN
    if (!player) return 0;
    const int32_t maxPage = BackpackPages::MaxPage(player);
    const int32_t p = m_wSubID;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE))
        return p >= maxPage - player.GetIBBackpackPageNum() && player.IsEnalbeIBBackpack() ? 1 : 0;
    return p + 1 == maxPage && player.GetGameFunctionFlag(5, 18) ? 1 : 0;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::IsIBPage")
}

void KOrvanBackpackSubDlgBase::UpdateRenderString() {
    // The item guide switch selects the other caption routine, which also deals with pages not yet
    // open and the guide button. Callers use this method in both cases.
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        UpdateRenderString_CN();
        return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = BackpackSubArea(player);
    const bool hasPage = BackpackSubHasPage(area, m_wSubID);
    // A page that the area does not have shows 0/0, since its counts must not be asked for.
    m_strCount.sprintf(u"%d/%d", hasPage ? area->GetItemSavedByPage(m_wSubID) : 0,
                       hasPage ? area->GetMaxAreaByPage(m_wSubID) : 0);
    if (m_pPageTab) {
        m_pPageTab->MoveToY(15, 0);
        if (IsIBPage(player)) {
            BackpackPages::SetTabCaption(m_pPageTab, KBasicString(), 6, 5);
            BackpackPages::SetTabPictures(m_pPageTab, u"NPACK.PACK021", u"");
        } else {
            BackpackPages::SetTabCaption(m_pPageTab, PageCaption(m_wSubID), 6, 4);
            BackpackPages::SetTabPictures(m_pPageTab, u"NPACK.PACK020", u"");
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::UpdateRenderString")
}

// Used for the guide captions, where pages that are not open also appear. With 5 pages, 1 enabled
// mall page and 2 disabled ones, page 4 qualifies as enabled, and pages 5 and 6 qualify as
// disabled because 7 - 2 = 5. Without a player the answer is 0.
int32_t KOrvanBackpackSubDlgBase::IsGuideIBPage(KPlayerFace player) const {
    K_GUARD_BEGIN
    if (!player) return 0;
    const int32_t maxPage = BackpackPages::MaxPage(player);
    const int32_t p = m_wSubID;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE)) {
        // The enabled mall pages are the last ones below the page count; the
        // disabled ones stand at the end of the seven tabs.
        const bool enabled = p < maxPage && p >= maxPage - player.GetIBBackpackPageNum() && player.IsEnalbeIBBackpack();
        const bool disabled = p >= 7 - player.GetIBBackpackPageNum_Disabled() && p <= 6;
        return enabled || disabled ? 1 : 0;
    }
    return p + 1 == maxPage && player.GetGameFunctionFlag(5, 18) ? 1 : 0;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::IsGuideIBPage")
}

void KOrvanBackpackSubDlgBase::UpdateRenderString_CN() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = BackpackSubArea(player);
    const bool hasPage = BackpackSubHasPage(area, m_wSubID);
    m_strCount.sprintf(u"%d/%d", hasPage ? area->GetItemSavedByPage(m_wSubID) : 0,
                       hasPage ? area->GetMaxAreaByPage(m_wSubID) : 0);
    const int32_t maxPage = BackpackPages::MaxPage(player);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const bool upgrade = CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE);
    const bool paidFlag = player && player.GetGameFunctionFlag(5, 18);
    // Open means below the player's page count. It decides the caption colour, white for open and
    // red for not open, and whether the guide button is shown.
    const bool open = m_wSubID < maxPage;
    if (m_pPageTab) {
        m_pPageTab->MoveToY(15, 0);
        auto mallTab = [&](bool red) {
            BackpackPages::SetTabCaption(m_pPageTab, BackpackPages::StringText(2236), english ? 6 : 5,
                                         english ? 4 : 5);
            BackpackPages::SetTabCaptionColor(m_pPageTab, red ? BackpackPages::kRed : BackpackPages::kWhite);
            BackpackPages::SetTabPictures(m_pPageTab, u"NPACK.PACK021", u"CN");
        };
        if (IsGuideIBPage(player)) {
            mallTab(!open);
        } else {
            // Pages past the open ones count on from the mall pages' place.
            int32_t shown = m_wSubID + 1;
            // For page 8, which is not open, shown starts at 9. With the upgrade on and 2 mall
            // pages it becomes 7, without the upgrade but with the paid flag it becomes 8.
            // NumberCaption is given one less, as it counts from zero like PageCaption.
            if (!open && upgrade) shown -= BackpackPages::IBPages(player);
            if (!open && !upgrade && paidFlag) shown -= 1;
            BackpackPages::SetTabCaption(m_pPageTab, BackpackPages::NumberCaption(shown - 1, english ? 6 : 4), 6, 4);
            BackpackPages::SetTabCaptionColor(m_pPageTab, open ? BackpackPages::kWhite : BackpackPages::kRed);
            BackpackPages::SetTabPictures(m_pPageTab, u"NPACK.PACK020", u"");
        }
        // Without the upgrade and before the paid page, tab 6 offers it.
        if (!upgrade && !paidFlag && m_wSubID == 6) mallTab(true);
        // In item info mode the tab shows the plain page number, counted from 1, at the place the
        // caption already has. It has to come after the caption calls above, since they would
        // overwrite the text.
        if (KOrvanTipReferenceData::IsItemInfoMode()) {
            KBasicString number;
            number.sprintf(u"%d", int32_t(m_wSubID) + 1);
            m_pPageTab->SetStaticText(number, m_pPageTab->GetStaticTextPos(0).x, m_pPageTab->GetStaticTextPos(0).y, 0);
        }
    }
    if (m_pIBGuideButton) m_pIBGuideButton->ShowWindow(!open ? eShow_Show : eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::UpdateRenderString_CN")
}

// ---- drawing ------------------------------------------------------------------------------------

void KOrvanBackpackSubDlgBase::RenderNormalBoard(const KPoint& abs, int32_t flag) {
    // Draws the notice over a forbidden page and nothing over others. With the item guide switch
    // on, the work goes to the guide variant, which also covers pages that are not open.
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        RenderForbidBoard_IBGuide(abs, flag);
        return;
    }
    if (!BackpackPages::PackForbidden(m_wSubID)) return;
    DrawBoardPicture(abs);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    renderer->SetTextColorOutline(&BackpackPages::kBlack);
    renderer->DrawText(abs.x + 67, abs.y + 88, BackpackPages::StringText(14297).c_str(), &BackpackPages::kRed,
                       int32_t(eTextEffect_Outline), 1, 26);
    renderer->DrawText(abs.x + 57, abs.y + 118, BackpackPages::StringText(14298).c_str(), &BackpackPages::kRed,
                       int32_t(eTextEffect_Outline), 1, 26);
    renderer->SetTextColorOutline(&BackpackPages::kBlack);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderNormalBoard")
}

void KOrvanBackpackSubDlgBase::DrawBoardPicture(const KPoint& position) {
    K_GUARD_BEGIN
    // From the drawing origin, full scale, white: the board child's own place
    // in the window comes on top of it (DrawCacheBackPic adds it).
    if (!m_pForbidBoard) return;
    KColor white = BackpackPages::kWhite;
    m_pForbidBoard->DrawCacheBackPic(0, float(position.x), float(position.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::DrawBoardPicture")
}

void KOrvanBackpackSubDlgBase::RenderForbidBoard_IBGuide(const KPoint& position, int32_t flag) {
    // never
    K_GUARD_BEGIN
    if (BackpackPages::PackForbidden(m_wSubID))
        RenderForbidBoard_Normal(position, flag);
    else if (m_wSubID >= BackpackPages::MaxPage(KPlayerFace::MainPlayer()))
        RenderForbidBoard_CN(position, flag);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderForbidBoard_IBGuide")
}

void KOrvanBackpackSubDlgBase::RenderForbidBoard_Normal(const KPoint& position, int32_t) {
    // The same two lines as in RenderNormalBoard, each set 13 pixels further right and 32 lower:
    // 80 against 67, and 120 against 88.
    K_GUARD_BEGIN
    DrawBoardPicture(position);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    renderer->SetTextColorOutline(&BackpackPages::kBlack);
    renderer->DrawText(position.x + 80, position.y + 120, BackpackPages::StringText(14297).c_str(),
                       &BackpackPages::kRed, int32_t(eTextEffect_Outline), 1, 26);
    renderer->DrawText(position.x + 70, position.y + 150, BackpackPages::StringText(14298).c_str(),
                       &BackpackPages::kRed, int32_t(eTextEffect_Outline), 1, 26);
    renderer->SetTextColorOutline(&BackpackPages::kBlack);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderForbidBoard_Normal")
}

void KOrvanBackpackSubDlgBase::RenderForbidBoard_CN(const KPoint& position, int32_t flag) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    // The button is drawn by hand here because RenderLiveParts leaves it out for a page without
    // loaded data.
    const bool button = m_pIBGuideButton && !m_pIBGuideButton->IsHidden();
    // The board and its text go into the cache; the button is drawn over
    // the cached picture on every frame as well.
    if (flag == 1) {
        DrawBoardPicture(position);
        if (renderer) {
            renderer->SetTextColorOutline(&BackpackPages::kBlack);
            const KBasicString text = BackpackPages::StringText(2233);
            // The text is centred from its measured width: in a window 200 wide, a text of 120
            // starts 40 from the left. The height uses the font size 22 in the same way.
            const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), 22, 0));
            renderer->DrawText(position.x + (m_nWidth - width) / 2, position.y + (m_nHeight - 22) / 2, text.c_str(),
                               &BackpackPages::kRed, int32_t(eTextEffect_Outline), 1, 22);
            renderer->SetTextColorOutline(&BackpackPages::kBlack);
        }
        if (button) m_pIBGuideButton->RenderWindow(position, 1);
    }
    if (m_bCacheValid && button) m_pIBGuideButton->RenderWindow(position, flag);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderForbidBoard_CN")
}

void KOrvanBackpackSubDlgBase::RenderDragTargetPage(const KPoint& position) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    // The backpack window holds one target page for all page windows, so the page whose number
    // matches it is the one that paints the highlight over its tab.
    if (!main || main->m_nDragTargetPage != int32_t(m_wSubID) || !m_pPageTab || !g_KRenderInterface) return;
    const KColor white = BackpackPages::kWhite;
    g_KRenderInterface->DrawTile(KBasicString(u"UIEM01.025"), 0.0f, 0.0f, float(position.x + m_pPageTab->m_nX),
                                 float(position.y + m_pPageTab->m_nY), float(BackpackPages::kTabPictureWidth),
                                 float(BackpackPages::kTabPictureHeight), 1.0f, 1.0f, 0, &white, 0, 0, 0);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderDragTargetPage")
}

void KOrvanBackpackSubDlgBase::RenderLiveParts(const KPoint& abs, int32_t mode, bool loaded) {
    K_GUARD_BEGIN
    if (loaded) {
        RenderChilds(abs, mode);
        return;
    }
    // Until the page's data has arrived the icons are not drawn, since they may not match what the
    // slots hold. The close, tab, sort and drop buttons stay visible meanwhile.
    for (KWindowBase* button : {static_cast<KWindowBase*>(m_pCloseButton), static_cast<KWindowBase*>(m_pPageTab),
                                static_cast<KWindowBase*>(m_pSortButton), static_cast<KWindowBase*>(m_pDropButton)})
        if (button && !button->IsHidden()) button->RenderWindow(abs, mode);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderLiveParts")
}

// Works in two passes: a stale cache is rebuilt with everything placed from 0,0, then the cached
// picture is put on screen and the changing parts are drawn over it at the window's real position.
// The mode passed to the parts is 1 while the cache is filled.
void KOrvanBackpackSubDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor text{alpha, 255, 255, 255};
    CItemAreaMain* area = BackpackSubArea(KPlayerFace::MainPlayer());
    // The page must exist in the area before its loaded state is asked for; a page the area lacks
    // counts as not loaded.
    const bool loaded = BackpackSubHasPage(area, m_wSubID) && area->IsLoadedPageData(m_wSubID);
    auto drawCount = [&](const KPoint& at) {
        if (!renderer) return;
        const int32_t w = int32_t(renderer->CalcTextWidth(m_strCount.c_str(), 14, 0));
        // The count is centred on x 147: a text 30 pixels wide starts at 147 - 15 = 132.
        renderer->DrawText(at.x + 147 - w / 2, at.y + 215, m_strCount.c_str(), &text, int32_t(0), 1, 14);
    };
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(text);
        drawCount(KPoint{0, 0});
        RenderLiveParts(KPoint{0, 0}, 1, loaded);
        RenderNormalBoard(KPoint{0, 0}, 1);
        EndCache();
    }
    // Tested again and not as an else branch, so that a cache built just above is shown in the
    // same frame. If there is still no valid cache, none of these parts are drawn.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &BackpackPages::kWhite, 0, 0,
                           kTileBlendPremultiplied);
        drawCount(abs);
        RenderLiveParts(abs, mode, loaded);
        RenderDragTargetPage(abs);
        RenderNormalBoard(abs, 0);
    }
    KOrvanBackpackMainDlg* main = MainDlg();
    // The page that is the present drag target withdraws the highlight itself once the cursor
    // leaves its window. This check runs on drawing, so it works even when no further drag query
    // reaches the page.
    if (main && main->m_nDragTargetPage == int32_t(m_wSubID) && CInputManager::Exists()) {
        const KPoint cursor = CInputManager::Instance()->m_ptCursor;
        if (!BackpackSubPointInside(*this, cursor)) SetDragTargetPage(0, 0);
    }
    if (IsDebugOutputOn() && renderer) {
        KBasicString line;
        const int32_t x = abs.x + m_nWidth;
        line.sprintf(u"[DEBUG]PageID=%d", int32_t(m_wSubID));
        renderer->DrawText(x, abs.y, line.c_str(), &BackpackPages::kDebugGrey, int32_t(0), 1, 14);
        line.sprintf(u"[DEBUG]IsLoadedPageData=%d", loaded ? 1 : 0);
        renderer->DrawText(x, abs.y + 14, line.c_str(), &BackpackPages::kDebugGrey, int32_t(0), 1, 14);
        line.sprintf(u"[DEBUG]IsPackForbid=%d", BackpackPages::PackForbidden(m_wSubID) ? 1 : 0);
        renderer->DrawText(x, abs.y + 28, line.c_str(), &BackpackPages::kDebugGrey, int32_t(0), 1, 14);
        line.sprintf(u"[DEBUG]IBGUIDE ButtonState=%d", m_pIBGuideButton ? m_pIBGuideButton->m_nButtonState : -1);
        renderer->DrawText(x, abs.y + 42, line.c_str(), &BackpackPages::kDebugGrey, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RenderWindow")
}

// Adds the count text alone, and nothing while the window is hidden; the tab caption and the board
// texts are not reported.
void KOrvanBackpackSubDlgBase::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_bHidden) out.PushBack(m_strCount);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::GetDrawnTexts")
}

// ---- show, hide, dock ---------------------------------------------------------------------------

void KOrvanBackpackSubDlgBase::RequestPageData(KPlayerFace player, int32_t page) {
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackSubArea(player);
    // A missing player or a page the area lacks ends here, so callers need not test for either.
    if (!BackpackSubHasPage(area, page)) return;
    if (!area->IsLoadedPageData(page)) player.C2SUpdateBackpackPage(uint32_t(page));
    // Independent of the load request above: a page already loaded can still need its item
    // extension data, and both requests may go out in one call.
    if (area->IsNeedReceiveDirty(page)) {
        // The 64-bit object ID travels as two 32-bit halves, the low one first: 0x0000000100000002
        // is sent as 2 and 1.
        const uint64_t id = player.GetObjectID();
        CItemManager::C2SGetItemExtension(CItemManager::EIRA_Backpack, uint8_t(page), int32_t(uint32_t(id)),
                                          int32_t(uint32_t(id >> 32)), 0);
    }
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::RequestPageData")
}

int KOrvanBackpackSubDlgBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* main = MainDlg();
    if (shown) {
        if (main) {
            // The page is filled from the data at hand before anything is requested, so the window
            // does not show old contents while the answer is on its way.
            UpdateBackPackBtn();
            if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, GetDialogKind());
            UpdateRenderString();
            OnDirtyNotify();
            if (!main->IsHidden() && IsVisiblePage() && KPlayerFace::MainPlayer())
                RequestPageData(KPlayerFace::MainPlayer(), m_wSubID);
        }
    } else {
        // A hidden window must not go on holding the mouse, so the capture is released along with
        // this window kind's second tip.
        ReleaseCapture();
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(0, GetDialogKind());
    }
    return result;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnShowWindow")
}

// A page counts as visible in two ways: as a tab page pulled out of the backpack window, or as the
// page that window currently shows. While the backpack window is hidden no page counts, so
// OnShowWindow sends no request for it.
int32_t KOrvanBackpackSubDlgBase::IsVisiblePage() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main || main->IsHidden()) return 0;
    if (m_wSubID < KOrvanBackpackMainDlg::kTabCount && !main->IsInsidePage(m_wSubID)) return 1;
    return main->GetCurrentPage() == int32_t(m_wSubID) ? 1 : 0;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::IsVisiblePage")
}

void KOrvanBackpackSubDlgBase::OnCancel() {
    K_GUARD_BEGIN
    if (BackpackSubButtonDisabled(m_pCloseButton)) return;
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return;
    // The button gets its leave event before the page goes away under the cursor. Hiding itself is
    // left to the backpack window, which keeps track of its pages.
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    main->HideItemPage(m_wSubID);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnCancel")
}

int KOrvanBackpackSubDlgBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t wasMoving = m_bMoving;
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!wasMoving || !main) return result;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t p = m_wSubID;
    // The backpack window decides here whether the moved page now overlaps it; whether this window
    // is still shown afterwards tells the two outcomes apart.
    main->HideItemPage_MoveOverlap();
    if (!m_bHidden) {
        // Still shown means the page stands on its own: it is marked as outside the backpack
        // window, which then picks another page to show if there is one. In the other branch the
        // page was docked, and the backpack window turns to it.
        main->SetInsidePage(p, 0);
        const int32_t k = main->AutoGenerateSwitchPage();
        if (k >= 0) main->RefreshSwitchPage(uint8_t(k));
        if (player) RequestPageData(player, p);
    } else {
        main->RefreshSwitchPage(uint8_t(p));
    }
    main->UpdateBackPackBtn();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO) && m_pIBGuideButton)
        m_pIBGuideButton->ShowWindow(p >= BackpackPages::MaxPage(player) ? eShow_Show : eShow_Hide, 0);
    // The switch above may have brought up a different page in the backpack window, so its data is
    // requested as well as that of the page that was moved.
    if (player) RequestPageData(player, main->GetCurrentPage());
    return result;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnLButtonUp")
}

// ---- commands -----------------------------------------------------------------------------------

int KOrvanBackpackSubDlgBase::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    // Only clicks and double clicks on an icon pass; the low 16 bits of the command carry the
    // event and the high 16 bits the sub command. Anything else is answered with 0.
    if (sub != kBackpackSubUseSelf || (event != eCmd_LClick && event != eCmd_RClick && event != eCmd_LDBClick))
        return 0;
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return 0;
    // Turns the icon number into one relative to the backpack window's current page. With twenty
    // slots a page, icon 5 of page 3 while page 1 is current gives 5 + 60 - 20 = 45. For a page
    // before the current one the result can be negative.
    const intptr_t forwarded = intptr_t(param & 0xFF) + intptr_t(kSlotsPerPage) * m_wSubID -
                               intptr_t(kSlotsPerPage) * main->GetCurrentPage();
    return main->OnCommand(command, forwarded);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnCommand")
}

void KOrvanBackpackSubDlgBase::OnSortItem() {
    // The checks run from the button's state to the forbidden page, and each refusal returns
    // before anything is changed or sent. The first four leave a debug text, while a forbidden
    // page shows the player a message.
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return;
    if (BackpackSubButtonDisabled(m_pSortButton)) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. Button Disabled");
        return;
    }
    if (main->IsAttachDialog()) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. System Forbidden");
        return;
    }
    if (!m_bCanSort) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. Needn't Sort");
        return;
    }
    if (BackpackPages::NonStateBlocked()) {
        BackpackPages::DebugText(u"Debug: OnSortItem() SKIP Sorting. NonStateBlock");
        return;
    }
    if (BackpackPages::PackForbidden(m_wSubID)) {
        BackpackPages::ShowMessage(kBackpackSubForbidMessage);
        return;
    }
    // As the backpack window's sort: a request the player's state refuses
    // changes nothing.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = BackpackSubArea(player);
    const bool hasItems = area && area->GetItemSaved() > 0;
    if (hasItems && player.C2SSortPackItem(uint8_t(m_wSubID)) != 0) return;
    // From here the sort counts as done until a refresh says otherwise: further clicks stop at
    // m_bCanSort, and the pending flag keeps the next refresh from enabling the button too early.
    // An empty backpack gets the same marks although no request was sent.
    m_bCanSort = 0;
    main->SetSortBtnState(eButtonState_Disabled);
    m_bSortPending = 1;
    if (hasItems) {
        // Sorting can put another item into the selected slot, so the selection is dropped and the
        // drop buttons go off; otherwise a following drop could hit the wrong item.
        main->m_nSelectRealIndex = -1;
        main->SetSelectRealIndex();
        RefreshSelectIcon();
        main->SetDropBtnState(eButtonState_Disabled);
    }
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnSortItem")
}

void KOrvanBackpackSubDlgBase::OnDropItem() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    // A layout without a drop button does not stop the command here, but a disabled button does.
    if (!main || BackpackSubButtonDisabled(m_pDropButton)) return;
    if (BackpackPages::NonStateBlocked()) {
        BackpackPages::DebugText(u"Debug: OnDropItem() NonStateBlock");
        return;
    }
    if (BackpackPages::PackForbidden(m_wSubID)) {
        BackpackPages::ShowMessage(kBackpackSubForbidMessage);
        return;
    }
    // The selection is kept by the backpack window as a global slot, so the actual drop is left to
    // it.
    main->OnDropItem4Real(main->GetSelectRealIndex());
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnDropItem")
}

// ---- drag and drop ------------------------------------------------------------------------------

int KOrvanBackpackSubDlgBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    // Without the backpack window no drag starts: every drop and release of
    // a page's item goes through that window.
    if (!data || !MainDlg()) return 0;
    if (BackpackPages::PackForbidden(m_wSubID)) {
        BackpackPages::ShowMessage(kBackpackSubForbidMessage);
        return 0;
    }
    // No icon of the page by that number: no drag, and nothing to note.
    if (element < 0 || element >= kIconCount) return 0;
    KAcceleratePicture* icon = m_pItemIcon[size_t(element)];
    if (!icon) {
        BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::AskDragData() m_pItemIcon");
        return 0;
    }
    if (icon->IsHidden()) return 0;
    CItemAreaMain* area = BackpackSubArea(KPlayerFace::MainPlayer());
    if (!area) return 0;
    // The global slot fits in a byte, as pages end at 11 and hold twenty slots each.
    const uint8_t g = uint8_t(int32_t(m_wSubID) * kSlotsPerPage + element);
    const uint32_t id = area->GetItemIDByIndex(g);
    if (id == 0) {
        // An empty slot: a chat note only, as on the backpack window.
        BackpackPages::DebugText(u"KOrvanBackpackSubDlgBase::AskDragData() ItemID=0");
        return 0;
    }
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0 || !attr) return 0;
    data->m_wDragType = 0;
    data->m_wSourceKind = kDragPackItem;
    // The item ID is noted beside the slot number because the slot may change hands during the
    // drag; OnDropped compares the two before it offers to discard anything.
    data->m_dwItemId = id;
    data->m_wSlotIndex = g;
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::AskDragData")
}

void KOrvanBackpackSubDlgBase::SetDragTargetPage(int32_t flag, int32_t page) {
    K_GUARD_BEGIN
    if (KOrvanBackpackMainDlg* main = MainDlg()) main->SetDragTargetPage(flag, page);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::SetDragTargetPage")
}

void KOrvanBackpackSubDlgBase::UpdateDragTargetPage(SDragData* data) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!data || !main) return;
    // Without an input manager the cursor is taken as -1,-1, a point outside the normal window
    // area, so no slot is found by accident.
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{-1, -1};
    const int32_t g =
        main->DecideDragItemTargetGrid(cursor, data->m_dwItemId, int32_t(m_wSubID), m_pItemIcon.data(), 1);
    if (g == KOrvanBackpackMainDlg::kNoTarget) return;  // no slot there: the highlight stays
    CItemAreaMain* area = BackpackSubArea(KPlayerFace::MainPlayer());
    const int32_t page = area ? area->TransGlobalIndex2Page(g) : -1;
    // A slot that belongs to no page of the area clears the highlight instead of leaving it on a
    // page that cannot take the item.
    if (page < 0) SetDragTargetPage(0, 0);
    else SetDragTargetPage(1, page);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::UpdateDragTargetPage")
}

// Answers whether the dragged item may snap to an icon, and where. Pack, storage and guild storage
// items qualify; a pack item does not when it comes from a shortcut or while a dialog is attached.
int KOrvanBackpackSubDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return 0;
    const uint16_t type = DragKindOf(*data);
    if (type != kDragPackItem && type != kDragStorageItem && type != kDragGuildStorageItem) return 0;
    if (type == kDragPackItem && (data->m_byShortcut != 0 || main->IsAttachDialog())) return 0;
    // Done before the icons are searched, so the highlight follows the cursor even if no icon lies
    // under it and the answer is 0.
    UpdateDragTargetPage(data);
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{-1, -1};
    for (int32_t i = 0; i < kIconCount; ++i) {
        KAcceleratePicture* icon = m_pItemIcon[size_t(i)];
        if (!icon) {
            BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::AskDragDock() m_pItemIcon");
            return 0;
        }
        if (!BackpackSubPointInside(*icon, cursor)) continue;
        CItemAreaMain* area = BackpackSubArea(KPlayerFace::MainPlayer());
        // Pages may have icons beyond the end of the area: with 140 slots in all, the first icon
        // of page 7 is slot 140 and is refused.
        if (!area || int32_t(m_wSubID) * kSlotsPerPage + i >= area->GetTotalSize()) return 0;
        if (dock) *dock = icon->GetWindowPos();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::AskDragDock")
}

int KOrvanBackpackSubDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 1;
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return 1;
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{-1, -1};
    // The target slot is worked out on demand, since buying and the refused kinds do not need one.
    // The last argument is 0 here and 1 when the highlight is updated.
    auto target = [&]() {
        return main->DecideDragItemTargetGrid(cursor, data->m_dwItemId, m_wSubID, m_pItemIcon.data(), 0);
    };
    switch (DropActionOf(DragKindOf(*data))) {
    case eDrop_MovePackItem: {
        if (data->m_byShortcut != 0 || main->IsAttachDialog()) return 1;
        const int32_t to = target();
        // 255 stands for no slot and lies above the highest real one, 239. Dropping an item back
        // on its own slot sends no request.
        if (to == 255 || to == int32_t(data->m_wSlotIndex)) return 1;
        const KPlayerFace player = KPlayerFace::MainPlayer();
        CItemAreaMain* area = BackpackSubArea(player);
        CCompItemData* item = nullptr;
        // The slot is read again at the drop, because the item may have gone since the drag began.
        // The request then carries the count found now, so the whole stack is moved.
        if (!area || area->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item) {
            BackpackPages::DebugText(u"KOrvanBackpackSubDlgBase::OnDrop() GetItemByIdx");
            return 1;
        }
        player.C2SMovePackItem(data->m_dwItemId, uint8_t(data->m_wSlotIndex), uint8_t(to), item->GetCount());
        if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(main);
        return 1;
    }
    case eDrop_StorageToPack: {
        const int32_t to = target();
        if (to == 255) return 1;
        // The item is handed to the storage window, which does the transfer. If that window has
        // been closed during the drag, nothing is transferred and the drop still counts as
        // handled.
        if (KWindowManager::Exists())
            if (auto* storage = KWindowManager::Instance()->FindDialog<KOrvanStorageMainDlg>(
                    KOrvanBackpackMainDlg::kStorageKind))
                storage->LoadStorageItem2Pack(data->m_dwItemId, uint16_t(to), data->m_wSlotIndex);
        if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(main);
        return 1;
    }
    case eDrop_BuyFromNpc:
        // The place of the drop is not used for a purchase; only the item and its shop slot are
        // passed on.
        SNpcShopHooks::BuyGoods(data->m_dwItemId, int32_t(uint8_t(data->m_wSlotIndex)), 1);
        return 1;
    case eDrop_GuildStorageToPack: {
        const int32_t to = target();
        if (to == 255) return 1;
        if (auto* guild = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanStorageWindowBase>(
                                                         kBackpackSubGuildStorageKind)
                                                   : nullptr)
            guild->TakeToBackpack(data->m_dwItemId, to, data->m_wSlotIndex);
        if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
        return 1;
    }
    case eDrop_Refused: return 0;
    case eDrop_Ignored: return 1;
    case eDrop_Unknown:
    default: BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::OnDrop() m_wType"); return 1;
    }
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnDrop")
}

void KOrvanBackpackSubDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* main = MainDlg();
    if (!main) return;
    // The highlight is cleared first, before any of the returns below, so it goes away however the
    // drag ended.
    SetDragTargetPage(0, 0);
    // A discard is offered only for a drag that nobody took, that was not cancelled and that ended
    // outside this page window.
    if (!data || result || cancelled || BackpackSubPointInside(*this, point)) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    // A player who may not discard is told so, whereas an attached dialog below ends the matter
    // without a message.
    if (!player.CheckIsLegalCommand(kBackpackSubDiscardCommand)) {
        BackpackPages::ShowMessage(kBackpackSubNoDiscardMessage);
        return;
    }
    if (main->IsAttachDialog()) return;
    // A transaction may have landed during the drag: destruction is offered
    // only while the slot still holds the dragged item.
    CItemAreaMain* area = BackpackSubArea(player);
    CCompItemData* item = nullptr;
    if (!area || area->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item ||
        item->GetItemID() != data->m_dwItemId) {
        BackpackPages::BadInput(u"KOrvanBackpackSubDlgBase::OnDropped() GetItemByIdx");
        return;
    }
    player.ProcDropItem(data->m_dwItemId, data->m_wSlotIndex, item->GetCount());
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnDropped")
}

// ---- tips ---------------------------------------------------------------------------------------

int KOrvanBackpackSubDlgBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t index) {
    // Returns 0 when a tip was filled in and 1 when there is none. An icon is asked about twice:
    // the first query describes the item and requests a second one, which describes the piece the
    // player wears in the matching place. The two use separate tip data, so the second does not
    // wipe the first.
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
    if (tips) {
        tips->m_nTipDialogKind = GetDialogKind();
        tips->m_bBackpackItem = 1;
    }
    const bool tip2 = tips && tips->IsQueryingTip2();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    int32_t icon = -1;
    for (int32_t i = 0; i < kIconCount; ++i)
        if (hovered && m_pItemIcon[size_t(i)] == hovered) icon = i;
    // When the window itself is hovered and not an icon, the caller can name the icon by its index
    // instead.
    if (icon < 0 && index >= 0 && index < kIconCount && hovered == this) icon = index;
    if (icon >= 0) {
        CItemAreaMain* area = BackpackSubArea(player);
        const int32_t g = int32_t(m_wSubID) * kSlotsPerPage + icon;
        CCompItemData* item = nullptr;
        if (!area || area->GetItemByIdx(g, item) != 0 || !item || !CItemManager::Exists()) return 1;
        if (tip2) {
            m_EquipTipData.ClearTipData();
            const SITEMATTR* attr = nullptr;
            if (CItemManager::Instance()->GetItemData(item->GetItemID(), attr) != 0 || !attr) return 1;
            // Only items with a class up to 116 and of the player's own race are compared with
            // worn equipment.
            if (attr->wClassify > 116 || attr->byRace != player.GetRace()) return 1;
            const uint8_t slot = CItemManager::TransEquipClassify2Index(attr->wClassify);
            CCompItemData* worn = nullptr;
            // GetDollEquip reports success as 100, unlike GetItemByIdx above, which uses 0.
            if (player.GetDollEquip(slot, worn) != 100 || !worn) return 1;
            SItemTipArgument arg;
            // Owner and area type 1 mark the worn piece, with the equipment place as index; the
            // backpack item below uses 0 for both and its global slot.
            arg.nOwnerType = 1;
            arg.nAreaType = 1;
            arg.byAreaIndex = slot;
            arg.unTargetItemID = worn->GetItemID();
            arg.unOwnerID = uint32_t(player.GetObjectID());
            arg.pItem = worn;
            if (m_EquipTipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
            if (IsDebugOutputOn()) {
                KBasicString line;
                line.sprintf(u"(Equipment Idx=%d)", int32_t(slot));
                m_EquipTipData.AddNewLineString(line, BackpackPages::kDebugGrey, 0, 0);
            }
            if (data) *data = &m_EquipTipData;
            return 0;
        }
        // The comparison with what the player wears comes second.
        if (tips) tips->RequestTip2AfterQuery();
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 0;
        arg.byAreaIndex = uint8_t(g);
        arg.unTargetItemID = item->GetItemID();
        if (player) arg.unOwnerID = uint32_t(player.GetObjectID());
        arg.pItem = item;
        if (m_TipData.GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
        if (IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(u"(ID=%u, Backpack Idx=%d)", item->GetItemID(), g);
            m_TipData.AddNewLineString(line, BackpackPages::kDebugGrey, 0, 0);
        }
        if (data) *data = &m_TipData;
        return 0;
    }
    // Buttons have no second tip, so the comparison query ends here.
    if (tip2 || !hovered) return 1;
    int32_t text = 0;
    if (hovered == m_pCloseButton)
        text = kBackpackSubCloseTip;
    else if (hovered == m_pSortButton)
        text = kBackpackSubSortTip;
    else if (hovered == m_pDropButton)
        text = kBackpackSubDropTip;
    else if (hovered == m_pIBGuideButton) {
        // The guide button's text id comes from the guide table and can be missing; the other
        // three buttons have fixed ids.
        SIBITEMGUIDEINFO* guide = nullptr;
        if (!CItemFunctionManager::Exists() ||
            CItemFunctionManager::Instance()->GetIBItemGuideInfo(kBackpackSubGuideTipFunc, guide) != 0 || !guide)
            return 1;
        text = guide->nTextID;
    }
    if (text == 0) return 1;
    const KBasicString line = BackpackPages::StringText(text);
    // A text that is not available gives no tip, so that no empty box appears.
    if (line.IsEmpty()) return 1;
    m_TipData.AddNewLineString(line, 290, 0, BackpackPages::kWhite, 0, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::QueryTipData")
}

void KOrvanBackpackSubDlgBase::OnLinkIBShop(const KPoint&, const KPoint&, int32_t) {
    K_GUARD_BEGIN
    // The page window's guide button stands for its own page.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The shop target depends on this page's place among the open pages and the mall pages, not on
    // the page the backpack window shows.
    const int32_t type = KOrvanBackpackMainDlg::IBShopFuncType(m_wSubID, BackpackPages::MaxPage(player),
                                                               BackpackPages::IBPages(player));
    if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(type);
    K_GUARD_END(u"KOrvanBackpackSubDlgBase::OnLinkIBShop")
}
