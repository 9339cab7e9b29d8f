// Terrain section drawing: batches and their first indices, the 44-byte
// stream, the section lights (the sun and the 7 nearest, picked again only
// after a light moves), holes, the wire overlay and sections too large for
// 16-bit indices.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "RendererTestSupport.h"
#include "SceneTestRenderer.h"
#include "engine/KEngine.h"
#include "files/EngineManagers.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "scene/TerrainMaterialRiri.h"
#include "LevelTestSupport.h"

namespace {

// A 128 x 128 terrain of 8 x 8 sections of 4 x 4 cells (step 4), painted
// "Grass".
class SectionRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        m_pTerrain = LevelTestMaps::MakeGrassTerrain(128, 128, 4);
        ASSERT_NE(m_pTerrain, nullptr);
    }
    KTerrainSection& Section() { return *m_pTerrain->GetSection(0, 0); }
    // Gives slot `slot` a loaded material of the name (a 2 x 2 texture).
    void SetSlotMaterial(int32_t slot, const char16_t* name) {
        KTerrainSection& s = Section();
        while (s.m_vecpSlotMaterial.Count() <= slot) s.m_vecpSlotMaterial.PushBack(CreateMaterialProperity());
        KMaterialProperity* p = s.m_vecpSlotMaterial[slot];
        p->SetFullPkgName(name);
        KTexture* t = MakeTestTexture(2, 255, 255, 255);
        t->AddRef();
        p->m_pResource = t;
    }
    // Render list of four entries over cells 0..3 with these slots.
    void UseSlots(std::initializer_list<int32_t> slots) {
        KTerrainSection& s = Section();
        s.m_vecRenderList.Resize(0);
        int32_t cell = 0;
        for (int32_t slot : slots) s.m_vecRenderList.PushBack(STerrainRenderEntry{cell++, slot});
        s.ReBuildSectionRenderInfo();
    }

    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    KTerrain* m_pTerrain = nullptr;
};

TEST_F(SectionRenderTest, SlotsOneZeroOneZeroMakeTwoBatchesOfFourTriangles) {
    SetSlotMaterial(1, u"TERRAIN.ROCK");
    UseSlots({1, 0, 1, 0});
    const KTerrainSection& s = Section();
    ASSERT_EQ(s.m_vecBatch.Count(), 2);
    EXPECT_EQ(s.m_vecBatch[0].m_nSlot, 0);
    EXPECT_EQ(s.m_vecBatch[0].m_dwStartIndex, 0u);
    EXPECT_EQ(s.m_vecBatch[0].m_dwPrimitiveCount, 4u);
    EXPECT_EQ(s.m_vecBatch[1].m_nSlot, 1);
    EXPECT_EQ(s.m_vecBatch[1].m_dwStartIndex, 12u);
    EXPECT_EQ(s.m_vecBatch[1].m_dwPrimitiveCount, 4u);
    // Slot 0 holds cells 1 and 3 (sorted stably): corner records 6..11 and 18..23.
    EXPECT_EQ(s.m_vecBatch[0].m_dwMinIndex, 6u);
    EXPECT_EQ(s.m_vecBatch[0].m_dwVertexCount, 18u);
    EXPECT_EQ(s.m_vecBatch[1].m_dwMinIndex, 0u);
    EXPECT_EQ(s.m_vecBatch[1].m_dwVertexCount, 18u);

    // The streams: kind 5, 44-byte vertices (one per corner record), six
    // u16 indices per entry: the first face's corners, then the second's.
    const SStreamBuffer& b = s.m_StreamBuffer;
    EXPECT_EQ(b.m_dwStreamType, 5u);
    EXPECT_EQ(b.m_dwStride, 44u);
    EXPECT_EQ(b.m_dwVertexDataSize, uint32_t(s.m_vecCorner.Count()) * 44u);
    EXPECT_EQ(b.m_dwIndexDataSize, 4u * 12u);
    const STerrainCell& cell1 = s.m_vecCell[1];
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(b.m_pIndexData[3 * f + k], s.m_vecFace[cell1.anFace[f]].anCorner[k]) << f << k;
    const STerrainCorner& c7 = s.m_vecCorner[7];
    const STerrainVertex& v7 = s.m_vecVertex[c7.nVertex];
    float fields[11];
    std::memcpy(fields, b.m_pVertexData + 7 * 44, 44);
    EXPECT_EQ(fields[0], v7.x);
    EXPECT_EQ(fields[1], v7.y);
    uint32_t colour;
    std::memcpy(&colour, b.m_pVertexData + 7 * 44 + 24, 4);
    EXPECT_EQ(colour, v7.dwColor);
    EXPECT_EQ(fields[7], c7.u);
    EXPECT_EQ(fields[10], c7.lv);
}

