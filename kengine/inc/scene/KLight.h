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

// A colour of float channels: red, green and blue (the reflected m_R, m_G,
// m_B) and alpha. The lights and the weather keep their colours in it.
class KColorValue : public KObject {
    DECLARE_KRUNTIME_CLASS(KColorValue)
public:
    KColorValue(float r = 0.0f, float g = 0.0f, float b = 0.0f, float a = 1.0f) : m_R(r), m_G(g), m_B(b), m_A(a) {}
    KColorValue(const KColorValue& o) : KObject(), m_R(o.m_R), m_G(o.m_G), m_B(o.m_B), m_A(o.m_A) {}
    ~KColorValue() noexcept(false) override = default;
    // Copies the channels and the object state; the class stays this one's.
    KColorValue& operator=(const KColorValue& o) {
        m_R = o.m_R;
        m_G = o.m_G;
        m_B = o.m_B;
        m_A = o.m_A;
        m_nObjectWord = o.m_nObjectWord;
        m_bKeep = o.m_bKeep;
        m_bDestroyed = o.m_bDestroyed;
        return *this;
    }

    void class_PropertiesSetup() override;
    // Four bytes (red, green, blue, alpha), each stored divided by 255.
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        m_R = float(r) / 255.0f;
        m_G = float(g) / 255.0f;
        m_B = float(b) / 255.0f;
        m_A = float(a) / 255.0f;
    }
    void SetColorFloat(float r, float g, float b, float a) {
        m_R = r;
        m_G = g;
        m_B = b;
        m_A = a;
    }

    float m_R = 0.0f;
    float m_G = 0.0f;
    float m_B = 0.0f;
    float m_A = 1.0f;  // not reflected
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
