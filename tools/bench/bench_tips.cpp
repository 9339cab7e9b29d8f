// UI text layout: mode-0 line breaking (every prefix of the remaining text
// measured) against the word-list form (each word measured once) on one
// 4,000-character text, and the tip content viewer laying out a 40-line
// tooltip against measuring the same 40 lines alone, in one run, and
// against its budget of 0.5 ms.
//
// Widths come from the glyph-cache font over the null graphics device, with
// the sample set's faces (Debian's fonts-dejavu-core and fonts-wqy-microhei)
// opened from a temporary game tree (12-pixel glyphs), through a renderer of
// the test support whose CalcTextWidth and GetFontHeight ask that font.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchFontTree.h"
#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "ConfigTreeWriter.h"
#include "GameTreeWriter.h"
#include "GfxDevice.h"
#include "PlatformPath.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/KObject.h"
#include "files/KSystemConfig.h"
#include "render/Font.h"
#include "scene/KViewport.h"
#include "ui/KFormattedTextData.h"
#include "ui/KTipContentViewer.h"
#include "ui/KWindowManager.h"


namespace {

// The faces in a temporary tree, the glyph-cache font on the null device
// and a renderer that measures with it; Ready() is false without the faces.
class TipBenchFont {
public:
    TipBenchFont() {
        if (!m_Tree.Face()) return;
        m_pSystem = Platform::GfxSystem::Create(Platform::GfxBackend::Null);
        Platform::GfxPresentParameters pp;
        pp.BackBufferWidth = 1024;
        pp.BackBufferHeight = 768;
        if (!m_pSystem || Platform::GfxFailed(m_pSystem->CreateDevice(0, nullptr, 0, &pp, &m_pDevice))) return;
        m_pFont = std::make_unique<CD3DCacheFont>();
        m_pFont->InitDeviceObjects(m_pDevice);
        m_pFont->RestoreDeviceObjects();
        m_Renderer.m_pFont = m_pFont.get();
        m_bReady = true;
    }
    ~TipBenchFont() {
        m_Renderer.m_pFont = nullptr;
        m_pFont.reset();  // before its device
        if (m_pDevice) m_pDevice->Release();
        if (m_pSystem) m_pSystem->Release();
    }
    bool Ready() const { return m_bReady; }

private:
    class FontRenderer : public EngineTestRenderer {
    public:
        float CalcTextWidth(const char16_t* text, int32_t size, uint32_t) override {
            float width = 0.0f;
            if (m_pFont && text) m_pFont->CalcTextWidth(text, width, size);
            return width;
        }
        float GetFontHeight(int32_t, uint32_t) override { return m_pFont ? float(m_pFont->GetFontHeight()) : 0.0f; }
        CD3DCacheFont* m_pFont = nullptr;
    };

