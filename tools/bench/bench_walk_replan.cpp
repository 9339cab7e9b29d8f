// The main player's re-plan on the sample map (the walk around the wall
// through its one opening): ResetUpdateTimer of the local run state (the
// line test, the grid path, smoothing and pruning, the footprints and the
// first leg's message) against the raw grid path of the terrain
// (KTerrain::GetPathNode) for the same ends, measured in the same run
// (target >= 0.5x).
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "TerrainWriter.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

struct ReplanBenchWorld {
    KLevel* level = nullptr;
    KPlayerBase* player = nullptr;
    KMainPlayerController* controller = nullptr;
    KVector3 start{-150.0f, -150.0f, 0.0f};
    KVector3 goal{200.0f, 0.0f, 0.0f};

    ReplanBenchWorld() {
        level = BenchGrassLevel(u"WALK", GameTreeWriter::kSampleMapWidth, GameTreeWriter::kSampleMapWidth);
        KTerrain* terrain = level->m_pTerrain;
        const GameTreeWriter::Bytes grid = GameTreeWriter::SampleWalkableGrid();
        terrain->m_vecWalkableGrid.Resize(int32_t(grid.size()));
        for (size_t k = 0; k < grid.size(); ++k) terrain->m_vecWalkableGrid[int32_t(k)] = grid[k];
        terrain->m_vecSafeGrid.Resize(0);
        player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        player->m_pLevel = level;
        player->m_Pos = start;
        player->m_bMainPlayer = 1;
        controller = new KMainPlayerController;
        controller->SetPawn(player);
        player->SetController(controller);
        // The run state alone: no click marker or menus for the figure.
        controller->KPlayerController::Init();
        controller->m_RunState.Init(controller);
    }
};

ReplanBenchWorld& ReplanWorld() {
    static ReplanBenchWorld world;
    return world;
}

void Engine_ResetUpdateTimerDetour(benchmark::State& state) {
    ReplanBenchWorld& w = ReplanWorld();
    PlayerState_RunM& run = w.controller->m_RunState;
    for (auto _ : state) {
        w.player->m_Pos = w.start;
        w.controller->m_vMoveGoal = w.goal;
        run.m_vecPathNode.Resize(0);
        run.m_bNeedPath = 1;
        run.ResetUpdateTimer(1);
        if (run.m_vecPathNode.Count() < 2) state.SkipWithError("no path");
        benchmark::DoNotOptimize(run.m_vecPathNode.Count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Engine_ResetUpdateTimerDetour);

void Reference_GetPathNodeDetour(benchmark::State& state) {
    ReplanBenchWorld& w = ReplanWorld();
    KTerrain* terrain = w.level->m_pTerrain;
    const KVector3 cs = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(w.start), 0.0f);
    const KVector3 cg = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(w.goal), 0.0f);
    KVector<int32_t> path;
    for (auto _ : state) {
        if (!terrain->GetPathNode(cs, cg, path, 1, 16)) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path.Count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Reference_GetPathNodeDetour);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_ResetUpdateTimerDetour", "Reference_GetPathNodeDetour", 0.5}});
}
