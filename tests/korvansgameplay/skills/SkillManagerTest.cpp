// The skill table: columns, list columns, packs, translation in step,
// extension rows, order rules, the husband-and-wife list and the skill tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "KLogCapture.h"
#include "SkillTableFixture.h"
#include "character/CareerManager.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"

namespace {

// A full-width row of 72 columns, all "0" except where a valid row needs something else. The list
// columns 10, 15, 39, 55 and 64 start empty and the effect packs 58 to 61 start as "NONE", so what
// a test finds in those lists comes from its own Set calls.
SkillRow SkillRowOf(int id, int level) {
    SkillRow r(72, "0");
    r.Set(0, std::to_string(id)).Set(2, "UI.SKILL").Set(3, std::to_string(level)).Set(10, "").Set(15, "");
    r.Set(39, "").Set(55, "").Set(64, "");
    for (int c = 58; c <= 61; ++c) r.Set(c, "NONE");
    return r;
}

// One translation line of four columns: id, level, name, memo. The name depends on the id alone,
// so SkillTrans(100, 2) gives "100, 2, Name100, Memo" with tabs between. The loader compares id
// and level with the skill row on the same step.
std::string SkillTrans(int id, int level) {
    return std::to_string(id) + "\t" + std::to_string(level) + "\tName" + std::to_string(id) + "\tMemo\n";
}

// A talent row of 77 columns that differs from its neighbours in id (column 0) and careers (column
// 4). Columns 5 to 49 are zeroed and the rest stay "1".
SkillRow TalentRowFor(int id, const std::string& careers) {
    SkillRow r(77, "1");
    r.Set(0, std::to_string(id)).Set(4, careers);
    for (int c = 5; c <= 49; ++c) r.Set(c, "0");
    return r;
}

// Sets up what the skill table's Init leans on: a career chain, a loaded talent table and a skill
// tree file. Tests then write their own skill rows and call Init, which rereads the files on each
// call, so one test can run many cases on the same manager.
class SkillManagerTest : public SkillTableTest {
protected:
    SkillManagerTest() {
        CCareerManager* careers = CCareerManager::Instance();
        // The vector is filled with nulls first so that indexes 1 to 3 exist when the careers are
        // stored by id. Slot 0 stays null, which leaves career 1 without a parent record.
        for (int id = 0; id <= 3; ++id) careers->m_vecCareer.PushBack(nullptr);
        for (int id : {1, 2, 3}) {
            auto* c = new SCAREERATTR;
            c->wCareerID = uint16_t(id);
            // Each career's parent is the one before it, so career 3 inherits from 2 and 2 from 1.
            // The tree tests count on this chain when they place talents of careers 1 and 2 in
            // career 3's tree.
            c->wParentCareerID = uint16_t(id - 1);
            careers->m_vecCareer[id] = c;
        }
        careers->LinkCareerTree();
        // Talents 16 and 32 of career 1, 48 of career 2, 64 of career 3.
        std::string trans;
        std::vector<SkillRow> rows = {TalentRowFor(16, "1"), TalentRowFor(32, "1"), TalentRowFor(48, "2"),
                                      TalentRowFor(64, "3")};
        // The translation lines are built from the same rows in the same order, since the two
        // files are meant to run in step.
        for (const SkillRow& r : rows) trans += r.cols[0] + "\tn\tm\n";
        Write("RiriData/Common1/Talent.KDat", SkillLines(rows));
        WriteTrans("Talent", trans);
        EXPECT_EQ(CTalentManager::Instance()->Init(), 0);
        // Init loads the skill tree too and fails when it finds no tree file. An empty file lets
        // tests that do not care about trees get a 0 from Init.
        Write("RiriData/ClientSide1/SkillTree.dat", "");
    }
    // Writes the skill table and its translation as a pair. An empty trans means "make one
    // matching line per row", so a test that wants a mismatch has to pass its own text.
    void WriteSkills(const std::vector<SkillRow>& rows, std::string trans = "") {
        if (trans.empty())
            for (const SkillRow& r : rows) trans += SkillTrans(std::stoi(r.cols[0]), std::stoi(r.cols[3]));
        // Both files open with one comment line. A comment in one file uses up a line of the
        // other, so a comment on one side alone would cost the first skill row or its translation.
        Write("RiriData/Common2/Skill.KDat", "# skills\n" + SkillLines(rows));
        WriteTrans("Skill", "# names\n" + trans);
    }
    CSkillManager* Skills() { return CSkillManager::Instance(); }
};

TEST_F(SkillManagerTest, ColumnsListsAndPacksReadIntoTheRecord) {
    SkillRow row = SkillRowOf(100, 1);
    // Column 15 holds two lists split by a semicolon: "1,0,2" gives two A states once the zero is
    // dropped, and "3" gives one B state. In column 24 the first two numbers become the two radii,
    // 3 and 7.
    row.Set(4, "257").Set(5, "10").Set(10, "3,5,7").Set(15, "1,0,2;3").Set(23, "5").Set(24, "3,7,9");
    row.Set(39, "4,0,6").Set(50, "1.5").Set(51, "2").Set(54, "4").Set(55, "0.1,12").Set(58, "FX.A,128");
    row.Set(59, "FX.B,128").Set(60, "FX.C,128;FX.D,129").Set(64, "0,65541").Set(66, "1").Set(69, "false");
    // Skill 101 level 1 also serves the lookup of level 17 below. The key is id * 16 + level, so
    // 100 at level 17 would come to 1617, which is exactly the key of 101 at level 1. The lookup
    // has to refuse the level or it would return the wrong skill.
    WriteSkills({row, SkillRowOf(101, 1).Set(23, "4").Set(54, "1"), SkillRowOf(101, 2).Set(24, "12")});
    KLogCapture log;
    ASSERT_EQ(Skills()->Init(), 0) << log.Dump();
    SSkillAttr* s = Skills()->GetSkillData(100, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->strName.View(), u"Name100");
    EXPECT_EQ(s->strIconName.View(), u"UI.SKILL");
    EXPECT_EQ(s->wCostFlag, 257);
    ASSERT_EQ(s->vecEquipClass.Count(), 3);
    EXPECT_EQ(s->vecEquipClass[2], 7);
    ASSERT_EQ(s->vecNeedStateA.Count(), 2);  // zero values dropped
    EXPECT_EQ(s->vecNeedStateB.Count(), 1);
    EXPECT_EQ(s->byRange1, 3);
    EXPECT_EQ(s->byRange2, 7);
    EXPECT_EQ(s->vecGiveState.Count(), 2);
    EXPECT_FLOAT_EQ(s->fCoolDown, 1.5f);
    EXPECT_TRUE(s->bShowProcessBar);
    ASSERT_EQ(s->vecHitTime.Count(), 2);
    EXPECT_FLOAT_EQ(s->vecHitTime[1], 12.0f);
    EXPECT_EQ(s->oSkHitEffect.Count(), 2);
    EXPECT_EQ(s->oSkLaunchEffect.bScaleWithOwner, 0);  // launch kind 4
    EXPECT_EQ(s->oSkHitEffect.bScaleWithOwner, 1);
    // 65541 is 65536 + 5, so its low 16 bits are 5. It sits at index 1, which shows that the
    // leading zero of column 64 is kept here, unlike the zeros in the state lists.
    EXPECT_EQ(s->vecParam[1] & 0xFFFF, 5);
    EXPECT_FALSE(s->bCol69);
    SSkillAttr* ground = Skills()->GetSkillData(101, 1);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->oSkHitEffect.bScaleWithOwner, 0);  // target type 4
    EXPECT_EQ(Skills()->GetSkillData(101, 2)->byRange1, 12);
    EXPECT_EQ(Skills()->GetSkillData(101, 3), nullptr);
    // Levels above 15 do not fit the key.
    EXPECT_EQ(Skills()->GetSkillData(100, 17), nullptr);
    // Init also fills the link picture names. The number in a name does not follow the index by
    // one fixed step: index 11 ends in 013, but index 15 ends in 026.
    ASSERT_EQ(Skills()->m_vecLinkPicLit.Count(), 16);
    EXPECT_EQ(Skills()->m_vecLinkPicLit[0]->View(), u"NSKILL.SKILL");
    EXPECT_TRUE(Skills()->m_vecLinkPicUnlit[0]->IsEmpty());
    EXPECT_EQ(Skills()->m_vecLinkPicLit[11]->View(), u"NSKILL.SKI013");
    EXPECT_EQ(Skills()->m_vecLinkPicUnlit[12]->View(), u"NSKILL.SKI023A");
    EXPECT_EQ(Skills()->m_vecLinkPicLit[15]->View(), u"NSKILL.SKI026");
}

