// The domestic-affairs window's running timers: five building rows levelling
// up and the production panel, each writing its remaining-time text from its
// timer bar every frame, for 1,000 frames of 1/60 s, against the same six
// timer bars ticking bare, in one run. The rows count down from 90,061 s
// (days and hours), 3,725 s (hours and minutes) and 59 s (seconds), so the
// three text forms all run.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"
#include "pvp/KOrvanDomesticAffairsDlg_Produce.h"
#include "ui/KTimeBar.h"

namespace {

// Builds a world that holds both sides of the comparison, then times one side per benchmark.
// TimerWorld makes the rows, the panel and the bare bars, gives matching bars the same length and
// reports through ready whether setup reached its end. Each timed pass calls Restart before its
// 1,000 frames. The text benchmark first compares a few strings with known answers, so a world
// that ticks without writing its texts is rejected rather than timed.
constexpr int32_t kFrames = 1000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kRowSeconds[KBuildPage::kRows] = {90061.0f, 3725.0f, 59.0f, 90061.0f, 3725.0f};
constexpr float kPanelSeconds = 5400.0f;

// The units go in as day, hour, minute, second. With the prefix they give texts such as "In 1d1h",
// which BM_DomesticTimerTexts compares letter for letter.
void Texts(KBasicString& prefix, KBasicString (&units)[4]) {
    prefix = KBasicString(u"In ");
    const char16_t* names[4] = {u"d", u"h", u"m", u"s"};
    for (int i = 0; i < 4; ++i) units[i] = KBasicString(names[i]);
}

// Setup stops at the first missing object and leaves ready false. Restart and the tick loops
// follow the pointers unchecked, so they may run only when ready is true.
struct TimerWorld {
    TimerWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        for (int32_t i = 0; i < KBuildPage::kRows; ++i) {
            auto* row = static_cast<KSubBuildingLine*>(KObject::CreateObject(u"KSubBuildingLine"));
            if (!row) return;
            for (const char16_t* kind : {u"KWindowBase", u"KProgressBar", u"KTimeBar", u"KItemPicture", u"KItemPicture",
                                         u"KButton", u"KWindowBase"})
                row->AddClientWindow(kind, 0, 0, 200, 16, 0, 1);
            row->InitWindow();
            Texts(row->m_strTimePrefix, row->m_astrUnits);
            if (!row->m_pTimeBar) return;
            row->m_pTimeBar->SetTimeMax(kRowSeconds[i]);
            row->m_bTiming = 1;
            rows.push_back(row);
            bareBars.push_back(static_cast<KTimeBar*>(KObject::CreateObject(u"KTimeBar")));
        }
        panel = static_cast<KProducingPage*>(KObject::CreateObject(u"KProducingPage"));
        if (!panel) return;
        for (const char16_t* kind : {u"KTimeBar", u"KItemPicture", u"KButton", u"KWindowBase"})
            panel->AddClientWindow(kind, 0, 0, 200, 16, 0, 1);
        panel->InitWindow();
        Texts(panel->m_strTimePrefix, panel->m_astrUnits);
        if (!panel->m_pTimeBar) return;
        panel->m_pTimeBar->m_bNotifyEachTick = 0;
        panel->m_pTimeBar->SetTimeMax(kPanelSeconds);
        panel->m_bRunning = 1;
        bareBars.push_back(static_cast<KTimeBar*>(KObject::CreateObject(u"KTimeBar")));
        for (size_t i = 0; i < bareBars.size(); ++i) {
            if (!bareBars[i]) return;
            bareBars[i]->m_bNotifyEachTick = 0;
            // bareBars holds the five row twins first and the panel's last, so indexes 0 to 4 take
            // a row's length and index 5 the panel's.
            bareBars[i]->SetTimeMax(i < rows.size() ? kRowSeconds[i] : kPanelSeconds);
        }
        ready = true;
    }
    ~TimerWorld() {
        for (KSubBuildingLine* row : rows) row->Destroy();
        if (panel) panel->Destroy();
        for (KTimeBar* bar : bareBars)
            if (bar) bar->Destroy();
        // The objects go before the object system they belong to. Google Benchmark may call a
        // benchmark function several times while it settles the iteration count, so these statics
        // are set up and taken down once per world.
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // Every timer back to its start, running.
    void Restart() {
        for (KSubBuildingLine* row : rows) row->m_pTimeBar->StartTimer();
        panel->m_pTimeBar->StartTimer();
        for (KTimeBar* bar : bareBars) bar->StartTimer();
    }

    EngineTestRenderer renderer;
    std::vector<KSubBuildingLine*> rows;
    KProducingPage* panel = nullptr;
    std::vector<KTimeBar*> bareBars;
    bool ready = false;
};

void BM_DomesticTimerTexts(benchmark::State& state) {
    TimerWorld world;
    if (!world.ready) {
        state.SkipWithError("the rows or the panel lack their timer bars");
        return;
    }
    world.Restart();
    // A tick of zero seconds writes the texts without using up any time, so the strings compared
    // next belong to the full lengths: the panel's 5,400 s reads "In 1h30m".
    for (KSubBuildingLine* row : world.rows) row->TickWindow(nullptr, 0.0);
    world.panel->TickWindow(nullptr, 0.0);
    if (world.rows[0]->m_strState != KBasicString(u"In 1d1h") || world.rows[1]->m_strState != KBasicString(u"In 1h2m") ||
        world.rows[2]->m_strState != KBasicString(u"In 59s") || world.panel->m_astrText[1] != KBasicString(u"In 1h30m")) {
        state.SkipWithError("the time texts are not the ones the rows show");
        return;
    }
    for (auto _ : state) {
        // Restart is inside the timed part of both benchmarks and starts the same twelve bars in
        // each, so its cost weighs equally on both sides.
        world.Restart();
        for (int32_t f = 0; f < kFrames; ++f) {
            for (KSubBuildingLine* row : world.rows) row->TickWindow(nullptr, kFrameSeconds);
            world.panel->TickWindow(nullptr, kFrameSeconds);
        }
        benchmark::DoNotOptimize(world.rows[0]->m_strState.c_str());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    state.SetLabel("5 rows + panel, 1,000 frames");
}

void BM_BareTimeBarTicks(benchmark::State& state) {
    TimerWorld world;
    if (!world.ready) {
        state.SkipWithError("the timer bars were not made");
        return;
    }
    for (auto _ : state) {
        world.Restart();
        for (int32_t f = 0; f < kFrames; ++f)
            for (KTimeBar* bar : world.bareBars) bar->TickWindow(nullptr, kFrameSeconds);
        benchmark::DoNotOptimize(world.bareBars[0]->GetElapsedTime());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    state.SetLabel("6 bars, 1,000 frames");
}

BENCHMARK(BM_DomesticTimerTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTimeBarTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_DomesticTimerTexts", "BM_BareTimeBarTicks", 0.0}});
}
