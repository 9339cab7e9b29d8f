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
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "input/InputManager.h"
#include "scene/KViewport.h"
#include "ui/CommonResource.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// A dialog whose kind is given when it is made.
class KBenchDialog : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KBenchDialog)
public:
    static uint16_t s_wNextKind;
    KBenchDialog() : m_wKind(s_wNextKind) {}
    void class_PropertiesSetup() override { CClassPropertiesRiri::Instance()->AddClassName(u"KBenchDialog"); }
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

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_UIFrame/On", "BM_UIFrame/Off", 0.0}});
}
