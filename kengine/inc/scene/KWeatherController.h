#pragma once
// The weather and time of day of a level.
//
// KWeatherController turns the game clock into the hour of day and the hour
// into the values the renderers read each frame: sky colour and weight, the
// sun's colours, shadow strength, the sun flare, fog and sky fog, glow. The
// day is a list of flow time slots, each starting at a whole hour; a
// per-minute blend table built once per level blends each slot into the
// next. While time stands, static slot 0 gives every value. Weather effect
// types (only evaluated with the time-flow test m_bSimulateTimeFlow, which
// the game never sets) override sky and fog for part of the day.
//
// Colour words: four bytes in memory order alpha, red, green, blue (the
// little-endian integer 0xBBGGRRAA).
//
// The weather record (the map file's weather part) is outside input: the
// reader bounds every count and string, checks the slots (start hours
// distinct, ascending, 0 to 23; at least one flow and one static slot) and
// refuses the record otherwise, so the blend table build always ends.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "scene/KLight.h"

class CKArchive;
class KActor;
class KLevelBase;
class KStaticMeshActor;

// Colour word helpers.
constexpr uint32_t WeatherColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (a & 0xFFu) | ((r & 0xFFu) << 8) | ((g & 0xFFu) << 16) | ((b & 0xFFu) << 24);
}
constexpr uint32_t WeatherColorByte(uint32_t c, int k) { return (c >> (8 * k)) & 0xFFu; }  // 0 a, 1 r, 2 g, 3 b
// The colour record a colour word stands for (its bytes in the same order).
constexpr KColor WeatherKColor(uint32_t c) {
    return KColor(uint8_t(WeatherColorByte(c, 0)), uint8_t(WeatherColorByte(c, 1)), uint8_t(WeatherColorByte(c, 2)),
                  uint8_t(WeatherColorByte(c, 3)));
}

// One game minute of a flow slot.
struct SWeatherBlendEntry {
    int32_t nShadowAlpha = 0;
    uint32_t SkyColor = 0;
    float fSkyColorAlpha = 0.0f;
    uint32_t DiffuseColor = 0, SpecularColor = 0, AmbientColor = 0, StaticAmbientColor = 0;
    uint32_t FogColor = 0;
    float fFogStart = 0.0f, fFogEnd = 0.0f;
    uint32_t SkyFogColor = 0;
    float fSkyFogStart = 0.0f, fSkyFogEnd = 0.0f;
    float fGlowBright = 0.0f, fGlowBlur = 0.0f, fGlowThreshold = 0.0f;
};

// One game minute of a weather.
struct SWeatherEffectBlendEntry {
    uint32_t SkyColor = 0;
    float fSkyColorAlpha = 0.0f;
    uint32_t FogColor = 0;
    float fFogStart = 0.0f, fFogEnd = 0.0f;
    uint32_t SkyFogColor = 0;
    float fSkyFogStart = 0.0f, fSkyFogEnd = 0.0f;
};

// One part of the day.
class KWeatherTimeSlot : public KObject {
    DECLARE_KRUNTIME_CLASS(KWeatherTimeSlot)
public:
    static constexpr int kRecordSize = 85;

    KWeatherTimeSlot() = default;
    ~KWeatherTimeSlot() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Empties the blend table, then the object's own destruction.
    void Destroy() override;

    // One 85-byte slot record. 0, or -1 for a short record (logged by the caller).
    int LoadSlotData(CKArchive* archive);
    int SaveSlotData(CKArchive* archive);

    int32_t m_nStartHour = 0;
    int32_t m_bBlending = 0;
    int32_t m_bFlare = 0;
    int32_t m_nShadowAlpha = 255;
    uint32_t m_oSkyColor = WeatherColor(255, 255, 255);
    float m_fSkyColorAlpha = 0.5f;
    uint32_t m_oDiffuseColor = WeatherColor(0, 0, 0);
    uint32_t m_oSpecularColor = WeatherColor(0, 0, 0);
    uint32_t m_oAmbientColor = WeatherColor(0, 0, 0);
    uint32_t m_oStaticAmbientColor = WeatherColor(0, 0, 0);
    uint8_t m_bNightLight = 0;
    int32_t m_bFogEnable = 0;
    uint32_t m_oFogColor = WeatherColor(255, 255, 255);
    float m_fFogStart = 0.0f;
    float m_fFogEnd = 1000.0f;
    uint32_t m_oSkyFogColor = WeatherColor(255, 255, 255);
    float m_fSkyFogStart = 0.0f;
    float m_fSkyFogEnd = 1000.0f;
    float m_fGlowBright = 1.6f;
    float m_fGlowBlur = 0.4f;
    float m_fGlowThreshold = 0.4f;
    int32_t m_nDuration = 0;  // hours until the next flow slot
    KVector<SWeatherBlendEntry> m_vecBlendTable;
};

