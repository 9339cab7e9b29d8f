/*
 * Keeps the light actors of a scene, animates their colours, and stores them in the map archive. A
 * light holds stored colours and current ones: its tick copies the first over the second and then
 * lets its effectors change the current set, so no effect adds up from frame to frame. An effector
 * pulses, blinks or cycles through colour keys, according to its type. The sun and dynamic lights
 * also keep byte colours for editing, filled from the light by InitProperties and written back by
 * property callbacks. The light manager owns the sun, and its Reset must call SetupProperties
 * before InitProperties, because the second copies what the first sets.
 */
#include "scene/KLight.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"

// The second argument is the base class. Lights reach KActor through it and can therefore be
// spawned from map records, while colours, keys and effectors derive from KObject and are refused
// there as actors.
IMPLEMENT_KRUNTIME_CLASS(KColorValue, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KColorScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLightEffector, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLight, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KSunLight, KLight, 0)
IMPLEMENT_KRUNTIME_CLASS(KDynamicLight, KLight, 0)
IMPLEMENT_KRUNTIME_CLASS(KStaticLight, KLight, 0)

namespace {

// Used twice in KDynamicLight::Render, to set the identity matrix and to put the viewport's matrix
// back, so both calls must name the same slot.
constexpr uint32_t kLightWorldTransform = 256;
// Smallest records: an effector is at least its type, a key 8 bytes.
constexpr int64_t kLightMinEffectorBytes = 4;
// A four-byte float for the time and one byte for each of the four colour channels.
constexpr int64_t kLightKeyBytes = 8;

// Also turns down NaN and infinity, so a value that passes can be used as a divisor.
bool LightPositive(float v) { return std::isfinite(v) && v > 0.0f; }

// Whole seconds of a time, held within what an int can take (record values
// may be anything).
int LightWholeSeconds(float v) {
    // Written as a negated comparison so that NaN, which fails every comparison, gives 0 too.
    if (!(v > 0.0f)) return 0;
    // Converting a float too large for int is undefined, so long times stop at 1000000000. Below
    // that the fraction is cut: 12.9 gives 12.
    if (v >= 1.0e9f) return 1000000000;
    return int(v);
}

}  // namespace

// ---- colours -------------------------------------------------------------------------------

void KColorValue::class_PropertiesSetup() {
    // Alpha is not registered, so these properties offer just the three colour channels.
    K_GUARD_BEGIN
    K_PROPERTY(KColorValue, m_R, u"R", CLASSVAR_FLOAT, u"Color");
    K_PROPERTY(KColorValue, m_G, u"G", CLASSVAR_FLOAT, u"Color");
    K_PROPERTY(KColorValue, m_B, u"B", CLASSVAR_FLOAT, u"Color");
    K_GUARD_END(u"KColorValue::class_PropertiesSetup")
}

void KColorScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KColorScale, m_fTime, u"時間", CLASSVAR_FLOAT, u"Color");
    K_PROPERTY(KColorScale, m_Color, u"顏色", CLASSVAR_COLOR, u"Color");
    K_GUARD_END(u"KColorScale::class_PropertiesSetup")
}

KColor KLight::ToByteColor(const KColorValue& c) {
    auto byte = [](float channel) {
        const double v = double(channel) * 255.0;
        // Keeps the conversion to int64_t within its range. NaN, infinity and huge values become
        // 0.
        if (!std::isfinite(v) || v >= 9.0e18 || v <= -9.0e18) return uint8_t(0);
        return uint8_t(int64_t(v) & 0xFF);
    };
    return KColor(255, byte(c.m_R), byte(c.m_G), byte(c.m_B));
}

// Maps 0 to 255 onto 0 to 1, so 153 gives 0.6. The byte colour's alpha is ignored and 1 is stored.
void KLight::FromByteColor(const KColor& c, KColorValue& out) {
    out.SetColor(float(c.r / 255.0), float(c.g / 255.0), float(c.b / 255.0), 1.0f);
}

// ---- effectors -----------------------------------------------------------------------------

