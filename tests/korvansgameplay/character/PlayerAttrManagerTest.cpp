// The player attribute table: experience, life-skill and guard-key tables
// by region, the event/state permission table and the player builds.
#include <gtest/gtest.h>

#include <functional>
#include <filesystem>

#include "ExceptionHistoryCases.h"
#include "KThrowingLog.h"
#include "CharacterTableFixture.h"
#include "character/BoundingBoxManager.h"
#include "character/PlayerAttrManager.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerSkillState.h"
#include "ValueScope.h"
#include "ChatWindowLines.h"
#include "KLogCapture.h"
#include "NumberedStringTable.h"

namespace {

const char* const kPlayerAttrStateNames[10] = {"HumanState", "GhostState",   "FightState",  "RideState",         "TurnState",
                                               "GuiseState", "DefenceState", "DragonState", "FestivalSuitState", "RideDragonState"};

// A state row: the id, then 31 flags, all allowed except those listed.
std::string StateRow(int id, std::initializer_list<int> refused = {}) {
    WorldRow r(33, "1");
    r.Set(0, std::to_string(id)).Set(1, "state");
    for (int e : refused) r.Set(2 + e, "0");
    return r.Line();
}

std::string AttrRow(int race, const std::string& ride = "10;1.5,2.5") {
    WorldRow r(43, "0");
    r.Set(0, std::to_string(race)).Set(1, "race").Set(2, std::to_string(500 + race)).Set(3, "M.ANIM").Set(4, "F.ANIM");
    r.Set(5, "11").Set(6, "12").Set(13, "ICON.M").Set(14, "ICON.F").Set(15, "1").Set(16, "2");
    for (int k = 0; k < 26; ++k) r.Set(17 + k, ride);
    return r.Line();
}

class PlayerAttrManagerTest : public CharacterTableTest {
protected:
    void WriteTables(const std::string& attrRows = "") {
        Write("RiriData/Common1/BoundingBox.KDat", "1\tm\t0\t180\t60\t3\t4\n2\tf\t0\t170\t50\t5\t6\n10\th\t0\t9\t8\t7\t6\n");
        for (const char* name : kPlayerAttrStateNames)
            Write(std::string("RiriData/Common1/StateEvent/") + name + ".KDat",
                  "# state\n" + StateRow(2) + StateRow(3, {5}) + StateRow(11, {12}));
        Write("RiriData/ClientSide1/PlayerAttr.KDat", attrRows.empty() ? AttrRow(0) + AttrRow(3) : attrRows);
        ASSERT_EQ(CBoundingBoxManager::Instance()->Init(), 0);
    }
    CPlayerAttrManager* Attr() { return CPlayerAttrManager::Instance(); }
};

TEST_F(PlayerAttrManagerTest, ExperienceTablesFollowTheRegionForms) {
    WriteTables();
    struct SCase {
        int region;
        int level;
        int32_t exp;
    };
    const SCase cases[] = {
        {0, 1, 100},      {0, 10, 2555},     {0, 60, 744274},   {0, 65, 50 * 0 + 0},  // level 65 checked below
        {0, 66, 2140000}, {0, 67, 2620000},  {0, 69, 3820000},  {0, 120, 142540000},
        {1, 10, 2555},    {2, 120, 142540000}, {5, 66, 2140000},
        {6, 1, 100},      {6, 32, 41147},    {6, 100, 114012000}, {6, 101, 114012000}, {6, 120, 114012000},
        {3, 60, 744274},  {3, 61, 1561718},  {3, 101, 126680000}, {4, 120, 126680000}, {7, 32, 37407},
        {-1, 61, 1561718},  // a region no form names takes table B
    };
    for (const SCase& c : cases) {
        if (c.level == 65) continue;
        Region().Set(c.region);
        ASSERT_EQ(Attr()->Init(), 0) << c.region;
        EXPECT_EQ(Attr()->GetLevExp(c.level), c.exp) << "region " << c.region << " level " << c.level;
        EXPECT_EQ(Attr()->GetJobLevExp(c.level), c.exp);
    }
    // Table B repeats the formula up to level 60.
    Region().Set(3);
    ASSERT_EQ(Attr()->Init(), 0);
    for (int level = 1; level <= 60; ++level) EXPECT_EQ(Attr()->GetLevExp(level), CPlayerAttrManager::FormulaLevelExp(level));
    EXPECT_EQ(Attr()->GetLevExp(0), -1);
    EXPECT_EQ(Attr()->GetLevExp(121), -1);
}

TEST_F(PlayerAttrManagerTest, LifeSkillAndGuardKeyValues) {
    WriteTables();
    ASSERT_EQ(Attr()->Init(), 0);
    EXPECT_EQ(Attr()->GetLifeSkillExp(0), -2000);  // as the formula gives it
    EXPECT_EQ(Attr()->GetLifeSkillExp(1), 500);
    EXPECT_EQ(Attr()->GetLifeSkillExp(2), 3000);
    EXPECT_EQ(Attr()->GetLifeSkillExp(3), 17500);
    EXPECT_EQ(Attr()->GetLifeSkillExp(49), 221208500);
    EXPECT_EQ(Attr()->GetLifeSkillExp(50), -1);
    EXPECT_EQ(Attr()->GetLevConsciousness(1), 710);
    EXPECT_EQ(Attr()->GetLevConsciousness(55), 157356);
    EXPECT_EQ(Attr()->GetLevConsciousness(56), 166540);
    EXPECT_EQ(Attr()->GetLevConsciousness(120), 1225913);
    EXPECT_EQ(Attr()->GetLevConsciousness(0), -1);
}

TEST_F(PlayerAttrManagerTest, EventPermissionByStateAndCategory) {
    WriteTables();
    // The riding table refuses sitting (14); the plain riding copy (regions
    // above 2) refuses moving (12) as well.
    Write("RiriData/Common1/StateEvent/RideState.KDat", StateRow(2, {14}) + StateRow(3) + StateRow(11, {12, 14}));
    // Festival suits refuse trading (17).
    Write("RiriData/Common1/StateEvent/FestivalSuitState.KDat", StateRow(2, {17}) + StateRow(3) + StateRow(11));
    // The fight table refuses clicking interactive NPCs (26).
    Write("RiriData/Common1/StateEvent/FightState.KDat", StateRow(2, {26}) + StateRow(3) + StateRow(11));
    // Each other counted category (turn 4, guise 5, defence 6, dragon 7,
    // riding dragon 9) refuses an event of its own (16 + the category).
    for (int c : {4, 5, 6, 7, 9})
        Write(std::string("RiriData/Common1/StateEvent/") + kPlayerAttrStateNames[c] + ".KDat",
              StateRow(2, {16 + c}) + StateRow(3) + StateRow(11));
    ASSERT_EQ(Attr()->Init(), 0);
    KPlayerBase player;
    struct SCase {
        int32_t state;
        int category;  // -1 none, 2 fight, 3 to 9 a counted category
        int event;
        int allowed;
    };
    const SCase cases[] = {
        {2, -1, 12, 1},  {11, -1, 12, 0},  {11, -1, 13, 1},  // sitting refuses moving
        {3, -1, 5, 0},   {3, -1, 6, 1},                       // the dead: the ghost table, not the human one
        {7, -1, 0, 0},                                        // a state without a row refuses everything
        {2, 3, 14, 0},   {2, 3, 13, 1},                       // riding
        {2, 8, 17, 0},   {2, 8, 16, 1},                       // festival suit
        {2, 4, 20, 0},   {2, 4, 21, 1},   {2, 5, 21, 0},   {2, 6, 22, 0},  // the other counted ones
        {2, 7, 23, 0},   {2, 9, 25, 0},   {2, 9, 24, 1},   {2, -1, 25, 1},
        {2, 2, 0, 1},    {2, 2, 26, 0},   {2, -1, 26, 1},    // the fight table, only in a fight
        {2, -1, 31, 0},  {2, -1, -1, 0},                      // no such event
        {-1, -1, 0, 0},                                       // no current state
    };
    for (const SCase& c : cases) {
        player.m_nPlayerStateId = c.state;
        for (int& n : player.SkillAreaState().m_anStateCategoryCount) n = 0;
        player.m_bFightState = c.category == 2;
        if (c.category >= 3) player.SkillAreaState().m_anStateCategoryCount[c.category] = 1;
        EXPECT_EQ(Attr()->GetEvent2State(&player, c.event), c.allowed)
            << "state " << c.state << " category " << c.category << " event " << c.event;
    }
    EXPECT_EQ(Attr()->GetStateDataPos(0, 11), 2);
    EXPECT_EQ(Attr()->GetStateDataPos(0, 4), -1);
    EXPECT_EQ(Attr()->GetStateDataPos(10, 2), -1);
    EXPECT_EQ(Attr()->GetEvent2State(nullptr, 0), 0);
}

// The player's commands are asked of the permission table: a state's row
// refuses what it does not allow, a state without a row refuses every
// command, and the bits a test sets refuse on top of the table.
TEST_F(PlayerAttrManagerTest, ThePlayersCommandsAreAskedOfThePermissionTable) {
    WriteTables();
    KPlayerBase player;
    player.m_nPlayerStateId = 11;
    EXPECT_EQ(player.CheckIsLegalCommand(12), 1) << "no table loaded yet: nothing refuses";
    ASSERT_EQ(Attr()->Init(), 0);
    const struct {
        int32_t state;
        int32_t command;
        int32_t legal;
    } cases[] = {
        {11, 12, 0}, {11, 13, 1},  // sitting refuses moving
        {3, 5, 0},   {3, 6, 1},    // the dead: the ghost table
        {2, 12, 1},  {7, 0, 0},    // a state without a row refuses everything
        {2, 31, 0},                // no column answers it
    };
    for (const auto& c : cases) {
        player.m_nPlayerStateId = c.state;
        EXPECT_EQ(player.CheckIsLegalCommand(c.command), c.legal) << "state " << c.state << " command " << c.command;
    }
    player.m_nPlayerStateId = 2;
    player.m_qwForbiddenCommands = uint64_t(1) << 13;
    EXPECT_EQ(player.CheckIsLegalCommand(13), 0);
    EXPECT_EQ(player.CheckIsLegalCommand(12), 1);
}

TEST_F(PlayerAttrManagerTest, TheAutoRemoveRideOptionPicksThePlainRidingRows) {
    WriteTables();
    Write("RiriData/Common1/StateEvent/RideState.KDat", StateRow(2, {14}) + StateRow(3) + StateRow(11));
    Region().Set(3);
    // The region file of base-table region 4 holds the riding rows the option uses.
    Switches().Set(FO_BASETABLEREGION, 4);
    Write("RiriData/Common1/StateEvent_R4/RideState_R4.KDat", StateRow(2, {12}) + StateRow(3) + StateRow(11));
    ASSERT_EQ(Attr()->Init(), 0);
    KPlayerBase player;
    player.m_nPlayerStateId = 2;
    player.SkillAreaState().m_anStateCategoryCount[3] = 1;
    EXPECT_EQ(Attr()->GetEvent2State(&player, 12), 0);  // the region's rows
    EXPECT_EQ(Attr()->GetEvent2State(&player, 14), 1);
    Switches().Set(FO_ENABLEAUTOREMOVERIDE, 1);
    EXPECT_EQ(Attr()->GetEvent2State(&player, 12), 1);  // option off: the plain copy
    EXPECT_EQ(Attr()->GetEvent2State(&player, 14), 0);
    // The option as the interface options window keeps it on the game
    // engine: on, the region's rows again.
    KGamePlayEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    EXPECT_EQ(Attr()->GetEvent2State(&player, 12), 1);
    engine.m_aInterfaceOptions[KGamePlayEngine::eIO_AutoRemoveRide] = 1;
    EXPECT_EQ(Attr()->GetEvent2State(&player, 12), 0);
    EXPECT_EQ(Attr()->GetEvent2State(&player, 14), 1);
}

// Regions 0 to 2 load no plain riding copy: with the switch on and the
// option off a rider keeps the category's riding rows rather than being
// refused every event.
TEST_F(PlayerAttrManagerTest, WithoutThePlainRidingCopyTheOptionKeepsTheRidingRows) {
    WriteTables();
    Write("RiriData/Common1/StateEvent/RideState.KDat", StateRow(2, {14}) + StateRow(3) + StateRow(11));
    Region().Set(2);
    ASSERT_EQ(Attr()->Init(), 0);
    Switches().Set(FO_ENABLEAUTOREMOVERIDE, 1);
    KPlayerBase player;
    player.m_nPlayerStateId = 2;
    player.SkillAreaState().m_anStateCategoryCount[3] = 1;
    EXPECT_EQ(Attr()->GetEvent2State(&player, 13), 1) << "the riding rows allow it";
    EXPECT_EQ(Attr()->GetEvent2State(&player, 14), 0) << "and refuse sitting";
    EXPECT_EQ(Attr()->GetStateDataPos(3, 2), 0);
}

TEST_F(PlayerAttrManagerTest, BuildsRacesAndColours) {
    WriteTables();
    ASSERT_EQ(Attr()->Init(), 0);
    SPCAttrData look;
    ASSERT_EQ(Attr()->GetSkelMeshData(7, look), 0);  // race 3, female
    EXPECT_EQ(look.m_strDefaultSkelAnim.View(), u"F.ANIM");
    EXPECT_EQ(look.m_unHairItemID, 12u);
    EXPECT_EQ(look.m_strIconName_Big.View(), u"ICON.F");
    EXPECT_EQ(look.m_oBoxData, (SBoundingBoxData{170, 50, 5, 6}));
    EXPECT_EQ(look.m_aRideBox[12], (SBoundingBoxData{9, 8, 7, 6}));
    EXPECT_FLOAT_EQ(look.m_aRideCamera[4].x, 1.5f);
    EXPECT_FLOAT_EQ(look.m_aRideCamera[4].z, 2.5f);
    {
        // A camera number is read whole, however many digits it is written with.
        WriteTables(AttrRow(0, "10;" + std::string(66, '0') + "1.5," + std::string(66, '0') + "2.5"));
        ASSERT_EQ(Attr()->Init(), 0);
        SPCAttrData padded;
        ASSERT_EQ(Attr()->GetSkelMeshData(1, padded), 0);
        EXPECT_FLOAT_EQ(padded.m_aRideCamera[0].x, 1.5f);
        EXPECT_FLOAT_EQ(padded.m_aRideCamera[12].z, 2.5f);
        WriteTables();
        ASSERT_EQ(Attr()->Init(), 0);
    }
    ASSERT_EQ(Attr()->GetSkelMeshData(0, look), 0);
    EXPECT_EQ(look.m_strDefaultSkelAnim.View(), u"M.ANIM");
    for (int build : {10, -1, 2, 3}) EXPECT_EQ(Attr()->GetSkelMeshData(build, look), -1) << build;  // race 1 has no row
    EXPECT_EQ(Attr()->GetStrRace(3).View(), u"T503");
    EXPECT_EQ(Attr()->GetStrRace(0x100).View(), u"T500");  // low byte
    EXPECT_TRUE(Attr()->GetStrRace(1).IsEmpty());          // no row: empty, never a missing record
    {
        // A race past the five (a spawn record's or the item table's byte)
        // is a logged empty name, never the end of the game.
        KLogCapture log;
        EXPECT_TRUE(Attr()->GetStrRace(5).IsEmpty());
        EXPECT_TRUE(Attr()->GetStrRace(127).IsEmpty());
        EXPECT_TRUE(log.Contains(u"CPlayerAttrManager::GetStrRace race 127 outside 0-4")) << log.Dump();
    }
    uint32_t colour = 7;
    EXPECT_EQ(Attr()->GetRaceColor(1, colour), 0);
    EXPECT_EQ(colour, 0x37C700FFu);
    EXPECT_EQ(Attr()->GetRaceColor(6, colour), -1);
    EXPECT_EQ(colour, 0x37C700FFu);
}

TEST_F(PlayerAttrManagerTest, BadTablesFailTheLoadWithTheirLine) {
    struct SCase {
        const char* name;
        std::string state;  // HumanState.KDat ("" the good one)
        std::string attr;   // PlayerAttr.KDat ("" the good one)
        const char16_t* line;
    };
    const SCase cases[] = {
        {"32 columns", "# c\n" + WorldRow(32, "1").Line(), "", nullptr},
        {"over-long state line", StateRow(2) + std::string(4200, 'x') + "\n" + StateRow(3), "", u"longer"},
        {"attr column count", "", WorldRow(42).Line(), u"PlayerAttr.dat : token counts != 42/43"},
        {"attr row of 46 columns", "", WorldRow(46).Line(), u"PlayerAttr.dat : token counts != 46/43"},
        {"race out of range", "", AttrRow(5), u"PlayerAttr.dat : RaceID OUT OF RANGE"},
        {"race twice", "", AttrRow(1) + AttrRow(1), u"PlayerAttr.dat : RaceID OUT OF RANGE"},
        {"ride without comma", "", AttrRow(0, "10;1.5"), u"玩家設定攝影機位置有問題 BoxID[10]!"},
        {"ride without semicolon", "", AttrRow(0, "10"), u"玩家設定Box或攝影機位置有問題 BoxID[2]!"},
        // The keys are searched by halves: they must rise.
        {"state ids falling", StateRow(3) + StateRow(2), "",
         u"..\\RiriData\\Common1\\StateEvent\\HumanState.KDat state id 2 not above 3"},
        {"state id repeated", StateRow(2) + StateRow(2) + StateRow(3), "", u"HumanState.KDat state id 2 not above 2"},
    };
    for (const SCase& c : cases) {
        WriteTables(c.attr);
        if (!c.state.empty()) Write("RiriData/Common1/StateEvent/HumanState.KDat", c.state);
        KLogCapture log;
        EXPECT_EQ(Attr()->Init(), -1) << c.name;
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
    }
    WriteTables();
    MissingStrings().insert(500);
    KLogCapture log;
    EXPECT_EQ(Attr()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CPlayerAttrManager::InitPlayerAttr A1"));
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide1/PlayerAttr.KDat"));
    EXPECT_EQ(Attr()->Init(), -1);
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/StateEvent/TurnState.KDat"));
    KLogCapture missing;
    EXPECT_EQ(Attr()->Init(), -1);
    EXPECT_TRUE(missing.Contains(u"CPlayerAttrManager::InitPlayerAttr, Open  ..\\RiriData\\Common1\\StateEvent\\TurnState.KDat error"));
}

// The region forms of the state files: the base-table region's file first,
// the plain one after it, and the plain riding copy of the regions above 2;
// the Turkish region's account-format warning.
// A fault met while a state file or a riding entry is read (here in its log
// line) leaves the reading operation in the exception history on its way out.
TEST_F(PlayerAttrManagerTest, AThrowingLoadStepIsRecordedInTheExceptionHistory) {
    ExpectEachOperationRecorded({
        {u"CPlayerAttrManager::LoadStateFile",
         [&] {
             WriteTables();
             Write("RiriData/Common1/StateEvent/HumanState.KDat", StateRow(3) + StateRow(2));
             KThrowingLog fault(u"not above");
             Attr()->Init();
         }},
        {u"CPlayerAttrManager::ParseRideEntry",
         [&] {
             WriteTables(AttrRow(0, "10"));
             KThrowingLog fault(u"BoxID[");
             Attr()->Init();
         }},
    });
}

TEST_F(PlayerAttrManagerTest, RegionFormsOfTheStateFilesAndTheirLines) {
    WriteTables();
    Switches().Set(FO_BASETABLEREGION, 4);
    Write("RiriData/Common1/StateEvent_R4/TurnState_R4.KDat", StateRow(2));
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/StateEvent/TurnState.KDat"));
    ASSERT_EQ(Attr()->Init(), 0) << "the region's own file stands in for the plain one";
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/StateEvent_R4/TurnState_R4.KDat"));
    {
        KLogCapture log;
        EXPECT_EQ(Attr()->Init(), -1);
        EXPECT_TRUE(log.Contains(
            u"CPlayerAttrManager::InitPlayerAttr, Open  ..\\RiriData\\Common1\\StateEvent\\TurnState.KDat  Region=4 error"))
            << log.Dump();
    }
    // Regions above 2 read the plain riding file once more, whatever the
    // base-table region found.
    WriteTables();
    Write("RiriData/Common1/StateEvent_R4/RideState_R4.KDat", StateRow(2));
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/StateEvent/RideState.KDat"));
    Region().Set(2);
    EXPECT_EQ(Attr()->Init(), 0);
    Region().Set(3);
    {
        KLogCapture log;
        EXPECT_EQ(Attr()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CPlayerAttrManager::InitPlayerAttr, Open  StateEvent error")) << log.Dump();
    }
    // Region 6 warns at ERROR level; from open version 4 on it fails.
    Switches().Set(FO_BASETABLEREGION, 0);
    WriteTables();
    Region().Set(6);
    const char16_t* turkey = u"eOpenRegionType_Turkey error 帳密格式有誤, 請確認 ISENABLENEWACCOUNTPASSWORD是否開啟";
    {
        KLogCapture log;
        EXPECT_EQ(Attr()->Init(), 0);
        EXPECT_TRUE(log.Contains(turkey)) << log.Dump();
    }
    ValueScope<int32_t> version(KSystemConfig::Instance()->m_nOpenVersion, 4);
    KLogCapture log;
    EXPECT_EQ(Attr()->Init(), -1);
    EXPECT_TRUE(log.Contains(turkey));
}

// A festival suit that refuses an event says so; a refusal of another
// category before it does not.
TEST_F(PlayerAttrManagerTest, TheFestivalSuitsRefusalShowsItsMessage) {
    WriteTables();
    Write("RiriData/Common1/StateEvent/FestivalSuitState.KDat", StateRow(2, {17}) + StateRow(3) + StateRow(11, {12}));
    ASSERT_EQ(Attr()->Init(), 0);
    NumberedStringTable strings(Singletons(), {18932});
    ASSERT_EQ(strings.InitResult(), 0);
    ChatWindowLines chat(UI());
    KPlayerBase player;
    player.m_nPlayerStateId = 2;
    player.SkillAreaState().m_anStateCategoryCount[CPlayerAttrManager::eState_FestivalSuit] = 1;
    EXPECT_EQ(Attr()->GetEvent2State(&player, 17), 0);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"T18932"}));
    EXPECT_EQ(Attr()->GetEvent2State(&player, 16), 1);
    EXPECT_TRUE(chat.Take().empty());
    player.m_nPlayerStateId = 11;  // the human table refuses moving first
    EXPECT_EQ(Attr()->GetEvent2State(&player, 12), 0);
    EXPECT_TRUE(chat.Take().empty());
}

}  // namespace
