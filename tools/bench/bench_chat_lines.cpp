// The game rich editor laying out chat lines, the figure beside its
// reference in the same run:
//
// - 1,000 chat lines with name, link-string and item links and colour codes
//   (each split for an item link, its codes parsed by the chat manager, its
//   rows cut into pieces and link records) added to a KOrvanRichEditor
//   against the same 1,000 lines as plain text of the same shown length.
//   Target: at least 0.5 (the codes may at most double the work).
//
// Widths come from the test support's recording renderer: every character
// is 7 pixels wide, so the figures measure the editor's own work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "chat/ChatManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KWindowManager.h"

namespace {

bool ChatLinesLookUp(uint32_t, SItemLinkInfo& out) {
    out.m_strName = KBasicString(u"Iron Sword");
    return true;
}

struct ChatLinesWorld {
    ChatLinesWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager::Instance()->Init();
        renderer.m_fCharWidth = 7.0f;
        SItemLinkHooks hooks;
        hooks.LookUpItem = &ChatLinesLookUp;
        CChatManager::SetItemLinkHooks(hooks);
        for (int i = 0; i < 1000; ++i) {
            const std::u16string n = std::u16string(1, char16_t(u'A' + i % 26));
            const std::u16string coded = u"\\NPlayer" + n + u"\\ says: meet at the \\L" + n.substr(0, 0) + u"12SNorth Gate\\ " +
                                         u"\\cR255G128B000\\at dusk\\/c\\ and bring \\I7001C3\\ for the \\CR000G255B000\\" +
                                         u"\\NGuide\\\\/C\\ please, line " + std::u16string(1, char16_t(u'0' + i % 10));
            coded16.push_back(KBasicString(std::u16string_view(coded)));
            KBasicString shown = coded16.back();
            CChatManager::Instance()->ReplaceHyperLinkString(shown, 1);
            plain16.push_back(shown);
        }
    }
    EngineTestRenderer renderer;
    std::vector<KBasicString> coded16;
    std::vector<KBasicString> plain16;
};

ChatLinesWorld& ChatLines() {
    static ChatLinesWorld world;
    return world;
}

KOrvanRichEditor* MakeChatBoard() {
    auto* editor = static_cast<KOrvanRichEditor*>(KObject::CreateObject(u"KOrvanRichEditor"));
    editor->m_nWidth = 280;
    editor->m_nHeight = 120;
    editor->m_wMaxLine = 8000;
    editor->m_byShowRows = 10;
    return editor;
}

void RunChatLines(benchmark::State& state, const std::vector<KBasicString>& lines) {
    KOrvanRichEditor* editor = MakeChatBoard();
    const KColor white{255, 255, 255, 255};
    for (auto _ : state) {
        editor->ClearData(1);
        for (const KBasicString& line : lines) editor->AddParagraph(line, white, 0, 0);
        benchmark::DoNotOptimize(editor->GetLineCount());
    }
    int64_t shown = 0;
    for (int32_t i = 0; i < editor->GetLineCount(); ++i) shown += editor->m_vecLines[i]->m_strText.Length();
    state.counters["rows"] = double(editor->GetLineCount());
    state.counters["shown_characters"] = double(shown);
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
    state.SetLabel("items = chat lines");
    editor->Destroy();
    KObject::RoutineWork(11.0);
}

void BM_ChatBoardLinesWithCodes(benchmark::State& state) { RunChatLines(state, ChatLines().coded16); }
BENCHMARK(BM_ChatBoardLinesWithCodes)->Unit(benchmark::kMillisecond);

void BM_ChatBoardLinesPlain(benchmark::State& state) { RunChatLines(state, ChatLines().plain16); }
BENCHMARK(BM_ChatBoardLinesPlain)->Unit(benchmark::kMillisecond);

}  // namespace

// Nine interleaved repetitions: a pass takes a few milliseconds, so a burst
// of load on a shared machine lands on whole repetitions (a spread of 30-40 %
// in a run at a load of 24-69, against 2-4 % at a steady load), and the
// median of five fell below the target by chance.
constexpr int kChatLinesRepetitions = 9;

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_ChatBoardLinesWithCodes", "BM_ChatBoardLinesPlain", 0.5}},
                           kChatLinesRepetitions);
}
