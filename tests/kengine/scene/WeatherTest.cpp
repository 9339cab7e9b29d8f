// The weather controller: the default day and its blend tables, the clock
// and the current slot, night lights, standing time, the sun light, weather
// effect types, and the weather record with its damaged forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MaterialTestSupport.h"
#include "PlatformClock.h"
#include "actors/KMeshActor.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KWeatherController.h"

using GameTreeWriter::Bytes;

namespace {

// The check inside the lambda is an EXPECT, so a failing save is reported but the bytes written so
// far are still returned to the caller.
Bytes WeatherSave(KWeatherController& w) {
    return CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(w.SaveWeatherData(a), 0); });
}

// Returns the loader's own result, 0 or -1, without checking it, so the same helper serves both
// the good and the damaged records.
int WeatherLoad(KWeatherController& w, const Bytes& record) {
    CKArchive archive;
    LoadRecordBlock(archive, record, u"TEST.WEATHER");
    return w.LoadWeatherData(&archive);
}

// Gives each test a new object system and a controller with the default day already tabled. gtest
// builds the members before it calls SetUp, so m_Objects is in place when the first controller is
// created.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override { m_pWeather = NewWeather(); }

    // Passing false leaves the controller as constructed, with empty slot lists and time scale 48.
    // The loading tests need that, since a default day set up beforehand would hide what the load
    // itself did.
    KWeatherController* NewWeather(bool defaultDay = true) {
        auto* w = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
        if (defaultDay) {
            // The slots and weathers have to exist before the two build calls can table them. The
            // tests also expect time scale 24 after these steps instead of 48.
            w->SetupTimeSlotDefaultProperty();
            w->BuildWeatherBlendingTable();
            w->PreWeatherEffectBlendingTable();
        }
        return w;
    }
    // Sets the clock so that the hour of day is `hour` and ticks once.
    void AtHour(KWeatherController* w, float hour) {
        // Game time is in real seconds, which the scale stretches into the day's hours: hour 6.5
        // at scale 24 is 6.5 * 3600 / 24 = 975 seconds. Dividing by the controller's own scale
        // keeps the helper right at 48 too. The tick has zero length, so the clock stays where it
        // was set.
        w->SetGameTime(double(hour) * 3600.0 / double(w->m_nTimeScale));
        w->Tick(0.0);
    }

    KObjectSystemScope m_Objects;
    KWeatherController* m_pWeather = nullptr;
};

// The slots start at 4, 7, 13, 16, 17, 18 and 23 o'clock, and the other tests rely on these hours.
TEST_F(WeatherTest, TheDefaultDayTablesEveryMinuteOfTheDay) {
    KWeatherController& w = *m_pWeather;
    EXPECT_EQ(w.m_nTimeScale, 24);
    ASSERT_EQ(w.m_vcepFlowTimeSlot.Count(), 7);
    ASSERT_EQ(w.m_vcepStaticTimeSlot.Count(), 1);
    // One entry per minute, so six hours give 360. The first slot is the exception with 179
    // entries for its three hours.
    const int32_t sizes[7] = {179, 360, 180, 60, 60, 300, 300};
    // Hours up to the next slot's start. The last slot runs from 23 over midnight to 4, which is
    // 5, and together they fill 24.
    const int32_t durations[7] = {3, 6, 3, 1, 1, 5, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w.m_vcepFlowTimeSlot[i]->m_vecBlendTable.Count(), sizes[i]) << i;
        EXPECT_EQ(w.m_vcepFlowTimeSlot[i]->m_nDuration, durations[i]) << i;
    }
    EXPECT_EQ(w.m_vcepStaticTimeSlot[0]->m_nShadowAlpha, 255);  // set by the build
    ASSERT_EQ(w.m_vecpWeatherEffectType.Count(), 1);
    // Fifty entries match the 50 minutes of the first stage that the record test reads back.
    EXPECT_EQ(w.m_vecpWeatherEffectType[0]->m_vecEffectTable.Count(), 50);
    // The first entry of the 7 o'clock slot is that slot's own values.
    const SWeatherBlendEntry& e = w.m_vcepFlowTimeSlot[1]->m_vecBlendTable[0];
    EXPECT_EQ(e.nShadowAlpha, 180);
    EXPECT_EQ(e.SkyColor, WeatherColor(0xC0, 0xFF, 0xFF));
    // A fresh controller runs at scale 48 and points the sun along (1, -1, -1).
    KWeatherController* fresh = NewWeather(false);
    EXPECT_EQ(fresh->m_nTimeScale, 48);
    KVector3 sun;
    fresh->GetSunDir(sun);
    // GetSunDir returns the unit vector towards the sun, the reverse of the light's travel, so (1,
    // -1, -1) becomes (-k, k, k) with k about 0.577.
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(sun.x, -k, 1e-6f);
    EXPECT_NEAR(sun.y, k, 1e-6f);
    EXPECT_NEAR(sun.z, k, 1e-6f);
}

