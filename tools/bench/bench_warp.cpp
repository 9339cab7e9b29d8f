// An other-map warp of the main player (34/33 up to its 34/43: the order's
// checks and start, then the map change: the old level deleted, the new one
// loaded by name, the player placed, the title board, the arrival message)
// against loading the same level alone (the old level deleted and
// KGamePlayEngine::LoadLevel), measured in the same run over the null
// graphics device (target 0.8x). The loading board's second of fade is
// left out: the map change is called where the board's end would call it.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGameStart.h"
#include "BenchRatio.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerWarp.h"
#include "pawn/WarpMessages.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "world/MapManager.h"

namespace {

struct WarpWorld {
    KGamePlayEngine* engine = nullptr;
    KViewport* viewport = nullptr;
    bool ready = false;
    std::string error;

    WarpWorld() {
        if (!StartBenchGame("warp", engine, viewport, error)) return;
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        if (!main) {
            error = "the test start reached the playing state without a main player";
            return;
        }
        SMapData* map = nullptr;
        if (CMapManager::Instance()->GetMapDataByIDNum(0, map) == 0) main->m_pNowMapData = map;
        ready = main->m_pNowMapData != nullptr;
        if (!ready) error = "no map record for the main player";
    }
};

// The seconds between two warps as the game's frames spend them: the
// objects' routine work, and the boards' fades drawn frame by frame, so that
// the warp ends (its fade-out and OnWarpEnd) and the title board of 6 s goes
// as it does on screen, instead of every warp's boards staying for ever.
void PassSecondsBetweenWarps(WarpWorld& w, double seconds) {
    KObject::RoutineWork(seconds);
    CTransitionManager* transitions = CTransitionManager::Instance();
    constexpr double kFrame = 0.1;
    for (double t = 0.0; t < seconds; t += kFrame) {
        transitions->Tick(kFrame, 0);
        transitions->Render(w.viewport);
        transitions->TopLevelRender(w.viewport);
    }
}

WarpWorld& World() {
    static WarpWorld* world = new WarpWorld();
    return *world;
}

void Game_OtherMapWarp(benchmark::State& state) {
    WarpWorld& w = World();
    if (!w.ready) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    uint32_t next = 10000;
    for (auto _ : state) {
        SOtherMapWarpInfo order;
        order.dwMapID = next;
        order.fX = -150.0f;
        order.fY = -150.0f;
        StartOtherMapWarp(*main, order);
        if (main->PawnState().m_bWarping) main->OnOtherMapWarp();
        next = next == 10000 ? 20000 : 10000;
        state.PauseTiming();
        PassSecondsBetweenWarps(w, 11.0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Game_OtherMapWarp)->Unit(benchmark::kMillisecond);

void Reference_LoadLevelAlone(benchmark::State& state) {
    WarpWorld& w = World();
    if (!w.ready) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    for (auto _ : state) {
        KLevel* old = w.engine->GetActiveKLevel();
        if (old) {
            old->UnRegKActor(main);
            old->RemoveKActor(main);
            old->m_vecpViewport.Resize(0);
            old->m_pViewport = nullptr;
            w.engine->DelKLevel(old);
        }
        KBasicString name(u"S000R000");
        benchmark::DoNotOptimize(w.engine->LoadLevel(name, nullptr, 0, 1));
        KLevel* level = w.engine->GetActiveKLevel();
        if (level) {
            level->RegKActor(main, 1);
            level->AddKActor(main);
            main->m_pLevel = level;
        }
        state.PauseTiming();
        PassSecondsBetweenWarps(w, 11.0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Reference_LoadLevelAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Seven repetitions: one repetition of either side moves by a sixth on a
    // loaded machine, more than the warp's own part of the time.
    return KBenchRatioMain(argc, argv, {{"Game_OtherMapWarp", "Reference_LoadLevelAlone", 0.8}}, 7);
}
