/*
 * Works out sky, light, fog and glow for the time of a game day. BuildWeatherBlendingTable walks
 * one day and stores blended values in the tables of the flow slots; the effect tables come after
 * it, since their fades begin and end on slot entries. Each Tick advances the clock, picks slot
 * and table indices and hands the light colours to the sun. The getters choose between the static
 * slot, the slot table, the plain slot value and, for sky and fog, the average of the active
 * weather types. Loading a record fills slots and durations but builds no tables.
 */
#include "scene/KWeatherController.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "PlatformClock.h"
#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KWeatherTimeSlot, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KWeatherEffect, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KWeatherEffectType, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KWeatherController, KObject, 0)

KWeatherEffect::EmitterSpawner KWeatherEffect::s_pfnSpawnEmitter = nullptr;
// Both hooks start as null; until a spawner is installed, stages run their times and colours
// without an emitter.
KWeatherEffect::EmitterRemover KWeatherEffect::s_pfnRemoveEmitter = nullptr;

namespace {

void WeatherLog(const char16_t* text) { CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s\n", text); }

// c - trunc((c - n) * f) on the red, green and blue bytes; alpha from c.
uint32_t WeatherBlendColor(uint32_t c, uint32_t n, float f) {
    // Truncation keeps the result at c until a whole step is reached: 200 towards 100 at 0.25
    // gives 175, but 10 towards 11 at 0.9 is still 10.
    uint32_t out = WeatherColorByte(c, 0);
    for (int k = 1; k <= 3; ++k) {
        const int32_t cv = int32_t(WeatherColorByte(c, k)), nv = int32_t(WeatherColorByte(n, k));
        const int32_t v = cv - int32_t(std::trunc(float(cv - nv) * f));
        out |= (uint32_t(v) & 0xFFu) << (8 * k);
    }
    return out;
}
// Gives c at f = 0 and n at f = 1; f is not clamped here.
float WeatherBlendFloat(float c, float n, float f) { return c - (c - n) * f; }
int32_t WeatherBlendInt(int32_t c, int32_t n, float f) {
    // In 64 bits: stored values may lie anywhere in the 32-bit range.
    const double v = double(c) - std::trunc(double(float(int64_t(c) - int64_t(n)) * f));
    // Clamped before the cast, since converting a double outside the int range is undefined. An
    // ordinary case: 180 towards 255 at 0.5 gives 217.
    return v <= double(INT32_MIN) ? INT32_MIN : v >= double(INT32_MAX) ? INT32_MAX : int32_t(v);
}

// A minute count kept within the 32-bit range.
int32_t WeatherClampMinutes(int64_t v) {
    return v < int64_t(INT32_MIN) ? INT32_MIN : v > int64_t(INT32_MAX) ? INT32_MAX : int32_t(v);
}

// A float wrapped into [0, period): NaN and infinities give 0.
float WeatherWrap(float v, float period) {
    if (!std::isfinite(v)) return 0.0f;
    v = std::fmod(v, period);
    // fmod keeps the sign, so -1 with a period of 24 becomes 23.
    if (v < 0.0f) v += period;
    // A tiny negative value plus the period can round up to the period itself, which would give
    // hour 24; it is turned into 0.
    if (!(v < period) || v < 0.0f) v = 0.0f;
    return v;
}

// Picks the eight sky and fog values that weather can override. The braces fill the struct by
// position, so the order here must match its field order.
SWeatherEffectBlendEntry WeatherEffectFromSlot(const SWeatherBlendEntry& e) {
    return {e.SkyColor, e.fSkyColorAlpha, e.FogColor, e.fFogStart, e.fFogEnd, e.SkyFogColor, e.fSkyFogStart,
            e.fSkyFogEnd};
}
// Same order as above, taken from a weather stage, so slot values and stage values can be blended
// with each other.
SWeatherEffectBlendEntry WeatherEffectFromStage(const KWeatherEffect& e) {
    return {e.m_oSkyColor, e.m_fSkyColorAlpha, e.m_oFogColor, e.m_fFogStart, e.m_fFogEnd, e.m_oSkyFogColor,
            e.m_fSkyFogStart, e.m_fSkyFogEnd};
}
// Blends field by field, colours through the byte rule and the rest as floats: f = 0 gives a and f
// = 1 gives b.
SWeatherEffectBlendEntry WeatherEffectBlend(const SWeatherEffectBlendEntry& a, const SWeatherEffectBlendEntry& b,
                                            float f) {
    return {WeatherBlendColor(a.SkyColor, b.SkyColor, f),       WeatherBlendFloat(a.fSkyColorAlpha, b.fSkyColorAlpha, f),
            WeatherBlendColor(a.FogColor, b.FogColor, f),       WeatherBlendFloat(a.fFogStart, b.fFogStart, f),
            WeatherBlendFloat(a.fFogEnd, b.fFogEnd, f),         WeatherBlendColor(a.SkyFogColor, b.SkyFogColor, f),
            WeatherBlendFloat(a.fSkyFogStart, b.fSkyFogStart, f), WeatherBlendFloat(a.fSkyFogEnd, b.fSkyFogEnd, f)};
}

// Bytes 1 to 3 become red, green and blue from 0 to 1, so 51 gives 0.2. Byte 0 is ignored and
// alpha is fixed at 1.
void WeatherColorToFloats(uint32_t c, KColorValue& out) {
    out.SetColor(float(WeatherColorByte(c, 1)) / 255.0f, float(WeatherColorByte(c, 2)) / 255.0f,
                 float(WeatherColorByte(c, 3)) / 255.0f, 1.0f);
}

// Four bytes, lowest first, whatever the byte order of the machine. On a short read c keeps its
// former value.
bool WeatherLoadColor(CKArchive& a, uint32_t& c) {
    uint8_t b[4];
    for (uint8_t& x : b)
        if (!a.LoadU8(x)) return false;
    c = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}
void WeatherSaveColor(CKArchive& a, uint32_t c) {
    for (int k = 0; k < 4; ++k) a.SaveU8(uint8_t(WeatherColorByte(c, k)));
}

// One stage's share of a fade: the half or whole length guarded against 0.
float WeatherStageFraction(int32_t u, int32_t length, bool& warned) {
    // A stage of 0 or 1 minutes has a half length of 0. It takes the full blend at once instead of
    // dividing by zero, and warned limits the message to one per table build.
    if (length <= 0) {
        if (!warned) WeatherLog(u"KWeatherController: a weather stage shorter than 2 minutes has no fade");
        warned = true;
        return 1.0f;
    }
    return float(u) / float(length);
}

}  // namespace

// --- KWeatherTimeSlot ------------------------------------------------------------------------

void KWeatherTimeSlot::class_PropertiesSetup() {
    // Night light and duration are stored in the record but not registered here. The duration
    // follows from the start hours and is computed again at each table build.
    K_GUARD_BEGIN
    K_PROPERTY(KWeatherTimeSlot, m_nStartHour, u"Start hour", CLASSVAR_INT, u"SkyOption");
    K_PROPERTY(KWeatherTimeSlot, m_bBlending, u"Blending", CLASSVAR_BOOL, u"SkyOption");
    K_PROPERTY(KWeatherTimeSlot, m_bFlare, u"Sun flare", CLASSVAR_BOOL, u"SkyOption");
    K_PROPERTY(KWeatherTimeSlot, m_nShadowAlpha, u"Shadow alpha", CLASSVAR_INT, u"Shadow");
    K_PROPERTY(KWeatherTimeSlot, m_oSkyColor, u"Sky colour", CLASSVAR_COLOR, u"環境光");
    K_PROPERTY(KWeatherTimeSlot, m_fSkyColorAlpha, u"Sky colour alpha", CLASSVAR_FLOAT, u"環境光");
    K_PROPERTY(KWeatherTimeSlot, m_oDiffuseColor, u"Diffuse", CLASSVAR_COLOR, u"環境光");
    K_PROPERTY(KWeatherTimeSlot, m_oSpecularColor, u"Specular", CLASSVAR_COLOR, u"環境光");
    K_PROPERTY(KWeatherTimeSlot, m_oAmbientColor, u"Ambient", CLASSVAR_COLOR, u"環境光");
    K_PROPERTY(KWeatherTimeSlot, m_oStaticAmbientColor, u"Static ambient", CLASSVAR_COLOR, u"環境光");
    K_PROPERTY(KWeatherTimeSlot, m_bFogEnable, u"Fog", CLASSVAR_BOOL, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_oFogColor, u"Fog colour", CLASSVAR_COLOR, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_fFogStart, u"Fog start", CLASSVAR_FLOAT, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_fFogEnd, u"Fog end", CLASSVAR_FLOAT, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_oSkyFogColor, u"Sky fog colour", CLASSVAR_COLOR, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_fSkyFogStart, u"Sky fog start", CLASSVAR_FLOAT, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_fSkyFogEnd, u"Sky fog end", CLASSVAR_FLOAT, u"FogOption");
    K_PROPERTY(KWeatherTimeSlot, m_fGlowBright, u"Glow bright", CLASSVAR_FLOAT, u"Glow");
    K_PROPERTY(KWeatherTimeSlot, m_fGlowBlur, u"Glow blur", CLASSVAR_FLOAT, u"Glow");
    K_PROPERTY(KWeatherTimeSlot, m_fGlowThreshold, u"Glow threshold", CLASSVAR_FLOAT, u"Glow");
    K_GUARD_END(u"KWeatherTimeSlot::class_PropertiesSetup")
}

void KWeatherTimeSlot::Destroy() {
    K_GUARD_BEGIN
    m_vecBlendTable.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KWeatherTimeSlot::Destroy")
}

// Reads the fields in exactly the order SaveSlotData writes them, 85 bytes in all. The chain stops
// at the first failed read, so on -1 the slot holds a mix of new and old values and should be
// discarded.
int KWeatherTimeSlot::LoadSlotData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    const bool ok = a.LoadI32(m_nStartHour) && a.LoadI32(m_bBlending) && a.LoadI32(m_bFlare) &&
                    a.LoadI32(m_nShadowAlpha) && WeatherLoadColor(a, m_oSkyColor) && a.LoadF32(m_fSkyColorAlpha) &&
                    WeatherLoadColor(a, m_oDiffuseColor) && WeatherLoadColor(a, m_oSpecularColor) &&
                    WeatherLoadColor(a, m_oAmbientColor) && WeatherLoadColor(a, m_oStaticAmbientColor) &&
                    a.LoadU8(m_bNightLight) && a.LoadI32(m_bFogEnable) && WeatherLoadColor(a, m_oFogColor) &&
                    a.LoadF32(m_fFogStart) && a.LoadF32(m_fFogEnd) && WeatherLoadColor(a, m_oSkyFogColor) &&
                    a.LoadF32(m_fSkyFogStart) && a.LoadF32(m_fSkyFogEnd) && a.LoadF32(m_fGlowBright) &&
                    a.LoadF32(m_fGlowBlur) && a.LoadF32(m_fGlowThreshold) && a.LoadI32(m_nDuration);
    return ok ? 0 : -1;
    K_GUARD_END(u"KWeatherTimeSlot::LoadSlotData")
}

