/*
 * Runs one page of the player's storage: works out whether the page is open, draws its texts and
 * boards, and turns drags into deposits, moves and drops. m_wSubID is the page index from which
 * the page state is read, while m_eRentState holds the rent result of the last UpdateRentState.
 * From these two and the mission flag, Refusal decides whether a drop is taken, and IsLocked and
 * the board drawing decide what the player sees. The mark for the drag target and the choice of a
 * target slot belong to the main dialog, which is looked up at each use and may be absent.
 * InitWindow has to bind the child windows before the tab, boards and rent button can appear.
 */
#include "items/KOrvanStorageSubDlgBase.h"

#include <tinyxml.h>

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/RentService.h"
#include "items/KOrvanStorageWindowBase.h"
#include "base/KPlayerFace.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/DragKind.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlgBase, KOrvanStoragePageBase, 0)

namespace StorageSubDetail {

using Main = KOrvanStorageMainDlg;
// A global slot index is page * kSlots + the icon's place on the page, as AskDragDock works it
// out.
constexpr int32_t kSlots = Main::kPageSlots;

constexpr auto SubDebug = &KOrvanStorageWindowBase::DebugLine;
// StorageText returns its string by value, so a c_str() taken from SubText(...) lives until the
// end of the full expression, which is long enough for the DrawText calls below.
constexpr auto SubText = &KOrvanStorageWindowBase::StorageText;
constexpr auto SubCursor = &KOrvanStorageWindowBase::StorageCursor;

// Callers in this file test the result for null before using it, apart from PageArea, which hands
// it on as it is.
CItemAreaMain* SubStorage() {
    return KPlayerFace::MainPlayer().GetStorageArea();
}

// The values are matched by position, so a field added to or moved within SRules has to be
// followed here in the same order.
constexpr KOrvanStoragePageBase::SRules kStoragePageRules{
    u"KOrvanStorageSubDlgBase", u"page", Main::kPages, kSlots, Main::kSlots, Main::kDragStorage,
    uint8_t(CItemManager::EIRA_Storage), 1, false, true, true, false, true, true, uint8_t(CItemManager::EIRA_Storage)};

// A non-zero function flag (5, 4) counts as the mission being done; without a player the answer is
// false.
bool SubMissionFlag() {
    return KPlayerFace::MainPlayer() && KPlayerFace::MainPlayer().GetGameFunctionFlag(5, 4) != 0;
}

// The range test runs before the player is asked, so an index outside 0 to kPages - 1 never
// reaches GetStoragePageState. Such an index, or a missing player, gives state 0.
uint32_t SubPageState(int32_t page) {
    return KPlayerFace::MainPlayer() && page >= 0 && page < Main::kPages
               ? KPlayerFace::MainPlayer().GetStoragePageState(page)
               : 0;
}

}  // namespace StorageSubDetail

using namespace StorageSubDetail;

// ---- tables ------------------------------------------------------------------------------------

KOrvanStorageSubDlgBase::EDropAction KOrvanStorageSubDlgBase::DropActionOf(uint16_t dragType) {
    // Sorts drag kinds into what OnDrop does with them. Refused and ignored both leave the item
    // where it is, but differ in OnDrop's answer: kind 10 is refused and gives 0, kind 12 is
    // ignored and gives 1.
    switch (dragType) {
        case Main::kDragPackItem: return eDrop_Deposit;
        case Main::kDragStorage: return eDrop_Move;
        case 2: case 10: case 11: case 13: case 14: case 17: case 29: return eDrop_Refused;
        case 3: case 4: case 5: case 6: case 8: case 9: case 12: case 15: case 16: case 18: case 21: case 22:
            return eDrop_Ignored;
        // A kind not listed above is answered with 1 like an ignored one, but leaves a debug line,
        // so a new drag kind shows up during testing.
        default: return eDrop_Unknown;
    }
}

// ---- construction and layout -------------------------------------------------------------------

