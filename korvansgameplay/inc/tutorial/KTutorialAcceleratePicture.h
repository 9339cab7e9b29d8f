#pragma once
// KTutorialAcceleratePicture: the icon slot of the tutorial's windows. It
// takes its owner and its cool-down figures from the tutorial player
// instead of the main player: the state window (258), skill tree (260),
// shortcut bar (527) and the backpack with its first page windows
// (775-779) belong to the tutorial player; the target window (259) has no
// owner. Item cool-downs (no cool-down key) are not animated.
//
// Main thread only.
#include <cstdint>

#include "skills/KAcceleratePicture.h"

class KTutorialAcceleratePicture : public KAcceleratePicture {
    DECLARE_KRUNTIME_CLASS(KTutorialAcceleratePicture)
public:
    void class_PropertiesSetup() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    KActor* QueryOwner() override;
};
