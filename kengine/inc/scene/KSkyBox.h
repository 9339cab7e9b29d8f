#pragma once
// KSkyBox: what lies behind the world (stars, atmosphere, sun and moon,
// distant scenery), drawn first of the 3-D pass. Each level owns one; the
// level's map file carries its settings as one record.
//
// The settings with their defaults, the layer switches that the names turn
// on and off, the day-night midpoints, the world transform, the record, and
// the sky's meshes, materials, billboards and drawing.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"

class CKArchive;
class KLensFlare;
class KMaterialProperity;
class KStaticMeshActor;
class KStaticMeshProperity;
class KViewport;
class KWeatherController;

// The drawing options of one material of the scenery mesh.
class KSkyBoxMaterialAttr : public KObject {
    DECLARE_KRUNTIME_CLASS(KSkyBoxMaterialAttr)
public:
    void class_PropertiesSetup() override;

    uint8_t m_bUseDecayAlpha = 0;     // the day-night alpha, lowered by 10 per material index
    uint8_t m_bUseSkyColorBlend = 0;  // tinted with the sky colour
    uint8_t m_bUseLevelLightOp = 0;   // the level's light operation instead of modulate
    int32_t m_nFogUsage = 2;          // 0 none, 1 the scene's fog, 2 the sky's fog
};

class KSkyBox : public KObject {
    DECLARE_KRUNTIME_CLASS(KSkyBox)
public:
    KSkyBox() = default;
    ~KSkyBox() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The midpoints and the world transform from the defaults.
    void Init() override;
    // Destroys the attribute objects, then the object.
    void Destroy() override;

    // The sky record. Save: 0. Load: 0, or -1 with an ERROR line for a
    // short record or a refused name (the sky is then not to be used).
    // Attribute pairs beyond the attributes the scenery has are read and
    // dropped.
    int SaveSkyBoxData(CKArchive* archive);
    int LoadSkyBoxData(CKArchive* archive);

    // The names switch their layers: a none name ("NONE" or "NONE.NONE")
    // turns the layer off.
    void AssignStarMesh();
    void SetStarMaterial();
    void AssignAtmosphereMesh();
    void SetAtmosphereMaterial();
    void AssignSceneMesh();
    void SetSunMaterial();
    void SetMoonMaterial();
    void SetSunShineMaterial();
    void SetMoonShineMaterial();
    // The sky of a frame (nothing without weather or in wire-frame mode).
    // With the query flag the sun or moon board counts its pixels as the
    // reference of the occlusion query.
    int Render(KViewport* viewport, KWeatherController* weather, int32_t useQuery);
    // The glow billboard around the sun or moon.
    int RenderShine(KViewport* viewport, int32_t useQuery);
    // Hands the glow strength and the sun position to the flare and draws it.
    int RenderFlare(KViewport* viewport, KLensFlare* flare);

    // Midpoints of dawn and dusk.
    void UpdateDayNightMidTime();
    // Scale by m_vScale, then up by m_fHeight.
    void UpdateWorldTransform();

    // Change callbacks of the reflected members, run by the property
    // registry after an edit; each runs the one operation of its member.
    static void AssignStarMeshCallBack(KObject* sky);
    static void SetStarMaterialCallBack(KObject* sky);
    static void AssignAtmosphereMeshCallBack(KObject* sky);
    static void SetAtmosphereMaterialCallBack(KObject* sky);
    static void AssignSceneMeshCallBack(KObject* sky);
    static void SetSunMaterialCallBack(KObject* sky);
    static void SetMoonMaterialCallBack(KObject* sky);
    static void SetSunShineMaterialCallBack(KObject* sky);
    static void SetMoonShineMaterialCallBack(KObject* sky);
    static void SetDayNightTimeCallBack(KObject* sky);
    static void SetWorldTransformCallBack(KObject* sky);

    int32_t m_bUseStar = 1;
    KBasicString m_strStarPkgName{u"SKY.002"};
    KBasicString m_strStarMaterialName;
    int32_t m_bUseAtmosphere = 1;
    KBasicString m_strAtmospherePkgName{u"SKY.001"};
    KBasicString m_strAtmosphereMaterialName;
    int32_t m_bUseScene = 1;
    KBasicString m_strScenePkgName{u"SKY.SKYBOX"};
    KVector<KSkyBoxMaterialAttr*> m_vecbMaterialAttr;  // owned
    int32_t m_bUseSunMoon = 1;
    KBasicString m_strSunMaterialName{u"SKY.004"};
    KBasicString m_strMoonMaterialName{u"SKY.005"};
    float m_fSunScale = 0.8f;
    float m_fMoonScale = 1.0f;
    KBasicString m_strSunShineMaterialName{u"SKY.003"};
    KBasicString m_strMoonShineMaterialName{u"SKY.003"};
    KVector3 m_vSunShineScale{1.0f, 1.0f, 1.0f};
    KVector3 m_vMoonShineScale{0.5f, 0.5f, 0.5f};
    float m_fMoonShineDecay = 0.2f;
    float m_fNight2DayStartTime = 0.2f;
    float m_fNight2DayEndTime = 0.3f;
    float m_fDay2NightStartTime = 0.7f;
    float m_fDay2NightEndTime = 0.8f;
    KVector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fHeight = -5.0f;

    // The sun or moon of a day fraction t: visibility a, day-night
    // brightness b and whether the sun shows (else the moon).
    struct SSunMoon {
        uint8_t a = 255;
        uint8_t b = 225;
        bool sun = true;
    };
    SSunMoon ComputeSunMoon(float t) const;
    // The scenery tint: alpha x 255 in the alpha byte, each colour channel
    // moved towards white by (1 - alpha).
    void SetSkyBlendColor(uint32_t color, float alpha);
    // The alpha level of scenery material i with the decay switch: b - 10 x i,
    // stopping at 0.
    static uint8_t DecayAlpha(uint8_t b, int32_t index);

    KMatrix m_matWorld;
    KMatrix m_matSkyView;
    float m_fDayTime = 0.0f;
    KVector3 m_vSunDir{0.0f, 0.0f, 1.0f};
    KStaticMeshProperity* m_pStarMeshProp = nullptr;        // owned
    KStaticMeshProperity* m_pAtmosphereMeshProp = nullptr;  // owned
    KStaticMeshProperity* m_pSceneMeshProp = nullptr;       // owned
    KMaterialProperity* m_pStarMaterialProp = nullptr;      // owned
    KMaterialProperity* m_pAtmosphereMaterialProp = nullptr;  // owned
    KColor m_SkyBlendColor{255, 0, 0, 0};
    KStaticMeshActor* m_pSunMoonActor = nullptr;  // owned billboard "SYSTEM.BOARD"
    KStaticMeshActor* m_pShineActor = nullptr;    // owned billboard "SYSTEM.BOARD"
    KColor m_SunMoonColor{255, 255, 255, 255};
    KVector3 m_vSunMoonBaseScale{16.0f, 16.0f, 16.0f};
    float m_fNight2DayMidTime = 0.25f;
    float m_fDay2NightMidTime = 0.75f;

private:
    KStaticMeshActor* MakeBoard(const char16_t* what);
};
