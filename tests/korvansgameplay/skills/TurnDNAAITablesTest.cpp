// The transformation, DNA-buff and AI-command tables.
#include <gtest/gtest.h>

#include <iterator>

#include "SkillTableFixture.h"
#include "core/EngineSettings.h"
#include "skills/AIModuleManager.h"
#include "skills/DNABuffManager.h"
#include "skills/TurnManager.h"
#include "world/NPCManager.h"

namespace {

SkillRow TurnRow(int id, const std::string& raceSex = "0,0,0,0,0,0,0,0,0,0") {
    SkillRow r(22, "0");
    r.Set(0, std::to_string(id)).Set(2, "2").Set(5, "M.MESH").Set(6, "M.ANIM").Set(7, "M.TEX").Set(9, "");
    r.Set(10, raceSex).Set(16, "1,2,3").Set(21, "255");
    return r;
}

SkillRow AIRow(int index, int eventId) {
    SkillRow r(24, "0");
    r.Set(0, std::to_string(index)).Set(2, std::to_string(eventId)).Set(20, "").Set(21, "").Set(22, "").Set(23, "");
    return r;
}

class TurnDNAAITablesTest : public SkillTableTest {};

TEST_F(TurnDNAAITablesTest, TurnsReplaceByRaceAndSex) {
    // Turn 1 replaces race 2 sex 1 with 3, race 0 sex 1 with 9 (absent).
    Write("RiriData/Common1/Turn.KDat",
          "# turns\n" + SkillLines({TurnRow(1, "0,9,0,0,0,3,0,0,0,0"), TurnRow(2).Set(4, "15").Set(21, "1"),
                                    TurnRow(3).Set(4, "3").Set(21, "1")}));
    KLogCapture log;
    CTurnManager* turns = CTurnManager::Instance();
    ASSERT_EQ(turns->Init(), 0) << log.Dump();
    // Group 1 with kind 15 is silent; with kind 3 it is logged and kept.
    EXPECT_FALSE(log.Contains(u"wPriorityIndex, wTurnID=2"));
    EXPECT_TRUE(log.Contains(u"CTurnManager::GetParserToken() wPriorityIndex, wTurnID=3"));
    const struct {
        uint32_t id;
        int race, sex;
        int rc;
        int result;  // the id of the record handed out, 0 for null
    } cases[] = {{1, 0, 0, 0, 1}, {1, 2, 1, 0, 3}, {1, 0, 1, -1, 0}, {1, 2, 0, 0, 1},
                 {1, 5, 1, 0, 1}, {1, 2, 2, 0, 1}, {1, -1, 0, 0, 1}, {7, 0, 0, -1, 0}};
    for (const auto& c : cases) {
        STurnData* out = nullptr;
        EXPECT_EQ(turns->GetTurnData(c.id, out, c.race, c.sex), c.rc) << c.race << "," << c.sex;
        EXPECT_EQ(out ? int(out->wTurnID) : 0, c.result) << c.race << "," << c.sex;
    }
    STurnData* one = nullptr;
    turns->GetTurnData(1, one, 0, 0);
    EXPECT_EQ(one->byCol16[0], 255);
    EXPECT_EQ(one->byCol16[3], 3);
    EXPECT_EQ(turns->GetTurnResource(1), nullptr);  // not skeletal, nothing built
}

TEST_F(TurnDNAAITablesTest, NPCTurnsBorrowTheModelAndExtensionRowsKeepOnePartEach) {
    // NPC kind 10 with a model and two attachment parts.
    CNPCManager* npcs = CNPCManager::Instance();
    npcs->m_vecNPCData.Resize(11);
    npcs->m_vecNPCLink.Resize(11);
    for (int i = 0; i < 11; ++i) {
        npcs->m_vecNPCData[i] = nullptr;
        npcs->m_vecNPCLink[i] = nullptr;
    }
    auto* npc = new SNPCData;
    npc->m_strMeshName = u"WOLF.MESH";
    npc->m_strAnimName = u"WOLF.ANIM";
    npc->m_strMaterialName = u"WOLF.TEX";
    npc->m_fScale = 1.5f;
    npc->m_wCollision[2] = 7;
    npcs->m_vecNPCData[10] = npc;
    auto* link = new SNPCLinkData;
    for (int i = 0; i < 2; ++i) {
        auto* part = new SNPCLinkPart;
        part->m_strName[0] = u"PART.MESH";
        part->m_fValue[1] = float(i);
        link->m_vecPart.PushBack(part);
    }
    npcs->m_vecNPCLink[10] = link;
    Write("RiriData/Common1/Turn.KDat", TurnRow(1).Set(2, "1").Set(18, "10").Line());
    Write("RiriData/Common1/TurnExt_R0.KDat", TurnRow(1).Set(2, "1").Set(18, "10").Set(19, "TRUE").Line());
    ASSERT_EQ(CTurnManager::Instance()->Init(), 0);
    STurnData* turn = nullptr;
    ASSERT_EQ(CTurnManager::Instance()->GetTurnData(1, turn, 0, 0), 0);
    EXPECT_EQ(turn->strMeshName.View(), u"WOLF.MESH");
    EXPECT_FLOAT_EQ(turn->fCol15, 1.5f);
    EXPECT_EQ(turn->wCol13, 7);
    EXPECT_TRUE(turn->bCol19);
    ASSERT_EQ(turn->vecPart.Count(), 2);
    EXPECT_FLOAT_EQ(turn->vecPart[1]->fValue[1], 1.0f);
    // Without the preload switch no resource is built.
    EXPECT_EQ(CTurnManager::Instance()->GetTurnResource(1), nullptr);
    m_Switches.Set(FO_ENABLEPRELOADTURNRESOURCE, 1);
    ASSERT_EQ(CTurnManager::Instance()->Init(), 0);
    STurnResource* resource = CTurnManager::Instance()->GetTurnResource(1);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->vecpSection.Count(), 1);
    // With the engine's resource catalogue loaded the switch prepares nothing.
    g_bLoadDefaultResourceCatalogue = 1;
    ASSERT_EQ(CTurnManager::Instance()->Init(), 0);
    g_bLoadDefaultResourceCatalogue = 0;
    EXPECT_EQ(CTurnManager::Instance()->GetTurnResource(1), nullptr);
    ASSERT_NE(CTurnManager::Instance()->GetTurnData(1, turn, 0, 0), -1) << "the records load all the same";
    npcs->Destroy();
}

