// The movie-actor commands on a level with real ghost NPCs: their lines,
// spawning by name, removal, script jumps by chance, speeds, gravity,
// speech, and the move and turn forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../world/GhostTestSupport.h"
#include "TestPlayer.h"
#include "KLogCapture.h"
#include "files/EngineManagers.h"
#include "actors/KActor.h"
#include "base/KPlayerFace.h"
#include "script/MovieActorScriptCmds.h"
#include "ValueScope.h"
#include "scene/KViewport.h"

namespace {

// Shared ground for the movie-actor tests: each test feeds single script lines to the fixture's
// helpers and then looks at the ghosts in m_pLevel or at the command object itself.
class MovieActorCommandsTest : public GhostTestFixture {
protected:
    // Returns a list rather than the first match so that a test can prove a name is borne once, or
    // by nobody. Null slots and destroyed actors are passed over, so a removed ghost no longer
    // counts. The cast is unchecked: ask only for names that ghosts bear.
    std::vector<KGhostNPC*> Named(const std::u16string& name) {
        std::vector<KGhostNPC*> out;
        for (KActor* actor : m_pLevel->m_vecpKActor[m_pLevel->m_nActiveActorList])
            if (actor && !actor->IsDestroyed() && actor->m_ActorName == KBasicString(name.c_str()))
                out.push_back(static_cast<KGhostNPC*>(actor));
        return out;
    }
};

TEST_F(MovieActorCommandsTest, EveryMovieActorKeywordReadsAndWritesItsLine) {
    struct Row {
        std::u16string line;
        const char16_t* written;  // null: refused
    };
    // A null second field means the line is refused, while an empty string means a command was
    // made that writes nothing, as turn form 9 does. A name given as 0 is written back empty,
    // hence the double spaces. The spawn line's last field may be left out and is then written as
    // 1; text after it is dropped, yet MMRemovActor refuses an extra word. Bad values do not
    // refuse a line: the speed abc reads as 0.000000 and the gravity state yes as False.
    const Row rows[] = {
        {u"MMSpawnActor Guard1 0 59999 10 20 0 0 0 16384 1 Walk Near Click",
         u"MMSpawnActor Guard1  59999 10.000000 20.000000 0.000000 0 0 16384 1 Walk Near Click 1"},
        {u"MMSpawnActor Guard1 Bob 59999 10 20 0 0 0 16384 1 Walk Near Click 0 extra",
         u"MMSpawnActor Guard1 Bob 59999 10.000000 20.000000 0.000000 0 0 16384 1 Walk Near Click 0"},
        {u"MMSpawnActor Guard1 0 59999 10 20 0 0 0 16384 1 Walk Near", nullptr},
        {u"MMRemovActor Guard1", u"MMRemovActor Guard1"},
        {u"MMRemovActor Guard1 extra", nullptr},
        {u"MMJumpToScript Guard1 100 Flee", u"MMJumpToScript Guard1 100 Flee"},
        {u"MMJumpToScript Guard1 100", nullptr},
        {u"MMSetActorDefaultMotionAndRunRate Guard1 W0ID02 35", u"MMSetActorDefaultMotionAndRunRate Guard1 W0ID02 35.000000"},
        {u"MMSetActorCurrentSpeed Guard1 abc", u"MMSetActorCurrentSpeed Guard1 0.000000"},
        {u"MMSetActorCurrentSpeed Guard1", nullptr},
        {u"MMByTimeSetSpeed Guard1 4", u"MMByTimeSetSpeed Guard1 4.000000"},
        {u"MMSetActorGravityState Guard1 1", u"MMSetActorGravityState Guard1 True"},
        {u"MMSetActorGravityState Guard1 yes", u"MMSetActorGravityState Guard1 False"},
        {u"MMSetActorSpeak Guard1 Hello there", u"MMSetActorSpeak Guard1 Hello there"},
        {u"MMSetActorSpeak Guard1", nullptr},
        {u"MMSetActorMoveTo Guard1 0 100 200 5 0 True", u"MMSetActorMoveTo Guard1 0 100.000000 200.000000 5.000000  True"},
        {u"MMSetActorMoveTo Guard1 0 1 2 3 0", nullptr},
        {u"MMSetActorTurnTo Guard1 1 x y", u"MMSetActorTurnTo Guard1 1"},
        {u"MMSetActorTurnTo Guard1 0 1 2 3", u"MMSetActorTurnTo Guard1 0 1.000000 2.000000 3.000000"},
        {u"MMSetActorTurnTo Guard1 0 1 2 3 Other", nullptr},
        {u"MMSetActorTurnTo Guard1 3 0 0 0 Leader", u"MMSetActorTurnTo Guard1 3 0.000000 0.000000 0.000000 Leader"},
        {u"MMSetActorTurnTo Guard1 9", u""},
        {u"MMSetActorTurnTo Guard1", nullptr},
    };
    for (const Row& row : rows) ReadWrittenAs(row.line, row.written);
    // Names are script strings: the id written back reads as the name again.
    auto* remove = dynamic_cast<KScriptMMRemovActor*>(Read(u"MMRemovActor Guard1"));
    // The cast gives null both for a refused line and for a command of another type, so the test
    // has to stop here before the pointer is used.
    ASSERT_NE(remove, nullptr);
    EXPECT_GE(remove->m_nActorNameID, 1);
    auto* again = dynamic_cast<KScriptMMRemovActor*>(Read(std::u16string(remove->ToScript(1).View())));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_strActorName, u"Guard1");
    // Comparing the two texts covers the fields that ToScript writes, so a clone that lost the
    // name would show up here.
    EXPECT_EQ(remove->Clone()->ToScript(1), remove->ToScript(1));

