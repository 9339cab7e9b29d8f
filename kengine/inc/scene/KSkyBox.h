#pragma once
// KSkyBox: what lies behind the world (stars, atmosphere, sun and moon,
// distant scenery), drawn first of the 3-D pass.
//
// Built so far: the class, which the level creates by class with its other
// level objects; the layers and their drawing come with the sky.
//
// Main thread only.
#include "actors/KActor.h"

class KSkyBox : public KActor {
    DECLARE_KRUNTIME_CLASS(KSkyBox)
public:
    KSkyBox() = default;
    ~KSkyBox() noexcept(false) override = default;

    void class_PropertiesSetup() override;
};
