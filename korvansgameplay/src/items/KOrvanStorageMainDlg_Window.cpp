// KOrvanStorageMainDlg: drawing, drag and drop, the target slot of a drop
// and the tips.
//
// The drag record's type (1 "PackItem", 7 "Stroage") is read with
// DragKindOf, which takes either of the record's two fields.
#include "items/BackpackPageSupport.h"
#include "ui/DragKind.h"
#include "ui/DialogCacheDraw.h"
#include "items/KOrvanStorageMainDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageSubDlgBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

namespace StorageMainWindowDetail {

// Draws the storage window, handles items dragged from and onto it, and builds its tips.
// RenderWindow fills the picture cache when it is invalid, then paints the children, the covering
// boards and the tab highlight, in that order. AskDragDock and OnDrop both find their slot through
// DecideDragItemTargetGrid; AskDragDock also stores the slot's page in m_nDragTargetPage, which
// RenderWindow highlights until it is cleared. Icons count from 0 on the shown page, while the
// storage area is addressed by a storage-wide slot, m_bySwitchPage * kPageSlots + icon.
constexpr int32_t kHighlightWidth = 49, kHighlightHeight = 21;
// Window-relative. The count text is centred on x 346, so a text 40 wide starts at 346 - 20 = 326.
constexpr int32_t kCountCentre = 346, kCountY = 265;

}  // namespace StorageMainWindowDetail

using namespace StorageMainWindowDetail;

// ---------------------------------------------------------------- drawing

void KOrvanStorageMainDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    // Appends to the caller's list without clearing it, the count text first and the rent text
    // second.
    K_GUARD_BEGIN
    out.PushBack(m_strItemCount);
    out.PushBack(m_strRentText);
    K_GUARD_END(u"KOrvanStorageMainDlg::GetDrawnTexts")
}

// Paints a board over a page that can't be used. It has to run after RenderChilds, or the icons
// and tabs would be drawn on top of the board.
void KOrvanStorageMainDlg::RenderBoards(const KPoint& abs) {
    K_GUARD_BEGIN
    const int32_t page = m_bySwitchPage;
    const uint32_t state = PageState(page);
    KColor white{255, 255, 255, 255};
    KRenderInterface* renderer = g_KRenderInterface;
    // The mission board excludes the forbid board: this branch returns even when the board picture
    // is missing, and the two texts need nothing but a renderer.
    if (state == kPageMission && !MissionFlag()) {
        if (m_pMissionBoard)
            m_pMissionBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        if (!renderer) return;
        for (const auto& [id, dy] : {std::pair<uint32_t, int32_t>{2231, 134}, {2232, 164}}) {
            const KBasicString text = KOrvanStorageWindowBase::StorageText(id);
            // Measured for centring: in a window 400 wide, a text of width 100 starts at 200 - 50
            // = 150 from the window's left edge.
            const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), 20, 0));
            renderer->DrawText(abs.x + m_nWidth / 2 - width / 2, abs.y + dy, text.c_str(), &white, 0, 0, 20);
        }
        return;
    }
    // m_eRentState belongs to the shown page, so it counts here only together with that page's own
    // state; the tab captions in RenderWindow ask GetPageRentState for their page instead.
    if (state == kPageClosed || (state == kPageRent && m_eRentState == kRentOverdue)) {
        if (m_pForbidBoard)
            m_pForbidBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        // The board's two windows are drawn with it only: they stay hidden
        // in the layout. Drawn at the window's origin, their own places in
        // the window come on top of it once (DrawCacheBackPic).
        for (KWindowBase* child : m_pForbidBoardChild)
            if (child) child->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    }
    K_GUARD_END(u"KOrvanStorageMainDlg::RenderBoards")
}