// Any field added here must also be added to LoadSlotData at the same place, and the record size
// that LoadWeatherData checks against must follow.
int KWeatherTimeSlot::SaveSlotData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    a.SaveI32(m_nStartHour);
    a.SaveI32(m_bBlending);
    a.SaveI32(m_bFlare);
    a.SaveI32(m_nShadowAlpha);
    WeatherSaveColor(a, m_oSkyColor);
    a.SaveF32(m_fSkyColorAlpha);
    WeatherSaveColor(a, m_oDiffuseColor);
    WeatherSaveColor(a, m_oSpecularColor);
    WeatherSaveColor(a, m_oAmbientColor);
    WeatherSaveColor(a, m_oStaticAmbientColor);
    a.SaveU8(m_bNightLight);
    a.SaveI32(m_bFogEnable);
    WeatherSaveColor(a, m_oFogColor);
    a.SaveF32(m_fFogStart);
    a.SaveF32(m_fFogEnd);
    WeatherSaveColor(a, m_oSkyFogColor);
    a.SaveF32(m_fSkyFogStart);
    a.SaveF32(m_fSkyFogEnd);
    a.SaveF32(m_fGlowBright);
    a.SaveF32(m_fGlowBlur);
    a.SaveF32(m_fGlowThreshold);
    a.SaveI32(m_nDuration);
    return 0;
    K_GUARD_END(u"KWeatherTimeSlot::SaveSlotData")
}

// --- KWeatherEffect ---------------------------------------------------------------------------

void KWeatherEffect::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KWeatherEffect, m_strCaption, u"Caption", CLASSVAR_STRING, u"Options");
    K_PROPERTY(KWeatherEffect, m_strEmitterPackageName, u"Emitter package", CLASSVAR_STRING, u"Options");
    K_PROPERTY(KWeatherEffect, m_nRemainTime, u"Minutes", CLASSVAR_INT, u"Options");
    K_PROPERTY(KWeatherEffect, m_oSkyColor, u"Sky colour", CLASSVAR_COLOR, u"Options");
    K_PROPERTY(KWeatherEffect, m_fSkyColorAlpha, u"Sky colour alpha", CLASSVAR_FLOAT, u"Options");
    K_PROPERTY(KWeatherEffect, m_oFogColor, u"Fog colour", CLASSVAR_COLOR, u"Options");
    K_PROPERTY(KWeatherEffect, m_fFogStart, u"Fog start", CLASSVAR_FLOAT, u"Options");
    K_PROPERTY(KWeatherEffect, m_fFogEnd, u"Fog end", CLASSVAR_FLOAT, u"Options");
    K_PROPERTY(KWeatherEffect, m_oSkyFogColor, u"Sky fog colour", CLASSVAR_COLOR, u"Options");
    K_PROPERTY(KWeatherEffect, m_fSkyFogStart, u"Sky fog start", CLASSVAR_FLOAT, u"Options");
    K_PROPERTY(KWeatherEffect, m_fSkyFogEnd, u"Sky fog end", CLASSVAR_FLOAT, u"Options");
    K_GUARD_END(u"KWeatherEffect::class_PropertiesSetup")
}

void KWeatherEffect::Destroy() {
    K_GUARD_BEGIN
    KObject::Destroy();
    K_GUARD_END(u"KWeatherEffect::Destroy")
}

// Two strings, then 36 bytes of numbers. As with slots, a failure leaves the stage partly filled.
int KWeatherEffect::LoadWeatherEffectData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    if (a.KWStringLoadChecked(m_strCaption) != 0 || a.KWStringLoadChecked(m_strEmitterPackageName) != 0) return -1;
    const bool ok = a.LoadI32(m_nRemainTime) && WeatherLoadColor(a, m_oSkyColor) && a.LoadF32(m_fSkyColorAlpha) &&
                    WeatherLoadColor(a, m_oFogColor) && a.LoadF32(m_fFogStart) && a.LoadF32(m_fFogEnd) &&
                    WeatherLoadColor(a, m_oSkyFogColor) && a.LoadF32(m_fSkyFogStart) && a.LoadF32(m_fSkyFogEnd);
    return ok ? 0 : -1;
    K_GUARD_END(u"KWeatherEffect::LoadWeatherEffectData")
}

int KWeatherEffect::SaveWeatherEffectData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    a.KWStringSave(m_strCaption);
    a.KWStringSave(m_strEmitterPackageName);
    a.SaveI32(m_nRemainTime);
    WeatherSaveColor(a, m_oSkyColor);
    a.SaveF32(m_fSkyColorAlpha);
    WeatherSaveColor(a, m_oFogColor);
    a.SaveF32(m_fFogStart);
    a.SaveF32(m_fFogEnd);
    WeatherSaveColor(a, m_oSkyFogColor);
    a.SaveF32(m_fSkyFogStart);
    a.SaveF32(m_fSkyFogEnd);
    return 0;
    K_GUARD_END(u"KWeatherEffect::SaveWeatherEffectData")
}

// Removes the previous emitter first, so a stage owns at most one at a time.
void KWeatherEffect::SpawnWeatherEffectEmitter() {
    K_GUARD_BEGIN
    DestroyWeatherEffectEmitter();
    if (s_pfnSpawnEmitter) m_pEmitter = s_pfnSpawnEmitter(m_strEmitterPackageName);
    K_GUARD_END(u"KWeatherEffect::SpawnWeatherEffectEmitter")
}

void KWeatherEffect::DestroyWeatherEffectEmitter() {
    K_GUARD_BEGIN
    if (!m_pEmitter) return;
    if (s_pfnRemoveEmitter) s_pfnRemoveEmitter(m_pEmitter);
    // Dropped even when no remover is installed, so the stage does not use the emitter again.
    m_pEmitter = nullptr;
    K_GUARD_END(u"KWeatherEffect::DestroyWeatherEffectEmitter")
}

// --- KWeatherEffectType -----------------------------------------------------------------------

void KWeatherEffectType::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KWeatherEffectType, m_strCaption, u"Caption", CLASSVAR_STRING, u"Options");
    K_PROPERTY(KWeatherEffectType, m_nShowType, u"Show type", CLASSVAR_SELECTION, u"Options");
    // The names belong to the selection property just registered; they tie each list entry to the
    // number stored in m_nShowType.
    props->AddSelEnumName(u"KWeatherEffectType", u"m_nShowType", u"隨機", SHOW_RANDOM);
    props->AddSelEnumName(u"KWeatherEffectType", u"m_nShowType", u"定時", SHOW_TIMED);
    K_PROPERTY(KWeatherEffectType, m_nStartHour, u"Start hour", CLASSVAR_INT, u"Options");
    K_PROPERTY(KWeatherEffectType, m_nEndHour, u"End hour", CLASSVAR_INT, u"Options");
    K_PROPERTY_VECTOR(KWeatherEffectType, m_vecpWeatherEffect, u"KWeatherEffect", u"Stages", u"Options");
    K_GUARD_END(u"KWeatherEffectType::class_PropertiesSetup")
}

