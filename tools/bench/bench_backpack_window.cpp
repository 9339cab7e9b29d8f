// A frame of the shown backpack window whose cached picture is valid
// against a frame that rebuilds it (the window marked dirty before each
// draw), in one run, on the renderer over the null graphics device.
//
// The window is built from a layout with all its children (close, 8 tabs,
// 4 upgrade buttons, drop, sort, 20 icons, the board, help, the mall link),
// its page 0 holding 20 stacks; the gold and the count texts are set.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchItems.h"
#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

// Builds a complete backpack window from layout text and draws it with its cached picture either
// kept or rebuilt. PackBenchLayout writes the text, PackBenchWorld parses it and applies it to a
// freshly created dialog, and Frame draws that dialog once. The player's items and money are set
// before the window is shown, so that it has content to draw. Both cases run the same function,
// and main reports their ratio without a target.
constexpr int32_t kPackBenchW = 800, kPackBenchH = 600, kPackBenchItems = 20;

std::string PackBenchLayout() {
    std::string out = R"(<Layout><Dialog Class="KOrvanBackpackMainDlg" X="500" Y="100" Width="260" Height="340">)";
    for (int32_t i = 0; i < 38; ++i) {
        // The position in the list decides what a child is, so the order matters. This first test
        // takes 0, 13, 14, 36 and 37 out before the range tests, which leaves 1 to 8 for tabs, 9
        // to 12 for small buttons, 15 to 34 for the twenty icons and 35 for the hidden board.
        if (i == 0 || (i >= 13 && i <= 14) || i >= 36)
            out += R"(<Child Kind="KButton" X="230" Y="4" Width="20" Height="20" Title="X" TitleY="3"/>)";
        else if (i <= 8)
            out += R"(<Child Kind="KTabButton" X="0" Y="0" Width="49" Height="21"/>)";
        else if (i <= 12)
            out += R"(<Child Kind="KButton" X="0" Y="40" Width="30" Height="20"/>)";
        else if (i <= 34)
            out += R"(<Child Kind="KAcceleratePicture" X="0" Y="0" Width="32" Height="32" DialogKind="775"/>)";
        else
            out += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="260" Height="340" Hidden="1"/>)";
    }
    return out + "</Dialog></Layout>";
}

struct PackBenchWorld : BenchNullScreen {
    PackBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_backpack_window", kPackBenchW, kPackBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        SetUpStackableBenchItems(kPackBenchItems);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[3] = 24;
        windows->SetDlgSize(1, &layout);

        player.m_bDestroyed = 0;
        player.InitItem();
        // Larger than a signed 32-bit number can hold (2147483647), so the gold text is drawn with
        // ten digits' worth of value.
        player.m_nGold = 3000000000LL;
        player.m_nSilver = 12345;
        CItemAreaMain& area = *player.GetItemAreaMain();
        area.SetMaxArea(140);
        area.SetLoadedPageData(0);
        // Slots 0 to 19 are the first page, and they get items 1 to 20, the ids made by
        // SetUpStackableBenchItems above.
        for (int32_t i = 0; i < kPackBenchItems; ++i) area.PutItem(i, uint32_t(1 + i), uint8_t(5 + i));
        KPlayerBase::s_pMainPlayer = &player;

        // The element taken from this document points into its tree, so the document has to live
        // until XMLSetProperties has read it.
        TiXmlDocument document;
        const std::string text = PackBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        backpack = static_cast<KOrvanBackpackMainDlg*>(
            windows->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 8, 8, 2, 1, 0));
        // The element is null if the root has no Dialog child, so it is tested here together with
        // the window.
        if (!backpack || !element) return;
        // The dialog was created at 8 by 8; the layout element brings the real size of 260 by 340
        // and the children, which InitWindow needs in place.
        backpack->XMLSetProperties(element);
        backpack->InitWindow();
        windows->ShowDialog(18, KOrvanBackpackMainDlg::kKind, 0);
        // Asks for icon 19, the last of the twenty, to be visible, so a page that was only partly
        // filled is not measured.
        ready = !backpack->IsHidden() && backpack->GetItemIcon(19) && !backpack->GetItemIcon(19)->IsHidden();
    }
    ~PackBenchWorld() {
        // The player is a member and outlives this body. Only the global pointer to it is cleared
        // here, so that nothing reaches the player through it once the world is gone.
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        // Called inside the frame and ahead of the draw, so the rebuild falls into the timed work
        // of the Rebuilt case.
        if (rebuild) backpack->OnDirtyNotify();
        backpack->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KPlayerBase player;
    KOrvanBackpackMainDlg* backpack = nullptr;
    bool ready = false;
};

void BM_BackpackFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<PackBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the backpack did not show its page");
        return;
    }
    world->Frame(rebuild);  // the first frame builds the cache
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_BackpackFrame, Cached, false);
BENCHMARK_CAPTURE(BM_BackpackFrame, Rebuilt, true);

}  // namespace

int main(int argc, char** argv) {
    const int rc = KBenchRatioMain(argc, argv, {{"BM_BackpackFrame/Cached", "BM_BackpackFrame/Rebuilt", 0.0}});
    // The item records outlive each world, so they are released once, after the last benchmark,
    // and only if some world created the manager.
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
