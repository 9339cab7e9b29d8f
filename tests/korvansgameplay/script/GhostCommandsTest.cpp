// The fifteen ghost commands: their lines written back and read again, and
// what each does to the ghost that runs it.
#include <gtest/gtest.h>

#include <cmath>

#include "../world/GhostTestSupport.h"
#include "KLogCapture.h"
#include "ParticleTestSupport.h"
#include "scene/KScenePath.h"
#include "script/OrvansScriptCmds_Ghost.h"
#include "script/ScriptController.h"
#include "base/StringInfoManager.h"

namespace {

class GhostCommandsTest : public GhostTestFixture {
protected:
    // A scene path of the level with nodes along x, 100 units apart.
    KScenePath* Path(const char16_t* name, int nodes, float time) {
        // Spawned through the level like any other actor, since the commands find a path by its
        // name there. The name is set right after the spawn.
        auto* path = static_cast<KScenePath*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KScenePath), KVector3{}, KRotation{}, 0, 1, 0));
        path->SetActorName(KBasicString(name));
        for (int k = 0; k < nodes; ++k) {
            auto* node =
                static_cast<KScenePathControlNode*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePathControlNode)));
            // Node k sits at x = 100 * k: four nodes stand at 0, 100, 200 and 300. All of them get
            // the same time.
            node->m_Pos = KVector3(100.0f * float(k), 0.0f, 0.0f);
            node->m_fTime = time;
            path->m_vecControlNode.PushBack(node);
        }
        // The length depends on the nodes, so it is calculated only after the last one has been
        // added.
        path->CalculateLength();
        return path;
    }
};