TEST_F(SectionRenderTest, HolesAreNotDrawnUnlessHiddenMaterialsShow) {
    SceneTestRenderer renderer;
    KViewport viewport;
    SetSlotMaterial(0, u"TERRAIN.GRASS");
    SetSlotMaterial(1, u"TERRAIN.000");
    UseSlots({0, 1, 0, 1});
    const int32_t trianglesBefore = g_EngineStats.m_nTerrainTriangleCount;
    Section().RenderSection(&viewport, nullptr, 0);
    ASSERT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);
    EXPECT_EQ(g_EngineStats.m_nTerrainTriangleCount - trianglesBefore, 4);  // the frame's terrain triangles
    EXPECT_EQ(renderer.Last("DrawPrimitiveIB").args[4], 0.0);  // only slot 0's batch
    EXPECT_EQ(renderer.Last("DrawPrimitiveIB").args[5], 4.0);
    EXPECT_EQ(renderer.Last("SetLightMapOp").args[1], 5.0);  // the level's operation (4) + 1

    renderer.ClearCalls();
    g_bShowHiddenMaterial = 1;
    Section().RenderSection(&viewport, nullptr, 0);
    g_bShowHiddenMaterial = 0;
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);

    // The depth pass hands the section to the renderer's depth pass.
    renderer.ClearCalls();
    Section().RenderSection(&viewport, nullptr, 3);
    EXPECT_EQ(renderer.Count("RenderDepthSection"), 1u);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);

    // The wire overlay alone while the section's wire flag is set.
    renderer.ClearCalls();
    m_pTerrain->m_bWireFrameState = 1;
    Section().m_bWireFrame = 1;
    Section().RenderSection(&viewport, nullptr, 0);
    EXPECT_EQ(renderer.Count("SetLightMapOp"), 0u);
    const std::vector<RecordingRenderInterface::Call> bias = renderer.Calls("SetDepthBias");
    ASSERT_EQ(bias.size(), 2u);  // around the one batch that is not a hole
    EXPECT_FLOAT_EQ(float(bias[0].args[0]), -0.00005f);
    EXPECT_EQ(bias[1].args[0], 0.0);
}

TEST_F(SectionRenderTest, TheSunAndTheSevenNearestLightsAreKeptUntilALightMoves) {
    SceneTestRenderer renderer;
    KViewport viewport;
    SetSlotMaterial(0, u"TERRAIN.GRASS");
    UseSlots({0});
    KVector<KLight*> lights;
    std::vector<KLight*> points;
    // Ten point lights in reach at growing distances, the nearest last, and the sun.
    for (int i = 0; i < 10; ++i) {
        auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KDynamicLight)));
        light->m_Pos = Section().m_vSphereCentre + KVector3{float(100 - 5 * i), 0.0f, 0.0f};
        light->m_fRange = 200.0f;
        lights.PushBack(light);
        points.push_back(light);
    }
    auto* far = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KDynamicLight)));
    far->m_Pos = Section().m_vSphereCentre + KVector3{5000.0f, 0.0f, 0.0f};
    far->m_fRange = 1e30f;  // a huge range is reach, not an overflow
    lights.PushBack(far);
    auto* sun = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)));
    lights.PushBack(sun);
    m_pTerrain->m_bySectionRenderArg0 = 1;  // lighting on: lights are bound
    Section().RenderSection(&viewport, &lights, 0);
    const KVector<KLight*>& kept = Section().m_vecpSectionLight;
    ASSERT_EQ(kept.Count(), 8);
    EXPECT_EQ(kept[0], sun);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(kept[i], points[size_t(10 - i)]) << i;
    EXPECT_EQ(renderer.Count("BindLight"), 8u);

    // A light that moves is not seen until the sections are marked dirty.
    points[0]->m_Pos = Section().m_vSphereCentre + KVector3{2.0f, 0.0f, 0.0f};
    Section().RenderSection(&viewport, &lights, 0);
    EXPECT_EQ(Section().m_vecpSectionLight[1], points[9]);
    m_pTerrain->SetAllSectionsDirty(1);
    Section().RenderSection(&viewport, &lights, 0);
    EXPECT_EQ(Section().m_vecpSectionLight[1], points[0]);
}

