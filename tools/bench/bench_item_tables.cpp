// The item tables' hot paths, each beside a reference measured in the same
// run:
//   - CItemManager::Init over a generated 50,000-item table with its
//     multi-language file (every row parsed and checked, then the whole-table
//     checks) against only reading and splitting the same lines with the
//     table reader (target: at least 0.4x);
//   - CItemManager::GetItemData over every id in a shuffled order against a
//     std::unordered_map from id to record on the same ids (target: at least
//     1.0x);
//   - CItemMergeManager::Init over a generated ItemMergeV2.KDat of every
//     valid merge id (1,872 rows among 2,000 lines) with its probability file
//     against only reading and splitting the same lines with the table reader
//     (target: at least 0.4x);
//   - CItemManufactureManager::LoadItemManufactData over a generated
//     20,000-row ItemManufact.KDat (types 1-3, two or three materials, some
//     sub products; every row checked against the item table) against only
//     reading and splitting the same lines with the table reader (target: at
//     least 0.4x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "items/ItemManufactureManager.h"
#include "items/ItemMergeManager.h"

namespace {

constexpr int kBenchItems = 50000;
constexpr int kBenchManufactRows = 20000;

std::string ItemRowText(int id) {
    std::string s = std::to_string(id) + "\t-\t-\t" + std::to_string(200 + id % 10) + "\t8\tNONE\t0";
    const bool stack = id % 3 == 0;
    s += "\t3,5\t" + std::string(id % 2 ? "0,1,6" : "NONE") + "\t" + (stack ? "3" : "NONE") + "\tNONE\t1,2\tNONE";
    s += "\t0\t0\t" + std::to_string(1 + id % 90) + "\t0\t" + (stack ? "99" : "1") + "\t0,1,2,3,4,5,6,7";
    s += "\t" + std::to_string(id % 5000) + "\t0\t0\t" + std::to_string(id % 7) + "\t0\t0\t0\t0\t0\t0\t0\tNONE";
    for (int r = 0; r < 4; ++r) s += "\tITEM.I" + std::to_string(id % 900);
    s += "\tNONE\tNONE\tNONE\tA_MESH" + std::to_string(id % 300) + ",B_MESH\tNONE\tNONE\tNONE";
    for (int k = 42; k < 69; ++k) s += "\t1";
    return s + "\t0\t0\n";
}

struct ItemBenchTree {
    std::filesystem::path root;
    ItemBenchTree() {
        root = std::filesystem::temp_directory_path() / ("korvans_bench_items_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        Platform::SetGameFolder(root / "Game");
        std::string table = "# generated\n", names = "# generated\n";
        for (int id = 1; id <= kBenchItems; ++id) {
            table += ItemRowText(id);
            names += std::to_string(id) + "\tItem number " + std::to_string(id) + "\tWhat item " + std::to_string(id) +
                     " is for, in a sentence or two of help text.\n";
        }
        auto write = [this](const char* path, const std::string& text) {
            GameTreeWriter::WriteFileBytes(root / path, GameTreeWriter::Utf16TextFromUtf8(text, true));
        };
        write("RiriData/Common2/Itemset.KDat", table);
        write("RiriData/Common2/MultiLangData_Common/R0/L0/Itemset_R0_L0.KDat", names);
        // The merge rows: every merge type, equipment type and level, with
        // comment lines up to 2,000 lines; two materials each.
        std::string merges = "# generated\n";
        int lines = 1;
        for (int type = 0; type <= 25; ++type)
            for (int equip = 0; equip <= 5; ++equip) {
                for (int level = 1; level <= 12; ++level, ++lines) {
                    std::string row = std::to_string(type * 1000 + equip * 100 + level) + "\t-\t-\t" +
                                      std::to_string(equip) + "\t" + std::to_string(level * 100) + "\t" +
                                      std::to_string(level * 1000) + "\t4\t2\t" + std::to_string(1 + level) + "\t" +
                                      std::to_string(level) + "\t" + std::to_string(100 + type) + "\t1";
                    for (int k = 12; k < 18; ++k) row += "\t0";
                    row += "\tA merge row's text\t0\t0\t0\t0\tGLOW.MERGE";
                    for (int k = 24; k < 31; ++k) row += "\t0";
                    merges += row + "\n";
                }
                if (lines < 2000) {
                    merges += "# equipment type " + std::to_string(equip) + "\n";
                    ++lines;
                }
            }
        while (lines++ < 2000) merges += "# end\n";
        write("RiriData/Common1/ItemMergeV2.KDat", merges);
        std::string prob = "# generated\n";
        for (int level = 1; level <= 12; ++level) {
            prob += std::to_string(level);
            for (int c = 1; c <= 7; ++c) prob.append("\t").append(std::to_string(1000 - level * 60 - c * 5));
            prob += "\n";
        }
        write("RiriData/Common1/ItemMergeV2Pro.KDat", prob);
        // The manufacture rows go to a region table, which only the
        // manufacture benchmark names; the item manager's start reads the
        // empty plain tables.
        std::string manufact = "# generated\n";
        for (int i = 0; i < kBenchManufactRows; ++i) {
            const int type = 1 + i % 3;
            const int group = type == 1 ? i % 3 : type == 2 ? i % 5 : 0;
            const int level = (i / 3) % 100;
            const int product = 1 + (i * 7) % kBenchItems;
            std::string row = std::to_string(type) + "\tFormula " + std::to_string(i) + "\t" + std::to_string(group) +
                              "\t" + std::to_string(level) + "\t-\t" + std::to_string(product) + ":800," +
                              std::to_string(1 + product % kBenchItems) + ":200\t" + (i % 2 ? "3" : "2");
            for (int m = 0; m < 5; ++m) {
                if (m < (i % 2 ? 3 : 2))
                    row.append("\t").append(std::to_string(1 + (i * 13 + m * 101) % kBenchItems)).append("\t").append(
                        std::to_string(1 + m));
                else
                    row += "\t0\t0";
            }
            if (type == 2 || i % 4)
                row += "\tNONE";
            else
                row.append("\t").append(std::to_string(1 + (i * 3) % kBenchItems)).append(":50");
            manufact += row + "\n";
        }
        write("RiriData/Common1/ItemManufact_R9.KDat", manufact);
        for (const char* empty : {"RiriData/Common1/ItemManufact.KDat", "RiriData/Common1/Item/SiegeManufact.KDat",
                                  "RiriData/Common1/Equipment.KDat", "RiriData/Common1/EquipmentSet.KDat",
                                  "RiriData/Common1/MountStone.KDat", "RiriData/Common1/IdentifyTheAttribute.KDat",
                                  "RiriData/Common1/EquipLowerLev.KDat", "RiriData/Common1/EquipLowerLevKey.KDat",
                                  "RiriData/Common1/ExchangeItem.KDat", "RiriData/Common1/ItemClassify.KDat",
                                  "RiriData/ClientSide1/ItemInfo.KDat"})
            write(empty, "# none\n");
        // The source and purpose names the item information needs.
        std::string base = "1\tx\t0\t0\n", home = "1\tx\n";
        for (int id = 11501; id <= 11519; ++id) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\tname\n";
        }
        write("RiriData/ClientSide2/StringInfo.KDat", base);
        write("RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat", home);
        write("RiriData/ClientSide1/BRXStringInfo.KDat", "1\t1\tnote\n");
        write("RiriData/ClientSide1/ScriptStringInfo.KDat", "1\tGo\n");
        write("RiriData/ClientSide1/OtherLang/ScriptStringInfo.tran", "1\tG1\tG2\tG3\tG4\tG5\tG6\tG7\tG8\n");
        write("RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/MissionStringTrans_R0_L0.dat", "100\tKey\t1\t2\t3\n");
        write("RiriData/ClientSide2/Mission/MissionStringInfo.dat", "Q1\t100\n");
        write("RiriData/ClientSide2/UIStringInfo.KDat", "0\tx\n");
        write("RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/UIStringInfo_R0_L0.KDat", "0\tZero\n");
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig* config = KSystemConfig::Instance();
        config->m_nRegionNo = 0;
        config->m_nNowLanguage = 0;
        config->m_nOpenVersion = 1;
        if (CStringInfoManager::Instance()->Init() != 0) std::fputs("bench_item_tables: the string tables did not load\n", stderr);
        // A table that does not load names itself on the error output.
        CLogManager::Instance()->SetLineSink([](int level, std::u16string_view, std::u16string_view message) {
            if (level <= LOG_ERROR) std::fputs(Platform::Utf16ToUtf8(message).c_str(), stderr);
        });
        CLogManager::Instance()->SetLogLevel(LOG_ERROR);
    }
    ~ItemBenchTree() {
        CLogManager::Instance()->SetLineSink({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

ItemBenchTree& BenchTree() {
    static ItemBenchTree tree;
    return tree;
}

void BM_ItemManagerInit(benchmark::State& state) {
    BenchTree();
    CItemManager* items = CItemManager::Instance();
    for (auto _ : state) {
        // Init on a new manager, as at the start: freeing the tables of the
        // iteration before is not the load's work.
        state.PauseTiming();
        items->Destroy();
        items = CItemManager::Instance();
        state.ResumeTiming();
        if (items->Init() != 0) state.SkipWithError("the item tables did not load");
        benchmark::DoNotOptimize(items->m_arrpItemAttr.Get(1));
    }
    state.SetItemsProcessed(state.iterations() * kBenchItems);
}
BENCHMARK(BM_ItemManagerInit)->Unit(benchmark::kMillisecond);

void BM_ItemTableReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        CU16TableReader table(4096), names(4096);
        table.Open(CItemManager::kItemTablePath);
        names.Open(u"..\\RiriData\\Common2\\MultiLangData_Common\\R0\\L0\\Itemset_R0_L0.KDat");
        KBasicString cols[CItemManager::kItemColumns], nameCols[3];
        int rows = 0;
        while (table.ReadLine() == 0 && names.ReadLine() == 0)
            rows += table.Split(cols, CItemManager::kItemColumns) == CItemManager::kItemColumns &&
                    names.Split(nameCols, 3) == 3;
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchItems);
}
BENCHMARK(BM_ItemTableReadAndSplit)->Unit(benchmark::kMillisecond);

// The merge tables of the second generation; the item table is loaded
// first, since every row's materials are checked against it.
CFunctionOption s_MergeOptions{};

void BM_ItemMergeV2Init(benchmark::State& state) {
    BenchTree();
    CItemManager* items = CItemManager::Instance();
    if (items->m_arrpItemAttr.empty() && items->Init() != 0) state.SkipWithError("the item tables did not load");
    s_MergeOptions.m_bENABLENEWMERGESYSTEM = 1;
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_MergeOptions;
    CItemMergeManager* merges = CItemMergeManager::Instance();
    for (auto _ : state) {
        // On a new manager, as at the start (the rows of the iteration
        // before are not freed in the figure).
        state.PauseTiming();
        merges->Destroy();
        merges = CItemMergeManager::Instance();
        state.ResumeTiming();
        if (merges->Init() != 0) state.SkipWithError("the merge tables did not load");
        benchmark::DoNotOptimize(merges->MergeRowCount());
    }
    if (merges->MergeRowCount() != 1872) state.SkipWithError("the merge table lost rows");
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ItemMergeV2Init)->Unit(benchmark::kMicrosecond);

void BM_MergeTableReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        CU16TableReader table(1024), prob(2048);
        table.Open(u"..\\RiriData\\Common1\\ItemMergeV2.KDat");
        prob.Open(u"..\\RiriData\\Common1\\ItemMergeV2Pro.KDat");
        KBasicString cols[32], probCols[9];
        int rows = 0;
        while (table.ReadLine() == 0) rows += table.Split(cols, 32) >= 31;
        while (prob.ReadLine() == 0) rows += prob.Split(probCols, 9) >= 8;
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_MergeTableReadAndSplit)->Unit(benchmark::kMicrosecond);

// The manufacture table of region 9 (BASETABLEREGION set for this pair
// only); the item table is loaded first, since every row is checked
// against it.
void BM_ItemManufactLoad(benchmark::State& state) {
    BenchTree();
    CItemManager* items = CItemManager::Instance();
    if (items->m_arrpItemAttr.empty() && items->Init() != 0) state.SkipWithError("the item tables did not load");
    CFunctionOption options{};
    options.m_nBASETABLEREGION = 9;
    options.m_nRACEMASK = 1;  // the generated items are race-0 items
    CSysFunctionManager::Instance()->m_pFunctionOption = &options;
    CItemManufactureManager* manufact = CItemManufactureManager::Instance();
    for (auto _ : state) {
        // On a new manager, as at the start (the formulas of the iteration
        // before are not freed in the figure).
        state.PauseTiming();
        manufact->Destroy();
        manufact = CItemManufactureManager::Instance();
        state.ResumeTiming();
        if (manufact->LoadItemManufactData() != 0) state.SkipWithError("the manufacture table did not load");
        benchmark::DoNotOptimize(manufact->FormulaCount());
    }
    if (manufact->FormulaCount() != kBenchManufactRows)
        state.SkipWithError(("the manufacture table lost rows: " + std::to_string(manufact->FormulaCount())).c_str());
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_MergeOptions;
    state.SetItemsProcessed(state.iterations() * kBenchManufactRows);
}
BENCHMARK(BM_ItemManufactLoad)->Unit(benchmark::kMillisecond);

void BM_ManufactTableReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        CU16TableReader table(1024);
        table.Open(u"..\\RiriData\\Common1\\ItemManufact_R9.KDat");
        KBasicString cols[CItemManufactureManager::kColumns];
        int rows = 0;
        while (table.ReadLine() == 0) rows += table.Split(cols, CItemManufactureManager::kColumns) == 18;
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchManufactRows);
}
BENCHMARK(BM_ManufactTableReadAndSplit)->Unit(benchmark::kMillisecond);

