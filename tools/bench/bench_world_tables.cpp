// The world tables' hot paths, each beside a reference measured in the same
// run:
//   - loading a generated 20,000-row NPC attribute table with its
//     translation (CNPCManager::InitNPC) against only reading and splitting
//     the same lines with the table reader (target: at least 0.5x);
//   - CMapManager::SearchWarpRoute across a 1,000-map graph against a plain
//     breadth-first search over index vectors that builds the same route
//     (target: at least 0.5x);
//   - CMapManager::GetMapDataByIDNum, a linear search in file order, against
//     a hash index by map id (reported).
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

// Two shared fixtures carry these benchmarks, each a function-local static built on first use and
// outside the timed loops. One writes a scratch game tree and points the platform layer at it, so
// that the manager's load and the bare read work on the same two files. The other fills the map
// manager with a generated graph and keeps the same edges in plain index vectors for the reference
// search. The entry point names the pairs to compare and destroys the managers only after every
// run, because the graph fixture keeps a pointer to its manager.
constexpr int kBenchNPCRows = 20000;
constexpr int kBenchMaps = 1000;

// The id is column 0 and the loop adds columns 1 to 113, each behind a tab, which gives the 114
// columns that the split benchmark checks for. Columns without a case get a number that varies by
// row: id 1, column 2 gives (31 + 14) % 1000 = 45.
std::string NPCRowText(int id) {
    std::string s = std::to_string(id);
    for (int c = 1; c < 114; ++c) {
        s += '\t';
        switch (c) {
        case 39: s += "1.5"; break;
        case 70: s += "NPCMESH.BODY" + std::to_string(id % 50); break;
        case 71: s += "NPCANIM.BODY"; break;
        case 72: s += "NPCMAT.BODY"; break;
        case 73: s += "NONE"; break;
        case 79: s += "1"; break;
        case 81: s += "12"; break;
        case 98: s += "1,2,3"; break;
        case 110: s += "10000,120,-340"; break;
        default: s += std::to_string((id * 31 + c * 7) % 1000); break;
        }
    }
    return s + "\n";
}

