// The mission messages: the file's elements read into their kinds and in
// their order, the missing-element lines, the checks at their bounds, the
// queries, and the files that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScopes.h"
#include "MissionDataFixture.h"

namespace {

// Fixture for loading mission messages from XML text built in memory. A test joins Quest() strings
// with Doc(), feeds the result to Load() and reads the stored record back through Data(). The
// message manager keeps its table between loads, so a test that uses a quest id again clears the
// table first.
class MissionMsgManagerTest : public MissionDataTest {
protected:
    // The strings are added before LoadStrings(). Each of the four plain keys gets its own name
    // plus "!" as text, so an assertion can tell a looked-up text ("NAME!") from the bare key
    // ("NAME"). The ids here are the ones the checks must find: npc 10, item 5 and deity key 3.
    // The bounds test relies on npc 11, items 6 and 7 and key 4 staying unknown, so adding those
    // here would turn its failing rows into passing ones.
    MissionMsgManagerTest() {
        for (const char* key : {"NAME", "CLASS", "TEXT", "GOAL"}) AddMissionString(key, std::string(key) + "!");
        AddMissionString("GREEN", "Green", "10\t20\t30");
        LoadStrings();
        AddNpc(10);
        AddItem(5);
        SetDeityKeys({3});
    }
    // Wraps quests in a root element with a valid version in front. Passing an empty string as
    // version leaves the version element out altogether, which is different from an empty element.
    static std::string Doc(const std::string& quests, const std::string& version = "<ExportVersion>1</ExportVersion>") {
        return "<?xml version=\"1.0\"?>\n<MissionXML>" + version + quests + "</MissionXML>\n";
    }
    // The id is an int, so a test can write one past 16 bits. Extra attributes go straight into
    // the opening tag after level and must bring their own leading space.
    static std::string Quest(int id, const std::string& body, const std::string& attrs = "") {
        return "<quest msg=\"NAME\" id=\"" + std::to_string(id) + "\" level=\"3\"" + attrs + ">" + body + "</quest>";
    }
    // Goes directly to the parser, past the file lookup that LoadQuestMsg() does. Returns 0 on
    // success and -1 on failure.
    int Load(const std::string& xml) { return Messages()->LoadQuestMsgText(xml.data(), xml.size()); }
    // Turns the status and out-parameter pair into one pointer that is null when the query fails.
    // The caller doesn't own the record and should fetch it again after a clear or a new load.
    const SQuestMsgData* Data(uint32_t id) {
        const SQuestMsgData* out = nullptr;
        return Messages()->GetQuestData(id, out) == 0 ? out : nullptr;
    }
    // Copies into a std::vector so that one EXPECT_EQ compares length, order and all fields, and
    // prints the entries through the stream operator below.
    static std::vector<SQuestCondition> List(const KVector<SQuestCondition>& v) {
        return std::vector<SQuestCondition>(v.begin(), v.end());
    }
};

// Takes the kind first, though the struct holds it last, so that expected lists read by kind.
// Cond(3, 9, 0, 1, 2) is kind 3 with value 9, count 0, count type 1 and count value 2. The braces
// fill the fields by position, so a change to the field order in SQuestCondition must be followed
// here.
SQuestCondition Cond(uint8_t type, int64_t value, int64_t count = 0, uint8_t countType = 0, uint8_t countValue = 0) {
    return SQuestCondition{value, count, countType, countValue, type};
}

}  // namespace

// Stands outside the unnamed namespace, which is closed and reopened around it, so that googletest
// can find it through the argument's type when it prints a failed comparison. The casts to int
// matter because the 8-bit fields would otherwise be printed as characters.
std::ostream& operator<<(std::ostream& os, const SQuestCondition& c) {
    return os << "{kind " << int(c.byType) << ": " << c.nValue << ", " << c.nCount << ", " << int(c.byCountType)
              << ", " << int(c.byCountValue) << "}";
}

