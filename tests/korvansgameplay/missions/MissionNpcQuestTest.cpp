#include <gtest/gtest.h>

#include "MessageReader.h"
#include "MissionTestSupport.h"
#include "WindowTestSupport.h"
#include "ui/KWindowManager.h"
#include "engine/KGamePlayEngine.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/PlayerMissionState.h"
#include "pawn/KNPCBase.h"
#include "pawn/MissionRequire.h"
#include "world/PreLoadNPCManager.h"

namespace {

SNPCClientQuest NpcCondition(uint16_t npc, uint16_t mission, int complete, uint8_t type, int64_t a0 = 0,
                             int64_t a1 = 0) {
    SNPCClientQuest c;
    c.wNpcID = npc;
    c.wQuestID = mission;
    c.bComplete = complete;
    c.byType = type;
    c.i64Argu[0] = a0;
    c.i64Argu[1] = a1;
    return c;
}

class MissionNpcQuestTest : public MissionFilesTest {
protected:
    MissionNpcQuestTest() {
        // 60 plain, 61 category 1 (column 11), 62 monster key (category 3).
        WriteAttr({MissionAttrRow(60), MissionAttrRow(61).Set(11, "TRUE"), MissionAttrRow(62, 0x80),
                   MissionAttrRow(63, 0x04)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        m_pQuests = Singletons().Fresh<CNPCClientQuestManager>();
        StartPlayer(30);
    }
    void Hold(uint16_t mission) { m_pPlayer->GetMissionData(0)->wMissionID[0] = mission; }

    CMissionManager* m_pMissions = nullptr;
    CNPCClientQuestManager* m_pQuests = nullptr;
};

// The replacement rule: report beats accept beats running beats nothing; the
// first of one kind stays; 0 always resets.
TEST_F(MissionNpcQuestTest, TheComputedStateKeepsTheStrongestFirstFound) {
    const struct {
        uint8_t before, offered, after;
    } cases[] = {
        {0, 2, 2},  {2, 1, 1},  {1, 3, 3},  {3, 1, 3},  {3, 2, 3},  {3, 6, 3},  {4, 1, 4},
        {1, 2, 1},  {2, 5, 2},  {5, 4, 4},  {0, 12, 12}, {12, 0, 0}, {7, 0, 0},  {2, 13, 2},
    };
    for (const auto& c : cases) {
        m_pMissions->SetNpcQuestStateTmp(9, c.before);
        m_pMissions->TempQuestStatus(9, c.offered);
        EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(9), c.after) << int(c.before) << " <- " << int(c.offered);
    }
}

TEST_F(MissionNpcQuestTest, IdsOutsideTheRangeAnswerThirteenAndChangeNothing) {
    for (int32_t id : {0, 65535, -1, 70000}) {
        m_pMissions->SetNpcQuestState(id, 1);
        m_pMissions->TempQuestStatus(id, 1);
        EXPECT_EQ(m_pMissions->GetNpcQuestState(id), CMissionManager::kNoQuestState) << id;
        EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(id), CMissionManager::kNoQuestState) << id;
        EXPECT_EQ(m_pMissions->IsQuestStatus(id, 0), 0) << id;
    }
    m_pMissions->SetNpcQuestState(65534, 12);
    EXPECT_EQ(m_pMissions->GetNpcQuestState(65534), 12);
    m_pMissions->SetNpcQuestState(65534, 13);
    EXPECT_EQ(m_pMissions->GetNpcQuestState(65534), 12) << "a state above 12 is ignored";
}

// Without the new NPC menu the state must be equal; with it, of one phase.
TEST_F(MissionNpcQuestTest, TheStatusTestComparesByTheNewMenuSwitch) {
    const struct {
        int menu;
        uint8_t computed, asked;
        int32_t answer;
    } cases[] = {
        {0, 4, 1, 0}, {1, 4, 1, 1}, {0, 1, 1, 1}, {1, 6, 3, 1}, {1, 5, 3, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLENEWNPCMENU, c.menu);
        m_pMissions->SetNpcQuestStateTmp(9, c.computed);
        EXPECT_EQ(m_pMissions->IsQuestStatus(9, c.asked), c.answer)
            << c.menu << " " << int(c.computed) << " " << int(c.asked);
    }
}

// An NPC with a met accept group of mission 61 (category 1) and a running
// mission 60 (category 0): 4 with the new menu whatever the order, 1 without.
TEST_F(MissionNpcQuestTest, AnAcceptGroupOutranksARunningMissionInEitherOrder) {
    Hold(60);
    const SNPCClientQuest accept = NpcCondition(7, 61, 0, ECQCT_NONE);
    const SNPCClientQuest running = NpcCondition(7, 60, 1, ECQCT_KILL, 0, 5);  // no kills yet
    for (int menu = 0; menu < 2; ++menu) {
        for (int order = 0; order < 2; ++order) {
            Switches().Set(FO_ENABLENEWNPCMENU, menu);
            CNPCClientQuestManager* q = Singletons().Fresh<CNPCClientQuestManager>();
            q->AddQuest(order ? accept : running);
            q->AddQuest(order ? running : accept);
            m_pMissions->UpdateNpcQuestState(7);
            EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), menu ? 4 : 1) << menu << order;
        }
    }
    // With only the running mission the NPC shows it running; a met report
    // group shows the report mark.
    Singletons().Fresh<CNPCClientQuestManager>()->AddQuest(running);
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 2);
    m_pPlayer->GetMissionData(0)->byProgress[0][0] = 5;
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 3);
}