void KLightEffector::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KLightEffector, m_nType, u"效果類型", CLASSVAR_SELECTION, u"Effector");
    K_PROPERTY_CHOICE(KLightEffector, m_nType, EFFECTOR_RHYTHM);
    K_PROPERTY_CHOICE(KLightEffector, m_nType, EFFECTOR_ONOFF);
    K_PROPERTY_CHOICE(KLightEffector, m_nType, EFFECTOR_COLOR);
    K_PROPERTY(KLightEffector, m_fCycleTime, u"循環時間", CLASSVAR_FLOAT, u"Rhythm");
    K_PROPERTY(KLightEffector, m_RhythmRange, u"律動比例範圍", CLASSVAR_RANGE, u"Rhythm");
    K_PROPERTY(KLightEffector, m_OnRange, u"光源打開時間範圍", CLASSVAR_RANGE, u"OnOff");
    K_PROPERTY(KLightEffector, m_BlinkRange, u"光源閃爍時間範圍", CLASSVAR_RANGE, u"OnOff");
    K_PROPERTY(KLightEffector, m_fBlendRange, u"Blend 程度", CLASSVAR_FLOAT, u"Color");
    K_PROPERTY_VECTOR(KLightEffector, m_vecpColors, u"KColorScale", u"Colors", u"Color");
    K_GUARD_END(u"KLightEffector::class_PropertiesSetup")
}

// The effector owns its colour keys. They are destroyed and the list emptied before the base class
// runs, so the destroyed effector keeps no pointer to a dead key.
void KLightEffector::Destroy() {
    K_GUARD_BEGIN
    for (KColorScale*& key : m_vecpColors) {
        if (key && !key->IsDestroyed()) key->Destroy();
        key = nullptr;
    }
    m_vecpColors.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KLightEffector::Destroy")
}

// The clock moves on even without a light or with an unknown type. The three tick methods share it
// and wind it back themselves.
void KLightEffector::Tick(double dt, KLight* light) {
    K_GUARD_BEGIN
    m_fCurTime += float(dt);
    if (!light) return;
    switch (m_nType) {
    case EFFECTOR_RHYTHM: TickRhythm(light); break;
    case EFFECTOR_ONOFF: TickOnOff(light); break;
    case EFFECTOR_COLOR: TickColor(light); break;
    default: break;
    }
    K_GUARD_END(u"KLightEffector::Tick")
}

// The factor falls from the maximum to the minimum over the first half of a cycle and climbs back
// over the second. With a range of 0.5 to 1.0 and a cycle of 2 it is 1.0 at time 0, 0.75 at 0.5,
// 0.5 at 1.0 and 0.75 at 1.5.
void KLightEffector::TickRhythm(KLight* light) {
    // A cycle of 0 or less has no pulse.
    if (!LightPositive(m_fCycleTime)) return;
    if (m_fCycleTime < m_fCurTime) m_fCurTime -= m_fCycleTime;  // once: a long frame overshoots
    const float u = m_fCurTime / m_fCycleTime;
    const float d = m_RhythmRange.m_fMax - m_RhythmRange.m_fMin;
    const float f = u < 0.5f ? m_RhythmRange.m_fMin + d * (1.0f - 2.0f * u) : m_RhythmRange.m_fMin + d * (u - 0.5f) * 2.0f;
    // Scales the colours that KLight::Tick has just copied afresh, so the factor does not multiply
    // up over frames. Two rhythm effectors on one light do multiply within a frame.
    light->ScaleCurrentColors(f);
}

// Alternates between a steady phase, in which the colours are left alone, and a blinking phase, in
// which the light is switched at random times. Both measure their length on m_fCurTime, which
// restarts at each change of phase.
void KLightEffector::TickOnOff(KLight* light) {
    if (!m_bBlinking) {
        // Zero stands for a length not drawn yet, so the first tick draws one.
        if (m_fOnTime == 0.0f) m_fOnTime = m_OnRange.GetRandom();
        if (m_fOnTime < m_fCurTime) {
            m_fCurTime = 0.0f;
            m_bBlinking = 1;
            // Draws the length of the next steady phase ahead of time; the phase that just ended
            // has used up the old one.
            m_fOnTime = m_OnRange.GetRandom();
        }
        return;
    }
    if (m_fBlinkTime == 0.0f) m_fBlinkTime = m_BlinkRange.GetRandom();
    if (m_fBlinkTime < m_fCurTime) {
        m_fCurTime = 0.0f;
        m_bBlinking = 0;
        m_fBlinkTime = m_BlinkRange.GetRandom();
        // The blinking phase may end while the light is dark; this makes it count as lit again.
        // Clearing the switch time lets the next blinking phase begin switching without a wait.
        m_bLightOn = 1;
        m_fNextSwitchTime = 0.0f;
        return;
    }
    // No switch is made in the last 0.1 of the phase, which also keeps the lower bound of the draw
    // below from passing the upper one.
    if (m_fNextSwitchTime < m_fCurTime && m_fBlinkTime > m_fCurTime + 0.1f) {
        // The bounds are whole seconds: at clock 1.3 in a phase of 5.8 they are 1 and 5. A draw of
        // 1 is already past, so the next tick switches again, which gives quick flicker between
        // longer pauses.
        m_fNextSwitchTime = float(RandomRange(LightWholeSeconds(m_fCurTime + 0.1f), LightWholeSeconds(m_fBlinkTime)));
        m_bLightOn = m_bLightOn ? 0 : 1;
    }
    // Has to be repeated on each dark tick, because KLight::Tick restores the colours before it
    // runs the effectors.
    if (!m_bLightOn) light->BlackenCurrentColors();
}

