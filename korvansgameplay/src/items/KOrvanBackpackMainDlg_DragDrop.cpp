// KOrvanBackpackMainDlg: drag and drop with the other item windows and the
// drag counts (amounts of backpack stacks that another window holds).
//
// The drag record's source kind (SDragData::m_wSourceKind) is the game's
// drag type: 1 a backpack item (slot index = global backpack index), 7 a
// storage item, 14 a shop goods line (slot index = goods index), 23 a
// guild storage item. m_byShortcut is the mark of a window that holds only
// a reference to a backpack item.
#include "items/KOrvanStorageWindowBase.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/NpcShopHooks.h"
#include "items/BackpackPageSupport.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "render/KRenderInterface.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KWindowManager.h"

namespace BackpackDragDetail {

constexpr int32_t kDestroyCommand = 6;
constexpr int32_t kNoRoomKind = 31, kNoRoomCode = 6;
constexpr int32_t kHighlightWidth = 49, kHighlightHeight = 21;

// Without an input manager the cursor is reported as (-1, -1), so callers get a point to hit-test
// rather than a failure.
KPoint DragCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

// Returns null for item ID 0, for a missing item manager and for a failed lookup; GetItemData
// signals success with 0.
const SITEMATTR* DragAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

bool DragTypeIn(uint16_t type, std::initializer_list<uint16_t> types) {
    for (uint16_t t : types)
        if (t == type) return true;
    return false;
}

}  // namespace BackpackDragDetail

using namespace BackpackDragDetail;

// Fills the drag record for the icon at element on the page shown. It returns 1 when the drag may
// start; each refusal returns 0 before the record is touched, so the caller's data stays as it
// was.
int KOrvanBackpackMainDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (BackpackPages::PackForbidden(m_nSwitchPage)) {
        BackpackPages::ShowMessage(kForbiddenPageMessage);
        return 0;
    }
    const uint8_t icon = uint8_t(element);
    if (element < 0 || icon >= kSlotsPerPage) {
        // An element outside the page refuses the drag either way; m_bDragHandOver just suppresses
        // the report.
        if (!m_bDragHandOver) BackpackPages::BadInput(u"KOrvanBackpackMainDlg::AskDragData() icon index");
        return 0;
    }
    if (!m_pItemIcon[icon]) {
        BackpackPages::DebugText(u"KOrvanBackpackMainDlg::AskDragData() m_pItemIcon");
        return 0;
    }
    if (m_pItemIcon[icon]->IsHidden()) return 0;
    CItemAreaMain* area = BackpackPages::MainBackpack();
    if (!area) return 0;
    // The record carries a global index, because the page shown may change before the drop. If a
    // page had 10 slots, icon 3 on page 2 would give 3 + 10 * 2 = 23.
    const uint8_t g = uint8_t(icon + kSlotsPerPage * m_nSwitchPage);
    const uint32_t itemId = area->GetItemIDByIndex(g);
    if (itemId == 0) {
        BackpackPages::DebugText(u"KOrvanBackpackMainDlg::AskDragData() ItemID=0");
        return 0;
    }
    // The attributes supply the picture name, so an item without them cannot be dragged.
    const SITEMATTR* attr = DragAttr(itemId);
    if (!attr) return 0;
    data->m_wDragType = 0;
    data->m_wSourceKind = kDragPackItem;
    data->m_dwItemId = itemId;
    data->m_wSlotIndex = g;
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanBackpackMainDlg::AskDragData")
}

