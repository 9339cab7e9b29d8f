// The jewel sniper's game without its window: the track file with its
// angle rule, sampling and damaged forms; the two searches on a straight
// track whose points lie a known distance apart; production, the push pass
// and the end of the track; shots, insertions and the three clears with
// their scores; items, stones and the timers on an injected frame time.
// Random draws come from a generator the test installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "SniperTrackWriter.h"
#include "minigames/JewelSniperGame.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameTables.h"

namespace {

using GameTreeWriter::SniperTrack;
using GameTreeWriter::SniperTrackFile;

// A track along y = 200 whose point i lies at x = 100 + i * spacing.
SniperTrack LineTrack(int points, float spacing = 1.0f, int angles = -1) {
    SniperTrack t;
    t.name = u"Line";
    for (int i = 0; i < points; ++i) t.points.push_back({100.0f + float(i) * spacing, 200.0f, 0.0f});
    // A negative count asks for one angle a segment, points - 1; for a track of no points that is
    // -1 and the loop adds none. The angles count up from 1000, so a test can tell an angle read
    // from the file from the 0 a point gets when the list is too short.
    const int n = angles < 0 ? points - 1 : angles;
    for (int j = 0; j < n; ++j) t.angles.push_back(float(1000 + j));
    return t;
}

// Stands in for the window: it writes down what the game asks its host to do and changes nothing
// in the game, so a test reads effects from these lists and counters. The game keeps a pointer to
// it, and tests that need a clean record assign a fresh value in place, which leaves that pointer
// valid.
class KRecordingHost : public IJewelSniperHost {
public:
    void PlaySound(const char16_t* package, const char16_t* object) override {
        // Package and object are run together without a separator, so Count must be given both
        // names as one string.
        sounds.push_back(Narrow(package) + Narrow(object));
    }
    void ShowEmitter(const char16_t* name, int32_t x, int32_t y, float, int32_t number) override {
        // A negative number stands for no number and is left out of the entry; 0 or more follows
        // the name after a space. The position and the float are not kept.
        emitters.push_back(Narrow(name) + (number >= 0 ? " " + std::to_string(number) : std::string()));
    }
    void OnItemChanged(int32_t kind) override { items.push_back(kind); }
    void ShowFailureEffect() override { ++gameOvers; }
    void OnStartEffect(double) override { ++starts; }
    void SendPlayerData(int32_t score, uint8_t reason) override { reports.push_back({score, reason}); }
    void SendEndRequest() override { ++endRequests; }

    // Keeps the low byte of each character, which is enough for the plain ASCII names the tests
    // compare. A null pointer gives an empty string, so a call with no name is still recorded.
    static std::string Narrow(const char16_t* s) {
        std::string out;
        for (; s && *s; ++s) out.push_back(char(*s));
        return out;
    }
    int Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }

    std::vector<std::string> sounds, emitters;
    std::vector<int32_t> items;
    std::vector<std::pair<int32_t, int32_t>> reports;
    int gameOvers = 0, starts = 0, endRequests = 0;
};

// Holds one game with its host, its config row and a full pool. The fixture owns the balls and the
// game only passes raw pointers between pool, chain, flight and insertions, so a ball must be in
// one of these places at a time. Tests reach into the game's members to set up a situation
// directly, then run a single pass or whole ticks.
class JewelSniperGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetRandom hands back the generator it replaces, which TearDown installs again; without
        // that a later test would draw through a fixture that no longer exists.
        m_Previous = LittleGameTables::SetRandom([this] { return NextRandom(); });
        // These are static members, shared by every game in the process. They are reset for each
        // test so that a combo or a stone effect left by one test cannot change the scores of the
        // next.
        CJewelSniperGame::s_nComboCounter = 1;
        CJewelSniperGame::s_nComboShown = 1;
        CJewelSniperGame::s_nSameColorRun = 0;
        CJewelSniperGame::s_bRestoreStones = 0;
        m_Game.SetHost(&m_Host);
        for (int i = 0; i < CJewelSniperGame::kPoolSize; ++i) {
            m_Balls.push_back(std::make_unique<KSniperBallData>());
            m_Game.AddToPool(m_Balls.back().get());
        }
        m_Row.nLowScore = 0;
        m_Row.nHighScore = 999999;
        m_Row.byChainRate = 0;
        m_Row.nBallSpeed = 30;
        m_Row.nCannonSpeed = 600;
        m_Row.vecOutletKind = {0, 1, 2, 11, 12};
        m_Row.vecOutletProbability = {20, 20, 20, 20, 20};
        m_Row.vecCannonKind = {0, 1, 2, 11, 12};
        m_Row.vecCannonProbability = {20, 20, 20, 20, 20};
        // The game is given the address of the row, not its contents, so a test may change speeds,
        // kinds and chances after this and the next pass sees them.
        m_Game.SetConfig({&m_Row});
    }
    void TearDown() override {
        m_Game.ReturnAllBalls();
        LittleGameTables::SetRandom(m_Previous);
    }

    // Queued draws come first, in order; once they are used up every draw is m_nDefault, normally
    // 0. A test therefore queues only the draws it cares about, and code that draws until
    // something fits sees the same value on each try.
    int32_t NextRandom() {
        if (m_Queue.empty()) return m_nDefault;
        const int32_t v = m_Queue.front();
        m_Queue.pop_front();
        return v;
    }
    void Load(const SniperTrack& track) {
        const auto bytes = SniperTrackFile(track);
        // A failed ASSERT leaves only this helper, not the test that called it, so after a bad
        // load the test goes on and its own checks fail as well.
        ASSERT_EQ(m_Game.LoadTrack(bytes.data(), bytes.size()), 0);
    }
    // A chain of kinds at the points given, joined where neighbours lie 32
    // apart.
    void Chain(const std::vector<int32_t>& kinds, const std::vector<int32_t>& points) {
        ASSERT_EQ(kinds.size(), points.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            KSniperBallData* ball = m_Game.GetBallFromPool(kinds[i]);
            ball->MapPoint = float(points[i]);
            // The chain runs from back to front: index 0 is the ball nearest the start of the
            // track and the last index leads. The points must therefore be given in rising order.
            m_Game.m_vecChain.push_back(ball);
        }
        for (size_t i = 0; i + 1 < kinds.size(); ++i) {
            // Only a distance of exactly 32 joins two balls, and both sides of the join are
            // written, since the passes read either one. The outer sides, ConnectBack of the first
            // ball and ConnectFront of the last, are not touched here; a test that depends on them
            // sets them itself.
            const int32_t joined = points[i + 1] - points[i] == 32 ? 1 : 0;
            m_Game.m_vecChain[i]->ConnectFront = joined;
            m_Game.m_vecChain[i + 1]->ConnectBack = joined;
        }
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> out;
        for (const KSniperBallData* b : m_Game.m_vecChain) out.push_back(b->Color);
        return out;
    }
    std::vector<int32_t> Points() const {
        std::vector<int32_t> out;
        for (const KSniperBallData* b : m_Game.m_vecChain) out.push_back(b->Point());
        return out;
    }

    // For tests that end, or go on, while an insertion is still under way. The balls go back first
    // and the records are dropped after, so that no record keeps pointing at a ball the pool may
    // hand out again.
    void PutBackTracing() {
        for (SSniperTracingBall& r : m_Game.m_vecTracing) m_Game.PutBallToPool(r.pBall);
        m_Game.m_vecTracing.clear();
    }

    CJewelSniperGame m_Game;
    KRecordingHost m_Host;
    SJewelSniperConfig m_Row;
    std::vector<std::unique_ptr<KSniperBallData>> m_Balls;
    std::deque<int32_t> m_Queue;
    int32_t m_nDefault = 0;
    LittleGameTables::FRandom m_Previous;
};

// ---- the track ----

