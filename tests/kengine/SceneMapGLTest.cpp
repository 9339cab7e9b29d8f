// The scene map's frame on the OpenGL device (offscreen, read back): with
// the level light off the frame is cleared to grey (127, 127, 127) above the
// terrain and the terrain is drawn below the horizon; hole cells ("TERRAIN.000")
// show the clear grey through the ground. With the level light on at noon
// the sky dome fills the sky; the glow post-process changes the frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "StreamTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KSkyBox.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

constexpr uint32_t kSceneGLSize = 64;

// A flat 512 x 512 grass level drawn through a 64 x 64 offscreen window by a
// camera low over the ground looking level along +x: sky in the upper half,
// ground in the lower.
class SceneMapGLTest : public ::testing::Test {
protected:
    ~SceneMapGLTest() noexcept override {}
    void SetUp() override {
        m_Env.WriteSamplePackages();  // the terrain atlas "TERRAIN.GRASS", the sky meshes and pictures
        m_GL = std::make_unique<GLRendererFixture>(kSceneGLSize, kSceneGLSize, true);
        if (m_GL->NoDevice()) GTEST_SKIP() << m_GL->Why();
        ASSERT_TRUE(m_GL->Ready()) << m_GL->Why();
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        KMatCodeBook* grass = new KMatCodeBook;
        grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        grass->A.Element = u"Grass";
        grass->A.Group = u"Ground";
        ASSERT_EQ(book->AddTexture(grass), 0);

        m_pPreviousLevel = g_pActiveLevel;
        m_pPreviousCamera = g_pActiveViewport;
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        g_pActiveLevel = m_pLevel;
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 512, 512, KBasicString(u"Grass")), 0);
        m_pLevel->m_bLevelLightEnable = 0;
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(m_pCamera, nullptr);
        m_pCamera->SetWindowRecord(*m_GL->Record());
        m_pCamera->SetCamera(KVector3{-200.0f, 0.0f, 20.0f}, KVector3{200.0f, 0.0f, 10.0f},
                             KVector3{0.0f, 0.0f, 1.0f});
        m_pCamera->ComputeFurstum();
        SetActiveViewport(m_pCamera);
        m_pLevel->AddKViewport(m_pCamera);
        for (KTerrainSection& section : m_pLevel->m_pTerrain->m_Sections)
            for (KMaterialProperity* m : section.m_vecpSlotMaterial)
                if (m) m->DirectGetResource();
    }
    void TearDown() override {
        if (m_GL && !m_GL->NoDevice()) m_GL->Renderer().SetCurrentEffect(KBasicString(u"NONE"));
        if (m_pLevel) {
            m_pLevel->m_vecpViewport.Resize(0);
            m_pLevel->m_pViewport = nullptr;
            SetActiveViewport(m_pPreviousCamera);
            g_pActiveLevel = m_pPreviousLevel;
        }
    }
    std::vector<uint32_t> Frame() {
        m_pLevel->m_pSceneMap->GenerateSceneNode(&m_pLevel->m_Octree, m_pCamera);
        m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
        std::vector<uint32_t> px = m_GL->ReadBack();
        EXPECT_EQ(px.size(), size_t(kSceneGLSize) * kSceneGLSize);
        if (px.size() != size_t(kSceneGLSize) * kSceneGLSize) px.assign(size_t(kSceneGLSize) * kSceneGLSize, 0u);
        return px;
    }
    static uint32_t Rgb(const std::vector<uint32_t>& px, uint32_t x, uint32_t y) {
        return px[size_t(y) * kSceneGLSize + x] & 0xFFFFFFu;
    }
    static constexpr uint32_t kTop = 2, kBottom = kSceneGLSize - 3, kMiddle = kSceneGLSize / 2;

    RecordTestEnvironment m_Env;
    std::unique_ptr<GLRendererFixture> m_GL;
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
    KViewport* m_pCamera = nullptr;
    KLevel* m_pPreviousLevel = nullptr;
    KViewport* m_pPreviousCamera = nullptr;
};