// Tells whether the dragged item can dock on the icon under the cursor and, if so, writes that
// icon's window position to dock, which may be null. It also moves the page highlight as a side
// effect, so it changes state even when it returns 0.
int KOrvanBackpackMainDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    const uint16_t type = data->m_wSourceKind;
    // A backpack item that is held as a mere reference, or any backpack item while this is an
    // attach dialog, gets no dock. OnDrop applies the same test and moves nothing in that case.
    if (type == kDragPackItem && (data->m_byShortcut || IsAttachDialog())) return 0;
    if (!DragTypeIn(type, {kDragPackItem, kDragStorage, kDragGuildStorage})) return 0;
    // This must come before the icon loop: with the cursor over a page tab no icon matches and the
    // method returns 0, yet the highlight still has to follow the tab.
    UpdateDragTargetPage(data);
    const KPoint cursor = DragCursor();
    CItemAreaMain* area = BackpackPages::MainBackpack();
    for (int32_t i = 0; i < kSlotsPerPage; ++i) {
        KAcceleratePicture* icon = m_pItemIcon[i];
        if (!icon) {
            BackpackPages::DebugText(u"KOrvanBackpackMainDlg::AskDragDock() m_pItemIcon");
            return 0;
        }
        if (!icon->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        // A page can show icons beyond the backpack's current size; those are no valid dock.
        if (!area || i + kSlotsPerPage * m_nSwitchPage >= area->GetTotalSize()) return 0;
        if (dock) *dock = icon->GetWindowPos();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanBackpackMainDlg::AskDragDock")
}

// Resolves the cursor to a global backpack index, or kNoTarget. A visible tab under the cursor
// wins, then an icon of the given grid; anywhere else a slot is picked on the given page. With
// query nonzero it merely answers: it skips the tip, the no-room message and the forbidden-page
// test, so it can be called repeatedly while dragging. With query 0 it decides a real drop and
// tells the player why it fails.
int32_t KOrvanBackpackMainDlg::DecideDragItemTargetGrid(const KPoint& cursor, uint32_t itemId, int32_t page,
                                                        KAcceleratePicture* const* icons, int32_t query) {
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackPages::MainBackpack();
    if (!area) return kNoTarget;
    int32_t targetPage = page;
    bool automatic = false;
    // Tabs are tested before icons, and a hit switches both the page and the mode: the slot on
    // that page is then chosen automatically.
    for (int32_t t = 0; t < kTabCount; ++t) {
        KButtonBase* tab = m_pSwitchBtn[t];
        if (tab && !tab->IsHidden() && tab->MouseCursorInWindow(cursor.x, cursor.y)) {
            targetPage = t;
            automatic = true;
            break;
        }
    }
    int32_t result = kNoTarget;
    if (!automatic) {
        int32_t found = -1;
        for (int32_t i = 0; i < kSlotsPerPage; ++i) {
            KAcceleratePicture* icon = icons ? icons[i] : nullptr;
            if (!icon) {
                BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::DecideDragItemTargetGrid() PIC NULL");
                return kNoTarget;
            }
            if (icon->MouseCursorInWindow(cursor.x, cursor.y)) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            const int32_t g = page * kSlotsPerPage + found;
            // An icon beyond the backpack's size gives kNoTarget and does not fall back to
            // automatic placement.
            result = g < area->GetTotalSize() ? g : kNoTarget;
            if (query) return result;
            // The second tip names the icon under the cursor, whichever
            // window's grid it belongs to.
            if (CTipManager::Exists()) {
                KAcceleratePicture* icon = icons[found];
                const KPoint at = icon->GetWindowPos();
                CTipManager::Instance()->SetReshowTip(at.x, at.y, icon, found, icon->m_nWidth, icon->m_nHeight);
            }
        } else {
            // The cursor is on neither a tab nor an icon, so a slot is searched on the page passed
            // in; targetPage still holds it.
            automatic = true;
        }
    }
    if (automatic) {
        if (itemId == 0 || targetPage < 0 || targetPage >= area->GetMaxPage()) {
            BackpackPages::BadInput(u"KOrvanBackpackMainDlg::DecideDragItemTargetGrid() page or item");
            return kNoTarget;
        }
        // The push index for this item is preferred, and the first empty slot is the fallback.
        // Both are local to the page, with negative meaning none.
        int32_t slot = -1;
        const int32_t pushAt = area->GetNextPushIndexByItemID(targetPage, itemId);
        if (pushAt >= 0) slot = pushAt;
        else {
            const int32_t empty = area->GetFirstEmptyIndexByPage(targetPage);
            if (empty >= 0) slot = empty;
        }
        // On a full page a real drop fails with a message. A query instead answers with slot 0,
        // which stands for the page, so that UpdateDragTargetPage can still highlight the tab.
        if (slot < 0) {
            if (!query) {
                if (KPlayerFace::MainPlayer())
                    KPlayerFace::MainPlayer().ShowItemResponseError(kNoRoomKind, kNoRoomCode, itemId, 0);
                return kNoTarget;
            }
            slot = 0;
        }
        result = area->TransLocalIndex2Global(targetPage, slot);
        if (query) return result;
    }
    if (result == kNoTarget) return kNoTarget;
    // The page is derived from the result, since a tab may have sent the item to another page than
    // the one shown.
    if (BackpackPages::PackForbidden(result / kSlotsPerPage)) {
        BackpackPages::ShowMessage(kForbiddenPageMessage);
        return kNoTarget;
    }
    return result;
    K_GUARD_END(u"KOrvanBackpackMainDlg::DecideDragItemTargetGrid")
}

// Dispatches a drop by source kind. The handled kinds return 1 even when no target was found or no
// request was sent; 0 is returned for a null record and for the kinds listed after the switch.
int KOrvanBackpackMainDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto toTop = [&] {
        if (windows) windows->MoveToTop(this);
    };
    // Resolving with query 0 can show tips and messages, so it is deferred to the cases that need
    // a slot and called once in each.
    auto target = [&] {
        return DecideDragItemTargetGrid(DragCursor(), data->m_dwItemId, m_nSwitchPage, m_pItemIcon, 0);
    };
    const uint16_t type = data->m_wSourceKind;
    switch (type) {
        case kDragPackItem: {
            if (data->m_byShortcut || IsAttachDialog()) return 1;
            const int32_t to = target();
            // Dropping an item back on its own slot counts as handled but sends no move.
            if (to == kNoTarget || to == data->m_wSlotIndex) return 1;
            CItemAreaMain* area = BackpackPages::MainBackpack();
            CCompItemData* item = nullptr;
            // The stack is looked up at drop time because the move request needs its current
            // count; the whole stack is moved.
            if (!area || area->GetItemByIdx(data->m_wSlotIndex, item) != CItemAreaMain::kFound || !item) {
                BackpackPages::DebugText(u"KOrvanBackpackMainDlg::OnDrop() GetItemByIdx");
                return 1;
            }
            KPlayerFace::MainPlayer().C2SMovePackItem(data->m_dwItemId, uint8_t(data->m_wSlotIndex), uint8_t(to),
                                                        item->GetCount());
            toTop();
            return 1;
        }
        case kDragStorage: {
            const int32_t to = target();
            if (to == kNoTarget) return 1;
            // If the storage window is no longer there, no request is made, but the drop still
            // counts as handled.
            if (auto* storage = windows ? windows->FindDialog<KOrvanStorageMainDlg>(kStorageKind) : nullptr)
                storage->LoadStorageItem2Pack(data->m_dwItemId, uint8_t(to), data->m_wSlotIndex);
            toTop();
            return 1;
        }
        case kDragGuildStorage: {
            const int32_t to = target();
            if (to == kNoTarget) return 1;
            if (auto* guild = windows ? windows->FindDialog<KOrvanStorageWindowBase>(kGuildStorageKind) : nullptr)
                guild->TakeToBackpack(data->m_dwItemId, to, data->m_wSlotIndex);
            toTop();
            return 1;
        }
        // The slot under the cursor plays no part here: one unit of the goods line is bought
        // wherever in the window it is dropped.
        case kDragShopGoods:
            SNpcShopHooks::BuyGoods(data->m_dwItemId, uint8_t(data->m_wSlotIndex), 1);
            return 1;
        default: break;
    }
    if (DragTypeIn(type, {2, 10, 11, 13, 17, 19, 29})) return 0;
    // Kinds that reach this point return 1, and some are reported as bad input first. Kind 25 is
    // reported, for example, while kind 12 is accepted silently.
    if (type == 0 || type == 20 || (type >= 24 && type <= 28) || type > 29)
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::OnDrop() m_wType");
    return 1;
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnDrop")
}