TEST_F(JewelSniperGameTest, AnglesFollowTheListAndThePointAfterItRepeatsTheLast) {
    struct Case {
        int points, angles;
        std::vector<float> expected;
    };
    // A point takes the angle of its own index; the point whose index equals the number of angles
    // repeats the last one, and points beyond it get 0. With 5 points and 2 angles, points 0 and 1
    // have their own, point 2 repeats 1001, and 3 and 4 stay 0. With no angles there is nothing to
    // repeat, so point 0 gets 0 too.
    const Case cases[] = {
        {4, 3, {1000, 1001, 1002, 1002}},  // one a segment: the last point repeats
        {4, 0, {0, 0, 0, 0}},              // none: all 0
        {4, 4, {1000, 1001, 1002, 1003}},  // one a point
        {4, 6, {1000, 1001, 1002, 1003}},  // more than points: the rest ignored
        {5, 2, {1000, 1001, 1001, 0, 0}},  // short: only the next point repeats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.angles) + " angles");
        CJewelSniperGame game;
        const auto bytes = SniperTrackFile(LineTrack(c.points, 1.0f, c.angles));
        ASSERT_EQ(game.LoadTrack(bytes.data(), bytes.size()), 0);
        ASSERT_EQ(game.m_vecTrack.size(), size_t(c.points));
        for (int i = 0; i < c.points; ++i) EXPECT_EQ(game.m_vecTrack[size_t(i)].angle, c.expected[size_t(i)]) << i;
    }
}

TEST_F(JewelSniperGameTest, TheSampledTrackTakesEveryFiftiethPointAndTheLast) {
    struct Case {
        int points;
        std::vector<float> xs;
    };
    // The last point is added even when it was already taken as a fiftieth. With 101 points the
    // samples are indices 0, 50 and 100 and then 100 again, so x = 200 appears twice; with 120
    // points they are 0, 50, 100 and 119. Code that reads the samples must accept two equal points
    // at the end.
    const Case cases[] = {{101, {100, 150, 200, 200}}, {2, {100, 101}}, {51, {100, 150, 150}}, {120, {100, 150, 200, 219}}};
    for (const Case& c : cases) {
        CJewelSniperGame game;
        SniperTrack track = LineTrack(c.points);
        // Both record lists are filled here because they lie before the points in the file. A
        // loader that skipped them by the wrong size would read the points from the wrong place
        // and the x values below would differ.
        track.firstRecords = 2;
        track.secondRecords = 1;
        track.name = u"Sample track";
        const auto bytes = SniperTrackFile(track);
        ASSERT_EQ(game.LoadTrack(bytes.data(), bytes.size()), 0);
        std::vector<float> xs;
        for (const auto& p : game.m_vecSampledTrack) xs.push_back(p.x);
        EXPECT_EQ(xs, c.xs) << c.points;
        EXPECT_EQ(game.m_strMapName, u"Sample track");
    }
}

