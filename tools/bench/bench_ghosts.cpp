// Ghost NPCs, each beside a reference measured in the same run:
// - the frame of 200 ghosts walking on looping scripts (script state
//   machine, G_ commands, path finding of each move order, turning and
//   walking) against the frame of 200 pawns that walk the same legs with
//   the pawn's own walking step (PawnStateBase::PawnRun, which turns the
//   pawn toward the leg's end in a tenth of a second as the ghosts' script
//   turns them) after their bare tick (target >= 0.3x), and, reported only,
//   against 200 bare pawn ticks that do not walk at all;
// - a ghost's path finding for a move order round the sample map's wall
//   (rough route, fine legs, smoothing, string pulling) against the bare
//   fine-grid path finder between the same ends (target >= 0.5x).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "TerrainWriter.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "pawn/KPawnBase.h"
#include "pawn/PawnState.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptCmd.h"
#include "script/ScriptManager.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

namespace {

constexpr int kGhostBenchCount = 200;
constexpr double kGhostBenchFrame = 1.0 / 60.0;

KVector3 GhostBenchCentre(int32_t column, int32_t row) {
    return KVector3(float(column * 4 + 2 - 256), float(row * 4 + 2 - 256), 0.0f);
}

// A script of command lines filed under a name, as a script file would.
void FileGhostBenchScript(const char16_t* name, std::initializer_list<const char16_t*> lines) {
    CScriptManager* scripts = CScriptManager::Instance();
    auto* list = new KScriptCmdList;
    for (const char16_t* line : lines) {
        KBasicString tokens[kScriptMaxTokens];
        const int32_t count = KParseWideStringToToken(line, tokens, u' ', kScriptMaxTokens);
        KScriptCmd* cmd = scripts->FindScriptCmd(tokens[0])->Clone();
        cmd->FromScript(count, tokens);
        list->PushBack(cmd);
    }
    scripts->m_mapScript[std::u16string(name)] = list;
}

struct GhostBenchWorld {
    KLevel* level = nullptr;
    KTerrain* terrain = nullptr;
    std::vector<KGhostNPC*> ghosts;
    std::vector<KPawnBase*> pawns;
    // The same pawns walk the ghosts' legs in the fair reference, each with
    // the walking step of a pawn state (no controller: the state's pawn is
    // set directly); the level holds the same actors for every figure.
    std::vector<PawnStateBase> walkSteps;
    std::vector<KVector3> walkHomes;

    GhostBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        AddBenchGrassTexture();
        level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        level->NewTerrain(KBasicString(u"FLAT"), 16, GameTreeWriter::kSampleMapWidth, GameTreeWriter::kSampleMapWidth,
                          KBasicString(u"Grass"));
        terrain = level->m_pTerrain;
        const GameTreeWriter::Bytes grid = GameTreeWriter::SampleWalkableGrid();
        terrain->m_vecWalkableGrid.Resize(int32_t(grid.size()));
        terrain->m_vecSafeGrid.Resize(int32_t(grid.size()));
        for (size_t k = 0; k < grid.size(); ++k) {
            terrain->m_vecWalkableGrid[int32_t(k)] = grid[k];
            terrain->m_vecSafeGrid[int32_t(k)] = 0;
        }
        terrain->GenerateRoughTerrainWalkableGrid();

        CNPCManager* npcs = CNPCManager::Instance();
        npcs->m_vecNPCData.Resize(60000);
        for (int32_t i = 0; i < 60000; ++i) npcs->m_vecNPCData[i] = nullptr;
        auto* npc = new SNPCData;
        npc->m_wCollision[0] = 8;  // a body of radius 8, 20 high, as NPCs have
        npc->m_wCollision[1] = 20;
        npcs->m_vecNPCData[59999] = npc;
        CScriptManager::Instance()->Init();
        KOrvansScriptManager::Init();
        // Thirty units along y and back, in the frame of a ghost that
        // stands still (its rotation taken first): the walk a guard loops.
        FileGhostBenchScript(u"LOOP", {u"G_SetCurrentSpeed 35", u"G_TurnTo 3 0 0 0 Anchor", u"G_MoveTo 2 0 30 0",
                                       u"G_WaitEvent 10 0", u"G_TurnTo 3 0 0 0 Anchor", u"G_MoveTo 2 0 -30 0",
                                       u"G_WaitEvent 10 0"});
        auto* anchor = static_cast<KGhostNPC*>(
            level->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), KVector3{-250.0f, 250.0f, 0.0f}, KRotation{}, 0, 0, 0));
        anchor->SetActorName(KBasicString(u"Anchor"));
        anchor->InitProperties();
        // Ghosts over the open west of the map (columns 4 to 36).
        for (int i = 0; i < kGhostBenchCount; ++i) {
            const KVector3 at{float((i % 10) * 14 - 240), float((i / 10) * 24 - 230), 0.0f};
            auto* ghost = static_cast<KGhostNPC*>(level->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), at, KRotation{}, 1, 0, 0));
            ghost->InitProperties();
            ghost->m_strScriptName_A = u"LOOP";
            ghosts.push_back(ghost);
            auto* pawn = static_cast<KPawnBase*>(level->SpawnKActor(KRUNTIME_CLASS(KPawnBase), at, KRotation{}, 0, 1, 0));
            pawns.push_back(pawn);
            pawn->m_fMoveSpeed = 35.0f;  // the ghosts' G_SetCurrentSpeed
            pawn->SetDestPosition(at + KVector3{0.0f, 30.0f, 0.0f});
            walkHomes.push_back(at);
        }
        walkSteps.resize(pawns.size());
        for (size_t i = 0; i < pawns.size(); ++i) walkSteps[i].m_pPawn = pawns[i];
    }
};