// Runs on the source side once the drag has ended and may offer the item for destruction. The
// highlight is cleared first, so that it vanishes on every outcome. The offer needs a drag that
// was not cancelled, a result of 0 and a release point outside this window.
void KOrvanBackpackMainDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    SetDragTargetPage(0, 0);
    if (!data || cancelled || result || MouseCursorInWindow(point.x, point.y)) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    if (!player.CheckIsLegalCommand(kDestroyCommand)) {
        BackpackPages::ShowMessage(kNoDestroyMessage);
        return;
    }
    if (IsAttachDialog()) {
        BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::OnDropped() AttachDialog");
        return;
    }
    CItemAreaMain* area = BackpackPages::MainBackpack();
    CCompItemData* item = nullptr;
    if (!area || area->GetItemByIdx(data->m_wSlotIndex, item) != CItemAreaMain::kFound || !item) return;
    // A transaction may have landed during the drag: only the item that was
    // dragged may be offered for destruction.
    if (item->GetItemID() != data->m_dwItemId) {
        BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::OnDropped() slot changed during the drag");
        return;
    }
    // ID and count come from the slot as it is now, so a stack that changed size during the drag
    // is offered with its present count.
    player.ProcDropItem(item->GetItemID(), data->m_wSlotIndex, item->GetCount());
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnDropped")
}

// ---- drop-target highlight ----

void KOrvanBackpackMainDlg::SetDragTargetPage(int32_t flag, int32_t page) {
    // A zero flag stores -1 whatever the page, which RenderDragTargetPage takes as no highlight.
    K_GUARD_BEGIN
    // Any page is kept: the main window draws only pages 0-7, a page window
    // its own page, whatever its number.
    m_nDragTargetPage = flag ? page : -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetDragTargetPage")
}

// Asks for the target in query mode and keeps just its page; the slot itself is dropped. A page
// that cannot be resolved clears the highlight.
void KOrvanBackpackMainDlg::UpdateDragTargetPage(const SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return;
    const int32_t g = DecideDragItemTargetGrid(DragCursor(), data->m_dwItemId, m_nSwitchPage, m_pItemIcon, 1);
    if (g == kNoTarget) return;  // no slot under the cursor: the highlight stays
    CItemAreaMain* area = BackpackPages::MainBackpack();
    const int32_t page = area ? area->TransGlobalIndex2Page(g) : -1;
    if (page < 0) SetDragTargetPage(0, 0);
    else SetDragTargetPage(1, page);
    K_GUARD_END(u"KOrvanBackpackMainDlg::UpdateDragTargetPage")
}

