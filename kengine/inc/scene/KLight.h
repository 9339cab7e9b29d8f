#pragma once
// KLight: the light actor every light of a level derives from (sun, placed
// and static lights). A light carries a description in the shape of a
// fixed-function light; its position is the actor's own m_Pos. The base
// colours come from the level record, code or the weather; every tick they
// are copied to the current colours, which effectors may change and which
// the renderer uses (AddLight).
//
// The sun (KSunLight), placed point lights (KDynamicLight) and static
// lights (KStaticLight) derive from it. Each light writes its description
// and effectors into its part of the level actor record.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include "particles/KParticle.h"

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
    // Four floats: the channels take the values as they are.
    void SetColor(float r, float g, float b, float a) {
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

// One colour key of a colour effector: shown for m_fTime seconds.
class KColorScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KColorScale)
public:
    KColorScale() = default;
    ~KColorScale() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    float m_fTime = 2.0f;
    KColor m_Color{0, 0, 0, 0};  // alpha (never reaches the light), red, green, blue
};

class KLight;

// Changes a light's current colours every tick: a brightness pulse
// (rhythm), a random on/off flicker, or a sequence of colour keys with
// cross-fades. Effectors run in their light's list order, each on the
// colours the previous one left.
class KLightEffector : public KObject {
    DECLARE_KRUNTIME_CLASS(KLightEffector)
public:
    enum EEffectorType : int32_t { EFFECTOR_RHYTHM = 1, EFFECTOR_ONOFF = 2, EFFECTOR_COLOR = 3 };
    // A key time of 0 or less (or not finite) counts as this many seconds.
    static constexpr float kMinKeyTime = 0.001f;

    KLightEffector() = default;
    ~KLightEffector() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Destroys the keys not yet destroyed, empties the list, then KObject::Destroy.
    void Destroy() override;
    // Advances the clock and changes the light's current colours.
    virtual void Tick(double dt, KLight* light);

    int32_t m_nType = EFFECTOR_RHYTHM;
    float m_fCycleTime = 2.0f;
    float m_fCurTime = 0.0f;
    SFloatRange m_RhythmRange{0.5f, 1.0f};
    SFloatRange m_OnRange{1.0f, 5.0f};
    SFloatRange m_BlinkRange{0.5f, 1.0f};
    float m_fOnTime = 0.0f;
    float m_fBlinkTime = 0.0f;
    int32_t m_bBlinking = 1;
    float m_fNextSwitchTime = 0.0f;
    int32_t m_bLightOn = 1;
    KVector<KColorScale*> m_vecpColors;  // owned
    int32_t m_nCurColor = 0;
    float m_fBlendRange = 1.0f;

private:
    void TickRhythm(KLight* light);
    void TickOnOff(KLight* light);
    void TickColor(KLight* light);
};

class KLight : public KActor {
    DECLARE_KRUNTIME_CLASS(KLight)
public:
    enum ELightType : int32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };
    static constexpr int kLightClassKind = 15;

    KLight() = default;
    ~KLight() noexcept(false) override = default;
    // A sun light (KSunLight or below): what IsKindOf(KSunLight) answers,
    // without the virtual call and the class walk (UpdateLight asks it of
    // every light in the list).
    bool IsSunLight() const { return m_bSunLight; }

    void class_PropertiesSetup() override;
    int GetClassKind() override { return kLightClassKind; }
    // Destroys the effectors not yet destroyed, empties the list, then KActor::Destroy.
    void Destroy() override;
    // UpdateColor, then every effector in list order.
    void Tick(double dt) override;
    // UpdateColor, then KActor::InitProperties.
    void InitProperties() override;
    void SetupProperties() override;
    // A light draws nothing; it acts through the renderer's AddLight. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Takes effect at the next UpdateColor.
    void SetEnable(uint8_t enable) override { m_bEnable = enable; }
    // The light's part of the level actor record (description and effectors).
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    // The current colours from the base colours, or black while switched off.
    virtual void UpdateColor();

    // The three current colours set to (r, g, b) times the factor, alpha 1.
    void ScaleCurrentColors(float factor);
    // The three current colours black (alpha 1).
    void BlackenCurrentColors();

    // A 4-byte colour from a float colour: alpha 255; each channel the
    // integer part of channel x 255, low 8 bits.
    static KColor ToByteColor(const KColorValue& c);
    // A float colour from a 4-byte colour: byte / 255, fourth channel 1.
    static void FromByteColor(const KColor& c, KColorValue& out);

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
    KVector<KLightEffector*> m_vecpEffectors;  // owned

