// The path finder on the sample map's longest detour (the walk around its
// wall through the one-cell corridor), each beside a reference measured in
// the same run: a plain A* over the same grid with the same costs, on the
// standard containers (std::priority_queue, std::vector), which allocates
// per search where the engine's finder reuses its arrays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <queue>
#include <vector>

#include "BenchRatio.h"
#include "TerrainWriter.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "scene/KTerrain.h"

namespace {

KTerrain* WalkBenchTerrain() {
    static KTerrain* terrain = [] {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        auto* t = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        t->SetTerrainSize(GameTreeWriter::kSampleMapWidth, GameTreeWriter::kSampleMapWidth, 16);
        const GameTreeWriter::Bytes grid = GameTreeWriter::SampleWalkableGrid();
        t->m_vecWalkableGrid.Resize(int32_t(grid.size()));
        t->m_vecSafeGrid.Resize(int32_t(grid.size()));
        for (size_t k = 0; k < grid.size(); ++k) {
            t->m_vecWalkableGrid[int32_t(k)] = grid[k];
            t->m_vecSafeGrid[int32_t(k)] = 0;
        }
        t->GenerateRoughTerrainWalkableGrid();
        return t;
    }();
    return terrain;
}

KVector3 WalkBenchCentre(int32_t column, int32_t row, int32_t size) {
    return KVector3(float(column * size + size / 2 - 256), float(row * size + size / 2 - 256), 0.0f);
}

// A* on a byte grid (nonzero passable), 8 neighbours, costs 8 and 11, no
// corner cutting, Manhattan estimate x 8: the number of steps, or -1.
int32_t ReferenceAStar(const std::vector<uint8_t>& pass, int32_t side, int32_t sx, int32_t sy, int32_t tx,
                       int32_t ty) {
    struct Open {
        int32_t f, cell;
        bool operator<(const Open& o) const { return f > o.f; }
    };
    std::vector<int32_t> g(size_t(side) * side, INT32_MAX), parent(size_t(side) * side, -1);
    std::vector<uint8_t> closed(size_t(side) * side, 0);
    std::priority_queue<Open> open;
    const int32_t start = sy * side + sx, target = ty * side + tx;
    g[size_t(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        if (closed[size_t(top.cell)]) continue;
        closed[size_t(top.cell)] = 1;
        if (top.cell == target) break;
        const int32_t px = top.cell % side, py = top.cell / side;
        for (int32_t y = py - 1; y <= py + 1; ++y)
            for (int32_t x = px - 1; x <= px + 1; ++x) {
                if (x < 0 || y < 0 || x >= side || y >= side || (x == px && y == py)) continue;
                const int32_t c = y * side + x;
                if (!pass[size_t(c)] || closed[size_t(c)]) continue;
                const bool diagonal = x != px && y != py;
                if (diagonal && (!pass[size_t(py * side + x)] || !pass[size_t(y * side + px)])) continue;
                const int32_t ng = g[size_t(top.cell)] + (diagonal ? 11 : 8);
                if (ng >= g[size_t(c)]) continue;
                g[size_t(c)] = ng;
                parent[size_t(c)] = top.cell;
                open.push({ng + 8 * (std::abs(x - tx) + std::abs(y - ty)), c});
            }
    }
    if (parent[size_t(target)] < 0) return -1;
    int32_t steps = 0;
    for (int32_t c = target; c != start; c = parent[size_t(c)]) ++steps;
    return steps;
}

void Engine_FinePathDetour(benchmark::State& state) {
    KTerrain* t = WalkBenchTerrain();
    KVector<int32_t> path;
    const KVector3 a = WalkBenchCentre(90, 10, 4), b = WalkBenchCentre(110, 10, 4);
    for (auto _ : state) {
        if (!t->GetPathNode(a, b, path, 1, 0)) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path.Count());
    }
}
BENCHMARK(Engine_FinePathDetour);

void Reference_FinePathDetour(benchmark::State& state) {
    const GameTreeWriter::Bytes grid = GameTreeWriter::SampleWalkableGrid();
    const std::vector<uint8_t> pass(grid.begin(), grid.end());
    for (auto _ : state) {
        const int32_t steps = ReferenceAStar(pass, 128, 90, 10, 110, 10);
        if (steps < 0) state.SkipWithError("no path");
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(Reference_FinePathDetour);

void Engine_RoughPathDetour(benchmark::State& state) {
    KTerrain* t = WalkBenchTerrain();
    KVector<int32_t> path;
    const KVector3 a = WalkBenchCentre(2, 2, 16), b = WalkBenchCentre(30, 2, 16);
    for (auto _ : state) {
        if (!t->GetRoughPathNode(a, b, path, 1, 0)) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path.Count());
    }
}
BENCHMARK(Engine_RoughPathDetour);

void Reference_RoughPathDetour(benchmark::State& state) {
    KTerrain* t = WalkBenchTerrain();
    std::vector<uint8_t> pass(t->m_vecRoughWalkableGrid.begin(), t->m_vecRoughWalkableGrid.end());
    for (auto _ : state) {
        const int32_t steps = ReferenceAStar(pass, 32, 2, 2, 30, 2);
        if (steps < 0) state.SkipWithError("no path");
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(Reference_RoughPathDetour);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_FinePathDetour", "Reference_FinePathDetour", 1.0},
                               {"Engine_RoughPathDetour", "Reference_RoughPathDetour", 1.0},
                           });
}