    // The motion command's refusal names its keyword.
    KLogCapture log;
    // The line stops after the actor's name, without motion and rate. The log capture has to exist
    // before Load, because the refusal is logged while the script is being read.
    Load("Bad.Scp", u"BEGIN_SCRIPT A\nMMSetActorDefaultMotionAndRunRate Guard1\nEND_SCRIPT\n");
    EXPECT_TRUE(log.Contains(u"MMSetActorDefaultMotionAndRunRate::FromScript() error!")) << log.Dump();
}

TEST_F(MovieActorCommandsTest, SpawningPlacesANamedGhostOnceAndRemovalTakesItAway) {
    KGhostNPC* owner = MakeGhost(u"Director", KVector3{100, 50, 0});
    // After the id 59999 come the position 10 20 0, the rotation 0 0 0, the flag 1 for a relative
    // position and three script names. With the owner at (100, 50) the ghost must stand at (110,
    // 70).
    EXPECT_EQ(RunLine(u"MMSpawnActor Guard1 0 59999 10 20 0 0 0 0 1 Walk Near Click", owner), eScriptRun_Next);
    std::vector<KGhostNPC*> guards = Named(u"Guard1");
    ASSERT_EQ(guards.size(), 1u);
    KGhostNPC* guard = guards[0];
    EXPECT_FLOAT_EQ(guard->m_Pos.x, 110.0f);  // relative to the owner by default
    EXPECT_FLOAT_EQ(guard->m_Pos.y, 70.0f);
    EXPECT_EQ(guard->m_strScriptName_A, u"Walk");
    EXPECT_EQ(guard->m_strScriptName_C, u"Click");
    // The line's rotation is all zeros, so these two checks pin the convention that an unturned
    // ghost looks along negative x.
    EXPECT_NEAR(guard->m_vFaceDir.x, -1.0f, 1e-5f);
    EXPECT_NEAR(guard->m_vFaceDir.y, 0.0f, 1e-5f);
    EXPECT_EQ(m_pGhosts->FindKActorByName(KBasicString(u"Guard1")), guard);

    RunLine(u"MMSpawnActor Guard1 0 59999 10 20 0 0 0 0 1 Walk Near Click", owner);  // the name exists
    EXPECT_EQ(Named(u"Guard1").size(), 1u);
    // The 0 before A switches the relative placement off, so x stays 10 although an owner at x 100
    // is passed. The 0 after C is the gravity field, which the Guard1 line left out.
    RunLine(u"MMSpawnActor Guard2 Bob 59999 10 20 0 0 0 0 0 A B C 0", owner);
    ASSERT_EQ(Named(u"Guard2").size(), 1u);
    EXPECT_FLOAT_EQ(Named(u"Guard2")[0]->m_Pos.x, 10.0f);  // absolute
    EXPECT_EQ(Named(u"Guard2")[0]->m_bGravity, 0);
    EXPECT_EQ(Named(u"Guard2")[0]->m_strNickName, u"Bob");

    // Relative without an owner: the main player's position; without one,
    // nothing and a line.
    TestPlayer player;
    player.Face().AsActor()->m_Pos = KVector3{-40, 0, 0};
    m_Main.Set(player.Get());
    // No owner is passed here, so the offset of 10 is added to the player's x: -40 + 10 = -30.
    RunLine(u"MMSpawnActor Guard3 0 59999 10 0 0 0 0 0 1 A B C");
    ASSERT_EQ(Named(u"Guard3").size(), 1u);
    EXPECT_FLOAT_EQ(Named(u"Guard3")[0]->m_Pos.x, -30.0f);
    m_Main.Set(nullptr);
    KLogCapture log;
    RunLine(u"MMSpawnActor Guard4 0 59999 10 0 0 0 0 0 1 A B C");
    EXPECT_TRUE(Named(u"Guard4").empty());
    EXPECT_TRUE(log.Contains(u"KScriptMMSpawnActor Guard4: relative to no owner and no main player, nothing spawned"));

    EXPECT_EQ(RunLine(u"MMRemovActor Guard1"), eScriptRun_Next);
    // The pointer is read again after the removal, so this relies on the command marking the ghost
    // as destroyed without freeing it at once.
    EXPECT_TRUE(guard->IsDestroyed());
    EXPECT_EQ(m_pGhosts->FindKActorByName(KBasicString(u"Guard1")), nullptr);
    // A name nobody bears does not hold up the script: the command still reports Next.
    EXPECT_EQ(RunLine(u"MMRemovActor Nobody"), eScriptRun_Next);
}

