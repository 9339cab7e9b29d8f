/*
 * Keeps a tree of menu items in a fixed array and shows it as cascading panels. An item's type
 * steers the menu: 0 is a command, 1 an open submenu and 2 a closed one. The mouse handlers change
 * types and then call MenuItemDeployment, which drops the panels and render records, lays them out
 * again from the docking point and fits the window round them. Hit testing and drawing read those
 * records, so a change to the tree shows after the next deployment. A click on a command reaches
 * the owner through KWindowManager.
 */
#include "ui/KPopupMenu.h"

#include <algorithm>
#include <cstdint>
#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMenuItemData, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KMenu, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KPopupMenu, KMenu, 0)

int32_t KPopupMenu::s_bShowing = 0;

namespace {
constexpr const char16_t* kPopupMenuSource = u"KPopupMenu";
// Room beside the widest entry: entries start 19 pixels in, after the check mark at 8, and the
// submenu arrow stands 17 pixels before the right edge.
constexpr int32_t kMenuPanelExtraWidth = 42;
constexpr int32_t kMenuPanelExtraHeight = 14;
constexpr int32_t kMenuUpwardTopShift = 25;
constexpr int32_t kMenuDownwardShift = 32;
const KColor kMenuWhite{255, 255, 255, 255};
}  // namespace

// --- KMenuItemData -----------------------------------------------------------------

void KMenuItemData::class_PropertiesSetup() {}

// Slot 0 becomes the root, which is never shown as a row; its children form the first panel. An
// array that already exists is used again.
void KMenuItemData::Init() {
    KObject::Init();
    if (!m_pItems) m_pItems = new SMenuItem[kMaxItems];
    m_pRoot = &m_pItems[0];
    *m_pRoot = SMenuItem();
    m_pRoot->m_strCaption = u"root";
    m_pRoot->m_strName = u"NONE";
    m_pRoot->m_nType = 1;
    m_nItemCount = 1;
}

void KMenuItemData::Destroy() {
    delete[] m_pItems;
    m_pItems = nullptr;
    m_pRoot = nullptr;
    m_nItemCount = 0;
    KObject::Destroy();
}

// Adds to the top level by passing the root as the parent.
SMenuItem* KMenuItemData::AddMenuItem(int32_t cmdID, const KBasicString& caption, int32_t param1, intptr_t param2,
                                      int32_t type, int32_t checkState, int32_t enableState, const KColor& color) {
    return AddMenuItem(cmdID, m_pRoot, caption, param1, param2, type, checkState, enableState, color);
}

// Takes the next free slot and links it under the parent. A missing array gives null, but a full
// one adds nothing and returns the root, so a non-null result does not prove that an item was
// made.
SMenuItem* KMenuItemData::AddMenuItem(int32_t cmdID, SMenuItem* parent, const KBasicString& caption,
                                      int32_t param1, intptr_t param2, int32_t type, int32_t checkState,
                                      int32_t enableState, const KColor& color) {
    K_GUARD_BEGIN
    if (!m_pItems) return nullptr;
    if (m_nItemCount >= kMaxItems) return m_pRoot;
    // A parent from another menu data would tie the trees together.
    if (!parent || parent < m_pItems || parent >= m_pItems + m_nItemCount) parent = m_pRoot;
    SMenuItem* item = &m_pItems[m_nItemCount++];
    item->m_nCmdID = cmdID;
    item->m_strCaption = caption;
    item->m_nParam1 = param1;
    item->m_nParam2 = param2;
    item->m_nType = type;
    item->m_nCheckState = checkState;
    item->m_nEnableState = enableState;
    // Enable state 2 means visible but disabled, and its grey wins over the caller's colour.
    item->m_Color = enableState == 2 ? kDisabledColor : color;
    // Slots are used again after Clear, which empties only the root's child list, so old child
    // pointers must go here.
    item->m_vecChildren.Resize(0);
    item->m_strPicture.Empty();
    item->m_pParent = parent;
    // Raw pointers into the array are enough: it never grows, so they stay valid until Destroy.
    parent->m_vecChildren.PushBack(item);
    return item;
    K_GUARD_END(u"KMenuItemData::AddMenuItem")
}

// A linear search; when items share a command ID, the first one added is found. The setters below
// do nothing for an unknown ID.
SMenuItem* KMenuItemData::FindByCommand(int32_t cmdID) {
    for (int32_t i = 0; i < m_nItemCount; ++i)
        if (m_pItems[i].m_nCmdID == cmdID) return &m_pItems[i];
    return nullptr;
}

