// The new merge window's refresh (815, automatic placement on, a sword in
// it with scroll 0 chosen) across a 20-command backpack page load, against
// the page load alone, in one run: KPlayerBase::ProcTransaction_Backpack,
// then the window's RefreshUI once per command (as each item change reaches
// the shown merge window through KOrvanItemMergeDlg::RefreshOpen), on the
// renderer over the null graphics device.
//
// The window is built from a layout with all its children in order (44,
// the region-4 form with the stone's box). Run with SDL_VIDEODRIVER=
// offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "base/SysFunctionManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanItemMergeDlg.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

// Measures what twenty RefreshUI calls on an open merge window add to one backpack page load, by
// running the load with and without them. RefreshBenchWorld builds the whole setting in its
// constructor: object system, null screen, options, item and merge tables, player, transaction and
// at last the window. An early return leaves ready false, and the benchmark then reports an error
// and times nothing. Singletons hold pointers to the world's options and player, so the destructor
// unhooks them before these members die, while the item manager is destroyed in main.
constexpr int32_t kRefreshBenchW = 800, kRefreshBenchH = 600;
constexpr int kPageItems = 20;
constexpr uint32_t kRefreshSword = 40, kRefreshDust = 41, kRefreshStone = 42;

// The dialog has 44 direct children; the five nested in KOrvanAutoPutItem do not count towards
// them. No child carries a name or id, so keep the order and the number when editing.
std::string RefreshBenchLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanItemMergeDlgNew" X="100" Y="40" Width="420" Height="530">)";
    t += R"(<Child Kind="KOrvanTriggerTipWindow" X="190" Y="186" Width="60" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="20" Y="490" Width="40" Height="24" Title="?"/>)";
    t += R"(<Child Kind="KOKButton" X="80" Y="490" Width="85" Height="24" Title="Agree"/>)";
    t += R"(<Child Kind="KCancelButton" X="392" Y="6" Width="20" Height="20"/>)";
    // Ten rows at a step of 24: the last starts at 50 + 24 * 9 = 266 and ends at 288, level with
    // the end of the scroll bar beside them (50 + 238).
    for (int k = 0; k < 10; ++k)
        t += R"(<Child Kind="KTextButton" X="210" Y=")" + std::to_string(50 + 24 * k) + R"(" Width="170" Height="22"/>)";
    t += R"(<Child Kind="KScrollBar" X="386" Y="50" Width="15" Height="238"/>)";
    for (int k = 0; k < 5; ++k)
        t += R"(<Child Kind="KItemPicture" X=")" + std::to_string(20 + 52 * k) + R"(" Y="320" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KItemPicture" X="86" Y="80" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KWindowBase" X="144" Y="178" Width="36" Height="36"/>)";
    t += R"(<Child Kind="KItemPicture" X="146" Y="180" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="1" Height="1"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="36" Height="36"/>)";
    for (int k = 0; k < 4; ++k) t += R"(<Child Kind="KWindowBase" X="192" Y="498" Width="12" Height="12"/>)";
    t += R"(<Child Kind="KOrvanAutoPutItem" X="140" Y="176" Width="200" Height="60">)"
         R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/>)"
         R"(<Child Kind="KWindowBase" X="100" Y="20" Width="36" Height="36"/>)"
         R"(<Child Kind="KItemPicture" X="4" Y="20" Width="32" Height="32"/>)"
         R"(<Child Kind="KCheckBox" X="40" Y="30" Width="16" Height="16"/>)"
         R"(<Child Kind="KWindowBase" X="4" Y="20" Width="32" Height="32"/>)"
         R"(</Child>)";
    for (int k = 0; k < 5; ++k) t += R"(<Child Kind="KLabel" X="12" Y="356" Width="50" Height="16"/>)";
    for (int k = 0; k < 3; ++k) t += R"(<Child Kind="KSimpleLabel" X="20" Y="497" Width="60" Height="16"/>)";
    for (int k = 0; k < 6; ++k) t += R"(<Child Kind="KLabel" X="20" Y="384" Width="300" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

