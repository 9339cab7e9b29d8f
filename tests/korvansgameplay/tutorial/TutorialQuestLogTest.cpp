// The tutorial's quest log: the fourth lesson's three practice missions in
// order with the tutorial player's completion, selecting and folding in the
// tutorial tree, the commands the log answers, and what it never does (ask
// the server, track, give up); missing rows, pages and quest texts.
#include <gtest/gtest.h>

#include <vector>

#include "../missions/MissionTestSupport.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionListBox.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/PlayerMissionState.h"
#include "pawn/MissionRequire.h"
#include "tutorial/KOrvanTutorialRecordDlg.h"
#include "tutorial/KTutorialMissionPages.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KGameButtons.h"
#include "ui/KRichEditor.h"

namespace {

class TutorialQuestLogTest : public MissionFilesTest {
protected:
    TutorialQuestLogTest() {
        WriteAttr({MissionAttrRow(10001), MissionAttrRow(10002), MissionAttrRow(10003)});
        EXPECT_EQ(Singletons().Fresh<CMissionManager>()->LoadMissionAttrData(), 0);
        m_pQuests = Singletons().Fresh<CMissionMsgManager>();
        for (uint16_t id : {10001, 10002, 10003}) {
            m_pQuests->SetQuestMsg(id, 1, KBasicString(u"Practice"), 0, 0, SQuestBonus(), SQuestMonsterKey(),
                                   KBasicString());
            m_pQuests->SetClass(id, 1, KBasicString(u"Lessons"));
            m_pQuests->SetObjective(id, KBasicString(u"Learn."));
        }
        // The second needs two kills the tutorial player has not made.
        SQuestCondition kill;
        kill.byType = eXQCT_RequestKill;
        kill.nValue = 40;
        kill.nCount = 2;
        m_pQuests->SetRequest(10002, kill);
        AddNpcs({40});
        CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Slime";
        KPlayerBase& player = StartPlayer(1);
        player.m_bMainPlayer = 1;
        // The lesson has given the tutorial player the three missions.
        for (uint16_t slot = 0; slot < 3; ++slot) player.GetMissionData(0)->wMissionID[slot] = uint16_t(10001 + slot);
        CTutorialManager::Instance()->SetPlayer(&player);
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
        m_pLog = BuildLog();
        Sent().Clear();
    }
    ~TutorialQuestLogTest() override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->SetPlayer(nullptr);
    }
    // The log with the children of the tutorial layout, in their order.
    KOrvanTutorialRecordDlg* BuildLog() {
        auto* log = dynamic_cast<KOrvanTutorialRecordDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanTutorialRecordDlg", 0, 0, 420, 500, 2, 0, 0));
        EXPECT_NE(log, nullptr);
        if (!log) return nullptr;
        log->AddClientWindow(u"KWindowBase", 0, 0, 420, 30, 0, 1);
        log->AddClientWindow(u"KButton", 330, 466, 80, 24, 0, 1);
        log->AddClientWindow(u"KWindowBase", 10, 60, 400, 400, 0, 1);
        for (int32_t i = 0; i < 4; ++i) {
            log->AddClientWindow(u"KButton", 10 + 100 * i, 34, 96, 24, 0, 1);
            KWindowBase* page = log->AddClientWindow(u"KTutorialMissionTypePage", 10, 62, 400, 400, 0, 0);
            KWindowBase* list = page->AddClientWindow(u"KTutorialMissionListBox", 0, 0, 400, 120, 0, 0);
            list->AddClientWindow(u"KButton", 4, 4, 15, 13, 0, 1);
            list->AddClientWindow(u"KScrollBar", 384, 16, 16, 101, 0, 1);
            list->InitWindow();
            KWindowBase* detail = page->AddClientWindow(u"KMissionDetail", 0, 126, 400, 267, 0, 0);
            detail->AddClientWindow(u"KOrvanRichEditor", 8, 0, 370, 16, 0, 1);
            detail->AddClientWindow(u"KOrvanRichEditor", 8, 0, 370, 16, 0, 1);
            detail->AddClientWindow(u"KMissionRequire", 4, 0, 376, 0, 0, 1);
            detail->AddClientWindow(u"KMissionReward", 4, 0, 376, 0, 0, 1);
            detail->AddClientWindow(u"KScrollBar", 384, 0, 16, 267, 0, 1);
            detail->AddClientWindow(u"KSimplePicture", 0, 0, 16, 16, 0, 1);
            detail->InitWindow();
            static_cast<KMissionDetail*>(detail)->ClearDetailData();
            page->InitWindow();
        }
        log->AddClientWindow(u"KWindowBase", 34, 470, 80, 16, 0, 1);
        log->AddClientWindow(u"KCheckBox", 14, 470, 16, 16, 0, 1);
        for (int32_t i = 0; i < 3; ++i) log->AddClientWindow(u"KButton", 150 + 90 * i, 466, 80, 24, 0, 1);
        log->InitWindow();
        return log;
    }
    KMissionListBox* List() { return m_pLog->m_pMissionTypePage[0]->m_pMissionListBox; }
    KMissionDetail* Detail() { return m_pLog->m_pMissionTypePage[0]->m_pMissionDetail; }
    std::vector<SMISSIONLISTBOXINFO*> Rows() {
        std::vector<SMISSIONLISTBOXINFO*> rows;
        for (SMISSIONCATALOGINFO* catalog : List()->CatalogsInOrder())
            for (SMISSIONLISTBOXINFO* line : catalog->vecLine) rows.push_back(line);
        return rows;
    }
    int32_t CatalogIndex() {
        KVector<SMISSIONCATALOGINFO*> catalogs = List()->CatalogsInOrder();
        return catalogs.Count() > 0 ? catalogs[0]->nIndex : -1;
    }

