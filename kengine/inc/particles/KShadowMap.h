#pragma once
// KShadowMap: the level's shadow-map actor (the shadows of characters cast
// onto the ground).
//
// Built so far: the class, which the level creates by class with its other
// level objects; the shadow pass comes with the particles subsystem.
//
// Main thread only.
#include "actors/KActor.h"

class KShadowMap : public KActor {
    DECLARE_KRUNTIME_CLASS(KShadowMap)
public:
    KShadowMap() = default;
    ~KShadowMap() noexcept(false) override = default;

    void class_PropertiesSetup() override;
};
