// Walkability of the terrain: cell tests, the nearest walkable cell, line
// tests, the farthest walkable point, furniture cells, the rough grid, the
// path finder and the grid files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "TerrainWriter.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "scene/KPathFinder.h"
#include "scene/KTerrain.h"

namespace {

// A terrain of W x H units with its grids only (no sections): every
// walkable cell level 2 unless a test writes otherwise.
class TerrainWalkTest : public ::testing::Test {
protected:
    void Make(int32_t width, int32_t height, uint8_t fill = 2) {
        m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        ASSERT_NE(m_pTerrain, nullptr);
        ASSERT_EQ(m_pTerrain->SetTerrainSize(width, height, std::min(16, std::min(width, height) / 8)), 0);
        const int32_t n = (width / 4) * (height / 4);
        m_pTerrain->m_vecWalkableGrid.Resize(n);
        m_pTerrain->m_vecSafeGrid.Resize(n);
        for (int32_t i = 0; i < n; ++i) {
            m_pTerrain->m_vecWalkableGrid[i] = fill;
            m_pTerrain->m_vecSafeGrid[i] = 0;
        }
    }
    int32_t Columns() const { return m_pTerrain->m_nTerrainWidth / 4; }
    uint8_t& Cell(int32_t column, int32_t row) { return m_pTerrain->m_vecWalkableGrid[row * Columns() + column]; }
    uint8_t& Safe(int32_t column, int32_t row) { return m_pTerrain->m_vecSafeGrid[row * Columns() + column]; }
    // The centre of a walkable cell.
    KVector3 Centre(int32_t column, int32_t row, float z = 0.0f) const {
        return m_pTerrain->GetWalkableGridPos(row * Columns() + column, z);
    }
    // Every cell of the grid blocked (level 0).
    void BlockAll() {
        for (uint8_t& c : m_pTerrain->m_vecWalkableGrid) c = 0;
    }

    KObjectSystemScope m_Objects{true};
    KTerrain* m_pTerrain = nullptr;
};

TEST_F(TerrainWalkTest, CellIndicesAndCentresFollowTheGrids) {
    Make(256, 128);
    // Column = trunc(x + W/2) >> 2: -128 is column 0, -127.5 still column 0.
    EXPECT_EQ(m_pTerrain->GetWalkableGridIndex(KVector3(-128.0f, -64.0f, 0)), 0);
    EXPECT_EQ(m_pTerrain->GetWalkableGridIndex(KVector3(-127.5f, -64.0f, 0)), 0);
    EXPECT_EQ(m_pTerrain->GetWalkableGridIndex(KVector3(-120.0f, -60.0f, 0)), 64 + 2);
    EXPECT_EQ(m_pTerrain->GetRoughGridIndex(KVector3(-100.0f, -40.0f, 0)), 1 * 16 + 1);
    EXPECT_EQ(m_pTerrain->GetGridIndex(KVector3(-100.0f, -40.0f, 0)), 1 * 16 + 1);
    EXPECT_EQ(KTerrain::GetGridIndexByFace(7), 3);
    const KVector3 centre = m_pTerrain->GetWalkableGridPos(64 + 2, 5.0f);
    EXPECT_EQ(centre, KVector3(-118.0f, -58.0f, 5.0f));
    EXPECT_EQ(m_pTerrain->GetRoughGridPos(17, 0.0f), KVector3(-104.0f, -40.0f, 0.0f));
}

TEST_F(TerrainWalkTest, TheWalkTestWeighsLevelAndAttributeBits) {
    Make(64, 64);
    struct Case {
        uint8_t cell, level;
        uint32_t mask;
        int expected;
    };
    const Case cases[] = {
        {0x12, 2, 0x10, 1}, {0x12, 2, 0x20, 0}, {0x02, 2, 0x00, 1}, {0x02, 2, 0xF0, 1},
        {0x01, 2, 0x10, 0}, {0x01, 1, 0x00, 1}, {0x00, 0, 0x00, 1}, {0x31, 1, 0x20, 1},
        {0x40, 0, 0x0F, 0},  // the low bits of the mask never count
    };
    for (const Case& c : cases) {
        Cell(3, 3) = c.cell;
        EXPECT_EQ(m_pTerrain->CheckWalkableGrid(3 * 16 + 3, c.level, c.mask), c.expected)
            << std::hex << int(c.cell) << " level " << int(c.level) << " mask " << c.mask;
    }
    EXPECT_EQ(m_pTerrain->CheckWalkableGrid(-1, 0, 0), 0);
    EXPECT_EQ(m_pTerrain->CheckWalkableGrid(256, 0, 0), 0);
    m_pTerrain->GenerateRoughTerrainWalkableGrid();
    KLogCapture log;
    EXPECT_EQ(m_pTerrain->CheckRoughWalkableGrid(16, 0, 0), 0);
    EXPECT_TRUE(log.Contains(u"nRoughWalkableGridID = 16 invalid!"));
}

TEST_F(TerrainWalkTest, PointQueriesOffTheGridAreNotWalkableAndLogged) {
    Make(64, 64);
    Cell(0, 0) = 0x21;
    EXPECT_EQ(m_pTerrain->CheckWalkable(Centre(0, 0)), 1);
    EXPECT_EQ(m_pTerrain->GetWalkableGridAttr(Centre(0, 0)), 0x21);
    KLogCapture log;
    EXPECT_EQ(m_pTerrain->CheckWalkable(KVector3(0.0f, 5000.0f, 0.0f)), 0);
    EXPECT_EQ(m_pTerrain->GetWalkableGridAttr(KVector3(0.0f, -5000.0f, 0.0f)), 0);
    EXPECT_EQ(log.Count(u"nWalkUnableGridID"), 2u);
    // No safe grid: nothing is safe; off it: 0.
    m_pTerrain->m_vecSafeGrid.Resize(0);
    EXPECT_EQ(m_pTerrain->CheckSafeGrid(Centre(1, 1)), 0);
}

TEST_F(TerrainWalkTest, TheNearestCellIsSearchedRingByRingInOrder) {
    Make(128, 128);
    BlockAll();
    const KVector3 start = Centre(10, 10, 7.0f);
    EXPECT_EQ(m_pTerrain->GetNearestWalkablePos(*const_cast<KVector3*>(&start), 1, 0), 0);

    // Ring 2: a cell of the middle rows at the right and one of the row
    // after; the middle row comes first.
    Cell(12, 11) = 2;
    Cell(9, 12) = 2;
    KVector3 p = Centre(10, 10, 7.0f);
    ASSERT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 1);
    EXPECT_EQ(p, Centre(12, 11, 32768.0f));
    // Row before beats the middle rows.
    Cell(12, 8) = 2;
    p = Centre(10, 10);
    ASSERT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 1);
    EXPECT_EQ(p, Centre(12, 8, 32768.0f));
    // Ring 1 beats ring 2.
    Cell(11, 11) = 2;
    p = Centre(10, 10);
    ASSERT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 1);
    EXPECT_EQ(p, Centre(11, 11, 32768.0f));
    // Its own cell passing: untouched, z included.
    Cell(10, 10) = 2;
    p = KVector3(-23.5f, -22.25f, 9.0f);
    ASSERT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 1);
    EXPECT_EQ(p, KVector3(-23.5f, -22.25f, 9.0f));
    // Nine rings away: not found, unchanged.
    BlockAll();
    Cell(19, 10) = 2;
    p = Centre(10, 10, 3.0f);
    EXPECT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 0);
    EXPECT_EQ(p, Centre(10, 10, 3.0f));
}

