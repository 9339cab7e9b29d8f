#pragma once
// What the game window manager (ui/KOrvansWindowManager.h) asks of the
// areas above it once it has built the main layout and cached its dialogs.
// The map area fills it when the program loads
// (maps/MainLayoutMaps_Set.cpp); while a pointer is null nothing happens.
//
// Main thread only.
class KWindowManager;

struct SMainLayoutHooks {
    // The map windows made ready for the map the player stands on: the map
    // manager reloads their pictures and the map window forgets a pending
    // click command.
    static void PrepareMaps(KWindowManager& toolkit) {
        if (s_pfnPrepareMaps) s_pfnPrepareMaps(toolkit);
    }

    static inline void (*s_pfnPrepareMaps)(KWindowManager& toolkit) = nullptr;
};
