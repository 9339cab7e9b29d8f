#pragma once
// What the game window manager's shared pop-up menu (ui/
// KOrvansWindowManager.h: CommonUpdatePopupMenu, CommonPopupMenuCallback)
// asks of the areas above it without including them: the entries a player
// menu or an item menu shows (the main player's team, raid, guild, black
// list, marriage and items decide), and a clicked entry carried out (the
// chat window, the friend, team, raid, guild, marriage and chat-room
// requests, the backpack and storage actions, the dress-up window). The
// player's area sets the hooks when the program loads
// (pawn/PlayerPopupMenu.cpp, pawn/PlayerPopupCommands.cpp); without them a
// menu gets no entries and a click does nothing.
//
// Main thread only.
#include <cstdint>

#include "base/PopupMenuData.h"

struct SPopupMenuHooks {
    // The states (32 of a player menu, 12 of an item menu; hidden 0, usable
    // 1, greyed 2, -1 untouched) the request's situation merges in.
    static void CheckPlayerMenu(const SPopupMenuData& request, int32_t* states) {
        if (s_pfnCheckPlayerMenu) s_pfnCheckPlayerMenu(request, states);
    }
    static void CheckItemMenu(const SPopupMenuData& request, int32_t* states) {
        if (s_pfnCheckItemMenu) s_pfnCheckItemMenu(request, states);
    }
    // Fills the request's menu data with the entries its states leave, then
    // refreshes a shown pop-up menu.
    static void UpdateMenu(SPopupMenuData& request) {
        if (s_pfnUpdateMenu) s_pfnUpdateMenu(request);
    }
    // Carries out a clicked entry.
    static void RunChoice(const SPopupMenuChoice& choice) {
        if (s_pfnRunChoice) s_pfnRunChoice(choice);
    }

    static inline void (*s_pfnCheckPlayerMenu)(const SPopupMenuData& request, int32_t* states) = nullptr;
    static inline void (*s_pfnCheckItemMenu)(const SPopupMenuData& request, int32_t* states) = nullptr;
    static inline void (*s_pfnUpdateMenu)(SPopupMenuData& request) = nullptr;
    static inline void (*s_pfnRunChoice)(const SPopupMenuChoice& choice) = nullptr;
};
