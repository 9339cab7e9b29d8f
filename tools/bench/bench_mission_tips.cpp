// The function bar's tracked mission tips after one progress change:
// KOrvanFunctionDlg::AddMissionTipRequire and RefreshMissionTipPos with 20
// tracked missions of 10 requirement lines each, against the same with one
// tracked mission. No target: the figure shows what tracking many missions
// costs a progress change.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "hud/KMissionTip.h"
#include "hud/KOrvanFunctionDlg.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace {

constexpr int32_t kMissions = 20;
// Requirement lines per mission. The monster entries, the quest conditions and the tip lines are
// all made with this count and have to agree.
constexpr int32_t kLines = 10;

struct TipBenchWorld {
    // Owns the player that s_pMainPlayer points to, so the pointer holds for as long as this world
    // lives.
    std::unique_ptr<KPlayerBase> player;
    EngineTestRenderer renderer;
    KOrvanFunctionDlg* many = nullptr;
    KOrvanFunctionDlg* one = nullptr;

    // Builds one bar with the given number of tracked missions. The twelve buttons and the tip
    // panel are added, and the panel initialised, before the bar's own InitWindow, so the bar
    // finds its children in place.
    KOrvanFunctionDlg* Bar(int32_t tracked) {
        // Two bars at once: made by name, not as the layout's dialog (the
        // window manager keeps one of a kind).
        auto* bar = static_cast<KOrvanFunctionDlg*>(KObject::CreateObject(u"KOrvanFunctionDlg"));
        bar->m_nY = 716;
        bar->m_nWidth = 1024;
        bar->m_nHeight = 52;
        for (int32_t i = 0; i < 12; ++i) bar->AddClientWindow(u"KButton", 30 * i, 18, 30, 30, 0, 1);
        KWindowBase* panel = bar->AddClientWindow(u"KTotalMissionTipControlPanel", 741, -496, 220, 4000, 0, 0);
        panel->InitWindow();
        bar->InitWindow();
        // Mission ids start at 1 and the tip list at 0, so mission m is looked up at m - 1. This
        // relies on the tips being kept in the order they were added.
        for (int32_t m = 1; m <= tracked; ++m) {
            bar->AddMissionTipData(m, KBasicString(u"A mission of the bench"), 0, 0);
            KMissionTip* tip = bar->MissionTips()[m - 1];
            for (int32_t i = 0; i < kLines; ++i) {
                SMissionRequireEntry e;
                e.nKind = 0;
                // Keys 40 to 49 are the monster numbers that the constructor fills in and names in
                // the quest conditions.
                e.nKey = 40 + i;
                e.nRequired = 3;
                e.nIndex = i;
                tip->AddRequire(e, 1);
            }
        }
        return bar;
    }

    // The player, the monsters and the quests are all in place before the two bars are built at
    // the end, because filling the tips goes through that shared data.
    TipBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager::Instance()->Init();
        renderer.m_fCharWidth = 7.0f;
        player = std::make_unique<KPlayerBase>();
        player->CreateUnfixDBData();
        player->SetPlayerLev(30);
        KPlayerBase::s_pMainPlayer = player.get();
        CNPCManager* npcs = CNPCManager::Instance();
        npcs->m_vecNPCData.Resize(100);
        // The slots are nulled first, so that of the 100 only 40 to 49 hold a monster and the rest
        // read as empty.
        for (SNPCData*& npc : npcs->m_vecNPCData) npc = nullptr;
        for (int32_t i = 0; i < kLines; ++i) {
            auto* npc = new SNPCData;
            npc->m_strName = u"Wolf";
            npcs->m_vecNPCData[40 + i] = npc;
        }
        CMissionMsgManager* quests = CMissionMsgManager::Instance();
        for (uint16_t id = 1; id <= kMissions; ++id) {
            auto attr = std::make_unique<SMISSIONATTR>();
            attr->nMissionID = id;
            attr->nOpen = 1;
            // The manager takes ownership of the attributes here; attr must not be used after the
            // move.
            CMissionManager::Instance()->SetMissionAttr(std::move(attr));
            quests->SetQuestMsg(id, 5, KBasicString(u"A mission of the bench"), 0, 0, SQuestBonus(), SQuestMonsterKey(),
                                KBasicString());
            for (int32_t i = 0; i < kLines; ++i) {
                // Asks for 3 kills of monster 40 + i, the same key and number the tip lines carry.
                SQuestCondition c;
                c.byType = eXQCT_RequestKill;
                c.nValue = 40 + i;
                c.nCount = 3;
                quests->SetRequest(id, c);
            }
            // Mission 1 goes into slot 0 and mission 20 into slot 19. The player holds all twenty
            // for both bars; only the number of tracked tips differs.
            player->GetMissionData(0)->wMissionID[size_t(id - 1)] = id;
        }
        KWindowManager* windows = KWindowManager::Instance();
        SLayoutRecord layout;
        for (uint8_t& size : layout.abyGroupSize) size = 16;
        windows->SetDlgSize(1, &layout);
        many = Bar(kMissions);
        one = Bar(1);
    }
};

TipBenchWorld& World() {
    static TipBenchWorld world;
    return world;
}

void Run(benchmark::State& state, KOrvanFunctionDlg* bar, int32_t tracked) {
    // The tip count is compared before the first tip is read, so an empty list is never indexed.
    // After SkipWithError the loop body does not run, and a null bar is not touched.
    if (!bar || bar->GetMissionTipCount() != tracked || bar->MissionTips()[0]->RequireLineCount() != kLines)
        state.SkipWithError("the tips were not filled");
    SMissionRequireEntry changed;
    changed.nKind = 0;
    // Key 43 with index 3 is the fourth line of the tip, as filled by Bar with 40 + 3.
    changed.nKey = 43;
    changed.nRequired = 3;
    changed.nIndex = 3;
    int32_t n = 0;
    for (auto _ : state) {
        // Gives 1, 2, 0, 1 and so on: the value differs from the one before in every iteration,
        // and it stays below the required 3, so the line never becomes complete.
        changed.nCurrent = ++n % 3;
        // Mission 1 is changed in both cases since it is the one mission both bars track. The
        // refresh follows each change, as the pair is what is measured.
        bar->AddMissionTipRequire(1, changed);
        bar->RefreshMissionTipPos();
        benchmark::DoNotOptimize(bar->MissionTips()[0]->m_nHeight);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = progress changes");
}

void BM_TwentyTrackedMissions(benchmark::State& state) { Run(state, World().many, kMissions); }
BENCHMARK(BM_TwentyTrackedMissions)->Unit(benchmark::kMicrosecond);

void BM_OneTrackedMission(benchmark::State& state) { Run(state, World().one, 1); }
BENCHMARK(BM_OneTrackedMission)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The ratio compares a progress change with twenty tracked missions to one with a single
    // mission; 0.0 sets no target for it.
    return KBenchRatioMain(argc, argv, {{"BM_TwentyTrackedMissions", "BM_OneTrackedMission", 0.0}});
}