// The type owns its stages and destroys them with itself; stages already destroyed elsewhere are
// passed over.
void KWeatherEffectType::Destroy() {
    K_GUARD_BEGIN
    for (KWeatherEffect* e : m_vecpWeatherEffect)
        if (e && !e->IsDestroyed()) e->Destroy();
    m_vecpWeatherEffect.Resize(0);
    m_vecEffectTable.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KWeatherEffectType::Destroy")
}

int KWeatherEffectType::LoadWeatherEffectTypeData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    uint32_t count = 0;
    if (a.KWStringLoadChecked(m_strCaption) != 0 || !a.LoadI32(m_nShowType) || !a.LoadI32(m_nStartHour) ||
        !a.LoadI32(m_nEndHour) || !a.LoadU32(count))
        return -1;
    // An effect record takes at least two empty strings (6 bytes each) and 36 bytes.
    if (count > uint32_t(KWeatherController::kMaxRecordEffects) || int64_t(count) * 48 > a.RemainingLoadBytes())
        return -1;
    // By now the count has been checked against the bytes that remain: 10 stages need at least
    // 480. A damaged count therefore cannot cause a flood of objects.
    for (uint32_t i = 0; i < count; ++i) {
        auto* e = static_cast<KWeatherEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherEffect)));
        if (!e) return -1;
        // Filed in the list before it is read, so when the read fails the stage is still destroyed
        // along with its type.
        m_vecpWeatherEffect.PushBack(e);
        if (e->LoadWeatherEffectData(archive) != 0) return -1;
    }
    return 0;
    K_GUARD_END(u"KWeatherEffectType::LoadWeatherEffectTypeData")
}

int KWeatherEffectType::SaveWeatherEffectTypeData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    a.KWStringSave(m_strCaption);
    a.SaveI32(m_nShowType);
    a.SaveI32(m_nStartHour);
    a.SaveI32(m_nEndHour);
    a.SaveU32(uint32_t(m_vecpWeatherEffect.Count()));
    // Entries must not be null here, as the count written above covers each of them.
    for (KWeatherEffect* e : m_vecpWeatherEffect) e->SaveWeatherEffectData(archive);
    return 0;
    K_GUARD_END(u"KWeatherEffectType::SaveWeatherEffectTypeData")
}

// --- KWeatherController: life and clock --------------------------------------------------------

namespace {
// An edit of m_bSimulateTimeFlow rebuilds the blend tables (the only way
// the time-flow test is switched on).
void WeatherBlendingTableCallBack(KObject* controller) {
    // Property callbacks receive the plain object; this one is registered for KWeatherController
    // alone, which makes the cast valid.
    static_cast<KWeatherController*>(controller)->BuildWeatherBlendingTableCallBack();
}
}  // namespace

void KWeatherController::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KWeatherController, m_nCurrentTimeSlot, u"Current slot", CLASSVAR_INT, u"天候時段");
    K_PROPERTY(KWeatherController, m_bFlowTime, u"Time flows", CLASSVAR_BYTEBOOL, u"天候時段");
    K_PROPERTY_CB(KWeatherController, m_bSimulateTimeFlow, u"Simulate time flow", CLASSVAR_BOOL, u"天候時段",
                  WeatherBlendingTableCallBack);
    K_PROPERTY(KWeatherController, m_vSunLightDir, u"Sun light direction", CLASSVAR_VECTOR3, u"天候時段");
    K_PROPERTY_VECTOR(KWeatherController, m_vcepFlowTimeSlot, u"KWeatherTimeSlot", u"Flow slots", u"天候時段");
    K_PROPERTY_VECTOR(KWeatherController, m_vcepStaticTimeSlot, u"KWeatherTimeSlot", u"Static slots", u"天候時段");
    K_PROPERTY_VECTOR(KWeatherController, m_vecpWeatherEffectType, u"KWeatherEffectType", u"Weather types",
                      u"天候時段");
    K_GUARD_END(u"KWeatherController::class_PropertiesSetup")
}

// Destroys the slots and types and empties the three lists. The slot index returns to 0, so it
// cannot point past a shorter list filled in later.
void KWeatherController::ClearSlots() {
    for (KWeatherTimeSlot* s : m_vcepFlowTimeSlot)
        if (s && !s->IsDestroyed()) s->Destroy();
    // The same slot can stand in both lists after CopyFlowToStaticTimeSlot; the IsDestroyed test
    // keeps it from being destroyed a second time here.
    for (KWeatherTimeSlot* s : m_vcepStaticTimeSlot)
        if (s && !s->IsDestroyed()) s->Destroy();
    for (KWeatherEffectType* t : m_vecpWeatherEffectType)
        if (t && !t->IsDestroyed()) t->Destroy();
    m_vcepFlowTimeSlot.Resize(0);
    m_vcepStaticTimeSlot.Resize(0);
    m_vecpWeatherEffectType.Resize(0);
    m_nCurrentTimeSlot = 0;
}

void KWeatherController::Destroy() {
    K_GUARD_BEGIN
    ClearSlots();
    // The night light actors are only forgotten, not destroyed: the controller does not own them.
    m_vecpNightLightActor.Resize(0);
    m_pLevel = nullptr;
    KObject::Destroy();
    K_GUARD_END(u"KWeatherController::Destroy")
}

// Scales the running clock to game time and derives minute and hour from it. At a scale of 24, a
// clock of 900 seconds is 21600 game seconds: minute 360, hour 6.
void KWeatherController::UpdateClock() {
    m_dGameSeconds = double(float(m_nTimeScale) * float(m_dClock));
    m_fMinuteOfDay = WeatherWrap(float(m_dGameSeconds / 60.0), 1440.0f);
    m_fHourOfDay = WeatherWrap(float(m_dGameSeconds / 3600.0), 24.0f);
}

// Takes seconds of the unscaled clock, not game seconds. The slot is not chosen here; the next
// Tick notices if the hour has left the current one.
void KWeatherController::SetGameTime(double seconds) {
    K_GUARD_BEGIN
    m_dClock = seconds;
    UpdateClock();
    K_GUARD_END(u"KWeatherController::SetGameTime")
}

// Checks the index each time, as m_nCurrentTimeSlot is an editable property and may lie outside
// the list.
KWeatherTimeSlot* KWeatherController::CurrentSlot() {
    if (m_nCurrentTimeSlot < 0 || m_nCurrentTimeSlot >= m_vcepFlowTimeSlot.Count()) return nullptr;
    return m_vcepFlowTimeSlot[m_nCurrentTimeSlot];
}

// Only the first static slot is used; an empty list gives null and the getters fall back to fixed
// values.
KWeatherTimeSlot* KWeatherController::StaticSlot() {
    return m_vcepStaticTimeSlot.Count() > 0 ? m_vcepStaticTimeSlot[0] : nullptr;
}

int32_t KWeatherController::GetNextTimeSlot() const {
    K_GUARD_BEGIN
    return m_nCurrentTimeSlot + 1 >= m_vcepFlowTimeSlot.Count() ? 0 : m_nCurrentTimeSlot + 1;
    K_GUARD_END(u"KWeatherController::GetNextTimeSlot")
}

// Share of the current slot that has passed at this hour. The current index must be valid, since
// it is used unchecked.
float KWeatherController::SlotFraction(float hour) const {
    const KWeatherTimeSlot* c = m_vcepFlowTimeSlot[m_nCurrentTimeSlot];
    // The last slot runs past midnight, so early hours belong to the next day: start 23, duration
    // 5 and hour 2 give (26 - 23) / 5 = 0.6.
    if (GetNextTimeSlot() == 0 && hour < float(c->m_nStartHour)) hour += 24.0f;
    if (c->m_nDuration <= 0) return 0.0f;
    return (hour - float(c->m_nStartHour)) / float(c->m_nDuration);
}

// A usable day has at least one flow and one static slot, no more flow slots than a record may
// hold, and start hours from 0 to 23.
int KWeatherController::ValidateTimeSlots() const {
    if (m_vcepFlowTimeSlot.Count() == 0 || m_vcepStaticTimeSlot.Count() == 0) return 0;
    if (m_vcepFlowTimeSlot.Count() > kMaxRecordSlots) return 0;
    int32_t previous = -1;
    for (const KWeatherTimeSlot* s : m_vcepFlowTimeSlot) {
        // Hours must rise strictly. That keeps each duration above zero, and the slot search and
        // table walk rely on this order.
        if (!s || s->m_nStartHour < 0 || s->m_nStartHour > 23 || s->m_nStartHour <= previous) return 0;
        previous = s->m_nStartHour;
    }
    return m_vcepStaticTimeSlot[0] ? 1 : 0;
}

// --- the default day ---------------------------------------------------------------------------

