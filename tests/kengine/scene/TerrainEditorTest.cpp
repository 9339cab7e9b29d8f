// The terrain's editor aids: nothing drawn in the client, overlay blocks,
// marker names, fence tiles, the section-border line and box extents, face
// and vertex lookups, range clipping, merged overlay quads and the editor
// pass's selection, cursor, point and icon draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "SceneTestRenderer.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "resources/KMaterial.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"
#include "LevelTestSupport.h"
#include "ValueScope.h"

namespace {

class TerrainEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        m_pTerrain = LevelTestMaps::MakeGrassTerrain(128, 128, 4);
        ASSERT_NE(m_pTerrain, nullptr);
    }
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    KTerrain* m_pTerrain = nullptr;

    // The walkable grid (32 x 32 cells of 4 units, one per tile here) all 0.
    void EmptyWalkableGrid() {
        m_pTerrain->m_vecWalkableGrid.Resize(32 * 32);
        std::memset(m_pTerrain->m_vecWalkableGrid.GetData(), 0, 32 * 32);
    }
    // Walkable block 0 alone marked dirty, then the overlay drawn.
    void RedrawWalkableBlockZero() {
        KViewport viewport;
        m_pTerrain->m_vecWalkableDirtyBlock.Resize(0);
        m_pTerrain->UpdateWalkableSectionVB(0, KTerrain::OVERLAY_WALKABLE);
        m_pTerrain->m_bWalkableOverlayDirty = 1;
        m_pTerrain->DrawWalkableSector(&viewport);
    }
    // The summed area of a triangle list in the x-y plane.
    static float TriangleListArea(const KVector<SOverlayVertex>& list) {
        float area = 0.0f;
        for (int32_t i = 0; i + 2 < list.Count(); i += 3) {
            const SOverlayVertex &a = list[i], &b = list[i + 1], &c = list[i + 2];
            area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }
        return area;
    }
};

// Restores the editor switch when a test ends.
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
    // The strip is drawn over everything: depth testing off around it, and on again after.
    std::vector<std::string> depthAndLine;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls)
        if (call.name == "Draw3DLine" || call.name == "SetZEnable")
            depthAndLine.push_back(call.name == "Draw3DLine" ? "line" : "depth " + std::to_string(int(call.args[0])));
    const auto line = std::find(depthAndLine.begin(), depthAndLine.end(), "line");
    ASSERT_NE(line, depthAndLine.begin());
    ASSERT_NE(line + 1, depthAndLine.end());
    EXPECT_EQ(*(line - 1), "depth 0");
    EXPECT_EQ(*(line + 1), "depth 1");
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
    // The last tile is a tile like any other; the one after it is not.
    const int32_t last = m_pTerrain->m_nMaxGridIndex;
    EXPECT_EQ(m_pTerrain->AddFenceGrid(last), 0);
    EXPECT_EQ(m_pTerrain->AddFenceGrid(last), 1);
    EXPECT_EQ(m_pTerrain->AddFenceGrid(last + 1), 0);
    EXPECT_EQ(m_pTerrain->AddFenceGrid(last + 1), 0);
    EXPECT_EQ(m_pTerrain->m_vecFenceGrid.Count(), 2);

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

