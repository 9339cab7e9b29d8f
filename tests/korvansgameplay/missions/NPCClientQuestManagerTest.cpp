#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "deity/DeityKeyManager.h"

namespace {

class ClientQuestTest : public MissionFilesTest {
protected:
    ClientQuestTest() {
        LoadQuestMsg();
        AddNpcs({5, 7, 30});
        AddNpcs({10}, 12);
        AddQuestData({100, 101, 102, 200, 300});
    }
    CMissionManager* Missions(const std::vector<MissionAttrRow>& rows) {
        WriteAttr(rows);
        CMissionManager* missions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(missions->LoadMissionAttrData(), 0);
        return missions;
    }
    CNPCClientQuestManager* Init(const std::string& lines, int* result = nullptr) {
        WriteQuest(lines);
        if (!std::filesystem::exists(m_Tree.Path(kScriptPath))) WriteScript("1\tHello\n");
        CNPCClientQuestManager* quests = Singletons().Fresh<CNPCClientQuestManager>();
        const int rc = quests->Init();
        if (result)
            *result = rc;
        else
            EXPECT_EQ(rc, 0);
        return quests;
    }
    static std::vector<SNPCClientQuest> ByNpc(const CNPCClientQuestManager* q, uint16_t npc) {
        std::vector<SNPCClientQuest> out;
        q->GetNPCClientQuestByNPCID(npc, out);
        return out;
    }
    static std::vector<SNPCClientQuest> ByQuest(const CNPCClientQuestManager* q, uint16_t quest) {
        std::vector<SNPCClientQuest> out;
        q->GetNPCClientQuestByQuestID(quest, out);
        return out;
    }
    // (mission, complete, type) of each condition.
    static std::vector<std::tuple<int, int, int>> Shape(const std::vector<SNPCClientQuest>& list) {
        std::vector<std::tuple<int, int, int>> out;
        for (const SNPCClientQuest& c : list) out.emplace_back(c.wQuestID, c.bComplete, c.byType);
        return out;
    }
};

TEST_F(ClientQuestTest, ShortLinesKeepTheColumnsOfTheLineBefore) {
    Missions({MissionAttrRow(100), MissionAttrRow(101)});
    CNPCClientQuestManager* quests = Init(
        "5\t100\t0\t0\t13\t10\t4\t9\n"
        "# a comment between\n"
        "5\t100\t1\tTrue\t13\t10\n"      // six columns: a1 4 and a2 9 stay
        "7\t101\n"                       // two columns: the rest of the line before
        "7\t101\t0\t0\t2\t-2\t3\t4\n");
    const std::vector<SNPCClientQuest> list = ByQuest(quests, 100);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], (SNPCClientQuest{{10, 4, 9}, 5, 100, 1, 1, 13}));
    const std::vector<SNPCClientQuest> second = ByQuest(quests, 101);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], (SNPCClientQuest{{10, 4, 9}, 7, 101, 1, 1, 13}));
    EXPECT_EQ(second[1].i64Argu[0], -2) << "sign-extended";
}

