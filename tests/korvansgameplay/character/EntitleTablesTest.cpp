// The title tables: rows, enable switches, colours, the other-title
// managers and the boss titles' linking, progress and tier choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "EntitleTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheBoss.h"
#include "character/EntitleManager_TheOther.h"
#include "character/EntitleMessages.h"
#include "base/SysFunctionManager.h"
#include "base/MiniGameHooks.h"
#include "files/KSystemConfig.h"
#include "ValueScope.h"
#include "pawn/KPlayerBase.h"

namespace {

class EntitleTablesTest : public EntitleTableTest {
protected:
    CEntitleManager* Titles() { return CEntitleManager::Instance(); }
};

TEST_F(EntitleTablesTest, EnableColumnsByLanguageAndRegion) {
    struct SCase {
        int language, region, column;
    };
    const SCase cases[] = {{3, 0, 18}, {4, 0, 19}, {5, 0, 20}, {3, 2, 24}, {5, 2, 26}, {6, 2, 26}, {5, 8, 44},
                           {1, 2, -1}, {2, 0, -1}, {0, 5, -1}, {3, 9, -1}, {5, 12, -1}, {4, -1, -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(EntitleRows::EnableColumn(c.language, c.region), c.column) << c.language << "/" << c.region;

    // Row on only in column 26 (language 5 or 6, region 2).
    TitleRow row(3, 4, 0, 0, "1");
    for (int col = 18; col < 45; ++col) row.Set(col, col == 26 ? "1" : "0");
    WriteTitleFiles(1, row.Line());
    Switches().Set(FO_ENABLENEWENTITLE, 1);
    struct SLoad {
        int language, region, enabled;
    };
    for (const SLoad& l : {SLoad{6, 2, 1}, SLoad{5, 2, 1}, SLoad{3, 2, 0}, SLoad{1, 2, 1}, SLoad{5, 1, 0}, SLoad{5, 9, 1}}) {
        ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, l.language);
        Region().Set(l.region);
        ASSERT_EQ(Titles()->Init(), 0);
        SEntitleData* record = Titles()->GetEntitleInfoByFlagID(3, 4);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->bEnabled, l.enabled) << l.language << "/" << l.region;
    }
}

TEST_F(EntitleTablesTest, RowsColoursAndStates) {
    const std::string rows = TitleRow(3, 1, 0, 0, "").Line()                                   // no members: dropped
                             + TitleRow(3, 2, 0, 0, "1").Set(15, "255,255,255").Set(14, "0,0").Line()
                             + TitleRow(4, 3, 0, 0, "1").Set(15, "10,20,30").Set(14, "7,0,9").Adjective().Line()
                             // integer columns take leading blanks and a "+" sign
                             + TitleRow(3, 4, 0, 0, "1").Set(0, " +4").Set(2, "+6").Set(4, " +2").Set(15, "+40,0,1").Line();
    WriteTitleFiles(1, rows);
    ASSERT_EQ(Titles()->Init(), 0);
    EXPECT_EQ(Titles()->GetEntitleTypeData(3), nullptr);  // the new titles are off
    Switches().Set(FO_ENABLENEWENTITLE, 1);
    ASSERT_NE(Titles()->GetEntitleTypeData(3), nullptr);
    EXPECT_EQ(Titles()->GetEntitleTypeData(3)->Count(), 1);
    const SEntitleData* white = Titles()->GetEntitleInfoByFlagID(3, 2);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(std::vector<int>(white->abyColour, white->abyColour + 4), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(white->vecAddValueState.Count(), 0);
    EXPECT_EQ(white->strTitle.View(), u"T1302");
    EXPECT_EQ(white->nListTextID, 1302);
    const SEntitleData* adjective = Titles()->GetEntitleInfoByFlagID(4, 3);
    ASSERT_NE(adjective, nullptr);
    EXPECT_EQ(adjective->bAdjective, 1);
    EXPECT_EQ(adjective->vecAddValueState.Count(), 2);
    EXPECT_EQ(adjective->abyColour[1], 10);
    const SEntitleData* signed_ = Titles()->GetEntitleInfoByFlagID(4, 6);
    ASSERT_NE(signed_, nullptr);
    EXPECT_EQ(signed_->wExtra, 2);
    EXPECT_EQ(signed_->abyColour[1], 40);
    SEntitleData parsed;
    CEntitleManger_TheOther other;
    EXPECT_EQ(other.ParseAddValueToken(u"+7,0,9", parsed), 0);
    EXPECT_EQ(parsed.vecAddValueState.Count(), 2);
    EXPECT_EQ(Titles()->GetEntitleInfoByFlagID(3, -1), nullptr);
    EXPECT_EQ(Titles()->GetEntitleInfoByFlagID(17, 0), nullptr);
    EXPECT_EQ(CEntitleManager::GetEntitleFileIndex(14), 6);
    EXPECT_EQ(CEntitleManager::GetEntitleFileIndex(17), 9);
    EXPECT_EQ(Titles()->GetTheOtherManager(0), nullptr);
    EXPECT_EQ(Titles()->GetTheOtherManager(9), nullptr);

    struct SBad {
        const char* name;
        std::string row;
        const char16_t* line;
        int file = 1;  // the title file the row is written to (0: the boss titles)
    };
    const SBad bad[] = {
        {"colour above 255", TitleRow(3, 1, 0, 0, "1").Set(15, "256,0,0").Line(), u"CEntitleManger_TheBoss::Init() OVER COLOR RANGE"},
        {"negative colour", TitleRow(3, 1, 0, 0, "1").Set(15, "-1,0,0").Line(), u"CEntitleManger_TheBoss::Init() OVER COLOR RANGE"},
        {"two colours", TitleRow(3, 1, 0, 0, "1").Set(15, "1,2").Line(), u"CEntitleManger_TheBoss::Init() COLOR SETUP ERROR"},
        {"44 columns", TitleRow(3, 1, 0, 0, "1").row.Cut(44).Line(), u"Column=44, Correct Column=45"},
        {"type 18", TitleRow(18, 1, 0, 0, "1").Line(), u"主類型[18] >= 程式設定最大類型[18]"},
        {"unknown state", TitleRow(3, 1, 0, 0, "1").Set(14, "77").Line(), u"CEntitleManger_TheOther::ParseAddValueToken Unknow State ID[77]"},
        {"title text missing", TitleRow(3, 9, 0, 0, "1").Line(), u"CEntitleManger_TheOther::Init A1"},
        {"over-long line", TitleRow(3, 1, 0, 0, "1").Line() + OverLongLine(), u"longer than"},
        {"description text missing", TitleRow(3, 1, 6, 0, "1").Line(), u"CEntitleManger_TheOther::Init A2 Find String[5360] Error"},
        {"state refused", TitleRow(3, 1, 0, 0, "1").Set(14, "77").Line(), u"CEntitleManger_TheOther::Init A3"},
        {"boss 44 columns", TitleRow(0, 0, 1, 1, "501").row.Cut(44).Line(), u"CEntitleTheBossManager::Init() Column=44, Correct Column=45", 0},
        {"boss name missing", TitleRow(0, 9, 1, 1, "501").Line(), u"CEntitleTheBossManager::Init A1", 0},
        {"boss title text missing", TitleRow(0, 0, 6, 1, "501").Line(), u"CEntitleTheBossManager::Init A2", 0},
        {"boss unknown state", TitleRow(0, 0, 1, 1, "501").Set(14, "77").Line(), u"CEntitleManger_TheBoss::ParseAddValueToken Unknow State ID[77]", 0},
        {"boss state refused", TitleRow(0, 0, 1, 1, "501").Set(14, "77").Line(), u"CEntitleManger_TheExplore::Init A3", 0},
        {"boss type 18", TitleRow(18, 0, 1, 1, "501").Line(), u"BOSS稱號找到未設定的Entitle 主類型[18] >= 程式設定最大類型[18]", 0},
    };
    MissingIds().insert(77);
    MissingStrings().insert(1309);
    MissingStrings().insert(5360);
    MissingStrings().insert(1009);
    MissingStrings().insert(5061);
    for (const SBad& b : bad) {
        WriteTitleFiles(b.file, b.row);
        KLogCapture log;
        EXPECT_EQ(Titles()->Init(), 1) << b.name;
        EXPECT_TRUE(log.Contains(b.line)) << b.name << log.Dump();
    }
    WriteTitleFiles(1, TitleRow(3, 1, 0, 0, "1").Set(14, "1,2,3,4,5,6,7,8,9,10,11").Line());
    KLogCapture log;
    EXPECT_ANY_THROW(Titles()->Init());
    EXPECT_TRUE(log.Contains(u"CEntitleManger_TheBoss::ParseAddValueToken Add Value Error nTokens[11]!!"));
}

// More than ten add-value states stop the program with the table's own
// fatal line, and the exception history names the parse of the manager
// whose table it is.
TEST_F(EntitleTablesTest, TooManyAddValueStatesAreFatalUnderTheirOwnTablesName) {
    const std::string states = "1,2,3,4,5,6,7,8,9,10,11";
    struct SCase {
        int file;
        std::string row;
        const char16_t* line;
        const char16_t* operation;
        const char16_t* load;
    };
    const SCase cases[] = {
        {0, TitleRow(0, 0, 1, 1, "501").Set(14, states).Line(),
         u"(src\\EntitleManager_TheBoss:372) CEntitleManger_TheBoss::ParseAddValueToken Add Value Error!!",
         u"CEntitleManger_TheBoss::ParseAddValueToken", u"CEntitleTheBossManager::Init"},
        {1, TitleRow(3, 1, 0, 0, "1").Set(14, states).Line(),
         u"(src\\EntitleManager_TheOther:600) CEntitleManger_TheBoss::ParseAddValueToken Add Value Error nTokens[11]!!",
         u"CEntitleManger_TheOther::ParseAddValueToken", u"CEntitleManger_TheOther::InitByFileNameIndex"},
    };
    for (const SCase& c : cases) {
        WriteTitleFiles(c.file, c.row);
        KLogCapture log;
        const std::u16string history =
            ExpectOperationRecorded({c.operation, [&] { Titles()->Init(); }, {std::u16string(c.load)}});
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        if (c.file == 0)
            EXPECT_EQ(history.find(u"CEntitleManger_TheOther::ParseAddValueToken"), std::u16string::npos)
                << "the boss table's parse is the boss manager's";
    }
}

// The base-table region picks each title file's region form first, then the
// plain file; a file that opens in neither form fails the load with the
// table's own line (the boss table names the region only when it has one).
TEST_F(EntitleTablesTest, TitleFilesOpenTheirRegionFormFirstAndNameTheFileThatFailed) {
    Switches().Set(FO_ENABLENEWENTITLE, 1);
    Switches().Set(FO_BASETABLEREGION, 3);
    WriteTitleFiles();
    ASSERT_EQ(Titles()->Init(), 0);
    EXPECT_EQ(Titles()->GetEntitleTypeData(3)->Count(), 1);  // the plain file
    Write("RiriData/Common1/Entitle_R3/Entitle_TheBase_R3.KDat",
          TitleRow(3, 0, 0, 0, "1").Line() + TitleRow(3, 1, 0, 0, "1").Line());
    ASSERT_EQ(Titles()->Init(), 0);
    EXPECT_EQ(Titles()->GetEntitleTypeData(3)->Count(), 2);  // the region form
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/Entitle_R3/Entitle_TheBase_R3.KDat"));

    struct SCase {
        const char* name;
        int32_t region;
        const char* file;
        const char16_t* line;  // null: no open line
    };
    const SCase cases[] = {
        {"boss, region 3", 3, "TheBoss", u"CEntitleManger_TheBoss::Init() Open Entitle_TheBoss.KDat  Region=3 error"},
        {"boss, region 0", 0, "TheBoss", u"CEntitleManger_TheBoss::Init() Open Entitle_TheBoss.KDat error"},
        {"other, region 3", 3, "TheBase",
         u"CEntitleManger_TheOther::InitByFileNameIndex() Open ..\\RiriData\\Common1\\Entitle\\Entitle_TheBase.KDat  Region=3  error"},
        {"other, region 0", 0, "TheBase", nullptr},
    };
    for (const SCase& c : cases) {
        WriteTitleFiles();
        Switches().Set(FO_BASETABLEREGION, c.region);
        std::filesystem::remove(m_Tree.Path(std::string("RiriData/Common1/Entitle/Entitle_") + c.file + ".KDat"));
        KLogCapture log;
        EXPECT_EQ(Titles()->Init(), 1) << c.name;
        if (c.line)
            EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
        else
            EXPECT_FALSE(log.Contains(u"InitByFileNameIndex() Open")) << c.name << log.Dump();
    }
    Switches().Set(FO_BASETABLEREGION, 0);
}

// Boss group 1 (NPC 501) with tiers at 1, 10 and 100 kills; boss group 2
// (NPC 502); instance 7 holds both groups (tier at 10 kills each); area 3
// holds instance 7 (tier at 50); area 4 holds an instance without bosses.
std::string BossTitleRows() {
    return TitleRow(0, 0, 1, 1, "501", 1).Line() + TitleRow(0, 1, 1, 2, "501", 10).Line() +
           TitleRow(0, 2, 1, 3, "501", 100).Line() + TitleRow(0, 3, 2, 1, "502", 1).Line() +
           TitleRow(1, 0, 7, 1, "1,2", 10).Line() + TitleRow(1, 1, 8, 1, "9", 1).Line() + TitleRow(1, 2, 8, 2, "9", 5).Line() +
           TitleRow(2, 0, 3, 1, "7", 50).Line() + TitleRow(2, 1, 4, 1, "8", 1).Line() + TitleRow(2, 2, 4, 2, "8", 2).Line();
}

TEST_F(EntitleTablesTest, BossesLinkToInstancesAndAreas) {
    Switches().Set(FO_ENABLEENTITLE, 1);
    WriteTitleFiles(0, BossTitleRows());
    ASSERT_EQ(Titles()->Init(), 0);
    CEntitleManger_TheBoss* boss = Titles()->GetTheBossManager();
    KVector<uint16_t> groups;
    ASSERT_EQ(boss->GetDefeatMobFromInstance(7, groups), 1);
    EXPECT_EQ(std::vector<uint16_t>(groups.begin(), groups.end()), (std::vector<uint16_t>{1, 2}));
    ASSERT_EQ(boss->GetDefeatMobFromArea(3, groups), 1);
    EXPECT_EQ(std::vector<uint16_t>(groups.begin(), groups.end()), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(boss->GetDefeatMobFromArea(65535, groups), 0);
    KVector<SEntitleData*>& bosses = *boss->GetEntitleTypeData(0);
    EXPECT_EQ(bosses[0]->wAreaID, 3);
    EXPECT_EQ(bosses[0]->wInstanceID, 7);
    EXPECT_EQ(bosses[1]->wInstanceID, 0);  // only a group's first enabled record is linked
    // Instance 8 and area 4 hold no enabled boss: their first record is off, the others keep their flag.
    KVector<SEntitleData*>& instances = *boss->GetEntitleTypeData(1);
    EXPECT_EQ(instances[1]->bEnabled, 0);
    EXPECT_EQ(instances[2]->bEnabled, 1);
    KVector<SEntitleData*>& areas = *boss->GetEntitleTypeData(2);
    EXPECT_EQ(areas[1]->bEnabled, 0);
    EXPECT_EQ(areas[2]->bEnabled, 1);
    EXPECT_EQ(boss->GetBossIDByGroup(2), 502);
    EXPECT_EQ(boss->GetBossIDByGroup(5), 0);
    EXPECT_EQ(boss->CheckIsNeedHideAreaGroup(3), 0);
    KVector<SEntitleData*>* tiers = boss->GetEntitleTheBossData(0, 1);
    EXPECT_EQ(tiers->Count(), 3);
    delete tiers;
}

TEST_F(EntitleTablesTest, KillsChooseTheTierTheyReach) {
    Switches().Set(FO_ENABLEENTITLE, 1);
    WriteTitleFiles(0, BossTitleRows());
    ASSERT_EQ(Titles()->Init(), 0);
    CEntitleManger_TheBoss* boss = Titles()->GetTheBossManager();
    KPlayerBase player;
    MainPlayerScope main;
    main.Set(&player);
    struct SCase {
        uint16_t npc, count;
        std::vector<SSentGameMessage> sent;
    };
    auto choice = [](uint16_t type, uint16_t group, uint16_t level) {
        CMessageWriter w;
        SEntitleBossSetRecord{0, group, level, type, 1}.Write(w);
        w.WriteZeros(3);
        return SSentGameMessage{eDestServerType_Game, eMainFuncType_Entitle, 0,
                                std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + w.Length())};
    };
    const SCase cases[] = {
        {501, 1, {choice(0, 1, 1)}},    // the boss's first tier
        {501, 9, {}},                   // between tiers
        {501, 10, {choice(0, 1, 2)}},   // the tenth kill: the 10-kill tier; the instance has none yet (502 at 0)
        {501, 10, {}},                  // not raised: nothing
        {501, 11, {}},
        {502, 9, {}},
        {502, 10, {choice(1, 7, 1)}},   // completes the instance tier: the instance title
        {502, 200, {}},                 // instance progress 11: nothing
    };
    for (const SCase& c : cases) {
        Sent().Clear();
        boss->SetBossKilledNum(c.npc, c.count);
        EXPECT_EQ(Sent().Sent(), c.sent) << c.npc << " " << c.count;
    }
    EXPECT_EQ(player.GetDefeatCount(501), 11);
    EXPECT_EQ(boss->GetEntitleSuccessNum(0, 1), 11);
    EXPECT_EQ(boss->GetEntitleSuccessNum(1, 7), 11);
    EXPECT_EQ(boss->GetEntitleSuccessNum(2, 3), 11);
    EXPECT_EQ(boss->GetEntitleSuccessNum(1, 8), 0);
    EXPECT_EQ(boss->GetEntitleSuccessNum(3, 7), 0);
    // Earned: boss 1 tiers 1 and 10, boss 2 tier 1, instance 7; area 3 (50) not yet.
    EXPECT_EQ(boss->GetEntitleNum(), 4);
    Sent().Clear();
    boss->SetBossKilledNum(501, 50);
    boss->SetBossKilledNum(502, 50);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{choice(2, 3, 1)}));  // the area tier comes first
    EXPECT_EQ(boss->GetEntitleNum(), 5);
}

