// Lights: colour keys and effectors, UpdateColor, the light record, the
// sun's reflected colours, dynamic light ranges and range circles, static
// lights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "ParticleTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"

// The static_cast is unchecked, so T has to be the class that is really created; passing the same
// T to KRUNTIME_CLASS keeps the two in step. Tests end such a light with Destroy(), not delete.
#define LIGHT_TEST_MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

namespace {

using LightTestBytes = std::vector<uint8_t>;

// Each test gets a fresh fixture, so the object system and singleton scopes surround the whole
// test body. The helpers build a light from the outside in: White() makes the light, Effector()
// hangs an effector on it, and Key() hangs a colour key on that effector. Tests then drive the
// light with Tick() and read the m_oCur colours, and destroy only the light itself.
class LightTest : public ::testing::Test {
protected:
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;

    // Only the type is set, so cycle time, blink range and the other fields keep their constructed
    // values; several expected numbers below rest on those defaults. Effectors are stored in call
    // order, which the record test relies on when it indexes them.
    static KLightEffector* Effector(KLight* light, int32_t type) {
        auto* e = LIGHT_TEST_MAKE(KLightEffector);
        e->m_nType = type;
        light->m_vecpEffectors.PushBack(e);
        return e;
    }
    // The time is how long the key lasts, not a point on a common time line: two keys of 1.0
    // follow one another and fill two seconds. KColor takes alpha first, then red, green and blue.
    static KColorScale* Key(KLightEffector* e, float time, KColor color) {
        auto* k = LIGHT_TEST_MAKE(KColorScale);
        k->m_fTime = time;
        k->m_Color = color;
        e->m_vecpColors.PushBack(k);
        return k;
    }
    // A white light (base colours all 1).
    static KLight* White() {
        // Only the base colours are set here; the current colours follow at a Tick. With a base of
        // 1, a current channel reads directly as the factor an effector applied.
        auto* l = LIGHT_TEST_MAKE(KLight);
        l->m_oDiffuse.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        l->m_oSpecular.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        l->m_oAmbient.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        return l;
    }
};

TEST_F(LightTest, RhythmPulsesBetweenItsRangeOverACycle) {
    KLight* light = White();
    KLightEffector* e = Effector(light, KLightEffector::EFFECTOR_RHYTHM);
    // The default cycle is 2 s. With u = clock / cycle the factor is 1 - u in the first half and u
    // in the second: clock 0 gives 1, clock 1 gives 0.5, a full cycle gives 1 again, and 0.5 s
    // into the next one u = 0.25 gives 0.75.
    const struct {
        double dt;
        float factor;
    } steps[] = {{0.0, 1.0f}, {1.0, 0.5f}, {1.0, 1.0f}, {0.5, 0.75f}};
    for (const auto& s : steps) {
        light->Tick(s.dt);
        EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, s.factor) << e->m_fCurTime;
        EXPECT_FLOAT_EQ(light->m_oCurAmbient.m_G, s.factor);
        EXPECT_FLOAT_EQ(light->m_oCurSpecular.m_B, s.factor);
        // Alpha is left out of the pulse: it stays 1 even at the step where the colour channels
        // are halved.
        EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_A, 1.0f);
    }
    // A frame longer than a cycle removes one cycle only: the factor overshoots.
    light->Tick(4.0);  // clock 0.5 + 4 - 2 = 2.5: u = 1.25
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 1.25f);

    // A cycle of 0 pulses nothing (and divides by nothing).
    e->m_fCycleTime = 0.0f;
    light->Tick(0.3);
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 1.0f);
    light->Destroy();
}