void KWeatherController::SetupTimeSlotDefaultProperty() {
    // Appends a complete default day, so the lists have to be cleared beforehand. It also sets the
    // time scale, which is why both callers save theirs and put it back.
    K_GUARD_BEGIN
    m_nTimeScale = 24;
    struct Row {
        int32_t start, blending, flare, shadow;
        uint32_t sky;
        float skyAlpha;
        uint32_t diffuse, specular, ambient, staticAmbient;
        uint8_t night;
        int32_t fog;
        uint32_t fogColor;
        float fogStart, fogEnd;
        uint32_t skyFog;
        float skyFogStart, skyFogEnd;
        int32_t duration;
    };
    // Splits 0xRRGGBB into bytes: 0x7FFFD4 becomes 127, 255, 212.
    auto rgb = [](uint32_t hex) { return WeatherColor(hex >> 16, (hex >> 8) & 0xFF, hex & 0xFF); };
    // Row 0 becomes the static slot, the other seven the flow slots. Their durations 3, 6, 3, 1,
    // 1, 5 and 5 add up to 24 hours. Glow values are not in the table, so a slot keeps those it
    // was created with.
    const Row rows[8] = {
        {0, 0, 0, 130, 0x7F7F7F, 0.5f, 0x7F7F7F, 0x0A0A0A, 0x404040, 0x666666, 0, 0, 0x000000, 0, 1000, 0x000000, 0, 20000, 0},
        {4, 1, 0, 140, 0x7FFFD4, 0.8f, 0x4B4B4B, 0x000000, 0x687E9D, 0xA6C8FA, 0, 1, 0x77A7E1, -1500, 4000, 0x77A7E1, 0, 9000, 3},
        {7, 1, 1, 180, 0xC0FFFF, 0.1f, 0xC9D1DC, 0x000000, 0x8093AC, 0xCCEBFF, 0, 1, 0xB3CDEE, 2000, 4000, 0xFFFFFF, 5000, 20000, 6},
        {13, 1, 1, 255, 0xFFFFFF, 0.5f, 0xC0FFFF, 0x282828, 0xDFD7AE, 0xFFFFFF, 0, 1, 0xFFF4C8, 2500, 9000, 0xFFFFFF, 7000, 15000, 3},
        {16, 1, 1, 200, 0xE1D79D, 1.0f, 0xEDC167, 0x764803, 0xE7C078, 0xFFFFC0, 0, 1, 0xF2D5A8, 2500, 7000, 0xE7CB78, 7000, 13000, 1},
        {17, 1, 0, 160, 0xC8964B, 1.0f, 0x967B50, 0x1E1E1E, 0x8C785A, 0xE0C090, 0, 1, 0x8C782A, 1500, 7500, 0x7D64AA, 15000, 20000, 1},
        {18, 1, 0, 140, 0xAA3604, 1.0f, 0x3C3C3C, 0x000000, 0x343445, 0x54546E, 1, 1, 0x1A2326, 500, 8000, 0x0000FF, 15000, 20000, 5},
        {23, 1, 0, 130, 0x51617D, 0.7f, 0x2E646B, 0x0D141C, 0x22374D, 0x36587B, 0, 1, 0x262626, 2300, 4000, 0x282828, 8500, 9500, 5},
    };
    for (int i = 0; i < 8; ++i) {
        const Row& r = rows[i];
        auto* s = static_cast<KWeatherTimeSlot*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherTimeSlot)));
        // If an object cannot be created the day stays incomplete.
        if (!s) return;
        s->m_nStartHour = r.start;
        s->m_bBlending = r.blending;
        s->m_bFlare = r.flare;
        s->m_nShadowAlpha = r.shadow;
        s->m_oSkyColor = rgb(r.sky);
        s->m_fSkyColorAlpha = r.skyAlpha;
        s->m_oDiffuseColor = rgb(r.diffuse);
        s->m_oSpecularColor = rgb(r.specular);
        s->m_oAmbientColor = rgb(r.ambient);
        s->m_oStaticAmbientColor = rgb(r.staticAmbient);
        s->m_bNightLight = r.night;
        s->m_bFogEnable = r.fog;
        s->m_oFogColor = rgb(r.fogColor);
        s->m_fFogStart = r.fogStart;
        s->m_fFogEnd = r.fogEnd;
        s->m_oSkyFogColor = rgb(r.skyFog);
        s->m_fSkyFogStart = r.skyFogStart;
        s->m_fSkyFogEnd = r.skyFogEnd;
        s->m_nDuration = r.duration;
        (i == 0 ? m_vcepStaticTimeSlot : m_vcepFlowTimeSlot).PushBack(s);
    }
    auto* type = static_cast<KWeatherEffectType*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherEffectType)));
    auto* effect = static_cast<KWeatherEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherEffect)));
    if (!type || !effect) return;
    // One timed weather from 0 to 3 o'clock with a single stage of 50 minutes. Its sky and fog
    // values equal those of the slot that starts at 4.
    type->m_nShowType = KWeatherEffectType::SHOW_TIMED;
    type->m_nStartHour = 0;
    type->m_nEndHour = 3;
    effect->m_nRemainTime = 50;
    effect->m_oSkyColor = WeatherColor(127, 255, 212);
    effect->m_fSkyColorAlpha = 0.8f;
    effect->m_oFogColor = WeatherColor(119, 167, 225);
    effect->m_fFogStart = -1500.0f;
    effect->m_fFogEnd = 4000.0f;
    effect->m_oSkyFogColor = WeatherColor(119, 167, 225);
    effect->m_fSkyFogStart = 0.0f;
    effect->m_fSkyFogEnd = 9000.0f;
    type->m_vecpWeatherEffect.PushBack(effect);
    m_vecpWeatherEffectType.PushBack(type);
    K_GUARD_END(u"KWeatherController::SetupTimeSlotDefaultProperty")
}

// Puts the flow slot itself into the static list, not a copy, so a later edit of either shows in
// both. An index outside the flow list is ignored.
void KWeatherController::CopyFlowToStaticTimeSlot(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vcepFlowTimeSlot.Count()) return;
    if (m_vcepStaticTimeSlot.Count() == 0) m_vcepStaticTimeSlot.PushBack(nullptr);
    m_vcepStaticTimeSlot[0] = m_vcepFlowTimeSlot[index];
    K_GUARD_END(u"KWeatherController::CopyFlowToStaticTimeSlot")
}

// --- blend tables --------------------------------------------------------------------------------

