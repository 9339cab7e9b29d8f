// The run states: path nodes from grid paths (smoothing and pruning),
// footprints per terrain width, the walking speed on and off line, the
// same-cell shortcut, a goal under the pawn, and other players walking to
// the server's point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "MessageWriter.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "pawn/PlayerPawnState.h"
#include "world/MapManager.h"

namespace {

class RunStateTest : public WalkFixture {
protected:
    KTerrain* Terrain() { return m_pLevel->m_pTerrain; }
    PlayerState_RunM& RunM() { return Main()->m_RunState; }
    // The centre of a walkable cell (4 units) of the 512-unit map.
    static KVector3 Cell(int32_t column, int32_t row, float z = 0.0f) {
        return KVector3{float(column * 4 + 2 - 256), float(row * 4 + 2 - 256), z};
    }
    int32_t Index(int32_t column, int32_t row) { return row * Terrain()->WalkableColumns() + column; }
    void OpenGrid() {
        for (int32_t i = 0; i < Terrain()->m_vecWalkableGrid.Count(); ++i) Terrain()->m_vecWalkableGrid[i] = 2;
    }
};

TEST_F(RunStateTest, AStraightGridPathIsSmoothedThenPrunedToTheGoalAndOneNode) {
    OpenGrid();
    m_pMain->m_Pos = Cell(10, 10);
    KVector<int32_t> path;
    for (int32_t c = 10; c <= 14; ++c) path.PushBack(Index(c, 10));
    KVector<KVector3> nodes;
    const KVector3 goal{Cell(14, 10).x + 1.0f, Cell(14, 10).y, 0.0f};
    RunM().GeneratePathNode(nodes, m_pMain->m_Pos, goal, path);
    // Goal side first: G exactly, then the start cell's node moved half a
    // cell toward the goal; every node between was pruned (clear lines).
    ASSERT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes[0].x, goal.x);
    EXPECT_EQ(nodes[0].y, goal.y);
    EXPECT_EQ(nodes[1].x, Cell(10, 10).x + 2.0f);
    EXPECT_EQ(nodes[1].y, Cell(10, 10).y);
}

TEST_F(RunStateTest, APathAroundTheWallKeepsOnlyNodesWithClearLinesBetweenThem) {
    const KVector3 start = Cell(90, 60), goal = Cell(110, 60);
    m_pMain->m_Pos = start;
    KVector<int32_t> path;
    ASSERT_TRUE(Terrain()->GetPathNode(Cell(90, 60), Cell(110, 60), path, 1, 16));
    ASSERT_GT(path.Count(), 20);
    KVector<KVector3> nodes;
    RunM().GeneratePathNode(nodes, start, goal, path);
    ASSERT_GE(nodes.Count(), 2);
    ASSERT_LT(nodes.Count(), path.Count() / 4);  // pruned
    EXPECT_EQ(nodes[0].x, goal.x);
    EXPECT_EQ(nodes[0].y, goal.y);
    for (int32_t i = 0; i + 1 < nodes.Count(); ++i)
        EXPECT_EQ(Terrain()->CheckLineTouchForbidGrid(nodes[i], nodes[i + 1], 1, 16), 0) << i;
    // The walk goes through the opening in row 122.
    bool throughOpening = false;
    for (int32_t i = 0; i < nodes.Count(); ++i) throughOpening |= nodes[i].y > Cell(0, 118).y;
    EXPECT_TRUE(throughOpening);
    // From the last node the start is in reach in a straight line.
    EXPECT_EQ(Terrain()->CheckLineTouchForbidGrid(nodes[nodes.Count() - 1], start, 1, 16), 0);
}

