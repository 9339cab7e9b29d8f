#pragma once
// What the player's area (pawn/) asks of the pet windows above it without
// including them: the pet-bot windows' refreshes and skill cool-downs, the
// pet choice window's soul-pact function, and the answers of the pet boxes
// (57, 58, 62 and 59). The pets' source (pets/PlayerPetHooks_Set.cpp) sets
// the hooks when the program loads; without them nothing happens.
//
// Main thread only.
#include <cstdint>

struct SSkillAttr;

struct SPlayerPetHooks {
    // The first and the second pet-bot window refresh while shown
    // (KOrvanPetBotDlg::RefreshUI, KOrvanPetBotDlg2::RefreshUI).
    static void RefreshShownBot() {
        if (s_pfnRefreshShownBot) s_pfnRefreshShownBot();
    }
    static void RefreshShownBot2() {
        if (s_pfnRefreshShownBot2) s_pfnRefreshShownBot2();
    }
    // The pet-bot window's sit button follows the pet on duty's state
    // (KOrvanPetBotDlg::RefreshSitBtnState).
    static void RefreshBotSitButton() {
        if (s_pfnRefreshBotSitButton) s_pfnRefreshBotSitButton();
    }
    // An ended pet skill: the pet-bot window that shows the pet starts the
    // skill's cool-down (KOrvanPetBotDlg::SetAccelCountDown); nothing
    // without the skill or without such a window.
    static void StartBotCoolDown(uint64_t petId, const SSkillAttr* skill, float seconds) {
        if (s_pfnStartBotCoolDown) s_pfnStartBotCoolDown(petId, skill, seconds);
    }
    // The pet choice window takes the soul-pact function
    // (KOrvanChosPetDlg::SetFunctionType).
    static void ChooseForSoulPact() {
        if (s_pfnChooseForSoulPact) s_pfnChooseForSoulPact();
    }
    // An item that works on a pet: the pet choice window (0x412) takes the
    // item's function type (KOrvanChosPetDlg::SetFunctionType) and is
    // shown with the flags; with onlyWhenHidden a shown window is left as
    // it is. False without the window.
    static bool ChoosePetForItem(int32_t type, int32_t showFlags, bool onlyWhenHidden) {
        return s_pfnChoosePetForItem && s_pfnChoosePetForItem(type, showFlags, onlyWhenHidden);
    }
    // The answers of the pet boxes: 57 and 58 (KOrvanChosPetDlg::
    // ItemUseAnswer), 62 (ReleaseAnswer), 59 (KOrvanPetSkillDlg::
    // SkillBookAnswer).
    static void ItemUseAnswer(uint16_t code, bool yes) {
        if (s_pfnItemUseAnswer) s_pfnItemUseAnswer(code, yes);
    }
    static void ReleaseAnswer(bool yes) {
        if (s_pfnReleaseAnswer) s_pfnReleaseAnswer(yes);
    }
    static void SkillBookAnswer(bool yes) {
        if (s_pfnSkillBookAnswer) s_pfnSkillBookAnswer(yes);
    }

    static inline void (*s_pfnRefreshShownBot)() = nullptr;
    static inline void (*s_pfnRefreshShownBot2)() = nullptr;
    static inline void (*s_pfnRefreshBotSitButton)() = nullptr;
    static inline void (*s_pfnStartBotCoolDown)(uint64_t petId, const SSkillAttr* skill, float seconds) = nullptr;
    static inline void (*s_pfnChooseForSoulPact)() = nullptr;
    static inline bool (*s_pfnChoosePetForItem)(int32_t type, int32_t showFlags, bool onlyWhenHidden) = nullptr;
    static inline void (*s_pfnItemUseAnswer)(uint16_t code, bool yes) = nullptr;
    static inline void (*s_pfnReleaseAnswer)(bool yes) = nullptr;
    static inline void (*s_pfnSkillBookAnswer)(bool yes) = nullptr;
};
