// The NPC quest marks' recomputation, beside a reference measured in the
// same run: CMissionManager::UpdateAllNpcQuestState over 200 pre-loaded
// talk NPCs of 20 client conditions each (four missions, an accept group of
// four conditions and a report group of one), against walking the same
// lists (the pre-load test, the copy of each NPC's conditions and the
// group changes) without evaluating a condition (target: at least 0.1x).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "missions/MissionManager.h"
#include "missions/NPCClientQuestManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MissionRequire.h"
#include "world/PreLoadNPCManager.h"

namespace {

// Mission ids come from these two counts as npc * 4 + m: NPC 1 gets 4 to 7, NPC 2 gets 8 to 11 and
// NPC 200 gets 800 to 803. No id repeats and none is 0, and the walk below relies on 0 being free.
constexpr int kBenchNpcs = 200;
constexpr int kBenchMissionsPerNpc = 4;

// Puts the test data straight into the managers' singletons, so both benchmarks work on the same
// 200 NPCs and 4,000 conditions. The player is level 30 and must exist before the singletons are
// asked for quest states.
struct NpcQuestBenchWorld {
    std::unique_ptr<KPlayerBase> player;
    NpcQuestBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        player = std::make_unique<KPlayerBase>();
        player->CreateUnfixDBData();
        player->SetPlayerLev(30);
        // The global is a plain pointer to a player that this struct owns, so it has to be cleared
        // before the struct is destroyed; main does that.
        KPlayerBase::s_pMainPlayer = player.get();
        CMissionManager* missions = CMissionManager::Instance();
        CNPCClientQuestManager* quests = CNPCClientQuestManager::Instance();
        PreLoadNPCManager* preload = PreLoadNPCManager::Instance();
        for (int npc = 1; npc <= kBenchNpcs; ++npc) {
            // The talk list is what the walk iterates, and the pre-load entry with the same id is
            // what gets the NPC past the IsPreLoadNPC test. An id missing from either list would
            // drop out of the walk.
            missions->m_vecTalkMissionNpc.push_back(uint16_t(npc));
            auto* entry = new SPreLoadNPCData();
            entry->nNpcID = npc;
            preload->m_vecPreLoadNPC.PushBack(entry);
            for (int m = 0; m < kBenchMissionsPerNpc; ++m) {
                const uint16_t mission = uint16_t(npc * kBenchMissionsPerNpc + m);
                auto attr = std::make_unique<SMISSIONATTR>();
                attr->nMissionID = mission;
                attr->nOpen = 1;
                missions->SetMissionAttr(std::move(attr));
                // The lambda takes npc and mission by reference from the current pass, so it must
                // be called inside this loop body. Its third and fourth parameters become the
                // first two arguments of the condition.
                auto add = [&](int complete, uint8_t type, int64_t a0, int64_t a1, int negate) {
                    SNPCClientQuest c;
                    c.wNpcID = uint16_t(npc);
                    c.wQuestID = mission;
                    c.bComplete = complete;
                    c.byType = type;
                    c.bNegate = negate;
                    c.i64Argu[0] = a0;
                    c.i64Argu[1] = a1;
                    quests->AddQuest(c);
                };
                // The level argument runs from 1 to 40 around the player's level of 30, so the
                // conditions don't all ask for the same thing: NPC 1's first mission gets 2, NPC
                // 39's gets 40.
                add(0, ECQCT_LEVEL, 1 + (npc + m) % 40, 0, 0);
                add(0, ECQCT_FLAG, 1 + mission % 2000, 0, 1);
                add(0, ECQCT_ACCEPTED, mission, 0, 1);
                add(0, ECQCT_MONSTERFLAG, 1 + mission % 1000, 0, 1);
                // The single condition with bComplete 1 comes after the four with 0, which gives a
                // mission two groups when the list is read in this order.
                add(1, ECQCT_KILL, 0, 5, 0);
            }
        }
        // Every fifth NPC's first mission is running.
        for (int npc = 5; npc <= kBenchNpcs && npc / 5 <= 20; npc += 5)
            player->GetMissionData(0)->wMissionID[size_t(npc / 5 - 1)] = uint16_t(npc * kBenchMissionsPerNpc);
    }
};

// The world is built on the first call and then shared. Both benchmarks call this before their
// timed loop, so the set-up is not part of the measured time.
NpcQuestBenchWorld& BenchWorld() {
    static NpcQuestBenchWorld world;
    return world;
}

void BM_UpdateAllNpcQuestState(benchmark::State& state) {
    BenchWorld();
    CMissionManager* missions = CMissionManager::Instance();
    for (auto _ : state) {
        missions->UpdateAllNpcQuestState();
        benchmark::DoNotOptimize(missions->GetNpcQuestStateTmp(kBenchNpcs));
    }
    // Counted per NPC, as in the reference below, so the two rates can be divided by one another.
    state.SetItemsProcessed(state.iterations() * kBenchNpcs);
}
BENCHMARK(BM_UpdateAllNpcQuestState)->Unit(benchmark::kMicrosecond);

void BM_WalkNpcQuestLists(benchmark::State& state) {
    BenchWorld();
    CMissionManager* missions = CMissionManager::Instance();
    const CNPCClientQuestManager* quests = CNPCClientQuestManager::Instance();
    const PreLoadNPCManager* preload = PreLoadNPCManager::Instance();
    for (auto _ : state) {
        int32_t groups = 0;
        for (uint16_t npc : missions->m_vecTalkMissionNpc) {
            if (!preload->IsPreLoadNPC(npc)) continue;
            // A new vector for each NPC keeps the allocation and the copy of its conditions in the
            // reference's cost.
            std::vector<SNPCClientQuest> conditions;
            if (quests->GetNPCClientQuestByNPCID(npc, conditions) != 0) continue;
            // Mission 0 is used by no NPC, so the first condition always opens a group. With
            // conditions in the order they were added, an NPC gives 4 missions times 2 groups, 8
            // in all, and a pass over 200 NPCs gives 1,600.
            uint16_t mission = 0;
            int32_t complete = 0;
            for (const SNPCClientQuest& c : conditions)
                if (c.wQuestID != mission || c.bComplete != complete) {
                    mission = c.wQuestID;
                    complete = c.bComplete;
                    ++groups;
                }
        }
        benchmark::DoNotOptimize(groups);
    }
    state.SetItemsProcessed(state.iterations() * kBenchNpcs);
}
BENCHMARK(BM_WalkNpcQuestLists)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv, {{"BM_UpdateAllNpcQuestState", "BM_WalkNpcQuestLists", 0.1}});
    // The static world, and the player with it, is destroyed after main returns. Clearing the
    // global first keeps teardown code from reaching a player that is already gone.
    KPlayerBase::s_pMainPlayer = nullptr;
    return rc;
}