TEST_F(GhostCommandsTest, EveryGhostLineReadsAndWritesBack) {
    struct Row {
        std::u16string line;
        const char16_t* written;  // null: refused
    };
    // Floats come back with six decimals and omitted arguments as their defaults. Commands differ
    // on extra arguments: G_UseStack and G_TurnTo 1 drop them, while G_WaitEvent and
    // G_ByTimeSetSpeed refuse the line. For a flag "True" and "TRUE" count as 1, and "yes" as 0.
    // The double space in the short G_MoveTo is where its empty path name stands.
    const Row rows[] = {
        {u"G_JumpToScript 0 100 0 0.000000 0.000000 Walk2", u"G_JumpToScript 0 100 0 0.000000 0.000000 Walk2"},
        {u"G_JumpToScript 5 6 0 6 18 Day", u"G_JumpToScript 5 6 0 6.000000 18.000000 Day"},
        {u"G_JumpToScript 1 2 3", nullptr},
        {u"G_WaitEvent 10 1", u"G_WaitEvent 10.000000 1"},
        {u"G_WaitEvent", u"G_WaitEvent 0.000000 0"},
        {u"G_WaitEvent 30 2 Path1", u"G_WaitEvent 30.000000 2 Path1"},
        {u"G_WaitEvent 5 0 Path x", nullptr},
        {u"G_SetMarkBit 7 1", u"G_SetMarkBit 7 1"},
        {u"G_SetMarkBit 7", u"G_SetMarkBit 7 0"},
        {u"G_SetMarkBit 7 yes", u"G_SetMarkBit 7 0"},
        {u"G_SetMarkBit", nullptr},
        {u"G_UseStack 2 x y", u"G_UseStack 2"},
        {u"G_UseStack", nullptr},
        {u"G_MoveTo 0 10 20 0 NONE 0.000000 0.000000 0 False 0.000000 0.000000 0.000000",
         u"G_MoveTo 0 10.000000 20.000000 0.000000 NONE 0.000000 0.000000 0 False 0.000000 0.000000 0.000000"},
        {u"G_MoveTo 2 0 5 0",
         u"G_MoveTo 2 0.000000 5.000000 0.000000  0.000000 0.000000 0 False 0.000000 0.000000 0.000000"},
        {u"G_MoveTo 6 0 0 0 P 0 1200 3 True 6 0 18",
         u"G_MoveTo 6 0.000000 0.000000 0.000000 P 0.000000 1200.000000 3 True 6.000000 0.000000 18.000000"},
        {u"G_MoveTo 1 2 3", nullptr},
        {u"G_SetScenePathCrtlActor Path1 1 0", u"G_SetScenePathCrtlActor Path1 1 0"},
        {u"G_SetScenePathCrtlActor Path1 1", nullptr},
        {u"G_TurnTo 0 10 20 0", u"G_TurnTo 0 10.000000 20.000000 0.000000"},
        {u"G_TurnTo 0 10 20", nullptr},
        {u"G_TurnTo 1", u"G_TurnTo 1"},
        {u"G_TurnTo 1 2 3", u"G_TurnTo 1"},
        {u"G_TurnTo 2 0 0 0 Guard", u"G_TurnTo 2 0.000000 0.000000 0.000000 Guard"},
        {u"G_TurnTo 4 0 0 0", nullptr},
        {u"G_TurnTo 9", u"G_TurnTo 9 0.000000 0.000000 0.000000"},
        {u"G_TurnTo", nullptr},
        {u"G_SetFollowWho 5 Guard 1 0 -5 0", u"G_SetFollowWho 5.000000 Guard 1 0.000000 -5.000000 0.000000"},
        {u"G_SetFollowWho 5 Guard 1 0 -5", nullptr},
        {u"G_SetCurrentSpeed 35", u"G_SetCurrentSpeed 35.000000"},
        {u"G_SetCurrentSpeed", nullptr},
        {u"G_ByTimeSetSpeed 4", u"G_ByTimeSetSpeed 4.000000"},
        {u"G_ByTimeSetSpeed 4 5", nullptr},
        {u"G_SetGravityState FALSE", u"G_SetGravityState 0"},
        {u"G_SetGravityState True", u"G_SetGravityState 1"},
        {u"G_SetDefMotionAndRunRate W0WK01 15", u"G_SetDefMotionAndRunRate W0WK01 15.000000"},
        {u"G_SetDefMotionAndRunRate W0WK01", nullptr},
        {u"G_SetDefaultMotion W0ID02", u"G_SetDefaultMotion W0ID02"},
        {u"G_SetDefaultMotion", nullptr},
        {u"G_SetShowOrHide yes", u"G_SetShowOrHide 0"},
        {u"G_SetShowOrHide TRUE", u"G_SetShowOrHide 1"},
        {u"G_HappyTime 30 Park 0 Idle1 Idle2 Walk1 Walk2 1",
         u"G_HappyTime 30.000000 Park 0.000000 Idle1 Idle2 Walk1 Walk2 1"},
        {u"G_HappyTime 30 Park 0 Idle1 Idle2 Walk1 Walk2", nullptr},
    };
    for (const Row& row : rows) {
        KScriptCmd* cmd = ReadWrittenAs(row.line, row.written);
        // A refused line has no command to write back, so the round trip below is skipped for it.
        if (!cmd) continue;
        const KBasicString written = cmd->ToScript(0);
        KScriptCmd* again = Read(std::u16string(written.View()));
        ASSERT_NE(again, nullptr);
        // The second text is compared with the first written one and not with the source line:
        // "10" turns into "10.000000" once and must then stay the same. This also covers the empty
        // path name of G_MoveTo.
        EXPECT_EQ(again->ToScript(0), written);
        KScriptCmd* clone = cmd->Clone();
        ASSERT_NE(clone, nullptr);
        // A clone has to carry all the written arguments, so a field forgotten in Clone shows up
        // here as a different line.
        EXPECT_EQ(clone->ToScript(0), written);
    }
}

