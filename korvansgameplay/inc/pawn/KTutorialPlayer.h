#pragma once
// The tutorial's players: KTutorialPlayer is the pawn the tutorial spawns
// (player kind 4, only while the feature switch ENABLETUTORIAL is on) and
// KTutorialManagerController its controller, the input manager's controller
// while the tutorial runs. Built so far: the classes and their pairing; the
// controller hands its input to the tutorial manager once the tutorial is
// built.
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"

class KTutorialPlayer : public KPlayerBase {
    DECLARE_KRUNTIME_CLASS(KTutorialPlayer)
public:
    void class_PropertiesSetup() override {}
};

class KTutorialManagerController : public KMainPlayerController {
public:
    // ---- the skill tree's icons ----
    // least form; its owner fills it. A skill icon's use (the skill id and
    // the icon's word, skill id x 65536 + level); 0 taken, -1 refused.
    int UseSkill(uint16_t skillId, uint32_t skillWord) {
        (void)skillId, (void)skillWord;
        return -1;
    }
};
