#pragma once
// The records of a pop-up menu that the window manager and the windows and
// managers which fill or answer its menus pass between them: one opening of
// a player or item menu (SPopupMenuData) and the clicked entry
// (SPopupMenuChoice). The window manager builds and routes the menus
// (ui/KOrvansWindowManager.h); a manager that only adds its entries needs
// only these records and the toolkit's menu (ui/KPopupMenu.h).
#include <cstdint>

#include "core/KBasicString.h"

class KActor;
class KMenuItemData;
struct SMenuItem;
struct SRAIDMember;

// One opening of a pop-up menu.
struct SPopupMenuData {
    int32_t m_nMenuClass = 2;        // 0 player menu, any other value item menu
    int32_t m_nUIKind = 8;           // player menu: where it was opened (key of table player 4)
    uint32_t m_dwItemMenuType = 6;   // item menu: where the item lies (key of table item 1)
    KActor* m_pTargetPawn = nullptr;
    // Who receives the chosen entry: a window (KWindowBase) for pop-up kind
    // 0, a controller (KControllerBase) for kind 1.
    void* m_pOwner = nullptr;
    int32_t m_nPopupKind = 2;
    KMenuItemData* m_pMenuData = nullptr;
    uint8_t m_byTargetOnline = 1;
    const SRAIDMember* m_pRaidEntry = nullptr;
    uint32_t m_dwFriendGroup = 0xFFFFFFFF;
    int32_t m_nItemSlot = -1;
    uint32_t m_dwTargetIdLow = 0;
    uint32_t m_dwTargetIdHigh = 0;
    KBasicString m_strTargetName;
    int32_t m_nX = 0;
    int32_t m_nY = 0;

    uint64_t TargetId() const { return (uint64_t(m_dwTargetIdHigh) << 32) | m_dwTargetIdLow; }
};

// The clicked entry of a player or item menu, filled by the menu's owner.
struct SPopupMenuChoice {
    int32_t m_nMenuClass = 2;   // 0 player menu, any other value item menu
    uint32_t m_dwSource = 6;    // item menus: the item menu type of the request
    KActor* m_pTargetPawn = nullptr;
    SMenuItem* m_pMenuItem = nullptr;  // required
    KMenuItemData* m_pMenuData = nullptr;
    int32_t m_nParam = -1;      // player menus: the owner's word (the friend list's group)
};
