// One minimap frame (its tick and its drawing over the null graphics
// device) with 500 pawn marks and 20 circles in view, against 500 named
// tile draws of the renderer alone, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "maps/KOrvanMapDlg.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"

namespace {

// Both benchmarks use this mark count: the map frame holds that many marks and the reference makes
// that many tile draws, and both report it as items. Changing it keeps the two comparable.
constexpr int32_t kMinimapMarks = 500, kMinimapCircles = 20;

struct MinimapBenchWorld : BenchNullScreen {
    // Each early return leaves ready false, and the benchmarks then skip instead of drawing a map
    // that is not there. The screen comes first because the viewport takes its window record from
    // it, and the minimap is made by name only after the object system and the window manager are
    // set up.
    MinimapBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_minimap", 640, 480)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager::Instance()->Init();
        minimap = static_cast<KOrvanMapDlg*>(KObject::CreateObject(u"KOrvanMapDlg"));
        if (!minimap) return;
        minimap->InitWindow();
        // As a player who switched on SHOWMONSTER in the option window: the
        // monster marks are shown with the rest.
        minimap->SetShowMode(minimap->GetShowMode() | 1u);
        minimap->UpdateMapData(nullptr, 512, 512);
        minimap->SetPlayerPos(0.0f, 0.0f);
        minimap->CalcMapMarginOffset();
        // Marks of the drawn kinds spread over the view (+-80 world units).
        static constexpr int32_t kKinds[] = {1, 4, 8, 512, 4096, 8192, 65536, 128, 256};
        for (int32_t i = 0; i < kMinimapMarks; ++i) {
            // A grid of 25 columns and 20 rows. Mark 0 lies at (-72, -70) and mark 499, in column
            // 24 and row 19, at (72, 63), so the whole grid stays inside the view.
            const float x = float(i % 25) * 6.0f - 72.0f, y = float(i / 25) * 7.0f - 70.0f;
            // The ids run from 0x1000 without repeats, so no mark shares its id with another, and
            // i % 9 deals the nine kinds out in turn: mark 9 has kind 1 again.
            minimap->AddPawnIcon(uint32_t(0x1000 + i), 1, x, y, KBasicString(u"mark"), kKinds[i % 9]);
        }
        // The circles lie on a diagonal from (-40, 40) to (36, -36), with kinds 1 and 2
        // alternating.
        for (int32_t i = 0; i < kMinimapCircles; ++i)
            minimap->AddCircleIcon(1 + (i % 2), float(i * 4 - 40), float(40 - i * 4), 1.0e9f);
        // A map that kept fewer marks would draw less than the item count claims, so anything but
        // the full number leaves the world not ready.
        ready = minimap->GetPawnIcons().size() == size_t(kMinimapMarks);
    }
    ~MinimapBenchWorld() {
        if (minimap) minimap->Destroy();
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // Both kinds of frame share BeginFrame and EndFrame, so the measured difference comes from
    // what lies between them.
    void Frame(bool map) {
        BeginFrame(KColor(255, 30, 40, 60));
        if (map) {
            // The step is a fixed 1/60 second, so the map's time does not depend on how fast the
            // benchmark runs.
            minimap->TickWindow(nullptr, 1.0 / 60);
            minimap->RenderWindow({0, 0}, 0);
        } else {
            const KColor white(255, 255, 255, 255);
            const KBasicString picture(u"NMINIMAP.SYM003");
            // The same 25-column layout in whole numbers: tile 26 goes to (6, 7). The picture is
            // passed by name in every call.
            for (int32_t i = 0; i < kMinimapMarks; ++i)
                renderer->DrawTile(picture, 0.0f, 0.0f, float(i % 25 * 6), float(i / 25 * 7), 10.0f, 10.0f, 1.0f, 1.0f,
                                   0, &white, 0, 0, 1);
        }
        EndFrame();
    }

    KViewport viewport;
    KOrvanMapDlg* minimap = nullptr;
    bool ready = false;
};

MinimapBenchWorld& World() {
    // Built by the first benchmark that asks and then shared. It is held through a pointer, so no
    // static destructor tears the screen down at exit.
    static MinimapBenchWorld* world = new MinimapBenchWorld();
    return *world;
}

void Engine_MinimapFrame500Marks20Circles(benchmark::State& state) {
    MinimapBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no minimap");
        return;
    }
    for (auto _ : state) w.Frame(true);
    state.SetItemsProcessed(int64_t(state.iterations()) * kMinimapMarks);
}
BENCHMARK(Engine_MinimapFrame500Marks20Circles)->Unit(benchmark::kMicrosecond);

void Reference_DrawTile500(benchmark::State& state) {
    MinimapBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no minimap");
        return;
    }
    for (auto _ : state) w.Frame(false);
    state.SetItemsProcessed(int64_t(state.iterations()) * kMinimapMarks);
}
BENCHMARK(Reference_DrawTile500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the functions registered above, so renaming one means changing it here
    // too. The 0.0 sets no target.
    return KBenchRatioMain(argc, argv, {{"Engine_MinimapFrame500Marks20Circles", "Reference_DrawTile500", 0.0}});
}
