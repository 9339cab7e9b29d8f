// The camera's and the terrain's hot paths, each beside a reference measured
// in the same run:
//   - FastSqrt (the processor's estimates and one Newton step) against std::sqrt;
//   - KOctree::GetPawnNewPosition among 2,000 actors against a full scan of
//     the same actors with the same ray test;
//   - a ray query over a 1,024-cell terrain section against the section's
//     box test (the cheap test that decides whether the query runs at all).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "actors/KActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "scene/KOctree.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

// ---- square roots ------------------------------------------------------------------------------

std::vector<float> SceneBenchInputs() {
    // The generator starts from a fixed seed, so both square root benchmarks sum the same 4,096
    // values on every run.
    std::vector<float> v(4096);
    uint32_t s = 12345;
    for (float& x : v) {
        s = s * 1103515245u + 12345u;
        // The shift drops the generator's low bits, which repeat with short periods, and the mask
        // keeps 20 bits. Inputs therefore run from 0.001 to about 10,486, and the added 0.001
        // keeps zero out.
        x = float((s >> 8) & 0xFFFFF) * 0.01f + 0.001f;
    }
    return v;
}

void Engine_FastSqrt(benchmark::State& state) {
    const std::vector<float> in = SceneBenchInputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : in) sum += FastSqrt(x);
        // Handing the sum over keeps the compiler from dropping the loop as unused work.
        benchmark::DoNotOptimize(sum);
    }
    // Items are single roots, 4,096 to an iteration, not passes over the array.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(Engine_FastSqrt);

