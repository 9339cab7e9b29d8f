// The NPC data manager: attribute table with translation, region and
// extension forms, interactive actors, attachments, limits, keywords and
// menu descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTableFixture.h"
#include "actors/KMobileStaticMesh.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

namespace {

// Builds one attribute line of 114 columns, filled with "0" except where a test reads the value
// back or "NONE" has to stand for an empty field. The column numbers are positions in the table,
// so moving one here silently changes what the assertions check. A caller may chain further Set
// calls to break or vary one column.
WorldRow NPCRow(int id, int kind = 12) {
    WorldRow r(114, "0");
    r.Set(0, std::to_string(id)).Set(1, "n").Set(4, "3").Set(5, "42").Set(18, "100").Set(19, "50").Set(20, "6").Set(23, "125");
    r.Set(39, "1.5").Set(70, "NPC.MESH").Set(71, "NPC.ANIM").Set(72, "NPC.MAT").Set(73, "NONE");
    r.Set(79, "1.25").Set(81, std::to_string(kind)).Set(82, "35").Set(83, "47").Set(96, "1").Set(98, "NONE");
    r.Set(110, "NONE").Set(113, "2");
    return r;
}

// The five tab-separated columns of a translation line: the id, the name and three texts. An empty
// name gives "Name" plus the id, so TransLine(10) yields "Name10", which ties a loaded name to the
// line it came from.
std::string TransLine(int id, const std::string& name = "") {
    return std::to_string(id) + "\t" + (name.empty() ? "Name" + std::to_string(id) : name) + "\tt2\tt3\tt4\n";
}

// An interactive actor line of 51 columns. Column 2 is a text id, not a name: 900 is read back as
// "T900". Column 4 (motion kind) and column 5 (kind) stay "0", a value the loader accepts.
WorldRow InterRow(int id) {
    WorldRow r(51, "0");
    r.Set(0, std::to_string(id)).Set(2, "900").Set(7, "NONE").Set(8, "NONE").Set(36, "IA.MESH").Set(48, "NONE");
    r.Set(49, "text");
    return r;
}

// One id plus 32 more makes 33, a single entry over the 32 an id list may hold.
std::string ThirtyThreeIds() {
    std::string s = "1";
    for (int i = 0; i < 32; ++i) s += ",1";
    return s;
}

class NPCManagerTest : public WorldTableTest {
protected:
    // Monster 10, function NPC 20 (kind 30) with its describe, kind-51 NPC 30.
    void WriteValidSet() {
        // NPC 30 has no describe of its own and therefore depends on DefaultNPC.Des below, while
        // NPC 20 reads 20.Des. Tests that override one of these files must call this first, or
        // their version is overwritten.
        Write("RiriData/Common2/NPCAttr.KDat", "# npcs\n" + Lines({NPCRow(10), NPCRow(20, 30), NPCRow(30, 51)}));
        Write("RiriData/Common2/MultiLangData_Common/R0/L0/NPCAttr_R0_L0.tran",
              "# names\n" + TransLine(10) + TransLine(20) + TransLine(30));
        Write("RiriData/Common1/NPCDescribe/20.Des", "[MAIN]\nDESCRIBETEXTID=5\n[TRADE]\nENABLE=TRUE\n");
        Write("RiriData/Common1/NPCDescribe/DefaultNPC.Des", "[MISSION]\nENABLE=TRUE\n");
        Write("RiriData/Common1/InterActorAttr.KDat", Lines({InterRow(0), InterRow(3)}));
        // Only a header: a link table without entries is valid, and lookups in it then answer -1.
        Write("RiriData/ClientSide1/NPCLink.KDat", "# id\tlinks\n");
    }
    // Fetches the singleton afresh on each call instead of caching it, because the tests destroy
    // the manager and go on with a new one. Pointers taken from it must not be used after Destroy.
    CNPCManager* NPC() { return CNPCManager::Instance(); }
    // Turns the status code and out parameter into one pointer, null when the id is unknown. Tests
    // that dereference the result directly rely on the id having been loaded.
    SNPCData* Npc(int id) {
        SNPCData* npc = nullptr;
        return NPC()->GetNPCData(id, npc) == 0 ? npc : nullptr;
    }
};

TEST_F(NPCManagerTest, TheTablesLoadAndAnswer) {
    WriteValidSet();
    ASSERT_EQ(NPC()->Init(), 0);
    EXPECT_EQ(NPC()->m_nNPCCount, 3);
    SNPCData* monster = Npc(10);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_strName.View(), u"Name10");
    EXPECT_EQ(monster->m_strText3.View(), u"t3");
    EXPECT_EQ(monster->m_byGrade, 3);
    EXPECT_EQ(monster->m_wLevel, 42);
    // Column 18 times the factor of column 39: 100 * 1.5 = 150. The MP of the next line follows
    // the same way from column 19: 50 * 1.5 = 75.
    EXPECT_EQ(monster->m_dwHP, 150u);
    EXPECT_EQ(monster->m_dwMP, 75u);
    EXPECT_EQ(monster->m_wK, 12);
    EXPECT_EQ(monster->m_nMonsterKind, 6) << "the monster kind of column 20";
    // Columns 82 and 83 hold 35 and 47 and come back as 3 and 4, a tenth with the fraction cut
    // off; rounding would have given 5 for the second.
    EXPECT_EQ(monster->m_wSpeed1, 3);
    EXPECT_EQ(monster->m_wSpeed2, 4);
    EXPECT_FLOAT_EQ(monster->m_fScale, 1.25f);
    EXPECT_EQ(monster->m_strMeshName.View(), u"NPC.MESH");
    EXPECT_EQ(monster->m_byNewMobType, 2) << "the new-mob type of the last column";
    EXPECT_EQ(NPC()->GetNPCPawnIconType(*monster), 1);
    EXPECT_EQ(NPC()->GetNPCPawnIconType(*Npc(20)), 16);
    EXPECT_EQ(NPC()->GetNPCPawnIconType(*Npc(30)), 16);  // DefaultNPC: MISSION alone at the top
    KNPCDescribe* describe = nullptr;
    ASSERT_EQ(NPC()->GetNPCDescribe(20, describe), 0);
    EXPECT_EQ(describe->String2MenuItem(KBasicString(u"TRADE")), 1);
    // WARP is a known keyword, but 20.Des has no such section, so the lookup answers the "none"
    // code.
    EXPECT_EQ(describe->String2MenuItem(KBasicString(u"WARP")), ENPCFUNC_NONE);
    EXPECT_EQ(NPC()->GetNPCDescribe(10, describe), -1);  // monsters have none
    EXPECT_EQ(describe, nullptr) << "a missing describe answers null, not the last one found";

