#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KException.h"
#include "core/KMemory.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "PlatformClock.h"

namespace {

// A manager that records what the registry does to it.
struct RecordingManager : CManagerBase {
    struct TickRecord {
        int frame;
        double seconds;
        int32_t micro;
    };

    RecordingManager(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}

    int Init() override {
        ++initCalls;
        if (journal) journal->push_back("init " + name);
        if (clock) clock->Advance(initCostMs);
        return initResult;
    }
    void Destroy() override {
        ++destroyCalls;
        if (journal) journal->push_back("destroy " + name);
    }
    void Tick(double seconds, int32_t micro) override {
        ticks.push_back({*currentFrame, seconds, micro});
        if (throwOnTick) throw u"tick failed";
    }

    std::vector<int> TickFrames() const {
        std::vector<int> frames;
        for (const TickRecord& t : ticks) frames.push_back(t.frame);
        return frames;
    }

    std::string name;
    std::vector<std::string>* journal;
    int initResult = 0;
    int initCalls = 0;
    int destroyCalls = 0;
    uint32_t initCostMs = 0;
    Platform::TestClock* clock = nullptr;
    bool throwOnTick = false;
    const int* currentFrame = &noFrame;
    std::vector<TickRecord> ticks;
    static inline int noFrame = 0;
};

class ManagerRegistry : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetTestClock(&clock);
        CManagerManagerer::DestroyAllManager();
        reg = CManagerManagerer::Instance();
    }
    void TearDown() override {
        CManagerManagerer::DestroyAllManager();
        Platform::SetTestClock(nullptr);
    }

    RecordingManager& Make(const std::string& name) {
        managers.emplace_back(new RecordingManager(name, &journal));
        RecordingManager& m = *managers.back();
        m.clock = &clock;
        m.currentFrame = &frame;
        return m;
    }
    // One frame of the given length, as the engine hands it on.
    void Frame(uint32_t microseconds) {
        ++frame;
        EXPECT_EQ(reg->TickTimeOutManager(microseconds / 1e6, microseconds), 0);
    }
    bool IsRegistered(CManagerBase* m) const {
        for (CManagerBase* r : reg->m_vecManagers)
            if (r == m) return true;
        return false;
    }

    Platform::TestClock clock;
    CManagerManagerer* reg = nullptr;
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<RecordingManager>> managers;
    int frame = 0;
};

// ------------------------------------------------------------ registration

TEST_F(ManagerRegistry, RegistrationOutcomes) {
    struct Case {
        const char* what;
        int flag;
        int32_t tickType;
        uint32_t interval;
        int initResult;
        int want;
        int wantInitCalls;
        bool wantRegistered;
    } cases[] = {
        {"untimed", 0, 0, 0, 0, 0, 1, true},
        {"10 ms wheel", 1, 2, 1, 0, 0, 1, true},
        {"10 s wheel", 1, 5, 30, 0, 0, 1, true},
        {"flag 0, interval 0: a full turn", 0, 2, 0, 0, 0, 1, true},
        {"flag 1 needs an interval", 1, 4, 0, 0, -1, 0, false},
        {"Init fails", 0, 0, 0, 5, -1, 1, false},
        {"Init fails on a wheel", 1, 3, 5, -1, -1, 1, false},
        // A bad tick type answers -1 after Init has run, and the manager
        // stays registered.
        {"tick type 1", 0, 1, 0, 0, -1, 1, true},
        {"tick type 6", 1, 6, 5, 0, -1, 1, true},
        {"tick type -1", 0, -1, 0, 0, -1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingManager& m = Make(c.what);
        m.initResult = c.initResult;
        EXPECT_EQ(reg->AddAndInitManager(&m, c.flag, c.tickType, c.interval), c.want);
        EXPECT_EQ(m.initCalls, c.wantInitCalls);
        EXPECT_EQ(IsRegistered(&m), c.wantRegistered);
        if (c.wantRegistered) {
            EXPECT_EQ(m.m_nTickType, c.tickType);
        }
    }
}

TEST_F(ManagerRegistry, SecondRegistrationIsRefusedWithoutInit) {
    RecordingManager& m = Make("twice");
    EXPECT_EQ(reg->AddAndInitManager(&m, 1, 2, 1), 0);
    EXPECT_EQ(reg->AddAndInitManager(&m, 1, 2, 1), -1);
    EXPECT_EQ(reg->AddAndInitManager(&m, 0, 0, 0), -1);
    EXPECT_EQ(m.initCalls, 1);
    EXPECT_EQ(reg->m_vecManagers.Count(), 1);
    // Only one entry on the wheel: ticked once per step.
    Frame(10000);
    EXPECT_EQ(m.ticks.size(), 1u);
    EXPECT_EQ(reg->AddAndInitManager(nullptr, 0, 0, 0), -1);
}

TEST_F(ManagerRegistry, LogsIndexAndInitTime) {
    CLogManager* log = CLogManager::Instance();
    const int oldLevel = log->GetLogLevel();
    std::vector<std::u16string> lines;
    log->SetLogLevel(LOG_DEBUG);
    log->SetLineSink([&](int level, std::u16string_view, std::u16string_view message) {
        if (level == LOG_DEBUG) lines.emplace_back(message);
    });

    RecordingManager& a = Make("a");
    RecordingManager& slow = Make("slow");
    RecordingManager& failing = Make("failing");
    slow.initCostMs = 37;
    failing.initResult = -1;
    reg->AddAndInitManager(&a, 0, 0, 0);
    reg->AddAndInitManager(&failing, 0, 0, 0);
    clock.tickMs = 0xFFFFFFF0u;  // the Init below runs across the tick wrap
    reg->AddAndInitManager(&slow, 0, 0, 0);

    log->SetLineSink({});
    log->SetLogLevel(oldLevel);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"AddAndInitManager Index[0] Init time[0]\n");
    EXPECT_EQ(lines[1], u"AddAndInitManager Index[1] Init time[37]\n");
}