TEST_F(RunStateTest, FootprintsFollowTheTerrainWidth) {
    m_pMain->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    // The footprints of a path of one node 100 units away.
    auto oneNode = [this](int32_t width) {
        KVector<KVector3> one;
        one.PushBack(KVector3{100.0f, 0.0f, 0.0f});
        RunM().GenerateFootPrint(one, KVector3{}, width);
        return size_t(RunM().m_vecFootPrint.Count());
    };
    struct Case {
        int32_t width;
        size_t oneNode, threeNodes;
    };
    // One node 100 units away: ceil(100 / s). Three nodes with legs of 64
    // and 64: e = ceil(128 / s), split by leg length.
    const Case cases[] = {{2048, 4, 4}, {4096, 3, 2}, {8192, 2, 2}, {512, 0, 0}, {1024, 0, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(oneNode(k.width), k.oneNode) << k.width;
        KVector<KVector3> three;
        three.PushBack(KVector3{0.0f, 0.0f, 0.0f});
        three.PushBack(KVector3{64.0f, 0.0f, 0.0f});
        three.PushBack(KVector3{64.0f, 64.0f, 0.0f});
        RunM().GenerateFootPrint(three, KVector3{}, k.width);
        EXPECT_EQ(size_t(RunM().m_vecFootPrint.Count()), k.threeNodes) << k.width;
    }
    // A laid-out trail raises the footprint flags of the zone map and the
    // minimap.
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* zone = dynamic_cast<KOrvanLargeMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanLargeMapDlg", 0, 0, 400, 400, 2, 0, 1));
    auto* minimap =
        dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 181, 199, 2, 0, 1));
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(minimap, nullptr);
    zone->m_bShowFootPrint = 0;
    minimap->SetShowFootPrint(0);
    EXPECT_EQ(oneNode(2048), 4u);
    EXPECT_EQ(zone->m_bShowFootPrint, 1);
    EXPECT_EQ(minimap->IsShowFootPrint(), 1);
    // One node under the pawn: no footprint, and the maps learn that the
    // trail is empty now.
    zone->m_bShowFootPrint = 0;
    minimap->SetShowFootPrint(0);
    KVector<KVector3> here;
    here.PushBack(m_pMain->m_Pos);
    RunM().GenerateFootPrint(here, KVector3{}, 2048);
    EXPECT_EQ(RunM().m_vecFootPrint.Count(), 0);
    EXPECT_EQ(zone->m_bShowFootPrint, 1);
    EXPECT_EQ(minimap->IsShowFootPrint(), 1);
    // A held direction key: none.
    Main()->m_bKeyDir[0] = 1;
    EXPECT_EQ(oneNode(2048), 0u);
}

TEST_F(RunStateTest, OnlineThePawnsSpeedOfflineAlways45) {
    struct Case {
        int32_t online;
        float speed, factor, moved;
    };
    const Case cases[] = {{1, 40.0f, 1.0f, 0.8f}, {1, 10.0f, 1.0f, 0.2f}, {1, 40.0f, 1.5f, 1.2f},
                          {0, 40.0f, 1.0f, 0.9f}, {0, 10.0f, 1.0f, 0.9f}, {0, 40.0f, 1.5f, 0.9f}};
    for (const Case& k : cases) {
        ValueScope<int32_t> online(g_bConnectToServer, k.online);
        ValueScope<float> factor(m_pMain->m_fRunFactor, k.factor);
        Main()->ClearCmd();
        Main()->SetCurrentState(2, 0, 0.0f);
        m_pMain->m_Pos = KVector3{-150.0f, -150.0f, 0.0f};
        m_pMain->m_fMoveSpeed = k.speed;
        Main()->ClickFloor(KVector3{-100.0f, -150.0f, 0.0f}, nullptr);
        ASSERT_EQ(Main()->GetCurrentState(), 0) << k.online << " " << k.speed;
        Run(0.02);
        EXPECT_NEAR(m_pMain->m_Pos.x + 150.0f, k.moved, 1e-3) << k.online << " " << k.speed;
        EXPECT_EQ(m_pMain->m_Pos.y, -150.0f);
    }
}

// The walk toward a carrier point: arriving on the travel point ends the
// travel (flag and word); a walk that ends elsewhere keeps it. The run
// begins with the turning clock at 0.
TEST_F(RunStateTest, ArrivingOnTheTravelPointEndsTheTravel) {
    const struct {
        const char* what;
        KVector3 travelPoint;
        int32_t travelAfter;
    } cases[] = {{"on the point", KVector3{-140.0f, -150.0f, 0.0f}, 0},
                 {"short of the point", KVector3{-120.0f, -150.0f, 0.0f}, 1}};
    for (const auto& c : cases) {
        Main()->ClearCmd();
        Main()->SetCurrentState(2, 0, 0.0f);
        m_pMain->m_Pos = KVector3{-150.0f, -150.0f, 0.0f};
        m_pMain->PawnState().m_bTravel = 1;
        m_pMain->PawnState().m_nTravelWord = 7;
        m_pMain->PawnState().m_vTravelDest = c.travelPoint;
        m_pMain->m_dTurnElapsed = 5.0;
        Main()->ClickFloor(KVector3{-140.0f, -150.0f, 0.0f}, nullptr);
        ASSERT_EQ(Main()->GetCurrentState(), 0) << c.what;
        EXPECT_EQ(m_pMain->m_dTurnElapsed, 0.0) << c.what;
        Run(1.0);
        EXPECT_EQ(Main()->GetCurrentState(), 2) << c.what;
        EXPECT_NEAR(m_pMain->m_Pos.x, -140.0f, 0.05f) << c.what;
        EXPECT_EQ(m_pMain->PawnState().m_bTravel, c.travelAfter) << c.what;
        EXPECT_EQ(m_pMain->PawnState().m_nTravelWord, c.travelAfter ? 7 : 0) << c.what;
    }
    m_pMain->PawnState().m_bTravel = 0;
    m_pMain->PawnState().m_nTravelWord = 0;
}

