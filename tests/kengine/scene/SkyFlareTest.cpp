// The sky's sun and moon by the hour (visibility, brightness, the swap at
// mid-dawn and mid-dusk), the scenery tint and decay alpha, the layers'
// switches without meshes, and the lens flare: default spots, fading over
// 256 pixels outside the view, nothing behind the camera or without spots.
#include <gtest/gtest.h>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "SceneTestRenderer.h"
#include "actors/KMeshActor.h"
#include "scene/KLensFlare.h"
#include "scene/KSkyBox.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

namespace {

TEST(SkyBoxSunMoon, DawnAndDuskHoursGiveTheVisibilityBrightnessAndBody) {
    KSkyBox sky;
    sky.UpdateDayNightMidTime();
    struct Case {
        float hour;
        int a, b;
        bool sun;
    } cases[] = {
        {4.79f, 255, 160, false},  // just before dawn: night, the moon
        {6.0f, 0, 192, true},      // mid-dawn: the sun already, invisible
        {7.0f, 212, 219, true},
        {7.25f, 255, 225, true},   // dawn over
        {12.0f, 255, 225, true},
        {17.0f, 212, 219, true},
        {18.0f, 0, 192, false},    // mid-dusk: the moon
        {19.2f, 255, 160, false},  // night again
        {23.5f, 255, 160, false},
    };
    for (const Case& c : cases) {
        const KSkyBox::SSunMoon sm = sky.ComputeSunMoon(c.hour / 24.0f);
        EXPECT_EQ(sm.a, c.a) << c.hour;
        EXPECT_EQ(sm.b, c.b) << c.hour;
        EXPECT_EQ(sm.sun, c.sun) << c.hour;
    }
}

TEST(SkyBoxSunMoon, TheTintAndTheDecayAlphaStopAtTheirEnds) {
    KSkyBox sky;
    // The weather's colour word (alpha, red, green, blue in byte order).
    sky.SetSkyBlendColor(WeatherColor(0x20, 0x40, 0x80), 1.0f);  // alpha 1 keeps the sky colour
    EXPECT_EQ(sky.m_SkyBlendColor.ToARGB(), 0xFF204080u);
    sky.SetSkyBlendColor(WeatherColor(0x20, 0x40, 0x80), 0.0f);  // alpha 0 gives white
    EXPECT_EQ(sky.m_SkyBlendColor.ToARGB(), 0x00FFFFFFu);
    sky.SetSkyBlendColor(WeatherColor(0x00, 0x80, 0xFF, 0x10), 0.5f);  // half way to white; the word's alpha is not read
    EXPECT_EQ(sky.m_SkyBlendColor.ToARGB(), 0x7F7FBFFFu);
    EXPECT_EQ(KSkyBox::DecayAlpha(225, 3), 195);  // material 3 by day
    EXPECT_EQ(KSkyBox::DecayAlpha(160, 3), 130);  // and at night
    EXPECT_EQ(KSkyBox::DecayAlpha(160, 16), 0);   // b - 10 x i stops at 0
    EXPECT_EQ(KSkyBox::DecayAlpha(160, 40), 0);
}

class SkyBoxDrawTest : public ::testing::Test {
public:
    ~SkyBoxDrawTest() noexcept override {}

protected:
    SkyBoxDrawTest() {
        KWindowRecord record;
        record.nWidth = 800;
        record.nHeight = 600;
        m_Viewport.SetWindowRecord(record);
        m_Viewport.SetCamera(KVector3{0, 0, 10}, KVector3{100, 0, 10}, KVector3{0, 0, 1});
    }
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    KViewport m_Viewport;
};

TEST_F(SkyBoxDrawTest, WithoutMeshesTheLayersGoOffAndTheSkyStillClearsDepthOnly) {
    SceneTestRenderer renderer;
    KLogCapture log(LOG_ERROR);
    auto* sky = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->m_bUseStar, 0);  // no star mesh: off with a log line, not a fatal error
    EXPECT_EQ(sky->m_bUseAtmosphere, 0);
    EXPECT_EQ(sky->m_bUseScene, 0);
    EXPECT_TRUE(log.Contains(u"the star mesh has no material section")) << log.Dump();

    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(weather, nullptr);
    renderer.ClearCalls();
    EXPECT_EQ(sky->Render(&m_Viewport, nullptr, 0), 0);  // no weather: nothing
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    renderer.m_bShowWire = 1;  // wire frame: nothing
    sky->Render(&m_Viewport, weather, 0);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    renderer.m_bShowWire = 0;
    sky->Render(&m_Viewport, weather, 0);
    const std::vector<std::string> seq = renderer.Sequence();
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.front(), "SetFogState");
    const std::vector<RecordingRenderInterface::Call> writes = renderer.Calls("SetZWriteEnable");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].args[0], 0.0);
    EXPECT_EQ(writes[1].args[0], 1.0);
    const RecordingRenderInterface::Call clear = renderer.Last("Clear");
    EXPECT_EQ(clear.args[1], 0.0);  // no colour target
    EXPECT_EQ(clear.args[2], 1.0);  // the depth buffer
    // The camera's view comes back.
    EXPECT_EQ(renderer.Calls("SetTransform").back().args[0], 2.0);
    sky->Destroy();
    weather->Destroy();
}

