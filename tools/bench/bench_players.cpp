// The player pawn's frame: ticking 200 other players with everything the
// player adds (cool-down hooks, marks, blink of the face, the multi-career
// timer, the equip-use limiter, the name plate) against the pawn's own tick
// (KPawnBase::Tick) of the same players, measured in the same run (target
// >= 0.5x).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "PlatformClock.h"
#include "core/KMath.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "pawn/PlayerJobState.h"

namespace {

constexpr int kPlayerBenchCount = 200;
constexpr double kPlayerBenchFrame = 1.0 / 60.0;

// Both benchmarks tick these same players, so the difference between them comes from the Tick
// called and not from another setup.
struct PlayerBenchWorld {
    KLevel* level = nullptr;
    std::vector<KPlayerBase*> players;

    PlayerBenchWorld() {
        // A fixed seed makes whatever draws from this generator repeat from run to run.
        Platform::SRand(7);
        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        for (int i = 0; i < kPlayerBenchCount; ++i) {
            auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
            // Lays the players out in 10 rows of 20, 32 units apart. The integer division gives
            // the row: player 0 stands at (-320, -160), player 199 at (288, 128).
            player->SetPosition(KVector3{float((i % 20) * 32 - 320), float((i / 20) * 32 - 160), 0.0f});
            level->RegKActor(player, 1);
            player->SetupProperties();
            player->InitProperties();
            auto* controller = new KPlayerController;
            // Pawn and controller are linked in both directions before the controller's Init runs.
            controller->SetPawn(player);
            player->SetController(controller);
            controller->Init();
            // A face to blink and a running multi-career timer.
            player->m_apAttachment[KPlayerBase::kAttachFace] =
                static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
            player->JobState().m_bMultiJobRunning = 1;
            player->JobState().m_byMultiJobRate = 1;
            players.push_back(player);
        }
    }
};

PlayerBenchWorld& PlayerWorld() {
    static PlayerBenchWorld world;
    return world;
}

// The blink total is taken before and after the loop because the players outlive a single call.
// The library may call this function several times while it looks for an iteration count, and the
// counter should show only the blinks of this call.
void Engine_TickOtherPlayers(benchmark::State& state) {
    PlayerBenchWorld& w = PlayerWorld();
    int32_t blinksBefore = 0;
    for (KPlayerBase* player : w.players) blinksBefore += player->PawnState().m_nFaceBlinkCount;
    for (auto _ : state) {
        for (KPlayerBase* player : w.players) player->Tick(kPlayerBenchFrame);
    }
    int32_t blinks = 0;
    for (KPlayerBase* player : w.players) blinks += player->PawnState().m_nFaceBlinkCount;
    state.counters["blinks"] = blinks - blinksBefore;
    // One item is one player ticked, so the rate is per player and not per frame.
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayerBenchCount);
}
BENCHMARK(Engine_TickOtherPlayers);

void Engine_TickPawnBaseOnly(benchmark::State& state) {
    PlayerBenchWorld& w = PlayerWorld();
    for (auto _ : state) {
        // The qualified name switches off virtual dispatch: the base Tick runs although the object
        // is a KPlayerBase, which leaves out what the player's own Tick adds.
        for (KPlayerBase* player : w.players) player->KPawnBase::Tick(kPlayerBenchFrame);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayerBenchCount);
}
BENCHMARK(Engine_TickPawnBaseOnly);

}  // namespace

int main(int argc, char** argv) {
    // The first name is measured against the second, so the full tick must reach at least half the
    // rate of the base tick.
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_TickOtherPlayers", "Engine_TickPawnBaseOnly", 0.5},
                           });
}
