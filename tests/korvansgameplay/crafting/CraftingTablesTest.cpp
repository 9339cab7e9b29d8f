/*
 * Writes small crafting tables into a scratch game folder, loads them through the merge and
 * growing-weapon managers, and reads back rows, return codes and log lines. Tests that need known
 * materials first load strings and items, because merge rows are checked against the items. Each
 * test then sets its switches and region, writes its files and starts a fresh manager, since
 * settings and files take effect when Init reads them. Bad rows are judged both by Init's result
 * and by the log line that names them. Two tests need no table files: one reads the built-in
 * additive tokens, the other checks how repeated additive values are summed.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "KLogCapture.h"
#include "SkillTableFill.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "skills/ConstSet.h"
#include "skills/TalentManager.h"

namespace {

using Cells = ItemTestTables::Cells;

// The item set of ItemTestTables (items 10, 20, 30, 40) loaded, so that the
// merge rows' materials are known; then the crafting tables of a test.
class CraftingTablesTest : public GameTestFixture {
protected:
    // The open version is held at 1 for the length of a test and the region starts at 0, so the
    // table files a test writes are picked by its own settings.
    CraftingTablesTest() : m_Tree("crafting"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
    }
    // Loads strings first and items second, and passes on the item manager's result. A failure in
    // the strings gives -100 instead, so that a failed assertion shows which of the two stages
    // broke.
    int LoadItems() {
        GameTextTables strings;
        for (const auto& [id, text] : ItemTestTables::Strings()) {
            // Each string id is written to both files. The base file gets only a placeholder text,
            // and the real text is in the home file.
            strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        strings.Write(m_Tree);
        m_Tables.Write(m_Tree.Root());
        if (Singletons().Fresh<CStringInfoManager>()->Init() != 0) return -100;
        return Singletons().Fresh<CItemManager>()->Init();
    }
    // The tests spell their tables in UTF-8, but the files on disk are UTF-16.
    void Write(const std::string& relative, const std::string& text) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(text));
    }
    // Starts over with a fresh merge manager on every call. A row pointer taken before the call
    // must be fetched again afterwards.
    int InitMerges() { return (m_pMerges = Singletons().Fresh<CItemMergeManager>())->Init(); }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    CItemMergeManager* m_pMerges = nullptr;
};

TEST_F(CraftingTablesTest, RegionTablesTakeTheirNumberFromTheirOwnSetting) {
    // BASETABLEREGION names the merge tables, the system region the
    // probability and extension files.
    ASSERT_EQ(LoadItems(), 0);
    // The two settings differ on purpose: with system region 5 and table region 4, each file that
    // gets read shows which number chose it.
    Region().Set(5);
    Switches().Set(FO_BASETABLEREGION, 4);
    Write("RiriData/Common1/ItemMerge_R4.KDat", "# region\n" + ItemTestTables::MergeRow(1101) + ItemTestTables::MergeRow(1102));
    // The file without a region ending is present as well. Its row 2101 must not be found, which
    // shows that the region file is read in its place and not in addition.
    Write(ItemTestTables::kMerge, ItemTestTables::MergeRow(2101));
    Write("RiriData/Common1/ItemMergeExt_R5.KDat", ItemTestTables::MergeRow(1102, {{25, "GLOW"}}));
    // This is a decoy under the table region's number. If it were read, row 1101 would show WRONG
    // instead of NONE.
    Write("RiriData/Common1/ItemMergeExt_R4.KDat", ItemTestTables::MergeRow(1101, {{25, "WRONG"}}));
    ASSERT_EQ(InitMerges(), 0);
    const SItemMergeData* row = nullptr;
    EXPECT_EQ(m_pMerges->GetMergeData(2101, row), -1);
    ASSERT_EQ(m_pMerges->GetMergeData(1102, row), 0);
    EXPECT_EQ(row->strEnchantEffect, u"GLOW");
    EXPECT_EQ(row->eMergeType, 1u);
    EXPECT_EQ(row->wMinValue, 10);
    ASSERT_EQ(m_pMerges->GetMergeData(1101, row), 0);
    EXPECT_EQ(row->strEnchantEffect, u"NONE");

    // The newer tables split in the same way: the merge rows come from R4 and the probabilities
    // from R5, so 700 is expected and not the decoy's 100.
    Switches().Set(FO_ENABLENEWMERGESYSTEM, 1);
    Write("RiriData/Common1/ItemMergeV2_R4.KDat", ItemTestTables::MergeRowV2(7103));
    Write("RiriData/Common1/ItemMergeV2Pro_R5.KDat", ItemTestTables::MergeProbRow(1, 700));
    Write("RiriData/Common1/ItemMergeV2Pro_R4.KDat", ItemTestTables::MergeProbRow(1, 100));
    ASSERT_EQ(InitMerges(), 0);
    ASSERT_EQ(m_pMerges->GetMergeData(7103, row), 0);
    EXPECT_EQ(row->wMinValue, 0);
    EXPECT_EQ(row->wMaxValue, 100);
    EXPECT_EQ(row->eMergeType, 7u);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(1, 3), 700);

    // System region 0 still names a region form while BASETABLEREGION is set.
    Region().Set(0);
    // Both forms of the probability file now exist. 300 means the R0 file was taken, and 500 would
    // mean the plain one.
    Write("RiriData/Common1/ItemMergeV2Pro_R0.KDat", ItemTestTables::MergeProbRow(1, 300));
    Write(ItemTestTables::kMergeV2Prob, ItemTestTables::MergeProbRow(1, 500));
    ASSERT_EQ(InitMerges(), 0);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(1, 3), 300);
}

TEST_F(CraftingTablesTest, RowChecksRefuseBadRowsAndNameThem) {
    ASSERT_EQ(LoadItems(), 0);
    Switches().Set(FO_ENABLENEWMERGESYSTEM, 1);
    Write(ItemTestTables::kMergeV2Prob, ItemTestTables::MergeProbRow(1));
    // Writes the given rows below a comment line and loads them, so every case also passes over a
    // line that starts with #.
    const auto load = [&](const std::string& rows) {
        Write(ItemTestTables::kMergeV2, "# merges\n" + rows);
        return InitMerges();
    };
    struct Case {
        const char* name;
        std::string rows;
        int result;
        const char16_t* line;  // the log line, or null for a silent refusal
    };
    // The pairs given to MergeRowV2 replace single columns. Column 7 is the number of materials,
    // and from column 8 on each material takes an id and a count. With column 7 at 2, the id 999
    // in column 12 belongs to a third material and is never looked at, while 999 in column 10 is
    // the second material and fails.
    const Case cases[] = {
        {"1600 is the highest bonus", ItemTestTables::MergeRowV2(101, {{4, "1600"}}), 0, nullptr},
        {"1601 is refused silently", ItemTestTables::MergeRowV2(101, {{4, "1601"}}), -1, nullptr},
        {"materials past the count are not checked",
         ItemTestTables::MergeRowV2(101, {{7, "2"}, {10, "20"}, {11, "1"}, {12, "999"}}), 0, nullptr},
        {"an unknown material", ItemTestTables::MergeRowV2(101, {{7, "2"}, {10, "999"}, {11, "1"}}), -1,
         u"CItemMergeManager::CheckItemMergeData Material[1/2]unItemID=999\n"},
        {"a material count of 100", ItemTestTables::MergeRowV2(101, {{9, "100"}}), -1,
         u"CItemMergeManager::CheckItemMergeData Material[0/1]zwMaterialCount=100\n"},
        {"six materials", ItemTestTables::MergeRowV2(101, {{7, "6"}}), -1,
         u"CItemMergeManager::CheckItemMergeData nOptionCount=6 error!\n"},
        {"equipment type 6", ItemTestTables::MergeRowV2(101, {{3, "6"}}), -1,
         u"CItemMergeManager::CheckItemMergeData wEquipType=6 error!\n"},
        {"a bad number as the id", "x" + ItemTestTables::MergeRowV2(101).substr(3), -1,
         u"CItemMergeManager::CheckItemMergeData wMergeID=0 error!\n"},
        {"a short line", "101\t-\t-\n", -1, u"CItemMergeManager::LoadItemMergeV2Data Column=3, Correct Column=31\n"},
        {"an empty line", "\n", -1, u"CItemMergeManager::LoadItemMergeV2Data Column=0, Correct Column=31\n"},
        {"an over-long line", ItemTestTables::MergeRowV2(101) + std::string(1100, 'x') + "\n" +
                                  ItemTestTables::MergeRowV2(102),
         -1, u"ItemMergeV2.KDat"},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        EXPECT_EQ(load(c.rows), c.result) << c.name;
        // A named line must appear exactly once. A refusal without a line must leave the log
        // empty, and a case that loads is not held to either.
        if (c.line) EXPECT_EQ(log.Count(c.line), 1u) << c.name << "\n" << log.Dump();
        else if (c.result != 0) EXPECT_EQ(log.Size(), 0u) << c.name << "\n" << log.Dump();
    }
}

TEST_F(CraftingTablesTest, AnOutOfOrderMergeIdIsFatal) {
    ASSERT_EQ(LoadItems(), 0);
    // Ids have to rise from row to row. 101 after 102 ends the load with an exception instead of
    // the -1 that other bad rows give.
    Write(ItemTestTables::kMerge, ItemTestTables::MergeRow(102) + ItemTestTables::MergeRow(101));
    KLogCapture log;
    EXPECT_ANY_THROW(InitMerges());
    EXPECT_EQ(log.Count(u"CItemMergeManager::LoadItemMergeData error wMergeID=101\n"), 1u) << log.Dump();
    EXPECT_EQ(log.Count(u"Fatal error!!"), 1u) << log.Dump();
}

TEST_F(CraftingTablesTest, TheExtensionMayOnlyRefillLoadedRows) {
    ASSERT_EQ(LoadItems(), 0);
    Write(ItemTestTables::kMerge, ItemTestTables::MergeRow(101));
    // The extension may change rows that the main table loaded but may not add any. Row 102 is not
    // among them, so the whole Init fails. Region 0 gives this file the ending R0.
    Write("RiriData/Common1/ItemMergeExt_R0.KDat", ItemTestTables::MergeRow(102));
    KLogCapture log;
    EXPECT_EQ(InitMerges(), -1);
    EXPECT_EQ(log.Count(u"CItemMergeManager::LoadItemMergeExtendData() GetMergeData error wMergeID=102\n"), 1u)
        << log.Dump();
    EXPECT_EQ(log.Count(u"[CItemMergeManager::Init] LoadItemMergeData open fail\n"), 1u);
}

TEST_F(CraftingTablesTest, ProbabilitiesRunFromLevelOneWithoutGaps) {
    ASSERT_EQ(LoadItems(), 0);
    Switches().Set(FO_ENABLENEWMERGESYSTEM, 1);
    Write(ItemTestTables::kMergeV2, ItemTestTables::MergeRowV2(101));
    Write(ItemTestTables::kMergeV2Prob, ItemTestTables::MergeProbRow(1, 900) + ItemTestTables::MergeProbRow(2, 800));
    ASSERT_EQ(InitMerges(), 0);
    // The first argument is the level and the second the kind, from 1 to 7. Kinds 0 and 8 and
    // levels without a row answer 0, not an error.
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(2, 7), 800);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(1, 1), 900);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(0, 1), 0);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(3, 1), 0);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(1, 8), 0);
    EXPECT_EQ(m_pMerges->GetItemMergeProbility(1, 0), 0);

    struct Case {
        std::string rows;
        const char16_t* line;
    };
    // The refused tables are: one that starts at level 2, one that jumps from 1 to 3, a
    // probability of 1001, a row with 3 columns where 8 are needed, and a line too long for the
    // read buffer.
    const Case cases[] = {
        {ItemTestTables::MergeProbRow(2), u"CItemMergeManager::LoadItemMergeV2ProbData 機率表格等級錯誤 順序錯誤\n"},
        {ItemTestTables::MergeProbRow(1) + ItemTestTables::MergeProbRow(3),
         u"CItemMergeManager::LoadItemMergeV2ProbData 機率表格等級錯誤 順序錯誤\n"},
        {ItemTestTables::MergeProbRow(1, 1001),
         u"CItemMergeManager::GetItemMergeV2ProbParserToken 機率表格 合成等級[1] 類別[1] 機率錯誤[1001]\n"},
        {"1\t2\t3\n", u"CItemMergeManager::LoadItemMergeV2ProbData KParseWideStringToToken error![3][8]\n"},
        {std::string(2100, '1') + "\n", u"wszBuff is too short 20, nReadLen = "},
    };
    for (const Case& c : cases) {
        Write(ItemTestTables::kMergeV2Prob, c.rows);
        KLogCapture log;
        EXPECT_EQ(InitMerges(), -1) << c.rows.substr(0, 40);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Dump();
    }
}

TEST_F(CraftingTablesTest, InitRefusesTheBackpackUpgradeSwitchAndMissingFiles) {
    ASSERT_EQ(LoadItems(), 0);
    // A good merge table is in place before the switch is tried, so the first failure can only
    // come from the switch. With the switch off again the same file loads its one row.
    Write(ItemTestTables::kMerge, ItemTestTables::MergeRow(101));
    {
        Switches().Set(FO_ENABLEIBBACKPACKUPGRADE, 1);
        KLogCapture log;
        EXPECT_EQ(InitMerges(), -1);
        EXPECT_EQ(log.Count(u"CItemMergeManager::Init() CSysFunctionManager [PLAYER][ENABLEIBBACKPACKUPGRADE] define error!\n"),
                  1u);
        Switches().Set(FO_ENABLEIBBACKPACKUPGRADE, 0);
    }
    EXPECT_EQ(InitMerges(), 0);
    EXPECT_EQ(m_pMerges->MergeRowCount(), 1);
    // The newer system reads another merge file, which was never written here, so Init now fails
    // on opening it.
    Switches().Set(FO_ENABLENEWMERGESYSTEM, 1);
    KLogCapture log;
    EXPECT_EQ(InitMerges(), -1);
    EXPECT_EQ(log.Count(u"CItemMergeManager::LoadItemMergeV2Data() Open File["), 1u) << log.Dump();
}

TEST_F(CraftingTablesTest, AdditiveTokensAnswerByKeyAndBySet) {
    CItemMergeManager* merges = Singletons().Fresh<CItemMergeManager>();
    EXPECT_EQ(CItemMergeManager::CheckAddiTokenData(), 0);
    SAdditiveToken token;
    // Keys are compared with their case: hp is unknown, while HP is found.
    EXPECT_EQ(merges->GetAddiTokenDataByEngName(u"hp", token), -1);
    ASSERT_EQ(merges->GetAddiTokenDataByEngName(u"HP", token), 0);
    EXPECT_EQ(token.nType, 0);
    EXPECT_EQ(token.nStringID, 16800);
    // The name string of each type: the row's place from 16800, except the
    // growing-weapon and mission rates (83 takes 16882, 84-87 16878-16881).
    const struct {
        int32_t type;
        const char16_t* key;
        int32_t stringId;
    } names[] = {
        {0, u"HP", 16800},
        {5, u"MAGDEFVAL", 16805},
        {11, u"STR", 16806},
        {45, u"ATKRATE", 16840},
        {82, u"DECSHOCKPOW", 16877},
        {83, u"GROWWEAPONEXPRATE", 16882},
        {84, u"MISSIONEXPRATE", 16878},
        {87, u"MISSIONGCRATE", 16881},
        {88, u"CANCELRIDEPROB", 16883},
        {92, u"MAGAVORATEFINCALVAL", 16887},
    };
    // Each token is looked up by type and then by key, and both ways must lead to the same row.
    // String numbers count rows, not types: no rows exist between types 5 and 11, so type 45 sits
    // at place 40 and gets 16840.
    for (const auto& n : names) {
        SCOPED_TRACE(n.type);
        ASSERT_EQ(merges->GetAddiTokenDataByType(n.type, token), 0);
        EXPECT_EQ(std::u16string(token.wszEngName), n.key);
        EXPECT_EQ(token.nStringID, n.stringId);
        ASSERT_EQ(merges->GetAddiTokenDataByEngName(n.key, token), 0);
        EXPECT_EQ(token.nType, n.type);
    }
    // 6 and 10 are the ends of the gap in the type numbers, and 93 is one past the last type.
    for (int32_t missing : {6, 10, 93}) EXPECT_EQ(merges->GetAddiTokenDataByType(missing, token), -1) << missing;
    SConstSet set;
    // An empty set has no additive to name, so the lookup fails instead of giving the first token.
    EXPECT_EQ(merges->GetAddiTokenDataByCapInfo(set, token), -1);
    // Table order: CON (12) comes before PHYATK (16) whatever the set's order.
    const std::pair<int32_t, int32_t> pairs[] = {{16, 5}, {12, 3}};
    SConstSet::AddAdditiveList(set, pairs, 2);
    ASSERT_EQ(merges->GetAddiTokenDataByCapInfo(set, token), 0);
    EXPECT_EQ(token.nType, 12);
}

// A 32-bit sum (numbers 0-5) is held to the 32-bit range, both ways, where
// a server's huge additive value would otherwise wrap; a 16-bit sum keeps
// its 16 bits.
TEST(ConstSetSums, WideSumsAreHeldToThe32BitRange) {
    // 2000000000 twice makes 4000000000, more than an int32 holds, so the sum stops at INT32_MAX;
    // the negative pair stops at INT32_MIN in the same way. The other two rows show that sums
    // inside the range are left exact, right up to the edge.
    const struct {
        int32_t start, add, sum;
    } cases[] = {{2000000000, 2000000000, INT32_MAX},
                 {-2000000000, -2000000000, INT32_MIN},
                 {INT32_MAX, -1, INT32_MAX - 1},
                 {5, 7, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        SConstSet set;
        // The same number appears twice in one list, which makes AddAdditiveList add the second
        // value to the first.
        const std::pair<int32_t, int32_t> pairs[] = {{3, c.start}, {3, c.add}};
        SConstSet::AddAdditiveList(set, pairs, 2);
        EXPECT_EQ(set.GetValue(3), c.sum);
    }
    SConstSet narrow;
    // Number 12 is a 16-bit sum and is not held at its limit: 30000 + 30000 = 60000 comes back as
    // 60000 - 65536 = -5536.
    const std::pair<int32_t, int32_t> wrap[] = {{12, 30000}, {12, 30000}};
    SConstSet::AddAdditiveList(narrow, wrap, 2);
    EXPECT_EQ(narrow.GetValue(12), int16_t(60000));
}

// --- growing weapons ---

class GrowWeaponTablesTest : public CraftingTablesTest {
protected:
    // Prepares everything the growing-weapon tables refer to: the switch, talent 7, and item 60
    // with its equipment and weapon rows. The item rows are only changed in memory here and reach
    // the disk when a test calls LoadItems.
    GrowWeaponTablesTest() {
        Switches().Set(FO_ENABLEGROWWEAPON, 1);
        Singletons().Fresh<CTalentManager>();
        SkillTableFill::AddTalent(7);
        // Weapon 60 of the family (50, 60, 70) grows.
        m_Tables.Set(ItemTestTables::kItemset, m_Tables.Get(ItemTestTables::kItemset) +
                                                   ItemTestTables::ItemRow(60, 0, 8, {{9, "25"}}));
        m_Tables.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(60));
        m_Tables.Append(ItemTestTables::kWeapon, ItemTestTables::WeaponRow(60));
        // Holds the text of each growing-weapon table by its path, so a test can replace one table
        // and keep the others valid. The doubled key 200/5 with materials 31 and 32 shows which of
        // two equal rows counts.
        m_Files = {{ItemTestTables::kGrowAttr, ItemTestTables::GrowAttrRow(200, 1)},
                   {ItemTestTables::kGrowGrow, ItemTestTables::GrowGrowRow(200, 5, 7, {{26, "31"}}) +
                                                   ItemTestTables::GrowGrowRow(200, 5, 7, {{26, "32"}}) +
                                                   ItemTestTables::GrowGrowRow(300, 5, 7)},
                   {ItemTestTables::kGrowTurn, ItemTestTables::GrowTurnRow(50, 5) + ItemTestTables::GrowTurnRow(100, 2)},
                   {ItemTestTables::kGrowUpgrade, "# families\n100\t101\t102\n200\t201\t202\n50\t60\t70\n"},
                   {ItemTestTables::kGrowUpRef, ItemTestTables::GrowUpRefRow(200)},
                   {ItemTestTables::kGrowLevBonus, ItemTestTables::GrowLevBonusRow()}};
    }
    // Writes every table again and loads a fresh manager. A path taken out of m_Files is no longer
    // written, but a copy from an earlier call stays on disk.
    int Init() {
        for (const auto& [path, text] : m_Files) Write(path, text);
        return (m_pGrow = Singletons().Fresh<CGrowWeaponManager>())->Init();
    }
    std::map<std::string, std::string> m_Files;
    CGrowWeaponManager* m_pGrow = nullptr;
};

TEST_F(GrowWeaponTablesTest, TheSwitchOffLoadsNothing) {
    Switches().Set(FO_ENABLEGROWWEAPON, 0);
    // With no tables written, Init can return 0 and log nothing only if it does not try to open
    // them.
    m_Files.clear();
    KLogCapture log;
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(log.Size(), 0u);
    const SGrowWeaponGrow* row = nullptr;
    EXPECT_EQ(m_pGrow->GetUpgrateInfo(row, 200, 5), -1);
}

TEST_F(GrowWeaponTablesTest, FamiliesShareTheRowsOfTheirBaseId) {
    ASSERT_EQ(Init(), 0);
    // The first id of an upgrade line is the base of the other two, so 201 answers 200 and 102
    // answers 100. An id on no line, such as 300, is its own base.
    EXPECT_EQ(m_pGrow->GetGrowWeaponBaseID(201), 200);
    EXPECT_EQ(m_pGrow->GetGrowWeaponBaseID(102), 100);
    EXPECT_EQ(m_pGrow->GetGrowWeaponBaseID(300), 300);
    const SGrowWeaponGrow* row = nullptr;
    // No growth row is written for 201. The lookup goes by the base id and finds the row of 200.
    ASSERT_EQ(m_pGrow->GetUpgrateInfo(row, 201, 5), 0);
    EXPECT_EQ(row->nMaterialItemID, 31);  // the first of two lines with the same key
    EXPECT_EQ(row->vecnTalentID.Count(), 12);
    ASSERT_EQ(m_pGrow->GetUpgrateInfo(row, 300, 5), 0);
    EXPECT_EQ(row->nWeaponID, 300);
    // A failed lookup also sets the caller's pointer to null, so the row found before it does not
    // linger.
    EXPECT_EQ(m_pGrow->GetUpgrateInfo(row, 201, 6), -1);
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(m_pGrow->StarRowCount(), 1);
    EXPECT_EQ(m_pGrow->LevBonusCount(), 1);
    EXPECT_EQ(m_pGrow->AttrCount(), 1);
}

TEST_F(GrowWeaponTablesTest, GlowStagesPickTheEmitterAboveTheirThreshold) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(Init(), 0);
    CCompItemData weapon;
    // Weapon 60 has no glow row of its own. It belongs to the family of 50, whose row is used.
    weapon.SetItemID(60);
    const SGrowWeaponTurn* turn = nullptr;
    // The name starts with a text so that the failed lookup can be seen to empty it.
    KBasicString name(u"old");
    EXPECT_EQ(m_pGrow->GetUpgrateInfo(&weapon, turn, name), -1);  // no growing data
    EXPECT_EQ(name, u"");
    SGROWWEAPONDATA grow;
    weapon.pGrowWeapon = &grow;
    struct Case {
        uint8_t stage;
        int32_t result;
        const char16_t* name;
    };
    // Stage 0 has no glow and fails with an empty name. Stages 1, 4, 9 and 10 each reach a further
    // emitter, A to D, so 9 and 10 lie on the two sides of the last threshold.
    for (const Case c : {Case{0, -1, u""}, Case{1, 0, u"GLOW.A"}, Case{4, 0, u"GLOW.B"}, Case{9, 0, u"GLOW.C"},
                         Case{10, 0, u"GLOW.D"}}) {
        // The stage is read from the first growth attribute. The item points at grow, so changing
        // it here changes the next lookup.
        grow.arrbyGrowAttr[0] = c.stage;
        EXPECT_EQ(m_pGrow->GetUpgrateInfo(&weapon, turn, name), c.result) << int(c.stage);
        EXPECT_EQ(name, c.name) << int(c.stage);
    }
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->nLowestLevel, 10);  // 10.7 truncated
    // grow is a local declared after the item and is therefore destroyed before it. The item must
    // let go of it here, or it would end its life still pointing at it.
    weapon.pGrowWeapon = nullptr;
}

// The glow's lowest level is a number truncated towards zero; one past an
// int is taken as int32's lowest, as the processor converts it.
TEST_F(GrowWeaponTablesTest, TheLowestLevelTruncatesAndANumberPastAnIntIsInt32sLowest) {
    ASSERT_EQ(LoadItems(), 0);
    const std::string kept = m_Files[ItemTestTables::kGrowTurn];
    struct Case {
        const char* text;
        // Fractions are cut towards zero, so -2.5 gives -2 and not -3. Both numbers too large for
        // an int give the same lowest value, whatever their sign.
        int32_t level;
    } const cases[] = {{"10.7", 10}, {"-2.5", -2}, {"99999999999", INT32_MIN}, {"-99999999999", INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_Files[ItemTestTables::kGrowTurn] = ItemTestTables::GrowTurnRow(50, 5, {{18, c.text}});
        // The table is loaded anew for each text, so turn is looked up again in every round and is
        // not carried over.
        ASSERT_EQ(Init(), 0);
        CCompItemData weapon;
        weapon.SetItemID(60);
        SGROWWEAPONDATA grow;
        grow.arrbyGrowAttr[0] = 1;
        weapon.pGrowWeapon = &grow;
        const SGrowWeaponTurn* turn = nullptr;
        KBasicString name;
        ASSERT_EQ(m_pGrow->GetUpgrateInfo(&weapon, turn, name), 0);
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->nLowestLevel, c.level);
        weapon.pGrowWeapon = nullptr;
    }
    m_Files[ItemTestTables::kGrowTurn] = kept;
}

TEST_F(GrowWeaponTablesTest, BadTablesFailWithTheirLine) {
    struct Case {
        const char* file;
        std::string text;
        const char16_t* line;
    };
    // Each case spoils one table: a talent that was never added, a star range with the wrong
    // number of parts, wrong column counts, or a line that is too long. Talent 8 fails because the
    // fixture adds only 7.
    const Case cases[] = {
        {ItemTestTables::kGrowGrow, ItemTestTables::GrowGrowRow(200, 5, 7, {{11, "8"}}),
         u"CGrowWeaponManager::ParserLearnTalent() UnKnow Talent[8]\n"},
        {ItemTestTables::kGrowUpRef, ItemTestTables::GrowUpRefRow(200, {{14, "1;2"}}),
         u"CGrowWeaponManager::InitGrowWeapon_UpRef() 星數範圍 欄位資料錯誤\n"},
        {ItemTestTables::kGrowTurn, ItemTestTables::GrowTurnRow(200, 5).substr(0, 0) + ItemTestTables::Join(
                                        ItemTestTables::Filled(20, "1", {})),
         u"CGrowWeaponManager::InitGrowWeapon_Turn() Column=20, Correct Column=19\n"},
        {ItemTestTables::kGrowUpgrade, "100\t101\n", u"CGrowWeaponManager::InitGrowWeapon_Ungrade() Column=2, Correct Column=3\n"},
        {ItemTestTables::kGrowAttr, ItemTestTables::GrowAttrRow(200, 1) + std::string(1100, '1') + "\n",
         u"GrowWeapon_Attr.KDat"},
        {ItemTestTables::kGrowLevBonus, "1\t2\n", u"CGrowWeaponManager::InitGrowWeapon_LevBonus() Column=2, Correct Column=25\n"},
    };
    for (const Case& c : cases) {
        // The good text is kept and put back at the end of the round. Otherwise the next case
        // could fail on this table instead of its own.
        const std::string kept = m_Files[c.file];
        m_Files[c.file] = c.text;
        KLogCapture log;
        EXPECT_EQ(Init(), -1) << c.file;
        EXPECT_EQ(log.Count(c.line), 1u) << c.file << "\n" << log.Dump();
        m_Files[c.file] = kept;
    }
    // A missing file takes both steps: erasing the entry stops Init from writing the table again,
    // and removing the file deletes the copy left by the rounds above.
    m_Files.erase(ItemTestTables::kGrowUpRef);
    std::filesystem::remove(m_Tree.Path(ItemTestTables::kGrowUpRef));
    KLogCapture log;
    EXPECT_EQ(Init(), -1);
    EXPECT_EQ(log.Count(u"CGrowWeaponManager::InitGrowWeapon_UpRef open file["), 1u) << log.Dump();
}

}  // namespace