TEST_F(GhostCommandsTest, OwnersThatAreNotGhosts) {
    ScriptTestPawn* pawn = NewPawn();
    for (const char16_t* line :
         {u"G_JumpToScript 0 100 0 0 0 A", u"G_UseStack 1", u"G_MoveTo 0 1 2 3", u"G_TurnTo 1",
          u"G_SetFollowWho 5 Guard 1 0 -5 0"}) {
        EXPECT_EQ(RunLine(line, pawn), eScriptRun_Skip) << std::string(line, line + 12);
        EXPECT_EQ(RunLine(line, nullptr), eScriptRun_Skip);
    }
    // With a pawn that is not a ghost these setters answer Next, unlike the commands above, which
    // answer Skip. The script goes on in its usual way although the line had nothing to act on.
    for (const char16_t* line : {u"G_SetDefaultMotion W0ID02", u"G_SetShowOrHide 0", u"G_SetMarkBit 1 1",
                                 u"G_SetCurrentSpeed 5", u"G_ByTimeSetSpeed 1", u"G_SetGravityState 0"}) {
        EXPECT_EQ(RunLine(line, pawn), eScriptRun_Next);
    }
    // The same command that answers Next for a pawn answers Skip when there is no owner at all.
    EXPECT_EQ(RunLine(u"G_SetDefaultMotion W0ID02", nullptr), eScriptRun_Skip);
    // G_SetShowOrHide 0 ran on this pawn in the loop. On a ghost it sets m_bHide to 1, so the 0
    // here shows that the pawn was left alone.
    EXPECT_EQ(pawn->m_bHide, 0);
    // Without arguments the time is 0, so the wait is over at the first run and needs no owner.
    EXPECT_EQ(RunLine(u"G_WaitEvent", nullptr), eScriptRun_Next);
}

TEST_F(GhostCommandsTest, JumpsByChanceMarkAndClock) {
    // Random numbers are fixed at 0, the lowest draw. A chance of 0 must still not jump with it,
    // while -5, which counts as 100, must.
    ScopedRandomTables random(0.0f);
    Load("J.Scp", u"BEGIN_SCRIPT Walk2\nG_SetMarkBit 1 1\nEND_SCRIPT\n");
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_strScriptName_A = u"Main";
    EXPECT_EQ(RunLine(u"G_JumpToScript 0 0 0 0 0 Walk2", ghost), eScriptRun_Next);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Main");
    EXPECT_EQ(RunLine(u"G_JumpToScript 0 -5 0 0 0 Walk2", ghost), eScriptRun_Next);  // lowered to 100
    // A jump by chance changes both the main script name and the running one; the jump by clock
    // further down changes only the running one.
    EXPECT_EQ(ghost->m_strScriptName_A, u"Walk2");
    EXPECT_EQ(ghost->m_strScriptName, u"Walk2");
    EXPECT_EQ(ghost->m_bEnableScript, 1);
    // Marks: type 1 jumps while the bit is clear.
    ghost->m_strScriptName_A = u"Main";
    // One command object is run twice with only the mark changed in between, so the mark alone
    // decides the different outcome.
    auto* byMark = ReadAs<KScriptG_JumpToScript>(u"G_JumpToScript 1 0 7 0 0 Walk2");
    byMark->Run(0.0, ghost);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Walk2");
    ghost->m_strScriptName_A = u"Main";
    // The line without a value is written back as "7 0", yet it does not clear the bit: bit 7 was
    // clear and is set afterwards.
    RunLine(u"G_SetMarkBit 7", ghost);  // flips: now set
    byMark->Run(0.0, ghost);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Main");
    // Type 2 is the opposite of type 1: it jumps while the bit is set, which it is since the flip
    // above.
    RunLine(u"G_JumpToScript 2 0 7 0 0 Walk2", ghost);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Walk2");
    // A mark id outside 0..62: a line, no jump.
    ghost->m_strScriptName_A = u"Main";
    KLogCapture log;
    for (const char16_t* line : {u"G_JumpToScript 1 0 63 0 0 Walk2", u"G_JumpToScript 3 100 -1 0 0 Walk2"})
        EXPECT_EQ(RunLine(line, ghost), eScriptRun_Next);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Main");
    // One error for each of the two lines: type 1 with mark 63 and type 3 with mark -1. The chance
    // of 100 in the second does not help it past the bad mark.
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 2u) << log.Dump();
    RunLine(u"G_SetMarkBit 63 1", ghost);
    EXPECT_EQ(log.Count(u"SetMarkBit() ERROR, eType = 63\n"), 1u);
    // The clock: [6, 18), the main script name untouched.
    EXPECT_EQ(RunLine(u"G_JumpToScript 5 0 0 6 18 Day", ghost), eScriptRun_Next);  // no weather
    EXPECT_EQ(ghost->m_strScriptName, u"Walk2");
    for (const auto& [hour, jumps] : {std::pair{6.0f, true}, {17.9f, true}, {18.0f, false}, {5.9f, false}}) {
        Weather(hour);
        // The running script is put back before each line. The hours 6 and 17.9 jump to "Day", and
        // without this the name would still be "Day" at 18, where no jump may happen.
        ghost->SetScript(KBasicString(u"Walk2"));
        RunLine(u"G_JumpToScript 5 0 0 6 18 Day", ghost);
        EXPECT_EQ(ghost->m_strScriptName == u"Day", jumps) << hour;
        EXPECT_EQ(ghost->m_strScriptName_A, u"Main");
    }
}