// Shows the current key's colour and, near the end of its time, mixes it toward the next key. With
// a single key the colour stands still, and with none the light is left untouched.
void KLightEffector::TickColor(KLight* light) {
    const int32_t n = m_vecpColors.Count();
    if (n == 0) return;
    // The key list can be changed from outside, so an index that no longer fits starts again at
    // the first key.
    if (m_nCurColor < 0 || m_nCurColor >= n) m_nCurColor = 0;
    auto keyTime = [](const KColorScale* key) {
        const float t = key ? key->m_fTime : 0.0f;
        // A missing key, and a time that is zero, negative or not finite, count as kMinKeyTime,
        // which gives the fmod below a usable divisor.
        return LightPositive(t) ? t : kMinKeyTime;
    };
    float a = 0.0f;
    if (n > 1) {
        a = keyTime(m_vecpColors[m_nCurColor]);
        if (a < m_fCurTime) {
            // What subtracting a while the clock is past it leaves, without the loop.
            float rest = std::fmod(m_fCurTime, a);
            // An exact multiple leaves 0 in fmod, whereas repeated subtraction would stop at a
            // itself: with a = 2, a clock of 6 goes to 4 and then to 2. A clock of 5 leaves 1
            // either way.
            if (!(rest > 0.0f)) rest = a;
            m_fCurTime = rest;
            // Moves on by one key however far the clock had run, and wraps to the first after the
            // last.
            m_nCurColor = (m_nCurColor + 1) % n;
        }
    }
    const KColorScale* key = m_vecpColors[m_nCurColor];
    KColor c = key ? key->m_Color : KColor();
    // The blend covers the last m_fBlendRange of the key's time. With a = 2 and a range of 0.5 it
    // starts at 1.5; at 1.75 t is 0.5, and a channel going from 200 to 100 shows 150.
    if (n > 1 && LightPositive(m_fBlendRange) && m_fCurTime >= a - m_fBlendRange) {
        const float t = (m_fCurTime - (a - m_fBlendRange)) / m_fBlendRange;
        const KColorScale* next = m_vecpColors[(m_nCurColor + 1) % n];
        const KColor cn = next ? next->m_Color : KColor();
        auto mix = [t](uint8_t to, uint8_t from) {
            const float v = float(to) * t + float(from) * (1.0f - t);
            // The bounds come before the cast, since a float outside the target's range must not
            // be converted.
            return uint8_t(v <= 0.0f ? 0 : v >= 255.0f ? 255 : int32_t(v));
        };
        c = KColor(c.a, mix(cn.r, c.r), mix(cn.g, c.g), mix(cn.b, c.b));
    }
    // Replaces ambient and diffuse outright and leaves specular alone. An effector earlier in the
    // list therefore loses its effect on these two, while a later one works on the new colour.
    light->m_oCurAmbient.SetColor(c.r, c.g, c.b, 255);
    light->m_oCurDiffuse.SetColor(c.r, c.g, c.b, 255);
}

// ---- KLight --------------------------------------------------------------------------------

void KLight::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KLight, m_bEnable, u"開關", CLASSVAR_BOOL, u"Light");
    K_PROPERTY_VECTOR(KLight, m_vecpEffectors, u"KLightEffector", u"Effector", u"Light");
    K_GUARD_END(u"KLight::class_PropertiesSetup")
}

// The light owns its effectors, and destroying one also destroys its colour keys. They go before
// KActor::Destroy, so the base class finds the list empty.
void KLight::Destroy() {
    K_GUARD_BEGIN
    for (KLightEffector*& e : m_vecpEffectors) {
        if (e && !e->IsDestroyed()) e->Destroy();
        e = nullptr;
    }
    m_vecpEffectors.Resize(0);
    KActor::Destroy();
    K_GUARD_END(u"KLight::Destroy")
}