TEST_F(RunStateTest, AGoalUnderThePawnStandsWithoutAnyMessage) {
    ValueScope<int32_t> online(g_bConnectToServer, 0);
    Sent().Clear();
    Main()->ClickFloor(m_pMain->m_Pos, nullptr);
    Run(0.04);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(m_pMain->m_Pos.x, -150.0f);
}

TEST_F(RunStateTest, AGoalInTheFinalNodesCellOnlyMovesTheLastNode) {
    Main()->ClickFloor(KVector3{200.0f, 0.0f, 0.0f}, nullptr);  // behind the wall
    ASSERT_EQ(Main()->GetCurrentState(), 0);
    const size_t sent = Moves().size();
    ASSERT_EQ(sent, 1u);
    const int32_t nodes = RunM().m_vecPathNode.Count();
    ASSERT_GT(nodes, 1);
    Main()->ChangeDest(KVector3{200.5f, 1.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Moves().size(), sent);
    EXPECT_EQ(RunM().m_vecPathNode.Count(), nodes);
    EXPECT_EQ(RunM().m_vecPathNode[0].x, 200.5f);
    EXPECT_EQ(RunM().m_vecPathNode[0].y, 1.0f);
    // Another cell plans again and sends a new first leg (kind 2).
    Main()->ChangeDest(KVector3{220.0f, 10.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Moves().size(), sent + 1);
    EXPECT_EQ(Moves().back().payload[0], 2);
    Main()->ClearCmd();
}

// A running pawn turns to face its way within a tenth of a second (six
// frames of 0.02 s cover it), the main player on its planned walk and another player
// on the server's walk alike.
TEST_F(RunStateTest, ARunningPlayerFacesItsWayWithinATenthOfASecond) {
    KPlayerBase* other = MakePlayer(0x2000000000000002ull, KVector3{-100.0f, -150.0f, 0.0f}, false);
    const struct {
        const char* what;
        KPlayerBase* pawn;
        std::function<void()> start;
        KVector3 goal;
    } cases[] = {
        {"main player", m_pMain, [this] { Main()->ClickFloor(KVector3{-150.0f, -100.0f, 0.0f}, nullptr); },
         KVector3{-150.0f, -100.0f, 0.0f}},
        {"another player", other,
         [this, other] {
             CMessageWriter move;
             move.WriteU64(uint64_t(other->m_nObjectID));
             move.WriteU8(1);
             move.WriteZeros(3);
             for (uint16_t v : {uint16_t(156 * 8), uint16_t(106 * 8), uint16_t(156 * 8), uint16_t(156 * 8)})
                 move.WriteU16(v);
             Dispatch(35, 1, move);
         },
         KVector3{-100.0f, -100.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        KRotation away = c.pawn->m_Rot;
        away.yaw = 0;
        c.pawn->SetRotation(away);
        c.start();
        ASSERT_EQ(c.pawn->GetPlayerController()->GetCurrentState(), 0) << c.what;
        Run(0.12);
        ASSERT_EQ(c.pawn->GetPlayerController()->GetCurrentState(), 0) << c.what;
        const int32_t yaw = c.pawn->m_Rot.yaw;
        EXPECT_NE(yaw, 0) << c.what;
        // Snapping toward the goal now changes nothing: the turn has ended.
        c.pawn->TurnPawn1(c.goal, 0.0f, 0.0);
        EXPECT_EQ(c.pawn->m_Rot.yaw, yaw) << c.what;
    }
}

TEST_F(RunStateTest, AnotherPlayerRunsToTheServersPointAndStands) {
    KPlayerBase* other = MakePlayer(0x2000000000000002ull, KVector3{-100.0f, -150.0f, 0.0f}, false);
    CMessageWriter move;
    move.WriteU64(uint64_t(other->m_nObjectID));
    move.WriteU8(1);
    move.WriteZeros(3);
    for (uint16_t v : {uint16_t(156 * 8), uint16_t(106 * 8), uint16_t(176 * 8), uint16_t(106 * 8)}) move.WriteU16(v);
    EXPECT_EQ(Dispatch(35, 1, move), 0);
    EXPECT_EQ(other->GetPlayerController()->GetCurrentState(), 0);
    Run(0.25);
    EXPECT_GT(other->m_Pos.x, -100.0f);
    EXPECT_LT(other->m_Pos.x, -80.0f);
    Run(1.0);
    EXPECT_NEAR(other->m_Pos.x, -80.0f, 1.0f);
    EXPECT_EQ(other->m_Pos.y, -150.0f);
    EXPECT_EQ(other->GetPlayerController()->GetCurrentState(), 2);
    EXPECT_TRUE(Moves().empty());  // other players send nothing
}

// On the map with the two gate yards (1380000) a walk that starts or ends in
// a yard goes in one straight line, even through the wall; elsewhere, and
// outside the yards, the wall is walked around.
TEST_F(RunStateTest, OnTheStraightWalkMapAYardWalkIsOneLine) {
    SMapData straight;
    straight.m_dwMapID = PlayerState_RunM::kStraightWalkMap;
    SMapData other;
    other.m_dwMapID = 1;
    const struct {
        SMapData* map;
        KVector3 start, goal;
        bool oneLine;
    } cases[] = {
        {&straight, {-150.0f, -200.0f, 0.0f}, {200.0f, -200.0f, 0.0f}, true},   // from yard 1
        {&straight, {200.0f, 200.0f, 0.0f}, {-150.0f, 200.0f, 0.0f}, true},     // into yard 2
        {&straight, {-50.0f, -200.0f, 0.0f}, {200.0f, -200.0f, 0.0f}, false},   // no yard
        {&other, {-150.0f, -200.0f, 0.0f}, {200.0f, -200.0f, 0.0f}, false},     // another map
    };
    for (const auto& c : cases) {
        m_pMain->m_Pos = c.start;
        m_pMain->m_vDestPos = c.start;
        m_pMain->m_pNowMapData = c.map;
        ASSERT_EQ(Terrain()->CheckLineTouchForbidGrid(c.start, c.goal, 1, 16), 1) << "the wall is in the way";
        Main()->ClickFloor(c.goal, nullptr);
        ASSERT_EQ(Main()->GetCurrentState(), 0) << c.start.x << "," << c.start.y;
        if (c.oneLine)
            EXPECT_EQ(RunM().m_vecPathNode.Count(), 1) << c.start.x << "," << c.start.y;
        else
            EXPECT_GT(RunM().m_vecPathNode.Count(), 1) << c.start.x << "," << c.start.y;
        Main()->SetCurrentState(2, 1, 0.0f);
    }
    m_pMain->m_pNowMapData = nullptr;
}

// A pawn walks as the main player (it stops at the wall's unwalkable cells
// and takes its touches) when it is the engine's main player or carries the
// main-player flag without the engine's pointer (the tutorial player in the
// walking lesson); without either it walks the line through, as another
// player the server moves.
TEST_F(RunStateTest, TheMainPlayersFlagAloneMakesTheMainPlayersWalk) {
    SMapData straight;
    straight.m_dwMapID = PlayerState_RunM::kStraightWalkMap;
    const struct {
        const char* name;
        bool pointer, flag, stopsAtTheWall;
    } cases[] = {
        {"the engine's main player", true, true, true},
        {"the flag alone", false, true, true},
        {"neither", false, false, false},
    };
    ValueScope<int32_t> offline(g_bConnectToServer, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KVector3 start{-150.0f, -200.0f, 0.0f};
        m_pMain->m_Pos = start;
        m_pMain->m_vDestPos = start;
        m_pMain->m_pNowMapData = &straight;
        Main()->SetCurrentState(2, 1, 0.0f);
        ValueScope<KPlayerBase*> pointer(KPlayerBase::s_pMainPlayer, c.pointer ? m_pMain : nullptr);
        ValueScope<uint8_t> flag(m_pMain->m_bMainPlayer, uint8_t(c.flag ? 1 : 0));
        Main()->ClickFloor(KVector3{200.0f, -200.0f, 0.0f}, nullptr);  // one line through the wall
        ASSERT_EQ(Main()->GetCurrentState(), 0);
        Run(10.0);
        if (c.stopsAtTheWall)
            EXPECT_LT(m_pMain->m_Pos.x, 137.0f);
        else
            EXPECT_GT(m_pMain->m_Pos.x, 152.0f);
        Main()->SetCurrentState(2, 1, 0.0f);
    }
    m_pMain->m_pNowMapData = nullptr;
}

// A walk's legs go to the server only while the client plays against it:
// offline (the tutorial) the same walk moves the pawn and sends nothing.
TEST_F(RunStateTest, OfflineAWalkSendsNoLegs) {
    for (int32_t online : {1, 0}) {
        SCOPED_TRACE(online);
        ValueScope<int32_t> mode(g_bConnectToServer, online);
        Main()->SetCurrentState(2, 1, 0.0f);
        m_pMain->m_Pos = KVector3{-150.0f, -150.0f, 0.0f};
        m_pMain->m_vDestPos = m_pMain->m_Pos;
        Sent().Clear();
        Main()->ClickFloor(KVector3{-110.0f, -150.0f, 0.0f}, nullptr);
        Run(0.5);
        EXPECT_GT(m_pMain->m_Pos.x, -150.0f);
        EXPECT_EQ(Moves().empty(), online == 0);
        Main()->ClearCmd();
    }
}

}  // namespace