TEST_F(TurnDNAAITablesTest, MalformedTurnRowsAreFatal) {
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        const char16_t* text;
    } cases[] = {
        {"eight race values", {TurnRow(1, "0,0,0,0,0,0,0,0")},
         u"CTurnManager::GetParserToken() Turn[1]'s RaceSexTurnID params number not match!"},
        // One value for each race and sex: eleven fail as eight do.
        {"eleven race values", {TurnRow(1, "0,0,0,0,0,0,0,0,0,0,0")},
         u"CTurnManager::GetParserToken() Turn[1]'s RaceSexTurnID params number not match!"},
        {"item group 7", {TurnRow(1).Set(21, "7")}, u"CTurnManager::GetParserToken() wTurnID=1, nItemGroup=7"},
        // The group is tested as its 8-bit field keeps it: 300 is group 44.
        {"item group 300", {TurnRow(1).Set(21, "300")}, u"CTurnManager::GetParserToken() wTurnID=1, nItemGroup=44"},
        {"falling ids", {TurnRow(2), TurnRow(1)}, u"CTurnManager::Init error wTurnID=1"},
        {"few columns", {TurnRow(1).Cut(21)}, u"Fatal error!!"},
    };
    for (const auto& c : cases) {
        Write("RiriData/Common1/Turn.KDat", SkillLines(c.rows));
        KLogCapture log;
        EXPECT_ANY_THROW(CTurnManager::Instance()->Init()) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
    }
    // Ids out of order are noted at DEBUG level before the fatal report.
    Write("RiriData/Common1/Turn.KDat", SkillLines({TurnRow(2), TurnRow(1)}));
    KLogCapture falling;
    EXPECT_ANY_THROW(CTurnManager::Instance()->Init());
    EXPECT_EQ(LevelOf(falling, u"CTurnManager::Init error wTurnID=1"), LOG_DEBUG) << falling.Dump();
}