TEST_F(TerrainWalkTest, TheRingSearchNeverWrapsARowNorTakesCellZero) {
    Make(128, 128);
    BlockAll();
    // The last cell of the previous row is index-adjacent to column 0.
    Cell(31, 9) = 2;
    KVector3 p = Centre(0, 10);
    EXPECT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 0);
    // Cell 0 alone in reach is never taken.
    BlockAll();
    Cell(0, 0) = 2;
    p = Centre(1, 1);
    EXPECT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 0);
    Cell(1, 0) = 2;
    ASSERT_EQ(m_pTerrain->GetNearestWalkablePos(p, 1, 0), 1);
    EXPECT_EQ(p, Centre(1, 0, 32768.0f));
}

TEST_F(TerrainWalkTest, LineTestsFindForbiddenCellsOnTheirWay) {
    Make(128, 128);
    // One cell: that cell only.
    Cell(5, 5) = 0;
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(6, 6), Centre(6, 6) + KVector3(1, 1, 0), 1, 0), 0);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(5, 5), Centre(5, 5) + KVector3(1, 1, 0), 1, 0), 1);
    // Same row: both ends and everything between.
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(1, 5), Centre(9, 5), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(9, 5), Centre(5, 5), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(6, 5), Centre(9, 5), 1, 0), 0);
    // Same column.
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(5, 9), Centre(5, 0), 1, 0), 1);
    // A diagonal through the blocked cell, in both directions, and a
    // shallow and a steep line past it.
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(2, 2), Centre(8, 8), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(8, 8), Centre(2, 2), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(2, 3), Centre(12, 4), 1, 0), 0);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(3, 2), Centre(4, 12), 1, 0), 0);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(1, 4), Centre(11, 6), 1, 0), 1);  // crosses (5, 5)
    // Off the map is forbidden.
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(20, 20), KVector3(90.0f, 30.0f, 0.0f), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(20, 20), KVector3(-20.0f, 500.0f, 0.0f), 1, 0), 1);
}

TEST_F(TerrainWalkTest, APawnOutsideEverySafeAreaMayNotEnterOne) {
    Make(128, 128);
    Safe(10, 5) = 1;
    Safe(11, 5) = 1;
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(2, 5), Centre(10, 5), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(11, 5), Centre(2, 5), 1, 0), 0);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(4, 1), Centre(14, 9), 1, 0), 1);
    // The farthest point stops in front of the safe area.
    const KVector3 far = m_pTerrain->GetFarestWalkablePosOnLine(Centre(2, 5), Centre(11, 5), 1, 0, 0);
    EXPECT_EQ(far, KVector3(9 * 4 - 64.0f, Centre(11, 5).y, 0.0f));
    // From inside, the whole line passes.
    const KVector3 inside = m_pTerrain->GetFarestWalkablePosOnLine(Centre(10, 5), Centre(2, 5), 1, 0, 0);
    EXPECT_EQ(inside, KVector3(2 * 4 - 64.0f, Centre(2, 5).y, 0.0f));
}