void KOrvanStorageSubDlgBase::class_PropertiesSetup() {}

// The table has static storage, so the returned reference stays valid for the whole run.
const KOrvanStoragePageBase::SRules& KOrvanStorageSubDlgBase::Rules() const { return kStoragePageRules; }

KOrvanStorageWindowBase* KOrvanStorageSubDlgBase::Host() const { K_GUARD_BEGIN return MainDlg();  K_GUARD_END(u"KOrvanStorageSubDlgBase::Host") }

CItemAreaMain* KOrvanStorageSubDlgBase::PageArea() const { K_GUARD_BEGIN return SubStorage();  K_GUARD_END(u"KOrvanStorageSubDlgBase::PageArea") }

// Returns false without sending anything when there is no storage area or nothing is saved in it.
// The request carries the page index as a single byte.
bool KOrvanStorageSubDlgBase::SendSort() {
    K_GUARD_BEGIN
    CItemAreaMain* storage = SubStorage();
    if (!storage || storage->GetItemSaved() <= 0) return false;
    KPlayerFace::MainPlayer().C2SSortStorageItem(uint8_t(m_wSubID));
    return true;
    K_GUARD_END(u"KOrvanStorageSubDlgBase::SendSort")
}

// The host argument is not used; the buttons are reached through the concrete main dialog, and
// without that dialog nothing changes.
void KOrvanStorageSubDlgBase::AfterSortSent(KOrvanStorageWindowBase&) {
    K_GUARD_BEGIN
    KOrvanStorageMainDlg* main = MainDlg();
    if (!main) return;
    // The selection is gone everywhere: the storage window's own drop
    // button and those of its page windows are disabled.
    if (main->m_pDropBtn) main->m_pDropBtn->SetButtonDefaultState(eButtonState_Disabled);
    main->SetDropBtnState(eButtonState_Disabled);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::AfterSortSent")
}

// Drops the whole stack, since the count comes from the item itself. The slot is narrowed to 16
// bits for the request, and without a player nothing is sent.
void KOrvanStorageSubDlgBase::SendDrop(const CCompItemData& item, int32_t slot) {
    K_GUARD_BEGIN
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        player.C2SDropStorageItem(item.GetItemID(), uint16_t(slot), item.GetCount());
    K_GUARD_END(u"KOrvanStorageSubDlgBase::SendDrop")
}

// Gives the guide text for the rent button, and 0 when another window is hovered.
uint32_t KOrvanStorageSubDlgBase::OtherButtonTip(const KWindowBase* hovered) const {
    K_GUARD_BEGIN
    return hovered == m_pRentButton ? BackpackPages::IBGuideTextID(22) : 0;
    K_GUARD_END(u"KOrvanStorageSubDlgBase::OtherButtonTip")
}

// Looks the dialog up on each call instead of keeping a pointer, so a page holds no stale pointer
// to it. The result is null without a window manager, and the methods that use it test for that.
KOrvanStorageMainDlg* KOrvanStorageSubDlgBase::MainDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanStorageMainDlg>(KOrvanStorageMainDlg::kKind);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::MainDlg")
}

void KOrvanStorageSubDlgBase::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // The arrays start as null so that the tests in AskDragDock and DrawOwnBoard hold for windows
    // that have not been bound.
    m_pItemIcon.fill(nullptr);
    m_pForbidInfo[0] = m_pForbidInfo[1] = nullptr;
    K_GUARD_END(u"KOrvanStorageSubDlgBase::Init")
}

