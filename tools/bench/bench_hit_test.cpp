// The main player's hit test over a level of the sample map's size with 200
// pawns (monsters, friendly NPCs and players on a grid) under a camera that
// looks down on them: KMainPlayerController::HitTest (the pick, then the
// cursor of the actor's kind with its hostility) against the bare pick
// KViewport::ScreenHitToWorld at the same screen points, measured in the
// same run (target >= 0.5x).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

constexpr int kHitBenchPawns = 200;
constexpr int kHitBenchPoints = 64;

// Pawns picked by their collision boxes (the bench loads no bodies).
template <class Pawn>
class HitBenchPawn : public Pawn {
public:
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override {
        return KActor::CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal);
    }
};

struct HitBenchWorld {
    KLevel* level = nullptr;
    KViewport* camera = nullptr;
    KPlayerBase* player = nullptr;
    KMainPlayerController* controller = nullptr;
    std::vector<SClientPoint> points;

    HitBenchWorld() {
        level = BenchGrassLevel(u"SAMPLE", 512, 512);
        g_pActiveLevel = level;
        player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        player->m_pLevel = level;
        player->m_bMainPlayer = 1;
        player->SetFightID(1);
        KPlayerBase::s_pMainPlayer = player;
        controller = new KMainPlayerController;
        controller->SetPawn(player);
        player->SetController(controller);
        controller->KPlayerController::Init();
        // A 20 x 10 grid, 16 units apart: monsters, friendly NPCs and players.
        for (int i = 0; i < kHitBenchPawns; ++i) {
            const KVector3 at{float((i % 20) * 16 - 152), float((i / 20) * 16 - 72), 0.0f};
            KPawnBase* pawn = nullptr;
            if (i % 5 == 4) {
                auto* other = new HitBenchPawn<KPlayerBase>;
                other->SetFightID(i % 2 ? 1 : 2);
                other->SetupCollectionData(6.0f, 10.0f);  // collision radius 6.0f
                pawn = other;
            } else {
                auto* npc = new HitBenchPawn<KNPCBase>;
                npc->m_byNPCKind = i % 3 ? 12 : 30;
                npc->SetFightID(i % 2 ? 1 : 2);
                pawn = npc;
            }
            pawn->m_bDestroyed = 0;  // live, as the registry leaves a made actor
            pawn->m_Pos = at;
            pawn->m_OBB.SetFromBox(at - KVector3{6.0f, 6.0f, 0.0f}, at + KVector3{6.0f, 6.0f, 20.0f});
            pawn->m_vWorldCenter = pawn->m_OBB.m_vWorldCenter;
            level->AddKActor(pawn);
            level->RegKActor(pawn, 1);
        }
        camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        camera->m_rcScreen.nWidth = 640;
        camera->m_rcScreen.nHeight = 480;
        camera->m_matProj.SetIdentity();
        camera->m_matProj.m[0][0] = 1000.0f / 180.0f;  // 360 x 270 units of ground 1000 below
        camera->m_matProj.m[1][1] = 1000.0f / 135.0f;
        KMatrix eye;  // rows: right, up, forward, eye: 1000 units above, looking down
        eye.m[2][2] = -1.0f;
        eye.m[3][2] = 1000.0f;
        eye.Inverse(camera->m_matView);
        g_pActiveViewport = camera;
        for (int k = 0; k < kHitBenchPoints; ++k) points.push_back(SClientPoint{(k % 8) * 80 + 40, (k / 8) * 60 + 30});
    }
};

HitBenchWorld& HitWorld() {
    static HitBenchWorld world;
    return world;
}

void Engine_MainPlayerHitTest(benchmark::State& state) {
    HitBenchWorld& w = HitWorld();
    int32_t pawnHits = 0;
    for (auto _ : state) {
        for (const SClientPoint& p : w.points) {
            KActor* actor = nullptr;
            int32_t cursor = 0;
            KVector3 where;
            w.controller->HitTest(p.x, p.y, actor, cursor, where, 3);
            pawnHits += actor ? 1 : 0;
            benchmark::DoNotOptimize(cursor);
        }
    }
    if (pawnHits == 0) state.SkipWithError("no pawn was hit");
    state.SetItemsProcessed(int64_t(state.iterations()) * kHitBenchPoints);
}
BENCHMARK(Engine_MainPlayerHitTest);

void Reference_ScreenHitToWorld(benchmark::State& state) {
    HitBenchWorld& w = HitWorld();
    for (auto _ : state) {
        for (const SClientPoint& p : w.points) {
            KActor* actor = nullptr;
            KVector3 where;
            benchmark::DoNotOptimize(w.camera->ScreenHitToWorld(&actor, p.x, p.y, where, 3));
            benchmark::DoNotOptimize(actor);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kHitBenchPoints);
}
BENCHMARK(Reference_ScreenHitToWorld);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_MainPlayerHitTest", "Reference_ScreenHitToWorld", 0.5}});
}
