// The main player's stealth visibility rule for one frame, against the box
// query it stands on, measured in the same run:
//
// - Game_StealthRuleFrame: `KPlayerBase::SetAroundPlayerTransparent` with
//   300 pawns around the player in view, 50 of them stealthed players at
//   ranges on both sides of their detection radius (so the frame computes
//   each range, sets alphas and leaves the hidden ones hidden).
// - Scene_BoxQuery: the octree's box query of the same box alone
//   (`KOctree::GetActorByRegion`), the part of the rule no pawn changes.
//
// The rule runs every frame on the main thread; beyond the query it walks
// the pawns found (a class test each) and computes the stealthed ones'
// ranges. The pair is reported (no target): about 0.45x on the build
// machine, the query a little under half the frame's cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"

namespace {

constexpr int kStealthPawns = 300;
constexpr int kStealthed = 50;

struct StealthBenchWorld {
    KLevel* level = nullptr;
    KPlayerBase* main = nullptr;
    std::vector<KPlayerBase*> pawns;
    KOBB box;

    StealthBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        g_pActiveLevel = level;
        main = Make(KVector3{0.0f, 0.0f, 0.0f}, 1);
        main->m_bMainPlayer = 1;
        main->m_abyBaseRecord[6] = 40;
        KPlayerBase::s_pMainPlayer = main;
        for (int i = 0; i < kStealthPawns; ++i) {
            const float angle = float(i) * 0.7f;
            const float distance = 4.0f + float(i % 60) * 3.0f;
            KPlayerBase* p = Make(KVector3{std::cos(angle) * distance, std::sin(angle) * distance, 0.0f}, 100 + i);
            if (i < kStealthed) {
                p->m_bStealth = 1;
                p->m_fStealthDetect = 120.0f;
                p->m_nStealthAlpha = 200;
                p->m_abyBaseRecord[6] = uint8_t(38 + i % 5);
            }
            pawns.push_back(p);
        }
        const float r = float(level->m_nActorViewDistMin) + 50.0f;
        box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = main->m_Pos;
        box.m_vExtent = KVector3{r, r, r};
    }
    KPlayerBase* Make(const KVector3& at, int64_t id) {
        auto* p = static_cast<KPlayerBase*>(level->SpawnKActor(KRUNTIME_CLASS(KPlayerBase), at, KRotation{}, 1, 0, 1));
        p->m_nObjectID = id;
        p->SetupCollectionData(2.0f, 4.0f);
        p->UpdatepCollectionData();
        return p;
    }
};

StealthBenchWorld& World() {
    static StealthBenchWorld world;
    return world;
}

void Game_StealthRuleFrame(benchmark::State& state) {
    StealthBenchWorld& w = World();
    for (auto _ : state) {
        w.main->SetAroundPlayerTransparent();
        benchmark::DoNotOptimize(w.pawns[0]->m_byAlphaLevel);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Game_StealthRuleFrame);

void Scene_BoxQuery(benchmark::State& state) {
    StealthBenchWorld& w = World();
    KVector<KActor*> found;
    for (auto _ : state) {
        w.level->m_Octree.GetActorByRegion(w.box, KPlayerBase::kPawnClassKind, 1, found);
        benchmark::DoNotOptimize(found.Count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Scene_BoxQuery);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Game_StealthRuleFrame", "Scene_BoxQuery", 0.0}});
}