TEST_F(LightTest, ColourKeysShowThenCrossFadeIntoTheNextKey) {
    KLight* light = White();
    KLightEffector* e = Effector(light, KLightEffector::EFFECTOR_COLOR);
    e->m_fBlendRange = 0.25f;
    Key(e, 1.0f, KColor(7, 200, 0, 0));
    Key(e, 1.0f, KColor(9, 0, 0, 200));
    // The clock reads 0.5, 0.75, 0.875, 1.0 and 1.25 after these ticks. The fade fills the last
    // 0.25 s of a key, so 0.875 is half way and gives 100 of each colour. At exactly 1.0 the fade
    // is complete but key 0 is still the current one; the index moves on only once the clock is
    // past the key's time.
    const struct {
        double dt;
        int red, blue, key;
    } steps[] = {{0.5, 200, 0, 0}, {0.25, 200, 0, 0}, {0.125, 100, 100, 0}, {0.125, 0, 200, 0}, {0.25, 0, 200, 1}};
    for (const auto& s : steps) {
        light->Tick(s.dt);
        EXPECT_EQ(int(std::lround(light->m_oCurDiffuse.m_R * 255.0f)), s.red) << e->m_fCurTime;
        EXPECT_EQ(int(std::lround(light->m_oCurAmbient.m_B * 255.0f)), s.blue) << e->m_fCurTime;
        EXPECT_EQ(e->m_nCurColor, s.key);
        EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_A, 1.0f);  // a key's alpha never reaches the light
        EXPECT_FLOAT_EQ(light->m_oCurSpecular.m_R, 1.0f);  // specular untouched
    }
    // No cross-fade with a blend range of 0.
    e->m_fBlendRange = 0.0f;
    // This brings key 1 to 0.95 s, which lies inside the last quarter second, so with the former
    // blend range red would already be mixed in. The full 200 of blue shows that the range of 0
    // switched the fade off.
    light->Tick(0.7);
    EXPECT_EQ(int(std::lround(light->m_oCurDiffuse.m_B * 255.0f)), 200);
    light->Destroy();
}

TEST_F(LightTest, KeyTimesOfZeroOrLessNeverHang) {
    // NaN and infinity belong here with zero and negatives: no comparison with NaN holds, and an
    // infinite key would never give way to the next one.
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        KLight* light = White();
        KLightEffector* e = Effector(light, KLightEffector::EFFECTOR_COLOR);
        Key(e, bad, KColor(0, 10, 0, 0));
        Key(e, bad, KColor(0, 20, 0, 0));
        // The huge step is the point: advancing key by key through 1e9 seconds of tiny keys would
        // take practically for ever. The light must instead end on the last key with a clock no
        // larger than the minimum key time. A NaN clock would fail that check too, as EXPECT_LE is
        // false for NaN.
        light->Tick(1.0e9);
        EXPECT_EQ(e->m_nCurColor, 1) << bad;
        EXPECT_LE(e->m_fCurTime, KLightEffector::kMinKeyTime) << bad;
        light->Destroy();
    }
}

TEST_F(LightTest, OnOffStartsBlinkingThenStaysLit) {
    // Declared before the light, so that the draws made for the effector come from the fixed
    // tables; the 0.75 and 3.0 expected below depend on it.
    ScopedRandomTables tables(0.5f);  // every draw: the middle of its range
    KLight* light = White();
    KLightEffector* e = Effector(light, KLightEffector::EFFECTOR_ONOFF);
    EXPECT_EQ(e->m_bBlinking, 1);
    light->Tick(0.1);  // blink 0.75 s: the light goes off at once
    EXPECT_FLOAT_EQ(e->m_fBlinkTime, 0.75f);
    EXPECT_EQ(e->m_bLightOn, 0);
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 0.0f);
    // The clock is now 0.1 + 0.7 = 0.8 s, just beyond the 0.75 s blink.
    light->Tick(0.7);  // past the blink: steady, lit
    EXPECT_EQ(e->m_bBlinking, 0);
    EXPECT_EQ(e->m_bLightOn, 1);
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 1.0f);
    light->Tick(1.0);
    EXPECT_FLOAT_EQ(e->m_fOnTime, 3.0f);
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 1.0f);
    light->Destroy();
}