TEST_F(JewelSniperGameTest, DamagedTrackFilesAreRefusedWithALine) {
    const auto good = SniperTrackFile(LineTrack(8));
    // Every cut short of the whole file fails; the whole file loads.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        CJewelSniperGame game;
        KLogCapture log;
        EXPECT_EQ(game.LoadTrack(good.data(), cut), -1) << cut;
        EXPECT_TRUE(game.m_vecTrack.empty());
        // At least one line at error level is wanted, not a certain text, because the cut falls in
        // a different field each time.
        EXPECT_GE(log.CountAtLevel(LOG_ERROR), 1u) << cut;
    }
    // The name length is a signed 32-bit value at byte 4, counted in characters of two bytes.
    // 0x7fffffff is the hard case: doubled to bytes it no longer fits 32 signed bits, so the
    // length has to be refused before such a product is trusted.
    auto withNameLength = [&](int32_t n) {
        auto bytes = good;
        std::memcpy(bytes.data() + 4, &n, 4);
        return bytes;
    };
    // Counts are 16 bits wide. 60000 fits the unsigned field but would turn negative in a signed
    // one, and it asks for far more data than this small file holds.
    auto withCount = [&](size_t at, uint16_t n) {
        auto bytes = good;
        std::memcpy(bytes.data() + at, &n, 2);
        return bytes;
    };
    // The length field ends at byte 8, the four characters take 8 bytes and 3 more bytes follow,
    // so the first count is at 19. This track has no first or second records, so the second count
    // follows at 21 and the point count at 23; with records in it these offsets would not hold.
    const size_t c1At = 8 + 2 * 4 + 3;  // after the name "Line"
    const size_t c3At = c1At + 4;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char16_t* line;
    };
    const Case cases[] = {
        {"negative name", withNameLength(-1), u"name length"},
        {"huge name", withNameLength(0x7fffffff), u"name length"},
        {"first count past the end", withCount(c1At, 60000), u"first records"},
        {"second count past the end", withCount(c1At + 2, 60000), u"second records"},
        {"point count past the end", withCount(c3At, 60000), u"points"},
        {"no points", SniperTrackFile(LineTrack(0)), u"refused"},
        {"one point", SniperTrackFile(LineTrack(1)), u"refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CJewelSniperGame game;
        KLogCapture log;
        EXPECT_EQ(game.LoadTrack(c.bytes.data(), c.bytes.size()), -1);
        EXPECT_FALSE(game.HasTrack());
        // Each refusal must name the field that was wrong, so a check that fires too late, on a
        // following field, fails here even though the file was still refused.
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    // A missing file or an empty path leaves the track empty.
    CJewelSniperGame game;
    EXPECT_EQ(game.LoadingFile(u""), -1);
    EXPECT_EQ(game.LoadingFile(u"..\\RiriData\\ClientSide1\\NoSuchMap.smf"), -1);
    EXPECT_FALSE(game.HasTrack());
}

TEST_F(JewelSniperGameTest, PointsAtADistanceAreFoundOrTheSearchEndsAtTheTrackEnd) {
    Load(LineTrack(200));
    struct Case {
        int32_t source, forward;
        float distance;
        int expected, result;
    };
    // A hit needs only to lie within the search tolerance: from 50 forward by 31.9 the search
    // settles on point 82, which is 32 away. When the track is too short the call returns 0 but
    // still writes the end it ran into: from 180 only 19 points lie ahead, so the result is 199.
    const Case cases[] = {
        {10, 1, 32.0f, 1, 42},     {100, 0, 32.0f, 1, 68},  {0, 1, 32.0f, 1, 32},
        {180, 1, 32.0f, 0, 199},  // less than 32 before the end
        {10, 0, 32.0f, 0, 0},     // less than 32 after the start
        {150, 1, 16.0f, 1, 166},  {199, 0, 5.0f, 1, 194},  {50, 1, 31.9f, 1, 82},
    };
    for (const Case& c : cases) {
        // 777 is no point of this track, so it shows whether the call wrote its result. A failed
        // search writes the end of the track, while a source off the track returns before writing
        // anything; callers must not read the result in that second case.
        int32_t result = 777;
        EXPECT_EQ(m_Game.GetPointFromDistance(c.source, result, c.forward, c.distance), c.expected) << c.source;
        EXPECT_EQ(result, c.result) << c.source << (c.forward ? " forward" : " back");
    }
    for (int32_t source : {-1, 200, 100000}) {
        int32_t result = 777;
        EXPECT_EQ(m_Game.GetPointFromDistance(source, result, 1, 32.0f), 0);
        EXPECT_EQ(result, 777) << "untouched";
    }
}

// The search by the distances' roots at every step, as a plain transcription
// of the rule: the game's search compares squared distances where they give
// the same answer, and must choose the same point everywhere.
int RootSearch(const CJewelSniperGame& game, int32_t source, int32_t& result, int32_t forward, float distance) {
    const int32_t count = int32_t(game.m_vecTrack.size());
    if (source < 0 || source >= count) return 0;
    result = -1;
    // The range starts as all points on the wanted side of the source, with the source itself as
    // one bound. For source 0, forward by 32 on 200 points spaced 1 apart, the probes are 99, 49,
    // 24, 36, 30, 33, 31 and 32.
    int32_t low = forward ? source : 0, high = forward ? count - 1 : source, mid = (low + high) / 2;
    for (;;) {
        const float d = game.Distance(mid, source);
        if (std::fabs(d - distance) <= CJewelSniperGame::kSearchTolerance) {
            result = mid;
            return 1;
        }
        // Going forward, a probe that is too near means the point lies at a higher index, so the
        // lower bound moves up. Going back, a probe that is too near means a lower index, so the
        // upper bound moves down. Comparing the two truth values covers both directions in one
        // test.
        if ((d < distance) == (forward != 0)) low = mid;
        else high = mid;
        mid = (low + high) / 2;
        // Integer halving never gets past two neighbouring bounds: mid comes out equal to low and
        // would stay there. This is what ends the loop when no probe is within the tolerance, and
        // the point reached is not probed again.
        if (mid == low || mid == high) break;
    }
    result = mid;
    const int32_t end = forward ? count - 1 : 0;
    // Without a hit the result is the end of the track in the direction of the search. Only if
    // that end is itself within the tolerance of the distance does the point where the halving
    // stopped remain as the result; the return value is 0 either way.
    if (std::fabs(game.Distance(end, source) - distance) > CJewelSniperGame::kSearchTolerance) result = end;
    return 0;
}

TEST_F(JewelSniperGameTest, TheSearchChoosesThePointsOfTheRootsOnSpiralsAndLines) {
    // A spiral (the distance from a source is not monotone along it), and
    // lines whose points lie a tolerance apart, so that many probes fall on
    // the tolerance's very edge.
    const SniperTrack tracks[] = {GameTreeWriter::SniperSpiral(2000), LineTrack(400, 0.2f), LineTrack(300, 0.1f),
                                  LineTrack(200, 3.7f)};
    // Besides ordinary distances the list holds the ones that can mislead a comparison of squares.
    // -1 is nearer than any point can be, yet its square is that of 1; 1e6 is farther than the
    // whole track. Both must end at the same point as the search by roots.
    const float distances[] = {0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 0.81f, 1.0f, 4.0f,  16.0f,  31.8f, 31.9f,
                               32.0f, 32.2f, 32.4f, 33.0f, 64.0f, 96.0f, 100.0f, 160.0f, 1e6f, -1.0f};
    for (const SniperTrack& track : tracks) {
        Load(track);
        const int32_t count = int32_t(m_Game.m_vecTrack.size());
        for (float distance : distances)
            for (int32_t forward : {0, 1})
                for (int32_t source = 0; source < count; ++source) {
                    // Both results start from the same value, so a search that left its result
                    // unwritten while the other wrote one would be noticed.
                    int32_t result = 777, expected = 777;
                    const int found = m_Game.GetPointFromDistance(source, result, forward, distance);
                    // ASSERT rather than EXPECT: a wrong search would fail for thousands of
                    // combinations, and the first one with its source and distance says enough.
                    ASSERT_EQ(found, RootSearch(m_Game, source, expected, forward, distance))
                        << track.points.size() << " points, source " << source << ", distance " << distance;
                    ASSERT_EQ(result, expected) << track.points.size() << " points, source " << source << ", distance "
                                                << distance << (forward ? " forward" : " back");
                }
    }
}

TEST_F(JewelSniperGameTest, TouchingIsStrictAt32AndLooseTo33) {
    Load(LineTrack(200, 0.5f));  // point i + 64 lies 32 after point i
    struct Case {
        int32_t back, front, strict;
        int expected, failed, touch;
    };
    // The loose test allows up to 33 and the strict one up to 32. When the balls are apart, the
    // touch point is the one 32 behind the front ball: at half a unit a point that is 64 points,
    // so 65 gives 1 and 67 gives 3. When they touch, or a point is off the track, the caller's
    // touch value stays as it was.
    const Case cases[] = {
        {10, 10, 1, 1, 0, -5},  // equal: overlapping
        {20, 10, 1, 1, 0, -5},  // front behind back
        {0, 64, 1, 1, 0, -5},   // exactly 32
        {0, 65, 1, 0, 0, 1},    // 32.5 strict: the touch point 32 behind the front
        {0, 65, 0, 1, 0, -5},   // 32.5 loose
        {0, 66, 0, 1, 0, -5},   // 33 loose
        {0, 67, 0, 0, 0, 3},    // 33.5 loose
        {-1, 10, 1, 0, 1, -5}, {5, 200, 0, 0, 1, -5},
    };
    for (const Case& c : cases) {
        // Neither start value is a valid answer. The failed flag is expected as 0 or 1 in each
        // case, so it has to be written on every call, while -5 left in touch shows that no touch
        // point was given.
        int32_t touch = -5, failed = 9;
        EXPECT_EQ(m_Game.CalcIsConnect(c.back, c.front, touch, failed, c.strict), c.expected)
            << c.back << "-" << c.front << " strict " << c.strict;
        EXPECT_EQ(failed, c.failed) << c.back << "-" << c.front;
        EXPECT_EQ(touch, c.touch) << c.back << "-" << c.front;
    }
}

// ---- balls, production and the push ----

TEST_F(JewelSniperGameTest, BallsKeepTheirKindBeforeStoneAndRollWithinTheirPeriod) {
    KSniperBallData ball;
    ball.SetColor(3);
    ball.SetColor(13);
    // Setting the stone a second time must not record 13 as the kind to go back to, or the ball
    // would stay a stone when the effect ends. Changing to an ordinary kind drops the remembered
    // one: it becomes 14, the value an empty cannon slot also holds.
    ball.SetColor(13);
    EXPECT_EQ(ball.Color, 13);
    EXPECT_EQ(ball.ColorBeforeStone, 3);
    ball.SetColor(4);
    EXPECT_EQ(ball.ColorBeforeStone, 14);
    struct Case {
        float set, add, time;
        int frame;
    };
    // The roll time wraps into 0 to 300 whichever way it is moved: 0 - 1 gives 299, 250 + 100
    // gives 50, and 10 - 610 gives -600, two whole periods, so 0. The frame is the time divided by
    // 10, rounded down, except that time 0 shows frame 1 instead of 0.
    const Case cases[] = {{0, 0, 0, 1}, {299.9f, 0, 299.9f, 29}, {0, -1, 299, 29}, {250, 100, 50, 5},
                          {0, 900, 0, 1}, {10, -610, 0, 1},    {150, 0, 150, 15}};
    for (const Case& c : cases) {
        ball.SetRollTime(c.set);
        ball.AddRollTime(c.add);
        EXPECT_NEAR(ball.RollTime, c.time, 0.01f) << c.set << "+" << c.add;
        EXPECT_EQ(ball.GetFrameIndex(), c.frame) << c.set << "+" << c.add;
    }
}

TEST_F(JewelSniperGameTest, TheRandomBallWalksTheListByItsChances) {
    m_Row.vecOutletKind = {5, 6, 7};
    m_Row.vecOutletProbability = {0, 50, 50};
    struct Case {
        int32_t draw, kind;
    };
    // r = draw % 101: 0 takes the first kind even at chance 0; 1-50 the second.
    const Case cases[] = {{0, 5}, {1, 6}, {50, 6}, {51, 7}, {100, 7}, {101, 5}, {-1, 7}};
    // The chances are added up along the list, here to 0, 50 and 100, and the first sum that is
    // not below r decides. So 50 still takes kind 6 and 51 takes 7. A negative draw must not give
    // a negative r, which would always pick the first kind.
    for (const Case& c : cases) {
        m_Queue = {c.draw};
        EXPECT_EQ(m_Game.GetRandomBall(&m_Row, 0), c.kind) << c.draw;
    }
    EXPECT_EQ(m_Game.GetRandomBall(nullptr, 0), 14);
    m_Row.vecOutletProbability = {0, 10, 10};
    // The chances add up to 20 only, so r = 90 is above every sum. The answer is then 14, no ball,
    // and callers have to expect it.
    m_Queue = {90};
    EXPECT_EQ(m_Game.GetRandomBall(&m_Row, 0), 14) << "the list runs out";
}

TEST_F(JewelSniperGameTest, TheFirstBallEntersAtZeroAndLaterOnes32BehindAPushedBack) {
    Load(LineTrack(400));
    m_Game.ProduceBall();
    ASSERT_EQ(m_Game.m_vecChain.size(), 1u);
    EXPECT_EQ(m_Game.m_vecChain[0]->Point(), 0);
    EXPECT_EQ(m_Game.m_vecChain[0]->ConnectBack, 1);
    m_Game.ProduceBall();
    EXPECT_EQ(m_Game.m_vecChain.size(), 1u) << "no room 32 behind point 0";
    // The back ball moves to 40, which leaves room for the next one at 40 - 32 = 8. The new ball
    // is joined to it at once, on both sides.
    m_Game.MoveBallList(40.0f);
    m_Game.ProduceBall();
    EXPECT_EQ(Points(), (std::vector<int32_t>{8, 40}));
    EXPECT_EQ(m_Game.m_vecChain[0]->ConnectFront, 1);
    EXPECT_EQ(m_Game.m_vecChain[1]->ConnectBack, 1);
    // A back ball that is not pushed lets the next enter at 0.
    m_Game.m_dRollIn = 2.0;
    m_Game.m_vecChain[0]->ConnectBack = 0;
    // If this ball still counted as pushed, the next one would come in at 50 - 32 = 18. Since it
    // does not, the new ball starts at 0 and is joined to nothing.
    m_Game.m_vecChain[0]->MapPoint = 50.0f;
    m_Game.ProduceBall();
    EXPECT_EQ(m_Game.m_vecChain[0]->Point(), 0);
    EXPECT_EQ(m_Game.m_vecChain[0]->ConnectFront, 0);
    EXPECT_EQ(m_Game.m_vecChain[1]->ConnectBack, 0);
}

TEST_F(JewelSniperGameTest, AChainRateOf99GivesRunsOfAtMostFive) {
    Load(LineTrack(2000));
    m_Row.byChainRate = 99;
    m_Row.vecOutletKind = {0, 1, 11, 12};
    m_Row.vecOutletProbability = {50, 50, 0, 0};
    m_nDefault = 0;  // every roll repeats; every fresh draw gives the first allowed kind
    std::vector<int32_t> produced;
    for (int i = 0; i < 30; ++i) {
        m_Game.ProduceBall();
        // A new ball goes in at the back, so front() is the one just produced. The thirty moves of
        // 33 carry the oldest ball to about 990, well short of the end, so none leaves while the
        // runs are being counted.
        produced.push_back(m_Game.m_vecChain.front()->Color);
        m_Game.MoveBallList(33.0f);  // room 32 behind the back ball
    }
    std::vector<int32_t> runs{1};
    for (size_t i = 1; i < produced.size(); ++i) {
        if (produced[i] == produced[i - 1]) ++runs.back();
        else runs.push_back(1);
    }
    for (int32_t run : runs) EXPECT_LE(run, 5);
    EXPECT_EQ(runs.front(), 5) << "the first and four repeats";
    EXPECT_GT(runs.size(), 4u);
}

TEST_F(JewelSniperGameTest, ChanceAndDestinyBallsEnterOnlyFrom3000Points) {
    m_Row.vecOutletKind = {11, 12, 0, 1};
    m_Row.vecOutletProbability = {25, 25, 25, 25};
    struct Case {
        int32_t score;
        bool items;
    };
    for (const Case& c : {Case{0, false}, Case{2999, false}, Case{3000, true}}) {
        CJewelSniperGame game;
        const auto bytes = SniperTrackFile(LineTrack(3000));
        ASSERT_EQ(game.LoadTrack(bytes.data(), bytes.size()), 0);
        game.SetConfig({&m_Row});
        std::vector<std::unique_ptr<KSniperBallData>> balls;
        // More balls than the 60 produced below, so that the pool cannot run dry and make front()
        // repeat the ball before. 60 steps of 32 also stay within the 3000 points.
        for (int i = 0; i < 80; ++i) {
            balls.push_back(std::make_unique<KSniperBallData>());
            game.AddToPool(balls.back().get());
        }
        game.SetScore(c.score);
        int32_t seed = 0;
        // This generator refers to a local of the current case and must not be drawn from once the
        // case ends. The next case installs its own, and TearDown puts the earlier one back after
        // the last.
        LittleGameTables::SetRandom([&seed] { return (seed += 37) % 1000; });
        int items = 0;
        for (int i = 0; i < 60; ++i) {
            game.ProduceBall();
            const int32_t kind = game.m_vecChain.front()->Color;
            items += kind == 11 || kind == 12;
            game.MoveBallList(32.0f);
        }
        EXPECT_EQ(items > 0, c.items) << c.score;
        game.ReturnAllBalls();
    }
}

TEST_F(JewelSniperGameTest, ListsWithoutAnAllowedKindProduceNothingAndLogOnce) {
    Load(LineTrack(400));
    m_Row.vecOutletKind = {11, 12};
    m_Row.vecOutletProbability = {50, 50};
    m_Row.vecCannonKind = {11, 12};
    m_Row.vecCannonProbability = {50, 50};
    KLogCapture log;
    for (int i = 0; i < 5; ++i) {
        m_Game.ProduceBall();
        m_Game.PrepareCannonBall();
    }
    EXPECT_TRUE(m_Game.m_vecChain.empty());
    EXPECT_EQ(m_Game.m_anSlot, (std::array<int32_t, 4>{14, 14, 14, 14}));
    // Five calls were made for each list, yet each list logs one line, so a bad row does not fill
    // the log.
    EXPECT_EQ(log.Count(u"outlet list"), 1u) << log.Dump();
    EXPECT_EQ(log.Count(u"cannon list"), 1u) << log.Dump();
    // A list whose draws miss for 100 tries takes its first allowed kind.
    m_Row.vecOutletKind = {11, 12, 4};
    // Every default draw is 0 and picks kind 11, which a score of 0 shuts out. Kind 4 has no
    // chance of its own and can only come in through the fallback.
    m_Row.vecOutletProbability = {50, 50, 0};
    m_Game.ProduceBall();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{4}));
    // Only the back ball's kind besides items: nothing new enters.
    m_Game.MoveBallList(40.0f);
    m_Game.ProduceBall();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{4}));
}

