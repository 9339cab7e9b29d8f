// The program's main loop with its sample scene, run in the test on the
// null device with a test clock: however long the machine stands still
// during the start-up, a level load or a window rebuild, the first frame
// after it steps one frame, so the entering board still fades out over the
// map (the fade-out that entering asks for, 2 s), and the screenshot is
// taken half-way through it. With a fixed frame step (a played session's)
// the game's time at each pass, and the day's clock that lights the map,
// are the same however fast or unevenly the machine runs the passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "EngineTestTree.h"
#include "GfxNullDevice.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "PlatformWindow.h"
#include "SessionDriver.h"
#include "ValueScope.h"
#include "core/FrameTimer.h"
#include "engine/GameMainLoop.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "options/KGraphicManager.h"
#include "particles/KEmitterActor.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

namespace {

class GameMainLoopTest : public ::testing::Test {
public:
    ~GameMainLoopTest() noexcept override {}

protected:
    void SetUp() override {
        if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
        m_bVideo = true;
        // Only the test moves the clock: the loop's pauses do not.
        m_Clock.Clock().sleepAdvances = false;
        std::string error;
        ASSERT_TRUE(LevelWriter::WriteSampleLevel(m_Tree.Root(), &error)) << error;
        GameTreeWriter::ConfigFile user = ConfigTestTree::SampleConfig("User.ini");
        user.Set("SYSTEMOPTION", "LOGIN", "FALSE");
        user.Set("SYSTEMOPTION", "CONNECTTOSERVER", "FALSE");
        m_Tree.WriteIni("Game/User.INI", user);
    }
    void TearDown() override {
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->Destroy();
        CFrameTimer::Release();
        if (m_bVideo) Platform::ShutdownVideo();
    }

    // One headless start of the sample map: the engine on the null device
    // (the factory's), its 64 x 48 window built, the offline start
    // "S000R000"; the window settings and the main engine are put back
    // when it goes.
    struct SHeadlessStart {
        ValueScope<SGameWindowSettings> settings{GetGameWindowSettings(), SGameWindowSettings{}};
        KGamePlayEngine* engine = nullptr;
        std::optional<ValueScope<KEngine*>> mainEngine;
        KViewport* viewport = nullptr;
    };
    void StartHeadless(SHeadlessStart& start, std::function<Platform::GfxSystem*()> factory) {
        GetGameWindowSettings().bVisible = false;
        GetGameWindowSettings().systemFactory = std::move(factory);
        start.engine = new KGamePlayEngine();
        start.mainEngine.emplace(g_pKEngine, start.engine);
        ASSERT_EQ(start.engine->InitEngine(nullptr), 0) << m_Log.Dump();
        KGraphicManager* graphics = KGraphicManager::Instance();
        graphics->m_bWindowed = 1;
        graphics->m_nWidth = 64;
        graphics->m_nHeight = 48;
        start.viewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(start.viewport, nullptr);
        ASSERT_EQ(ConstructWindow(start.engine, start.viewport), 0) << m_Log.Dump();
        start.engine->m_strCommandLine = KBasicString(u"S000R000");
    }

