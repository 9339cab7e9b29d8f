// The walking commands: a click while the hunt attacks waits for the
// server's stop-attack of its serial, a walk around the wall sends one leg
// per node, following keeps to the follow range.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MessageWriter.h"
#include "KLogCapture.h"
#include "WalkFixture.h"
#include "engine/KEngine.h"
#include "options/KGraphicManager.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kEnemyId = 0x3000000000000003ull;

class WalkCommandsTest : public WalkFixture {
protected:
    // An enemy right beside the main player, hunted and attacked.
    KPlayerBase* HuntAtArmsLength() {
        KPlayerBase* enemy = MakePlayer(kEnemyId, KVector3{-148.0f, -150.0f, 0.0f}, false);
        EXPECT_EQ(Main()->InsertCtrlCmd(new HuntCmd(Main(), kEnemyId)), 0);
        auto* hunt = dynamic_cast<HuntCmd*>(Main()->GetTargetCmd());
        EXPECT_NE(hunt, nullptr);
        if (hunt) {
            EXPECT_EQ(hunt->IsAttacking(), 1);
        }
        return enemy;
    }
    int StopAttack(uint8_t result, uint16_t serial) {
        CMessageWriter payload;
        payload.WriteU64(kMainId);
        payload.WriteU8(0);
        payload.WriteU8(result);
        payload.WriteU16(serial);
        payload.WriteU64(kEnemyId);
        return Dispatch(43, 2, payload);
    }
    std::vector<SSentGameMessage> Interrupts() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 43 && m.byCmdType == 2) out.push_back(m);
        return out;
    }
};

TEST_F(WalkCommandsTest, AClickDuringTheHuntsAttackWalksOnlyAfterTheMatchingStopAttack) {
    KPlayerBase* enemy = HuntAtArmsLength();
    Sent().Clear();
    Main()->m_wConfirmSerial = 41;
    EXPECT_EQ(Main()->ClickFloor(KVector3{-100.0f, -150.0f, 0.0f}, nullptr), 0);
    // 43/2 kind 0 with the fresh serial 42 and the enemy; no walk yet.
    ASSERT_EQ(Interrupts().size(), 1u);
    EXPECT_EQ(Interrupts()[0].payload, (std::vector<uint8_t>{0, 0, 42, 0, 3, 0, 0, 0, 0, 0, 0, 0x30}));
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    ASSERT_NE(Main()->GetConfirmCmd(), nullptr);
    // A wrong serial leaves it waiting (the hunt on the attacker ends).
    EXPECT_EQ(StopAttack(1, 43), 0);
    EXPECT_NE(Main()->GetConfirmCmd(), nullptr);
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    Run(0.1);
    EXPECT_TRUE(Moves().empty());
    // The matching serial: the walk starts, its first leg forced (kind 1).
    EXPECT_EQ(StopAttack(1, 42), 0);
    EXPECT_EQ(Main()->GetConfirmCmd(), nullptr);
    EXPECT_EQ(Main()->GetCurrentState(), 0);
    ASSERT_EQ(Moves().size(), 1u);
    EXPECT_EQ(Moves()[0].payload[0], 1);
    EXPECT_EQ(m_pMain->m_pEnemyPawn, nullptr);
    (void)enemy;
    Run(2.0);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_NEAR(m_pMain->m_Pos.x, -100.0f, 0.05f);
}

// A click while an enemy is locked but not attacked walks at once and ends
// the lock at the server (43/0 mode 1); a walk the server confirmed after
// an interrupt sends no such message.
TEST_F(WalkCommandsTest, AClickWithALockedEnemyEndsTheLockAtTheServer) {
    KPlayerBase* enemy = MakePlayer(kEnemyId, KVector3{-100.0f, -100.0f, 0.0f}, false);
    m_pMain->SetEnemyPawn(enemy);
    Sent().Clear();
    EXPECT_EQ(Main()->ClickFloor(KVector3{-100.0f, -150.0f, 0.0f}, nullptr), 0);
    EXPECT_EQ(m_pMain->m_pEnemyPawn, nullptr);
    std::vector<SSentGameMessage> locks;
    for (const SSentGameMessage& m : Sent().Sent())
        if (m.mainType == 43 && m.byCmdType == 0) locks.push_back(m);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].payload, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Interrupts().empty());
}

TEST_F(WalkCommandsTest, AConfirmedWalkSendsNoLockEnd) {
    HuntAtArmsLength();
    Main()->m_wConfirmSerial = 9;
    Main()->ClickFloor(KVector3{-100.0f, -150.0f, 0.0f}, nullptr);
    Sent().Clear();
    EXPECT_EQ(StopAttack(1, 10), 0);
    for (const SSentGameMessage& m : Sent().Sent()) EXPECT_FALSE(m.mainType == 43 && m.byCmdType == 0);
}