// -------------------------------------------------------------- the wheels

TEST_F(ManagerRegistry, EachWheelTicksOnItsOwnStepsWithTrueElapsedTime) {
    RecordingManager& fast = Make("10ms/1");
    RecordingManager& half = Make("100ms/5");
    RecordingManager& five = Make("1s/5");
    RecordingManager& ten = Make("10s/1");
    RecordingManager& idle = Make("untimed");
    ASSERT_EQ(reg->AddAndInitManager(&fast, 1, 2, 1), 0);
    ASSERT_EQ(reg->AddAndInitManager(&half, 1, 3, 5), 0);
    ASSERT_EQ(reg->AddAndInitManager(&five, 1, 4, 5), 0);
    ASSERT_EQ(reg->AddAndInitManager(&ten, 1, 5, 1), 0);
    ASSERT_EQ(reg->AddAndInitManager(&idle, 0, 0, 0), 0);

    // 16 ms frames for 11 seconds.
    for (int i = 0; i < 700; ++i) Frame(16000);  // 11.2 s

    // Every 16 ms frame crosses a 10 ms boundary.
    ASSERT_EQ(fast.ticks.size(), 700u);
    for (const auto& t : fast.ticks) EXPECT_EQ(t.micro, 16000);

    // Half a second: due at 500 ms, 1000 ms, 1500 ms... the frames that
    // cross them end at 512 ms (frame 32), 1008 ms (63), 1504 ms (94).
    ASSERT_GE(half.ticks.size(), 3u);
    EXPECT_EQ(half.ticks[0].frame, 32);
    EXPECT_EQ(half.ticks[0].micro, 512000);
    EXPECT_NEAR(half.ticks[0].seconds, 0.512, 1e-9);
    EXPECT_EQ(half.ticks[1].frame, 63);
    EXPECT_EQ(half.ticks[1].micro, 496000);
    EXPECT_EQ(half.ticks[2].frame, 94);
    EXPECT_EQ(half.ticks[2].micro, 496000);
    EXPECT_EQ(half.ticks.size(), 22u);  // 11.2 s / 0.5 s

    // 5 s: the frames ending at 5.008 s (313) and 10.0 s (625).
    EXPECT_EQ(five.TickFrames(), (std::vector<int>{313, 625}));
    EXPECT_EQ(five.ticks[0].micro, 5008000);
    EXPECT_EQ(five.ticks[1].micro, 4992000);
    EXPECT_NEAR(five.ticks[1].seconds, 4.992, 1e-9);

    // 10 s wheel, one step: at the 10-second boundary.
    EXPECT_EQ(ten.TickFrames(), (std::vector<int>{625}));
    EXPECT_EQ(ten.ticks[0].micro, 10000000);

    EXPECT_TRUE(idle.ticks.empty());
}

