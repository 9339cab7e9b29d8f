// Ghost walking: turning an eighth of a turn at a time, walking along the
// route, the route's length, move orders and path finding around
// forbidden cells.
#include <gtest/gtest.h>

#include <cmath>

#include "GameMessageTestSupport.h"
#include "GhostTestSupport.h"
#include "LevelTestSupport.h"
#include "script/OrvansScriptCmds.h"
#include "scene/KTerrain.h"

namespace {

class GhostWalkTest : public GhostTestFixture {
protected:
    KGhostNPC* Walker(const KVector3& at = KVector3{}) {
        KGhostNPC* ghost = MakeGhost(u"W", at);
        ghost->m_fMoveSpeed = 35.0f;
        return ghost;
    }
    // A 256 x 256 ground, every cell walkable at level 2, a wall along
    // column 32 from row 8 to row 55 (world x = 0 .. 4, y = -96 .. 96).
    KTerrain* WalledTerrain() {
        KTerrain* terrain = LevelTestMaps::MakeGrassTerrain(256, 256, 16);
        EXPECT_NE(terrain, nullptr);
        const int32_t columns = 64, n = 64 * 64;
        terrain->m_vecWalkableGrid.Resize(n);
        terrain->m_vecSafeGrid.Resize(n);
        for (int32_t i = 0; i < n; ++i) {
            terrain->m_vecWalkableGrid[i] = 2;
            terrain->m_vecSafeGrid[i] = 0;
        }
        for (int32_t row = 8; row < 56; ++row) terrain->m_vecWalkableGrid[row * columns + 32] = 0;
        terrain->GenerateRoughTerrainWalkableGrid();
        m_pLevel->m_pTerrain = terrain;
        return terrain;
    }
    ~GhostWalkTest() override { m_pLevel->m_pTerrain = nullptr; }
};

TEST_F(GhostWalkTest, TurningAnEighthOfATurnACall) {
    KGhostNPC* ghost = Walker();
    ghost->m_vFaceDir = KVector3{1.0f, 0.0f, 0.0f};
    for (int32_t expected : {8192, 16384, 24576, 32768}) {
        EXPECT_EQ(ghost->TurnPawn(0.1), 201);
        EXPECT_EQ(ghost->m_Rot.yaw, expected);
    }
    EXPECT_EQ(ghost->TurnPawn(0.1), 0);
    // A frame time of 0 jumps there.
    ghost->SetRotation(KRotation{});
    EXPECT_EQ(ghost->TurnPawn(0.0), 0);
    EXPECT_EQ(ghost->m_Rot.yaw, 32768);
    // No direction: nothing.
    ghost->m_vFaceDir = KVector3{0.0f, 0.0f, 5.0f};
    EXPECT_EQ(ghost->TurnPawn(0.1), 0);
    EXPECT_EQ(ghost->m_Rot.yaw, 32768);
    // Facing +y: the short way, less than an eighth left.
    ghost->m_vFaceDir = KVector3{0.0f, 1.0f, 0.0f};
    ghost->SetRotation(KRotation{0, 0, 45000});
    EXPECT_EQ(ghost->TurnPawn(0.1), 201);
    EXPECT_EQ(ghost->m_Rot.yaw, 49152);
    // A negative yaw gains 65535 (kept as pawns keep it).
    ghost->m_vFaceDir = KVector3{0.0f, -1.0f, 0.0f};
    ghost->SetRotation(KRotation{0, 0, -16384});
    EXPECT_EQ(ghost->TurnPawn(0.1), 201);
    EXPECT_EQ(ghost->m_Rot.yaw, 49151 - 8192);
}

TEST_F(GhostWalkTest, WalkingAlongTheRoute) {
    struct Case {
        std::vector<KVector3> route;  // the next point last
        double dt;
        float x;
        int32_t left;
    };
    const Case cases[] = {
        {{{100.0f, 0.0f, 0.0f}}, 1.0, 35.0f, 1},                       // 65 short
        {{{100.0f, 0.0f, 0.0f}}, 5.0, 35.0f, 1},                       // 5 s count as 1 s
        {{{100.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}, 0.5, 17.5f, 1},  // 7.5 carried past the point
        {{{50.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, 1.0, 35.0f, 1},    // a zero-length leg
        {{{20.0f, 0.0f, 0.0f}}, 1.0, 20.0f, 0},                        // arrived
    };
    for (const Case& c : cases) {
        KGhostNPC* ghost = Walker();
        for (const KVector3& p : c.route) ghost->m_vecPathNode.PushBack(p);
        EXPECT_EQ(ghost->MoveTick(c.dt), 0);
        EXPECT_FLOAT_EQ(ghost->m_Pos.x, c.x) << c.dt << " " << c.route.size();
        EXPECT_FALSE(std::isnan(ghost->m_Pos.y));
        EXPECT_EQ(ghost->m_vecPathNode.Count(), c.left);
    }
    // Speed 0: the ghost stands.
    KGhostNPC* still = Walker();
    still->m_fMoveSpeed = 0.0f;
    still->m_vecPathNode.PushBack(KVector3{10.0f, 0.0f, 0.0f});
    still->MoveTick(1.0);
    EXPECT_EQ(still->m_Pos.x, 0.0f);
    // Without gravity the height is walked too.
    KGhostNPC* flyer = Walker();
    flyer->m_bGravity = 0;
    flyer->m_vecPathNode.PushBack(KVector3{0.0f, 0.0f, 70.0f});
    flyer->MoveTick(1.0);
    EXPECT_FLOAT_EQ(flyer->m_Pos.z, 35.0f);
}

TEST_F(GhostWalkTest, TheLengthOfTheRouteLeft) {
    KGhostNPC* ghost = Walker();
    ghost->m_vecPathNode.PushBack(KVector3{30.0f, 40.0f, 100.0f});
    ghost->m_vecPathNode.PushBack(KVector3{3.0f, 4.0f, 50.0f});
    EXPECT_FLOAT_EQ(ghost->GetMoveToLenght(), 50.0f);
    ghost->m_bGravity = 0;
    EXPECT_FLOAT_EQ(ghost->GetMoveToLenght(), std::sqrt(2525.0f) + std::sqrt(4525.0f));
    ghost->m_vecPathNode.Resize(0);
    EXPECT_EQ(ghost->GetMoveToLenght(), 0.0f);
}

TEST_F(GhostWalkTest, AMoveOrderWithoutGravityGoesStraight) {
    WalledTerrain();
    KGhostNPC* ghost = Walker(KVector3{-50.0f, 0.0f, 0.0f});
    ghost->m_bGravity = 0;
    SSpawnMoveRecord record;
    record.wTargetX = uint16_t(8 * 128);  // x 0
    record.wTargetY = uint16_t(8 * 138);  // y 10
    uint8_t bytes[12];
    record.Pack(bytes);
    EXPECT_EQ(ghost->S2CSpawnMove(MessageOver(bytes, 12)), 0);
    ASSERT_EQ(ghost->m_vecPathNode.Count(), 1);
    EXPECT_EQ(ghost->m_vecPathNode[0], (KVector3{0.0f, 10.0f, 0.0f}));
    // A short record is refused with a line.
    EXPECT_EQ(ghost->S2CSpawnMove(MessageOver(bytes, 11)), -1);
}

TEST_F(GhostWalkTest, EveryLegOfTheRouteIsLineFree) {
    KTerrain* terrain = WalledTerrain();
    KGhostNPC* ghost = Walker(KVector3{-60.0f, 10.0f, 0.0f});
    const KVector3 target{60.0f, 12.0f, 0.0f};
    ASSERT_TRUE(terrain->CheckLineTouchForbidGrid(ghost->m_Pos, target, 2, 0));
    SSpawnMoveRecord record;
    record.wTargetX = ScriptMapValue(target.x, 128);
    record.wTargetY = ScriptMapValue(target.y, 128);
    uint8_t bytes[12];
    record.Pack(bytes);
    ghost->S2CSpawnMove(MessageOver(bytes, 12));
    const KVector<KVector3>& route = ghost->m_vecPathNode;
    ASSERT_GE(route.Count(), 2);
    EXPECT_EQ(route[0], target);  // the destination first
    KVector3 from = ghost->m_Pos;
    for (int32_t i = route.Count() - 1; i >= 0; --i) {
        EXPECT_FALSE(terrain->CheckLineTouchForbidGrid(from, route[i], 2, 0)) << i;
        EXPECT_EQ(route[i].x * 2.0f, std::trunc(route[i].x * 2.0f));  // half units
        from = route[i];
    }
    // It walks there round the wall.
    for (int i = 0; i < 40 && !route.IsEmpty(); ++i) ghost->MoveTick(1.0);
    EXPECT_TRUE(route.IsEmpty());
    EXPECT_NEAR(ghost->m_Pos.x, target.x, 0.01f);
    // No terrain under the target: an empty route, the ghost stops.
    record.wTargetX = 0xFFFF;
    record.Pack(bytes);
    ghost->S2CSpawnMove(MessageOver(bytes, 12));
    EXPECT_TRUE(route.IsEmpty());
}

}  // namespace