// Starts the current colours over from the stored ones, or from black while the light is disabled.
// The stored colours are not changed, so enabling the light brings them back.
void KLight::UpdateColor() {
    K_GUARD_BEGIN
    if (m_bEnable) {
        m_oCurDiffuse = m_oDiffuse;
        m_oCurSpecular = m_oSpecular;
        m_oCurAmbient = m_oAmbient;
        return;
    }
    BlackenCurrentColors();
    K_GUARD_END(u"KLight::UpdateColor")
}

// The result is not limited: a factor above 1 can push a channel past 1. Alpha is set to 1 and
// takes no part in the scaling.
void KLight::ScaleCurrentColors(float f) {
    for (KColorValue* c : {&m_oCurAmbient, &m_oCurDiffuse, &m_oCurSpecular})
        c->SetColor(c->m_R * f, c->m_G * f, c->m_B * f, 1.0f);
}

void KLight::BlackenCurrentColors() {
    static const KColorValue s_Black(0.0f, 0.0f, 0.0f, 1.0f);
    for (KColorValue* c : {&m_oCurDiffuse, &m_oCurSpecular, &m_oCurAmbient})
        c->SetColor(s_Black.m_R, s_Black.m_G, s_Black.m_B, s_Black.m_A);
}

// UpdateColor has to come first, since the effectors change the current colours in place. They run
// in list order, and that order shows in the result when one replaces colours and another scales
// them.
void KLight::Tick(double dt) {
    K_GUARD_BEGIN
    UpdateColor();
    for (KLightEffector* e : m_vecpEffectors)
        if (e && !e->IsDestroyed()) e->Tick(dt, this);
    K_GUARD_END(u"KLight::Tick")
}

// Fills the current colours, so that a light has valid ones before its first tick.
void KLight::InitProperties() {
    K_GUARD_BEGIN
    UpdateColor();
    KActor::InitProperties();
    K_GUARD_END(u"KLight::InitProperties")
}

void KLight::SetupProperties() {
    K_GUARD_BEGIN
    KActor::SetupProperties();
    K_GUARD_END(u"KLight::SetupProperties")
}

// A plain light draws nothing. KDynamicLight adds its range display on top of this.
int KLight::Render(KViewport*, void*, int32_t) {
    K_GUARD_BEGIN
    return 0;
    K_GUARD_END(u"KLight::Render")
}

// Writes the base actor, the type, 22 floats and the effectors. LoadActorProperties reads the
// floats into one array by position, so adding or moving a value means changing both methods.
int KLight::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    KActor::SaveActorProperties(archive);
    archive->SaveU32(uint32_t(m_nLightType));
    for (const KColorValue* c : {&m_oDiffuse, &m_oSpecular, &m_oAmbient}) {
        archive->SaveF32(c->m_R);
        archive->SaveF32(c->m_G);
        archive->SaveF32(c->m_B);
        archive->SaveF32(c->m_A);
    }
    // These ten follow the twelve colour floats and come back as f[12] to f[21], in this order.
    for (float f : {m_vDirection.x, m_vDirection.y, m_vDirection.z, m_fRange, m_fFalloff, m_fAttenuation0,
                    m_fAttenuation1, m_fAttenuation2, m_fTheta, m_fPhi})
        archive->SaveF32(f);
    archive->SaveU32(uint32_t(m_vecpEffectors.Count()));
    for (KLightEffector* e : m_vecpEffectors) {
        const KLightEffector blank;
        // A null entry is written as a default effector, because the count stored above includes
        // it and the reader expects a record for it.
        const KLightEffector& x = e ? *e : blank;
        archive->SaveI32(x.m_nType);
        // Just the fields of the effector's own type are stored, so settings made for another type
        // are lost on saving. An unknown type writes its four-byte number alone, the minimum the
        // reader counts with.
        if (x.m_nType == KLightEffector::EFFECTOR_RHYTHM) {
            archive->SaveF32(x.m_fCycleTime);
            archive->SaveF32(x.m_RhythmRange.m_fMin);
            archive->SaveF32(x.m_RhythmRange.m_fMax);
        } else if (x.m_nType == KLightEffector::EFFECTOR_ONOFF) {
            archive->SaveF32(x.m_OnRange.m_fMin);
            archive->SaveF32(x.m_OnRange.m_fMax);
            archive->SaveF32(x.m_BlinkRange.m_fMin);
            archive->SaveF32(x.m_BlinkRange.m_fMax);
        } else if (x.m_nType == KLightEffector::EFFECTOR_COLOR) {
            archive->SaveF32(x.m_fBlendRange);
            archive->SaveU32(uint32_t(x.m_vecpColors.Count()));
            for (const KColorScale* key : x.m_vecpColors) {
                const KColorScale none;
                // As with effectors, an empty slot is stored as a default key, so that the number
                // of keys still matches.
                const KColorScale& k = key ? *key : none;
                archive->SaveF32(k.m_fTime);
                archive->SaveU8(k.m_Color.r);
                archive->SaveU8(k.m_Color.g);
                archive->SaveU8(k.m_Color.b);
                archive->SaveU8(k.m_Color.a);
            }
        }
    }
    return 0;
    K_GUARD_END(u"KLight::SaveActorProperties")
}