TEST_F(WeatherTest, TheHourChoosesTheSlotFractionAndEntry) {
    // The fraction is the part of the slot already passed, and the index is that fraction of the
    // table, cut to a whole number. For 6.5 in the slot from 4 to 7 this is 2.5 / 3 * 179 = 149.2,
    // so 149. For 2.0 the slot began at 23, so three of its five hours are gone: 0.6 * 300 = 180.
    struct Case {
        float hour;
        int32_t slot;
        float fraction;
        int32_t index;
    } cases[] = {
        {6.5f, 0, 2.5f / 3.0f, 149},
        {2.0f, 6, 0.6f, 180},
        {13.0f, 2, 0.0f, 0},
        {23.5f, 6, 0.1f, 30},
        {17.25f, 4, 0.25f, 15},
    };
    for (const Case& c : cases) {
        // A new controller per case finds its slot on the first tick. A reused one would need the
        // extra tick shown below after each jump.
        KWeatherController* w = NewWeather();
        AtHour(w, c.hour);
        EXPECT_EQ(w->m_nCurrentTimeSlot, c.slot) << c.hour;
        EXPECT_NEAR(w->m_fSlotFraction, c.fraction, 1e-4f) << c.hour;
        EXPECT_EQ(w->m_nTableIndex, c.index) << c.hour;
        EXPECT_EQ(w->m_bSunShine, 1);
    }
    // A jump out of the slot: one tick notices, the next finds the slot.
    KWeatherController& w = *m_pWeather;
    // 6.5 lies in slot 0 and 14.5 in slot 2, so the jump also skips a whole slot.
    AtHour(&w, 6.5f);
    w.SetGameTime(14.5 * 3600.0 / 24.0);
    w.Tick(0.0);
    EXPECT_EQ(w.m_bResync, 1);
    w.Tick(0.0);
    EXPECT_EQ(w.m_nCurrentTimeSlot, 2);
}

TEST_F(WeatherTest, TheClockKeepsTheHourInsideTheDay) {
    // The values cover the largest 32-bit count, times before zero, and sizes far beyond what a
    // float can hold. A plain remainder keeps the sign, so negative times must also be brought up
    // into the day.
    for (double seconds : {0.0, 4294967295.0, -1.0, -86400.5, 1e300, -1e300}) {
        m_pWeather->SetGameTime(seconds);
        EXPECT_GE(m_pWeather->GetTime(), 0.0f) << seconds;
        // The upper bound is strict: a time just short of midnight must not round up to 24.0 as a
        // float, and the minute must likewise stay below 1440.
        EXPECT_LT(m_pWeather->GetTime(), 24.0f) << seconds;
        EXPECT_GE(m_pWeather->m_fMinuteOfDay, 0.0f) << seconds;
        EXPECT_LT(m_pWeather->m_fMinuteOfDay, 1440.0f) << seconds;
        m_pWeather->Tick(0.0);  // and a tick from there does not fail
    }
}

