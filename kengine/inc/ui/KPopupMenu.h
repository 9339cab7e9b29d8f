#pragma once
// KMenu and KPopupMenu: the dialog base of menus and the one shared pop-up
// menu (dialog kind 3) that the window manager opens for an owner window or
// controller and that reports the chosen item back to that owner.
//
// Built so far: the owner, the menu data, the dock point and the show
// parameter that KWindowManager::ShowPopupMenu hands over, the layout hook
// (which lays nothing out yet) and the report of a chosen item. The menu
// items, their panels and drawing come with the menus themselves.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KMenuItemData;
struct SMenuItem;

class KMenu : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KMenu)
public:
    void class_PropertiesSetup() override;
    // Menus are never moved by the mouse.
    void InitWindow() override;
    // Escape hides the menu.
    void OnCancel() override;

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

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Reports the item to the owner through the window manager (command 6,
    // the item as the second word).
    void OnMenuItemTriggered(SMenuItem* item) override;

    // 0: the owner is a window; 1: a controller.
    void SetMenuOwner(int32_t ownerKind, void* owner) {
        m_nOwnerKind = ownerKind;
        m_pOwner = owner;
    }
    void SetMenuData(KMenuItemData* data) {
        m_pMenuData = data;
        MenuItemDeployment();
    }
    void SetDockingRegion(int32_t x, int32_t y) {
        m_ptDock = KPoint{x, y};
        MenuItemDeployment();
    }

    int32_t m_nOwnerKind = 0;
    void* m_pOwner = nullptr;  // not owned
    KPoint m_ptDock;
    float m_fShowParam = 0.7f;
};