TEST_F(SkillManagerTest, BadRowsFailInitWithTheirText) {
    // An empty trans gives matching translation lines, so such a case fails on its skill rows
    // alone. A falling id logs "error" and a level that does not rise logs "error 2"; 101 at level
    // 0 gets the second although its id rises.
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        std::string trans;
        const char16_t* text;
        const char16_t* absent = nullptr;  // a line that must not be logged
    } cases[] = {
        {"71 columns", {SkillRowOf(100, 1).Cut(71)}, "", u"CSkillManager::Init() Error!! nTokenCount=71, SKILLCOLSIZE=72"},
        {"one radius", {SkillRowOf(100, 1).Set(23, "5").Set(24, "3")}, "",
         u"CSkillManager::GetParserToken wTargetType[ESFT_SelfCircleRange] Radius Set Error "},
        {"cast pack", {SkillRowOf(100, 1).Set(58, "FX.A")}, "", u"CSkillManager::GetParserToken Open wSkillID=100 oSkCastEffect error"},
        {"involve pack", {SkillRowOf(100, 1).Set(61, "FX.A,128;X")}, "",
         u"CSkillManager::GetParserToken Open wSkillID=100 oSkHitInvolveEffect error"},
        {"falling ids", {SkillRowOf(101, 1), SkillRowOf(100, 1)}, "", u"CSkillManager::Init error wSkillID=100"},
        {"level 0 of a later skill", {SkillRowOf(100, 1), SkillRowOf(101, 0)}, "", u"CSkillManager::Init error 2 wSkillID=101"},
        {"same level", {SkillRowOf(100, 1), SkillRowOf(100, 1)}, "", u"CSkillManager::Init error 2 wSkillID=100"},
        {"level 16", {SkillRowOf(100, 1), SkillRowOf(100, 16)}, "", u"the level does not fit the skill key"},
        {"translation id", {SkillRowOf(100, 1)}, SkillTrans(101, 1), u"pSkillAttr->wSkillID[100] != LoadSkillMultiLangData[101]"},
        {"translation level", {SkillRowOf(100, 1)}, SkillTrans(100, 2),
         u"pSkillAttr->wSkillID[100] byLev[1] != LoadSkillMultiLangData[100] nLev[2]"},
        {"translation id and level", {SkillRowOf(100, 1)}, SkillTrans(101, 2),
         u"pSkillAttr->wSkillID[100] != LoadSkillMultiLangData[101]", u"byLev[1]"},
        {"translation columns", {SkillRowOf(100, 1)}, "100\t1\tx\n",
         u"CSkillManager::Init() Error!! nTokenCount=3, SKILLMULTILANGCOLSIZE=4"},
        {"translation short", {SkillRowOf(100, 1), SkillRowOf(100, 2)}, SkillTrans(100, 1), u"ends before"},
    };
    // The log capture is made anew for each case, so a line from an earlier case cannot satisfy a
    // later one.
    for (const auto& c : cases) {
        WriteSkills(c.rows, c.trans);
        KLogCapture log;
        EXPECT_EQ(Skills()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
        // When id and level both differ, the id line is logged and the level line must stay out,
        // so the id is the first thing compared.
        if (c.absent) EXPECT_FALSE(log.Contains(c.absent)) << c.name << log.Dump();
    }
    // An empty line splits into no columns.
    Write("RiriData/Common2/Skill.KDat", SkillRowOf(100, 1).Line() + "\n");
    // Both files get the blank second line, which keeps them in step and leaves the blank line
    // itself as the cause of the failure.
    WriteTrans("Skill", SkillTrans(100, 1) + "\n");
    EXPECT_EQ(Skills()->Init(), -1);
}