TEST_F(TerrainEditorTest, FaceCornerNumbersPositionsAndVertexCopies) {
    // 128 x 128 units of 4-unit tiles: 32 tiles a row, 4 x 4 tiles a section.
    struct Case {
        int32_t face;
        uint8_t diagonal;
        int32_t numbers[3];
    };
    for (const Case& c : {Case{0, 0, {2, 3, 0}}, Case{1, 0, {0, 1, 2}}, Case{5, 0, {8, 9, 10}},
                          Case{4, 1, {10, 11, 9}}, Case{5, 1, {8, 9, 11}}}) {
        m_pTerrain->GetGridByGlobalIndex(c.face / 2)->byDiagonal = c.diagonal;
        int32_t numbers[3] = {-1, -1, -1};
        ASSERT_EQ(m_pTerrain->GetGVertexDataSetFromGFace(c.face, numbers), 1) << c.face;
        EXPECT_EQ(std::vector<int32_t>(numbers, numbers + 3), std::vector<int32_t>(c.numbers, c.numbers + 3))
            << "face " << c.face << " diagonal " << int(c.diagonal);
        m_pTerrain->GetGridByGlobalIndex(c.face / 2)->byDiagonal = 0;
    }
    int32_t numbers[3];
    EXPECT_EQ(m_pTerrain->GetGVertexDataSetFromGFace(-1, numbers), 0);
    EXPECT_EQ(m_pTerrain->GetGVertexDataSetFromGFace(2 * 32 * 32, numbers), 0);

    // Positions from the sections: face 0 in section (0, 0), face 10 (tile 5)
    // in section (1, 0), face 65 (tile 32, second face) one tile row up.
    struct PositionCase {
        int32_t face;
        KVector3 p[3];
    };
    for (const PositionCase& c :
         {PositionCase{0, {{-64, -64, 0}, {-60, -64, 0}, {-60, -60, 0}}},
          PositionCase{10, {{-44, -64, 0}, {-40, -64, 0}, {-40, -60, 0}}},
          PositionCase{65, {{-60, -56, 0}, {-64, -56, 0}, {-64, -60, 0}}}}) {
        KVector3 p[3];
        ASSERT_EQ(m_pTerrain->GetVertexFromGFace(c.face, p), 1) << c.face;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p[k].x, c.p[k].x) << "face " << c.face << " corner " << k;
            EXPECT_EQ(p[k].y, c.p[k].y) << "face " << c.face << " corner " << k;
        }
    }
    KVector3 p[3];
    EXPECT_EQ(m_pTerrain->GetVertexFromGFace(2 * 32 * 32, p), 0);

    // Vertex copies (33 vertices a row): inside a section one, on a border
    // two, at a section corner four, the map's last vertex one (column 8
    // becomes 7 with local column 4).
    struct CopyCase {
        int32_t vertex;
        std::vector<std::vector<int32_t>> copies;  // column, row, local index
    };
    for (const CopyCase& c : {CopyCase{0, {{0, 0, 0}}}, CopyCase{4, {{1, 0, 0}, {0, 0, 4}}},
                              CopyCase{4 * 33 + 4, {{1, 1, 0}, {0, 1, 4}, {1, 0, 20}, {0, 0, 24}}},
                              CopyCase{32 * 33 + 32, {{7, 7, 24}}}, CopyCase{-1, {}}, CopyCase{33 * 33, {}}}) {
        KVector<KTerrain::SLocalVertex> out;
        EXPECT_EQ(m_pTerrain->GetLocalVertexIndex(c.vertex, out), int(c.copies.size())) << c.vertex;
        std::vector<std::vector<int32_t>> got;
        for (const KTerrain::SLocalVertex& v : out) got.push_back({v.nColumn, v.nRow, v.nIndex});
        EXPECT_EQ(got, c.copies) << "vertex " << c.vertex;
    }
}

