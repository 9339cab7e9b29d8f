// A frame of the shown merge window (769) that rebuilds its cache (the
// scroll list, the material icons, the texts and the money, then the cached
// picture) against a frame drawn from the cache, in one run, on the
// renderer over the null graphics device.
//
// The window is built from a layout with all its children (43, the plain
// form); a sword merged to level 4 lies in it with scroll 0 chosen (merge
// id 5, two materials), so every text and icon has something to show.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "base/SysFunctionManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanItemMergeDlg.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

// Draws the same merge window either from its cached picture or after refilling its contents, to
// show what the cache is worth. MergeBenchWorld sets up the object system, null screen, options,
// item and merge tables and the player's bag before it creates the window, and turns ready on only
// when that window is shown and has accepted its scroll. Frame is the timed step, and its flag
// picks the variant. The destructor clears the global pointers to the player, the options and the
// viewport while those members are still alive.
constexpr int32_t kMergeBenchW = 800, kMergeBenchH = 600;
constexpr uint32_t kMergeBenchSword = 10, kMergeBenchDust = 20, kMergeBenchShard = 21;

// The children add up to 43: 6 buttons, 10 text buttons, the scroll bar, 6 pictures, 3 pairs of
// picture and window, the time bar, 5 windows and 8 labels. They carry no names or ids, so order
// and number must be kept.
std::string MergeBenchLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanItemMergeDlg" X="100" Y="40" Width="420" Height="480">)";
    for (int k = 0; k < 4; ++k) t += R"(<Child Kind="KButton" X="300" Y="10" Width="40" Height="20" Title="B"/>)";
    t += R"(<Child Kind="KOKButton" X="60" Y="440" Width="85" Height="24" Title="Agree"/>)";
    t += R"(<Child Kind="KCancelButton" X="390" Y="6" Width="20" Height="20"/>)";
    for (int k = 0; k < 10; ++k)
        t += R"(<Child Kind="KTextButton" X="220" Y=")" + std::to_string(60 + 22 * k) + R"(" Width="160" Height="20"/>)";
    t += R"(<Child Kind="KScrollBar" X="384" Y="60" Width="16" Height="220"/>)";
    for (int k = 0; k < 6; ++k) t += R"(<Child Kind="KItemPicture" X="20" Y="320" Width="32" Height="32"/>)";
    // Each turn adds a picture and then its window, so the two kinds alternate; splitting this
    // into two loops would change the order of the children.
    for (int k = 0; k < 3; ++k)
        t += R"(<Child Kind="KItemPicture" X="30" Y="180" Width="32" Height="32"/>)"
             R"(<Child Kind="KWindowBase" X="30" Y="180" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KTimeBar" X="40" Y="430" Width="220" Height="8"/>)";
    for (int k = 0; k < 5; ++k) t += R"(<Child Kind="KWindowBase" X="200" Y="455" Width="14" Height="14"/>)";
    for (int k = 0; k < 8; ++k) t += R"(<Child Kind="KLabel" X="20" Y="300" Width="60" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

// Classes above 116 stack to 99, others stay single: dust and shard (300) stack, the sword (0)
// does not. The table must already have a slot for the id.
void MergeBenchItem(uint32_t id, uint16_t itemClass) {
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = id;
    attr->wClassify = itemClass;
    attr->byMaxStack = itemClass > 116 ? 99 : 1;
    attr->strIconName = KBasicString(u"ICON.R0");
    CItemManager::Instance()->m_arrpItemAttr[id] = std::move(attr);
}