TEST_F(TerrainWalkTest, TheFarthestPointWalksBackFromTheEnd) {
    Make(128, 128);
    // A passable end cell: a point in it.
    KVector3 r = m_pTerrain->GetFarestWalkablePosOnLine(Centre(1, 1), Centre(9, 6), 1, 0, 0);
    EXPECT_EQ(r, Centre(9, 6, 0.0f));
    // A wall across the row: the first passable column before it.
    for (int row = 0; row < 32; ++row) Cell(6, row) = 0;
    r = m_pTerrain->GetFarestWalkablePosOnLine(Centre(1, 4), Centre(12, 4), 1, 0, 0);
    EXPECT_EQ(r, KVector3(12 * 4 - 64.0f, Centre(12, 4).y, 0.0f));  // the end cell passes
    Cell(12, 4) = 0;
    Cell(11, 4) = 0;
    r = m_pTerrain->GetFarestWalkablePosOnLine(Centre(1, 4), Centre(12, 4), 1, 0, 0);
    EXPECT_EQ(r, KVector3(10 * 4 - 64.0f, Centre(12, 4).y, 0.0f));
    // Nothing passes: the start with z = 0.
    BlockAll();
    const KVector3 start(-40.5f, -30.25f, 12.0f);
    r = m_pTerrain->GetFarestWalkablePosOnLine(start, Centre(20, 15), 1, 0, 0);
    EXPECT_EQ(r, KVector3(start.x, start.y, 0.0f));
    r = m_pTerrain->GetFarestWalkablePosOnLine(start, KVector3(1.0e9f, 3.0e8f, 0.0f), 1, 0, 0);  // far off the map
    EXPECT_EQ(r, KVector3(start.x, start.y, 0.0f));
    // A slanted line whose end is off the map comes back onto the map.
    for (uint8_t& c : m_pTerrain->m_vecWalkableGrid) c = 2;
    r = m_pTerrain->GetFarestWalkablePosOnLine(Centre(16, 16), KVector3(200.0f, 40.0f, 0.0f), 1, 0, 0);
    EXPECT_LT(r.x, 64.0f);
    EXPECT_GE(m_pTerrain->GetWalkableGridIndex(r), 0);
    // A steep line whose end lies above the map: the first cell test past
    // the grid logs its position once, and the walk comes back onto the map.
    {
        KLogCapture log;
        r = m_pTerrain->GetFarestWalkablePosOnLine(Centre(16, 16), KVector3(40.0f, 200.0f, 0.0f), 1, 0, 0);
        EXPECT_LT(r.y, 64.0f);
        EXPECT_EQ(log.Count(u"fx = 40.000000, fy = 200.000000, nGridID = "), 1u) << log.Dump();
        EXPECT_EQ(log.Count(u"nGridID"), 1u) << log.Dump();
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u);
    }
}

TEST_F(TerrainWalkTest, FurnitureBlocksCellsAndTheRoughGridSamples) {
    Make(128, 128);
    Cell(3, 3) = 0x22;
    m_pTerrain->SetWalkableAttr2(3 * 32 + 3, 0);
    m_pTerrain->SetWalkableAttr2(3 * 32 + 4, 0);
    m_pTerrain->SetWalkableAttr2(3 * 32 + 5, 1);  // kept
    m_pTerrain->SetWalkableAttr2(99999, 0);
    EXPECT_EQ(Cell(3, 3), 0x22);
    EXPECT_EQ(Cell(4, 3), 0x10);
    EXPECT_EQ(Cell(5, 3), 2);
    EXPECT_EQ(m_pTerrain->CheckWalkableGrid(3 * 32 + 4, 1, 0x10), 0);  // walk level 0
    m_pTerrain->ClearGuildTerriorWalkableGrid();
    EXPECT_EQ(Cell(4, 3), 2);

    Cell(2, 2) = 0x01;
    Cell(6, 2) = 0x00;
    Cell(1, 1) = 0x00;  // not a sample
    m_pTerrain->GenerateRoughTerrainWalkableGrid();
    ASSERT_EQ(m_pTerrain->m_vecRoughWalkableGrid.Count(), 64);
    EXPECT_EQ(m_pTerrain->m_vecRoughWalkableGrid[0], 0x01);
    EXPECT_EQ(m_pTerrain->m_vecRoughWalkableGrid[1], 0x00);
    EXPECT_EQ(m_pTerrain->m_vecRoughWalkableGrid[9], 0x02);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidRoughGrid(KVector3(-60, -60, 0), KVector3(60, -60, 0), 1, 0), 1);
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidRoughGrid(KVector3(-60, -40, 0), KVector3(60, 40, 0), 1, 0), 0);
}

TEST_F(TerrainWalkTest, RoughLineTestsOffTheGridAreForbiddenAndLogged) {
    Make(128, 128);
    m_pTerrain->GenerateRoughTerrainWalkableGrid();
    struct Case {
        KVector3 start, end;
        const char16_t* logged;  // the walk test's line for the index past the grid, or null
    };
    const Case cases[] = {
        // Straight down off the map: the lowest row of the column, -9, has index -72.
        {KVector3(-60, -60, 0), KVector3(-50, -200, 0), u"nRoughWalkableGridID = -72 invalid!"},
        // A slanted line down off the map: its first cell, (7, -9), has index -65.
        {KVector3(-60, -60, 0), KVector3(60, -200, 0), u"nRoughWalkableGridID = -65 invalid!"},
        // The top row toward the right: column 8 of row 7 is index 64, past the grid.
        {KVector3(-60, 60, 0), KVector3(200, 60, 0), u"nRoughWalkableGridID = 64 invalid!"},
        // The bottom row toward the right: column 8 of row 0 wraps to index 8, inside the grid.
        {KVector3(-60, -60, 0), KVector3(200, -60, 0), nullptr},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        EXPECT_EQ(m_pTerrain->CheckLineTouchForbidRoughGrid(c.start, c.end, 1, 0), 1);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1u) << log.Dump();
        } else {
            EXPECT_EQ(log.Count(u"invalid!"), 0u) << log.Dump();
        }
    }
}