// The NPC's conditions are asked with their mission as the current quest;
// the quest the player looks at is back afterwards, for the recomputation
// and for the debug listing alike.
TEST_F(MissionNpcQuestTest, AskingAnNpcsConditionsKeepsTheQuestThePlayerLooksAt) {
    Hold(60);
    m_pQuests->AddQuest(NpcCondition(7, 61, 0, ECQCT_NONE));
    m_pQuests->AddQuest(NpcCondition(7, 60, 1, ECQCT_KILL, 0, 5));
    m_pPlayer->MissionState().m_wCurrentQuestID = 42;
    m_pPlayer->MissionState().m_wCheckMissionID = 43;
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pPlayer->MissionState().m_wCurrentQuestID, 42);
    EXPECT_EQ(m_pPlayer->MissionState().m_wCheckMissionID, 43);
    std::vector<KBasicString> tip;
    m_pMissions->DebugCheckMatchQuest(7, tip);
    EXPECT_EQ(m_pPlayer->MissionState().m_wCurrentQuestID, 42);
    EXPECT_EQ(m_pPlayer->MissionState().m_wCheckMissionID, 43);
}

// A report group of a mission that is not open counts its conditions but
// never meets them.
TEST_F(MissionNpcQuestTest, AClosedMissionGivesNoReportMark) {
    Hold(60);
    m_pMissions->GetMissionAttrForWrite(60)->nOpen = 0;
    m_pQuests->AddQuest(NpcCondition(7, 60, 1, ECQCT_NONE));
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 0);
    m_pMissions->GetMissionAttrForWrite(60)->nOpen = 1;
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 3);
}

TEST_F(MissionNpcQuestTest, MonsterKeysComposeAndSplitByThousands) {
    const struct {
        int32_t zone, type, index, key;
    } cases[] = {{3, 5, 12, 3005012}, {1003, 5, 12, 3005012}, {0, 999, 0, 999000}, {7, 1, 999, 7001999}};
    for (const auto& c : cases) {
        EXPECT_EQ(CMissionManager::ComposeMonsterKeyIndex(c.zone, c.type, c.index), c.key);
        EXPECT_EQ(CMissionManager::GetMonsterKeyZone(c.key), c.zone % 1000);
        EXPECT_EQ(CMissionManager::GetMonsterKeyType(c.key), c.type);
        EXPECT_EQ(CMissionManager::GetMonsterKeyIndex(c.key), c.index);
    }
    // A negative part is its remainder 0 to 999: the key still splits into three parts.
    const int32_t negative = CMissionManager::ComposeMonsterKeyIndex(-1, 5, -1001);
    EXPECT_EQ(negative, 999005999);
    EXPECT_EQ(CMissionManager::GetMonsterKeyZone(negative), 999);
    EXPECT_EQ(CMissionManager::GetMonsterKeyIndex(negative), 999);
}

