// The quest log's two busy paths, each beside a reference measured in the
// same run:
//
// - a click on a line fills the detail view: KMissionTypePage::
//   UpdateMissionDetailByClick of a mission of 10 requirements (kills) and
//   12 rewards (items, money, experience), against the requirement
//   evaluation it starts with (KPlayerBase::QueryMissionCompleteByQuest)
//   alone;
// - a list of 60 lines in 20 catalogs drawn (KMissionListBox::RenderWindow
//   over the null device), against 60 text draws of the lines' captions.
//
// No target: the figures show what the views cost over the work they
// cannot avoid.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/KMissionListBox.h"
#include "missions/KMissionTypePage.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MissionRequire.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace {

// The highest id the constructor registers (1 to 60), so its quest message is already set when the
// requirements and rewards are added.
constexpr uint16_t kBenchQuest = 60;

// One set of game tables, player and windows shared by the four benchmarks. The tables belong to
// singletons and the window pointers are plain, so a benchmark that changes the list has to leave
// it usable for the next one.
struct QuestLogBenchWorld {
    std::unique_ptr<KPlayerBase> player;
    EngineTestRenderer renderer;
    KOrvanRecordDlg* log = nullptr;
    KMissionTypePage* page = nullptr;
    KMissionListBox* list = nullptr;

    QuestLogBenchWorld() {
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
        // Only entries 40 to 49 get a record below; the other ninety stay null.
        for (SNPCData*& npc : npcs->m_vecNPCData) npc = nullptr;
        CItemManager* items = CItemManager::Instance();
        items->m_arrpItemAttr.resize(200);
        CMissionMsgManager* quests = CMissionMsgManager::Instance();
        for (uint16_t id = 1; id <= 60; ++id) {
            auto attr = std::make_unique<SMISSIONATTR>();
            attr->nMissionID = id;
            attr->nOpen = 1;
            CMissionManager::Instance()->SetMissionAttr(std::move(attr));
            quests->SetQuestMsg(id, 5, KBasicString(u"A mission of the bench"), 0, 0, SQuestBonus(), SQuestMonsterKey(),
                                KBasicString());
            // The remainder spreads the 60 missions over 20 catalogs, three in each: ids 1, 21 and
            // 41 all land in "Catalog B", and id 60 in "Catalog A".
            std::u16string catalog = u"Catalog " + std::u16string(1, char16_t(u'A' + id % 20));
            quests->SetClass(id, 1, KBasicString(std::u16string_view(catalog)));
            quests->SetObjective(id, KBasicString(u"Slay what roams the fields east of the village."));
        }
        // Ten kill requirements, each for a monster of its own (40 to 49) and a count of 3, so
        // every one needs its own name record. The records are allocated here and stored in the
        // table as raw pointers.
        for (int i = 0; i < 10; ++i) {
            auto* npc = new SNPCData;
            npc->m_strName = u"Wolf";
            npcs->m_vecNPCData[40 + i] = npc;
            SQuestCondition c;
            c.byType = eXQCT_RequestKill;
            c.nValue = 40 + i;
            c.nCount = 3;
            quests->SetRequest(kBenchQuest, c);
        }
        for (int i = 0; i < 10; ++i) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = uint32_t(100 + i);
            attr->strItemName = u"A reward";
            attr->strIconName = u"ICON.ITEM";
            items->m_arrpItemAttr[size_t(100 + i)] = std::move(attr);
            SQuestCondition c;
            // Items 100 to 104 are plain rewards and 105 to 109 are ones to select from. The click
            // benchmark checks for exactly five plain ones, so a change to this split must be made
            // there too.
            c.byType = i < 5 ? eXQCT_RewardItem : eXQCT_RewardSelect;
            c.nValue = 100 + i;
            c.nCount = 1;
            quests->SetReward(kBenchQuest, c);
        }
        // Money and experience bring the ten item rewards up to twelve.
        for (uint8_t kind : {uint8_t(eXQCT_RewardGold), uint8_t(eXQCT_RewardExp)}) {
            SQuestCondition c;
            c.byType = kind;
            c.nValue = 1000;
            quests->SetReward(kBenchQuest, c);
        }
        player->GetMissionData(0)->wMissionID[0] = kBenchQuest;

        // One layout whose group 4 holds the quest log's slot 6.
        KWindowManager* windows = KWindowManager::Instance();
        SLayoutRecord layout;
        for (uint8_t& size : layout.abyGroupSize) size = 16;
        windows->SetDlgSize(1, &layout);
        // Windows are created by class name and come back as a base pointer. The static_cast
        // checks nothing at run time, so the string and the cast type must name the same class.
        log = static_cast<KOrvanRecordDlg*>(windows->CreateKDialog(u"KOrvanRecordDlg", 0, 0, 420, 500, 2, 0, 0));
        page = static_cast<KMissionTypePage*>(log->AddClientWindow(u"KMissionTypePage", 10, 62, 400, 400, 0, 0));
        list = static_cast<KMissionListBox*>(page->AddClientWindow(u"KMissionListBox", 0, 0, 400, 120, 0, 0));
        list->InitWindow();
        KWindowBase* detail = page->AddClientWindow(u"KMissionDetail", 0, 126, 400, 267, 0, 0);
        for (const char16_t* kind : {u"KOrvanRichEditor", u"KOrvanRichEditor", u"KMissionRequire", u"KMissionReward",
                                     u"KScrollBar", u"KSimplePicture"})
            detail->AddClientWindow(kind, 8, 0, 370, 16, 0, 1);
        // The detail view is initialised after its six children are added, and the page after both
        // the list and the detail view. The click benchmark then reads the page's and the detail
        // view's child pointers, which nothing here assigns directly.
        detail->InitWindow();
        page->InitWindow();
    }
};

