// The grow-weapon window's weapon state panel laid out and drawn with 20
// skill icons (ten element skills, ten grow-weapon skills: five rows in a
// 200-pixel panel, the icons placed and shown or hidden by the scroll
// offset) against the same panel empty, in one run, on the renderer over
// the null graphics device. Reported only (no target): the figure says
// what a frame of a full panel costs beside an empty one.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "items/KOrvanGrowWeaponDlg.h"
#include "scene/KViewport.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kBenchW = 640, kBenchH = 480;

struct WeaponStateWorld : BenchNullScreen {
    WeaponStateWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_weapon_state", kBenchW, kBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        for (KDialogBase** dialog : {&full, &empty}) {
            *dialog = manager->CreateKDialog(u"KDialogBase", 100, 60, 260, 420, 2, 1, 1);
            if (!*dialog) return;
        }
        fullPanel = MakePanel(full);
        emptyPanel = MakePanel(empty);
        if (!fullPanel || !emptyPanel) return;
        // The icons as AddElementSkill and AddGrowWeaponSkill make them,
        // without the skill table's lookup.
        for (int32_t k = 0; k < 20; ++k) {
            auto* icon = static_cast<KAcceleratePicture*>(fullPanel->AddClientWindow(u"KAcceleratePicture", 0, 0, 32, 32, 0, 1));
            if (!icon) return;
            icon->SetSubID(uint8_t(k < 10 ? k : 32 + k - 10));
            KOrvanWeaponState::SSkillIcon entry;
            entry.unSkillID = uint32_t(100 + k);
            entry.unSkillLev = 1;
            entry.pIcon = icon;
            (k < 10 ? fullPanel->m_vecElementSkill : fullPanel->m_vecGrowSkill).PushBack(entry);
        }
        fullPanel->m_byStar = 3;
        fullPanel->m_strStateLine = KBasicString(u"State 2");
        fullPanel->CalcTotalHeight();
        ready = fullPanel->m_nTotalHeight > 5 * KOrvanWeaponState::kIconStep;
    }
    KOrvanWeaponState* MakePanel(KDialogBase* dialog) {
        auto* panel = static_cast<KOrvanWeaponState*>(dialog->AddClientWindow(u"KOrvanWeaponState", 10, 40, 200, 360, 0, 1));
        if (panel) dialog->ShowWindow(eShow_Show, 0);
        return panel;
    }
    ~WeaponStateWorld() {
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(KOrvanWeaponState* panel) {
        BeginFrame(KColor(255, 30, 40, 60));
        panel->CalcTotalHeight();
        panel->RenderWindow(KPoint{100, 60}, 0);
        EndFrame();
    }

    KViewport viewport;
    KWindowManager* manager = nullptr;
    KDialogBase* full = nullptr;
    KDialogBase* empty = nullptr;
    KOrvanWeaponState* fullPanel = nullptr;
    KOrvanWeaponState* emptyPanel = nullptr;
    bool ready = false;
};

WeaponStateWorld& World() {
    static WeaponStateWorld world;
    return world;
}

void BM_WeaponStatePanel(benchmark::State& state, bool icons) {
    WeaponStateWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no null device or the panel did not fill");
        return;
    }
    for (auto _ : state) world.Frame(icons ? world.fullPanel : world.emptyPanel);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_WeaponStatePanel, TwentyIcons, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WeaponStatePanel, Empty, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_WeaponStatePanel/TwentyIcons", "BM_WeaponStatePanel/Empty", 0.0}});
}
