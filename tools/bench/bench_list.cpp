// The list control, in one run:
//
// - filling: 1,000 AddItem calls, each followed by five text cells (each
//   AddItem lays the whole list out again, so filling grows with the square
//   of the rows), against the reference of one Reposition of the full
//   1,000-row list. The figure counts AddItem calls and the reference whole
//   layouts, so the ratio is how many AddItem calls (with their cells) cost
//   what one layout of the full list costs: about 1 means an AddItem costs
//   a full layout, as the list grows to 1,000 rows;
// - drawing: one render-mode-1 draw of a 20-row list of five text cells a
//   row (what the dialog's cache is rebuilt from), against the reference of
//   the same 120 texts handed straight to the renderer.
//
// Both draw into the test support's recording renderer (its call log is
// emptied every iteration in both figures).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KListCtrl.h"

namespace {

constexpr int32_t kBenchListFillRows = 1000;
constexpr int32_t kBenchListDrawRows = 20;
constexpr int32_t kBenchListCells = 5;

struct ListBenchWorld {
    ListBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        renderer.m_fCharWidth = 7.0f;
        renderer.m_fFontHeight = 14.0f;
    }
    ~ListBenchWorld() {
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    KListCtrl* MakeList(int32_t height) {
        auto* list = static_cast<KListCtrl*>(KObject::CreateObject(u"KListCtrl"));
        list->m_nWidth = 400;
        list->m_nHeight = height;
        for (int32_t c = 0; c < kBenchListCells; ++c) list->SetColumnWidth(c, 70);
        return list;
    }
    static void Fill(KListCtrl* list, int32_t rows) {
        for (int32_t r = 0; r < rows; ++r) {
            KListItem* row = list->AddItem(KBasicString(u"Row"), KBasicString(), 0, 0, 20, 0);
            for (int32_t c = 0; c < kBenchListCells; ++c)
                row->AddContent(eListContent_String, -1)->SetString(KBasicString(u"Cell text"));
        }
    }

    EngineTestRenderer renderer;
};

void BM_ListFill1000(benchmark::State& state) {
    ListBenchWorld world;
    KListCtrl* list = world.MakeList(400);
    for (auto _ : state) {
        list->Reset();
        ListBenchWorld::Fill(list, kBenchListFillRows);
        benchmark::DoNotOptimize(list->GetItemCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchListFillRows);  // AddItem calls
    list->Destroy();
}

void BM_ListReposition1000(benchmark::State& state) {
    ListBenchWorld world;
    KListCtrl* list = world.MakeList(400);
    ListBenchWorld::Fill(list, kBenchListFillRows);
    for (auto _ : state) benchmark::DoNotOptimize(list->Reposition());
    state.SetItemsProcessed(int64_t(state.iterations()));  // whole layouts
    list->Destroy();
}

void BM_ListDrawMode1_20Rows(benchmark::State& state) {
    ListBenchWorld world;
    KListCtrl* list = world.MakeList(kBenchListDrawRows * 20);
    ListBenchWorld::Fill(list, kBenchListDrawRows);
    for (auto _ : state) {
        world.renderer.ClearCalls();
        list->RenderWindow(KPoint{0, 0}, 1);
    }
    if (world.renderer.Count("DrawText") != size_t(kBenchListDrawRows * (kBenchListCells + 1)))
        state.SkipWithError("the list did not draw every row");
    list->Destroy();
}

void BM_DirectText_20Rows(benchmark::State& state) {
    ListBenchWorld world;
    const KColor white{255, 255, 255, 255};
    for (auto _ : state) {
        world.renderer.ClearCalls();
        for (int32_t r = 0; r < kBenchListDrawRows; ++r) {
            world.renderer.DrawText(0, r * 20, u"Row", &white, 0, 1, 14);
            for (int32_t c = 0; c < kBenchListCells; ++c)
                world.renderer.DrawText(21 + c * 70, r * 20, u"Cell text", &white, 0, 1, 14);
        }
    }
}

BENCHMARK(BM_ListFill1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListReposition1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListDrawMode1_20Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectText_20Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"BM_ListFill1000", "BM_ListReposition1000", 0.0},
                               {"BM_ListDrawMode1_20Rows", "BM_DirectText_20Rows", 0.0},
                           });
}