TEST_F(SkillManagerTest, WideRowsToleranceCommentsAndExtensionRows) {
    // 75 columns load; a comment in only one file skips the other's line too.
    Write("RiriData/Common2/Skill.KDat", SkillRowOf(100, 1).Set(74, "x").Line() + SkillRowOf(100, 2).Line() +
                                             "# note\n" + SkillRowOf(100, 3).Line());
    // Traced by line: 100/1 meets its translation; row 100/2 meets "# note" and is skipped; the
    // table's own "# note" swallows translation 100/9; 100/3 meets 100/3. The level 9 is never
    // compared, so Init succeeds and only level 2 is missing.
    WriteTrans("Skill", SkillTrans(100, 1) + "# note\n" + SkillTrans(100, 9) + SkillTrans(100, 3));
    ASSERT_EQ(Skills()->Init(), 0);
    EXPECT_EQ(Skills()->GetSkillData(100, 2), nullptr);
    EXPECT_NE(Skills()->GetSkillData(100, 3), nullptr);

    // Here the level 9 does stand against row 100/2, so Init fails until the tolerance flag is
    // set. The flag lives in a shared singleton and is cleared right after use, so the later Inits
    // are strict again.
    WriteSkills({SkillRowOf(100, 1), SkillRowOf(100, 2)}, SkillTrans(100, 1) + SkillTrans(100, 9));
    EXPECT_EQ(Skills()->Init(), -1);
    KSystemConfig::Instance()->m_bTolerateLangMismatch = 1;
    ASSERT_EQ(Skills()->Init(), 0);
    KSystemConfig::Instance()->m_bTolerateLangMismatch = 0;

    WriteSkills({SkillRowOf(100, 1), SkillRowOf(100, 2)});
    // An extension row overwrites the columns of a record that the base table has already loaded.
    // It brings no translation, so the name must survive from the base load.
    Write("RiriData/Common2/SkillExt_R0.KDat", "# ext\n" + SkillRowOf(100, 2).Set(5, "99").Set(10, "8").Line());
    ASSERT_EQ(Skills()->Init(), 0);
    EXPECT_EQ(Skills()->GetSkillData(100, 2)->wCostMP, 99);
    EXPECT_EQ(Skills()->GetSkillData(100, 2)->vecEquipClass.Count(), 1);
    EXPECT_EQ(Skills()->GetSkillData(100, 2)->strName.View(), u"Name100");
    Write("RiriData/Common2/SkillExt_R0.KDat", SkillRowOf(100, 3).Line());
    EXPECT_EQ(Skills()->Init(), -1);  // no such record
}