// Children are found by their position in the layout, so the kChild constants and the order of the
// layout's children have to change together.
void KOrvanStorageSubDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindButtonsAndIcons(kChildCount, 28, 49);
    auto child = [this](int32_t i) { return ChildAt(i); };
    // The cast leaves null when the child is missing or is not a button, so code that uses the tab
    // tests it first.
    m_pPageTab = dynamic_cast<KButtonBase*>(child(kChildPageTab));
    // Keeps the tab's layout colour, because RenderWindow overwrites it with red on a locked page
    // and needs this value to put it back once the page opens.
    if (m_pPageTab && m_pPageTab->GetStaticTextCount() > 0) m_TabLayoutColor = m_pPageTab->m_vecStaticText[0]->m_Color;
    m_pForbidBoard = child(kChildBoard);
    if (m_pForbidBoard) {
        // The board's own position matters later: DrawOwnBoard draws it from the page origin and
        // that position is added on top, so the move for region 5 shifts the picture on the page.
        KOrvanStorageWindowBase::SetBoardPicture(m_pForbidBoard, GetDialogKind());
        if (KOrvanStorageWindowBase::RegionNumber() == 5) m_pForbidBoard->MoveTo(120, 70, 0);
    }
    // The two children right after the board are drawn over it by DrawOwnBoard, in this order.
    m_pForbidInfo[0] = child(kChildBoard + 1);
    m_pForbidInfo[1] = child(kChildBoard + 2);
    m_pMissionBoard = child(kChildMissionBoard);
    m_pRentButton = child(kChildRent);
    if (m_pRentButton) {
        // Here 1 hides a window and 0x12 shows it. The button starts hidden, and UpdateRentState
        // brings it up when the page has something to buy.
        m_pRentButton->ShowWindow(1, 0);
        // The handler keeps a bare this, so the button must not be clicked once this dialog is
        // destroyed.
        m_pRentButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLinkIBShop(); };
    }
    K_GUARD_END(u"KOrvanStorageSubDlgBase::InitWindow")
}

// ---- page state --------------------------------------------------------------------------------

const char16_t* KOrvanStorageSubDlgBase::Refusal() const {
    // Null means the page may be used; any text is the reason it may not. AskDragDock, OnDrop and
    // OnDropped act on null or not null, and the text itself goes into debug lines.
    K_GUARD_BEGIN
    return Main::RefusalReason(SubPageState(m_wSubID), m_eRentState, SubMissionFlag());
    K_GUARD_END(u"KOrvanStorageSubDlgBase::Refusal")
}

// Narrower than Refusal: a closed page is not counted as locked, so RenderWindow tests for that
// state separately. A rent page is locked when overdue, and a mission page as long as its flag is
// not set.
bool KOrvanStorageSubDlgBase::IsLocked() const {
    K_GUARD_BEGIN
    const uint32_t state = SubPageState(m_wSubID);
    return (state == Main::kPageMission && !SubMissionFlag()) ||
           (state == Main::kPageRent && m_eRentState == Main::kRentOverdue);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::IsLocked")
}

// ---- refreshes ---------------------------------------------------------------------------------