// Earned tiers: an instance tier counts only while enabled, an area's tiers
// all count (enabled or not) once the area's last tier is enabled and every
// boss of the area reached the count.
TEST_F(EntitleTablesTest, EarnedTiersCountEnabledInstanceTiersAndEveryAreaTier) {
    Switches().Set(FO_ENABLEENTITLE, 1);
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 3);  // column 18 switches rows
    Region().Set(0);
    auto off = [](TitleRow row) { return row.Set(18, "0").Line(); };
    WriteTitleFiles(0, TitleRow(0, 0, 1, 1, "501", 1).Line() +                          // boss group 1
                           off(TitleRow(1, 0, 9, 1, "1", 1)) + TitleRow(1, 1, 9, 2, "1", 1).Line() +  // instance 9
                           off(TitleRow(2, 0, 5, 1, "9", 1)) + TitleRow(2, 1, 5, 2, "9", 1).Line());  // area 5
    ASSERT_EQ(Titles()->Init(), 0);
    CEntitleManger_TheBoss* boss = Titles()->GetTheBossManager();
    KPlayerBase player;
    MainPlayerScope main;
    main.Set(&player);
    EXPECT_EQ(boss->GetEntitleNum(), 0);
    ASSERT_EQ(player.S2cUpdateDefeatData(501, 1), 1);
    // The boss tier, the enabled instance tier, both area tiers.
    EXPECT_EQ(boss->GetEntitleNum(), 4);
}