// One stage of a weather.
class KWeatherEffect : public KObject {
    DECLARE_KRUNTIME_CLASS(KWeatherEffect)
public:
    KWeatherEffect() = default;
    ~KWeatherEffect() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    void Destroy() override;

    int LoadWeatherEffectData(CKArchive* archive);
    int SaveWeatherEffectData(CKArchive* archive);
    // Replaces the stage's emitter with one of its package at the camera
    // (through the spawner hook; none without one).
    void SpawnWeatherEffectEmitter();
    void DestroyWeatherEffectEmitter();

    KBasicString m_strCaption;
    KBasicString m_strEmitterPackageName;
    int32_t m_nRemainTime = 0;  // game minutes
    uint32_t m_oSkyColor = WeatherColor(255, 255, 255);
    float m_fSkyColorAlpha = 0.5f;
    uint32_t m_oFogColor = WeatherColor(255, 255, 255);
    float m_fFogStart = 0.0f;
    float m_fFogEnd = 1000.0f;
    uint32_t m_oSkyFogColor = WeatherColor(255, 255, 255);
    float m_fSkyFogStart = 0.0f;
    float m_fSkyFogEnd = 1000.0f;
    int32_t m_nStartMinute = 0, m_nEndMinute = 0;  // minute of day
    KActor* m_pEmitter = nullptr;
    int32_t m_bSpawned = 0;

    // Makes the emitter of a package at the camera, or null. The particle
    // code installs it; without it stages run without particles.
    using EmitterSpawner = KActor* (*)(const KBasicString& packageName);
    using EmitterRemover = void (*)(KActor* emitter);
    static EmitterSpawner s_pfnSpawnEmitter;
    static EmitterRemover s_pfnRemoveEmitter;
};

// One kind of weather of the day.
class KWeatherEffectType : public KObject {
    DECLARE_KRUNTIME_CLASS(KWeatherEffectType)
public:
    enum : int32_t { SHOW_RANDOM = 0, SHOW_TIMED = 1 };

    KWeatherEffectType() = default;
    ~KWeatherEffectType() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Destroys its stages, empties the list and the table.
    void Destroy() override;

    int LoadWeatherEffectTypeData(CKArchive* archive);
    int SaveWeatherEffectTypeData(CKArchive* archive);

    KBasicString m_strCaption;
    int32_t m_nShowType = SHOW_TIMED;
    int32_t m_nStartHour = 0;
    int32_t m_nEndHour = 0;
    KVector<KWeatherEffect*> m_vecpWeatherEffect;
    int32_t m_bActive = 0;
    int32_t m_bStartSeen = 0;
    int32_t m_nStartSlot = 0, m_nStartMinute = 0, m_nEndSlot = 0, m_nEndMinute = 0;
    int32_t m_nTableIndex = 0;
    KVector<SWeatherEffectBlendEntry> m_vecEffectTable;
};

class KWeatherController : public KObject {
    DECLARE_KRUNTIME_CLASS(KWeatherController)
public:
    static constexpr int32_t kMaxBlendEntries = 1440;  // one day of minutes
    static constexpr int32_t kMaxRecordSlots = 24;
    static constexpr int32_t kMaxRecordEffectTypes = 256;
    static constexpr int32_t kMaxRecordEffects = 1440;

    KWeatherController() = default;
    ~KWeatherController() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Destroys the slots (a shared one once) and effect types, empties the lists.
    void Destroy() override;

