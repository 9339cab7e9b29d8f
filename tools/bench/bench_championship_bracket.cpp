// The championship bracket's cached picture rebuilt (14 lines, 15 places
// with names, badges and the champion's cup stamped into it) against a
// frame that draws the cached picture alone, in one run, on the renderer
// over the null graphics device. Run with SDL_VIDEODRIVER=offscreen where
// there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pvp/GuildContestManager.h"
#include "pvp/KOrvanGuildChampionshipDlg_EighthFinals.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

// A layout text is parsed and applied to a dialog made by the window manager, then the bracket's
// places and lines are filled with fixed values before the dialog is shown. The world object holds
// the screen, viewport and dialog pointer for one benchmark call and undoes the global setup in
// its destructor. Both cases run the same function and differ in a single flag, which decides
// whether the dialog is marked dirty before it is drawn.
constexpr int32_t kBracketBenchW = 1024, kBracketBenchH = 768;

std::string BracketBenchLayout() {
    std::string out =
        R"(<Layout><Dialog Class="KOrvanGuildChampionshipDlg_EighthFinals" X="82" Y="14" Width="860" Height="740">)";
    out += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="860" Height="30"/>)";
    // With the window before them and the edit after them, the 28 pictures bring the dialog to 30
    // children.
    for (int32_t i = 1; i <= 28; ++i)
        out += R"(<Child Kind="KSimplePicture" X="0" Y="0" Width="32" Height="32" Hidden="1" CutPicSet="NCOMPO.UIBUT" CutPicX="0" CutPicY="0" CutPicWidth="24" CutPicHeight="24"/>)";
    out += R"(<Child Kind="KEdit" X="0" Y="0" Width="80" Height="34" Hidden="1"/>)";
    return out + "</Dialog></Layout>";
}

struct BracketBenchWorld : BenchNullScreen {
    BracketBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        // An early return here or below leaves ready false, which the benchmark turns into a skip;
        // the destructor still runs because the constructor has finished.
        if (!OpenScreen(u"bench_championship_bracket", kBracketBenchW, kBracketBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[6] = 40;
        windows->SetDlgSize(1, &layout);
        TiXmlDocument document;
        const std::string text = BracketBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        bracket = static_cast<KOrvanGuildChampionshipDlg_EighthFinals*>(
            windows->CreateKDialog(u"KOrvanGuildChampionshipDlg_EighthFinals", 0, 0, 8, 8, 2, 1, 0));
        if (!bracket || !element) return;
        // The element points into the local document, so the properties must be applied before the
        // constructor returns.
        bracket->XMLSetProperties(element);
        bracket->InitWindow();
        bracket->SetBracketMode(0);
        for (int32_t p = 0; p < KOrvanGuildChampionshipDlg_EighthFinals::kPlaces; ++p) {
            KBasicString name;
            name.sprintf(u"Guild %d", p);
            // Place 8, for example, gets the name "Guild 8", id 0x78 and 8 % 3 = 2; places 0 to 6
            // pass 1 for the next value and the later ones 0.
            bracket->SetJoinGuildTeam(p, name, uint64_t(0x70 + p), p % 3, p < 7 ? 1 : 0, -1, 2);
        }
        for (int32_t l = 0; l < KOrvanGuildChampionshipDlg_EighthFinals::kLines; ++l) bracket->SetLineType(l, l % 3);
        windows->ShowDialog(18, KOrvanGuildChampionshipDlg_EighthFinals::kKind, 0);
        ready = !bracket->IsHidden();
    }
    ~BracketBenchWorld() {
        // The windows go first, while the screen is still open, and the active viewport is cleared
        // before the member it points to dies.
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        // The mark has to come before the draw, so that the rebuild falls inside this same timed
        // frame.
        if (rebuild) bracket->OnDirtyNotify();
        bracket->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }
    KViewport viewport;
    KOrvanGuildChampionshipDlg_EighthFinals* bracket = nullptr;
    bool ready = false;
};

void BM_BracketFrame(benchmark::State& state, bool rebuild) {
    // The library may call this function several times while it settles the iteration count; each
    // call builds a fresh world outside the timed loop.
    auto world = std::make_unique<BracketBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the bracket did not show");
        return;
    }
    world->Frame(rebuild);  // the first frame builds the cache
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_BracketFrame, Cached, false);
BENCHMARK_CAPTURE(BM_BracketFrame, Rebuilt, true);

}  // namespace

int main(int argc, char** argv) {
    // These names must match the ones the capture macro forms: the function, a slash, then the
    // case name.
    return KBenchRatioMain(argc, argv, {{"BM_BracketFrame/Cached", "BM_BracketFrame/Rebuilt", 0.0}});
}