TEST_F(GhostCommandsTest, WaitingForEventsAndScenePaths) {
    KGhostNPC* ghost = MakeGhost(u"G");
    auto* wait = ReadAs<KScriptG_WaitEvent>(u"G_WaitEvent 10 1");
    // The wait starts at 10 s. Event 0 is not the one asked for, so the second run still waits
    // with 8 s left, and event 1 ends it long before the time does.
    EXPECT_EQ(wait->Run(1.0, ghost), eScriptRun_Wait);
    wait->OnEvent(0);
    EXPECT_EQ(wait->Run(1.0, ghost), eScriptRun_Wait);
    wait->OnEvent(1);
    EXPECT_EQ(wait->Run(1.0, ghost), eScriptRun_Next);
    wait->Reset();
    // Reset must refill the remaining time, otherwise a script that comes round to this line again
    // would wait only for what was left. The next run takes off all 10 s at once, and reaching 0
    // counts as timed out.
    EXPECT_EQ(wait->m_fRemainTime, 10.0f);
    EXPECT_EQ(wait->Run(10.0, ghost), eScriptRun_Next);  // timed out
    // Scene path: not found goes on; found waits for its finished flag.
    auto* path = ReadAs<KScriptG_WaitEvent>(u"G_WaitEvent 30 2 Path1");
    // A path that cannot be found gives Skip, so a missing path does not hold up the script for
    // the 30 s. The same command object finds the path at its next run, once it exists: a failed
    // search is not remembered.
    EXPECT_EQ(path->Run(0.1, ghost), eScriptRun_Skip);
    KScenePath* scene = Path(u"Path1", 4, 1.0f);
    EXPECT_EQ(path->Run(0.1, ghost), eScriptRun_Wait);
    scene->m_bFinished = 1;
    EXPECT_EQ(path->Run(0.1, ghost), eScriptRun_Next);
    // After the path leaves the world the command finds it again by name.
    m_pLevel->DestroyKActor(scene);
    KObject::RoutineWork(11.0);
    EXPECT_EQ(path->Run(0.1, ghost), eScriptRun_Skip);
    KScenePath* again = Path(u"Path1", 4, 1.0f);
    // The new path has the old name but is another object. It has to be waited for afresh,
    // although the finished flag of the first one was set.
    again->m_bFinished = 0;
    EXPECT_EQ(path->Run(0.1, ghost), eScriptRun_Wait);
    // G_SetScenePathCrtlActor hands the ghost to the path and starts it.
    EXPECT_EQ(RunLine(u"G_SetScenePathCrtlActor Path1 1 0", ghost), eScriptRun_Next);
    EXPECT_EQ(again->m_pControllActor, ghost);
    EXPECT_EQ(again->m_bRunning, 1);
    EXPECT_EQ(again->m_eControllType, KScenePath::CONTROLL_ACTOR);
    // Here an unknown path gives Next, where G_WaitEvent gives Skip.
    EXPECT_EQ(RunLine(u"G_SetScenePathCrtlActor Nowhere 1 0", ghost), eScriptRun_Next);
    // The level answers another kind of actor first for a name: the live
    // path of that name further on is the one the script means.
    KActor* other = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{}, KRotation{}, 0, 1, 0);
    ASSERT_NE(other, nullptr);
    other->SetActorName(KBasicString(u"Path2"));
    KScenePath* second = Path(u"Path2", 2, 1.0f);
    EXPECT_EQ(RunLine(u"G_SetScenePathCrtlActor Path2 1 0", ghost), eScriptRun_Next);
    EXPECT_EQ(second->m_pControllActor, ghost);
    EXPECT_EQ(second->m_bRunning, 1);
}

