#pragma once
// KTutorialLivingSkillPage: the life-skill page of the tutorial's character
// window. Display only: showing it never refreshes it from the player's data
// (it keeps what its layout and InitWindow gave it), and its controls'
// commands stop here.
#include <cstdint>

#include "hud/KLivingSkillPage.h"

class KTutorialLivingSkillPage : public KLivingSkillPage {
    DECLARE_KRUNTIME_CLASS(KTutorialLivingSkillPage)
public:
    void class_PropertiesSetup() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
};
