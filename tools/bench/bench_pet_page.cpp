// The pet page of the character window on the OpenGL device (offscreen where
// there is no display): a frame of the page with its doll (the doll ticked
// and skinned, drawn into its 218 x 110 texture with its own camera, the
// texture drawn onto the screen, then the page's children) against a frame
// of the same page with the doll unloaded. The doll wears the pet kind's
// NPC model, the sample lucky-bar machine (a skinned quad with its idle
// motion), seen whole from the camera of a model of size 400.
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
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "engine/KEngine.h"
#include "pets/KPetInfoPage.h"
#include "render/KD3DInterface.h"
#include "resources/ResourceManager.h"
#include "scene/KViewport.h"
#include "world/NPCManager.h"

namespace {

constexpr double kPageFrame = 1.0 / 60.0;
constexpr uint16_t kPetKind = 54;

struct PetPageBenchWorld {
    Platform::Window* window = nullptr;
    KD3DInterface* renderer = nullptr;
    KWindowRecord record;
    KPetInfoPage* page = nullptr;
    KViewport* camera = nullptr;
    bool ready = false;

    bool OpenScreen(int32_t width, int32_t height) {
        if (!Platform::InitVideo()) return false;
        Platform::WindowDesc desc;
        desc.title = u"bench_pet_page";
        desc.width = width;
        desc.height = height;
        window = Platform::Window::Create(desc);
        if (!window) return false;
        renderer = new KD3DInterface();
        renderer->SetSystemFactory([]() { return Platform::GfxSystem::Create(Platform::GfxBackend::OpenGL); });
        g_KRenderInterface = renderer;
        if (renderer->InitD3D() != 0 || renderer->BuildPresentParamsFromSettings(window, 0, width, height) ||
            renderer->CreateDevice() != 0 || renderer->LoadResource() != 0 || renderer->BuildResource() != 0)
            return false;
        record.hWnd = window;
        record.nWidth = width;
        record.nHeight = height;
        return true;
    }

    PetPageBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!g_pKEngine) g_pKEngine = new KEngine();
        if (!OpenScreen(800, 600)) return;
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvans_bench_pet_page_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(root / "Game", ec);
        Platform::SetGameFolder(root / "Game");
        if (!PackageWriter::WriteSamplePackages(root)) return;
        CResourceManager::Instance()->Init();
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetWindowRecord(record);
        camera->SetCamera(KVector3{-100.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        SetActiveViewport(camera);
        CNPCManager* npcs = CNPCManager::Instance();
        while (npcs->m_vecNPCData.Count() <= kPetKind) npcs->m_vecNPCData.PushBack(nullptr);
        auto* npc = new SNPCData;
        npc->wNpcID = kPetKind;
        npc->m_strMeshName = KBasicString(u"SYSTEM01.UIQ001");
        npc->m_strAnimName = KBasicString(u"SYSTEM01.UIA001");
        npc->m_strMaterialName = KBasicString(u"SYSTEM01.UIT001");
        npc->m_strMaterialName2 = KBasicString(u"SYSTEM01.UIT002");
        npc->m_wCollision[2] = 400;
        npcs->m_vecNPCData[kPetKind] = npc;
        page = static_cast<KPetInfoPage*>(KObject::CreateObject(KRUNTIME_CLASS(KPetInfoPage)));
        if (!page) return;
        page->m_nWidth = 376;
        page->m_nHeight = 436;
        page->InitWindow();
        page->LoadNPCDoll(kPetKind);
        if (!page->m_bDollLoaded) return;
        for (int i = 0; i < 60; ++i) Frame(true);
        ready = page->m_Doll.m_nRenders > 0;
    }

    // One frame of the page: ticked and drawn; the doll loaded or not.
    void Frame(bool doll) {
        page->m_bDollLoaded = doll ? 1 : 0;
        const KColor background(255, 30, 40, 60);
        renderer->Lock(&record);
        renderer->Clear(&record, 0, 1, 1, &background, 1.0f);
        page->TickWindow(camera, kPageFrame);
        page->RenderWindow(KPoint{100, 60}, 0);
        renderer->UnLock();
        renderer->Present(&record);
    }
};

PetPageBenchWorld& World() {
    static PetPageBenchWorld* world = new PetPageBenchWorld();
    return *world;
}

void PageFrames(benchmark::State& state, bool doll) {
    PetPageBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no OpenGL device or no sample tree");
        return;
    }
    for (auto _ : state) w.Frame(doll);
    state.counters["doll_renders"] = double(w.page->m_Doll.m_nRenders);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("items = frames");
}

void Game_PetPageDollFrame(benchmark::State& state) { PageFrames(state, true); }
BENCHMARK(Game_PetPageDollFrame)->Unit(benchmark::kMicrosecond);

void Game_PetPageNoDollFrame(benchmark::State& state) { PageFrames(state, false); }
BENCHMARK(Game_PetPageNoDollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return KBenchRatioMain(argc, argv, {{"Game_PetPageDollFrame", "Game_PetPageNoDollFrame", 0.0}});
}
