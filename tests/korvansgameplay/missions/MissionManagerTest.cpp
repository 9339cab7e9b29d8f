/*
 * Exercises CMissionManager through real attribute files: a test writes rows into the fixture's
 * file tree, builds a new manager, loads it and then asks for missions by id. Files, region and
 * version settings and the base table switch must be in place before the load, because that is
 * when they are read. Player, guild and item state is added afterwards and consulted at query
 * time, so the same mission can change its answer within one test. Some queries are static and
 * reach the manager through its singleton, so they see what the last load left there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MissionTestSupport.h"
#include "base/MissionHooks.h"
#include "guild/GuildManager.h"
#include "missions/PlayerMissionState.h"

namespace {

// The fixture adds a one-call load of the attribute table alone. Load does not run Init, so
// commands, scripts and the talk NPC list are not set up by it; tests that need those call Init
// themselves.
class MissionAttrTest : public MissionFilesTest {
protected:
    // Writes the rows first, then creates a new manager so that rows from an earlier case in a
    // loop do not linger. The manager is returned even when loading failed, so the outcome has to
    // be read from m_nLoad.
    CMissionManager* Load(const std::vector<MissionAttrRow>& rows) {
        WriteAttr(rows);
        CMissionManager* missions = Singletons().Fresh<CMissionManager>();
        m_nLoad = missions->LoadMissionAttrData();
        return missions;
    }
    // Result of the latest Load, 0 for success and -1 for failure; the next Load overwrites it.
    int32_t m_nLoad = 0;
};

// Each open column holds its own column number, so the open value names the
// column read.
MissionAttrRow NumberedOpenColumns(int id) {
    // Columns count from 0. Columns 12 to 38 are 27 cells, three for each of the regions 0 to 8.
    MissionAttrRow row(id);
    for (int c = 12; c < 39; ++c) row.Set(c, std::to_string(c));
    return row;
}

// Versions 3, 4 and 5 pick one of the region's three columns, and 6 shares the column of 5: column
// = 12 + 3 * region + (version - 3). Region 2 with version 4 gives 12 + 6 + 1 = 19. Versions 1 and
// 2 give a fixed 1, versions 0 and 7 a fixed 0, without a column; that is why regions 9 and 12
// still load in those cases.
TEST_F(MissionAttrTest, TheOpenValueComesFromTheColumnOfRegionAndOpenVersion) {
    struct Case {
        int region, version, open;
    } cases[] = {
        {2, 4, 19}, {2, 6, 20}, {2, 5, 20}, {2, 3, 18}, {0, 3, 12}, {8, 5, 38}, {8, 3, 36},
        {2, 1, 1},  {2, 2, 1},  {2, 7, 0},  {2, 0, 0},  {9, 1, 1},  {12, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << ", version " << c.version);
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        KSystemConfig::Instance()->m_nOpenVersion = c.version;
        CMissionManager* missions = Load({NumberedOpenColumns(5)});
        ASSERT_EQ(m_nLoad, 0);
        const SMISSIONATTR* attr = nullptr;
        ASSERT_EQ(missions->FindMissionAttr(5, attr), 0);
        EXPECT_EQ(attr->nOpen, c.open);
        // Any non-zero open value counts as enabled and is answered as 1, so an open value of 19
        // also gives 1.
        EXPECT_EQ(missions->IsMissionEnable(5), c.open != 0 ? 1 : 0);
    }
}

// Region 9 loads under version 1 in the test above, but version 4 needs a column, and 12 + 3 * 9
// would lie past the last open column. The load must refuse instead of reading there; -1 covers
// the lower end.
TEST_F(MissionAttrTest, ARegionWithoutOpenColumnsFailsTheLoadWhenTheVersionReadsThem) {
    for (int region : {9, 10, -1}) {
        SCOPED_TRACE(region);
        KSystemConfig::Instance()->m_nRegionNo = region;
        KSystemConfig::Instance()->m_nOpenVersion = 4;
        KLogCapture log;
        Load({NumberedOpenColumns(5)});
        EXPECT_EQ(m_nLoad, -1);
        const std::string line =
            "CMissionManager::LoadMissionAttrData() REGIONNO=" + std::to_string(region) + " has no open column (0 to 8)\n";
        // The expected text is plain ASCII, so widening it char by char gives the right UTF-16
        // string.
        EXPECT_TRUE(log.Contains(std::u16string(line.begin(), line.end())));
    }
}

// Every bad attribute file: its line and whether the load fails or ends
// start-up (throws).
TEST_F(MissionAttrTest, BadFilesFailWithTheirLine) {
    const struct {
        const char* name;
        std::string text;  // "" no file
        int region;        // BASETABLEREGION
        const char16_t* line;
        bool fatal;
    } cases[] = {
        {"missing", "", 0, u"CMissionManager::LoadMissionAttrData() Open MissionAttr.KDat error\n", false},
        {"missing in both folders", "", 3, u"CMissionManager::LoadMissionAttrData() Open MissionAttr.KDat Region=3 error\n",
         false},
        {"line too long", MissionAttrRow(1).Line() + MissionAttrRow(2).Set(5, std::string(1100, '7')).Line() +
                              MissionAttrRow(3).Line(),
         0, u"MissionAttr.KDat: line 2 is longer than 1023 characters\n", false},
        {"38 columns", MissionAttrRow(1).Line() + MissionAttrRow(2).Cut(38).Line(), 0,
         u"CMissionManager::LoadMissionAttrData() KParseWideStringToToken error![38][39]\n", true},
        {"id beyond the table", MissionAttrRow(65536).Line(), 0,
         u"CMissionManager::LoadMissionAttrData() MissionID=65536 outside the table\n", true},
        {"negative id", MissionAttrRow(-1).Line(), 0, u"CMissionManager::LoadMissionAttrData() MissionID=-1 outside the table\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file, otherwise the two missing-file cases could find one
        // left by an earlier case. Removing a file that does not exist is no error here.
        std::filesystem::remove(m_Tree.Path(kAttrPath));
        if (!c.text.empty()) WriteUtf16(kAttrPath, c.text);
        Switches().Set(FO_BASETABLEREGION, c.region);
        CMissionManager* missions = Singletons().Fresh<CMissionManager>();
        KLogCapture log;
        if (c.fatal) {
            EXPECT_ANY_THROW(missions->LoadMissionAttrData());
        } else {
            // Going through Init checks both log lines: the loader's own and the one Init adds
            // when that step returns -1.
            EXPECT_EQ(missions->Init(), -1);
            EXPECT_TRUE(log.Contains(u"CMissionManager::Init() LoadMissionAttrData!\n"));
        }
        EXPECT_TRUE(log.Contains(c.line));
    }
}

// Load rewrites the common file with mission 1, while the region 4 folder holds mission 2. Mission
// 2 being enabled and mission 1 not shows that the region file replaces the common one; the two
// are not merged.
TEST_F(MissionAttrTest, TheRegionFolderIsReadFirst) {
    WriteAttr({MissionAttrRow(1)});
    WriteAttr({MissionAttrRow(2)}, "RiriData/Common2/Mission_R4/MissionAttr.KDat");
    Switches().Set(FO_BASETABLEREGION, 4);
    CMissionManager* missions = Load({MissionAttrRow(1)});
    ASSERT_EQ(m_nLoad, 0);
    EXPECT_EQ(missions->IsMissionEnable(2), 1);
    EXPECT_EQ(missions->IsMissionEnable(1), 0);
}

TEST_F(MissionAttrTest, TheColumnsFillTheRecord) {
    MissionAttrRow row(77, 0x85, 12, 3);
    row.Set(4, "44").Set(9, "99").Set(10, "2").Set(11, "True");
    // 65535 is the highest id the table takes, the counterpart to 65536 failing in the bad-file
    // cases.
    CMissionManager* missions = Load({row, MissionAttrRow(65535)});
    ASSERT_EQ(m_nLoad, 0);
    const SMISSIONATTR* attr = nullptr;
    ASSERT_EQ(CMissionManager::GetMissionAttrByID(77, attr), 0);
    EXPECT_EQ(attr->nAcceptType, 3);
    EXPECT_EQ(attr->nFlags, 0x85);
    EXPECT_EQ(attr->nValue4, 44);
    EXPECT_EQ(attr->nMissionLevel, 12);
    EXPECT_EQ(attr->nValue9, 99);
    EXPECT_EQ(attr->nBonusKind, 2);
    EXPECT_TRUE(attr->bCategory1);
    EXPECT_EQ(attr->nGeneratedIndex, -1);
    EXPECT_TRUE(attr->vecBonusGroup.empty());
    EXPECT_EQ(CMissionManager::GetMissionAttrByID(65535, attr), 0);
    for (int id : {-1, 65536, 0, 78}) {
        // The pointer is preset to a non-null value that is not a record, so the check below
        // proves that a failed lookup clears it. It is never dereferenced. Ids -1 and 65536 are
        // out of range, 0 and 78 are in range but have no row.
        attr = reinterpret_cast<const SMISSIONATTR*>(&row);
        EXPECT_EQ(missions->FindMissionAttr(id, attr), -1) << id;
        EXPECT_EQ(attr, nullptr) << id;
    }
}

// Both rows have id 8, with levels 2 and 3; the result 3 shows that the later row wins. That row
// also has text in column 39, the fortieth, which must neither fail the load nor disturb the
// record.
TEST_F(MissionAttrTest, ALaterRowReplacesAndAFortiethColumnIsIgnored) {
    MissionAttrRow wide(8, 0, 3);
    wide.Set(39, "junk");
    CMissionManager* missions = Load({MissionAttrRow(8, 0, 2), wide});
    ASSERT_EQ(m_nLoad, 0);
    const SMISSIONATTR* attr = nullptr;
    ASSERT_EQ(missions->FindMissionAttr(8, attr), 0);
    EXPECT_EQ(attr->nMissionLevel, 3);
}

// The match is by exact spelling, not by ignoring case or by testing for non-zero: "tRUE" and "2"
// both read as false.
TEST_F(MissionAttrTest, TheBooleanWordsOfColumnEleven) {
    const struct {
        const char* word;
        bool value;
    } cases[] = {{"1", true}, {"TRUE", true}, {"true", true}, {"True", true}, {"tRUE", false}, {"2", false}, {"0", false}};
    for (const auto& c : cases) {
        CMissionManager* missions = Load({MissionAttrRow(3).Set(11, c.word)});
        const SMISSIONATTR* attr = nullptr;
        ASSERT_EQ(missions->FindMissionAttr(3, attr), 0);
        EXPECT_EQ(attr->bCategory1, c.value) << c.word;
    }
}

// The flags are checked in order of rank. 0x80 gives 3 even with 0x08 set; 0x08, 0x10 or 0x20 give
// 2 even when column 11 is true; after that column 11 decides between 1 and 0. Bits 0x01, 0x02,
// 0x04 and 0x40 do not affect the category.
TEST_F(MissionAttrTest, CategoriesFollowTheFlagsThenTheSwitch) {
    const struct {
        int flags;
        const char* category1;
        int category;
    } cases[] = {{0x80 | 0x08, "1", 3}, {0x08, "1", 2}, {0x10, "0", 2}, {0x20, "0", 2},
                 {0x01 | 0x02 | 0x04, "1", 1}, {0x40, "0", 0}, {0, "0", 0}};
    for (const auto& c : cases) {
        CMissionManager* missions = Load({MissionAttrRow(4, c.flags).Set(11, c.category1)});
        EXPECT_EQ(missions->GetMissionCategory(4), c.category) << c.flags;
    }
}

TEST_F(MissionAttrTest, CheckMissionTypeWantsEveryBitOfTheMask) {
    CMissionManager* missions = Load({MissionAttrRow(4, 0x05)});
    EXPECT_EQ(missions->CheckMissionType(4, 0x01), 1);
    EXPECT_EQ(missions->CheckMissionType(4, 0x05), 1);
    // 0x05 and 0x03 share just bit 0x01, so a test for any common bit would wrongly answer 1 here.
    // Mission 5 below has no record and matches nothing.
    EXPECT_EQ(missions->CheckMissionType(4, 0x03), 0);
    EXPECT_EQ(missions->CheckMissionType(5, 0x01), 0);
}

// Accept type 2 marks the guild mission, type 1 is the control that stays enabled. The order
// matters: the first check must run before StartPlayer, since the guild is not considered until a
// player exists.
TEST_F(MissionAttrTest, AGuildMissionIsEnabledBeforeThePlayerAndThenOnlyInAGuild) {
    CMissionManager* missions = Load({MissionAttrRow(6, 0, 1, 2), MissionAttrRow(7, 0, 1, 1)});
    EXPECT_EQ(missions->IsMissionEnable(6), 1);
    StartPlayer();
    EXPECT_EQ(missions->IsMissionEnable(6), 0);
    EXPECT_EQ(missions->IsMissionEnable(7), 1);
    // The guild flag is tested for non-zero; 5 still yields an answer of 1.
    Singletons().Fresh<CGuildManager>()->m_bHasGuild = 5;
    EXPECT_EQ(missions->IsMissionEnable(6), 1);
}

// The class follows mission level minus player level: 6 gives class 0, 2 to 5 class 1, -1 and 1
// class 2, -7 to -2 class 3, and -8 class 4. The cases sit on both sides of each border. Class 4
// cuts experience to a tenth, rounded to nearest with halves up: 15 gives 2, 14 gives 1, 25 gives
// 3.
TEST_F(MissionAttrTest, ColourClassesAndExperienceAtLevelThirty) {
    const struct {
        int missionLevel, colourClass;
        uint32_t colour;
    } cases[] = {{36, 0, 0x1A1AFFFFu}, {35, 1, 0x4080FFFFu}, {32, 1, 0x4080FFFFu}, {31, 2, 0x00FFFFFFu},
                 {29, 2, 0x00FFFFFFu}, {28, 3, 0x40BF40FFu}, {23, 3, 0x40BF40FFu}, {22, 4, 0xB2B2B2FFu}};
    std::vector<MissionAttrRow> rows;
    // Mission id and mission level are the same number, so one value can serve as a level for the
    // colour call and as an id for the experience call.
    for (const auto& c : cases) rows.push_back(MissionAttrRow(c.missionLevel, 0, c.missionLevel));
    CMissionManager* missions = Load(rows);
    StartPlayer(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missionLevel);
        uint32_t colour = 0;
        EXPECT_EQ(CMissionManager::CalcMissionColor4PlayerLevDiffer(30, c.missionLevel, colour), c.colourClass);
        EXPECT_EQ(colour, c.colour);
        const bool reduced = c.colourClass == 4;
        EXPECT_EQ(missions->MinusMissionExp4Difficulty(15, c.missionLevel), reduced ? 2 : 15);
        EXPECT_EQ(missions->MinusMissionExp4Difficulty(14, c.missionLevel), reduced ? 1 : 14);
        EXPECT_EQ(missions->MinusMissionExp4Difficulty(25, c.missionLevel), reduced ? 3 : 25) << "halves go up";
    }
    EXPECT_EQ(missions->MinusMissionExp4Difficulty(15, 999), 15) << "no record";
    // A monster-collect mission of class 4 keeps its whole experience.
    CMissionMsgManager* messages =
        CMissionMsgManager::Exists() ? CMissionMsgManager::Instance() : Singletons().Fresh<CMissionMsgManager>();
    SQuestMonsterKey monsterKey;
    monsterKey.nEnable = 1;
    // Mission 22 is the class 4 mission whose 15 experience was cut to 2 in the loop. Registering
    // it as a monster-collect mission must bring the full 15 back.
    ASSERT_EQ(messages->SetQuestMsg(22, 22, KBasicString(u"Collect"), 0, 0, SQuestBonus(), monsterKey, KBasicString()),
              0);
    ASSERT_EQ(missions->IsMonsterCollectMission(22), 1);
    EXPECT_EQ(missions->MinusMissionExp4Difficulty(15, 22), 15) << "a monster-collect mission";
    EXPECT_EQ(missions->MinusMissionExp4Difficulty(15, 23), 15) << "class 3";
}

// Slot 3 keeps its own value 7 after slot 10 is set to 1, and slot 0 then reads 1. Setting slot 10
// to 0 clears every slot of the mission, slot 3 included.
TEST_F(MissionAttrTest, ItemCompleteFlagsBySlotAndAsAWhole) {
    Singletons().Fresh<CMissionManager>();
    CMissionManager::SetMissionItemCompleteIsShown(9, 3, 7);
    CMissionManager::SetMissionItemCompleteIsShown(9, 10, 1);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(9, 3), 7);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(9, 0), 1);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(9, 10), 1);
    CMissionManager::SetMissionItemCompleteIsShown(9, 10, 0);
    for (int slot = 0; slot <= 10; ++slot) EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(9, slot), 0) << slot;
    // Writes with these ids or slots are dropped and read back as 0. Note that 65535 is refused
    // here although the attribute table accepts it.
    for (auto [id, slot] : {std::pair{0, 1}, {65535, 1}, {9, 11}, {9, -1}}) {
        CMissionManager::SetMissionItemCompleteIsShown(id, slot, 4);
        EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(id, slot), 0) << id << "/" << slot;
    }
}

TEST_F(MissionAttrTest, GoldTypeStringsAndTheGoldTotal) {
    KBasicString text;
    EXPECT_EQ(CMissionManager::GetMissionGoldTypeString(0, text), 0);
    EXPECT_EQ(CMissionManager::GetMissionGoldTypeString(1, text), 0);
    // An unknown type fails but still fills the text, so a caller that ignores the result shows
    // the error string.
    EXPECT_EQ(CMissionManager::GetMissionGoldTypeString(2, text), -1);
    EXPECT_EQ(text, KBasicString(u"[ERRORSTRING]"));
    EXPECT_EQ(CMissionManager::GetPlyerGoldTotal(), 0u);
    KPlayerBase& player = StartPlayer();
    // The sum of 4000000000 is above the signed 32-bit maximum of 2147483647 but fits in an
    // unsigned one, so the addition must not be done in signed 32-bit.
    player.m_nGold = 2000000000;
    player.m_nSilver = 2000000000;
    EXPECT_EQ(CMissionManager::GetPlyerGoldTotal(), 4000000000u);
}

TEST_F(MissionAttrTest, RewardItemsByRecordPermissionAndReleasedRace) {
    // The mask 0x05 has bits 0 and 2 set, so races 0 and 2 are released while 1 and 4 are not.
    // Race counts just for items with use flag 0x20: item 11 has race 1 without the flag and
    // passes, item 13 has the same race with it and is refused. Race 0x22 is answered like race 2.
    Switches().Set(FO_RACEMASK, 0x05);
    const struct {
        uint32_t id;
        int32_t open;
        uint32_t useFlag;
        uint8_t race;
        int32_t expected;
    } cases[] = {{10, 0, 0, 0, 0}, {11, 1, 0, 1, 1}, {12, 1, 0x20, 0, 1}, {13, 1, 0x20, 1, 0},
                 {14, 1, 0x20, 2, 1},  {15, 1, 0x20, 0x22, 1}, {16, 1, 0x20, 4, 0}};
    for (const auto& c : cases) {
        SITEMATTR& item = AddItem(c.id);
        item.bOpenInVersion = c.open;
        item.dwItemUseFlag = c.useFlag;
        item.byRace = c.race;
    }
    for (const auto& c : cases) EXPECT_EQ(CMissionManager::CheckEnableMissionRewardItem(c.id), c.expected) << c.id;
    EXPECT_EQ(CMissionManager::CheckEnableMissionRewardItem(99), 0) << "no item record";
}

// The accept type selects where the bonus progress is looked up: types 0 and 1 use the player's
// fixed mission record, types 2 and 3 the unfixed list. The record found must carry the mission's
// own id, otherwise the answer is 0.
TEST_F(MissionAttrTest, BonusEndingReadsTheRecordOfTheAcceptType) {
    MissionAttrRow fixedFirst(20, 0, 1, 1), fixedSecond(21, 0, 1, 0), unfixed(22, 0, 1, 2), otherKind(24, 0, 1, 3);
    fixedSecond.Set(10, "2");
    CMissionManager* missions = Load({fixedFirst, fixedSecond, unfixed, otherKind});
    EXPECT_EQ(missions->CheckBonusMissionEnding(20), 0) << "no player";
    KPlayerBase& player = StartPlayer();
    EXPECT_EQ(missions->CheckBonusMissionEnding(20), 0) << "the record carries no mission";
    player.MissionState().m_FixMissionDataExt.wBonusQuestID = 20;
    player.MissionState().m_FixMissionDataExt.byBonusCount = 0;
    player.MissionState().m_FixMissionDataExt.byBonusRounds = 1;
    EXPECT_EQ(missions->CheckBonusMissionEnding(20), 1);
    EXPECT_EQ(missions->CheckBonusMissionEnding(21), 0) << "bonus kind 2 reads the second marker";
    EXPECT_EQ(missions->CheckBonusMissionEnding(22), 0) << "no unfixed record";
    SUnfixMissionData first, last;
    first.sExt.wBonusQuestID = 1;
    first.sExt.byBonusCount = 1;
    last.sExt.wBonusQuestID = 22;
    last.sExt.byBonusRounds = 5;
    // The first entry carries mission 1 and the last mission 22, so an answer of 1 for mission 22
    // shows that the lookup does not stop at the first entry.
    player.MissionState().m_vecUnfixMissionData = {first, last};
    EXPECT_EQ(missions->CheckBonusMissionEnding(22), 1) << "the last record of kind 0";
    EXPECT_EQ(missions->CheckBonusMissionEnding(24), 0) << "no unfixed kind 1";
    EXPECT_EQ(missions->CheckBonusMissionEnding(23), 0) << "no attribute record";
}

TEST_F(MissionAttrTest, BonusRemunerationOverGroupsAndKinds) {
    SMISSIONATTR attr;
    EXPECT_EQ(attr.IsGetBonusRemunration(1, 0, 5), 1) << "an empty list";
    // Each group holds entries of a kind with its list of values, and a listed entry takes the
    // bonus away. In group 1, kind 0 excludes values 4 and 5 but not 6, while kind 2 excludes with
    // an empty list. Group 3 is not listed, so it keeps the bonus.
    attr.vecBonusGroup = {{1, {{0, {4, 5}}, {2, {}}}}, {2, {{7, {}}}}};
    EXPECT_EQ(attr.IsGetBonusRemunration(1, 0, 5), 0);
    EXPECT_EQ(attr.IsGetBonusRemunration(1, 0, 6), 1);
    EXPECT_EQ(attr.IsGetBonusRemunration(1, 2, 0), 0);
    EXPECT_EQ(attr.IsGetBonusRemunration(1, 3, 0), 1) << "no entry of kind 3";
    EXPECT_EQ(attr.IsGetBonusRemunration(2, 7, 0), 1) << "kinds above 3 never qualify";
    EXPECT_EQ(attr.IsGetBonusRemunration(3, 2, 0), 1);
}

// Flag 0x04 makes completion depend on the player's follow state, where 1 alone of the states
// tried here counts as complete. Mission 31 lacks the flag and 32 has no record; both count as
// complete.
TEST_F(MissionAttrTest, FollowMissionsCompleteByTheFollowState) {
    CMissionManager* missions = Load({MissionAttrRow(30, 0x04), MissionAttrRow(31)});
    KPlayerBase& player = StartPlayer();
    EXPECT_EQ(missions->QueryMissionCompleteByAttr(31), 1);
    EXPECT_EQ(missions->QueryMissionCompleteByAttr(32), 1);
    EXPECT_EQ(missions->QueryMissionCompleteByAttr(30), 0);
    player.MissionState().SetFollowMissionState(30, 2);
    EXPECT_EQ(missions->QueryMissionCompleteByAttr(30), 0);
    player.MissionState().SetFollowMissionState(30, 1);
    EXPECT_EQ(missions->QueryMissionCompleteByAttr(30), 1);
}

TEST_F(MissionAttrTest, InitListsTheKind51NpcsWhoseDescriptionOffersMissions) {
    WriteAttr({MissionAttrRow(1)});
    WriteMissionScriptFiles();
    WriteUtf16("RiriData/Common1/NPCDescribe/30.Des", "[MISSION]\nENABLE=TRUE\n");
    WriteUtf16("RiriData/Common1/NPCDescribe/31.Des", "[WARP]\nENABLE=TRUE\n");
    WriteUtf16("RiriData/Common1/NPCDescribe/33.Des", "[MISSION]\nENABLE=TRUE\n");
    AddNpcs({30, 31, 33});
    AddNpcs({34}, 12);  // a monster: not a talk NPC
    CNPCManager* npcs = CNPCManager::Instance();
    // The function strings and descriptions are loaded before Init because Init builds its list
    // from them; a talk NPC without a description makes it fail, as the next test shows. NPC 34
    // has none either, so Init returning 0 proves that it was skipped by kind.
    npcs->InitNpcFuncString();
    for (int id : {30, 31, 33}) ASSERT_EQ(npcs->InitNPCDescribe(id), 0) << id;
    CMissionManager* missions = Singletons().Fresh<CMissionManager>();
    ASSERT_EQ(missions->Init(), 0);
    EXPECT_EQ(missions->m_vecTalkMissionNpc, (std::vector<uint16_t>{30, 33}));
}

TEST_F(MissionAttrTest, AKind51NpcWithoutDescriptionFailsInit) {
    WriteAttr({MissionAttrRow(1)});
    WriteMissionScriptFiles();
    AddNpcs({32});
    CMissionManager* missions = Singletons().Fresh<CMissionManager>();
    KLogCapture log;
    EXPECT_EQ(missions->Init(), -1);
    // Both lines are expected: the list builder names the failed lookup, then Init names the step
    // that failed.
    EXPECT_TRUE(log.Contains(u"CMissionMsgManager::InitTalkMissionNpcList() GetNPCDescribe\n"));
    EXPECT_TRUE(log.Contains(u"CMissionManager::Init() InitTalkMissionNpcList\n"));
}

// The order is attribute table, commands, scripts, then the talk NPC list. Each case removes one
// file and checks that the following step logged no failure.
TEST_F(MissionAttrTest, InitStopsAtTheFirstFailedStepInItsOrder) {
    struct SCase {
        const char* name;
        const char* missing;  // the file taken away, or null
        int expected;
        const char16_t* line;      // logged
        const char16_t* notTried;  // a later step's line that must not be logged
    };
    const SCase cases[] = {
        {"every file", nullptr, 0, nullptr, u"CMissionManager::Init()"},
        {"no attribute table", kAttrPath, -1, u"CMissionManager::Init() LoadMissionAttrData!\n",
         u"CMissionManager::Init() LoadMissionCmd!\n"},
        {"no command file", kCmdPath, -1, u"CMissionManager::Init() LoadMissionCmd!\n",
         u"CMissionManager::Init() LoadMissionScript\n"},
        {"no script file", kMissionScriptPath, -1, u"CMissionManager::Init() LoadMissionScript\n",
         u"CMissionManager::Init() InitTalkMissionNpcList\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All files are written again in each round, so exactly the one named by the case is
        // missing.
        WriteAttr({MissionAttrRow(1, 0x80)});
        WriteMissionScriptFiles();
        if (c.missing) std::filesystem::remove(m_Tree.Path(c.missing));
        CMissionManager* missions = Singletons().Fresh<CMissionManager>();
        KLogCapture log;
        EXPECT_EQ(missions->Init(), c.expected) << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_FALSE(log.Contains(c.notTried)) << log.Dump();
        const SMISSIONATTR* attr = nullptr;
        // A failed later step does not undo earlier ones: mission 1 stays readable when the
        // command or script file is missing. Comparing addresses works because the table stores
        // the constant itself.
        EXPECT_EQ(CMissionManager::GetMissionAttrByID(1, attr), c.missing == kAttrPath ? -1 : 0);
        if (c.missing == kAttrPath) EXPECT_EQ(missions->GetMissionCmd(), nullptr) << "the commands were not read";
        if (!c.missing || c.missing == kMissionScriptPath) EXPECT_NE(missions->GetMissionCmd(), nullptr);
    }
}

}  // namespace

namespace {

// The face the pawns' level asks through answers what the manager holds:
// the missions of its table and the NPCs' quest states; without a manager
// no mission is known and no NPC has a quest state.
TEST_F(MissionAttrTest, TheMissionFaceAnswersFromTheManager) {
    CMissionManager* missions = Load({MissionAttrRow(101)});
    ASSERT_EQ(m_nLoad, 0);
    missions->SetNpcQuestState(4, 2);
    missions->SetNpcQuestStateTmp(4, 3);
    const struct {
        int32_t id;
        bool known;
    } cases[] = {{101, true}, {102, false}, {0, false}, {-1, false}, {65536, false}};
    for (const auto& c : cases) EXPECT_EQ(SMissionHooks::HasMission(c.id), c.known) << c.id;
    EXPECT_EQ(SMissionHooks::NpcQuestState(4), 2);
    EXPECT_EQ(SMissionHooks::NpcQuestStateTmp(4), 3);
    EXPECT_EQ(SMissionHooks::NpcQuestState(5), 0);  // an NPC the manager does not list
    // The write goes through to the manager and also works for an NPC that had no entry before.
    SMissionHooks::SetNpcQuestState(5, 1);
    EXPECT_EQ(missions->GetNpcQuestState(5), 1);
    // The missions pointer is invalid from here on, so the remaining checks ask through the hooks.
    // They must tell a missing manager, kNoQuestState, from an unlisted NPC, 0.
    CMissionManager::DestroyInstance();
    EXPECT_FALSE(SMissionHooks::HasMission(101));
    EXPECT_EQ(SMissionHooks::NpcQuestState(4), SMissionHooks::kNoQuestState);
}

}  // namespace