namespace {

TEST_F(MissionMsgManagerTest, EveryElementGivesItsKindInTheFilesOrder) {
    // The requirements are written mostly from the highest kind down, so the sorted result can't
    // come from file order by chance. The rewards, too, stand in nearly the opposite order to the
    // one expected, which shows that they are gathered kind by kind. Only entries of one kind keep
    // their order from the file, as the two reward_select elements with counts 1 and 6 do.
    const std::string body =
        "<timer enable=\"1\" max_minute=\"15\"/>"
        "<bonus enable=\"1\" max_count=\"4\" reward_percent=\"50\" timer_max_minute=\"9\" timer_paragraph=\"3\"/>"
        "<monsterkey enable=\"1\" monstermission_flag=\"2\" req_monsterkey_count=\"4\" "
        "req_monsterkey_count_index=\"1001001\" req_monsterkey_finish_index=\"1999999\" rew_dietykeychip_count=\"7\" "
        "rew_dietykey_id_0=\"3\" rew_dietykey_id_1=\"3\"/>"
        "<class type=\"2\">CLASS</class><expression>TEXT</expression><objective>GOAL</objective>"
        "<reward_missionrandommission>4</reward_missionrandommission>"
        "<monsterbook_levelup lev=\"2\"/>"
        "<reward_jobexp>30</reward_jobexp><reward_check_jobexp count=\"31\" counttype=\"1\" countvalue=\"2\"/>"
        "<reward_exp>20</reward_exp><reward_check_exp count=\"21\" counttype=\"3\" countvalue=\"4\"/>"
        "<reward_gold count=\"9\" GoldType=\"1\"/>"
        "<reward_check_gold count=\"8\" GoldType=\"0\" counttype=\"5\" countvalue=\"6\"/>"
        "<reward_item count=\"2\">5</reward_item>"
        "<reward_check_item count=\"3\" itemid=\"5\" counttype=\"7\" countvalue=\"8\"/>"
        "<reward_select count=\"1\">5</reward_select><reward_select count=\"6\">5</reward_select>"
        "<request_bg_defeat>18446744073709551615</request_bg_defeat>"
        "<request_bg_victory>15</request_bg_victory><request_bg_join>14</request_bg_join>"
        "<request_missioneven>12</request_missioneven><request_raidmembercount>5</request_raidmembercount>"
        "<request_teammembercount>1</request_teammembercount><request_guildraid/><request_guildteam/>"
        "<request_raid/><request_team/><request_magin counttype=\"1\" countvalue=\"2\">9</request_magin>"
        "<request_gold count=\"100\" GoldType=\"0\"/><request_item count=\"2\">5</request_item>"
        "<request_mapkill count=\"5\">8589934597</request_mapkill><request_kill count=\"3\">10</request_kill>"
        "<request_kill count=\"1\">10</request_kill>";
    // Enabling mission 7 makes the load run the checks as well, so every value in the body has to
    // lie within its bounds.
    AddMission(7);
    KLogCapture log;
    ASSERT_EQ(Load(Doc(Quest(7, body))), 0) << log.Dump();
    const SQuestMsgData* q = Data(7);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->nLevel, 3);
    EXPECT_EQ(q->nClassType, 2);
    EXPECT_EQ(q->strName.View(), u"NAME!");
    EXPECT_EQ(q->strClass.View(), u"CLASS!");
    EXPECT_EQ(q->strExpression.View(), u"TEXT!");
    EXPECT_EQ(q->strObjective.View(), u"GOAL!");
    // The key is kept beside the text it was resolved to.
    EXPECT_EQ(q->strMsgKey.View(), u"NAME");
    // The expected fields below come from the attributes of the timer, bonus and monsterkey
    // elements, which don't add their plain settings to the condition lists.
    EXPECT_EQ(q->nTimerEnable, 1);
    EXPECT_EQ(q->nTimerMaxMinute, 15);
    EXPECT_EQ(q->sBonus.nEnable, 1);
    // A separate flag records whether the attribute was there, so an absent percentage can be told
    // from a zero one. The 50 in the file is stored as the fraction 0.5.
    EXPECT_EQ(q->sBonus.bHasRewardPercent, 1);
    EXPECT_FLOAT_EQ(q->sBonus.fRewardPercent, 0.5f);
    EXPECT_EQ(q->sBonus.bHasTimerRewardPercent, 0);
    EXPECT_EQ(q->sBonus.nTimerParagraph, 3);
    EXPECT_EQ(q->sMonsterKey.nMonsterMissionFlag, 2);
    EXPECT_EQ(q->sMonsterKey.nRewDeityKeyChipCount, 7);
    // Requirements sorted by kind, then values: equal kinds keep the order
    // of their values; the monster-key ones sort by their kind too.
    EXPECT_EQ(List(q->vecRequest),
              (std::vector<SQuestCondition>{
                  Cond(0, 10, 1), Cond(0, 10, 3), Cond(1, 5, 2), Cond(2, 100, 0), Cond(3, 9, 0, 1, 2),
                  Cond(4, 1001001, 4), Cond(5, 1999999), Cond(6, 0), Cond(7, 0), Cond(8, 0), Cond(9, 0), Cond(10, 1),
                  Cond(11, 5), Cond(12, 12), Cond(13, 14), Cond(14, 15), Cond(15, int64_t(UINT64_MAX)),
                  Cond(30, 5, 5)}));  // a map id is a 32-bit number (2^33 + 5 wraps to 5)
    // Rewards: the monster-key ones first, then the reading order.
    EXPECT_EQ(List(q->vecReward),
              (std::vector<SQuestCondition>{
                  Cond(21, 7), Cond(22, 3), Cond(22, 3), Cond(16, 5, 1), Cond(16, 5, 6), Cond(28, 5, 3, 7, 8),
                  Cond(17, 5, 2), Cond(27, 8, 0, 5, 6), Cond(18, 9, 1), Cond(25, 21, 3, 4), Cond(19, 20),
                  Cond(26, 31, 1, 2), Cond(20, 30), Cond(24, 2), Cond(29, 4)}));
}