// The sky's fog takes the weather's sky fog colour word, whose bytes are
// alpha, red, green, blue in memory order; with the fog off it is opaque
// black.
TEST_F(SkyBoxDrawTest, TheSkyFogKeepsTheWeathersColourWordsChannels) {
    SceneTestRenderer renderer;
    auto* sky = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(weather, nullptr);
    weather->SetupTimeSlotDefaultProperty();
    weather->m_bFlowTime = 0;  // every value from static slot 0
    ASSERT_GT(weather->m_vcepStaticTimeSlot.Count(), 0);
    KWeatherTimeSlot& slot = *weather->m_vcepStaticTimeSlot[0];
    const struct {
        int32_t fog;
        uint32_t word;
        uint32_t argb;
    } cases[] = {
        {1, WeatherColor(200, 10, 20), 0xFFC80A14u},
        {1, WeatherColor(0, 0, 255, 128), 0x800000FFu},
        {1, WeatherColor(255, 0, 0), 0xFFFF0000u},
        {0, WeatherColor(255, 0, 0), 0xFF000000u},
    };
    for (const auto& c : cases) {
        slot.m_bFogEnable = c.fog;
        slot.m_oSkyFogColor = c.word;
        renderer.ClearCalls();
        sky->Render(&m_Viewport, weather, 0);
        ASSERT_GE(renderer.Count("SetFogState"), 1u);
        const RecordingRenderInterface::Call fog = renderer.Calls("SetFogState")[0];
        EXPECT_EQ(fog.args[0], double(c.fog));
        EXPECT_EQ(fog.args[1], double(c.argb)) << std::hex << c.word;
    }
    sky->Destroy();
    weather->Destroy();
}

// The sun and moon board takes the visibility as its blend colour's alpha:
// an actor's blend colour is a colour word (alpha in the low byte), so the
// board stays white and fades, and is never tinted.
TEST_F(SkyBoxDrawTest, TheSunBoardFadesWhiteThroughItsBlendColoursAlphaByte) {
    SceneTestRenderer renderer;
    auto* sky = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(weather, nullptr);
    ASSERT_NE(sky->m_pSunMoonActor, nullptr);
    weather->SetupTimeSlotDefaultProperty();
    weather->m_bFlowTime = 0;  // the hour is static slot 0's start hour
    KWeatherTimeSlot& slot = *weather->m_vcepStaticTimeSlot[0];
    const struct {
        int32_t hour;
        uint8_t a;
    } cases[] = {{0, 255}, {6, 0}, {7, 212}, {17, 212}, {12, 255}};
    for (const auto& c : cases) {
        sky->m_bUseSunMoon = 1;  // the sample board may lack its material here
        slot.m_nStartHour = c.hour;
        sky->Render(&m_Viewport, weather, 0);
        EXPECT_EQ(sky->m_pSunMoonActor->m_byAlphaLevel, c.a) << c.hour;
        EXPECT_EQ(sky->m_pSunMoonActor->m_BlendColor, WeatherColor(255, 255, 255, c.a)) << c.hour;
        EXPECT_EQ(sky->m_pSunMoonActor->m_bEnableBlendColor, 1) << c.hour;
    }
    sky->Destroy();
    weather->Destroy();
}

