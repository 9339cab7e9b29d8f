// The character-data tables' hot paths, each beside a reference measured in
// the same run:
//   - CPlayerAttrManager::GetEvent2State over every event and every state id
//     of a 200-state table, for a player standing in a fight (two state
//     categories apply), against the same question answered by a flat array
//     of the answers through a call of the same shape (target: at least
//     0.5x);
//   - loading the nine title tables (CEntitleManager::Init, 2,000 rows each)
//     against only reading and splitting the same lines (reported).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "character/BoundingBoxManager.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheOther.h"
#include "character/PlayerAttrManager.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"

namespace {

// Generated tables are written to a temporary folder and loaded by the engine's own managers, so
// the timings need no installed game data. The first benchmark that asks for the tree builds it,
// which also sets the process-wide game folder, configuration and function options that the
// managers' loading runs under. The flat-array reference needs no files, because it works out its
// answers from the same rule that filled the state tables. The entry point starts the object
// system before any benchmark and destroys the managers that exist afterwards.
constexpr int kBenchStates = 200;
constexpr int kBenchTitleRows = 2000;
// The position in this list is the category number given to BenchAllowed: HumanState is 0 and
// FightState is 2, the pair the flat reference combines.
const char* const kBenchStateFiles[10] = {"HumanState", "GhostState",   "FightState",  "RideState",         "TurnState",
                                          "GuiseState", "DefenceState", "DragonState", "FestivalSuitState", "RideDragonState"};
const char* const kBenchTitleFiles[9] = {"TheBoss", "TheBase", "TheItem", "TheExplore", "TheRank",
                                         "TheLife", "TheActivity", "TheMission", "TheMonsterBook"};

// Whether state s allows event e in category c (the generated tables).
bool BenchAllowed(int c, int s, int e) { return (s * 7 + e * 3 + c) % 5 != 0; }

// Row 7 shows the derived columns: 7 / 3 = 2, 7 % 3 = 1, 500 + 7 = 507 and 1 * 10 + 1 = 11.
std::string TitleRowText(int type, int row) {
    std::string s = std::to_string(type) + "\tt\t" + std::to_string(row) + "\t0\t0\t" + std::to_string(row / 3) + "\t1\t" +
                    std::to_string(row % 3) + "\t2\t" + std::to_string(500 + row) + "\t" + std::to_string(row % 3 * 10 + 1) +
                    "\t0\t0\tPIC\t0\t255,245,0\t1\t0";
    // The text above fills columns 0 to 17; these 27 bring the row to 45, the count the
    // read-and-split benchmark looks for.
    for (int c = 18; c < 45; ++c) s += "\t1";
    return s + "\n";
}

// It has static storage because the function manager is handed its address and keeps it after the
// tree's constructor ends.
CFunctionOption s_BenchOptions{};

struct CharacterBenchTree {
    std::filesystem::path root;
    CharacterBenchTree() {
        // The process id keeps two runs at the same time from writing to, or deleting, each
        // other's folder.
        root = std::filesystem::temp_directory_path() / ("korvans_bench_character_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        // The game folder is one level below the root while the tables lie beside it, which is why
        // the reading benchmark's path starts by stepping up.
        Platform::SetGameFolder(root / "Game");
        auto write = [this](const std::string& rel, const std::string& text) {
            std::filesystem::create_directories((root / rel).parent_path());
            GameTreeWriter::WriteFileBytes(root / rel, GameTreeWriter::Utf16TextFromUtf8(text, true));
        };
        for (int c = 0; c < 10; ++c) {
            std::string table = "# generated\n";
            for (int s = 0; s < kBenchStates; ++s) {
                table += std::to_string(s) + "\tstate";
                // Each row is an id, a name and 31 flags. For category 0, state 1, event 1 the sum
                // is 7 + 3 + 0 = 10, a multiple of 5, so the flag is 0.
                for (int e = 0; e < 31; ++e) table += BenchAllowed(c, s, e) ? "\t1" : "\t0";
                table += "\n";
            }
            write(std::string("RiriData/Common1/StateEvent/") + kBenchStateFiles[c] + ".KDat", table);
        }
        write("RiriData/Common1/BoundingBox.KDat", "1\tb\t0\t1\t2\t3\t4\n");
        std::string attr = "0\trace\t1\tA\tB\t0\t0\t0\t0\t0\t0\t0\t0\tI\tJ\t1\t1";
        // The 17 columns above plus these 26 make a row of 43.
        for (int k = 0; k < 26; ++k) attr += "\t1;1,2";
        write("RiriData/ClientSide1/PlayerAttr.KDat", attr + "\n");
        // This runs parallel to kBenchTitleFiles, so a change in the order of one needs the same
        // change in the other; TheItem, at index 2, gets type 11.
        static const int typeOf[9] = {0, 3, 11, 10, 9, 6, 13, 12, 16};
        for (int i = 0; i < 9; ++i) {
            std::string table = "# generated\n";
            // Row numbers start again at 0 in each file, so the type column is what tells equal
            // row numbers apart.
            for (int r = 0; r < kBenchTitleRows; ++r) table += TitleRowText(typeOf[i], r);
            write(std::string("RiriData/Common1/Entitle/Entitle_") + kBenchTitleFiles[i] + ".KDat", table);
        }
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        s_BenchOptions.SetValue(FO_ENABLEENTITLE, 1);
        s_BenchOptions.SetValue(FO_ENABLENEWENTITLE, 1);
        CSysFunctionManager::Instance()->m_pFunctionOption = &s_BenchOptions;
    }
    ~CharacterBenchTree() {
        // The error-code overload reports a failed removal without throwing, which matters in a
        // destructor that runs at program exit.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// The static is built on the first call only, so each benchmark can ask for the tree without
// knowing which one runs first.
CharacterBenchTree& BenchTree() {
    static CharacterBenchTree tree;
    return tree;
}

void BM_GetEvent2State(benchmark::State& state) {
    BenchTree();
    CPlayerAttrManager* attr = CPlayerAttrManager::Instance();
    // The bounding boxes load first, and if they fail the attribute tables are not tried.
    if (CBoundingBoxManager::Instance()->Init() != 0 || attr->Init() != 0) {
        state.SkipWithError("the tables did not load");
        return;
    }
    KPlayerBase player;
    // The fight flag brings the second category into the answer; without it the reference, which
    // combines two, would be answering a different question.
    player.m_bFightState = 1;
    for (auto _ : state) {
        int allowed = 0;
        for (int s = 0; s < kBenchStates; ++s) {
            player.m_nPlayerStateId = s;
            // One pass asks 200 * 31 = 6,200 questions, the same number the item count uses.
            for (int e = 0; e < 31; ++e) allowed += attr->GetEvent2State(&player, e);
        }
        benchmark::DoNotOptimize(allowed);
    }
    state.SetItemsProcessed(state.iterations() * kBenchStates * 31);
}
BENCHMARK(BM_GetEvent2State);

// The reference: the same question through a call of the same shape,
// answered by a flat array of the answers by state and event.
struct SFlatEventTable {
    std::vector<uint8_t> answers;
};

// Keeping the function out of line makes the reference pay for a real call. The range checks come
// before the index, so a null player or an id outside the table answers 0.
__attribute__((noinline)) int FlatEvent2State(const SFlatEventTable& table, const KPlayerBase* player, int32_t event) {
    if (!player || player->m_nPlayerStateId < 0 || player->m_nPlayerStateId >= kBenchStates || event < 0 || event >= 31)
        return 0;
    // Answers lie state by state, 31 to a state: state 2, event 5 is at 2 * 31 + 5 = 67.
    return table.answers[size_t(player->m_nPlayerStateId) * 31 + size_t(event)];
}

void BM_FlatEventArray(benchmark::State& state) {
    SFlatEventTable table;
    table.answers.resize(size_t(kBenchStates) * 31);
    // Both categories must allow the event. State 0, event 1 gives 3 in category 0, which allows
    // it, but 5 in category 2, which does not, so the answer is 0.
    for (int s = 0; s < kBenchStates; ++s)
        for (int e = 0; e < 31; ++e) table.answers[size_t(s) * 31 + size_t(e)] = BenchAllowed(0, s, e) && BenchAllowed(2, s, e);
    KPlayerBase player;
    player.m_bFightState = 1;
    for (auto _ : state) {
        int allowed = 0;
        for (int s = 0; s < kBenchStates; ++s) {
            player.m_nPlayerStateId = s;
            for (int e = 0; e < 31; ++e) allowed += FlatEvent2State(table, &player, e);
        }
        benchmark::DoNotOptimize(allowed);
    }
    state.SetItemsProcessed(state.iterations() * kBenchStates * 31);
}
BENCHMARK(BM_FlatEventArray);

void BM_TitleTablesLoad(benchmark::State& state) {
    BenchTree();
    CEntitleManager* titles = CEntitleManager::Instance();
    for (auto _ : state) {
        // Init runs again in every pass, so the figure covers the whole load of all nine files.
        if (titles->Init() != 0) state.SkipWithError("the titles did not load");
        benchmark::DoNotOptimize(titles->GetTheOtherManager(1));
    }
    state.SetItemsProcessed(state.iterations() * kBenchTitleRows * 9);
}
BENCHMARK(BM_TitleTablesLoad)->Unit(benchmark::kMillisecond);

void BM_TitleTablesReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        int rows = 0;
        for (const char* name : kBenchTitleFiles) {
            KBasicString path;
            // The table names are plain ASCII, so widening them one character at a time gives the
            // right UTF-16 text.
            path.sprintf(u"..\\RiriData\\Common1\\Entitle\\Entitle_%s.KDat", KBasicString(std::u16string(name, name + std::char_traits<char>::length(name))));
            CU16TableReader table(1024);
            table.Open(path.c_str());
            KBasicString cols[45];
            while (table.ReadLine() == 0) rows += table.Split(cols, 45) == 45;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kBenchTitleRows * 9);
}
BENCHMARK(BM_TitleTablesReadAndSplit)->Unit(benchmark::kMillisecond);

}  // namespace

// Seven repetitions: the event check (a few nanoseconds a call) and the
// title load swing with the machine from one repetition to the next more
// than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    // This must come before the benchmarks run, since they create engine objects such as the
    // player.
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_GetEvent2State", "BM_FlatEventArray", 0.5},
                                       {"BM_TitleTablesLoad", "BM_TitleTablesReadAndSplit", 0.0},
                                   },
                                   kTableLoadRepetitions);
    // A name filter on the command line can leave a manager unused, so each is destroyed only if
    // it exists; the result is held in rc until that is done.
    if (CEntitleManager::Exists()) CEntitleManager::Instance()->Destroy();
    if (CPlayerAttrManager::Exists()) CPlayerAttrManager::Instance()->Destroy();
    if (CBoundingBoxManager::Exists()) CBoundingBoxManager::Instance()->Destroy();
    return rc;
}
