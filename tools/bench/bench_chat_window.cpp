// A frame of the chat window with five full boards whose cached picture is
// valid against a frame that rebuilds it (the window marked dirty before
// each draw), in one run, on the renderer over the null graphics device.
//
// The window is built from a layout with all seventeen children (fold
// button, five boards with their viewer, scroll bar, mark and button, five
// tabs, two input frames, the input line and three buttons); every board is
// shown and holds 60 lines of chat, seven rows in view.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Target: >= 3x (medians of three in one run).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "chat/KChannelBoard.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

constexpr int32_t kChatBenchW = 1024, kChatBenchH = 768, kChatBenchLines = 60;

std::string ChatBenchLayout() {
    std::string out = R"(<Layout><Dialog Class="KOrvanChannelSetDlg" X="0" Y="520" Width="375" Height="160">)";
    out += R"(<Child Kind="KButton" X="4" Y="2" Width="16" Height="16"/>)";
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t h = i == 4 ? 60 : 122;
        out += R"(<Child Kind="KChannelBoard" X="0" Y="19" Width="380" Height=")" + std::to_string(h) + R"(">)";
        out += R"(<Child Kind="KOrvanRichEditor" X="22" Y="2" Width="340" Height=")" + std::to_string(h - 5) +
               R"(" HeightOfRow="16" MaxShowRow="7" MaxLine="200"/>)";
        out += R"(<Child Kind="KScrollBar" X="3" Y="0" Width="15" Height=")" + std::to_string(h - 24) + R"("/>)";
        out += R"(<Child Kind="KWindowBase" X="4" Y="98" Width="12" Height="12"/>)";
        out += R"(<Child Kind="KButton" X="3" Y="98" Width="14" Height="14"/>)";
        out += "</Child>";
        out += R"(<Child Kind="KChannelTab" X=")" + std::to_string(28 + 77 * i) + R"(" Y="1" Width="75" Height="18" Param=")" +
               std::to_string(i) + R"(" Title="Tab" TitleY="2"/>)";
    }
    out += R"(<Child Kind="KWindowBase" X="0" Y="138" Width="375" Height="22"/>)";
    out += R"(<Child Kind="KWindowBase" X="0" Y="138" Width="375" Height="22"/>)";
    out += R"(<Child Kind="KOrvanChannelEdit" X="60" Y="141" Width="293" Height="18" MaxLength="200"/>)";
    out += R"(<Child Kind="KButton" X="4" Y="140" Width="52" Height="18" Title="Chat" TitleY="2"/>)";
    out += R"(<Child Kind="KButton" X="335" Y="138" Width="18" Height="18"/>)";
    out += R"(<Child Kind="KButton" X="355" Y="138" Width="18" Height="18"/>)";
    return out + "</Dialog></Layout>";
}

struct ChatBenchWorld : BenchNullScreen {
    ChatBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        if (!OpenScreen(u"bench_chat_window", kChatBenchW, kChatBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        windows->SetDlgSize(1, &layout);

        TiXmlDocument document;
        const std::string text = ChatBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        chat = static_cast<KOrvanChannelSetDlg*>(windows->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 8, 8, 1, 0, 1));
        if (!chat || !element) return;
        KOrvansWindowManager::s_pChannelSetDlg = chat;
        chat->XMLSetProperties(element);
        chat->InitWindow();
        for (int32_t i = 0; i < 5; ++i) {
            KChannelBoard* board = chat->Board(i);
            if (!board) return;
            board->m_bHidden = 0;
            for (int32_t n = 0; n < kChatBenchLines; ++n)
                board->AddMessage(KBasicString(u"[Hero]: a line of chat that fills most of the row"),
                                  KColor{255, 255, 255, 255});
        }
        ready = chat->HasFullLayout() && chat->Board(0)->m_pViewer->GetLineCount() >= kChatBenchLines;
    }
    ~ChatBenchWorld() {
        KOrvansWindowManager::s_pChannelSetDlg = nullptr;
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        if (rebuild) chat->OnDirtyNotify();
        chat->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KOrvanChannelSetDlg* chat = nullptr;
    bool ready = false;
};

void BM_ChatWindowFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<ChatBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the chat window did not build its boards");
        return;
    }
    world->Frame(rebuild);  // the first frame builds the cache
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ChatWindowFrame, Cached, false);
BENCHMARK_CAPTURE(BM_ChatWindowFrame, Rebuilt, true);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_ChatWindowFrame/Cached", "BM_ChatWindowFrame/Rebuilt", 3.0}});
}