TEST_F(MovieActorCommandsTest, StateCommandsChangeTheNamedActor) {
    // Flee has to be loaded before the jumps below, which name it as their target.
    ASSERT_EQ(Load("Jump.Scp", u"BEGIN_SCRIPT Flee\nTimer 1\nEND_SCRIPT\n"), 0);
    KGhostNPC* guard = MakeGhost(u"Guard1");
    EXPECT_EQ(RunLine(u"MMSetActorCurrentSpeed Guard1 25"), eScriptRun_Next);
    EXPECT_FLOAT_EQ(guard->m_fMoveSpeed, 25.0f);
    // False comes first and True second, so whichever state the ghost started with, at least one
    // of the two lines has to change it.
    RunLine(u"MMSetActorGravityState Guard1 False");
    EXPECT_EQ(guard->m_bGravity, 0);
    RunLine(u"MMSetActorGravityState Guard1 True");
    EXPECT_EQ(guard->m_bGravity, 1);

    // By time: the route left divided by the time; 0 s changes nothing.
    guard->m_bGravity = 0;
    // One node makes a route of 10 units, and 10 units in 4 s give the expected speed of 2.5.
    guard->m_vecPathNode.PushBack(KVector3{10, 0, 0});
    RunLine(u"MMByTimeSetSpeed Guard1 4");
    EXPECT_FLOAT_EQ(guard->m_fMoveSpeed, 2.5f);
    // A time of 0 would mean dividing by zero; the speed must still be the 2.5 set by the line
    // before.
    RunLine(u"MMByTimeSetSpeed Guard1 0");
    EXPECT_FLOAT_EQ(guard->m_fMoveSpeed, 2.5f);

    // Chance 100 always jumps, 0 never (the table still draws).
    RunLine(u"MMJumpToScript Guard1 0 Flee");
    EXPECT_NE(guard->m_strScriptName_A, u"Flee");
    RunLine(u"MMJumpToScript Guard1 100 Flee");
    EXPECT_EQ(guard->m_strScriptName_A, u"Flee");
    EXPECT_EQ(guard->m_strScriptName, u"Flee");
    auto* clamp = dynamic_cast<KScriptMMJumpToScript*>(Read(u"MMJumpToScript Guard1 -5 Flee"));
    ASSERT_NE(clamp, nullptr);
    // The chance is looked at only after Run, so the test does not tell whether reading or running
    // corrects it. A chance of -5 ends as 100, the end that always jumps, and not as 0.
    clamp->Run(0.0, nullptr);
    EXPECT_EQ(clamp->m_unRandomNum, 100u);

    // Speech: the rest of the line, "0" a message too, a number an id.
    auto* speak = dynamic_cast<KScriptMMSetActorSpeak*>(Read(u"MMSetActorSpeak Guard1 Hello  there friend"));
    ASSERT_NE(speak, nullptr);
    // The two spaces after Hello survive, so the message has to be taken from the line as it
    // stands and not joined again from its words.
    EXPECT_EQ(speak->m_strMsg, u"Hello  there friend");
    EXPECT_EQ(speak->Run(0.0, nullptr), eScriptRun_Next);
    auto* zero = dynamic_cast<KScriptMMSetActorSpeak*>(Read(u"MMSetActorSpeak Guard1 0"));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->m_strMsg, u"0");
    auto* byId = dynamic_cast<KScriptMMSetActorSpeak*>(Read(u"MMSetActorSpeak Guard1 3 apples"));
    ASSERT_NE(byId, nullptr);
    // Only the leading number counts for the id: the word after the 3 does not turn the line back
    // into plain text.
    EXPECT_EQ(byId->m_nMsgID, 3);
}