TEST_F(TerrainEditorTest, RangeBoxClipsTheTerrainUnderIt) {
    // A box over no face: -1, nothing collected.
    KTerrain::SEditorBox away;
    away.vMin = KVector3{1000, 1000, 0};
    away.vMax = KVector3{1010, 1010, 5};
    KVector<SOverlayVertex> out;
    EXPECT_EQ(m_pTerrain->GetTriangleListByIntersectBoundingBox_WorldVer(away, KRotation{}, out), -1);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_EQ(m_pTerrain->m_vecFenceGrid.Count(), 0);

    struct Case {
        const char* what;
        KVector3 vMin, vMax;
        int32_t yaw;
        float area;
        std::vector<int32_t> selected;  // tiles wholly inside, sorted
    };
    for (const Case& c : {
             Case{"two by two tiles on the tile lines", {-64, -64, 0}, {-56, -56, 3}, 0, 64.0f, {0, 1, 32, 33}},
             Case{"one and a half tiles: only the whole one", {-64, -64, 0}, {-58, -58, 3}, 0, 36.0f, {0}},
             Case{"turned a quarter over the map's corner", {-65, -65, 0}, {-55, -55, 3}, 16384, 81.0f, {0, 1, 32, 33}},
             // A tile counts once one of its faces lies wholly inside: of the
             // four around the centre, the two whose inner face stays clear of
             // the diamond's sides.
             Case{"turned an eighth in the middle", {-4, -4, 0}, {4, 4, 3}, 8192, 64.0f, {496, 527}},
         }) {
        m_pTerrain->ClearSelectGrid(1);
        out.Resize(0);
        KTerrain::SEditorBox box;
        box.vMin = c.vMin;
        box.vMax = c.vMax;
        const int count = m_pTerrain->GetTriangleListByIntersectBoundingBox_WorldVer(box, KRotation{0, 0, c.yaw}, out);
        ASSERT_GT(count, 0) << c.what;
        EXPECT_EQ(count, out.Count()) << c.what;
        EXPECT_EQ(count % 3, 0) << c.what;
        EXPECT_NEAR(TriangleListArea(out), c.area, 0.05f) << c.what;
        std::vector<int32_t> selected(m_pTerrain->m_vecSelectGrid.begin(), m_pTerrain->m_vecSelectGrid.end());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.selected) << c.what;
        // Every selected tile is also a fence tile; the lift and the box's texture frame.
        for (int32_t tile : selected)
            EXPECT_NE(std::find(m_pTerrain->m_vecFenceGrid.begin(), m_pTerrain->m_vecFenceGrid.end(), tile),
                      m_pTerrain->m_vecFenceGrid.end())
                << c.what;
        for (const SOverlayVertex& v : out) {
            EXPECT_FLOAT_EQ(v.z, 1.01f) << c.what;
            EXPECT_GE(v.u, -1e-4f) << c.what;
            EXPECT_LE(v.u, 1.0001f) << c.what;
            EXPECT_GE(v.v, -1e-4f) << c.what;
            EXPECT_LE(v.v, 1.0001f) << c.what;
        }
    }
    // Unturned, the texture frame follows the box's corners.
    m_pTerrain->ClearSelectGrid(1);
    out.Resize(0);
    KTerrain::SEditorBox box;
    box.vMin = KVector3{-64, -64, 0};
    box.vMax = KVector3{-56, -56, 3};
    m_pTerrain->GetTriangleListByIntersectBoundingBox_WorldVer(box, KRotation{}, out);
    for (const SOverlayVertex& v : out) {
        EXPECT_FLOAT_EQ(v.u, (v.x + 64.0f) / 8.0f);
        EXPECT_FLOAT_EQ(v.v, (v.y + 64.0f) / 8.0f);
    }
    // The selected tiles' triangles and their bounds.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    EXPECT_EQ(m_pTerrain->GetSelectGridRange(minX, minY, maxX, maxY), 1);
    EXPECT_EQ(m_pTerrain->m_vecSelectGridVertex.Count(), 4 * 6);
    EXPECT_EQ(std::vector<float>({minX, minY, maxX, maxY}), std::vector<float>({-64, -64, -56, -56}));
    m_pTerrain->ClearSelectGrid(1);
    EXPECT_EQ(m_pTerrain->m_vecClipTriangle.Count(), 0);
    EXPECT_EQ(m_pTerrain->m_vecSelectGridVertex.Count(), 0);
    EXPECT_EQ(m_pTerrain->m_vecSelectGrid.Count(), 0);
    // Without a selection the bounds stay as preset.
    EXPECT_EQ(m_pTerrain->GetSelectGridRange(minX, minY, maxX, maxY), 0);
    EXPECT_EQ(std::vector<float>({minX, minY, maxX, maxY}), std::vector<float>({-64, -64, -56, -56}));
}

