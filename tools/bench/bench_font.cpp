// Text throughput: glyphs rasterised per second by the FreeType faces (alone
// and through the glyph cache, which evicts as it goes), and cached text
// drawn per frame by the glyph-cache font (a busy window frame of 2000
// glyphs in 50 lines) on the null device and, when one can be made, on the
// OpenGL device (SDL_VIDEODRIVER=offscreen works headless).
//
// The faces are the sample set's (Debian's fonts-dejavu-core and
// fonts-wqy-microhei), opened from a temporary game tree with the sample's
// font settings of region 0 (12-pixel glyphs).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BenchFontTree.h"
#include "ConfigTreeWriter.h"
#include "files/EngineManagers.h"
#include "render/Font.h"
#include "GameTreeWriter.h"
#include "GfxDevice.h"
#include "GfxNullDevice.h"
#include "files/KSystemConfig.h"
#include "PlatformPath.h"
#include "PlatformWindow.h"

using namespace Platform;

namespace {

// The font tree of the sample settings; Face() null when the faces are
// not installed.
BenchFontTree& Tree() {
    static BenchFontTree tree("bench_font");
    return tree;
}

// The CJK unified ideographs: more characters than the cache holds.
constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr int kIdeographs = 20000;

void BM_RasteriseGlyph(benchmark::State& state) {
    CFreeTypeFont* face = Tree().Face();
    if (!face) return state.SkipWithError("sample faces not installed");
    std::vector<uint8_t> cell(12 * 12 * 4);
    int i = 0;
    for (auto _ : state) {
        SGlyphInfo info;
        face->GetFontInfo(char16_t(kFirstIdeograph + i), info);
        face->CopyGlyphToTexture(info, 12, 12 * 4, cell.data());
        i = (i + 1) % kIdeographs;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("glyphs");
}
BENCHMARK(BM_RasteriseGlyph);

struct NullDevice {
    NullDevice() {
        system = GfxSystem::Create(GfxBackend::Null);
        GfxPresentParameters pp;
        pp.BackBufferWidth = 1024;
        pp.BackBufferHeight = 768;
        if (system) system->CreateDevice(0, nullptr, 0, &pp, &device);
    }
    ~NullDevice() {
        if (device) device->Release();
        if (system) system->Release();
    }
    GfxSystem* system = nullptr;
    GfxDevice* device = nullptr;
};

// Every lookup misses: each glyph is rendered into the ring and evicts the
// oldest one.
void BM_CacheMiss(benchmark::State& state) {
    if (!Tree().Face()) return state.SkipWithError("sample faces not installed");
    NullDevice null;
    CD3DCacheFont font;
    font.InitDeviceObjects(null.device);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.GetTextureInfo(char16_t(kFirstIdeograph + i)));
        i = (i + 1) % kIdeographs;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("glyphs");
}
BENCHMARK(BM_CacheMiss);

// One frame of window text: 50 lines of 40 cached characters, Latin and CJK.
std::vector<std::u16string> FrameLines() {
    std::vector<std::u16string> lines;
    for (int l = 0; l < 50; ++l) {
        std::u16string line;
        for (int c = 0; c < 40; ++c)
            line.push_back(c % 3 == 0 ? char16_t(kFirstIdeograph + (l * 40 + c) % 500) : char16_t(u'a' + (l + c) % 26));
        lines.push_back(line);
    }
    return lines;
}

void DrawFrame(CD3DCacheFont& font, const std::vector<std::u16string>& lines, int effect) {
    for (size_t l = 0; l < lines.size(); ++l)
        font.DrawText(4.0f, 4.0f + 15.0f * float(l), 0xFFFFFFFFu, lines[l].c_str(), effect, 0, 12);
}

void BM_CachedTextFrameNull(benchmark::State& state) {
    if (!Tree().Face()) return state.SkipWithError("sample faces not installed");
    NullDevice null;
    CD3DCacheFont font;
    font.InitDeviceObjects(null.device);
    font.RestoreDeviceObjects();
    const std::vector<std::u16string> lines = FrameLines();
    DrawFrame(font, lines, 0);  // everything cached before timing
    for (auto _ : state) {
        DrawFrame(font, lines, int(state.range(0)));
        static_cast<NullGfxDevice*>(null.device)->ClearCalls();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    state.SetLabel("2000 glyphs per frame; items = glyphs");
}
BENCHMARK(BM_CachedTextFrameNull)->Arg(0)->Arg(2);

void BM_CachedTextFrameGL(benchmark::State& state) {
    if (!Tree().Face()) return state.SkipWithError("sample faces not installed");
    GfxSystem* system = GfxSystem::Create(GfxBackend::OpenGL);
    if (!system) return state.SkipWithError("no OpenGL here");
    WindowDesc desc;
    desc.title = u"bench_font";
    desc.width = 1024;
    desc.height = 768;
    Window* window = Window::Create(desc);
    GfxDevice* device = nullptr;
    GfxPresentParameters pp;
    pp.BackBufferWidth = 1024;
    pp.BackBufferHeight = 768;
    pp.DeviceWindow = window;
    pp.PresentationInterval = GfxPresentInterval::Immediate;
    if (!window || GfxFailed(system->CreateDevice(0, window, 0, &pp, &device))) {
        if (window) Window::Destroy(window);
        system->Release();
        return state.SkipWithError("no OpenGL device here");
    }
    {
        CD3DCacheFont font;
        font.InitDeviceObjects(device);
        font.RestoreDeviceObjects();
        const std::vector<std::u16string> lines = FrameLines();
        DrawFrame(font, lines, 0);
        for (auto _ : state) {
            device->Clear(0, nullptr, GfxClear::Target, 0xFF000000u, 1.0f, 0);
            DrawFrame(font, lines, int(state.range(0)));
            device->Present();
        }
        state.SetItemsProcessed(state.iterations() * 2000);
        state.SetLabel("2000 glyphs per frame; items = glyphs");
    }
    device->Release();
    Window::Destroy(window);
    system->Release();
}
BENCHMARK(BM_CachedTextFrameGL)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return KBenchMain(argc, argv); }