int KLight::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    // The base part comes first in the record, and nothing of the light can be found if it fails.
    if (KActor::LoadActorProperties(archive) != 0) return -1;
    auto refuse = [&](const char16_t* what) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLight::LoadActorProperties %s: %s\n",
                                            m_ActorName, what);
        return -1;
    };
    uint32_t type = 0;
    // Twelve colour values followed by ten for direction, range, falloff, attenuation and angles.
    float f[22] = {};
    bool ok = archive->LoadU32(type);
    // Once a read fails, the && skips the remaining ones, and the members below stay untouched.
    for (float& v : f) ok = ok && archive->LoadF32(v);
    uint32_t count = 0;
    if (!ok || !archive->LoadU32(count)) return refuse(u"the record is cut short");
    m_nLightType = int32_t(type);
    m_oDiffuse.SetColor(f[0], f[1], f[2], f[3]);
    m_oSpecular.SetColor(f[4], f[5], f[6], f[7]);
    m_oAmbient.SetColor(f[8], f[9], f[10], f[11]);
    m_vDirection = KVector3{f[12], f[13], f[14]};
    m_fRange = f[15];
    m_fFalloff = f[16];
    m_fAttenuation0 = f[17];
    m_fAttenuation1 = f[18];
    m_fAttenuation2 = f[19];
    m_fTheta = f[20];
    m_fPhi = f[21];
    // Refuses a false count before an object is made: 1000 effectors need at least 4000 bytes. The
    // product is taken in 64 bits so that it cannot wrap.
    if (int64_t(count) * kLightMinEffectorBytes > archive->RemainingLoadBytes())
        return refuse(u"more effectors than the record holds");
    // New effectors are added behind those the list already holds; it is not emptied here.
    for (uint32_t i = 0; i < count; ++i) {
        int32_t kind = 0;
        if (!archive->LoadI32(kind)) return refuse(u"an effector is cut short");
        auto* e = static_cast<KLightEffector*>(KObject::CreateObject(KRUNTIME_CLASS(KLightEffector)));
        if (!e) return refuse(u"no effector could be made");
        e->m_nType = kind;
        // Stored before its fields are read, so an effector cut short already belongs to the light
        // and is destroyed along with it.
        m_vecpEffectors.PushBack(e);
        bool good = true;
        if (kind == KLightEffector::EFFECTOR_RHYTHM) {
            good = archive->LoadF32(e->m_fCycleTime) && archive->LoadF32(e->m_RhythmRange.m_fMin) &&
                   archive->LoadF32(e->m_RhythmRange.m_fMax);
        } else if (kind == KLightEffector::EFFECTOR_ONOFF) {
            good = archive->LoadF32(e->m_OnRange.m_fMin) && archive->LoadF32(e->m_OnRange.m_fMax) &&
                   archive->LoadF32(e->m_BlinkRange.m_fMin) && archive->LoadF32(e->m_BlinkRange.m_fMax);
        } else if (kind == KLightEffector::EFFECTOR_COLOR) {
            uint32_t keys = 0;
            good = archive->LoadF32(e->m_fBlendRange) && archive->LoadU32(keys);
            // Keys have a fixed size, so 100 of them need 800 bytes in what is left of the block.
            if (good && int64_t(keys) * kLightKeyBytes > archive->RemainingLoadBytes())
                return refuse(u"more colour keys than the record holds");
            for (uint32_t k = 0; good && k < keys; ++k) {
                auto* key = static_cast<KColorScale*>(KObject::CreateObject(KRUNTIME_CLASS(KColorScale)));
                if (!key) return refuse(u"no colour key could be made");
                // Handed to the effector before it is filled, for the same reason as the effector
                // itself: Destroy can then reach it after a failed read.
                e->m_vecpColors.PushBack(key);
                good = archive->LoadF32(key->m_fTime) && archive->LoadU8(key->m_Color.r) &&
                       archive->LoadU8(key->m_Color.g) && archive->LoadU8(key->m_Color.b) &&
                       archive->LoadU8(key->m_Color.a);
            }
        }
        // Gathers the failures of the three kinds. An unknown kind gets here with good still true
        // and is kept as an effector without effect.
        if (!good) return refuse(u"an effector is cut short");
    }
    return 0;
    K_GUARD_END(u"KLight::LoadActorProperties")
}