TEST_F(TerrainEditorTest, WalkableOverlayMergesCoplanarCellsOfARow) {
    // Cells 0-3 of row 0 in a line, 5 alone, 31 (row 0's last) and 32 (row
    // 1's first) not joined across the row end.
    struct Case {
        const char* what;
        float bump;  // height of the vertex at (-56, -64)
        int32_t vertices;
    };
    for (const Case& c : {Case{"flat", 0.0f, 4 * 6}, Case{"a bump splits the run", 3.0f, 7 * 6}}) {
        ASSERT_EQ(m_pTerrain->InitSections(KBasicString(u"Grass")), 0);
        KTerrainSection* section = m_pTerrain->GetSection(0, 0);
        KVector<float> heights;
        heights.Resize(section->m_vecVertex.Count());
        for (float& h : heights) h = 0.0f;
        heights[2] = c.bump;
        ASSERT_EQ(section->SetHeightField(heights), 1);
        EmptyWalkableGrid();
        for (int32_t cell : {0, 1, 2, 3, 5, 31, 32}) m_pTerrain->m_vecWalkableGrid[cell] = 2;
        SceneTestRenderer renderer;
        RedrawWalkableBlockZero();
        ASSERT_EQ(renderer.Count("SetTerrainWalkableStream"), 1u) << c.what;
        EXPECT_EQ(renderer.Last("SetTerrainWalkableStream").args[1], double(c.vertices)) << c.what;
        EXPECT_EQ(renderer.Count("RenderTerrainWalkable"), 1u) << c.what;
        EXPECT_EQ(m_pTerrain->m_bWalkableOverlayDirty, 0) << c.what;
        if (c.bump == 0.0f) {
            // The merged quad spans the four cells, 0.2 above the ground.
            const SOverlayVertex& far = renderer.m_vecLastWalkableStream[1];
            EXPECT_EQ(far.x, -48.0f);
            EXPECT_FLOAT_EQ(far.z, 0.2f);
        }
    }

    // A cell whose tile has the other diagonal: its corners start at corner 1.
    EmptyWalkableGrid();
    m_pTerrain->m_vecWalkableGrid[40] = 1;
    m_pTerrain->GetGridByGlobalIndex(40)->byDiagonal = 1;
    KVector3 corners[4];
    EXPECT_EQ(m_pTerrain->GetWalkUnableFaceInfo(40, corners), 1);
    EXPECT_EQ(corners[0].x, -32.0f);  // cell 40: column 8, row 1
    EXPECT_EQ(corners[0].y, -60.0f);
    SceneTestRenderer renderer;
    KViewport viewport;
    m_pTerrain->UpdateWalkableSectionVB(0, KTerrain::OVERLAY_WALKABLE);
    m_pTerrain->m_bWalkableOverlayDirty = 1;
    m_pTerrain->DrawWalkableSector(&viewport);
    ASSERT_EQ(renderer.m_vecLastWalkableStream.Count(), 6);
    EXPECT_EQ(renderer.m_vecLastWalkableStream[0].x, -28.0f);
    EXPECT_EQ(renderer.m_vecLastWalkableStream[0].y, -60.0f);
}

TEST_F(TerrainEditorTest, EditorPassDrawsSelectionCursorPointsAndIconsOnlyUnderTheSwitch) {
    EmptyWalkableGrid();
    m_pTerrain->m_vecSelectGrid.PushBack(0);
    m_pTerrain->m_vecSelectVertex.PushBack(4 * 33 + 4);  // a section corner: four copies
    m_pTerrain->m_vecMarkVertex.PushBack(-1);
    m_pTerrain->m_vecMarkVertex.PushBack(4);  // on a border: only its first copy
    m_pTerrain->m_vecMarkedGrid.PushBack(5);
    m_pTerrain->m_nCursorGrid = 7;
    m_pTerrain->m_bShowWalkUnableFace = 1;
    m_pTerrain->m_vecWalkUnableFace.PushBack(0);
    m_pTerrain->m_bShowSelectGrid = 1;
    ASSERT_EQ(m_pTerrain->GetSelectGridForSelectGrid(0), 0);  // a record with tile 0

    SceneTestRenderer renderer;
    KViewport viewport;
    m_pTerrain->Render(&viewport, nullptr, 0);
    for (const char* draw : {"RenderTerrainSector", "Draw3DPoint", "Draw3DIcon"})
        EXPECT_EQ(renderer.Count(draw), 0u) << draw << " in the client";

    ValueScope<int32_t> editor(g_bEditorMode, 1);
    m_pTerrain->Render(&viewport, nullptr, 0);
    // Selected tiles, marked tiles, the cursor tile, then the record: two triangles each.
    const std::vector<RecordingRenderInterface::Call> sectors = renderer.Calls("RenderTerrainSector");
    ASSERT_EQ(sectors.size(), 4u);
    for (const auto& call : sectors) EXPECT_EQ(call.args[0], 6.0);
    // Four copies of the selected vertex by section parity, then the marked one.
    std::vector<double> colours;
    for (const auto& call : renderer.Calls("Draw3DPoint")) colours.push_back(call.args[0]);
    EXPECT_EQ(colours, std::vector<double>({double(0x8888FFFFu), double(0xFF8888FFu), double(0xFF8888FFu),
                                            double(0x8888FFFFu), double(0x88FF88FFu)}));
    const RecordingRenderInterface::Call mark = renderer.Last("Draw3DPoint");
    EXPECT_FLOAT_EQ(float(mark.args[1]), 0.04f);
    EXPECT_EQ(std::vector<double>(mark.args.begin() + 3, mark.args.end()), std::vector<double>({-48.0, -64.0, 1.0}));
    // The non-walkable face icons: one of size 10 at each corner of cell 0.
    const std::vector<RecordingRenderInterface::Call> icons = renderer.Calls("Draw3DIcon");
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[2].args, std::vector<double>({-60.0, -60.0, double(0.2f), 10.0}));
}

