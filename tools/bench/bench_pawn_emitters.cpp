// A frame of 200 pawns in view that each carry particle effects, against the
// same frame of the same pawns without them, measured in the same run:
//
// - Game_EmittingPawnsFrame: 200 NPCs ticked (`KPawnBase::Tick`), and the two
//   emitter actors following each one ticked and drawn by the renderer over
//   the null device: an aura (40 spinning sprites showing sub-images of a
//   4 x 4 sheet, colour and size keys, a fade out) and a number row over
//   the head (6 rising sprites, each a row of four digit blocks).
// - Game_PawnsFrameNoEmitters: the same 200 pawns ticked in the same frame
//   (window cleared and presented), their emitter actors left alone.
// - Budget_EffectsOfACrowd: a quarter of a frame at 60 frames a second,
//   4.17 ms (a manual-time reference).
//
// What a player needs: a crowd of 200 monsters with their effects on screen
// must not take the game below 60 frames a second, and the effects are one
// part of the frame's main-thread work beside the scene, the skinned meshes,
// the interface and the driver. So the emitting frame gets at most a quarter
// of a 60-a-second frame: >= 1.0x against the budget. Against the bare
// pawns, whose frame takes 25-75 us on the loaded build machines, the same
// allowance is 55-170 of their frames; the pair's target takes the low
// end's bound, 200 of them: >= 0.005x.
//
// Without a display it runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "BenchLevel.h"
#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "engine/KEngine.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "pawn/KNPCBase.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"

namespace {

constexpr int kPawnEmitterPawns = 200;
constexpr float kPawnEmitterFrame = 1.0f / 60.0f;

struct PawnEmitterBenchWorld : BenchNullScreen {
    KLevel* level = nullptr;
    KViewport* camera = nullptr;
    std::vector<KNPCBase*> pawns;
    std::vector<KEmitterActor*> emitters;  // two per pawn, in pawn order
    KSpriteEmitter aura, digits;
    KParticleColorScale auraColour[2];
    KTimeScale auraSize[2];
    bool ready = false;

    PawnEmitterBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!g_pKEngine) g_pKEngine = new KEngine();
        if (!OpenScreen(u"bench_pawn_emitters", 640, 480)) return;
        // The sample tree's packages, for the particles' material.
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvans_bench_pawn_emitters_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(root / "Game", ec);
        Platform::SetGameFolder(root / "Game");
        if (!PackageWriter::WriteSamplePackages(root)) return;
        CResourceManager::Instance()->Init();

        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        g_pActiveLevel = level;
        AddBenchNpcRecords();
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetWindowRecord(record);
        camera->SetCamera(KVector3{-420.0f, -420.0f, 300.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        camera->ComputeFurstum();
        SetActiveViewport(camera);

        aura.m_nNumParticles = 40;
        aura.m_LifetimeRange = {1.0f, 2.0f};
        aura.m_bRespawnDeadParticles = 1;
        aura.m_StartVelocityRange = {{-3, 3}, {-3, 3}, {4, 8}};
        aura.m_StartLocationRange = {{-12, 12}, {-12, 12}, {0, 20}};
        aura.m_bSpinParticles = 1;
        aura.m_nTextureUSubdivisions = aura.m_nTextureVSubdivisions = 4;
        aura.m_bFadeOut = 1;
        aura.m_fFadeOutStartTime = 0.8f;
        for (int i = 0; i < 2; ++i) {
            auraColour[i].m_fRelativeTime = auraSize[i].m_fRelativeTime = 0.5f + 0.5f * float(i);
            auraColour[i].m_Color = KColor(255, 200, uint8_t(100 + 100 * i), 50);
            auraSize[i].m_vRelativeSize = {1.0f + float(i), 1.0f + float(i), 1.0f};
            aura.m_vecpColorScale.PushBack(&auraColour[i]);
            aura.m_vecpSizeScale.PushBack(&auraSize[i]);
        }
        aura.m_bUseColorScale = aura.m_bUseSizeScale = 1;
        aura.m_bUseRegularSizeScale = 0;

        digits.m_nNumParticles = 6;
        digits.m_LifetimeRange = {0.8f, 1.2f};
        digits.m_bRespawnDeadParticles = 1;
        digits.m_StartVelocityRange = {{0, 0}, {0, 0}, {20, 30}};
        digits.m_StartLocationRange = {{-2, 2}, {-2, 2}, {40, 44}};
        digits.m_bShowAssignUVBlock = 1;
        digits.m_byUSubdivisions = 10;
        digits.m_strUBlockIndex = u"1234";

        for (int i = 0; i < kPawnEmitterPawns; ++i) {
            const KVector3 at{float((i % 20) * 32 - 320), float((i / 20) * 32 - 160), 0.0f};
            auto* npc =
                static_cast<KNPCBase*>(level->SpawnKActor(KRUNTIME_CLASS(KNPCBase), at, KRotation{}, 1, 0, 1));
            npc->m_nNPCID = 0;  // the bench's NPC record
            npc->InitProperties();
            pawns.push_back(npc);
            for (KSpriteEmitter* def : {&aura, &digits}) {
                auto* actor = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
                auto* proc =
                    static_cast<KEmitterBase*>(KObject::CreateObject(&KSpriteEmitterProc::classKSpriteEmitterProc));
                proc->SetResourceRef(def);
                actor->m_vecpEmitterProcs.PushBack(proc);
                actor->m_Pos = at;
                actor->SetOwnerActor(npc);
                actor->ResetEmitter();
                emitters.push_back(actor);
            }
        }
        // Two seconds of frames: every ring full, every material loaded.
        for (int i = 0; i < 120; ++i) Frame(true);
        ready = true;
    }

    void Frame(bool withEmitters) {
        BeginFrame(KColor(255, 30, 40, 60));
        for (size_t i = 0; i < pawns.size(); ++i) {
            KNPCBase* npc = pawns[i];
            npc->KPawnBase::Tick(kPawnEmitterFrame);
            if (!withEmitters) continue;
            for (size_t k = 2 * i; k < 2 * i + 2; ++k) {
                KEmitterActor* actor = emitters[k];
                actor->m_Pos = npc->m_Pos;
                actor->Tick(kPawnEmitterFrame);
                actor->Render(camera, nullptr, 0);
            }
        }
        EndFrame();
    }
};

PawnEmitterBenchWorld& PawnEmitterWorld() {
    static PawnEmitterBenchWorld* world = new PawnEmitterBenchWorld();
    return *world;
}

void PawnEmitterFrames(benchmark::State& state, bool withEmitters) {
    PawnEmitterBenchWorld& w = PawnEmitterWorld();
    if (!w.ready) {
        state.SkipWithError("no null device or no sample tree");
        return;
    }
    for (auto _ : state) w.Frame(withEmitters);
    int64_t live = 0;
    for (KEmitterActor* actor : w.emitters)
        for (KEmitterBase* proc : actor->m_vecpEmitterProcs)
            for (int32_t i = 0; i < proc->m_nUsedParticles && i < proc->m_vecParticles.Count(); ++i)
                live += (proc->m_vecParticles[i].m_nFlags & PF_ALIVE) ? 1 : 0;
    state.counters["live_particles"] = double(live);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}

void Game_EmittingPawnsFrame(benchmark::State& state) { PawnEmitterFrames(state, true); }
BENCHMARK(Game_EmittingPawnsFrame)->Unit(benchmark::kMicrosecond);

void Game_PawnsFrameNoEmitters(benchmark::State& state) { PawnEmitterFrames(state, false); }
BENCHMARK(Game_PawnsFrameNoEmitters)->Unit(benchmark::kMicrosecond);

void Budget_EffectsOfACrowd(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(0.25 / 60.0);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}
BENCHMARK(Budget_EffectsOfACrowd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // No display needed: the frames go to the null device.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return KBenchRatioMain(argc, argv, {{"Game_EmittingPawnsFrame", "Game_PawnsFrameNoEmitters", 0.005},
                            {"Game_EmittingPawnsFrame", "Budget_EffectsOfACrowd/iterations:3/manual_time", 1.0}});
}