TEST_F(WeatherTest, NightLightsSwitchAtTwentyAndFiveOnlyOnAChange) {
    KObjectSystemScope* unused = nullptr;
    (void)unused;
    KStaticMeshActor lamp;
    lamp.m_bAcceptNightLight = 1;
    // The list holds a plain pointer to a lamp on the stack, which is why it is emptied at the
    // end, before the lamp goes out of scope.
    m_pWeather->m_vecpNightLightActor.PushBack(&lamp);
    lamp.m_bAcceptRandomLight = 0;
    // The weather sends requests; the lamp switches at its own next tick.
    AtHour(m_pWeather, 19.9f);
    EXPECT_EQ(lamp.m_bNightLightRequest, 0);
    // Twenty o'clock itself already counts as night, while five o'clock further down already
    // counts as day.
    AtHour(m_pWeather, 20.0f);
    EXPECT_EQ(lamp.m_bNightLightRequest, 1);
    lamp.TickNightLight(0.0);
    EXPECT_EQ(lamp.m_bActiveNightLight, 1);
    // Clearing the request by hand makes a repeated one visible; if the controller sent on each
    // tick, the flag would be back at 1.
    lamp.m_bNightLightRequest = 0;  // the same hour again: nothing is sent
    m_pWeather->Tick(0.0);
    EXPECT_EQ(lamp.m_bNightLightRequest, 0);
    // Both 20.0 and 4.9 are night, yet the cleared request returns. A moved clock is what sends,
    // not only the step from day to night.
    AtHour(m_pWeather, 4.9f);
    EXPECT_EQ(lamp.m_bNightLightRequest, 1);
    AtHour(m_pWeather, 5.0f);
    EXPECT_EQ(lamp.m_bNightLightRequest, 0);
    // Takes the lamp out before its destructor runs, so the controller, which outlives it, keeps
    // no dangling pointer.
    m_pWeather->m_vecpNightLightActor.Resize(0);
}

// With m_bFlowTime at 0 the getters read the static slot directly and the clock has no influence,
// although it is set to 9 o'clock here.
TEST_F(WeatherTest, StandingTimeTakesEveryValueFromStaticSlotZero) {
    KWeatherController& w = *m_pWeather;
    KWeatherTimeSlot& s = *w.m_vcepStaticTimeSlot[0];
    // Two values are changed on the static slot itself, so the getters must follow the slot's
    // present state and not a table built earlier.
    s.m_fGlowBright = 2.5f;
    s.m_bFlare = 1;
    w.m_bFlowTime = 0;
    w.m_vecpWeatherEffectType[0]->m_bActive = 1;  // ignored while time stands
    AtHour(&w, 9.0f);
    // Only an argument that the colour getters require; the checks compare their return values.
    uint32_t c = 0;
    EXPECT_EQ(w.GetShadowAlpha(), s.m_nShadowAlpha);
    EXPECT_EQ(w.GetSkyFlare(), 1);
    EXPECT_EQ(w.GetSkyColor(c), s.m_oSkyColor);
    EXPECT_EQ(w.GetSkyColorAlpha(), s.m_fSkyColorAlpha);
    EXPECT_EQ(w.GetEnvDiffuseColor(c), s.m_oDiffuseColor);
    EXPECT_EQ(w.GetEnvSpecularColor(c), s.m_oSpecularColor);
    EXPECT_EQ(w.GetEnvAmbientColor(c), s.m_oAmbientColor);
    EXPECT_EQ(w.GetEnvStaticAmbientColor(c), s.m_oStaticAmbientColor);
    EXPECT_EQ(w.GetFogSwitch(), s.m_bFogEnable);
    EXPECT_EQ(w.GetFogColor(c), s.m_oFogColor);
    EXPECT_EQ(w.GetFogStart(), s.m_fFogStart);
    EXPECT_EQ(w.GetFogEnd(), s.m_fFogEnd);
    EXPECT_EQ(w.GetSkyFogColor(c), s.m_oSkyFogColor);
    EXPECT_EQ(w.GetSkyFogStart(), s.m_fSkyFogStart);
    EXPECT_EQ(w.GetSkyFogEnd(), s.m_fSkyFogEnd);
    EXPECT_EQ(w.GetGlowBright(), 2.5f);
    EXPECT_EQ(w.GetGlowBlur(), s.m_fGlowBlur);
    EXPECT_EQ(w.GetGlowThreshold(), s.m_fGlowThreshold);
    // This is the start hour of the static slot: 0 here, and 13 once flow slot 2 takes its place.
    EXPECT_EQ(w.GetStaticTime(), 0.0f);
    EXPECT_EQ(w.m_bSunShine, 0);  // never set while time stands
    // A flow slot shown as the standing time is the same object.
    w.CopyFlowToStaticTimeSlot(2);
    EXPECT_EQ(w.m_vcepStaticTimeSlot[0], w.m_vcepFlowTimeSlot[2]);
    EXPECT_EQ(w.GetStaticTime(), 13.0f);
    // Valid flow indices are 0 to 6, so 7 is the first one outside and must leave the earlier
    // choice in place.
    w.CopyFlowToStaticTimeSlot(7);  // past the list: nothing
    EXPECT_EQ(w.m_vcepStaticTimeSlot[0], w.m_vcepFlowTimeSlot[2]);
    w.m_vecpWeatherEffectType[0]->m_bActive = 0;
}