// 56/19 with key 2 makes the monster-key mission of index 2 offerable at
// every pre-loaded talk NPC; a short message keeps the key.
TEST_F(MissionNpcQuestTest, TheMonsterKeyMessageRecomputesTheTalkNpcs) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    m_pQuests->AddQuest(NpcCondition(7, 62, 0, ECQCT_MONSTERMISSIONKEY, 2));
    m_pQuests->AddQuest(NpcCondition(8, 62, 0, ECQCT_MONSTERMISSIONKEY, 3));
    m_pQuests->AddQuest(NpcCondition(9, 62, 0, ECQCT_MONSTERMISSIONKEY, 2));
    m_pMissions->m_vecTalkMissionNpc = {7, 8, 9};
    PreLoadNPCManager* preload = Singletons().Fresh<PreLoadNPCManager>();
    for (int32_t id : {7, 8}) {
        auto* entry = new SPreLoadNPCData();
        entry->nNpcID = id;
        preload->m_vecPreLoadNPC.PushBack(entry);
    }
    const uint8_t key[4] = {2, 0, 0, 0};
    CMessageReader message(key, sizeof key);
    EXPECT_EQ(m_pMissions->S2CUpdateMonsterMissionRandomKey(message), 0);
    EXPECT_EQ(m_pMissions->m_nMonsterMissionKey, 2);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 10);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(8), 0);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(9), 0) << "an NPC not in the level is left alone";

    KLogCapture log;
    CMessageReader shortMessage(key, 3);
    EXPECT_EQ(m_pMissions->S2CUpdateMonsterMissionRandomKey(shortMessage), -1);
    EXPECT_EQ(m_pMissions->m_nMonsterMissionKey, 2);
    EXPECT_TRUE(log.Contains(u"S2CUpdateMonsterMissionRandomKey"));
}

// 56/19 changes what the quest log may offer and what the talk window
// shows: both are drawn anew.
TEST_F(MissionNpcQuestTest, TheMonsterKeyMessageRedrawsTheQuestLogAndTheTalkWindow) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 16, 8, 0}});
    auto* questLog = dynamic_cast<KDialogBase*>(UI().Manager()->CreateKDialog(u"KOrvanRecordDlg", 0, 0, 420, 500, 2, 0, 0));
    auto* talk = dynamic_cast<KDialogBase*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
    ASSERT_NE(questLog, nullptr);
    ASSERT_NE(talk, nullptr);
    questLog->m_bCacheValid = 1;
    talk->m_bCacheValid = 1;
    const uint8_t key[4] = {5, 0, 0, 0};
    CMessageReader message(key, sizeof key);
    EXPECT_EQ(m_pMissions->S2CUpdateMonsterMissionRandomKey(message), 0);
    EXPECT_EQ(questLog->m_bCacheValid, 0);
    EXPECT_EQ(talk->m_bCacheValid, 0);
}

// The talk window of the layout learns which missions its NPC takes back:
// a met report group enters the mission into its hand-in list, a held
// mission whose report group is not met leaves it again.
TEST_F(MissionNpcQuestTest, AReportGroupTellsTheLayoutsTalkWindowWhatMayBeHandedIn) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 16, 8, 0}});
    auto* talk = dynamic_cast<KOrvanNPCTalkDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(KOrvanNPCTalkDlg::s_pTalkDlg, nullptr) << "the window is found in the layout, not set by hand";
    Hold(60);
    m_pQuests->AddQuest(NpcCondition(7, 60, 1, ECQCT_KILL, 0, 5));
    m_pPlayer->GetMissionData(0)->byProgress[0][0] = 5;
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 3);
    EXPECT_EQ(talk->m_vecCompletedQuest, (std::vector<uint16_t>{60}));
    m_pPlayer->GetMissionData(0)->byProgress[0][0] = 4;
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 2);
    EXPECT_TRUE(talk->m_vecCompletedQuest.empty());
}