TEST_F(SectionRenderTest, ASectionBeyondSixteenBitIndicesBuildsNoStreamsAndLogsOnce) {
    KLogCapture log(LOG_ERROR);
    KTerrainSection& s = Section();
    s.m_vecCorner.Resize(KTerrainSection::kMaxStreamCorners + 1);
    s.ReBuildSectionRenderInfo();
    s.ReBuildSectionRenderInfo();
    EXPECT_EQ(s.m_StreamBuffer.m_pVertexData, nullptr);
    EXPECT_EQ(s.m_StreamBuffer.m_pIndexData, nullptr);
    EXPECT_EQ(s.m_vecBatch.Count(), 0);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
    SceneTestRenderer renderer;
    KViewport viewport;
    s.RenderSection(&viewport, nullptr, 0);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
}

}  // namespace

namespace {

// The names of the inputs of a section's light-map materials that do not
// hold the tile.
std::vector<std::u16string> LightLayerNames(KTerrainSection& s, const char16_t* tile) {
    std::vector<std::u16string> names;
    for (KCombiner* c : s.m_vecpLightMapMaterial) {
        if (!c) continue;
        for (KMaterialProperity* p : {c->m_pInputProp1, c->m_pInputProp2})
            if (p && std::u16string(p->GetFullName().View()) != tile) names.emplace_back(p->GetFullName().View());
    }
    return names;
}

}  // namespace

TEST_F(SectionRenderTest, TheColourMapSwapsInForTheLightMapAndANewPackageDropsTheShadowColours) {
    m_pTerrain->m_bUseLightMap = 1;
    KTerrainSection& s = Section();
    s.m_strName = u"LMAP.SEC00";
    SetSlotMaterial(0, u"TILE.GRASS");
    s.CombineLightMap();
    ASSERT_EQ(s.m_vecpLightMapMaterial.Count(), 1);
    EXPECT_EQ(LightLayerNames(s, u"TILE.GRASS"), std::vector<std::u16string>{u"LMAP.SEC00"});

    m_pTerrain->m_strShadowColorPkg = u"EVL";
    struct Case {
        uint8_t swap;
        const char16_t* drawn;
    } const cases[] = {{1, u"EVL.SEC00"}, {0, u"LMAP.SEC00"}, {1, u"EVL.SEC00"}};
    for (const Case& c : cases) {
        m_pTerrain->m_bSwapShadowColor = c.swap;
        m_pTerrain->SwapColorMap();
        EXPECT_EQ(LightLayerNames(s, u"TILE.GRASS"), std::vector<std::u16string>{c.drawn}) << int(c.swap);
    }

    // A new colour-map package drops every section's shadow-colour material.
    s.m_pShadowColorMaterial = CreateMaterialProperity();
    ASSERT_NE(s.m_pShadowColorMaterial, nullptr);
    m_pTerrain->SetColorMap();
    EXPECT_EQ(s.m_pShadowColorMaterial, nullptr);
}