TEST_F(ManagerRegistry, SubStepFramesAccumulate) {
    RecordingManager& m = Make("10ms/1");
    ASSERT_EQ(reg->AddAndInitManager(&m, 1, 2, 1), 0);
    for (int i = 0; i < 10; ++i) Frame(3000);  // 3 ms frames
    // 12 ms, 21 ms, 30 ms: each crossing of a 10 ms boundary.
    EXPECT_EQ(m.TickFrames(), (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(m.ticks[0].micro, 12000);
    EXPECT_EQ(m.ticks[1].micro, 9000);
    EXPECT_EQ(m.ticks[2].micro, 9000);
    EXPECT_EQ(reg->m_dwRemainMicro, 30000u);
    EXPECT_EQ(reg->m_dwWholeSeconds, 0u);
}

TEST_F(ManagerRegistry, ASlowFrameTicksOnceAndReArmsFromWhereTheWheelStands) {
    RecordingManager& m = Make("1s/5");
    ASSERT_EQ(reg->AddAndInitManager(&m, 1, 4, 5), 0);
    Frame(12000000);  // one 12-second frame
    ASSERT_EQ(m.ticks.size(), 1u);
    EXPECT_EQ(m.ticks[0].micro, 12000000);
    EXPECT_DOUBLE_EQ(m.ticks[0].seconds, 12.0);
    for (int i = 0; i < 5; ++i) Frame(1000000);
    // Next due 5 whole seconds later, at 17 s.
    EXPECT_EQ(m.TickFrames(), (std::vector<int>{1, 6}));
    EXPECT_EQ(m.ticks[1].micro, 5000000);
    EXPECT_EQ(reg->m_dwWholeSeconds, 17u);
}

TEST_F(ManagerRegistry, IntervalZeroComesRoundAfterAFullTurn) {
    RecordingManager& m = Make("10ms/0");
    ASSERT_EQ(reg->AddAndInitManager(&m, 0, 2, 0), 0);
    for (int i = 0; i < 300; ++i) Frame(10000);
    EXPECT_EQ(m.TickFrames(), (std::vector<int>{128, 256}));
    EXPECT_EQ(m.ticks[0].micro, 1280000);
}

TEST_F(ManagerRegistry, ZeroMicrosecondsTicksNobodyAndAddsNothing) {
    RecordingManager& m = Make("10ms/1");
    ASSERT_EQ(reg->AddAndInitManager(&m, 1, 2, 1), 0);
    EXPECT_EQ(reg->TickTimeOutManager(5.0, 0), 0);
    EXPECT_TRUE(m.ticks.empty());
    EXPECT_EQ(reg->m_dAccumSeconds, 0.0);
    Frame(10000);
    ASSERT_EQ(m.ticks.size(), 1u);
    EXPECT_DOUBLE_EQ(m.ticks[0].seconds, 0.01);
}

TEST_F(ManagerRegistry, FirstTickCountsFromTheRegistrysCreation) {
    Frame(2500000);  // time passes before the manager is registered
    RecordingManager& m = Make("100ms/1");
    ASSERT_EQ(reg->AddAndInitManager(&m, 1, 3, 1), 0);
    Frame(100000);
    ASSERT_EQ(m.ticks.size(), 1u);
    EXPECT_EQ(m.ticks[0].micro, 2600000);
    EXPECT_DOUBLE_EQ(m.ticks[0].seconds, 2.6);
}

TEST_F(ManagerRegistry, HugeDeltasNeitherWrapNorStall) {
    RecordingManager& fast = Make("10ms/1");
    RecordingManager& slow = Make("10s/99");
    ASSERT_EQ(reg->AddAndInitManager(&fast, 1, 2, 1), 0);
    ASSERT_EQ(reg->AddAndInitManager(&slow, 1, 5, 99), 0);
    Frame(999999);
    Frame(0xFFFFFFFFu);  // about 71.6 minutes
    ASSERT_EQ(fast.ticks.size(), 2u);
    // Longer than the 32-bit microsecond range: saturated, never negative.
    EXPECT_EQ(fast.ticks[1].micro, INT32_MAX);
    EXPECT_EQ(reg->m_dwWholeSeconds, 4295u);
    EXPECT_EQ(reg->m_dwRemainMicro, (999999ull + 0xFFFFFFFFull) % 1000000);
    EXPECT_EQ(slow.ticks.size(), 1u);
    // The 10 ms wheel moved far more than a turn but is positioned exactly.
    EXPECT_EQ(reg->GetTimer(2)->m_dwPosition, uint32_t((999999ull + 0xFFFFFFFFull) / 10000));
}

// ------------------------------------------------------ removal and shutdown

TEST_F(ManagerRegistry, DelAndDestroyStopsTicksAndAllowsReRegistration) {
    RecordingManager& a = Make("a");
    RecordingManager& b = Make("b");
    RecordingManager& c = Make("c");
    RecordingManager& bad = Make("bad");
    ASSERT_EQ(reg->AddAndInitManager(&a, 1, 2, 1), 0);
    ASSERT_EQ(reg->AddAndInitManager(&b, 0, 0, 0), 0);
    ASSERT_EQ(reg->AddAndInitManager(&c, 1, 2, 1), 0);
    ASSERT_EQ(reg->AddAndInitManager(&bad, 0, 1, 0), -1);
    Frame(10000);

    EXPECT_EQ(reg->DelAndDestroyManager(&a), 0);
    EXPECT_EQ(a.destroyCalls, 1);
    EXPECT_EQ(reg->DelAndDestroyManager(&a), -1);
    EXPECT_EQ(a.destroyCalls, 1);
    EXPECT_EQ(reg->DelAndDestroyManager(&b), 0);
    EXPECT_EQ(reg->DelAndDestroyManager(&bad), 0);
    EXPECT_EQ(bad.destroyCalls, 1);
    ASSERT_EQ(reg->m_vecManagers.Count(), 1);
    EXPECT_EQ(reg->m_vecManagers[0], &c);  // later entries moved down

    Frame(10000);
    EXPECT_EQ(a.ticks.size(), 1u);
    EXPECT_EQ(c.ticks.size(), 2u);

    // Registered again: initialised again and ticked again.
    ASSERT_EQ(reg->AddAndInitManager(&a, 1, 2, 1), 0);
    EXPECT_EQ(a.initCalls, 2);
    Frame(10000);
    EXPECT_EQ(a.ticks.size(), 2u);
    EXPECT_EQ(a.ticks[1].micro, 20000);  // since its previous tick
}

TEST_F(ManagerRegistry, DestroyAllRunsInReverseOrderAndLeavesAFreshRegistry) {
    for (const char* n : {"first", "second", "third", "fourth"}) Make(n);
    ASSERT_EQ(reg->AddAndInitManager(managers[0].get(), 0, 0, 0), 0);
    ASSERT_EQ(reg->AddAndInitManager(managers[1].get(), 1, 4, 5), 0);
    ASSERT_EQ(reg->AddAndInitManager(managers[2].get(), 0, 1, 0), -1);  // stays registered
    ASSERT_EQ(reg->AddAndInitManager(managers[3].get(), 1, 2, 1), 0);
    Frame(1000000);
    journal.clear();

    CManagerManagerer::DestroyAllManager();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy fourth", "destroy third", "destroy second", "destroy first"}));
    EXPECT_FALSE(CManagerManagerer::Exists());
    CManagerManagerer::DestroyAllManager();  // nothing left: does nothing
    EXPECT_EQ(managers[0]->destroyCalls, 1);

    // The managers were not deleted, and may join a fresh registry.
    reg = CManagerManagerer::Instance();
    EXPECT_EQ(reg->m_vecManagers.Count(), 0);
    EXPECT_EQ(reg->m_dAccumSeconds, 0.0);
    EXPECT_EQ(reg->GetTimer(2)->m_dwPosition, 0u);
    ASSERT_EQ(reg->AddAndInitManager(managers[3].get(), 1, 2, 1), 0);
    Frame(10000);
    ASSERT_EQ(managers[3]->ticks.size(), 2u);
    // Its last tick belonged to the old registry's clock: the first tick in
    // the new one counts from the new registry's creation, never negative.
    EXPECT_EQ(managers[3]->ticks[1].micro, 10000);
    EXPECT_DOUBLE_EQ(managers[3]->ticks[1].seconds, 0.01);
}

TEST_F(ManagerRegistry, ATickFailureIsRecordedUnderTheRegistry) {
    ResetExceptionHistory();
    RecordingManager& m = Make("thrower");
    m.throwOnTick = true;
    ASSERT_EQ(reg->AddAndInitManager(&m, 1, 2, 1), 0);
    bool caught = false;
    try {
        reg->TickTimeOutManager(0.01, 10000);
    } catch (const char16_t* e) {
        caught = true;
        EXPECT_EQ(e, nullptr);  // the message is recorded once, not passed on
    }
    EXPECT_TRUE(caught);
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"tick failed\n\nCManagerManagerer::TickTimeOutManager"), std::u16string::npos)
        << std::string(history.begin(), history.end());
    ResetExceptionHistory();
}