TEST_F(MovieActorCommandsTest, MovesAndTurnsFollowTheirReference) {
    KGhostNPC* guard = MakeGhost(u"Guard1", KVector3{5, 5, 0});
    KGhostNPC* leader = MakeGhost(u"Leader", KVector3{50, 0, 0});
    // The leader is turned so that an offset added without regard to its rotation would land
    // elsewhere than the expected point.
    leader->m_Rot = KRotation{0, 0, 16384};

    RunLine(u"MMSetActorMoveTo Guard1 0 100 200 5 0 True");
    EXPECT_FLOAT_EQ(guard->m_Pos.x, 100.0f);
    EXPECT_FLOAT_EQ(guard->m_Pos.y, 200.0f);

    // Relative to the main player: none, skip and nothing moves.
    EXPECT_EQ(RunLine(u"MMSetActorMoveTo Guard1 1 0 10 0 0 True"), eScriptRun_Skip);
    TestPlayer player;
    player.Face().AsActor()->m_Pos = KVector3{50, 50, 0};
    m_Main.Set(player.Get());
    // Form 1 adds the offset (0, 10) to the player's (50, 50), which gives (50, 60).
    RunLine(u"MMSetActorMoveTo Guard1 1 0 10 0 0 True");
    EXPECT_FLOAT_EQ(guard->m_Pos.x, 50.0f);
    EXPECT_FLOAT_EQ(guard->m_Pos.y, 60.0f);
    m_Main.Set(nullptr);

    // Relative to another actor, turned by its rotation (a quarter turn).
    RunLine(u"MMSetActorMoveTo Guard1 2 10 0 0 Leader True");
    // The expected point comes from the engine's own RelativePoint, so this proves that the
    // command agrees with that function, not that the function's geometry is right.
    const KVector3 expected = KScriptCmd::RelativePoint(*leader, KVector3{10, 0, 0});
    EXPECT_NEAR(guard->m_Pos.x, expected.x, 1e-3f);
    EXPECT_NEAR(guard->m_Pos.y, expected.y, 1e-3f);
    // An unknown reference: the actor's own position.
    const KVector3 before = guard->m_Pos;
    // The offset is zero on purpose: with the fallback to the guard's own position, it must end
    // where it began.
    RunLine(u"MMSetActorMoveTo Guard1 2 0 0 0 Nobody True");
    EXPECT_FLOAT_EQ(guard->m_Pos.x, before.x);

    RunLine(u"MMSetActorTurnTo Guard1 0 1 2 3");
    // The face vector is the plain difference between target and position; it is not scaled to
    // length 1.
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.x, 1.0f - guard->m_Pos.x);
    // Form 3 takes over the other actor's rotation instead of facing it, so the guard's yaw
    // becomes the leader's 16384.
    RunLine(u"MMSetActorTurnTo Guard1 3 0 0 0 Leader");
    EXPECT_EQ(guard->m_Rot.yaw, 16384);
    EXPECT_EQ(RunLine(u"MMSetActorTurnTo Guard1 9"), eScriptRun_Next);
    EXPECT_EQ(RunLine(u"MMSetActorTurnTo Nobody 1"), eScriptRun_Next);
}

