// One UI frame of the window manager against the same frame with the UI
// switched off, in one run.
//
// The main play screen's layout 0 (257 dialog slots) is filled with 257
// registered dialogs, 40 of them shown across the background, normal and
// foreground layers, each with three child widgets carrying a static text.
// A frame ticks every window (TickAllWindow), draws the current layout into
// the recording renderer of the test support (RenderAllDialog; the call log
// is emptied every frame) and routes ten mouse moves across the screen.
// With the UI off the same calls return at their first test, which makes
// the reference the cost of the frame's fixed bookkeeping.
//
// A second pair draws the demo dialog of data/RiriData/UI/DemoLayout.xml on
// the renderer over the null graphics device: a frame drawn from the
// dialog's cache (one tile and its labels) against a frame whose dialog was
// marked dirty first and so rebuilds the cache (the framed back picture in
// pieces, the child picture and its back picture, the labels, the title).
// Every named picture is the same 128 x 128 texture (the sprite's fallback).
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "input/InputManager.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "GfxDevice.h"
#include "PlatformWindow.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "ui/KLayoutReader.h"

namespace {

// A dialog whose kind is given when it is made.
class KBenchDialog : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KBenchDialog)
public:
    static uint16_t s_wNextKind;
    KBenchDialog() : m_wKind(s_wNextKind) {}
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return m_wKind; }
    uint16_t m_wKind;
};
IMPLEMENT_KRUNTIME_CLASS(KBenchDialog, KDialogBase, 0)
uint16_t KBenchDialog::s_wNextKind = 0xFF00;

constexpr int32_t kBenchScreenW = 1024, kBenchScreenH = 768;

struct UIBenchWorld {
    UIBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowRecord record;
        record.nWidth = kBenchScreenW;
        record.nHeight = kBenchScreenH;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        manager->AdjustAllLayout(&viewport);
        int made = 0;
        for (int g = 0; g < 10; ++g)
            for (int i = 0; i < groups[g]; ++i, ++made) {
                KBenchDialog::s_wNextKind = uint16_t(g << 8 | i);
                const bool shown = made % 6 == 0 && made / 6 < 40;
                const uint8_t layer = uint8_t(1 + made % 3);
                const int32_t x = (made * 37) % (kBenchScreenW - 200);
                const int32_t y = (made * 53) % (kBenchScreenH - 150);
                KDialogBase* d = manager->CreateKDialog(u"KBenchDialog", x, y, 200, 150, layer, 1, 1);
                if (!d) continue;
                for (int c = 0; c < 3; ++c) {
                    KWindowBase* child = d->AddClientWindow(u"KWindowBase", 10 + 60 * c, 20, 50, 20, 0, 1);
                    if (child)
                        child->AddStaticText(KBasicString(u"Button"), 2, 3, KColor{255, 255, 255, 255},
                                             KColor{255, 0, 0, 0});
                }
                if (shown) manager->ShowDialog(eShow_Display, d->GetDialogKind(), 0);
            }
        KBenchDialog::s_wNextKind = 0xFF00;
    }
    ~UIBenchWorld() {
        KWindowManager::Destroy();
        CCommonResource::s_pLoadingBackgroundMaterial = nullptr;  // goes with the objects
        SetActiveViewport(nullptr);
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame() {
        manager->TickAllWindow(&viewport, 0.016);
        manager->RenderAllDialog(&viewport);
        renderer.ClearCalls();
        for (int i = 0; i < 10; ++i) {
            const KPoint p{(i * 97 + frame * 13) % kBenchScreenW, (i * 71 + frame * 7) % kBenchScreenH};
            CInputManager::Instance()->m_ptCursor = p;
            manager->OnMouseMove(p, 3, 2);
        }
        ++frame;
    }

    EngineTestRenderer renderer;
    KViewport viewport;
    KWindowManager* manager = nullptr;
    int32_t frame = 0;
};

void BM_UIFrame(benchmark::State& state, bool uiOn) {
    auto world = std::make_unique<UIBenchWorld>();
    world->manager->m_bUIEnable = uiOn ? 1 : 0;
    for (auto _ : state) world->Frame();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_UIFrame, On, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UIFrame, Off, false)->Unit(benchmark::kMicrosecond);

class KBenchDemoDialog : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KBenchDemoDialog)
public:
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return 0x0204; }
};
IMPLEMENT_KRUNTIME_CLASS(KBenchDemoDialog, KDialogBase, 0)

int32_t BenchDemoUIString(int32_t id, KBasicString* out) {
    if (id != 1001) return -1;
    *out = u"Demo";
    return 0;
}

