// The region mall's catalogue: 30 shelf messages (28/104) of 24 goods each,
// over three showcases, built into the catalogue by the mall's handler (the
// showcases' message first, each shelf checked, its goods made, the
// must-buy and new-goods lists filled, the whole sorted by time when the
// last shelf comes) and then sorted by price, against reading the same
// messages with the records alone (each head and its 24 entries).
//
// Every item is known to the stand-in item look-up, so no shelf is dropped.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchRatio.h"
#include "base/ItemTableHooks.h"
#include "core/KObject.h"
#include "mall/IBShopManager.h"
#include "mall/IBShopMessages.h"

namespace {

// One pass over the catalogue is 30 x 24 = 720 goods, ten shelves to each of the three showcases.
constexpr int32_t kShelves = 30;
constexpr int32_t kGoods = 24;

// The messages are kept as raw bytes, one buffer for the showcases and one per shelf, so that both
// benchmarks read identical input.
struct SMallMessages {
    std::vector<uint8_t> showcases;
    std::vector<std::vector<uint8_t>> shelves;
};

// Copies the bytes out, because the writers are locals that end before the messages are used.
std::vector<uint8_t> Bytes(const CMessageWriter& w) { return std::vector<uint8_t>(w.Data(), w.Data() + w.Length()); }

// Built once, on the first call, from a fixed seed, so the goods are the same in every run and the
// building is never timed.
const SMallMessages& Messages() {
    static const SMallMessages messages = [] {
        SMallMessages m;
        CMessageWriter cases;
        // The count in the head must match the number of entries written by the loop below.
        SIBShowcaseHead{3}.Write(cases);
        for (uint16_t t = 0; t < 3; ++t) {
            SIBShowcaseEntry e;
            e.wShowcaseTypeID = t;
            SetMallFieldText(e.szName, u"Showcase");
            e.Write(cases);
        }
        m.showcases = Bytes(cases);
        uint32_t seed = 12345;
        for (int32_t s = 0; s < kShelves; ++s) {
            CMessageWriter w;
            SIBShelfHead head;
            // Shelves are dealt to the showcases in turn, and the sort index rises once per round:
            // shelf 7 goes to showcase 1 with id 107 and sort index 3.
            head.wShowcaseTypeID = uint16_t(s % 3);
            head.wShelfID = uint16_t(100 + s);
            SetMallFieldText(head.szName, u"Shelf");
            head.byCount = kGoods;
            // Only shelf 29 carries the flag, so the shelves have to be sent in the order they are
            // stored.
            head.byLast = s == kShelves - 1 ? 1 : 0;
            head.wShelfSortIndex = uint16_t(s / 3 + 1);
            head.Write(w);
            for (int32_t g = 0; g < kGoods; ++g) {
                // The unsigned product wraps, which is well defined. The seed runs on across
                // shelves, so they do not repeat each other's goods, and the fields below take
                // different bits of the one value.
                seed = seed * 1103515245u + 12345u;
                SIBShowCaseItemData e;
                e.bMustBuy = (seed >> 8) % 5 == 0;
                e.byBundleCount = 1;
                e.wPopularity = uint16_t(seed >> 16);
                e.wOnSaleDays = uint16_t((seed >> 4) % 60);
                // Item ids fall in 1000 to 5999 and may repeat, while the stuff id is unique over
                // the catalogue: good 5 of shelf 2 gets 53.
                e.unItemID = 1000 + (seed >> 12) % 5000;
                e.unStuffID = uint32_t(s * kGoods + g);
                e.unPrice = 10 + (seed >> 10) % 2000;
                // About a quarter of the goods get a sale price, half of a price between 10 and
                // 2009 rounded down; for the others it is 0.
                e.unSalePrice = (seed >> 20) % 4 == 0 ? e.unPrice / 2 : 0;
                e.Write(w);
            }
            m.shelves.push_back(Bytes(w));
        }
        return m;
    }();
    return messages;
}

// Both benchmarks add their results here and hand the sum to DoNotOptimize, so the work that
// yields it cannot be dropped as unused.
uint64_t g_uMallSink = 0;

void Engine_BuildAndSortCatalogue(benchmark::State& state) {
    const SMallMessages& m = Messages();
    // Accepts any id and leaves the look-up record as the caller passed it. It is set before the
    // first shelf is handled.
    SItemTableHooks::s_pfnMallLook = [](uint32_t, SItemTableHooks::SItemMallLook&) { return true; };
    CIBShopManager* mall = CIBShopManager::Instance();
    for (auto _ : state) {
        // A reader moves forward as it is read, so each iteration makes new ones over the
        // unchanged bytes.
        CMessageReader cases(m.showcases.data(), m.showcases.size());
        mall->ProcRecvNewIBCommand(eIBShopCmd_NewIB_IBShopData_Showcase, cases);
        for (const std::vector<uint8_t>& shelf : m.shelves) {
            CMessageReader reader(shelf.data(), shelf.size());
            // A refused shelf ends the run with an error, since a smaller catalogue would make the
            // time look better than it is.
            if (mall->ProcRecvNewIBCommand(eIBShopCmd_NewIB_IBShopData_ShelfItem, reader) != 0) {
                state.SkipWithError("a shelf was dropped");
                return;
            }
        }
        mall->SortAllShelfStuff(eSortKind_Price);
        g_uMallSink += mall->MustBuyList().vecItems.size();
    }
    benchmark::DoNotOptimize(g_uMallSink);
    // Counted in goods, as in the reference, so the two per-item figures compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kShelves * kGoods);
}
BENCHMARK(Engine_BuildAndSortCatalogue)->Unit(benchmark::kMicrosecond);

void Reference_ParseShelves(benchmark::State& state) {
    const SMallMessages& m = Messages();
    for (auto _ : state) {
        for (const std::vector<uint8_t>& shelf : m.shelves) {
            CMessageReader reader(shelf.data(), shelf.size());
            SIBShelfHead head;
            if (!head.Read(reader)) {
                state.SkipWithError("bad head");
                return;
            }
            // The bound comes from the head just read, which the writer set to the 24 entries that
            // follow.
            for (int32_t g = 0; g < head.byCount; ++g) {
                SIBShowCaseItemData e;
                e.Read(reader);
                g_uMallSink += e.unItemID + e.unPrice;
            }
        }
    }
    benchmark::DoNotOptimize(g_uMallSink);
    state.SetItemsProcessed(int64_t(state.iterations()) * kShelves * kGoods);
}
BENCHMARK(Reference_ParseShelves)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Done before the benchmarks run, outside any timed loop.
    KObject::SystemStaticInit();
    return KBenchRatioMain(argc, argv, {{"Engine_BuildAndSortCatalogue", "Reference_ParseShelves", 0.0}});
}