// Without "at once" the actor is sent walking: it stays where it is and
// gets a route to the target (one node while its gravity is off); placed at
// once it stands at height 0 whatever the line's z. The turns to the main
// player, to another actor and to the camera set its face-toward vector.
TEST_F(MovieActorCommandsTest, WalksHeightsAndTheOtherTurns) {
    KGhostNPC* guard = MakeGhost(u"Guard1", KVector3{5, 5, 0});
    MakeGhost(u"Leader", KVector3{50, 0, 0});
    guard->m_bGravity = 0;
    RunLine(u"MMSetActorMoveTo Guard1 0 100 200 5 0 False");
    EXPECT_FLOAT_EQ(guard->m_Pos.x, 5.0f) << "it walks, it is not placed";
    // A missing node must end the test here, before the node is indexed below.
    ASSERT_EQ(guard->m_vecPathNode.Count(), 1);
    EXPECT_FLOAT_EQ(guard->m_vecPathNode[0].x, 100.0f);
    EXPECT_FLOAT_EQ(guard->m_vecPathNode[0].y, 200.0f);
    // A height of 30 differs from the line's 5, so the checks below can tell a kept height from
    // one taken from the line. They rule out both values but do not pin the height the guard ends
    // at.
    guard->m_Pos.z = 30.0f;
    RunLine(u"MMSetActorMoveTo Guard1 0 20 30 5 0 True");
    EXPECT_FLOAT_EQ(guard->m_Pos.x, 20.0f);
    EXPECT_NE(guard->m_Pos.z, 5.0f) << "the line's height plays no part";
    EXPECT_NE(guard->m_Pos.z, 30.0f);

    TestPlayer player;
    player.Face().AsActor()->m_Pos = KVector3{60, 70, 0};
    m_Main.Set(player.Get());
    RunLine(u"MMSetActorTurnTo Guard1 1");
    // With the guard at x 20, the x part is 60 - 20 = 40.
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.x, 60.0f - guard->m_Pos.x);
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.y, 70.0f - guard->m_Pos.y);
    // The main player is cleared first, so the next turn cannot take its target from there.
    m_Main.Set(nullptr);
    RunLine(u"MMSetActorTurnTo Guard1 2 0 0 0 Leader");
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.x, 50.0f - guard->m_Pos.x);
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.y, 0.0f - guard->m_Pos.y);
    const KVector3 before = guard->m_vFaceDir;
    RunLine(u"MMSetActorTurnTo Guard1 2 0 0 0 Nobody");
    EXPECT_EQ(guard->m_vFaceDir, before) << "no such actor: no turn";
    KViewport camera;
    camera.m_Pos = KVector3{-40, 10, 20};
    // Declared after the camera, this scope ends before the camera is destroyed.
    ValueScope<KViewport*> active(g_pActiveViewport, &camera);
    // Form 4 ignores the actor named on the line: the camera gives an x part of -40 - 20 = -60,
    // where Leader would give 50 - 20 = 30.
    RunLine(u"MMSetActorTurnTo Guard1 4 0 0 0 Leader");
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.x, -40.0f - guard->m_Pos.x);
    EXPECT_FLOAT_EQ(guard->m_vFaceDir.y, 10.0f - guard->m_Pos.y);
}

}  // namespace