// Extension rows that are too short or out of order fail Init with their
// lines: the short row at ERROR level, the order at DEBUG level (the first
// row is not checked against anything).
TEST_F(SkillManagerTest, BadExtensionRowsFailInitWithTheirText) {
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        const char16_t* text;
        int level;
    } cases[] = {
        {"71 columns", {SkillRowOf(100, 2).Cut(71)}, u"CSkillManager::LoadSkillExtendData() Error!! nTokenCount=71, SKILLCOLSIZE=72",
         LOG_ERROR},
        {"falling ids", {SkillRowOf(101, 1), SkillRowOf(100, 1)}, u"CSkillManager::LoadSkillExtendData error wSkillID=100",
         LOG_DEBUG},
        {"same level", {SkillRowOf(100, 2), SkillRowOf(100, 2)}, u"CSkillManager::LoadSkillExtendData error 2 wSkillID=100",
         LOG_DEBUG},
        {"falling level", {SkillRowOf(100, 2), SkillRowOf(100, 1)}, u"CSkillManager::LoadSkillExtendData error 2 wSkillID=100",
         LOG_DEBUG},
    };
    // Every row used in the cases has its record in this base table, so a failure comes from the
    // column count or the order and not from an unknown skill. The base files are written once;
    // only the extension file changes per case.
    WriteSkills({SkillRowOf(100, 1), SkillRowOf(100, 2), SkillRowOf(101, 1)});
    for (const auto& c : cases) {
        Write("RiriData/Common2/SkillExt_R0.KDat", "# ext\n" + SkillLines(c.rows));
        KLogCapture log;
        EXPECT_EQ(Skills()->Init(), -1) << c.name;
        bool found = false;
        // The entries are walked by hand because the level matters as well as the text. The found
        // flag is needed since the level check never runs when no entry matches.
        for (const KLogCaptureEntry& e : log.Entries())
            if (e.message.find(c.text) != std::u16string::npos) {
                found = true;
                EXPECT_EQ(e.level, c.level) << c.name;
            }
        EXPECT_TRUE(found) << c.name << log.Dump();
    }
    // The rows in order load, each overwriting its own record.
    Write("RiriData/Common2/SkillExt_R0.KDat", SkillLines({SkillRowOf(100, 2).Set(5, "7"), SkillRowOf(101, 1).Set(5, "8")}));
    ASSERT_EQ(Skills()->Init(), 0);
    EXPECT_EQ(Skills()->GetSkillData(100, 2)->wCostMP, 7);
    EXPECT_EQ(Skills()->GetSkillData(101, 1)->wCostMP, 8);
}