void KOrvanStorageSubDlgBase::UpdateRentState() {
    // Works in a fixed order: read the rent, build the view, store state and text, then refresh
    // tab and button, which read the stored state. An early return leaves the later parts as they
    // were.
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t page = m_wSubID;
    const uint32_t state = SubPageState(page);
    uint32_t hours = 0;
    // A page that is not a rent page carries its stored rent state on and leaves hours at 0;
    // AccountRentState is asked for rent pages alone.
    const int32_t rent = state == Main::kPageRent ? Main::AccountRentState(player.Get(), page, hours) : m_eRentState;
    if (state == Main::kPageRent && rent == Main::kRentRunning) {
        const SRentServiceRaw* service = nullptr;
        // The service record is fetched just to make sure that a running rent has one; its
        // contents are not read here. If it is missing, the new rent state is still stored, but
        // text, tab and button stay and no redraw is asked for.
        if (!player || player.GetUnfixRaw_AccRentService(page, service) != 0 || !service) {
            m_eRentState = rent;
            SubDebug(u"Debug: KOrvanStorageSubDlgBase::UpdateRentState() GetUnfixRaw_AccRentService");
            return;
        }
    }
    const Main::SRentView view = Main::RentView(page, state, rent, SubMissionFlag(), hours);
    // A negative value from RentView means that it has no rent state to give, so the stored one is
    // kept.
    if (view.nRentState >= 0) m_eRentState = view.nRentState;
    if (view.bKeepText && state == Main::kPageRent) {
        // A rent state outside 0-2 stops here: text, tab and rent button stay.
        SubDebug(u"Debug: KOrvanStorageSubDlgBase::UpdateRentState() m_eRentState");
        return;
    }
    // On a page that is not a rent page, a kept text does not end the update; the button and the
    // redraw still follow.
    if (view.bKeepText)
        SubDebug(u"Debug: KOrvanStorageSubDlgBase::UpdateRentState() m_wSubID");
    else
        m_strRentState = view.strText;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        // Has to come after m_eRentState is stored, because the tab colour is chosen from it.
        RefreshRentButtonPicture();
        // Nothing to buy on a mission page or a page whose rent runs.
        if (m_pRentButton) {
            // An overdue rent page gives false here, so the button is shown with 0x12. A mission
            // page gives true whether or not its mission is done, so its button stays hidden.
            const bool nothingToBuy = state == Main::kPageMission || m_eRentState == Main::kRentRunning;
            m_pRentButton->ShowWindow(nothingToBuy ? 1 : 0x12, 0);
        }
    }
    // The rent text is painted by DrawIntoCache, so a change has to be announced or the cached
    // page would keep showing the old text.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStorageSubDlgBase::UpdateRentState")
}

// ---- drawing -----------------------------------------------------------------------------------

void KOrvanStorageSubDlgBase::GetDrawnTexts(KVector<KBasicString>& out) {
    // Hands out the same two strings that DrawPageTexts draws, so a text added there belongs here
    // as well.
    K_GUARD_BEGIN
    out.PushBack(m_strCount);
    out.PushBack(m_strRentState);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::GetDrawnTexts")
}

// Draws the rent text and the item count on one line at the foot of the page, relative to abs.
// DrawIntoCache passes the origin, so the offsets are measured from the page's corner.
void KOrvanStorageSubDlgBase::DrawPageTexts(const KPoint& abs) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const uint8_t alpha = GetAlphaLevel(0);
    // The first colour channel is alpha, so the texts fade with the dialog. The rent text turns
    // red on a locked page, while the count below stays white.
    const KColor text = IsLocked() ? KColor{alpha, 255, 0, 0} : KColor{alpha, 255, 255, 255};
    renderer->DrawText(abs.x + 30, abs.y + 218, m_strRentState.c_str(), &text, 0, 0, 14);
    const KColor count{alpha, 255, 255, 255};
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strCount.c_str(), 14, 0));
    // The count is centred on x + 336: a text 40 wide starts at x + 316.
    renderer->DrawText(abs.x + 336 - width / 2, abs.y + 218, m_strCount.c_str(), &count, 0, 0, 14);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::DrawPageTexts")
}

// Draws at most one kind of board: the mission board with two lines of text while the mission is
// open, or the forbid board with its info windows on a closed or overdue page. Other states leave
// the slots uncovered.
void KOrvanStorageSubDlgBase::DrawOwnBoard(const KPoint& abs) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    KColor white{255, 255, 255, 255};
    const uint32_t state = SubPageState(m_wSubID);
    if (state == Main::kPageMission && !SubMissionFlag()) {
        if (m_pMissionBoard)
            m_pMissionBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        if (renderer) {
            renderer->DrawText(abs.x + 93, abs.y + 93, SubText(2231).c_str(), &white, 0, 0, 20);
            renderer->DrawText(abs.x + 93, abs.y + 123, SubText(2232).c_str(), &white, 0, 0, 20);
        }
    } else if (state == Main::kPageClosed || (state == Main::kPageRent && m_eRentState == Main::kRentOverdue)) {
        // A page state outside 0-2 is refused but gets no board, as on the
        // storage window.
        if (m_pForbidBoard)
            m_pForbidBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        // Drawn at the page's origin, each window's own place on the page
        // comes on top of it once (DrawCacheBackPic adds it).
        for (KWindowBase* info : m_pForbidInfo)
            if (info) info->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    }
    K_GUARD_END(u"KOrvanStorageSubDlgBase::DrawOwnBoard")
}