TEST_F(MissionNpcQuestTest, FollowAndReportNpcsAreLookedUp) {
    m_pQuests->AddQuest(NpcCondition(21, 63, 0, ECQCT_NONE));
    m_pQuests->AddQuest(NpcCondition(22, 63, 1, ECQCT_NONE));
    m_pQuests->AddQuest(NpcCondition(23, 63, 1, ECQCT_NONE));
    EXPECT_EQ(m_pMissions->InitFollowMissionNPCTable(), 0);
    EXPECT_EQ(m_pMissions->CheckExistFollowMissionByNPCID(22), 100);
    EXPECT_EQ(m_pMissions->CheckExistFollowMissionByNPCID(24), 101);
    EXPECT_EQ(m_pMissions->GetCompleteMissionNpcID(63), 22);
    EXPECT_EQ(m_pMissions->GetCompleteMissionNpcID(60), 0);
}

// The listing names each group and each unmet condition, in lines of 100
// characters and the rest.
TEST_F(MissionNpcQuestTest, TheDebugListingNamesUnmetConditions) {
    m_pQuests->AddQuest(NpcCondition(7, 60, 0, ECQCT_LEVEL, 40));
    m_pQuests->AddQuest(NpcCondition(7, 60, 0, ECQCT_LEVEL, 20));  // met: not listed
    m_pQuests->AddQuest(NpcCondition(7, 61, 1, ECQCT_KILL, 0, 5));
    std::vector<KBasicString> tip{KBasicString(u"old")};
    m_pMissions->DebugCheckMatchQuest(7, tip);
    ASSERT_EQ(tip.size(), 1u);
    EXPECT_EQ(tip[0], u"#Q60:L40 #Q61:Kill0slot*5 ");

    // The groups are the recomputation's: it starts in mission 0 / accept,
    // so a first condition of that group opens no "#Q0:" group.
    m_pQuests->AddQuest(NpcCondition(9, 0, 0, ECQCT_LEVEL, 40));
    m_pQuests->AddQuest(NpcCondition(9, 60, 0, ECQCT_LEVEL, 40));
    m_pMissions->DebugCheckMatchQuest(9, tip);
    EXPECT_EQ(tip, (std::vector<KBasicString>{KBasicString(u"L40 #Q60:L40 ")}));

    for (int i = 0; i < 30; ++i) m_pQuests->AddQuest(NpcCondition(8, 60, 0, ECQCT_FLAG, 1000 + i));
    m_pMissions->DebugCheckMatchQuest(8, tip);
    ASSERT_EQ(tip.size(), 2u);
    EXPECT_EQ(tip[0].Length(), 100);
    EXPECT_EQ(tip[0].Mid(0, 10), u"#Q60:F1000");
    EXPECT_EQ(tip[0].Length() + tip[1].Length(), 5 + 30 * 6);
}

// While the player's countdown is closed, the conditions of the countdown
// mission are not counted (a report group of them is not met) and the
// listing names them closed.
TEST_F(MissionNpcQuestTest, AClosedCountdownMissionsConditionsAreSkipped) {
    Hold(60);
    m_pQuests->AddQuest(NpcCondition(99, 60, 0, ECQCT_TIMER_USABLE));  // 60 is a timer mission
    m_pQuests->AddQuest(NpcCondition(7, 60, 1, ECQCT_NONE));
    m_pMissions->UpdateNpcQuestState(7);
    ASSERT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 3) << "an open countdown counts the condition";
    m_pPlayer->MissionState().m_anTimerMissionFailed[0] = 1;
    m_pMissions->UpdateNpcQuestState(7);
    EXPECT_EQ(m_pMissions->GetNpcQuestStateTmp(7), 2) << "held, its report group not met";
    std::vector<KBasicString> tip;
    m_pMissions->DebugCheckMatchQuest(7, tip);
    EXPECT_EQ(tip, (std::vector<KBasicString>{KBasicString(u"#Q60:Countdown mission is closed")}));
}