TEST_F(WeatherTest, TheSunLightGetsTheGettersColours) {
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    level->m_pLightManager->Reset();
    KLevel* previous = g_pActiveLevel;
    // The tick reaches the sun light through this global, so it must be set before AtHour. It is
    // put back at the end; the checks in between are EXPECT so that none of them returns early and
    // leaves it pointing at this level.
    g_pActiveLevel = level;
    AtHour(m_pWeather, 8.25f);
    KSunLight* sun = level->m_pLightManager->m_pSunLight;
    uint32_t c = 0;
    // Bytes 1, 2 and 3 of a colour word are red, green and blue, each divided by 255: 0xC0 is 192
    // and gives about 0.753. Alpha is expected to be 1 whatever the word holds. Exact equality
    // works because the test does the same float division.
    auto expectColour = [](const KColorValue& v, uint32_t word) {
        EXPECT_EQ(v.m_R, float(WeatherColorByte(word, 1)) / 255.0f);
        EXPECT_EQ(v.m_G, float(WeatherColorByte(word, 2)) / 255.0f);
        EXPECT_EQ(v.m_B, float(WeatherColorByte(word, 3)) / 255.0f);
        EXPECT_EQ(v.m_A, 1.0f);
    };
    expectColour(sun->m_oCurDiffuse, m_pWeather->GetEnvDiffuseColor(c));
    expectColour(sun->m_oCurSpecular, m_pWeather->GetEnvSpecularColor(c));
    expectColour(sun->m_oCurAmbient, m_pWeather->GetEnvAmbientColor(c));
    // The light keeps its direction of travel at full length, unlike GetSunDir, which reverses and
    // normalises it.
    EXPECT_EQ(sun->m_vDirection.x, 1.0f);
    EXPECT_EQ(sun->m_vDirection.z, -1.0f);
    // Lit as static scene: no diffuse sunlight and the static ambient colour.
    m_pWeather->TickSunLight(0.0, 1);
    expectColour(sun->m_oCurDiffuse, WeatherColor(0, 0, 0));
    expectColour(sun->m_oCurAmbient, m_pWeather->GetEnvStaticAmbientColor(c));
    g_pActiveLevel = previous;
}

