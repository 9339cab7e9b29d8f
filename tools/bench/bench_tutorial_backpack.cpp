// The tutorial backpack's swap beside the slot work it stands for, measured
// in the same run: the four-record list a move onto an occupied slot makes
// (KOrvanTutorialBackpackMainDlg::MoveRecords), simulated on a scratch copy
// of the 140-slot backpack and then set through
// CItemAreaMain::SimSetAllItem_FULL, against swapping the two slots' heads
// directly (reported).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchItems.h"
#include "BenchRatio.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"

namespace {

// A full-size backpack with two stacks to swap and the rest half filled.
struct SSwapArea {
    CItemAreaMain area{140, 20};
    SSwapArea() {
        SetUpStackableBenchItems(8);
        for (int32_t i = 0; i < 140; i += 2) area.PutItem(i, uint32_t(3 + (i / 2) % 6), 5);
        area.PutItem(7, 1, 12);
        area.PutItem(93, 2, 7);
    }
};

void BM_TutorialSwap_FourRecords(benchmark::State& state) {
    SSwapArea s;
    std::vector<SItemTransCmd> list;
    for (auto _ : state) {
        if (KOrvanTutorialBackpackMainDlg::MoveRecords(s.area, 7, 93, list) != 0 ||
            KOrvanTutorialBackpackMainDlg::ApplyList(s.area, list) != 0)
            state.SkipWithError("swap refused");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_TutorialSwap_FourRecords);

void BM_DirectSwap_TwoSlots(benchmark::State& state) {
    SSwapArea s;
    for (auto _ : state) {
        SPLAYERITEM a, b;
        if (s.area.GetItemByIdx_ITEM(7, a) != 0 || s.area.GetItemByIdx_ITEM(93, b) != 0)
            state.SkipWithError("slot empty");
        s.area.PutItem(7, b.GetItemID(), b.GetCount());
        s.area.PutItem(93, a.GetItemID(), a.GetCount());
        benchmark::DoNotOptimize(&a);
    }
}
BENCHMARK(BM_DirectSwap_TwoSlots);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv, {{"BM_TutorialSwap_FourRecords", "BM_DirectSwap_TwoSlots", 0.0}});
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