void KMenuItemData::SetName(int32_t cmdID, const KBasicString& name) {
    if (SMenuItem* item = FindByCommand(cmdID)) item->m_strName = name;
}
void KMenuItemData::SetItemParam(int32_t cmdID, int32_t value) {
    if (SMenuItem* item = FindByCommand(cmdID)) item->m_nItemParam = value;
}
// Unchecked is state 1, not 0: the item keeps an "x" mark and a click can still toggle it.
void KMenuItemData::SetItemCheck(int32_t cmdID, int32_t checked) {
    if (SMenuItem* item = FindByCommand(cmdID)) item->m_nCheckState = checked ? 2 : 1;
}
// State 0 takes the mark away and also stops clicks from toggling the item.
void KMenuItemData::ClearItemCheck(int32_t cmdID) {
    if (SMenuItem* item = FindByCommand(cmdID)) item->m_nCheckState = 0;
}
int32_t KMenuItemData::IsItemCheck(int32_t cmdID) {
    SMenuItem* item = FindByCommand(cmdID);
    return item && item->m_nCheckState == 2 ? 1 : 0;
}
// State 0 leaves the item out of the layout, 2 shows it disabled. Any state but 2 sets white, so a
// custom colour given to AddMenuItem is lost.
void KMenuItemData::SetItemEnable(int32_t cmdID, int32_t state) {
    if (SMenuItem* item = FindByCommand(cmdID)) {
        item->m_nEnableState = state;
        item->m_Color = state == 2 ? kDisabledColor : kMenuWhite;
    }
}

// Empties the tree but keeps the array and the root, so items can be added again without Init.
void KMenuItemData::Clear() {
    for (int32_t i = 0; i < m_nItemCount; ++i) {
        m_pItems[i].m_strCaption.Empty();
        m_pItems[i].m_strName.Empty();
        m_pItems[i].m_strPicture.Empty();
    }
    m_nItemCount = m_pItems ? 1 : 0;
    if (m_pRoot) m_pRoot->m_vecChildren.Resize(0);
}

// Counts the root's direct children only, not items inside submenus.
int32_t KMenuItemData::GetItemCount() const { return m_pRoot ? m_pRoot->m_vecChildren.Count() : 0; }

// --- KMenu -------------------------------------------------------------------------

void KMenu::class_PropertiesSetup() {}

void KMenu::InitWindow() {
    KDialogBase::InitWindow();
    m_bCanMove = 0;
}

void KMenu::OnCancel() { KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0); }

// --- KPopupMenu --------------------------------------------------------------------

void KPopupMenu::class_PropertiesSetup() {}

// The panels are child windows, so ClearRenderBuffer deletes them before the base class takes this
// window down.
void KPopupMenu::Destroy() {
    if (!m_bHidden) s_bShowing = 0;  // a menu destroyed while shown never hides
    ClearRenderBuffer();
    KMenu::Destroy();
}

void KPopupMenu::Hide() { KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0); }

void KPopupMenu::InitWindow() {
    K_GUARD_BEGIN
    KMenu::InitWindow();
    // The docking point is read before SetRelativePos moves the window to 0, 0; the layout starts
    // from it, and FitRectangleToPanels then sets the real position.
    m_nDockX = m_nX;
    m_nDockY = m_nY;
    SetRelativePos(0, 0);
    MenuItemDeployment();
    K_GUARD_END(u"KPopupMenu::InitWindow")
}

int KPopupMenu::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "DockingTargetPosX", v)) m_nDockX = v;
    if (LayoutReadInt(element, "DockingTargetPosY", v)) m_nDockY = v;
    // The window's own keys only: a menu takes none of a dialog's ("SystemSound",
    // "CanMove", "Act", "Exclusive"), so it opens silently, at once and
    // without closing other dialogs.
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KPopupMenu::XMLSetProperties")
}

void KPopupMenu::ClearRenderBuffer() {
    for (SRenderItem* record : m_vecRenderItems) delete record;
    m_vecRenderItems.Resize(0);
    // The member list is emptied before the panels are deleted, so it never holds a panel that
    // DelClientWindow is taking away.
    KVector<KWindowBase*> panels = m_vecPanels;
    m_vecPanels.Resize(0);
    for (KWindowBase* panel : panels)
        if (panel && !panel->IsDestroyed()) DelClientWindow(panel);
}

// Closes one level only. Deeper submenus may keep type 1, but LayoutPanel does not go below a
// closed item, and DirectoryOpen closes the next level when the item opens again.
void KPopupMenu::CloseAllChilds(SMenuItem* item) {
    if (!item) return;
    for (SMenuItem* child : item->m_vecChildren)
        if (child && child->m_nType == 1) child->m_nType = 2;
}