struct WorldBenchTree {
    std::filesystem::path root;
    WorldBenchTree() {
        // The process id keeps two runs at the same time out of each other's tree.
        root = std::filesystem::temp_directory_path() / ("korvans_bench_world_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        std::filesystem::create_directories(root / "RiriData/Common2/MultiLangData_Common/R0/L0");
        // Game lies beside RiriData, so table paths that begin with "..\\RiriData" resolve from
        // the game folder into this tree.
        Platform::SetGameFolder(root / "Game");
        // Both texts open with one comment line, so line n of the table and line n of the
        // translation belong to the same id.
        std::string table = "# generated\n", trans = "# generated\n";
        for (int id = 1; id <= kBenchNPCRows; ++id) {
            table += NPCRowText(id);
            trans += std::to_string(id) + "\tMonster " + std::to_string(id) + "\tsecond\tthird text\tNONE\n";
        }
        GameTreeWriter::WriteFileBytes(root / "RiriData/Common2/NPCAttr.KDat", GameTreeWriter::Utf16TextFromUtf8(table, true));
        GameTreeWriter::WriteFileBytes(root / "RiriData/Common2/MultiLangData_Common/R0/L0/NPCAttr_R0_L0.tran",
                                       GameTreeWriter::Utf16TextFromUtf8(trans, true));
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 3;
    }
    ~WorldBenchTree() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

WorldBenchTree& BenchTree() {
    static WorldBenchTree tree;
    return tree;
}

void BM_NPCAttrLoad(benchmark::State& state) {
    // Called before the loop, so that writing the tree is not timed.
    BenchTree();
    CNPCManager* npcs = CNPCManager::Instance();
    for (auto _ : state) {
        // On a new manager, as at the start (the records of the iteration
        // before are not freed in the figure).
        state.PauseTiming();
        npcs->Destroy();
        // Fetched again because Destroy ended the manager that the old pointer named.
        npcs = CNPCManager::Instance();
        state.ResumeTiming();
        if (npcs->InitNPC() != 0) state.SkipWithError("the table did not load");
        benchmark::DoNotOptimize(npcs->m_nNPCCount);
    }
    state.SetItemsProcessed(state.iterations() * kBenchNPCRows);
}
BENCHMARK(BM_NPCAttrLoad)->Unit(benchmark::kMillisecond);

void BM_NPCAttrReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        // The readers are made anew in each iteration, so opening the files is part of the
        // reference figure and reading starts at the first line.
        CU16TableReader table(2048), trans(2048);
        table.Open(CNPCManager::kNPCAttrPath);
        trans.Open(u"..\\RiriData\\Common2\\MultiLangData_Common\\R0\\L0\\NPCAttr_R0_L0.tran");
        KBasicString cols[114], transCols[5];
        int rows = 0;
        // One line is taken from each file per pass, which keeps the pair in step, also over the
        // comment line. The loop ends with whichever file runs out first.
        while (table.ReadLine(false) == 0 && trans.ReadLine(false) == 0) {
            if (table.IsComment()) continue;
            // Adds 1 only when both lines have their full column count; a table line with another
            // count leaves the translation unsplit.
            rows += table.Split(cols, 114) == 114 && trans.Split(transCols, 5) == 5;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchNPCRows);
}
BENCHMARK(BM_NPCAttrReadAndSplit)->Unit(benchmark::kMillisecond);

// A graph of 1,000 maps: map i has carrier points to maps i + 1 and i + 37
// (when they exist), each answered by a point back.
struct RouteBenchWorld {
    CMapManager* maps = CMapManager::Instance();
    std::vector<std::vector<int>> next;
    RouteBenchWorld() {
        // Sized up front, since link indexes it directly.
        next.resize(kBenchMaps);
        for (int i = 0; i < kBenchMaps; ++i) {
            auto* map = new SMapData;
            // Position i in the manager's vector holds id i * 10000, so the benchmarks can turn an
            // index into an id without a look-up. The largest, 9,990,000, fits in 32 bits.
            map->m_dwMapID = uint32_t(i) * 10000u;
            maps->m_vecMapData.PushBack(map);
        }
        uint32_t pointId = 1;
        // Joins two maps by a pair of points that target each other. The first call, link(0, 1),
        // makes point 1 on map 0 and point 2 on map 1, with targets 2 and 1. Both ids must be set
        // before either target is copied from them.
        auto link = [&](int a, int b) {
            auto* p = new SCarrierPointInfo;
            auto* q = new SCarrierPointInfo;
            p->m_dwPointId = pointId++;
            q->m_dwPointId = pointId++;
            p->m_dwTargetId = q->m_dwPointId;
            q->m_dwTargetId = p->m_dwPointId;
            p->m_dwMapNo = uint32_t(a) * 10000u;
            q->m_dwMapNo = uint32_t(b) * 10000u;
            for (SCarrierPointInfo* r : {p, q}) {
                maps->m_CarrierPoint.m_Table.InsertUniqueResize(r->m_dwPointId, r);  // as the reader does
                maps->m_CarrierPoint.m_vecRecords.PushBack(r);
            }
            maps->m_vecMapData[a]->m_vecCarrierPoint.PushBack(p);
            maps->m_vecMapData[b]->m_vecCarrierPoint.PushBack(q);
            // The edge is mirrored in the same order as the maps' point lists, so both searches
            // face the same graph.
            next[size_t(a)].push_back(b);
            next[size_t(b)].push_back(a);
        };
        for (int i = 0; i < kBenchMaps; ++i) {
            // The bounds leave out edges past the last map: 999 links of step 1 and 963 of step
            // 37, the last of these from map 962 to map 999.
            if (i + 1 < kBenchMaps) link(i, i + 1);
            if (i + 37 < kBenchMaps) link(i, i + 37);
        }
    }
};

RouteBenchWorld& RouteWorld() {
    static RouteBenchWorld world;
    return world;
}

// The plain search's number of warps from the first map to the last.
size_t PlainWarpCount(const RouteBenchWorld& w) {
    std::vector<int> hops(kBenchMaps, -1);
    std::deque<int> queue{0};
    hops[0] = 0;
    while (!queue.empty()) {
        const int m = queue.front();
        queue.pop_front();
        for (int n : w.next[size_t(m)])
            if (hops[size_t(n)] < 0) {
                // Marked when queued, not when taken out, so a map enters the queue only once and
                // keeps its smallest hop count.
                hops[size_t(n)] = hops[size_t(m)] + 1;
                queue.push_back(n);
            }
    }
    // The step-1 links connect all maps, so the last entry is no longer -1 here; the cast would
    // turn -1 into a huge count.
    return size_t(hops[kBenchMaps - 1]);
}

void BM_SearchWarpRoute(benchmark::State& state) {
    RouteBenchWorld& w = RouteWorld();
    KVector<uint32_t> route;
    for (auto _ : state) {
        if (w.maps->SearchWarpRoute(0, uint32_t(kBenchMaps - 1) * 10000u, route) != 1) state.SkipWithError("no route");
        benchmark::DoNotOptimize(route.Count());
    }
    // Checked after the loop, outside the figure. Only the length of the last route is compared,
    // not the maps it passes.
    if (size_t(route.Count()) != PlainWarpCount(w)) state.SkipWithError("the route is not a shortest one");
}
BENCHMARK(BM_SearchWarpRoute)->Unit(benchmark::kMicrosecond);

void BM_PlainBreadthFirst(benchmark::State& state) {
    RouteBenchWorld& w = RouteWorld();
    for (auto _ : state) {
        std::vector<int> from(kBenchMaps, -1);
        std::deque<int> queue{0};
        // The start counts as its own predecessor, which keeps it from being queued again.
        from[0] = 0;
        while (!queue.empty()) {
            const int m = queue.front();
            queue.pop_front();
            if (m == kBenchMaps - 1) break;
            for (int n : w.next[size_t(m)])
                if (from[size_t(n)] < 0) {
                    from[size_t(n)] = m;
                    queue.push_back(n);
                }
        }
        std::vector<int> path;
        // Walks back from map 999 through 962, 925 and so on to 37, giving 27 entries with the
        // last map first and the start left out.
        for (int m = kBenchMaps - 1; m != 0; m = from[size_t(m)]) path.push_back(m);
        benchmark::DoNotOptimize(path.size());
    }
}
BENCHMARK(BM_PlainBreadthFirst)->Unit(benchmark::kMicrosecond);

void BM_MapByIdLinear(benchmark::State& state) {
    RouteBenchWorld& w = RouteWorld();
    uint32_t k = 0;
    for (auto _ : state) {
        SMapData* map = nullptr;
        // The ids cycle through all 1,000 maps, so the figure averages hits from the front of the
        // vector to its end.
        benchmark::DoNotOptimize(w.maps->GetMapDataByIDNum((k++ % kBenchMaps) * 10000u, map));
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapByIdLinear);

void BM_MapByIdIndex(benchmark::State& state) {
    RouteBenchWorld& w = RouteWorld();
    // Built before the loop, so only the look-ups are timed.
    std::unordered_map<uint32_t, SMapData*> index;
    for (SMapData* map : w.maps->m_vecMapData) index.emplace(map->m_dwMapID, map);  // the first record stays
    uint32_t k = 0;
    for (auto _ : state) {
        auto it = index.find((k++ % kBenchMaps) * 10000u);
        benchmark::DoNotOptimize(it == index.end() ? nullptr : it->second);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapByIdIndex);

}  // namespace

// Seven repetitions: a table load swings with the machine from one
// repetition to the next more than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    KObject::SystemStaticInit();
    // Each row holds the measured benchmark, its reference and the lowest accepted ratio; 0.0 sets
    // no floor. The names must match the registered functions.
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_NPCAttrLoad", "BM_NPCAttrReadAndSplit", 0.5},
                                       {"BM_SearchWarpRoute", "BM_PlainBreadthFirst", 0.5},
                                       {"BM_MapByIdLinear", "BM_MapByIdIndex", 0.0},
                                   },
                                   kTableLoadRepetitions);
    // With a benchmark filter a manager may never have been made; the test avoids creating one
    // just to destroy it.
    if (CNPCManager::Exists()) CNPCManager::Instance()->Destroy();
    if (CMapManager::Exists()) CMapManager::Instance()->Destroy();
    return rc;
}
