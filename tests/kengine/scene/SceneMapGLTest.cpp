// The scene map's frame on the OpenGL device (offscreen, read back): with
// the level light off the frame is cleared to grey (127, 127, 127) above the
// terrain and the terrain is drawn below the horizon; hole cells ("TERRAIN.000")
// show the clear grey through the ground. With the level light on at noon
// the sky dome fills the sky; the glow post-process changes the frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LevelTestSupport.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "ParticleTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KSkyBox.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

constexpr uint32_t kSceneGLSize = 64;

// A dialog painted in one opaque colour over its rectangle.
class KScenePaintDialog : public KTestDialog {
    DECLARE_KRUNTIME_CLASS(KScenePaintDialog)
public:
    void class_PropertiesSetup() override {}
    void RenderWindow(const KPoint& origin, int32_t mode) override {
        if (m_bHidden || !m_pTexture) return;
        const KColor color{255, 255, 255, 255};
        g_KRenderInterface->DrawTile(&m_pTexture, 0, 0, float(origin.x + m_nX), float(origin.y + m_nY), 4, 4,
                                     float(m_nWidth) / 4.0f, float(m_nHeight) / 4.0f, 0, &color, 0, 0, 1);
        KTestDialog::RenderWindow(origin, mode);
    }
    KTexture* m_pTexture = nullptr;
};
IMPLEMENT_KRUNTIME_CLASS(KScenePaintDialog, KTestDialog, 0)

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
        ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass")), 0);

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
            // The level and its actors let go of their resources while the
            // resource manager still counts them: its end drops every
            // count, and a reference released after that would release a
            // resource nobody holds.
            m_pLevel->Destroy();
            m_pLevel = nullptr;
        }
        if (m_pCamera) {
            m_pCamera->Destroy();
            m_pCamera = nullptr;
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
    // The sample box (side 20) at `at`, every section one opaque colour,
    // unlit; the level owns it.
    KStaticMeshActor* SpawnBox(const KVector3& at, uint8_t red, uint8_t green, uint8_t blue) {
        auto* box = static_cast<KStaticMeshActor*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KStaticMeshActor), at, KRotation{}, 1, 1, 0));
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        box->SetMeshName(KBasicString(u"STATICMESH5000.BOX"));
        EXPECT_EQ(box->DirectQueryResource(), 0);
        box->m_bLighting = 0;
        box->m_bUseLightOperation = 0;
        for (KMaterialProperity*& p : box->m_vecpMeshMaterialProp) {
            if (p && !p->IsDestroyed()) p->Destroy();
            KTexture* colour = MakeTestTexture(2, red, green, blue);
            colour->AddRef();
            p = CreateMaterialProperity();
            p->SetFullPkgName(u"T.COLOUR");
            p->m_pResource = colour;
        }
        m_pLevel->MoveKActorPos(box, at);
        return box;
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

TEST_F(SceneMapGLTest, ATranslucentBoxIsBlendedOverTheBoxBehindIt) {
    // Both boxes on the camera's middle ray: red 200 units away, green
    // 100 units nearer and half transparent.
    KStaticMeshActor* back = SpawnBox(KVector3{0.0f, 0.0f, 15.0f}, 255, 0, 0);
    KStaticMeshActor* front = SpawnBox(KVector3{-100.0f, 0.0f, 17.5f}, 0, 255, 0);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    front->m_byAlphaLevel = 128;
    front->m_bHide = 1;
    const uint32_t backAlone = Rgb(Frame(), kMiddle, kMiddle);
    front->m_bHide = 0;
    back->m_bHide = 1;
    const uint32_t frontAlone = Rgb(Frame(), kMiddle, kMiddle);
    back->m_bHide = 0;
    const uint32_t both = Rgb(Frame(), kMiddle, kMiddle);
    // The front box went through the alpha list, drawn after the opaque one.
    const KVector<KActor*>& alpha = m_pLevel->m_pSceneMap->m_vecpAlphaActor;
    ASSERT_EQ(alpha.Count(), 1);
    EXPECT_EQ(alpha[0], front);
    EXPECT_NE(backAlone, 0x7F7F7Fu) << std::hex << backAlone;  // the red box, not the clear
    EXPECT_NE(frontAlone, 0x7F7F7Fu) << std::hex << frontAlone;
    EXPECT_NE(both, backAlone) << std::hex << both;
    EXPECT_NE(both, frontAlone) << std::hex << both;
    // Green over red: some of each.
    EXPECT_GT((both >> 16) & 0xFF, 40u) << std::hex << both;
    EXPECT_GT((both >> 8) & 0xFF, 40u) << std::hex << both;
}

