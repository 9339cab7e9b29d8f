#pragma once
// KLight: the light actor every light of a level derives from (sun, placed
// and static lights). A light carries a description in the shape of a
// fixed-function light; its position is the actor's own m_Pos. The base
// colours come from the level record, code or the weather; every tick they
// are copied to the current colours, which effectors may change and which
// the renderer uses (AddLight).
//
// Built so far: the description and colours the renderer reads; effectors,
// colour keys and the level record are filled in with the levels.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KVector.h"

// A reflected float colour: red, green, blue, alpha.
struct KColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

class KLight : public KActor {
    DECLARE_KRUNTIME_CLASS(KLight)
public:
    enum ELightType : int32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };

    KLight() = default;
    ~KLight() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Copies the base colours to the current ones.
    void Tick(double dt) override;

    int32_t m_bEnable = 1;
    int32_t m_nLightType = LIGHT_POINT;
    KColorValue m_oDiffuse;
    KColorValue m_oSpecular;
    KColorValue m_oAmbient;
    KVector3 m_vDirection;
    float m_fRange = 0.0f;
    float m_fFalloff = 0.0f;
    float m_fAttenuation0 = 0.0f;
    float m_fAttenuation1 = 0.0f;
    float m_fAttenuation2 = 0.0f;
    float m_fTheta = 0.0f;
    float m_fPhi = 0.0f;
    int32_t m_nSortDistance = 0;
    KColorValue m_oCurDiffuse;
    KColorValue m_oCurSpecular;
    KColorValue m_oCurAmbient;
};

// The level's sun: the directional light the weather drives.
class KSunLight : public KLight {
    DECLARE_KRUNTIME_CLASS(KSunLight)
public:
    KSunLight() = default;
    ~KSunLight() noexcept(false) override = default;

    void class_PropertiesSetup() override;
};

// The lights of a level that actors choose from when they are drawn: the
// sun first (after Reset), then the registered light actors, at most 100.
// The level owns it; the sun is its own, the other lights are level actors.
class CLightManager {
public:
    static constexpr int32_t kMaxLights = 100;

    CLightManager() = default;
    ~CLightManager() noexcept(false);
    CLightManager(const CLightManager&) = delete;
    CLightManager& operator=(const CLightManager&) = delete;

    // Empties the list, replaces the sun with a new one and lists it first.
    void Reset();

    KSunLight* m_pSunLight = nullptr;
    KVector<KLight*> m_vecpLight;
};
