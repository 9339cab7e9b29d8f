// The state page's refresh after a plus click (UpdateRenderString (0) with
// one pending point, so the preview is computed and every stat line is
// formatted again) against the bare preview computation it makes
// (KPlayerBase::CalcPreviewConst of the same trial), in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "character/CareerManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KObject.h"
#include "hud/KStatePage.h"
#include "pawn/KPlayerBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

// Builds the page's children as XML text, group by group: stat lines, item pictures, attribute
// buttons, one further button, plain pictures and bare windows. The group sizes come from
// KStatePage's constants where it has them.
std::string StateBenchLayout() {
    std::string page;
    for (int r = 0; r < KStatePage::kTipRanges; ++r)
        page += "<Child Kind=\"KSubAttribString\" X=\"10\" Y=\"" + std::to_string(10 + 4 * r) +
                "\" Width=\"60\" Height=\"14\" ShowIndex=\"" + std::to_string(r) + "\"/>";
    for (int p = 0; p < KStatePage::kPictures; ++p) page += R"(<Child Kind="KItemPicture" Width="20" Height="20"/>)";
    // Each attribute gets two buttons, SubCmd 1 and 2, with the attribute's index in Param, so a
    // click says both what to do and to which attribute.
    for (int i = 0; i < KStatePage::kAttributes; ++i)
        for (int sub : {1, 2})
            page += "<Child Kind=\"KButton\" Width=\"12\" Height=\"12\" SubCmd=\"" + std::to_string(sub) + "\" Param=\"" +
                    std::to_string(i) + "\"/>";
    page += R"(<Child Kind="KButton" Width="40" Height="16" SubCmd="3"/>)";
    for (int g = 0; g < 4; ++g) page += R"(<Child Kind="KSimplePicture" Width="162" Height="6"/>)";
    for (int e = 0; e < 5; ++e) page += R"(<Child Kind="KWindowBase" Width="10" Height="10"/>)";
    return R"(<Layout><Dialog Class="KStatePage" Width="376" Height="436">)" + page + "</Dialog></Layout>";
}

// Sets up a player with points to spend and a state page with one point pending. It fills
// process-wide managers, so one world must be gone before the next is made.
struct StateBenchWorld {
    StateBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        g_bConnectToServer = 1;
        CCareerManager* careers = CCareerManager::Instance();
        // The table is indexed by career ID, so slot 1 must exist before the career is stored
        // there; slot 0 stays null.
        for (int id = 0; id <= 1; ++id) careers->m_vecCareer.PushBack(nullptr);
        auto* career = new SCAREERATTR;
        career->wCareerID = 1;
        career->bFromTable = 1;
        career->strName = KBasicString(u"Novice");
        careers->m_vecCareer[1] = career;
        careers->LinkCareerTree();
        player.m_bDestroyed = 0;
        player.CreateUnfixDBData();
        player.SetCareer(1);
        player.SetPlayerLev(30);
        SConstPoint invested;
        invested.STR = 12;
        invested.CON = 8;
        player.SetInvestConstPoint(invested);
        // Leaves points to spend, without which the plus click below would have nothing to assign.
        player.SetRemainConstPoint(100);
        KPlayerBase::s_pMainPlayer = &player;

        TiXmlDocument document;
        const std::string text = StateBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        holder = windows->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 8, 8, 2, 1, 0);
        if (!holder || !element) return;
        // The layout's Dialog element describes the page, not the holder. The holder is only a
        // small parent window, and the element is applied to the page below.
        page = static_cast<KStatePage*>(holder->AddClientWindow(u"KStatePage", 0, 0, 376, 436, 0, 0));
        if (!page) return;
        page->XMLSetProperties(element);
        page->InitWindow();
        // Imitates a click on a plus button: the sub-command goes in the high 16 bits and the
        // click code in the low ones. It is sent once, here, so the timed loop repeats the refresh
        // and not the click.
        page->OnCommand((uint32_t(KStatePage::eSub_Plus) << 16) | eCmd_LClick, 0);
        // The same trial the page now previews: STR 12 + 1 = 13, with CON still 8. If the click
        // and this trial differed, the two benchmarks would compute different previews.
        trial = invested;
        trial.STR = int16_t(trial.STR + 1);
        // Requires that the click really started a preview, since a refresh without one would skip
        // the work being compared, and that the plus button at index 4 was found in the layout.
        ready = page->m_bPreview == 1 && page->m_apPlus[4] != nullptr;
    }
    // The main player pointer is cleared first, then the windows go before the careers. The player
    // itself, a member, is destroyed after this body ends.
    ~StateBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        CCareerManager::DestroyInstance();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }

    KPlayerBase player;
    KDialogBase* holder = nullptr;
    KStatePage* page = nullptr;
    SConstPoint trial;
    bool ready = false;
};

void BM_StatePageRefresh(benchmark::State& state) {
    auto world = std::make_unique<StateBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the state page did not build");
        return;
    }
    // The argument 0 matches the refresh made after a plus click.
    for (auto _ : state) world->page->UpdateRenderString(0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatePageRefresh);

void BM_CalcPreviewConst(benchmark::State& state) {
    auto world = std::make_unique<StateBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the state page did not build");
        return;
    }
    // Declared outside the loop so that only the calculation is timed, not the setting up of its
    // results.
    SConstSet preview;
    int32_t hp = 0, mp = 0;
    for (auto _ : state) {
        world->player.CalcPreviewConst(world->trial, preview, hp, mp);
        benchmark::DoNotOptimize(preview);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcPreviewConst);

}  // namespace

int main(int argc, char** argv) {
    // With 0.0 there is no target: the ratio shows how much the formatting of the lines adds to
    // the preview.
    return KBenchRatioMain(argc, argv, {{"BM_StatePageRefresh", "BM_CalcPreviewConst", 0.0}});
}
