/*
 * Pins the numeric behaviour of the engine's maths, random and clock helpers with worked values.
 * The maths tests read one shared pair of sine and cosine tables, first checked entry by entry and
 * then used as the reference for angles, rotations and matrices. Exact comparison is used where a
 * result must match bit for bit, and a tolerance where rounding is accepted. The random tests
 * share the platform's generator, so they reseed it before a draw whose value matters. The clock
 * tests swap in a hand-driven clock; its starting value must be set before the first timer call,
 * which takes its origin from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/FrameTimer.h"
#include "core/KMath.h"
#include "PlatformClock.h"
#include "PlatformThread.h"

namespace {

// ---------------------------------------------------------------- tables

TEST(KMathTables, EntriesFollowTheEnginePiFormula) {
    // The entries on both sides of 8192, 16384 and 24576 are sampled, but not those three, because
    // the tables depart from the formula there.
    for (int i : {1, 2, 100, 4095, 8191, 8193, 12345, 16383, 16385, 24575, 24577, 32767}) {
        // One full turn spans 32768 entries. The angle is worked out in double and narrowed to
        // float once, after the sine or cosine; building the tables in float would break the exact
        // comparisons below.
        const double a = double(i) * 2.0 * 3.14151930809021 / 32768.0;
        EXPECT_EQ(g_KGlobalMath.m_SinTable[i], float(std::sin(a))) << "sine entry " << i;
        EXPECT_EQ(g_KGlobalMath.m_CosTable[i], float(std::cos(a))) << "cosine entry " << i;
    }
    EXPECT_EQ(g_KGlobalMath.m_SinTable[0], 0.0f);
    EXPECT_EQ(g_KGlobalMath.m_CosTable[0], 1.0f);
}

TEST(KMathTables, CrossingsArePinnedToExactZero) {
    // The short pi leaves residues of about 1e-4 there; the tables hold 0.
    EXPECT_EQ(g_KGlobalMath.m_SinTable[16384], 0.0f);
    EXPECT_EQ(g_KGlobalMath.m_CosTable[8192], 0.0f);
    EXPECT_EQ(g_KGlobalMath.m_CosTable[24576], 0.0f);
    // Without the pinning, the plain formula gives a non-zero value here, so the zeros above
    // cannot come from rounding alone.
    EXPECT_NE(float(std::sin(16384.0 * 2.0 * KPI / 32768.0)), 0.0f);
    EXPECT_NE(float(std::cos(24576.0 * 2.0 * KPI / 32768.0)), 0.0f);
}

TEST(KMathTables, AnglesIndexByLowSixteenBitsHalved) {
    // 16384 units are a quarter turn: halved they give entry 8192, a quarter of the 32768 entries.
    EXPECT_FLOAT_EQ(KGlobalMath::KSin(16384), 1.0f);
    EXPECT_EQ(KGlobalMath::KSin(32768), 0.0f);
    // 65536 + 16384 = 81920, whose low sixteen bits are 16384 again, so whole turns drop out.
    EXPECT_EQ(KGlobalMath::KSin(65536 + 16384), KGlobalMath::KSin(16384));
    EXPECT_FLOAT_EQ(KGlobalMath::KSin(-16384), -1.0f);  // 0xC000 in 16 bits
    EXPECT_EQ(KGlobalMath::KSin(-16384), KGlobalMath::KSin(0xC000));
    // Half of 16384 is entry 8192 and half of 49152 is entry 24576, the two pinned cosine zeros,
    // so exact equality holds.
    EXPECT_EQ(KGlobalMath::KCos(16384), 0.0f);
    EXPECT_EQ(KGlobalMath::KCos(49152), 0.0f);
    // Halving drops the lowest bit, so units 0 and 1 share entry 0.
    EXPECT_EQ(KGlobalMath::KCos(1), KGlobalMath::KCos(0));
    // The low sixteen bits of INT_MIN are all 0 and those of INT_MAX are all 1, so they reach the
    // first entry and the last one, 0xFFFF / 2 = 32767.
    EXPECT_EQ(KGlobalMath::KCos(INT_MIN), KGlobalMath::KCos(0));
    EXPECT_EQ(KGlobalMath::KSin(INT_MAX), g_KGlobalMath.m_SinTable[32767]);
}

TEST(KMathTables, RadiansTruncateTowardZeroWithTheEngineFactor) {
    // 65536 / (2 * 3.14151930809021) is about 10430.6219, and this is the nearest float to it.
    EXPECT_EQ(KRADIAN_TO_UNIT, 10430.6220703125f);
    struct Case {
        float radians;
        int32_t units;
    } cases[] = {
        {1.5707963f, 16384},   // 16384.38 before truncation
        {-1.5707963f, -16384},
        {0.0f, 0},
        {0.00009f, 0},         // 0.94 truncates to 0
        {-0.00009f, 0},
        {6.28303861618042f, 0},  // a full engine turn is 65536 units, low bits 0
    };
    for (const Case& c : cases) {
        // Just the low sixteen bits are compared, since they alone pick the table entry. The
        // unsigned casts make negative units wrap: -16384 becomes 0xC000.
        EXPECT_EQ(uint32_t(KGlobalMath::RadianToUnit(c.radians)) & 0xFFFFu, uint32_t(c.units) & 0xFFFFu) << c.radians;
    }
    EXPECT_EQ(KGlobalMath::KSinRadian(1.5707963f), KGlobalMath::KSin(16384));
    EXPECT_EQ(KGlobalMath::KCosRadian(1.5707963f), KGlobalMath::KCos(16384));
    EXPECT_EQ(KGlobalMath::KSinRadian(-1.5707963f), KGlobalMath::KSin(-16384));
    // Out-of-range and non-finite angles still land on an entry.
    EXPECT_TRUE(std::isfinite(KGlobalMath::KSinRadian(1e30f)));
    // Finiteness is the whole requirement here: the index must stay inside the table, but which
    // entry is picked is left open.
    EXPECT_TRUE(std::isfinite(KGlobalMath::KCosRadian(NAN)));
    EXPECT_TRUE(std::isfinite(KGlobalMath::KCosRadian(-INFINITY)));
}

// -------------------------------------------------------------- matrices

void ExpectMatrix(const KMatrix& got, const float (&want)[4][4], float tol = 0.0f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The default tolerance of 0 selects exact comparison, under which 0.0 and -0.0 still
            // count as equal. Matrices built from products with zero sines can hold either.
            if (tol == 0.0f)
                EXPECT_EQ(got.m[r][c], want[r][c]) << "entry " << r << "," << c;
            else
                EXPECT_NEAR(got.m[r][c], want[r][c], tol) << "entry " << r << "," << c;
        }
}

// Numbers from data truncate as the processor's conversion does: towards
// zero inside int32, INT32_MIN (never undefined) outside it and for NaN.
TEST(KMathTrunc, DataNumbersTruncateTowardZeroAndOutsideInt32GiveItsLowest) {
    // Floats just below 2^31 are 128 apart and just above it 256 apart, hence 2147483520 and
    // -2147483904 as the neighbours of the limits. INT32_MIN is both a true result (for -2^31) and
    // the out-of-range answer, so a caller cannot tell the two apart.
    struct Case {
        float value;
        int32_t truncated;
    } const cases[] = {
        {0.0f, 0},
        {1.9f, 1},
        {-1.9f, -1},
        {2147483520.0f, 2147483520},       // the largest float below 2^31
        {2147483648.0f, INT32_MIN},        // 2^31: past the top
        {-2147483648.0f, INT32_MIN},       // the lowest int32 itself
        {-2147483904.0f, INT32_MIN},       // the float below it
        {1e11f, INT32_MIN},
        {-1e11f, INT32_MIN},
        {INFINITY, INT32_MIN},
        {-INFINITY, INT32_MIN},
        {NAN, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncToInt32(c.value), c.truncated) << c.value;
}

TEST(KMathMatrix, ZeroRotationIsIdentity) {
    const float id[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Exact equality is possible because entry 0 of the tables holds exactly 0 and 1.
    ExpectMatrix(KRotationMatrix(KRotation{}), id);
    // A default-built matrix is the identity as well; later tests depend on this when they set
    // just a few entries.
    ExpectMatrix(KMatrix(), id);
    // Whole turns come back to the same table entries.
    ExpectMatrix(KRotationMatrix(KRotation{65536, -65536, 131072}), id);
}

TEST(KMathMatrix, QuarterTurnsPlaceTheAxes) {
    const float s = KGlobalMath::KSin(16384);  // 1 within float precision
    struct Case {
        // Initialised in the order roll, pitch, yaw, so {0, 0, 16384} is a quarter turn of yaw.
        KRotation rot;
        // Each of the first three rows is the image of one axis: under yaw, row 0 is {0, s, 0}, so
        // x lands on y.
        float want[4][4];
    } cases[] = {
        // yaw: x turns into y
        {{0, 0, 16384}, {{0, s, 0, 0}, {-s, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        // pitch: x turns up into z
        {{0, 16384, 0}, {{0, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, 0, 0}, {0, 0, 0, 1}}},
        // roll: y turns into -z
        {{16384, 0, 0}, {{1, 0, 0, 0}, {0, 0, -s, 0}, {0, s, 0, 0}, {0, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rot.roll << "/" << c.rot.pitch << "/" << c.rot.yaw);
        ExpectMatrix(KRotationMatrix(c.rot), c.want, 1e-6f);
    }
}

TEST(KMathMatrix, SetRotationGivesAnOrthonormalBasis) {
    KRotationMatrix m(KRotation{});
    // Replaces the zero rotation given at construction. All three angles are non-zero, one is
    // negative and one is past half a turn, so a wrong sign or a leftover entry would spoil the
    // basis.
    m.SetRotation(KRotation{1234, -20000, 40000});
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The dot product of two rows must be 1 for a row with itself and 0 for two different
            // rows.
            float dot = 0.0f;
            for (int k = 0; k < 3; ++k) dot += m.m[i][k] * m.m[j][k];
            EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
        }
        // The translation row and the last column take no part in a rotation and must stay exactly
        // 0.
        EXPECT_EQ(m.m[i][3], 0.0f);
        EXPECT_EQ(m.m[3][i], 0.0f);
    }
    EXPECT_EQ(m.m[3][3], 1.0f);
    // The two entries that depend on pitch alone.
    EXPECT_EQ(m.m[0][2], KGlobalMath::KSin(-20000));
    // This entry is the cosine of pitch (-20000) times the cosine of roll (1234); yaw has no part
    // in it.
    EXPECT_EQ(m.m[2][2], KGlobalMath::KCos(-20000) * KGlobalMath::KCos(1234));
}

TEST(KMathMatrix, PerspectiveFovLeftHanded) {
    const float fov = 1.047173f, w = 1024.0f, h = 768.0f, n = 1.0f, f = 11000.0f;
    // The field of view is the horizontal one: x is scaled by 1 / t, and y by the same value times
    // the aspect ratio w / h.
    const float t = std::tan(fov / 2.0f);
    // Depth n maps to 0 and depth f to 1: z * f / (f - n) - n * f / (f - n) is 0 at z = n and f at
    // z = f, and the 1 in the last column makes the divisor w equal to z. The comparison is exact,
    // so the expressions must be evaluated in this form.
    const float want[4][4] = {{1.0f / t, 0, 0, 0},
                              {0, (w / h) / t, 0, 0},
                              {0, 0, f / (f - n), 1},
                              {0, 0, -n * f / (f - n), 0}};
    ExpectMatrix(KPerspectiveFovLHMatrix(fov, w, h, n, f), want);

    // A 90-degree view of a square screen scales both axes by 1.
    KPerspectiveFovLHMatrix sq(float(KPI / 2.0), 100.0f, 100.0f, 2.0f, 4.0f);
    // KPI / 2 is slightly less than a right angle, so 1 / tan comes out a little above 1 and needs
    // the tolerance.
    EXPECT_NEAR(sq.m[0][0], 1.0f, 1e-4f);
    EXPECT_NEAR(sq.m[1][1], 1.0f, 1e-4f);
    // With n = 2 and f = 4: 4 / (4 - 2) = 2, and below it -2 * 4 / (4 - 2) = -4.
    EXPECT_EQ(sq.m[2][2], 2.0f);
    EXPECT_EQ(sq.m[3][2], -4.0f);
}

TEST(KMathVector, LengthSquared) {
    EXPECT_EQ((KVector3{1.0f, 2.0f, -2.0f}).LengthSquared(), 9.0f);
    EXPECT_EQ(KVector3{}.LengthSquared(), 0.0f);
}

// ---------------------------------------------------------------- random

// The first values of the C run-time generator after SRand(1).
constexpr int kRandSeed1[] = {41, 18467, 6334, 26500, 19169};

TEST(KMathRandomRange, EqualBoundsDrawNothing) {
    for (int bound : {0, -7, 32767, INT_MIN, INT_MAX}) {
        Platform::SRand(1);
        EXPECT_EQ(RandomRange(bound, bound), bound);
        // If RandomRange had used up a value, this would return the second one, 18467, instead of
        // 41. Callers that replay a seeded sequence depend on this.
        EXPECT_EQ(Platform::Rand(), kRandSeed1[0]) << "RandomRange drew for bound " << bound;
    }
}

TEST(KMathRandomRange, ResultLiesBetweenTheBoundsInEitherOrder) {
    struct Case {
        // The result is the lower bound plus the draw modulo the count of values, both ends
        // included: for 10..20 that is 10 + 41 % 11 = 18. From INT_MIN to INT_MAX the count is
        // 2^32, so int arithmetic would overflow.
        int a, b, want;  // want: the result of the first draw after SRand(1)
    } cases[] = {
        {10, 20, 10 + 41 % 11},
        {20, 10, 10 + 41 % 11},  // bounds reversed: still 10..20
        {0, 1, 41 % 2},
        {1, 0, 41 % 2},
        {-5, 5, -5 + 41 % 11},
        {5, -5, -5 + 41 % 11},
        {0, 40000, 41},
        {INT_MAX, INT_MIN, INT_MIN + 41},  // the span needs 33 bits
        {INT_MIN, INT_MAX, INT_MIN + 41},
    };
    for (const Case& c : cases) {
        Platform::SRand(1);
        EXPECT_EQ(RandomRange(c.a, c.b), c.want) << c.a << ".." << c.b;
    }

    Platform::SRand(12345);
    for (int i = 0; i < 2000; ++i) {
        // The bounds are reversed on purpose, and both 3 and 100 are allowed results.
        const int v = RandomRange(100, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 100);
    }
}

// ---------------------------------------------------------------- clocks

class KMathClock : public testing::Test {
protected:
    void SetUp() override {
        // The test clock goes in before the reset, so anything the reset reads already comes from
        // it.
        Platform::SetTestClock(&clock);
        ResetEngineClocks();
    }
    void TearDown() override {
        // The timer and the engine clocks are dropped while the test clock is still installed. The
        // platform must then let go of the pointer, because the clock is a member of this fixture
        // and dies with it.
        CFrameTimer::Release();
        ResetEngineClocks();
        Platform::SetTestClock(nullptr);
    }
    Platform::TestClock clock;
};

TEST_F(KMathClock, FrameTimerCountsAcrossTheTickWrap) {
    // Must be set before the timer is initialised, which takes its starting tick from here. The
    // first step of 300 ms ends at tick 44, and only unsigned 32-bit subtraction still gives 300.
    clock.tickMs = 0xFFFFFF00u;  // 256 ms before the 32-bit wrap
    CFrameTimer* t = CFrameTimer::Instance();
    EXPECT_EQ(CFrameTimer::Instance(), t);
    EXPECT_EQ(t->Init(), 0);

    struct Step {
        uint32_t advanceMs;
        // Running totals, not values per step: 300 + 2500 = 2800 ms gives 2 s and 800 ms, and 200
        // more gives exactly 3 s and 0 ms.
        uint32_t seconds, remainMs;
        double delta;
        int32_t micro;
    } steps[] = {
        {300, 0, 300, 0.3, 300000},       // crosses the wrap
        {2500, 2, 800, 2.5, 2500000},     // 2 whole seconds, 500 + the earlier 300
        {200, 3, 0, 0.2, 200000},
        {0, 3, 0, 0.0, 0},
        {999, 3, 999, 0.999, 999000},
    };
    for (const Step& s : steps) {
        clock.Advance(s.advanceMs);
        t->Update();
        EXPECT_EQ(t->m_dwCurTick, clock.tickMs);
        // After an update the previous tick has caught up with the current one, so the next step
        // is measured from here.
        EXPECT_EQ(t->m_dwPrevTick, clock.tickMs);
        EXPECT_EQ(t->m_dwSeconds, s.seconds);
        EXPECT_EQ(t->m_dwRemainMs, s.remainMs);
        EXPECT_DOUBLE_EQ(t->m_dDeltaTime, s.delta);
        EXPECT_EQ(t->m_nDeltaMicro, s.micro);
        // The total is derived from the whole seconds and the remainder, so it agrees with them
        // after each step.
        EXPECT_DOUBLE_EQ(t->m_dTotalTime, s.seconds + s.remainMs / 1000.0);
    }
}

TEST_F(KMathClock, FrameTimerSaturatesTheMicrosecondsOfAVeryLongFrame) {
    CFrameTimer* t = CFrameTimer::Instance();
    t->Init();
    // 3000000 ms are 3000000000 microseconds, more than the 2147483647 an int32 can hold. That one
    // field stops at its maximum while the seconds and the delta stay exact.
    clock.Advance(3000000);  // 50 minutes
    t->Update();
    EXPECT_EQ(t->m_nDeltaMicro, INT32_MAX);
    EXPECT_EQ(t->m_dwSeconds, 3000u);
    EXPECT_DOUBLE_EQ(t->m_dDeltaTime, 3000.0);
}

TEST_F(KMathClock, TheFirstStepAfterAResumeIsAtMostOneFrameAndOnlyThatOne) {
    CFrameTimer* t = CFrameTimer::Instance();
    t->Init();
    // 40 ms is longer than the 33 ms bound, yet it counts in full because no Resume came before
    // it.
    clock.Advance(40);
    t->Update();
    EXPECT_DOUBLE_EQ(t->m_dDeltaTime, 0.04);
    struct Case {
        uint32_t beforeResumeMs;  // the work that is no frame (a load)
        uint32_t afterResumeMs;   // until the next update (a stall there too)
        double step;
    } const cases[] = {
        {5000, 0, 0.0},    // the load's time is not counted
        {5000, 10, 0.01},  // a short frame keeps its own step
        {0, 5000, 0.033},  // a stall after the load: one frame
        {0, 33, 0.033},
    };
    for (const Case& c : cases) {
        clock.Advance(c.beforeResumeMs);
        // Moves the start of the next step to this moment, which drops the time spent before it,
        // and arms the 33 ms bound for the next update.
        t->Resume();
        clock.Advance(c.afterResumeMs);
        const double totalBefore = t->m_dTotalTime;
        t->Update();
        EXPECT_DOUBLE_EQ(t->m_dDeltaTime, c.step);
        // Adding 0.5 rounds to whole milliseconds before scaling, since a product such as 0.033 *
        // 1000.0 may fall just under 33: 33.5 truncates to 33, giving 33000.
        EXPECT_EQ(t->m_nDeltaMicro, int32_t(c.step * 1000.0 + 0.5) * 1000);
        // The total must grow by the bounded step, not by the time that really passed.
        EXPECT_NEAR(t->m_dTotalTime - totalBefore, c.step, 1e-9);
        // Only the first step after the resume is bounded.
        clock.Advance(2000);
        t->Update();
        EXPECT_DOUBLE_EQ(t->m_dDeltaTime, 2.0);
    }
    // Init starts afresh and bounds nothing.
    t->Resume();
    // Init has to cancel the bound that Resume just armed; otherwise the 500 ms step below would
    // be cut to 33 ms.
    t->Init();
    clock.Advance(500);
    t->Update();
    EXPECT_DOUBLE_EQ(t->m_dDeltaTime, 0.5);
}

TEST_F(KMathClock, AFixedStepIsEveryUpdatesStepWhateverTheClockDoes) {
    CFrameTimer* t = CFrameTimer::Instance();
    // Set before Init on purpose, to show that initialising does not clear it.
    t->SetFixedStep(33);
    t->Init();  // keeps the fixed step
    struct Case {
        const char* what;
        uint32_t advanceMs;
        bool resume;  // work that is not a frame before the update
    } const cases[] = {
        {"a short frame", 5, false},  {"a long frame", 400, false}, {"no time at all", 0, false},
        {"a stall", 60000, false},    {"a load", 5000, true},       {"a frame of its own length", 33, false},
    };
    double total = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.resume) t->Resume();
        clock.Advance(c.advanceMs);
        t->Update();
        // The expected total grows by the fixed step alone, so neither a stall nor a Resume may
        // add to it.
        total += 0.033;
        EXPECT_DOUBLE_EQ(t->m_dDeltaTime, 0.033);
        EXPECT_EQ(t->m_nDeltaMicro, 33000);
        EXPECT_NEAR(t->m_dTotalTime, total, 1e-9);
    }
    // Back to the clock's time.
    t->SetFixedStep(0);
    // The cases above moved the clock by 65438 ms in all. None of that may appear in this step,
    // which has to be the 250 ms alone.
    clock.Advance(250);
    t->Update();
    EXPECT_DOUBLE_EQ(t->m_dDeltaTime, 0.25);
    EXPECT_NEAR(t->m_dTotalTime, total + 0.25, 1e-9);
}

TEST_F(KMathClock, ReleaseDropsTheInstance) {
    CFrameTimer* t = CFrameTimer::Instance();
    t->Init();
    clock.Advance(1500);
    t->Update();
    CFrameTimer::Release();
    // The old pointer is not used after Release, nor compared with the new one, since a new object
    // may land at the same address. Zeroed counters show the fresh start, even before Init.
    CFrameTimer* fresh = CFrameTimer::Instance();
    EXPECT_EQ(fresh->m_dwSeconds, 0u);
    EXPECT_EQ(fresh->m_dTotalTime, 0.0);
}

TEST_F(KMathClock, ElapsedSecondsHaveMillisecondResolution) {
    clock.perfCounter = 5000000;
    // The first call fixes the origin, so it returns 0 whatever the counter holds.
    EXPECT_EQ(GetElapsedSeconds(), 0.0);
    clock.perfCounter += 1234999;  // 1.234999 s: the fraction below 1 ms is dropped
    EXPECT_DOUBLE_EQ(GetElapsedSeconds(), 1234 * 0.001);
    // The dropped fraction belongs to the total since the origin, not to each call: 1235000
    // microseconds now make 1235 whole milliseconds, so nothing is lost for good.
    clock.perfCounter += 1;
    EXPECT_DOUBLE_EQ(GetElapsedSeconds(), 1235 * 0.001);
    EXPECT_EQ(GetPerformanceFrequency(), 1000000u);
    EXPECT_EQ(GetPerformanceCounter(), clock.perfCounter);
}

TEST_F(KMathClock, GameSecondsAccumulateAcrossTheTickWrap) {
    clock.tickMs = 0xFFFFFFF0u;
    // The first call sets the starting tick, 16 ms before the wrap; the next 100 ms end at tick
    // 84.
    EXPECT_EQ(GetGameSeconds(), 0.0);
    clock.Advance(100);  // wraps
    EXPECT_DOUBLE_EQ(GetGameSeconds(), 100 * 0.001);
    clock.Advance(2400);
    EXPECT_DOUBLE_EQ(GetGameSeconds(), 2500 * 0.001);
    // Reading again without any clock movement must add nothing.
    EXPECT_DOUBLE_EQ(GetGameSeconds(), 2500 * 0.001);
}

TEST_F(KMathClock, SleepMicrosecondsSleepsWholeMilliseconds) {
    clock.tickMs = 1000;
    SleepMicroseconds(2999);
    EXPECT_EQ(clock.tickMs, 1002u);
    // Less than one millisecond rounds down to no sleep at all, so the clock stays at 1002.
    SleepMicroseconds(999);
    EXPECT_EQ(clock.tickMs, 1002u);
}

}  // namespace

// ---------------------------------------------------- vector operations

namespace {

TEST(KMathVector, FastRootsOnTheEstimates) {
    // A root computed as x times an estimate of 1 / sqrt(x) would turn zero into 0 * infinity,
    // which is NaN, so zero is checked exactly.
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    EXPECT_EQ(FastSqrtApprox(0.0f), 0.0f);
    EXPECT_NEAR(FastSqrt(4.0f), 2.0f, 1e-6f);
    for (float x : {0.01f, 1.0f, 2.0f, 3.0f, 100.0f, 12345.0f, 1e6f}) {
        // The tolerances scale with the root and so are relative: one part in a million here, one
        // in a thousand for the bare estimate below.
        EXPECT_NEAR(FastSqrt(x), std::sqrt(x), std::sqrt(x) * 1e-6f) << x;  // one Newton step
        EXPECT_NEAR(FastSqrtApprox(x), std::sqrt(x), std::sqrt(x) * 1e-3f) << x;  // the bare estimate
    }
}

TEST(KMathVector, CrossAddLengthAndNormalize) {
    KVector3 out;
    EXPECT_EQ((KVector3{1, 0, 0}.Cross({0, 1, 0}, out)), (KVector3{0, 0, 1}));
    EXPECT_EQ((KVector3{2, 3, 4}.Cross({5, 6, 7})), (KVector3{3 * 7 - 4 * 6, 4 * 5 - 2 * 7, 2 * 6 - 3 * 5}));
    EXPECT_EQ((KVector3{1, 2, 3}.Add({4, 5, 6}, out)), (KVector3{5, 7, 9}));
    EXPECT_NEAR((KVector3{3, 4, 0}.Length()), 5.0f, 1e-5f);
    KVector3 zero;
    // A zero vector has no direction; it must stay zero instead of becoming NaN through a division
    // by 0.
    zero.Normalize();
    EXPECT_EQ(zero, KVector3{});
    KVector3 v{0, 3, 4};
    v.Normalize();
    EXPECT_NEAR(v.y, 0.6f, 1e-6f);
    EXPECT_NEAR(v.z, 0.8f, 1e-6f);
    EXPECT_EQ((KVector2{5, 7} - KVector2{2, 3}), (KVector2{3, 4}));
    EXPECT_EQ(MinFloat(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MaxFloat(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(AbsFloat(-3.5f), 3.5f);
}

TEST(KMathVector, DirectionsBecomeRotationsOnTheEngineTurn) {
    struct Case {
        KVector3 dir;
        // Yaw is signed and not folded into sixteen bits: -x gives 32768 while -y gives -16384,
        // not 49152.
        int32_t yaw, pitch;
    } cases[] = {
        {{0, 1, 0}, 16384, 0},   // 16384.13 before truncation
        {{1, 0, 1}, 0, 8192},
        {{1, 0, 0}, 0, 0},
        {{-1, 0, 0}, 32768, 0},  // pi as a float is past the engine's half turn
        {{0, -1, 0}, -16384, 0},
    };
    for (const Case& c : cases) {
        // Starts with junk in all three fields, so a field that ToRotation failed to write, roll
        // included, would show up as 5.
        KRotation r{5, 5, 5};
        c.dir.ToRotation(r);
        EXPECT_EQ(r.roll, 0);
        EXPECT_EQ(r.yaw, c.yaw) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_EQ(r.pitch, c.pitch) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    }
}

TEST(KMathMatrix, ProductTransformDeterminantAndInverse) {
    KMatrix a;
    int n = 1;
    for (auto& row : a.m)
        for (float& v : row) {
            // Fills in 1 to 16 row by row, with each multiple of 3 negated.
            v = float(n) * (n % 3 == 0 ? -1.0f : 1.0f);
            ++n;
        }
    a.m[0][0] = 7.0f;  // not singular
    KMatrix inv;
    a.Inverse(inv);
    const KMatrix id = a * inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
    // The product may write into an operand.
    KMatrix b = a;
    // b is both the left operand and the destination; writing entries while they are still being
    // read would spoil the rest of the product.
    b.Multiply(inv, b);
    EXPECT_NEAR(b.m[2][2], 1.0f, 1e-4f);

    KMatrix scale;
    scale.m[0][0] = 2, scale.m[1][1] = 3, scale.m[2][2] = 4;
    // Row 3 holds the translation. It leaves the determinant at 2 * 3 * 4 = 24 but shifts points:
    // x becomes 1 * 2 + 10 = 12.
    scale.m[3][0] = 10;
    EXPECT_EQ(scale.Determinant(), 24.0f);
    EXPECT_EQ(scale.TransformPoint({1, 1, 1}), (KVector3{12, 3, 4}));
    const float v[4] = {1, 1, 1, 0};
    float out[4];
    scale.TransformVector4(v, out);
    EXPECT_EQ(out[0], 2.0f);  // w = 0: no translation
    EXPECT_EQ(out[3], 0.0f);

    KMatrix zeroRow = a;
    for (float& x : zeroRow.m[1]) x = 0.0f;
    EXPECT_EQ(zeroRow.Determinant(), 0.0f);
    // Preset to a non-identity matrix, so the check below proves that inverting a singular matrix
    // writes the identity rather than leaving the output alone.
    KMatrix result = a;
    zeroRow.Inverse(result);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(result.m[r][c], r == c ? 1.0f : 0.0f);
}

TEST(KMathMatrix, LookAtIsTheLeftHandedView) {
    const KLookAtLHMatrix view({0, 0, 0}, {10, 0, 0}, {0, 0, 1});
    // Looking along +x with z up: view z is world x, view x is up x forward = world y.
    EXPECT_NEAR(view.TransformPoint({5, 0, 0}).z, 5.0f, 1e-6f);
    EXPECT_NEAR(view.TransformPoint({0, 1, 0}).x, 1.0f, 1e-6f);
    EXPECT_NEAR(view.TransformPoint({0, 0, 1}).y, 1.0f, 1e-6f);
    // Same viewing direction with the eye moved, so the eye itself must land at depth 0.
    const KLookAtLHMatrix moved({1, 2, 3}, {11, 2, 3}, {0, 0, 1});
    EXPECT_NEAR(moved.TransformPoint({1, 2, 3}).z, 0.0f, 1e-6f);
    // Eye on the target: the zero z axis stays zero instead of dividing by 0.
    const KLookAtLHMatrix same({1, 1, 1}, {1, 1, 1}, {0, 0, 1});
    // Column 2 holds the view's z axis, here the zero vector from the eye to the target.
    EXPECT_EQ(same.m[0][2], 0.0f);
    EXPECT_EQ(same.m[2][2], 0.0f);
}

TEST(KMathRay, TrianglesAreHitFromBothSides) {
    // A right triangle in the plane z = 0 with legs of 10; a point is inside while x and y are not
    // negative and x + y stays within 10, so (8, 8) misses.
    const KVector3 a{0, 0, 0}, b{10, 0, 0}, c{0, 10, 0};
    float t = 0, u = 0, v = 0;
    struct Case {
        KVector3 origin, dir;
        int hit;
        float t;
    } cases[] = {
        {{2, 2, 5}, {0, 0, -1}, 1, 5.0f},    // from above
        {{2, 2, -5}, {0, 0, 1}, 1, 5.0f},    // from below
        {{2, 2, 5}, {0, 0, -2}, 1, 2.5f},    // t counts direction lengths
        {{8, 8, 5}, {0, 0, -1}, 0, 0.0f},    // outside the hypotenuse
        {{-1, 2, 5}, {0, 0, -1}, 0, 0.0f},   // outside the edge x = 0
        {{2, 2, 5}, {1, 0, 0}, 0, 0.0f},     // parallel
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IntersectRayTriangle(k.origin, k.dir, a, b, c, t, u, v), k.hit) << k.origin.x << " " << k.origin.z;
        // The distance is compared for hits alone; a miss promises nothing about t.
        if (k.hit) {
            EXPECT_NEAR(t, k.t, 1e-5f);
        }
    }
    // u and v are not divided by the determinant (100 here).
    ASSERT_EQ(IntersectRayTriangle({2, 3, 5}, {0, 0, -1}, a, b, c, t, u, v), 1);
    // The point (2, 3) has weights 0.2 and 0.3, scaled here by 100 to 20 and 30. Checking the sum
    // leaves open which of the two is u.
    EXPECT_NEAR(u + v, 50.0f, 1e-3f);

    const KVector3 up{0, 0, 1};
    EXPECT_EQ(IntersectRayTrianglePlane({2, 2, 5}, {0, 0, -1}, up, a, b, c, t, u, v, 10.0f), 1);
    EXPECT_EQ(t, 5.0f);
    // The plane is met at t = 5, past the limit of 4 given as the last argument.
    EXPECT_EQ(IntersectRayTrianglePlane({2, 2, 5}, {0, 0, -1}, up, a, b, c, t, u, v, 4.0f), 0);  // beyond maxT
    EXPECT_EQ(IntersectRayTrianglePlane({2, 2, 5}, {0, 0, 1}, up, a, b, c, t, u, v, 10.0f), 0);   // behind
    EXPECT_EQ(IntersectRayTrianglePlane({2, 2, 5}, {1, 0, 0}, up, a, b, c, t, u, v, 10.0f), 0);   // parallel
}

TEST(KMathSort, ComparatorsAreStableLessOrders) {
    struct Item {
        float m_fDistance;
        int id;
    };
    Item items[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
    std::vector<Item*> list;
    for (Item& i : items) list.push_back(&i);
    // The comparator is built from a pointer to the distance member. Equal distances must compare
    // as not less, so the stable sort keeps their input order: ids 1 and 4 (distance 1), 3
    // (distance 2), then 0 and 2 (distance 3).
    std::stable_sort(list.begin(), list.end(), CompareByDistance(&Item::m_fDistance));
    std::vector<int> order;
    for (Item* i : list) order.push_back(i->id);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_TRUE(CompareByIntKey(-1, 2));
    // Equal keys must give false; the standard sorts require a strict order and may misbehave
    // without one.
    EXPECT_FALSE(CompareByIntKey(2, 2));
}

}  // namespace

TEST(KMathVector, GetNormalizedDividesByTheLengthOrGivesZero) {
    const KVector3 v(3.0f, 0.0f, 4.0f);
    EXPECT_EQ(v.GetNormalized(), KVector3(0.6f, 0.0f, 0.8f));
    EXPECT_EQ(KVector3(0.0f, 0.0f, 0.0f).GetNormalized(), KVector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(KVector3(1.0f, 2.0f, 3.0f) == KVector3(1.0f, 2.0f, 3.0f));
    // 3.0000002f is the next float above 3, so equality of vectors is exact, with no tolerance.
    EXPECT_FALSE(KVector3(1.0f, 2.0f, 3.0f) == KVector3(1.0f, 2.0f, 3.0000002f));
}
