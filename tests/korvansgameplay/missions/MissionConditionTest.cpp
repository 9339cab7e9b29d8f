#include <gtest/gtest.h>

#include <functional>

#include "MissionTestSupport.h"
#include "deity/PlayerDeityState.h"
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "../minigames/MonsterBookTestSupport.h"
#include "minigames/PlayerMiniGameState.h"
#include "missions/PlayerMissionState.h"
#include "pawn/UnfixDBData.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

namespace {

class MissionConditionTest : public MissionFilesTest {
protected:
    MissionConditionTest() : m_Book(KOrvanMonsterCollectBookDlg::s_pBook, nullptr) {
        WriteAttr({MissionAttrRow(50, 0x03), MissionAttrRow(51)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        KPlayerBase& player = StartPlayer(30);
        player.m_bMainPlayer = 1;
        player.m_nObjectID = 77;
        AddItem(500).byMaxStack = 99;
        SITEMATTR& card = AddItem(509);
        card.wClassify = 509;
        card.pnArgument = {3, 5};  // zone page 2, monster 4
        card.byMaxStack = 99;
        player.InitItem();
    }
    // Holds with bNegate 0 and with bNegate 1.
    std::pair<int, int> Evaluate(SNPCClientQuest c) {
        int32_t results[2];
        for (int negate = 0; negate < 2; ++negate) {
            c.bNegate = negate;
            int32_t satisfied = 0, killSlot = 0;
            m_pPlayer->MissionState().m_wCheckMissionID = m_pPlayer->MissionState().m_wCurrentQuestID = c.wQuestID;
            results[negate] = m_pMissions->CheckMissionCondition(c, satisfied, killSlot, c.wQuestID);
            EXPECT_EQ(satisfied, results[negate]);
        }
        return {results[0], results[1]};
    }
    CItemAreaMain& Pack() { return *m_pPlayer->GetItemAreaMain(); }
    // Mission 50 held as the fixed lists' timed mission with seconds left.
    void TimedMission(float seconds) {
        SNPCClientQuest timed;
        timed.wNpcID = 5;
        timed.wQuestID = 50;
        timed.byType = ECQCT_TIMER_USABLE;
        Singletons().Fresh<CNPCClientQuestManager>()->AddQuest(timed);
        m_pPlayer->GetMissionData(0)->wMissionID[6] = 50;
        m_pPlayer->MissionState().m_FixMissionDataExt.byTimerRunning = 1;
        m_pPlayer->MissionState().m_afMissionTimer[0] = seconds;
    }
    // Mission 50 the bonus quest with 25 of 30 minutes left: rewards x 1.3.
    void TimedBonus() {
        SQuestBonus bonus;
        bonus.nTimerMaxMinute = 10;
        bonus.nTimerParagraph = 5;
        bonus.fTimerRewardPercent = 0.1f;
        CMissionMsgManager* quests =
            CMissionMsgManager::Exists() ? CMissionMsgManager::Instance() : Singletons().Fresh<CMissionMsgManager>();
        quests->SetQuestMsg(50, 1, KBasicString(u"Race"), 1, 30, bonus, SQuestMonsterKey(), KBasicString());
        m_pPlayer->MissionState().m_FixMissionDataExt.byTimerRunning = 1;
        m_pPlayer->MissionState().m_FixMissionDataExt.wBonusQuestID = 50;
        m_pPlayer->MissionState().m_afMissionTimer[0] = 25 * 60.0f;
    }

    ValueScope<KOrvanMonsterCollectBookDlg*> m_Book;
    MonsterBookHolder m_OpenBook;
    CMissionManager* m_pMissions = nullptr;
};

SNPCClientQuest Condition(uint8_t type, int64_t a0 = 0, int64_t a1 = 0, int complete = 0) {
    SNPCClientQuest c;
    c.wNpcID = 5;
    c.wQuestID = 50;
    c.byType = type;
    c.i64Argu[0] = a0;
    c.i64Argu[1] = a1;
    c.bComplete = complete;
    return c;
}

// Each condition type with and without negation: the state a test sets up,
// then whether the condition holds plain and negated.
TEST_F(MissionConditionTest, EachTypeWithAndWithoutNegation) {
    KPlayerBase& p = *m_pPlayer;
    auto team = [this](int kind, std::vector<uint8_t> states) {
        CTeamManager* t = CTeamManager::Exists() ? CTeamManager::Instance() : Singletons().Fresh<CTeamManager>();
        t->m_bInTeam = 1;
        t->m_nTeamKind = kind;
        // The main player at member index 0, the others behind with their states.
        t->SetTotalMemberCount(int32_t(states.size()) + 1);
        t->m_byMainPlayerInfoIdx = 0;
        for (size_t i = 0; i < states.size(); ++i) {
            t->SetMemberInfo(int32_t(i) + 1, {KBasicString(u"Mate"), 1, 0x10 + uint64_t(i)});
            t->SetMemberState(int32_t(i) + 1, {states[i]});
        }
        t->RebuildMemberIds();
    };
    auto raid = [this](std::vector<std::pair<uint8_t, uint8_t>> members) {
        CRAIDManager* r = CRAIDManager::Exists() ? CRAIDManager::Instance() : Singletons().Fresh<CRAIDManager>();
        r->m_bInRaid = 1;
        r->m_vecMembers.clear();
        for (SRaidTeam& team : r->m_aTeams) team.vecMembers.clear();
        uint64_t id = 100;
        for (auto [teamIndex, state] : members) {
            auto member = std::make_unique<SRaidMemberInfo>();
            member->qwId = id;
            r->m_aTeams[teamIndex % CRAIDManager::kTeams].vecMembers.push_back(std::move(member));
            r->m_vecMembers.push_back({id++, 0, teamIndex, state});
        }
    };
    auto guild = [this](int rank, int64_t money, std::vector<uint64_t> members) {
        CGuildManager* g = CGuildManager::Exists() ? CGuildManager::Instance() : Singletons().Fresh<CGuildManager>();
        g->m_bHasGuild = 1;
        g->m_nRank = rank;
        g->m_i64GuildMoney = money;
        g->m_pGuildInfo = std::make_unique<CGuildInfo>();
        for (size_t i = 0; i < members.size(); ++i) {
            g->m_pGuildInfo->m_apMembers[i] = std::make_unique<SGuildMemberInfo>();
            g->m_pGuildInfo->m_apMembers[i]->m_qwMemberId = members[i];
        }
    };
    auto lifeSkills = [&p](std::vector<uint8_t> types) {
        ASSERT_TRUE(p.m_pUnfixDBData != nullptr);
        p.m_pUnfixDBData->vecLifeSkill.Resize(0);
        for (uint8_t type : types) p.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{type, 1, 0, 0});
    };
    const struct Case {
        const char* name;
        SNPCClientQuest condition;
        std::function<void()> setup;
        int plain, negated;
    } cases[] = {
        {"none", Condition(0), [] {}, 1, 1},
        {"race of the player", Condition(1, 2), [&] { p.SetCharacterType(5); }, 1, 0},
        {"another race", Condition(1, 1), [&] { p.SetCharacterType(5); }, 0, 1},
        {"race 5", Condition(1, 5), [] {}, 0, 1},
        {"class", Condition(2, 7), [&] { p.SetCareer(7); }, 1, 0},
        {"class of 8 bits", Condition(2, 7), [&] { p.SetCareer(0x107); }, 1, 0},
        {"types 3 to 5", Condition(4), [] {}, 0, 0},
        {"level reached", Condition(6, 30), [] {}, 1, 0},
        {"level not reached", Condition(6, 31), [] {}, 0, 1},
        {"timer usable", Condition(7), [] {}, 1, 0},
        {"timer running", Condition(7), [&] { p.MissionState().m_FixMissionDataExt.byTimerRunning = 1; }, 0, 1},
        {"timer counting", Condition(8), [&] { TimedMission(30.0f); }, 1, 0},
        {"timer at its end", Condition(8), [&] { TimedMission(0.0f); }, 0, 1},
        {"timer without a timed mission", Condition(8),
         [&] { p.MissionState().m_FixMissionDataExt.byTimerRunning = 1, p.MissionState().m_afMissionTimer[0] = 30.0f; },
         0, 1},
        {"mission flag", Condition(9, 2303), [&] { SetMissionFlag(p, 2303, true); }, 1, 0},
        {"mission flag clear", Condition(9, 12), [] {}, 0, 1},
        {"accepted", Condition(10, 51), [&] { p.GetMissionData(0)->wMissionID[4] = 51; }, 1, 0},
        {"accepted in the unfixed list", Condition(10, 51), [&] { p.AddUnfixMissionData(0)->wMissionID[19] = 51; }, 1,
         0},
        {"not accepted", Condition(10, 51), [] {}, 0, 1},
        {"items enough", Condition(11, 500, 3), [&] { Pack().PutItem(2, 500, 3); }, 1, 0},
        {"items short", Condition(11, 500, 3), [&] { Pack().PutItem(2, 500, 2); }, 0, 1},
        {"item without record", Condition(11, 501, 1), [] {}, 0, 0},
        {"card with the book's count", Condition(11, 509, 5),
         [&] {
             Switches().Set(FO_ENABLECHINAMOBCOLLECT, 1);
             Pack().PutItem(2, 509, 2);
             m_OpenBook->m_aPages[2]->m_vecNodes = {{4, 3}};
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         1, 0},
        {"card counted by the pack alone", Condition(11, 509, 5),
         [&] {
             Pack().PutItem(2, 509, 2);
             m_OpenBook->m_aPages[2]->m_vecNodes = {{4, 3}};
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         0, 1},
        {"card without the book", Condition(11, 509, 1),
         [&] {
             Switches().Set(FO_ENABLECHINAMOBCOLLECT, 1);
             Pack().PutItem(2, 509, 2);
         },
         0, 0},
        {"card of a monster not in the book", Condition(11, 509, 1),
         [&] {
             Switches().Set(FO_ENABLECHINAMOBCOLLECT, 1);
             m_OpenBook->m_aPages[2]->m_vecNodes = {{3, 3}};
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         0, 0},
        {"card of a zone outside the book", Condition(11, 509, 1),
         [&] {
             Switches().Set(FO_ENABLECHINAMOBCOLLECT, 1);
             CItemManager::Instance()->m_arrpItemAttr[509]->pnArgument = {40, 5};
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         0, 0},
        {"empty item room", Condition(12, 80), [] {}, 1, 1},
        {"kills exact", Condition(13, 10, 5),
         [&] { p.GetMissionData(0)->wMissionID[0] = 50, p.GetMissionData(0)->byProgress[0][0] = 5; }, 1, 0},
        {"kills beyond", Condition(13, 10, 5),
         [&] { p.GetMissionData(0)->wMissionID[0] = 50, p.GetMissionData(0)->byProgress[0][0] = 6; }, 0, 0},
        {"kills short", Condition(13, 10, 5),
         [&] { p.GetMissionData(0)->wMissionID[0] = 50, p.GetMissionData(0)->byProgress[0][0] = 4; }, 0, 1},
        {"map kills", Condition(42, 3, 2),
         [&] { p.GetMissionData(1)->wMissionID[3] = 50, p.GetMissionData(1)->byProgress[3][0] = 2; }, 1, 0},
        {"gold accept", Condition(14, 1000, 0, 0), [] {}, 1, 1},
        {"gold report", Condition(14, 1000, 0, 1), [&] { p.m_nGold = 1000; }, 1, 0},
        {"gold report short", Condition(14, 1000, 0, 1), [&] { p.m_nGold = 999; }, 0, 1},
        {"silver report", Condition(14, 1000, 1, 1), [&] { p.m_nSilver = 1000; }, 1, 0},
        {"money kind 2", Condition(14, 1, 2, 1), [&] { p.m_nGold = p.m_nSilver = 5; }, 0, 1},
        {"type 15", Condition(15), [] {}, 0, 0},
        {"gold space", Condition(16, 1000), [&] { p.m_nGold = 2139999000; }, 1, 0},
        {"gold space full", Condition(16, 1001), [&] { p.m_nGold = 2139999000; }, 0, 1},
        {"gold space with the bonus", Condition(16, 1000), [&] { p.m_nGold = 2139999000, TimedBonus(); }, 0, 1},
        {"silver space", Condition(16, 1000, 1), [&] { p.m_nSilver = 2139999000; }, 1, 0},
        {"space of kind 2", Condition(16, 1, 2), [] {}, 0, 1},
        {"job level", Condition(17, 3), [&] { p.SetPlayerJobLev(3); }, 1, 0},
        {"job level short", Condition(17, 4), [&] { p.SetPlayerJobLev(3); }, 0, 1},
        {"job level's low byte", Condition(17, 3), [&] { p.SetPlayerJobLev(257); }, 0, 1},
        {"no item", Condition(18, 500, 1), [] {}, 1, 0},
        {"an item held", Condition(18, 500, 1), [&] { Pack().PutItem(4, 500, 1); }, 0, 1},
        {"game function flag", Condition(19, 2, 5), [&] { p.SetGameFunctionFlag(2, 5, 1); }, 1, 0},
        {"game function flag clear", Condition(19, 2, 5), [] {}, 0, 1},
        {"key chip room", Condition(20, 5), [&] { p.m_byKeyChip = 250; }, 1, 0},
        {"key chip room short", Condition(20, 6), [&] { p.m_byKeyChip = 250; }, 0, 1},
        {"deity key", Condition(21, 9), [&] { p.DeityState().m_vecDeityKey.PushBack({9, 1, 0}); }, 1, 0},
        {"deity key absent", Condition(21, 9), [] {}, 0, 1},
        {"book zone open", Condition(22, 3), [&] { p.MiniGameState().m_byMonsterBookOpenZones = 3; }, 1, 0},
        {"book zone closed", Condition(22, 3), [&] { p.MiniGameState().m_byMonsterBookOpenZones = 2; }, 0, 1},
        {"book zone with deity check", Condition(22, 3),
         [&] { p.MiniGameState().m_byMonsterBookOpenZones = 3, Switches().Set(FO_ENABLECHECKBOOKANDDEITY, 1); }, 0, 1},
        {"monster flag", Condition(23, 1000), [&] { SetMonsterFlag(p, 1000, true); }, 1, 0},
        {"monster flag clear", Condition(23, 1000), [] {}, 0, 1},
        {"monster key count", Condition(24, 1001001, 1), [] {}, 0, 0},
        {"monster key 0", Condition(25, 0), [&] { KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get(); }, 0, 0},
        {"zone collected", Condition(25, 3999999),
         [&] {
             m_OpenBook->m_aPages[2]->m_bZoneCollected = true, KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         1, 0},
        {"zone not collected", Condition(25, 3999999), [&] { KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get(); },
         0, 1},
        {"type collected", Condition(25, 3004999),
         [&] {
             m_OpenBook->m_aPages[2]->m_vecCollectedTypes = {3},
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         1, 0},
        {"monster collected", Condition(25, 3004006),
         [&] {
             m_OpenBook->m_aPages[2]->m_vecCollected = {{3, 5}},
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         1, 0},
        {"another monster", Condition(25, 3004007),
         [&] {
             m_OpenBook->m_aPages[2]->m_vecCollected = {{3, 5}},
             KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
         },
         0, 1},
        {"zone beyond the book", Condition(25, 200999999),
         [&] { KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get(); }, 0, 0},
        {"book closed", Condition(25, 3999999), [] {}, 0, 0},
        {"type 26", Condition(26), [] {}, 0, 0},
        {"guild rank", Condition(27, 2), [&] { guild(2, 0, {}); }, 1, 0},
        {"another guild rank", Condition(27, 3), [&] { guild(2, 0, {}); }, 0, 1},
        {"rank without a guild", Condition(27, 6), [] {}, 0, 0},
        {"guild money accept", Condition(28, 100, 0, 0), [] {}, 1, 1},
        {"guild money", Condition(28, 100, 0, 1), [&] { guild(0, 100, {}); }, 1, 0},
        {"guild money short", Condition(28, 101, 0, 1), [&] { guild(0, 100, {}); }, 0, 0},
        {"follow state", Condition(29, 51, 2), [&] { p.MissionState().SetFollowMissionState(51, 2); }, 1, 0},
        {"follow state absent", Condition(29, 51, 1), [] {}, 0, 1},
        {"team", Condition(30), [&] { team(0, {}); }, 1, 1},
        {"no team", Condition(30), [] {}, 0, 0},
        {"raid", Condition(31), [&] { raid({}); }, 1, 1},
        {"team kind 1", Condition(32), [&] { team(1, {}); }, 1, 1},
        {"team kind 2", Condition(32), [&] { team(2, {}); }, 0, 0},
        {"guild raid", Condition(33),
         [&] {
             guild(0, 0, {100, 101, 0}), raid({{0, 0}, {9, 0}});
         },
         1, 1},
        {"raid with a stranger", Condition(33),
         [&] {
             guild(0, 0, {100}), raid({{0, 0}, {9, 0}});
         },
         0, 0},
        {"present team members", Condition(34, 2),
         [&] {
             team(0, {0x80, 0x82, 0x81, 0x00});
         },
         1, 1},
        {"too few team members", Condition(34, 3),
         [&] {
             team(0, {0x80, 0x82, 0x81, 0x00});
         },
         0, 0},
        {"present raid members", Condition(35, 2),
         [&] {
             raid({{0, 0}, {9, 0x08}, {3, 0xFF}, {4, 0x07}});
         },
         1, 1},
        {"too few raid members", Condition(35, 3),
         [&] {
             raid({{0, 0}, {9, 0x08}, {3, 0xFF}, {4, 0x07}});
         },
         0, 0},
        {"monster mission key", Condition(36, 4), [&] { m_pMissions->m_nMonsterMissionKey = 4; }, 1, 0},
        {"no monster mission key", Condition(36, 4), [] {}, 0, 1},
        {"event flag", Condition(37, 1023), [&] { SetEvenMissionFlag(p, 1023, true); }, 1, 0},
        {"event flag 1024", Condition(37, 1024), [] {}, 0, 1},
        {"battleground", Condition(39, 9),
         [&] {
             p.MissionState().m_vecMissionBGData = {{50, 0, 0, 2, 9}};
         },
         1, 1},
        {"battleground of another kind", Condition(38, 9),
         [&] {
             p.MissionState().m_vecMissionBGData = {{50, 0, 0, 2, 9}};
         },
         0, 0},
        // The life masters are the learned entries of the life-skill list
        // (product type first; 5 marks an empty slot).
        {"life master", Condition(41, 4), [&] { lifeSkills({2, 4, 5}); }, 1, 1},
        {"life master not learned", Condition(41, 3), [&] { lifeSkills({2, 4, 5}); }, 0, 0},
        {"life master 5", Condition(41, 5), [&] { lifeSkills({5, 5, 5}); }, 0, 0},
        {"type 43", Condition(43), [] {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        EXPECT_EQ(Evaluate(c.condition), std::make_pair(c.plain, c.negated));
        // Back to the starting state.
        p.SetCharacterType(0);
        p.SetCareer(0);
        p.MissionState().m_FixMissionDataExt = SMissionDataExt{};
        p.MissionState().m_afMissionTimer = {};
        Singletons().Fresh<CNPCClientQuestManager>();
        p.m_nGold = p.m_nSilver = 0;
        p.SetPlayerJobLev(0);
        p.m_byKeyChip = 0;
        p.DeityState().m_vecDeityKey.Resize(0);
        p.MiniGameState().m_byMonsterBookOpenZones = 0;
        p.MissionState().m_vecFollowMissionState.clear();
        p.MissionState().m_vecMissionBGData.clear();
        if (p.m_pUnfixDBData) p.m_pUnfixDBData->vecLifeSkill.Resize(0);
        for (int list = 0; list < 3; ++list)
            if (SPlayerMissionData* data = p.GetMissionData(list)) *data = SPlayerMissionData{};
        for (int slot = 0; slot < Pack().GetTotalSize(); ++slot) Pack().RemoveItem(slot);
        SetMissionFlag(p, 2303, false);
        SetMonsterFlag(p, 1000, false);
        SetEvenMissionFlag(p, 1023, false);
        p.SetGameFunctionFlag(2, 5, 0);
        m_OpenBook.Reset();
        KOrvanMonsterCollectBookDlg::s_pBook = nullptr;
        CItemManager::Instance()->m_arrpItemAttr[509]->pnArgument = {3, 5};
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, 0);
        Switches().Set(FO_ENABLECHECKBOOKANDDEITY, 0);
        m_pMissions->m_nMonsterMissionKey = -1;
        if (CTeamManager::Exists()) CTeamManager::Instance()->m_bInTeam = 0;
        if (CRAIDManager::Exists()) CRAIDManager::Instance()->m_bInRaid = 0;
        if (CGuildManager::Exists()) CGuildManager::Instance()->m_bHasGuild = 0;
    }
}

TEST_F(MissionConditionTest, KillSlotsAdvanceAlongTheWalk) {
    SPlayerMissionData& list = *m_pPlayer->GetMissionData(0);
    list.wMissionID[2] = 50;
    list.byProgress[2] = {3, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t satisfied = 0, killSlot = 0;
    const SNPCClientQuest first = Condition(13, 10, 3), second = Condition(42, 7, 1), level = Condition(6, 1);
    EXPECT_EQ(m_pMissions->CheckMissionCondition(first, satisfied, killSlot, 50), 1);
    EXPECT_EQ(m_pMissions->CheckMissionCondition(level, satisfied, killSlot, 50), 1);
    EXPECT_EQ(m_pMissions->CheckMissionCondition(second, satisfied, killSlot, 50), 1);
    EXPECT_EQ(killSlot, 2);
    EXPECT_EQ(satisfied, 3);
    EXPECT_EQ(m_pMissions->CheckMissionCondition(first, satisfied, killSlot, 50), 0) << "slot 2 holds 0 kills";
    EXPECT_EQ(killSlot, 3);
}

// The item notices' search counts a monster card as the requirement check
// does: the pack and the book's registered monsters, none without the book.
TEST_F(MissionConditionTest, TheItemSearchCountsAMonsterCardWithTheBook) {
    CMissionMsgManager* quests =
        CMissionMsgManager::Exists() ? CMissionMsgManager::Instance() : Singletons().Fresh<CMissionMsgManager>();
    quests->SetQuestMsg(50, 1, KBasicString(u"Cards"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    SQuestCondition need;
    need.byType = eXQCT_RequestItem;
    need.nValue = 509;
    need.nCount = 5;
    quests->SetRequest(50, need);
    m_pPlayer->GetMissionData(0)->wMissionID[1] = 50;
    Switches().Set(FO_ENABLECHINAMOBCOLLECT, 1);
    Pack().PutItem(2, 509, 2);
    m_OpenBook->m_aPages[2]->m_vecNodes = {{4, 3}};
    const struct {
        bool book;
        int32_t current, complete;
    } cases[] = {{true, 5, 1}, {false, 0, 0}};
    for (const auto& c : cases) {
        KOrvanMonsterCollectBookDlg::s_pBook = c.book ? m_OpenBook.Get() : nullptr;
        std::vector<SMissionRequireState> states;
        m_pPlayer->QueryMissionCompleteByItem(509, states);
        ASSERT_EQ(states.size(), 1u) << c.book;
        EXPECT_EQ(states[0].arrEntry[0].nCurrent, c.current) << c.book;
        EXPECT_EQ(states[0].arrEntry[0].bComplete, c.complete) << c.book;
    }
    Switches().Set(FO_ENABLECHINAMOBCOLLECT, 0);
}

TEST_F(MissionConditionTest, WithoutAMainPlayerNothingHolds) {
    m_MainPlayer.Set(nullptr);
    int32_t satisfied = 0, killSlot = 0;
    EXPECT_EQ(m_pMissions->CheckMissionCondition(Condition(0), satisfied, killSlot, 50), 0);
    EXPECT_EQ(satisfied, 0);
}

}  // namespace