TEST_F(WeatherTest, WithTheTimeFlowTestActiveWeathersOverrideSkyAndFog) {
    KWeatherController& w = *m_pWeather;
    // Set before the tick, because the tick decides which weathers are active.
    w.m_bSimulateTimeFlow = 1;
    AtHour(&w, 1.5f);
    KWeatherEffectType& rain = *w.m_vecpWeatherEffectType[0];
    EXPECT_EQ(rain.m_bActive, 1);
    // At 1.5 the weather is half way along its 50 entries.
    EXPECT_EQ(rain.m_nTableIndex, 25);
    EXPECT_EQ(w.m_bSunShine, 0);
    EXPECT_EQ(w.GetSkyFlare(), 0);
    AtHour(&w, 3.5f);
    EXPECT_EQ(rain.m_bActive, 0);

    // Two active types: colours average byte by byte.
    auto* second = static_cast<KWeatherEffectType*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherEffectType)));
    w.m_vecpWeatherEffectType.PushBack(second);
    SWeatherEffectBlendEntry red, blue;
    red.SkyColor = WeatherColor(255, 0, 0);
    red.fFogStart = 100.0f;
    blue.SkyColor = WeatherColor(0, 0, 255);
    blue.fFogStart = 300.0f;
    // One entry per table makes index 0 the only valid one, which is why both indices are reset
    // below.
    rain.m_vecEffectTable.Resize(0);
    rain.m_vecEffectTable.PushBack(red);
    second->m_vecEffectTable.PushBack(blue);
    rain.m_bActive = second->m_bActive = 1;
    rain.m_nTableIndex = second->m_nTableIndex = 0;
    uint32_t c = 0;
    // Each byte is averaged in whole numbers: (255 + 0) / 2 is 127, not 128, and alpha stays 255.
    // The fog start averages as a float, (100 + 300) / 2 = 200.
    EXPECT_EQ(w.GetSkyColor(c), WeatherColor(127, 0, 127, 255));
    EXPECT_EQ(w.GetFogStart(), 200.0f);
    rain.m_bActive = second->m_bActive = 0;
}

// Stage emitters made and removed by the weather step, counted.
struct WeatherEmitterHooks {
    // Saves the installed hooks before replacing them, and the destructor puts them back even when
    // an ASSERT leaves the test early. Use it as a local, one at a time, since hooks and counters
    // are shared by the whole program.
    WeatherEmitterHooks() : m_Spawner(KWeatherEffect::s_pfnSpawnEmitter), m_Remover(KWeatherEffect::s_pfnRemoveEmitter) {
        s_nSpawned = s_nRemoved = 0;
        KWeatherEffect::s_pfnSpawnEmitter = [](const KBasicString&) -> KActor* {
            ++s_nSpawned;
            return static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
        };
        KWeatherEffect::s_pfnRemoveEmitter = [](KActor* emitter) {
            ++s_nRemoved;
            // The remover owns the end of the actor: the stage only clears its pointer, so without
            // this call the actor would stay behind.
            emitter->Destroy();
        };
    }
    ~WeatherEmitterHooks() {
        KWeatherEffect::s_pfnSpawnEmitter = m_Spawner;
        KWeatherEffect::s_pfnRemoveEmitter = m_Remover;
    }
    // The lambdas capture nothing, so the counts have to be static. The constructor zeroes them
    // for each test.
    static inline int s_nSpawned = 0, s_nRemoved = 0;
    KWeatherEffect::EmitterSpawner m_Spawner;
    KWeatherEffect::EmitterRemover m_Remover;
};