GhostBenchWorld& GhostWorld() {
    static GhostBenchWorld world;
    return world;
}

void Ghosts_TickWalkingOnScripts(benchmark::State& state) {
    GhostBenchWorld& w = GhostWorld();
    for (auto _ : state)
        for (KGhostNPC* ghost : w.ghosts) ghost->Tick(kGhostBenchFrame);
    // The ghosts that walk (a check that they do).
    int walking = 0;
    for (KGhostNPC* ghost : w.ghosts) walking += ghost->m_vecPathNode.IsEmpty() ? 0 : 1;
    state.counters["walking"] = walking;
    state.SetItemsProcessed(int64_t(state.iterations()) * kGhostBenchCount);
}
BENCHMARK(Ghosts_TickWalkingOnScripts);

void Pawns_TickBare(benchmark::State& state) {
    GhostBenchWorld& w = GhostWorld();
    for (auto _ : state)
        for (KPawnBase* pawn : w.pawns) pawn->Tick(kGhostBenchFrame);
    state.SetItemsProcessed(int64_t(state.iterations()) * kGhostBenchCount);
}
BENCHMARK(Pawns_TickBare);

// The fair pairing of the ghost frame: the bare tick, then one walking step
// of the pawn's own move code toward the end of the leg (range 1, as a
// pawn's walk state uses); arrived, the pawn turns back, 30 units along y
// and back as the ghosts' script walks.
void Pawns_TickWalkingSameLegs(benchmark::State& state) {
    GhostBenchWorld& w = GhostWorld();
    for (auto _ : state)
        for (size_t i = 0; i < w.pawns.size(); ++i) {
            KPawnBase* pawn = w.pawns[i];
            pawn->Tick(kGhostBenchFrame);
            if (w.walkSteps[i].PawnRun(pawn->m_vDestPos, 1.0f, kGhostBenchFrame, 1.0f) != 201) {
                const KVector3& home = w.walkHomes[i];
                const bool out = pawn->m_vDestPos.y > home.y;
                pawn->SetDestPosition(out ? home : home + KVector3{0.0f, 30.0f, 0.0f});
            }
        }
    int walking = 0;
    for (size_t i = 0; i < w.pawns.size(); ++i)
        walking += w.pawns[i]->m_Pos == w.walkHomes[i] ? 0 : 1;
    state.counters["walking"] = walking;
    state.SetItemsProcessed(int64_t(state.iterations()) * kGhostBenchCount);
}
BENCHMARK(Pawns_TickWalkingSameLegs);

void Ghost_UpdatePathRoundTheWall(benchmark::State& state) {
    GhostBenchWorld& w = GhostWorld();
    KGhostNPC* ghost = w.ghosts[0];
    const KVector3 home = ghost->m_Pos;
    ghost->m_Pos = GhostBenchCentre(90, 10);
    const KVector3 target = GhostBenchCentre(110, 10);
    for (auto _ : state) {
        ghost->UpdatePath(target);
        if (ghost->m_vecNewPath.Count() < 2) state.SkipWithError("no detour");
        benchmark::DoNotOptimize(ghost->m_vecNewPath.Count());
    }
    state.counters["points"] = ghost->m_vecNewPath.Count();
    ghost->m_Pos = home;
}
BENCHMARK(Ghost_UpdatePathRoundTheWall);

void Terrain_GetPathNodeRoundTheWall(benchmark::State& state) {
    GhostBenchWorld& w = GhostWorld();
    KVector<int32_t> path;
    const KVector3 a = GhostBenchCentre(90, 10), b = GhostBenchCentre(110, 10);
    for (auto _ : state) {
        if (!w.terrain->GetPathNode(a, b, path, 2, 0)) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path.Count());
    }
}
BENCHMARK(Terrain_GetPathNodeRoundTheWall);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Ghosts_TickWalkingOnScripts", "Pawns_TickWalkingSameLegs", 0.3},
                               {"Ghosts_TickWalkingOnScripts", "Pawns_TickBare", 0.0},
                               {"Ghost_UpdatePathRoundTheWall", "Terrain_GetPathNodeRoundTheWall", 0.5},
                           });
}
