// The monster book's monster panel on the OpenGL device (offscreen where
// there is no display): a frame of its doll pass (the doll ticked and
// skinned, drawn into its 265 x 168 texture with its own camera, the
// texture drawn onto the screen) against a frame that only draws the
// finished texture. The doll wears the sample lucky-bar machine (a skinned
// quad with its idle motion), seen whole from the camera of a model of
// size 400.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "BenchRatio.h"
#include "GfxDevice.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "PlatformWindow.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "engine/KEngine.h"
#include "minigames/KOrvanMCollectBookMonsterInfo.h"
#include "render/KD3DInterface.h"
#include "resources/ResourceManager.h"
#include "scene/KViewport.h"

namespace {

// A fixed step for each doll tick, so the motion advances equally per frame however long the frame
// really takes.
constexpr double kPanelFrame = 1.0 / 60.0;

struct MonsterPanelBenchWorld {
    Platform::Window* window = nullptr;
    KD3DInterface* renderer = nullptr;
    KWindowRecord record;
    KOrvanMCollectBookMonsterInfo* panel = nullptr;
    KViewport* camera = nullptr;
    bool ready = false;

    // Opens the window and brings the renderer up on it, giving false at the first step that
    // fails. The window record is filled only after everything has worked, so the caller must not
    // use it after a failure.
    bool OpenScreen(int32_t width, int32_t height) {
        if (!Platform::InitVideo()) return false;
        Platform::WindowDesc desc;
        desc.title = u"bench_monster_panel";
        desc.width = width;
        desc.height = height;
        window = Platform::Window::Create(desc);
        if (!window) return false;
        renderer = new KD3DInterface();
        // Chooses the OpenGL backend. It is set before InitD3D so that the choice is there when
        // the device is brought up.
        renderer->SetSystemFactory([]() { return Platform::GfxSystem::Create(Platform::GfxBackend::OpenGL); });
        g_KRenderInterface = renderer;
        // The steps run from left to right and stop at the first nonzero result, so a later step
        // never runs on a device that an earlier one failed to make.
        if (renderer->InitD3D() != 0 || renderer->BuildPresentParamsFromSettings(window, 0, width, height) ||
            renderer->CreateDevice() != 0 || renderer->LoadResource() != 0 || renderer->BuildResource() != 0)
            return false;
        record.hWnd = window;
        record.nWidth = width;
        record.nHeight = height;
        return true;
    }

    // Any early return leaves ready false. The sample packages are written and the game folder set
    // before the resource manager starts, because the doll's mesh, motion and materials are named
    // from those packages.
    MonsterPanelBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        // Makes an engine only where none exists yet, so an existing one is not replaced.
        if (!g_pKEngine) g_pKEngine = new KEngine();
        if (!OpenScreen(800, 600)) return;
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvans_bench_monster_panel_" + std::to_string(::getpid()));
        std::error_code ec;
        // With the error code a failure here does not throw; the package writing below then
        // decides whether the setup goes on.
        std::filesystem::create_directories(root / "Game", ec);
        Platform::SetGameFolder(root / "Game");
        if (!PackageWriter::WriteSamplePackages(root)) return;
        CResourceManager::Instance()->Init();
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetWindowRecord(record);
        camera->SetCamera(KVector3{-100.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        SetActiveViewport(camera);
        panel = static_cast<KOrvanMCollectBookMonsterInfo*>(
            KObject::CreateObject(KRUNTIME_CLASS(KOrvanMCollectBookMonsterInfo)));
        if (!panel) return;
        panel->m_nWidth = 340;
        panel->m_nHeight = 500;
        panel->InitWindow();
        KMCBookDoll::SModel model;
        model.strMesh = u"SYSTEM01.UIQ001";
        model.strAnimation = u"SYSTEM01.UIA001";
        model.strMaterial = u"SYSTEM01.UIT001";
        model.strMaterial2 = u"SYSTEM01.UIT002";
        model.wSize = 400;
        panel->m_Doll.Wear(model, 10, 0);
        // The doll was dressed directly through Wear, so the panel's own flag is set by hand to
        // match.
        panel->m_bModelLoaded = 1;
        // Sixty frames at 1/60 second run one second of motion before any timing. They also finish
        // the texture that TextureFrame draws, and ready asks for at least one render as proof.
        for (int i = 0; i < 60; ++i) DollFrame();
        ready = panel->m_Doll.m_nRenders > 0;
    }

    // Begin and End enclose both kinds of frame, so locking, clearing and presenting cost the same
    // on each side. Calls must come in pairs: End unlocks what Begin locked and then presents it.
    void Begin() {
        const KColor background(255, 30, 40, 60);
        renderer->Lock(&record);
        renderer->Clear(&record, 0, 1, 1, &background, 1.0f);
    }
    void End() {
        renderer->UnLock();
        renderer->Present(&record);
    }
    // The panel's doll pass: the doll ticked, drawn into its texture, the
    // texture drawn.
    void DollFrame() {
        Begin();
        // The tick comes first so that the texture is drawn with this frame's pose.
        panel->TickWindow(camera, kPanelFrame);
        panel->RenderNPCDoll(KPoint{100, 60});
        End();
    }
    // The finished texture drawn alone.
    void TextureFrame() {
        Begin();
        // Uses the same position as the doll pass, so the drawing to the screen is alike and the
        // doll's own work is the difference.
        panel->m_Doll.DrawTexture(KPoint{100, 60}, 255);
        End();
    }
};

MonsterPanelBenchWorld& World() {
    // Kept through a pointer that is not deleted, so the window and the device stay up until the
    // process ends and no destructor order matters at exit.
    static MonsterPanelBenchWorld* world = new MonsterPanelBenchWorld();
    return *world;
}

void PanelFrames(benchmark::State& state, bool dollPass) {
    MonsterPanelBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no OpenGL device or no sample tree");
        return;
    }
    for (auto _ : state) dollPass ? w.DollFrame() : w.TextureFrame();
    // Read only after the ready check, which requires that the doll was rendered. The bone count
    // is shown beside the time because skinning cost depends on it.
    state.counters["doll_bones"] = double(w.panel->m_Doll.m_pDoll->m_vecBonesCoords.Count());
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}

void Game_MonsterPanelDollFrame(benchmark::State& state) { PanelFrames(state, true); }
BENCHMARK(Game_MonsterPanelDollFrame)->Unit(benchmark::kMicrosecond);

void Game_MonsterPanelTextureFrame(benchmark::State& state) { PanelFrames(state, false); }
BENCHMARK(Game_MonsterPanelTextureFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without an X11 or Wayland display SDL is told to use its offscreen driver. This must come
    // before the first benchmark builds the world and starts the video. The last argument, 0,
    // keeps a driver the user has already set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The doll frame is measured against the texture frame, and 0.0 sets no target for the ratio.
    return KBenchRatioMain(argc, argv, {{"Game_MonsterPanelDollFrame", "Game_MonsterPanelTextureFrame", 0.0}});
}
