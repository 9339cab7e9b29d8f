// The mall's lucky-bar machine on the null device: a frame of the expanded
// machine (the doll ticked and skinned, drawn into its 625 x 450 texture,
// the texture drawn onto the screen) against a frame of the collapsed one
// (its tile and title only). The doll wears the sample tree's man and his
// walk, so the skinning is that of a real skeletal mesh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "actors/KSkeletalMeshSection.h"
#include "actors/ActorManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "engine/KEngine.h"
#include "mall/KIBFruitMachine.h"
#include "resources/ResourceManager.h"
#include "scene/KViewport.h"

namespace {

constexpr double kMachineFrame = 1.0 / 60.0;

struct FruitMachineBenchWorld : BenchNullScreen {
    KIBFruitMachine* machine = nullptr;
    KViewport* camera = nullptr;
    bool ready = false;

    FruitMachineBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!g_pKEngine) g_pKEngine = new KEngine();
        if (!OpenScreen(u"bench_fruit_machine", 800, 600)) return;
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvans_bench_fruit_machine_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(root / "Game", ec);
        Platform::SetGameFolder(root / "Game");
        if (!PackageWriter::WriteSamplePackages(root)) return;
        CResourceManager::Instance()->Init();
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetWindowRecord(record);
        camera->SetCamera(KVector3{-100.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        SetActiveViewport(camera);
        machine = static_cast<KIBFruitMachine*>(KObject::CreateObject(KRUNTIME_CLASS(KIBFruitMachine)));
        if (!machine) return;
        machine->m_nBar = 1;
        machine->m_nWidth = 650;
        machine->m_nHeight = 500;
        machine->InitWindow();
        KFruitMachineMeshActor* doll = machine->m_pDoll;
        if (!doll || doll->m_vecpMeshSection.IsEmpty()) return;
        machine->RefreshShowPage(1);
        // The sample man in place of the bar's machine mesh.
        KSkeletalMeshSection* section = doll->m_vecpMeshSection[0];
        section->m_strSkelMeshResname = u"SKELETAL5000.MAN";
        section->m_pSkelMeshProp->SetFullPkgName(u"SKELETAL5000.MAN");
        for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp)
            material->SetFullPkgName(u"TEXTURE5000.CHECKER");
        doll->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
        doll->DirectQueryResource();
        doll->RestoreAnimation();
        for (int i = 0; i < 60; ++i) Frame();
        ready = machine->m_nDollRenders > 0;
    }

    void Frame() {
        BeginFrame(KColor(255, 30, 40, 60));
        machine->TickWindow(camera, kMachineFrame);
        machine->RenderWindow(KPoint{100, 80}, 0);
        EndFrame();
    }
};

FruitMachineBenchWorld& World() {
    static FruitMachineBenchWorld* world = new FruitMachineBenchWorld();
    return *world;
}

void MachineFrames(benchmark::State& state, bool expanded) {
    FruitMachineBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no null device or no sample tree");
        return;
    }
    w.machine->m_bExpanded = w.machine->m_bDollShown = expanded ? 1 : 0;
    for (auto _ : state) w.Frame();
    // The doll's pose: bones posed once it wears its resources.
    state.counters["doll_bones"] = double(w.machine->m_pDoll->m_vecBonesCoords.Count());
    state.counters["routine"] = w.machine->m_pDoll->m_pResourceState == CSkelMeshActorStateRoutineWork::Instance() ? 1 : 0;
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}

void Game_ExpandedMachineFrame(benchmark::State& state) { MachineFrames(state, true); }
BENCHMARK(Game_ExpandedMachineFrame)->Unit(benchmark::kMicrosecond);

void Game_CollapsedMachineFrame(benchmark::State& state) { MachineFrames(state, false); }
BENCHMARK(Game_CollapsedMachineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // No display needed: the frames go to the null device.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return KBenchRatioMain(argc, argv, {{"Game_ExpandedMachineFrame", "Game_CollapsedMachineFrame", 0.0}});
}
