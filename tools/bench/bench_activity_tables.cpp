// Loading the activity table, beside a reference measured in the same run:
// CActivityManager::Init on a generated table of 256 activities, each
// scheduled on all seven weekdays with eight slots a day (a release list
// keeps two of Monday's: 12,800 schedule entries made), against only reading and splitting the same lines with
// the table reader (target: at least 0.25x).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "activity/ActivityManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"

namespace {

constexpr int kBenchActivities = 256;
constexpr int kBenchDays = 7;
constexpr int kBenchSlots = 8;

std::string Schedule() {
    std::string s;
    for (int day = 0; day < kBenchDays; ++day) {
        s += (day ? ";" : "") + std::to_string(day) + "!";
        for (int slot = 0; slot < kBenchSlots; ++slot)
            s += (slot ? ":" : "") + std::to_string(slot * 3) + ",0," + std::to_string(slot * 3 + 2) + ",30";
    }
    return s;
}

std::string ActivityRow(int id, const std::string& schedule) {
    std::vector<std::string> c(59, "1");
    c[0] = std::to_string(id), c[1] = "-", c[2] = "7131", c[3] = "7132", c[4] = std::to_string(id % 27);
    c[5] = "1,2,4", c[6] = "10", c[7] = "120", c[9] = "0;2;5", c[10] = "0", c[11] = "0";
    c[14] = "101,1;102,2", c[15] = "NONE", c[16] = "5000", c[17] = "1";
    for (int r = 0; r < 9; ++r) c[size_t(18 + r)] = r == 0 ? schedule : "NONE";
    c[27] = "NONE", c[28] = "1!1#0,1,2:2#0", c[29] = "-", c[30] = "TRUE", c[31] = "10";
    std::string line;
    for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
    return line + "\n";
}

int AnyString(int32_t, KBasicString& out) {
    out = KBasicString(u"x");
    return 0;
}

struct ActivityBenchTree {
    std::filesystem::path root;
    CFunctionOption options{};
    ActivityBenchTree() {
        root = std::filesystem::temp_directory_path() / ("korvans_bench_activity_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        std::filesystem::create_directories(root / "RiriData/Common2");
        Platform::SetGameFolder(root / "Game");
        const std::string schedule = Schedule();
        std::string table = "# generated\n";
        for (int id = 0; id < kBenchActivities; ++id) table += ActivityRow(id, schedule);
        GameTreeWriter::WriteFileBytes(root / "RiriData/Common2/ActivitiesList_GameDesign.KDat",
                                       GameTreeWriter::Utf16TextFromUtf8(table, true));
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        options.m_bENABLESHRINKACTIVITYBTN = 1;
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        WorldTables::SetStringLookup(&AnyString);
    }
    ~ActivityBenchTree() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

ActivityBenchTree& BenchTree() {
    static ActivityBenchTree tree;
    return tree;
}

void BM_ActivityTableLoad(benchmark::State& state) {
    BenchTree();
    CActivityManager* activities = CActivityManager::Instance();
    for (auto _ : state) {
        // Init on a new manager, as at the start: freeing the tables of the
        // iteration before is not the load's work.
        state.PauseTiming();
        activities->Destroy();
        activities = CActivityManager::Instance();
        state.ResumeTiming();
        if (activities->Init() != 0) state.SkipWithError("the table did not load");
        // Monday's release list holds slots 1 and 2 only: six slots fewer.
        if (activities->GetActivityInfoCount() != kBenchActivities * (kBenchDays * kBenchSlots - 6))
            state.SkipWithError("the schedule entries are not all there");
        benchmark::DoNotOptimize(activities->GetActivityInfoCount());
    }
    state.SetItemsProcessed(state.iterations() * kBenchActivities);
}
BENCHMARK(BM_ActivityTableLoad)->Unit(benchmark::kMillisecond);

void BM_ActivityTableReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        int rows = 0;
        CU16TableReader table(4096);
        table.Open(CActivityManager::kActivityPath);
        std::vector<KBasicString> cols(size_t(CActivityManager::kActivityColumns));
        while (table.ReadLine() == 0)
            rows += table.Split(cols.data(), CActivityManager::kActivityColumns) == CActivityManager::kActivityColumns;
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchActivities);
}
BENCHMARK(BM_ActivityTableReadAndSplit)->Unit(benchmark::kMillisecond);

}  // namespace

// Seven repetitions: a table load swings with the machine from one
// repetition to the next more than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv, {{"BM_ActivityTableLoad", "BM_ActivityTableReadAndSplit", 0.25}},
                                   kTableLoadRepetitions);
    if (CActivityManager::Exists()) CActivityManager::Instance()->Destroy();
    return rc;
}
