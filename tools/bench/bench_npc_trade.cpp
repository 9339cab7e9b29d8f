// Loading the NPC trade table (CNpcTradeManager::InitNpcTradeData, 20,000
// rows of 100 shops with five pages each, every row checked against its
// NPC, title and item) against only reading and splitting the same lines
// (reported).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "base/SysFunctionManager.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "trade/NpcTradeManager.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

namespace {

// The counts give 200 rows to a shop, 40 for each of its five pages.
constexpr int kNpcTradeBenchRows = 20000;
constexpr int kNpcTradeBenchShops = 100;
constexpr int kNpcTradeBenchItems = 500;

// Answers 0 and a made-up name for any id, so the titles 101 to 105 used in the table all resolve;
// 101 becomes "Page 101".
int NpcTradeBenchTitle(int32_t id, KBasicString& out) {
    out.sprintf(u"Page %d", id);
    return 0;
}

// Lives at namespace scope because the function manager keeps its address in m_pFunctionOption.
CFunctionOption s_NpcTradeBenchOptions{};

struct NpcTradeBenchTree {
    std::filesystem::path root;
    NpcTradeBenchTree() {
        // The process id in the name keeps two runs at the same time from sharing a folder, and
        // from removing each other's files at the end.
        root = std::filesystem::temp_directory_path() / ("korvans_bench_npctrade_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        // The game folder is root/Game and the table goes into RiriData beside it, which is why
        // the reader's path below starts with one step up.
        Platform::SetGameFolder(root / "Game");
        std::string table = "# generated\n";
        for (int r = 0; r < kNpcTradeBenchRows; ++r) {
            // Row 250 belongs to shop 51, page 3 and item 251. Shop, page and item repeat together
            // after 500 rows, while the limited flag follows its own period of 7.
            const int shop = 1 + r % kNpcTradeBenchShops, page = 1 + (r / kNpcTradeBenchShops) % 5;
            const bool limited = r % 7 == 0;
            // A row has 12 columns: eight here and four from either ending, so both kinds split
            // into the same number. Row 0 reads 1, -, -, 101, 1, -, 1, 0, TRUE, 5, NONE, 60.
            table += std::to_string(shop) + "\t-\t-\t" + std::to_string(100 + page) + "\t" +
                     std::to_string(1 + r % kNpcTradeBenchItems) + "\t-\t" + std::to_string(page) + "\t0\t" +
                     (limited ? "TRUE\t5\tNONE\t60\n" : "0\t0\tNONE\t0\n");
        }
        const std::filesystem::path file = root / "RiriData/Common1/NPCTradeList.KDat";
        std::filesystem::create_directories(file.parent_path());
        // The text is built as UTF-8 and stored as UTF-16, the form the table reader works on.
        GameTreeWriter::WriteFileBytes(file, GameTreeWriter::Utf16TextFromUtf8(table, true));
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        s_NpcTradeBenchOptions.SetValue(FO_ENABLENPCLIMITTRADE, 1);
        s_NpcTradeBenchOptions.SetValue(FO_RACEMASK, 0xF);
        // The options, the title lookup, the NPCs and the items all have to be in place before the
        // first load, since the loader checks the rows against them.
        CSysFunctionManager::Instance()->m_pFunctionOption = &s_NpcTradeBenchOptions;
        WorldTables::SetStringLookup(&NpcTradeBenchTitle);
        CNPCManager* npcs = CNPCManager::Instance();
        npcs->m_vecNPCData.Resize(CNPCManager::kIdSlots);
        for (int id = 1; id <= kNpcTradeBenchShops; ++id) {
            npcs->m_vecNPCData[id] = new SNPCData;
            npcs->m_vecNPCData[id]->wNpcID = uint16_t(id);
        }
        CItemManager* items = CItemManager::Instance();
        // Items are found by id as the index, and ids start at 1, so the list needs one slot more
        // than there are items; slot 0 stays empty.
        items->m_arrpItemAttr.resize(kNpcTradeBenchItems + 1);
        for (int id = 1; id <= kNpcTradeBenchItems; ++id) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = uint32_t(id);
            attr->wClassify = 200;
            attr->nPrice = id;
            items->m_arrpItemAttr[size_t(id)] = std::move(attr);
        }
    }
    // The error_code form of remove_all reports a failure without throwing, which matters in a
    // destructor that runs while the program exits.
    ~NpcTradeBenchTree() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

NpcTradeBenchTree& NpcTradeBench() {
    static NpcTradeBenchTree tree;
    return tree;
}

void BM_NpcTradeTableLoad(benchmark::State& state) {
    NpcTradeBench();
    CNpcTradeManager* trade = CNpcTradeManager::Instance();
    for (auto _ : state) {
        // Each pass loads into an emptied manager, so rows do not pile up from pass to pass. The
        // clearing is part of the measured time.
        trade->Clear();
        if (trade->InitNpcTradeData() != 0) state.SkipWithError("the table did not load");
        benchmark::DoNotOptimize(trade->GetNpcTradePageList(1));
    }
    state.SetItemsProcessed(state.iterations() * kNpcTradeBenchRows);
}
BENCHMARK(BM_NpcTradeTableLoad)->Unit(benchmark::kMillisecond);

// Opens and reads the file anew in each pass, as a load must, but keeps nothing from the rows
// except a count.
void BM_NpcTradeTableReadAndSplit(benchmark::State& state) {
    NpcTradeBench();
    for (auto _ : state) {
        int rows = 0;
        CU16TableReader table(CNpcTradeManager::kLineUnits);
        table.Open(u"..\\RiriData\\Common1\\NPCTradeList.KDat");
        // One slot more than a row needs lets a line with too many columns come back with a
        // different count. The comparison then adds 0 for it instead of 1.
        KBasicString cols[CNpcTradeManager::kColumns + 1];
        while (table.ReadLine() == 0) rows += table.Split(cols, CNpcTradeManager::kColumns + 1) == CNpcTradeManager::kColumns;
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kNpcTradeBenchRows);
}
BENCHMARK(BM_NpcTradeTableReadAndSplit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv, {{"BM_NpcTradeTableLoad", "BM_NpcTradeTableReadAndSplit", 0.0}});
    // Exists is asked first, so a run in which no benchmark touched the manager does not create
    // one just to destroy it.
    if (CNpcTradeManager::Exists()) CNpcTradeManager::Instance()->Destroy();
    return rc;
}