    // Starts from a non-null pointer so that the null check below proves the failed call wrote the
    // out parameter; a null start would pass even if it had been left alone.
    SNPCData* none = reinterpret_cast<SNPCData*>(1);
    EXPECT_EQ(NPC()->GetNPCData(-1, none), -1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(NPC()->GetNPCData(65535, none), -1);  // the last 16-bit id has its slot
    EXPECT_EQ(NPC()->GetNPCData(65536, none), -1);

    SInterActiveNPCData* actor = nullptr;
    ASSERT_EQ(NPC()->GetInterActiveNPC(3, actor), 0);
    EXPECT_EQ(actor->m_strName.View(), u"T900");
    // Column 48 of this row is "NONE", so no motion record is made.
    EXPECT_EQ(actor->m_pMobile, nullptr);
    EXPECT_EQ(NPC()->GetInterActiveNPC(4, actor), -1);
    SNPCLinkData* link = nullptr;
    EXPECT_EQ(NPC()->GetNPCLinkData(10, link), -1);
    NPC()->Destroy();
    EXPECT_FALSE(CNPCManager::Exists());
}

// Each case spoils one table of an otherwise valid set and expects two log entries from Init: the
// reason, naming the offending value, and the step that gave up. Checking both shows that the
// intended check fired and not some other failure.
TEST_F(NPCManagerTest, ABadTableFailsInitWithItsLines) {
    struct SCase {
        const char* name;
        std::string file;
        std::string text;
        std::u16string reason;
        std::u16string step;
        std::string tranText = {};  // the translation, when not the three default lines
    };
    const std::string npc = "RiriData/Common2/NPCAttr.KDat";
    const std::string tran = "RiriData/Common2/MultiLangData_Common/R0/L0/NPCAttr_R0_L0.tran";
    const std::string inter = "RiriData/Common1/InterActorAttr.KDat";
    const std::string link = "RiriData/ClientSide1/NPCLink.KDat";
    const std::u16string initNPC = u"CNPCManager::Instance() InitNPC() ERROR!!!ERROR!!!ERROR!!!";
    // The cases with changed NPC ids bring a matching translation; otherwise the id comparison
    // between the two files could fail first and hide the ordering check. NPC ids must start above
    // 0 and may not fall, while interactive ids may start at 0 but may not repeat. Column counts
    // are tested one short of the minimum: 113 of 114, 4 of 5, 50 of 51, 5 of 6.
    const std::vector<SCase> cases = {
        {"113 columns", npc, "# npcs\n" + NPCRow(10).Cut(113).Line() + NPCRow(20, 30).Line() + NPCRow(30, 51).Line(),
         u"nTokenCount=113, MAX=114, ID=10", initNPC},
        {"first id 0", npc, "# npcs\n" + NPCRow(0).Line() + NPCRow(20, 30).Line() + NPCRow(30, 51).Line(),
         u"CNPCManager::Init() error wNpcID=0", initNPC, "#\n" + TransLine(0) + TransLine(20) + TransLine(30)},
        {"falling ids", npc, "# npcs\n" + NPCRow(20).Line() + NPCRow(10, 30).Line() + NPCRow(30, 51).Line(),
         u"CNPCManager::Init() error wNpcID=10", initNPC, "#\n" + TransLine(20) + TransLine(10) + TransLine(30)},
        {"translation short", tran, "# names\n" + TransLine(10) + TransLine(20), u"CNPCManager::Init() Open error - 1",
         initNPC},
        {"translation of 4", tran, "# names\n10\ta\tb\tc\n" + TransLine(20) + TransLine(30),
         u"nTokenCount_Trans=4, NPCATTRCOLSIZE_TRANS=5", initNPC},
        {"translation of another id", tran, "# names\n" + TransLine(11) + TransLine(20) + TransLine(30),
         u"CNPCManager::GetParserToken() wNpcID=10, Trans=11", u"CNPCManager::Init() Open - 2"},
        {"scene of two numbers", npc, "# npcs\n" + NPCRow(10).Set(110, "1,2").Line() + NPCRow(20, 30).Line() + NPCRow(30, 51).Line(),
         u"SceneID,X,Y TokenCount=2, Correct=3, NpcID=10", initNPC},
        {"scene 1200000", npc, "# npcs\n" + NPCRow(10).Set(110, "1200000,2,3").Line() + NPCRow(20, 30).Line() + NPCRow(30, 51).Line(),
         u"SceneID=1200000, NpcID=10", initNPC},
        {"33 ids", npc, "# npcs\n" + NPCRow(10).Set(98, ThirtyThreeIds()).Line() +
                                  NPCRow(20, 30).Line() + NPCRow(30, 51).Line(),
         u"id list of more than 32", initNPC},
        {"over-long line", npc, "# npcs\n" + NPCRow(10).Set(87, std::string(2100, 'x')).Line(), u"is longer than", initNPC},
        {"interactive of 50", inter, InterRow(0).Cut(50).Line(), u"nTokenCount=50, NPCATTRCOLSIZE=51",
         u"InitInterActiveNPC() ERROR"},
        {"interactive motion kind 2", inter, InterRow(0).Set(4, "2").Line(), u"CNPCManager::InitInterActiveNPC error",
         u"InitInterActiveNPC() ERROR"},
        {"interactive kind 7", inter, InterRow(0).Set(5, "7").Line(), u"CNPCManager::InitInterActiveNPC error",
         u"InitInterActiveNPC() ERROR"},
        {"interactive repeated id", inter, Lines({InterRow(3), InterRow(3)}), u"CNPCManager::Init() error wInteractiveID=3",
         u"InitInterActiveNPC() ERROR"},
        {"odd flag pairs", inter, InterRow(0).Set(7, "1").Set(8, "1,2,3").Line(),
         u"InteractiveNPC[0] vecUserFuncFlagInfo error", u"InitInterActiveNPC() ERROR"},
        {"link of 5", link, "1\tNONE\tNONE\tNONE\tNONE\n", u"nTokenCount=5, NPCLINKCOLSIZE=6", u"InitNPCLink() ERROR"},
        {"link part of 8", link, "1\ta,b,c,1,2,3,4,5\tNONE\tNONE\tNONE\tNONE\n", u"nTokenCount[8] != MAX(9), NpcID=1",
         u"InitNPCLink() ERROR"},
        {"link ids falling", link, "2\tNONE\tNONE\tNONE\tNONE\tNONE\n1\tNONE\tNONE\tNONE\tNONE\tNONE\n",
         u"CNPCManager::InitNPCLink() error wNpcID=1", u"InitNPCLink() ERROR"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewrites the full set so that the damage of the previous case is gone; only then is the
        // one file replaced.
        WriteValidSet();
        Write(c.file, c.text);
        if (!c.tranText.empty()) Write(tran, c.tranText);
        KLogCapture log;
        EXPECT_EQ(NPC()->Init(), -1);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Dump();
        EXPECT_TRUE(log.Contains(c.step));
        // Needed after a failed Init too, so that the next case starts from a new manager and not
        // from half-loaded tables.
        NPC()->Destroy();
    }
}

// Availability is taken from a column picked by region and open version. The same row, one column
// longer than the required 114, also shows that surplus columns are accepted, whereas a short row
// is refused.
TEST_F(NPCManagerTest, ExtraColumnsAndAvailabilityByOpenVersion) {
    struct SCase {
        int version;
        int expected;
    };
    // Region 2 reads columns 47, 48, 49; versions 1/2 give 1; 0 and 7 keep 1.
    for (const SCase& c : std::vector<SCase>{{1, 1}, {3, 47}, {4, 48}, {5, 49}, {6, 49}, {7, 1}, {0, 1}}) {
        SCOPED_TRACE(c.version);
        WriteValidSet();
        WorldRow row = NPCRow(10);
        // Each column holds its own number, so the loaded availability names the column it was
        // read from: 47 for version 3, 49 for both 5 and 6. A result of 1 can't come from this
        // range and marks the fallback.
        for (int col = 41; col <= 67; ++col) row.Set(col, std::to_string(col));
        row.Set(114, "extra");
        Write("RiriData/Common2/NPCAttr.KDat", Lines({row, NPCRow(20, 30), NPCRow(30, 51)}));
        Write("RiriData/Common2/MultiLangData_Common/R2/L0/NPCAttr_R2_L0.tran", TransLine(10) + TransLine(20) + TransLine(30));
        SetRegion(2);
        SetOpenVersion(c.version);
        ASSERT_EQ(NPC()->Init(), 0);
        EXPECT_EQ(Npc(10)->m_nAvailability, c.expected);
        NPC()->Destroy();
    }
}

// The first NPC id differs per file (10 in the base table, 11 in R3, 12 in R6), so finding an id
// tells which file was loaded.
TEST_F(NPCManagerTest, RegionFilesAndTheExtension) {
    WriteValidSet();
    Write("RiriData/Common2/NPCAttr_R3.KDat", Lines({NPCRow(11), NPCRow(20, 30), NPCRow(30, 51)}));
    Write("RiriData/Common2/NPCAttr_R6.KDat", Lines({NPCRow(12), NPCRow(20, 30), NPCRow(30, 51)}));
    Write("RiriData/Common2/MultiLangData_Common/R6/L0/NPCAttr_R6_L0.tran", TransLine(12) + TransLine(20) + TransLine(30));
    // Carries the ids of the R3 attribute file although it is the R2 translation: the switch
    // redirects only the attribute table, while the translation still follows the region itself.
    Write("RiriData/Common2/MultiLangData_Common/R2/L0/NPCAttr_R2_L0.tran", TransLine(11) + TransLine(20) + TransLine(30));
    m_Switches.Set(FO_BASETABLEREGION, 3);
    // The switch already says 3 here, so loading id 12 shows that a file for the region itself
    // wins over the switch.
    SetRegion(6);  // the region-6 file first
    ASSERT_EQ(NPC()->Init(), 0);
    EXPECT_NE(Npc(12), nullptr);
    NPC()->Destroy();
    SetRegion(2);  // region 2: the file of BASETABLEREGION 3
    ASSERT_EQ(NPC()->Init(), 0);
    EXPECT_NE(Npc(11), nullptr);
    NPC()->Destroy();

    // The extension replaces columns 4 on and adds ids; the name stays.
    SetRegion(0);
    // Switches the redirection off, so that the base table and its R0 translation are used again.
    m_Switches.Set(FO_BASETABLEREGION, 0);
    // The 0 inside "5,0,6" is dropped, leaving 5 and 6. The extension's 7 is then appended, which
    // gives the three entries checked below; a replaced list would hold one, and a kept zero would
    // make four.
    Write("RiriData/Common2/NPCAttr.KDat", "# npcs\n" + Lines({NPCRow(10).Set(98, "5,0,6"), NPCRow(20, 30), NPCRow(30, 51)}));
    Write("RiriData/Common2/NPCAttrExt_R0.KDat",
          NPCRow(10).Set(5, "99").Set(98, "7").Line());
    ASSERT_EQ(NPC()->Init(), 0);
    EXPECT_EQ(Npc(10)->m_wLevel, 99);
    EXPECT_EQ(Npc(10)->m_strName.View(), u"Name10");
    ASSERT_EQ(Npc(10)->m_vecID.Count(), 3);
    EXPECT_EQ(Npc(10)->m_vecID[2], 7);
    NPC()->Destroy();
    // An extension may only refine NPCs of the base table. Id 15 isn't there, so the whole Init
    // fails instead of adding a new NPC.
    Write("RiriData/Common2/NPCAttrExt_R0.KDat", NPCRow(15).Line());
    KLogCapture log;
    EXPECT_EQ(NPC()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CNPCManager::LoadNPCAttrExtendData() NpcID[15] - error1"));
    NPC()->Destroy();
}

// The same mismatch that fails Init in the bad-table test passes once the setting is on. It is
// still logged, and the text is taken by line position: NPC 10 gets "Other" from the line that
// carries id 11.
TEST_F(NPCManagerTest, ATolerantConfigurationTakesAMismatchedTranslation) {
    WriteValidSet();
    Write("RiriData/Common2/MultiLangData_Common/R0/L0/NPCAttr_R0_L0.tran",
          "# names\n" + TransLine(11, "Other") + TransLine(20) + TransLine(30));
    // Must be set before Init, which compares the ids while it reads the tables.
    KSystemConfig::Instance()->m_bTolerateLangMismatch = 1;
    KLogCapture log;
    ASSERT_EQ(NPC()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"CNPCManager::GetParserToken() wNpcID=10, Trans=11"));
    EXPECT_EQ(Npc(10)->m_strName.View(), u"Other");
    NPC()->Destroy();
}

TEST_F(NPCManagerTest, InteractiveMotionAndFlags) {
    WriteValidSet();
    Write("RiriData/Common1/InterActorAttr.KDat",
          Lines({InterRow(0).Set(4, "1").Set(48, "1"), InterRow(1).Set(4, "1").Set(48, "1,TRUE,2.5"),
                 InterRow(2).Set(7, "0,3,20,5").Set(8, "4,300,5,6")}));
    ASSERT_EQ(NPC()->Init(), 0);
    SInterActiveNPCData* actor = nullptr;
    ASSERT_EQ(NPC()->GetInterActiveNPC(0, actor), 0);
    EXPECT_EQ(actor->m_pMobile, nullptr);  // one value: no motion record
    ASSERT_EQ(NPC()->GetInterActiveNPC(1, actor), 0);
    ASSERT_NE(actor->m_pMobile, nullptr);
    // The list "1,TRUE,2.5" fills scale, rotation and rotation speed in that order. Values the
    // list doesn't reach keep zero, as the move flag and end angle below show.
    EXPECT_EQ(actor->m_pMobile->m_bScaleEnabled, 1);
    EXPECT_EQ(actor->m_pMobile->m_bRotationEnabled, 1);
    EXPECT_FLOAT_EQ(actor->m_pMobile->m_fRotateSpeed, 2.5f);
    EXPECT_EQ(actor->m_pMobile->m_bMoveEnabled, 0);
    EXPECT_FLOAT_EQ(actor->m_pMobile->m_fRotatedEndAngle, 0.0f);
    ASSERT_EQ(NPC()->GetInterActiveNPC(2, actor), 0);
    // Bits 0 and 3 give 1 + 8 = 9. The valid 5 after the 20 is not read either; with it the result
    // would be 0x29.
    EXPECT_EQ(actor->m_wFunctionFlag, 0x9);  // bit 20 stops the list, keeping 0 and 3
    // "4,300,5,6" is read as the pairs (4,300) and (5,6), which is why an odd number of values is
    // an error.
    ASSERT_EQ(actor->vecUserFuncFlagInfo.Count(), 2);
    EXPECT_EQ(actor->vecUserFuncFlagInfo[0].wValue, 300);
    NPC()->Destroy();
}

TEST_F(NPCManagerTest, LinksAndLimits) {
    WriteValidSet();
    // A link part is nine values: three strings, three floats, three integers. The third part of
    // id 1 is filled in although the second is NONE, to show that reading ends at the first gap.
    // Id 65535 checks the last 16-bit slot.
    Write("RiriData/ClientSide1/NPCLink.KDat",
          "1\tA.B,x,y,1.5,2,3,4,5,6\tNONE\tC.D,x,y,0,0,0,0,0,0\tNONE\tNONE\n65535\tE.F,x,y,0,0,0,1,2,3\tNONE\tNONE\tNONE\tNONE\n");
    const std::string limits = "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/LimitNPCFunction_R0_L0.KDat";
    // The columns are NPC id, function code, level limit and mission list. Unlike interactive
    // actors, an id may repeat here: the two lines of NPC 20 are gathered into one list in file
    // order. 79 is the highest code accepted, and NONE as level limit reads as 0.
    Write(limits, "# limits\n20\t1\t30\t5,6\n20\t79\tNONE\tNONE\n65535\t0\t1\tNONE\n");
    m_Switches.Set(FO_ENABLELIMITNPCFUNCTION, 1);
    ASSERT_EQ(NPC()->Init(), 0);
    SNPCLinkData* link = nullptr;
    ASSERT_EQ(NPC()->GetNPCLinkData(1, link), 0);
    ASSERT_EQ(link->m_vecPart.Count(), 1);  // read up to the first NONE
    EXPECT_EQ(link->m_vecPart[0]->m_strName[0].View(), u"A.B");
    EXPECT_FLOAT_EQ(link->m_vecPart[0]->m_fValue[0], 1.5f);
    EXPECT_EQ(link->m_vecPart[0]->m_nValue[2], 6);
    EXPECT_EQ(NPC()->GetNPCLinkData(65535, link), 0);
    const KVector<SLimitNPCFunctionData*>* list = NPC()->GetLimitNPCFunction(20);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ((*list)[0]->m_byLevelLimit, 30);
    EXPECT_EQ((*list)[0]->m_vecMission.Count(), 2);
    EXPECT_EQ((*list)[1]->m_eNPCFunc, 79);
    EXPECT_EQ((*list)[1]->m_byLevelLimit, 0);
    EXPECT_NE(NPC()->GetLimitNPCFunction(65535), nullptr);
    NPC()->Destroy();

    struct SCase {
        std::string text;
        std::u16string reason;
    };
    // The expected messages say, in order: the maximum may not exceed 79, wrong NPC code 20; wrong
    // NPC code 20; 3 columns found where 4 are correct; wrong NPC id 19. The last case fails
    // because 19 follows 20.
    for (const SCase& c : std::vector<SCase>{{"20\t80\tNONE\tNONE\n", u"最大值不可大於79, 錯誤的NPC代號=20"},
                                             {"20\t-1\tNONE\tNONE\n", u"錯誤的NPC代號=20"},
                                             {"20\t1\tNONE\n", u"目前欄位=3, 正確應是=4"},
                                             {"20\t1\tNONE\tNONE\n19\t1\tNONE\tNONE\n", u"錯誤NPCID=19"}}) {
        Write(limits, c.text);
        KLogCapture log;
        EXPECT_EQ(NPC()->Init(), -1);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Dump();
        EXPECT_TRUE(log.Contains(u"InitLimitNPCFunction() ERROR"));
        NPC()->Destroy();
    }
}

TEST_F(NPCManagerTest, KeywordsAndDescribeRules) {
    CNPCManager* npcs = NPC();
    // Fills the keyword table alone; none of the data tables is needed for these lookups.
    npcs->InitNpcFuncString();
    KBasicString word;
    EXPECT_EQ(npcs->GetNpcFuncString(111, word), 0);
    EXPECT_EQ(word.View(), u"GSTORAGERENT_4F");
    // Code 107 lies within the table but has no keyword. That counts as success with an empty
    // word, so callers can't take a return of 0 as proof of a name.
    EXPECT_EQ(npcs->GetNpcFuncString(107, word), 0);
    EXPECT_TRUE(word.IsEmpty());
    EXPECT_EQ(npcs->GetNpcFuncString(29, word), 0);
    EXPECT_EQ(word.View(), u"WARP");
    // The valid codes end at 111. Outside the range the call throws a plain char16_t pointer,
    // which a handler for std::exception would not catch.
    EXPECT_THROW(npcs->GetNpcFuncString(112, word), const char16_t*);
    EXPECT_THROW(npcs->GetNpcFuncString(-1, word), const char16_t*);

    Write("RiriData/Common1/NPCDescribe/7.Des",
          "[MISSION]\nENABLE=true\n[TRADE]\nenable=TRUE\n[STORAGE]\nENABLE = TRUE\n[KEYTRADE]\nENABLE=TRUE\n"
          "LINKEDPARENT=TRADE\n[WARP]\nENABLE=FALSE\n[SOLDIERSPAYREQ]\nENABLE=TRUE\n");
    KNPCDescribe describe;
    ASSERT_EQ(describe.Init(7), 0);
    // The second argument is the parent item, with -1 meaning the top level. That is why KEYTRADE
    // (2), linked under TRADE (1), is found with parent 1 and not with -1.
    EXPECT_EQ(describe.CheckNpcMenuItemExist(0, -1), 0);  // "true" is not "TRUE"
    EXPECT_EQ(describe.CheckNpcMenuItemExist(1, -1), 1);  // keys are upper-cased
    EXPECT_EQ(describe.CheckNpcMenuItemExist(5, -1), 0);  // spaces stay part of key and value
    EXPECT_EQ(describe.CheckNpcMenuItemExist(2, 1), 1);
    EXPECT_EQ(describe.CheckNpcMenuItemExist(2, -1), 0);
    EXPECT_EQ(describe.QueryNpcMenuCount_L1(), 2);  // TRADE and KEYTRADE; code 80 never counts
    // The answer is an item code, here that of TRADE, not a count; the count just above is 2.
    EXPECT_EQ(describe.GetNpcMenuSingleItem_L1(), 1);
    // The section exists but is switched off, so it is treated like one that was never written.
    EXPECT_EQ(describe.String2MenuItem(KBasicString(u"WARP")), ENPCFUNC_NONE);
    EXPECT_EQ(describe.String2MenuItem(KBasicString(u"SOLDIERSPAYREQ")), 80);
    KNPCDescribe missing;
    EXPECT_EQ(missing.Init(8), -1);
}

// A function NPC's own describe that cannot be read whole gives way to the
// default one alone: nothing of the damaged file's first sections stays.
TEST_F(NPCManagerTest, ADamagedDescribeGivesWayToTheDefaultAlone) {
    // The leading semicolon makes it a comment, yet its 1102 characters still break the reading:
    // the length matters before the content does.
    const std::string longLine = "; " + std::string(1100, 'x') + "\n";
    struct Case {
        const char* what;
        std::string own;  // the NPC's own file, or empty for none
        bool ownTrade;    // its TRADE item is offered
        bool mission;     // the default's MISSION item is offered
    };
    const Case cases[] = {
        {"read whole", "[TRADE]\nENABLE=TRUE\n", true, false},
        {"missing", "", false, true},
        {"cut by a long line", "[TRADE]\nENABLE=TRUE\n" + longLine + "[WARP]\nENABLE=TRUE\n", false, true},
    };
    // Each case takes its own id (40, 41, 42), since the files and the manager are shared by the
    // whole loop and an earlier describe would otherwise be in the way.
    int32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("RiriData/Common1/NPCDescribe/DefaultNPC.Des", "[MISSION]\nENABLE=TRUE\n");
        if (!c.own.empty()) Write("RiriData/Common1/NPCDescribe/" + std::to_string(id) + ".Des", c.own);
        KLogCapture log;
        // Called directly, without Init, so no attribute table is needed. It returns 0 in the
        // fallback cases too; only the menu items tell which file was used.
        ASSERT_EQ(NPC()->InitNPCDescribe(id), 0);
        KNPCDescribe* describe = nullptr;
        ASSERT_EQ(NPC()->GetNPCDescribe(id, describe), 0);
        EXPECT_EQ(describe->CheckNpcMenuItemExist(1, -1), c.ownTrade ? 1 : 0);
        EXPECT_EQ(describe->CheckNpcMenuItemExist(0, -1), c.mission ? 1 : 0);
        // WARP stands after the long line in the damaged file, so finding it would mean that
        // reading had gone on past the break.
        EXPECT_EQ(describe->String2MenuItem(KBasicString(u"WARP")), ENPCFUNC_NONE);
        // One item in total, either TRADE or MISSION: the two files are never merged.
        EXPECT_EQ(describe->QueryNpcMenuCount_L1(), 1);
        ++id;
    }
    NPC()->Destroy();
}

// A function NPC's own describe that opens but holds no section (emptied,
// cut to one byte, or only a comment left) gives an NPC without a menu, and
// the damaged file is named by a warning; a whole one is not named.
TEST_F(NPCManagerTest, AnEmptiedOrCutDescribeIsNamedInTheLog) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // the file as it stands, when no text is given
        const char* text;            // else its text (written as UTF-16 with its mark)
        bool named;
    };
    const Case cases[] = {
        {"emptied", {}, nullptr, true},
        {"cut to one byte", {0xFF}, nullptr, true},
        {"cut to its mark", {0xFF, 0xFE}, nullptr, true},
        {"only its comment left", {}, "; the village elder\n", true},
        {"whole", {}, "[TRADE]\nENABLE=TRUE\n", false},
    };
    // The default offers MISSION, so a menu count of 0 below proves that it was not used: an own
    // file that opens blocks the fallback even when it holds nothing.
    Write("RiriData/Common1/NPCDescribe/DefaultNPC.Des", "[MISSION]\nENABLE=TRUE\n");
    int32_t id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "RiriData/Common1/NPCDescribe/" + std::to_string(id) + ".Des";
        // A null text selects the raw bytes, written without a mark or conversion. This is the way
        // to get a file of zero or one byte.
        if (c.text)
            Write(file, c.text);
        else
            m_Tree.Write(file, c.bytes);
        KLogCapture log;
        ASSERT_EQ(NPC()->InitNPCDescribe(id), 0);
        KNPCDescribe* describe = nullptr;
        ASSERT_EQ(NPC()->GetNPCDescribe(id, describe), 0);
        EXPECT_EQ(describe->QueryNpcMenuCount_L1(), c.named ? 0 : 1);
        KBasicString line;
        line.sprintf(u"CNPCManager::InitNPCDescribe NpcID=%d: ..\\RiriData\\Common1\\NPCDescribe\\%d.Des holds no "
                     u"sections; the NPC has no menu\n",
                     id, id);
        // Compares the full line with its newline and counts it, so a repeated warning fails as
        // well as a missing one.
        EXPECT_EQ(log.Count(line.View()), c.named ? 1u : 0u) << log.Dump();
        ++id;
    }
    NPC()->Destroy();
}

TEST_F(NPCManagerTest, AMissingDefaultDescribeIsFatal) {
    WriteValidSet();
    // Id 21 replaces 20 because the valid set contains a 20.Des, which would satisfy that NPC
    // without the default. Its translation line has to change along with it.
    Write("RiriData/Common2/NPCAttr.KDat", Lines({NPCRow(10), NPCRow(21, 40), NPCRow(30, 51)}));
    Write("RiriData/Common2/MultiLangData_Common/R0/L0/NPCAttr_R0_L0.tran", TransLine(10) + TransLine(21) + TransLine(30));
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/NPCDescribe/DefaultNPC.Des"));
    KLogCapture log;
    // Unlike a bad table, which makes Init return -1, this leaves Init by an exception. The log
    // entry is written before the throw, and the manager still has to be destroyed afterwards.
    EXPECT_THROW(NPC()->Init(), const char16_t*);
    EXPECT_TRUE(log.Contains(u"[CNPCManager::InitNPCDescribe] DefaultNPC NotFound. NpcID=21"));
    NPC()->Destroy();
}

}  // namespace
