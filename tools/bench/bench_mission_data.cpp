// The mission files' loads, each beside a reference measured in the same run:
//   - a generated MissionScripts.txt of 5,000 sections (four instructions
//     each) compiled into command lists (CMissionManager::LoadMissionScript)
//     against only reading its lines and splitting them at "=" with the table
//     reader (target: at least 0.25x);
//   - a generated MissionMsg.xml of 5,000 quests read and checked
//     (CMissionMsgManager::LoadQuestMsgText) against only its TinyXML parse
//     (target: at least 0.5x).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <tinyxml.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "base/StringInfoManager.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/QuestMsgManager.h"

namespace {

// Used for the sections, the quests and the item counts, so the rates of all four benchmarks are
// per mission.
constexpr int kBenchMissions = 5000;

// Builds three header lines and five lines for each mission, 25,003 in all. Mission 1 becomes
// [Q102] with IF=LEVEL,2, IF=HASITEM,101,1, GIVE=101,2 and TALK=1; the last section is [Q500002].
// The remainders keep the levels in 1 to 90 and the items in 100 to 149, while the section numbers
// never repeat.
std::string MissionBenchScripts() {
    std::string s = "[SYSTEM]\nEXPORTVERSION=1\nCHECKMISSIONFLOW=TRUE\n";
    for (int id = 1; id <= kBenchMissions; ++id) {
        s += "[Q" + std::to_string(id * 100 + 2) + "]\n";
        s += "IF=LEVEL," + std::to_string(1 + id % 90) + "\n";
        s += "IF=HASITEM," + std::to_string(100 + id % 50) + ",1\n";
        s += "GIVE=" + std::to_string(100 + id % 50) + "," + std::to_string(1 + id % 9) + "\n";
        s += "TALK=" + std::to_string(id) + "\n";
    }
    return s;
}

// Builds one quest element on one line for each id. Quest 1 gets level 2, an enabled timer, 2
// kills of 11, 3 of item 101 and 100 experience; even ids have the timer disabled. Every text is
// the key Q1, which has to be present in the string files that MissionBenchTree writes.
std::string MissionBenchXml() {
    std::string s = "<?xml version=\"1.0\"?>\n<MissionXML><ExportVersion>1</ExportVersion>\n";
    for (int id = 1; id <= kBenchMissions; ++id) {
        const std::string n = std::to_string(id);
        s += "<quest msg=\"Q1\" id=\"" + n + "\" level=\"" + std::to_string(1 + id % 90) + "\">";
        s += "<timer enable=\"" + std::to_string(id % 2) + "\" max_minute=\"30\"/>";
        s += "<class type=\"1\">Q1</class><expression>Q1</expression><objective>Q1</objective>";
        s += "<request_kill count=\"" + std::to_string(1 + id % 20) + "\">" + std::to_string(10 + id % 7) + "</request_kill>";
        s += "<request_item count=\"3\">" + std::to_string(100 + id % 50) + "</request_item>";
        s += "<request_gold count=\"500\" GoldType=\"0\"/>";
        s += "<reward_exp>" + std::to_string(100 * id) + "</reward_exp>";
        s += "<reward_item count=\"1\">" + std::to_string(100 + id % 50) + "</reward_item></quest>\n";
    }
    return s + "</MissionXML>\n";
}

// Writes a small game tree to the temporary folder and loads the tables the timed loads depend on.
// The order matters: the files must exist and the region and language must be set before the
// managers read them.
struct MissionBenchTree {
    std::filesystem::path root;
    std::string xml;
    MissionBenchTree() {
        // The process id in the name keeps two runs at the same time from writing into, or
        // removing, each other's tree.
        root = std::filesystem::temp_directory_path() / ("korvans_bench_mission_" + std::to_string(::getpid()));
        // The game folder is root/Game while the data goes to root/RiriData beside it, because the
        // engine's paths start with "..\RiriData" and climb one folder up.
        Platform::SetGameFolder(root / "Game");
        std::filesystem::create_directories(root / "Game");
        // Takes UTF-8 text and stores it as UTF-16. The parent folders are made first, so a new
        // file in a deeper folder needs no other preparation.
        auto write = [&](const std::string& relative, const std::string& text) {
            std::filesystem::create_directories((root / relative).parent_path());
            GameTreeWriter::WriteFileBytes(root / relative, GameTreeWriter::Utf16TextFromUtf8(text, true));
        };
        // Lists each keyword the generated scripts use. For LEVEL, HASITEM, TALK and GIVE the
        // second number equals the arguments the scripts give them, such as 2 for HASITEM,101,1. A
        // new command in MissionBenchScripts needs an entry here as well.
        write("RiriData/Common1/MissionCmd.dat",
              "[KEYWORD_IF]\nIF=1,0\n[KEYWORD_CHECK]\nLEVEL=105,1\nHASITEM=110,2\n[KEYWORD_DO]\nTALK=200,1\n"
              "GIVE=206,2\n");
        write("RiriData/Common2/Mission/MissionScripts.txt", MissionBenchScripts());
        write("RiriData/ClientSide2/StringInfo.KDat", "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n");
        write("RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat", "#id\ttext\n1\tHello\n");
        write("RiriData/ClientSide1/BRXStringInfo.KDat", "1\t1\tnote\n");
        write("RiriData/ClientSide1/ScriptStringInfo.KDat", "1\tGo\n");
        write("RiriData/ClientSide1/OtherLang/ScriptStringInfo.tran", "1\tG1\tG2\tG3\tG4\tG5\tG6\tG7\tG8\n");
        // Ties the key Q1 to number 100, which is the id of the "A mission" row in the next file.
        write("RiriData/ClientSide2/Mission/MissionStringInfo.dat", "Q1\t100\n");
        write("RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/MissionStringTrans_R0_L0.dat",
              "100\tA mission\t1\t2\t3\n");
        write("RiriData/ClientSide2/UIStringInfo.KDat", "0\tx\n");
        write("RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/UIStringInfo_R0_L0.KDat", "0\tZero\n");
        // The XML stays in memory as UTF-8, so neither message benchmark reads a file while it is
        // timed.
        xml = MissionBenchXml();
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        // Region 0 and language 0 match the R0 and L0 in the file names above; changing one side
        // alone would part the settings from the files.
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nNowLanguage = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        CStringInfoManager::Instance()->Init();
        // The command table is loaded once, here. The script benchmark clears and reloads only the
        // scripts, so this load is not part of its time.
        CMissionManager::Instance()->LoadMissionCmd();
        // The generated files carry export version 1.
        CQuestMsgManager::Instance()->ParseQuestMsg("<Quest><ExportVersion>1</ExportVersion></Quest>");
    }
    ~MissionBenchTree() {
        std::error_code ec;
        // The error code overload reports a failed removal through ec instead of throwing, as an
        // exception leaving a destructor would end the program.
        std::filesystem::remove_all(root, ec);
    }
};

MissionBenchTree& BenchTree() {
    // Built on the first call, which each benchmark makes before its loop, so writing the tree is
    // not timed. Being a static object, it removes its folder at normal exit.
    static MissionBenchTree tree;
    return tree;
}

void BM_MissionScriptLoad(benchmark::State& state) {
    BenchTree();
    CMissionManager* missions = CMissionManager::Instance();
    for (auto _ : state) {
        // The load fills empty tables, as at the start; emptying them again
        // is not the load's work.
        state.PauseTiming();
        missions->ClearMissionScript();
        state.ResumeTiming();
        // Zero means success; anything else marks the run as failed, so that no figure is given
        // for a load that did not work.
        if (missions->LoadMissionScript() != 0) state.SkipWithError("the scripts did not load");
        benchmark::DoNotOptimize(missions->GetQuestScriptCount());
    }
    state.SetItemsProcessed(state.iterations() * kBenchMissions);
}
BENCHMARK(BM_MissionScriptLoad)->Unit(benchmark::kMillisecond);

void BM_MissionScriptReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        // A new reader opens the file in every iteration, so the reference pays for reading the
        // file just as the load does.
        CU16TableReader table;
        table.Open(u"..\\RiriData\\Common2\\Mission\\MissionScripts.txt");
        KBasicString parts[2];
        // Holds the sum of what Split returns, not a count of lines. With room for two parts,
        // "IF=LEVEL,2" divides at its "=" into "IF" and "LEVEL,2"; the commas are left alone.
        int lines = 0;
        while (table.ReadLine(false) == 0) lines += table.Split(parts, 2, u'=');
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kBenchMissions);
}
BENCHMARK(BM_MissionScriptReadAndSplit)->Unit(benchmark::kMillisecond);