    BenchFontTree m_Tree{"bench_tips"};  // first made, last gone
    Platform::GfxSystem* m_pSystem = nullptr;
    Platform::GfxDevice* m_pDevice = nullptr;
    std::unique_ptr<CD3DCacheFont> m_pFont;
    FontRenderer m_Renderer;  // g_KRenderInterface while it lives
    bool m_bReady = false;
};

TipBenchFont& BenchFont() {
    static TipBenchFont font;
    return font;
}

// 4,000 characters of words of 2 to 9 letters, a line feed now and then.
KBasicString LongText() {
    std::u16string text;
    int word = 0;
    while (text.size() < 4000) {
        const int length = 2 + (word * 7) % 8;
        for (int i = 0; i < length && text.size() < 4000; ++i) text += char16_t(u'a' + (word + i) % 26);
        if (text.size() < 4000) text += (word % 37 == 36) ? u'\n' : u' ';
        ++word;
    }
    return KBasicString(text.data(), int32_t(text.size()));
}

void BM_BreakLineMode0(benchmark::State& state) {
    if (!BenchFont().Ready()) return state.SkipWithError("sample faces not installed");
    const KBasicString source = LongText();
    for (auto _ : state) {
        KBasicString text(source);
        KWindowManager::BreakLine(text, 290, 0, 14);
        benchmark::DoNotOptimize(text.Length());
    }
    state.SetItemsProcessed(state.iterations() * source.Length());
    state.SetLabel("items = characters");
}
BENCHMARK(BM_BreakLineMode0)->Unit(benchmark::kMillisecond);

void BM_BreakLineWordList(benchmark::State& state) {
    if (!BenchFont().Ready()) return state.SkipWithError("sample faces not installed");
    const KBasicString source = LongText();
    for (auto _ : state) {
        KBasicString text(source);
        benchmark::DoNotOptimize(KWindowManager::BreakLine(text, 290, 14));
    }
    state.SetItemsProcessed(state.iterations() * source.Length());
    state.SetLabel("items = characters");
}
BENCHMARK(BM_BreakLineWordList)->Unit(benchmark::kMillisecond);

// A 40-line tooltip as the game's builders make one: a title, then lines of
// mixed Latin and CJK text, one right-aligned and one centred every ten.
KFormattedTextData Tooltip() {
    KFormattedTextData data;
    const KColor white{255, 255, 255, 255};
    data.m_nFontSize = 16;
    data.m_nLineHeight = 18;
    data.AddString(KBasicString(u"Sword of the Northern Watch"), 0, 0, white, 0, 2);
    data.m_nFontSize = 14;
    data.m_nLineHeight = 15;
    for (int l = 1; l < 40; ++l) {
        std::u16string line = u"Attack +" + std::u16string(1, char16_t(u'0' + l % 10)) + u" 攻擊力 " +
                              std::u16string(size_t(5 + l % 7), char16_t(u'a' + l % 26));
        data.AddNewLineString(KBasicString(line.c_str()), 0, 0, white, 0, l % 10 == 3 ? 1 : (l % 10 == 7 ? 2 : 0));
    }
    return data;
}

struct ViewerWorld {
    ViewerWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowRecord record;
        record.nWidth = 1024;
        record.nHeight = 768;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        viewer = static_cast<KTipContentViewer*>(KObject::CreateObject(u"KTipContentViewer"));
        if (viewer) viewer->InitWindow();
    }
    ~ViewerWorld() {
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    KViewport viewport;
    KTipContentViewer* viewer = nullptr;
};

void BM_UpdateViewerData(benchmark::State& state) {
    if (!BenchFont().Ready()) return state.SkipWithError("sample faces not installed");
    ViewerWorld world;
    if (!world.viewer) return state.SkipWithError("no viewer");
    const KFormattedTextData data = Tooltip();
    for (auto _ : state) benchmark::DoNotOptimize(world.viewer->UpdateViewerData(&data));
    state.SetItemsProcessed(state.iterations() * 40);
    state.SetLabel("items = tooltip lines");
}
BENCHMARK(BM_UpdateViewerData)->Unit(benchmark::kMicrosecond);

// The least a layout must do: measure each run once.
void BM_MeasureTooltipLines(benchmark::State& state) {
    if (!BenchFont().Ready()) return state.SkipWithError("sample faces not installed");
    const KFormattedTextData data = Tooltip();
    for (auto _ : state) {
        int32_t widest = 0;
        for (const SFormattedTextItem* item : data.m_vecItems)
            if (item->m_nType == SFormattedTextItem::eText)
                widest = std::max(widest, KWindowManager::MeasureText(item->m_strText.c_str(), item->m_strText.Length(),
                                                                      item->m_nFontSize));
        benchmark::DoNotOptimize(widest);
    }
    state.SetItemsProcessed(state.iterations() * 40);
    state.SetLabel("items = tooltip lines");
}
BENCHMARK(BM_MeasureTooltipLines)->Unit(benchmark::kMicrosecond);

// The budget of a tooltip's layout, half a millisecond (a manual-time
// reference): UpdateViewerData against it must reach 1.0x.
void BM_TooltipBudget(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(0.0005);
    state.SetItemsProcessed(state.iterations() * 40);  // counted as the figure counts
    state.SetLabel("items = tooltip lines");
}
BENCHMARK(BM_TooltipBudget)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"BM_BreakLineMode0", "BM_BreakLineWordList", 0.0},
                            {"BM_UpdateViewerData", "BM_MeasureTooltipLines", 0.0},
                            {"BM_UpdateViewerData", "BM_TooltipBudget/iterations:3/manual_time", 1.0}});
}