TEST_F(WalkCommandsTest, AStopAttackWithResultZeroReturnsToStand) {
    HuntAtArmsLength();
    Main()->m_wConfirmSerial = 7;
    Main()->ClickFloor(KVector3{-100.0f, -150.0f, 0.0f}, nullptr);
    EXPECT_EQ(StopAttack(0, 8), 0);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_EQ(Main()->GetTempCmd(), nullptr);
    EXPECT_EQ(Main()->GetConfirmCmd(), nullptr);
    Run(0.5);
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(m_pMain->m_Pos.x, -150.0f);
}

TEST_F(WalkCommandsTest, ASecondClickWhileTheFirstWaitsReplacesIt) {
    HuntAtArmsLength();
    Main()->m_wConfirmSerial = -1;
    Main()->ClickFloor(KVector3{-100.0f, -150.0f, 0.0f}, nullptr);
    ControllerCmdBase* first = Main()->GetConfirmCmd();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_wSerial, 1u);  // after -1 comes 1, never 0
    Main()->ClickFloor(KVector3{-120.0f, -150.0f, 0.0f}, nullptr);
    ControllerCmdBase* second = Main()->GetConfirmCmd();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Main()->GetTempCmd(), second);
    EXPECT_EQ(second->m_wSerial, 2u);
    ASSERT_EQ(Interrupts().size(), 2u);
    EXPECT_EQ(StopAttack(1, 1), 0);  // the first's serial: nothing
    EXPECT_EQ(Main()->GetConfirmCmd(), second);
    EXPECT_EQ(StopAttack(1, 2), 0);
    EXPECT_EQ(Main()->GetCurrentState(), 0);
    Run(1.5);
    EXPECT_NEAR(m_pMain->m_Pos.x, -120.0f, 0.05f);
}

TEST_F(WalkCommandsTest, AWalkAroundTheWallSendsOneLegPerNode) {
    EXPECT_EQ(Main()->ClickFloor(KVector3{200.0f, 0.0f, 0.0f}, nullptr), 0);
    ASSERT_EQ(Main()->GetCurrentState(), 0);
    ASSERT_EQ(Moves().size(), 1u);
    EXPECT_EQ(Moves()[0].payload[0], 1);  // the first leg of a forced plan
    EXPECT_EQ(World(Moves()[0].payload, 4), -150.0f);
    EXPECT_EQ(World(Moves()[0].payload, 6), -150.0f);
    const int32_t nodes = Main()->m_RunState.m_vecPathNode.Count();
    ASSERT_GE(nodes, 2);
    for (int i = 0; i < 40 * 50 && Main()->GetCurrentState() == 0; ++i) Run(0.02);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_NEAR(m_pMain->m_Pos.x, 200.0f, 0.05f);
    EXPECT_NEAR(m_pMain->m_Pos.y, 0.0f, 0.05f);
    // Every leg starts where the one before it ended; the stop closes the walk.
    const std::vector<SSentGameMessage> moves = Moves();
    ASSERT_GE(moves.size(), size_t(nodes) + 1);
    for (size_t i = 1; i + 1 < moves.size(); ++i) {
        EXPECT_EQ(moves[i].payload[0], 1) << i;
        EXPECT_NEAR(World(moves[i].payload, 4), World(moves[i - 1].payload, 8), 0.25f) << i;
        EXPECT_NEAR(World(moves[i].payload, 6), World(moves[i - 1].payload, 10), 0.25f) << i;
    }
    EXPECT_EQ(moves.back().payload[0], 3);
    // No leg crosses the wall (columns 98-101) but through its opening.
    for (const SSentGameMessage& m : moves)
        EXPECT_EQ(m_pLevel->m_pTerrain->CheckLineTouchForbidGrid(
                      KVector3{World(m.payload, 4), World(m.payload, 6), 0.0f},
                      KVector3{World(m.payload, 8), World(m.payload, 10), 0.0f}, 1, 16),
                  0);
    EXPECT_EQ(Main()->m_pClickMark ? Main()->m_pClickMark->m_bHide : 1, 1);
}

TEST_F(WalkCommandsTest, TheFollowRangeComesFromTheViewDistances) {
    struct Case {
        int32_t nearDistance, farDistance;
        float factor, range;
    };
    const Case cases[] = {{250, 400, 0.0f, 300.0f}, {250, 400, 1.0f, 450.0f}, {250, 400, 0.5f, 375.0f},
                          {250, 1000, 1.0f, 1050.0f}};
    for (const Case& k : cases) {
        m_pLevel->m_nActorViewDistMin = k.nearDistance;
        m_pLevel->m_nActorViewDistMax = k.farDistance;
        EXPECT_EQ(FollowCmd::FollowRange(m_pLevel, k.factor), k.range);
    }
    EXPECT_EQ(FollowCmd::FollowRange(nullptr, 1.0f), 450.0f);
}