// Kind decides first, so both kills come before the items although an item opens the file. Value
// ties within each kind here, which leaves the count to decide: kills 2, 1, 2 become 1, 2, 2 and
// items 9, 1 become 1, 9. Identical requirements aren't merged; both kills with count 2 stay in
// the list.
TEST_F(MissionMsgManagerTest, RequirementsSortOnAllFiveFieldsAndEqualOnesKeepTheirOrder) {
    AddMission(8);
    ASSERT_EQ(Load(Doc(Quest(8,
                             "<request_item count=\"9\">5</request_item><request_kill count=\"2\">10</request_kill>"
                             "<request_kill count=\"1\">10</request_kill><request_kill count=\"2\">10</request_kill>"
                             "<request_item count=\"1\">5</request_item>"))),
              0);
    EXPECT_EQ(List(Data(8)->vecRequest),
              (std::vector<SQuestCondition>{Cond(0, 10, 1), Cond(0, 10, 2), Cond(0, 10, 2), Cond(1, 5, 1),
                                            Cond(1, 5, 9)}));
}

// The smallest quest that loads has a msg attribute and nothing else. Its optional fields must
// read as zero or empty and not hold leftover values.
TEST_F(MissionMsgManagerTest, AQuestWithoutOptionalPartsHasZeros) {
    KLogCapture log;
    ASSERT_EQ(Load(Doc("<quest msg=\"NAME\"/>")), 0) << log.Dump();
    const SQuestMsgData* q = Data(0);
    ASSERT_NE(q, nullptr) << "a quest without id is stored under 0";
    EXPECT_EQ(q->sMonsterKey.nEnable, 0);
    EXPECT_EQ(q->vecRequest.Count(), 0);
    EXPECT_EQ(q->vecReward.Count(), 0);
    EXPECT_EQ(q->sBonus.bHasRewardPercent, 0);
    EXPECT_TRUE(q->strClass.IsEmpty());
}