TEST_F(TerrainWalkTest, WireFrameAndSectionFlagsReachEverySection) {
    Make(128, 128);
    m_pTerrain->SetWireFrame(0);
    EXPECT_EQ(m_pTerrain->m_bWireFrame, 1);
    EXPECT_EQ(m_pTerrain->m_Sections[17].m_bWireFrame, 1);
    m_pTerrain->SetAllSectionsDirty(0);
    EXPECT_EQ(m_pTerrain->m_Sections[63].m_bLightsDirty, 0);
    m_pTerrain->m_bShowBounding = 1;
    m_pTerrain->ShowBoundingMap();
    EXPECT_EQ(m_pTerrain->m_Sections[5].m_bShowBounding, 1);
    EXPECT_EQ(m_pTerrain->CreateTerrainData(nullptr, 16, 1000, 1024, KBasicString(u"Grass")), -1);
}

// ---- paths ------------------------------------------------------------------------

TEST_F(TerrainWalkTest, ACorridorGivesStartCentresAndTarget) {
    Make(128, 128);
    BlockAll();
    for (int c = 2; c <= 10; ++c) Cell(c, 7) = 2;
    const KVector3 start = Centre(2, 7) + KVector3(0.5f, 0.25f, 0);
    const KVector3 target = Centre(10, 7) + KVector3(-1.0f, 0.5f, 0);
    KVector<int32_t> path;
    ASSERT_EQ(m_pTerrain->GetPathNode(start, target, path, 1, 0), 1);
    ASSERT_EQ(path.Count(), 9);  // 8 steps + 1
    for (int k = 0; k < 9; ++k) EXPECT_EQ(path[k], 7 * 32 + 2 + k) << k;
    // The same cell: no path, the list untouched.
    EXPECT_EQ(m_pTerrain->GetPathNode(start, start + KVector3(1, 0, 0), path, 1, 0), 0);
    EXPECT_EQ(path.Count(), 9);
}

TEST_F(TerrainWalkTest, PathsGoAroundObstaclesButNotThroughCorners) {
    Make(128, 128);
    // A wall at column 8 with a gap at row 20.
    for (int r = 0; r < 32; ++r) Cell(8, r) = 0;
    Cell(8, 20) = 2;
    KVector<int32_t> path;
    ASSERT_EQ(m_pTerrain->GetPathNode(Centre(4, 4), Centre(12, 4), path, 1, 0), 1);
    bool throughGap = false;
    for (int32_t index : path) throughGap |= index == 20 * 32 + 8;
    EXPECT_TRUE(throughGap);
    for (int k = 1; k < path.Count(); ++k) {
        const int32_t a = path[k - 1], b = path[k];
        EXPECT_LE(std::abs(a % 32 - b % 32), 1);
        EXPECT_LE(std::abs(a / 32 - b / 32), 1);
        EXPECT_NE(m_pTerrain->m_vecWalkableGrid[b], 0);
    }
    // A diagonal gap between two blocked cells that touch at a corner.
    BlockAll();
    for (int c = 0; c < 32; ++c) {
        Cell(c, 10) = 2;
        Cell(c, 11) = 2;
    }
    // Rows 10 and 11 open; a wall across both with only corner contact.
    for (int c = 0; c < 32; ++c) Cell(c, 12) = 0;
    Cell(15, 10) = 0;
    Cell(16, 11) = 0;
    EXPECT_EQ(m_pTerrain->GetPathNode(Centre(2, 10), Centre(28, 10), path, 1, 0), 0);
}

TEST_F(TerrainWalkTest, PathRequestsAreRefusedCheaply) {
    Make(8192, 64);
    KVector<int32_t> path;
    // 4096 units apart along x: more than 1024 cells.
    EXPECT_EQ(m_pTerrain->GetPathNode(KVector3(-2100.0f, 0, 0), KVector3(2100.0f, 0, 0), path, 1, 0), 0);
    EXPECT_EQ(path.Count(), 0);
    // Ends off the map.
    EXPECT_EQ(m_pTerrain->GetPathNode(KVector3(0, 0, 0), KVector3(10.0f, 500.0f, 0), path, 1, 0), 0);
    EXPECT_EQ(m_pTerrain->GetPathNode(KVector3(-5000.0f, 0, 0), KVector3(0, 0, 0), path, 1, 0), 0);
    // A blocked target fails and is remembered: the same request fails
    // without a search even after the target opens; another one searches.
    const KVector3 a(-20.0f, 2.0f, 1.0f), b(20.0f, 2.0f, 1.0f);
    const int32_t target = m_pTerrain->GetWalkableGridIndex(b);
    m_pTerrain->m_vecWalkableGrid[target] = 0;
    EXPECT_EQ(m_pTerrain->GetPathNode(a, b, path, 1, 0), 0);
    m_pTerrain->m_vecWalkableGrid[target] = 2;
    EXPECT_EQ(m_pTerrain->GetPathNode(a, b, path, 1, 0), 0);
    EXPECT_EQ(m_pTerrain->GetPathNode(a, b + KVector3(0, 0, 1.0f), path, 1, 0), 1);
    // A target in a safe area while the start is not: no path.
    m_pTerrain->m_vecSafeGrid[target] = 1;
    EXPECT_EQ(m_pTerrain->GetPathNode(a + KVector3(0.5f, 0, 0), b, path, 1, 0), 0);
}