struct MergeBenchWorld : BenchNullScreen {
    MergeBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_merge_window", kMergeBenchW, kMergeBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        options.SetValue(FO_ENABLEMERGEEQUIPTYPE_WEAPON, 1);
        options.SetValue(FO_MAXMERGELEV, 12);
        options.SetValue(FO_ENABLEITEMMERGESHOWCLIENTPROB, 1);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        CItemManager::Instance()->m_arrpItemAttr.resize(100);
        MergeBenchItem(kMergeBenchSword, 0);
        MergeBenchItem(kMergeBenchDust, 300);
        MergeBenchItem(kMergeBenchShard, 300);
        // Two options are in use: 3 dust and 1 shard. The bag gets 5 dust and a single shard, so
        // the shard is covered with nothing to spare.
        SItemMergeData row;
        row.wMergeID = 5;
        row.nPayGold = 123456;
        row.nOptionCount = 2;
        row.unzMaterialItemID[0] = kMergeBenchDust;
        row.zwMaterialCount[0] = 3;
        row.unzMaterialItemID[1] = kMergeBenchShard;
        row.zwMaterialCount[1] = 1;
        row.eMergeType = 0;
        CItemMergeManager::Instance()->AddMergeData(row);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[3] = 24;
        windows->SetDlgSize(1, &layout);

        player.m_bDestroyed = 0;
        player.m_bMainPlayer = 1;
        player.InitItem();
        // More than 2,147,483,647, the largest signed 32-bit value, hence the wide literal.
        player.m_nGold = 3000000000LL;
        CItemAreaMain& area = *player.GetItemAreaMain();
        area.SetMaxArea(140);
        area.SetLoadedPageData(0);
        // The last argument is the merge level. It belongs with the row's id: at level 4, scroll 0
        // must lead to merge id 5, which ready tests, so change all three together.
        area.PutItem(0, kMergeBenchSword, 1, 4);
        area.PutItem(1, kMergeBenchDust, 5);
        area.PutItem(2, kMergeBenchShard, 1);
        KPlayerBase::s_pMainPlayer = &player;

        TiXmlDocument document;
        const std::string text = MergeBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        merge = static_cast<KOrvanItemMergeDlg*>(windows->CreateKDialog(u"KOrvanItemMergeDlg", 0, 0, 8, 8, 2, 1, 0));
        if (!merge || !element) return;
        merge->XMLSetProperties(element);
        merge->InitWindow();
        merge->ShowWindow(18, 0);
        // These fields point at the sword in slot 0 of the bag and must be filled before
        // CheckSelectScroll, which works out the merge id for the chosen scroll. A result other
        // than 0 ends the set-up with ready still false.
        merge->m_oOriginEquip.unItemID = kMergeBenchSword;
        merge->m_oOriginEquip.byIndex = 0;
        merge->m_oOriginEquip.bySource = eItemOpSource_Backpack;
        uint16_t mergeId = 0;
        if (merge->CheckSelectScroll(mergeId, 0) != 0) return;
        merge->eNewScrollType = 0;
        merge->m_wNewMergeID = mergeId;
        merge->UpdateEquipIcon();
        ready = !merge->IsHidden() && mergeId == 5;
    }
    ~MergeBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        CSysFunctionManager::Instance()->m_pFunctionOption = nullptr;
        SetActiveViewport(nullptr);
        CloseScreen();
        // Undoes the live flag set by hand in the constructor, before the object system closes;
        // the player itself is destructed after this body.
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        // The contents are refilled first and the window is marked dirty last, ahead of
        // RenderWindow, so the new picture is built and drawn within this same frame.
        if (rebuild) {
            merge->UpdateScrollList();
            merge->UpdateMaterialIcon();
            merge->UpdateRenderString();
            merge->OnDirtyNotify();
        }
        merge->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    CFunctionOption options{};
    KPlayerBase player;
    KOrvanItemMergeDlg* merge = nullptr;
    bool ready = false;
};

void BM_MergeWindowFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<MergeBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the merge window did not take its choice");
        return;
    }
    // Runs before the timed loop, so the cached variant does not count the one draw that has to
    // fill the cache.
    world->Frame(rebuild);  // the first frame builds the cache
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_MergeWindowFrame, Cached, false);
BENCHMARK_CAPTURE(BM_MergeWindowFrame, Rebuilt, true);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registrations below the benchmark function, as function name, slash
    // and capture label; renaming a capture means renaming it here.
    const int rc = KBenchRatioMain(argc, argv, {{"BM_MergeWindowFrame/Cached", "BM_MergeWindowFrame/Rebuilt", 0.0}});
    // The result is held in rc so that this clean-up can run before main returns it.
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
