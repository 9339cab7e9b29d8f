#pragma once
// What the NPC's pet trade menu asks of the pet choice window (1042)
// without including the pets' area: the window opened for a pet function.
// The pets' area sets the hook when the program loads
// (pets/PetChoiceWindowHooks_Set.cpp); without it nothing opens.
//
// Main thread only.

struct SPetChoiceWindowHooks {
    // Sets the window's function (skill learning or release) and shows it
    // locked; nothing without the window or while it is shown.
    static void OpenPetChoice(bool skillLearn) {
        if (s_pfnOpenPetChoice) s_pfnOpenPetChoice(skillLearn);
    }

    static inline void (*s_pfnOpenPetChoice)(bool skillLearn) = nullptr;
};
