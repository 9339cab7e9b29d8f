// Loading the pet tables, beside a reference measured in the same run:
// CPetManager::Init on a generated set (500 pet kinds of 50 levels each in
// PetAttr, the remark, test, experience and main-type tables, pet skills,
// the pet bot's commands and an evolution row and rates per kind beside it)
// against only reading and splitting the same lines with the table reader
// (target: at least 0.25x).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "base/SysFunctionManager.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "pets/PetManager.h"
#include "skills/SkillManager.h"

namespace {

// Together these fix the size of PetAttr: 500 kinds times 50 levels gives 25000 rows. Both
// benchmarks report that number as their items per iteration. The rows of the smaller tables are
// read in both loops as well but not counted, so the two rates stay comparable.
constexpr int kBenchKinds = 500;
constexpr int kBenchLevels = 50;
constexpr int kBenchRows = kBenchKinds * kBenchLevels;

// Builds one PetAttr line of 42 tab-separated columns: the pet in column 0, the level in column 4,
// a triple in columns 16 and 28, and elsewhere a number below 97 with ".5" appended. For pet 1,
// level 1, column 1 that is (13 + 7 + 1) % 97 = 21, written as 21.5. The text depends only on the
// arguments, so every run loads the same table.
std::string AttrRow(int pet, int level) {
    std::string s = std::to_string(pet);
    for (int c = 1; c < 42; ++c) {
        s += '\t';
        if (c == 4) s += std::to_string(level);
        else if (c == 16 || c == 28) s += "1,2,0";
        else s += std::to_string((pet * 13 + level * 7 + c) % 97) + ".5";
    }
    return s + "\n";
}

// The constructor writes all tables to disk first and then prepares the singletons that loading
// uses. The function option manager is left pointing at the options member, so the tree has to
// outlive every load.
struct PetBenchTree {
    std::filesystem::path root;
    CFunctionOption options{};
    std::vector<std::pair<std::u16string, int>> files;  // path and column count
    PetBenchTree() {
        // The process id in the name keeps two runs at the same time apart, and lets the
        // destructor remove the whole folder without touching another run's files.
        root = std::filesystem::temp_directory_path() / ("korvans_bench_pet_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        std::filesystem::create_directories(root / "RiriData/Common1/Pet");
        Platform::SetGameFolder(root / "Game");
        std::string attr = "# generated\n";
        for (int pet = 1; pet <= kBenchKinds; ++pet)
            for (int level = 1; level <= kBenchLevels; ++level) attr += AttrRow(pet, level);
        std::string hunger, familiar, exp;
        for (int rank = 0; rank < 5; ++rank) {
            for (int lv = 1; lv <= 7; ++lv)
                hunger += std::to_string(rank) + "\th\t" + std::to_string(lv) + "\t0\t0\t0\t6720;6721;6722\t0\n";
            for (int lv = 1; lv <= 5; ++lv) familiar += std::to_string(rank) + "\tf\t" + std::to_string(lv) + "\t0\t6720;6721\t0\n";
        }
        for (int lv = 1; lv <= kBenchLevels; ++lv) exp += std::to_string(lv) + "\t" + std::to_string(lv * lv * 100) + "\t0\n";
        std::string quest;
        // The next number in column 4 is q + 1, so row 100 names 101, which has no row of its own.
        // The last column is 1 for q = 1, 11, 21 and so on to 91.
        for (int q = 1; q <= 100; ++q)
            quest += "0\tq\t" + std::to_string(q) + "\t6720\t" + std::to_string(q + 1) + "\t0\t0\t0\t" + (q % 10 == 1 ? "1" : "0") + "\n";
        std::string types;
        for (int t = 1; t <= 5; ++t) {
            types += std::to_string(t) + "\tkind\t";
            // Kinds are dealt out in steps of five: type 1 lists 1, 6, 11 up to 496, a hundred
            // kinds. The comma is written only when another kind follows, so the list has no empty
            // last entry. With 500 kinds the bound t + 500 cuts nothing off.
            for (int pet = t; pet <= kBenchKinds && pet < t + 500; pet += 5) types += std::to_string(pet) + (pet + 5 <= kBenchKinds && pet + 5 < t + 500 ? "," : "");
            types += "\n";
        }
        // A skill row per kind skill and level, a command per condition, an
        // evolution row per kind (each into the next) and its rates.
        std::string skills, commands, evolution, rates;
        for (int id = 1; id <= 2; ++id)
            for (int lv = 1; lv <= kBenchLevels; ++lv)
                skills += std::to_string(id) + "\t" + std::to_string(id) + "\ts\tn\t" + std::to_string(lv) +
                          "\t1\t2001\t1\t0\t0\t0\t0\tn\n";
        // The third column alternates between 2 and 1, so each command names one of the two skills
        // written above; the fifth runs through 1 to 5.
        for (int index = 1; index <= 50; ++index)
            commands += std::to_string(index) + "\tc\t" + std::to_string(index % 2 + 1) + "\t0\t" +
                        std::to_string(index % 5 + 1) + "\t30\t0\t0\t0\t0\t0\t0\t0\n";
        for (int pet = 1; pet <= kBenchKinds; ++pet) {
            // The modulo closes the chain into a ring: kind 499 leads to 500 and kind 500 back to
            // 1, so each target is a kind that PetAttr has.
            evolution += "e\tn\tn\t" + std::to_string(pet) + "\t" + std::to_string(pet % kBenchKinds + 1) +
                         "\t1\t0\t0\t0\t0\t0\t10\t5000\t100\n";
            rates += "r\t" + std::to_string(pet) + "\tn\t1\t1.1\t1.1\t1.1\t1.1\t1.1\t1.1\t1.1\t1.1\t1.1\t1.1\n";
        }
        std::filesystem::create_directories(root / "RiriData/ClientSide1");
        GameTreeWriter::WriteFileBytes(root / "RiriData/ClientSide1/PetBotAISkillCmd.KDat",
                                       GameTreeWriter::Utf16TextFromUtf8(commands, true));
        const std::vector<std::pair<std::string, std::string>> written = {
            {"PetAttr", attr}, {"PetHunger", hunger}, {"PetFamiliar", familiar},
            {"PetEvoQuest", quest}, {"PetExp", exp}, {"PetMainType", types},
            {"PetSkill", skills}, {"PetEvolution", evolution}, {"PetEvolution2", rates}};
        for (const auto& [name, text] : written)
            GameTreeWriter::WriteFileBytes(root / "RiriData/Common1/Pet" / (name + ".KDat"),
                                           GameTreeWriter::Utf16TextFromUtf8(text, true));
        // The reference loop walks this list. Each count must equal the number of columns written
        // above, because a row that splits into another number of columns is not counted there.
        files = {{CPetManager::kPetAttrPath, 42},    {CPetManager::kPetHungerPath, 8},
                 {CPetManager::kPetFamiliarPath, 6}, {CPetManager::kPetEvoQuestPath, 9},
                 {CPetManager::kPetExpPath, 3},      {CPetManager::kPetMainTypePath, 3},
                 {CPetManager::kPetSkillPath, 13},   {CPetManager::kAICmdPath, 13},
                 {CPetManager::kPetEvoPath, 14},     {CPetManager::kPetEvoAttrPath, 14}};
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        for (uint16_t id : {1, 2}) {
            auto* skill = new SSkillAttr;  // the manager owns its records
            skill->wSkillID = id;
            skill->byLev = 1;
            // The key holds the skill in the upper bits and the level in the low four: skill 1 at
            // level 1 is 17, skill 2 at level 1 is 33.
            CSkillManager::Instance()->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, skill);
        }
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~PetBenchTree() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// The tree is built on the first call, which both benchmarks make before their timed loop, so
// writing the files is not measured. It is destroyed after main returns.
PetBenchTree& BenchTree() {
    static PetBenchTree tree;
    return tree;
}

// Init runs again and again on the same manager with no Destroy in between, so from the second
// iteration on it starts with a set already loaded.
void BM_PetTablesLoad(benchmark::State& state) {
    BenchTree();
    CPetManager* pets = CPetManager::Instance();
    for (auto _ : state) {
        if (pets->Init() != 0) state.SkipWithError("the tables did not load");
        benchmark::DoNotOptimize(pets->m_vecPetKind.size());
    }
    state.SetItemsProcessed(state.iterations() * kBenchRows);
}
BENCHMARK(BM_PetTablesLoad)->Unit(benchmark::kMillisecond);

// Opens each file anew in every iteration, as a load from disk would, but keeps nothing except the
// count of well-formed rows.
void BM_PetTablesReadAndSplit(benchmark::State& state) {
    PetBenchTree& tree = BenchTree();
    for (auto _ : state) {
        int rows = 0;
        for (const auto& [path, columns] : tree.files) {
            CU16TableReader table(CPetManager::kLineUnits);
            table.Open(path.c_str());
            // One slot more than expected gives Split room for a surplus field. The strings are
            // allocated once per file and reused for all its lines.
            std::vector<KBasicString> cols(size_t(columns) + 1);
            while (table.ReadLine() == 0) rows += table.Split(cols.data(), columns + 1) == columns;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchRows);
}
BENCHMARK(BM_PetTablesReadAndSplit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv, {{"BM_PetTablesLoad", "BM_PetTablesReadAndSplit", 0.25}});
    // A filtered run may never have created the manager, and asking Instance for it would create
    // it just to destroy it. The options it may refer to are still alive here.
    if (CPetManager::Exists()) CPetManager::Instance()->Destroy();
    return rc;
}
