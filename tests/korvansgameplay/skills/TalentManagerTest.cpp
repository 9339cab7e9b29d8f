// The talent table: region and edition column, career lists, career
// inheritance and the top level a career may learn.
#include <gtest/gtest.h>

#include <filesystem>

#include "SkillTableFixture.h"
#include "character/CareerManager.h"
#include "skills/TalentManager.h"

namespace {

SkillRow TalentRow(int id, const std::string& careers = "1") {
    SkillRow r(77, "1");
    r.Set(0, std::to_string(id)).Set(2, "UI.TALENT").Set(4, careers);
    for (int c = 5; c <= 49; ++c) r.Set(c, "0");
    return r;
}

std::string TalentTrans(int id) { return std::to_string(id) + "\tName" + std::to_string(id) + "\tMemo\n"; }

class TalentManagerTest : public SkillTableTest {
protected:
    TalentManagerTest() {
        // Careers 1 <- 2 <- 3 <- 4 (each the child of the one before) and 7 on its own.
        CCareerManager* careers = CCareerManager::Instance();
        for (int id = 0; id <= 7; ++id) careers->m_vecCareer.PushBack(nullptr);
        for (int id : {1, 2, 3, 4, 7}) {
            auto* c = new SCAREERATTR;
            c->wCareerID = uint16_t(id);
            c->wParentCareerID = uint16_t(id >= 2 && id <= 4 ? id - 1 : 0);
            careers->m_vecCareer[id] = c;
        }
        careers->LinkCareerTree();
    }
    void WriteTalents(const std::vector<SkillRow>& rows, std::string trans = "") {
        if (trans.empty())
            for (const SkillRow& r : rows) trans += TalentTrans(std::stoi(r.cols[0]));
        Write("RiriData/Common1/Talent.KDat", "# talents\n" + SkillLines(rows));
        WriteTrans("Talent", "# names\n" + trans);
    }
    CTalentManager* Talents() { return CTalentManager::Instance(); }
};

TEST_F(TalentManagerTest, RowsAttributesAndTheEnableColumnByRegionAndEdition) {
    SkillRow row = TalentRow(16, "3,7");
    row.Set(13, "5").Set(18, "-2").Set(44, "9").Set(45, "2").Set(46, "15").Set(57, "0");
    const struct {
        int region;
        int version;
        int enable;
    } cases[] = {{2, 4, 0}, {2, 7, 1}, {0, 4, 1}};
    for (const auto& c : cases) {
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        KSystemConfig::Instance()->m_nOpenVersion = c.version;
        Write("RiriData/Common2/MultiLangData_Common/R" + std::to_string(c.region) + "/L0/Talent_R" +
                  std::to_string(c.region) + "_L0.KDat",
              "# n\n" + TalentTrans(16));
        Write("RiriData/Common1/Talent.KDat", "# t\n" + row.Line());
        KLogCapture log;
        ASSERT_EQ(Talents()->Init(), 0) << log.Dump();
        STalentData* t = Talents()->GetTalentData(16);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->nEnable, c.enable) << c.region << " " << c.version;
        EXPECT_EQ(t->strName.View(), u"Name16");
        ASSERT_EQ(t->vecAttr.Count(), 3);
        EXPECT_EQ(t->vecAttr[0].nKind, 11);
        EXPECT_EQ(t->vecAttr[1].nKind, 0);
        EXPECT_EQ(t->vecAttr[1].nValue, -2);
        EXPECT_EQ(t->vecAttr[2].nKind, 41);
        EXPECT_EQ(t->bySkillEffectKind, 2);
        EXPECT_EQ(t->wSkillEffectValue, 15);
    }
}

TEST_F(TalentManagerTest, CareerListsInheritanceAndTopLevels) {
    SkillRow level5 = TalentRow(36, "2");
    level5.Set(50, "0").Set(51, "0").Set(52, "0");  // region 0, disabled
    WriteTalents({TalentRow(16, "3,7"), TalentRow(17, "3,7"), TalentRow(32, "2"), TalentRow(33, "2"), TalentRow(34, "2"),
                  TalentRow(35, "2"), level5});
    ASSERT_EQ(Talents()->Init(), 0);
    ASSERT_EQ(Talents()->m_vecCareerSkill.Count(), 8);
    ASSERT_NE(Talents()->GetSkillListByCareer(3), nullptr);
    ASSERT_EQ(Talents()->GetSkillListByCareer(3)->Count(), 1);  // level rows are not listed
    EXPECT_EQ(Talents()->GetSkillListByCareer(7)->Count(), 1);
    EXPECT_EQ(Talents()->GetSkillListByCareer(0)->Count(), 0);
    EXPECT_EQ(Talents()->GetSkillListByCareer(8), nullptr);
    // Career 4's grandparent is 2, its great-grandparent 1.
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(32, 4), 1);
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(32, 2), 1);
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(32, 1), 0);
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(16, 4), 1);
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(99, 4), 0);
    WriteTalents({TalentRow(16, "1")});
    ASSERT_EQ(Talents()->Init(), 0);
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(16, 3), 1);  // grandparent
    EXPECT_EQ(Talents()->CheckLearnSkillByCareer(16, 4), 0);  // great-grandparent does not count
    WriteTalents({TalentRow(32, "2"), TalentRow(33, "2"), TalentRow(34, "2"), TalentRow(35, "2"), level5});
    ASSERT_EQ(Talents()->Init(), 0);
    EXPECT_EQ(Talents()->GetSkillTopLevByCareer(32, 2), 35);  // the disabled level 5 is passed over
    EXPECT_EQ(Talents()->GetSkillTopLevByCareer(33, 7), -1);
}