TEST_F(LightTest, ADisabledLightIsBlackButColourKeysStillWrite) {
    KLight* light = White();
    light->SetEnable(0);
    // Disabling shows only after a tick, which sets the colours to black but keeps alpha at 1.
    light->Tick(0.1);
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 0.0f);
    EXPECT_FLOAT_EQ(light->m_oCurAmbient.m_A, 1.0f);
    KLightEffector* e = Effector(light, KLightEffector::EFFECTOR_COLOR);
    // 51 / 255 is exactly the 0.2 expected below. A colour key writes diffuse and ambient but not
    // specular, so specular keeps the black of the disabled light.
    Key(e, 1.0f, KColor(0, 51, 0, 0));
    light->Tick(0.1);
    EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 0.2f);
    EXPECT_FLOAT_EQ(light->m_oCurSpecular.m_R, 0.0f);
    light->Destroy();
}

TEST_F(LightTest, LightRecordsRoundTripByteExact) {
    auto* source = LIGHT_TEST_MAKE(KDynamicLight);
    source->SetupProperties();
    // Four different values, each exact in binary, so a swapped or rounded channel would show.
    source->m_oSpecular.SetColor(0.25f, 0.5f, 0.75f, 0.125f);  // the float form takes the values as they are
    source->m_fFalloff = 3.0f;
    source->m_fTheta = 0.5f;
    KLightEffector* rhythm = Effector(source, KLightEffector::EFFECTOR_RHYTHM);
    rhythm->m_fCycleTime = 4.0f;
    KLightEffector* flicker = Effector(source, KLightEffector::EFFECTOR_ONOFF);
    flicker->m_BlinkRange = SFloatRange{0.2f, 0.4f};
    KLightEffector* colors = Effector(source, KLightEffector::EFFECTOR_COLOR);
    Key(colors, 0.5f, KColor(1, 2, 3, 4));
    Key(colors, 1.5f, KColor(5, 6, 7, 8));
    Effector(source, 9);  // an unknown type has no fields
    const LightTestBytes record = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(source->SaveActorProperties(a), 0); });

    // One record serves all three classes: what a dynamic light saves must load into a static
    // light and a sun, and come out of them again as the same bytes.
    for (KRuntimeClass* cls : {KRUNTIME_CLASS(KDynamicLight), KRUNTIME_CLASS(KStaticLight), KRUNTIME_CLASS(KSunLight)}) {
        auto* copy = static_cast<KLight*>(KObject::CreateObject(cls));
        ASSERT_EQ(LoadActorRecord(copy, record), 0);
        // This has to be an ASSERT, since the next lines index effectors 2 and 3 and would read
        // past the end of a shorter list.
        ASSERT_EQ(copy->m_vecpEffectors.Count(), 4);
        EXPECT_EQ(copy->m_vecpEffectors[2]->m_vecpColors[1]->m_Color, KColor(5, 6, 7, 8));
        EXPECT_EQ(copy->m_vecpEffectors[3]->m_nType, 9);
        EXPECT_EQ(copy->m_bEnable, 1);
        EXPECT_FLOAT_EQ(copy->m_oSpecular.m_G, 0.5f);
        EXPECT_FLOAT_EQ(copy->m_oSpecular.m_A, 0.125f);
        // Saving the copy again checks the saved fields that have no expectation of their own,
        // such as the falloff, the cycle time and the blink range.
        EXPECT_EQ(CKArchive::SaveToBytes([&](CKArchive* a) { copy->SaveActorProperties(a); }), record);
        copy->Destroy();
    }
    source->Destroy();
}

