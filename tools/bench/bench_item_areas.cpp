// The item areas and the item record's chat form, each beside a reference
// measured in the same run:
//   - SimSetAllItem_FULL, ESST_SIM then ESST_SET, of a list of 20 commands
//     (and of its reverse) on a full backpack, against applying the same
//     per-page commands with AutoSetItem alone (reported: the simulation
//     copies the whole area once per list);
//   - PackInChat_New and UnpackInChat_New3 of an item with sockets,
//     additive values and a grow block, against copying the 234-byte block
//     (reported).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchItems.h"
#include "BenchRatio.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

// Times list commands on a filled item area, and the packing and unpacking of one item record,
// against cheaper references. Packs and records are built before the timed loops, so their set-up
// stays out of the figures. Both area benchmarks apply a list that adds items and then one that
// takes the same amounts away, which keeps the pack's totals steady however many iterations run.
constexpr int kStackableIds = 10;

// A full backpack: 140 stacks of 50, ids 1-10 in turn.
struct SFullPack {
    // Declared before the area and so destroyed after it, since the area is given a pointer to
    // this player.
    KPlayerBase player;
    CItemAreaMain area{140, 20};
    std::vector<SItemTransCmd> forward, backward;
    SFullPack() {
        SetUpStackableBenchItems(kStackableIds);
        area.SetOwner(0, &player);
        // Every slot gets a stack, so each of the ten ids holds 14 stacks, 700 items in all.
        for (int i = 0; i < 140; ++i) area.PutItem(i, uint32_t(1 + i % kStackableIds), 50);
        // Twenty commands over ten ids name each id twice: the forward list takes an id from 700
        // to 706, the backward list brings it back to 700.
        for (int k = 0; k < 20; ++k) {
            SPLAYERITEM head;
            head.SetItemID(uint32_t(1 + k % kStackableIds));
            forward.push_back(SItemTransCmd{0xFF, -1, 3, head});
            backward.push_back(SItemTransCmd{0xFF, -1, -3, head});
        }
    }
};

void BM_SimSetList20(benchmark::State& state) {
    SFullPack pack;
    for (auto _ : state) {
        // Fresh copies in each iteration: the set call works on the list as its simulate call left
        // it, while the next iteration has to start again from page 0xFF and index -1. The copying
        // is part of the figure.
        std::vector<SItemTransCmd> a = pack.forward, b = pack.backward;
        if (pack.area.SimSetAllItem_FULL(a, ESST_SIM) != 0 || pack.area.SimSetAllItem_FULL(a, ESST_SET) != 0)
            state.SkipWithError("forward list refused");
        if (pack.area.SimSetAllItem_FULL(b, ESST_SIM) != 0 || pack.area.SimSetAllItem_FULL(b, ESST_SET) != 0)
            state.SkipWithError("backward list refused");
        benchmark::DoNotOptimize(a.data());
    }
    // 20 forward and 20 backward commands; simulating and setting a command counts as one item, as
    // in the reference.
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_SimSetList20);

void BM_AutoSetItemAlone20(benchmark::State& state) {
    SFullPack pack;
    std::vector<SItemTransCmd> a = pack.forward, b = pack.backward;
    // These untimed passes prepare the lists: the loop below replays the page, index and count
    // that each command holds after them, with no further simulation.
    pack.area.SimSetAllItem_FULL(a, ESST_SIM);
    pack.area.SimSetAllItem_FULL(a, ESST_SET);
    pack.area.SimSetAllItem_FULL(b, ESST_SIM);
    pack.area.SimSetAllItem_FULL(b, ESST_SET);
    for (auto _ : state) {
        for (const SItemTransCmd& c : a) benchmark::DoNotOptimize(pack.area.AutoSetItem(c.byPage, c.sItem, c.nIndex, c.nCount));
        for (const SItemTransCmd& c : b) benchmark::DoNotOptimize(pack.area.AutoSetItem(c.byPage, c.sItem, c.nIndex, c.nCount));
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_AutoSetItemAlone20);

CCompItemData LinkItem() {
    CCompItemData r;
    r.SetItemID(0x1234);
    r.SetCount(3);
    r.wMergeValue = 0x0505;
    for (int i = 0; i < 4; ++i) r.AddMountStone_StoneID(uint16_t(0x0101 + i));
    for (int i = 0; i < 5; ++i) r.SetEquipInfo_AdditiveValue(i, uint16_t(0x0200 + i));
    for (int i = 0; i < 6; ++i) r.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{uint32_t(11 + i), uint32_t(0x0303 + i)});
    SGROWWEAPONDATA& g = *r.EnsureGrowWeapon();
    g.byLev = 5;
    g.unExp = 1234;
    for (int i = 0; i < 3; ++i) g.vecwTalentID.PushBack(uint16_t(0x0400 + i));
    for (int i = 0; i < 3; ++i) g.vecoGrowPair1.PushBack(SGROWPAIR{uint32_t(11 + i), uint32_t(0x0600 + i)});
    return r;
}

void BM_PackInChat(benchmark::State& state) {
    const CCompItemData r = LinkItem();
    uint8_t block[234];
    for (auto _ : state) {
        if (r.PackInChat_New(block, 232) < 0) state.SkipWithError("refused");
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackInChat);

void BM_UnpackInChat(benchmark::State& state) {
    const CCompItemData r = LinkItem();
    uint8_t block[234];
    // Packed once ahead of the loop, so only the unpacking is timed.
    r.PackInChat_New(block, 232);
    // Kept across iterations, so every unpack after the first writes over an already filled
    // record.
    CCompItemData out;
    for (auto _ : state) {
        if (out.UnpackInChat_New3(block, 232) < 0) state.SkipWithError("refused");
        benchmark::DoNotOptimize(out.pGrowWeapon);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnpackInChat);

void BM_CopyBlock(benchmark::State& state) {
    uint8_t from[234] = {1}, to[234];
    for (auto _ : state) {
        std::memcpy(to, from, sizeof(to));
        benchmark::DoNotOptimize(to);
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the repeated
        // copy.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyBlock);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv,
                                   {
                                       {"BM_SimSetList20", "BM_AutoSetItemAlone20", 0.0},
                                       {"BM_PackInChat", "BM_CopyBlock", 0.0},
                                       {"BM_UnpackInChat", "BM_CopyBlock", 0.0},
                                   });
    // Asking Exists first keeps a filtered run that never needed the item manager from creating
    // one just to destroy it.
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
