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

#include "core/KMemory.h"

#include <cstdio>
#include <string>
#include <vector>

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

    // Puts the start order's managers back on the registry and their wheels
    // (on) or takes them off (off). Off only unregisters them: the managers
    // stay alive and keep their tables, because the level's pawns hold
    // records of theirs (a pawn's motion list is a record of the character
    // motion table); destroying a manager under a living level would leave
    // every later frame reading freed records. So the two frames differ in
    // the managers' ticks only, which is what this pair measures.
    void SetManagers(bool on) {
        CManagerManagerer* registry = CManagerManagerer::Instance();
        for (const SManagerStartRow& row : GameManagerStartOrder()) {
            if (!ManagerRowGateOpen(row) || !row.exists()) continue;
            CManagerBase* manager = row.instance();
            const int32_t at = registry->FindManager(manager);
            if (!on && at >= 0) {
                registry->m_vecManagers.EraseAt(at);
                if (CManagerTimer* timer = registry->GetTimer(manager->m_nTickType)) timer->DeleteItem(manager);
                m_vecDetached.push_back({&row, manager});
            }
        }
        if (!on) return;
        // Back in their order, on the wheel and at the interval they were
        // registered with (not initialised again: their tables stay).
        for (const SDetached& d : m_vecDetached) {
            registry->m_vecManagers.PushBack(d.manager);
            if (CManagerTimer* timer = registry->GetTimer(d.manager->m_nTickType))
                timer->InsertNewManager(d.manager, d.row->dwInterval);
        }
        m_vecDetached.clear();
    }

    // The end of the program: the levels go first, while the managers whose
    // records their pawns hold still live; then the engine shuts down the
    // rest (the managers in reverse order of registration).
    void TearDown() {
        if (!engine) return;
        SetManagers(true);
        while (engine->GetKLevelCount() > 0) engine->DelKLevel(engine->GetKLevelByNo(engine->GetKLevelCount() - 1));
    }

    struct SDetached {
        const SManagerStartRow* row;
        CManagerBase* manager;
    };
    std::vector<SDetached> m_vecDetached;
};

GameFrameWorld*& WorldSlot() {
    static GameFrameWorld* world = nullptr;
    return world;
}

GameFrameWorld& World() {
    GameFrameWorld*& world = WorldSlot();
    if (!world) world = new GameFrameWorld();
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
    int64_t poolStart = 0, poolEnd = 0;
    int32_t blocksStart = 0, blocksEnd = 0;
    KMemoryPool& pool = KMemory::Process();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) w.engine->Process();
        start = ResidentKiB();
        poolStart = pool.GetAllocSize();
        blocksStart = pool.GetAllocCount();
        for (int i = 1000; i < 36000; ++i) w.engine->Process();
        end = ResidentKiB();
        poolEnd = pool.GetAllocSize();
        blocksEnd = pool.GetAllocCount();
    }
    state.counters["rss_start_MiB"] = double(start) / 1024.0;
    state.counters["rss_growth_KiB"] = double(end - start);
    // What the engine's own allocations in use did over the same frames.
    state.counters["pool_growth_KiB"] = double(poolEnd - poolStart) / 1024.0;
    state.counters["pool_block_growth"] = double(blocksEnd - blocksStart);
}
BENCHMARK(Game_TenMinutesOfFramesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int result = KBenchRatioMain(argc, argv,
                                       {
                                           {"Game_IdlePlayingFrameAllManagers", "Game_IdlePlayingFrameNoGameManagers", 0.8},
                                       });
    if (GameFrameWorld* world = WorldSlot()) world->TearDown();
    return result;
}