class LensFlareTest : public SkyBoxDrawTest {};

TEST_F(LensFlareTest, InitMakesTheTenDefaultSpots) {
    auto* flare = static_cast<KLensFlare*>(KObject::CreateObject(KRUNTIME_CLASS(KLensFlare)));
    ASSERT_EQ(flare->m_vecpSpots.Count(), 10);
    EXPECT_EQ(flare->m_vecpSpots[3]->m_nIndex, 3);
    EXPECT_FLOAT_EQ(flare->m_vecpSpots[9]->m_fLinePos, -1.2f);
    EXPECT_FLOAT_EQ(flare->m_vecpSpots[8]->m_fSize, 0.28f);
    EXPECT_EQ(flare->m_vecpSpots[5]->m_oFlareColor.ToARGB(), 0x5AFF2828u);
    EXPECT_FLOAT_EQ(flare->m_fFadeDistance, 256.0f);
    flare->Destroy();
    EXPECT_EQ(flare->m_vecpSpots.Count(), 0);
}

TEST_F(LensFlareTest, TheFlareFadesOverTwoHundredFiftySixPixelsOutside) {
    KLensFlare flare;
    struct Case {
        int32_t x, y;
        float k;
    } cases[] = {{400, 300, 1.0f}, {800, 600, 1.0f}, {928, 300, 0.5f}, {-128, 300, 0.5f},
                 {400, 856, 0.0f}, {2000, 300, 0.0f}, {928, -200, 0.21875f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(flare.ComputeStrength(c.x, c.y, 800, 600), c.k) << c.x << "," << c.y;
    flare.m_fIntensity = 0.0f;  // the glow invisible: every spot at alpha 0
    EXPECT_FLOAT_EQ(flare.ComputeStrength(400, 300, 800, 600), 0.0f);
}

TEST_F(LensFlareTest, BehindTheCameraOrWithoutSpotsNothingIsDrawn) {
    SceneTestRenderer renderer;
    auto* flare = static_cast<KLensFlare*>(KObject::CreateObject(KRUNTIME_CLASS(KLensFlare)));
    m_Viewport.ComputeFurstum();
    flare->m_vLightPos = KVector3{1000, 0, 10};  // straight ahead: on the centre
    flare->Render(&m_Viewport);
    ASSERT_EQ(renderer.Count("SetLensFlareStreamBuffer"), 1u);
    EXPECT_EQ(renderer.Last("SetLensFlareStreamBuffer").args[0], 400.0);
    EXPECT_EQ(renderer.Last("SetLensFlareStreamBuffer").args[4], 1.0);
    const std::vector<RecordingRenderInterface::Call> draws = renderer.Calls("DrawPrimitiveVB");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{4, 0, 2}));   // the first spot blended
    EXPECT_EQ(draws[1].args, (std::vector<double>{4, 6, 18}));  // the other nine added
    EXPECT_EQ(renderer.Calls("SetLensFlareState")[1].args[0], 1.0);

    renderer.ClearCalls();
    flare->m_vLightPos = KVector3{-1000, 0, 10};  // behind: even though it projects
    flare->Render(&m_Viewport);
    EXPECT_TRUE(renderer.m_vecCalls.empty());

    flare->m_vLightPos = KVector3{1000, 0, 10};
    flare->m_vecpSpots.Resize(0);  // an empty list draws nothing
    flare->Render(&m_Viewport);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    flare->Destroy();
}

}  // namespace