// Paints one frame. The background, static texts and item count come from a cached picture;
// children, boards, highlight and debug lines are drawn anew each time, later ones covering
// earlier ones.
void KOrvanStorageMainDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    // KColor takes alpha first. This colour is used just while the cache is filled, for the
    // background and the count text.
    const KColor windowColor{alpha, 255, 255, 255};
    // Everything drawn between StartCache and EndCache uses window-local coordinates, hence
    // KPoint{0, 0}. A changed m_strItemCount becomes visible only once the cache has been
    // invalidated and this block runs again.
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(windowColor);
        RenderStaticText(KPoint{0, 0}, 1, 0, 0);
        if (renderer) {
            const int32_t width = int32_t(renderer->CalcTextWidth(m_strItemCount.c_str(), 14, 0));
            renderer->DrawText(kCountCentre - width / 2, kCountY, m_strItemCount.c_str(), &windowColor, 0, 0, 14);
        }
        // In guide mode the board's picture is kept in the cache only above
        // region 2; the frame pass below draws its texts and button always.
        if (IBGuideOn() && KOrvanStorageWindowBase::RegionNumber() > 2) RenderForbidBoard_IBGuide(KPoint{0, 0}, 1);
        EndCache();
    }
    // The flag is tested again because filling the cache may not have produced a picture; the
    // background is then left out, and the children are still drawn.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    const bool guide = IBGuideOn();
    if (!guide) {
        // The caption of a closed page's tab: red, light red while pressed
        // or hovered.
        const bool flag = MissionFlag();
        // Must run before RenderChilds, which draws the tabs with the caption colour set here.
        // Tabs of usable pages are skipped and their colour is left as it is.
        for (int32_t p = 0; p < kPages; ++p) {
            KButtonBase* tab = m_pSwitchBtn[p];
            if (!tab || tab->GetStaticTextCount() == 0) continue;
            const uint32_t state = PageState(p);
            // Three ways to be closed: a mission page without the mission flag, a rent page whose
            // own rent is overdue, or a closed page that has a sub dialog. A closed page without a
            // sub dialog keeps its caption colour.
            const bool closed = (state == kPageMission && !flag) ||
                                (state == kPageRent && GetPageRentState(p) == kRentOverdue) ||
                                (state == kPageClosed && GetItemSubDlg(p));
            if (!closed) continue;
            const KColor colour = tab->m_nButtonState == eButtonState_Normal ? KColor{255, 255, 0, 0}
                                                                             : KColor{255, 255, 150, 150};
            tab->SetStaticText(colour, 0);
        }
    }
    RenderChilds(abs, mode);
    if (!guide) RenderBoards(abs);
    else RenderForbidBoard_IBGuide(abs, 0);
    RenderDragTargetPage(abs);
    // Drops the highlight once the cursor is outside the window, but only when it marks the shown
    // page. It was already drawn above, so it disappears with the next frame.
    if (m_nDragTargetPage == m_bySwitchPage) {
        const KPoint cursor = StorageCursor();
        if (!MouseCursorInWindow(cursor.x, cursor.y)) SetDragTargetPage(0, 0);
    }
    if (IsDebugOutputOn() && renderer) {
        const KColor grey{255, 130, 130, 140};
        KBasicString line;
        // The debug lines stand to the right of the window's edge, 18 pixels apart, so they don't
        // cover its content. One string serves both, as sprintf replaces its text.
        line.sprintf(u"(Debug)m_bySwitchPage=%d", int32_t(m_bySwitchPage));
        renderer->DrawText(abs.x + m_nWidth, abs.y, line.c_str(), &grey, 0, 0, 14);
        line.sprintf(u"(Debug)m_eRentState=%d", m_eRentState);
        renderer->DrawText(abs.x + m_nWidth, abs.y + 18, line.c_str(), &grey, 0, 0, 14);
    }
    K_GUARD_END(u"KOrvanStorageMainDlg::RenderWindow")
}

// Without flag the page argument is ignored and -1 is stored, so SetDragTargetPage(0, 0) clears
// the highlight and doesn't select page 0.
void KOrvanStorageMainDlg::SetDragTargetPage(int32_t flag, int32_t page) {
    K_GUARD_BEGIN
    m_nDragTargetPage = flag ? page : -1;
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::SetDragTargetPage")
}

void KOrvanStorageMainDlg::RenderDragTargetPage(const KPoint& origin) {
    K_GUARD_BEGIN
    if (m_nDragTargetPage < 0 || m_nDragTargetPage >= kPages || !g_KRenderInterface) return;
    // The range test above has to come first, because -1 stands for no highlight and would index
    // before the array.
    KButtonBase* tab = m_pSwitchBtn[m_nDragTargetPage];
    if (!tab || tab->IsHidden()) return;
    const KColor white{255, 255, 255, 255};
    // The tile is stretched sideways only: a tab 98 wide gives 98 / 49 = 2.0, while the height
    // keeps scale 1.0.
    g_KRenderInterface->DrawTile(KBasicString(u"UIEM01.025"), 0.0f, 0.0f, float(origin.x + tab->m_nX),
                                 float(origin.y + tab->m_nY), float(kHighlightWidth), float(kHighlightHeight),
                                 float(tab->m_nWidth) / float(kHighlightWidth), 1.0f, 0, &white, 0, 0, 0);
    K_GUARD_END(u"KOrvanStorageMainDlg::RenderDragTargetPage")
}

// ---------------------------------------------------------------- drag and drop