    bool m_bVideo = false;
    KSingletonScope m_Singletons;
    EngineTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KLogCapture m_Log;
    TestClockScope m_Clock;
    ValueScope<int32_t> m_Connect{g_bConnectToServer, 0};
};

TEST_F(GameMainLoopTest, AStallBeforeTheFirstFrameOfPlayStillFadesTheBoardOutAndTakesTheScreenshot) {
    struct Case {
        const char* what;
        int32_t stallPass;     // the pass before which the machine stands still 5 s
        bool rebuild;          // that pass also rebuilds the window (message 1038)
    } const cases[] = {
        {"no stall", -1, false},
        {"during the start-up, before the first frame", 0, false},
        {"after the start state's frame", 1, false},
        {"during the level load of the spawn frame", 2, false},
        {"with a window rebuild while the board holds", 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t systems = 0;
        SHeadlessStart start;
        ASSERT_NO_FATAL_FAILURE(StartHeadless(start, [&systems]() {
            ++systems;
            return new Platform::NullGfxSystem();
        }));
        KGamePlayEngine* engine = start.engine;
        KViewport* viewport = start.viewport;

        SSampleSceneRun run;
        run.dSceneSeconds = 4.5;
        // The steps of the frames of play (the pass before ran the playing
        // state).
        std::vector<double> steps;
        bool playedLastPass = false;
        run.fnBeforePass = [&](int32_t pass) {
            if (playedLastPass) steps.push_back(CFrameTimer::Instance()->m_dDeltaTime);
            playedLastPass = engine->GetState() == GameState_Playing::Instance();
            m_Clock.AdvanceMs(pass == c.stallPass ? 5000 : 20);
            if (pass == c.stallPass && c.rebuild)
                Platform::PostWindowMessage(viewport->GetWindowRecord()->hWnd, Platform::WindowMsg::ToggleScreenMode);
        };
        EXPECT_EQ(RunMainLoop(engine, *viewport, &run), 0) << m_Log.Dump();
        EXPECT_TRUE(run.strFailure.empty());
        // No frame of play stepped more than one frame.
        for (double step : steps) EXPECT_LE(step, CFrameTimer::kResumeStepMs / 1000.0 + 1e-9);
        // The screenshot on the first frame at or past the fade-out's half-way
        // point (1.0 s of its 2 s), the board half faded.
        ASSERT_FALSE(run.strScreenShot.IsEmpty()) << m_Log.Dump();
        EXPECT_GE(run.dShotSceneTime, 1.0);
        EXPECT_LT(run.dShotSceneTime, 1.0 + CFrameTimer::kResumeStepMs / 1000.0);
        EXPECT_NEAR(run.nShotBoardAlpha, 128, 8);
        EXPECT_TRUE(run.bBoardFadedOut);
        EXPECT_GT(steps.size(), 100u);
        EXPECT_EQ(systems, c.rebuild ? 2 : 1) << "the window was rebuilt";
        KEngine* shutDown = engine;
        EXPECT_EQ(Shutdown(shutDown, viewport), 0);
    }
}

// What one run of the loop saw at each pass: the frame timer's step and
// total, and the active level's day clock (negative: no level or no day).
struct SPassTimes {
    double dStep = 0.0, dTotal = 0.0, dDayClock = -1.0, dHour = -1.0;
    bool playing = false;
    bool operator==(const SPassTimes&) const = default;
};

TEST_F(GameMainLoopTest, AFixedStepGivesEveryPassTheSameGameTimeAndTimeOfDayHoweverFastTheMachineRuns) {
    struct Pacing {
        const char* what;
        uint32_t (*advanceMs)(int32_t pass);  // wall-clock time before the pass
    } const pacings[] = {
        {"a fast machine", [](int32_t) { return 5u; }},
        {"a slow machine (a sanitizer build)", [](int32_t) { return 400u; }},
        {"an uneven one, with stalls at the start and during the load",
         [](int32_t pass) { return pass < 4 ? 5000u : pass % 7 == 0 ? 2500u : 12u; }},
    };
    std::vector<SPassTimes> first;
    for (const Pacing& p : pacings) {
        SCOPED_TRACE(p.what);
        SHeadlessStart start;
        ASSERT_NO_FATAL_FAILURE(StartHeadless(start, []() { return new Platform::NullGfxSystem(); }));
        KGamePlayEngine* engine = start.engine;
        KViewport* viewport = start.viewport;

        SSampleSceneRun run;
        run.dSceneSeconds = 3.0;
        run.dwFixedStepMs = kSessionFrameStepMs;
        std::vector<SPassTimes> seen;
        run.fnBeforePass = [&](int32_t pass) {
            if (pass > 0) {
                // What the pass before stepped and ended at.
                const CFrameTimer* timer = CFrameTimer::Instance();
                SPassTimes t;
                t.dStep = timer->m_dDeltaTime;
                t.dTotal = timer->m_dTotalTime;
                t.playing = engine->GetState() == GameState_Playing::Instance();
                const KLevel* level = engine->GetActiveKLevel();
                if (level && level->m_pWeatherController) {
                    t.dDayClock = level->m_pWeatherController->GetGameTime();
                    t.dHour = level->m_pWeatherController->GetTime();
                }
                seen.push_back(t);
            }
            m_Clock.AdvanceMs(p.advanceMs(pass));
        };
        EXPECT_EQ(RunMainLoop(engine, *viewport, &run), 0) << m_Log.Dump();
        EXPECT_TRUE(run.strFailure.empty());
        ASSERT_FALSE(seen.empty());
        // Every pass stepped the fixed step, the stalls and the load included.
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_DOUBLE_EQ(seen[i].dStep, kSessionFrameStepMs / 1000.0) << "pass " << i;
            EXPECT_NEAR(seen[i].dTotal, double(i + 1) * kSessionFrameStepMs / 1000.0, 1e-9) << "pass " << i;
        }
        // The map's day runs on that time: it moved while the game played.
        const auto played = [](const SPassTimes& t) { return t.playing && t.dDayClock >= 0.0; };
        const auto firstPlayed = std::find_if(seen.begin(), seen.end(), played);
        ASSERT_NE(firstPlayed, seen.end()) << "no pass of play on a map with a day";
        EXPECT_GT(seen.back().dDayClock, firstPlayed->dDayClock);
        EXPECT_NEAR(seen.back().dDayClock - firstPlayed->dDayClock, seen.back().dTotal - firstPlayed->dTotal, 1e-3);
        // And each pass saw what it saw on the first machine.
        if (first.empty())
            first = seen;
        else {
            ASSERT_EQ(seen.size(), first.size());
            for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], first[i]) << "pass " << i;
        }
        KEngine* shutDown = engine;
        EXPECT_EQ(Shutdown(shutDown, viewport), 0);
    }
}