// Stores the record at the index equal to its id, so both tables must already be larger than the
// id. A stack limit above 1 also sets the pushable flag. Classes up to 116 get an equipment record
// as well: the sword (class 0) has one, the page items (200), the dust (300) and the stone (528)
// have none.
void RefreshBenchItem(uint32_t id, uint16_t itemClass, uint8_t maxStack) {
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = id;
    attr->wClassify = itemClass;
    attr->byMaxStack = maxStack;
    attr->dwSystemFunctionFlag = maxStack > 1 ? uint32_t(ESFF_Pushable) : 0u;
    attr->strIconName = KBasicString(u"ICON.R0");
    CItemManager::Instance()->m_arrpItemAttr[id] = std::move(attr);
    if (itemClass <= 116) {
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = id;
        equip->byEquipRank = 1;
        CItemManager::Instance()->m_arrpEquipmentAttr[id] = std::move(equip);
    }
}

struct RefreshBenchWorld : BenchNullScreen {
    RefreshBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        // Returning here still completes the constructor, so the destructor later runs in full on
        // a world without player set-up or window.
        if (!OpenScreen(u"bench_merge_refresh", kRefreshBenchW, kRefreshBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        options.SetValue(FO_ENABLENEWMERGESYSTEM, 1);
        options.SetValue(FO_ENABLEMERGEEQUIPTYPE_WEAPON, 1);
        options.SetValue(FO_MAXMERGELEV, 12);
        options.SetValue(FO_ENABLEITEMMERGESHOWCLIENTPROB, 1);
        options.SetValue(FO_ENABLEAUTOPUTIBITEM, 1);
        options.SetValue(FO_BASETABLEREGION, 4);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        CItemManager* items = CItemManager::Instance();
        // The size must exceed the highest id used, the stone's 42; ids 1 to 20 belong to the
        // stacks of the page load.
        items->m_arrpItemAttr.resize(100);
        items->m_arrpEquipmentAttr.resize(100);
        for (uint32_t id = 1; id <= uint32_t(kPageItems); ++id) RefreshBenchItem(id, 200, 99);
        RefreshBenchItem(kRefreshSword, 0, 1);
        RefreshBenchItem(kRefreshDust, 300, 99);
        RefreshBenchItem(kRefreshStone, 528, 1);
        // The row asks for 3 dust and 500 gold. The bag below holds 9 dust and the player
        // 3,000,000 gold, so neither runs short.
        SItemMergeData row;
        row.wMergeID = 1;
        row.nPayGold = 500;
        row.nOptionCount = 1;
        row.unzMaterialItemID[0] = kRefreshDust;
        row.zwMaterialCount[0] = 3;
        CItemMergeManager::Instance()->AddMergeData(row);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[3] = 24;
        windows->SetDlgSize(1, &layout);

        // The player is a plain member, not made through the object system, so its live flag is
        // set by hand here and turned back in the destructor.
        player.m_bDestroyed = 0;
        player.m_bMainPlayer = 1;
        player.InitItem();
        player.m_nGold = 3000000;
        CItemAreaMain& area = *player.GetItemAreaMain();
        area.SetMaxArea(140);
        // Slots 30 to 32 lie beyond the slots 0 to 19 that the page load writes, so the sword, its
        // material and the stone stay put through every pass.
        area.PutItem(30, kRefreshSword, 1);
        area.PutItem(31, kRefreshDust, 9);
        area.PutItem(32, kRefreshStone, 1);
        KPlayerBase::s_pMainPlayer = &player;

        // The page load: 20 stacks onto page 0, with the sums it gives.
        SBackpackTransaction& t = *transaction;
        t.byProcType = EIPT_InitPackPage;
        t.byShowMode = 2;
        t.byCmdCount = kPageItems;
        std::vector<SItemTransCmd> list;
        // Command i puts item i + 1 into slot i with a count of 10 + i. The last one is item 20 in
        // slot 19 with 29 pieces, well under the stack limit of 99.
        for (int i = 0; i < kPageItems; ++i) {
            SItemTransCmd& c = t.arrCmd[size_t(i)];
            c.nIndex = i;
            c.nCount = 10 + i;
            c.sItem.SetItemID(uint32_t(1 + i));
            list.push_back(c);
        }
        // The sums are taken once the list has been applied, so they describe the bag as the load
        // leaves it. Each timed pass writes the same stacks again, which is why one set of sums
        // serves all iterations.
        area.SimSetAllItem_FULL(list, ESST_SIM);
        area.SimSetAllItem_FULL(list, ESST_SET);
        for (int b = 0; b < 8; ++b) t.unCheckSum[b] = area.GenerateCheckSum(b);

        TiXmlDocument document;
        const std::string text = RefreshBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        // The dialog is made at 8 by 8 and takes its layout element before InitWindow. A null
        // result passes through the cast and is caught by the test below.
        merge = static_cast<KOrvanItemMergeDlgNew*>(
            windows->CreateKDialog(u"KOrvanItemMergeDlgNew", 0, 0, 8, 8, 2, 1, 0));
        if (!merge || !element) return;
        merge->XMLSetProperties(element);
        merge->InitWindow();
        merge->ShowWindow(18, 0);
        // The sword is laid in by filling the origin record directly, so id and slot must match
        // the PutItem call above. CheckSelectScroll returns 0 when it accepts scroll 0 and hands
        // back the merge id.
        merge->m_oOriginEquip.unItemID = kRefreshSword;
        merge->m_oOriginEquip.byIndex = 30;
        merge->m_oOriginEquip.bySource = eItemOpSource_Backpack;
        uint16_t mergeId = 0;
        if (merge->CheckSelectScroll(mergeId, 0) != 0) return;
        merge->eNewScrollType = 0;
        merge->m_wNewMergeID = mergeId;
        merge->UpdateEquipIcon();
        // Kept so that ready can demand that one RefreshUI raises the counter by exactly one and
        // leaves scroll 0 chosen. Otherwise a refresh that gave up early could be timed as a cheap
        // one.
        const int32_t before = merge->m_nRefreshCount;
        merge->RefreshUI();
        ready = !merge->IsHidden() && merge->AutoPutOn() && mergeId == 1 && merge->m_nRefreshCount == before + 1 &&
                merge->eNewScrollType == 0;
    }
    // The windows go down while the options, the viewport and the object system still exist. The
    // player, being a member, is destructed only after this body, so it is marked destroyed before
    // the object system closes.
    ~RefreshBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        CSysFunctionManager::Instance()->m_pFunctionOption = nullptr;
        SetActiveViewport(nullptr);
        CloseScreen();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }

