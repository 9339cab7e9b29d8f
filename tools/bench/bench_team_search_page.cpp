// One team-search page of 20 rows laid into the list window (both lists'
// rows, the join and information buttons, every text measured and the
// leader names cut to their column) against decoding the same 20 rows
// alone, in one run. Widths come from the fixed-advance test renderer
// (7 pixels a character at size 14), so every leader name of 16
// characters is cut.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "team/TeamMessages.h"
#include "ui/KListCtrl.h"

namespace {

constexpr int32_t kSearchBenchRows = 20;

// Each benchmark builds its own world, so creating the window and laying the first page stay
// outside the timed loop. An early return leaves ready false, which the benchmarks test before
// they touch list or page.
struct SearchPageWorld {
    SearchPageWorld() {
        renderer.m_fCharWidth = 7.0f;
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        list = static_cast<KOrvanTeamSearchListDlg_NEW*>(KObject::CreateObject(u"KOrvanTeamSearchListDlg_NEW"));
        if (!list) return;
        list->m_nWidth = 720;
        list->m_nHeight = 480;
        // The order matters because children are found by index: three combo boxes, two edits, a
        // check box and six buttons take 0 to 11, so the two list controls land on 12 and 13 and
        // the label on 14.
        for (const char16_t* kind : {u"KComboBox", u"KComboBox", u"KComboBox", u"KOrvanPopupEdit", u"KOrvanPopupEdit",
                                     u"KCheckBox", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton",
                                     u"KButton", u"KListCtrl", u"KListCtrl", u"KLabel"})
            list->AddClientWindow(kind, 0, 0, 580, 350, 0, 1);
        // The count check keeps index 12 in range, and the cast gives null if another kind of
        // child sits there.
        if (auto* text = list->m_vecChild.Count() > 12 ? dynamic_cast<KListCtrl*>(list->m_vecChild[12]) : nullptr) {
            const int32_t widths[7] = {84, 40, 80, 120, 120, 96, 40};
            for (int32_t c = 0; c < 7; ++c) text->SetColumnWidth(c, widths[c]);
        }
        list->InitWindow();
        // Four header bytes come before the rows, the third holding the row count, 20.
        page = {0, 1, uint8_t(kSearchBenchRows), 0};
        for (int32_t i = 0; i < kSearchBenchRows; ++i) {
            STeamSearchRow row;
            // The remainders vary the rows: row 7 gets size 2, kind 1 and joinable 1.
            row.bySize = uint8_t(i % 5);
            row.byKind = uint8_t(i % 3);
            row.byJoinable = uint8_t(i % 2);
            row.wArea = uint16_t(5 + i);
            row.qwLeader = 0x0000000100000000ull + uint64_t(i);
            row.dwTeam = uint32_t(100 + i);
            // 14 fixed characters, a letter from A to T and an x make 16 characters, or 112 pixels
            // at 7 each, with every name different.
            row.strLeader = u"Leader-of-Team" + std::u16string(1, char16_t(u'A' + i)) + u"x";
            row.byLastNumber = uint8_t(i);
            const std::vector<uint8_t> b = row.ToBytes();
            page.insert(page.end(), b.begin(), b.end());
        }
        list->AddPageData(page.data(), page.size());
        // Only the first row's tip is looked at; a leader name kept there stands for the names
        // having been cut.
        ready = list->m_pTextList && list->m_pTextList->GetItemCount() == kSearchBenchRows &&
                !list->m_vecTips.empty() && !list->m_vecTips[0].strLeader.IsEmpty();
    }
    ~SearchPageWorld() {
        if (list) list->Destroy();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }

    EngineTestRenderer renderer;
    KOrvanTeamSearchListDlg_NEW* list = nullptr;
    std::vector<uint8_t> page;
    bool ready = false;
};

void BM_TeamSearchAddPageData(benchmark::State& state) {
    SearchPageWorld world;
    if (!world.ready) {
        state.SkipWithError("the list did not fill its 20 rows with cut leader names");
        return;
    }
    // The constructor has already added this page once, so the first fill is not timed.
    for (auto _ : state) world.list->AddPageData(world.page.data(), world.page.size());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("20 rows, leader names cut");
}
BENCHMARK(BM_TeamSearchAddPageData)->Unit(benchmark::kMicrosecond);

void BM_TeamSearchDecodeRows(benchmark::State& state) {
    SearchPageWorld world;
    if (!world.ready) {
        state.SkipWithError("the list did not fill its 20 rows with cut leader names");
        return;
    }
    std::vector<STeamSearchRow> rows;
    // Clearing keeps the capacity reserved here, so the loop measures decoding without the vector
    // growing.
    rows.reserve(kSearchBenchRows);
    for (auto _ : state) {
        rows.clear();
        // Rows have a fixed stride after the 4 header bytes, so row 3 starts at 4 + 3 * kBytes.
        for (int32_t i = 0; i < kSearchBenchRows; ++i)
            rows.push_back(STeamSearchRow::FromBytes(world.page.data() + 4 + STeamSearchRow::kBytes * size_t(i)));
        benchmark::DoNotOptimize(rows.data());
    }
    // One item is a whole page of 20 rows, as in the other benchmark, which keeps the two rates
    // comparable.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("the same 20 rows decoded");
}
BENCHMARK(BM_TeamSearchDecodeRows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_TeamSearchAddPageData", "BM_TeamSearchDecodeRows", 0.0}});
}
