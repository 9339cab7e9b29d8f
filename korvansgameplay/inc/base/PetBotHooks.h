#pragma once
// What the backpack asks of the pet bot window (pets/KOrvanPetBotDlg.h)
// without including the pets: whether the window is there, and whether its
// cool-down timer of a cool-down id runs, before a skill item is used. The
// pets' source (pets/PetBotHooks_Set.cpp) sets the hooks when the program
// loads; without them there is no window and nothing cools down.
//
// Main thread only.
#include <cstdint>

struct SPetBotHooks {
    // The window manager holds the pet bot window under its kind.
    static bool HasPetBot() { return s_pfnHasPetBot && s_pfnHasPetBot(); }
    // The pet bot window's timer of that cool-down id runs
    // (KOrvanPetBotDlg::GetCoolDownData answers kTimerRunning); false
    // without the window.
    static bool CoolDownRunning(int32_t coolDownId) { return s_pfnCoolDownRunning && s_pfnCoolDownRunning(coolDownId); }

    static inline bool (*s_pfnHasPetBot)() = nullptr;
    static inline bool (*s_pfnCoolDownRunning)(int32_t coolDownId) = nullptr;
};