    // The clock: sets it and derives game seconds, minute and hour of day.
    void SetGameTime(double seconds);
    // The clock as SetGameTime takes it (not the scaled game seconds): a
    // level change keeps the time of day by handing this value to the new
    // level's SetGameTime.
    double GetGameTime() const { return m_dClock; }
    // Clock, slot, night lights, effects, working colours and the sun light.
    void Tick(double dt);
    // The per-minute blend tables of the flow slots and the effect types'
    // start and end positions. Slots that the build cannot run over (see the
    // header) are replaced by the default day first, with a log line.
    void BuildWeatherBlendingTable();
    void BuildWeatherBlendingTableCallBack();
    // The default day (time scale 24).
    void SetupTimeSlotDefaultProperty();
    void PreWeatherEffectBlendingTable();
    void BuildWeatherEffectBlendingTable(KWeatherEffectType* type);
    void CopyFlowToStaticTimeSlot(int32_t index);
    int32_t GetNextTimeSlot() const;
    void NotifyNightLight(uint8_t on);
    // The active level's sun light gets the direction and the working
    // colours (static diffuse and static ambient for static-scene objects).
    void TickSunLight(double dt, uint8_t staticScene);
    // The direction toward the sun: the normalised opposite of m_vSunLightDir.
    KVector3 GetSunDir(KVector3& out) const;

    int32_t GetShadowAlpha();
    int32_t GetSkyFlare();
    uint32_t GetSkyColor(uint32_t& out);
    float GetSkyColorAlpha();
    uint32_t GetEnvDiffuseColor(uint32_t& out);
    uint32_t GetEnvSpecularColor(uint32_t& out);
    uint32_t GetEnvAmbientColor(uint32_t& out);
    uint32_t GetEnvStaticAmbientColor(uint32_t& out);
    int32_t GetFogSwitch();
    uint32_t GetFogColor(uint32_t& out);
    float GetFogStart();
    float GetFogEnd();
    uint32_t GetSkyFogColor(uint32_t& out);
    float GetSkyFogStart();
    float GetSkyFogEnd();
    float GetGlowBright();
    float GetGlowBlur();
    float GetGlowThreshold();
    float GetTime() const { return m_fHourOfDay; }
    float GetStaticTime();

    // The weather record. Load: 0, or -1 for a refused record (logged; the
    // controller is left with the default day). Save: 0.
    int LoadWeatherData(CKArchive* archive);
    int SaveWeatherData(CKArchive* archive);
    // 1 when the slots can be tabled: at least one flow and one static
    // slot, flow start hours in 0 to 23, distinct and ascending.
    int ValidateTimeSlots() const;

    int32_t m_nCurrentTimeSlot = 0;
    uint8_t m_bFlowTime = 1;
    int32_t m_bSimulateTimeFlow = 0;
    KVector3 m_vSunLightDir{1.0f, -1.0f, -1.0f};
    KVector<KWeatherTimeSlot*> m_vcepFlowTimeSlot;
    KVector<KWeatherTimeSlot*> m_vcepStaticTimeSlot;
    KVector<KWeatherEffectType*> m_vecpWeatherEffectType;

    float m_fTableStep = 60.0f;
    int32_t m_nTimeScale = 48;
    double m_dClock = 0.0;
    double m_dGameSeconds = 0.0;
    float m_fMinuteOfDay = 0.0f;
    float m_fHourOfDay = 0.0f;
    float m_fLastHour = -1.0f;
    uint8_t m_bResync = 0;
    float m_fSlotFraction = 0.0f;
    int32_t m_nTableIndex = 0;
    KLevelBase* m_pLevel = nullptr;
    KVector<KStaticMeshActor*> m_vecpNightLightActor;
    int32_t m_bFogPermitted = 1;
    // The working colours (static diffuse stays black: static-scene
    // objects get no diffuse sunlight).
    KColorValue m_oWorkDiffuse, m_oWorkSpecular, m_oWorkAmbient, m_oWorkStaticDiffuse, m_oWorkStaticAmbient;
    int32_t m_bSunShine = 0;

private:
    // Game seconds, minute and hour from the clock; the hour stays in [0, 24).
    void UpdateClock();
    float SlotFraction(float hour) const;
    void ClearSlots();
    void RunWeatherEffects();
    // The current slot, or null.
    KWeatherTimeSlot* CurrentSlot();
    KWeatherTimeSlot* StaticSlot();
    const SWeatherBlendEntry* CurrentEntry();
    int32_t ActiveEffectCount();
    const SWeatherEffectBlendEntry* EffectEntry(KWeatherEffectType* type);
};
