// The sample map's drawing contents (LevelWriter::FillSampleLevel over the
// sample packages): hole cells painted with "TERRAIN.000" that the draw and
// the projectors leave out, inside the grid's unwalkable block; the box, the
// post-render box and the water surface mirroring both.
#include <gtest/gtest.h>

#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "TerrainWriter.h"
#include "actors/KMeshActor.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

class SampleMapContentsTest : public ::testing::Test {
protected:
    ~SampleMapContentsTest() noexcept override {}
    void SetUp() override {
        m_Env.WriteSamplePackages();
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        // The sample code book's books, in the tree's order.
        for (const GameTreeWriter::CodeBookRecord& record : GameTreeWriter::SampleCodeBooks()) {
            KMatCodeBook* b = new KMatCodeBook;
            b->m_ResName.SetResName(KBasicString(record.resource.c_str()));
            b->m_nElementType = int32_t(record.elementType);
            b->A.Element = KBasicString(record.aElement.c_str());
            b->A.Group = KBasicString(record.aGroup.c_str());
            b->B.Element = KBasicString(record.bElement.c_str());
            b->B.Group = KBasicString(record.bGroup.c_str());
            ASSERT_EQ(book->AddTexture(b), 0);
        }
        m_pPrevious = g_pActiveLevel;
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        g_pActiveLevel = m_pLevel;
        ASSERT_EQ(LevelWriter::FillSampleLevel(m_pLevel), 0);
        ASSERT_NE(m_pLevel->m_pTerrain, nullptr);
    }
    void TearDown() override { g_pActiveLevel = m_pPrevious; }

    // The section holding (x, y) and the index of its cell there.
    KTerrainSection* CellAt(float x, float y, int32_t& cell) {
        for (KTerrainSection& s : m_pLevel->m_pTerrain->m_Sections)
            if (x >= float(s.m_nOriginX) && y >= float(s.m_nOriginY) && x < float(s.m_nOriginX + s.m_nWidth) &&
                y < float(s.m_nOriginY + s.m_nHeight)) {
                cell = int32_t(y - float(s.m_nOriginY)) / s.m_nStep * s.CellsPerRow() +
                       int32_t(x - float(s.m_nOriginX)) / s.m_nStep;
                return &s;
            }
        return nullptr;
    }

    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
    KLevel* m_pPrevious = nullptr;
};

TEST_F(SampleMapContentsTest, HoleCellsAreNotDrawnLendNoTrianglesAndLieInTheUnwalkableBlock) {
    const float first = LevelWriter::kSampleHoleFirst;
    struct Case {
        float x, y;
        bool hole;
    } const cases[] = {
        // Cell centres: the two faces of a cell meet there.
        {first + 8, first + 8, true},   {first + 24, first + 8, true},  {first + 8, first + 24, true},
        {first + 24, first + 24, true}, {first - 8, first + 8, false},  {first + 40, first + 8, false},
        {first + 8, first + 40, false}, {8.0f, 8.0f, false},
    };
    KTerrain* terrain = m_pLevel->m_pTerrain;
    for (const Case& c : cases) {
        int32_t cell = -1;
        KTerrainSection* s = CellAt(c.x, c.y, cell);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, s->m_vecCell.Count());
        EXPECT_EQ(s->IsHoleSlot(s->m_vecCell[cell].nSlot), c.hole) << c.x << "," << c.y;
        // Every render entry of the cell is in the cell's slot (drawn by its batch).
        for (const STerrainRenderEntry& e : s->m_vecRenderList) {
            if (e.nCell != cell) continue;
            EXPECT_EQ(e.nSlot, s->m_vecCell[cell].nSlot);
        }
        // The projectors' triangles: none over a hole, the cell's two faces elsewhere.
        KVector<KVector2> square;
        for (const KVector2& p : {KVector2{c.x - 0.5f, c.y - 0.5f}, KVector2{c.x + 0.5f, c.y - 0.5f},
                                  KVector2{c.x + 0.5f, c.y + 0.5f}, KVector2{c.x - 0.5f, c.y + 0.5f}})
            square.PushBack(p);
        KVector<float> triangles;
        EXPECT_EQ(s->GetTriangleList(triangles, square, 0), c.hole ? 0 : 2) << c.x << "," << c.y;
        if (c.hole) {
            // No ground to stand on: the walkable grid says so.
            const int32_t column = int32_t(c.x + 256.0f) / 4, row = int32_t(c.y + 256.0f) / 4;
            EXPECT_EQ(terrain->m_vecWalkableGrid[row * (512 / 4) + column], 0);
        }
    }
    // The hole's batch is skipped; the other batches of that section are built.
    int32_t cell = -1;
    KTerrainSection* s = CellAt(first + 8, first + 8, cell);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_vecwSlotPaint.Count(), 2);
    EXPECT_EQ(s->m_vecBatch.Count(), 2);
}

TEST_F(SampleMapContentsTest, TheWaterMirrorsTheBoxAndThePostRenderBox) {
    auto* box = dynamic_cast<KStaticMeshActor*>(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSampleBoxName)));
    auto* late =
        dynamic_cast<KStaticMeshActor*>(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSamplePostRenderName)));
    auto* water =
        dynamic_cast<KStaticMeshActor*>(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSampleWaterName)));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(box->m_bIsPostRender, 0);
    EXPECT_EQ(late->m_bIsPostRender, 1);
    EXPECT_EQ(water->m_bIsPostRender, 0);
    EXPECT_TRUE(box->m_strMeshResProp == u"STATICMESH5000.BOX");
    EXPECT_TRUE(water->m_strMeshResProp == u"STATICMESH5000.SHINE");
    ASSERT_NE(water->m_pWaterProp, nullptr);
    EXPECT_EQ(water->m_pWaterProp->m_bUseMirror, 1u);
    EXPECT_TRUE(water->m_pWaterProp->m_strMirrorActorNameList == u"S000Box,S000LateBox");
    water->m_pWaterProp->DigestMirrorActorList();
    ASSERT_EQ(water->m_pWaterProp->m_vecpMirrorActor.Count(), 2);
    EXPECT_EQ(water->m_pWaterProp->m_vecpMirrorActor[0], box);
    EXPECT_EQ(water->m_pWaterProp->m_vecpMirrorActor[1], late);
}

}  // namespace