    CMissionMsgManager* m_pQuests = nullptr;
    KOrvanTutorialRecordDlg* m_pLog = nullptr;
};

TEST_F(TutorialQuestLogTest, LessonFourListsThePracticeMissionsWithTheTutorialPlayersCompletion) {
    ASSERT_NE(m_pLog, nullptr);
    ASSERT_NE(dynamic_cast<KTutorialMissionTypePage*>(m_pLog->m_pMissionTypePage[0]), nullptr);
    ASSERT_NE(dynamic_cast<KTutorialMissionListBox*>(List()), nullptr);
    // Without a tutorial player nothing is listed.
    CTutorialManager::Instance()->SetPlayer(nullptr);
    m_pLog->UpdateTutorialData_Lesson4();
    EXPECT_TRUE(Rows().empty());

    CTutorialManager::Instance()->SetPlayer(m_pPlayer.get());
    m_pLog->UpdateTutorialData_Lesson4();
    const std::vector<SMISSIONLISTBOXINFO*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    struct Row {
        uint32_t id;
        int32_t state;
    } const expected[] = {{10001, 1}, {10002, 0}, {10003, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->dwMissionID, expected[i].id);
        EXPECT_EQ(rows[i]->nState, expected[i].state) << expected[i].id;
    }
    // Again: still three rows.
    m_pLog->UpdateTutorialData_Lesson4();
    EXPECT_EQ(Rows().size(), 3u);
    // A completion for a mission the log does not list changes nothing.
    m_pLog->UpdateMissionComplete(10077, 1);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialQuestLogTest, SelectingAMissionShowsItsDetailAndKeepsOneSelectedRow) {
    m_pLog->UpdateTutorialData_Lesson4();
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(18, 0);
    const int32_t catalog = CatalogIndex();
    ASSERT_GE(catalog, 0);
    KTestDialog* spy = nullptr;
    (void)spy;
    for (int round = 0; round < 2; ++round) {
        List()->ClickTree(KMissionListBox::kCmdLine, catalog, 10002);
        ASSERT_NE(List()->GetSelectLine(), nullptr);
        EXPECT_EQ(List()->GetSelectLine()->dwMissionID, 10002u);
        EXPECT_EQ(Detail()->m_nMissionID, 10002);
        EXPECT_EQ(Detail()->m_strName.View(), u"Practice");
        int32_t selected = 0;
        for (SMISSIONLISTBOXINFO* row : Rows())
            if (row->pButton && row->pButton->m_nButtonState == 1) ++selected;
        EXPECT_EQ(selected, 1);
    }
    // The detail's requirement line shows the tutorial player's (zero) kills.
    ASSERT_EQ(Detail()->m_pRequire ? Detail()->m_pRequire->m_vecLine.Count() : -1, 1);
    EXPECT_EQ(Detail()->m_pRequire->m_vecLine[0]->nCurrent, 0);
    EXPECT_EQ(Detail()->m_pRequire->m_vecLine[0]->nRequired, 2);

    // Completion of the selected mission rebuilds its detail.
    m_pLog->UpdateMissionComplete(10002, 1);
    EXPECT_EQ(List()->GetSelectLine()->nState, 1);
    EXPECT_EQ(Detail()->m_nMissionID, 10002);

    // Tracking (19) and unknown notices change nothing.
    for (int32_t notice : {int32_t(KMissionListBox::kCmdTrack), 55}) {
        List()->ClickTree(notice, catalog, 10003);
        EXPECT_EQ(List()->GetSelectLine()->dwMissionID, 10002u);
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialQuestLogTest, FoldingTheLastCatalogSetsTheAllFoldedFlag) {
    m_pLog->UpdateTutorialData_Lesson4();
    const int32_t catalog = CatalogIndex();
    ASSERT_GE(catalog, 0);
    SMISSIONCATALOGINFO* info = List()->CatalogsInOrder()[0];
    const int32_t open = List()->m_nOpenCatalogNum;
    struct Step {
        int32_t folded, allFolded, openCount;
    };
    const std::vector<Step> steps = info->bFolded ? std::vector<Step>{{0, 0, open + 1}, {1, 1, open}}
                                                  : std::vector<Step>{{1, open == 1 ? 1 : 0, open - 1}, {0, 0, open}};
    for (const Step& s : steps) {
        List()->ClickTree(KMissionListBox::kCmdCatalog, catalog, 0);
        EXPECT_EQ(info->bFolded, s.folded);
        EXPECT_EQ(List()->m_bAllFolded, s.allFolded);
        EXPECT_EQ(List()->m_nOpenCatalogNum, s.openCount);
    }
    // Selecting in a folded catalog does not unfold it.
    if (!info->bFolded) List()->ClickTree(KMissionListBox::kCmdCatalog, catalog, 0);
    ASSERT_EQ(info->bFolded, 1);
    List()->ClickTree(KMissionListBox::kCmdLine, catalog, 10001);
    EXPECT_EQ(info->bFolded, 1);
    // No such catalog or row: nothing.
    List()->ClickTree(KMissionListBox::kCmdCatalog, catalog + 50, 0);
    List()->ClickTree(KMissionListBox::kCmdLine, catalog, 12345);
    EXPECT_EQ(List()->GetSelectLine()->dwMissionID, 10001u);
}

TEST_F(TutorialQuestLogTest, TheLogAnswersOnlyTheSelectionAndAsksTheServerNothing) {
    m_pLog->UpdateTutorialData_Lesson4();
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(18, 0);
    // The give-up, accept, hand-in and random-page buttons are gone.
    for (KWindowBase* button : {static_cast<KWindowBase*>(m_pLog->m_pDropBtn), static_cast<KWindowBase*>(m_pLog->m_pAcceptBtn),
                                static_cast<KWindowBase*>(m_pLog->m_pGiveupBtn),
                                static_cast<KWindowBase*>(m_pLog->m_pSwitchBtn[3])}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsHidden());
        EXPECT_FALSE(button->m_pfnClickHandler);
    }
    // Event 7 (a mission link) and others: not answered.
    EXPECT_EQ(m_pLog->OnCommand(7, 0), 0);
    EXPECT_EQ(m_pLog->OnCommand(0x00010001u, 0), 0);
    // The selection notice with the tracking box of the older tips.
    ASSERT_NE(m_pLog->m_pShowTipCheck, nullptr);
    EXPECT_EQ(m_pLog->m_pShowTipCheck->m_nButtonState, 2);
    const int32_t catalog = CatalogIndex();
    List()->ClickTree(KMissionListBox::kCmdLine, catalog, 10003);
    EXPECT_EQ(Detail()->m_nMissionID, 10003);
    EXPECT_EQ(m_pLog->m_pShowTipCheck->m_nButtonState, 0);

    // With the newer tips the box is never touched.
    Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
    m_pLog->m_pShowTipCheck->ForceButtonState(3);
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(18, 0);
    List()->ClickTree(KMissionListBox::kCmdLine, catalog, 10001);
    EXPECT_EQ(m_pLog->m_pShowTipCheck->m_nButtonState, 3);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialQuestLogTest, MissingQuestTextsAndPagesLeaveTheLogAsItWas) {
    // A mission without quest text is never listed.
    m_pLog->InsertMission(10099, 0, 0, 0);
    EXPECT_TRUE(Rows().empty());
    // A listed mission whose text went: selecting it leaves the detail empty.
    m_pLog->UpdateTutorialData_Lesson4();
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(18, 0);
    m_pQuests = Singletons().Fresh<CMissionMsgManager>();  // the texts went
    List()->ClickTree(KMissionListBox::kCmdLine, CatalogIndex(), 10001);
    EXPECT_EQ(Detail()->m_nMissionID, 0);
    // The tutorial page's own builder without a selection or a player.
    auto* page = dynamic_cast<KTutorialMissionTypePage*>(m_pLog->m_pMissionTypePage[1]);
    ASSERT_NE(page, nullptr);
    page->UpdateMissionDetailByClick(1);
    CTutorialManager::Instance()->SetPlayer(nullptr);
    static_cast<KTutorialMissionTypePage*>(m_pLog->m_pMissionTypePage[0])->UpdateMissionDetailByClick(1);
    EXPECT_EQ(Detail()->m_nMissionID, 0);

    // A log with no pages at all.
    auto* bare = dynamic_cast<KOrvanTutorialRecordDlg*>(KObject::CreateObject(u"KOrvanTutorialRecordDlg"));
    ASSERT_NE(bare, nullptr);
    bare->InitWindow();
    CTutorialManager::Instance()->SetPlayer(m_pPlayer.get());
    bare->UpdateTutorialData_Lesson4();
    bare->UpdateMissionComplete(10001, 1);
    EXPECT_EQ(bare->OnCommand((1u << 16) | 16u, intptr_t((10001u << 16) | 18u)), 1);
    bare->Destroy();
}

}  // namespace