TEST_F(TerrainEditorTest, CreatingAndLoadingPrepareOverlaysOnlyForTheEditor) {
    for (int32_t editorMode : {0, 1}) {
        ValueScope<int32_t> editor(g_bEditorMode, editorMode);
        m_pTerrain->m_vecEditorLine.Resize(0);
        m_pTerrain->m_vecWalkableDirtyBlock.Resize(0);
        m_pTerrain->m_vecSafeGridDirtyBlock.Resize(0);
        m_pTerrain->m_bWalkableOverlayDirty = 0;
        m_pTerrain->m_bSafeGridOverlayDirty = 0;
        // 1024 x 1024: 65,536 walkable cells, four overlay blocks; nine
        // border lines each way.
        ASSERT_EQ(m_pTerrain->CreateTerrainData(nullptr, 16, 1024, 1024, KBasicString(u"Grass")), 0);
        EXPECT_EQ(m_pTerrain->m_vecEditorLine.Count(), editorMode ? 2 * 2 * 9 : 0);
        EXPECT_EQ(m_pTerrain->m_vecWalkableDirtyBlock.Count(), 0);
        m_pTerrain->EditorTerrainReady(true);  // the end of a load
        EXPECT_EQ(m_pTerrain->m_vecWalkableDirtyBlock.Count(), editorMode ? 4 : 0);
        EXPECT_EQ(m_pTerrain->m_bWalkableOverlayDirty, editorMode);
        m_pTerrain->m_vecSafeGrid[70000 % 65536] = 1;  // block 0
        m_pTerrain->m_vecSafeGrid[40000] = 1;          // block 2
        m_pTerrain->EditorSafeGridReady();
        EXPECT_EQ(m_pTerrain->m_vecSafeGridDirtyBlock.Count(), editorMode ? 2 : 0);
        EXPECT_EQ(m_pTerrain->m_bSafeGridOverlayDirty, editorMode);
    }
}

TEST_F(TerrainEditorTest, WalkableOverlayShowsWalkableCellsAndSingleAttributeBits) {
    // Walk levels 1 and 2 and a byte that is one attribute bit get a quad;
    // an unwalkable cell, a level with an attribute bit and two bits do not.
    struct Case {
        uint8_t byte;
        int32_t vertices;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 6}, Case{2, 6}, Case{3, 0}, Case{16, 6}, Case{32, 6}, Case{64, 6},
                          Case{128, 6}, Case{17, 0}, Case{48, 0}, Case{0x22, 0}}) {
        EmptyWalkableGrid();
        m_pTerrain->m_vecWalkableGrid[10] = c.byte;
        SceneTestRenderer renderer;
        RedrawWalkableBlockZero();
        ASSERT_EQ(renderer.Count("SetTerrainWalkableStream"), 1u) << int(c.byte);
        EXPECT_EQ(renderer.Last("SetTerrainWalkableStream").args[1], double(c.vertices)) << int(c.byte);
    }
}