// The monster book's title page follows a raised kill count (its Update)
// and the main player's shown boss title (its check boxes); an unraised
// count, another player's title and a book without its title tab leave it.
TEST_F(EntitleTablesTest, TheMonsterBookFollowsKillCountsAndTheOwnShownBossTitle) {
    Switches().Set(FO_ENABLEENTITLE, 1);
    WriteTitleFiles(0, BossTitleRows());
    ASSERT_EQ(Titles()->Init(), 0);
    CEntitleManger_TheBoss* boss = Titles()->GetTheBossManager();
    KPlayerBase player, other;
    MainPlayerScope main;
    main.Set(&player);
    static int s_nPageUpdates;
    static std::vector<std::pair<int32_t, int32_t>> s_vecChecks;
    s_nPageUpdates = 0;
    s_vecChecks.clear();
    ValueScope<void (*)()> page(SMiniGameHooks::s_pfnRefreshBossTitlePage, [] { ++s_nPageUpdates; });
    ValueScope<void (*)(int32_t, int32_t)> check(SMiniGameHooks::s_pfnRefreshBossTitleCheck,
                                                 [](int32_t type, int32_t group) { s_vecChecks.emplace_back(type, group); });
    boss->SetBossKilledNum(501, 3);
    EXPECT_EQ(s_nPageUpdates, 1);
    boss->SetBossKilledNum(501, 3);  // not raised
    EXPECT_EQ(s_nPageUpdates, 1);
    boss->ProcRecvEntitleCommand_Setting(SEntitleBossSetRecord{0, 1, 2, 0, 0}, &player);
    EXPECT_EQ(s_vecChecks, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    boss->ProcRecvEntitleCommand_Setting(SEntitleBossSetRecord{0, 1, 2, 0, 0}, &other);
    EXPECT_EQ(s_vecChecks.size(), 1u);
    Switches().Set(FO_ENABLEDELMCBENTITLETAB, 1);
    boss->SetBossKilledNum(501, 4);
    boss->ProcRecvEntitleCommand_Setting(SEntitleBossSetRecord{0, 1, 2, 0, 0}, &player);
    EXPECT_EQ(s_nPageUpdates, 1);
    EXPECT_EQ(s_vecChecks.size(), 1u);
}

TEST_F(EntitleTablesTest, BossOrderErrorsAreFatalAndBossTitlesOffAnswerEmpty) {
    WriteTitleFiles(0, TitleRow(0, 0, 1, 2, "501").Line() + TitleRow(0, 1, 1, 1, "501").Line());
    KLogCapture log;
    EXPECT_ANY_THROW(Titles()->Init());
    EXPECT_TRUE(log.Contains(u"Fatal Error!!"));
    WriteTitleFiles(0, TitleRow(0, 0, 2, 1, "501").Line() + TitleRow(0, 1, 1, 1, "501").Line());
    EXPECT_ANY_THROW(Titles()->Init());
    EXPECT_TRUE(log.Contains(u"CEntitleTheBossManager::Init() ERROR2"));
    WriteTitleFiles(0, TitleRow(1, 0, 2, 1, "501").Line() + TitleRow(0, 1, 1, 1, "501").Line());
    EXPECT_ANY_THROW(Titles()->Init());
    EXPECT_TRUE(log.Contains(u"CEntitleTheBossManager::Init() ERROR1"));
    WriteTitleFiles(0, TitleRow(0, 0, 1, 1, "65535").Line());
    EXPECT_ANY_THROW(Titles()->Init());
    EXPECT_TRUE(log.Contains(u"CEntitleTheBossManager::Init() Npc ID Error!!"));

    WriteTitleFiles(0, BossTitleRows());
    ASSERT_EQ(Titles()->Init(), 0);  // loaded, but off
    CEntitleManger_TheBoss* boss = Titles()->GetTheBossManager();
    EXPECT_EQ(boss->GetEntitleTypeData(0), nullptr);
    EXPECT_EQ(boss->CheckIsNeedHideAreaGroup(3), 1);
    EXPECT_EQ(boss->GetEntitleSuccessNum(0, 1), 0);
    EXPECT_EQ(boss->GetBossIDByGroup(2), 0);  // group 2's boss is 502 while on
    EXPECT_EQ(boss->C2GSSettingEntitle(0, 1, 1, 0), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    KVector<uint16_t> groups;
    EXPECT_EQ(boss->GetDefeatMobFromInstance(7, groups), 1);
    EXPECT_TRUE(groups.IsEmpty());  // nothing linked while off
}

// Every title type to its file: 0 the boss titles, 1 to 8 the other
// files, 9 none.
TEST(EntitleFileIndexTest, EachTypeLivesInItsFile) {
    const int32_t files[] = {0, 0, 0, 1, 1, 1, 5, 5, 5, 4, 3, 2, 7, 6, 6, 7, 8};
    for (int32_t type = 0; type < int32_t(std::size(files)); ++type)
        EXPECT_EQ(CEntitleManager::GetEntitleFileIndex(type), files[type]) << "type " << type;
    for (int32_t type : {-1, 17, 18, 255, 65535}) EXPECT_EQ(CEntitleManager::GetEntitleFileIndex(type), 9) << type;
}

}  // namespace
