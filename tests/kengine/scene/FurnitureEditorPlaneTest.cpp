// The furniture editor plane: its grid, stream data, moves, draw and release.
#include <gtest/gtest.h>

#include <cstring>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "scene/KFurnitureEditorPlane.h"

namespace {

// Also records the furniture overlay calls.
class PlaneTestRenderer : public MeshActorTestRenderer {
public:
    int RenderFurnitureWalkable(void*, uint32_t highlighted) override {
        Record("RenderFurnitureWalkable", {double(highlighted)});
        return 0;
    }
    void ClearFurnitureWalkableStream() override { Record("ClearFurnitureWalkableStream", {}); }
    void SetFurnitureWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) override {
        // Reads the first vertex without asking whether there is one, so a plane without cells
        // must not make this call; the test of small sizes checks that it does not.
        Record("SetFurnitureWalkableStream", {double(vertices.Count()), double(slot), vertices[0].x, vertices[0].y});
    }
};

class FurnitureEditorPlaneTest : public ::testing::Test {
protected:
    // Sets the position and nothing more. The grid is laid out around m_Pos, so it has to be in
    // place before CreatePlaneData is called.
    KFurnitureEditorPlane* Plane(const KVector3& at) {
        auto* p = static_cast<KFurnitureEditorPlane*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureEditorPlane)));
        p->m_Pos = at;
        return p;
    }
    static KVector3 CornerPosition(const KFurnitureEditorPlane* p, int32_t corner) {
        KVector3 v;
        // A vertex takes 44 bytes and begins with its position, so corner 2 starts at byte 88.
        // Copying the bytes avoids reading them through a pointer of another type.
        std::memcpy(&v, p->m_oStreamBuffer.m_pVertexData + size_t(corner) * 44, 12);
        return v;
    }
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    PlaneTestRenderer renderer;
};

