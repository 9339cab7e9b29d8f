// The mission command file and the mission scripts: section keys, the line
// and token rules, the argument classes, the argument checks at their
// bounds, the generated monster-key commands and the files that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionDataFixture.h"
#include "PlatformPath.h"
#include "missions/DescribeInfo.h"

namespace {

// Adds look-ups for one compiled section to the data fixture. A test loads text through
// LoadScripts, reads the result back with Quest, HasQuest or HasNpc, and matches refusals through
// a KLogCapture opened just before the call. The loops around LoadScripts call ClearMissionScript
// first, so a section left by one case cannot answer for the next.
class MissionScriptTest : public MissionDataTest {
protected:
    // NPC 123 has to exist for the sections [N1230712] and [N1230000]: an NPC key carries the id
    // above its last four digits, so 1230000 / 10000 = 123. Key 1240012 belongs to NPC 124, which
    // stays absent.
    MissionScriptTest() { AddNpc(123); }
    // A missing section gives an empty vector, so comparing the result with expected commands also
    // fails when the key is not in the table. Where absence itself matters, HasQuest tells it
    // apart from an empty list.
    std::vector<SMissionScriptCmd> Quest(int32_t key) {
        const MissionScriptList* list = nullptr;
        return Missions()->GetScript4Quest(key, list) == 0 ? Commands(list) : std::vector<SMissionScriptCmd>{};
    }
    // Answers for the table alone: it can be true after a load that returned -1, since sections
    // stored before the failure remain.
    bool HasQuest(int32_t key) {
        const MissionScriptList* list = nullptr;
        return Missions()->GetScript4Quest(key, list) == 0;
    }
    // Takes the full section key such as 1230000, not the NPC id.
    bool HasNpc(int32_t key) {
        const MissionScriptList* list = nullptr;
        return Missions()->GetScript4Npc(key, list) == 0;
    }
};

// Builds an expected command. A DO word has its type in f1 and 0 in f2; a condition has 1 in f1
// and the CHECK type in f2, so IF=HASITEM,1,3 is Cmd(1, 110, {1, 3}). The count takes the full
// size of args, while only the first four values are copied because i64Argu is filled up to index
// 3.
SMissionScriptCmd Cmd(int32_t f1, int32_t f2, std::vector<int64_t> args) {
    SMissionScriptCmd c;
    c.nFuncType1 = f1;
    c.nFuncType2 = f2;
    c.nArguCount = int32_t(args.size());
    for (size_t i = 0; i < args.size() && i < 4; ++i) c.i64Argu[i] = args[i];
    return c;
}

// A quest key is the quest id times 100 plus the action, so 12302 is quest 123 with action 2, and
// 99 leaves quest id 0. In an NPC key the two digits after the id are the script type: 1230712 has
// type 7, 1230512 has type 5.
TEST_F(MissionScriptTest, SectionKeysAreCheckedByKindAndRepeatsFail) {
    struct SCase {
        const char* name;
        std::string header;
        int result;
        std::u16string line;  // a log line the load gives ("" none expected)
    };
    // A bad action and a bad id are treated differently: actions 7 and 12 only produce a line and
    // the section is kept, while a null id or key fails the load. The kind letter is
    // case-sensitive, and its refusal prints the character code, 113 for 'q'.
    const std::vector<SCase> cases = {
        {"quest action 2", "[Q12302]", 0, u""},
        {"quest action 7 is named and kept", "[Q12307]", 0,
         u"CMissionManager::CheckQuestKey() EMission Type error! Key[12307]\n"},
        {"quest action 12 likewise", "[Q12312]", 0,
         u"CMissionManager::CheckQuestKey() EMission Type error! Key[12312]\n"},
        {"quest id 0", "[Q99]", -1, u"CMissionManager::CheckQuestKey() Quest ID[null] Key[99] error!\n"},
        {"quest key 0", "[Q]", -1, u"CMissionManager::CheckQuestKey() Key[null] error!\n"},
        {"NPC script type 7", "[N1230712]", 0, u""},
        {"NPC script type 5", "[N1230512]", -1,
         u"CMissionManager::CheckNpcKey() Mission Type NotFound. Key[1230512] error!\n"},
        {"NPC absent: no key message", "[N1240012]", -1,
         u"CMissionManager::ParseMissionFile() CheckNpcKey error! NpcKey=1240012\n"},
        {"NPC id 0", "[N99]", -1, u"CMissionManager::CheckNpcKey() Npc ID[0] Key[99] error!\n"},
        {"the system section by another name", "[SYS]", -1,
         u"CMissionManager::ParseMissionFile() ParseMissionFile_System, 請修正System Section的設定\n"},
        {"a lower-case kind letter", "[q12302]", -1, u"CMissionManager::ParseMissionFile() Section Type[113] error!\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Missions()->ClearMissionScript();
        KLogCapture log;
        // The header is followed by one valid instruction, because a section without any fails for
        // that reason alone. The result therefore depends on the key.
        EXPECT_EQ(LoadScripts(c.header + "\nTALK=1\n"), c.result) << log.Dump();
        if (!c.line.empty()) {
            EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        }
        // This holds for actions 7 and 12 as well, whose line must be in the capture: it is logged
        // at another level than LOG_WARNING.
        if (c.result == 0) EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();
    }
    // No key message for an absent NPC of its own.
    Missions()->ClearMissionScript();
    // The table can only look for a line that is present, so the silence of CheckNpcKey() needs
    // its own load. The line from ParseMissionFile() mentions CheckNpcKey too, but without the
    // class prefix searched for here.
    KLogCapture log;
    EXPECT_EQ(LoadScripts("[N1240012]\nTALK=1\n"), -1);
    EXPECT_FALSE(log.Contains(u"CMissionManager::CheckNpcKey()")) << log.Dump();

    Missions()->ClearMissionScript();
    KLogCapture repeat;
    // A repeated key fails the whole load, yet it neither replaces nor removes what the first
    // section stored: the list still holds TALK=1 and nothing of TALK=2.
    EXPECT_EQ(LoadScripts("[Q12302]\nTALK=1\n[Q12302]\nTALK=2\n"), -1);
    EXPECT_TRUE(repeat.Contains(u"CMissionManager::ParseMissionFile() Repeat Quest Key[12302] error!\n"));
    EXPECT_EQ(Quest(12302), (std::vector<SMissionScriptCmd>{Cmd(200, 0, {1})})) << "the first section stays";
    Missions()->ClearMissionScript();
    KLogCapture repeatNpc;
    // NPC sections follow the same repeat rule as quest sections, with a message of their own.
    EXPECT_EQ(LoadScripts("[N1230000]\nTALK=1\n[N1230000]\nTALK=2\n"), -1);
    EXPECT_TRUE(repeatNpc.Contains(u"CMissionManager::ParseMissionFile() Repeat NpcKey[1230000] error!\n"));
    EXPECT_TRUE(HasNpc(1230000));
}

// Each case compiles a single line in an NPC section. A quest section would not do here: no
// mission is added, and a quest section whose mission has no record is stored without the argument
// check.
TEST_F(MissionScriptTest, InstructionLinesFollowTheTokenRules) {
    // GIVE=1,2 and IF=HASITEM,1,3 both name item 1, and the argument check looks item ids up.
    AddItem(1);
    struct SCase {
        const char* name;
        std::string line;
        int result;
        // Compared only when the load succeeds; the failing cases leave it empty.
        std::vector<SMissionScriptCmd> commands;
        std::u16string log;
    };
    // The comma limit and the four argument slots are separate rules. In IF=FOURARGS,1,2,3,4,5 the
    // CHECK word is token 0, so the values 1 to 4 fill the slots and 5 lies past the fifth comma
    // and is dropped. In TALK=1,2,3,4,5 the values start at token 0, so 5 is still read and has no
    // slot left, which is an error. Empty tokens use up commas but no slots: TALK=,,5 stores 5 as
    // the first argument. FIRST and SIXTH become 1 and 6, while ANY adds no argument.
    const std::vector<SCase> cases = {
        {"the text after a second '=' is dropped", "GIVE=1,2=3", 0, {Cmd(206, 0, {1, 2})}, u""},
        {"empty tokens store nothing", "TALK=,,5", 0, {Cmd(200, 0, {5})}, u""},
        {"the text after a fifth comma is dropped", "TALK=5,,,,,6", 0, {Cmd(200, 0, {5})}, u""},
        {"a CHECK word opens the value", "IF=HASITEM,1,3", 0, {Cmd(1, 110, {1, 3})}, u""},
        {"symbolic values and the placeholder", "IF=KILLCOUNT,FIRST,ANY,SIXTH,9", 0, {Cmd(1, 112, {1, 6, 9})}, u""},
        {"a negative number", "TALK=-5", 0, {Cmd(200, 0, {-5})}, u""},
        {"a word without '='", "GIVE", -1, {}, u"CMissionManager::LoadMissionScript() Instruction token Error=1\n"},
        {"an empty value", "GIVE=", -1, {},
         u"CMissionManager::ParseMissionSection() KParseWideStringToToken error! Token Count[0] Key[]\n"},
        {"a lower-case word", "give=1,2", -1, {}, u"CMissionManager::ParseMissionFile() ParseMissionSection error!"},
        {"an IF word takes no arguments of its own", "IF=5", -1, {},
         u"CMissionManager::ParseMissionSection() Func Param Count[1][0] Func1[1] Func2[0] error!\n"},
        {"too few arguments", "GIVE=1", -1, {},
         u"CMissionManager::ParseMissionSection() Func Param Count[1][2] Func1[206] Func2[0] error!\n"},
        {"a fifth stored value after a CHECK word", "IF=FOURARGS,1,2,3,4", 0, {Cmd(1, 102, {1, 2, 3, 4})}, u""},
        {"a fifth number after a CHECK word is past the fifth comma", "IF=FOURARGS,1,2,3,4,5", 0,
         {Cmd(1, 102, {1, 2, 3, 4})}, u""},
        {"a fifth value from token 0", "TALK=1,2,3,4,5", -1, {},
         u"CMissionManager::ParseMissionSection() p3 KSCR_ArguNumeric, KSCR_ArguNonNumeric error! [4][4]\n"},
        {"an unknown argument word", "TALK=LOTS", -1, {},
         u"CMissionManager::ParseMissionField_Argument strToken[LOTS]!\n"},
        {"an argument word of another type", "TALK=ODD", -1, {},
         u"CMissionManager::ParseMissionField_Argument type[310] error!\n"},
        {"the argument error of token 0", "TALK=ODD", -1, {},
         u"CMissionManager::ParseMissionSection() p2, eFuncType error=302\n"},
        {"the argument error of a later token", "IF=LEVEL,ODD", -1, {},
         u"CMissionManager::ParseMissionSection() p4 error! eFuncType=302\n"},
        {"a value without a comma in the command file", "BROKEN=1", -1, {},
         u"CMissionManager::GetMissionCmdType() KParseWideStringToToken error! [1][2]\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Missions()->ClearMissionScript();
        KLogCapture log;
        EXPECT_EQ(LoadScripts("[N1230000]\n" + c.line + "\n"), c.result) << log.Dump();
        const MissionScriptList* list = nullptr;
        if (c.result == 0 && Missions()->GetScript4Npc(1230000, list) == 0) EXPECT_EQ(Commands(list), c.commands);
        // The comparison above is skipped when the look-up fails, so on its own it would let a
        // missing section pass. The list starts as null and must have been set by a successful
        // look-up.
        if (c.result == 0) EXPECT_NE(list, nullptr);
        if (!c.log.empty()) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
}

// The limit is tested on both sides: 768 lines compile, and one more fails the section as a whole
// instead of cutting it off at the limit.
TEST_F(MissionScriptTest, ASectionHoldsAtMost768Instructions) {
    for (int count : {768, 769}) {
        SCOPED_TRACE(count);
        Missions()->ClearMissionScript();
        std::string text = "[Q12302]\n";
        // The argument is the line's position counted from 0, so the last of 768 commands must
        // carry 767. That shows the order as well as the number of commands.
        for (int i = 0; i < count; ++i) text += "TALK=" + std::to_string(i) + "\n";
        KLogCapture log;
        EXPECT_EQ(LoadScripts(text), count == 768 ? 0 : -1);
        if (count == 768) {
            const std::vector<SMissionScriptCmd> cmds = Quest(12302);
            // Has to be fatal: back() on an empty vector is undefined, and Quest returns an empty
            // one when the section is missing.
            ASSERT_EQ(cmds.size(), 768u);
            EXPECT_EQ(cmds.back(), Cmd(200, 0, {767})) << "commands in line order";
        } else {
            // The message gives the full count of 769, and none of the section's commands reach
            // the table.
            EXPECT_TRUE(log.Contains(u"CMissionManager::LoadMissionScript() Instruction count = 769 > 768\n"));
            EXPECT_FALSE(HasQuest(12302));
        }
    }
}

// Covers how the file is cut into sections: which lines are skipped, when a section is closed and
// compiled, and what survives an error further down.
TEST_F(MissionScriptTest, TheFileLayoutRules) {
    struct SCase {
        const char* name;
        std::string text;
        int result;
        std::u16string log;
    };
    // The line has 2 + 1100 = 1102 characters before its end. It starts with ';', so it shows that
    // the length limit applies to comment lines too.
    const std::string longLine = "; " + std::string(1100, 'x') + "\n";
    // A section without instructions is reported under its own name, both when another header
    // follows it and when the file ends. The system section needs EXPORTVERSION before
    // CHECKMISSIONFLOW; the same two lines swapped are refused.
    const std::vector<SCase> cases = {
        {"an empty file", "", 0, u""},
        {"comments and blanks", "  ; note\n\n   \n", 0, u""},
        {"the system section", "[SYSTEM]\nEXPORTVERSION=7\nCHECKMISSIONFLOW=True\n", 0, u""},
        {"the system section in another order", "[SYSTEM]\nCHECKMISSIONFLOW=1\nEXPORTVERSION=7\n", -1,
         u"CMissionManager::ParseMissionFile() ParseMissionFile_System"},
        {"a section without instructions", "[Q12302]\n[Q12303]\nTALK=1\n", -1, u"SessionName=Q12302"},
        {"the last section without instructions", "[Q12302]\nTALK=1\n[Q12303]\n", -1, u"SessionName=Q12303"},
        {"an empty section name", "[]\nTALK=1\n", -1, u"CMissionManager::LoadMissionScript() SessionName Error=[]\n"},
        {"lines before the first section join it", "TALK=9\n[Q12302]\nTALK=1\n", 0, u""},
        {"a line longer than 1023 characters", "[Q12302]\nTALK=1\n" + longLine + "[Q12303]\nTALK=1\n", -1,
         u"longer"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Missions()->ClearMissionScript();
        KLogCapture log;
        EXPECT_EQ(LoadScripts(c.text), c.result) << log.Dump();
        if (!c.log.empty()) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
    Missions()->ClearMissionScript();
    // The table checks only the return value. This load is repeated to see that both settings
    // reach the manager, with the word True read as on.
    ASSERT_EQ(LoadScripts("[SYSTEM]\nEXPORTVERSION=7\nCHECKMISSIONFLOW=True\n"), 0);
    EXPECT_EQ(Missions()->GetExportVersion(), 7);
    EXPECT_TRUE(Missions()->IsCheckMissionFlow());
    Missions()->ClearMissionScript();
    // TALK=9 stands before any header, so it is kept until a section is compiled and ends up as
    // the first command of 12302, ahead of that section's own TALK=1.
    ASSERT_EQ(LoadScripts("TALK=9\n[Q12302]\nTALK=1\n"), 0);
    EXPECT_EQ(Quest(12302), (std::vector<SMissionScriptCmd>{Cmd(200, 0, {9}), Cmd(200, 0, {1})}));
    Missions()->ClearMissionScript();
    // A section is compiled once its end is known. The header of 12303 ends 12302, which is
    // therefore stored, but the long line comes before anything has ended 12303, so its TALK=1 is
    // lost.
    EXPECT_EQ(LoadScripts("[Q12302]\nTALK=1\n[Q12303]\nTALK=1\n" + longLine + "[Q12304]\nTALK=1\n"), -1);
    EXPECT_TRUE(HasQuest(12302)) << "sections compiled before the bad line stay";
    EXPECT_FALSE(HasQuest(12303));
}

// Each rule of the argument check at its bounds: the value just inside
// passes, the one just outside is refused with its line.
TEST_F(MissionScriptTest, EachArgumentRuleAtItsBounds) {
    // The passing rows name ids that need a record: item 5, NPC 7, deity key 3 and career 4. The
    // refused rows use neighbours without one, such as item 6, NPC 8 or deity key 4.
    AddItem(5);
    AddNpc(7);
    SetDeityKeys({3});
    CCareerManager* careers = m_Singletons.Fresh<CCareerManager>();
    auto* career = new SCAREERATTR();
    career->wCareerID = 4;
    career->bFromTable = 1;
    // The career table is indexed by career id, so five slots are needed to hold id 4. The
    // remaining slots are set to null, and career 6 in the refused row lies past the end.
    careers->m_vecCareer.Resize(5);
    for (SCAREERATTR*& slot : careers->m_vecCareer) slot = nullptr;
    careers->m_vecCareer[4] = career;
    struct SCase {
        int32_t type;
        // An empty list leaves out that half of the test: types 114, 413, 435 and 99 are refused
        // whatever they carry, and 135 has no refused value.
        std::vector<int64_t> ok;
        std::vector<int64_t> bad;
        std::u16string line;  // of the refusal ("" none)
    };
    // The gold rules put a 1 or a 2 right after the parentheses, so their rows spell out the whole
    // line instead of using this prefix.
    const std::u16string v = u"CMissionManager::CheckMissionArgument_Valid() ";
    // A monster key packs zone, type and index in steps of 1000: 255050064 is zone 255, type 50,
    // index 64, and each part has its own limit, so 256050064, 1051001 and 1001065 each break one.
    // Types 120 and 414 also accept 999 as the monster type. For 225 the amount is signed:
    // -10000000 passes, while 0 is refused. For 207 the NPC id is the low 16 bits, so 7 + 65536
    // still means NPC 7 and 65536 alone means none; the map id of 434 is 64 bits wide and accepts
    // 1 << 40.
    const std::vector<SCase> cases = {
        {100, {4}, {5}, v + u"race error! [5]\n"},
        {101, {4}, {0}, v + u"Career ID[null] error!\n"},
        {230, {4}, {6}, v + u"NotFound career info. career Id[6]\n"},
        {105, {100}, {101}, v + u"Level[101] error!\n"},
        {105, {1}, {0}, v + u"Level[0] error!\n"},
        {116, {50}, {51}, v + u"JobLevel[51] error!\n"},
        {108, {2303}, {2304}, v + u"FlagID[2304][2304] error!\n"},
        {110, {5, 1000}, {5, 1001}, v + u"Item Count[1001] error!\n"},
        {206, {5, 1}, {0x40000, 1}, v + u"Item ID[262144][262144] error!\n"},
        {417, {5, 1}, {6, 1}, v + u"Item ID[6] error!\n"},
        {111, {80}, {81}, v + u"Empty item count[81][80] error!\n"},
        {112, {0, 9, 99}, {0, 10, 99}, v + u"KillIndex[10][10] error!\n"},
        {143, {0, 0, 1}, {0, 0, 100}, v + u"Kill count[100][100] error!\n"},
        {113, {10000000, 0}, {10000001, 0}, u"CMissionManager::CheckMissionArgument_Valid()1 Copper Gold[10000001] error!\n"},
        {422, {1, 1}, {0, 1}, u"CMissionManager::CheckMissionArgument_Valid()1 Silver Gold[0] error!\n"},
        {115, {1, 0}, {1, 2}, v + u"GoldType[2] error!\n"},
        {225, {-10000000, 0}, {0, 0}, u"CMissionManager::CheckMissionArgument_Valid()2 Copper Gold[0] error!\n"},
        {225, {10000000, 1}, {-10000001, 1}, u"CMissionManager::CheckMissionArgument_Valid()2 Silver Gold[-10000001] error!\n"},
        {212, {10000000}, {0}, v + u"Exp[0][10000000] error!\n"},
        {251, {10000000}, {10000001}, v + u"Gold[10000001] error!\n"},
        {118, {1024}, {1025}, v + u"nMonsterFlagID [1025][1024] error!\n"},
        {119, {255050064, 99}, {256050064, 99}, v + u"nZoneID [256][255] error!\n"},
        {241, {1001001, 1}, {1051001, 1}, v + u"nMonsterType [51][50] error!\n"},
        {242, {1001064, 1}, {1001065, 1}, v + u"nMonsterIdx [65][64] error!\n"},
        {119, {1001001, 1}, {1001001, 100}, v + u"nKeyCount [100][99] error!\n"},
        {120, {1999999}, {999999999}, v + u"nZoneID [999][255] error!\n"},
        {414, {1999001}, {1998001}, v + u"nMonsterType [998][50] error!\n"},
        {121, {10, 63}, {10, 64}, v + u"Sub Fail. nMainFlag=10, nSubFlag=64)\n"},
        {243, {4, 23}, {11, 0}, v + u"Main Fail. nMainFlag=11, nSubFlag=0)\n"},
        {122, {255}, {0}, v + u"EMPTYKEYCHIP. nNeedCount=0)\n"},
        {123, {3}, {4}, v + u"DEITYKEY. nDKeyID=4)\n"},
        {254, {3, 3}, {3, 9}, v + u"DEITYKEY. nDKeyID=9)\n"},
        {124, {255}, {256}, v + u"MONSTERBOOK_ENABLE. nZoneID=256)\n"},
        {258, {3}, {4}, v + u"MONSTERBOOK_LEVELUP. nLev=4\n"},
        {126, {5}, {6}, v + u"KSCR_CHECK_GUILDRANK. nGuildRank=6)\n"},
        {133, {0}, {6}, v + u"KSCR_CHECK_TEAMMEMBERCOUNT. nTeamMemberCount=6)\n"},
        {429, {50}, {51}, v + u"KSCR_CHECK_RAIDMEMBERCOUNT. nRaidMemberCount=51)\n"},
        {136, {0}, {1}, v + u"KSCR_CHECK_FUNCTIONOPTION. nFunc=1)\n"},
        {269, {1023}, {1024}, v + u"KSCR_CHECK_EVENFLAG. nFunc=1024)\n"},
        {142, {4}, {5}, v + u"KSCR_CHECK_LIFEMASTER. nFunc=5)\n"},
        {207, {7 + 65536, 99}, {65536, 1}, v + u"NpcID[null]\n"},
        {207, {7, 1}, {8, 1}, v + u"KILL NPC[8]!\n"},
        {207, {7, 99}, {7, 100}, v + u"KILL NPC=7, COUNT=100 / 100 error!\n"},
        {434, {int64_t(1) << 40, 1}, {0, 1}, v + u"i64MapID[null]\n"},
        {434, {3, 99}, {3, 0}, v + u"KILL MAP=3, COUNT=0 / 100 error!\n"},
        {229, {65535}, {0}, v + u"Warp ID[0] error!\n"},
        {231, {65535, 99}, {-1, 0}, v + u"Master ID[-1][65535] error!\n"},
        {231, {0, 99}, {0, 100}, v + u"Monster ID[100][99] error!\n"},
        {232, {60}, {61}, v + u"nMins [61][60] error!\n"},
        {233, {100}, {101}, v + u"nBonusCount [101][100] error!\n"},
        {236, {1}, {0}, v + u"nBonusPercent [0][100] error!\n"},
        {235, {60, 100}, {60, 101}, v + u"nParagraph [101][100] error!\n"},
        {135, {0}, {}, u""},
        {114, {}, {0}, v + u"Func Type[114] error!\n"},
        {413, {}, {0}, v + u"Func Type[413] error!\n"},
        {435, {}, {0}, v + u"Func Type[435] error!\n"},
        {99, {}, {0}, v + u"Func Type[99] error!\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        for (bool good : {true, false}) {
            const std::vector<int64_t>& args = good ? c.ok : c.bad;
            if (args.empty()) continue;
            // The type as a DO word, and as a CHECK word behind IF: the same rule.
            for (SMissionScriptCmd cmd : {Cmd(c.type, 0, args), Cmd(1, c.type, args)}) {
                KLogCapture log;
                // The check is called directly with a built command, so neither script text nor a
                // mission record decides whether it runs.
                EXPECT_EQ(Missions()->CheckMissionArgument_Valid(cmd), good ? 0 : -1) << cmd;
                if (!good && !c.line.empty()) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
                // A value that passes must leave the log empty at every level, so a rule that
                // complains but still returns 0 is caught.
                if (good) EXPECT_EQ(log.Size(), 0u) << log.Dump();
            }
        }
    }
}

// These limits are not constants. The highest level follows the open version: 255 is refused at 1
// and 2 and accepted at 3. Random groups depend on a switch first and on their range second.
TEST_F(MissionScriptTest, LevelsAndRandomGroupsDependOnTheSettings) {
    struct SCase {
        const char* name;
        int32_t openVersion;
        int32_t random;
        SMissionScriptCmd cmd;
        int result;
    };
    const std::vector<SCase> cases = {
        {"level 255 while open version 1", 1, 0, Cmd(1, 105, {255}), -1},
        {"level 255 while open version 2", 2, 0, Cmd(1, 105, {255}), -1},
        {"level 255 while open version 3", 3, 0, Cmd(1, 105, {255}), 0},
        {"job level 0 while open version 6", 6, 0, Cmd(1, 116, {0}), 0},
        {"a random group while random missions are off", 1, 0, Cmd(271, 0, {5}), -1},
        {"a random group while on", 1, 1, Cmd(430, 0, {99}), 0},
        {"a random group outside 0-99", 1, 1, Cmd(271, 0, {100}), -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration is a shared instance that keeps its value, so both settings are
        // written in each round instead of being inherited from the case before.
        KSystemConfig::Instance()->m_nOpenVersion = c.openVersion;
        m_Switches.Set(FO_ENABLENEWRANDOMMISSION, c.random);
        KLogCapture log;
        EXPECT_EQ(Missions()->CheckMissionArgument_Valid(c.cmd), c.result);
        if (c.random == 0 && c.cmd.nFuncType1 == 271) EXPECT_EQ(log.Size(), 0u) << "refused without a line";
        // The range printed in the message excludes its upper end: group 99 passes and group 100
        // is refused.
        if (c.random && c.result != 0)
            EXPECT_TRUE(log.Contains(
                u"CMissionManager::CheckMissionArgument_Valid 隨機任務 主控臺類別超出範圍[0 ~ 100] != [100]\n"));
    }
}

TEST_F(MissionScriptTest, ADisabledMissionsQuestSectionIsStoredUnchecked) {
    // Mission 123 has no record: its out-of-range command is kept silently.
    KLogCapture log;
    // TIMER compiles to type 232, which accepts at most 60. The value 99 can only be stored
    // because the argument check does not run for this section.
    ASSERT_EQ(LoadScripts("[Q12302]\nTIMER=99\n"), 0);
    EXPECT_EQ(Quest(12302), (std::vector<SMissionScriptCmd>{Cmd(232, 0, {99})}));
    EXPECT_FALSE(log.Contains(u"nMins"));
    // Enabled, the same section fails on the argument.
    Missions()->ClearMissionScript();
    // Key 12302 belongs to mission 123, so this record alone switches the check on for the same
    // text.
    AddMission(123);
    KLogCapture enabled;
    EXPECT_EQ(LoadScripts("[Q12302]\nTIMER=99\n"), -1);
    EXPECT_TRUE(enabled.Contains(u"CMissionManager::CheckMissionArgument_Valid() nMins [99][60] error!\n"));
    // The refusal is reported twice, first by the rule with the value and its limit, then by the
    // section parser with the command's types.
    EXPECT_TRUE(enabled.Contains(
        u"CMissionManager::ParseMissionSection() CheckMissionArgument_Valid FuncType1[232] FunTypep2[0]error!\n"));
    EXPECT_TRUE(HasQuest(12302)) << "the failed section's list stays in the table";
}

// The key is quest * 100 + action, so the highest pair gives 65535 * 100 + 12 = 6553512, which
// needs more than 16 bits. Actions 0 to 12 are accepted. Quest 0 and action 13 return -1, which no
// valid pair can produce.
TEST_F(MissionScriptTest, ComposeQuestKeyNamesBadInput) {
    struct SCase {
        uint16_t quest;
        int32_t action;
        int32_t key;
        std::u16string line;
    };
    const std::vector<SCase> cases = {
        {123, 0, 12300, u""},
        {65535, 12, 6553512, u""},
        {0, 2, -1, u"CMissionManager::ComposeQuestKey() wQuestID=0\n"},
        {5, 13, -1, u"CMissionManager::ComposeQuestKey() Unknown eAction=13\n"},
    };
    for (const SCase& c : cases) {
        KLogCapture log;
        EXPECT_EQ(CMissionManager::ComposeQuestKey(c.quest, c.action), c.key);
        if (!c.line.empty()) EXPECT_TRUE(log.Contains(c.line));
    }
}

// The step numbers the monster-key missions from 0 in ascending id order and appends one
// condition, type 135 with that number, to each mission's scripts of actions 8 to 11. It needs
// both the scripts and the mission records in place.
TEST_F(MissionScriptTest, GeneratedIndexesFollowTheMissionIds) {
    std::string text;
    // The ids are out of order on purpose of the check: 20, 50 and 80 must get 0, 1 and 2, which
    // neither the order in the file nor the order of AddMission would give.
    for (int id : {50, 20, 80, 30})
        for (int action = 8; action <= 11; ++action)
            text += "[Q" + std::to_string(id * 100 + action) + "]\nTALK=" + std::to_string(action) + "\n";
    ASSERT_EQ(LoadScripts(text), 0);
    AddMission(50, 0x80);
    AddMission(20, 0x80);
    // The flag 0x80 is tested as a bit, so 0x81 counts as well, while 0x01 alone leaves mission 30
    // at index -1.
    AddMission(80, 0x81);
    AddMission(30, 0x01);  // not a monster-key mission
    ASSERT_EQ(Missions()->AutoGenerateMissionScriptCommand(), 0);
    std::vector<std::pair<int, int>> indexes;
    for (int id : {50, 20, 80, 30}) indexes.emplace_back(id, Missions()->GetMissionAttrForWrite(id)->nGeneratedIndex);
    EXPECT_EQ(indexes, (std::vector<std::pair<int, int>>{{50, 1}, {20, 0}, {80, 2}, {30, -1}}));
    // Mission 50 has index 1, so keys 5008 to 5011 each keep their own TALK and get the condition
    // with argument 1 behind it.
    for (int action = 8; action <= 11; ++action)
        EXPECT_EQ(Quest(5000 + action), (std::vector<SMissionScriptCmd>{Cmd(200, 0, {action}), Cmd(1, 135, {1})}));
    EXPECT_EQ(Quest(3008).size(), 1u);

    // A monster-key mission without its script of action 10 fails the step,
    // and no script gains a command: neither the earlier mission's nor the
    // failing mission's own scripts of actions 8 and 9.
    Missions()->ClearMissionScript();
    // Key 2010 is the one left out; mission 10 has its four scripts and would succeed alone.
    ASSERT_EQ(LoadScripts("[Q1008]\nTALK=1\n[Q1009]\nTALK=1\n[Q1010]\nTALK=1\n[Q1011]\nTALK=1\n"
                          "[Q2008]\nTALK=1\n[Q2009]\nTALK=1\n[Q2011]\nTALK=1\n"),
              0);
    ClearMissions();
    AddMission(10, 0x80);
    AddMission(20, 0x80);
    KLogCapture log;
    EXPECT_EQ(Missions()->AutoGenerateMissionScriptCommand(), -1);
    EXPECT_TRUE(log.Contains(u"CMissionManager::AutoGenerateMissionScriptCommand 3 MissionID[20] error\n"));
    for (int key : {1008, 1009, 1010, 1011, 2008, 2009, 2011}) EXPECT_EQ(Quest(key).size(), 1u) << key;
    // The step is all or nothing for the indexes too: mission 10 is complete and comes first by
    // id, yet it keeps -1.
    EXPECT_EQ(Missions()->GetMissionAttrForWrite(10)->nGeneratedIndex, -1);

    // An enabled monster-key record of id 0 names no quest script (quest id
    // 0 composes no key): the step fails with its lines, not skipping it.
    ClearMissions();
    AddMission(0, 0x80);
    KLogCapture zero;
    EXPECT_EQ(Missions()->AutoGenerateMissionScriptCommand(), -1);
    EXPECT_TRUE(zero.Contains(u"CMissionManager::ComposeQuestKey() wQuestID=0\n")) << zero.Dump();
    EXPECT_TRUE(zero.Contains(u"CMissionManager::AutoGenerateMissionScriptCommand 3 MissionID[0] error\n"));
}

// Init loads the command file before the scripts and returns -1 when either fails. The expected
// lines run from the innermost reader up to Init, so a failure can be followed through the levels.
TEST_F(MissionScriptTest, BadFilesFailInitWithTheirLines) {
    struct SCase {
        const char* name;
        bool commands;  // the command file is written
        std::string commandText;
        bool scripts;
        std::string scriptText;
        std::vector<std::u16string> lines;
    };
    const std::string longCmd = "[KEYWORD_DO]\nTALK=200,1\nX=" + std::string(1030, '1') + "\n";
    const std::vector<SCase> cases = {
        {"no command file", false, "", true, "", {u"MISSIONCMD error 4\n", u"CMissionManager::Init() LoadMissionCmd!\n"}},
        {"an over-long command line", true, longCmd, true, "",
         {u"line 3", u"CMissionManager::Init() LoadMissionCmd!\n"}},
        {"no script file", true, MissionTestCommands(), false, "",
         {u"CMissionManager::LoadMissionScript() Open MissionScripts.txt error\n",
          u"CMissionManager::Init() LoadMissionScript\n"}},
        {"a lower-case word", true, MissionTestCommands(), true, "[Q12302]\ntalk=1\n",
         {u"CMissionManager::ParseMissionFile() ParseMissionSection error! nQuestKey=12302\n",
          u"CMissionManager::LoadMissionScript() SetupMissionScript SessionName=Q12302\n",
          u"CMissionManager::Init() LoadMissionScript\n"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so that command words or scripts loaded earlier cannot hide
        // a missing file.
        m_Singletons.Fresh<CMissionManager>();
        { std::error_code ec; std::filesystem::remove(m_Tree.Path("RiriData/Common1/MissionCmd.dat"), ec); }
        { std::error_code ec; std::filesystem::remove(m_Tree.Path("RiriData/Common2/Mission/MissionScripts.txt"), ec); }
        // Both files have just been removed, with an error_code so that an absent file does not
        // throw. Only those the case asks for are written again, which is how a false flag means
        // no file.
        if (c.commands) WriteCommands(c.commandText);
        if (c.scripts) WriteScripts(c.scriptText);
        KLogCapture log;
        EXPECT_EQ(Missions()->Init(), -1);
        for (const std::u16string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << log.Dump();
    }
    // The counterpart to the table: with two good files the same call returns 0, so the failures
    // above come from the files and not from the setup.
    m_Singletons.Fresh<CMissionManager>();
    WriteCommands();
    WriteScripts("[Q12302]\nTALK=1\n");
    EXPECT_EQ(Missions()->Init(), 0);
}

// With the region switch at 3 the scripts are read from Mission_R3, and a failure to open them
// names the region.
TEST_F(MissionScriptTest, TheRegionFolderComesFirst) {
    m_Switches.Set(FO_BASETABLEREGION, 3);
    WriteCommands();
    // The command words have to be loaded before the scripts, since TALK is resolved through them.
    ASSERT_EQ(Missions()->LoadMissionCmd(), 0);
    KLogCapture none;
    EXPECT_EQ(Missions()->LoadMissionScript(), -1);
    EXPECT_TRUE(none.Contains(u"CMissionManager::LoadMissionScript() Open MissionScripts.txt Region=3 error\n"));
    // Both folders now hold a script file, each with a different key, so the look-ups below show
    // which one was read: 12303 from the region folder and nothing from the plain one.
    WriteScripts("[Q12302]\nTALK=1\n");
    Write("RiriData/Common2/Mission_R3/MissionScripts.txt", "[Q12303]\nTALK=1\n");
    EXPECT_EQ(Missions()->LoadMissionScript(), 0);
    EXPECT_TRUE(HasQuest(12303));
    EXPECT_FALSE(HasQuest(12302));
}

TEST_F(MissionScriptTest, TheCommandFileReader) {
    CDescribeInfo info;
    // The text mixes the forms the reader has to accept: spaces around a section name or a line,
    // blank lines, a note, and a key in lower case. The value is kept whole after '=', so the
    // third part of GIVE survives.
    Write("RiriData/Common1/Cmd.dat",
          "KEY=before the first section\n   [KEYWORD_DO]   \n   \n; a note\ntalk=200,1\n  GIVE=206,2,extra  \n");
    // The path uses backslashes and a leading "..", and still has to reach the file written above
    // with forward slashes.
    ASSERT_EQ(info.LoadDescribeFile(u"..\\RiriData\\Common1\\Cmd.dat"), 0);
    KBasicString value;
    EXPECT_EQ(info.GetVarValue(u"KEYWORD_DO", u"TALK", value), KCONFIG_FOUND) << "keys are upper-cased";
    EXPECT_EQ(value.View(), u"200,1");
    EXPECT_EQ(info.GetVarValue(u"KEYWORD_DO", u"GIVE", value), KCONFIG_FOUND);
    EXPECT_EQ(value.View(), u"206,2,extra");
    EXPECT_EQ(info.GetSectionCount(), 1) << "the line before the first section is ignored";

    Missions()->ClearMissionCmd();
    WriteCommands();
    ASSERT_EQ(Missions()->LoadMissionCmd(), 0);
    int32_t type = 0;
    uint8_t count = 0;
    // The first number of a word's value is its type and the second its argument count, so GIVE
    // gives 206 here and 2 below.
    EXPECT_EQ(Missions()->GetMissionCmdType(CMissionManager::kKeywordDo, u"GIVE", type), 0);
    EXPECT_EQ(type, 206);
    EXPECT_EQ(Missions()->GetMissionCmdArguSize(CMissionManager::kKeywordDo, u"GIVE", count), 0);
    EXPECT_EQ(count, 2);
    KLogCapture log;
    EXPECT_EQ(Missions()->GetMissionCmdArguSize(CMissionManager::kKeywordDo, u"NONE", count), -1);
    EXPECT_TRUE(log.Contains(
        u"CMissionManager::GetMissionCmdArguSize() GetVarValue error! Section[KEYWORD_DO] Var[NONE]\n"));
    EXPECT_EQ(Missions()->GetMissionCmdType(CMissionManager::kKeywordDo, u"NONE", type), -1);

    // A missing file leaves the reader empty; a missing game folder is the first error.
    CDescribeInfo missing;
    KLogCapture missingLog;
    // Error 4 stands for a file that cannot be opened inside an existing game folder; error 1
    // below comes from the folder itself.
    EXPECT_EQ(missing.LoadDescribeFile(u"..\\RiriData\\Common1\\Nothing.dat"), -1);
    EXPECT_EQ(missing.GetSectionCount(), 0);
    EXPECT_TRUE(missingLog.Contains(u"MISSIONCMD error 4\n"));
    const std::filesystem::path folder = Platform::GetGameFolder();
    // The game folder is a global setting, so the old value is saved and put back right after the
    // call. The check in between must not be fatal: an ASSERT would return early and leave later
    // tests with a folder that does not exist.
    Platform::SetGameFolder(folder / "absent");
    KLogCapture noFolder;
    EXPECT_EQ(missing.LoadDescribeFile(u"..\\RiriData\\Common1\\Cmd.dat"), -1);
    Platform::SetGameFolder(folder);
    EXPECT_TRUE(noFolder.Contains(u"MISSIONCMD error 1\n"));
}

}  // namespace