// The light-map combiners follow the level's light operation and the
// device's stages, and the draw sets the light operation and the stage
// constant (the weather's shadow) to match.
TEST_F(SectionRenderTest, TheLightMapsFollowTheLightOperationAndTheStagesTheDeviceHas) {
    SceneTestRenderer renderer;
    KViewport viewport;
    KLevel level;
    ActiveLevelScope active(&level);
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(weather, nullptr);
    weather->m_pLevel = &level;
    weather->SetupTimeSlotDefaultProperty();
    weather->m_bFlowTime = 0;
    for (KWeatherTimeSlot* slot : weather->m_vcepStaticTimeSlot) slot->m_nShadowAlpha = 200;
    level.m_pWeatherController = weather;
    const uint32_t shade = uint32_t(255 - weather->GetShadowAlpha());
    m_pTerrain->m_bUseLightMap = 1;
    m_pTerrain->m_bySectionRenderArg1 = 3;
    KTerrainSection& s = Section();
    s.m_strName = u"LMAP.SEC00";
    SetSlotMaterial(0, u"TILE.GRASS");
    UseSlots({0});
    struct Case {
        int32_t lightOp;
        uint32_t support;  // capability 0: three texture stages
        uint8_t lighting;
        const char16_t* first;  // the combiner's first layer
        int32_t stage, preStage, mod2x, mod4x;
        double opEnable, opValue;  // the draw's light operation
        bool stageConstant;
    } const cases[] = {
        {4, 0, 1, u"TILE.GRASS", KCombiner::STAGE_OP_MODULATE, 0, 0, 0, 3, 5, false},
        {4, 1, 1, u"LMAP.SEC00", KCombiner::STAGE_OP_MODULATE, 1, 0, 0, 3, 5, true},
        {8, 1, 1, u"LMAP.SEC00", 1, 5, 1, 0, 0, 4, false},
        {9, 0, 0, u"LMAP.SEC00", 1, 5, 0, 1, 3, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lightOp * 10 + int(c.support));
        level.m_nLightOperation = c.lightOp;
        renderer.m_dwSupport = c.support;
        m_pTerrain->m_bySectionRenderArg0 = c.lighting;
        s.CombineLightMap();
        ASSERT_EQ(s.m_vecpLightMapMaterial.Count(), 1);
        const KCombiner* combiner = s.m_vecpLightMapMaterial[0];
        ASSERT_NE(combiner->m_pInputProp1, nullptr);
        ASSERT_NE(combiner->m_pInputProp2, nullptr);
        const std::u16string first(combiner->m_pInputProp1->GetFullName().View());
        const std::u16string second(combiner->m_pInputProp2->GetFullName().View());
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, first == u"LMAP.SEC00" ? u"TILE.GRASS" : u"LMAP.SEC00");
        EXPECT_EQ(combiner->m_nStageOperation, c.stage);
        EXPECT_EQ(combiner->m_nPreStageOperation, c.preStage);
        EXPECT_EQ(combiner->m_bMod2X_AddSig, c.mod2x);
        EXPECT_EQ(combiner->m_bMod4X_AddSig2X, c.mod4x);

        renderer.ClearCalls();
        s.RenderSection(&viewport, nullptr, 0);
        ASSERT_EQ(renderer.Count("SetLightMapOp"), 1u);
        EXPECT_EQ(renderer.Last("SetLightMapOp").args[0], c.opEnable);
        EXPECT_EQ(renderer.Last("SetLightMapOp").args[1], c.opValue);
        ASSERT_EQ(renderer.Count("SetBlendColorState"), c.stageConstant ? 1u : 0u);
        if (c.stageConstant) {
            const RecordingRenderInterface::Call call = renderer.Last("SetBlendColorState");
            EXPECT_EQ(call.args[0], 0.0);
            EXPECT_EQ(uint32_t(call.args[1]), 0xFF000000u | shade << 16 | shade << 8 | shade);
            EXPECT_EQ(call.args[2], 4.0);
        }
        EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);
    }
    level.m_pWeatherController = nullptr;
    weather->Destroy();
}

// The bounding display: the box's twelve edges and three rings of the sphere.
TEST_F(SectionRenderTest, TheBoundingDisplayDrawsTheBoxEdgesAndThreeRings) {
    SceneTestRenderer renderer;
    KViewport viewport;
    SetSlotMaterial(0, u"TERRAIN.GRASS");
    UseSlots({0});
    Section().m_bShowBounding = 1;
    Section().RenderSection(&viewport, nullptr, 0);
    ASSERT_EQ(renderer.Count("Draw3DLine"), 1u);
    EXPECT_EQ(uint32_t(renderer.Last("Draw3DLine").args[0]), 0x5050FFFFu);
    EXPECT_EQ(renderer.Last("Draw3DLine").args[2], 24.0);  // twelve edges, two points each
    const std::vector<RecordingRenderInterface::Call> rings = renderer.Calls("Draw3DCircle");
    ASSERT_EQ(rings.size(), 3u);
    for (const auto& ring : rings) {
        EXPECT_EQ(uint32_t(ring.args[0]), 0xA0A0FFFFu);
        EXPECT_FLOAT_EQ(float(ring.args[4]), Section().m_fSphereRadius);
    }
    Section().m_bShowBounding = 0;
}