TEST_F(SceneMapGLTest, ThePostUIEffectIsDrawnOverTheDialog) {
    // A blue dialog over the whole window, drawn by the window manager.
    constexpr int32_t kSide = int32_t(kSceneGLSize);
    WindowTestScope ui(kSide, kSide, false);
    SetActiveViewport(m_pCamera);
    ui.Layouts({{0, 0, 8}});
    KTestDialog::s_wNextKind = 0x0200;
    auto* dialog = static_cast<KScenePaintDialog*>(
        ui.Manager()->CreateKDialog(u"KScenePaintDialog", 0, 0, kSide, kSide, 2, 0, 1));
    KTestDialog::s_wNextKind = 0xFF00;
    ASSERT_NE(dialog, nullptr);
    dialog->m_pTexture = MakeTestTexture(4, 0, 0, 255, 255);
    const std::vector<uint32_t> plain = Frame();
    ASSERT_EQ(Rgb(plain, kMiddle, kMiddle), 0x0000FFu) << std::hex << Rgb(plain, kMiddle, kMiddle);

    // A white sprite 100 units before the post-UI camera (at the origin,
    // looking along +x), registered as a post-UI effect.
    ScopedRandomTables tables(0.5f);
    auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(emitter, nullptr);
    KSpriteEmitter def;
    def.m_nDrawStyle = 0;
    auto* sprite = static_cast<KSpriteEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KSpriteEmitterProc)));
    ASSERT_NE(sprite, nullptr);
    sprite->SetResourceRef(&def);
    {
        KLogCapture quiet;  // the default material is not in this test's tree
        sprite->ResetEmitter(emitter);
    }
    KTexture* white = MakeTestTexture(16, 255, 255, 255);
    white->AddRef();
    sprite->m_pMaterialProp->m_pResource = white;
    sprite->m_pMaterialProp->m_bFailed = 0;
    ASSERT_NE(sprite->m_pMaterialProp->DirectGetResource(), nullptr);
    SParticle& p = sprite->m_vecParticles[0];
    p.m_nFlags = PF_ALIVE;
    p.m_vPos = KVector3{100.0f, 0.0f, 0.0f};  // world coordinates
    p.m_vSize = KVector3{10.0f, 10.0f, 10.0f};
    p.m_Color = 0xFFFFFFFFu;
    p.m_fLifetime = 1.0f;
    p.m_nSubdivision = -1;
    sprite->m_nUsedParticles = 1;
    emitter->m_vecpEmitterProcs.PushBack(sprite);
    emitter->m_bStarted = 1;
    KSceneMap* scene = m_pLevel->m_pSceneMap;
    ASSERT_EQ(scene->RegEmitterActor(emitter, 1, 0, 0), 0);
    const std::vector<uint32_t> over = Frame();
    EXPECT_EQ(scene->UnRegEmitterActor(emitter), 0);
    emitter->m_vecpEmitterProcs.Resize(0);
    emitter->Destroy();  // its procedure list no longer holds the sprite
    sprite->Destroy();
    // The effect lies over the dialog in the middle; the corner keeps the dialog.
    EXPECT_NE(Rgb(over, kMiddle, kMiddle), 0x0000FFu) << std::hex << Rgb(over, kMiddle, kMiddle);
    EXPECT_EQ(Rgb(over, 0, 0), 0x0000FFu) << std::hex << Rgb(over, 0, 0);
}

// A post-UI layer is made and drawn only while a post-UI emitter of its own
// is registered: world emitters alone (the slots hold every registered
// emitter) leave both layers unmade and the frame as it was, and an effect
// on the upper layer makes that layer alone.
TEST_F(SceneMapGLTest, OnlyAPostUIEmitterMakesItsOwnLayer) {
    KSceneMap* scene = m_pLevel->m_pSceneMap;
    const std::vector<uint32_t> plain = Frame();
    auto* world = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    auto* upper = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(upper, nullptr);
    // The slots are keyed by the emitter's id (the emitter manager's, when
    // it spawns them).
    world->m_dwEmitterID = 0x7001;
    upper->m_dwEmitterID = 0x7002;
    ASSERT_EQ(scene->RegEmitterActor(world, 0, 0, 0), 0);
    const std::vector<uint32_t> withWorld = Frame();
    EXPECT_EQ(scene->m_apPostUITexture[0], nullptr);
    EXPECT_EQ(scene->m_apPostUITexture[1], nullptr);
    EXPECT_EQ(withWorld, plain);
    ASSERT_EQ(scene->RegEmitterActor(upper, 1, 0, 1), 0);
    const std::vector<uint32_t> withUpper = Frame();
    EXPECT_EQ(scene->m_apPostUITexture[0], nullptr);
    EXPECT_NE(scene->m_apPostUITexture[1], nullptr);
    // The upper effect draws nothing (no procedure): its layer lies over
    // the frame transparent.
    EXPECT_EQ(withUpper, plain);
    EXPECT_EQ(scene->UnRegEmitterActor(upper), 0);
    EXPECT_EQ(scene->UnRegEmitterActor(world), 0);
    upper->Destroy();
    world->Destroy();
}

}  // namespace
