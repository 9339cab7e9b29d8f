// A frame of NPCs carrying skill states: 300 NPCs with 10 states each, every
// pawn ticked (controller, its states' countdown and periodic effect) and its
// derived values recomputed (CalcAttr_StateChange), against the bare
// KPawnBase::Tick of 300 NPCs without states, measured in the same run
// (target >= 0.3x).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "core/KMath.h"
#include "items/WeaponManager.h"
#include "pawn/KNPCBase.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "skills/StateManager.h"
#include "world/NPCManager.h"

namespace {

constexpr int kStateBenchCount = 300;
constexpr int kStatesPerPawn = 10;
constexpr double kStateBenchFrame = 1.0 / 60.0;

struct StateBenchWorld {
    KLevel* level = nullptr;
    std::vector<KNPCBase*> buffed;
    std::vector<KNPCBase*> bare;

    StateBenchWorld() {
        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        AddBenchNpcRecords();
        // Ten states of the kinds a fight brings: size, cast speed, range,
        // hit block, bans, periodic effects.
        const uint16_t funcs[kStatesPerPawn] = {3, 8, 24, 31, 0, 0, 3, 8, 0, 23};
        for (int i = 0; i < kStatesPerPawn; ++i) {
            auto* s = new SStateData;
            s->wStateID = uint16_t(100 + i);
            s->wStateFuncType = funcs[i];
            s->vecFuncParam.PushBack(i % 2 ? 110 : 95);
            s->vecFuncParam.PushBack(3);
            s->wTickPeriod = 3;
            s->nContinueTime = 600;
            s->byCol14 = i == 4 ? 0x10 : 0;
            CStateManager::Instance()->m_mapState.InsertUniqueResize(s->wStateID, s);
        }
        for (int i = 0; i < 2 * kStateBenchCount; ++i) {
            auto* npc = static_cast<KNPCBase*>(level->SpawnKActor(
                KRUNTIME_CLASS(KNPCBase), KVector3{float((i % 25) * 32 - 400), float((i / 25) * 32 - 320), 0.0f},
                KRotation{}, 1, 0, 1));
            npc->m_nNPCID = 0;  // the bench's NPC record
            npc->InitProperties();
            if (i < kStateBenchCount) {
                for (int k = 0; k < kStatesPerPawn; ++k) npc->SetSkillState(uint16_t(100 + k), 0, 0, 0, 0, 1);
                npc->CalcAttr_StateChange();
                buffed.push_back(npc);
            } else {
                bare.push_back(npc);
            }
        }
    }
};

StateBenchWorld& StateWorld() {
    static StateBenchWorld world;
    return world;
}

void Engine_NPCFrameWithStates(benchmark::State& state) {
    StateBenchWorld& w = StateWorld();
    for (auto _ : state) {
        for (KNPCBase* npc : w.buffed) {
            npc->Tick(kStateBenchFrame);
            npc->CalcAttr_StateChange();
        }
    }
    int states = 0;
    for (KNPCBase* npc : w.buffed) states += npc->m_vecpSkillState.Count();
    state.counters["states"] = states;
    state.SetItemsProcessed(int64_t(state.iterations()) * kStateBenchCount);
}
BENCHMARK(Engine_NPCFrameWithStates);

void Engine_NPCFrameBare(benchmark::State& state) {
    StateBenchWorld& w = StateWorld();
    for (auto _ : state) {
        for (KNPCBase* npc : w.bare) npc->KPawnBase::Tick(kStateBenchFrame);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStateBenchCount);
}
BENCHMARK(Engine_NPCFrameBare);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_NPCFrameWithStates", "Engine_NPCFrameBare", 0.3},
                           });
}
