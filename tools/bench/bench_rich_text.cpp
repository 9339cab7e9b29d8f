// The rich text input and the rich text editor, each figure beside a
// reference in the same run:
//
// - 256 ideographs typed key by key into KRichEditorInput (every key
//   recomputes all rows, measuring the growing row text) against the same
//   256 inserted by one SetDefaultContent (one row computation);
// - AddParagraph into a rich text editor that already holds its maximum of
//   100 lines (the oldest paragraph is dropped each time) against laying
//   the same paragraph out into an empty editor.
//
// Widths come from the test support's recording renderer: every character
// is 14 pixels wide, so the figures measure the widgets' own work.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KRichEditor.h"
#include "ui/KRichEditorInput.h"
#include "ui/KWindowManager.h"

namespace {

struct RichTextBenchWorld {
    RichTextBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager::Instance()->Init();
        renderer.m_fCharWidth = 14.0f;
    }
    EngineTestRenderer renderer;
};

RichTextBenchWorld& RichTextWorld() {
    static RichTextBenchWorld world;
    return world;
}

const std::u16string& RichTextIdeographs() {
    static const std::u16string text = [] {
        std::u16string t;
        for (int i = 0; i < 256; ++i) t += char16_t(0x4E00 + i);
        return t;
    }();
    return text;
}

KRichEditorInput* MakeRichInput() {
    auto* input = static_cast<KRichEditorInput*>(KObject::CreateObject(u"KRichEditorInput"));
    input->InitWindow();
    input->m_nMaxWord = 1024;  // 256 ideographs count 512
    input->m_nMaxShowRow = 8;
    return input;
}

void BM_RichInputTypedKeyByKey(benchmark::State& state) {
    RichTextWorld();
    KRichEditorInput* input = MakeRichInput();
    const std::u16string& text = RichTextIdeographs();
    for (auto _ : state) {
        input->ClearContent();
        for (char16_t c : text) {
            const char16_t key[2] = {c, 0};
            input->OnChar(key);
        }
        benchmark::DoNotOptimize(input->GetCharCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = 256-character texts");
    input->Destroy();
}
BENCHMARK(BM_RichInputTypedKeyByKey)->Unit(benchmark::kMillisecond);

void BM_RichInputDefaultContent(benchmark::State& state) {
    RichTextWorld();
    KRichEditorInput* input = MakeRichInput();
    const KBasicString text(RichTextIdeographs().c_str());
    for (auto _ : state) {
        input->ClearContent();
        input->SetDefaultContent(text);
        benchmark::DoNotOptimize(input->GetCharCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = 256-character texts");
    input->Destroy();
}
BENCHMARK(BM_RichInputDefaultContent)->Unit(benchmark::kMicrosecond);

// A chat-sized paragraph: 60 characters, three lines of a 280-px editor.
const KBasicString& RichTextParagraph() {
    static const KBasicString text(u"Meet at the north gate at dusk, bring 12,500 gold and potions");
    return text;
}

KRichEditor* MakeRichEditor() {
    auto* editor = static_cast<KRichEditor*>(KObject::CreateObject(u"KRichEditor"));
    editor->m_nWidth = 280;
    editor->m_nHeight = 120;
    editor->m_wMaxLine = 100;
    editor->m_byShowRows = 10;
    return editor;
}

void BM_RichEditorAddParagraphAtMaxLine(benchmark::State& state) {
    RichTextWorld();
    KRichEditor* editor = MakeRichEditor();
    const KColor white{255, 255, 255, 255};
    while (editor->GetLineCount() < 99) editor->AddParagraph(RichTextParagraph(), white, 0, 0);
    for (auto _ : state) editor->AddParagraph(RichTextParagraph(), white, 0, 0);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = paragraphs");
    editor->Destroy();
}
BENCHMARK(BM_RichEditorAddParagraphAtMaxLine)->Unit(benchmark::kMicrosecond);

void BM_RichEditorAddParagraphEmpty(benchmark::State& state) {
    RichTextWorld();
    KRichEditor* editor = MakeRichEditor();
    const KColor white{255, 255, 255, 255};
    for (auto _ : state) {
        editor->ClearData(1);
        editor->AddParagraph(RichTextParagraph(), white, 0, 0);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = paragraphs");
    editor->Destroy();
}
BENCHMARK(BM_RichEditorAddParagraphEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"BM_RichInputTypedKeyByKey", "BM_RichInputDefaultContent", 0.0},
                            {"BM_RichEditorAddParagraphAtMaxLine", "BM_RichEditorAddParagraphEmpty", 0.0}});
}
