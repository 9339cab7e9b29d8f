// The revive window's countdown, beside a reference measured in the same
// run: 1,000 frames of the common option window showing the ordinary
// revive offer (each frame formats the remaining seconds, refills the
// countdown text, whose paragraph is laid out again, and ticks the time
// bar), against 1,000 ticks of a bare KTimeBar (reported only).
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "ui/KRichEditor.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace {

// 1,000 frames of 0.02 s are 20 seconds of countdown, well inside the 300 seconds set below, so
// the timer cannot run out within a pass.
constexpr int kFrames = 1000;
constexpr double kFrameSeconds = 0.02;

// Holds the dialog and a separate bar that belongs to no window. Both get a maximum of 300
// seconds, so their ticks cover the same stretch of time.
struct OptionBenchWorld {
    KOrvanCommonOptionDlg* window = nullptr;
    KTimeBar* bar = nullptr;
    OptionBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[1] = 8;
        windows->SetDlgSize(1, &layout);
        window = static_cast<KOrvanCommonOptionDlg*>(
            windows->CreateKDialog(u"KOrvanCommonOptionDlg", 0, 0, 300, 172, 2, 1, 0));
        // The children are two editors, four buttons, a plain window and the time bar, all added
        // before InitWindow. The benchmark later uses m_pTimerText and m_pTimeBar without a null
        // test, so both must be set once set-up ends.
        window->AddClientWindow(u"KRichEditor", 17, 14, 266, 60, 0, 1);
        window->AddClientWindow(u"KRichEditor", 17, 80, 266, 48, 0, 1);
        for (int b = 0; b < 4; ++b) window->AddClientWindow(u"KTextButton", 30, 0, 240, 22, 0, 1);
        window->AddClientWindow(u"KWindowBase", 12, 0, 276, 2, 0, 1);
        window->AddClientWindow(u"KTimeBar", 0, 0, 10, 4, 0, 1);
        window->InitWindow();
        // The option function is chosen first, because GetCurrentContent on the next line returns
        // the content belonging to that choice.
        window->SetOptionFunc(KOrvanCommonOptionDlg::eOption_Revive);
        // The %d takes the remaining seconds. At 50 frames a second the number changes about once
        // in 50 frames, though the text is refilled in all of them.
        window->GetCurrentContent()->m_vecTimerLine.assign(1, KBasicString(u"You may choose for %d more seconds"));
        window->AddData(1, KBasicString(u"Revive here"));
        window->AddData(2, KBasicString(u"Revive in town"));
        window->SetTimer(300.0f);
        window->m_bHidden = 0;
        bar = static_cast<KTimeBar*>(KObject::CreateObject(KRUNTIME_CLASS(KTimeBar)));
        bar->SetTimeMax(300.0f);
    }
};

OptionBenchWorld& BenchWorld() {
    static OptionBenchWorld world;
    return world;
}

void BM_ReviveCountdownFrames(benchmark::State& state) {
    OptionBenchWorld& world = BenchWorld();
    for (auto _ : state) {
        // The timer is started again in each pass. Left running, it would reach its 300 seconds
        // after 15 passes of 20 seconds, and later passes would measure an expired countdown.
        world.window->m_pTimeBar->StartTimer();
        world.window->m_bTimerRunning = 1;
        // The frames are driven by direct calls, so the manager's other windows and its drawing
        // are not in the figure.
        for (int f = 0; f < kFrames; ++f) world.window->TickWindow(nullptr, kFrameSeconds);
        benchmark::DoNotOptimize(world.window->m_pTimerText->GetLineCount());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ReviveCountdownFrames)->Unit(benchmark::kMicrosecond);

void BM_TimeBarTicks(benchmark::State& state) {
    OptionBenchWorld& world = BenchWorld();
    for (auto _ : state) {
        // Restarted for the same reason as the window's timer, so both loops tick a bar that is
        // still running.
        world.bar->StartTimer();
        for (int f = 0; f < kFrames; ++f) world.bar->TickWindow(nullptr, kFrameSeconds);
        benchmark::DoNotOptimize(world.bar->GetElapsedTime());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_TimeBarTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The ratio is reported without a lower limit, as the target of 0.0 says.
    return KBenchRatioMain(argc, argv, {{"BM_ReviveCountdownFrames", "BM_TimeBarTicks", 0.0}});
}