// ---------------------------------------------------------- a wheel alone

TEST(ManagerTimer, InsertDeleteAndCollect) {
    struct Idle : CManagerBase {
        void Tick(double, int32_t) override {}
    } a, b, c;
    CManagerTimer wheel;
    EXPECT_EQ(wheel.InsertNewManager(nullptr, 1), -1);
    EXPECT_EQ(wheel.InsertNewManager(&a, 100), -1);
    EXPECT_EQ(wheel.DeleteItem(nullptr), -1);
    EXPECT_EQ(wheel.DeleteItem(&a), -1);  // never inserted

    EXPECT_EQ(wheel.InsertNewManager(&a, 3), 0);
    EXPECT_EQ(wheel.InsertNewManager(&b, 3), 0);
    EXPECT_EQ(wheel.InsertNewManager(&c, 99), 0);
    EXPECT_EQ(a.m_dwDuePos, 3u);
    EXPECT_EQ(b.m_dwBucketIndex, 1u);
    EXPECT_EQ(wheel.DeleteItem(&a), 0);
    EXPECT_EQ(wheel.DeleteItem(&a), -1);  // already cleared

    KVector<CManagerBase*> due;
    EXPECT_EQ(wheel.GetTimeOutManager(2, due), 0);
    EXPECT_EQ(due.Count(), 0);
    EXPECT_EQ(wheel.GetTimeOutManager(1, due), 0);
    ASSERT_EQ(due.Count(), 1);
    EXPECT_EQ(due[0], &b);
    EXPECT_EQ(b.m_dwDuePos, 6u);  // re-armed from position 3
    EXPECT_EQ(b.m_dwBucketIndex, 0u);

    // A call spanning many turns hands each due manager out once and re-arms
    // it relative to the final position.
    KVector<CManagerBase*> many;
    EXPECT_EQ(wheel.GetTimeOutManager(100000, many), 0);
    EXPECT_EQ(many.Count(), 2);
    EXPECT_EQ(wheel.m_dwPosition, 100003u);
    EXPECT_EQ(b.m_dwDuePos, 100006u);
    EXPECT_EQ(c.m_dwDuePos, 100003u + 99u);

    wheel.Destroy();
    KVector<CManagerBase*> none;
    wheel.GetTimeOutManager(200, none);
    EXPECT_EQ(none.Count(), 0);
}

}  // namespace

