// A frame of a 300-character movie caption (CHyperLinkString::DrawString:
// reveal, per-character fade clocks, line placement, one DrawText each)
// against 300 plain DrawText calls of one character, in one run, into the
// test support's recording renderer (its call log cleared every frame).
//
// The caption is fully revealed and in its keep phase, so every frame draws
// every character, as the longest stretch of a caption does.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/KColor.h"
#include "core/KObject.h"
#include "render/KRenderInterface.h"
#include "script/HyperLinkString.h"

namespace {

constexpr int kMovieBenchChars = 300;

class MovieBenchRenderer : public EngineTestRenderer {
public:
    float GetFontHeight(int32_t size, uint32_t) override { return float(size); }
};

struct MovieBenchWorld {
    MovieBenchWorld() {
        KObject::SystemStaticInit();
        renderer.m_fCharWidth = 9.0f;
        window.nWidth = 1024;
        window.nHeight = 768;
        g_KRenderInterface = &renderer;
        g_pActiveWindowRecord = &window;
    }
    MovieBenchRenderer renderer;
    KWindowRecord window;
};

MovieBenchWorld& MovieBench() {
    static MovieBenchWorld world;
    return world;
}

std::u16string MovieBenchCaption() {
    std::u16string text;
    const std::u16string words = u"The wall has one opening and the valley lies beyond it ";
    while (int(text.size()) < kMovieBenchChars) text += words;
    text.resize(kMovieBenchChars - 1);
    return text + u".";
}

void BM_MovieCaptionFrame(benchmark::State& state) {
    MovieBenchWorld& world = MovieBench();
    CHyperLinkString caption;
    caption.m_fShowInterval = 0.0f;
    caption.m_fFadeInTime = 0.0f;
    caption.m_fKeepTime = 1.0e9f;
    caption.m_fFadeOutTime = 0.5f;
    caption.m_nLineHeight = 24;
    caption.m_nAlignment = 4;
    caption.SetString(KBasicString(MovieBenchCaption().c_str()));
    caption.DrawString(0.01f, 100, 400);
    for (auto _ : state) {
        world.renderer.ClearCalls();
        caption.DrawString(0.016f, 100, 400);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainTextFrame(benchmark::State& state) {
    MovieBenchWorld& world = MovieBench();
    const std::u16string text = MovieBenchCaption();
    const KColor colour(255, 255, 255, 255);
    char16_t one[2] = {0, 0};
    for (auto _ : state) {
        world.renderer.ClearCalls();
        for (int i = 0; i < kMovieBenchChars; ++i) {
            one[0] = text[size_t(i)];
            g_KRenderInterface->DrawText(100 + (i % 90) * 9, 400, one, &colour, 0, 0, 20);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_MovieCaptionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_MovieCaptionFrame", "BM_PlainTextFrame", 0.3}});
}