// The map's particles are drawn with the map, under the windows: while the
// sample scene plays, no emitter of the scene is one drawn over the user
// interface (the minimap and the backpack would show its drops), and the
// map's own fountain plays among the map's actors.
TEST_F(GameMainLoopTest, TheSampleScenesParticlesAreDrawnWithTheMapUnderTheWindows) {
    SHeadlessStart start;
    ASSERT_NO_FATAL_FAILURE(StartHeadless(start, []() { return new Platform::NullGfxSystem(); }));
    KGamePlayEngine* engine = start.engine;
    KViewport* viewport = start.viewport;

    SSampleSceneRun run;
    run.dSceneSeconds = 2.0;
    run.dwFixedStepMs = kSessionFrameStepMs;
    int32_t playedPasses = 0, overTheWindows = 0, mapEmitters = 0;
    run.fnBeforePass = [&](int32_t) {
        m_Clock.AdvanceMs(kSessionFrameStepMs);
        if (engine->GetState() != GameState_Playing::Instance()) return;
        KLevel* level = engine->GetActiveKLevel();
        if (!level || !level->m_pSceneMap) return;
        ++playedPasses;
        for (const KSceneMap::SEmitterSlot& slot : level->m_pSceneMap->m_vecEmitterSlots)
            if (slot.m_pEmitter && slot.m_bPostUI) ++overTheWindows;
        int32_t emitters = 0;
        for (KActor* actor : level->GetActorList())
            if (actor && !actor->IsDestroyed() && actor->IsKindOf(&KEmitterActor::classKEmitterActor)) ++emitters;
        mapEmitters = std::max(mapEmitters, emitters);
    };
    EXPECT_EQ(RunMainLoop(engine, *viewport, &run), 0) << m_Log.Dump();
    EXPECT_TRUE(run.strFailure.empty());
    EXPECT_GT(playedPasses, 10);
    EXPECT_EQ(overTheWindows, 0) << "an emitter of the scene was drawn over the windows";
    EXPECT_GE(mapEmitters, 1) << "the map's fountain is not among its actors";
    KEngine* shutDown = engine;
    EXPECT_EQ(Shutdown(shutDown, viewport), 0);
}

}  // namespace