void KPopupMenu::CloseDirectory(SMenuItem* item) {
    if (item && item->m_nType == 1) item->m_nType = 2;
}

void KPopupMenu::DirectoryOpen(SMenuItem* item) {
    if (!item || item->m_nType != 2) return;
    // Siblings are closed before this item is marked open; the other way round, the call would
    // close the item itself again.
    CloseAllChilds(item->m_pParent);
    item->m_nType = 1;
    CloseAllChilds(item);
}

// Rebuilds the whole layout and deletes the old records. SMenuItem pointers survive, as they point
// into the menu data, but pointers to records or panels do not.
int KPopupMenu::MenuItemDeployment() {
    K_GUARD_BEGIN
    ClearRenderBuffer();
    if (m_pMenuData && m_pMenuData->GetRoot())
        LayoutPanel(KPoint{m_nDockX, m_nDockY}, m_nDockX, m_pMenuData->GetRoot(), m_bOpenRight, m_bOpenDown);
    FitRectangleToPanels();
    return 0;
    K_GUARD_END(u"KPopupMenu::MenuItemDeployment")
}

// Lays out one panel and, by recursion, the open submenus below it. The anchor's x is where a
// panel opening to the right begins, and left is where one opening to the left ends. A submenu's
// panel is stored before its parent's, because the recursion runs first.
void KPopupMenu::LayoutPanel(const KPoint& anchor, int32_t left, SMenuItem* parent, int32_t openRight,
                             int32_t openDown) {
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    int32_t widest = 0, shown = 0;
    for (SMenuItem* item : parent->m_vecChildren) {
        // Items with enable state 0 take no row, so rows are counted apart from the position in
        // the child list.
        if (!item || item->m_nEnableState == 0) continue;
        ++shown;
        const float w = !item->m_strPicture.IsEmpty() ? float(kPictureSize)
                        : g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(item->m_strCaption.c_str(), kFontSize, 0)
                                             : 0.0f;
        // Five pixels of slack: a widest text of 60 gives 65, and the panel becomes 65 + 42 = 107
        // wide.
        widest = std::max(widest, int32_t(w + 5.0f));
    }
    const int32_t w = widest + kMenuPanelExtraWidth;
    const int32_t h = shown * kRowHeight + kMenuPanelExtraHeight;
    int32_t right = openRight;
    // Flips to the left when the right side is too narrow, and back when the left is too. On a
    // screen 800 wide, an anchor and left edge at 760 with w 107 would reach 867, so the panel
    // goes to 760 - 107 = 653. When neither side fits, right wins.
    if (right && anchor.x + w > sw) right = 0;
    if (!right && left - w < 0) right = 1;
    int32_t down = openDown;
    bool pushed = false;
    // The same choice for height. On a screen 600 high, anchor 550 with h 100 would end at 650, so
    // it opens upward at 550 - 100 + 25 = 475. With upward asked for at anchor 50, the top would
    // be -50, so it opens downward, pushed to 50 + 32 = 82.
    if (down && anchor.y + h > sh) down = 0;
    if (!down && anchor.y - h < 0) {
        down = 1;
        pushed = true;
    }
    const int32_t px = right ? anchor.x : left - w;
    const int32_t py = down ? anchor.y + (pushed ? kMenuDownwardShift : 0) : anchor.y - h + kMenuUpwardTopShift;
    int32_t r = 0;
    for (SMenuItem* item : parent->m_vecChildren) {
        if (!item || item->m_nEnableState == 0) continue;
        const int32_t y = py + r * kRowHeight + 10;
        // Adds one record on the current row. Text, check mark and arrow are separate records
        // sharing the same item, so the cursor finds the item on each of them.
        auto add = [&](const KBasicString& text, int32_t x, int32_t width, int32_t picture = 0) {
            auto* record = new SRenderItem();
            record->m_bPicture = picture;
            record->m_strText = text;
            record->m_nX = x;
            record->m_nY = y;
            record->m_nWidth = width;
            record->m_Color = item->m_Color;
            record->m_pItem = item;
            m_vecRenderItems.PushBack(record);
        };
        if (!item->m_strPicture.IsEmpty())
            add(item->m_strPicture, px + 19, widest, 1);
        else if (!item->m_strCaption.IsEmpty())
            add(item->m_strCaption, px + 19, widest);
        if (item->m_nCheckState == 2) add(KBasicString(u"o"), px + 8, 10);
        if (item->m_nCheckState == 1) add(KBasicString(u"x"), px + 8, 10);
        if (item->m_nType == 1 || item->m_nType == 2) add(KBasicString(u">"), px + w - 17, 10);
        // The submenu starts at this panel's right edge, or ends at its left edge. The side
        // actually used is handed down, so a cascade keeps its direction, while the vertical
        // direction is passed on as first asked for and chosen anew for each panel.
        if (item->m_nType == 1 && item->m_vecChildren.Count() > 0)
            LayoutPanel(KPoint{px + w, py + r * kRowHeight + (openDown ? 0 : 14)}, px, item, right, openDown);
        ++r;
    }
    auto* panel = static_cast<KPictureBase*>(AddClientWindow(u"KSimplePicture", px, py, w, h, 0, 1));
    if (!panel) return;
    panel->SetPic(KBasicString(u"NALLIANCE.ALS019"), 0.0f, 0.0f, 32.0f, 32.0f, 12.0f, 12.0f);
    // Hidden from ordinary child drawing: RenderWindow draws the panels itself, beneath the texts,
    // and RenderChilds at its end would otherwise paint them over the rows.
    panel->m_bHidden = 1;
    m_vecPanels.PushBack(panel);
}

