// A frame of the open tutorial character window (its role page shown, the
// tutorial player's doll drawn into its texture) with no doll reload
// pending, against the same frame asking a new copy of the tutorial
// player's look every frame (the copy, the window's cache rebuilt), in one
// run, on the renderer over the null graphics device.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KTutorialRolePage.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kCharBenchW = 1024, kCharBenchH = 768;

struct TutorialCharBenchWorld : BenchNullScreen {
    TutorialCharBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_tutorial_char_window", kCharBenchW, kCharBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        player.m_bDestroyed = 0;
        player.CreateUnfixDBData_NonLogin();
        player.m_bPossessResource = 1;
        const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
        player.SetupCollectionData(box);
        tutorial = CTutorialManager::Instance();
        tutorial->SetPlayer(&player);

        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        window = static_cast<KOrvanTutorialCharStateDlg*>(
            manager->CreateKDialog(u"KOrvanTutorialCharStateDlg", 300, 80, 420, 520, 2, 1, 1));
        if (!window) return;
        // The three pages (the role page with its 14 cells), the unused
        // child, close, five tabs and help, as the tutorial layout has them.
        KWindowBase* role = window->AddClientWindow(u"KTutorialRolePage", 10, 34, 400, 440, 0, 1);
        if (!role) return;
        for (int32_t i = 0; i < KRolePage::kSlots; ++i)
            role->AddClientWindow(u"KItemPicture", i < 7 ? 12 : 352, 40 + 46 * (i % 7), 36, 36, 0, 1);
        role->InitWindow();
        for (const char16_t* kind : {u"KTutorialStatePage", u"KTutorialMiscellaneousPage"})
            if (KWindowBase* page = window->AddClientWindow(kind, 12, 40, 376, 436, 0, 1)) page->InitWindow();
        window->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        window->AddClientWindow(u"KButton", 390, 4, 20, 20, 0, 1);
        for (int32_t t = 0; t < 5; ++t) window->AddClientWindow(u"KTabButton", 10 + 50 * t, 500, 49, 21, 0, 1);
        window->AddClientWindow(u"KButton", 360, 4, 20, 20, 0, 1);
        window->InitWindow();
        window->ShowWindow(eShow_Show, 0);
        page = window->TutorialRolePage();
        if (!page || page->IsHidden()) return;
        Frame(false);
        ready = page->m_bDollNeedsLoading == 0 && page->m_nDollLoads > 0 && page->m_nDollRenders > 0;
    }
    ~TutorialCharBenchWorld() {
        KWindowManager::Destroy();
        if (tutorial) tutorial->SetPlayer(nullptr);
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
        player.m_bDestroyed = 1;
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool reload) {
        BeginFrame(KColor(255, 30, 40, 60));
        if (reload) page->UpdatePlayerDoll(0);
        window->TickWindow(&viewport, 1.0 / 60.0);
        window->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KPlayerBase player;
    CTutorialManager* tutorial = nullptr;
    KWindowManager* manager = nullptr;
    KOrvanTutorialCharStateDlg* window = nullptr;
    KTutorialRolePage* page = nullptr;
    bool ready = false;
};

void BM_TutorialCharWindowFrame(benchmark::State& state, bool reload) {
    auto world = std::make_unique<TutorialCharBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the role page drew no doll");
        return;
    }
    const int32_t loads = world->page->m_nDollLoads;
    for (auto _ : state) world->Frame(reload);
    // The reloading frame copied the look each time, the other never.
    const int64_t copies = world->page->m_nDollLoads - loads;
    if (copies != (reload ? int64_t(state.iterations()) : 0)) state.SkipWithError("the doll copies did not match");
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_TutorialCharWindowFrame, NoReload, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TutorialCharWindowFrame, ReloadEachFrame, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"BM_TutorialCharWindowFrame/NoReload", "BM_TutorialCharWindowFrame/ReloadEachFrame", 1.0}});
}
