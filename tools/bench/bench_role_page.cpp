// The shown role page's tick and draw with no reload of its doll pending
// against the same tick and draw with a full copy of the player's look into
// the doll every frame, in one run (no render device: the draw is the
// page's own work).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "actors/ActorManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

namespace {

struct RoleBenchWorld {
    RoleBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        g_bConnectToServer = 1;
        player.m_bDestroyed = 0;
        player.CreateUnfixDBData_NonLogin();
        player.SetPlayerLev(30);
        player.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        player.m_bPossessResource = 1;  // the doll is copied once the player holds its resources
        KPlayerBase::s_pMainPlayer = &player;
        holder = windows->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 8, 8, 2, 1, 0);
        if (!holder) return;
        page = static_cast<KRolePage*>(holder->AddClientWindow(u"KRolePage", 0, 0, 376, 436, 0, 0));
        if (!page) return;
        page->InitWindow();
        page->ShowWindow(eShow_Show, 0);
        page->UpdatePlayerDoll(0);
        ready = page->m_bDollNeedsLoading == 0 && page->m_pDoll != nullptr;
    }
    ~RoleBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame() {
        page->TickWindow(nullptr, 1.0 / 60.0);
        page->RenderWindow(KPoint{0, 0}, 0);
    }

    KPlayerBase player;
    KDialogBase* holder = nullptr;
    KRolePage* page = nullptr;
    bool ready = false;
};

void BM_RolePageFrame(benchmark::State& state) {
    auto world = std::make_unique<RoleBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the role page did not build");
        return;
    }
    for (auto _ : state) world->Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RolePageFrame);

void BM_RolePageFrameCopyingTheDoll(benchmark::State& state) {
    auto world = std::make_unique<RoleBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the role page did not build");
        return;
    }
    for (auto _ : state) {
        world->page->UpdatePlayerDoll(0);
        world->Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RolePageFrameCopyingTheDoll);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_RolePageFrame", "BM_RolePageFrameCopyingTheDoll", 0.0}});
}
