// A backpack transaction beside the area work it wraps, measured in the same
// run: a 20-command page load (kind 63) through
// KPlayerBase::ProcTransaction_Backpack (its phases, the reserve and restore,
// the eight block sums, the refresh) against emptying the page and running
// ESST_SIM then ESST_SET on the same list alone (reported).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchItems.h"
#include "BenchRatio.h"
#include "core/LogManager.h"
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

constexpr int kPageItems = 20;

// A player whose page 0 is loaded again and again with 20 stacks.
struct SPageLoad {
    KPlayerBase player;
    std::unique_ptr<SBackpackTransaction> transaction = std::make_unique<SBackpackTransaction>();
    std::vector<SItemTransCmd> list;
    SPageLoad() {
        SetUpStackableBenchItems(kPageItems);
        player.m_bDestroyed = 0;
        player.InitItem();
        CItemAreaMain& area = *player.GetItemAreaMain();
        SBackpackTransaction& t = *transaction;
        t.byProcType = EIPT_InitPackPage;
        t.byShowMode = 2;
        t.byCmdCount = kPageItems;
        for (int i = 0; i < kPageItems; ++i) {
            SItemTransCmd& c = t.arrCmd[size_t(i)];
            c.nIndex = i;
            c.nCount = 10 + i;
            c.sItem.SetItemID(uint32_t(1 + i));
            list.push_back(c);
        }
        // The sums the page gives, from one load.
        std::vector<SItemTransCmd> once = list;
        area.SimSetAllItem_FULL(once, ESST_SIM);
        area.SimSetAllItem_FULL(once, ESST_SET);
        for (int b = 0; b < 8; ++b) t.unCheckSum[b] = area.GenerateCheckSum(b);
    }
    ~SPageLoad() { player.m_bDestroyed = 1; }
};

void BM_ProcTransaction_PageLoad20(benchmark::State& state) {
    SPageLoad load;
    for (auto _ : state)
        if (load.player.ProcTransaction_Backpack(*load.transaction) != 0) state.SkipWithError("transaction refused");
    state.SetItemsProcessed(state.iterations() * kPageItems);
}
BENCHMARK(BM_ProcTransaction_PageLoad20);

void BM_SimSetAlone_PageLoad20(benchmark::State& state) {
    SPageLoad load;
    CItemAreaMain& area = *load.player.GetItemAreaMain();
    for (auto _ : state) {
        area.ErasePageItem(0);
        std::vector<SItemTransCmd> work = load.list;
        if (area.SimSetAllItem_FULL(work, ESST_SIM) != 0 || area.SimSetAllItem_FULL(work, ESST_SET) != 0)
            state.SkipWithError("list refused");
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * kPageItems);
}
BENCHMARK(BM_SimSetAlone_PageLoad20);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv, {{"BM_ProcTransaction_PageLoad20", "BM_SimSetAlone_PageLoad20", 0.0}});
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
