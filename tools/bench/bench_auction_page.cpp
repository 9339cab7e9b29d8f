// One Update of the auction house's browse page with ten result lines (an
// icon, texts, and two prices of composite cells each) against emptying
// the same ten lines, in one run, on the renderer over the null graphics
// device. Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "trade/AuctionHouseManager.h"
#include "trade/KAuctionPages.h"
#include "ui/KListCtrl.h"
#include "ui/KWindowManager.h"

namespace {

// Times one refresh of a filled browse page and one emptying of its list. Each benchmark function
// builds its own AuctionBenchWorld, whose constructor writes a page of results as message bytes,
// has the auction manager read them, and lets a view fill its list from the manager. The flag
// ready is set only by the constructor's last statement, so a return at an earlier step ends in a
// skipped benchmark instead of a figure for an empty page. The world is built outside the timed
// loops. The item and auction managers are left standing by the world and are destroyed in main.
constexpr int32_t kAuctionBenchW = 800, kAuctionBenchH = 600, kAuctionBenchLines = 10;

struct AuctionBenchWorld : BenchNullScreen {
    AuctionBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_auction_page", kAuctionBenchW, kAuctionBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager::Instance()->Init();
        CItemManager* items = CItemManager::Instance();
        // Item ids start at 1 and index this table directly, so it needs one slot more than there
        // are lines: ids 1 to 10 use slots 1 to 10, and slot 0 is not filled.
        items->m_arrpItemAttr.resize(kAuctionBenchLines + 1);
        for (int32_t id = 1; id <= kAuctionBenchLines; ++id) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = uint32_t(id);
            attr->strItemName = u"Auctioned goods";
            attr->strIconName = u"ICON.GOODS";
            attr->wClassify = 200;
            attr->nPrice = 100 * id;
            attr->byMinLev = uint8_t(id);
            attr->byRareLevel = 2;
            items->m_arrpItemAttr[size_t(id)] = std::move(attr);
        }
        player.m_bDestroyed = 0;
        player.m_nGold = 50000;
        KPlayerBase::s_pMainPlayer = &player;
        CAuctionHouseManager* manager = CAuctionHouseManager::Instance();
        manager->Init();
        CMessageWriter page;
        // The head goes into the writer first with the line count, and the entries follow in the
        // same stream, so the count must match the loop below.
        SAuctionPageHead{uint8_t(kAuctionBenchLines), 0, 3}.Write(page);
        for (int32_t i = 0; i < kAuctionBenchLines; ++i) {
            SAuctionSearchEntry e;
            e.byTimeLeft = uint8_t(1 + i);
            e.byMark = uint8_t(i % 2);
            e.byCount = 1;
            e.dwCurPrice = uint32_t(900 * (i + 1));
            e.dwSatisfiedPrice = uint32_t(90000 * (i + 1));
            // Ids 1 to 10 match the item records made above. The last line, i = 9, has item 10,
            // auction id 109 and prices 9000 and 900000.
            e.dwItemID = uint32_t(1 + i);
            e.qwAuctionID = uint64_t(100 + i);
            e.Write(page);
        }
        std::vector<uint8_t> bytes = page.Bytes();
        CMessageReader reader(bytes.data(), bytes.size());
        if (manager->SetSearchItemPageData(reader) != 0) return;
        view = static_cast<KViewAuctionsVirClass*>(KObject::CreateObject(u"KViewAuctionsPage"));
        if (!view) return;
        view->m_nWidth = 760;
        view->m_nHeight = 440;
        for (const char16_t* kind : {u"KComboBox", u"KComboBox", u"KEdit", u"KOrvanPopupEdit", u"KOrvanPopupEdit",
                                     u"KCheckBox", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton",
                                     u"KListCtrl", u"KTreeCtrl", u"KWindowBase", u"KWindowBase"})
            view->AddClientWindow(kind, 0, 0, 570, 400, 0, 1);
        view->InitWindow();
        view->Update();
        // The list must hold exactly ten lines, which shows that the page data reached it through
        // Update.
        ready = view->m_pList && view->m_pList->GetItemCount() == kAuctionBenchLines;
    }
    ~AuctionBenchWorld() {
        // The view is null when the constructor returned early, yet this destructor still runs.
        if (view) view->Destroy();
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }

    KViewport viewport;
    KPlayerBase player;
    KViewAuctionsVirClass* view = nullptr;
    bool ready = false;
};

void BM_AuctionBrowseUpdate(benchmark::State& state) {
    auto world = std::make_unique<AuctionBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the page did not fill its lines");
        return;
    }
    for (auto _ : state) world->view->Update();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AuctionBrowseUpdate)->Unit(benchmark::kMicrosecond);

void BM_AuctionListEmptying(benchmark::State& state) {
    auto world = std::make_unique<AuctionBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the page did not fill its lines");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Refills, outside the timing, the list that the pass before emptied. Without it, passes
        // after the first would time Reset on an empty list.
        world->view->Update();
        state.ResumeTiming();
        world->view->m_pList->Reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AuctionListEmptying)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv, {{"BM_AuctionBrowseUpdate", "BM_AuctionListEmptying", 0.0}});
    // A run whose filter selects no benchmark builds no world, so each manager is asked for with
    // Exists before it is destroyed.
    if (CAuctionHouseManager::Exists()) CAuctionHouseManager::Instance()->Destroy();
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