// ---- KSunLight -----------------------------------------------------------------------------

void KSunLight::class_PropertiesSetup() {
    // The byte colours and m_vDir are editing copies. Each has a callback, since a change to the
    // copy does not reach the light by itself.
    K_GUARD_BEGIN
    K_PROPERTY_CB(KSunLight, m_oDColor, u"擴散光", CLASSVAR_COLOR, u"太陽光設定值", &KSunLight::SetDiffuseColorCallBackFun);
    K_PROPERTY_CB(KSunLight, m_oSColor, u"反射光", CLASSVAR_COLOR, u"太陽光設定值", &KSunLight::SetSpecularColorCallBackFun);
    K_PROPERTY_CB(KSunLight, m_oAColor, u"環繞光", CLASSVAR_COLOR, u"太陽光設定值", &KSunLight::SetAmbientColorCallBackFun);
    K_PROPERTY_CB(KSunLight, m_vDir, u"照射方向", CLASSVAR_VECTOR3, u"太陽光設定值", &KSunLight::SetDirectionCallBackFun);
    K_GUARD_END(u"KSunLight::class_PropertiesSetup")
}

// Sets the defaults of a new sun after the base class has set its own. The editing copies are not
// touched here; InitProperties fills them.
void KSunLight::SetupProperties() {
    K_GUARD_BEGIN
    KLight::SetupProperties();
    m_nLightType = LIGHT_DIRECTIONAL;
    m_oDiffuse.SetColor(0.6f, 0.6f, 0.6f, 1.0f);
    m_oSpecular.SetColor(0.1f, 0.1f, 0.1f, 1.0f);
    m_oAmbient.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    m_vDirection = KVector3{1.0f, -1.0f, -1.0f};
    K_GUARD_END(u"KSunLight::SetupProperties")
}

// Refreshes the editing copies from the light's own values, so it has to run after defaults or a
// record were put in. The default diffuse of 0.6 shows as 153, the specular of 0.1 as 25.
void KSunLight::InitProperties() {
    K_GUARD_BEGIN
    KLight::InitProperties();
    m_oDColor = ToByteColor(m_oDiffuse);
    m_oSColor = ToByteColor(m_oSpecular);
    m_oAColor = ToByteColor(m_oAmbient);
    m_vDir = m_vDirection;
    K_GUARD_END(u"KSunLight::InitProperties")
}

void KSunLight::Destroy() {
    K_GUARD_BEGIN
    KLight::Destroy();
    K_GUARD_END(u"KSunLight::Destroy")
}

void KSunLight::Tick(double dt) {
    K_GUARD_BEGIN
    KLight::Tick(dt);
    K_GUARD_END(u"KSunLight::Tick")
}

// Changes the stored colour alone. The current colour follows at the next UpdateColor, which the
// tick calls.
void KSunLight::SetDiffuseColor() {
    K_GUARD_BEGIN
    FromByteColor(m_oDColor, m_oDiffuse);
    K_GUARD_END(u"KSunLight::SetDiffuseColor")
}
void KSunLight::SetSpecularColor() {
    K_GUARD_BEGIN
    FromByteColor(m_oSColor, m_oSpecular);
    K_GUARD_END(u"KSunLight::SetSpecularColor")
}
void KSunLight::SetAmbientColor() {
    K_GUARD_BEGIN
    FromByteColor(m_oAColor, m_oAmbient);
    K_GUARD_END(u"KSunLight::SetAmbientColor")
}

// The cast is not checked at run time, so this may be registered for KSunLight objects only; null
// is ignored.
void KSunLight::SetDiffuseColorCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* s = static_cast<KSunLight*>(o)) s->SetDiffuseColor();
    K_GUARD_END(u"KSunLight::SetDiffuseColorCallBackFun")
}
void KSunLight::SetSpecularColorCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* s = static_cast<KSunLight*>(o)) s->SetSpecularColor();
    K_GUARD_END(u"KSunLight::SetSpecularColorCallBackFun")
}
void KSunLight::SetAmbientColorCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* s = static_cast<KSunLight*>(o)) s->SetAmbientColor();
    K_GUARD_END(u"KSunLight::SetAmbientColorCallBackFun")
}
// Copies the direction as entered, without bringing it to unit length.
void KSunLight::SetDirectionCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* s = static_cast<KSunLight*>(o)) s->m_vDirection = s->m_vDir;
    K_GUARD_END(u"KSunLight::SetDirectionCallBackFun")
}

