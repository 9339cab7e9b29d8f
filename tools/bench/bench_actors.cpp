// The actor base's hot paths, each beside a reference measured in the same
// run:
//   - 10,000 level moves (KLevelBase::MoveKActorPos) that stay in the actor's
//     octree cell against 10,000 that cross into other cells (out of the
//     tree and filed again);
//   - KActor::UpdateLight choosing 8 of 100 lights against sorting all 100
//     by the same squared distances (target >= 1.0x, the same choice).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "actors/KActor.h"
#include "core/KMath.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KOctree.h"

namespace {

constexpr int kActorBenchMoves = 10000;

struct ActorBenchWorld {
    KLevelBase level;
    std::vector<std::unique_ptr<KActor>> actors;

    ActorBenchWorld() {
        level.m_Octree.CreateOctree(4096, 4096);  // 64-unit cells
        for (int i = 0; i < 256; ++i) {
            auto a = std::make_unique<KActor>();
            a->SetupCollectionData(2.0f, 5.0f);
            a->SetPosition(KVector3{float((i % 16) * 256 - 2000) + 16.0f, float((i / 16) * 256 - 2000) + 16.0f, 0});
            level.RegKActor(a.get(), 1);
            actors.push_back(std::move(a));
        }
    }
};

ActorBenchWorld& ActorWorld() {
    static ActorBenchWorld world;
    return world;
}

// Each actor goes out by `step` along x and back on its next move, so the
// world stays bounded however many moves run.
void ActorBenchMoves(benchmark::State& state, float step) {
    ActorBenchWorld& w = ActorWorld();
    std::vector<uint8_t> out(w.actors.size(), 0);
    for (auto _ : state) {
        for (int i = 0; i < kActorBenchMoves; ++i) {
            const size_t k = size_t(i) % w.actors.size();
            KActor* a = w.actors[k].get();
            const float dx = out[k] ? -step : step;
            out[k] ^= 1;
            benchmark::DoNotOptimize(w.level.MoveKActorPos(a, a->m_Pos + KVector3{dx, 0, 0}));
        }
    }
    // Back home for the next benchmark.
    for (size_t k = 0; k < out.size(); ++k)
        if (out[k]) w.level.MoveKActorPos(w.actors[k].get(), w.actors[k]->m_Pos - KVector3{step, 0, 0});
    int32_t filed = 0;
    for (const auto& a : w.actors) filed += a->m_bInOctree;
    if (filed != int32_t(w.actors.size())) state.SkipWithError("an actor left the octree");
    state.SetItemsProcessed(int64_t(state.iterations()) * kActorBenchMoves);
}

void Engine_MoveWithinCells(benchmark::State& state) { ActorBenchMoves(state, 1.0f); }
BENCHMARK(Engine_MoveWithinCells);

void Engine_MoveAcrossCells(benchmark::State& state) { ActorBenchMoves(state, 128.0f); }
BENCHMARK(Engine_MoveAcrossCells);

struct ActorBenchLights {
    KActor actor;
    std::vector<std::unique_ptr<KLight>> owned;
    KVector<KLight*> lights;

    ActorBenchLights() {
        actor.SetupCollectionData(5.0f, 5.0f);
        uint32_t s = 4242;
        for (int i = 0; i < 100; ++i) {
            s = s * 1103515245u + 12345u;
            auto l = std::make_unique<KLight>();
            l->m_Pos = KVector3{float((s >> 8) % 400) - 200.0f, float((s >> 16) % 400) - 200.0f, 10.0f};
            l->m_fRange = 400.0f;
            lights.PushBack(l.get());
            owned.push_back(std::move(l));
        }
    }
};

ActorBenchLights& ActorLights() {
    static ActorBenchLights l;
    return l;
}

void Engine_UpdateLight(benchmark::State& state) {
    ActorBenchLights& l = ActorLights();
    for (auto _ : state) {
        l.actor.m_bLightDirty = 1;
        l.actor.UpdateLight(l.lights);
        benchmark::DoNotOptimize(l.actor.m_vecpLight.Count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Engine_UpdateLight);

void Sort_AllLights(benchmark::State& state) {
    ActorBenchLights& l = ActorLights();
    std::vector<std::pair<int32_t, KLight*>> all;
    all.reserve(100);
    for (auto _ : state) {
        all.clear();
        for (KLight* light : l.lights) all.emplace_back(l.actor.ComputeDistanceSquared(light->m_Pos), light);
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(all.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Sort_AllLights);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_MoveWithinCells", "Engine_MoveAcrossCells", 1.0},
                               {"Engine_UpdateLight", "Sort_AllLights", 1.0},
                           });
}
