// A game message by string id against the formatting of its text alone.
//
// ShowGameMessage of a table text with two arguments ("%s gained %d
// experience points", message type 0, channel 0): the entry lookup, the
// checked formatting into the 1024-unit buffer, the region-6 turn, the
// chat's preparation and the line handed to the chat window (a
// KOrvanChannelSetDlg with its kept lines and shown static texts). The
// reference is WideSnprintf of the same text with the same arguments into a
// buffer of the same size.
//
// Target: >= 0.2x (medians of three in one run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchRatio.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr const char16_t* kMessageFormat = u"%s gained %d experience points";

struct GameMessageBenchWorld {
    GameMessageBenchWorld() {
        root = std::filesystem::temp_directory_path() / ("korvans_bench_messages_" + std::to_string(getpid()));
        using GameTreeWriter::Utf16TextFromUtf8;
        using GameTreeWriter::WriteFileBytes;
        const std::filesystem::path riri = root / "RiriData";
        WriteFileBytes(riri / "ClientSide2/StringInfo.KDat", Utf16TextFromUtf8("100\tx\t0\t0\n"));
        WriteFileBytes(riri / "ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat",
                       Utf16TextFromUtf8("100\t%s gained %d experience points\n"));
        WriteFileBytes(riri / "ClientSide1/BRXStringInfo.KDat", Utf16TextFromUtf8("1\t100\tx\n"));
        WriteFileBytes(riri / "ClientSide1/ScriptStringInfo.KDat", Utf16TextFromUtf8("1\tx\n"));
        WriteFileBytes(riri / "ClientSide2/MultiLangData_ClientSide/R0/L0/MissionStringTrans_R0_L0.dat",
                       Utf16TextFromUtf8("1\tx\t0\t0\t0\n"));
        WriteFileBytes(riri / "ClientSide2/Mission/MissionStringInfo.dat", Utf16TextFromUtf8("K\t1\n"));
        std::filesystem::create_directories(root / "Game");
        previousFolder = Platform::GetGameFolder();
        Platform::SetGameFolder(root / "Game");
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nNowLanguage = 0;
        strings = CStringInfoManager::Instance();
        ok = strings->Init() == 0;

        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* toolkit = KWindowManager::Instance();
        toolkit->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        toolkit->SetDlgSize(1, &layout);
        chat = static_cast<KOrvanChannelSetDlg*>(
            toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 520, 360, 160, 1, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = chat;
        ok = ok && chat;
    }
    ~GameMessageBenchWorld() {
        KOrvansWindowManager::s_pChannelSetDlg = nullptr;
        KWindowManager::Destroy();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
        CStringInfoManager::Instance()->Destroy();
        Platform::SetGameFolder(previousFolder);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path root;
    std::filesystem::path previousFolder;
    CStringInfoManager* strings = nullptr;
    KOrvanChannelSetDlg* chat = nullptr;
    bool ok = false;
};

void Game_ShowGameMessage(benchmark::State& state) {
    GameMessageBenchWorld world;
    if (!world.ok) {
        state.SkipWithError("the string table or the chat window did not load");
        return;
    }
    int i = 0;
    for (auto _ : state) world.strings->ShowGameMessage(100, u"Adventurer", i++);
    benchmark::DoNotOptimize(world.chat->LineCount());
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void Reference_WideSnprintf(benchmark::State& state) {
    char16_t buffer[CStringInfoManager::kMessageBufferSize];
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(WideSnprintf(buffer, 1024, kMessageFormat, u"Adventurer", i++));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(Game_ShowGameMessage);
BENCHMARK(Reference_WideSnprintf);

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Game_ShowGameMessage", "Reference_WideSnprintf", 0.2}});
}
