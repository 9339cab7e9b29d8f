// The game's idle playing frame with every data manager of the start order
// registered, against the same frame with the game's managers out of the
// registry: what the managers cost a frame that has nothing to do.
//
// Both run the real engine on a sample tree written to a temporary folder:
// KGamePlayEngine::InitEngine, the game window over the null graphics
// device (SDL's offscreen driver), a test start on "S000R000" and then
// KGamePlayEngine::Process in the playing state (the engine's TickAll with
// the manager wheels, and RenderAll).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchGameStart.h"
#include "BenchRatio.h"
#include "core/FrameTimer.h"
#include "core/ManagerManagerer.h"
#include "engine/GameManagerStartOrder.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "scene/KViewport.h"

namespace {

struct GameFrameWorld {
    KGamePlayEngine* engine = nullptr;
    KViewport* viewport = nullptr;
    bool ready = false;
    std::string error;

    GameFrameWorld() {
        if (!StartBenchGame("game_frame", engine, viewport, error)) return;
        ready = true;
    }

    // Registers the start order's managers (on) or takes them out (off).
    void SetManagers(bool on) {
        CManagerManagerer* registry = CManagerManagerer::Instance();
        for (const SManagerStartRow& row : GameManagerStartOrder()) {
            if (!ManagerRowGateOpen(row)) continue;
            bool listed = false;
            if (row.exists())
                for (int32_t i = 0; i < registry->m_vecManagers.Count(); ++i)
                    listed = listed || registry->m_vecManagers[i] == row.instance();
            if (on && !listed) RegisterManagerRow(row);
            if (!on && listed) registry->DelAndDestroyManager(row.instance());
        }
    }
};

GameFrameWorld& World() {
    static GameFrameWorld* world = new GameFrameWorld();
    return *world;
}

void RunFrames(benchmark::State& state, bool managers) {
    GameFrameWorld& w = World();
    if (!w.ready) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    w.SetManagers(managers);
    for (auto _ : state) w.engine->Process();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void Game_IdlePlayingFrameAllManagers(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(Game_IdlePlayingFrameAllManagers);

void Game_IdlePlayingFrameNoGameManagers(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(Game_IdlePlayingFrameNoGameManagers);

// The process's resident memory, in KiB (0 when /proc cannot be read).
long ResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Ten minutes of playing frames at 60 a second (36,000) over the null
// device: the resident memory after them against after the first 1,000
// (counters rss_start_MiB and rss_growth_KiB). The device records nothing,
// so what grows is the engine's own.
void Game_TenMinutesOfFramesMemory(benchmark::State& state) {
    GameFrameWorld& w = World();
    if (!w.ready) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    w.SetManagers(true);
    long start = 0, end = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) w.engine->Process();
        start = ResidentKiB();
        for (int i = 1000; i < 36000; ++i) w.engine->Process();
        end = ResidentKiB();
    }
    state.counters["rss_start_MiB"] = double(start) / 1024.0;
    state.counters["rss_growth_KiB"] = double(end - start);
}
BENCHMARK(Game_TenMinutesOfFramesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Game_IdlePlayingFrameAllManagers", "Game_IdlePlayingFrameNoGameManagers", 0.8},
                           });
}