constexpr int32_t kBenchDemoW = 640, kBenchDemoH = 480;

struct DemoBenchWorld : BenchNullScreen {
    DemoBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_ui", kBenchDemoW, kBenchDemoH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        // Every named picture: one translucent texture.
        auto* t = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
        t->m_nWidth = t->m_nHeight = 128;
        t->m_nDataSize = 128 * 128 * 4;
        t->m_pMipmap = new uint8_t[size_t(t->m_nDataSize)];
        for (int32_t i = 0; i < t->m_nDataSize; i += 4) {
            t->m_pMipmap[i] = 20;
            t->m_pMipmap[i + 1] = 140;
            t->m_pMipmap[i + 2] = 240;
            t->m_pMipmap[i + 3] = 150;
        }
        t->m_nBlendingType = 1;
        t->AddRef();
        picture = CreateMaterialProperity();
        picture->SetFullPkgName(u"SYS.005");
        picture->m_pResource = t;
        CCommonResource::s_pSpriteMaterial = picture;

        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[2] = 8;
        manager->SetDlgSize(1, &layout);
        manager->AdjustAllLayout(&viewport);
        manager->SetUIStringCallback(&BenchDemoUIString);
        std::ifstream file(std::string(KORVANS_SOURCE_DIR) + "/data/RiriData/UI/DemoLayout.xml", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        TiXmlDocument document;
        if (!LayoutParseText(document, text.c_str(), u"DemoLayout.xml")) return;
        dialog = manager->CreateKDialog(u"KBenchDemoDialog", 0, 0, 8, 8, 2, 1, 0);
        if (!dialog) return;
        dialog->XMLSetProperties(document.RootElement()->FirstChildElement("Dialog"));
        dialog->InitWindow();
        dialog->ShowWindow(eShow_Show, 0);
        ready = true;
    }
    ~DemoBenchWorld() {
        KWindowManager::Destroy();
        CCommonResource::s_pLoadingBackgroundMaterial = nullptr;
        CCommonResource::s_pSpriteMaterial = nullptr;
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        const KColor background(255, 30, 40, 60);
        BeginFrame(background);
        if (rebuild) dialog->OnDirtyNotify();
        manager->RenderAllDialog(&viewport);
        EndFrame();
    }

    KViewport viewport;
    KMaterialProperity* picture = nullptr;
    KWindowManager* manager = nullptr;
    KDialogBase* dialog = nullptr;
    bool ready = false;
};

void BM_DemoDialogFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<DemoBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or no demo layout");
        return;
    }
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_DemoDialogFrame, Cached, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DemoDialogFrame, Rebuild, true)->Unit(benchmark::kMicrosecond);

// Hostile layouts are refused before TinyXML sees them: a 50,000-level
// nesting (which TinyXML would take seconds over) and a 100 MB text, each
// with its log line, against parsing the demo layout (2.4 KB).
const std::string& BenchHostileLayout(bool deep) {
    static const std::string nested = [] {
        std::string t;
        for (int i = 0; i < 50000; ++i) t += "<W>";
        for (int i = 0; i < 50000; ++i) t += "</W>";
        return t;
    }();
    static const std::string large = [] {
        std::string t(size_t(100) << 20, ' ');
        t.replace(0, 4, "<W/>");
        return t;
    }();
    return deep ? nested : large;
}

void BM_LayoutRefused(benchmark::State& state, bool deep) {
    const std::string& text = BenchHostileLayout(deep);
    for (auto _ : state) {
        TiXmlDocument document;
        if (LayoutParseText(document, text.c_str(), u"hostile.xml")) state.SkipWithError("not refused");
    }
}
BENCHMARK_CAPTURE(BM_LayoutRefused, Deep50000, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutRefused, Large100MB, false)->Unit(benchmark::kMicrosecond);

void BM_LayoutParsed(benchmark::State& state) {
    std::ifstream file(std::string(KORVANS_SOURCE_DIR) + "/data/RiriData/UI/DemoLayout.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        TiXmlDocument document;
        if (!LayoutParseText(document, text.c_str(), u"DemoLayout.xml")) state.SkipWithError("demo layout refused");
    }
}
BENCHMARK(BM_LayoutParsed)->Name("BM_LayoutParsed/Demo")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"BM_UIFrame/On", "BM_UIFrame/Off", 0.0},
                            {"BM_DemoDialogFrame/Cached", "BM_DemoDialogFrame/Rebuild", 1.0},
                            {"BM_LayoutRefused/Deep50000", "BM_LayoutParsed/Demo", 0.0},
                            {"BM_LayoutRefused/Large100MB", "BM_LayoutParsed/Demo", 0.0}});
}