TEST_F(TerrainWalkTest, ThePathFinderKeepsItsStricterAttributeRule) {
    Make(128, 128);
    BlockAll();
    for (int c = 2; c <= 10; ++c) Cell(c, 7) = 2;
    Cell(6, 7) = 0x32;  // bits 0x10 and 0x20: the walk test passes with 0x10, the search does not
    EXPECT_EQ(m_pTerrain->CheckWalkableGrid(7 * 32 + 6, 1, 0x10), 1);
    KVector<int32_t> path;
    EXPECT_EQ(m_pTerrain->GetPathNode(Centre(2, 7), Centre(10, 7), path, 1, 0x10), 0);
    EXPECT_EQ(m_pTerrain->GetPathNode(Centre(2, 7) + KVector3(0.5f, 0, 0), Centre(10, 7), path, 1, 0x30), 1);
}

TEST_F(TerrainWalkTest, RoughPathsAreForLongDistancesOnly) {
    Make(1024, 1024);
    m_pTerrain->GenerateRoughTerrainWalkableGrid();
    KVector<int32_t> path;
    EXPECT_EQ(m_pTerrain->GetRoughPathNode(KVector3(-100, -100, 0), KVector3(150, 150, 0), path, 1, 0), 0);
    ASSERT_EQ(m_pTerrain->GetRoughPathNode(KVector3(-400, -100, 0), KVector3(400, -100, 0), path, 1, 0), 1);
    EXPECT_EQ(path[0], m_pTerrain->GetRoughGridIndex(KVector3(-400, -100, 0)));
    EXPECT_EQ(path[path.Count() - 1], m_pTerrain->GetRoughGridIndex(KVector3(400, -100, 0)));
    EXPECT_EQ(path.Count(), 51);  // 50 rough cells apart in a straight row
}

TEST_F(TerrainWalkTest, TheSearchRefusesEndsOffItsWindow) {
    Make(64, 64);
    SPathFinderData* data = m_pTerrain->GetPathFinder();
    ASSERT_NE(data, nullptr);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) data->m_Fine.Passable(x, y) = 1;
    EXPECT_EQ(FindPath(data, 0, 0, 12, 12, 4, 4), 1);
    EXPECT_EQ(data->m_Fine.m_nPathLength, 3);
    EXPECT_EQ(FindPath(data, 0, 0, 16, 0, 4, 4), 0);
    EXPECT_EQ(FindPath(data, -4, 0, 8, 0, 4, 4), 0);
    EXPECT_EQ(FindPath(data, 0, 0, 8, 0, 2000, 4), 0);
}

// The search written the plain way: cells addressed [x][y], every item
// swapped step by step through the heap, bounds tested per neighbour. The
// finder must give the same path (the same cells in the same order) or the
// same failure on any grid.
struct PlainPathSearch {
    int32_t w, h;
    std::vector<uint8_t> pass;  // [x * h + y]
    std::vector<int32_t> path;  // x, y per step

    int Search(int32_t sx, int32_t sy, int32_t tx, int32_t ty) {
        path.clear();
        if (!pass[size_t(tx * h + ty)]) return 0;
        const size_t n = size_t(w) * size_t(h);
        std::vector<int32_t> list(n, 0), px(n), py(n), g(n), f(n + 2), hc(n + 2), cx(n + 2), cy(n + 2), heap(n + 2),
            pos(n + 2), itemOf(n);
        auto at = [&](int32_t x, int32_t y) { return size_t(x * h + y); };
        auto swapAt = [&](int32_t a, int32_t b) {
            std::swap(heap[size_t(a)], heap[size_t(b)]);
            pos[size_t(heap[size_t(a)])] = a;
            pos[size_t(heap[size_t(b)])] = b;
        };
        g[at(sx, sy)] = 0;
        int32_t open = 1, items = 0;
        heap[1] = 1;
        pos[1] = 1;
        cx[1] = sx;
        cy[1] = sy;
        for (;;) {
            if (open == 0) return 0;
            const int32_t top = heap[1], qx = cx[size_t(top)], qy = cy[size_t(top)];
            list[at(qx, qy)] = 2;
            heap[1] = heap[size_t(open)];
            pos[size_t(heap[1])] = 1;
            --open;
            for (int32_t v = 1;;) {
                const int32_t u = v;
                auto F = [&](int32_t k) { return f[size_t(heap[size_t(k)])]; };
                if (2 * u + 1 <= open) {
                    if (F(u) >= F(2 * u)) v = 2 * u;
                    if (F(v) >= F(2 * u + 1)) v = 2 * u + 1;
                } else if (2 * u <= open) {
                    if (F(u) >= F(2 * u)) v = 2 * u;
                }
                if (u == v) break;
                swapAt(u, v);
            }
            for (int32_t y = qy - 1; y <= qy + 1; ++y)
                for (int32_t x = qx - 1; x <= qx + 1; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    if (list[at(x, y)] == 2 || !pass[at(x, y)]) continue;
                    const bool diagonal = x != qx && y != qy;
                    if (diagonal && (!pass[at(qx, y)] || !pass[at(x, qy)])) continue;
                    const int32_t cost = g[at(qx, qy)] + (diagonal ? 11 : 8);
                    if (list[at(x, y)] != 1) {
                        const int32_t id = ++items;
                        cx[size_t(id)] = x;
                        cy[size_t(id)] = y;
                        g[at(x, y)] = cost;
                        hc[size_t(id)] = 8 * (std::abs(x - tx) + std::abs(y - ty));
                        f[size_t(id)] = cost + hc[size_t(id)];
                        px[at(x, y)] = qx;
                        py[at(x, y)] = qy;
                        heap[size_t(++open)] = id;
                        pos[size_t(id)] = open;
                        itemOf[at(x, y)] = id;
                        for (int32_t m = open; m != 1 && f[size_t(heap[size_t(m)])] <= f[size_t(heap[size_t(m / 2)])];
                             m /= 2)
                            swapAt(m, m / 2);
                        list[at(x, y)] = 1;
                    } else if (cost < g[at(x, y)]) {
                        px[at(x, y)] = qx;
                        py[at(x, y)] = qy;
                        g[at(x, y)] = cost;
                        const int32_t id = itemOf[at(x, y)];
                        f[size_t(id)] = cost + hc[size_t(id)];
                        for (int32_t m = pos[size_t(id)];
                             m != 1 && f[size_t(heap[size_t(m)])] < f[size_t(heap[size_t(m / 2)])]; m /= 2)
                            swapAt(m, m / 2);
                    }
                }
            if (list[at(tx, ty)] == 1) break;
        }
        for (int32_t x = tx, y = ty; x != sx || y != sy;) {
            path.insert(path.begin(), {x, y});
            const int32_t nx = px[at(x, y)], ny = py[at(x, y)];
            x = nx;
            y = ny;
        }
        return 1;
    }
};