TEST_F(ClientQuestTest, TheNpcListKeepsFileOrderSoGroupsFollowIt) {
    Missions({MissionAttrRow(100), MissionAttrRow(101)});
    CNPCClientQuestManager* quests = Init(
        "5\t100\t0\t0\t6\t1\t0\t0\n"
        "5\t100\t1\t0\t10\t100\t0\t0\n"
        "5\t100\t0\t0\t2\t1\t0\t0\n"
        "7\t101\t0\t0\t6\t1\t0\t0\n");
    EXPECT_EQ(Shape(ByNpc(quests, 5)),
              (std::vector<std::tuple<int, int, int>>{{100, 0, 6}, {100, 1, 10}, {100, 0, 2}}));
    EXPECT_EQ(quests->IsNPCHaveSpecificQuest(5, 100), 1);
    EXPECT_EQ(quests->IsNPCHaveSpecificQuest(5, 101), 0);
    std::vector<SNPCClientQuest> untouched{SNPCClientQuest{}};
    EXPECT_EQ(quests->GetNPCClientQuestByNPCID(8, untouched), -1);
    EXPECT_EQ(quests->GetNPCClientQuestByQuestID(999, untouched), -1);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(ClientQuestTest, FollowMissionsGetAReportConditionAfterTheirFirstRun) {
    Missions({MissionAttrRow(100, 0x04), MissionAttrRow(101), MissionAttrRow(102, 0x04)});
    CNPCClientQuestManager* quests = Init(
        "7\t100\t0\t0\t6\t1\t0\t0\n"
        "7\t100\t1\t0\t10\t100\t0\t0\n"
        "7\t101\t0\t0\t6\t1\t0\t0\n"
        "7\t100\t0\t0\t2\t1\t0\t0\n");
    EXPECT_EQ(Shape(ByNpc(quests, 7)), (std::vector<std::tuple<int, int, int>>{
                                           {100, 0, 6}, {100, 1, 10}, {100, 1, 29}, {101, 0, 6}, {100, 0, 2}}));
    const std::vector<SNPCClientQuest> list = ByQuest(quests, 100);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.back(), (SNPCClientQuest{{100, 1, 0}, 7, 100, 1, 0, ECQCT_FOLLOWSTATE}));
    EXPECT_TRUE(ByQuest(quests, 102).empty()) << "a follow mission without conditions gets none";
    EXPECT_EQ(CMissionManager::Instance()->m_setFollowMissionNpc, (std::unordered_set<uint16_t>{7}));
}

// The generation walks the whole attribute table, a record of id 0 too: a
// closed follow mission 0 (its conditions stored unchecked) gets its report
// condition like any other.
TEST_F(ClientQuestTest, TheGenerationWalksTheAttributeTableFromIdZero) {
    CMissionManager* missions = Missions({MissionAttrRow(0, 0x04).Set(12, "0")});
    KSystemConfig::Instance()->m_nOpenVersion = 3;  // mission 0 closed
    ASSERT_EQ(missions->LoadMissionAttrData(), 0);
    CNPCClientQuestManager* quests = Init("7\t0\t0\t0\t6\t1\t0\t0\n");
    EXPECT_EQ(Shape(ByNpc(quests, 7)), (std::vector<std::tuple<int, int, int>>{{0, 0, 6}, {0, 1, 29}}));
}

TEST_F(ClientQuestTest, MonsterKeyMissionsGetGeneratedKeyConditionsInTheirRuns) {
    CMissionManager* missions = Missions({MissionAttrRow(200, 0x80), MissionAttrRow(300, 0x80).Set(12, "0")});
    KSystemConfig::Instance()->m_nOpenVersion = 3;  // mission 300 closed
    ASSERT_EQ(missions->LoadMissionAttrData(), 0);
    missions->GetMissionAttrForWrite(200)->nGeneratedIndex = 4;
    CNPCClientQuestManager* quests = Init(
        "5\t200\t0\t1\t6\t1\t0\t8\n"
        "5\t200\t1\t0\t13\t10\t3\t0\n"
        "5\t300\t0\t0\t6\t1\t0\t0\n");
    EXPECT_EQ(Shape(ByNpc(quests, 5)), (std::vector<std::tuple<int, int, int>>{
                                           {200, 0, 6}, {200, 0, 36}, {200, 1, 13}, {200, 1, 36}, {300, 0, 6}}));
    const std::vector<SNPCClientQuest> list = ByQuest(quests, 200);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], (SNPCClientQuest{{4, 0, 8}, 5, 200, 1, 0, ECQCT_MONSTERMISSIONKEY}));
    EXPECT_EQ(list[3], (SNPCClientQuest{{4, 0, 8}, 5, 200, 0, 0, ECQCT_MONSTERMISSIONKEY}));
    EXPECT_EQ(ByQuest(quests, 300).size(), 1u) << "not enabled: nothing generated";
}