TEST_F(GhostCommandsTest, TheStacksPairUp) {
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_fMoveSpeed = 35.0f;
    ghost->m_strDefaultMotion = u"W0ID01";
    // Type 1 pushes the speed and the default motion together, type 2 pops both, and type 0
    // empties the stacks. The pushes store 35 with W0ID01, then 50 with W0WK01. The first pop
    // therefore replaces 70 by 50, and the second brings back 35.
    RunLine(u"G_UseStack 1", ghost);
    RunLine(u"G_SetCurrentSpeed 50", ghost);
    ghost->m_strDefaultMotion = u"W0WK01";
    RunLine(u"G_UseStack 1", ghost);
    RunLine(u"G_SetCurrentSpeed 70", ghost);
    RunLine(u"G_UseStack 2", ghost);
    EXPECT_EQ(ghost->m_fMoveSpeed, 50.0f);
    EXPECT_EQ(ghost->m_strDefaultMotion, u"W0WK01");
    RunLine(u"G_UseStack 2", ghost);
    EXPECT_EQ(ghost->m_fMoveSpeed, 35.0f);
    EXPECT_EQ(ghost->m_strDefaultMotion, u"W0ID01");
    RunLine(u"G_UseStack 2", ghost);  // empty: nothing
    EXPECT_EQ(ghost->m_fMoveSpeed, 35.0f);
    RunLine(u"G_UseStack 1", ghost);
    // One push is still on the stacks at this point, so the clearing has something to remove.
    RunLine(u"G_UseStack 0", ghost);
    EXPECT_TRUE(ghost->m_vecSpeedStack.IsEmpty());
    EXPECT_TRUE(ghost->m_vecMotionStack.IsEmpty());
    // Speed, time to arrive and gravity.
    ghost->m_vecPathNode.PushBack(KVector3{40.0f, 0.0f, 0.0f});
    // The route is 40 units long from where the ghost stands, and 40 / 4 s gives the speed 10. A
    // time of 0 cannot be divided by, so the next line leaves the speed at 10.
    RunLine(u"G_ByTimeSetSpeed 4", ghost);
    EXPECT_FLOAT_EQ(ghost->m_fMoveSpeed, 10.0f);
    RunLine(u"G_ByTimeSetSpeed 0", ghost);
    EXPECT_FLOAT_EQ(ghost->m_fMoveSpeed, 10.0f);
    RunLine(u"G_SetGravityState FALSE", ghost);
    EXPECT_EQ(ghost->m_bGravity, 0);
    RunLine(u"G_SetShowOrHide 0", ghost);
    // The argument says show and the field says hide, so 0 in the script becomes 1 in the ghost.
    EXPECT_EQ(ghost->m_bHide, 1);
    RunLine(u"G_SetDefMotionAndRunRate W0WK01 15", ghost);
    EXPECT_EQ(ghost->m_fMoveSpeed, 15.0f);
    EXPECT_EQ(ghost->m_strDefaultMotion, u"W0WK01");
}

