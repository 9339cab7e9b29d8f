// The shown fitting room's tick and render pass with no reload of its doll
// pending against the same frame reloading the doll every time, in one run
// (no render device: the pass is the room's own work).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "actors/ActorManager.h"
#include "character/KOrvanDressUpDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

namespace {

// Times the fitting room's frame left alone and with a doll reload requested before it. Each
// benchmark builds its own world: the object system, the window manager, a local player set up
// without a login, then the dialog, whose doll is loaded before timing starts. Frame follows room
// unchecked, so it may run only when ready is true.
struct FittingRoomBenchWorld {
    FittingRoomBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        g_bConnectToServer = 1;
        // The player is a member, not something CreateObject made, so this flag is set by hand;
        // the destructor sets it back to 1 before the object system goes down.
        player.m_bDestroyed = 0;
        player.CreateUnfixDBData_NonLogin();
        const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
        player.SetupCollectionData(box);
        player.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        KPlayerBase::s_pMainPlayer = &player;
        room = static_cast<KOrvanDressUpDlg*>(windows->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
        if (!room) return;
        room->ShowWindow(eShow_Show, 0);
        ready = room->LoadingPlayerDoll() == 1 && room->m_Preview.m_pDoll != nullptr;
    }
    ~FittingRoomBenchWorld() {
        // The global pointer refers to a member of this world, so it is cleared before anything is
        // torn down.
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame() {
        room->TickWindow(nullptr, 1.0 / 60.0);
        room->RenderWindow(KPoint{0, 0}, 0);
    }

    KPlayerBase player;
    KOrvanDressUpDlg* room = nullptr;
    bool ready = false;
};

void BM_FittingRoomFrame(benchmark::State& state) {
    auto world = std::make_unique<FittingRoomBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the fitting room did not build");
        return;
    }
    for (auto _ : state) world->Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FittingRoomFrame);

void BM_FittingRoomFrameReloadingTheDoll(benchmark::State& state) {
    auto world = std::make_unique<FittingRoomBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the fitting room did not build");
        return;
    }
    for (auto _ : state) {
        // Set again on each pass, so that no timed frame starts without a reload pending.
        world->room->m_bReloadDoll = 1;
        world->Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FittingRoomFrameReloadingTheDoll);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_FittingRoomFrame", "BM_FittingRoomFrameReloadingTheDoll", 0.0}});
}
