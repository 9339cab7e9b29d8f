// The scene map's walk, beside a reference measured in the same run:
//   - KSceneMap::GenerateSceneNode over 10,000 actors filed in the octree
//     (cells pruned by the frustum before any actor is looked at) against
//     testing every actor against the frustum with the same per-actor
//     tests (distance, then sphere). Target: at least 5 times faster.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "actors/KActor.h"
#include "core/KObject.h"
#include "scene/KFrustum.h"
#include "scene/KOctree.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"

namespace {

struct SceneMapBenchWorld {
    KOctree tree;
    std::vector<std::unique_ptr<KActor>> actors;
    KViewport viewport;
    KSceneMap scene;

    SceneMapBenchWorld() {
        tree.CreateOctree(4096, 4096);
        uint32_t s = 4242;
        auto next = [&s] {
            s = s * 1103515245u + 12345u;
            return (s >> 8) & 0xFFFFu;
        };
        for (int i = 0; i < 10000; ++i) {
            auto a = std::make_unique<KActor>();
            a->SetupCollectionData(3.0f + float(next() % 5), 5.0f);
            a->SetPosition(KVector3{float(next() % 8000) - 4000.0f, float(next() % 8000) - 4000.0f, 0.0f});
            tree.AddKActor(a.get());
            actors.push_back(std::move(a));
        }
        KWindowRecord record;
        record.nWidth = 1024;
        record.nHeight = 768;
        viewport.SetWindowRecord(record);
        viewport.m_fFar = 1500.0f;
        viewport.UpdateProjMatrix();
        viewport.SetCamera(KVector3{0.0f, 0.0f, 60.0f}, KVector3{100.0f, 30.0f, 40.0f}, KVector3{0.0f, 0.0f, 1.0f});
        viewport.ComputeFurstum();
    }
};

SceneMapBenchWorld& SceneMapWorld() {
    static SceneMapBenchWorld* world = new SceneMapBenchWorld();
    return *world;
}

void SceneMap_GenerateSceneNode(benchmark::State& state) {
    SceneMapBenchWorld& w = SceneMapWorld();
    for (auto _ : state) {
        w.scene.GenerateSceneNode(&w.tree, &w.viewport);
        benchmark::DoNotOptimize(w.scene.m_vecOpaque.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.actors.size()));
}
BENCHMARK(SceneMap_GenerateSceneNode);

void Frustum_EveryActor(benchmark::State& state) {
    SceneMapBenchWorld& w = SceneMapWorld();
    const KVector3 centre = w.viewport.GetVisibleCenter();
    std::vector<KActor*> visible;
    visible.reserve(w.actors.size());
    for (auto _ : state) {
        visible.clear();
        for (const std::unique_ptr<KActor>& a : w.actors) {
            if (a->ComputeDistance(centre) >= 400) continue;
            const KVector3& c = a->m_vWorldCenter;
            if (w.viewport.m_Frustum.CheckSphere(c.x, c.y, c.z, a->m_fBoundingRadius)) visible.push_back(a.get());
        }
        benchmark::DoNotOptimize(visible.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.actors.size()));
}
BENCHMARK(Frustum_EveryActor);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"SceneMap_GenerateSceneNode", "Frustum_EveryActor", 5.0}});
}