// ---- KDynamicLight and KStaticLight --------------------------------------------------------

void KDynamicLight::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KDynamicLight, m_oDColor, u"擴散光", CLASSVAR_COLOR, u"光源設定值",
                  &KDynamicLight::SetDiffuseColorCallBackFun);
    K_PROPERTY_CB(KDynamicLight, m_oSColor, u"反射光", CLASSVAR_COLOR, u"光源設定值",
                  &KDynamicLight::SetSpecularColorCallBackFun);
    K_PROPERTY_CB(KDynamicLight, m_oAColor, u"環繞光", CLASSVAR_COLOR, u"光源設定值",
                  &KDynamicLight::SetAmbientColorCallBackFun);
    K_PROPERTY_CB(KDynamicLight, m_fRangePty, u"範圍值", CLASSVAR_FLOAT, u"光源設定值", &KDynamicLight::SetRangeCallBackFun);
    K_PROPERTY(KDynamicLight, m_fAttenuation0, u"m_fAttenuation0", CLASSVAR_FLOAT, u"光源設定值");
    // Changing the range overwrites this and m_fAttenuation2, so a value entered by hand lasts
    // until the next SetRange. m_fAttenuation0 is not touched by it.
    K_PROPERTY(KDynamicLight, m_fAttenuation1, u"m_fAttenuation1", CLASSVAR_FLOAT, u"光源設定值");
    K_PROPERTY(KDynamicLight, m_fAttenuation2, u"m_fAttenuation2", CLASSVAR_FLOAT, u"光源設定值");
    K_PROPERTY(KDynamicLight, m_bDrawRadius, u"顯示有效範圍", CLASSVAR_BOOL, u"光源設定值");
    K_GUARD_END(u"KDynamicLight::class_PropertiesSetup")
}

void KDynamicLight::SetupProperties() {
    K_GUARD_BEGIN
    KLight::SetupProperties();
    m_nLightType = LIGHT_POINT;
    m_oDiffuse.SetColor(0.7f, 0.7f, 0.7f, 1.0f);
    m_oSpecular.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_oAmbient.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    // Goes through SetRange instead of setting m_fRange directly, so that the range and both
    // attenuation values agree from the start.
    m_fRangePty = 64.0f;
    SetRange();
    K_GUARD_END(u"KDynamicLight::SetupProperties")
}

void KDynamicLight::InitProperties() {
    K_GUARD_BEGIN
    KLight::InitProperties();
    m_oDColor = ToByteColor(m_oDiffuse);
    m_oSColor = ToByteColor(m_oSpecular);
    m_oAColor = ToByteColor(m_oAmbient);
    // Copies the loaded range without calling SetRange, so attenuation values stored in the record
    // are kept as they were saved.
    m_fRangePty = m_fRange;
    K_GUARD_END(u"KDynamicLight::InitProperties")
}

// Marks the whole terrain of the active level, not just the sections within range. Without a level
// or terrain nothing happens.
void KDynamicLight::MarkTerrainLightsDirty() {
    if (g_pActiveLevel && g_pActiveLevel->m_pTerrain) g_pActiveLevel->m_pTerrain->SetAllSectionsDirty(1);
}

// Takes over the edited range and derives the attenuation from it: a range of 64 gives 10 / 64 =
// 0.15625 for the first factor and a hundredth of that, 0.0015625, for the second.
void KDynamicLight::SetRange() {
    K_GUARD_BEGIN
    if (!LightPositive(m_fRangePty)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KDynamicLight::SetRange %s: range %f refused; %f kept\n", m_ActorName,
                                            double(m_fRangePty), double(m_fRange));
        // Puts the last accepted range back into the edited field, so that the two do not drift
        // apart after a refusal.
        m_fRangePty = m_fRange;
        return;
    }
    m_fRange = m_fRangePty;
    m_fAttenuation1 = (1.0f / m_fRangePty) * 10.0f;
    m_fAttenuation2 = m_fAttenuation1 / 100.0f;
    MarkTerrainLightsDirty();
    K_GUARD_END(u"KDynamicLight::SetRange")
}

