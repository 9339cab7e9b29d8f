// The map marks' tick (CMapManager::Tick) with 1,000 queued pawns, all
// found and loaded, each handed on and dropped from the queue, against
// 1,000 look-ups of the same pawns in the bridge's registry alone
// (GameClientBridge::FindKActor), measured in the same run (target 0.5x).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRatio.h"
#include "bridge/GameClientBridge.h"
#include "world/MapManager.h"

namespace {

// Times a CMapManager::Tick over a freshly filled queue and, as the yardstick, direct FindKActor
// calls for the same pawns. Both benchmarks share one fixture, built on first use, which binds its
// actors in the bridge under ids split into a low and a high 32-bit half. Queue entries and
// look-ups split the stored id the same way, so all three must change together.
constexpr int kMarkPawns = 1000;

class MarkBenchSender : public IGameMessageSender {
public:
    bool IsOpen() const override { return true; }
    int Put(const uint8_t*, int32_t) override { return 0; }
    void Flush() override {}
};

// An actor outside the object system that counts as live and loaded.
class MarkBenchActor : public KActor {
public:
    MarkBenchActor() { m_bDestroyed = 0; }
};

struct MarkBench {
    MarkBenchSender sender;
    GameClientBridge bridge;
    std::vector<MarkBenchActor*> actors;
    MarkBench() {
        bridge.Open();
        bridge.SetSender(&sender);
        for (int i = 0; i < kMarkPawns; ++i) {
            auto* actor = new MarkBenchActor;
            // Ids start just above the 32-bit range, so the high half is in use too: i = 5 gives
            // low 5, high 1.
            const uint64_t id = 0x100000000ull + uint64_t(i);
            actor->m_nObjectID = int64_t(id);
            bridge.BindKActor(uint32_t(id), uint32_t(id >> 32), actor);
            actors.push_back(actor);
        }
    }
    void Queue(CMapManager* maps) {
        // Appends without clearing, so a tick meets 1,000 entries only if the tick before emptied
        // the queue.
        for (MarkBenchActor* actor : actors) {
            const uint64_t id = uint64_t(actor->m_nObjectID);
            maps->m_vecPendingMark.push_back(CMapManager::SPendingPawnMark{uint32_t(id), uint32_t(id >> 32), 2, -1});
        }
    }
};

MarkBench& Bench() {
    static MarkBench* bench = new MarkBench();
    return *bench;
}

void Engine_MapMarksTick1000QueuedPawns(benchmark::State& state) {
    MarkBench& w = Bench();
    CMapManager* maps = CMapManager::Instance();
    for (auto _ : state) {
        // A tick uses the queue up, so refilling is needed per pass and stays off the clock;
        // clearing the placed marks stops them piling up across passes.
        state.PauseTiming();
        maps->m_vecPlacedMark.clear();
        w.Queue(maps);
        state.ResumeTiming();
        maps->Tick(4.0, 0);
        benchmark::DoNotOptimize(maps->m_vecPlacedMark.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMarkPawns);
}
BENCHMARK(Engine_MapMarksTick1000QueuedPawns)->Unit(benchmark::kMicrosecond);

void Reference_FindKActor1000(benchmark::State& state) {
    MarkBench& w = Bench();
    for (auto _ : state) {
        for (MarkBenchActor* actor : w.actors) {
            const uint64_t id = uint64_t(actor->m_nObjectID);
            KActor* found = nullptr;
            w.bridge.FindKActor(uint32_t(id), uint32_t(id >> 32), &found);
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMarkPawns);
}
BENCHMARK(Reference_FindKActor1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_MapMarksTick1000QueuedPawns", "Reference_FindKActor1000", 0.5}});
}