void BM_MissionMsgLoad(benchmark::State& state) {
    MissionBenchTree& tree = BenchTree();
    CMissionMsgManager* messages = CMissionMsgManager::Instance();
    for (auto _ : state) {
        // Empties the table so that each load starts from the same state. Unlike in the script
        // benchmark, the clearing is inside the timed part.
        messages->ClearMsgTable();
        if (messages->LoadQuestMsgText(tree.xml.data(), tree.xml.size()) != 0)
            state.SkipWithError("the messages did not load");
        benchmark::DoNotOptimize(messages->GetQuestCount());
    }
    state.SetItemsProcessed(state.iterations() * kBenchMissions);
}
BENCHMARK(BM_MissionMsgLoad)->Unit(benchmark::kMillisecond);

void BM_MissionMsgTinyXmlParse(benchmark::State& state) {
    MissionBenchTree& tree = BenchTree();
    for (auto _ : state) {
        // The document is local to the iteration, so building the node tree and freeing it are
        // both timed. Parse reads up to the terminating zero, hence c_str() without a length.
        TiXmlDocument doc;
        doc.Parse(tree.xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.SetItemsProcessed(state.iterations() * kBenchMissions);
}
BENCHMARK(BM_MissionMsgTinyXmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

// Seven repetitions: a table load swings with the machine from one
// repetition to the next more than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    // Each row names the measured benchmark, its reference and the lowest accepted ratio. At 0.25
    // a load may take four times as long as its reference: 40 ms against 10 ms just passes.
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_MissionScriptLoad", "BM_MissionScriptReadAndSplit", 0.25},
                                       {"BM_MissionMsgLoad", "BM_MissionMsgTinyXmlParse", 0.5},
                                   },
                                   kTableLoadRepetitions);
    // Destroyed before main returns, and so before the static tree goes. Exists() is asked first,
    // since a run filtered to other benchmarks never reaches the Instance() call in
    // BM_MissionMsgLoad.
    if (CMissionMsgManager::Exists()) CMissionMsgManager::Instance()->Destroy();
    return rc;
}
