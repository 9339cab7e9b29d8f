#pragma once
// What the character window's pages ask of the item area's windows without
// including them: the role page's manual repair marks the worn item it picked
// as the target of the backpack's pending use and reads the tool the use
// holds. The item area sets the hooks when the program loads
// (items/CharacterItemHooks_Set.cpp); without them, or without the backpack
// window, nothing is marked.
//
// Main thread only.
#include <cstdint>

struct SCharacterItemHooks {
    // The backpack window's confirm record (KOrvanBackpackMainDlg's
    // GetConfirmItemInfo) takes slot as its target slot and is set back;
    // useItemId is the record's item in use. False, and nothing changed,
    // without the backpack window.
    static bool SetConfirmTargetSlot(uint8_t slot, uint32_t& useItemId) {
        return s_pfnSetConfirmTargetSlot && s_pfnSetConfirmTargetSlot(slot, useItemId);
    }

    static inline bool (*s_pfnSetConfirmTargetSlot)(uint8_t slot, uint32_t& useItemId) = nullptr;
};