TEST_F(TerrainEditorTest, OverlaysRebuildDirtyBlocksFromTheEndAndAlwaysDraw) {
    // Two neighbouring safe cells in one plane stay two quads (the safe grid
    // is never merged); block 1 lies past this small grid and gets an empty stream.
    EmptyWalkableGrid();
    m_pTerrain->m_vecSafeGrid.Resize(32 * 32);
    std::memset(m_pTerrain->m_vecSafeGrid.GetData(), 0, 32 * 32);
    m_pTerrain->m_vecSafeGrid[0] = 1;
    m_pTerrain->m_vecSafeGrid[1] = 3;
    m_pTerrain->m_vecSafeGridDirtyBlock.Resize(0);
    m_pTerrain->UpdateWalkableSectionVB(0, KTerrain::OVERLAY_SAFEGRID);
    m_pTerrain->UpdateWalkableSectionVB(16384, KTerrain::OVERLAY_SAFEGRID);

    SceneTestRenderer renderer;
    KViewport viewport;
    // Not marked dirty: the blocks wait, the streams are drawn as they are.
    m_pTerrain->m_bSafeGridOverlayDirty = 0;
    m_pTerrain->DrawSafeGrid(&viewport);
    EXPECT_EQ(renderer.Count("SetTerrainSafeGridStream"), 0u);
    EXPECT_EQ(renderer.Count("RenderTerrainSafeGrid"), 1u);
    EXPECT_EQ(m_pTerrain->m_vecSafeGridDirtyBlock.Count(), 2);

    m_pTerrain->m_bSafeGridOverlayDirty = 1;
    m_pTerrain->DrawSafeGrid(&viewport);
    const std::vector<RecordingRenderInterface::Call> streams = renderer.Calls("SetTerrainSafeGridStream");
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].args, std::vector<double>({1.0, 0.0}));   // the last block first
    EXPECT_EQ(streams[1].args, std::vector<double>({0.0, 12.0}));  // two quads, not one
    EXPECT_EQ(renderer.Count("RenderTerrainSafeGrid"), 2u);
    EXPECT_EQ(m_pTerrain->m_vecSafeGridDirtyBlock.Count(), 0);
    EXPECT_EQ(m_pTerrain->m_bSafeGridOverlayDirty, 0);

    // The walkable overlay the same way: drawn again with nothing to rebuild.
    m_pTerrain->m_vecWalkableGrid[0] = 2;
    m_pTerrain->m_vecWalkableDirtyBlock.Resize(0);
    m_pTerrain->UpdateWalkableSectionVB(0, KTerrain::OVERLAY_WALKABLE);
    m_pTerrain->m_bWalkableOverlayDirty = 1;
    m_pTerrain->DrawWalkableSector(&viewport);
    m_pTerrain->DrawWalkableSector(&viewport);
    EXPECT_EQ(renderer.Count("SetTerrainWalkableStream"), 1u);
    EXPECT_EQ(renderer.Count("RenderTerrainWalkable"), 2u);
}

TEST_F(TerrainEditorTest, OverlayFailuresNameTheOperationAndInitClearsTheCursor) {
    // A renderer whose overlay streams fail.
    struct FailingStreams : SceneTestRenderer {
        void SetTerrainWalkableStream(const KVector<SOverlayVertex>&, int32_t) override { throw u"walkable stream"; }
        void SetTerrainSafeGridStream(const KVector<SOverlayVertex>&, int32_t) override { throw u"safe-grid stream"; }
    };
    EmptyWalkableGrid();
    m_pTerrain->m_vecSafeGrid.Resize(32 * 32);
    struct Case {
        const char16_t* name;
        void (KTerrain::*draw)(KViewport*);
        int32_t grid;
    };
    for (const Case& c : {Case{u"KTerrain::DrawWalkableSector", &KTerrain::DrawWalkableSector, KTerrain::OVERLAY_WALKABLE},
                          Case{u"KTerrain::DrawSafeGrid", &KTerrain::DrawSafeGrid, KTerrain::OVERLAY_SAFEGRID}}) {
        ResetExceptionHistory();
        FailingStreams renderer;
        KViewport viewport;
        m_pTerrain->UpdateWalkableSectionVB(0, c.grid);
        m_pTerrain->m_bWalkableOverlayDirty = m_pTerrain->m_bSafeGridOverlayDirty = 1;
        KTerrain* terrain = m_pTerrain;
        EXPECT_THROW((terrain->*c.draw)(&viewport), const char16_t*);
        EXPECT_NE(GetExceptionHistory().find(c.name), std::u16string::npos);
    }
    ResetExceptionHistory();

    m_pTerrain->m_nCursorGrid = 12;
    m_pTerrain->Init();
    EXPECT_EQ(m_pTerrain->m_nCursorGrid, -1);
}

}  // namespace
