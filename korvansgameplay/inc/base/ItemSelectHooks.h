#pragma once
// What the game window manager's mouse item-select modes (ui/) ask of the
// areas above it without including them: the main player's controller
// stops its own cursor updates while a mode shows its cursor, and the pet
// choice window takes the item function 66. The player's area
// (pawn/PlayerWindowHooks_Set.cpp) and the pets' area
// (pets/PlayerPetHooks_Set.cpp) set the hooks when the program loads;
// without them nothing happens.
//
// Main thread only.
#include <cstdint>

struct SItemSelectHooks {
    // KMainPlayerController::SetSkipCursorUpdate on the main player's
    // controller; nothing without one.
    static void SkipCursorUpdate(int32_t on) {
        if (s_pfnSkipCursorUpdate) s_pfnSkipCursorUpdate(on);
    }
    // The pet choice window (0x412) takes function type 3 (item function
    // 66, KOrvanChosPetDlg::SetFunctionType) and is shown with flags 0x12;
    // false without the window.
    static bool ChoosePetForItemFunction66() { return s_pfnChoosePetForItemFunction66 && s_pfnChoosePetForItemFunction66(); }

    static inline void (*s_pfnSkipCursorUpdate)(int32_t on) = nullptr;
    static inline bool (*s_pfnChoosePetForItemFunction66)() = nullptr;
};