int32_t KOrvanStorageMainDlg::DecideDragItemTargetGrid(const KPoint& cursor, uint32_t itemId, int32_t page,
                                                       KItemPicture* const* icons, int32_t automatic) {
    // Turns a cursor position into a storage-wide slot or kNoSlot. Tabs are tried first, then the
    // icons of the given page, and a cursor on neither gets a slot chosen by DecideAutoTargetSlot.
    // The automatic argument is just handed on to that call.
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (!storage) return kNoSlot;
    for (int32_t t = 0; t < kPages; ++t) {
        KButtonBase* tab = m_pSwitchBtn[t];
        if (!tab || tab->IsHidden() || !tab->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        // A closed page's tab is no target: it is passed over, and with no
        // usable tab under the cursor the item goes to the page below.
        if (!IsUsable(t)) continue;
        return DecideAutoTargetSlot(t, itemId, automatic);
    }
    for (int32_t i = 0; i < kPageSlots; ++i) {
        KItemPicture* icon = icons ? icons[i] : nullptr;
        // A missing icon ends the search with kNoSlot, even if the cursor is over a later icon.
        // Drops on a usable tab still work, since they were settled above.
        if (!icon) {
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanStorageMainDlg::DecideDragItemTargetGrid() PIC NULL");
            return kNoSlot;
        }
        if (!icon->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        const int32_t global = page * kPageSlots + i;
        // A slot beyond the storage's present size is refused outright; the drop isn't redirected
        // to an automatic slot.
        return global < storage->GetTotalSize() ? global : kNoSlot;
    }
    return DecideAutoTargetSlot(page, itemId, automatic);
    K_GUARD_END(u"KOrvanStorageMainDlg::DecideDragItemTargetGrid")
}

int KOrvanStorageMainDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    // RefusalReason gives null for a page that may be used, otherwise the text for the debug line.
    if (const char16_t* reason = RefusalReason(PageState(m_bySwitchPage), m_eRentState, MissionFlag())) {
        KOrvanStorageWindowBase::RefusalLine(u"Debug: KOrvanStorageMainDlg::AskDragData() SKIP. ", reason);
        return 0;
    }
    const KPlayerFace owner = Owner();
    // The element is an icon number on the shown page, so the storage-wide slot is passed beside
    // it: element 5 on page 2 is 2 * kPageSlots + 5.
    return OfferIconItem(*data, this, m_pItemIcon, kPageSlots, element, false, owner ? owner.GetStorageArea() : nullptr,
                         m_bySwitchPage * kPageSlots + element, kDragStorage, u"Debug: KOrvanStorageMainDlg::AskDragData()");
    K_GUARD_END(u"KOrvanStorageMainDlg::AskDragData")
}

// Answers 1 with the icon's position when the cursor is over an icon whose slot exists. The tab
// highlight is a side effect and can be set although the answer is 0, for instance over another
// page's tab.
int KOrvanStorageMainDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (const char16_t* reason = RefusalReason(PageState(m_bySwitchPage), m_eRentState, MissionFlag())) {
        // Only a closed page writes a debug line here; the other refusals return silently.
        if (PageState(m_bySwitchPage) == kPageClosed) KOrvanStorageWindowBase::RefusalLine(u"Debug: KOrvanStorageMainDlg::AskDragDock() SKIP. ", reason);
        return 0;
    }
    const uint16_t kind = DragKindOf(*data);
    // A backpack item has to come without the shortcut mark, while a storage item passes whatever
    // its mark says; OnDrop tests the mark for both.
    if (!(kind == kDragPackItem && data->m_byShortcut == 0) && kind != kDragStorage) return 0;
    const KPoint cursor = StorageCursor();
    const int32_t target = DecideDragItemTargetGrid(cursor, data->m_dwItemId, m_bySwitchPage, m_pItemIcon, 1);
    // Dividing drops the icon part: slot 2 * kPageSlots + 5 gives page 2. With kNoSlot an earlier
    // highlight is left standing.
    if (target != kNoSlot) SetDragTargetPage(1, target / kPageSlots);
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    for (int32_t i = 0; i < kPageSlots; ++i) {
        KItemPicture* icon = m_pItemIcon[i];
        if (!icon) {
            KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanStorageMainDlg::AskDragDock() m_pItemIcon");
            return 0;
        }
        if (!icon->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        // An icon can exist without a slot behind it when the storage ends within the page.
        if (!storage || m_bySwitchPage * kPageSlots + i >= storage->GetTotalSize()) return 0;
        if (dock) *dock = icon->GetWindowPos();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::AskDragDock")
}

// Sends the request that fits the dragged item's origin. The target is worked out again from the
// cursor, not taken from the highlight AskDragDock left. Null data and a refused page answer 1
// before the kind is looked at.
int KOrvanStorageMainDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 1;
    if (const char16_t* reason = RefusalReason(PageState(m_bySwitchPage), m_eRentState, MissionFlag())) {
        KOrvanStorageWindowBase::RefusalLine(u"Debug: KOrvanStorageMainDlg::OnDrop() SKIP. ", reason);
        return 1;
    }
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    const uint16_t kind = DragKindOf(*data);
    switch (kind) {
        case kDragPackItem: {
            if (data->m_byShortcut) return 1;
            const int32_t target =
                DecideDragItemTargetGrid(StorageCursor(), data->m_dwItemId, m_bySwitchPage, m_pItemIcon, 0);
            CItemAreaMain* backpack = owner ? owner.GetItemAreaMain() : nullptr;
            CCompItemData* item = nullptr;
            // The backpack slot is looked up to make sure it still holds an item; the request
            // itself uses the id and slot from the drag record.
            if (target == kNoSlot || !backpack || backpack->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item)
                return 1;
            // kNoSlot was ruled out above, so the narrowing cast can't turn it into a slot number.
            SavePackItem2Storage(data->m_dwItemId, data->m_wSlotIndex, uint16_t(target));
            if (windows) windows->MoveToTop(this);
            return 1;
        }
        case kDragStorage: {
            if (data->m_byShortcut) return 1;
            const int32_t target =
                DecideDragItemTargetGrid(StorageCursor(), data->m_dwItemId, m_bySwitchPage, m_pItemIcon, 0);
            CCompItemData* item = nullptr;
            // Dropping an item on its own slot sends nothing. The storage test also covers owner,
            // since storage is null without one, which makes the call on owner below valid.
            if (target == kNoSlot || target == data->m_wSlotIndex || !storage || data->m_dwItemId == 0 ||
                data->m_wSlotIndex >= storage->GetTotalSize() ||
                storage->GetItemByIDIndex(data->m_dwItemId, data->m_wSlotIndex, item) != 0 || !item)
                return 1;
            // Moves the whole stack, with the count read from the storage now and not from the
            // drag record.
            owner.C2SMoveStorageItem(data->m_dwItemId, data->m_wSlotIndex, uint16_t(target), item->GetCount());
            if (windows) windows->MoveToTop(this);
            return 1;
        }
        case 2: case 10: case 11: case 13: case 14: case 17: case 29: return 0;
        case 3: case 4: case 5: case 6: case 8: case 9: case 12: case 15: case 16: case 18: case 21: case 22: return 1;
        default: KOrvanStorageWindowBase::DebugLine(u"Debug: KOrvanStorageMainDlg::OnDrop()TYPE"); return 1;
    }
    K_GUARD_END(u"KOrvanStorageMainDlg::OnDrop")
}

// Ends a drag that began here. The highlight is cleared before any return, so a cancelled or
// refused drag leaves no tab lit.
void KOrvanStorageMainDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    SetDragTargetPage(0, 0);
    if (!data || cancelled) return;
    if (const char16_t* reason = RefusalReason(PageState(m_bySwitchPage), m_eRentState, MissionFlag())) {
        KOrvanStorageWindowBase::RefusalLine(u"Debug: KOrvanStorageMainDlg::OnDropped() SKIP. ", reason);
        return;
    }
    // Goes on only when the result is 0 and the release point lies outside this window.
    if (result || MouseCursorInWindow(point.x, point.y)) return;
    ReleasedOutside(data->m_dwItemId, data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnDropped")
}

// ---------------------------------------------------------------- tips

int KOrvanStorageMainDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                       int32_t* direction, int32_t index) {
    // Answers 0 with *data pointing at m_TipData, or 1 for no tip, leaving *data alone. The caller
    // gets the window's own record, not a copy, and the next query reuses it.
    K_GUARD_BEGIN
    int32_t icon = BeginTip(hovered, startMode, direction, m_TipData, m_pItemIcon, kPageSlots);
    // The tip being built is this window's: the bind section reads its
    // owner kind, which a shop's or an NPC talk's tip would otherwise leave.
    if (CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = kKind;
    // Falls back to the index when the hovered window is not an icon. The four buttons are
    // excluded, otherwise an index in range would show an item's tip in place of theirs.
    if (icon < 0 && index >= 0 && index < kPageSlots && hovered != m_pCloseBtn && hovered != m_pSortBtn &&
        hovered != m_pDropBtn && hovered != m_pLinkIBShopBtn)
        icon = index;
    const KColor white{255, 255, 255, 255};
    if (icon < 0) {
        uint32_t text = 0;
        if (!hovered || hovered == m_pCloseBtn) return 1;
        if (hovered == m_pSortBtn) text = 14069;
        else if (hovered == m_pDropBtn) text = 14070;
        else if (hovered == m_pLinkIBShopBtn) text = BackpackPages::IBGuideTextID(22);
        if (text == 0) return 1;
        // A string id without a text gives no tip, not an empty tip box.
        if (!m_TipData.AddNewLineTipString(text, KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth,
                                           white, 1, 0))
            return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    // From here on the slot is storage-wide: icon 3 on page 1 becomes kPageSlots + 3.
    const int32_t global = icon + m_bySwitchPage * kPageSlots;
    if (BackpackPages::StorageItemTip(m_TipData, storage, owner, global, 2, 1, true) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::QueryTipData")
}