// Makes the window the bounding box of its panels. Panels at 100, 50 sized 107 by 80 and at 207,
// 70 sized 90 by 60 give a window at 100, 50 sized 197 by 80. Without panels it shrinks to nothing
// at the docking point.
void KPopupMenu::FitRectangleToPanels() {
    if (m_vecPanels.IsEmpty()) {
        SetRelativePos(m_nDockX, m_nDockY);
        m_nWidth = m_nHeight = 0;
        return;
    }
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const KWindowBase* panel : m_vecPanels) {
        if (!panel) continue;
        left = std::min(left, panel->m_nX);
        top = std::min(top, panel->m_nY);
        right = std::max(right, panel->m_nX + panel->m_nWidth);
        bottom = std::max(bottom, panel->m_nY + panel->m_nHeight);
    }
    if (left > right) return;
    SetRelativePos(left, top);
    m_nWidth = right - left;
    m_nHeight = bottom - top;
}

// Returns the item of the first record under the point; the second argument is unused. The area
// starts 2 pixels above the text, as the highlight does, and right and bottom edges are excluded.
// Gaps between a row's records hit nothing.
SMenuItem* KPopupMenu::FindCommandTarget(const KPoint& point, SMenuItem*) {
    for (const SRenderItem* record : m_vecRenderItems)
        if (record->m_nX <= point.x && point.x < record->m_nX + record->m_nWidth && record->m_nY - 2 <= point.y &&
            point.y < record->m_nY - 2 + record->m_nHeight)
            return record->m_pItem;
    return nullptr;
}

// Hovering over a command closes open submenus beside it, and hovering over a closed submenu opens
// it. An open one is left alone, which spares a new layout at each move inside it.
int KPopupMenu::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (m_pMenuData) {
        if (SMenuItem* item = FindCommandTarget(cursor, m_pMenuData->GetRoot())) {
            switch (item->m_nType) {
            case 0:
                CloseAllChilds(item->m_pParent);
                MenuItemDeployment();
                break;
            case 2:
                DirectoryOpen(item);
                MenuItemDeployment();
                break;
            case 1:
                break;
            default:
                K_FATAL_ASSERT(kPopupMenuSource, 627, u"Fatal error!!");
            }
        }
    }
    return KMenu::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KPopupMenu::OnMouseMove")
}

int KPopupMenu::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KMenu::OnLButtonUp(origin, cursor);
    // Menu data is required here, while moving the mouse or drawing without it is tolerated.
    if (!m_pMenuData) K_FATAL_ASSERT(kPopupMenuSource, 444, u"Fatal error!!");
    SMenuItem* item = FindCommandTarget(cursor, m_pMenuData->GetRoot());
    if (item) {
        // Returning here keeps the menu open after a click on a disabled item, even with
        // m_bHideAfterClick set.
        if (item->m_nEnableState == 0 || item->m_nEnableState == 2) return 1;
        switch (item->m_nType) {
        case 0:
            // Items with a mark switch between 1 and 2 before the owner is told, so the callback
            // already sees the new state.
            if (item->m_nCheckState == 1 || item->m_nCheckState == 2) {
                item->m_nCheckState = item->m_nCheckState == 1 ? 2 : 1;
                MenuItemDeployment();
            }
            OnMenuItemTriggered(item);
            break;
        case 2:
            DirectoryOpen(item);
            MenuItemDeployment();
            break;
        case 1:
            break;
        default:
            K_FATAL_ASSERT(kPopupMenuSource, 484, u"Fatal error!!");
        }
    }
    // The callback may have destroyed this menu, hence the test. Clicks that hit no item, or a
    // submenu, also hide the menu when the flag is set.
    if (m_bHideAfterClick && !IsDestroyed()) Hide();
    return 1;
    K_GUARD_END(u"KPopupMenu::OnLButtonUp")
}