TEST_F(TurnDNAAITablesTest, TurnExtensionRowsAndSkeletalResourcesReportTheirFaults) {
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        const char16_t* text;
    } extension[] = {
        {"few columns", {TurnRow(1).Cut(21)}, u"(src\\TurnManager:494) Fatal error!!"},
        {"absent id", {TurnRow(5)}, u"(src\\TurnManager:502) Fatal error!!"},
        {"falling ids", {TurnRow(2), TurnRow(1)}, u"CTurnManager::LoadTurnExtendData error wTurnID=1\n"},
    };
    const int extensionLevel[] = {-1, -1, LOG_DEBUG};  // the fatal reports alone carry no line of the table
    // A row of type 3 leaves columns 11-14 unread: the extension row keeps
    // the values the table gave.
    Write("RiriData/Common1/Turn.KDat", SkillLines({TurnRow(1).Set(11, "5").Set(14, "6"), TurnRow(2)}));
    Write("RiriData/Common1/TurnExt_R0.KDat", TurnRow(1).Set(2, "3").Set(11, "9").Set(14, "9").Line());
    ASSERT_EQ(CTurnManager::Instance()->Init(), 0);
    STurnData* kept = nullptr;
    ASSERT_EQ(CTurnManager::Instance()->GetTurnData(1, kept, 0, 0), 0);
    EXPECT_EQ(kept->byTurnType, 3);
    EXPECT_EQ(kept->wCol11, 5);
    EXPECT_EQ(kept->wCol14, 6);
    for (int i = 0; i < int(std::size(extension)); ++i) {
        const auto& c = extension[i];
        Write("RiriData/Common1/TurnExt_R0.KDat", SkillLines(c.rows));
        KLogCapture log;
        EXPECT_ANY_THROW(CTurnManager::Instance()->Init()) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
        if (extensionLevel[i] >= 0) EXPECT_EQ(LevelOf(log, c.text), extensionLevel[i]) << c.name << log.Dump();
    }
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/TurnExt_R0.KDat"));

    // Skeletal transformations without an animation are fatal; without a
    // mesh or a texture they are only logged and get no resource.
    m_Switches.Set(FO_ENABLEPRELOADTURNRESOURCE, 1);
    const struct {
        const char* name;
        SkillRow row;
        bool fatal;
        const char16_t* text;  // null: no line about the resource
    } skeletal[] = {
        {"no animation", TurnRow(1).Set(2, "1").Set(6, "ANIM"), true,
         u"The Animation resource is missing when Skel turn!!!, wTurnID = 1\n"},
        {"no mesh", TurnRow(1).Set(2, "1").Set(5, "MESH"), false,
         u"The Mesh resource is missing when Skel turn!!!, wTurnID = 1\n"},
        {"no texture", TurnRow(1).Set(2, "1").Set(7, "TEX"), false,
         u"The texture is missing when Skel turn!!!, wTurnID = 1\n"},
        {"turn 0 without names", TurnRow(0).Set(2, "1").Set(5, "MESH").Set(6, "ANIM"), false, nullptr},
    };
    for (const auto& c : skeletal) {
        Write("RiriData/Common1/Turn.KDat", c.row.Line());
        KLogCapture log;
        if (c.fatal) {
            EXPECT_ANY_THROW(CTurnManager::Instance()->Init()) << c.name;
        } else {
            EXPECT_EQ(CTurnManager::Instance()->Init(), 0) << c.name << log.Dump();
            EXPECT_EQ(CTurnManager::Instance()->GetTurnResource(uint32_t(std::stoi(c.row.cols[0]))), nullptr) << c.name;
        }
        if (c.text)
            EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
        else
            EXPECT_FALSE(log.Contains(u"when Skel turn")) << c.name << log.Dump();
    }
}