    KViewport viewport;
    CFunctionOption options{};
    KPlayerBase player;
    std::unique_ptr<SBackpackTransaction> transaction = std::make_unique<SBackpackTransaction>();
    KOrvanItemMergeDlgNew* merge = nullptr;
    bool ready = false;
};

void BM_PageLoadWithMergeRefresh(benchmark::State& state, bool refresh) {
    auto world = std::make_unique<RefreshBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the merge window did not take its choice");
        return;
    }
    for (auto _ : state) {
        if (world->player.ProcTransaction_Backpack(*world->transaction) != 0) state.SkipWithError("transaction refused");
        // The refreshes follow the load as one block, so each of them sees the page already
        // complete, not the half-filled states between commands.
        if (refresh)
            for (int i = 0; i < kPageItems; ++i) world->merge->RefreshUI();
    }
    // Tested after the loop, where it costs no measured time. A lost choice would mean that passes
    // had refreshed a window in another state than the one set up.
    if (refresh && world->merge->eNewScrollType != 0) state.SkipWithError("the refresh lost the choice");
    state.SetItemsProcessed(state.iterations() * kPageItems);
}
BENCHMARK_CAPTURE(BM_PageLoadWithMergeRefresh, Refreshed, true);
BENCHMARK_CAPTURE(BM_PageLoadWithMergeRefresh, Alone, false);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(
        argc, argv, {{"BM_PageLoadWithMergeRefresh/Refreshed", "BM_PageLoadWithMergeRefresh/Alone", 0.0}});
    // Waits until the benchmarks are over, since successive worlds fill the same tables. If no
    // world got as far as the item tables, there may be no manager to destroy.
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