TEST_F(JewelSniperGameTest, AGapStopsThePushAndTheEndOfTheTrackEndsTheGameOnce) {
    Load(LineTrack(300));
    // 2.0 puts the roll-in phase in the past. At 0 all balls would count as pushed and the gap in
    // this chain would not hold.
    m_Game.m_dRollIn = 2.0;
    Chain({0, 1, 2, 3}, {100, 132, 200, 232});
    m_Game.MoveBallList(2.0f);
    EXPECT_EQ(Points(), (std::vector<int32_t>{102, 134, 200, 232})) << "the group ahead of the gap stands";
    m_Game.MoveBallList(66.0f);
    // The back group goes by the full 66, to 168 and 200. The group ahead is moved only as far as
    // contact requires: 200 + 32 = 232 and then 264, a step of 32 rather than 66.
    EXPECT_EQ(Points(), (std::vector<int32_t>{168, 200, 232, 264})) << "the gap closed: all move";
    EXPECT_EQ(m_Game.m_vecChain[2]->ConnectBack, 1);
    EXPECT_EQ(m_Host.gameOvers, 0);
    m_Game.MoveBallList(70.0f);
    EXPECT_EQ(Points(), (std::vector<int32_t>{238, 270})) << "two ran past the end";
    EXPECT_EQ(m_Host.gameOvers, 1);
    EXPECT_EQ(m_Game.m_bGameOver, 1);
    m_Game.MoveBallList(100.0f);  // the back ball leaves; the front stands, its ball behind gone
    EXPECT_EQ(Points(), (std::vector<int32_t>{270}));
    m_Game.MoveBallList(100.0f);
    EXPECT_TRUE(m_Game.m_vecChain.empty());
    EXPECT_EQ(m_Host.gameOvers, 1) << "once";
    // Balls that run past the end must go back to the pool, not just leave the chain, or
    // production would slowly run out of balls.
    EXPECT_EQ(m_Game.m_vecPool.size(), size_t(CJewelSniperGame::kPoolSize));
}

// ---- clears ----

