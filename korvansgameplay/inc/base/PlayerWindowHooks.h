#pragma once
// What the game window manager's refreshes (ui/KOrvansWindowManager.h:
// UpdatePlayerDollUI, UpdateCharStateUI, UpdateEquipmentUI,
// UpdateBackpackUI, UpdateSkillStateUI, and the player's gather updates)
// ask of the windows above it without
// including them: the main player's doll in the character, gender, dress-up
// and hair windows, the character window's pages, the backpack, and the
// state icons of the main player and of his target. The player's area sets
// the hooks when the program loads (pawn/PlayerWindowHooks_Set.cpp), and
// each one first checks that the pawn is the main player (or his target);
// without them nothing is refreshed.
//
// Main thread only.
#include <cstdint>

class KPawnBase;
class KPlayerBase;

struct SPlayerWindowHooks {
    static void UpdatePlayerDoll(KPlayerBase* player) {
        if (s_pfnUpdatePlayerDoll) s_pfnUpdatePlayerDoll(player);
    }
    static void UpdateCharState(KPlayerBase* player, int32_t mode) {
        if (s_pfnUpdateCharState) s_pfnUpdateCharState(player, mode);
    }
    static void UpdateEquipment(KPlayerBase* player) {
        if (s_pfnUpdateEquipment) s_pfnUpdateEquipment(player);
    }
    static void UpdateBackpack(KPlayerBase* player) {
        if (s_pfnUpdateBackpack) s_pfnUpdateBackpack(player);
    }
    // The backpack's sort buttons (its own and its page windows'), shown or
    // not: the player's gather updates change whether sorting is allowed.
    static void RefreshBackpackSortBtn(KPlayerBase* player) {
        if (s_pfnRefreshBackpackSortBtn) s_pfnRefreshBackpackSortBtn(player);
    }
    static void UpdateSkillState(KPawnBase* pawn) {
        if (s_pfnUpdateSkillState) s_pfnUpdateSkillState(pawn);
    }

    static inline void (*s_pfnUpdatePlayerDoll)(KPlayerBase* player) = nullptr;
    static inline void (*s_pfnUpdateCharState)(KPlayerBase* player, int32_t mode) = nullptr;
    static inline void (*s_pfnUpdateEquipment)(KPlayerBase* player) = nullptr;
    static inline void (*s_pfnUpdateBackpack)(KPlayerBase* player) = nullptr;
    static inline void (*s_pfnRefreshBackpackSortBtn)(KPlayerBase* player) = nullptr;
    static inline void (*s_pfnUpdateSkillState)(KPawnBase* pawn) = nullptr;
};