void KDynamicLight::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KActor::SetPosition(position);
    // Follows the base call, so the light already stands at its new place when the terrain is
    // marked.
    MarkTerrainLightsDirty();
    K_GUARD_END(u"KDynamicLight::SetPosition")
}

// Draws the range as three circles when m_bDrawRadius is set. It changes the world matrix and the
// depth switch, and sets both again afterwards for whatever is drawn next.
int KDynamicLight::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    KLight::Render(viewport, lights, pass);
    KRenderInterface* r = g_KRenderInterface;
    if (!m_bDrawRadius || !r) return 0;
    const KMatrix identity;
    // m_Pos is already a world position, so a leftover world matrix would move the circles away
    // from the light.
    r->SetTransform(kLightWorldTransform, &identity);
    // With the depth test off, the circles stay visible behind walls and ground.
    r->SetZEnable(0);
    const KColor color(0xBD, 0xBD, 0xFF, 0xFF);
    const KVector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // The three circles lie in the xy, xz and zy planes around one centre, which together outline
    // a sphere of radius m_fRange.
    r->Draw3DCircle(&color, m_Pos, m_fRange, x, y, 32);
    r->Draw3DCircle(&color, m_Pos, m_fRange, x, z, 32);
    r->Draw3DCircle(&color, m_Pos, m_fRange, z, y, 32);
    r->SetZEnable(1);
    // Without a viewport there is no matrix to go back to, and the identity stays set.
    if (viewport) r->SetTransform(kLightWorldTransform, &viewport->m_matWorld);
    return 0;
    K_GUARD_END(u"KDynamicLight::Render")
}

void KDynamicLight::Tick(double dt) {
    K_GUARD_BEGIN
    KLight::Tick(dt);
    K_GUARD_END(u"KDynamicLight::Tick")
}

void KDynamicLight::SetDiffuseColorCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* l = static_cast<KDynamicLight*>(o)) l->SetDiffuseColor();
    K_GUARD_END(u"KDynamicLight::SetDiffuseColorCallBackFun")
}
void KDynamicLight::SetSpecularColorCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* l = static_cast<KDynamicLight*>(o)) l->SetSpecularColor();
    K_GUARD_END(u"KDynamicLight::SetSpecularColorCallBackFun")
}
void KDynamicLight::SetAmbientColorCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* l = static_cast<KDynamicLight*>(o)) l->SetAmbientColor();
    K_GUARD_END(u"KDynamicLight::SetAmbientColorCallBackFun")
}
// The property system writes m_fRangePty; this callback makes the light check and apply it.
void KDynamicLight::SetRangeCallBackFun(KObject* o) {
    K_GUARD_BEGIN
    if (auto* l = static_cast<KDynamicLight*>(o)) l->SetRange();
    K_GUARD_END(u"KDynamicLight::SetRangeCallBackFun")
}

// Registers nothing of its own, so a static light adds no property to those of its base classes.
void KStaticLight::class_PropertiesSetup() {}

void KStaticLight::InitProperties() {
    K_GUARD_BEGIN
    KLight::InitProperties();
    K_GUARD_END(u"KStaticLight::InitProperties")
}

void KStaticLight::SetupProperties() {
    K_GUARD_BEGIN
    KLight::SetupProperties();
    K_GUARD_END(u"KStaticLight::SetupProperties")
}

// Destroy may throw, and a destructor is noexcept by default, which would end the program;
// noexcept(false) lets the exception out. Other lights in the list are not destroyed here.
CLightManager::~CLightManager() noexcept(false) {
    if (m_vecpLight.Count() != 0 && m_pSunLight && !m_pSunLight->IsDestroyed()) m_pSunLight->Destroy();
    m_pSunLight = nullptr;
}

// Forgets the listed lights without destroying them, since just the sun belongs to the manager,
// and then makes a new sun with default values. If none can be made, m_pSunLight is null and the
// list stays empty.
void CLightManager::Reset() {
    K_GUARD_BEGIN
    m_vecpLight.Resize(0);
    if (m_pSunLight && !m_pSunLight->IsDestroyed()) m_pSunLight->Destroy();
    m_pSunLight = static_cast<KSunLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)));
    if (!m_pSunLight) return;
    m_pSunLight->SetupProperties();
    m_pSunLight->InitProperties();
    // The list was emptied above, so after a reset the sun is its first entry.
    m_vecpLight.PushBack(m_pSunLight);
    K_GUARD_END(u"CLightManager::Reset")
}
