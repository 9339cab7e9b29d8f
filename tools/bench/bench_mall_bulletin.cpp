// A frame of the shown region mall window (811: its children, the balances
// and the bulletin ticker) with a 512-character bulletin scrolling through
// the ticker, against the same frame with an empty bulletin, in one run, on
// the renderer over the null graphics device. Each frame ticks the window
// by 1/60 s (the ticker moves, the window feeds it) and draws it; the text
// is fed again whenever it has crossed, so every measured frame scrolls.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "mall/KIBBulletin.h"
#include "mall/KOrvanIBShopDlg.h"
#include "scene/KViewport.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kMallBenchW = 1024, kMallBenchH = 768;
constexpr double kMallFrame = 1.0 / 60.0;
constexpr int32_t kBulletinCells = 512;

struct MallBulletinWorld : BenchNullScreen {
    explicit MallBulletinWorld(bool withBulletin) {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_mall_bulletin", kMallBenchW, kMallBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        shop = static_cast<KOrvanIBShopDlg_CN*>(manager->CreateKDialog(u"KOrvanIBShopDlg_CN", 0, 0, 1000, 740, 2, 1, 1));
        if (!shop) return;
        // The window's 21 children, by place: tabs and buttons, the must-buy
        // label, plain pages, the bulletin last.
        for (int32_t i = 0; i < 21; ++i) {
            const char16_t* kind = u"KWindowBase";
            if ((i >= 2 && i <= 5) || i == 15) kind = u"KButton";
            if (i == 6) kind = u"KSimpleLabel";
            if (i == 20) kind = u"KIBBulletin_CN";
            shop->AddClientWindow(kind, 20 + 4 * i, 40 + 20 * i, i == 20 ? 700 : 100, 20, 0, 1);
        }
        shop->InitWindow();
        shop->SetBRXMoney(123456);
        shop->ShowWindow(eShow_Show, 0);
        if (!shop->m_pBulletin) return;
        if (withBulletin) {
            auto text = std::make_unique<SBulletinContent>();
            text->m_wCount = kBulletinCells;
            for (int32_t c = 0; c < kBulletinCells; ++c) {
                text->m_aCells[c].m_wChar = char16_t(u'a' + c % 26);
                text->m_aCells[c].m_fWidth = 7.0f;
                text->m_aCells[c].m_Color = KColor(255, 255, 255, 255);
            }
            shop->AddBulletinData(*text);
        }
        for (int i = 0; i < 30; ++i) Frame();
        ready = !withBulletin || shop->m_pBulletin->IsShowing();
    }
    ~MallBulletinWorld() {
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame() {
        BeginFrame(KColor(255, 30, 40, 60));
        shop->TickWindow(&viewport, kMallFrame);
        shop->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KWindowManager* manager = nullptr;
    KOrvanIBShopDlg_CN* shop = nullptr;
    bool ready = false;
};

void BM_MallFrame(benchmark::State& state, bool withBulletin) {
    auto world = std::make_unique<MallBulletinWorld>(withBulletin);
    if (!world->ready) {
        state.SkipWithError("no null device or the bulletin did not show");
        return;
    }
    int64_t scrolling = 0;
    for (auto _ : state) {
        world->Frame();
        scrolling += world->shop->m_pBulletin->IsShowing() ? 1 : 0;
    }
    state.counters["scrolling_frames"] = double(scrolling) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}

BENCHMARK_CAPTURE(BM_MallFrame, ScrollingBulletin512, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MallFrame, EmptyBulletin, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // No display needed: the frames go to the null device.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return KBenchRatioMain(argc, argv, {{"BM_MallFrame/ScrollingBulletin512", "BM_MallFrame/EmptyBulletin", 0.0}});
}