// A skill table that does not open fails Init; the line names the region
// only when BASETABLEREGION asks for a regional table.
TEST_F(SkillManagerTest, AMissingSkillTableNamesTheRegionItWasLookedForIn) {
    WriteSkills({SkillRowOf(100, 1)});
    // The translation stays on disk, so the missing table is the one thing that can make Init
    // fail.
    std::filesystem::remove(m_Tree.Path("RiriData/Common2/Skill.KDat"));
    const struct {
        int32_t region;
        const char16_t* text;
    } cases[] = {{0, u"CSkillManager::Init() Open Skill.KDat error"}, {3, u"CSkillManager::Init() Open Skill.KDat  Region=3  error"}};
    for (const auto& c : cases) {
        m_Switches.Set(FO_BASETABLEREGION, c.region);
        KLogCapture log;
        EXPECT_EQ(Skills()->Init(), -1) << c.region;
        EXPECT_TRUE(log.Contains(c.text)) << c.region << log.Dump();
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << c.region << log.Dump();
    }
    // The regional table alone is read when the switch names its region.
    Write("RiriData/Common2/Skill_R3.KDat", "# skills\n" + SkillLines({SkillRowOf(100, 1)}));
    // The plain table is still deleted, so a 0 from Init proves that the regional file was read.
    // Its leading comment line pairs with the one in the translation written at the start.
    m_Switches.Set(FO_BASETABLEREGION, 3);
    EXPECT_EQ(Skills()->Init(), 0);
    EXPECT_NE(Skills()->GetSkillData(100, 1), nullptr);
    m_Switches.Set(FO_BASETABLEREGION, 0);
}

// Column 66 set to 4 puts a skill on the list. The three level rows of skill 100 fold into one
// entry with top level 3, and skill 101, with 0 there, adds none.
TEST_F(SkillManagerTest, HusbandAndWifeSkillsCountTheirLevels) {
    WriteSkills({SkillRowOf(100, 1).Set(66, "4"), SkillRowOf(100, 2).Set(66, "4"), SkillRowOf(100, 3).Set(66, "4"),
                 SkillRowOf(101, 1)});
    ASSERT_EQ(Skills()->Init(), 0);
    ASSERT_EQ(Skills()->m_vecHusbandWifeSkill.Count(), 1);
    EXPECT_EQ(Skills()->m_vecHusbandWifeSkill[0].nSkillID, 100);
    EXPECT_EQ(Skills()->m_vecHusbandWifeSkill[0].nTopLev, 3);
    EXPECT_EQ(Skills()->m_vecHusbandWifeSkill[0].nBaseLev, 0);
}

