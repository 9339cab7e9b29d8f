// The skill table's hot paths, each beside a reference measured in the same
// run:
//   - loading a generated 20,000-row skill table with its translation
//     (CSkillManager::Init, with an empty skill tree) against only reading
//     and splitting the same lines with the table reader (target: at least
//     0.4x);
//   - CSkillManager::GetSkillData by key against std::unordered_map over the
//     same keys (target: at least 1.0x).
#include <benchmark/benchmark.h>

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
#include "skills/SkillManager.h"

namespace {

constexpr int kBenchSkills = 2000;
constexpr int kBenchLevels = 10;
// 2,000 skills of 10 levels make 20,000 rows. A level must stay below 16, because it fills the low
// four bits of the map key.
constexpr int kBenchRows = kBenchSkills * kBenchLevels;

// Builds one row of 72 tab-separated columns, with the ID in column 0 and the level in column 3.
// The listed cases are columns holding lists, names or other special text; the rest get a
// repeatable number below 100, such as 38 for ID 1, column 1.
std::string SkillRowText(int id, int level) {
    std::string s = std::to_string(id);
    for (int c = 1; c < 72; ++c) {
        s += '\t';
        switch (c) {
        case 2: s += "SKILLICON.S" + std::to_string(id % 100); break;
        case 3: s += std::to_string(level); break;
        case 10: s += "1,2,3"; break;
        case 15: s += "1,2;3"; break;
        case 23: s += id % 4 == 0 ? "5" : "1"; break;
        case 24: s += "30,70"; break;
        case 39: s += "7,8"; break;
        case 50: s += "1.5"; break;
        case 55: s += "0.1,12"; break;
        case 58: s += "FX.CAST,128"; break;
        case 59: s += "NONE"; break;
        case 60: s += "FX.HIT,128;FX.HIT2,129"; break;
        case 61: s += "NONE"; break;
        case 64: s += "0,1"; break;
        case 69: s += "TRUE"; break;
        default: s += std::to_string((id * 31 + c * 7) % 100); break;
        }
    }
    return s + "\n";
}

struct SkillBenchTree {
    std::filesystem::path root;
    SkillBenchTree() {
        // The process ID in the folder name keeps two runs at the same time from writing to, or
        // deleting, each other's tree.
        root = std::filesystem::temp_directory_path() / ("korvans_bench_skill_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        std::filesystem::create_directories(root / "RiriData/Common2/MultiLangData_Common/R0/L0");
        std::filesystem::create_directories(root / "RiriData/ClientSide1");
        // RiriData is written beside Game and not inside it, because the table paths climb out of
        // the game folder with a leading "..".
        Platform::SetGameFolder(root / "Game");
        // Both texts open with one comment line and then list the same IDs and levels in the same
        // order, which lets the reference read the two files line by line in step.
        std::string table = "# generated\n", trans = "# generated\n";
        for (int id = 1; id <= kBenchSkills; ++id)
            for (int level = 1; level <= kBenchLevels; ++level) {
                table += SkillRowText(id, level);
                trans += std::to_string(id) + "\t" + std::to_string(level) + "\tSkill " + std::to_string(id) +
                         "\tA description of the skill at this level.\n";
            }
        GameTreeWriter::WriteFileBytes(root / "RiriData/Common2/Skill.KDat", GameTreeWriter::Utf16TextFromUtf8(table, true));
        GameTreeWriter::WriteFileBytes(root / "RiriData/Common2/MultiLangData_Common/R0/L0/Skill_R0_L0.KDat",
                                       GameTreeWriter::Utf16TextFromUtf8(trans, true));
        GameTreeWriter::WriteFileBytes(root / "RiriData/ClientSide1/SkillTree.dat", GameTreeWriter::Utf16TextFromUtf8("", true));
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        // Region 0 and language 0 correspond to the R0/L0 folder and the file name that the
        // translation was written under.
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nNowLanguage = 0;
    }
    ~SkillBenchTree() {
        // The error_code form of remove_all reports failure without a filesystem exception, which
        // must not escape a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

SkillBenchTree& BenchTree() {
    static SkillBenchTree tree;
    return tree;
}

void BM_SkillTableLoad(benchmark::State& state) {
    BenchTree();
    CSkillManager* skills = CSkillManager::Instance();
    for (auto _ : state) {
        // Init on a new manager, as at the start: freeing the records of the
        // iteration before is not the load's work.
        state.PauseTiming();
        // Destroy ends the manager that `skills` points to, so the pointer has to be fetched again
        // before Init is called.
        skills->Destroy();
        skills = CSkillManager::Instance();
        state.ResumeTiming();
        if (skills->Init() != 0) state.SkipWithError("the table did not load");
        benchmark::DoNotOptimize(skills->m_mapSkill.Count());
    }
    state.SetItemsProcessed(state.iterations() * kBenchRows);
}
BENCHMARK(BM_SkillTableLoad)->Unit(benchmark::kMillisecond);

void BM_SkillTableReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        CU16TableReader table(CSkillManager::kLineUnits), trans(CSkillManager::kLineUnits);
        table.Open(u"..\\RiriData\\Common2\\Skill.KDat");
        trans.Open(u"..\\RiriData\\Common2\\MultiLangData_Common\\R0\\L0\\Skill_R0_L0.KDat");
        std::vector<KBasicString> cols(72);
        KBasicString transCols[4];
        int rows = 0;
        // Each pass takes one line from both files, so skipping a comment line below skips its
        // partner as well. The loop ends as soon as either file runs out.
        while (table.ReadLine(false) == 0 && trans.ReadLine(false) == 0) {
            if (table.IsComment()) continue;
            // Adds 1 only if the row splits into exactly 72 columns and its translation into 4. A
            // short table row leaves the translation unsplit.
            rows += table.Split(cols.data(), 72) == 72 && trans.Split(transCols, 4) == 4;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchRows);
}
BENCHMARK(BM_SkillTableReadAndSplit)->Unit(benchmark::kMillisecond);

// The keys looked up, in a scattered order over every row.
std::vector<std::pair<uint16_t, uint8_t>> LookupKeys() {
    std::vector<std::pair<uint16_t, uint8_t>> keys;
    for (int i = 0; i < kBenchRows; ++i) {
        // 7919 shares no factor with 20,000, so each row comes up exactly once in a scattered
        // order. For i = 1 the row is 7919, giving skill 792 at level 10. The largest product,
        // about 158 million, fits in 32 bits.
        const int row = int((uint32_t(i) * 7919u) % uint32_t(kBenchRows));
        keys.emplace_back(uint16_t(1 + row / kBenchLevels), uint8_t(1 + row % kBenchLevels));
    }
    return keys;
}

CSkillManager* LoadedSkills() {
    BenchTree();
    CSkillManager* skills = CSkillManager::Instance();
    // A full count means an earlier benchmark left the table loaded, and it is used as it is. If
    // only a lookup benchmark was chosen, the table is loaded here, outside the timed loop.
    if (skills->m_mapSkill.Count() != uint32_t(kBenchRows)) skills->Init();
    return skills;
}

void BM_GetSkillData(benchmark::State& state) {
    CSkillManager* skills = LoadedSkills();
    const auto keys = LookupKeys();
    size_t k = 0;
    for (auto _ : state) {
        const auto& key = keys[k];
        // Wrapping by comparison avoids a division in the timed loop. The reference steps in the
        // same way, so this cost falls on both sides.
        k = k + 1 == keys.size() ? 0 : k + 1;
        benchmark::DoNotOptimize(skills->GetSkillData(key.first, key.second));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSkillData);

void BM_UnorderedMapSkill(benchmark::State& state) {
    CSkillManager* skills = LoadedSkills();
    std::unordered_map<uint32_t, SSkillAttr*> index;
    // The index borrows the manager's record pointers and owns none, so the table must stay loaded
    // while it is in use.
    for (auto it = skills->m_mapSkill.Begin(); !it.IsEnd(); it.Next()) index.emplace(it.Key(), it.Value());
    const auto keys = LookupKeys();
    size_t k = 0;
    for (auto _ : state) {
        const auto& key = keys[k];
        k = k + 1 == keys.size() ? 0 : k + 1;
        // Packs the key as the skill map does: skill 792 at level 10 becomes 12672 + 10 = 12682.
        auto it = index.find((uint32_t(key.first) << 4) | key.second);
        benchmark::DoNotOptimize(it == index.end() ? nullptr : it->second);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMapSkill);

}  // namespace

// Seven repetitions: a table load swings with the machine from one
// repetition to the next more than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    // The object system is set up before the benchmarks create managers.
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_SkillTableLoad", "BM_SkillTableReadAndSplit", 0.4},
                                       {"BM_GetSkillData", "BM_UnorderedMapSkill", 1.0},
                                   },
                                   kTableLoadRepetitions);
    // Exists is asked first because Instance would create a manager just to destroy it when no
    // benchmark had used one. The result waits in rc so that this cleanup runs before main
    // returns.
    if (CSkillManager::Exists()) CSkillManager::Instance()->Destroy();
    return rc;
}
