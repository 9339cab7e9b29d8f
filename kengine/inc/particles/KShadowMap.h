#pragma once
// KShadowMap: the level's shadow-map actor (the shadows of characters cast
// onto the ground).
//
// Built so far: the class, which the level creates by class with its other
// level objects, and the call casters make.
//
// Main thread only.
#include "actors/KActor.h"
#include "core/KVector.h"

class KLight;

class KShadowMap : public KActor {
    DECLARE_KRUNTIME_CLASS(KShadowMap)
public:
    KShadowMap() = default;
    ~KShadowMap() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    // Draws the actor into the level's shadow map (its ShadowRender), the
    // shadow view placed from the first light of the list when needed.
    // Nothing yet: the shadow pass comes with the particles subsystem.
    void RenderShadow(KActor* actor, const KVector<KLight*>& lights);
};