TEST_F(WeatherTest, AStageShowsItsParticlesWhileItsMinutesRunAndATimedWeatherAlways) {
    WeatherEmitterHooks hooks;
    KWeatherController& w = *m_pWeather;
    w.m_bSimulateTimeFlow = 1;
    KWeatherEffectType& rain = *w.m_vecpWeatherEffectType[0];
    ASSERT_GT(rain.m_vecpWeatherEffect.Count(), 0);
    KWeatherEffect& first = *rain.m_vecpWeatherEffect[0];
    // The stage must be long enough for two ticks inside it; otherwise the made-once check would
    // fall after its end.
    ASSERT_LT(first.m_nStartMinute + 2, first.m_nEndMinute);
    rain.m_nShowType = KWeatherEffectType::SHOW_TIMED;
    // Callers add half a minute, so that rounding on the way through hours and seconds can't slip
    // into a neighbouring minute.
    auto atMinute = [&](float minute) { AtHour(&w, minute / 60.0f); };

    atMinute(float(first.m_nStartMinute) + 0.5f);
    EXPECT_EQ(first.m_bSpawned, 1);
    EXPECT_EQ(WeatherEmitterHooks::s_nSpawned, 1);
    ASSERT_NE(first.m_pEmitter, nullptr);
    atMinute(float(first.m_nStartMinute) + 1.5f);  // still its minutes: made once
    EXPECT_EQ(WeatherEmitterHooks::s_nSpawned, 1);
    atMinute(float(first.m_nEndMinute) + 0.5f);  // over: removed
    EXPECT_EQ(first.m_bSpawned, 0);
    EXPECT_EQ(first.m_pEmitter, nullptr);
    EXPECT_EQ(WeatherEmitterHooks::s_nRemoved, 1);
    // A second tick after the end shows that the removal, like the creation, happens once.
    atMinute(float(first.m_nEndMinute) + 1.5f);
    EXPECT_EQ(WeatherEmitterHooks::s_nRemoved, 1);
}

TEST_F(WeatherTest, ARandomWeatherShowsItsParticlesOnOneActivationInThree) {
    WeatherEmitterHooks hooks;
    KWeatherController& w = *m_pWeather;
    w.m_bSimulateTimeFlow = 1;
    KWeatherEffectType& rain = *w.m_vecpWeatherEffectType[0];
    KWeatherEffect& first = *rain.m_vecpWeatherEffect[0];
    rain.m_nShowType = KWeatherEffectType::SHOW_RANDOM;
    // Seeds whose first draw is and is not 2 modulo 3.
    uint32_t shows = 0, hides = 0;
    // The generator repeats itself for a given seed, so a seed found here gives the same draw
    // later. Zero means not found yet, which is why the search starts at 1.
    for (uint32_t seed = 1; seed < 100 && (!shows || !hides); ++seed) {
        Platform::SRand(seed);
        (Platform::Rand() % 3 == 2 ? shows : hides) = seed;
    }
    // If either seed were missing, the loop below would run with 0 and check the wrong outcome.
    ASSERT_TRUE(shows && hides);
    for (const uint32_t seed : {shows, hides}) {
        SCOPED_TRACE(seed);
        WeatherEmitterHooks::s_nSpawned = 0;
        // The second pass runs at the same minute on the same stage, so the flag is cleared to
        // make it count as a new activation.
        first.m_bSpawned = 0;
        // Seeded right before the tick, because the stage must get the first draw; any other draw
        // in between would shift the result.
        Platform::SRand(seed);
        AtHour(&w, (float(first.m_nStartMinute) + 0.5f) / 60.0f);
        EXPECT_EQ(first.m_bSpawned, 1);  // the stage counts as shown either way
        EXPECT_EQ(WeatherEmitterHooks::s_nSpawned, seed == shows ? 1 : 0);
        // Removes the emitter of the showing pass, so that the hiding pass starts with none.
        if (first.m_pEmitter) first.DestroyWeatherEffectEmitter();
    }
    Platform::SRand(1);  // the generator's starting seed again
}

TEST_F(WeatherTest, ShortStagesFadeAtOnceWithALogLine) {
    KLogCapture log;
    KWeatherController& w = *m_pWeather;
    KWeatherEffectType& type = *w.m_vecpWeatherEffectType[0];
    // Lengths of 0 and 1 leave no room for a fade, and a step worked out by dividing by such a
    // length could become infinite or not a number. The loop checks that each entry is finite.
    for (int32_t minutes : {0, 1}) {
        type.m_vecpWeatherEffect[0]->m_nRemainTime = minutes;
        w.PreWeatherEffectBlendingTable();
        for (const SWeatherEffectBlendEntry& e : type.m_vecEffectTable) {
            EXPECT_TRUE(std::isfinite(e.fSkyColorAlpha)) << minutes;
            EXPECT_TRUE(std::isfinite(e.fFogEnd)) << minutes;
        }
        EXPECT_LE(type.m_vecEffectTable.Count(), 2) << minutes;
    }
    EXPECT_TRUE(log.Contains(u"shorter than 2 minutes"));
    // A stage longer than a day ends at a day of entries.
    type.m_vecpWeatherEffect[0]->m_nRemainTime = 100000;
    // 100000 minutes is about 69 days, so the table has to stop at its limit instead of growing
    // with the stage.
    w.PreWeatherEffectBlendingTable();
    EXPECT_LE(type.m_vecEffectTable.Count(), KWeatherController::kMaxBlendEntries + 1);
}