TEST_F(TerrainWalkTest, TheFinderTakesThePlainSearchsPathOnAnyGrid) {
    Make(64, 64);
    SPathFinderData* data = m_pTerrain->GetPathFinder();
    ASSERT_NE(data, nullptr);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Open fields (many equal-cost paths: the tie order shows), mazes and
    // nearly closed grids; windows from one row to tall and wide ones.
    const struct {
        int32_t w, h, blockedPercent;
    } grids[] = {{40, 30, 0}, {40, 30, 25}, {40, 30, 45}, {1, 20, 10}, {50, 3, 20}, {64, 64, 35}, {17, 64, 30}};
    int32_t found = 0, failed = 0;
    for (const auto& grid : grids) {
        for (int round = 0; round < 12; ++round) {
            PlainPathSearch plain{grid.w, grid.h, std::vector<uint8_t>(size_t(grid.w * grid.h)), {}};
            // The stride fitted to the window and the widest one.
            for (SPathSearch* search : {&data->m_Fine, &data->m_Rough})
                search->SetWindowWidth(round % 2 ? search->m_nSide : grid.w);
            for (int32_t x = 0; x < grid.w; ++x)
                for (int32_t y = 0; y < grid.h; ++y) {
                    const uint8_t open = int32_t(next() % 100) >= grid.blockedPercent ? 1 : 0;
                    plain.pass[size_t(x * grid.h + y)] = open;
                    data->m_Fine.Passable(x, y) = open;
                    data->m_Rough.Passable(x, y) = open;
                }
            for (int pair = 0; pair < 6; ++pair) {
                const int32_t sx = int32_t(next() % uint32_t(grid.w)), sy = int32_t(next() % uint32_t(grid.h));
                const int32_t tx = int32_t(next() % uint32_t(grid.w)), ty = int32_t(next() % uint32_t(grid.h));
                if (sx == tx && sy == ty) continue;
                SCOPED_TRACE(testing::Message() << grid.w << "x" << grid.h << " " << sx << "," << sy << " to " << tx
                                                << "," << ty);
                const int expected = plain.Search(sx, sy, tx, ty);
                expected ? ++found : ++failed;
                for (SPathSearch* search : {&data->m_Fine, &data->m_Rough}) {
                    ASSERT_EQ(search->Search(sx, sy, tx, ty, grid.w, grid.h), expected);
                    if (!expected) continue;
                    ASSERT_EQ(size_t(search->m_nPathLength) * 2, plain.path.size());
                    EXPECT_TRUE(std::equal(plain.path.begin(), plain.path.end(), search->m_pPathCells.get()));
                }
            }
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(found, 100);
    EXPECT_GT(failed, 10);
}

// The finder against the plain search on the sample map (its wall and the
// one-cell corridor) and on small grids made for the edge cases: no path, a
// blocked start or target, ends on the window's edges and corners.
TEST_F(TerrainWalkTest, TheFinderTakesThePlainSearchsPathOnTheSampleMapAndEdgeCases) {
    Make(64, 64);
    SPathFinderData* data = m_pTerrain->GetPathFinder();
    ASSERT_NE(data, nullptr);
    struct Case {
        int32_t sx, sy, tx, ty;
    };
    auto compare = [&](PlainPathSearch& plain, const std::vector<Case>& cases) -> int32_t {
        for (SPathSearch* search : {&data->m_Fine, &data->m_Rough}) {
            search->SetWindowWidth(plain.w);
            for (int32_t x = 0; x < plain.w; ++x)
                for (int32_t y = 0; y < plain.h; ++y) search->Passable(x, y) = plain.pass[size_t(x * plain.h + y)];
        }
        int32_t found = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << plain.w << "x" << plain.h << " " << c.sx << "," << c.sy << " to "
                                            << c.tx << "," << c.ty);
            const int expected = plain.Search(c.sx, c.sy, c.tx, c.ty);
            found += expected;
            for (SPathSearch* search : {&data->m_Fine, &data->m_Rough}) {
                const int got = search->Search(c.sx, c.sy, c.tx, c.ty, plain.w, plain.h);
                EXPECT_EQ(got, expected);
                if (!expected || got != expected) continue;
                EXPECT_EQ(size_t(search->m_nPathLength) * 2, plain.path.size());
                if (size_t(search->m_nPathLength) * 2 != plain.path.size()) continue;
                EXPECT_TRUE(std::equal(plain.path.begin(), plain.path.end(), search->m_pPathCells.get()));
            }
        }
        return found;
    };
    // The sample map: the detour round the wall and pairs all over it.
    const GameTreeWriter::Bytes sample = GameTreeWriter::SampleWalkableGrid();
    const int32_t side = 128;
    ASSERT_EQ(sample.size(), size_t(side * side));
    PlainPathSearch map{side, side, std::vector<uint8_t>(size_t(side * side)), {}};
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y) map.pass[size_t(x * side + y)] = sample[size_t(y * side + x)] ? 1 : 0;
    std::vector<Case> cases = {{90, 10, 110, 10}, {110, 10, 90, 10}, {0, 0, 127, 127}, {127, 0, 0, 127}};
    uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return int32_t((seed >> 8) % uint32_t(side));
    };
    while (cases.size() < 80) {
        const Case c{next(), next(), next(), next()};
        if (c.sx != c.tx || c.sy != c.ty) cases.push_back(c);
    }
    EXPECT_GT(compare(map, cases), 40);
    // 6 x 5, a wall across column 3 with a gap at row 4 (the corridor's
    // only way), the corner cell (5, 0) walled in.
    PlainPathSearch small{6, 5, std::vector<uint8_t>(30, 1), {}};
    auto block = [&](int32_t x, int32_t y) { small.pass[size_t(x * small.h + y)] = 0; };
    for (int32_t y = 0; y < 4; ++y) block(3, y);
    block(4, 0);
    block(4, 1);
    block(5, 1);
    EXPECT_EQ(compare(small, {{0, 0, 5, 4},
                              {5, 4, 0, 0},
                              {0, 4, 5, 2},
                              {2, 0, 4, 2},
                              {0, 0, 5, 0},    // walled in: no path
                              {5, 0, 0, 0},    // from the walled-in cell: no path
                              {0, 0, 3, 1},    // target blocked
                              {3, 1, 0, 0},    // start blocked: the search leaves it
                              {0, 0, 1, 0},
                              {5, 4, 5, 3}}),
              7);
    // One row and one column: the corridor and its ends.
    PlainPathSearch row{9, 1, std::vector<uint8_t>(9, 1), {}};
    EXPECT_EQ(compare(row, {{0, 0, 8, 0}, {8, 0, 0, 0}, {4, 0, 5, 0}}), 3);
    row.pass[4] = 0;
    EXPECT_EQ(compare(row, {{0, 0, 8, 0}, {8, 0, 0, 0}, {0, 0, 3, 0}}), 1);
    PlainPathSearch column{1, 7, std::vector<uint8_t>(7, 1), {}};
    EXPECT_EQ(compare(column, {{0, 0, 0, 6}, {0, 6, 0, 0}}), 2);
    // A window wider than the stride is refused.
    data->m_Fine.SetWindowWidth(6);
    EXPECT_EQ(data->m_Fine.Search(0, 0, 9, 0, 10, 1), 0);
}