// Everything is drawn from (0, 0) because the cache belongs to the page; RenderWindow places it on
// the screen through DrawPageCache. Outside guide mode the board is left out of the cache and
// drawn in each frame.
void KOrvanStorageSubDlgBase::DrawIntoCache() {
    K_GUARD_BEGIN
    DrawPageTexts(KPoint{0, 0});
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) return;
    // In guide mode the cache keeps the page's own board up to region 2 and
    // the item-mall guide's board above it.
    if (KOrvanStorageWindowBase::RegionNumber() <= 2)
        DrawOwnBoard(KPoint{0, 0});
    else
        RenderForbidBoard_IBGuide(KPoint{0, 0}, 1);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::DrawIntoCache")
}

// Draws from back to front: cached page, child windows, drag target mark, lock board. Changing the
// order would let the icons cover the board or the cache cover the icons.
void KOrvanStorageSubDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    DrawPageCache(abs);
    const bool guide = CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO);
    // Outside guide mode the tab is coloured again in each frame. In guide mode
    // RefreshRentButtonPicture_CN sets the colour, and this block would overwrite it.
    if (!guide && m_pPageTab && m_pPageTab->GetStaticTextCount() > 0) {
        const uint32_t state = SubPageState(m_wSubID);
        // A tab in its normal state gets full red and one in another state a lighter red, so the
        // chosen tab can still be told apart while its page is locked.
        if (IsLocked() || state == Main::kPageClosed)
            m_pPageTab->SetStaticText(m_pPageTab->m_nButtonState == eButtonState_Normal ? KColor{255, 255, 0, 0}
                                                                                       : KColor{255, 255, 150, 150},
                                      0);
        else
            m_pPageTab->SetStaticText(m_TabLayoutColor, 0);
    }
    RenderChilds(abs, mode);
    RenderDragTargetPage(abs);
    // The lock board lies over the slots and the target mark. In guide mode
    // the guide board's frame pass runs in every region: up to region 2 over
    // the page's own board in the cache, above it over the guide board's own
    // cache pass.
    if (guide)
        RenderForbidBoard_IBGuide(abs, 0);
    else
        DrawOwnBoard(abs);
    KOrvanStorageMainDlg* main = MainDlg();
    // Clears the target mark once the cursor has left this page. The page that owns the mark does
    // this alone, otherwise one page would wipe the mark set for another.
    if (main && main->GetDragTargetPage() == m_wSubID) {
        const KPoint cursor = SubCursor();
        if (!MouseCursorInWindow(cursor.x, cursor.y)) SetDragTargetPage(0, 0);
    }
    K_GUARD_END(u"KOrvanStorageSubDlgBase::RenderWindow")
}

// A flag of 1 is the pass into the cache and 0 the pass on the screen.
void KOrvanStorageSubDlgBase::RenderForbidBoard_IBGuide(const KPoint& origin, int32_t flag) {
    K_GUARD_BEGIN
    RenderForbidBoard_CN(origin, flag);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::RenderForbidBoard_IBGuide")
}

