// The broadcast strip taking a flood in one frame, the figure beside its
// reference in the same run:
//
// - 10,000 broadcasts of 512 characters given to KOrvanGMBroadcastDlg in
//   one frame (AddMessage each: the first 64 queued, the rest dropped with
//   one log line) and the frame's first TickWindow, which hands the head to
//   the scrolling line, against 10,000 plain copies of a 513-cell message.
//   No target: the figure shows what the queue's bound saves (without it the
//   strip would copy and keep every message).
//
// No screen: the line measures nothing without a renderer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kFlood = 10000;
constexpr int32_t kCells = 512;

struct BroadcastWorld {
    BroadcastWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* manager = KWindowManager::Instance();
        manager->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        manager->SetDlgSize(1, &layout);
        strip = static_cast<KOrvanGMBroadcastDlg*>(manager->CreateKDialog(u"KOrvanGMBroadcastDlg", 0, 0, 510, 20, 2, 1, 1));
        if (!strip) return;
        strip->AddClientWindow(u"KOrvanBulletin", 0, 0, 510, 20, 0, 1);
        strip->InitWindow();
        for (int32_t i = 0; i < kCells + 1; ++i) {
            SGMTextCell cell;
            cell.wChar = uint16_t(u'a' + i % 26);
            cell.fWidth = 7.0f;
            cell.dwColor = 0xFFFFFFFFu;
            cells.PushBack(cell);
        }
        ready = strip->GetBulletin() != nullptr;
    }
    ~BroadcastWorld() {
        KWindowManager::Destroy();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    KOrvanGMBroadcastDlg* strip = nullptr;
    KVector<SGMTextCell> cells;
    bool ready = false;
};

BroadcastWorld& World() {
    static BroadcastWorld world;
    return world;
}

void BM_BroadcastFlood(benchmark::State& state) {
    BroadcastWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no strip or no line");
        return;
    }
    size_t queued = 0;
    for (auto _ : state) {
        world.strip->ClearMessages();
        world.strip->GetBulletin()->ResetData();
        for (int32_t i = 0; i < kFlood; ++i) world.strip->AddMessage(world.cells, kCells, 0, 33);
        world.strip->TickWindow(nullptr, 0.0);
        queued = world.strip->Messages().size();
        benchmark::DoNotOptimize(queued);
    }
    state.counters["left_queued"] = double(queued);
    state.SetItemsProcessed(state.iterations() * kFlood);
    state.SetLabel("items = broadcasts");
}
BENCHMARK(BM_BroadcastFlood)->Unit(benchmark::kMicrosecond);

void BM_PlainCellCopies(benchmark::State& state) {
    BroadcastWorld& world = World();
    std::vector<SGMTextCell> into(size_t(kCells + 1));
    for (auto _ : state) {
        for (int32_t i = 0; i < kFlood; ++i) {
            std::memcpy(into.data(), world.cells.begin(), sizeof(SGMTextCell) * size_t(kCells + 1));
            benchmark::DoNotOptimize(into.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFlood);
    state.SetLabel("items = copies");
}
BENCHMARK(BM_PlainCellCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_BroadcastFlood", "BM_PlainCellCopies", 0.0}});
}
