// KOrvanTutorialBackpackSubDlgBase: the lessons' backpack page windows.
#include "tutorial/KOrvanTutorialBackpackSubDlg.h"

#include "ui/DialogCacheDraw.h"
#include "core/KException.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/TutorialForms.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlgBase, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg1, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg2, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg3, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg4, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg5, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg6, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg7, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg8, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg9, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg10, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg11, KOrvanTutorialBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg12, KOrvanTutorialBackpackSubDlgBase, 0)

namespace TutorialBackpackSubDetail {

constexpr int32_t kSubTipWidth = 290;
// Source kinds that AskDragDock compares with m_wSourceKind. A drag of any other kind gets no dock
// on these pages.
constexpr uint16_t kSubDragPack = 1, kSubDragStorage = 7;

// State 2 is the value RefreshSortBtn sets while sorting is blocked. A null button counts as
// enabled, so a page that lacks the button still runs the action behind it.
bool SubDisabled(const KButtonBase* button) { return button && button->m_nButtonState == 2; }

}  // namespace TutorialBackpackSubDetail

using namespace TutorialBackpackSubDetail;

void KOrvanTutorialBackpackSubDlgBase::class_PropertiesSetup() {}

// Looks the window up on every call instead of keeping a pointer, so a page holds no reference
// that could go stale. The result is null when no backpack window is registered or when it has
// another class; callers must test it or hand it to a helper that takes a pointer.
KOrvanTutorialBackpackMainDlg* KOrvanTutorialBackpackSubDlgBase::TutorialMain() {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanTutorialBackpackMainDlg*>(TutorialForms::Dialog(TutorialForms::kBackpackKind));
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::TutorialMain")
}

// Rebuilds the page's icons from the backpack data: first every icon is emptied, then
// FillPageIcons fills this page's share. Without a backpack or its main window the page simply
// stays empty.
void KOrvanTutorialBackpackSubDlgBase::UpdateBackPackBtn() {
    K_GUARD_BEGIN
    for (KAcceleratePicture* icon : m_pItemIcon)
        if (icon) {
            // Emptying must come before the fill, or a slot whose item has gone would keep showing
            // its old picture.
            icon->ClearData();
            icon->ShowWindow(eShow_Hide, 0);
        }
    CItemAreaMain* area = TutorialForms::Backpack();
    if (area && TutorialMain())
        KOrvanTutorialBackpackMainDlg::FillPageIcons(
            m_pItemIcon.data(), *area, m_wSubID, !IsHidden(),
            u"Debug: KOrvanTutorialBackpackSubDlgBase::UpdateBackPackBtn() GetItemData");
    // The sort button follows every icon update, so a pending sort flag is used up here as well as
    // by a direct call.
    RefreshSortBtn();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::UpdateBackPackBtn")
}

// Re-enables sorting, except that a set m_bSortPending swallows exactly one call: with the flag at
// 1, the first call only sets it to 0 and leaves the button alone, and the second sets m_bCanSort
// and the button state.
void KOrvanTutorialBackpackSubDlgBase::RefreshSortBtn() {
    K_GUARD_BEGIN
    if (m_bSortPending) {
        m_bSortPending = 0;
        return;
    }
    m_bCanSort = 1;
    // With no item manager nothing counts as blocked, and asking through Exists() keeps this
    // refresh from creating one.
    const bool blocked = CItemManager::Exists() && CItemManager::Instance()->IsBlockNonStateItem();
    if (m_pSortButton) m_pSortButton->SetButtonDefaultState(blocked ? 2 : 0);
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::RefreshSortBtn")
}

// Refreshes the used/total text and the tab caption. RenderWindow draws m_strCount from here, so a
// change in the backpack stays invisible until this runs again.
void KOrvanTutorialBackpackSubDlgBase::UpdateRenderString() {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return;
    m_strCount.sprintf(u"%d/%d", area->GetItemSavedByPage(m_wSubID), area->GetMaxAreaByPage(m_wSubID));
    if (m_pPageTab) {
        // m_wSubID counts from 0. With GetMaxPage() at 6, page 0 is captioned 1, while page 5
        // gives 5 + 1 == 6, counts as the last page and gets a blank caption placed one pixel
        // lower.
        const bool last = int32_t(m_wSubID) + 1 == int32_t(area->GetMaxPage());
        KBasicString caption;
        if (!last) caption.sprintf(u"    %d", int32_t(m_wSubID) + 1);
        m_pPageTab->GetStaticText(0);
        m_pPageTab->SetStaticText(caption, 0);
        m_pPageTab->SetStaticTextPos(6, last ? 5 : 4, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::UpdateRenderString")
}

// Contents are refreshed on showing, so updates made while the page was hidden need not have
// reached it. The second tip is switched on and off for this dialog kind in step with visibility.
int KOrvanTutorialBackpackSubDlgBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        UpdateBackPackBtn();
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, GetDialogKind());
        UpdateRenderString();
    } else {
        // A page hidden in the middle of a mouse press must give up the capture, or it would go on
        // receiving the mouse.
        ReleaseCapture();
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(0, GetDialogKind());
    }
    return result;
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::OnShowWindow")
}

