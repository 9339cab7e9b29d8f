/*
 * Loads the weapon and defence effect tables from a scratch game tree and checks what a good row
 * becomes and how a bad table ends. The fixture writes the item tables the rows refer to; a case
 * then calls LoadItems, writes an effect file with WriteTable and runs Init on a fresh manager.
 * The items have to be loaded first, because the effect loaders look their rows up among them. A
 * bad table ends in one of two ways: Init returns -1, or it logs a fatal error and throws a const
 * char16_t*.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "SkillTableFill.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "character/BoneNameListManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/DefenseManager.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "base/StringInfoManager.h"

namespace {

// The effect managers over the item set of ItemTestTables (items 10 class 0,
// 20 class 100, 30 class 200, 40 class 509) and, where a case needs them,
// items 50 (class 4), 60 (class 12) and 80 (class 3).
class EffectTablesTest : public GameTestFixture {
protected:
    EffectTablesTest() : m_Tree("effects"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
        ItemTestTables tables;
        // An added item needs a row in both files, the item set and the equipment table.
        // ItemRow(60, 12, 8), for example, makes item 60 of class 12.
        tables.Append(ItemTestTables::kItemset, ItemTestTables::ItemRow(50, 4, 8) + ItemTestTables::ItemRow(60, 12, 8) +
                                                    ItemTestTables::ItemRow(80, 3, 8));
        tables.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(50) + ItemTestTables::EquipmentRow(60) +
                                                      ItemTestTables::EquipmentRow(80));
        tables.Write(m_Tree.Root());
        m_pItems = Singletons().Fresh<CItemManager>();
    }
    // Loads the item table through the strings the set needs, then the effect file.
    int LoadItems() {
        GameTextTablesForEffects();
        // The strings are loaded before the items that use them. The -100 tells a failed string
        // table apart from a result of the item table's own Init.
        if (Singletons().Fresh<CStringInfoManager>()->Init() != 0) return -100;
        return m_pItems->Init();
    }
    void GameTextTablesForEffects() {
        GameTextTables strings;
        for (const auto& [id, text] : ItemTestTables::Strings()) {
            // Each string id gets a row in both text files: the base file holds only the
            // placeholder x, the home file the text itself.
            strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        strings.Write(m_Tree);
    }
    // The tests write their tables as UTF-8 literals; the file on disk is UTF-16.
    void WriteTable(const char* relative, const std::string& text) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(text));
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    CItemManager* m_pItems = nullptr;
};

TEST_F(EffectTablesTest, WeaponRowsAreReadAndCorrectedByClass) {
    ASSERT_EQ(LoadItems(), 0);
    // The name for the bone id 3 that row 10 carries in column 15. It has to be there before Init,
    // since a bone id without a name can end the load.
    SkillTableFill::AddBoneName(3, KBasicString(u"Bip01 R Hand"));
    WriteTable(ItemTestTables::kWeapon,
               "# weapons\n" + ItemTestTables::WeaponRow(10, {{15, "3"}, {9, "10"}, {10, "20"}, {11, "300"}}) +
                   ItemTestTables::WeaponRow(50) + ItemTestTables::WeaponRow(60) + ItemTestTables::WeaponRow(80) +
                   ItemTestTables::WeaponRow(62003, {{15, "133"}, {19, "0"}, {21, "0"}}) +
                   ItemTestTables::WeaponRow(63000));
    CWeaponManager* weapons = Singletons().Fresh<CWeaponManager>();
    KLogCapture log;
    // Rows 62003 and 63000 load although the fixture's item set has no such items. The defence
    // table refuses 62003, as the next test shows.
    ASSERT_EQ(weapons->Init(), 0) << log.Dump();
    const SWEAPONATTR* w = nullptr;
    ASSERT_EQ(weapons->GetWeaponEffectData(10, w), 0);
    EXPECT_EQ(w->strBoneName, u"Bip01 R Hand");
    EXPECT_EQ(w->byAtkSpeed, 40);  // class 0: 50 - 10
    EXPECT_EQ(w->wAtkRange, 3);    // 35 / 10
    // Columns 9, 10 and 11 hold 10, 20 and 300 and fill the upper three bytes from the lowest up:
    // 0x0A, 0x14 and 0x2C. Of 300 (0x12C) only the low byte 0x2C is left.
    EXPECT_EQ(w->GetRemainColor(), 0x2C140AFFu);
    EXPECT_EQ(w->strHitEmitter2, u"HIT2");
    ASSERT_EQ(weapons->GetWeaponEffectData(50, w), 0);
    EXPECT_EQ(w->byAtkSpeed, 30);  // class 4: 50 - 20
    ASSERT_EQ(weapons->GetWeaponEffectData(60, w), 0);
    EXPECT_EQ(w->byAtkSpeed, 40);  // class 12
    ASSERT_EQ(weapons->GetWeaponEffectData(62003, w), 0);
    EXPECT_EQ(w->byAtkSpeed, 50);  // bare hands: no correction
    // Column 15 holds 133 = 0x85. No name was added for this id, yet the row loads with an empty
    // name, unlike bone 4 in the last test.
    EXPECT_EQ(w->byBoneID, 0x85);
    EXPECT_TRUE(w->strBoneName.IsEmpty());
    // The zeros in columns 19 and 21 become 0.01 in x and z, each with its own log line. Column 20
    // was left alone, so y keeps 1 and logs nothing.
    EXPECT_FLOAT_EQ(w->vEnchantSize.x, 0.01f);
    EXPECT_FLOAT_EQ(w->vEnchantSize.y, 1.0f);
    EXPECT_FLOAT_EQ(w->vEnchantSize.z, 0.01f);
    EXPECT_TRUE(log.Contains(u"CWeaponManager::GetParserToken() WeaponEffects.KDat vEnchantSize.m_fx=0\n"));
    EXPECT_TRUE(log.Contains(u"CWeaponManager::GetParserToken() WeaponEffects.KDat vEnchantSize.m_fz=0\n"));
    EXPECT_FALSE(log.Contains(u"vEnchantSize.m_fy=0"));
    EXPECT_EQ(weapons->GetWeaponEffectData(0x40000, w), -1);
    // A failed lookup also clears the caller's pointer, so the row found before it is not left in
    // place.
    EXPECT_EQ(w, nullptr);
    // Item 20 exists in the item set but has no row in this weapon table.
    EXPECT_EQ(weapons->GetWeaponEffectData(20, w), -1);
}

TEST_F(EffectTablesTest, BrokenEffectTablesFailTheLoad) {
    ASSERT_EQ(LoadItems(), 0);
    struct Case {
        const char* name;
        bool weapon;
        std::string table;
        int result;
        std::u16string line;
    };
    // A comment line is skipped, but an empty one counts as a row of 0 columns and ends the load.
    // The id 0x40000 is logged in decimal as 262144. A size of 0 is logged too, yet the load goes
    // on and returns 0.
    const std::vector<Case> cases = {
        {"comments only", true, "# nothing\n", 0, u""},
        {"empty line", true, ItemTestTables::WeaponRow(10) + "\n" + ItemTestTables::WeaponRow(50), -1,
         u"CWeaponManager::Init() nTokenCount=0, MAX=26!!!\n"},
        {"columns", true, "10\t1\t2\n", -1, u"CWeaponManager::Init() nTokenCount=3, MAX=26!!!\n"},
        {"no item", true, ItemTestTables::WeaponRow(55), -1,
         u"CWeaponManager::CheckWeaponEffectsData() Project setting Error!! ItemID NotFound, ItemID=55)\n"},
        {"beyond", true, ItemTestTables::WeaponRow(0x40000), -1,
         u"CWeaponManager::CheckWeaponEffectsData() unItemID=262144)\n"},
        {"long line", true, ItemTestTables::WeaponRow(10) + std::string(1100, 'x') + "\n", -1,
         u"line 2 is longer than 1023 characters\n"},
        {"defence bare hands", false, ItemTestTables::DefenseRow(62003), -1,
         u"CDefenseManager::CheckWeaponEffectsData() Project setting Error!! ItemID NotFound, ItemID=62003)\n"},
        {"defence columns", false, "20\t1\n", -1, u"CDefenseManager::Init() nTokenCount=2, MAX=9!!!\n"},
        {"defence zero size", false, ItemTestTables::DefenseRow(20, {{4, "0"}}), 0,
         u"CDefenseManager::GetParserToken() DefenseEffects.KDat vEnchantSize.m_fy=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable(c.weapon ? ItemTestTables::kWeapon : ItemTestTables::kDefense, c.table);
        KLogCapture log;
        // A fresh manager for each case, because rows read before a failure stay in the manager.
        // The cast gives both branches of the conditional the common base type.
        CEffectTableBase* table = c.weapon ? static_cast<CEffectTableBase*>(Singletons().Fresh<CWeaponManager>())
                                           : Singletons().Fresh<CDefenseManager>();
        EXPECT_EQ(table->Init(), c.result);
        // An empty line in the table means that the log is not checked for that case.
        if (!c.line.empty()) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    // Rows before a broken one stay.
    WriteTable(ItemTestTables::kWeapon, ItemTestTables::WeaponRow(10) + "10\t1\n");
    CWeaponManager* weapons = Singletons().Fresh<CWeaponManager>();
    // A result of -1 does not mean an empty table: row 10 was read before the broken row and can
    // still be looked up.
    EXPECT_EQ(weapons->Init(), -1);
    const SWEAPONATTR* w = nullptr;
    EXPECT_EQ(weapons->GetWeaponEffectData(10, w), 0);
    // A missing file logs nothing of its own.
    std::filesystem::remove(m_Tree.Path(ItemTestTables::kDefense));
    KLogCapture quiet;
    EXPECT_EQ(Singletons().Fresh<CDefenseManager>()->Init(), -1);
    EXPECT_EQ(quiet.Messages().size(), 0u);
}

TEST_F(EffectTablesTest, RowsOutOfOrderAreFatal) {
    ASSERT_EQ(LoadItems(), 0);
    for (bool weapon : {true, false}) {
        SCOPED_TRACE(weapon);
        // A repeated id is enough to count as out of order: the ids have to rise from row to row.
        WriteTable(weapon ? ItemTestTables::kWeapon : ItemTestTables::kDefense,
                   weapon ? ItemTestTables::WeaponRow(10) + ItemTestTables::WeaponRow(10)
                          : ItemTestTables::DefenseRow(20) + ItemTestTables::DefenseRow(20));
        KLogCapture log;
        CEffectTableBase* table = weapon ? static_cast<CEffectTableBase*>(Singletons().Fresh<CWeaponManager>())
                                         : Singletons().Fresh<CDefenseManager>();
        EXPECT_THROW(table->Init(), const char16_t*);
        EXPECT_TRUE(log.Contains(weapon ? u"CWeaponManager::Init() error unItemID=10\n"
                                        : u"CDefenseManager::Init() error unItemID=20\n"));
        // The number after the file name is part of the text compared, so it has to change here
        // whenever the logged position changes.
        EXPECT_TRUE(log.Contains(weapon ? u"(src\\WeaponManager:82) Fatal error!!" : u"(src\\DefenseManager:84) Fatal error!!"))
            << log.Dump();
        ResetExceptionHistory();
    }
    // A bone id without its name is the bone table's fatal error.
    WriteTable(ItemTestTables::kWeapon, ItemTestTables::WeaponRow(10, {{15, "4"}}));
    KLogCapture log;
    // Row 10 asks for bone 4, for which this test adds no name. The error passes up through the
    // weapon table's Init as the same exception type.
    EXPECT_THROW(Singletons().Fresh<CWeaponManager>()->Init(), const char16_t*);
    EXPECT_TRUE(log.Contains(u"CBoneNameListManager::GetBoneName() NotFound. BoneID =4\n"));
    ResetExceptionHistory();
}

}  // namespace