TEST_F(WalkCommandsTest, FollowingStartsInRangeAndNotBeyondIt) {
    m_pLevel->m_nActorViewDistMin = 250;
    m_pLevel->m_nActorViewDistMax = 400;
    KPlayerBase* near = MakePlayer(0x2000000000000002ull, KVector3{-150.0f, 100.0f, 0.0f}, false);  // 250
    KPlayerBase* far = MakePlayer(0x2000000000000004ull, KVector3{-150.0f, 320.0f, 0.0f}, false);   // 470
    // Only a pawn whose resources are ready is followed.
    Main()->StartFollow(uint64_t(near->m_nObjectID));
    EXPECT_EQ(Main()->GetFollowTargetUID(), 0u);
    near->m_bPossessResource = 1;
    far->m_bPossessResource = 1;
    Main()->StartFollow(uint64_t(far->m_nObjectID));
    EXPECT_EQ(Main()->GetFollowTargetUID(), 0u);
    Main()->StartFollow(uint64_t(near->m_nObjectID));
    EXPECT_EQ(Main()->GetFollowTargetUID(), uint64_t(near->m_nObjectID));
    EXPECT_EQ(Main()->GetCurrentState(), 0);  // runs toward it
    Main()->StartFollow(kMainId);             // never oneself
    EXPECT_EQ(Main()->GetFollowTargetUID(), uint64_t(near->m_nObjectID));
    Main()->StopFollow();
    EXPECT_EQ(Main()->GetFollowTargetUID(), 0u);
}

// The follow range reads the engine's dynamic-object range, the setting the
// graphic option window moves: the graphic manager's start-up state does
// not hold a second copy that the range would keep.
TEST_F(WalkCommandsTest, TheFollowRangeFollowsTheEnginesDynamicObjectRange) {
    KEngine engine;
    ValueScope<KEngine*> engineScope(g_pKEngine, &engine);
    Singletons().Fresh<KGraphicManager>();
    m_pLevel->m_nActorViewDistMin = 250;
    m_pLevel->m_nActorViewDistMax = 400;
    // 350 away: inside the range at factor 1 (450), beyond it at 0 (300).
    KPlayerBase* other = MakePlayer(0x2000000000000008ull, KVector3{-150.0f, 200.0f, 0.0f}, false);
    other->m_bPossessResource = 1;
    const struct {
        float factor;
        bool followed;
    } cases[] = {{0.0f, false}, {1.0f, true}, {0.2f, false}, {0.4f, true}};
    for (const auto& c : cases) {
        engine.m_fDynObjVisibleRange = c.factor;
        Main()->StartFollow(uint64_t(other->m_nObjectID));
        EXPECT_EQ(Main()->GetFollowTargetUID(), c.followed ? uint64_t(other->m_nObjectID) : 0u) << c.factor;
        Main()->StopFollow();
    }
}

// The walk to a pawn (AutoRunCmd): it runs until the pawn is within the
// command's range and stands there, just inside it; a pawn already in range
// or gone ends the command without a step.
TEST_F(WalkCommandsTest, AutoRunWalksIntoRangeOfItsTarget) {
    KPlayerBase* other = MakePlayer(0x2000000000000006ull, KVector3{-150.0f, -50.0f, 0.0f}, false);  // 100 north
    const uint64_t otherId = uint64_t(other->m_nObjectID);
    Main()->InsertCtrlCmd(new AutoRunCmd(otherId, 40, 0, Main(), 0));
    EXPECT_EQ(Main()->GetCurrentState(), 0) << "it runs toward the pawn";
    for (int i = 0; i < 300 && Main()->GetCurrentState() == 0; ++i) Run(0.02);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    const float gap = (m_pMain->m_Pos - other->m_Pos).Length();
    EXPECT_LE(gap, 40.5f);
    EXPECT_GE(gap, 30.0f) << "it stops at the edge of the range, not on the pawn";
    const KVector3 stood = m_pMain->m_Pos;
    // In range already: done at once, no step.
    Main()->InsertCtrlCmd(new AutoRunCmd(otherId, 40, 0, Main(), 0));
    Run(0.2);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_EQ(m_pMain->m_Pos, stood);
    // A pawn that is not there: nothing.
    Main()->InsertCtrlCmd(new AutoRunCmd(0x2000000000000099ull, 40, 0, Main(), 0));
    Run(0.2);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_EQ(m_pMain->m_Pos, stood);
}

}  // namespace