// Draws in two stages: the background, count and children go into a cached picture in window
// coordinates, and that picture is then placed on screen with the count and children drawn over it
// again.
void KOrvanTutorialBackpackSubDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const KColor text{GetAlphaLevel(0), 255, 255, 255};
    auto drawCount = [&](const KPoint& at) {
        if (!renderer) return;
        const int32_t w = int32_t(renderer->CalcTextWidth(m_strCount.c_str(), 14, 0));
        // Centres the count on x = 147: a text 30 wide starts at 147 - 15 = 132 and ends at 162.
        renderer->DrawText(at.x + 147 - w / 2, at.y + 215, m_strCount.c_str(), &text, int32_t(0), 1, 14);
    };
    // The cache is filled at origin 0,0 because its own picture is the target; the screen position
    // is added only when it is copied out.
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(text);
        drawCount(KPoint{0, 0});
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    // The flag is read again after the rebuild. If no valid cache or texture came out of it, this
    // frame draws nothing.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        drawCount(abs);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::RenderWindow")
}

// Describes the item in one icon slot for a drag that starts here; 0 means there is nothing to
// drag.
int KOrvanTutorialBackpackSubDlgBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    // The range test must come before m_pItemIcon is indexed, since element is the caller's
    // number.
    if (!data || !area || element < 0 || element >= kIconCount) return 0;
    KAcceleratePicture* icon = m_pItemIcon[size_t(element)];
    // Turns the slot on this page into a backpack-wide index: element 3 on page 2 is 3 + 2 *
    // kSlotsPerPage. The result is narrowed to uint8_t, so indices have to stay below 256.
    return TutorialForms::FillPackItemDrag(icon, *area, uint8_t(element + int32_t(m_wSubID) * kSlotsPerPage), this, data);
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::AskDragData")
}

int KOrvanTutorialBackpackSubDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    KOrvanTutorialBackpackMainDlg* main = TutorialMain();
    if (!data || !area) return 0;
    const uint16_t type = data->m_wSourceKind;
    // A backpack drag docks only if it is no shortcut and the main window exists and is not in its
    // attach state. Storage drags skip these tests and need only a valid backpack.
    const bool pack = type == kSubDragPack && !data->m_byShortcut && main && !main->IsAttachDialog();
    if (!pack && type != kSubDragStorage) return 0;
    return KOrvanTutorialBackpackMainDlg::DockOnPage(m_pItemIcon.data(), *area, m_wSubID, dock);
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::AskDragDock")
}

// The main window may be null here and is passed on as it is; the drop rules themselves are shared
// through DropOnPage, which needs the page number to tell which slots the icons stand for.
int KOrvanTutorialBackpackSubDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    return KOrvanTutorialBackpackMainDlg::DropOnPage(TutorialMain(), *data, m_pItemIcon.data(), m_wSubID);
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::OnDrop")
}

void KOrvanTutorialBackpackSubDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t result,
                                                 int32_t cancelled) {
    K_GUARD_BEGIN
    KOrvanTutorialBackpackMainDlg::DropOutside(TutorialMain(), *this, data, point, result, cancelled);
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::OnDropped")
}

// Sorts this page only, by handing its number to the main window. The button state is tested here
// too, so a call that does not come from a click is also held back while sorting is blocked.
void KOrvanTutorialBackpackSubDlgBase::OnSortItem() {
    K_GUARD_BEGIN
    if (SubDisabled(m_pSortButton)) {
        TutorialForms::Debug(u"Debug: OnSortItem() SKIP Sorting. Button Disabled");
        return;
    }
    if (KOrvanTutorialBackpackMainDlg* main = TutorialMain()) main->SortPackItem4Tutorial(m_wSubID);
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::OnSortItem")
}

void KOrvanTutorialBackpackSubDlgBase::OnDropItem() {
    K_GUARD_BEGIN
    if (SubDisabled(m_pDropButton)) return;
    // The selection belongs to the main window, which gives it as a real index, so no page offset
    // is added here.
    if (KOrvanTutorialBackpackMainDlg* main = TutorialMain()) main->DropPackItem4Tutorial(main->GetSelectRealIndex());
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::OnDropItem")
}

// Returns 0 when *data has been set to a tip and 1 when there is none. A slot index inside the
// page takes precedence over the hovered button.
int KOrvanTutorialBackpackSubDlgBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area || !data) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // Tip lines are appended, so the shared m_TipData has to be emptied first or the previous
    // tip's lines would remain in front.
    m_TipData.ClearTipData();
    const bool tip2 = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    if (index >= 0 && index < kIconCount) {
        const int32_t g = index + int32_t(m_wSubID) * kSlotsPerPage;
        if (tip2) {
            // The comparison tip is the backpack window's, for this page's slot.
            KOrvanTutorialBackpackMainDlg* main = TutorialMain();
            return main ? main->QueryCompareTip(g, data) : 1;
        }
        return KOrvanTutorialBackpackMainDlg::PackItemTip(m_TipData, *area, g, GetDialogKind(), data);
    }
    // Buttons have no comparison tip, so a second-tip query ends here.
    if (tip2 || !hovered) return 1;
    uint32_t text = 0;
    if (hovered == m_pCloseButton) text = kCloseTip;
    else if (hovered == m_pSortButton) text = kSortTip;
    else if (hovered == m_pDropButton) text = kDropTip;
    // Zero means the hovered window is none of the three buttons. Because hovered is not null at
    // this point, a button that was never bound cannot match by accident.
    if (!text) return 1;
    m_TipData.AddNewLineTipString(text, kSubTipWidth, 0, KColor{255, 255, 255, 255}, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackSubDlgBase::QueryTipData")
}
