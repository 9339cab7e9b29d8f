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

class KTutorialManagerController : public KMainPlayerController {};