TEST_F(WeatherTest, TheRecordSavesLoadsAndSavesAgainByteForByte) {
    KWeatherController& w = *m_pWeather;
    // Values away from the defaults, and strings that are not empty, so that a field skipped by
    // the loader would show up in the second save.
    w.m_vcepFlowTimeSlot[3]->m_fFogStart = 1234.5f;
    w.m_vecpWeatherEffectType[0]->m_strCaption = u"Rain";
    w.m_vecpWeatherEffectType[0]->m_vecpWeatherEffect[0]->m_strEmitterPackageName = u"WEATHER.RAIN";
    const Bytes first = WeatherSave(w);
    // Header 4 + 1 + 12, 7 slots and 1 static slot of 85 bytes, counts.
    EXPECT_GE(first.size(), size_t(17 + 4 + 7 * 85 + 4 + 85 + 4));
    KWeatherController* loaded = NewWeather(false);
    loaded->m_nTimeScale = 48;
    ASSERT_EQ(WeatherLoad(*loaded, first), 0);
    EXPECT_EQ(loaded->m_nTimeScale, 48);  // the stored 24 is discarded
    EXPECT_EQ(loaded->m_vcepFlowTimeSlot.Count(), 7);
    EXPECT_EQ(loaded->m_vcepFlowTimeSlot[6]->m_nDuration, 5);
    EXPECT_EQ(loaded->m_vcepFlowTimeSlot[3]->m_fFogStart, 1234.5f);
    EXPECT_EQ(loaded->m_vecpWeatherEffectType[0]->m_vecpWeatherEffect[0]->m_nRemainTime, 50);
    // The scale is written into the header, so it has to be 24 again or the two saves would differ
    // there.
    loaded->m_nTimeScale = 24;  // the same header word again
    EXPECT_EQ(WeatherSave(*loaded), first);
    // Stored durations do not count: they are recomputed from the hours.
    Bytes damaged = first;
    // Offset 17 + 4 + 81 = 102 is where the first slot's duration starts, in the last four of its
    // 85 bytes. The loader must ignore the 99 and work out 7 - 4 = 3 again.
    const size_t durationOfSlot0 = 17 + 4 + 0x51;
    damaged[durationOfSlot0] = 99;
    KWeatherController* again = NewWeather(false);
    ASSERT_EQ(WeatherLoad(*again, damaged), 0);
    EXPECT_EQ(again->m_vcepFlowTimeSlot[0]->m_nDuration, 3);
}