TEST_F(ClientQuestTest, ATimerMissionWithoutATimerConditionFailsTheStart) {
    Missions({MissionAttrRow(100, 0x01), MissionAttrRow(101, 0x01)});
    int rc = 0;
    KLogCapture log;
    CNPCClientQuestManager* quests = Init("5\t100\t0\t0\t7\t0\t0\t0\n5\t101\t0\t0\t6\t1\t0\t0\n", &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(log.Contains(u"CNPCClientQuestManager::CheckTimerMissionInvalid() MissionID=101 error\n"));
    EXPECT_TRUE(log.Contains(u"CNPCClientQuestManager::Init() CheckTimerMissionInvalid\n"));
    EXPECT_EQ(quests->IsTimerMission(100), 1);
    EXPECT_EQ(quests->IsTimerMission(101), 0);
}

TEST_F(ClientQuestTest, ScriptsByMessageId) {
    Missions({MissionAttrRow(100)});
    WriteScript("# id\ttext\n3\tWelcome\n70000\tWrapped\n");
    CNPCClientQuestManager* quests = Init("5\t100\t0\t0\t6\t1\t0\t0\n");
    const SNPCQuestScript* script = nullptr;
    ASSERT_EQ(quests->GetNPCClientScriptByMsgID(3, script), 0);
    EXPECT_EQ(script->strText, KBasicString(u"Welcome"));
    ASSERT_EQ(quests->GetNPCClientScriptByMsgID(uint16_t(70000), script), 0) << "stored in 16 bits";
    EXPECT_EQ(quests->GetNPCClientScriptByMsgID(4, script), -1);
}

// Every bad file of the client quests: its line and the result of Init
// (throws: the fatal error).
TEST_F(ClientQuestTest, BadFilesFailWithTheirLine) {
    const std::string good = "5\t100\t0\t0\t6\t1\t0\t0\n";
    const struct {
        const char* name;
        std::string quest;   // NPCClientQuest.dat ("" none)
        std::string script;  // NPCQuestScript.dat ("" none)
        const char16_t* line;
        bool fatal;
    } cases[] = {
        {"quests missing", "", "v1207\n", u"CNPCClientQuestManager::Init Open Mission\\NPCClientQuest.dat error\n", false},
        {"quest version", "v1208\n" + good, "v1207\n",
         u"CNPCClientQuestManager::InitQuestData() Project setting Error!! Mission File Version NO MATCH\n", false},
        {"quest version word", "V1207\n" + good, "v1207\n", u"Mission File Version NO MATCH\n", false},
        {"quest line too long", "v1207\n" + good + "5\t100\t0\t0\t6\t1\t0\t" + std::string(1100, '1') + "\n", "v1207\n",
         u"CNPCClientQuestManager::Init() InitQuestData\n", false},
        {"quest check", "v1207\n5\t100\t0\t0\t15\t1\t0\t0\n", "v1207\n",
         u"CNPCClientQuestManager::CheckQuestData() byType=15)\n", false},
        // ids past their 16 bits (and a type past 8) would be cut to NPC 5,
        // mission 100 and type 6, a good line of another condition
        {"quest npc past 16 bits", "v1207\n65541\t100\t0\t0\t6\t1\t0\t0\n", "v1207\n",
         u"CNPCClientQuestManager::InitQuestData() column 0 value 65541 outside 0 to 65535\n", false},
        {"quest mission past 16 bits", "v1207\n5\t65636\t0\t0\t6\t1\t0\t0\n", "v1207\n",
         u"CNPCClientQuestManager::InitQuestData() column 1 value 65636 outside 0 to 65535\n", false},
        {"quest type past 8 bits", "v1207\n5\t100\t0\t0\t262\t1\t0\t0\n", "v1207\n",
         u"CNPCClientQuestManager::InitQuestData() column 4 value 262 outside 0 to 255\n", false},
        {"quest negative npc", "v1207\n-65531\t100\t0\t0\t6\t1\t0\t0\n", "v1207\n",
         u"column 0 value -65531 outside 0 to 65535\n", false},
        {"scripts missing", "v1207\n" + good, "",
         u"CNPCClientQuestManager::InitScriptData() open file ..\\RiriData\\ClientSide2\\Mission\\NPCQuestScript.dat error...\n",
         false},
        {"script columns", "v1207\n" + good, "v1207\n1\tA\tB\n", u"NPCQuestScript.dat Incorrect Column numbers 3, MAX=2\n",
         false},
        {"script repeated", "v1207\n" + good, "v1207\n1\tA\n1\tB\n", u"CNPCClientQuestManager::Init() InitScriptData\n",
         false},
        {"script line too long", "v1207\n" + good, "v1207\n1\t" + std::string(1100, 'x') + "\n",
         u"CNPCClientQuestManager::Init() InitScriptData\n", false},
        {"script version", "v1207\n" + good, "v99\n",
         u"CNPCClientQuestManager::InitScriptData() Project setting Error!! Mission File Version NO MATCH\n", true},
        {"script version word", "v1207\n" + good, "1207\n", u"Mission File Version NO MATCH\n", true},
    };
    Missions({MissionAttrRow(100)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_Tree.Path(kQuestPath));
        std::filesystem::remove(m_Tree.Path(kScriptPath));
        if (!c.quest.empty()) WriteUtf16(kQuestPath, c.quest);
        if (!c.script.empty()) WriteUtf16(kScriptPath, c.script);
        CNPCClientQuestManager* quests = Singletons().Fresh<CNPCClientQuestManager>();
        KLogCapture log;
        if (c.fatal) {
            EXPECT_THROW(quests->Init(), const char16_t*);
        } else {
            EXPECT_EQ(quests->Init(), -1);
        }
        EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(ClientQuestTest, ConditionsOfMissionsNotEnabledAreStoredUnchecked) {
    KSystemConfig::Instance()->m_nOpenVersion = 7;
    Missions({MissionAttrRow(100)});
    CNPCClientQuestManager* quests = Init("5\t100\t0\t0\t15\t0\t0\t0\n0\t0\t0\t0\t0\t0\t0\t0\n");
    EXPECT_EQ(ByQuest(quests, 100).size(), 1u);
    EXPECT_EQ(ByQuest(quests, 0).size(), 1u);
}

TEST_F(ClientQuestTest, AnEnabledMissionWithoutMissionMessagesFailsTheLoad) {
    // Whether the message table is empty or holds other missions, a
    // condition of a mission it does not hold is refused.
    struct SCase {
        const char* name;
        bool emptyMessages;
    };
    for (const SCase& c : {SCase{"no mission messages at all", true}, SCase{"other missions only", false}}) {
        SCOPED_TRACE(c.name);
        Singletons().Fresh<CMissionMsgManager>();
        if (!c.emptyMessages) AddQuestData({100});
        Missions({MissionAttrRow(100), MissionAttrRow(103)});
        KLogCapture log;
        int rc = 0;
        Init("5\t103\t0\t0\t6\t1\t0\t0\n", &rc);
        EXPECT_EQ(rc, -1);
        EXPECT_TRUE(log.Contains(u"Can't find Mission, QuestID=103)\n")) << log.Dump();
        EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();
    }
}

// The load check: each rule at its bounds.
TEST_F(ClientQuestTest, TheLoadCheckOfEachTypeAtItsBounds) {
    AddItem(500);
    // Deity key 4 is in the key table; it has no description row.
    SDeityKeyAttr deityKey;
    deityKey.nKeyID = 4;
    Singletons().Fresh<CDeityKeyManager>()->PutKeyAttr(deityKey);
    Switches().Set(FO_MAXPLAYERLEV, 80);
    Switches().Set(FO_MAXPLAYERJOBLEV, 40);
    const std::u16string prefix = u"CNPCClientQuestManager::CheckQuestData() Project setting Error!! ";
    const struct {
        int npc, quest, type;
        int64_t a0, a1;
        const char16_t* refusal;  // null: passes
    } cases[] = {
        {0, 100, 6, 1, 0, u"CNPCClientQuestManager::CheckQuestData() wNPCID=0\n"},
        {6, 100, 6, 1, 0, u"Can't find NPC, wNpcID=6)\n"},
        {5, 0, 6, 1, 0, u"CNPCClientQuestManager::CheckQuestData() wQuestID=0\n"},
        {5, 103, 6, 1, 0, u"Can't find Mission, QuestID=103)\n"},
        {5, 100, 0, 0, 0, u"CNPCClientQuestManager::CheckQuestData() byType=0)\n"},
        {5, 100, 26, 0, 0, u"CNPCClientQuestManager::CheckQuestData() byType=26)\n"},
        {5, 100, 43, 0, 0, u"CNPCClientQuestManager::CheckQuestData() byType=43)\n"},
        {5, 100, 3, 0, 0, nullptr},
        {5, 100, 1, 4, 0, nullptr},
        {5, 100, 1, 5, 0, u"Invalid Race, nRaceID=5\n"},
        {5, 100, 1, 65540, 0, nullptr},  // 16 bits: race 4
        {5, 100, 6, 80, 0, nullptr},
        {5, 100, 6, 100, 0, nullptr},
        {5, 100, 6, 81, 0, u"WRONG LEV, nLevel=81\n"},
        {5, 100, 6, 0, 0, u"WRONG LEV, nLevel=0\n"},
        {5, 100, 9, 2303, 0, nullptr},
        {5, 100, 9, 2304, 0, u"WRONG FLAG, nFlagID=2304\n"},
        {5, 100, 9, -1, 0, u"WRONG FLAG, nFlagID=-1\n"},
        {5, 100, 11, 500, 1000, nullptr},
        {5, 100, 11, 501, 1, u"Can't find Required Item for Mission, ItemID=501)\n"},
        {5, 100, 11, 500, 1001, u"WRONG Number of Required Item for Mission, nCount=1001\n"},
        {5, 100, 18, 500, 0, u"WRONG Number of Required Item for Mission, nCount=0\n"},
        {5, 100, 12, 80, 0, nullptr},
        {5, 100, 12, 81, 0, u"WRONG ITEM ROOM, nEmptyItem=81\n"},
        {5, 100, 13, 10, 100, nullptr},
        {5, 100, 13, 11, 1, u"Can't find Required NPC for Mission, wNpcID=11)\n"},
        {5, 100, 13, 10, 101, u"WRONG Number of Required NPC for Mission , nKillCount=101\n"},
        {5, 100, 42, 9999, 0, u"WRONG Number of Required NPC for Mission , nKillCount=0\n"},
        {5, 100, 14, 10000000, 0, nullptr},
        {5, 100, 16, 10000001, 0, u"WRONG MONEY, nGold=10000001\n"},
        {5, 100, 17, 40, 0, nullptr},
        {5, 100, 17, 41, 0, u"WRONG JOBLEV, nLevel=41\n"},
        {5, 100, 19, 10, 63, nullptr},
        {5, 100, 19, 10, 64, u"Sub Fail. nMainFlag=10, nSubFlag=64\n"},
        {5, 100, 19, 4, 24, u"Sub Fail. nMainFlag=4, nSubFlag=24\n"},
        {5, 100, 19, 11, 0, u"Main Fail. nMainFlag=11, nSubFlag=0\n"},
        {5, 100, 20, 255, 0, nullptr},
        {5, 100, 20, 0, 0, u"EMPTYKEYCHIP. nNeedCount=0\n"},
        {5, 100, 21, 3, 0, u"DEITYKEY. nDKeyID=3\n"},
        {5, 100, 21, 4, 0, nullptr},  // the key table decides, not the descriptions
        {5, 100, 22, 254, 0, nullptr},
        {5, 100, 22, 255, 0, u"MONSTERBOOK_ENABLE. nZoneID=255\n"},
        {5, 100, 23, 1024, 0, nullptr},
        {5, 100, 23, 0, 0, u"nMonsterFlagID [0][1024] error!\n"},
        {5, 100, 24, 0, 1, u"2 nMonsterKey=0 error!\n"},
        {5, 100, 24, 255050064, 99, nullptr},
        {5, 100, 24, 256001001, 1, u"nZoneID [256][255] error!\n"},
        {5, 100, 24, 1001001001, 1, nullptr},  // zone 1: each part is taken modulo 1000
        // A key past 32 bits is split whole, as the evaluation splits it:
        // its low 32 bits alone would read zone 1.
        {5, 100, 24, 4295968297, 1, u"nZoneID [295][255] error!\n"},
        {5, 100, 25, 1000001001, 0, u"nZoneID [0][255] error!\n"},
        {5, 100, 24, 1051001, 1, u"nMonsterType [51][50] error!\n"},
        {5, 100, 24, 1001065, 1, u"nMonsterIdx [65][64] error!\n"},
        {5, 100, 24, 1001001, 100, u"nKeyCount [100][99] error!\n"},
        {5, 100, 25, 0, 0, u"nMonsterKey=0 error!\n"},
        {5, 100, 25, 1999999, 0, nullptr},
        // A bad type or index of the finished form is named in the mission
        // manager's WARNING lines and refused.
        {5, 100, 25, 1051001, 0, u"CMissionManager::CheckMissionArgument_Valid() nMonsterType [51][50] error!\n"},
        {5, 100, 25, 1001065, 0, u"CMissionManager::CheckMissionArgument_Valid() nMonsterIdx [65][64] error!\n"},
        {5, 100, 25, 1999001, 0, nullptr},
        {5, 100, 25, 256001001, 0, u"nZoneID [256][255] error!\n"},
        {5, 100, 27, 5, 0, nullptr},
        {5, 100, 27, 6, 0, u"GUILDRANK. nGuildRank=6\n"},
        {5, 100, 28, 2140000000, 0, nullptr},
        {5, 100, 28, -1, 0, u"GUILDMONEY. nGuildMoney=-1\n"},
        {5, 100, 29, 1, 0, nullptr},
        {5, 100, 29, 2, 0, u"Main Fail. nMainFlag=2, nSubFlag=0\n"},
        {5, 100, 37, 1024, 0, nullptr},
        {5, 100, 37, 1025, 0, u"ECQCT_EVENFLAG. nFlagID=1025 Error\n"},
        {5, 100, 41, 5, 0, nullptr},
        {5, 100, 41, 6, 0, u"ECQCT_LIFEMASTER. nMasterID=6 Error\n"},
        {5, 100, 30, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " a0 " << c.a0 << " a1 " << c.a1);
        SNPCClientQuest q;
        q.wNpcID = uint16_t(c.npc);
        q.wQuestID = uint16_t(c.quest);
        q.byType = uint8_t(c.type);
        q.i64Argu[0] = c.a0;
        q.i64Argu[1] = c.a1;
        KLogCapture log;
        EXPECT_EQ(CNPCClientQuestManager::CheckQuestData(q), c.refusal ? -1 : 0);
        if (c.refusal) EXPECT_TRUE(log.Contains(c.refusal));
        if (c.refusal && std::u16string_view(c.refusal).find(u"Manager::") == std::u16string_view::npos)
            EXPECT_TRUE(log.Contains(prefix + c.refusal));
        if (!c.refusal) EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
    }
    // Level limits do not apply outside open versions 1 and 2.
    KSystemConfig::Instance()->m_nOpenVersion = 3;
    SNPCClientQuest level{{500, 0, 0}, 5, 100, 0, 0, ECQCT_LEVEL};
    EXPECT_EQ(CNPCClientQuestManager::CheckQuestData(level), 0);
}

}  // namespace