// A block's first line holds the career, two header bytes, the number of node lines to follow, and
// then the cells, whose first two numbers are row and column and whose optional fourth is the
// talent. A node line names a talent and then the row:column positions it links to.
TEST_F(SkillManagerTest, TreeBlocksPlaceExplicitAndAutomaticCellsAndLinkNodes) {
    WriteSkills({SkillRowOf(100, 1)});
    // Career 3 (chain 1, 2, 3): 16 placed at (0,1), 48 at (1,2), a plain cell at
    // (3,3), an unknown talent 99 dropped, 64 placed but then... its own career.
    Write("RiriData/ClientSide1/SkillTree.dat", "3 1 2 2 0:1:0:16 1:2:0:48 3:3:0 5:5:0:99\n16 0:0\n48 2:0 9:9\n"
                                                "1 0 0 0 4:4:0:48\n");
    KLogCapture log;
    ASSERT_EQ(Skills()->Init(), 0) << log.Dump();
    SSkillTreeData* tree = Skills()->GetSkillTreeData(3);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->byHeader1, 1);
    EXPECT_EQ(tree->byHeader2, 2);
    // Four cells are listed and the one with talent 99 is dropped, leaving three. The chain's
    // talents not yet placed, 32 and 64, are appended after them, which makes five.
    ASSERT_EQ(tree->vecCell.Count(), 5);
    EXPECT_EQ(tree->vecCell[0].pTalent->wTalentID, 16);
    EXPECT_EQ(tree->vecCell[2].pTalent, nullptr);
    // Automatic cells in chain order: 32 (career 1), 64 (career 3).
    EXPECT_EQ(tree->vecCell[3].pTalent->wTalentID, 32);
    EXPECT_EQ(tree->vecCell[3].byCol, 0);
    EXPECT_EQ(tree->vecCell[4].pTalent->wTalentID, 64);
    EXPECT_EQ(tree->vecCell[4].byCol, 1);
    ASSERT_EQ(tree->vecNode.Count(), 2);
    EXPECT_EQ(tree->vecNode[0]->nCellIndex, 0);
    ASSERT_EQ(tree->vecNode[0]->vecLinkCell.Count(), 1);
    // Link positions resolve to indexes into vecCell. Position 0:0 belongs to the automatic cell
    // of talent 32 at index 3, so links can be resolved only after the automatic cells have been
    // added.
    EXPECT_EQ(tree->vecNode[0]->vecLinkCell[0], 3);
    EXPECT_EQ(tree->vecNode[1]->vecLinkCell.Count(), 0);  // (2,0) and (9,9) show nothing
    // Career 1's block: 48 is not of career 1's chain, so its cell goes; 16 and 32 fill row 0.
    SSkillTreeData* first = Skills()->GetSkillTreeData(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->vecCell.Count(), 2);
    EXPECT_EQ(first->vecCell[0].pTalent->wTalentID, 16);
    EXPECT_EQ(first->vecCell[1].byCol, 1);
    EXPECT_EQ(Skills()->GetSkillTreeData(2), nullptr);
}

TEST_F(SkillManagerTest, TheRegionalTreeFileIsReadFirstAndAnEmptyHeaderLineIsSkipped) {
    WriteSkills({SkillRowOf(100, 1)});
    // BASETABLEREGION is 0, and "SkillTree_R0.dat" still comes before the plain file.
    Write("RiriData/ClientSide1/SkillTree.dat", "2 0 0 0\n");
    // The two files hold different careers, so the career that exists afterwards tells which file
    // was read. A blank line is skipped where a block header is expected, but the same blank line
    // in place of a node line fails Init, as the next test shows.
    Write("RiriData/ClientSide1/SkillTree_R0.dat", "\n1 0 0 0\n");
    KLogCapture log;
    ASSERT_EQ(Skills()->Init(), 0) << log.Dump();
    EXPECT_TRUE(log.Contains(u"CSkillManager::LoadSkillTreeData() else nTokenCount=0")) << log.Dump();
    EXPECT_NE(Skills()->GetSkillTreeData(1), nullptr);
    EXPECT_EQ(Skills()->GetSkillTreeData(2), nullptr);
}

TEST_F(SkillManagerTest, BadTreeBlocksFailInit) {
    // In order: a career that does not exist, a cell with too few parts, a promised node line that
    // is absent, a blank one, a node for talent 64, which career 1's tree does not show, and a
    // link position without a column.
    const struct {
        const char* tree;
        const char16_t* text;
    } cases[] = {
        {"9 0 0 0\n", u"CSkillManager::LoadSkillTreeData() return GetInheritCareerData"},
        {"1 0 0 0 1:2\n", u"CSkillManager::LoadSkillTreeData() GetInheritCareerData for A KParseWideStringToToken 2"},
        {"1 0 0 1\n", u"CSkillManager::LoadSkillTreeData() bDataError 1---"},
        {"1 0 0 1\n\n", u"CSkillManager::LoadSkillTreeData() bDataError 2"},
        {"1 0 0 1\n64 0:0\n", u"CSkillManager::LoadSkillTreeData() bDataError 3"},
        {"1 0 0 1\n16 3\n", u"CSkillManager::LoadSkillTreeData() bDataError 4"},
    };
    WriteSkills({SkillRowOf(100, 1)});
    for (const auto& c : cases) {
        Write("RiriData/ClientSide1/SkillTree.dat", c.tree);
        KLogCapture log;
        EXPECT_EQ(Skills()->Init(), -1) << c.tree;
        EXPECT_TRUE(log.Contains(c.text)) << c.tree << log.Dump();
    }
    // Neither the regional nor the plain tree file: the open fails Init.
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide1/SkillTree.dat"));
    KLogCapture log;
    EXPECT_EQ(Skills()->Init(), -1);
    // The tree's open error names the region even when it is 0, whereas the line for Skill.KDat
    // leaves region 0 out.
    EXPECT_TRUE(log.Contains(u"CSkillManager::LoadSkillTreeData() Open SkillTree.dat  Region=0  error")) << log.Dump();
}