namespace {

class TalkAndFurnitureTest : public WalkFixture {};

TEST_F(TalkAndFurnitureTest, TheTalkStartsWithin25UnitsOfTheGhostsEdge) {
    KGhostManager* ghosts = Singletons().Fresh<KGhostManager>();
    CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
    npcs->m_vecNPCData.Resize(60000);
    for (int32_t i = 0; i < 60000; ++i) npcs->m_vecNPCData[i] = nullptr;
    auto record = std::make_unique<SNPCData>();
    record->wNpcID = 59999;
    record->m_nAvailability = 1;
    npcs->m_vecNPCData[59999] = record.get();
    auto* ghost = static_cast<KGhostNPC*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), KVector3{-100.0f, 100.0f, 0.0f}, KRotation{}, 0, 0, 0));
    ASSERT_NE(ghost, nullptr);
    ghost->m_strScriptName_C = u"Talk";
    ghost->SetNPCID(59999);
    ghost->InitProperties();
    const uint64_t id = uint64_t(ghost->m_nObjectID);
    ASSERT_EQ(ghosts->FindKActorByUid(uint32_t(id & 0xFFFFFFFFu), uint32_t(id >> 32)), ghost);

    TalkGhostCmd unknown(Main(), 0x1234);
    EXPECT_EQ(unknown.Init(), 0);
    EXPECT_EQ(unknown.m_bDone, 1);

    TalkGhostCmd talk(Main(), id);
    EXPECT_EQ(talk.Init(), 0x43);
    const float edges = ghost->GetCollisionRadius() + m_pMain->GetCollisionRadius();
    m_pMain->SetPosition(KVector3{-100.0f, 100.0f - edges - 30.0f, 0.0f});  // 30 beyond the edges
    EXPECT_EQ(talk.Execute(), 1);
    EXPECT_EQ(ghost->m_bClicked, 0);
    m_pMain->SetPosition(KVector3{-100.0f, 100.0f - edges - 25.0f, 0.0f});  // exactly 25
    EXPECT_EQ(talk.Execute(), 0);
    EXPECT_EQ(ghost->m_bClicked, 1);
    EXPECT_EQ(Main()->GetCurrentState(), 2);

    // The click event on a ghost. No pawn: nothing.
    ghost->m_bClicked = 0;
    EXPECT_EQ(Main()->ClientEvent_ClickNPC(nullptr), 0);
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    // Out of reach: a walk to within the gap, then the talk command.
    m_pMain->SetPosition(KVector3{-100.0f, 100.0f - edges - 100.0f, 0.0f});
    Main()->ClientEvent_ClickNPC(ghost);
    EXPECT_EQ(m_pMain->GetTargetPawn(), ghost);
    ASSERT_NE(Main()->GetTargetCmd(), nullptr);
    EXPECT_NE(dynamic_cast<TalkGhostCmd*>(Main()->GetTargetCmd()), nullptr);
    EXPECT_EQ(ghost->m_bClicked, 0);
    EXPECT_NEAR(Main()->m_vMoveGoal.y, 100.0f - edges, 0.01f);  // the walk's goal: the gap closed
    // In reach: the talk starts at once.
    Main()->ClearCmd();
    m_pMain->SetPosition(KVector3{-100.0f, 100.0f - edges - 20.0f, 0.0f});
    Main()->ClientEvent_ClickNPC(ghost);
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    EXPECT_EQ(ghost->m_bClicked, 1);
    npcs->m_vecNPCData[59999] = nullptr;
}

TEST_F(TalkAndFurnitureTest, FurnitureIsUsedAtOneUnitAndAttackedAtTwenty) {
    const KVector3 point = m_pMain->m_Pos + KVector3{15.0f, 0.0f, 0.0f};
    UseFurnitureCmd attack(Main(), point, 7, 2);
    const KVector3 legEnd = m_pMain->m_vDestPos;
    EXPECT_EQ(attack.Init(), 0x12);
    // The point is the walk's goal; the end of the leg being walked stays.
    EXPECT_EQ(Main()->m_vMoveGoal, point);
    EXPECT_EQ(m_pMain->m_vDestPos, legEnd);
    KLogCapture log;
    EXPECT_EQ(attack.Execute(), 0);  // within 20
    EXPECT_EQ(attack.m_bDone, 1);
    UseFurnitureCmd use(Main(), point, 7, 1);
    EXPECT_EQ(use.Execute(), 1);  // 15 away: walks first
    EXPECT_EQ(use.m_bDone, 0);
    UseFurnitureCmd other(Main(), point, 7, 3);
    EXPECT_EQ(other.Execute(), 0);
    EXPECT_EQ(other.m_bDone, 0);
}

}  // namespace
