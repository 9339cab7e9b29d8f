// The score window's work on a score answer of 80 entries: the rows added,
// the side totals, a sort on every key of the score type and the first
// twelve rows listed (no graphics device: the list's cells are made, not
// drawn), against adding the rows alone, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "ui/KListCtrl.h"

namespace {

constexpr int32_t kScoreRows = 80;

// Each call of the benchmark function builds its own world, so the object system is started and
// shut down again around every run. A failed creation leaves ready false instead of stopping the
// program.
struct ScoreWindowBenchWorld {
    ScoreWindowBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        score = static_cast<KOrvanBattleGroundScoreDlg*>(KObject::CreateObject(u"KOrvanBattleGroundScoreDlg"));
        if (!score) return;
        score->m_nWidth = 600;
        score->m_nHeight = 420;
        score->m_pListScore = static_cast<KListCtrl*>(score->AddClientWindow(u"KListCtrl", 20, 90, 540, 230, 0, 1));
        score->m_pListTotal = static_cast<KListCtrl*>(score->AddClientWindow(u"KListCtrl", 20, 322, 540, 40, 0, 1));
        score->m_byScoreType = 0;
        for (int32_t i = 0; i < kScoreRows; ++i) {
            SBattleScoreEntry e;
            e.bySide = uint8_t(i % 2);
            // Multiplying by 37 scatters the places over 1 to 50. With 80 rows, i and i + 50 share
            // a place: rows 0 and 50 both get 1.
            e.wPlace = uint16_t((i * 37) % 50 + 1);  // ties included
            e.wValue1 = uint16_t((i * 13) % 31);
            e.wValue2 = uint16_t(i % 7);
            e.wValue3 = uint16_t((i * 5) % 11);
            // This value rises with i and the next one falls from 80 to 1, so neither has ties and
            // their orders are opposite.
            e.wValue4 = uint16_t(i);
            e.wValue5 = uint16_t(80 - i);
            // Lengths cycle from 4 to 11 characters: i = 0 gives "Play", i = 7 the whole text, and
            // i = 8 "Play" again.
            e.strName = std::u16string(u"Player name").substr(0, size_t(4 + i % 8));
            entries.push_back(e);
        }
        ready = score->m_pListScore && score->m_pListTotal;
    }
    ~ScoreWindowBenchWorld() {
        // The window goes before the object system it was created from is shut down.
        if (score) {
            score->Destroy();
            delete score;
        }
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Fill(bool whole) {
        // Without this the rows would pile up, 80 more on each iteration.
        score->ClearScore();
        for (const SBattleScoreEntry& e : entries) score->AddScore(e);
        if (!whole) return;
        score->CalculateTotalScore();
        // Seven sorts in a row, each starting from the order the previous key left. The list is
        // filled afterwards, from the last order.
        for (uint8_t key = 4; key <= 10; ++key) score->Sort(key);
        score->UpdateData(0);
    }

    KOrvanBattleGroundScoreDlg* score = nullptr;
    std::vector<SBattleScoreEntry> entries;
    bool ready = false;
};

void BM_ScoreWindow(benchmark::State& state, bool whole) {
    ScoreWindowBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("the score window could not be made");
        return;
    }
    for (auto _ : state) {
        world.Fill(whole);
        benchmark::DoNotOptimize(world.score->m_vecScore.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The captured name becomes the part after the slash, which main must repeat exactly to pair the
// two runs.
BENCHMARK_CAPTURE(BM_ScoreWindow, TotalsSortsAndRows, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScoreWindow, AddScoreAlone, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_ScoreWindow/TotalsSortsAndRows", "BM_ScoreWindow/AddScoreAlone", 0}});
}