protected:
    explicit KLight(bool sunLight) : m_bSunLight(sunLight) {}

private:
    bool m_bSunLight = false;
};

// The level's sun: the directional light the weather drives. Its colours
// and direction have a second, reflected form (4-byte colours, a plain
// vector) whose change callbacks write them into the description.
class KSunLight : public KLight {
    DECLARE_KRUNTIME_CLASS(KSunLight)
public:
    static constexpr int kSunClassKind = 23;

    KSunLight() : KLight(true) {}
    ~KSunLight() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return kSunClassKind; }
    void Destroy() override;
    void Tick(double dt) override;
    // The current colours, then the reflected forms from the description.
    void InitProperties() override;
    // A sun's defaults: directional, diffuse 0.6, specular 0.1, ambient 0.5,
    // direction (1, -1, -1).
    void SetupProperties() override;
    // The byte colours into the description; the current colours follow at
    // the next Tick or UpdateColor.
    void SetDiffuseColor();
    void SetSpecularColor();
    void SetAmbientColor();

    static void SetDiffuseColorCallBackFun(KObject* object);
    static void SetSpecularColorCallBackFun(KObject* object);
    static void SetAmbientColorCallBackFun(KObject* object);
    static void SetDirectionCallBackFun(KObject* object);

    KVector3 m_vDir;
    KColor m_oDColor{255, 0, 0, 0};
    KColor m_oSColor{255, 0, 0, 0};
    KColor m_oAColor{255, 0, 0, 0};
};

// A placed point light whose range sets its attenuation. Moving it or
// changing its range makes the terrain choose its lights again.
class KDynamicLight : public KLight {
    DECLARE_KRUNTIME_CLASS(KDynamicLight)
public:
    KDynamicLight() = default;
    ~KDynamicLight() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Tick(double dt) override;
    // The current colours, then the reflected forms and the range from the description.
    void InitProperties() override;
    // A placed light's defaults: point, diffuse 0.7, ambient 0.5, range 64.
    void SetupProperties() override;
    // The range circles when m_bDrawRadius is set. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Moves the light and marks the terrain for light selection.
    void SetPosition(const KVector3& position) override;
    virtual void OnLightChanged() {}

    void SetDiffuseColor() { FromByteColor(m_oDColor, m_oDiffuse); }
    void SetSpecularColor() { FromByteColor(m_oSColor, m_oSpecular); }
    void SetAmbientColor() { FromByteColor(m_oAColor, m_oAmbient); }
    // Range m_fRangePty with linear attenuation 10 / range and quadratic a
    // hundredth of that; marks the terrain for light selection. A range of
    // 0 or less (or not finite) keeps the old range and attenuation (logged).
    void SetRange();

    static void SetDiffuseColorCallBackFun(KObject* object);
    static void SetSpecularColorCallBackFun(KObject* object);
    static void SetAmbientColorCallBackFun(KObject* object);
    static void SetRangeCallBackFun(KObject* object);

    int32_t m_bDrawRadius = 0;
    KColor m_oDColor{255, 0, 0, 0};
    KColor m_oSColor{255, 0, 0, 0};
    KColor m_oAColor{255, 0, 0, 0};
    float m_fRangePty = 0.0f;

private:
    static void MarkTerrainLightsDirty();
};

// A light whose colours are filled once, by InitProperties; its effectors never run.
class KStaticLight : public KLight {
    DECLARE_KRUNTIME_CLASS(KStaticLight)
public:
    KStaticLight() { m_fRange = 200.0f; }
    ~KStaticLight() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Tick(double) override {}
    // KLight's: the current colours are filled here once.
    void InitProperties() override;
    void SetupProperties() override;
    virtual void OnLightChanged() {}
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