TEST_F(GhostCommandsTest, MovingTurningAndFollowing) {
    KGhostNPC* ghost = MakeGhost(u"G", KVector3{10.0f, 0.0f, 0.0f});
    ghost->m_bGravity = 0;
    EXPECT_EQ(RunLine(u"G_MoveTo 0 10 20 0 NONE 0 0 0 False 0 0 0", ghost), eScriptRun_Next);
    ASSERT_EQ(ghost->m_vecPathNode.Count(), 1);
    EXPECT_EQ(ghost->m_vecPathNode[0], (KVector3{10.0f, 20.0f, 0.0f}));
    // With True the ghost is placed at the point at once. The height of 7 is not taken over: z
    // remains 0.
    RunLine(u"G_MoveTo 0 10 20 7 NONE 0 0 0 True 0 0 0", ghost);
    EXPECT_EQ(ghost->m_Pos, (KVector3{10.0f, 20.0f, 0.0f}));
    // Mode 1 needs the main player, and this world has none.
    EXPECT_EQ(RunLine(u"G_MoveTo 1 0 5 0", ghost), eScriptRun_Skip);  // no main player
    // Mode 3 without the path: the ghost stays.
    RunLine(u"G_MoveTo 3 0 0 0 Nowhere 5", ghost);
    EXPECT_EQ(ghost->m_vecPathNode[0], (KVector3{10.0f, 20.0f, 0.0f}));
    // Turning toward a point, another ghost, taking its rotation.
    KGhostNPC* guard = MakeGhost(u"Guard", KVector3{10.0f, 60.0f, 0.0f});
    guard->SetRotation(KRotation{0, 0, 1234});
    // The direction is the target minus the position and is not normalised: the ghost stands at
    // (10, 20, 0), so the point (10, 30, 0) gives (0, 10, 0). The guard at y = 60 gives 40 in the
    // same way.
    EXPECT_EQ(RunLine(u"G_TurnTo 0 10 30 0", ghost), eScriptRun_Next);
    EXPECT_EQ(ghost->m_vFaceDir, (KVector3{0.0f, 10.0f, 0.0f}));
    RunLine(u"G_TurnTo 2 0 0 0 Guard", ghost);
    EXPECT_EQ(ghost->m_vFaceDir, (KVector3{0.0f, 40.0f, 0.0f}));
    // Mode 3 copies the rotation of the named ghost instead of facing it, hence the yaw of 1234
    // set above.
    RunLine(u"G_TurnTo 3 0 0 0 Guard", ghost);
    EXPECT_EQ(ghost->m_Rot.yaw, 1234);
    // An unknown name leaves the direction from the earlier turn as it was.
    RunLine(u"G_TurnTo 2 0 0 0 Nobody", ghost);
    EXPECT_EQ(ghost->m_vFaceDir, (KVector3{0.0f, 40.0f, 0.0f}));
    // Following: type 7 becomes 1 at the first step, the second step moves.
    ScopedRandomTables random(0.0f);
    auto* follow = ReadAs<KScriptG_SetFollowWho>(u"G_SetFollowWho 5 Guard 7 0 -5 0");
    // The route still holds the point from G_MoveTo. It is emptied so that the count below shows
    // only what the follow command adds.
    ghost->m_vecPathNode.Resize(0);
    EXPECT_EQ(follow->Run(0.0, ghost), eScriptRun_Wait);
    EXPECT_EQ(follow->m_nType, 1);
    EXPECT_TRUE(ghost->m_vecPathNode.IsEmpty());
    EXPECT_EQ(follow->Run(0.8, ghost), eScriptRun_Wait);
    ASSERT_EQ(ghost->m_vecPathNode.Count(), 1);
    // The guard stands at y = 60 and the offset is -5, so the follower heads for 55.
    EXPECT_NEAR(ghost->m_vecPathNode[0].y, 55.0f, 0.2f);
    EXPECT_EQ(follow->Run(5.0, ghost), eScriptRun_Next);  // the time is up
    // A name filed under a script-string id.
    CStringInfoManager::Instance()->SetScriptStringbyID(123, u"Guard");
    auto* byId = ReadAs<KScriptG_SetFollowWho>(u"G_SetFollowWho 5 123 0 0 0 0");
    EXPECT_EQ(byId->m_strActorName, u"Guard");
    // With 1 as argument ToScript writes the id 123 back in place of the name it was resolved to,
    // so the line keeps its reference to the string table.
    EXPECT_EQ(byId->ToScript(1), u"G_SetFollowWho 5.000000 123 0 0.000000 0.000000 0.000000");
    auto* copy = static_cast<KScriptG_SetFollowWho*>(byId->Clone());
    // The clone takes over the resolved name but not the id, which is 0 in it.
    EXPECT_EQ(copy->m_nActorNameID, 0);
    EXPECT_EQ(copy->m_strActorName, u"Guard");
    // No such ghost: the script goes on at once.
    EXPECT_EQ(RunLine(u"G_SetFollowWho 5 Nobody 0 0 0 0", ghost), eScriptRun_Next);
}