TEST_F(SceneMapGLTest, GreyAboveTheHorizonTerrainBelowAndHolesShowTheClear) {
    const std::vector<uint32_t> lit = Frame();
    EXPECT_EQ(Rgb(lit, kMiddle, kTop), 0x7F7F7Fu) << std::hex << Rgb(lit, kMiddle, kTop);
    EXPECT_NE(Rgb(lit, kMiddle, kBottom), 0x7F7F7Fu) << std::hex << Rgb(lit, kMiddle, kBottom);

    // Every cell a hole: the grey shows through.
    for (KTerrainSection& section : m_pLevel->m_pTerrain->m_Sections)
        for (KMaterialProperity* m : section.m_vecpSlotMaterial)
            if (m) m->SetFullPkgName(u"TERRAIN.000");
    const std::vector<uint32_t> holes = Frame();
    EXPECT_EQ(Rgb(holes, kMiddle, kBottom), 0x7F7F7Fu);
}

TEST_F(SceneMapGLTest, WithTheLevelLightAtNoonTheSkyDomeFillsTheSkyAboveTheTerrain) {
    m_pLevel->m_bLevelLightEnable = 1;
    KSkyBox* sky = m_pLevel->m_pSkyBox;
    KWeatherController* weather = m_pLevel->m_pWeatherController;
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(weather, nullptr);
    weather->m_bFlowTime = 1;
    weather->m_fHourOfDay = 12.0f;
    sky->m_bUseStar = sky->m_bUseAtmosphere = 1;
    sky->m_bUseSunMoon = 0;
    sky->m_strStarMaterialName = u"SKY.STARS";
    sky->m_strAtmosphereMaterialName = u"SKY.ATMOSPHERE";
    sky->AssignStarMesh();
    sky->SetStarMaterial();
    sky->AssignAtmosphereMesh();
    sky->SetAtmosphereMaterial();
    sky->AssignSceneMesh();
    const std::vector<uint32_t> px = Frame();
    const uint32_t top = Rgb(px, kMiddle, kTop), bottom = Rgb(px, kMiddle, kBottom);
    EXPECT_NE(top, 0x7F7F7Fu) << std::hex << top;  // the dome, not the clear
    EXPECT_NE(bottom, 0x7F7F7Fu) << std::hex << bottom;
    EXPECT_NE(top, bottom) << std::hex << top;
    // Without its domes the sky shows the clear again; the terrain stays.
    sky->m_bUseStar = sky->m_bUseAtmosphere = 0;
    const std::vector<uint32_t> bare = Frame();
    EXPECT_EQ(Rgb(bare, kMiddle, kTop), 0x7F7F7Fu) << std::hex << Rgb(bare, kMiddle, kTop);
    EXPECT_EQ(Rgb(bare, kMiddle, kBottom), bottom);
}

TEST_F(SceneMapGLTest, TheGlowEffectChangesTheFrame) {
    const std::vector<uint32_t> plain = Frame();
    ASSERT_EQ(m_GL->Renderer().SetCurrentEffect(KBasicString(u"Glow")), 1);
    const std::vector<uint32_t> glowing = Frame();
    // The weather's glow brightens the whole frame: the clear grey is no
    // longer (127, 127, 127), and the terrain changes too.
    EXPECT_NE(Rgb(glowing, kMiddle, kTop), Rgb(plain, kMiddle, kTop)) << std::hex << Rgb(glowing, kMiddle, kTop);
    EXPECT_NE(Rgb(glowing, kMiddle, kBottom), Rgb(plain, kMiddle, kBottom));
    ASSERT_EQ(m_GL->Renderer().SetCurrentEffect(KBasicString(u"NONE")), 0);
    EXPECT_EQ(Rgb(Frame(), kMiddle, kTop), 0x7F7F7Fu);
}

}  // namespace