// Draws the highlight over the target page's tab, at the window origin plus the tab's own offset.
// Nothing is drawn for a page without a tab or with a hidden one.
void KOrvanBackpackMainDlg::RenderDragTargetPage(const KPoint& origin) {
    K_GUARD_BEGIN
    if (m_nDragTargetPage < 0 || m_nDragTargetPage >= kTabCount || !g_KRenderInterface) return;
    KButtonBase* tab = m_pSwitchBtn[m_nDragTargetPage];
    if (!tab || tab->IsHidden()) return;
    const KColor white{255, 255, 255, 255};
    g_KRenderInterface->DrawTile(KBasicString(u"UIEM01.025"), 0.0f, 0.0f, float(origin.x + tab->m_nX),
                                 float(origin.y + tab->m_nY), float(kHighlightWidth), float(kHighlightHeight), 1.0f,
                                 1.0f, 0, &white, 0, 0, 0);
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderDragTargetPage")
}

// ---- drag counts ----

int32_t KOrvanBackpackMainDlg::FindIndex4DragCount(uint32_t itemId, int32_t index) const {
    // Entries are keyed by item ID and slot index together, so a different item in the same slot
    // does not match an older entry. Returns the position in m_vecDragCount, or -1.
    K_GUARD_BEGIN
    if (itemId == 0) {
        if (IsDebugOutputOn()) {
            KBasicString text;
            text.sprintf(u"FindIndex4DragCount() unItemID=0, byIndex=%d", index);
            BackpackPages::DebugText(text.c_str());
        }
        return -1;
    }
    // Entries store the index as a byte, so the search value is narrowed the same way before
    // comparing.
    const uint8_t key = uint8_t(index);
    for (size_t i = 0; i < m_vecDragCount.size(); ++i)
        if (m_vecDragCount[i].unItemID == itemId && m_vecDragCount[i].byIndex == key) return int32_t(i);
    return -1;
    K_GUARD_END(u"KOrvanBackpackMainDlg::FindIndex4DragCount")
}

// Adds delta to the amount lent from one backpack stack: positive lends, negative gives back.
// Stored counts stay between 1 and kMaxLentCount. Lending 3 and then 2 leaves 5, and a delta of -5
// then removes the entry. A refused change leaves the list as it was and skips the button refresh.
void KOrvanBackpackMainDlg::SetDragCount(uint32_t itemId, int32_t index, int32_t delta) {
    K_GUARD_BEGIN
    if (itemId == 0) {
        BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::SetDragCount() ItemID");
        return;
    }
    const int32_t at = FindIndex4DragCount(itemId, index);
    if (at < 0) {
        // With no entry there is nothing to give back, so a first change must be positive.
        if (delta <= 0 || delta > kMaxLentCount) {
            BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::SetDragCount() Cancel Item Error");
            return;
        }
        m_vecDragCount.push_back(SDragCountInfo{uint8_t(index), uint8_t(delta), 0, itemId});
    } else {
        // The sum is formed in 32 bits and range-checked before it is narrowed to a byte, so
        // giving back more than was lent, such as 2 - 3, is refused instead of wrapping to 255.
        const int32_t now = int32_t(m_vecDragCount[size_t(at)].byLentCount) + delta;
        if (now < 0 || now > kMaxLentCount) {
            BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::SetDragCount() nCountNew");
            return;
        }
        // A count of zero is erased rather than kept, so an entry in the list means that something
        // is lent. Positions returned by FindIndex4DragCount are stale after this.
        if (now == 0) m_vecDragCount.erase(m_vecDragCount.begin() + at);
        else m_vecDragCount[size_t(at)].byLentCount = uint8_t(now);
    }
    UpdateBackPackBtn();
    K_GUARD_END(u"KOrvanBackpackMainDlg::SetDragCount")
}

// A stack without an entry, or item ID 0, counts as 0 lent.
int32_t KOrvanBackpackMainDlg::GetDragCount(uint32_t itemId, int32_t index) const {
    K_GUARD_BEGIN
    const int32_t at = FindIndex4DragCount(itemId, index);
    return at < 0 ? 0 : m_vecDragCount[size_t(at)].byLentCount;
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetDragCount")
}

// Forgets all lent amounts at once, then refreshes the buttons as SetDragCount does after a
// change.
void KOrvanBackpackMainDlg::ClearDragCount() {
    K_GUARD_BEGIN
    m_vecDragCount.clear();
    UpdateBackPackBtn();
    K_GUARD_END(u"KOrvanBackpackMainDlg::ClearDragCount")
}
