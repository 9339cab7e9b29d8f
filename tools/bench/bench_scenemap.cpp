// The scene map's walk, beside a reference measured in the same run:
//   - KSceneMap::GenerateSceneNode over 10,000 actors filed in the octree
//     (cells pruned by the frustum before any actor is looked at) against
//     testing every actor against the frustum with the same per-actor
//     tests (distance, then sphere). Target: at least 5 times faster.
//   - One frame of the sample map (LevelWriter::FillSampleLevel: 512 x 512
//     terrain, sky, weather, its actors) on the renderer over the null
//     graphics device: GenerateSceneNode, then KSceneMap::RenderScene,
//     against the same frame with the scene map's actor lists emptied
//     between the two (terrain, sky and the rest of the frame alone).
//     Reported without a target: the ratio is what the actors cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "GfxDevice.h"
#include "LevelWriter.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "PlatformWindow.h"
#include "actors/KActor.h"
#include "core/ClassPropertiesRiri.h"
#include "engine/KEngine.h"
#include "core/KObject.h"
#include "render/KD3DInterface.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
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

constexpr int32_t kSceneFrameW = 640, kSceneFrameH = 480;

// The sample level drawn by the renderer over the null device.
struct SceneFrameBenchWorld : BenchNullScreen {
    KLevel* level = nullptr;
    KViewport* camera = nullptr;
    bool ready = false;

    SceneFrameBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!g_pKEngine) g_pKEngine = new KEngine();
        if (!OpenScreen(u"bench_scenemap", kSceneFrameW, kSceneFrameH)) return;
        // The sample tree's packages, so the map's meshes and pictures load.
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvans_bench_sceneframe_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(root / "Game", ec);
        Platform::SetGameFolder(root / "Game");
        if (!PackageWriter::WriteSamplePackages(root)) return;
        CResourceManager* manager = CResourceManager::Instance();
        manager->Init();  // every kind reads its packages with its row's reader
        auto* grass = new KMatCodeBook;
        grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        grass->A.Element = u"Grass";
        grass->A.Group = u"Ground";
        CTerrainMaterialRiri::Instance()->AddTexture(grass);
        level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        if (LevelWriter::FillSampleLevel(level) != 0) return;
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetWindowRecord(record);
        camera->SetCamera(KVector3{-160.0f, -160.0f, 120.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        camera->ComputeFurstum();
        SetActiveViewport(camera);
        level->AddKViewport(camera);
        // Frames until the resources the frame asks for have arrived.
        for (int i = 0; i < 300; ++i) {
            Frame(true);
            manager->ResourceDespatcher();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ready = true;
    }

    // One frame; without actors the scene map's lists are emptied before the draw.
    size_t Frame(bool actors) {
        KSceneMap* scene = level->m_pSceneMap;
        scene->GenerateSceneNode(&level->m_Octree, camera);
        const size_t listed = scene->m_vecOpaque.size() + scene->m_vecPostRender.size() +
                              size_t(scene->m_vecpAlphaActor.Count());
        if (!actors) {
            scene->m_vecOpaque.clear();
            scene->m_vecPostRender.clear();
            scene->ClearAlphaActors();
            scene->m_vecpSkelActor.Resize(0);
            scene->m_vecpWaterActor.Resize(0);
        }
        scene->RenderScene(level);
        return listed;
    }
};

SceneFrameBenchWorld& SceneFrameWorld() {
    static SceneFrameBenchWorld* world = new SceneFrameBenchWorld();
    return *world;
}

void SceneFrames(benchmark::State& state, bool actors) {
    SceneFrameBenchWorld& w = SceneFrameWorld();
    if (!w.ready) {
        state.SkipWithError("no null device or no sample level");
        return;
    }
    size_t listed = 0;
    for (auto _ : state) listed = w.Frame(actors);
    state.counters["listed_actors"] = double(listed);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void SceneMap_RenderSceneSample(benchmark::State& state) { SceneFrames(state, true); }
BENCHMARK(SceneMap_RenderSceneSample)->Unit(benchmark::kMicrosecond);

void SceneMap_RenderSceneNoActors(benchmark::State& state) { SceneFrames(state, false); }
BENCHMARK(SceneMap_RenderSceneNoActors)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"SceneMap_GenerateSceneNode", "Frustum_EveryActor", 5.0},
                            {"SceneMap_RenderSceneSample", "SceneMap_RenderSceneNoActors", 0.0}});
}
