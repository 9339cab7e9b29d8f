#pragma once
// What the areas below the equipment windows ask of them without including
// them: the player's equipment messages ask the turn-equipment bar (274)
// for its group and choice and hand another player's equipment (87/1) to
// the observed player's role page (282); the window manager refreshes the
// ring bar (279) and the equipment picker (810) when the worn items change.
// (The repair window, which the player's equipment messages include, and
// the role page's doll, which the window manager reloads through
// UpdatePlayerDollUI, are called directly.) The windows' source
// (hud/EquipWindowHooks_Set.cpp) sets the hooks when the program loads;
// without them, or while a window is not open, a request does nothing and
// a question answers its "none" value.
//
// Main thread only.
#include <cstdint>

class KBasicString;

struct SEquipWindowHooks {
    // ---- the turn-equipment bar (274) ----
    static bool TurnBarExists() { return s_pfnTurnBarExists && s_pfnTurnBarExists(); }
    // The main player's current group (0-2), or -1.
    static int32_t TurnBarDetectGroup() { return s_pfnTurnBarDetectGroup ? s_pfnTurnBarDetectGroup() : -1; }
    // The bar's buttons refreshed from the main player's groups, the
    // current one marked, and the picture of the role page's turn-equipment
    // button (GetSelectButtonIcon) written to picture; false without the bar.
    static bool TurnBarRefresh(KBasicString& picture) {
        return s_pfnTurnBarRefresh && s_pfnTurnBarRefresh(picture);
    }
    // Whether the bar exists and its forbid flag is set (m_bForbid): the use
    // of a turn-equipment item is refused then.
    static bool TurnBarForbidsUse() { return s_pfnTurnBarForbidsUse && s_pfnTurnBarForbidsUse(); }
    // RefreshButtonSelect_OnCommand (selection 0-3).
    static void TurnBarSelect(int32_t selection) {
        if (s_pfnTurnBarSelect) s_pfnTurnBarSelect(selection);
    }
    // The main player's assigned transformation changed: the bar marks the
    // current group's button (RefreshButtonSelect) and the character
    // window's role page asks for its turn-equipment button to be refreshed
    // (KRolePage::RequestTurnEquipBarBtnUpdate).
    static void TurnAssignmentChanged() {
        if (s_pfnTurnAssignmentChanged) s_pfnTurnAssignmentChanged();
    }
    // ---- the ring bar (279) ----
    // How many of its slots are open, or -1 without the bar.
    static int32_t RingBarOpenSize() { return s_pfnRingBarOpenSize ? s_pfnRingBarOpenSize() : -1; }
    // Opens that many of its slots (the player update 36/4 of type 38).
    static void RingBarSetOpenSize(int32_t count) {
        if (s_pfnRingBarSetOpenSize) s_pfnRingBarSetOpenSize(count);
    }
    // ---- the observed player's role page (282) ----
    // UpdateDataFromServer with the payload of 87/1 (0, or -1 ignored).
    static int ObserveRole(const uint8_t* payload, int32_t size) {
        return s_pfnObserveRole ? s_pfnObserveRole(payload, size) : -1;
    }
    // ---- refreshes of the worn items ----
    // The ring bar and, while shown, the equipment picker. The worn
    // equipment's own refresh (equipmentUpdate) reaches the picker only while
    // ENABLEMERGEIDENTIFYFROMEQUIPED is on; the item operation windows that
    // hold a worn piece refresh it whatever the switch.
    static void RefreshEquipWindows(bool equipmentUpdate = false) {
        if (s_pfnRefreshEquipWindows) s_pfnRefreshEquipWindows(equipmentUpdate);
    }
    // The equipment picker (810) shows a worn slot as pressed (an item
    // operation window holds that slot's item).
    static void PressEquipSlot(int32_t slot) {
        if (s_pfnPressEquipSlot) s_pfnPressEquipSlot(slot);
    }

    static inline bool (*s_pfnTurnBarExists)() = nullptr;
    static inline bool (*s_pfnTurnBarForbidsUse)() = nullptr;
    static inline int32_t (*s_pfnRingBarOpenSize)() = nullptr;
    static inline void (*s_pfnRingBarSetOpenSize)(int32_t count) = nullptr;
    static inline int32_t (*s_pfnTurnBarDetectGroup)() = nullptr;
    static inline void (*s_pfnTurnBarSelect)(int32_t selection) = nullptr;
    static inline bool (*s_pfnTurnBarRefresh)(KBasicString& picture) = nullptr;
    static inline void (*s_pfnTurnAssignmentChanged)() = nullptr;
    static inline int (*s_pfnObserveRole)(const uint8_t* payload, int32_t size) = nullptr;
    static inline void (*s_pfnRefreshEquipWindows)(bool equipmentUpdate) = nullptr;
    static inline void (*s_pfnPressEquipSlot)(int32_t slot) = nullptr;
};