TEST_F(LightTest, DamagedLightRecordsAreRefused) {
    KLogCapture log;
    KLight plain;
    const LightTestBytes good = CKArchive::SaveToBytes([&](CKArchive* a) { plain.SaveActorProperties(a); });
    // Builds a damaged record from a good one. The plain light has no effectors, so its record
    // ends with a four-byte count of zero; that count is cut off and replaced by the given one,
    // followed by the tail. This holds only while the effector count is the last thing a light
    // without effectors saves.
    auto withCount = [&](uint32_t effectors, std::vector<uint8_t> tail) {
        LightTestBytes b(good.begin(), good.end() - 4);
        // The count is written low byte first: 0x20000000 becomes 00 00 00 20.
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(effectors >> (8 * i)));
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const struct {
        const char* what;
        LightTestBytes bytes;
    } cases[] = {
        {"effectors past the data", withCount(0x20000000u, {})},
        {"keys past the data", withCount(1, {3, 0, 0, 0, 0, 0, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"rhythm cut short", withCount(1, {1, 0, 0, 0, 0, 0})},
        {"cut in the description", LightTestBytes(good.begin(), good.end() - 20)},
    };
    for (const auto& c : cases) {
        // Emptied for each case, otherwise the message of an earlier case would satisfy the check
        // for a later one. The light is new each time for the same reason.
        log.Clear();
        auto* light = LIGHT_TEST_MAKE(KLight);
        EXPECT_EQ(LoadActorRecord(light, c.bytes), -1) << c.what;
        EXPECT_TRUE(log.Contains(u"KLight::LoadActorProperties")) << c.what;
        light->Destroy();
    }
}

TEST_F(LightTest, TheSunKeepsAReflectedFormOfItsColours) {
    auto* sun = LIGHT_TEST_MAKE(KSunLight);
    sun->SetupProperties();
    sun->InitProperties();
    EXPECT_EQ(sun->GetClassKind(), 23);
    EXPECT_EQ(sun->m_oDColor, KColor(255, 153, 153, 153));
    EXPECT_EQ(sun->m_oSColor, KColor(255, 25, 25, 25));
    EXPECT_EQ(sun->m_oAColor, KColor(255, 127, 127, 127));
    EXPECT_FLOAT_EQ(sun->m_oCurDiffuse.m_R, 0.6f);
    EXPECT_FLOAT_EQ(sun->m_vDir.y, -1.0f);
    // Writing the byte form alone changes nothing in the description; the callback carries it
    // over. Green becomes 128 / 255 = 0.50196, and alpha comes out as 1 although the byte is 0.
    sun->m_oDColor = KColor(0, 255, 128, 0);
    KSunLight::SetDiffuseColorCallBackFun(sun);
    EXPECT_FLOAT_EQ(sun->m_oDiffuse.m_R, 1.0f);
    EXPECT_NEAR(sun->m_oDiffuse.m_G, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(sun->m_oDiffuse.m_A, 1.0f);
    sun->m_vDir = KVector3{0, 0, -1};
    KSunLight::SetDirectionCallBackFun(sun);
    EXPECT_FLOAT_EQ(sun->m_vDirection.z, -1.0f);
    // Channels above 1.0 wrap in the byte form.
    sun->m_oAmbient.SetColor(1.2f, 1.0f, 0.0f, 1.0f);
    sun->InitProperties();
    // 1.2 * 255 = 306, and 306 - 256 = 50 is what remains in a byte.
    EXPECT_EQ(sun->m_oAColor, KColor(255, 50, 255, 0));
    sun->m_bEnable = 0;
    // A tick of zero seconds is enough to take the cleared enable flag into the current colours.
    sun->Tick(0.0);
    EXPECT_FLOAT_EQ(sun->m_oCurDiffuse.m_R, 0.0f);
    sun->Destroy();
}

// A tool's edit of each reflected member reaches the description through the
// callback the member is registered with; the byte alpha never reaches it.
TEST_F(LightTest, EachReflectedSunMemberWritesItsOwnPartOfTheDescription) {
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    auto* sun = LIGHT_TEST_MAKE(KSunLight);
    sun->SetupProperties();
    sun->InitProperties();
    // Each row ties a reflected member to the description colour it must write. The pointers to
    // members let one loop body run for all three, so a callback registered with the wrong member
    // fails in its own row.
    const struct {
        const char16_t* member;
        const char16_t* label;
        KColor KSunLight::*byteForm;
        KColorValue KLight::*description;
    } rows[] = {
        {u"m_oDColor", u"擴散光", &KSunLight::m_oDColor, &KLight::m_oDiffuse},
        {u"m_oSColor", u"反射光", &KSunLight::m_oSColor, &KLight::m_oSpecular},
        {u"m_oAColor", u"環繞光", &KSunLight::m_oAColor, &KLight::m_oAmbient},
    };
    for (const auto& r : rows) {
        const SClassVarInfo* info = props->GetVarStructByName(u"KSunLight", r.member);
        ASSERT_NE(info, nullptr) << "member";
        ASSERT_NE(info->m_pfnCallBack, nullptr);
        EXPECT_EQ(info->m_strLabel, r.label);
        EXPECT_EQ(info->m_strGroup, u"太陽光設定值");
        // 51, 102 and 255 give 0.2, 0.4 and 1.0, three different values that expose swapped
        // channels. The alpha of 7 must not appear: the description's alpha is expected to be 1.
        sun->*r.byteForm = KColor(7, 51, 102, 255);
        info->m_pfnCallBack(sun);
        const KColorValue& d = sun->*r.description;
        EXPECT_FLOAT_EQ(d.m_R, 0.2f);
        EXPECT_FLOAT_EQ(d.m_G, 0.4f);
        EXPECT_FLOAT_EQ(d.m_B, 1.0f);
        EXPECT_FLOAT_EQ(d.m_A, 1.0f);
    }
    // Taken into the current colours at the next tick.
    sun->Tick(0.0);
    EXPECT_FLOAT_EQ(sun->m_oCurSpecular.m_G, 0.4f);
    EXPECT_FLOAT_EQ(sun->m_oCurAmbient.m_B, 1.0f);
    // The direction moves the light at once (no tick needed).
    const SClassVarInfo* dir = props->GetVarStructByName(u"KSunLight", u"m_vDir");
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->m_nType, CLASSVAR_VECTOR3);
    sun->m_vDir = KVector3{0.5f, 0.25f, -2.0f};
    dir->m_pfnCallBack(sun);
    EXPECT_FLOAT_EQ(sun->m_vDirection.x, 0.5f);
    EXPECT_FLOAT_EQ(sun->m_vDirection.y, 0.25f);
    sun->Destroy();
}

TEST_F(LightTest, DynamicLightRangeSetsTheAttenuationAndMarksTheTerrain) {
    auto* level = LIGHT_TEST_MAKE(KLevel);
    // The light reaches the terrain through the active level, so the test installs its own and
    // remembers what was there. Both pointers are put back at the end, because the terrain lives
    // on this function's stack.
    KLevel* previous = g_pActiveLevel;
    g_pActiveLevel = level;
    KTerrain terrain;
    KTerrain* previousTerrain = level->m_pTerrain;
    level->m_pTerrain = &terrain;

    auto* light = LIGHT_TEST_MAKE(KDynamicLight);
    light->SetupProperties();
    light->InitProperties();
    EXPECT_FLOAT_EQ(light->m_fRange, 64.0f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation0, 0.0f);
    // The attenuations follow from the range: 10 / 64 = 0.15625 and 0.1 / 64 = 0.0015625. Doubling
    // the range to 128 below halves both.
    EXPECT_FLOAT_EQ(light->m_fAttenuation1, 0.15625f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation2, 0.0015625f);
    EXPECT_EQ(light->m_oDColor, KColor(255, 178, 178, 178));
    EXPECT_EQ(terrain.m_Sections[63].m_bLightsDirty, 1);

    // The marks are cleared before each change, so a mark found afterwards must come from that
    // change.
    terrain.SetAllSectionsDirty(0);
    light->m_fRangePty = 128.0f;
    KDynamicLight::SetRangeCallBackFun(light);
    EXPECT_FLOAT_EQ(light->m_fRange, 128.0f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation1, 0.078125f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation2, 0.00078125f);
    EXPECT_EQ(terrain.m_Sections[0].m_bLightsDirty, 1);

    terrain.SetAllSectionsDirty(0);
    light->SetPosition(KVector3{5, 5, 0});
    EXPECT_EQ(terrain.m_Sections[17].m_bLightsDirty, 1);

    // A range of 0 or less keeps the old one.
    KLogCapture log;
    for (float bad : {0.0f, -5.0f}) {
        // A refused value is also overwritten: the reflected range goes back to 128, so it agrees
        // with the range in use. Each refusal logs once, hence the count of 2 after the loop.
        light->m_fRangePty = bad;
        light->SetRange();
        EXPECT_FLOAT_EQ(light->m_fRange, 128.0f);
        EXPECT_FLOAT_EQ(light->m_fAttenuation1, 0.078125f);
        EXPECT_FLOAT_EQ(light->m_fRangePty, 128.0f);
    }
    EXPECT_EQ(log.Count(u"KDynamicLight::SetRange"), 2u);

    level->m_pTerrain = previousTerrain;
    g_pActiveLevel = previous;
    light->Destroy();
}

TEST_F(LightTest, DynamicLightsDrawThreeRangeCirclesWhenAsked) {
    MeshActorTestRenderer renderer;
    auto* light = LIGHT_TEST_MAKE(KDynamicLight);
    light->SetupProperties();
    light->m_Pos = KVector3{1, 2, 3};
    EXPECT_EQ(light->Render(nullptr, nullptr, 0), 0);
    EXPECT_EQ(renderer.Count("Draw3DCircle"), 0u);
    light->m_bDrawRadius = 1;
    light->Render(nullptr, nullptr, 0);
    const auto circles = renderer.Calls("Draw3DCircle");
    // An ASSERT, since circles[0] and circles[2] are read below.
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(uint32_t(circles[0].args[0]), 0xBDBDFFFFu);
    EXPECT_EQ(circles[0].args[4], 64.0);
    EXPECT_EQ(circles[0].args[5], 32.0);
    EXPECT_EQ(circles[2].args[6], 0.0);  // third: (0, 0, 1) and (0, 1, 0)
    EXPECT_EQ(circles[2].args[8], 1.0);
    const auto z = renderer.Calls("SetZEnable");
    // Exactly two calls for three circles: depth testing is switched off once and on again once,
    // not around each circle.
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].args[0], 0.0);
    EXPECT_EQ(z[1].args[0], 1.0);
    light->Destroy();
}

TEST_F(LightTest, StaticLightsNeverRunTheirEffectors) {
    auto* light = LIGHT_TEST_MAKE(KStaticLight);
    EXPECT_FLOAT_EQ(light->m_fRange, 200.0f);
    EXPECT_EQ(light->m_nLightType, KLight::LIGHT_POINT);
    EXPECT_FLOAT_EQ(light->m_oDiffuse.m_R, 0.0f);
    light->m_oDiffuse.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    Effector(light, KLightEffector::EFFECTOR_RHYTHM);
    light->InitProperties();
    // Four ticks of 0.5 s cover one whole default cycle. A running rhythm effector would give
    // 0.75, 0.5, 0.75 and 1, so the constant 1 and the clock still at 0 show that it was not run.
    for (int i = 0; i < 4; ++i) {
        light->Tick(0.5);
        EXPECT_FLOAT_EQ(light->m_oCurDiffuse.m_R, 1.0f);
    }
    EXPECT_FLOAT_EQ(light->m_vecpEffectors[0]->m_fCurTime, 0.0f);
    light->Destroy();
}

}  // namespace