void KWeatherController::BuildWeatherBlendingTable() {
    // Plays through one day in steps of m_fTableStep game seconds and adds one entry per step to
    // the slot then current. Along the way it notes where in the tables each weather type begins
    // and ends. Tables from an earlier build are emptied first.
    K_GUARD_BEGIN
    if (!ValidateTimeSlots()) {
        WeatherLog(u"KWeatherController: the time slots cannot make a day (no flow or static slot, or start hours "
                   u"repeated, unordered or outside 0 to 23); the default day is used");
        ClearSlots();
        // The default day would set the scale to 24; the one in use is kept.
        const int32_t scale = m_nTimeScale;
        SetupTimeSlotDefaultProperty();
        m_nTimeScale = scale;
    }
    const int32_t count = m_vcepFlowTimeSlot.Count();
    for (int32_t i = 0; i < count; ++i) {
        KWeatherTimeSlot* s = m_vcepFlowTimeSlot[i];
        const int32_t next = m_vcepFlowTimeSlot[(i + 1) % count]->m_nStartHour;
        // The last slot reaches to the first start of the next day: from 23 to 4 that is 4 - 23 +
        // 24 = 5 hours.
        s->m_nDuration = i + 1 < count ? next - s->m_nStartHour : next - s->m_nStartHour + 24;
        s->m_vecBlendTable.Resize(0);
    }
    for (KWeatherEffectType* t : m_vecpWeatherEffectType)
        if (t) t->m_bStartSeen = 0;
    // Each build overwrites the static slot's shadow alpha, whatever was loaded or edited.
    m_vcepStaticTimeSlot[0]->m_nShadowAlpha = 255;
    m_nCurrentTimeSlot = 0;
    // The walk begins at the start hour of the first slot, so slot 0 is current from the first
    // step on.
    double work = double(m_vcepFlowTimeSlot[0]->m_nStartHour) * 3600.0;
    int32_t minute = 0;
    // Valid slots end the walk within one day; the bound keeps a table build
    // from ever running on.
    for (int32_t step = 0; step <= kMaxBlendEntries + 1; ++step) {
        work += double(m_fTableStep);
        const float hour = WeatherWrap(float(float(work) / 3600.0f), 24.0f);
        const int32_t h = int32_t(hour);
        int32_t next = GetNextTimeSlot();
        // The slot changes as soon as the whole hour equals the start of the next one, and the
        // minute count begins again with it.
        if (m_vcepFlowTimeSlot[next]->m_nStartHour == h) {
            m_nCurrentTimeSlot = next;
            next = GetNextTimeSlot();
            minute = 0;
            // Returning to a slot that already has entries means the day has gone full circle, so
            // the tables are complete.
            if (m_vcepFlowTimeSlot[m_nCurrentTimeSlot]->m_vecBlendTable.Count() != 0) {
                m_nTableIndex = 0;
                // The walk has moved m_nCurrentTimeSlot, so the next Tick must look up the slot
                // for the real hour.
                m_bResync = 1;
                return;
            }
        }
        KWeatherTimeSlot* c = m_vcepFlowTimeSlot[m_nCurrentTimeSlot];
        const KWeatherTimeSlot* n = m_vcepFlowTimeSlot[next];
        for (KWeatherEffectType* t : m_vecpWeatherEffectType) {
            if (!t) continue;
            // Takes the first step of the start hour only. With steps of 60 seconds, a start at 0
            // in a slot that begins at 23 gives minute 60.
            if (h == t->m_nStartHour && !t->m_bStartSeen) {
                t->m_nStartSlot = m_nCurrentTimeSlot;
                t->m_nStartMinute = minute;
                t->m_bStartSeen = 1;
            }
            // An end counts only once the start has been seen. If the end hour is also the start
            // hour of the slot, the end is its first entry.
            if (h == t->m_nEndHour && t->m_bStartSeen) {
                t->m_nEndSlot = m_nCurrentTimeSlot;
                t->m_nEndMinute = t->m_nEndHour == c->m_nStartHour ? 0 : minute;
            }
        }
        const float f = SlotFraction(hour);
        SWeatherBlendEntry e;
        // Light, sky and glow blend towards the next slot only if this one asks for it; otherwise
        // its values are repeated in each entry, so readers can use the table either way.
        if (c->m_bBlending) {
            e.nShadowAlpha = WeatherBlendInt(c->m_nShadowAlpha, n->m_nShadowAlpha, f);
            e.SkyColor = WeatherBlendColor(c->m_oSkyColor, n->m_oSkyColor, f);
            e.fSkyColorAlpha = WeatherBlendFloat(c->m_fSkyColorAlpha, n->m_fSkyColorAlpha, f);
            e.DiffuseColor = WeatherBlendColor(c->m_oDiffuseColor, n->m_oDiffuseColor, f);
            e.SpecularColor = WeatherBlendColor(c->m_oSpecularColor, n->m_oSpecularColor, f);
            e.AmbientColor = WeatherBlendColor(c->m_oAmbientColor, n->m_oAmbientColor, f);
            e.StaticAmbientColor = WeatherBlendColor(c->m_oStaticAmbientColor, n->m_oStaticAmbientColor, f);
            e.fGlowBright = WeatherBlendFloat(c->m_fGlowBright, n->m_fGlowBright, f);
            e.fGlowBlur = WeatherBlendFloat(c->m_fGlowBlur, n->m_fGlowBlur, f);
            e.fGlowThreshold = WeatherBlendFloat(c->m_fGlowThreshold, n->m_fGlowThreshold, f);
        } else {
            e.nShadowAlpha = c->m_nShadowAlpha;
            e.SkyColor = c->m_oSkyColor;
            e.fSkyColorAlpha = c->m_fSkyColorAlpha;
            e.DiffuseColor = c->m_oDiffuseColor;
            e.SpecularColor = c->m_oSpecularColor;
            e.AmbientColor = c->m_oAmbientColor;
            e.StaticAmbientColor = c->m_oStaticAmbientColor;
            e.fGlowBright = c->m_fGlowBright;
            e.fGlowBlur = c->m_fGlowBlur;
            e.fGlowThreshold = c->m_fGlowThreshold;
        }
        // Fog follows its own switch: a slot with m_bBlending off but fog on still fades its fog
        // towards the next slot.
        if (c->m_bFogEnable) {
            e.FogColor = WeatherBlendColor(c->m_oFogColor, n->m_oFogColor, f);
            e.fFogStart = WeatherBlendFloat(c->m_fFogStart, n->m_fFogStart, f);
            e.fFogEnd = WeatherBlendFloat(c->m_fFogEnd, n->m_fFogEnd, f);
            e.SkyFogColor = WeatherBlendColor(c->m_oSkyFogColor, n->m_oSkyFogColor, f);
            e.fSkyFogStart = WeatherBlendFloat(c->m_fSkyFogStart, n->m_fSkyFogStart, f);
            e.fSkyFogEnd = WeatherBlendFloat(c->m_fSkyFogEnd, n->m_fSkyFogEnd, f);
        } else {
            e.FogColor = c->m_oFogColor;
            e.fFogStart = c->m_fFogStart;
            e.fFogEnd = c->m_fFogEnd;
            e.SkyFogColor = c->m_oSkyFogColor;
            e.fSkyFogStart = c->m_fSkyFogStart;
            e.fSkyFogEnd = c->m_fSkyFogEnd;
        }
        c->m_vecBlendTable.PushBack(e);
        // Counts along with the entries, which makes m_nStartMinute and m_nEndMinute indices into
        // the slot's table.
        ++minute;
    }
    // Reached only if the walk hits its bound. The entries made so far are kept, and the slot is
    // looked up afresh.
    WeatherLog(u"KWeatherController::BuildWeatherBlendingTable: the day did not close");
    m_nTableIndex = 0;
    m_bResync = 1;
    K_GUARD_END(u"KWeatherController::BuildWeatherBlendingTable")
}

// The order matters: the effect tables read their first and last look out of the slot tables.
void KWeatherController::BuildWeatherBlendingTableCallBack() {
    K_GUARD_BEGIN
    BuildWeatherBlendingTable();
    PreWeatherEffectBlendingTable();
    K_GUARD_END(u"KWeatherController::BuildWeatherBlendingTableCallBack")
}

void KWeatherController::PreWeatherEffectBlendingTable() {
    K_GUARD_BEGIN
    for (KWeatherEffectType* t : m_vecpWeatherEffectType)
        if (t) BuildWeatherEffectBlendingTable(t);
    K_GUARD_END(u"KWeatherController::PreWeatherEffectBlendingTable")
}

// Lays out the whole course of one weather type. Each stage but the last fades over its full
// length from the look before it. The last one reaches its own look at half time and then fades
// into the time of day at which the weather ends.
void KWeatherController::BuildWeatherEffectBlendingTable(KWeatherEffectType* type) {
    K_GUARD_BEGIN
    if (!type) return;
    // Emptied before the stage count is tested, so a type without stages has no entries and
    // EffectEntry gives null for it.
    type->m_vecEffectTable.Resize(0);
    const int32_t n = type->m_vecpWeatherEffect.Count();
    if (n == 0) return;
    // The time of day where the weather begins and ends; a position outside
    // the tables fades in from the first stage and out to the last one.
    auto slotEntry = [&](int32_t slot, int32_t minute, SWeatherEffectBlendEntry& out) {
        if (slot < 0 || slot >= m_vcepFlowTimeSlot.Count()) return false;
        const KVector<SWeatherBlendEntry>& table = m_vcepFlowTimeSlot[slot]->m_vecBlendTable;
        if (minute < 0 || minute >= table.Count()) return false;
        out = WeatherEffectFromSlot(table[minute]);
        return true;
    };
    // S and Z first hold the outer stages' own looks; slotEntry overwrites them only if it finds a
    // table entry, so its result needs no test.
    SWeatherEffectBlendEntry S = WeatherEffectFromStage(*type->m_vecpWeatherEffect[0]);
    SWeatherEffectBlendEntry Z = WeatherEffectFromStage(*type->m_vecpWeatherEffect[n - 1]);
    slotEntry(type->m_nStartSlot, type->m_nStartMinute, S);
    slotEntry(type->m_nEndSlot, type->m_nEndMinute, Z);
    // total runs from the start of the weather, stageTime from the start of the current stage;
    // used sums the minutes of the stages already passed.
    double total = 0.0, stageTime = 0.0;
    int32_t k = 0;
    int64_t used = 0;
    bool warned = false;
    // At most a day of minutes: a stage as long as the day would otherwise
    // never be passed by the wrapped minute count.
    for (int32_t step = 0; k < n && step < kMaxBlendEntries + n; ++step) {
        total += double(m_fTableStep);
        stageTime += double(m_fTableStep);
        const int32_t t = int32_t(std::trunc(WeatherWrap(float(total / 60.0), 1440.0f)));
        const int32_t u = int32_t(std::trunc(WeatherWrap(float(stageTime / 60.0), 1440.0f)));
        KWeatherEffect* E = type->m_vecpWeatherEffect[k];
        // A stage lasts 0 to a day of minutes: the table covers at most a day.
        const int32_t R = E->m_nRemainTime < 0 ? 0 : E->m_nRemainTime > kMaxBlendEntries ? kMaxBlendEntries
                                                                                         : E->m_nRemainTime;
        const int32_t H = R / 2;
        const SWeatherEffectBlendEntry Ek = WeatherEffectFromStage(*E);
        // Stages follow one another without a gap, in minutes of the day, and RunWeatherEffects
        // compares them with the clock. A start at hour 20 with stages of 30 and 40 minutes gives
        // 1200 to 1230 and 1230 to 1270.
        E->m_nStartMinute = k == 0 ? WeatherClampMinutes(int64_t(type->m_nStartHour) * 60)
                                   : type->m_vecpWeatherEffect[k - 1]->m_nEndMinute;
        E->m_nEndMinute = WeatherClampMinutes(int64_t(E->m_nStartMinute) + R);
        // A single stage is first and last at once. With 50 minutes the half is 25: minute 10 is
        // 0.4 of the way from S to the stage, minute 40 is 0.6 of the way from the stage to Z.
        if (k == 0 && n == 1) {
            if (t >= 0 && t <= H) {
                type->m_vecEffectTable.PushBack(WeatherEffectBlend(S, Ek, WeatherStageFraction(u, H, warned)));
            } else if (t > H && t <= R) {
                type->m_vecEffectTable.PushBack(WeatherEffectBlend(Ek, Z, WeatherStageFraction(u - H, H, warned)));
            } else {
                break;
            }
            continue;
        }
        // The look to fade from: the time of day for the first stage, the preceding stage for
        // later ones.
        const SWeatherEffectBlendEntry prev =
            k == 0 ? S : WeatherEffectFromStage(*type->m_vecpWeatherEffect[k - 1]);
        // Minutes spent in the current stage, found by taking off the lengths of those before it.
        const int64_t d = int64_t(t) - used;
        if (k < n - 1) {
            if (d <= R) {
                type->m_vecEffectTable.PushBack(WeatherEffectBlend(prev, Ek, WeatherStageFraction(u, R, warned)));
            } else {
                // The step that passes a stage adds no entry; it moves on to the next one, whose
                // fade starts again from zero.
                used += R;
                ++k;
                stageTime = 0.0;
            }
            continue;
        }
        // Last stage: the first half fades in, the second fades out to Z, and the loop ends once
        // its length has passed.
        if (d >= 0 && d <= H) {
            type->m_vecEffectTable.PushBack(WeatherEffectBlend(prev, Ek, WeatherStageFraction(u, H, warned)));
        } else if (d > H && d <= R) {
            type->m_vecEffectTable.PushBack(WeatherEffectBlend(Ek, Z, WeatherStageFraction(u - H, H, warned)));
        } else {
            break;
        }
    }
    K_GUARD_END(u"KWeatherController::BuildWeatherEffectBlendingTable")
}

