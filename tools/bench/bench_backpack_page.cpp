// A frame of a shown backpack page window (20 filled icons, a loaded page,
// the backpack window beside it) whose drawing cache stays valid, against
// the same frame when the cache is made stale before each draw (the cache
// rebuilt: background, count, children, board), in one run, on the renderer
// over the null graphics device.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchItems.h"
#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanBackpackSubDlgBase.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KWindowManager.h"

namespace {

// Draws one shown backpack page again and again, either leaving its cache alone or marking it
// stale before each draw. PageBenchWorld sets up the screen, the player's items and the two
// windows, and its Frame method does the drawing for both cases. The two registrations differ only
// in the flag passed to Frame, so the difference between their figures is the cost of the rebuild.
// As ready is set last, a failed setup step leads to a skip.
constexpr int32_t kPageBenchW = 800, kPageBenchH = 600;

struct PageBenchWorld : BenchNullScreen {
    PageBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_backpack_page", kPageBenchW, kPageBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        SetUpStackableBenchItems(20);
        player.m_bDestroyed = 0;
        player.m_bMainPlayer = 1;
        player.InitItem();
        CItemAreaMain& area = *player.GetItemAreaMain();
        // The window shows page 1, so the items go into the second group of twenty slots: i = 0
        // puts item 1 in slot 20, and i = 19 puts item 20 in slot 39. The page marked as loaded
        // and the sub id given to the window below must stay in step with this.
        for (int32_t i = 0; i < 20; ++i) area.PutItem(20 + i, uint32_t(1 + i), uint8_t(5 + i));
        area.SetLoadedPageData(1);
        KPlayerBase::s_pMainPlayer = &player;

        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        main = static_cast<KOrvanBackpackMainDlg*>(
            manager->CreateKDialog(u"KOrvanBackpackMainDlg", 500, 100, 240, 300, 2, 1, 1));
        page = static_cast<KOrvanBackpackSubDlgBase*>(
            manager->CreateKDialog(u"KOrvanBackpackSubDlg2", 100, 100, 240, 240, 2, 1, 1));
        // Without both windows nothing below can run, and ready stays false.
        if (!main || !page) return;
        page->SetSubID(1);
        for (const char16_t* kind : {u"KCancelButton", u"KTabButton", u"KButton", u"KButton"})
            page->AddClientWindow(kind, 10, 200, 40, 20, 0, 1);
        // All the children must be added before InitWindow. The test of ready afterwards expects
        // the twentieth picture to be icon 19.
        for (int32_t i = 0; i < 20; ++i) page->AddClientWindow(u"KAcceleratePicture", 0, 0, 32, 32, 0, 1);
        page->AddClientWindow(u"KSimplePicture", 0, 0, 240, 240, 0, 1)->ShowWindow(eShow_Hide, 0);
        page->AddClientWindow(u"KButton", 80, 160, 80, 24, 0, 1);
        page->InitWindow();
        main->ShowWindow(eShow_Show, 0);
        main->SetInsidePage(1, 0);
        page->ShowWindow(eShow_Show, 0);
        page->UpdateBackPackBtn();
        page->UpdateRenderString();
        // The last icon is tested for the whole page: it is visible only if the window found its
        // children and the items were shown.
        ready = page->m_pItemIcon[19] && !page->m_pItemIcon[19]->IsHidden();
    }
    ~PageBenchWorld() {
        // The windows go first, while the player, viewport and screen they were set up with still
        // exist. The main and page pointers are not deleted separately.
        KWindowManager::Destroy();
        KPlayerBase::s_pMainPlayer = nullptr;
        player.m_bDestroyed = 1;
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        // The mark must come before RenderWindow, so that this same frame pays for the rebuild.
        if (rebuild) page->OnDirtyNotify();
        page->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KPlayerBase player;
    KWindowManager* manager = nullptr;
    KOrvanBackpackMainDlg* main = nullptr;
    KOrvanBackpackSubDlgBase* page = nullptr;
    bool ready = false;
};

void BM_BackpackPageFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<PageBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the page did not fill");
        return;
    }
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_BackpackPageFrame, ValidCache, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BackpackPageFrame, RebuiltCache, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered function and case names. A target of 2.0 asks that the
    // rebuilt frame take at least twice as long as the valid one: with 40 microseconds for a
    // rebuild, a valid frame may take up to 20.
    return KBenchRatioMain(argc, argv, {{"BM_BackpackPageFrame/ValidCache", "BM_BackpackPageFrame/RebuiltCache", 2.0}});
}
