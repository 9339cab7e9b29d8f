// A jewel king frame with a full board (160 jewels, the hand jewel, Little
// Jim, the bonus and combo displays running): the window's tick and its
// drawing (the cached background, the character, the board, the displays
// and the children), against the cached dialog draw alone (the cache
// texture drawn), in one run, on the renderer over the null graphics device.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "minigames/JewelKingManager.h"
#include "minigames/KOrvanJewelKingDlg.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kKingBenchW = 1024, kKingBenchH = 768;
constexpr double kKingFrame = 1.0 / 60.0;

struct KingBenchWorld : BenchNullScreen {
    KingBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_jewel_king", kKingBenchW, kKingBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        CJewelKingManager::Instance()->Init();
        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        king = static_cast<KOrvanJewelKingDlg*>(manager->CreateKDialog(u"KOrvanJewelKingDlg", 8, 8, 1000, 750, 2, 1, 0));
        if (!king) return;
        for (int32_t k = 0; k < KOrvanJewelKingDlg::kChildren; ++k) {
            const char16_t* kind = (k >= 1 && k <= 3)     ? u"KButton"
                                   : (k >= 72 && k <= 77) ? u"KLabel"
                                   : k == 78              ? u"KListCtrl"
                                   : k == 79              ? u"KRadioButtonBox"
                                                          : u"KSimplePicture";
            KWindowBase* child = king->AddClientWindow(kind, 0, 0, 36, 36, 0, 1);
            if (child && k >= 4 && k <= 69) child->ShowWindow(eShow_Hide, 0);
        }
        king->InitWindow();
        king->ShowWindow(eShow_Show, 0);
        // Playing, with nothing falling or thrown during the run.
        king->m_dReadyTime = 0.0;
        king->m_bPaused = 0;
        king->m_dTopFallTime = 1.0e9;
        king->m_dThrowTime = 1.0e9;
        for (int32_t c = 0; c < KOrvanJewelKingDlg::kColumns; ++c)
            for (int32_t r = 0; r < KOrvanJewelKingDlg::kRows; ++r) {
                const int32_t kind = (c + r) % 2 ? 0 : 2;
                king->Cell(c, r).Set(king->BoardPicture(kind), KOrvanJewelKingDlg::BoardOffset(kind), kind);
            }
        Frame();
        ready = king->m_bCacheValid && king->m_pCacheTexture && king->Cell(15, 9).Holds();
    }
    ~KingBenchWorld() {
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // The window's frame: its tick (the displays shown again so that they
    // run) and its drawing.
    void Frame() {
        BeginFrame(KColor(255, 30, 40, 60));
        king->ShowBonusPoints(125, 1.5);
        king->ShowComboCount(12, 2.5);
        king->TickWindow(&viewport, kKingFrame);
        king->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }
    // The cached dialog alone: its cache texture drawn.
    void CacheFrame() {
        BeginFrame(KColor(255, 30, 40, 60));
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(king->m_pCacheTexture), 0.0f, 0.0f, float(king->m_nX), float(king->m_nY),
                           float(king->m_nWidth), float(king->m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0,
                           kTileBlendPremultiplied);
        EndFrame();
    }

    KViewport viewport;
    KWindowManager* manager = nullptr;
    KOrvanJewelKingDlg* king = nullptr;
    bool ready = false;
};

void BM_JewelKingFrame(benchmark::State& state, bool whole) {
    auto world = std::make_unique<KingBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the board did not fill");
        return;
    }
    for (auto _ : state) whole ? world->Frame() : world->CacheFrame();
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}

BENCHMARK_CAPTURE(BM_JewelKingFrame, FullBoard, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JewelKingFrame, CachedDialogOnly, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_JewelKingFrame/FullBoard", "BM_JewelKingFrame/CachedDialogOnly", 0.02}});
}
