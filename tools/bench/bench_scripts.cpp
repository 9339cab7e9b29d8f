// The script runtime's hot paths, each beside a reference measured in the
// same run:
//   - CScriptManager::LoadScript on a generated 20,000-line script list
//     against only reading and splitting the same lines with the table
//     reader (target: at least 0.3x);
//   - ticking 200 script controllers of a timer-and-turn script, once each
//     per iteration (ticks per second reported), against 200 plain
//     countdowns behind a virtual call (reported).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptController.h"
#include "script/ScriptManager.h"

namespace {

constexpr int kBenchScriptLines = 20000;
constexpr int kBenchControllers = 200;
constexpr const char16_t* kBenchListPath = u"..\\RiriData\\ClientSide1\\ScriptList.sav";

// Scripts of ten lines each: BEGIN_SCRIPT, eight commands, END_SCRIPT.
std::string ScriptListText() {
    static const char* const kCommands[] = {
        "Timer 1.5",
        "MoveTo 2 0 40 0",
        "WaitEvent 0",
        "TurnTo 0 10 20 0 1 0",
        "PlayMotion 4 True 0.200000",
        "Camera 0 1 0 -300 200 0 0 40",
        "Board 0 1 1 0 0 SYS.007 1 4 3 1 0.1 0.1 0.05 0.05 0.5 0.2 2 0.5 3 0.5",
        "JumpToScript 0 30 0 0 NEXT 0 0",
    };
    std::string text;
    for (int s = 0; s < kBenchScriptLines / 10; ++s) {
        text += "BEGIN_SCRIPT SCRIPT_" + std::to_string(s) + "\n";
        for (const char* c : kCommands) text += std::string(c) + "\n";
        text += "END_SCRIPT\n";
    }
    return text;
}

struct ScriptBenchTree {
    std::filesystem::path root;
    ScriptBenchTree() {
        root = std::filesystem::temp_directory_path() / ("korvans_bench_scripts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        Platform::SetGameFolder(root / "Game");
        GameTreeWriter::WriteFileBytes(root / "RiriData/ClientSide1/ScriptList.sav",
                                       GameTreeWriter::Utf16TextFromUtf8(ScriptListText(), true));
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        CScriptManager::Instance()->Init();
        KOrvansScriptManager::Init();
    }
    ~ScriptBenchTree() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

ScriptBenchTree& BenchTree() {
    static ScriptBenchTree tree;
    return tree;
}

void BM_LoadScriptList(benchmark::State& state) {
    BenchTree();
    CScriptManager* scripts = CScriptManager::Instance();
    for (auto _ : state) {
        if (scripts->LoadScript(KBasicString(kBenchListPath)) != 0) state.SkipWithError("the list did not load");
        benchmark::DoNotOptimize(scripts->GetScriptCount());
        state.PauseTiming();
        scripts->ClearScriptList(1);
        KObject::RoutineWork(11.0);  // the registry frees the destroyed commands
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBenchScriptLines);
}
BENCHMARK(BM_LoadScriptList)->Unit(benchmark::kMillisecond);

void BM_ScriptListReadAndSplit(benchmark::State& state) {
    BenchTree();
    for (auto _ : state) {
        CU16TableReader file(512);
        file.Open(kBenchListPath);
        KBasicString tokens[kScriptMaxTokens];
        int lines = 0;
        while (file.ReadLine(false) == 0) lines += file.Split(tokens, kScriptMaxTokens, u' ') > 0;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kBenchScriptLines);
}
BENCHMARK(BM_ScriptListReadAndSplit)->Unit(benchmark::kMillisecond);

// A script that waits on a timer and restarts: every tick runs the timer,
// and every second tick the restart re-arms the list.
struct ControllerBench {
    std::vector<KScriptController*> controllers;
    ControllerBench() {
        BenchTree();
        CScriptManager* scripts = CScriptManager::Instance();
        const std::string text = "BEGIN_SCRIPT LOOP\nTimer 0.01\nHideAllPlayer False\nTimer 0.01\nRestartScript\nEND_SCRIPT\n";
        GameTreeWriter::WriteFileBytes(BenchTree().root / "RiriData/ClientSide1/Loop.Scp",
                                       GameTreeWriter::Utf16TextFromUtf8(text, true));
        scripts->LoadScript(KBasicString(u"..\\RiriData\\ClientSide1\\Loop.Scp"));
        for (int i = 0; i < kBenchControllers; ++i)
            controllers.push_back(scripts->CreateScriptController(KBasicString(u"LOOP")));
    }
};

void BM_TickControllers(benchmark::State& state) {
    static ControllerBench bench;
    for (auto _ : state) {
        for (KScriptController* c : bench.controllers) benchmark::DoNotOptimize(c->Tick(0.016, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kBenchControllers);
}
BENCHMARK(BM_TickControllers);

struct PlainCountdownBase {
    virtual ~PlainCountdownBase() = default;
    virtual int Step(double dt) = 0;
};
struct PlainCountdown : PlainCountdownBase {
    float remain = 0.01f;
    int Step(double dt) override {
        remain -= float(dt);
        if (remain > 0.0f) return 1;
        remain = 0.01f;
        return 0;
    }
};

void BM_PlainCountdowns(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainCountdownBase>> items;
    for (int i = 0; i < kBenchControllers; ++i) items.push_back(std::make_unique<PlainCountdown>());
    for (auto _ : state) {
        for (auto& item : items) benchmark::DoNotOptimize(item->Step(0.016));
    }
    state.SetItemsProcessed(state.iterations() * kBenchControllers);
}
BENCHMARK(BM_PlainCountdowns);

}  // namespace

// Seven repetitions: a table load swings with the machine from one
// repetition to the next more than most figures do.
constexpr int kTableLoadRepetitions = 7;

int main(int argc, char** argv) {
    KObject::SystemStaticInit();
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_LoadScriptList", "BM_ScriptListReadAndSplit", 0.3},
                                       {"BM_TickControllers", "BM_PlainCountdowns", 0.0},
                                   },
                                   kTableLoadRepetitions);
    if (CScriptManager::Exists()) CScriptManager::Instance()->Destroy();
    return rc;
}