// The listing ends at an unmet condition it has no label for, and at a
// finished monster key 0 after its notice; what it gathered before stays.
TEST_F(MissionNpcQuestTest, TheDebugListingStopsWhereItCannotNameACondition) {
    m_pQuests->AddQuest(NpcCondition(7, 60, 0, ECQCT_LEVEL, 40));
    m_pQuests->AddQuest(NpcCondition(7, 60, 0, ECQCT_MONSTERKEY_FINISHED, 0));
    m_pQuests->AddQuest(NpcCondition(7, 60, 0, ECQCT_FLAG, 1000));
    m_pQuests->AddQuest(NpcCondition(8, 60, 0, ECQCT_FLAG, 1000));
    m_pQuests->AddQuest(NpcCondition(8, 60, 0, ECQCT_TEAM));  // no team: unmet, no label
    m_pQuests->AddQuest(NpcCondition(8, 61, 0, ECQCT_FLAG, 1001));
    Singletons().Fresh<CStringInfoManager>();
    DebugLevel().Show(true);
    KLogCapture log;
    std::vector<KBasicString> tip;
    m_pMissions->DebugCheckMatchQuest(7, tip);
    EXPECT_EQ(tip, (std::vector<KBasicString>{KBasicString(u"#Q60:L40 ")}));
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：DebugCheckMatchQuest() nMonsterKeyIndex=0")) << log.Dump();
    m_pMissions->DebugCheckMatchQuest(8, tip);
    EXPECT_EQ(tip, (std::vector<KBasicString>{KBasicString(u"#Q60:F1000 ")}));
    DebugLevel().Show(false);
}

// In the quest debug display mode an NPC's tip ends with the quest-match
// lines of its id: a full line of 100 characters cut at 900 pixels, the
// rest at 800. Other modes and ids outside the table add nothing.
TEST_F(MissionNpcQuestTest, AnNpcTipEndsWithItsQuestMatchLinesInTheQuestDebugMode) {
    KGamePlayEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    m_pQuests->AddQuest(NpcCondition(7, 60, 0, ECQCT_LEVEL, 40));
    for (int i = 0; i < 20; ++i) m_pQuests->AddQuest(NpcCondition(7, 61, 0, ECQCT_FLAG, 1000 + i));
    std::vector<KBasicString> expected;
    m_pMissions->DebugCheckMatchQuest(7, expected);
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(expected[0].Length(), 100);

    SNPCData data;
    data.m_wLevel = 22;
    auto* npc = new KNPCBase;
    npc->m_pNPCData = &data;
    npc->m_strNickName = u"Wolf";
    struct SRun {
        KBasicString text;
        int32_t cutWidth;
    };
    auto runs = [&](int32_t mode, int32_t npcId) {
        engine.m_nDebugMode = mode;
        npc->m_nNPCID = npcId;
        KFormattedTextData* tip = nullptr;
        int32_t startMode = 0, direction = 0;
        EXPECT_EQ(npc->QueryTipData(npc, &tip, &startMode, &direction), 0);
        EXPECT_EQ(tip, &npc->m_TipData);
        std::vector<SRun> out;
        for (const SFormattedTextItem* item : npc->m_TipData.m_vecItems)
            if (item->m_nType == SFormattedTextItem::eText) out.push_back({item->m_strText, item->m_nCutWidth});
        return out;
    };
    const std::vector<SRun> plain = runs(KEngine::DEBUG_NONE, 7);
    EXPECT_EQ(runs(KGamePlayEngine::kDebugItem, 7).size(), plain.size()) << "the item mode adds nothing";
    EXPECT_EQ(runs(KGamePlayEngine::kDebugQuest, 65535).size(), plain.size()) << "no quest NPC id";
    const std::vector<SRun> quest = runs(KGamePlayEngine::kDebugQuest, 7);
    ASSERT_EQ(quest.size(), plain.size() + 2);
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(quest[i].text, plain[i].text) << "the pawn's own lines first";
    EXPECT_EQ(quest[plain.size()].text, expected[0]);
    EXPECT_EQ(quest[plain.size()].cutWidth, 900);
    EXPECT_EQ(quest[plain.size() + 1].text, expected[1]);
    EXPECT_EQ(quest[plain.size() + 1].cutWidth, 800);
    EXPECT_EQ(npc->m_TipData.m_vecItems[npc->m_TipData.m_vecItems.Count() - 2]->m_nType, SFormattedTextItem::eNewLine)
        << "each on a line of its own";
    npc->m_pNPCData = nullptr;
    delete npc;
}

}  // namespace