// Built on the first call, whichever benchmark a filter lets run first. Each benchmark calls it
// ahead of its timed loop, so the setup is never measured.
QuestLogBenchWorld& World() {
    static QuestLogBenchWorld world;
    return world;
}

void BM_UpdateMissionDetailByClick(benchmark::State& state) {
    QuestLogBenchWorld& w = World();
    // The list is shared, and the drawing benchmark may have left its 60 lines in it.
    w.list->ClearMission();
    // The list needs the quest log registered to add lines; the page's
    // click only needs the selected line, set here directly.
    static SMISSIONLISTBOXINFO line;
    line.dwMissionID = kBenchQuest;
    w.list->m_pSelectLine = &line;
    // One untimed click fills the view, so that the check below has something to inspect.
    w.page->UpdateMissionDetailByClick(0, 0);
    KMissionDetail* detail = w.page->m_pMissionDetail;
    if (!detail || detail->m_pRequire->m_vecLine.Count() != 10 || detail->m_pReward->m_vecAlwaysItem.Count() != 5)
        state.SkipWithError("the detail view was not filled");
    // If the check above called SkipWithError, the library gives this loop no iterations, so no
    // early return is needed and the pointer is still reset below.
    for (auto _ : state) {
        w.page->UpdateMissionDetailByClick(0, 0);
        benchmark::DoNotOptimize(w.page->m_pMissionDetail->m_nTotalHeight);
    }
    // The selected line is not one of the list's own, so the shared list must not keep pointing at
    // it when other benchmarks use it.
    w.list->m_pSelectLine = nullptr;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = clicks");
}
BENCHMARK(BM_UpdateMissionDetailByClick)->Unit(benchmark::kMicrosecond);

void BM_QueryMissionCompleteByQuest(benchmark::State& state) {
    QuestLogBenchWorld& w = World();
    SMissionRequireState check;
    // The ten requirements take entries 0 to 9, so a kind of 0 in entry 10 shows that nothing was
    // written past them.
    if (w.player->QueryMissionCompleteByQuest(kBenchQuest, nullptr, check) != 0 || check.arrEntry[10].nKind != 0)
        state.SkipWithError("the mission's requirements were not evaluated");
    for (auto _ : state) {
        // A fresh state for each pass, so its construction counts in the measured time.
        SMissionRequireState require;
        w.player->QueryMissionCompleteByQuest(kBenchQuest, nullptr, require);
        benchmark::DoNotOptimize(require.nOverallState);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = clicks");
}
BENCHMARK(BM_QueryMissionCompleteByQuest)->Unit(benchmark::kMicrosecond);

void BM_ListOfSixtyDrawn(benchmark::State& state) {
    QuestLogBenchWorld& w = World();
    w.list->ClearMission();
    for (uint16_t id = 1; id <= 60; ++id) {
        std::u16string catalog = u"Catalog " + std::u16string(1, char16_t(u'A' + id % 20));
        w.list->AddMission(KBasicString(std::u16string_view(catalog)), id, 5, KBasicString(u"A mission of the bench"), 1,
                           0);
    }
    // The expected count is of missions alone; the 20 catalogs do not add to it.
    if (w.list->LineCount() != 60) state.SkipWithError("the list did not take its 60 lines");
    for (auto _ : state) {
        w.list->RenderWindow(KPoint{0, 0}, 1);
        // Emptied every frame so that the record of calls does not grow with the iterations. The
        // reference does the same inside its loop, so both times include it.
        w.renderer.ClearCalls();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
BENCHMARK(BM_ListOfSixtyDrawn)->Unit(benchmark::kMicrosecond);

void BM_SixtyTextDraws(benchmark::State& state) {
    // Needed before any drawing: the calls below go through the global render interface, and their
    // record is emptied through this world's renderer.
    QuestLogBenchWorld& w = World();
    const KColor white{255, 255, 255, 255};
    // The level 5 and the title match what the list benchmark passes to AddMission.
    const KBasicString caption(u"Lv5A mission of the bench");
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i)
            g_KRenderInterface->DrawText(32, 21 + 16 * i, caption.c_str(), &white, int32_t(0), 1, 14);
        w.renderer.ClearCalls();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
BENCHMARK(BM_SixtyTextDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Each entry names the measured benchmark, then its reference; the names must match the
    // registered functions. The 0.0 means that no target is set.
    return KBenchRatioMain(argc, argv,
                           {{"BM_UpdateMissionDetailByClick", "BM_QueryMissionCompleteByQuest", 0.0},
                            {"BM_ListOfSixtyDrawn", "BM_SixtyTextDraws", 0.0}});
}
