// Skill emitters in a fight: 100 NPCs each flying a nine-ball track ball at
// a neighbour (a new one as soon as the last ball has arrived) with ten
// skill states on the target, every pawn ticked, against the bare
// KPawnBase::Tick of 100 NPCs without skills or states, measured in the same
// run (reported). Balls are bare emitter actors filed with the emitter
// manager, so the figure is the emitters' and states' own work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "actors/KMeshActor.h"
#include "core/KMath.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KNPCBase.h"
#include "scene/KLevel.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"

namespace {

constexpr int kEmitterBenchPawns = 100;
constexpr int kEmitterBenchStates = 10;
constexpr double kEmitterBenchFrame = 1.0 / 60.0;

// Takes the place of the mesh actor's emitter spawning through s_pfnSpawnEmitter. The effect name
// and the last flag are ignored, so each request gives the same plain emitter actor, placed, given
// the manager's next ID, filed under that ID and tied to its owner.
KEmitterActor* BenchBallSpawn(const KVector3& position, const KBasicString&, KActor* owner, bool) {
    auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    emitter->m_Pos = position;
    CEmitterManager* manager = CEmitterManager::Instance();
    emitter->m_dwEmitterID = manager->m_dwNextEmitterID++;
    manager->m_hashEmitterActors.InsertUniqueResize(emitter->m_dwEmitterID, emitter);
    emitter->SetOwnerActor(owner);
    return emitter;
}

std::vector<KNPCBase*>* g_pBenchTargets = nullptr;
// Target IDs start at 1, because 0 means no target here: ID 1 gives index 0 and ID 100 gives index
// 99. Zero, an ID past the end or an unset list gives nullptr.
KActor* BenchFindTarget(uint64_t id) {
    if (!g_pBenchTargets || id == 0 || id > g_pBenchTargets->size()) return nullptr;
    return (*g_pBenchTargets)[size_t(id - 1)];
}

// Holds 300 NPCs in three equal groups: casters, their targets, and bare pawns for the reference.
// Caster i is paired with target i for the whole run, and lastBalls[i] belongs to the same caster.
struct EmitterBenchWorld {
    KLevel* level = nullptr;
    SSkillAttr skill;
    std::vector<KNPCBase*> casters;
    std::vector<KNPCBase*> targets;
    std::vector<KNPCBase*> bare;
    // The balls of each caster's last launch: their fading actors go when
    // the next one starts (no level runs them out here).
    std::vector<std::vector<SEmitterInfo>> lastBalls;
    int64_t launches = 0;

    EmitterBenchWorld() {
        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        AddBenchNpcRecords();
        // Both hooks and the target list must be in place before the first Launch at the end of
        // this constructor. The list is still empty here, but the pointer is to the vector itself,
        // so it stays good as targets are added.
        KMeshActor::s_pfnSpawnEmitter = &BenchBallSpawn;
        KSkillEmitterBase::s_pfnFindActor = &BenchFindTarget;
        g_pBenchTargets = &targets;
        skill.wSkillID = 900;
        skill.byLaunchKind = 1;
        for (int32_t p : {0, 240, 0, 0, 0}) skill.vecParam.PushBack(p);
        KBasicString pack;
        for (int i = 0; i < 9; ++i) pack += KBasicString(u"FX.BALL,128;");
        skill.oSkLaunchEffect.ParseColumn(pack);
        for (int i = 0; i < kEmitterBenchStates; ++i) {
            auto* s = new SStateData;
            s->wStateID = uint16_t(300 + i);
            // States alternate between kind 0 and healing, and the periods below run 1, 2, 3 and
            // round again, so the ten don't share one rhythm. They must be registered before
            // SetSkillState names IDs 300 to 309 further down.
            s->wStateFuncType = i % 2 ? KStateBase::kKindHeal : 0;
            s->wCol101 = 1;
            s->wTickPeriod = uint16_t(1 + i % 3);
            s->nContinueTime = 600;
            CStateManager::Instance()->m_mapState.InsertUniqueResize(s->wStateID, s);
        }
        for (int i = 0; i < 3 * kEmitterBenchPawns; ++i) {
            // The grid is 25 pawns wide with 32 units between them. Index 137 stands in column 12,
            // row 5, at (-16, -160). A target comes 100 indices after its caster, which is the
            // same column four rows on, so each ball has 128 units to cross.
            auto* npc = static_cast<KNPCBase*>(level->SpawnKActor(
                KRUNTIME_CLASS(KNPCBase), KVector3{float((i % 25) * 32 - 400), float((i / 25) * 32 - 320), 0.0f},
                KRotation{}, 1, 0, 1));
            npc->m_nNPCID = 0;  // the bench's NPC record
            npc->InitProperties();
            if (i < kEmitterBenchPawns) {
                casters.push_back(npc);
            } else if (i < 2 * kEmitterBenchPawns) {
                // The size is read before the push, so the IDs run from 1 to 100 in list order, as
                // BenchFindTarget expects.
                npc->m_nObjectID = int64_t(targets.size() + 1);
                for (int k = 0; k < kEmitterBenchStates; ++k) npc->SetSkillState(uint16_t(300 + k), -3, 2, 0, 0, 1);
                targets.push_back(npc);
            } else {
                bare.push_back(npc);
            }
        }
        lastBalls.resize(casters.size());
        for (size_t i = 0; i < casters.size(); ++i) Launch(i);
    }

