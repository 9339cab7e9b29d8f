// The game text-image viewer laying out a help page, the figure beside its
// reference in the same run:
//
// - a 4,000-character help page with FONT, IMG and <BR> tags laid out by
//   KOrvanTextImageViewer::ParseHelpScript_AddWindow against the page's
//   plain text (the same characters without tags) placed by AddTextPiece.
//   Target: at least 0.3 (the tags may cost at most about three times the
//   plain layout).
//
// Widths come from the test support's recording renderer: every character
// is 7 pixels wide, so the figures measure the viewer's own work.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KWindowManager.h"

namespace {

struct HelpPageWorld {
    HelpPageWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager::Instance()->Init();
        renderer.m_fCharWidth = 7.0f;
        std::u16string tagged, plain;
        for (int i = 0; plain.size() < 4000; ++i) {
            const std::u16string words = u"Walk to the gate and talk to the guard about the road north. ";
            if (i % 4 == 0) tagged += u"<FONT_SIZE=16_COLOR=R255G200B0>";
            tagged += words;
            if (i % 4 == 0) tagged += u"</FONT>";
            if (i % 6 == 5) tagged += u"<IMG_SRC=SYS.042_WIDTH=40_HEIGHT=20_LEFTSPACE=4>";
            if (i % 3 == 2) tagged += u"<BR>";
            plain += words;
        }
        taggedPage = KBasicString(std::u16string_view(tagged));
        plainPage = KBasicString(std::u16string_view(plain));
    }
    EngineTestRenderer renderer;
    KBasicString taggedPage;
    KBasicString plainPage;
};

HelpPageWorld& HelpPage() {
    static HelpPageWorld world;
    return world;
}

template <class Fill>
void RunHelpPage(benchmark::State& state, Fill fill) {
    HelpPage();
    auto* viewer = static_cast<KOrvanTextImageViewer*>(KObject::CreateObject(u"KOrvanTextImageViewer"));
    viewer->m_nWidth = 390;
    viewer->m_nHeight = 450;
    viewer->InitWindow();
    for (auto _ : state) {
        viewer->ClearSubWindow();
        fill(viewer);
        benchmark::DoNotOptimize(viewer->m_vecLines.Count());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = pages");
    viewer->Destroy();
    KObject::RoutineWork(11.0);
}

void BM_HelpPageWithTags(benchmark::State& state) {
    RunHelpPage(state, [](KOrvanTextImageViewer* viewer) { viewer->ParseHelpScript_AddWindow(HelpPage().taggedPage); });
}
BENCHMARK(BM_HelpPageWithTags)->Unit(benchmark::kMillisecond);

void BM_HelpPagePlainText(benchmark::State& state) {
    RunHelpPage(state, [](KOrvanTextImageViewer* viewer) {
        viewer->m_Label.Init();
        viewer->AddTextPiece(HelpPage().plainPage);
    });
}
BENCHMARK(BM_HelpPagePlainText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_HelpPageWithTags", "BM_HelpPagePlainText", 0.3}});
}