// ---- grid files ------------------------------------------------------------------------

uint32_t WalkFileU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST_F(TerrainWalkTest, TheServerMapCarriesCellsAndClearanceWords) {
    ScratchGameTree tree("terrain-walk");
    Make(1024, 1024);
    // An even cell in the first row: count 0 toward -y. Row 10: columns 0
    // to 10 walkable, column 11 not: the even cell (0, 10) has 5 toward +x.
    for (int c = 0; c < 256; ++c) Cell(c, 10) = 2;
    Cell(11, 10) = 0;
    ASSERT_EQ(m_pTerrain->SaveWalkableServerData(KBasicString(u"S000R000"), 5003u), 0);
    const std::vector<uint8_t> bytes = tree.Read("ServerData/Walkable/S000R000-map.dat");
    ASSERT_EQ(bytes.size(), 24u + 65536u + 131072u);
    EXPECT_EQ(WalkFileU32(bytes, 0), 1024u);
    EXPECT_EQ(WalkFileU32(bytes, 4), 1024u);
    EXPECT_EQ(WalkFileU32(bytes, 8), 0u);
    EXPECT_EQ(WalkFileU32(bytes, 16), 65536u);
    EXPECT_EQ(WalkFileU32(bytes, 20), 5003u);
    EXPECT_EQ(bytes[24 + 11 + 10 * 256], 0);
    auto word = [&](int column, int row) {
        const size_t at = 24 + 65536 + size_t(row * 256 + column) * 2;
        return uint16_t(bytes[at] | bytes[at + 1] << 8);
    };
    EXPECT_EQ(word(0, 10), m_pTerrain->ComputeClearanceWord(10 * 256));
    EXPECT_EQ((word(0, 10) >> 4) & 0xF, 5);
    EXPECT_EQ(word(2, 0) & 0xF, 0);            // -y leaves the map at once
    EXPECT_EQ((word(2, 0) >> 8) & 0xF, 15);    // +y stops at 15
    EXPECT_EQ(word(11, 10), 0);                // not walkable
    // An odd cell looks along the diagonals: (1, 10) toward +x-y has ten
    // cells to row 0, toward -x-y one cell before the map's edge.
    EXPECT_EQ(m_pTerrain->ComputeClearanceWord(10 * 256 + 1) & 0xF, 5);
    EXPECT_EQ((m_pTerrain->ComputeClearanceWord(10 * 256 + 1) >> 12) & 0xF, 0);
}