TEST_F(WeatherTest, DamagedRecordsAreRefusedForTheDefaultDay) {
    const Bytes good = WeatherSave(*m_pWeather);
    const size_t slot0 = 17 + 4;
    // The start hour opens each slot, so slot 1 is changed at byte 21 + 85 = 106. Replacing one
    // byte is enough for these small hours. Slot 0 starts at 4, so writing 4 there repeats an
    // hour, and 5 in slot 2 falls behind the 7 of slot 1.
    auto withStart = [&](int slot, uint8_t hour) {
        Bytes b = good;
        b[slot0 + size_t(slot) * 85] = hour;
        return b;
    };
    auto withU32 = [&](size_t at, uint32_t v) {
        Bytes b = good;
        // Copied bytewise because the offsets, such as 17, are not aligned for a 32-bit write.
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // 21 + 7 * 85 = 616, and the type count follows at 616 + 4 + 85 = 705. Both hold only while
    // the default day has seven flow slots and one static slot; another default day would need new
    // offsets.
    const size_t staticCount = slot0 + 7 * 85;
    const size_t typeCount = staticCount + 4 + 85;
    struct Case {
        const char* name;
        Bytes record;
    } cases[] = {
        {"repeated start hours", withStart(1, 4)},
        {"unordered start hours", withStart(2, 5)},
        {"start hour past 23", withStart(6, 24)},
        {"no flow slot", withU32(17, 0)},
        {"no static slot", withU32(staticCount, 0)},
        {"flow count past the bytes", withU32(17, 1000)},
        {"type count past the bytes", withU32(typeCount, 0x7FFFFFFF)},
        {"odd string size", withU32(typeCount + 4, 3)},
        {"cut short", Bytes(good.begin(), good.begin() + 300)},
        {"empty", Bytes()},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        KWeatherController* w = NewWeather(false);
        // A refused record gives -1 and a log line, and the build afterwards must still produce a
        // complete day.
        EXPECT_EQ(WeatherLoad(*w, c.record), -1) << c.name;
        EXPECT_TRUE(log.Contains(u"KWeatherController::LoadWeatherData")) << c.name;
        // The default day replaces it and tables as usual.
        w->BuildWeatherBlendingTable();
        // An ASSERT, since the next line reads slot 0 and needs it to exist.
        ASSERT_EQ(w->m_vcepFlowTimeSlot.Count(), 7) << c.name;
        EXPECT_EQ(w->m_vcepFlowTimeSlot[0]->m_vecBlendTable.Count(), 179) << c.name;
    }
    // Slots edited into an impossible day are replaced before the build.
    KLogCapture log;
    KWeatherController* w = NewWeather();
    // Slot 3 normally starts at 16; an hour of 2 falls behind the 13 of slot 2 and breaks the
    // rising order.
    w->m_vcepFlowTimeSlot[3]->m_nStartHour = 2;
    w->BuildWeatherBlendingTable();
    EXPECT_TRUE(log.Contains(u"default day"));
    EXPECT_EQ(w->m_vcepFlowTimeSlot[0]->m_vecBlendTable.Count(), 179);
    // Empty lists: no tick or getter fails.
    KWeatherController* empty = NewWeather(false);
    // Ticks once with flowing and once with standing time, since each reads a different list and
    // both are empty here.
    empty->Tick(0.5);
    uint32_t c = 0;
    empty->GetSkyColor(c);
    empty->m_bFlowTime = 0;
    empty->Tick(0.5);
    EXPECT_EQ(empty->GetFogSwitch(), 0);
}

TEST_F(WeatherTest, ASingleSlotTablesOneEntry) {
    KWeatherController* w = NewWeather(false);
    // Puts one slot into each list, since a day with either list empty is one that loading
    // refuses.
    for (int i = 0; i < 2; ++i)
        (i == 0 ? w->m_vcepFlowTimeSlot : w->m_vcepStaticTimeSlot)
            .PushBack(static_cast<KWeatherTimeSlot*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherTimeSlot))));
    w->m_vcepFlowTimeSlot[0]->m_nStartHour = 9;
    w->BuildWeatherBlendingTable();
    EXPECT_EQ(w->m_vcepFlowTimeSlot[0]->m_vecBlendTable.Count(), 1);
    // The only slot is its own successor, so it lasts from 9 to 9 the next day: 24 hours and not
    // 0. Its table still has a single entry, with nothing to blend towards.
    EXPECT_EQ(w->m_vcepFlowTimeSlot[0]->m_nDuration, 24);
    // Three o'clock comes before the slot's start and belongs to the slot that began at 9 the day
    // before. That is 18 of 24 hours, and 0.75 of one entry is still index 0.
    AtHour(w, 3.0f);
    EXPECT_EQ(w->m_nCurrentTimeSlot, 0);
    EXPECT_EQ(w->m_nTableIndex, 0);
}

}  // namespace