void KPopupMenu::OnMenuItemTriggered(SMenuItem* item) {
    // The owner gets the item's address as the parameter; it points into the menu data and is
    // valid only as long as that array.
    KWindowManager::Instance()->PopupMenuCallBack(m_nOwnerKind, m_pOwner, eCmd_MenuItem,
                                                  reinterpret_cast<intptr_t>(item));
}

void KPopupMenu::OnLeaveWindow() {
    KMenu::OnLeaveWindow();
    if (m_bHideOnLeave) Hide();
}

int KPopupMenu::ReleaseFocus() {
    Hide();
    return KMenu::ReleaseFocus();
}

int KPopupMenu::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KMenu::OnShowWindow(shown);
    if (shown) {
        // Only the step from not showing to showing closes the submenus and lays the menu out
        // afresh; a repeated show keeps what is open.
        if (!s_bShowing) {
            s_bShowing = 1;
            if (m_pMenuData && m_pMenuData->GetRoot())
                for (SMenuItem* child : m_pMenuData->GetRoot()->m_vecChildren) CloseDirectory(child);
            MenuItemDeployment();
        }
    } else {
        s_bShowing = 0;
        m_strTmpPlayerName.Empty();
    }
    return result;
    K_GUARD_END(u"KPopupMenu::OnShowWindow")
}

// Tests the panels, not the window's rectangle, which also covers empty corners. In the example at
// FitRectangleToPanels, the point 250, 55 is inside the window but in neither panel.
int KPopupMenu::MouseCursorInWindow(int32_t, int32_t, int32_t px, int32_t py) {
    if (!m_pMenuData) return 0;
    for (KWindowBase* panel : m_vecPanels)
        if (panel && px >= panel->m_nX && px < panel->m_nX + panel->m_nWidth && py >= panel->m_nY &&
            py < panel->m_nY + panel->m_nHeight)
            return 1;
    return 0;
}

void KPopupMenu::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // With owner kind 0 the owner is taken to be a window, and the menu goes away with it once
    // that window is hidden.
    if (m_nOwnerKind == 0 && m_pOwner && static_cast<KWindowBase*>(m_pOwner)->m_bHidden) {
        Hide();
        return;
    }
    KColor white = kMenuWhite;
    // A panel adds its own position (screen coordinates, as the texts).
    for (KWindowBase* panel : m_vecPanels)
        if (panel) panel->DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    SMenuItem* hovered = m_pMenuData ? FindCommandTarget(cursor, m_pMenuData->GetRoot()) : nullptr;
    // Items with command ID 0 are clickable but get no highlight.
    if (hovered && hovered->m_nCmdID != 0) {
        SCutPicData highlight;
        highlight.m_strPicName = u"NCOMPO.UIBUT";
        highlight.m_fSrcX = 40.0f;
        highlight.m_fSrcY = 62.0f;
        highlight.m_fSrcWidth = 26.0f;
        highlight.m_fSrcHeight = 24.0f;
        highlight.m_fBorderX = 8.0f;
        highlight.m_fBorderY = 0.0f;
        for (const SRenderItem* record : m_vecRenderItems)
            if (record->m_pItem == hovered)
                KSpellTileFun::DrawCutPic(highlight, float(origin.x + record->m_nX),
                                          float(origin.y + record->m_nY - 2), float(record->m_nWidth),
                                          float(kRowHeight), 1.0f, 1.0f, 0, kMenuWhite, 0, -1, 1);
    }
    if (g_KRenderInterface)
        for (const SRenderItem* record : m_vecRenderItems) {
            KColor color = record->m_Color;
            if (record->m_bPicture) {
                // Centres the picture in the column, which can be wider because of other entries.
                // The layout adds 5 to the picture's size, so the difference is not negative.
                const float x = float(origin.x + record->m_nX + (record->m_nWidth - kPictureSize) / 2);
                g_KRenderInterface->DrawTile(record->m_strText, 0.0f, 0.0f, x, float(origin.y + record->m_nY),
                                             float(kPictureSize), float(kPictureSize), 1.0f, 1.0f, 0, &color, 0, 0, 1);
                continue;
            }
            g_KRenderInterface->DrawText(origin.x + record->m_nX, origin.y + record->m_nY, record->m_strText.c_str(),
                                         &color, 0, 0, kFontSize);
        }
    RenderChilds(origin, mode);
    K_GUARD_END(u"KPopupMenu::RenderWindow")
}