// --- the frame ----------------------------------------------------------------------------------

void KWeatherController::NotifyNightLight(uint8_t on) {
    // Passes the state to each registered actor; null entries are skipped.
    K_GUARD_BEGIN
    for (KStaticMeshActor* a : m_vecpNightLightActor)
        if (a) a->RequestNightLight(on);
    K_GUARD_END(u"KWeatherController::NotifyNightLight")
}

// Switches weather types and their stages on and off by the clock, and sets the table index of
// each running type. Tick calls it after choosing the slot for a resync and before reading any
// colour.
void KWeatherController::RunWeatherEffects() {
    const int32_t h = int32_t(m_fHourOfDay), m = int32_t(m_fMinuteOfDay);
    for (KWeatherEffectType* T : m_vecpWeatherEffectType) {
        if (!T || T->m_vecpWeatherEffect.Count() == 0) continue;
        // The end hour is not included, so a type needs an end above its start to run at all.
        if (T->m_nStartHour <= h && h < T->m_nEndHour) {
            T->m_bActive = 1;
            m_bSunShine = 0;
            for (KWeatherEffect* E : T->m_vecpWeatherEffect) {
                if (!E) continue;
                if (E->m_nStartMinute <= m && m < E->m_nEndMinute) {
                    if (!E->m_bSpawned) {
                        // Set even if the draw below fails, so a random weather is drawn once per
                        // stage and not again in each frame. Timed weather spawns without a draw,
                        // random weather in one case out of three.
                        E->m_bSpawned = 1;
                        if (T->m_nShowType == KWeatherEffectType::SHOW_TIMED || Platform::Rand() % 3 == 2)
                            E->SpawnWeatherEffectEmitter();
                    } else if (E->m_pEmitter && g_pActiveLevel && g_pActiveLevel->m_pViewport) {
                        // The emitter follows the camera, so the weather surrounds the viewer
                        // wherever he goes.
                        E->m_pEmitter->SetPosition(g_pActiveLevel->m_pViewport->m_Pos);
                    }
                } else if (m >= E->m_nEndMinute && E->m_bSpawned) {
                    // Cleared once the stage is over, so it can spawn again on the next day.
                    E->m_bSpawned = 0;
                    E->DestroyWeatherEffectEmitter();
                }
            }
            const float span = 60.0f * float(T->m_nEndHour - T->m_nStartHour);
            // The table is spread over the whole hours of the type, however many entries it has.
            // For 0 to 3 o'clock the span is 180: minute 45 gives 0.25, and with 50 entries index
            // 12.
            const float f = span != 0.0f ? (m_fMinuteOfDay - 60.0f * float(T->m_nStartHour)) / span : 0.0f;
            T->m_nTableIndex = int32_t(float(T->m_vecEffectTable.Count()) * f);
        } else if (h >= T->m_nEndHour) {
            T->m_bActive = 0;
        }
    }
}

// Advances the clock, settles slot and table index if time flows, then refreshes the sun's
// colours. With time standing still the getters read the static slot, so the last part runs either
// way.
void KWeatherController::Tick(double dt) {
    K_GUARD_BEGIN
    m_dClock += dt;
    UpdateClock();
    const int32_t count = m_vcepFlowTimeSlot.Count();
    if (m_bFlowTime && count > 0) {
        const float hour = m_fHourOfDay;
        // Searches the slot from scratch after a table build or a jump of the clock; in normal
        // running the slot only moves on by one.
        if (m_bResync) {
            for (int32_t i = 0; i < count; ++i) {
                const float si = float(m_vcepFlowTimeSlot[i]->m_nStartHour);
                const float sj = float(m_vcepFlowTimeSlot[(i + 1) % count]->m_nStartHour);
                // The second form is for the slot across midnight: from 23 to 4, the hours 23.5
                // and 2 are inside and 10 is not. An hour right on a border matches the earlier
                // slot first, and the step to the next slot below corrects that.
                const bool inside = si < sj ? (si <= hour && hour <= sj)
                                            : ((hour >= si && hour >= sj) || (hour <= si && hour <= sj));
                if (inside) {
                    m_nCurrentTimeSlot = i;
                    break;
                }
            }
            m_bResync = 0;
        }
        // The index can be edited and the list can change between frames, so it is checked before
        // it is used unguarded below.
        if (m_nCurrentTimeSlot < 0 || m_nCurrentTimeSlot >= count) m_nCurrentTimeSlot = 0;
        // Raised each frame and lowered by RunWeatherEffects, so it must come before that call.
        m_bSunShine = 1;
        if (m_bSimulateTimeFlow && m_vecpWeatherEffectType.Count() > 0) RunWeatherEffects();
        if (hour != m_fLastHour) {
            m_fLastHour = hour;
            // Night lights burn from 20:00 until 5:00. The actors are told whenever the hour value
            // has changed, not just at these two times.
            NotifyNightLight(hour >= 20.0f || hour < 5.0f ? 1 : 0);
        }
        const int32_t h = int32_t(hour);
        int32_t next = GetNextTimeSlot();
        if (m_vcepFlowTimeSlot[next]->m_nStartHour == h) {
            m_nCurrentTimeSlot = next;
            next = GetNextTimeSlot();
        }
        const bool last = m_nCurrentTimeSlot == count - 1;
        const int32_t start = m_vcepFlowTimeSlot[m_nCurrentTimeSlot]->m_nStartHour;
        // Catches a clock that has jumped out of the current slot. In a slot from 13 to 16, both 9
        // (before the start) and 20 (past the next start) lead to a new search. The last slot is
        // exempt from its start hour on, since its end lies in the next day.
        if (!(last && h >= start)) {
            if ((!last && h < start) || m_vcepFlowTimeSlot[next]->m_nStartHour < h) {
                m_bResync = 1;
                // Leaves the frame early: index and sun keep their previous values until the
                // search in the next Tick.
                return;
            }
        }
        const float f = SlotFraction(hour);
        m_fSlotFraction = f;
        const int32_t entries = m_vcepFlowTimeSlot[m_nCurrentTimeSlot]->m_vecBlendTable.Count();
        // Halfway through a slot with 180 entries this is index 90. A fraction outside 0 to 1
        // would point past the table and falls back to the first entry.
        m_nTableIndex = (f >= 1.0f || f < 0.0f) ? 0 : int32_t(float(entries) * f);
    }
    uint32_t c = 0;
    // c is mere scratch space for the getters' output argument; the returned colour is what gets
    // converted.
    WeatherColorToFloats(GetEnvDiffuseColor(c), m_oWorkDiffuse);
    WeatherColorToFloats(GetEnvSpecularColor(c), m_oWorkSpecular);
    WeatherColorToFloats(GetEnvAmbientColor(c), m_oWorkAmbient);
    WeatherColorToFloats(GetEnvStaticAmbientColor(c), m_oWorkStaticAmbient);
    TickSunLight(dt, 0);
    K_GUARD_END(u"KWeatherController::Tick")
}

