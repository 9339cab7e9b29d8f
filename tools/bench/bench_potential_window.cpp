// A frame of the shown stir potential window (273) that rebuilds its cache
// (the stone count, the OK state, then the stars and the five base rows
// into the cached picture) against a frame drawn from the cache, in one
// run, on the renderer over the null graphics device.
//
// The window is built from a layout with all twelve children; the player
// holds three stones of the list's first kind and stands at stir level 15
// (five C stars, five A), so every row and star has something to show.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStirPotentialDlg.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

constexpr int32_t kPotentialBenchW = 800, kPotentialBenchH = 600;
constexpr uint32_t kPotentialBenchStone = 100042;

std::string PotentialBenchLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanStirPotentialDlg" X="100" Y="40" Width="300" Height="260">)";
    t += R"(<Child Kind="KCancelButton" X="274" Y="6" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    t += R"(<Child Kind="KOKButton" X="105" Y="220" Width="90" Height="24" Title="OK"/>)";
    t += R"(<Child Kind="KAcceleratePicture" X="40" Y="80" Width="32" Height="32"/>)";
    for (int k = 0; k < 3; ++k)
        t += R"(<Child Kind="KSimplePicture" X="0" Y="0" Width="20" Height="20" Hidden="1" CutPicSet="NCOMPO.UIBUT" CutPicX=")" +
             std::to_string(24 * k) + R"(" CutPicY="0" CutPicWidth="20" CutPicHeight="20"/>)";
    for (int k = 0; k < 5; ++k)
        t += R"(<Child Kind="KLabel" X="40" Y=")" + std::to_string(130 + 18 * k) + R"(" Width="120" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

struct PotentialBenchWorld : BenchNullScreen {
    PotentialBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_potential_window", kPotentialBenchW, kPotentialBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        options.SetValue(FO_MAXPOTENTIALLEV_STIR, 30);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        CItemManager::Instance()->m_arrpItemAttr.resize(kPotentialBenchStone + 1);
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = kPotentialBenchStone;
        attr->wClassify = 300;
        attr->byMaxStack = 99;
        attr->strIconName = KBasicString(u"ICON.R0");
        CItemManager::Instance()->m_arrpItemAttr[kPotentialBenchStone] = std::move(attr);
        auto* list = new SITEMFUNATTR;
        list->wItemFuncID = KOrvanStirPotentialDlg::kStoneList;
        list->vecItemID.PushBack(kPotentialBenchStone);
        if (!CItemFunctionManager::Instance()->TakeFunctionRecord(list)) return;
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[3] = 24;
        windows->SetDlgSize(1, &layout);

        player.m_bDestroyed = 0;
        player.m_bMainPlayer = 1;
        player.InitItem();
        player.m_byGeneralPotentialLev = 15;
        CItemAreaMain& area = *player.GetItemAreaMain();
        area.SetMaxArea(140);
        area.SetLoadedPageData(0);
        area.PutItem(0, kPotentialBenchStone, 3);
        KPlayerBase::s_pMainPlayer = &player;

        TiXmlDocument document;
        const std::string text = PotentialBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        stir = static_cast<KOrvanStirPotentialDlg*>(windows->CreateKDialog(u"KOrvanStirPotentialDlg", 0, 0, 8, 8, 2, 1, 0));
        if (!stir || !element) return;
        stir->XMLSetProperties(element);
        stir->InitWindow();
        stir->ShowWindow(18, 0);
        ready = !stir->IsHidden() && stir->GetStirPotentialStoneNum() == 3;
    }
    ~PotentialBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        CSysFunctionManager::Instance()->m_pFunctionOption = nullptr;
        SetActiveViewport(nullptr);
        CloseScreen();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        // OnUpdate: the count on the stone icon and OK, which invalidates
        // the cache (stars and rows drawn again into it).
        if (rebuild) stir->OnUpdate();
        stir->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    CFunctionOption options{};
    KPlayerBase player;
    KOrvanStirPotentialDlg* stir = nullptr;
    bool ready = false;
};

void BM_PotentialWindowFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<PotentialBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the stir window did not count its stones");
        return;
    }
    world->Frame(rebuild);  // the first frame builds the cache
    const int32_t before = world->stir->m_nCacheRebuilds;
    for (auto _ : state) world->Frame(rebuild);
    if (rebuild && world->stir->m_nCacheRebuilds == before) state.SkipWithError("the cache was never rebuilt");
    if (!rebuild && world->stir->m_nCacheRebuilds != before) state.SkipWithError("the cached frame rebuilt");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PotentialWindowFrame, Cached, false);
BENCHMARK_CAPTURE(BM_PotentialWindowFrame, Rebuilt, true);

}  // namespace

int main(int argc, char** argv) {
    const int rc =
        KBenchRatioMain(argc, argv, {{"BM_PotentialWindowFrame/Cached", "BM_PotentialWindowFrame/Rebuilt", 0.0}});
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->Destroy();
    return rc;
}