// Mission 1 is never enabled here, so these failures come from reading the elements and not from
// the later checks, which skip such a mission. The log lines are compared to the letter, and some
// rows share one: a missing counttype in reward_check_gold and a missing countvalue in
// reward_check_exp give the same text.
TEST_F(MissionMsgManagerTest, MissingElementsAndKeysEndTheLoadWithTheirLines) {
    struct SCase {
        const char* name;
        std::string quest;
        std::u16string line;
    };
    const std::vector<SCase> cases = {
        {"no msg", "<quest id=\"1\"/>", u"MissionXML lost quest.msg data!\n"},
        {"msg not in the string table", "<quest msg=\"NOPE\" id=\"1\"/>", u"MissionXML quest.msg NonFound. Key=[NOPE]\n"},
        {"class without text", Quest(1, "<class type=\"1\"/>"), u"MissionXML lost class inside data!\n"},
        {"class key not found", Quest(1, "<class>NOPE</class>"), u"MissionXML class NonFound. Key=[NOPE]\n"},
        {"expression without text", Quest(1, "<expression/>"), u"MissionMsg.xml ERROR!! expression is NULL. nQuestID=1\n"},
        {"objective key not found", Quest(1, "<objective>NOPE</objective>"),
         u"MissionXML objective NonFound. Key=[NOPE]\n"},
        {"request_kill", Quest(1, "<request_kill count=\"1\"/>"), u"MissionXML lost request_kill inside data!\n"},
        {"request_mapkill", Quest(1, "<request_mapkill/>"), u"MissionXML lost request_Mapkill inside data!\n"},
        {"request_item", Quest(1, "<request_item/>"), u"MissionXML lost request_item inside data!\n"},
        {"request_gold count", Quest(1, "<request_gold GoldType=\"0\"/>"),
         u"MissionXML lost request_gold/count inside data!\n"},
        {"request_gold type", Quest(1, "<request_gold count=\"1\"/>"),
         u"MissionXML lost request_gold/GoldType inside data!\n"},
        {"request_magin", Quest(1, "<request_magin/>"), u"MissionXML lost request_magin inside data!\n"},
        {"request_teammembercount", Quest(1, "<request_teammembercount/>"),
         u"MissionXML lost request_teammembercount inside data!\n"},
        {"request_bg_defeat", Quest(1, "<request_bg_defeat/>"), u"MissionXML lost request_bg_defeat inside data!\n"},
        {"reward_check_item countvalue", Quest(1, "<reward_check_item count=\"1\" itemid=\"5\" counttype=\"1\"/>"),
         u"MissionXML lost reward_check_item/countvalue inside data!\n"},
        {"reward_check_gold counttype", Quest(1, "<reward_check_gold count=\"1\" GoldType=\"0\" countvalue=\"1\"/>"),
         u"MissionXML lost reward_gold/count inside data!\n"},
        {"reward_check_exp", Quest(1, "<reward_check_exp count=\"1\" counttype=\"1\"/>"),
         u"MissionXML lost reward_gold/count inside data!\n"},
        {"reward_missionrandommission", Quest(1, "<reward_missionrandommission/>"),
         u"MissionXML lost Reword Mission Random Bonus inside data!\n"},
        {"a repeated id", Quest(1, "") + Quest(1, ""),
         u"CMissionMsgManager::SetQuestMsg() exists repetitive quest id(1)\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nearly every row uses id 1. A record left by an earlier row could make the load fail as
        // a repeated id, and the -1 would then prove nothing about the row's own fault. Only the
        // last row wants that failure, and it brings both quests itself.
        Messages()->ClearMsgTable();
        KLogCapture log;
        EXPECT_EQ(Load(Doc(c.quest)), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

// Each row pairs a body that must load with one that must fail, often on either side of a limit.
// Kill counts run from 1 to 100, item counts from 1 to 1000, gold and experience from 1 to
// 10000000, and team and raid member counts from 1 to 5. The two bodies of a row may use different
// elements, so a limit is sometimes covered by two rows together.
TEST_F(MissionMsgManagerTest, EachCheckAtItsBounds) {
    struct SCase {
        // An empty string means the row has no passing half.
        std::string ok;
        std::string bad;
        std::u16string line;
    };
    // Start of the log line that many of the checks share; the other rows spell out their whole
    // line.
    const std::u16string p = u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! ";
    // The monster key rows show how an index splits into groups of three digits: 1051001 is zone
    // 1, type 51, monster 1, and fails on its type, while 255050064 (zone 255, type 50, monster
    // 64) passes. A finish index may hold 999 for both type and monster, as 1999999 does, but its
    // zone is still checked, so 999999999 fails with zone 999. The kill of npc 65546 passes
    // because 65546 is 65536 + 10 and the npc id is taken as 16 bits, giving the known npc 10.
    const std::vector<SCase> cases = {
        {"<request_kill count=\"100\">10</request_kill>", "<request_kill count=\"1\">11</request_kill>",
         p + u"MISSION REQUIRED MOB KILL  CANNOT FIND NPC, wNpcID=11)\n"},
        {"<request_kill count=\"1\">65546</request_kill>", "<request_kill count=\"101\">10</request_kill>",
         p + u"MISSION REQUIRED MOB KILL WRONG KILL COUNTS, nKillCount=101\n"},
        {"<request_item count=\"1000\">5</request_item>", "<request_item count=\"0\">5</request_item>",
         p + u"MISSION REQUIRED  WRONG ITEM COUNTS, nCount=0\n"},
        {"<request_item count=\"1\">5</request_item>", "<request_item count=\"1\">6</request_item>",
         p + u"MISSION REQUIRED ITEM  CANNOT FIND ITEM, ItemID=6)\n"},
        {"<request_gold count=\"10000000\" GoldType=\"0\"/>", "<request_gold count=\"10000001\" GoldType=\"0\"/>",
         u"CMissionMsgManager::CheckMissionMsg()1 Copper Gold[10000001] error!\n"},
        {"<request_gold count=\"1\" GoldType=\"0\"/>", "<request_gold count=\"-1\" GoldType=\"0\"/>",
         u"CMissionMsgManager::CheckMissionMsg()1 Copper Gold[-1] error!\n"},
        {"<request_gold count=\"1\" GoldType=\"1\"/>", "<request_gold count=\"0\" GoldType=\"1\"/>",
         u"CMissionMsgManager::CheckMissionMsg()1 Silver Gold[0] error!\n"},
        {"", "<request_gold count=\"1\" GoldType=\"2\"/>", u"CMissionMsgManager::CheckMissionMsg() GoldType[2] error!\n"},
        {"<monsterkey req_monsterkey_count_index=\"255050064\" req_monsterkey_count=\"99\"/>",
         "<monsterkey req_monsterkey_count_index=\"0\" req_monsterkey_count=\"1\"/>", p + u"2, nMonsterKey=0\n"},
        {"", "<monsterkey req_monsterkey_count_index=\"1051001\" req_monsterkey_count=\"1\"/>",
         p + u"2, nMonsterType=51\n"},
        {"", "<monsterkey req_monsterkey_count_index=\"1001001\" req_monsterkey_count=\"100\"/>",
         p + u"MISSION  REQUIRED WRONG MONEY, nKeyCount=100\n"},
        {"<monsterkey req_monsterkey_finish_index=\"1999999\"/>", "<monsterkey req_monsterkey_finish_index=\"999999999\"/>",
         p + u"nZoneID=999\n"},
        {"", "<monsterkey req_monsterkey_finish_index=\"1001065\"/>", p + u"nMonsterIdx=65\n"},
        {"<request_teammembercount>5</request_teammembercount>", "<request_teammembercount>0</request_teammembercount>",
         u"CMissionMsgManager::CheckMissionMsg() eXQCT_RequestTeamMemberCount ERROR!! nMemberCount=0\n"},
        {"<request_raidmembercount>1</request_raidmembercount>", "<request_raidmembercount>6</request_raidmembercount>",
         u"CMissionMsgManager::CheckMissionMsg() eXQCT_RequestRAIDMemberCount ERROR!! nMemberCount=6\n"},
        {"<request_missioneven>1024</request_missioneven>", "<request_missioneven>1025</request_missioneven>",
         u"CMissionMsgManager::CheckMissionMsg() eXQCT_RequestMissionEven ERROR!! nFlagID=1025\n"},
        {"<request_mapkill count=\"100\">4</request_mapkill>", "<request_mapkill count=\"0\">4</request_mapkill>",
         p + u"MISSION REQUIRED MAP[4]MOB KILL WRONG KILL COUNTS, nKillCount=0\n"},
        {"<reward_check_item count=\"1000\" itemid=\"5\" counttype=\"0\" countvalue=\"0\"/>",
         "<reward_check_item count=\"1001\" itemid=\"5\" counttype=\"0\" countvalue=\"0\"/>",
         p + u"MISSION GIVE ITEM, WRONG ITEM COUNTS, nCount=1001\n"},
        {"<reward_select count=\"1\">5</reward_select>", "<reward_item count=\"1\">7</reward_item>",
         p + u"MISSION GIVE ITEM, CANNOT FIND ITEM, ItemID=7)\n"},
        {"<reward_gold count=\"10000000\" GoldType=\"1\"/>", "<reward_check_gold count=\"0\" GoldType=\"0\" counttype=\"0\" countvalue=\"0\"/>",
         u"CMissionMsgManager::CheckMissionMsg()2 Copper Gold[0] error!\n"},
        {"", "<reward_gold count=\"1\" GoldType=\"3\"/>", u"CMissionMsgManager::CheckMissionMsg()2 GoldType[3] error!\n"},
        {"<reward_exp>10000000</reward_exp>", "<reward_jobexp>0</reward_jobexp>",
         p + u"MISSION GIVE  WRONG EXPERIENCE, nExp=0\n"},
        {"<reward_check_exp count=\"1\" counttype=\"0\" countvalue=\"0\"/>",
         "<reward_check_jobexp count=\"10000001\" counttype=\"0\" countvalue=\"0\"/>",
         p + u"MISSION GIVE  WRONG EXPERIENCE, nExp=10000001\n"},
        {"<monsterkey rew_dietykeychip_count=\"255\"/>", "<monsterkey rew_dietykeychip_count=\"256\"/>",
         p + u"nNeedCount=256\n"},
        {"<monsterkey rew_dietykey_id_0=\"3\"/>", "<monsterkey rew_dietykey_id_0=\"3\" rew_dietykey_id_1=\"4\"/>",
         p + u"nDKeyID=4\n"},
    };
    // Without this the failing halves would load with 0, because the checks run only for a mission
    // that the mission manager enables.
    AddMission(9);
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.bad));
        for (bool good : {true, false}) {
            const std::string& body = good ? c.ok : c.bad;
            if (body.empty()) continue;
            // Needed before both halves: they use id 9, and a record stays in the table after a
            // passing load and after a failed check alike.
            Messages()->ClearMsgTable();
            KLogCapture log;
            EXPECT_EQ(Load(Doc(Quest(9, body))), good ? 0 : -1) << log.Dump();
            if (!good) {
                EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
                // The line from the check itself doesn't tell which quest is at fault, so the load
                // adds a second one with the quest id.
                EXPECT_TRUE(log.Contains(u"CMissionMsgManager::Init() CheckMissionMsg, nQuestID=9\n"));
                EXPECT_NE(Data(9), nullptr) << "the record read before the fault stays";
            }
        }
    }
    // A mission the mission manager does not enable is stored unchecked.
    Messages()->ClearMsgTable();
    // The same GoldType 2 fails in the table above for the enabled mission 9.
    EXPECT_EQ(Load(Doc(Quest(10, "<request_gold count=\"1\" GoldType=\"2\"/>"))), 0);
    EXPECT_NE(Data(10), nullptr);
    // Nor is a quest whose id has no attribute record because it is past
    // 16 bits, even where its low 16 bits are an enabled mission's (9).
    Messages()->ClearMsgTable();
    EXPECT_EQ(Load(Doc(Quest(65536 + 9, "<request_gold count=\"1\" GoldType=\"2\"/>"))), 0);
    // The record is stored under the full id, 65545, and not under its low 16 bits.
    EXPECT_NE(Data(65536 + 9), nullptr);
}

// The version must be exactly 1. A wrong root, broken XML and empty input all end in the same
// version line, so that line alone doesn't tell which of them happened.
TEST_F(MissionMsgManagerTest, TheVersionMustBeThere) {
    struct SCase {
        const char* name;
        std::string text;
    };
    // The number past 32 bits is 2^32 + 1, which would become a valid 1 if it were cut to 32 bits
    // before the comparison.
    const std::vector<SCase> cases = {
        {"no version", Doc(Quest(1, ""), "")},
        {"an empty version", Doc(Quest(1, ""), "<ExportVersion/>")},
        {"another version", Doc(Quest(1, ""), "<ExportVersion>2</ExportVersion>")},
        {"a version past 32 bits", Doc(Quest(1, ""), "<ExportVersion>4294967297</ExportVersion>")},
        {"another root", "<Quest><ExportVersion>1</ExportVersion></Quest>"},
        {"not XML", "<MissionXML><ExportVersion>1</Export"},
        {"nothing", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Messages()->ClearMsgTable();
        KLogCapture log;
        EXPECT_EQ(Load(c.text), -1);
        EXPECT_TRUE(log.Contains(
            u"CMissionMsgManager::Init() Project Setting ERROR!! Mission File Version No Match!!\n"));
        // The version rows carry a well-formed quest 1, so a count of zero shows that no quest is
        // stored once the version has failed. A failed check is different: there the record stays.
        EXPECT_EQ(Messages()->GetQuestCount(), 0u);
    }
    int32_t version = 0;
    // A null second argument is answered with -1 and not dereferenced.
    EXPECT_EQ(CMissionMsgManager::ParseMissionMsg_Version(version, nullptr), -1);
}

// The attribute records are added before the load and quest 24 is left without one on purpose. It
// enables its monster key just as 21 does, so the two show what a query makes of a quest with no
// record.
TEST_F(MissionMsgManagerTest, TheQueries) {
    AddMission(21, 0x80, 0);
    AddMission(22, 0, 3);
    AddMission(23, 0, 1);
    ASSERT_EQ(Load(Doc(Quest(21, "<bonus enable=\"1\"/><monsterkey enable=\"1\"/>") + Quest(22, "") +
                       Quest(23, "") + "<quest msg=\"GREEN\" id=\"24\" level=\"1\"><monsterkey enable=\"1\"/></quest>")),
              0);
    KBasicString name;
    EXPECT_EQ(Messages()->GetQuestMsg(21, name), 0);
    EXPECT_EQ(name.View(), u"NAME!");
    EXPECT_EQ(Messages()->GetQuestMsg(99, name), -1);
    // Starts at a value that is not the expected one, so a query that returned 0 without writing
    // the colour would be noticed.
    uint32_t colour = 7;
    EXPECT_EQ(Messages()->GetQuestMsgColor(24, colour), 0);
    // The bytes count from the lowest: 0xFF alpha, then 10, 20 and 30 from the GREEN string as
    // 0x0A, 0x14 and 0x1E.
    EXPECT_EQ(colour, 0x1E140AFFu) << "alpha 255, then red, green, blue";
    EXPECT_EQ(Messages()->GetQuestMsgColor(99, colour), -1);
    EXPECT_EQ(Messages()->IsBonusMission(21), 1);
    EXPECT_EQ(Messages()->IsBonusMission(22), 0);
    EXPECT_EQ(Messages()->IsMonsterCollectMission(21), 1);
    struct SCase {
        uint16_t id;
        int32_t accept;
    };
    // Mission 22 gives back the 3 it was added with, but 23, added with 1, answers 0. Mission 21
    // answers 1 although its last argument is 0. Id 99 has neither quest nor record and gets 0,
    // not an error.
    for (SCase c : {SCase{21, 1}, SCase{22, 3}, SCase{23, 0}, SCase{24, 0}, SCase{99, 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Messages()->GetMissionAccepType(c.id), c.accept) << "24 has no attribute record";
        // The mission windows ask the mission manager: the same answer.
        EXPECT_EQ(CMissionManager::Instance()->GetMissionAccepType(c.id), c.accept);
    }
    // Set before the queries on the unknown quest 99, which must answer 0 where GetQuestMsg() and
    // GetQuestMsgColor() answer -1.
    DebugMessageLevelScope debug(kDebugMessageLevelOff);
    EXPECT_EQ(Messages()->IsBonusMission(99), 0);
    EXPECT_EQ(Messages()->IsMonsterCollectMission(99), 0);
}

// Goes through the real files, in the order a start needs: the mission manager reads commands and
// scripts first, then the message manager loads its XML and adds the generated commands to those
// scripts.
TEST_F(MissionMsgManagerTest, InitReadsTheFileAndGeneratesTheScriptCommands) {
    WriteCommands();
    WriteScripts("[Q5008]\nTALK=1\n[Q5009]\nTALK=1\n[Q5010]\nTALK=1\n[Q5011]\nTALK=1\n");
    ASSERT_EQ(Missions()->Init(), 0);
    AddMission(50, 0x80);
    {
        KLogCapture log;
        // The XML isn't written yet, so this Init() must fail and name the path it tried. The
        // later call on the same manager must still succeed.
        EXPECT_EQ(Messages()->Init(), -1);
        EXPECT_TRUE(log.Contains(
            u"CMissionMsgManager::LoadQuestMsg Open ..\\RiriData\\ClientSide2\\Mission\\MissionMsg.xml error\n"));
    }
    const std::string xml = Doc(Quest(50, "<monsterkey enable=\"1\"/>"));
    WriteRaw("RiriData/ClientSide2/Mission/MissionMsg.xml", xml);
    ASSERT_EQ(Messages()->Init(), 0);
    // Generated commands are numbered from 0, and mission 50 is the first to get one. The same 0
    // after each restart below shows that the numbering begins again.
    EXPECT_EQ(Missions()->GetMissionAttrForWrite(50)->nGeneratedIndex, 0);
    // A second start in one process reads everything anew: no repeated
    // keys or ids, one generated command per script.
    for (int start = 0; start < 2; ++start) {
        KLogCapture again;
        ASSERT_EQ(Missions()->Init(), 0) << again.Dump();
        ASSERT_EQ(Messages()->Init(), 0) << again.Dump();
        const MissionScriptList* list = nullptr;
        ASSERT_EQ(Missions()->GetScript4Quest(5010, list), 0);
        // One command is the TALK line of the Q5010 script and the other is generated. If a second
        // start kept the old lists, the count would grow past 2.
        EXPECT_EQ(list->Count(), 2);
        EXPECT_EQ(Missions()->GetMissionAttrForWrite(50)->nGeneratedIndex, 0);
    }
    // The region folder is tried first, and named when neither opens.
    m_Singletons.Fresh<CMissionMsgManager>();
    m_Switches.Set(FO_BASETABLEREGION, 4);
    WriteRaw("RiriData/ClientSide2/Mission_R4/MissionMsg.xml", Doc(Quest(51, "")));
    ASSERT_EQ(Messages()->LoadQuestMsg(), 0);
    EXPECT_NE(Data(51), nullptr);
    // The file in the plain folder still exists and contains quest 50, so its absence shows that
    // the region file replaces the plain one and isn't merged with it.
    EXPECT_EQ(Data(50), nullptr);
    // With an error code std::filesystem::remove reports a failure without throwing. A file left
    // behind would show up in the next expectation, because the load would find something to open.
    std::error_code ec;
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide2/Mission_R4/MissionMsg.xml"), ec);
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide2/Mission/MissionMsg.xml"), ec);
    KLogCapture log;
    // With both files gone the line names the plain path, the last one tried, together with the
    // region number. Without a region, as in the first Init() above, the number is left out.
    EXPECT_EQ(Messages()->LoadQuestMsg(), -1);
    EXPECT_TRUE(log.Contains(
        u"CMissionMsgManager::LoadQuestMsg Open ..\\RiriData\\ClientSide2\\Mission\\MissionMsg.xml  Region=4  error\n"));
}

}  // namespace