// Copies the working colours and the light direction into the active level's sun. staticScene
// selects the static diffuse and ambient sets, while specular is shared. Without a level, light
// manager or sun it does nothing.
void KWeatherController::TickSunLight(double dt, uint8_t staticScene) {
    K_GUARD_BEGIN
    if (!g_pActiveLevel || !g_pActiveLevel->m_pLightManager) return;
    KSunLight* sun = g_pActiveLevel->m_pLightManager->m_pSunLight;
    if (!sun) return;
    sun->m_vDirection = m_vSunLightDir;
    sun->m_oDiffuse = staticScene ? m_oWorkStaticDiffuse : m_oWorkDiffuse;
    sun->m_oSpecular = m_oWorkSpecular;
    sun->m_oAmbient = staticScene ? m_oWorkStaticAmbient : m_oWorkAmbient;
    sun->Tick(dt);
    K_GUARD_END(u"KWeatherController::TickSunLight")
}

// Points towards the sun, opposite to the way its light travels: a light direction of (0,0,-2)
// gives (0,0,1). A zero direction gives straight up instead of dividing by zero.
KVector3 KWeatherController::GetSunDir(KVector3& out) const {
    K_GUARD_BEGIN
    const KVector3 d{-m_vSunLightDir.x, -m_vSunLightDir.y, -m_vSunLightDir.z};
    const float len = d.Length();
    out = len > 0.0f ? d * (1.0f / len) : KVector3{0.0f, 0.0f, 1.0f};
    return out;
    K_GUARD_END(u"KWeatherController::GetSunDir")
}

// --- value selection ------------------------------------------------------------------------------

const SWeatherBlendEntry* KWeatherController::CurrentEntry() {
    KWeatherTimeSlot* s = CurrentSlot();
    if (!s || m_nTableIndex < 0 || m_nTableIndex >= s->m_vecBlendTable.Count()) return nullptr;
    return &s->m_vecBlendTable[m_nTableIndex];
}

int32_t KWeatherController::ActiveEffectCount() {
    int32_t n = 0;
    for (KWeatherEffectType* t : m_vecpWeatherEffectType)
        if (t && t->m_bActive) ++n;
    return n;
}

// Null unless the type is active and its index lies inside the table. The index can equal the
// entry count or fall outside an empty table, hence the check at this point.
const SWeatherEffectBlendEntry* KWeatherController::EffectEntry(KWeatherEffectType* t) {
    if (!t || !t->m_bActive || t->m_nTableIndex < 0 || t->m_nTableIndex >= t->m_vecEffectTable.Count()) return nullptr;
    return &t->m_vecEffectTable[t->m_nTableIndex];
}

namespace {
// The slot-table rule: the entry's field when the slot uses its table,
// else the slot's member. Neither slot nor entry: the fallback.
template <class T, class Slot, class Entry>
T WeatherSelect(KWeatherController& w, KWeatherTimeSlot* stat, KWeatherTimeSlot* cur, const SWeatherBlendEntry* entry,
                bool useTable, Slot slotField, Entry entryField, T fallback) {
    // With time standing still the static slot decides alone. Otherwise the table is used if the
    // slot asks for it or time flow is simulated, and the slot's own value serves where no entry
    // exists.
    if (!w.m_bFlowTime) return stat ? stat->*slotField : fallback;
    if (!cur) return fallback;
    if ((useTable || w.m_bSimulateTimeFlow) && entry) return entry->*entryField;
    return cur->*slotField;
}
}  // namespace

// Returns early from the enclosing getter with the mean of the active weather types, taken byte by
// byte: 100 and 200 give 150. It needs an output named out in scope. Without active weather it
// falls through to the slot rule.
#define KORVANS_WEATHER_COLOR_AVG(entryField)                                                  \
    if (m_bFlowTime) {                                                                         \
        const int32_t active = ActiveEffectCount();                                            \
        if (active > 0) {                                                                      \
            uint32_t sum[4] = {0, 0, 0, 0};                                                    \
            for (KWeatherEffectType* t : m_vecpWeatherEffectType)                              \
                if (const SWeatherEffectBlendEntry* e = EffectEntry(t))                         \
                    for (int k = 0; k < 4; ++k) sum[k] += WeatherColorByte(e->entryField, k);  \
            uint32_t c = 0;                                                                    \
            for (int k = 0; k < 4; ++k) c |= ((sum[k] / uint32_t(active)) & 0xFFu) << (8 * k); \
            return out = c;                                                                    \
        }                                                                                      \
    }

// The same early return for plain floats, without an output argument.
#define KORVANS_WEATHER_FLOAT_AVG(entryField)                                  \
    if (m_bFlowTime) {                                                         \
        const int32_t active = ActiveEffectCount();                            \
        if (active > 0) {                                                      \
            float sum = 0.0f;                                                  \
            for (KWeatherEffectType* t : m_vecpWeatherEffectType)              \
                if (const SWeatherEffectBlendEntry* e = EffectEntry(t)) sum += e->entryField; \
            return sum / float(active);                                        \
        }                                                                      \
    }

// Weather types do not touch the shadow; it comes from the slots alone, with 255 when there is
// none.
int32_t KWeatherController::GetShadowAlpha() {
    K_GUARD_BEGIN
    KWeatherTimeSlot* c = CurrentSlot();
    return WeatherSelect<int32_t>(*this, StaticSlot(), c, CurrentEntry(), c && c->m_bBlending,
                                  &KWeatherTimeSlot::m_nShadowAlpha, &SWeatherBlendEntry::nShadowAlpha, 255);
    K_GUARD_END(u"KWeatherController::GetShadowAlpha")
}

int32_t KWeatherController::GetSkyFlare() {
    K_GUARD_BEGIN
    if (!m_bFlowTime) return StaticSlot() ? StaticSlot()->m_bFlare : 0;
    // Any active weather hides the flare, whatever the slot says.
    if (ActiveEffectCount() > 0) return 0;
    return CurrentSlot() ? CurrentSlot()->m_bFlare : 0;
    K_GUARD_END(u"KWeatherController::GetSkyFlare")
}

// Active weather goes first, then the slot rule; white if there is no slot at all.
uint32_t KWeatherController::GetSkyColor(uint32_t& out) {
    K_GUARD_BEGIN
    KORVANS_WEATHER_COLOR_AVG(SkyColor)
    KWeatherTimeSlot* c = CurrentSlot();
    return out = WeatherSelect<uint32_t>(*this, StaticSlot(), c, CurrentEntry(), c && c->m_bBlending,
                                         &KWeatherTimeSlot::m_oSkyColor, &SWeatherBlendEntry::SkyColor, 0xFFFFFFFFu);
    K_GUARD_END(u"KWeatherController::GetSkyColor")
}

float KWeatherController::GetSkyColorAlpha() {
    K_GUARD_BEGIN
    KORVANS_WEATHER_FLOAT_AVG(fSkyColorAlpha)
    KWeatherTimeSlot* c = CurrentSlot();
    return WeatherSelect<float>(*this, StaticSlot(), c, CurrentEntry(), c && c->m_bBlending,
                                &KWeatherTimeSlot::m_fSkyColorAlpha, &SWeatherBlendEntry::fSkyColorAlpha, 0.5f);
    K_GUARD_END(u"KWeatherController::GetSkyColorAlpha")
}