TEST_F(FurnitureEditorPlaneTest, AnEightByEightPlaneHasFourCellsAndItsStream) {
    KFurnitureEditorPlane* p = Plane(KVector3{100.0f, 200.0f, 5.0f});
    ASSERT_EQ(p->CreatePlaneData(8, 8), 0);
    // Cells are 4 units wide, so 8 by 8 gives 2 by 2 cells and 3 by 3 vertices. The grid is
    // centred on the position: 100 - 8 / 2 = 96 in x.
    ASSERT_EQ(p->m_vecVertex.Count(), 9);
    EXPECT_EQ(p->m_vecVertex[0].m_vPosition, KVector3(96.0f, 196.0f, 5.0f));
    EXPECT_EQ(p->m_vecVertex[8].m_vPosition, KVector3(104.0f, 204.0f, 5.0f));
    EXPECT_EQ(p->m_vecCorner.Count(), 24);
    ASSERT_EQ(p->m_vecFace.Count(), 8);
    for (const auto& f : p->m_vecFace) EXPECT_EQ(f.m_vNormal, KVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(p->m_vecCellState.Count(), 4);
    for (uint8_t s : p->m_vecCellState) EXPECT_EQ(s, 2);
    // Four cells with two triangles each make 24 corners: 24 indices of 2 bytes are 48, and 24
    // vertices of 44 bytes are 1056.
    EXPECT_EQ(p->m_oStreamBuffer.m_dwIndexDataSize, 48u);
    EXPECT_EQ(p->m_oStreamBuffer.m_dwVertexDataSize, 1056u);
    EXPECT_EQ(p->m_oStreamBuffer.m_dwStreamType, 5u);
    EXPECT_EQ(p->m_oStreamBuffer.m_dwStride, 44u);
    // Cell 0: P1, P2, P3, P3, P4, P1 and the grey colour.
    EXPECT_EQ(CornerPosition(p, 0), KVector3(96.0f, 196.0f, 5.0f));
    EXPECT_EQ(CornerPosition(p, 2), KVector3(100.0f, 200.0f, 5.0f));
    EXPECT_EQ(CornerPosition(p, 4), KVector3(96.0f, 200.0f, 5.0f));
    const uint8_t grey[4] = {0x7F, 0x7F, 0x7F, 0xFF};
    EXPECT_EQ(std::memcmp(p->m_oStreamBuffer.m_pVertexData + 24, grey, 4), 0);
    // Corners are not shared between triangles, so each index is simply its own number.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(p->m_oStreamBuffer.m_pIndexData[i], i);
    EXPECT_EQ(renderer.Count("ClearFurnitureWalkableStream"), 1u);

    // A move by (4, 0, 0) shifts x only; the indices stay.
    p->m_Pos = KVector3{104.0f, 200.0f, 5.0f};
    // Computes the positions again from m_Pos and writes them into the stream as well as into the
    // vertex list.
    p->UpdatePlaneData();
    EXPECT_EQ(p->m_vecVertex[0].m_vPosition, KVector3(100.0f, 196.0f, 5.0f));
    EXPECT_EQ(CornerPosition(p, 2), KVector3(104.0f, 200.0f, 5.0f));
    for (int i = 0; i < 24; ++i) EXPECT_EQ(p->m_oStreamBuffer.m_pIndexData[i], i);
}

TEST_F(FurnitureEditorPlaneTest, OddSmallAndHugeSizes) {
    KFurnitureEditorPlane* p = Plane(KVector3{0.0f, 0.0f, 0.0f});
    // A width of 10 holds two whole cells and the other 2 units are dropped. The left edge still
    // comes from the full width, -10 / 2 = -5, so the grid ends at -5 + 8 = 3 and is not centred.
    ASSERT_EQ(p->CreatePlaneData(10, 4), 0);
    EXPECT_EQ(p->m_vecCell.Count(), 2);
    EXPECT_EQ(p->m_vecVertex[0].m_vPosition.x, -5.0f);
    EXPECT_EQ(p->m_vecVertex[2].m_vPosition.x, 3.0f);

    // A side below 4 has no whole cell. For -8 by -8 the two cell counts would multiply to a
    // positive 4, so each side has to be checked by itself.
    const int32_t small[][2] = {{3, 8}, {8, 0}, {-8, -8}};
    for (const auto& s : small) {
        // Succeeds with an empty plane, and the grid of the call before is gone.
        ASSERT_EQ(p->CreatePlaneData(s[0], s[1]), 0);
        EXPECT_EQ(p->m_vecCell.Count(), 0);
        EXPECT_EQ(p->m_oStreamBuffer.m_dwVertexDataSize, 0u);
        EXPECT_EQ(p->m_oStreamBuffer.m_pIndexData, nullptr);
    }
    renderer.ClearCalls();
    p->Render(nullptr, nullptr, 0);
    EXPECT_EQ(renderer.Count("SetFurnitureWalkableStream"), 0u);  // nothing to overlay

    KLogCapture log;
    EXPECT_EQ(p->CreatePlaneData(4 * 105, 4 * 105), -1);  // 11025 cells
    EXPECT_TRUE(log.Contains(u"more than 10922 cells"));
    EXPECT_EQ(p->m_vecCell.Count(), 0);
    // Each cell needs six corners, and the indices are 16 bits wide: 10922 * 6 = 65532 still fits,
    // while one cell more would need 65538.
    EXPECT_EQ(p->CreatePlaneData(4 * 2, 4 * 5461), 0);  // 10922 cells: the most
    EXPECT_EQ(p->m_vecCorner.Count(), 65532);
    // Holds only if the index is unsigned; a signed 16-bit value would be negative here.
    EXPECT_EQ(p->m_oStreamBuffer.m_pIndexData[65531], 65531);
}

TEST_F(FurnitureEditorPlaneTest, TheDrawAndTheOverlayAndTheRelease) {
    KFurnitureEditorPlane* p = Plane(KVector3{100.0f, 200.0f, 5.0f});
    ASSERT_EQ(p->CreatePlaneData(8, 8), 0);
    for (uint32_t collided : {0u, 1u}) {
        p->m_bCollided = int32_t(collided);
        // Cleared on each pass, so the single draw is counted for this state alone.
        renderer.ClearCalls();
        EXPECT_EQ(p->Render(nullptr, nullptr, 1), 0);
        ASSERT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);
        // The 8 is the plane's number of triangles, two for each of its four cells.
        EXPECT_EQ(renderer.Last("DrawPrimitiveIB").args, (std::vector<double>{0, 8, 1}));
        // All 24 corners go to slot 0, and the first lies at (96, 196), half the size away from
        // the position.
        EXPECT_EQ(renderer.Last("SetFurnitureWalkableStream").args, (std::vector<double>{24, 0, 96, 196}));
        EXPECT_EQ(renderer.Last("RenderFurnitureWalkable").args[0], double(collided));
    }
    // The ids are set by hand so that the release has buffers to remove, and they differ so that
    // the index buffer's 4 cannot be mistaken for the vertex buffer's 3.
    p->m_oStreamBuffer.m_nVertexBufferID = 3;
    p->m_oStreamBuffer.m_nIndexBufferID = 4;
    renderer.ClearCalls();
    p->Destroy();
    EXPECT_EQ(renderer.Calls("RemoveVertexStreamBuffer").size(), 1u);
    EXPECT_EQ(renderer.Last("RemoveIndexStreamBuffer").args[0], 4.0);
    // Back to -1 after the removal, so an id that was given up is not used again.
    EXPECT_EQ(p->m_oStreamBuffer.m_nVertexBufferID, -1);
    EXPECT_EQ(p->m_oStreamBuffer.m_nIndexBufferID, -1);
    EXPECT_EQ(p->m_oStreamBuffer.m_pVertexData, nullptr);
}

}  // namespace