TEST_F(GhostCommandsTest, TheClockMatchedWalkAlongAPath) {
    KScenePath* path = Path(u"P", 8, 1000.0f);
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_fMoveSpeed = 35.0f;
    KWeatherController* weather = Weather(9.0f);
    // 86400 s / 12 = 7200 s, so a game hour lasts 300 s. At 9:00, three hours after the window
    // opens at 6:00, 900 s have passed, and the ghost is set at the path's point for 900 s.
    weather->m_nTimeScale = 12;  // a game day of 7200 s
    EXPECT_EQ(RunLine(u"G_MoveTo 6 0 0 0 P 0 1200 3 False 6 0 18", ghost), eScriptRun_Next);
    KVector3 at;
    path->GetTimeToPos(at, 900.0f, 0.0f, 0);
    EXPECT_EQ(ghost->m_Pos, at);
    // Three steps make four points, both ends included. They run from 900 s to 900 + 1200 = 2100 s
    // and are stored backwards: the last entry is walked first and entry 0 is the goal.
    ASSERT_EQ(ghost->m_vecPathNode.Count(), 4);
    KVector3 first;
    path->GetTimeToPos(first, 900.0f, 0.0f, 0);
    EXPECT_EQ(ghost->m_vecPathNode[3], first);  // the point for 900 s walks first
    KVector3 last;
    path->GetTimeToPos(last, 2100.0f, 0.0f, 0);
    EXPECT_EQ(ghost->m_vecPathNode[0], last);
    // Nine hours are left until 18:00, and 9 * 300 s = 2700 s. The speed is chosen so that the
    // route takes just that long.
    EXPECT_NEAR(ghost->m_fMoveSpeed * 2700.0f, ghost->GetMoveToLenght(), 0.01f);
    // A shift of 900 or less: an empty route and the speed 0.
    RunLine(u"G_MoveTo 6 0 0 0 P 0 900 3 False 6 0 18", ghost);
    EXPECT_TRUE(ghost->m_vecPathNode.IsEmpty());
    EXPECT_EQ(ghost->m_fMoveSpeed, 0.0f);
    // A window that ends before the shifted clock keeps the speed.
    ghost->m_fMoveSpeed = 20.0f;
    // The shift of 12 hours moves the clock from 9 to 21, past the end at 18. The speed is set to
    // 20 beforehand because the line above had left it at 0.
    RunLine(u"G_MoveTo 6 0 0 0 P 0 1200 3 False 6 12 18", ghost);
    EXPECT_EQ(ghost->m_fMoveSpeed, 20.0f);
    // Outside the window: nothing.
    weather->m_fHourOfDay = 19.0f;
    // A marker point: the count of 1 below shows that the command neither cleared the route nor
    // added to it.
    ghost->m_vecPathNode.PushBack(KVector3{1.0f, 1.0f, 0.0f});
    RunLine(u"G_MoveTo 6 0 0 0 P 0 1200 3 False 6 0 18", ghost);
    EXPECT_EQ(ghost->m_vecPathNode.Count(), 1);
    // Mode 4: five points of the path from its time.
    ghost->m_vecPathNode.Resize(0);
    RunLine(u"G_MoveTo 4 0 0 0 P 100 400 4", ghost);
    // As in mode 6 the points are one more than the steps: 4 steps give 5.
    EXPECT_EQ(ghost->m_vecPathNode.Count(), 5);
}

