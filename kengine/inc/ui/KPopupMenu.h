#pragma once
// The pop-up menus: KMenuItemData, a tree of at most 256 menu item records
// (the root included); KMenu, the dialog base of menus; and KPopupMenu, the
// one shared pop-up menu (dialog kind 3) that the window manager opens for
// an owner window or controller. The menu lays its panels out from the dock
// point (switching direction near the screen edges), opens sub-menus when
// the cursor rests on them, toggles check items and reports the chosen item
// to its owner with command 6 and the item's address. The panels and texts
// are laid out in screen coordinates; the menu's own rectangle is kept to
// the bounding box of its panels, so hit tests and lookups by rectangle
// find what it draws.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KSimplePicture;

// One menu item record.
struct SMenuItem {
    int32_t m_nCmdID = 0;
    int32_t m_nSpare1 = 0;
    int32_t m_nParam1 = 0;
    intptr_t m_nParam2 = 0;  // callers keep a pointer here
    int32_t m_nItemParam = 0;
    KBasicString m_strCaption;
    KBasicString m_strName;
    KColor m_Color{255, 255, 255, 255};
    int32_t m_nCheckState = 0;   // 0 none, 1 unchecked ("x"), 2 checked ("o")
    int32_t m_nType = 0;         // 0 command, 1 sub-menu open, 2 sub-menu closed
    int32_t m_nEnableState = 1;  // 0 hidden, 1 enabled, 2 disabled, 3 drawn as an enabled caption
    KVector<SMenuItem*> m_vecChildren;
    SMenuItem* m_pParent = nullptr;
    int32_t m_nSpare2 = 0;
    // A picture item's resource name: the menu draws the picture, 16 x 16
    // centred in the caption column, in place of the caption. Every add
    // starts the item without one.
    KBasicString m_strPicture;
};

class KMenuItemData : public KObject {
    DECLARE_KRUNTIME_CLASS(KMenuItemData)
public:
    static constexpr int32_t kMaxItems = 256;
    static constexpr KColor kDisabledColor{0x54, 0xC8, 0xC8, 0xC8};

    void class_PropertiesSetup() override;
    // Makes the records and the root ("root", "NONE", an open sub-menu).
    void Init() override;
    void Destroy() override;

    // Under the root; with every record in use, nothing and the root.
    SMenuItem* AddMenuItem(int32_t cmdID, const KBasicString& caption, int32_t param1, intptr_t param2,
                           int32_t type, int32_t checkState, int32_t enableState, const KColor& color);
    SMenuItem* AddMenuItem(int32_t cmdID, SMenuItem* parent, const KBasicString& caption, int32_t param1,
                           intptr_t param2, int32_t type, int32_t checkState, int32_t enableState,
                           const KColor& color);
    // The setters act on the first record in use with the command id.
    void SetName(int32_t cmdID, const KBasicString& name);
    void SetItemParam(int32_t cmdID, int32_t value);
    void SetItemCheck(int32_t cmdID, int32_t checked);
    void ClearItemCheck(int32_t cmdID);
    int32_t IsItemCheck(int32_t cmdID);
    void SetItemEnable(int32_t cmdID, int32_t state);
    void Clear();
    int32_t GetItemCount() const;
    SMenuItem* GetRoot() { return m_pRoot; }

    int32_t m_nItemCount = 0;
    SMenuItem* m_pItems = nullptr;  // owned, kMaxItems records
    SMenuItem* m_pRoot = nullptr;

private:
    SMenuItem* FindByCommand(int32_t cmdID);
};

class KMenu : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KMenu)
public:
    void class_PropertiesSetup() override;
    // Menus are never moved by the mouse.
    void InitWindow() override;
    // Escape hides the menu.
    void OnCancel() override;

    void SetMenuData(KMenuItemData* data) {
        m_pMenuData = data;
        MenuItemDeployment();
    }
    // Lays the menu out from its data; 0.
    virtual int MenuItemDeployment() { return 0; }
    // An item was chosen.
    virtual void OnMenuItemTriggered(SMenuItem* item) {}

    KMenuItemData* m_pMenuData = nullptr;  // not owned
};

class KPopupMenu : public KMenu {
    DECLARE_KRUNTIME_CLASS(KPopupMenu)
public:
    static constexpr uint16_t kKind = 3;
    static constexpr int32_t kRowHeight = 18;
    static constexpr int32_t kFontSize = 14;

    // One drawn text of the layout.
    struct SRenderItem {
        KBasicString m_strText;
        int32_t m_nX = 0;
        int32_t m_nY = 0;
        int32_t m_nWidth = 0;
        int32_t m_nHeight = kRowHeight;
        KColor m_Color;
        SMenuItem* m_pItem = nullptr;
        int32_t m_bPicture = 0;  // m_strText names a picture
    };
    static constexpr int32_t kPictureSize = 16;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override { return 1; }
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    int OnShowWindow(int32_t shown) override;
    using KMenu::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    int ReleaseFocus() override;
    uint16_t GetDialogKind() override { return kKind; }
    int MenuItemDeployment() override;
    // Reports the item to the owner through the window manager (command 6,
    // the item's address as the second word).
    void OnMenuItemTriggered(SMenuItem* item) override;

    // 0: the owner is a window; 1: a controller.
    void SetMenuOwner(int32_t ownerKind, void* owner) {
        m_nOwnerKind = ownerKind;
        m_pOwner = owner;
    }
    void SetDockingRegion(int32_t x, int32_t y) {
        m_nDockX = x;
        m_nDockY = y;
        MenuItemDeployment();
    }
    void SetDockingAlign(int32_t openRight, int32_t openDown) {
        m_bOpenRight = openRight;
        m_bOpenDown = openDown;
    }
    void SetHideAfterClick(int32_t flag) { m_bHideAfterClick = flag; }
    void SetHideOnLeave(int32_t flag) { m_bHideOnLeave = flag; }
    void SetTmpPlayerName(const KBasicString& name) { m_strTmpPlayerName = name; }
    // A window owner that goes away is told nothing more.
    void ForgetOwner(KWindowBase* window) {
        if (window && m_nOwnerKind == 0 && m_pOwner == window) m_pOwner = nullptr;
    }

    SMenuItem* FindCommandTarget(const KPoint& point, SMenuItem* root);
    static void CloseAllChilds(SMenuItem* item);
    static void CloseDirectory(SMenuItem* item);
    static void DirectoryOpen(SMenuItem* item);
    void ClearRenderBuffer();

    KVector<SRenderItem*> m_vecRenderItems;  // owned
    KVector<KWindowBase*> m_vecPanels;       // children, hidden
    KBasicString m_strTmpPlayerName;
    int32_t m_nDockX = 0;
    int32_t m_nDockY = 0;
    int32_t m_nOwnerKind = 0;
    void* m_pOwner = nullptr;  // not owned
    int32_t m_bOpenRight = 1;
    int32_t m_bOpenDown = 1;
    int32_t m_bHideAfterClick = 1;
    int32_t m_bHideOnLeave = 1;
    float m_fShowParam = 0.7f;

    static int32_t s_bShowing;  // guards the one show-time layout

private:
    void FitRectangleToPanels();
    void LayoutPanel(const KPoint& anchor, int32_t left, SMenuItem* parent, int32_t openRight, int32_t openDown);
    void Hide();
};