// The keys are 2 * 16 + 1 = 33 and 1 * 16 + 3 = 19. The second is lower although its level is
// higher, so it is refused with an exception. Both calls must share the same vector, since that is
// where the earlier key is remembered.
TEST_F(SkillManagerTest, ProduceIndexKeyRequiresRisingKeys) {
    SSkillAttr a, b;
    a.wSkillID = 2;
    a.byLev = 1;
    b.wSkillID = 1;
    b.byLev = 3;
    KVector<int32_t> keys;
    Skills()->ProduceIndexKey(&a, keys);
    KLogCapture log;
    EXPECT_ANY_THROW(Skills()->ProduceIndexKey(&b, keys));
    EXPECT_TRUE(log.Contains(u"Serial Number ID = 19 Not sorted by order"));
}

// A listed equipment class counts when the pawn wears an item of it in the
// slot the item table gives the class (the caller's slot for the main hand)
// and the item's data is there.
TEST_F(SkillManagerTest, CheckEquipClassAnswersForAListedWornClass) {
    CItemManager* items = m_Singletons.Fresh<CItemManager>();
    // The table is indexed by item id, so it is sized past the highest id used here. Id 130 stays
    // null on purpose and later stands for an item without data.
    items->m_arrpItemAttr.resize(300);
    auto item = [&](uint32_t id, uint16_t cls) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->pbCareer[0] = 1;  // usable by every career
        items->m_arrpItemAttr[id] = std::move(attr);
    };
    item(110, 3);  // a main-hand weapon class: slot 6
    item(120, 1);  // an off-hand class: slot 8
    auto* player = new KPlayerBase;
    player->m_bDestroyed = 0;
    player->SetupProperties();
    player->InitProperties();
    auto* controller = new KPlayerController;
    controller->SetPawn(player);
    player->SetController(controller);
    uint8_t sword[16] = {110, 0, 0, 1};
    uint8_t shield[16] = {120, 0, 0, 1};
    player->SetDollEquip(6, sword, 0);
    player->SetDollEquip(8, shield, 0);
    SSkillAttr skill;
    skill.vecEquipClass.PushBack(3);
    skill.vecEquipClass.PushBack(1);
    // The asked class must be listed and picks the slot; the slot must then hold an item with
    // data. Class 3 with slot 8 finds item 120, whose own class is 1, and still answers 1.
    const struct {
        uint16_t equipClass;
        KPlayerBase* pawn;
        int32_t altSlot;
        int answer;
    } cases[] = {
        {3, player, 6, 1},   // worn in the main hand
        {3, player, 8, 1},   // the caller's slot 8 replaces the main hand: worn
        {1, player, 6, 1},   // class 1 lives in slot 8 whatever the caller's slot
        {3, nullptr, 6, 0},  // no pawn
        {5, player, 6, 0},   // not listed
    };
    for (const auto& c : cases)
        EXPECT_EQ(skill.CheckEquipClass(c.equipClass, c.pawn, c.altSlot), c.answer)
            << c.equipClass << " " << c.altSlot;
    // A worn item whose data is missing does not count; an empty slot neither.
    uint8_t unknown[16] = {130, 0, 0, 1};
    player->SetDollEquip(6, unknown, 0);
    EXPECT_EQ(skill.CheckEquipClass(3, player, 6), 0);
    uint8_t empty[16] = {0, 0, 0, 1};
    // Emptying slot 8 turns both answers that relied on it to 0: class 1, which always looks
    // there, and class 3 when the caller names slot 8.
    player->SetDollEquip(8, empty, 0);
    EXPECT_EQ(skill.CheckEquipClass(1, player, 6), 0);
    EXPECT_EQ(skill.CheckEquipClass(3, player, 8), 0);
    player->Destroy();
    delete player;
}

}  // namespace
