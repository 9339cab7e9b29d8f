// Grid lookups by position at the edges of the map: a position past an edge
// or a corner has no cell, so it is neither walkable nor safe, and the
// nearest-walkable search leaves it where it is.
#include <gtest/gtest.h>

#include "KObjectSystemScope.h"
#include "scene/KTerrain.h"

namespace {

class TerrainEdgeCellTest : public ::testing::Test {
protected:
    // A 256 x 128 map, every cell walkable (level 2) and safe.
    void SetUp() override {
        m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        ASSERT_NE(m_pTerrain, nullptr);
        ASSERT_EQ(m_pTerrain->SetTerrainSize(256, 128, 16), 0);
        const int32_t n = (256 / 4) * (128 / 4);
        m_pTerrain->m_vecWalkableGrid.Resize(n);
        m_pTerrain->m_vecSafeGrid.Resize(n);
        for (int32_t i = 0; i < n; ++i) {
            m_pTerrain->m_vecWalkableGrid[i] = 2;
            m_pTerrain->m_vecSafeGrid[i] = 1;
        }
    }
    KObjectSystemScope m_Objects{true};
    KTerrain* m_pTerrain = nullptr;
};

TEST_F(TerrainEdgeCellTest, EveryLookupRefusesPositionsPastTheEdgesAndCorners) {
    struct Case {
        const char* where;
        float x, y;
        bool onMap;
    };
    // The map spans x in [-128, 128), y in [-64, 64).
    const Case cases[] = {
        {"inside", 0.0f, 0.0f, true},
        {"left edge, inside", -128.0f, 0.0f, true},
        {"right edge, inside", 127.5f, 0.0f, true},
        {"bottom edge, inside", 0.0f, -64.0f, true},
        {"top edge, inside", 0.0f, 63.5f, true},
        {"corner, inside", 127.5f, 63.5f, true},
        {"past the right edge", 300.0f, 0.0f, false},
        {"just past the right edge", 128.0f, 0.0f, false},
        {"just left of the map", -129.0f, 0.0f, false},
        {"far left of the map", -200.0f, 10.0f, false},
        {"below the map", 0.0f, -65.0f, false},
        {"above the map", 0.0f, 64.0f, false},
        {"past the lower-left corner", -129.0f, -65.0f, false},
        {"past the lower-right corner", 128.0f, -65.0f, false},
        {"past the upper-left corner", -129.0f, 64.0f, false},
        {"past the upper-right corner", 128.0f, 64.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const KVector3 p(c.x, c.y, 0.0f);
        EXPECT_EQ(m_pTerrain->CheckWalkable(p), c.onMap ? 1 : 0);
        EXPECT_EQ(m_pTerrain->GetWalkableGridAttr(p), c.onMap ? 2 : 0);
        EXPECT_EQ(m_pTerrain->CheckSafeGrid(p), c.onMap ? 1 : 0);
        KVector3 q = p;
        EXPECT_EQ(m_pTerrain->GetNearestWalkablePos(q, 2, 0), c.onMap ? 1 : 0);
        EXPECT_EQ(q, p);  // on the map the cell itself is walkable; off it nothing moves
    }
}

}  // namespace
