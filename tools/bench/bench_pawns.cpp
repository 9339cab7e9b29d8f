// The pawn core's frame: ticking 500 NPCs that walk the server's straight
// segments (controller, UpdatePos state with its turn toward the
// destination, one level move each) against the same 500 NPCs standing
// idle, measured in the same run (target >= 0.5x); and the turn's share of
// a walking step that needs no turn: the same NPCs walking the way they
// face (each leg from its start, put back there after it, so that the
// rotation never changes) against the same walk with turning refused by
// their NPC record (target >= 0.8x; 0.94-0.98x measured: the turn that
// changes nothing costs next to nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "core/KMath.h"
#include "files/EngineManagers.h"
#include "items/WeaponManager.h"
#include "pawn/KAIController.h"
#include "pawn/KNPCBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "world/NPCManager.h"

namespace {

constexpr int kPawnBenchCount = 500;
constexpr double kPawnBenchFrame = 1.0 / 60.0;

struct PawnBenchWorld {
    KLevel* level = nullptr;
    std::vector<KNPCBase*> npcs;
    std::vector<KVector3> spawns;  // where each was placed

    PawnBenchWorld() {
        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        // NPC id 0's record and the default weapon effect the pawns are built from.
        AddBenchNpcRecords();
        for (int i = 0; i < kPawnBenchCount; ++i) {
            auto* npc = static_cast<KNPCBase*>(KObject::CreateObject(KRUNTIME_CLASS(KNPCBase)));
            npc->SetPosition(KVector3{float((i % 25) * 32 - 400), float((i / 25) * 32 - 320), 0.0f});
            npc->m_fMoveSpeed = 40.0f;
            level->RegKActor(npc, 1);
            npc->m_nNPCID = 0;  // the bench's NPC record
            npc->InitProperties();
            npcs.push_back(npc);
            spawns.push_back(npc->m_Pos);
        }
    }
};

PawnBenchWorld& PawnWorld() {
    static PawnBenchWorld world;
    return world;
}

// Each walker goes 60 units along x and back, a new segment whenever it
// arrives (the walk the server's move records give).
void WalkOn(KNPCBase* npc, float home) {
    auto* ai = static_cast<KAIController*>(npc->GetController());
    if (ai->GetCurrentState() == ePawnState_UpdatePos) return;
    const float x = npc->m_Pos.x < home + 30.0f ? home + 60.0f : home;
    ai->PawnMove(KVector3{x, npc->m_Pos.y, 0.0f}, 1, 1.0f);
}

void Engine_TickWalkingNPCs(benchmark::State& state) {
    PawnBenchWorld& w = PawnWorld();
    std::vector<float> home;
    for (KNPCBase* npc : w.npcs) home.push_back(npc->m_Pos.x);
    for (auto _ : state) {
        for (size_t i = 0; i < w.npcs.size(); ++i) {
            WalkOn(w.npcs[i], home[i]);
            w.npcs[i]->Tick(kPawnBenchFrame);
        }
    }
    // The walkers that are away from home (a check that they walked).
    int away = 0;
    for (size_t i = 0; i < w.npcs.size(); ++i) away += w.npcs[i]->m_Pos.x != home[i] ? 1 : 0;
    state.counters["away"] = away;
    for (KNPCBase* npc : w.npcs) {
        npc->GetController()->ClearCmd();
        npc->GetController()->SetCurrentState(ePawnState_Idle, 1, 0.0f);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPawnBenchCount);
}
BENCHMARK(Engine_TickWalkingNPCs);

void Engine_TickIdleNPCs(benchmark::State& state) {
    PawnBenchWorld& w = PawnWorld();
    for (auto _ : state) {
        for (KNPCBase* npc : w.npcs) npc->Tick(kPawnBenchFrame);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPawnBenchCount);
}
BENCHMARK(Engine_TickIdleNPCs);

// Each walker goes 60 units along +x from where it was placed, facing that
// way, and is put back there when it arrives (the same for both sides of
// the pair; the walk above leaves the walkers anywhere along their legs, a
// leg further right each time, so it is not where this walk starts); the
// set-up faces them (a turn with no time snaps).
void WalkTheWayItFaces(benchmark::State& state, int32_t mayTurn) {
    PawnBenchWorld& w = PawnWorld();
    SNPCData* record = CNPCManager::Instance()->m_vecNPCData[0];
    const int32_t saved = record->m_bO;
    const std::vector<KVector3>& home = w.spawns;
    for (size_t i = 0; i < w.npcs.size(); ++i) {
        KNPCBase* npc = w.npcs[i];
        npc->GetController()->ClearCmd();
        npc->GetController()->SetCurrentState(ePawnState_Idle, 1, 0.0f);
        npc->SetPosition(home[i]);
        npc->TurnPawn(home[i] + KVector3{60.0f, 0.0f, 0.0f}, 0.0);
    }
    const int32_t facing = w.npcs[0]->m_Rot.yaw;
    record->m_bO = mayTurn;
    for (auto _ : state) {
        for (size_t i = 0; i < w.npcs.size(); ++i) {
            KNPCBase* npc = w.npcs[i];
            auto* ai = static_cast<KAIController*>(npc->GetController());
            if (ai->GetCurrentState() != ePawnState_UpdatePos) {
                if (npc->m_Pos.x != home[i].x) npc->SetPosition(home[i]);
                ai->PawnMove(home[i] + KVector3{60.0f, 0.0f, 0.0f}, 1, 1.0f);
            }
            npc->Tick(kPawnBenchFrame);
        }
    }
    record->m_bO = saved;
    // The walkers that turned away from their way (none should).
    int turned = 0;
    for (KNPCBase* npc : w.npcs) turned += npc->m_Rot.yaw != facing ? 1 : 0;
    state.counters["turned"] = turned;
    if (turned) state.SkipWithError("a walker turned");
    for (size_t i = 0; i < w.npcs.size(); ++i) {
        w.npcs[i]->GetController()->ClearCmd();
        w.npcs[i]->GetController()->SetCurrentState(ePawnState_Idle, 1, 0.0f);
        w.npcs[i]->SetPosition(home[i]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPawnBenchCount);
}

void Engine_TickWalkingNPCsFacingTheirWay(benchmark::State& state) { WalkTheWayItFaces(state, 1); }
BENCHMARK(Engine_TickWalkingNPCsFacingTheirWay);

void Engine_TickWalkingNPCsNeverTurning(benchmark::State& state) { WalkTheWayItFaces(state, 0); }
BENCHMARK(Engine_TickWalkingNPCsNeverTurning);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_TickWalkingNPCs", "Engine_TickIdleNPCs", 0.5},
                               {"Engine_TickWalkingNPCsFacingTheirWay", "Engine_TickWalkingNPCsNeverTurning", 0.8},
                           });
}