TEST_F(GhostCommandsTest, HappyTimePicksMotionsByParity) {
    ScopedRandomTables random(0.0f);
    KGhostNPC* ghost = MakeGhost(u"G");
    auto* happy = ReadAs<KScriptG_HappyTime>(u"G_HappyTime 30 Park 0 Idle1 Idle2 Walk1 Walk2 1");
    happy->Reset();
    // Reset puts the first step 0.1 s ahead. The runs of 0.05 and 0.01 s below stay short of it
    // and react only to events; the run of 0.1 s after them passes it.
    EXPECT_FLOAT_EQ(happy->m_fNextStepTime, 0.1f);
    // An event between steps: an odd draw takes B, an even one A.
    random.SetNumber(0, 0.00001f);  // 30 + 1
    // The parity of the draw picks from a pair of motions: 31 gives Idle2, 30 gives Idle1. The
    // table entries are used up in order, one per draw, so entry 0 serves the first event, entry 1
    // the second and entry 2 the step. A further draw in the command would shift these indices and
    // break the test.
    happy->OnEvent(0);
    EXPECT_EQ(happy->Run(0.05, ghost), eScriptRun_Wait);
    EXPECT_EQ(ghost->m_strDefaultMotion, u"Idle2");
    happy->OnEvent(1);
    happy->Run(0.01, ghost);  // the second draw: 0 -> 30
    EXPECT_EQ(ghost->m_strDefaultMotion, u"Idle1");
    // A step without the path: the step motion, and another step next tick.
    random.SetNumber(2, 0.00001f);  // 60 + 1
    EXPECT_EQ(happy->Run(0.1, ghost), eScriptRun_Wait);
    EXPECT_EQ(ghost->m_strDefaultMotion, u"Walk2");
    // 0.1 - 0.05 - 0.01 - 0.1 leaves about -0.06. Since no path was found the time is not renewed,
    // so the command tries again at its next run.
    EXPECT_LE(happy->m_fNextStepTime, 0.0f);
    // With the path: a control node, then 12 to 16 s to the next step.
    Path(u"Park", 4, 1.0f);
    ghost->m_bGravity = 0;
    EXPECT_EQ(happy->Run(0.1, ghost), eScriptRun_Wait);
    // Back to draws of 0, which are even, so the step takes the first walking motion.
    EXPECT_EQ(ghost->m_strDefaultMotion, u"Walk1");
    EXPECT_GE(happy->m_fNextStepTime, 12.0f);
    ASSERT_EQ(ghost->m_vecPathNode.Count(), 1);
    // More than 30 s have now been used in all, which ends the command although its next step was
    // still ahead.
    EXPECT_EQ(happy->Run(30.0, ghost), eScriptRun_Next);  // the time is up
}

}  // namespace