// Covers more than DrawOwnBoard does: a rent page that is not running gets the forbid board here
// even when its rent is not overdue. A mission page is settled in the first branch and never
// reaches the rent test.
void KOrvanStorageSubDlgBase::RenderForbidBoard_CN(const KPoint& origin, int32_t flag) {
    K_GUARD_BEGIN
    // The board's picture goes into the cache only (flag 1); its texts and
    // the rent button are drawn by the cache pass and the frame pass alike.
    KRenderInterface* renderer = g_KRenderInterface;
    KColor white{255, 255, 255, 255};
    const uint32_t state = SubPageState(m_wSubID);
    if (state == Main::kPageMission) {
        if (SubMissionFlag()) return;
        if (flag == 1 && m_pMissionBoard)
            m_pMissionBoard->DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        if (renderer) {
            renderer->DrawText(origin.x + 93, origin.y + 93, SubText(2231).c_str(), &white, 0, 0, 20);
            renderer->DrawText(origin.x + 93, origin.y + 123, SubText(2232).c_str(), &white, 0, 0, 20);
        }
        return;
    }
    if (state == Main::kPageRent && m_eRentState == Main::kRentRunning) return;
    if (flag == 1 && m_pForbidBoard)
        m_pForbidBoard->DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    if (renderer) Main::DrawForbidNotice(*renderer, SubText(2233), origin, m_nWidth, m_nHeight);
    Main::DrawLinkButton(m_pRentButton, origin, flag);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::RenderForbidBoard_CN")
}

void KOrvanStorageSubDlgBase::RefreshRentButtonPicture() {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) RefreshRentButtonPicture_CN();
    K_GUARD_END(u"KOrvanStorageSubDlgBase::RefreshRentButtonPicture")
}

