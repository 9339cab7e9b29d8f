// The projector over a flat terrain: gathering cached behind the valid flag
// (unchanged settings gather nothing, front mode 1 always gathers on Render),
// capacity growth, switching off; and the shadow map's frame: nothing
// without casters, the light's view fixed at the first caster, two blur
// passes, a vertical light skipped.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestSupport.h"
#include "EngineTestRenderer.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "particles/KProjector.h"
#include "particles/KShadowMap.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"

// Stands in for a mesh in the shadow pass. It draws nothing and records how often it was asked and
// with which viewport.
class KShadowTestCaster : public KActor {
    DECLARE_KRUNTIME_CLASS(KShadowTestCaster)
public:
    void class_PropertiesSetup() override {}
    void ShadowRender(KViewport* viewport) override {
        ++drawn;
        seen = viewport;
    }
    int drawn = 0;
    KViewport* seen = nullptr;
};
// Completes the declaration macro in the class, so that KRUNTIME_CLASS can name the caster and
// CreateObject can build it.
IMPLEMENT_KRUNTIME_CLASS(KShadowTestCaster, KActor, 0)

namespace {

// Sets up a level with flat terrain, a camera and a recording renderer. The active level and
// viewport are globals, so the previous ones are kept and put back in TearDown.
class ProjectorTest : public ::testing::Test {
protected:
    ~ProjectorTest() noexcept override {}
    void SetUp() override {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        m_pPrevious = g_pActiveLevel;
        g_pActiveLevel = m_pLevel;
        // The code books go in before NewTerrain, which names Grass as its ground.
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        // The ground is painted with the second entry (paint 1).
        ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.HOLE", u"Hole")), 0);
        ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass")), 0);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 1024, 1024, KBasicString(u"Grass")), 0);
        ASSERT_NE(m_pLevel->m_pTerrain, nullptr);
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        KWindowRecord record;
        record.nWidth = 640;
        record.nHeight = 480;
        m_pCamera->SetWindowRecord(record);
        // Looks from (-100, 0, 100) at the origin with z up. Flattened to the ground, that view
        // direction is (1, 0, 0), which is where the tests' expected m_vFront.x of 1 comes from.
        m_pCamera->SetCamera(KVector3{-100.0f, 0.0f, 100.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        m_pPreviousCamera = g_pActiveViewport;
        SetActiveViewport(m_pCamera);
        m_pTexture = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    }
    // Runs before the fixture's members are destroyed, so the globals stop pointing at this test's
    // level and camera while the scopes below still exist.
    void TearDown() override {
        SetActiveViewport(m_pPreviousCamera);
        g_pActiveLevel = m_pPrevious;
    }

    // Declared first, so it is constructed before the singletons and the renderer and destroyed
    // after them.
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    EngineTestRenderer m_Renderer;
    KLevel* m_pLevel = nullptr;
    KLevel* m_pPrevious = nullptr;
    KViewport* m_pCamera = nullptr;
    KViewport* m_pPreviousCamera = nullptr;
    KTexture* m_pTexture = nullptr;
};

// m_nGatherCount is the measure throughout: it rises by one per gathering, so each step states the
// running total and depends on the steps before it.
TEST_F(ProjectorTest, GatheringIsCachedUntilASettingChanges) {
    auto* p = static_cast<KProjector*>(KObject::CreateObject(KRUNTIME_CLASS(KProjector)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetClassKind(), 37);
    EXPECT_EQ(p->Render(m_pCamera, nullptr, 0), -1) << "off without a material";
    p->SetMaterial(static_cast<KMaterial*>(m_pTexture));
    p->SetSize(32.0f);
    // Deliberately not of unit length: SetFront writes back through the reference, turning (0, 3,
    // 0) into (0, 1, 0).
    KVector3 front{0.0f, 3.0f, 0.0f};
    p->SetFront(front);
    EXPECT_EQ(front.y, 1.0f) << "the caller's vector is normalised";
    EXPECT_EQ(p->m_nFrontMode, 0);
    ASSERT_EQ(p->Render(m_pCamera, nullptr, 0), 0);
    EXPECT_EQ(p->m_nGatherCount, 1);
    EXPECT_GT(p->m_nTriangleCount, 0);
    EXPECT_EQ(p->m_vecTrianglePos.Count(), 3 * p->m_nTriangleCount);
    // A width of 32 is scaled to a span of 2, giving 0.0625.
    EXPECT_FLOAT_EQ(p->m_matProjection.m[0][0], 2.0f / 32.0f);
    p->Render(m_pCamera, nullptr, 0);
    p->SetPosition(p->m_Pos);
    p->SetSize(32.0f);
    // Differs from the stored front in length but not in direction, so the setting has to be
    // compared after normalising for the gathering to stay valid.
    KVector3 same{0.0f, 0.5f, 0.0f};
    p->SetFront(same);
    p->RenderNoSetMaterialState(m_pCamera);
    EXPECT_EQ(p->m_nGatherCount, 1) << "nothing changed";
    {
        // The draw sets the lighting stage from the material and gives the
        // viewport's world matrix back when it is done.
        MeshActorTestRenderer renderer;
        // A translation of 5, 6, 7 makes the viewport's matrix distinguishable from the identity
        // that is set while drawing.
        m_pCamera->m_matWorld.SetIdentity();
        m_pCamera->m_matWorld.m[3][0] = 5.0f;
        m_pCamera->m_matWorld.m[3][1] = 6.0f;
        m_pCamera->m_matWorld.m[3][2] = 7.0f;
        // A real move, unlike the earlier SetPosition, so the next Render gathers again and the
        // total becomes 2.
        p->SetPosition(KVector3{8.0f, 0.0f, 0.0f});
        ASSERT_EQ(p->Render(m_pCamera, nullptr, 0), 0);
        EXPECT_EQ(p->m_nGatherCount, 2);
        EXPECT_EQ(renderer.Last("SetDiffuseStage").args,
                  (std::vector<double>{double(m_pTexture->m_bAcceptLight ? 1 : 0), 4}));
        // In the recorded arguments the second to fourth values follow the matrix's translation:
        // zeros for the identity, then 5, 6, 7.
        const std::vector<RecordingRenderInterface::Call> worlds = renderer.Calls("SetTransform");
        ASSERT_EQ(worlds.size(), 2u);
        EXPECT_EQ(worlds[0].args, (std::vector<double>{256, 0, 0, 0, 1, 0})) << "identity while drawing";
        EXPECT_EQ(worlds[1].args, (std::vector<double>{256, 5, 6, 7, 1, 0})) << "the viewport's own after";
        EXPECT_EQ(m_pCamera->m_matWorld.m[3][1], 6.0f);
        m_pCamera->m_matWorld.SetIdentity();
    }

    // Front mode 1: every Render gathers, RenderNoSetMaterialState only after a change.
    p->SetFrontMode(1);
    // Two Renders take the total from 2 to 4 with no setting changed between them.
    p->Render(m_pCamera, nullptr, 0);
    p->Render(m_pCamera, nullptr, 0);
    EXPECT_EQ(p->m_nGatherCount, 4);
    p->RenderNoSetMaterialState(m_pCamera);
    EXPECT_EQ(p->m_nGatherCount, 4);
    EXPECT_NEAR(p->m_vFront.x, 1.0f, 1e-5f) << "the camera's horizontal direction";

    // A gathering past the capacity grows it to 1.5 times that count.
    EXPECT_EQ(p->m_nCapacity, 1000);
    // Large enough to cover more than the initial 1000 triangles. The new capacity is cut to a
    // whole number: 1001 triangles would give 1501.
    p->SetSize(600.0f);
    p->RenderNoSetMaterialState(m_pCamera);
    ASSERT_GT(p->m_nTriangleCount, 1000);
    EXPECT_EQ(p->m_nCapacity, int32_t(float(p->m_nTriangleCount) * 1.5f));
    EXPECT_EQ(p->m_bRebuildVB, 1);

    // Enable with a name that gives nothing changes nothing but the material.
    p->Enable(KBasicString(u"NOSUCH.MATERIAL"), 5.0f, 0, 0, &front);
    EXPECT_EQ(p->m_pMaterial, nullptr);
    EXPECT_EQ(p->m_fSize, 600.0f);
    EXPECT_EQ(p->m_nProjectMode, 1);
    p->SetMaterial(KBasicString());
    EXPECT_EQ(p->RenderNoSetMaterialState(m_pCamera), -1);
    p->SetViewProjMatrix(KMatrix());
    EXPECT_EQ(p->m_nProjectMode, 0);
}

// Follows the frame order the map needs: RenderShadow for the casters first, then Render, which
// uses up the result and marks the map empty again.
TEST_F(ProjectorTest, TheShadowMapProjectsOnlyFramesWithCasters) {
    KShadowMap* map = m_pLevel->m_pShadowMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetClassKind(), 38);
    EXPECT_EQ(map->m_fSize, 200.0f);
    auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
    ASSERT_NE(light, nullptr);
    KVector<KLight*> lights;
    lights.PushBack(light);
    auto* first = static_cast<KShadowTestCaster*>(KObject::CreateObject(KRUNTIME_CLASS(KShadowTestCaster)));
    auto* second = static_cast<KShadowTestCaster*>(KObject::CreateObject(KRUNTIME_CLASS(KShadowTestCaster)));

    EXPECT_EQ(map->Render(m_pCamera, &lights, 0), 0) << "no caster this frame";

    // A light straight down gives no usable view: no shadow, no NaN.
    light->m_vDirection = KVector3{0.0f, 0.0f, -1.0f};
    map->RenderShadow(first, lights);
    EXPECT_EQ(map->m_bEmpty, 1);
    EXPECT_EQ(first->drawn, 0);

    light->m_vDirection = KVector3{0.6f, 0.0f, -0.8f};
    // Clears the record so that the single Clear counted below belongs to these two casters.
    m_Renderer.ClearCalls();
    map->RenderShadow(first, lights);
    map->RenderShadow(second, lights);
    EXPECT_EQ(first->drawn, 1);
    EXPECT_EQ(second->drawn, 1);
    EXPECT_EQ(first->seen, m_pCamera);
    EXPECT_EQ(map->m_bEmpty, 0);
    EXPECT_EQ(m_Renderer.Count("Clear"), 1u) << "the second caster shares the texture";
    ASSERT_NE(map->m_pShadowTexture, nullptr);
    EXPECT_EQ(map->m_pShadowTexture->m_nBlendingType, 5);
    EXPECT_EQ(map->m_pBlurTexture->m_nUAddressMode, KTexture::ADDR_BORDERCOLOR);
    // The projector base draws with m_pMaterial, so the shadow texture has to be set there.
    EXPECT_EQ(map->m_pMaterial, map->m_pShadowTexture);
    EXPECT_EQ(map->m_nProjectMode, 0);
    EXPECT_NEAR(map->m_vFront.x, 1.0f, 1e-5f);
    // The expected direction is (0.6, 0, -1.8) normalised, the light's z of -0.8 lowered by 1. Its
    // length is about 1.897, so sz is about -0.949 and the projection scale below is about 2 /
    // 189.7, or 0.0105.
    const float sz = -1.8f / std::sqrt(0.36f + 3.24f);
    EXPECT_NEAR(map->m_vProjectDir.z, sz, 1e-3f);
    EXPECT_NEAR(map->m_matProjection.m[1][1], 2.0f / (-sz * 200.0f), 1e-4f);

    // Drops the casters' calls, so the tile counts below come from Render alone.
    m_Renderer.ClearCalls();
    EXPECT_EQ(map->Render(m_pCamera, &lights, 0), 0);
    EXPECT_EQ(m_Renderer.Count("DrawTileTexture"), 6u);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 3u) << "SYS.008 twice, SYS.043 once";
    EXPECT_EQ(m_Renderer.Last("DrawTileName").text, u"SYS.043");
    EXPECT_EQ(map->m_bEmpty, 1);
    EXPECT_EQ(map->Render(m_pCamera, &lights, 0), 0) << "the next frame has no caster yet";
}

}  // namespace