TEST_F(JewelSniperGameTest, ThreeOfAColourScore60AndARejoinedGroup40PerBall) {
    Load(LineTrack(600));
    m_Game.m_dRollIn = 2.0;
    // G R R _ G G: the shot red goes in ahead of the two reds.
    Chain({1, 0, 0, 1, 1}, {100, 132, 164, 228, 260});
    // The reds and the greens ahead are 64 apart, twice the ball distance, which is the room a
    // finished insertion needs. They are marked as joined by hand because Chain joins only
    // neighbours 32 apart. The shot will land at 228 - 32 = 196 and complete three reds at 132,
    // 164 and 196.
    m_Game.m_vecChain[2]->ConnectFront = m_Game.m_vecChain[3]->ConnectBack = 1;  // room being made
    SSniperTracingBall record;
    record.pBall = m_Game.GetBallFromPool(0);
    record.pBall->MoveTo(180, 260, 0);
    record.pBehind = m_Game.m_vecChain[2];
    record.pAhead = m_Game.m_vecChain[3];
    m_Game.m_vecTracing.push_back(record);
    // The insertion takes several passes to reach its place; the limit of 7 keeps a record that
    // never finishes from hanging the test.
    for (int i = 0; i < 7 && !m_Game.m_vecTracing.empty(); ++i) m_Game.ProcTracingBall();
    ASSERT_TRUE(m_Game.m_vecTracing.empty());
    EXPECT_EQ(m_Game.m_nScore, 60);
    EXPECT_EQ(CJewelSniperGame::s_nComboCounter, 2);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(m_Game.m_vecChain[1]->MoveType, 1) << "the green group ahead is pulled back";
    // The greens have 96 points to come back, from 228 to 132, so at 24 a pass a few passes are
    // enough. The size stops the loop as soon as the rejoined group clears.
    for (int i = 0; i < 20 && m_Game.m_vecChain.size() == 3; ++i) m_Game.BackBallList(24.0f);
    EXPECT_TRUE(m_Game.m_vecChain.empty()) << "the greens rejoined and cleared";
    // A ball scores 20 times the combo. The reds went at combo 1 for 3 * 20, which raised it to 2,
    // so the three greens give 3 * 40.
    EXPECT_EQ(m_Game.m_nScore, 60 + 3 * 40);
    EXPECT_EQ(CJewelSniperGame::s_nComboCounter, 3);
    EXPECT_EQ(CJewelSniperGame::s_nComboShown, 3);
    EXPECT_DOUBLE_EQ(m_Game.m_dComboTime, 3.0);
    EXPECT_GE(m_Host.Count("MAGHIT02CHOP005"), 1);
    EXPECT_EQ(m_Host.Count("MAGHIT02BURST018"), 2);
}