TEST_F(TurnDNAAITablesTest, MissingTablesNameTheRegionTheyLookedFor) {
    const struct {
        int32_t baseRegion;
        const char16_t* turn;
        const char16_t* ai;
    } cases[] = {
        {0, u"CTurnManager::Init() Open Turn.KDat error\n", u"CAIModuleManager::Init() Open AICmd.KDat error\n"},
        {3, u"CTurnManager::Init() Open Turn.KDat  Region=3  error\n",
         u"CAIModuleManager::Init() open file ..\\RiriData\\Common2\\AICmd.KDat  Region=3 error...\n"},
    };
    for (const auto& c : cases) {
        m_Switches.Set(FO_BASETABLEREGION, c.baseRegion);
        KLogCapture log;
        EXPECT_EQ(CTurnManager::Instance()->Init(), -1) << c.baseRegion;
        EXPECT_EQ(CAIModuleManager::Instance()->Init(), -1) << c.baseRegion;
        EXPECT_TRUE(log.Contains(c.turn)) << log.Dump();
        EXPECT_TRUE(log.Contains(c.ai)) << log.Dump();
    }
}

TEST_F(TurnDNAAITablesTest, DNABuffsLoadInOrderAndAnswerTheirStrings) {
    Write("RiriData/Common1/DNABuff.KDat", "# dna\n1\ta\t501\n2\tb\t502\t9\n5\tc\t505\n");
    Write("RiriData/Common1/DNAGuildBuff.KDat", "7\tg\t707\n");
    CDNABuffManager* dna = CDNABuffManager::Instance();
    ASSERT_EQ(dna->Init(), 0);
    EXPECT_EQ(dna->GetStringInfoID(2), 502);
    EXPECT_EQ(dna->GetStringInfoID(7), 0);  // only in the guild file
    EXPECT_EQ(dna->GetDNAGuildBuffStringInfoID(7), 707);
    // The guild file has its own texts and counts its ids afresh.
    const struct {
        bool guild;
        const char* file;
        const char16_t* text;
        int level;  // short rows are ERROR lines, ids out of order DEBUG lines
    } cases[] = {
        {false, "1\ta\t1\n3\tb\t2\n3\tc\t3\n", u"CDNABuffManager::ProduceDNABuffData error nBuffID=3", LOG_DEBUG},
        {false, "1\ta\n", u"CDNABuffManager::ProduceDNABuffData Bad Column number nCount=2, DNABUFFCOLSIZE=3",
         LOG_ERROR},
        {false, "0\ta\t1\n", u"CDNABuffManager::ProduceDNABuffData error nBuffID=0", LOG_DEBUG},
        {true, "2\tg\t1\n2\th\t2\n", u"CDNABuffManager::ProduceDNAGuildBuffData error nBuffID=2", LOG_DEBUG},
        {true, "1\tg\n",
         u"CDNABuffManager::ProduceDNAGuildBuffData Bad Column number nCount=2, DNAGUILDBUFFCOLSIZE=3", LOG_ERROR},
    };
    for (const auto& c : cases) {
        Write("RiriData/Common1/DNABuff.KDat", c.guild ? "5\ta\t1\n" : c.file);
        Write("RiriData/Common1/DNAGuildBuff.KDat", c.guild ? c.file : "7\tg\t707\n");
        KLogCapture log;
        EXPECT_ANY_THROW(dna->Init()) << c.file;
        EXPECT_TRUE(log.Contains(c.text)) << log.Dump();
        EXPECT_EQ(LevelOf(log, c.text), c.level) << c.file << log.Dump();
    }
    // Ids of the guild file start again from 1 after the buff file's 5.
    Write("RiriData/Common1/DNAGuildBuff.KDat", "1\tg\t701\n");
    ASSERT_EQ(dna->Init(), 0);
    EXPECT_EQ(dna->GetDNAGuildBuffStringInfoID(1), 701);
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/DNAGuildBuff.KDat"));
    Write("RiriData/Common1/DNABuff.KDat", "1\ta\t1\n");
    EXPECT_EQ(dna->Init(), -1);
}

