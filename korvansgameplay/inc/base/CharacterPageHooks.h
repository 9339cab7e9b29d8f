#pragma once
// What the player's handlers ask of the character window's pages without
// including them: the state page shows the new experience
// (KStatePage::UpdateExp), the shown life-skill page its battle record
// (KLivingSkillPage::UpdateSubDetailData) or its whole data
// (KLivingSkillPage::OnUpdate), and the multi-career page
// (KMultiCareer) follows the career slots: the current key of soul, a key
// opened, and the career-switch timer. The pages' area sets the hooks when
// the program loads (hud/CharacterPageHooks_Set.cpp); without them, or
// while the character window does not exist, nothing happens.
//
// Main thread only.
#include <cstdint>

struct SCharacterPageHooks {
    static void UpdateStatePageExp() {
        if (s_pfnUpdateStatePageExp) s_pfnUpdateStatePageExp();
    }
    // Only while the character window and its life-skill page are shown.
    static void UpdateShownLifeSkillDetail() {
        if (s_pfnUpdateShownLifeSkillDetail) s_pfnUpdateShownLifeSkillDetail();
    }
    // Only while the character window and its life-skill page are shown:
    // the page's data boxes and detail lines (KLivingSkillPage::OnUpdate).
    static void UpdateShownLifeSkillPage() {
        if (s_pfnUpdateShownLifeSkillPage) s_pfnUpdateShownLifeSkillPage();
    }
    // While the character window has its life-skill page (shown or not;
    // with windowShown, only while the window is shown): the page's
    // KLivingSkillPage::OnUpdate.
    static void UpdateLifeSkillPage(bool windowShown) {
        if (s_pfnUpdateLifeSkillPage) s_pfnUpdateLifeSkillPage(windowShown);
    }
    static void SetNowKeyOfSoul(int32_t slot) {
        if (s_pfnSetNowKeyOfSoul) s_pfnSetNowKeyOfSoul(slot);
    }
    static void SetOpenKeyOfSoul(int32_t slot) {
        if (s_pfnSetOpenKeyOfSoul) s_pfnSetOpenKeyOfSoul(slot);
    }
    // The switch timer of 36/4 type 44 (state not 0): the bar takes the
    // time; a bar still filling shows the count, a full one the slots.
    static void ShowSwitchTimer(uint8_t count, double seconds) {
        if (s_pfnShowSwitchTimer) s_pfnShowSwitchTimer(count, seconds);
    }

    static inline void (*s_pfnUpdateStatePageExp)() = nullptr;
    static inline void (*s_pfnUpdateShownLifeSkillDetail)() = nullptr;
    static inline void (*s_pfnUpdateShownLifeSkillPage)() = nullptr;
    static inline void (*s_pfnUpdateLifeSkillPage)(bool windowShown) = nullptr;
    static inline void (*s_pfnSetNowKeyOfSoul)(int32_t slot) = nullptr;
    static inline void (*s_pfnSetOpenKeyOfSoul)(int32_t slot) = nullptr;
    static inline void (*s_pfnShowSwitchTimer)(uint8_t count, double seconds) = nullptr;
};