namespace {

// The practice missions' detail shows the rewards of kinds 16-23 only: a
// bonus of another kind (here the monster-book level-up, 24, and a bonus
// experience row, 25) is left out, where the game's log shows it.
TEST_F(TutorialQuestLogTest, TheDetailShowsOnlyTheRewardKindsOfThePracticeMissions) {
    const struct {
        uint8_t type;
        uint32_t value;
    } rewards[] = {{19, 50}, {24, 1}, {25, 30}};
    for (const auto& r : rewards) {
        SQuestCondition reward;
        reward.byType = r.type;
        reward.nValue = r.value;
        m_pQuests->SetReward(10001, reward);
    }
    m_pLog->UpdateTutorialData_Lesson4();
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(18, 0);
    const int32_t catalog = CatalogIndex();
    ASSERT_GE(catalog, 0);
    List()->ClickTree(KMissionListBox::kCmdLine, catalog, 10001);
    ASSERT_EQ(Detail()->m_nMissionID, 10001);
    KMissionReward* reward = Detail()->m_pReward;
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->m_nExp, 50);
    EXPECT_EQ(reward->m_nMonsterBookLevelUp, 0);
    EXPECT_EQ(reward->m_vecBonusExp.Count(), 0);
}

}  // namespace

namespace {

// The practice missions' detail: the objective is the quest's text alone
// and the kill line a composed text, also with ENABLEMISSIONAUTOFINDPATH
// on (where the game's log names the completing NPC and links the kill);
// requirement entries outside the practice kinds (here a battleground
// join) get no line.
TEST_F(TutorialQuestLogTest, TheDetailShowsTheObjectiveAloneAndOnlyThePracticeRequirementKinds) {
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    SNPCClientQuest complete;
    complete.wNpcID = 40;
    complete.wQuestID = 10002;
    complete.bComplete = 1;
    complete.byType = ECQCT_NONE;
    Singletons().Fresh<CNPCClientQuestManager>()->AddQuest(complete);
    ASSERT_EQ(CMissionManager::Instance()->GetCompleteMissionNpcID(10002), 40);
    SQuestCondition join;
    join.byType = eXQCT_RequestBGJoin;
    join.nValue = 3 * 100000 + 5 * 1000 + 2;
    m_pQuests->SetRequest(10002, join);
    CTutorialManager::Instance()->GetPlayer()->MissionState().m_vecMissionBGData.push_back(
        SMissionBGData{10002, 3, 5, 1, 1});
    m_pLog->UpdateTutorialData_Lesson4();
    m_pLog->ShowWindow(1, 0);
    m_pLog->ShowWindow(18, 0);
    const int32_t catalog = CatalogIndex();
    ASSERT_GE(catalog, 0);
    List()->ClickTree(KMissionListBox::kCmdLine, catalog, 10002);
    ASSERT_EQ(Detail()->m_nMissionID, 10002);
    KBasicString objective;
    Detail()->m_pObjective->DebugGetVecSeparateText(objective);
    EXPECT_NE(objective.View().find(u"Learn."), std::u16string_view::npos);
    EXPECT_EQ(objective.View().find(u"Slime"), std::u16string_view::npos) << "the completing NPC is named";
    const KMissionRequire* require = Detail()->m_pRequire;
    ASSERT_NE(require, nullptr);
    ASSERT_EQ(require->m_vecLine.Count(), 1) << "only the kill line";
    EXPECT_EQ(require->m_vecLine[0]->nKey, 0) << "the kill line is a composed text, not an NPC link";
    EXPECT_EQ(require->m_vecLine[0]->nRequired, 2);
}

}  // namespace