TEST_F(TurnDNAAITablesTest, AICommandsFileByEventAndKeepPairLists) {
    Write("RiriData/Common2/AICmd.KDat",
          "# ai\n" + SkillLines({AIRow(1, 3).Set(3, "-2").Set(16, "7").Set(20, "5,9,6,9,7"), AIRow(2, 82), AIRow(4, 3)}));
    KLogCapture log;
    CAIModuleManager* ai = CAIModuleManager::Instance();
    ASSERT_EQ(ai->Init(), 0);
    EXPECT_TRUE(log.Contains(u"CAIModuleManager::LoadAICmdExtendData() Open AICmdExt_R0.KDat error"));
    // A missing extension file is only a warning.
    EXPECT_EQ(LevelOf(log, u"CAIModuleManager::LoadAICmdExtendData() Open AICmdExt_R0.KDat error"), LOG_WARNING);
    EXPECT_EQ(ai->GetTacticLists()[3].Count(), 2);
    STacticAI* tactic = nullptr;
    ASSERT_EQ(ai->GetAIAction(1, 3, tactic), 0);
    EXPECT_EQ(tactic->sCondition[0], -2);
    EXPECT_EQ(tactic->byActionType, 7);
    ASSERT_EQ(tactic->vecActionList[0].Count(), 3);
    EXPECT_EQ(tactic->vecActionList[0][2], 7);
    EXPECT_EQ(ai->GetAIAction(1, 83, tactic), -1);
    EXPECT_EQ(tactic, nullptr);
    EXPECT_EQ(ai->GetAIAction(3, 3, tactic), -1);

    Write("RiriData/Common2/AICmdExt_R0.KDat", AIRow(4, 3).Set(16, "9").Line());
    ASSERT_EQ(ai->Init(), 0);
    ASSERT_EQ(ai->GetAIAction(4, 3, tactic), 0);
    EXPECT_EQ(tactic->byActionType, 9);
    Write("RiriData/Common2/AICmdExt_R0.KDat", AIRow(4, 5).Line());
    {
        KLogCapture absent;
        EXPECT_EQ(ai->Init(), -1);
        EXPECT_TRUE(absent.Contains(u"CAIModuleManager::LoadAICmdExtendData() error nAIEventIndex=4, nEventID=5\n"))
            << absent.Dump();
        EXPECT_EQ(LevelOf(absent, u"CAIModuleManager::LoadAICmdExtendData() error nAIEventIndex=4, nEventID=5\n"),
                  LOG_DEBUG)
            << absent.Dump();
    }
    // Extension indexes rise strictly as well.
    Write("RiriData/Common2/AICmdExt_R0.KDat", SkillLines({AIRow(4, 3), AIRow(1, 3)}));
    {
        KLogCapture falling;
        EXPECT_ANY_THROW(ai->Init());
        EXPECT_TRUE(falling.Contains(u"CAIModuleManager::LoadAICmdExtendData() error nAIEventIndex=1\n")) << falling.Dump();
        EXPECT_TRUE(falling.Contains(u"(src\\AIModuleManager:293) Fatal error!!")) << falling.Dump();
    }
    std::filesystem::remove(m_Tree.Path("RiriData/Common2/AICmdExt_R0.KDat"));

    // An event id without a list is refused; disordered indexes are fatal.
    Write("RiriData/Common2/AICmd.KDat", AIRow(1, 83).Line());
    KLogCapture refused;
    EXPECT_EQ(ai->Init(), -1);
    EXPECT_TRUE(refused.Contains(u"has no list")) << refused.Dump();
    Write("RiriData/Common2/AICmd.KDat", SkillLines({AIRow(2, 1), AIRow(2, 1)}));
    {
        KLogCapture disordered;
        EXPECT_ANY_THROW(ai->Init());
        EXPECT_EQ(LevelOf(disordered, u"CAIModuleManager::Init() error nAIEventIndex=2\n"), LOG_DEBUG)
            << disordered.Dump();
        EXPECT_TRUE(disordered.Contains(u"(src\\AIModuleManager:103) Fatal error!!")) << disordered.Dump();
    }
    Write("RiriData/Common2/AICmd.KDat", AIRow(1, 1).Cut(23).Line());
    EXPECT_ANY_THROW(ai->Init());
}

}  // namespace