TEST_F(JewelSniperGameTest, ConnectedClearsCountTheirGroupAndScoreByComboAndEffect) {
    Load(LineTrack(600));
    struct Case {
        const char* what;
        std::vector<int32_t> kinds;
        int32_t index, combo, effect;
        int32_t result, score;
        std::vector<int32_t> left;
        int32_t comboAfter;
    };
    // A clear needs three balls and scores 20 a ball times the combo passed in: four balls at
    // combo 2 give 160. Effect 102 halves this, so three balls give 30 instead of 60. A clear
    // raises the combo by one and a failed try sets it back to 1, even from 4. A universal ball
    // counts with one side only: in 0 0 10 1 the group ahead has just two balls, so it clears with
    // the zeros behind.
    const Case cases[] = {
        {"three reds", {1, 0, 0, 0, 2}, 2, 1, 105, 1, 60, {1, 2}, 2},
        {"two reds fail", {1, 0, 0, 2}, 1, 4, 105, 0, 0, {1, 0, 0, 2}, 1},
        {"half points", {0, 0, 0}, 0, 1, 102, 1, 30, {}, 2},
        {"combo 2", {0, 0, 0, 0}, 3, 2, 105, 1, 160, {}, 3},
        {"universal takes the group ahead first", {0, 0, 10, 1, 1}, 2, 1, 105, 1, 60, {0, 0}, 2},
        {"universal falls back to the group behind", {0, 0, 10, 1}, 2, 1, 105, 1, 60, {1}, 2},
        {"universal between stones", {13, 10, 13}, 1, 1, 105, 0, 0, {13, 10, 13}, 1},
        {"a stone is never matched", {13, 13, 13}, 1, 1, 105, 0, 0, {13, 13, 13}, 1},
        {"chance balls clear for no points", {11, 11, 11}, 1, 1, 105, 1, 0, {}, 2},
        {"outside the chain", {0, 0, 0}, 3, 1, 105, 0, 0, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Game.ReturnAllBalls();
        m_Host = KRecordingHost{};
        std::vector<int32_t> points;
        for (size_t i = 0; i < c.kinds.size(); ++i) points.push_back(100 + 32 * int32_t(i));
        Chain(c.kinds, points);
        m_Game.SetDestinyEffect(c.effect, 10.0);
        int32_t score = -1, combo = c.combo;
        EXPECT_EQ(m_Game.ClearConnectBall(c.index, score, combo), c.result);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(Kinds(), c.left);
        EXPECT_EQ(combo, c.comboAfter);
        // Puts the plain effect back, or the halved score of one case would carry over into
        // whatever runs next.
        m_Game.SetDestinyEffect(105, 0.0);
    }
}

TEST_F(JewelSniperGameTest, SameColourAndFiveBallClears) {
    Load(LineTrack(600));
    struct Case {
        const char* what;
        std::vector<int32_t> kinds, points;
        int32_t five;  // -1: clear same colour of 'kind'
        int32_t kind, score;
        std::vector<int32_t> left;
        std::vector<int32_t> items;
    };
    // A clear of five takes the ball hit and up to two on each side, and stops at a gap: hitting
    // index 2 with the gap just behind it clears 2, 3 and 4 for 60. Stones inside the range stay
    // in the chain, and a kind 12 ball goes without scoring. Clearing kind 11 scores nothing
    // either, but two such balls together report a single item.
    const Case cases[] = {
        {"same colour on a stone", {13, 0, 13}, {100, 132, 164}, -1, 13, 0, {13, 0, 13}, {}},
        {"same colour on chance balls", {11, 0, 11, 1}, {100, 132, 164, 196}, -1, 11, 0, {0, 1}, {100}},
        {"same colour scores 20 a ball", {0, 1, 0, 0}, {100, 132, 164, 196}, -1, 0, 60, {1}, {}},
        {"five beside a gap", {0, 1, 2, 3, 4, 5}, {100, 132, 200, 232, 264, 296}, 2, 0, 60, {0, 1, 5}, {}},
        {"five around the hit", {0, 1, 2, 3, 4, 5, 6}, {100, 132, 164, 196, 228, 260, 292}, 3, 0, 100, {0, 6}, {}},
        {"five keeps stones, items score nothing", {0, 13, 12, 3, 4}, {100, 132, 164, 196, 228}, 2, 0, 60, {13}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Game.ReturnAllBalls();
        m_Host = KRecordingHost{};
        m_Queue = {0};
        Chain(c.kinds, c.points);
        int32_t score = -1;
        if (c.five < 0) m_Game.ClearSameColor(c.kind, score);
        else EXPECT_EQ(m_Game.Clear5Ball(c.five, score), 1);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(Kinds(), c.left);
        EXPECT_EQ(m_Host.items, c.items);
        EXPECT_EQ(CJewelSniperGame::s_nComboCounter, 1) << "untouched";
    }
    int32_t score = -1;
    EXPECT_EQ(m_Game.Clear5Ball(99, score), 0);
}

TEST_F(JewelSniperGameTest, TheStoneEffectTurnsFiveBallsAndEndsAfterTenSeconds) {
    Load(LineTrack(2000));
    m_Game.m_dRollIn = 2.0;
    m_Row.nBallSpeed = 0;
    // Five is the smallest chain that can fill the effect: every ball must be picked, so a pick
    // that chose the same ball twice would leave fewer than five stones.
    for (int count : {5, 6, 12}) {
        SCOPED_TRACE(count);
        m_Game.ReturnAllBalls();
        std::vector<int32_t> kinds, points;
        for (int i = 0; i < count; ++i) kinds.push_back(i % 8), points.push_back(1000 + 32 * i);
        Chain(kinds, points);
        m_Game.SetDestinyEffect(104, 10.0);
        m_Game.Random5BallToStone();
        int stones = 0;
        for (const KSniperBallData* b : m_Game.m_vecChain) stones += b->Color == 13;
        EXPECT_EQ(stones, 5);
        m_Game.m_bPaused = 1;  // the chain stands; the effect's clock runs
        for (int t = 0; t < 99; ++t) m_Game.TickGame(0.1);
        const std::vector<int32_t> during = Kinds();
        EXPECT_EQ(std::count(during.begin(), during.end(), 13), 5) << "still stones at 9.9 s";
        // 0.2 rather than 0.1, since a hundred additions of 0.1 do not add up to exactly 10 in
        // floating point; the effect must be clearly past its end.
        m_Game.TickGame(0.2);
        EXPECT_EQ(Kinds(), kinds) << "their kinds back";
        EXPECT_EQ(CJewelSniperGame::s_bRestoreStones, 0);
    }
}

// ---- the cannon and shots ----

TEST_F(JewelSniperGameTest, TheCannonFillsUpwardsRotatesAndShoots) {
    Load(LineTrack(600));
    m_Row.vecCannonKind = {5, 6, 7};
    m_Row.vecCannonProbability = {0, 50, 50};
    // The sums of the chances are 0, 50 and 100, so 10 gives 6, 60 gives 7, 0 gives 5 and 70 gives
    // 7. The slots take their draws in index order, and the switch then moves slot 0 to the last
    // place and the others down by one.
    m_Queue = {10, 60, 0, 70};  // 6, 7, 5, 7
    m_Game.PrepareCannonBall();
    EXPECT_EQ(m_Game.m_anSlot, (std::array<int32_t, 4>{6, 7, 5, 7}));
    m_Game.SwitchCannonBall();
    EXPECT_EQ(m_Game.m_anSlot, (std::array<int32_t, 4>{7, 5, 7, 6}));
    // Refused while the countdown runs or outside aiming mode.
    m_Game.StartReadyCountdown(3);
    m_Game.ShootBall();
    EXPECT_TRUE(m_Game.m_vecFlying.empty());
    m_Game.m_dReadyCountdown = 0;
    m_Game.m_bAiming = 0;
    m_Game.ShootBall();
    EXPECT_TRUE(m_Game.m_vecFlying.empty());
    m_Game.m_bAiming = 1;
    // With effect 103 running the cannon does not fire, though the mode, the countdown and the
    // slot would all allow it. The effect is cleared again before the shot that must succeed.
    m_Game.SetDestinyEffect(103, 10.0);
    m_Game.ShootBall();
    EXPECT_TRUE(m_Game.m_vecFlying.empty());
    m_Game.SetDestinyEffect(105, 0.0);
    m_Game.m_nSlot1X = 200;
    m_Game.m_nSlot1Y = 600;
    m_Game.ShootBall();
    ASSERT_EQ(m_Game.m_vecFlying.size(), 1u);
    EXPECT_EQ(m_Game.m_vecFlying[0]->Color, 7);
    EXPECT_EQ(m_Game.m_anSlot[0], 14);
    EXPECT_DOUBLE_EQ(m_Game.m_dRecoil, 0.4);
    EXPECT_EQ(m_Host.Count("MAGHIT02BURST004"), 1);
    m_Game.ShootBall();
    EXPECT_EQ(m_Game.m_vecFlying.size(), 1u) << "one ball in flight at a time";
    // Flight: up by the step; out at y 74.
    m_Game.MoveShootingBall(32);
    EXPECT_EQ(m_Game.m_vecFlying[0]->m_nY, 568);
    m_Game.m_vecFlying[0]->MoveTo(200, 74, 0);
    m_Game.MoveShootingBall(32);
    EXPECT_TRUE(m_Game.m_vecFlying.empty());
    // An empty pool empties slot 1 without a shot.
    m_Game.PrepareCannonBall();
    // Drains the pool by hand: GetBallFromPool returns null once it is empty. The balls are kept
    // in a list because they are in no other place now and have to be given back at the end.
    std::vector<KSniperBallData*> taken;
    while (KSniperBallData* b = m_Game.GetBallFromPool(0)) taken.push_back(b);
    m_Game.ShootBall();
    EXPECT_TRUE(m_Game.m_vecFlying.empty());
    EXPECT_EQ(m_Game.m_anSlot[0], 14);
    for (KSniperBallData*& b : taken) m_Game.PutBallToPool(b);
}

TEST_F(JewelSniperGameTest, AHitInsertsBesideTheNearerNeighbour) {
    Load(LineTrack(600));
    struct Case {
        const char* what;
        std::vector<int32_t> points;  // chain ball i lies at x 100 + point
        int32_t shotX;                // the flying ball's centre x on the chain's row
        int32_t behind, ahead;        // chain indices, -1 none
    };
    // The first chain ball from the back within 32 of the shot is hit.
    const Case cases[] = {
        {"the back ball", {100, 132, 164, 196}, 195, -1, 0},
        {"the front ball", {100, 132, 164, 196}, 300, 2, 3},
        {"nearer the ball ahead", {100, 132, 164, 196}, 248, 1, 2},
        {"the ball ahead not touching", {100, 132, 200, 232}, 250, 0, 1},
        {"nearer the ball behind", {100, 132, 240, 272}, 246, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Game.ReturnAllBalls();
        Chain({0, 1, 2, 3}, c.points);
        KSniperBallData* shot = m_Game.GetBallFromPool(4);
        // MoveTo takes the top left corner while the table gives the centre, and a ball is 32
        // wide, so 16 comes off both coordinates.
        shot->MoveTo(c.shotX - 16, 200 - 16, 0);
        m_Game.m_vecFlying.push_back(shot);
        m_Game.ProcShootingBall();
        ASSERT_EQ(m_Game.m_vecTracing.size(), 1u);
        const SSniperTracingBall& r = m_Game.m_vecTracing[0];
        EXPECT_EQ(r.pBehind, c.behind < 0 ? nullptr : m_Game.m_vecChain[size_t(c.behind)]);
        EXPECT_EQ(r.pAhead, m_Game.m_vecChain[size_t(c.ahead)]);
        EXPECT_TRUE(m_Game.m_vecFlying.empty());
    }
    // A clear-same-colour shot clears the hit kind; a clear-five the balls around.
    for (int32_t special : {8, 9}) {
        m_Game.ReturnAllBalls();
        Chain({0, 1, 0, 2}, {100, 132, 164, 196});
        KSniperBallData* shot = m_Game.GetBallFromPool(special);
        shot->MoveTo(200 - 16, 200 - 16, 0);
        m_Game.m_vecFlying.push_back(shot);
        // The score runs on from one pass of the loop to the next, so the gain is compared and not
        // the total.
        const int32_t before = m_Game.m_nScore;
        m_Game.ProcShootingBall();
        // The shot hits the back ball, of kind 0. Kind 8 removes both balls of that kind for 2 *
        // 20. Kind 9 finds nothing behind the hit and two balls ahead, so it removes three for 60
        // and leaves the last.
        EXPECT_EQ(Kinds(), special == 8 ? (std::vector<int32_t>{1, 2}) : (std::vector<int32_t>{2}));
        EXPECT_EQ(m_Game.m_nScore - before, special == 8 ? 40 : 60);
        EXPECT_TRUE(m_Game.m_vecTracing.empty());
    }
}

// ---- the run on an injected frame time ----

TEST_F(JewelSniperGameTest, TheCountdownTicksThreeTimesThenTheStartRuns) {
    Load(LineTrack(2000));
    m_Game.SetDefaultProp();
    m_Game.StartReadyCountdown(3);
    EXPECT_DOUBLE_EQ(m_Game.m_dReadyCountdown, 3.1);
    double t = 0;
    while (m_Game.m_dReadyCountdown > 0 && t < 10) m_Game.TickGame(0.05), t += 0.05;
    EXPECT_NEAR(t, 3.1, 0.06);
    EXPECT_EQ(m_Host.Count("MSYS611"), 3);
    EXPECT_EQ(m_Host.starts, 1);
    EXPECT_EQ(m_Host.Count("WARLORD122"), 1);
    EXPECT_TRUE(m_Game.IsStarting());
    // 39 ticks of 0.05 make 1.95 s, just inside the start phase; the 0.06 after them passes 2 s
    // with a little to spare for rounding.
    for (int i = 0; i < 39; ++i) m_Game.TickGame(0.05);
    EXPECT_TRUE(m_Game.IsStarting()) << "the start runs 2 s";
    m_Game.TickGame(0.06);
    EXPECT_FALSE(m_Game.IsStarting());
    EXPECT_DOUBLE_EQ(m_Game.m_dStartAlpha, 255.0);
}

TEST_F(JewelSniperGameTest, ReportsGoOnTheFirstTickAndEvery25Seconds) {
    Load(LineTrack(2000));
    m_Game.SetDefaultProp();
    m_Game.SetScore(1234);
    m_Row.nBallSpeed = 0;
    m_Game.TickGame(0.1);
    ASSERT_EQ(m_Host.reports.size(), 1u);
    EXPECT_EQ(m_Host.reports[0], (std::pair<int32_t, int32_t>{1234, 1}));
    for (int i = 0; i < 249; ++i) m_Game.TickGame(0.1);
    EXPECT_EQ(m_Host.reports.size(), 1u) << "24.9 s";
    // 24.9 s have passed since the first report. The extra 0.01 makes sure the sum reaches 25 s in
    // spite of rounding.
    m_Game.TickGame(0.11);
    EXPECT_EQ(m_Host.reports.size(), 2u) << "25 s";
}

TEST_F(JewelSniperGameTest, TheEndRequestFollowsAGameOverBy3Seconds) {
    Load(LineTrack(300));
    m_Game.SetDefaultProp();
    m_Game.m_dRollIn = 2.0;
    Chain({0, 1}, {250, 282});
    m_Game.m_vecChain[0]->ConnectBack = 1;  // pushed: 30 points a second
    m_Row.vecOutletKind.clear();            // nothing enters behind
    // At 30 points a second a tick of 0.1 moves the chain by 3. The leading ball starts at 282 and
    // the last point is 299, so the sixth tick takes it past the end; the limit of 10 stops a
    // chain that never moves.
    for (int i = 0; i < 10 && !m_Game.m_bGameOver; ++i) m_Game.TickGame(0.1);
    ASSERT_EQ(m_Game.m_bGameOver, 1);
    EXPECT_EQ(m_Host.gameOvers, 1);
    EXPECT_EQ(m_Host.Count("MAGHITFAILURE"), 1);
    for (int i = 0; i < 29; ++i) m_Game.TickGame(0.1);
    EXPECT_EQ(m_Host.endRequests, 0);
    EXPECT_TRUE(m_Game.m_vecChain.empty()) << "the rest ran to the end at 8000 a second";
    m_Game.TickGame(0.11);
    EXPECT_EQ(m_Host.endRequests, 1);
    // Five more seconds of ticks: the request and the failure effect must come once in a game,
    // although the game-over state lasts.
    for (int i = 0; i < 50; ++i) m_Game.TickGame(0.1);
    EXPECT_EQ(m_Host.endRequests, 1);
    EXPECT_EQ(m_Host.gameOvers, 1);
    EXPECT_TRUE(m_Game.m_vecChain.empty()) << "nothing produced after the game over";
}

TEST_F(JewelSniperGameTest, AGameWithoutATrackEndsAtOnce) {
    KLogCapture log;
    m_Game.SetDefaultProp();
    m_Game.TickGame(0.1);
    m_Game.TickGame(0.1);
    EXPECT_EQ(m_Host.endRequests, 1);
    EXPECT_TRUE(log.Contains(u"no track")) << log.Dump();
}

TEST_F(JewelSniperGameTest, ASpiralGameRunsToItsEndWithEveryBallAccountedFor) {
    const auto bytes = SniperTrackFile(GameTreeWriter::SniperSpiral(2000));
    ASSERT_EQ(m_Game.LoadTrack(bytes.data(), bytes.size()), 0);
    m_Game.SetDefaultProp();
    m_Game.StartReadyCountdown(3);
    m_Game.m_nCannonX = 350;
    m_Game.MoveCannonBy(0);
    // A fixed seed makes the run the same each time, so a failure can be repeated by its tick
    // number. The arithmetic is unsigned because it is meant to wrap, and the mask keeps the draws
    // from being negative.
    uint32_t seed = 7;
    LittleGameTables::SetRandom([&seed] { return int32_t((seed = seed * 1103515245u + 12345u) & 0x7fffffffu); });
    // The limit is 120 s of play. The chain needs about 2000 / 30, or 67 s, after the countdown,
    // so reaching the limit means it has stalled.
    for (int i = 0; i < 60 * 120 && !m_Game.m_bGameOver; ++i) {
        m_Game.TickGame(1.0 / 60);
        if (i % 20 == 0) m_Game.ShootBall();
        // A ball is in exactly one of these four places between ticks. One that is lost makes the
        // sum too small, and one returned or inserted twice makes it too large, so the tick where
        // the count goes wrong is the tick with the mistake.
        const size_t held = m_Game.m_vecPool.size() + m_Game.m_vecChain.size() + m_Game.m_vecFlying.size() +
                            m_Game.m_vecTracing.size();
        ASSERT_EQ(held, size_t(CJewelSniperGame::kPoolSize)) << i;
        // The passes walk the chain from back to front and rely on this order. Comparing c + 1
        // with the size, rather than c with size - 1, also holds for an empty chain, where the
        // unsigned subtraction would wrap.
        for (size_t c = 0; c + 1 < m_Game.m_vecChain.size(); ++c)
            ASSERT_LE(m_Game.m_vecChain[c]->Point(), m_Game.m_vecChain[c + 1]->Point()) << i;
    }
    EXPECT_EQ(m_Game.m_bGameOver, 1) << "the chain reaches the end at 30 points a second";
}

}  // namespace
namespace {

// A shot just made (step 0) asks no room: nothing moves onto the last point,
// and the room grows with the steps.
TEST_F(JewelSniperGameTest, RoomForAShotGrowsWithItsStepsAndNeverThrowsBallsToTheEnd) {
    Load(LineTrack(600));
    m_Game.m_dRollIn = 2.0;
    Chain({0, 1, 2, 3}, {100, 132, 164, 196});
    m_Game.m_vecChain[0]->ConnectBack = 1;
    SSniperTracingBall record;
    record.pBall = m_Game.GetBallFromPool(4);
    record.pAhead = m_Game.m_vecChain[2];
    record.pBehind = m_Game.m_vecChain[1];
    m_Game.m_vecTracing.push_back(record);
    struct Case {
        int32_t step;
        std::vector<int32_t> points;
    };
    // Pushed by 1 a tick; the balls from the one ahead on take step / 6 of 32.
    const Case cases[] = {{0, {101, 133, 165, 197}}, {3, {102, 134, 182, 214}}, {6, {103, 135, 199, 231}}};
    // The steps share one chain, so each row starts from the points of the row before. At step 3
    // the back pair goes to 102 and 134, and the ball ahead of the shot stands at 134 + 32 + 16 =
    // 182. At step 6 the full 32 is open: 135 + 64 = 199.
    for (const Case& c : cases) {
        m_Game.m_vecTracing[0].nStep = c.step;
        m_Game.MoveBallList(1.0f);
        EXPECT_EQ(Points(), c.points) << c.step;
        EXPECT_EQ(m_Game.m_bGameOver, 0) << c.step;
    }
    PutBackTracing();
}

}  // namespace
namespace {

// During the roll-in every ball counts as pushed, so a gap closes at once;
// afterwards the group ahead of the gap stands. A ball being pulled back
// ends the push pass: it and the balls ahead of it stay.
TEST_F(JewelSniperGameTest, TheRollInClosesGapsAndABallPulledBackEndsThePush) {
    Load(LineTrack(600));
    struct Case {
        const char* what;
        double rollIn;
        int32_t pulledBack;  // chain index with MoveType 1, -1 none
        std::vector<int32_t> points;
    };
    // A ball that counts as pushed is placed 32 ahead of the one behind it, even if that means
    // coming back: with the back ball at 102, the one at 200 lands on 134 and the next on 166.
    const Case cases[] = {
        {"rolling in", 0.0, -1, {102, 134, 166}},
        {"rolled in", 2.0, -1, {102, 200, 232}},
        {"rolling in, the middle pulled back", 0.0, 1, {102, 200, 232}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Game.ReturnAllBalls();
        m_Game.m_dRollIn = c.rollIn;
        Chain({0, 1, 2}, {100, 200, 232});
        if (c.pulledBack >= 0) m_Game.m_vecChain[size_t(c.pulledBack)]->MoveType = 1;
        m_Game.MoveBallList(2.0f);
        EXPECT_EQ(Points(), c.points);
    }
    // Joined balls follow the back ball, up to the first ball pulled back.
    m_Game.ReturnAllBalls();
    m_Game.m_dRollIn = 2.0;
    Chain({0, 1, 2, 3}, {100, 132, 164, 196});
    m_Game.m_vecChain[2]->MoveType = 1;
    m_Game.MoveBallList(2.0f);
    // The third ball stays at 164 although contact with 134 would put it at 166. Its place belongs
    // to BackBallList as long as its MoveType is set, and the push must not work against it.
    EXPECT_EQ(Points(), (std::vector<int32_t>{102, 134, 164, 196}));
}

// A group keeps its pull-back only behind a ball of its kind (or one pulled
// back itself); it rejoins 32 after the ball behind, stops being pulled and
// a clear is tried there. The sound plays on each tick that moved a ball.
TEST_F(JewelSniperGameTest, APulledBackGroupStopsBehindAnotherKindAndRejoinsItsOwn) {
    Load(LineTrack(600));
    m_Game.m_dRollIn = 2.0;
    Chain({0, 1, 1}, {100, 200, 232});
    m_Game.m_vecChain[1]->MoveType = m_Game.m_vecChain[2]->MoveType = 1;
    m_Game.BackBallList(10.0f);
    EXPECT_EQ(Points(), (std::vector<int32_t>{100, 200, 232})) << "behind another kind: no pull";
    EXPECT_EQ(m_Game.m_vecChain[1]->MoveType + m_Game.m_vecChain[2]->MoveType, 0);
    EXPECT_EQ(m_Host.Count("MAGHIT02CHOP005"), 0);

    m_Game.ReturnAllBalls();
    Chain({2, 2, 3}, {100, 200, 232});
    m_Game.m_vecChain[1]->MoveType = m_Game.m_vecChain[2]->MoveType = 1;
    m_Game.BackBallList(10.0f);
    EXPECT_EQ(Points(), (std::vector<int32_t>{100, 190, 222})) << "its own kind behind: the group comes back";
    EXPECT_EQ(m_Host.Count("MAGHIT02CHOP005"), 1);
    // Set above 1 so that the reset by the failed clear can be seen; from 1 it would look the same
    // as no attempt at all.
    CJewelSniperGame::s_nComboCounter = 2;
    // From 190 the group has 58 points to go, five passes of 10 and a last one of 8. The last step
    // is cut short so that the ball stops exactly at 100 + 32 and does not overlap the one behind.
    for (int i = 0; i < 10 && m_Game.m_vecChain[1]->MoveType; ++i) m_Game.BackBallList(10.0f);
    EXPECT_EQ(Points(), (std::vector<int32_t>{100, 132, 164}));
    EXPECT_EQ(m_Game.m_vecChain[1]->MoveType + m_Game.m_vecChain[2]->MoveType, 0);
    EXPECT_EQ(m_Game.m_vecChain[0]->ConnectFront, 1);
    EXPECT_EQ(m_Game.m_vecChain[1]->ConnectBack, 1);
    EXPECT_EQ(CJewelSniperGame::s_nComboCounter, 1) << "two of a kind: the clear failed";
    const int moved = m_Host.Count("MAGHIT02CHOP005");
    m_Game.BackBallList(10.0f);
    EXPECT_EQ(m_Host.Count("MAGHIT02CHOP005"), moved) << "nothing pulled: no sound";
}

// The tick's distances: the chance effect 100 stops the chain and the
// outlet while pull-backs go on; pausing stops all three; the game-over
// phase runs the chain at 8000 points a second and produces nothing.
TEST_F(JewelSniperGameTest, TheTickStopsTheChainForTheChanceEffectAndRushesItAfterTheEnd) {
    Load(LineTrack(3000));
    m_Row.nBallSpeed = 100;
    struct Case {
        const char* what;
        int32_t chance, paused, over;
        std::vector<int32_t> points;
        size_t chainAfter;
    };
    // Balls at 1000 (back), then a gap, then a group of the back ball's kind
    // pulled back: 0.03 s pushes 3, pulls back 72, the rush pushes 240.
    const Case cases[] = {
        {"playing", 105, 0, 0, {1003, 1328, 1360}, 4},
        {"the chain stopped", 100, 0, 0, {1000, 1328, 1360}, 3},
        {"paused", 105, 1, 0, {1000, 1400, 1432}, 3},
        {"game over", 105, 0, 1, {1240, 1328, 1360}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called for each case because it also empties the chain the last case left; the chain
        // sizes in the table count on starting from none.
        m_Game.SetDefaultProp();
        m_Game.m_dRollIn = 2.0;
        m_Game.m_dReportTime = 25.0;
        m_Game.m_nCannonX = 350;
        Chain({1, 1, 1}, {1000, 1400, 1432});
        m_Game.m_vecChain[1]->MoveType = m_Game.m_vecChain[2]->MoveType = 1;
        m_Game.m_vecChain[0]->ConnectBack = 1;
        if (c.chance != 105) m_Game.SetChanceEffect(c.chance, 10.0);
        m_Game.m_bPaused = c.paused;
        m_Game.m_bGameOver = c.over;
        m_Game.TickGame(0.03);
        std::vector<int32_t> points = Points();
        // At most one ball comes in during the tick, and it comes in at the back. Taking it off
        // leaves the three balls placed above, so all four cases compare the same balls.
        if (points.size() == 4) points.erase(points.begin());  // the ball that entered behind
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(m_Game.m_vecChain.size(), c.chainAfter) << "a ball enters only while playing";
    }
}

// An insertion whose ball ahead left the chain gives its ball back; one
// with no point 32 before its ball ahead waits; a shot apart from the ball
// behind is still joined to it when the ball ahead had been joined behind.
TEST_F(JewelSniperGameTest, AnInsertionWaitsGivesItsBallBackOrJoinsByTheBallAhead) {
    Load(LineTrack(600));
    m_Game.m_dRollIn = 2.0;
    auto record = [this](KSniperBallData* behind, KSniperBallData* ahead) {
        SSniperTracingBall r;
        r.pBall = m_Game.GetBallFromPool(4);
        r.pBehind = behind;
        r.pAhead = ahead;
        // Step 6 is the end of the way, so the next ProcTracingBall already tries to put the ball
        // into the chain.
        r.nStep = 6;
        m_Game.m_vecTracing.push_back(r);
        return r.pBall;
    };
    Chain({0}, {100});
    KSniperBallData* gone = m_Game.GetBallFromPool(1);
    m_Game.PutBallToPool(gone);
    // The ball named as the one ahead lies in the pool, as it would if it had been cleared while
    // the shot was on its way. The pointer is still valid, so the insertion has to look it up in
    // the chain and not merely test it for null.
    KSniperBallData* shot = record(m_Game.m_vecChain[0], m_Game.m_vecPool.back());
    m_Game.ProcTracingBall();
    EXPECT_TRUE(m_Game.m_vecTracing.empty());
    EXPECT_EQ(shot->IsInPool, 1) << "the ball ahead had gone";
    EXPECT_EQ(m_Game.m_vecChain.size(), 1u);

    m_Game.ReturnAllBalls();
    // 32 before point 10 would be off the start of the track, so there is no place for the shot
    // yet. The record has to stay until the chain has moved on.
    Chain({0}, {10});
    record(nullptr, m_Game.m_vecChain[0]);
    m_Game.ProcTracingBall();
    EXPECT_EQ(m_Game.m_vecTracing.size(), 1u) << "no point 32 before the ball ahead: it waits";
    PutBackTracing();

    for (int32_t aheadJoined : {0, 1}) {
        SCOPED_TRACE(aheadJoined);
        m_Game.ReturnAllBalls();
        // The shot goes in at 132 - 32 = 100, which is 40 ahead of the ball behind and too far to
        // touch it. If the ball ahead was joined behind, the shot takes over that join and the
        // back ball is joined to it in spite of the 8 points between; otherwise the gap stays a
        // gap and the shot belongs to the group ahead alone.
        Chain({0, 1}, {60, 132});
        m_Game.m_vecChain[1]->ConnectBack = aheadJoined;
        KSniperBallData* behind = m_Game.m_vecChain[0];
        KSniperBallData* in = record(behind, m_Game.m_vecChain[1]);
        m_Game.ProcTracingBall();
        ASSERT_TRUE(m_Game.m_vecTracing.empty());
        EXPECT_EQ(Points(), (std::vector<int32_t>{60, 100, 132}));
        EXPECT_EQ(in->ConnectFront, 1);
        EXPECT_EQ(in->ConnectBack, aheadJoined);
        EXPECT_EQ(behind->ConnectFront, aheadJoined);
    }
}

}  // namespace
