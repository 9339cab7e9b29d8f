// The terrain's editor aids: nothing drawn in the client, overlay blocks,
// marker names, fence tiles, the section-border line and box extents.
#include <gtest/gtest.h>

#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "SceneTestRenderer.h"
#include "core/KEngine.h"
#include "resources/KMaterial.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

class TerrainEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        KMatCodeBook* grass = new KMatCodeBook;
        grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        grass->A.Element = u"Grass";
        ASSERT_EQ(book->AddTexture(grass), 0);
        m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        ASSERT_EQ(m_pTerrain->SetTerrainSize(128, 128, 4), 0);
        ASSERT_EQ(m_pTerrain->InitSections(KBasicString(u"Grass")), 0);
    }
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    KTerrain* m_pTerrain = nullptr;
};

TEST_F(TerrainEditorTest, TheClientDrawsNoOverlayWhateverTheShowSwitches) {
    SceneTestRenderer renderer;
    KViewport viewport;
    m_pTerrain->m_bShowEditorLine = 1;
    m_pTerrain->m_bShowWalkable = 1;
    m_pTerrain->m_bShowSafeGrid = 1;
    m_pTerrain->BuildEditorLine();
    ASSERT_EQ(g_bEditorMode, 0);
    m_pTerrain->Render(&viewport, nullptr, 0);
    EXPECT_EQ(renderer.Count("Draw3DLine"), 0u);
    // With the editor switch the border line is drawn as one strip.
    g_bEditorMode = 1;
    m_pTerrain->Render(&viewport, nullptr, 0);
    g_bEditorMode = 0;
    ASSERT_EQ(renderer.Count("Draw3DLine"), 1u);
    EXPECT_EQ(renderer.Last("Draw3DLine").args[0], double(0xFF009CFFu));
    EXPECT_EQ(renderer.Last("Draw3DLine").args[1], 3.0);
}

TEST_F(TerrainEditorTest, BlocksMarkersFencesAndExtents) {
    // Walkable indices 16,383 and 16,384 fall in blocks 0 and 1; each once.
    for (int32_t index : {16383, 16384, 0, 20000}) m_pTerrain->UpdateWalkableSectionVB(index, KTerrain::OVERLAY_WALKABLE);
    ASSERT_EQ(m_pTerrain->m_vecWalkableDirtyBlock.Count(), 2);
    EXPECT_EQ(m_pTerrain->m_vecWalkableDirtyBlock[0], 0);
    EXPECT_EQ(m_pTerrain->m_vecWalkableDirtyBlock[1], 1);
    m_pTerrain->UpdateWalkableSectionVB(40000, KTerrain::OVERLAY_SAFEGRID);
    EXPECT_EQ(m_pTerrain->m_vecSafeGridDirtyBlock[0], 2);

    EXPECT_EQ(KTerrain::SelectMarkerName(3), KBasicString(u"SIGN.A03"));
    EXPECT_EQ(KTerrain::SelectMarkerName(12), KBasicString(u"SIGN.A12"));
    m_pTerrain->m_vecSelectGrid.PushBack(5);
    EXPECT_EQ(m_pTerrain->GetSelectGridForSelectGrid(0), 0);
    ASSERT_EQ(m_pTerrain->m_vecSelectInfo.Count(), 1);
    EXPECT_EQ(m_pTerrain->m_vecSelectInfo[0]->vecTile.Count(), 1);
    // No marker picture in this tree: the fallback marker.
    EXPECT_EQ(m_pTerrain->m_vecSelectInfo[0]->pMarker->GetFullName(), KBasicString(u"SIGN.A00"));
    m_pTerrain->ClearSelectInfo(0);
    EXPECT_EQ(m_pTerrain->m_vecSelectInfo[0]->vecTile.Count(), 0);

    EXPECT_EQ(m_pTerrain->AddFenceGrid(7), 0);
    EXPECT_EQ(m_pTerrain->AddFenceGrid(7), 1);
    EXPECT_EQ(m_pTerrain->AddFenceGrid(-1), 0);
    EXPECT_EQ(m_pTerrain->m_vecFenceGrid.Count(), 1);

    KTerrain::SEditorBox box;
    box.vMin = KVector3{1, 2, 3};
    box.vMax = KVector3{11, 32, 6};
    KTerrain::SetBoxExtent(box);  // x, then z, then y
    EXPECT_EQ(box.afExtent[0], 10.0f);
    EXPECT_EQ(box.afExtent[1], 3.0f);
    EXPECT_EQ(box.afExtent[2], 30.0f);

    // The border strip of a 128 x 128 map of 32-unit sections: five rows and five columns.
    m_pTerrain->BuildEditorLine();
    EXPECT_EQ(m_pTerrain->m_vecEditorLine.Count(), 20);
}

}  // namespace