// Builds the light colour getters. They skip the weather average because effect entries hold sky
// and fog values only. The fallback without a slot is black.
#define KORVANS_WEATHER_SLOT_COLOR(Name, slotField, entryField, switchField)                                   \
    uint32_t KWeatherController::Name(uint32_t& out) {                                                       \
        K_GUARD_BEGIN                                                                                        \
        KWeatherTimeSlot* c = CurrentSlot();                                                                 \
        return out = WeatherSelect<uint32_t>(*this, StaticSlot(), c, CurrentEntry(), c && c->switchField,    \
                                             &KWeatherTimeSlot::slotField, &SWeatherBlendEntry::entryField, \
                                             WeatherColor(0, 0, 0));                                         \
        K_GUARD_END(u"KWeatherController::" #Name)                                                           \
    }

KORVANS_WEATHER_SLOT_COLOR(GetEnvDiffuseColor, m_oDiffuseColor, DiffuseColor, m_bBlending)
KORVANS_WEATHER_SLOT_COLOR(GetEnvSpecularColor, m_oSpecularColor, SpecularColor, m_bBlending)
KORVANS_WEATHER_SLOT_COLOR(GetEnvAmbientColor, m_oAmbientColor, AmbientColor, m_bBlending)
KORVANS_WEATHER_SLOT_COLOR(GetEnvStaticAmbientColor, m_oStaticAmbientColor, StaticAmbientColor, m_bBlending)

int32_t KWeatherController::GetFogSwitch() {
    // m_bFogPermitted overrides every slot. Active weather has no say here: it changes the fog's
    // colour and range, but on or off is the slot's decision.
    K_GUARD_BEGIN
    if (!m_bFogPermitted) return 0;
    KWeatherTimeSlot* s = m_bFlowTime ? CurrentSlot() : StaticSlot();
    return s ? s->m_bFogEnable : 0;
    K_GUARD_END(u"KWeatherController::GetFogSwitch")
}

uint32_t KWeatherController::GetFogColor(uint32_t& out) {
    K_GUARD_BEGIN
    KORVANS_WEATHER_COLOR_AVG(FogColor)
    KWeatherTimeSlot* c = CurrentSlot();
    // Fog values use m_bFogEnable as their table switch, the same flag that decides whether the
    // table build blends them.
    return out = WeatherSelect<uint32_t>(*this, StaticSlot(), c, CurrentEntry(), c && c->m_bFogEnable,
                                         &KWeatherTimeSlot::m_oFogColor, &SWeatherBlendEntry::FogColor, 0xFFFFFFFFu);
    K_GUARD_END(u"KWeatherController::GetFogColor")
}

uint32_t KWeatherController::GetSkyFogColor(uint32_t& out) {
    K_GUARD_BEGIN
    KORVANS_WEATHER_COLOR_AVG(SkyFogColor)
    KWeatherTimeSlot* c = CurrentSlot();
    return out = WeatherSelect<uint32_t>(*this, StaticSlot(), c, CurrentEntry(), c && c->m_bFogEnable,
                                         &KWeatherTimeSlot::m_oSkyFogColor, &SWeatherBlendEntry::SkyFogColor,
                                         0xFFFFFFFFu);
    K_GUARD_END(u"KWeatherController::GetSkyFogColor")
}

// Fog distances take the weather average first and then the slot rule, with the last argument as
// the value when no slot exists.
#define KORVANS_WEATHER_FOG_FLOAT(Name, slotField, entryField, fallback)                                      \
    float KWeatherController::Name() {                                                                       \
        K_GUARD_BEGIN                                                                                        \
        KORVANS_WEATHER_FLOAT_AVG(entryField)                                                                \
        KWeatherTimeSlot* c = CurrentSlot();                                                                 \
        return WeatherSelect<float>(*this, StaticSlot(), c, CurrentEntry(), c && c->m_bFogEnable,            \
                                    &KWeatherTimeSlot::slotField, &SWeatherBlendEntry::entryField, fallback); \
        K_GUARD_END(u"KWeatherController::" #Name)                                                           \
    }

// Without any slot the fog runs from 0 to 1000, for ground and sky alike.
KORVANS_WEATHER_FOG_FLOAT(GetFogStart, m_fFogStart, fFogStart, 0.0f)
KORVANS_WEATHER_FOG_FLOAT(GetFogEnd, m_fFogEnd, fFogEnd, 1000.0f)
KORVANS_WEATHER_FOG_FLOAT(GetSkyFogStart, m_fSkyFogStart, fSkyFogStart, 0.0f)
KORVANS_WEATHER_FOG_FLOAT(GetSkyFogEnd, m_fSkyFogEnd, fSkyFogEnd, 1000.0f)

#define KORVANS_WEATHER_GLOW(Name, slotField, entryField, fallback)              \
    float KWeatherController::Name() {                                          \
        K_GUARD_BEGIN                                                           \
        if (!m_bFlowTime) return StaticSlot() ? StaticSlot()->slotField : fallback; \
        const SWeatherBlendEntry* e = CurrentEntry();                           \
        if (e) return e->entryField;                                            \
        return CurrentSlot() ? CurrentSlot()->slotField : fallback;             \
        K_GUARD_END(u"KWeatherController::" #Name)                              \
    }

KORVANS_WEATHER_GLOW(GetGlowBright, m_fGlowBright, fGlowBright, 1.6f)
KORVANS_WEATHER_GLOW(GetGlowBlur, m_fGlowBlur, fGlowBlur, 0.4f)
KORVANS_WEATHER_GLOW(GetGlowThreshold, m_fGlowThreshold, fGlowThreshold, 0.4f)

#undef KORVANS_WEATHER_COLOR_AVG
#undef KORVANS_WEATHER_FLOAT_AVG
#undef KORVANS_WEATHER_SLOT_COLOR
#undef KORVANS_WEATHER_FOG_FLOAT
#undef KORVANS_WEATHER_GLOW

float KWeatherController::GetStaticTime() {
    // The static scene's time is the start hour of its slot, 0 if there is none.
    K_GUARD_BEGIN
    return StaticSlot() ? float(StaticSlot()->m_nStartHour) : 0.0f;
    K_GUARD_END(u"KWeatherController::GetStaticTime")
}

// --- the weather record -----------------------------------------------------------------------------

int KWeatherController::SaveWeatherData(CKArchive* archive) {
    // Writes scale, flow flag and light direction, then three lists, each with its count in front:
    // flow slots, static slots, weather types. LoadWeatherData depends on this order. The simulate
    // flag and the tables are not part of the record.
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    a.SaveU32(uint32_t(m_nTimeScale));
    a.SaveU8(m_bFlowTime);
    a.SaveF32(m_vSunLightDir.x);
    a.SaveF32(m_vSunLightDir.y);
    a.SaveF32(m_vSunLightDir.z);
    a.SaveU32(uint32_t(m_vcepFlowTimeSlot.Count()));
    // The lists must hold no null entries: the count is already written and each element is used
    // directly.
    for (KWeatherTimeSlot* s : m_vcepFlowTimeSlot) s->SaveSlotData(archive);
    a.SaveU32(uint32_t(m_vcepStaticTimeSlot.Count()));
    for (KWeatherTimeSlot* s : m_vcepStaticTimeSlot) s->SaveSlotData(archive);
    a.SaveU32(uint32_t(m_vecpWeatherEffectType.Count()));
    for (KWeatherEffectType* t : m_vecpWeatherEffectType) t->SaveWeatherEffectTypeData(archive);
    return 0;
    K_GUARD_END(u"KWeatherController::SaveWeatherData")
}

// Reads into the existing lists by appending, so they have to be empty on entry. On failure it
// returns -1 but leaves the default day in place. On success the blend tables still have to be
// built; until then the getters use plain slot values.
int KWeatherController::LoadWeatherData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    const char16_t* why = nullptr;
    auto slots = [&](KVector<KWeatherTimeSlot*>& list) {
        uint32_t count = 0;
        if (!a.LoadU32(count)) return false;
        // The product is formed in 64 bits and compared with what the archive still holds, so a
        // damaged count is refused before any slot is created.
        if (count > uint32_t(kMaxRecordSlots) ||
            int64_t(count) * KWeatherTimeSlot::kRecordSize > a.RemainingLoadBytes()) {
            why = u"a slot count past the record";
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            auto* s = static_cast<KWeatherTimeSlot*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherTimeSlot)));
            if (!s) return false;
            // Filed before it is read, so ClearSlots also destroys a slot whose data broke off.
            list.PushBack(s);
            if (s->LoadSlotData(archive) != 0) return false;
        }
        return true;
    };
    auto read = [&]() {
        uint32_t scale = 0;  // read and discarded: the controller keeps its own
        if (!a.LoadU32(scale) || !a.LoadU8(m_bFlowTime) || !a.LoadF32(m_vSunLightDir.x) ||
            !a.LoadF32(m_vSunLightDir.y) || !a.LoadF32(m_vSunLightDir.z))
            return false;
        // Flow slots come before static ones, as they are written.
        if (!slots(m_vcepFlowTimeSlot) || !slots(m_vcepStaticTimeSlot)) return false;
        uint32_t types = 0;
        if (!a.LoadU32(types)) return false;
        // A type record takes at least an empty string (6 bytes) and 16 bytes.
        if (types > uint32_t(kMaxRecordEffectTypes) || int64_t(types) * 22 > a.RemainingLoadBytes()) {
            why = u"an effect type count past the record";
            return false;
        }
        for (uint32_t i = 0; i < types; ++i) {
            auto* t = static_cast<KWeatherEffectType*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherEffectType)));
            if (!t) return false;
            // As with the slots, the list owns the type before its data is read.
            m_vecpWeatherEffectType.PushBack(t);
            if (t->LoadWeatherEffectTypeData(archive) != 0) return false;
        }
        // A record can be complete and still hold hours that make no day; this check protects the
        // duration loop below, which reads the neighbours of each slot.
        if (!ValidateTimeSlots()) {
            why = u"time slots that cannot make a day";
            return false;
        }
        return true;
    };
    // why stays null for a read that simply broke off, and the general text is used then. Flow
    // flag and light direction keep whatever was read before the failure.
    if (!read()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KWeatherController::LoadWeatherData: %s; the default day is used\n",
                                            why ? why : u"a damaged weather record");
        // Removes the partly loaded lists first, because the default setup only appends.
        ClearSlots();
        const int32_t scale = m_nTimeScale;
        SetupTimeSlotDefaultProperty();
        m_nTimeScale = scale;
        return -1;
    }
    // The stored durations are replaced by ones that follow from the start hours, so a record
    // cannot carry a length that disagrees with them. A lone slot gets the full 24 hours.
    const int32_t count = m_vcepFlowTimeSlot.Count();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t next = m_vcepFlowTimeSlot[(i + 1) % count]->m_nStartHour;
        m_vcepFlowTimeSlot[i]->m_nDuration =
            i + 1 < count ? next - m_vcepFlowTimeSlot[i]->m_nStartHour : next - m_vcepFlowTimeSlot[i]->m_nStartHour + 24;
    }
    return 0;
    K_GUARD_END(u"KWeatherController::LoadWeatherData")
}