// Colours the tab by whether the page can be used, then asks for a redraw. Without the main dialog
// or the tab, or with a rent state out of range on a rent page, the colour stays as it was.
void KOrvanStorageSubDlgBase::RefreshRentButtonPicture_CN() {
    K_GUARD_BEGIN
    KOrvanStorageMainDlg* main = MainDlg();
    if (!main) return;
    if (!m_pPageTab) {
        BackpackPages::DebugText(u"Debug: KOrvanStorageSubDlgBase::RefreshRentButtonPicture_CN() pBtn NULL");
        return;
    }
    const uint32_t state = SubPageState(m_wSubID);
    // Only a rent page reads its rent state, which is 0-2.
    if (state == Main::kPageRent && (m_eRentState < Main::kRentNone || m_eRentState > Main::kRentOverdue)) {
        BackpackPages::DebugText(u"Debug: KOrvanStorageSubDlgBase::RefreshRentButtonPicture_CN() m_eRentState ERROR");
        return;
    }
    const bool open = (state == Main::kPageMission && SubMissionFlag()) ||
                      (state == Main::kPageRent && m_eRentState == Main::kRentRunning);
    // White marks an open page. For page 3 with an overdue rent, the colour is light red while
    // m_bySwitchPage is 3 and full red while another page is chosen.
    const KColor colour = open ? KColor{255, 255, 255, 255}
                          : m_wSubID == main->m_bySwitchPage ? KColor{255, 255, 150, 150}
                                                             : KColor{255, 255, 0, 0};
    if (m_pPageTab->GetStaticTextCount() > 0) m_pPageTab->SetStaticText(colour, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStorageSubDlgBase::RefreshRentButtonPicture_CN")
}

void KOrvanStorageSubDlgBase::OnLinkIBShop() {
    K_GUARD_BEGIN
    KOrvanStorageMainDlg::LinkIBShopOfPage(m_wSubID);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::OnLinkIBShop")
}

void KOrvanStorageSubDlgBase::RenderDragTargetPage(const KPoint& origin) {
    K_GUARD_BEGIN
    KOrvanStorageMainDlg* main = MainDlg();
    // A negative target means that no page is marked. The page test keeps the other page windows
    // from drawing the mark over their own tabs.
    if (!main || main->GetDragTargetPage() < 0 || main->GetDragTargetPage() != m_wSubID || !m_pPageTab ||
        !g_KRenderInterface)
        return;
    const KColor white{255, 255, 255, 255};
    // The 49 by 21 tile is stretched in width alone: a tab 98 wide gives a factor of 2, while the
    // height keeps its factor of 1.
    g_KRenderInterface->DrawTile(KBasicString(u"UIEM01.025"), 0.0f, 0.0f, float(origin.x + m_pPageTab->m_nX),
                                 float(origin.y + m_pPageTab->m_nY), 49.0f, 21.0f, float(m_pPageTab->m_nWidth) / 49.0f,
                                 1.0f, 0, &white, 0, 0, 0);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::RenderDragTargetPage")
}

// ---- commands ----------------------------------------------------------------------------------

// ---- drag and drop -----------------------------------------------------------------------------

void KOrvanStorageSubDlgBase::SetDragTargetPage(int32_t on, int32_t page) {
    // The mark is kept in the main dialog, so all pages share a single target. Passing (0, 0)
    // clears it.
    K_GUARD_BEGIN
    if (KOrvanStorageMainDlg* main = MainDlg()) main->SetDragTargetPage(on, page);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::SetDragTargetPage")
}

// Finds the slot the dragged item would go to and marks the page that holds it, which need not be
// this one. With no slot found, the mark stays as it was.
void KOrvanStorageSubDlgBase::UpdateDragTargetPage(SDragData* data) {
    K_GUARD_BEGIN
    KOrvanStorageMainDlg* main = MainDlg();
    if (!data || !main) return;
    const int32_t target = main->DecideDragItemTargetGrid(SubCursor(), data->m_dwItemId, m_wSubID, m_pItemIcon.data(), 1);
    if (target == Main::kNoSlot) return;
    CItemAreaMain* storage = SubStorage();
    const int32_t page = storage ? storage->TransGlobalIndex2Page(target) : -1;
    // Page -1, from a missing storage or a slot without a page, clears the mark.
    SetDragTargetPage(page >= 0 ? 1 : 0, page);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::UpdateDragTargetPage")
}

// Answers 1 when the item may be let go at the cursor, and gives the position of the icon there as
// the dock point. The target mark is updated before the icons are searched, so it changes even
// when the answer ends up as 0.
int KOrvanStorageSubDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    // A locked mission page takes the drop (and refuses it in OnDrop), so
    // the item is not let go into the world; a closed page does not.
    const uint32_t state = SubPageState(m_wSubID);
    if (state == Main::kPageMission && !SubMissionFlag()) return 1;
    if (Refusal()) return 0;
    const uint16_t kind = DragKindOf(*data);
    // Takes storage items, and backpack items that are not shortcuts; OnDrop likewise does nothing
    // with a shortcut from the backpack.
    if (kind != Main::kDragStorage && !(kind == Main::kDragPackItem && data->m_byShortcut == 0)) return 0;
    UpdateDragTargetPage(data);
    const KPoint cursor = SubCursor();
    CItemAreaMain* storage = SubStorage();
    for (int32_t i = 0; i < kIconCount; ++i) {
        KItemPicture* icon = m_pItemIcon[size_t(i)];
        if (!icon) {
            SubDebug(u"Debug: KOrvanStorageSubDlgBase::AskDragDock() m_pItemIcon");
            return 0;
        }
        if (!icon->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        // The storage may end in the middle of a page. On page 1, icon 5 is global slot kSlots +
        // 5, and it takes no item if GetTotalSize is that number or less.
        if (!storage || int32_t(m_wSubID) * kSlots + i >= storage->GetTotalSize()) return 0;
        if (dock) *dock = icon->GetWindowPos();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanStorageSubDlgBase::AskDragDock")
}

// The answer is 0 for the refused drag kinds and 1 in all other cases, including drops that do
// nothing. The page is checked again here, because AskDragDock answers 1 for a locked mission
// page.
int KOrvanStorageSubDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 1;
    if (Refusal()) {
        RefusalLine(u"Debug: KOrvanStorageSubDlgBase::OnDrop() SKIP. ");
        return 1;
    }
    KOrvanStorageMainDlg* main = MainDlg();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    switch (DropActionOf(DragKindOf(*data))) {
        case eDrop_Deposit: {
            if (!main || data->m_byShortcut) return 1;
            // The slot is worked out anew from the cursor at the moment of the drop, not taken
            // from AskDragDock.
            const int32_t target =
                main->DecideDragItemTargetGrid(SubCursor(), data->m_dwItemId, m_wSubID, m_pItemIcon.data(), 0);
            if (target == Main::kNoSlot) return 1;
            CItemAreaMain* backpack = player ? player.GetItemAreaMain() : nullptr;
            CCompItemData* item = nullptr;
            // The backpack slot is read again because its item may have gone since the drag began.
            // The item found serves as proof only; the call below passes id and slots.
            if (!backpack || backpack->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item) {
                SubDebug(u"Debug: KOrvanStorageSubDlgBase::OnDrop()2 GetItemByIdx");
                return 1;
            }
            main->SavePackItem2Storage(data->m_dwItemId, data->m_wSlotIndex, uint16_t(target));
            if (windows) windows->MoveToTop(main);
            return 1;
        }
        case eDrop_Move: {
            if (!main || data->m_byShortcut) return 1;
            const int32_t target =
                main->DecideDragItemTargetGrid(SubCursor(), data->m_dwItemId, m_wSubID, m_pItemIcon.data(), 0);
            // An item let go on its own slot needs no move, so no request is sent.
            if (target == Main::kNoSlot || target == data->m_wSlotIndex) return 1;
            CItemAreaMain* storage = SubStorage();
            CCompItemData* item = nullptr;
            // The id and the slot range are tested before the lookup, so a slot equal to
            // GetTotalSize stops here.
            if (!storage || data->m_dwItemId == 0 || data->m_wSlotIndex >= storage->GetTotalSize() ||
                storage->GetItemByIDIndex(data->m_dwItemId, data->m_wSlotIndex, item) != 0 || !item) {
                SubDebug(u"Debug: KOrvanStorageSubDlgBase::OnDrop() GetItemByIdx");
                return 1;
            }
            // The whole stack moves, with the count read from the storage rather than from the
            // drag data.
            player.C2SMoveStorageItem(data->m_dwItemId, data->m_wSlotIndex, uint16_t(target), item->GetCount());
            if (windows) windows->MoveToTop(main);
            return 1;
        }
        case eDrop_Refused: return 0;
        case eDrop_Ignored: return 1;
        case eDrop_Unknown:
        default: SubDebug(u"Debug: KOrvanStorageSubDlgBase::OnDrop()TYPE"); return 1;
    }
    K_GUARD_END(u"KOrvanStorageSubDlgBase::OnDrop")
}

// Runs when a drag from this page has ended. The mark is cleared before the early returns, so it
// goes away after a cancelled or refused drag too.
void KOrvanStorageSubDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    SetDragTargetPage(0, 0);
    if (!data || cancelled) return;
    // A page that may not be used keeps its items, so this return stands before the drop at the
    // end.
    if (const char16_t* reason = Refusal()) {
        const uint32_t state = SubPageState(m_wSubID);
        if (state == Main::kPageMission)
            SubDebug(u"Debug: KOrvanStorageSubDlgBase::KOrvanStorageMainDlg() SKIP. Mission Need");
        else if (IsDebugOutputOn()) {
            KBasicString line(u"Debug: KOrvanStorageSubDlgBase::KOrvanStorageMainDlg::OnDropped() SKIP. ");
            line += reason;
            SubDebug(line.c_str());
        }
        return;
    }
    // The item is thrown away only if no window took it and it was let go outside this page; a
    // non-zero result or a cursor still over the page leaves it in its slot.
    if (result || MouseCursorInWindow(point.x, point.y)) return;
    KOrvanStorageMainDlg::DropHeldStorageItem(KPlayerFace::MainPlayer().Get(), data->m_dwItemId, data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanStorageSubDlgBase::OnDropped")
}

// ---- tips --------------------------------------------------------------------------------------

