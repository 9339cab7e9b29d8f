// A whole-storage load beside decoding it, measured in the same run: a
// 400-entry 44/11 of kind 64 through KPlayerBase::S2CRecvItemCmd_Storage
// (decode, empty the storage, simulate, apply, the ten page sums, the
// window's refresh when there is one) against KPlayerBase::
// ReadStorageTransaction on the same bytes alone (reported).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchItems.h"
#include "BenchRatio.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/StorageMessages.h"
#include "items/StorageTransaction.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerItemHelpers.h"

namespace {

constexpr int kStorageEntries = 400;
constexpr int kStorageItemIds = 40;

// A player whose storage is loaded whole again and again: 400 stacks of
// 40 item ids, every slot used.
struct SStorageLoad {
    KPlayerBase player;
    std::vector<uint8_t> payload;
    SStorageLoad() {
        SetUpStackableBenchItems(kStorageItemIds);
        player.m_bDestroyed = 0;
        player.InitItem();
        CItemAreaMain& area = *player.GetStorageArea();
        area.SetMaxArea(kStorageEntries);
        std::vector<SItemTransCmd> list;
        for (int i = 0; i < kStorageEntries; ++i) {
            SItemTransCmd c;
            c.nIndex = i;
            c.nCount = 1 + i % 50;
            c.sItem.SetItemID(uint32_t(1 + i % kStorageItemIds));
            c.sItem.SetCount(uint8_t(c.nCount));
            list.push_back(c);
        }
        // The sums the load gives, from one load.
        std::vector<SItemTransCmd> once = list;
        area.SimSetAllItem_FULL(once, ESST_SIM);
        area.SimSetAllItem_FULL(once, ESST_SET);
        CMessageWriter w;
        SStorageTransactionHead head;
        for (int b = 0; b < SStorageTransaction::kPages; ++b) head.unCheckSum[b] = area.GenerateCheckSum(b);
        head.byFlags = SStorageTransactionHead::kSlot;
        head.byProcType = SStorageTransaction::kLoadAll;
        head.Write(w);
        SStorageEntryCount{uint32_t(kStorageEntries)}.Write(w);
        for (const SItemTransCmd& c : list) {
            SItemHeadField item;
            std::memcpy(item.abyHead, c.sItem.m_abyHead, sizeof(item.abyHead));
            item.Write(w);
            SItemSlotField{uint16_t(c.nIndex)}.Write(w);
            SItemCountField{int16_t(c.nCount)}.Write(w);
        }
        payload.assign(w.Data(), w.Data() + w.Length());
    }
    ~SStorageLoad() { player.m_bDestroyed = 1; }
};

void BM_StorageLoad400(benchmark::State& state) {
    SStorageLoad load;
    for (auto _ : state) {
        CMessageReader message(load.payload.data(), load.payload.size());
        if (load.player.S2CRecvItemCmd_Storage(message) != 0) state.SkipWithError("transaction refused");
    }
    state.SetItemsProcessed(state.iterations() * kStorageEntries);
}
BENCHMARK(BM_StorageLoad400);

void BM_StorageDecodeAlone400(benchmark::State& state) {
    SStorageLoad load;
    auto transaction = std::make_unique<SStorageTransaction>();
    for (auto _ : state) {
        CMessageReader message(load.payload.data(), load.payload.size());
        if (ReadStorageTransaction(message, *transaction) != 0) state.SkipWithError("decode refused");
        benchmark::DoNotOptimize(transaction->arrCmd.data());
    }
    state.SetItemsProcessed(state.iterations() * kStorageEntries);
}
BENCHMARK(BM_StorageDecodeAlone400);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv, {{"BM_StorageLoad400", "BM_StorageDecodeAlone400", 0.0}});
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