std::vector<uint32_t> ShuffledIds() {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= uint32_t(kBenchItems); ++id) ids.push_back(id);
    std::mt19937 random(42);
    std::shuffle(ids.begin(), ids.end(), random);
    return ids;
}

void BM_GetItemData(benchmark::State& state) {
    BenchTree();
    CItemManager* items = CItemManager::Instance();
    if (items->m_arrpItemAttr.empty() && items->Init() != 0) state.SkipWithError("the item tables did not load");
    const std::vector<uint32_t> ids = ShuffledIds();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const uint32_t id : ids) {
            const SITEMATTR* attr = nullptr;
            if (items->GetItemData(id, attr) == 0) sum += attr->wClassify;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}
BENCHMARK(BM_GetItemData);

void BM_UnorderedMapLookUp(benchmark::State& state) {
    BenchTree();
    CItemManager* items = CItemManager::Instance();
    if (items->m_arrpItemAttr.empty() && items->Init() != 0) state.SkipWithError("the item tables did not load");
    std::unordered_map<uint32_t, const SITEMATTR*> map;
    for (uint32_t id = 1; id <= uint32_t(kBenchItems); ++id) map[id] = items->m_arrpItemAttr[id].get();
    const std::vector<uint32_t> ids = ShuffledIds();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const uint32_t id : ids) {
            const auto it = map.find(id);
            if (it != map.end() && it->second) sum += it->second->wClassify;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}
BENCHMARK(BM_UnorderedMapLookUp);

}  // namespace

// Seven repetitions: a table load swings with the machine from one
// repetition to the next more than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_ItemManagerInit", "BM_ItemTableReadAndSplit", 0.4},
                                       {"BM_GetItemData", "BM_UnorderedMapLookUp", 1.0},
                                       {"BM_ItemMergeV2Init", "BM_MergeTableReadAndSplit", 0.4},
                                       {"BM_ItemManufactLoad", "BM_ManufactTableReadAndSplit", 0.4},
                                   },
                                   kTableLoadRepetitions);
    if (CItemManufactureManager::Exists()) CItemManufactureManager::Instance()->Destroy();
    if (CItemMergeManager::Exists()) CItemMergeManager::Instance()->Destroy();
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->Destroy();
    return rc;
}