TEST_F(TerrainWalkTest, TheSafeGridFileRoundTripsAndIsZerosWhenMissingOrShort) {
    ScratchGameTree tree("terrain-safe");
    Make(64, 64);
    Safe(3, 4) = 7;
    ASSERT_EQ(m_pTerrain->SaveWalkableServerData(KBasicString(u"S001R002")), 0);
    EXPECT_EQ(tree.Read("RiriData/Common1/SafeGrid/S001R002-SafeGrid.dat").size(), 256u);
    Safe(3, 4) = 0;
    ASSERT_EQ(m_pTerrain->LoadSafeGridServerData(KBasicString(u"S001R002")), 0);
    EXPECT_EQ(Safe(3, 4), 7);
    ASSERT_EQ(m_pTerrain->LoadSafeGridServerData(KBasicString(u"S009R009")), 0);
    ASSERT_EQ(m_pTerrain->m_vecSafeGrid.Count(), 256);
    for (uint8_t b : m_pTerrain->m_vecSafeGrid) EXPECT_EQ(b, 0);
    // A short file marks nothing.
    {
        std::FILE* f = std::fopen(tree.Path("RiriData/Common1/SafeGrid/S001R003-SafeGrid.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("\x01\x01\x01", f);
        std::fclose(f);
    }
    KLogCapture log;
    ASSERT_EQ(m_pTerrain->LoadSafeGridServerData(KBasicString(u"S001R003")), 0);
    EXPECT_EQ(Safe(0, 0), 0);
    EXPECT_TRUE(log.Contains(u"holds 3 of 256 cells"));
    // Names that would leave the folder are refused before a path is made.
    EXPECT_EQ(m_pTerrain->SaveWalkableServerData(KBasicString(u"..\\..\\x")), -1);
    EXPECT_EQ(m_pTerrain->SaveWalkableServerData(KBasicString(u"a/b"), 1u), -1);
    EXPECT_FALSE(tree.Exists("x-SafeGrid.dat"));
}

TEST(TerrainPathText, SplitFilePathGivesFolderAndBaseName) {
    struct Case {
        const char16_t *path, *folder, *base;
    };
    const Case cases[] = {
        {u"..\\RiriData\\Map\\S000R000.dat", u"..\\RiriData\\Map", u"S000R000"},
        {u"a\\b.c.d", u"a", u"b.c"},
        {u"a\\name", u"a", u"name"},
        {u"noslash.txt", u"", u""},
        {u"\\", u"", u""},
    };
    for (const Case& c : cases) {
        KBasicString folder(u"old"), base(u"old");
        KTerrain::SplitFilePath(KBasicString(c.path), folder, base);
        EXPECT_EQ(folder, KBasicString(c.folder)) << std::u16string(c.path).size();
        EXPECT_EQ(base, KBasicString(c.base));
    }
}

}  // namespace

namespace {

// The sample map's grids: the walk around its wall goes through the
// one-cell corridor, on both grids.
TEST_F(TerrainWalkTest, TheSampleMapsDetourGoesThroughItsCorridor) {
    Make(GameTreeWriter::kSampleMapWidth, GameTreeWriter::kSampleMapWidth);
    const GameTreeWriter::Bytes grid = GameTreeWriter::SampleWalkableGrid();
    const GameTreeWriter::Bytes safe = GameTreeWriter::SampleSafeGrid();
    ASSERT_EQ(grid.size(), size_t(m_pTerrain->m_vecWalkableGrid.Count()));
    for (size_t k = 0; k < grid.size(); ++k) {
        m_pTerrain->m_vecWalkableGrid[int32_t(k)] = grid[k];
        m_pTerrain->m_vecSafeGrid[int32_t(k)] = safe[k];
    }
    m_pTerrain->GenerateRoughTerrainWalkableGrid();
    KVector<int32_t> path;
    ASSERT_EQ(m_pTerrain->GetPathNode(Centre(90, 10), Centre(110, 10), path, 1, 0), 1);
    bool corridor = false;
    for (int32_t index : path) corridor |= index == 122 * 128 + 99;
    EXPECT_TRUE(corridor);
    EXPECT_GT(path.Count(), 200);
    ASSERT_EQ(m_pTerrain->GetRoughPathNode(KVector3(-216, -216, 0), KVector3(232, -216, 0), path, 1, 0), 1);
    corridor = false;
    for (int32_t index : path) corridor |= index == 30 * 32 + 24;
    EXPECT_TRUE(corridor);
    // The safe area: from outside, a line into it is blocked.
    EXPECT_EQ(m_pTerrain->CheckLineTouchForbidGrid(Centre(30, 10), Centre(10, 10), 1, 0), 1);
}

}  // namespace
