// The level's frame and its actor list, each beside a reference measured in
// the same run:
//   - KLevel::Tick plus one camera ray (mode 2) over 5,000 registered actors,
//     against a plain loop that ticks and ray-tests the same actors;
//   - destroying half of 20,000 listed actors with one reorganise of the
//     list, against erasing each destroyed actor from the list.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRatio.h"
#include "actors/KActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"

namespace {

void LevelBenchSystem() {
    static bool up = false;
    if (up) return;
    up = true;
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
}

KLevel* LevelBenchNew() {
    LevelBenchSystem();
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    level->m_Octree.CreateOctree(4096, 4096);
    return level;
}

void LevelBenchSpawn(KLevel* level, int count, uint8_t reg) {
    uint32_t s = 4242;
    for (int i = 0; i < count; ++i) {
        s = s * 1103515245u + 12345u;
        const float x = float((s >> 8) % 7000) - 3500.0f;
        s = s * 1103515245u + 12345u;
        const float y = float((s >> 8) % 7000) - 3500.0f;
        KActor* a = level->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{x, y, 0.0f}, KRotation{}, 0, 0, 0);
        a->SetupCollectionData(6.0f, 20.0f);
        a->m_bCollisionWithCamera = i % 5 == 0;
        if (reg) level->RegKActor(a, 1);
    }
}

struct LevelBenchFrame {
    KLevel* level = nullptr;
    KViewport viewport;
    LevelBenchFrame() {
        level = LevelBenchNew();
        LevelBenchSpawn(level, 5000, 1);
        level->AddKViewport(&viewport);
        g_pActiveLevel = level;
    }
};

LevelBenchFrame& LevelFrame() {
    static LevelBenchFrame* frame = new LevelBenchFrame();
    return *frame;
}

const KVector3 kLevelBenchOrigin{-3000.0f, -2900.0f, 10.0f};
const KVector3 kLevelBenchDir{1.0f, 0.97f, 0.0f};

void Level_TickAndCameraRay(benchmark::State& state) {
    LevelBenchFrame& f = LevelFrame();
    for (auto _ : state) {
        f.level->Tick(0.016);
        KActor* hit = nullptr;
        float t = 0.0f;
        KVector3 point, normal;
        benchmark::DoNotOptimize(
            f.level->CheckLevelIntersection(&hit, kLevelBenchOrigin, kLevelBenchDir, t, point, 9000.0f, 2, normal));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Level_TickAndCameraRay);

void Scan_TickAndCameraRay(benchmark::State& state) {
    LevelBenchFrame& f = LevelFrame();
    const KVector<KActor*> actors = f.level->GetActorList();
    for (auto _ : state) {
        for (KActor* a : actors) a->Tick(0.016);
        float best = 9000.0f;
        KActor* hit = nullptr;
        for (KActor* a : actors) {
            float t = 0.0f;
            KVector3 point, normal;
            if (a->CheckIntersect(kLevelBenchOrigin, kLevelBenchDir, t, point, best, 2, normal) && t >= 0.0f &&
                t < best && (a->m_bCanbeStand || a->m_bCollisionWithCamera)) {
                best = t;
                hit = a;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Scan_TickAndCameraRay);

// One level of 20,000 listed actors per iteration (set up outside the timing).
template <bool kReorganise>
void LevelBenchDestroyHalf(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        KLevel* level = LevelBenchNew();
        LevelBenchSpawn(level, 20000, 0);
        const KVector<KActor*> actors = level->GetActorList();
        state.ResumeTiming();
        // From the back, as a despawn sweep over the newest objects would go.
        for (int32_t i = actors.Count() - 1; i >= 0; i -= 2) {
            level->DestroyKActor(actors[i]);
            if (!kReorganise) level->RemoveKActor(actors[i]);
        }
        if (kReorganise) level->ReOrganizeRemainKActor();
        benchmark::DoNotOptimize(level->GetActorList().Count());
        state.PauseTiming();
        for (int32_t i = actors.Count() - 1; i >= 0; i -= 2) actors[i]->SetKeep(0);
        level->Destroy();
        KObject::RoutineWork(11.0);
        KObject::RoutineWork(11.0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}

// The same fixed count of iterations for both. Left to the timer, the
// count follows the timed part alone: the reorganise's millisecond, beside
// some 40 ms of untimed set-up and clean-up per iteration, ran hundreds of
// iterations (25 s a repetition) while the erasing ran under ten.
constexpr benchmark::IterationCount kDestroyHalfIterations = 40;

void Level_DestroyHalfReorganise(benchmark::State& state) { LevelBenchDestroyHalf<true>(state); }
BENCHMARK(Level_DestroyHalfReorganise)->Iterations(kDestroyHalfIterations)->Unit(benchmark::kMillisecond);

void Level_DestroyHalfEraseEach(benchmark::State& state) { LevelBenchDestroyHalf<false>(state); }
BENCHMARK(Level_DestroyHalfEraseEach)->Iterations(kDestroyHalfIterations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Level_TickAndCameraRay", "Scan_TickAndCameraRay", 1.0},
                               {"Level_DestroyHalfReorganise/iterations:40", "Level_DestroyHalfEraseEach/iterations:40",
                                1.0},
                           });
}