// A wheel's buckets hold their storage from the start: a full turn of every
// wheel, with managers of many intervals filed on every bucket, takes no
// block from the allocator that stays (the slow wheels' buckets used to get
// theirs one by one, over the first half hour of play).
TEST_F(ManagerRegistry, AFullTurnOfEveryWheelKeepsTheBlocksInUseFlat) {
#if KORVANS_POOLED_ALLOCATOR
    // Managers whose ticks take nothing from the allocator.
    struct QuietManager : CManagerBase {
        void Destroy() override {}
        void Tick(double, int32_t) override { ++ticks; }
        int ticks = 0;
    };
    std::vector<std::unique_ptr<QuietManager>> quiet;
    const uint32_t intervals[] = {1, 2, 3, 5, 7, 13, 31, 64, 99};
    for (int32_t type = MANAGER_TICK_10MS; type <= MANAGER_TICK_10S; ++type)
        for (uint32_t interval : intervals) {
            quiet.emplace_back(new QuietManager);
            ASSERT_EQ(reg->AddAndInitManager(quiet.back().get(), 0, type, interval), 0);
        }
    // 1,000 s a frame: every manager of every wheel comes due in each (the
    // 10 s wheel steps 100 times), so what the due list and the seen sets
    // hold between frames is the same from the first frame on.
    Frame(1000000000);
    KMemoryPool& pool = KMemory::Process();
    const int32_t before = pool.GetAllocCount();
    // Every wheel turns past each of its 128 buckets, many times.
    for (int i = 0; i < 300; ++i) Frame(1000000000);
    EXPECT_EQ(pool.GetAllocCount(), before);
    EXPECT_GT(quiet.back()->ticks, 0);
    for (CManagerTimer* timer : reg->m_pTimers)
        for (const CManagerList& bucket : timer->m_Buckets)
            EXPECT_GE(bucket.Capacity(), CManagerTimer::kBucketReserve);
    CManagerManagerer::DestroyAllManager();  // before the managers go
#else
    GTEST_SKIP() << "the C heap serves new: no pool to count";
#endif
}
