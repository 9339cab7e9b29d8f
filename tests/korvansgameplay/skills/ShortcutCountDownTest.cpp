// The shortcut set's ten cool-down timers: which timer a start takes, when a
// timer stops, what a lookup answers, and who advances them.
#include <gtest/gtest.h>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "skills/PlayerShortcut.h"
#include "pawn/PlayerEquipState.h"

namespace {

// Returns the record that GetCoolDownData filled and hands back its status through result, so a
// test can check both from one call.
SAccelCountDown Lookup(const CPlayerShortcut& set, int32_t key, int32_t& result) {
    // These values occur in no timer the tests start, so a record still holding nKey -7 proves the
    // lookup wrote nothing.
    SAccelCountDown out{-7, -1.0f, -1.0f, -1};
    result = set.GetCoolDownData(key, out);
    return out;
}

TEST(ShortcutCountDownTest, AStartTakesTheGroupsRunningTimerElseTheFirstFree) {
    CPlayerShortcut set;
    // Keys 1, 2 and 3 land in timers 0, 1 and 2, because each start finds no timer of its own and
    // takes the first free one.
    for (int32_t key = 1; key <= 3; ++key) ASSERT_EQ(set.SetAccelCountDown(key, 10.0f, 1), 0);
    // Timer 0 ends; group 3 starts again: it must restart its own timer (2),
    // not take the free timer 0 and leave the old one answering.
    set.m_arrCountDown[0].nActive = 0;
    set.UpdateCountDown(4.0);
    ASSERT_EQ(set.SetAccelCountDown(3, 2.0f, 1), 0);
    // Elapsed is back at 0 although the timer had already run 4.0, and the length is now 2.0
    // instead of 10.0.
    EXPECT_EQ(set.m_arrCountDown[2], (SAccelCountDown{3, 2.0f, 0.0f, 1}));
    EXPECT_EQ(set.m_arrCountDown[0].nActive, 0);
    // A new group takes the first free timer.
    ASSERT_EQ(set.SetAccelCountDown(9, 1.0f, 1), 0);
    EXPECT_EQ(set.m_arrCountDown[0], (SAccelCountDown{9, 1.0f, 0.0f, 1}));
    // After the restart the group ends with its new length.
    set.UpdateCountDown(2.5);
    // 2.5 is past the new length of 2.0. Had the restart kept the old length and elapsed time, the
    // timer would stand at 6.5 of 10.0 and still be found.
    int32_t result = 0;
    Lookup(set, 3, result);
    EXPECT_EQ(result, CPlayerShortcut::kTimerNotFound);
}

TEST(ShortcutCountDownTest, TenRunningGroupsRefuseAnEleventh) {
    CPlayerShortcut set;
    // Keys 100 to 109 fill timers 0 to 9 in order, which is why key 104 is checked at index 4
    // below.
    for (int32_t key = 0; key < 10; ++key) ASSERT_EQ(set.SetAccelCountDown(100 + key, 5.0f, 1), 0);
    EXPECT_EQ(set.SetAccelCountDown(200, 5.0f, 1), -1);
    EXPECT_EQ(set.SetAccelCountDown(104, 7.0f, 1), 0) << "a running group restarts in place";
    EXPECT_EQ(set.m_arrCountDown[4].fLength, 7.0f);
}

TEST(ShortcutCountDownTest, ATimerRunsWhileElapsedReachesItsLength) {
    struct Case {
        const char* what;
        // Halves such as 2.5 are exact in binary, so 2.5 + 2.5 hits the length of 5.0 with no
        // rounding and really tests the boundary. Unused steps are 0.0 and add no time.
        double steps[3];
        int32_t expected;
    };
    const Case cases[] = {
        {"short of the length", {2.0, 2.0, 0.0}, CPlayerShortcut::kTimerFound},
        {"exactly the length", {2.5, 2.5, 0.0}, CPlayerShortcut::kTimerFound},
        {"one step past it", {2.5, 2.5, 0.001}, CPlayerShortcut::kTimerNotFound},
        {"one long step", {9.0, 0.0, 0.0}, CPlayerShortcut::kTimerNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayerShortcut set;
        ASSERT_EQ(set.SetAccelCountDown(42, 5.0f, 1), 0);
        // All three steps run even after the timer has ended, so the long-step case also shows
        // that later updates do not bring it back.
        for (double step : c.steps) set.UpdateCountDown(step);
        int32_t result = 0;
        const SAccelCountDown out = Lookup(set, 42, result);
        EXPECT_EQ(result, c.expected);
        if (c.expected == CPlayerShortcut::kTimerFound) {
            EXPECT_EQ(out.nKey, 42);
            EXPECT_EQ(out.fLength, 5.0f);
            // The sum is made in double and then narrowed, while the timer holds a float, so the
            // comparison allows for rounding.
            EXPECT_FLOAT_EQ(out.fElapsed, float(c.steps[0] + c.steps[1] + c.steps[2]));
        } else {
            EXPECT_EQ(out.nKey, -7) << "a miss leaves the record untouched";
        }
    }
}

TEST(ShortcutCountDownTest, FinishAllEndsEveryTimer) {
    CPlayerShortcut set;
    for (int32_t key = 1; key <= 4; ++key) ASSERT_EQ(set.SetAccelCountDown(key, float(key), 1), 0);
    // The shortest length is 1.0, so all four timers are still running here and it is
    // FinishAllCountDown that ends them.
    set.UpdateCountDown(0.5);
    set.FinishAllCountDown();
    for (int32_t key = 1; key <= 4; ++key) {
        int32_t result = 0;
        Lookup(set, key, result);
        EXPECT_EQ(result, CPlayerShortcut::kTimerNotFound) << key;
        // Finishing moves elapsed up to the full length instead of clearing it. Key k sits in
        // timer k - 1, with length k.
        EXPECT_EQ(set.m_arrCountDown[key - 1].fElapsed, float(key));
    }
}

class ShortcutCountDownPlayerTest : public GameTestFixture {
public:
    ~ShortcutCountDownPlayerTest() noexcept override {}

protected:
    KPlayerBase m_Main;
    KPlayerBase m_Other;
    // Declared after m_Main because it takes its address; members are destroyed in reverse order,
    // so the scope ends while both players still exist.
    MainPlayerScope m_MainScope{&m_Main};
};

// The main player's tick runs its timers, with no bar window at all; another
// player's tick and a paused main player do not.
TEST_F(ShortcutCountDownPlayerTest, TheMainPlayersTickAdvancesItsTimers) {
    struct Case {
        const char* what;
        bool main;
        int32_t pause;
        int32_t expected;
    };
    const Case cases[] = {
        {"main player", true, 0, CPlayerShortcut::kTimerNotFound},
        {"main player paused", true, 1, CPlayerShortcut::kTimerFound},
        {"another player", false, 0, CPlayerShortcut::kTimerFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KPlayerBase& player = c.main ? m_Main : m_Other;
        // The cases share the fixture's players, and the paused case leaves its timer running, so
        // every case first ends what an earlier one left.
        player.GetPlayerShortcut()->FinishAllCountDown();
        ASSERT_EQ(player.GetPlayerShortcut()->SetAccelCountDown(5, 1.0f, 1), 0);
        player.m_bPause = c.pause;
        player.KPlayerBase::Tick(0.75);
        // Two ticks are needed: 0.75 alone is short of the length 1.0, while 1.5 is past it.
        player.KPlayerBase::Tick(0.75);
        player.m_bPause = 0;
        int32_t result = 0;
        Lookup(*player.GetPlayerShortcut(), 5, result);
        EXPECT_EQ(result, c.expected);
    }
}

// The turn-equip and server-close timers are the main player's: its tick
// runs them, another player's tick leaves them where they are.
TEST_F(ShortcutCountDownPlayerTest, OnlyTheMainPlayersTickRunsItsOwnTimers) {
    struct Case {
        const char* what;
        bool main;
        // 0.5 + 0.25 is exact in binary, so the doubles can be compared for equality.
        double expected;
    };
    const Case cases[] = {
        {"main player", true, 0.75},
        {"another player", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KPlayerBase& player = c.main ? m_Main : m_Other;
        player.m_bMainPlayer = c.main ? 1 : 0;
        // Both timers are switched on for either player, so a time still at 0.0 comes from whose
        // tick it was, not from a timer that was off.
        player.EquipState().m_bAssignTurnTimer = 1;
        player.EquipState().m_dAssignTurnTime = 0.0;
        player.PawnState().m_bServerCloseCountDown = 1;
        player.PawnState().m_adServerCloseTime[0] = player.PawnState().m_adServerCloseTime[1] = 0.0;
        player.KPlayerBase::Tick(0.5);
        player.KPlayerBase::Tick(0.25);
        EXPECT_EQ(player.EquipState().m_dAssignTurnTime, c.expected);
        // Running does not switch the timer off: after 0.75 both flags are still set.
        EXPECT_EQ(player.EquipState().m_bAssignTurnTimer, 1);
        EXPECT_EQ(player.PawnState().m_adServerCloseTime[0], c.expected);
        EXPECT_EQ(player.PawnState().m_adServerCloseTime[1], c.expected);
        EXPECT_EQ(player.PawnState().m_bServerCloseCountDown, 1);
        // Switches the timers and the main-player flag off again, so nothing set here outlasts its
        // case.
        player.EquipState().m_bAssignTurnTimer = 0;
        player.PawnState().m_bServerCloseCountDown = 0;
        player.m_bMainPlayer = 0;
    }
}

}  // namespace