TEST_F(TalentManagerTest, BadRowsAndRegionsFailInit) {
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        std::string trans;
        const char16_t* text;
        int level;  // ids out of order are DEBUG lines, the other faults ERROR
    } cases[] = {
        {"few columns", {TalentRow(16).Cut(76)}, "", u"CTalentManager::Init() Error!! nTokenCount=76, TALENTCOLSIZE=77",
         LOG_ERROR},
        {"falling ids", {TalentRow(32), TalentRow(16)}, "", u"CTalentManager::Init error wTalentID=16", LOG_DEBUG},
        {"translation id", {TalentRow(16)}, TalentTrans(17), u"pTalent->wTalentID[16] != LoadTalentMultiLangData[17]",
         LOG_ERROR},
        {"translation columns", {TalentRow(16)}, "16\tx\n",
         u"CTalentManager::Init() Error!! nTokenCount=2, TALENTMULTILANGCOLSIZE=3", LOG_ERROR},
        {"translation short", {TalentRow(16), TalentRow(32)}, TalentTrans(16), u"ends before", LOG_ERROR},
    };
    for (const auto& c : cases) {
        WriteTalents(c.rows, c.trans);
        KLogCapture log;
        EXPECT_EQ(Talents()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
        EXPECT_EQ(LevelOf(log, c.text), c.level) << c.name << log.Dump();
    }
    WriteTalents({TalentRow(16)});
    // Region 9's group lies past the row; above 9 the table's own text too.
    const struct {
        int32_t region;
        bool columnText;
    } regions[] = {{9, false}, {10, true}, {12, true}};
    for (const auto& r : regions) {
        KSystemConfig::Instance()->m_nRegionNo = r.region;
        KLogCapture log;
        EXPECT_EQ(Talents()->Init(), -1) << r.region;
        KBasicString named;
        named.sprintf(u"REGIONNO=%d", r.region);
        EXPECT_TRUE(log.Contains(named.View())) << log.Dump();
        EXPECT_EQ(log.Contains(u"Column Number Not Match, Please Get the Latest talent.dat"), r.columnText)
            << r.region << log.Dump();
    }
}

TEST_F(TalentManagerTest, ExtensionRowsOverwriteExistingTalents) {
    WriteTalents({TalentRow(16), TalentRow(32)});
    Write("RiriData/Common1/TalentExt_R0.KDat", "# ext\n" + TalentRow(32).Set(46, "77").Line());
    ASSERT_EQ(Talents()->Init(), 0);
    EXPECT_EQ(Talents()->GetTalentData(32)->wSkillEffectValue, 77);
    EXPECT_EQ(Talents()->GetTalentData(32)->strName.View(), u"Name32");  // texts stay
    // Each refused extension row fails Init with a line of its own; the
    // records read before it stay.
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        const char16_t* text;
        int level;
    } cases[] = {
        {"absent talent", {TalentRow(48)},
         u"CTalentManager::LoadTalentExtendData() ..\\RiriData\\Common1\\TalentExt_R0.KDat line 1: wTalentID=48 is not "
         u"in the table",
         LOG_ERROR},
        // 65552 reaches talent 16 only through the 16-bit reduction.
        {"id past 16 bits", {TalentRow(65552)}, u"CTalentManager::GetParserToken TalentExt  wTalentID  Error \n",
         LOG_ERROR},
        {"falling ids", {TalentRow(32), TalentRow(16)}, u"CTalentManager::LoadTalentExtendData error wTalentID=16\n",
         LOG_DEBUG},
        {"few columns", {TalentRow(32).Cut(76)},
         u"CTalentManager::LoadTalentExtendData() Error!! nTokenCount=76, TALENTCOLSIZE=77\n", LOG_ERROR},
    };
    for (const auto& c : cases) {
        Write("RiriData/Common1/TalentExt_R0.KDat", SkillLines(c.rows));
        KLogCapture log;
        EXPECT_EQ(Talents()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
        EXPECT_EQ(LevelOf(log, c.text), c.level) << c.name << log.Dump();
        EXPECT_NE(Talents()->GetTalentData(16), nullptr) << c.name;
    }
}

TEST_F(TalentManagerTest, RegionalTableTakesThePlainOnesPlaceAndMissingFilesAreNamed) {
    WriteTalents({TalentRow(16).Set(46, "4")});
    Write("RiriData/Common1/Talent_R3.KDat", "# regional talents\n" + TalentRow(16).Set(46, "8").Line());
    // BASETABLEREGION 3 reads the regional form; 0 the plain file.
    const struct {
        int32_t baseRegion;
        int value;
    } reads[] = {{3, 8}, {0, 4}};
    for (const auto& r : reads) {
        m_Switches.Set(FO_BASETABLEREGION, r.baseRegion);
        ASSERT_EQ(Talents()->Init(), 0) << r.baseRegion;
        ASSERT_NE(Talents()->GetTalentData(16), nullptr) << r.baseRegion;
        EXPECT_EQ(Talents()->GetTalentData(16)->wSkillEffectValue, r.value) << r.baseRegion;
    }
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/Talent_R3.KDat"));
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/Talent.KDat"));
    const struct {
        int32_t baseRegion;
        const char16_t* text;
    } missing[] = {{0, u"CTalentManager::Init() Open Talent.KDat error\n"},
                   {3, u"CTalentManager::Init() Open Talent.KDat  Region=3  error\n"}};
    for (const auto& m : missing) {
        m_Switches.Set(FO_BASETABLEREGION, m.baseRegion);
        KLogCapture log;
        EXPECT_EQ(Talents()->Init(), -1) << m.baseRegion;
        EXPECT_EQ(LevelOf(log, m.text), LOG_ERROR) << log.Dump();
    }
}

}  // namespace