    // Starts one ball from caster i by filling skill slot 0 by hand, with no cast leading up to
    // it. The actors of the previous launch go first; on the first launch that list is empty. A
    // handle may no longer lead to an actor, hence the null test.
    void Launch(size_t i) {
        for (const SEmitterInfo& handle : lastBalls[i])
            if (KEmitterActor* faded = handle.GetEmitterActor()) faded->Destroy();
        lastBalls[i].clear();
        KNPCBase* caster = casters[i];
        KNPCBase* target = targets[i];
        SSkillSlot* slot = caster->GetSkillEffect(0);
        auto* ball = static_cast<KSkillEmitter_TrackBall*>(KSkillEmitter_TrackBall::CreateObject());
        SSkillEmitterSpawn spawn;
        spawn.pCaster = caster;
        spawn.qwTargetID = uint64_t(target->m_nObjectID);
        spawn.vTargetPos = target->m_Pos;
        spawn.pSkillData = &skill;
        ball->SetDefaultValue(&spawn);
        ball->InitProperties();
        slot->bActive = 1;
        slot->bProcessDone = 1;
        slot->bResultPending = 1;
        slot->pSkill = &skill;
        // The fight loop watches this pointer: once it is null again, the caster is due another
        // launch.
        slot->pEmitter = ball;
        // The slot is reused by later launches, so a target entry is added only when there is
        // none. Otherwise the list would grow with every ball.
        if (slot->vecTarget.Num() == 0) slot->vecTarget.PushBackEmpty();
        ball->StartMainEffectStep2();
        for (const SEmitterInfo& handle : ball->m_vecEmitter) lastBalls[i].push_back(handle);
        ++launches;
    }
};

EmitterBenchWorld& EmitterWorld() {
    static EmitterBenchWorld world;
    return world;
}

void Game_TrackBallFight(benchmark::State& state) {
    EmitterBenchWorld& w = EmitterWorld();
    for (auto _ : state) {
        for (size_t i = 0; i < w.casters.size(); ++i) {
            // The qualified name bypasses virtual dispatch, so KPawnBase::Tick itself runs and an
            // override in KNPCBase would not. The bare reference calls it in the same way.
            w.casters[i]->KPawnBase::Tick(kEmitterBenchFrame);
            if (!w.casters[i]->GetSkillEffect(0)->pEmitter) w.Launch(i);
        }
        for (KNPCBase* target : w.targets) target->KPawnBase::Tick(kEmitterBenchFrame);
    }
    // A running total for the shared world, including the 100 launches made while it was built,
    // and not a count for this run alone.
    state.counters["launches"] = double(w.launches);
    // One item is a caster together with its target, so 200 pawn ticks count as 100 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmitterBenchPawns);
}
BENCHMARK(Game_TrackBallFight);

void Game_PawnFrameBare(benchmark::State& state) {
    EmitterBenchWorld& w = EmitterWorld();
    for (auto _ : state) {
        for (KNPCBase* npc : w.bare) npc->KPawnBase::Tick(kEmitterBenchFrame);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmitterBenchPawns);
}
BENCHMARK(Game_PawnFrameBare);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Game_TrackBallFight", "Game_PawnFrameBare", 0.0},
                           });
}