void CLib_Sqrt(benchmark::State& state) {
    const std::vector<float> in = SceneBenchInputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : in) sum += std::sqrt(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(CLib_Sqrt);

// ---- the ground under a pawn -------------------------------------------------------------------

struct SceneBenchWorld {
    KOctree tree;
    // The vectors own the actors while the tree is handed raw pointers. Holding each actor through
    // unique_ptr keeps its address fixed when a vector grows.
    std::vector<std::unique_ptr<KActor>> actors;
    std::vector<std::unique_ptr<KActor>> pawns;

    SceneBenchWorld() {
        tree.CreateOctree(4096, 4096);
        uint32_t s = 777;
        auto next = [&s] {
            s = s * 1103515245u + 12345u;
            return (s >> 8) & 0xFFFFu;
        };
        for (int i = 0; i < 2000; ++i) {
            auto a = std::make_unique<KActor>();
            a->SetupCollectionData(4.0f + float(next() % 9), (10.0f + float(next() % 30)) / 2.0f);
            // Positions spread over -4000 to 3999 on both axes at height 0, and are set before
            // AddKActor hands the actor to the tree.
            a->SetPosition(KVector3{float(next() % 8000) - 4000.0f, float(next() % 8000) - 4000.0f, 0.0f});
            // Indices 0, 3, 6 up to 1998 are standable, 667 of the 2,000. The choice of actors
            // under the pawns below depends on this step of 3.
            a->SetCanbeStand(i % 3 == 0);
            tree.AddKActor(a.get());
            actors.push_back(std::move(a));
        }
        for (int i = 0; i < 64; ++i) {
            auto p = std::make_unique<KActor>();
            p->SetupCollectionData(4.0f, 10.0f);
            // Half the pawns stand on a standable actor.
            const KActor& under = *actors[size_t(i % 2 == 0 ? (i * 3) % 2000 : (i * 7) % 2000)];
            // An even i picks actor i * 3, always a standable index. An odd i picks i * 7,
            // standable only when i is itself a multiple of 3: i = 5 gives 35, which is not, and i
            // = 9 gives 63, which is. Height 100 puts the pawn above the actors, so the downward
            // ray has something to meet.
            p->SetPosition(KVector3{under.m_Pos.x, under.m_Pos.y, 100.0f});
            // Pawns are filed in the tree but kept out of the actors vector, so the tree holds
            // 2,064 entries while the scan walks 2,000.
            tree.AddKActor(p.get());
            pawns.push_back(std::move(p));
        }
    }
};

// Built on the first call, which both benchmarks make before their timed loop, and then shared, so
// they query the same actors and pawns.
SceneBenchWorld& SceneWorld() {
    static SceneBenchWorld world;
    return world;
}

void Engine_PawnNewPosition(benchmark::State& state) {
    SceneBenchWorld& w = SceneWorld();
    size_t i = 0;
    for (auto _ : state) {
        KActor* pawn = w.pawns[i++ % w.pawns.size()].get();
        KVector3 point;
        float distance = 0.0f;
        // The 1000 limit matches the t <= 1000 bound of the scan below; change both together or
        // the two stop answering the same question.
        benchmark::DoNotOptimize(w.tree.GetPawnNewPosition(pawn, pawn->m_Pos, point, distance, 1000.0f, 0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Engine_PawnNewPosition);

void Scan_PawnNewPosition(benchmark::State& state) {
    SceneBenchWorld& w = SceneWorld();
    size_t i = 0;
    const KVector3 down{0.0f, 0.0f, -1.0f};
    for (auto _ : state) {
        KActor* pawn = w.pawns[i++ % w.pawns.size()].get();
        // Starts far beyond the 1000 limit, so the first hit in range is accepted; after that only
        // a nearer one replaces it.
        float best = 1e8f;
        int hit = 0;
        for (const auto& a : w.actors) {
            // The cheap flag test comes first, so about a third of the actors reach the ray test.
            if (!a->m_bCanbeStand || a.get() == pawn) continue;
            float t = 0.0f;
            KVector3 point, normal;
            if (a->CheckIntersect(pawn->m_Pos, down, t, point, best, 0, normal) && t >= 0.0f && t <= 1000.0f &&
                t < best) {
                best = t;
                hit = 1;
            }
        }
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Scan_PawnNewPosition);

// ---- a section ray --------------------------------------------------------------------------------

struct SceneBenchSection {
    KTerrain* terrain = nullptr;
    KTerrainSection* section = nullptr;

    SceneBenchSection() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        // The Grass material is registered before InitSection below refers to it by name.
        KMatCodeBook* book = new KMatCodeBook;
        book->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        book->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        book->A.Element = u"Grass";
        CTerrainMaterialRiri::Instance()->AddTexture(book);
        terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        terrain->SetTerrainSize(4096, 4096, 16);  // sections of 512 x 512: 32 x 32 cells
        section = terrain->GetSection(4, 4);
        // The section is laid out again at the origin, where the ray origins fall; 512 / 16 gives
        // 32 cells a side.
        section->InitSection(terrain, 0, 0, 512, 512, 16, KBasicString(u"Grass"));
        KVector<float> heights;
        for (const STerrainVertex& v : section->m_vecVertex)
            heights.PushBack(20.0f * std::sin(v.x * 0.01f) * std::cos(v.y * 0.013f));
        // One height for each vertex, in m_vecVertex order, all within -20 to 20 and so well below
        // the ray origins at 200.
        section->SetHeightField(heights);
    }
};

SceneBenchSection& SceneSection() {
    static SceneBenchSection s;
    return s;
}

// Both coordinates stay within 5 to 504, inside the 512 wide section, and the sequence repeats
// after 500 queries. For example, i = 14 gives x = 518 % 500 + 5 = 23 and y = 1274 % 500 + 5 =
// 279.
KVector3 SceneRayOrigin(size_t i) { return KVector3{float((i * 37) % 500) + 5.0f, float((i * 91) % 500) + 5.0f, 200.0f}; }

void Engine_SectionRay(benchmark::State& state) {
    KTerrainSection& s = *SceneSection().section;
    // Skipping before the loop makes the library run no iterations, so the function needs no
    // return here.
    if (s.m_vecCell.Count() != 1024) state.SkipWithError("the section is not 32 x 32 cells");
    const KVector3 dir{0.05f, -0.03f, -1.0f};
    size_t i = 0;
    for (auto _ : state) {
        float t = 0.0f;
        KVector3 point, normal;
        benchmark::DoNotOptimize(s.CheckCollisionWithTriangle(SceneRayOrigin(i++), dir, t, point, 10000.0f, normal));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Engine_SectionRay);

void Box_SectionRay(benchmark::State& state) {
    KTerrainSection& s = *SceneSection().section;
    // Same direction and origin sequence as the triangle query, so the ratio compares the two
    // tests on equal rays.
    const KVector3 dir{0.05f, -0.03f, -1.0f};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.CheckIntersectBoundingBox(SceneRayOrigin(i++), dir));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Box_SectionRay);

}  // namespace

int main(int argc, char** argv) {
    // Each name must match a registered benchmark. The 1.0 sets a target for the octree against
    // the scan; 0.0 only reports the ratio.
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_FastSqrt", "CLib_Sqrt", 0.0},
                               {"Engine_PawnNewPosition", "Scan_PawnNewPosition", 1.0},
                               {"Engine_SectionRay", "Box_SectionRay", 0.0},
                           });
}
