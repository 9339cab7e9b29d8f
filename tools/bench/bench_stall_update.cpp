// A whole stall (47/10 of 20 entries) applied to its owner's stall list and
// the stall buy window (1281) refilled from it, against reading the 20
// entries of the message alone.
//
// The owner is a player pawn bound in the bridge; the buy window has its
// three lines (each with its icon, frames and name label) and browses that
// owner. Reported only (no target).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchItems.h"
#include "BenchRatio.h"
#include "bridge/GameClientBridge.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "trade/KOrvanStallBuyDlg.h"
#include "trade/TradeMessages.h"
#include "ui/KWindowManager.h"

namespace {

// Both 32-bit halves are non-zero, so binding the owner depends on the high half as well as the
// low one.
constexpr uint64_t kStallOwner = 0x2000000000000042ull;
constexpr int32_t kStallEntries = 20;

// Claims an open connection and drops whatever is put into it, so the window can run without a
// server.
class StallBenchSender : public IGameMessageSender {
public:
    bool IsOpen() const override { return true; }
    int Put(const uint8_t*, int32_t) override { return 0; }
    void Flush() override {}
};

class StallBenchPlayer : public KPlayerBase {
public:
    StallBenchPlayer() { m_bDestroyed = 0; }
};

// Members are built in declaration order, so the sender, bridge and owner exist before the
// constructor's body links them together.
struct StallBench {
    StallBenchSender sender;
    GameClientBridge bridge;
    StallBenchPlayer owner;
    KOrvanStallBuyDlg* window = nullptr;
    std::vector<uint8_t> payload;
    StallBench() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        SetUpStackableBenchItems(30);
        bridge.Open();
        bridge.SetSender(&sender);
        KOrvansController::s_pBridge = &bridge;
        owner.m_nObjectID = int64_t(kStallOwner);
        owner.CreateStallItemList();
        // The ID is passed as two halves, low first: 0x42, then 0x20000000.
        bridge.BindKActor(uint32_t(kStallOwner), uint32_t(kStallOwner >> 32), &owner);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {8, 16, 24, 16, 16, 8, 8, 8, 8, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        windows->SetDlgSize(1, &layout);
        window = static_cast<KOrvanStallBuyDlg*>(windows->CreateKDialog(u"KOrvanStallBuyDlg", 0, 0, 300, 420, 5, 1, 1));
        const char16_t* children[] = {u"KWindowBase",  u"KButtonBase",  u"KButtonBase",     u"KSubSellLine",
                                      u"KSubSellLine", u"KSubSellLine", u"KOrvanPopupEdit", u"KScrollBarBase"};
        // The children are attached before InitWindow, and m_apLines is walked only after it. Each
        // line then gets its own four pictures before its own InitWindow.
        for (const char16_t* child : children) window->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
        window->InitWindow();
        for (KSubSellLine* line : window->m_apLines) {
            for (int i = 0; i < 4; ++i) line->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(u"KItemPicture")));
            line->InitWindow();
        }
        // Sets the owner to browse once, outside the timing. The stall message has not been
        // applied yet; the first timed pass does that.
        window->UpdateStallBuyDlg(&owner);
        CMessageWriter w;
        SStallUpdateAllHead{kStallOwner, uint8_t(kStallEntries)}.Write(w);
        // The number of entries written has to equal the count in the head, because the reference
        // loop reads as many as the head announces. The last entry, i = 19, carries 20 and 20000.
        for (int32_t i = 0; i < kStallEntries; ++i)
            SStallWireEntry{uint8_t(i), uint8_t(i), 5, 0, 100, uint32_t(1 + i), uint32_t(1000 * (i + 1)), u"", 0, 0}.Write(w);
        payload = w.Bytes();
    }
};

// Built on the first call and shared by both benchmarks. It is held through a pointer that is
// never deleted, so no teardown runs at exit.
StallBench& Bench() {
    static StallBench* bench = new StallBench();
    return *bench;
}

void Engine_StallUpdateAllAndBuyWindowRefill(benchmark::State& state) {
    StallBench& b = Bench();
    for (auto _ : state) {
        // A reader moves forward as it is read, so each pass needs a new one over the same bytes.
        CMessageReader reader(b.payload.data(), b.payload.size());
        benchmark::DoNotOptimize(b.owner.S2CStallUpdateAll(reader));
        // Comes after the message is applied, so that the window refills from the updated list.
        b.window->UpdateSubData();
    }
    // Counts entries, not messages: 20 for each pass, the same as in the reference, so the two
    // rates compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kStallEntries);
}
BENCHMARK(Engine_StallUpdateAllAndBuyWindowRefill);

void Reference_StallEntriesRead(benchmark::State& state) {
    StallBench& b = Bench();
    for (auto _ : state) {
        CMessageReader reader(b.payload.data(), b.payload.size());
        SStallUpdateAllHead head;
        head.Read(reader);
        // Summing a field of every entry gives the reads a used result, so the compiler cannot
        // drop them.
        uint32_t sum = 0;
        for (int32_t i = 0; i < head.byCount; ++i) {
            SStallWireEntry entry;
            entry.Read(reader);
            sum += entry.unPrice;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStallEntries);
}
BENCHMARK(Reference_StallEntriesRead);

}  // namespace

int main(int argc, char** argv) {
    // Measured benchmark first, reference second, both spelled as registered.
    return KBenchRatioMain(argc, argv,
                           {{"Engine_StallUpdateAllAndBuyWindowRefill", "Reference_StallEntriesRead", 0.0}});
}
