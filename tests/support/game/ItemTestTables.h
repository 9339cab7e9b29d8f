#pragma once
// The item tables in a scratch game tree, for the item suites, the item
// benchmark and the item fuzz target:
//
//     ItemTestTables tables;                        // a small valid set (region 0, language 0)
//     tables.Append(ItemTestTables::kItemset, ItemTestTables::ItemRow(50, 0, 8));  // one more row
//     tables.Write(root);                           // every file as UTF-16 with its mark
//
// The set: items 10 (sword, class 0), 20 (race-limited hood, class 100, set
// 1), 30 (stackable draught, class 200), 40 (mount stone, class 509, limited to race 1); names
// for the ids 10 to 90 (70 has a 60-character name); equipment rows for 10
// and 20; the weapon row 10 and bare hands 62000; the defence row 20; one
// classification row (class 0); the NPC trade table's shop of NPC 20
// (item 10 on page 1, item 30 limited on page 3); the other tables hold
// comments only. The
// string ids the tables name (the set name 18900, the source and purpose
// names 11501-11519 and 11520) are in Strings().
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameTreeWriter.h"

class ItemTestTables {
public:
    static constexpr const char* kItemset = "RiriData/Common2/Itemset.KDat";
    static constexpr const char* kMultiLang = "RiriData/Common2/MultiLangData_Common/R0/L0/Itemset_R0_L0.KDat";
    static constexpr const char* kEquipment = "RiriData/Common1/Equipment.KDat";
    static constexpr const char* kEquipmentSet = "RiriData/Common1/EquipmentSet.KDat";
    static constexpr const char* kMountStone = "RiriData/Common1/MountStone.KDat";
    static constexpr const char* kIdentify = "RiriData/Common1/IdentifyTheAttribute.KDat";
    static constexpr const char* kLowerLev = "RiriData/Common1/EquipLowerLev.KDat";
    static constexpr const char* kLowerLevKey = "RiriData/Common1/EquipLowerLevKey.KDat";
    static constexpr const char* kExchange = "RiriData/Common1/ExchangeItem.KDat";
    static constexpr const char* kClassify = "RiriData/Common1/ItemClassify.KDat";
    static constexpr const char* kItemInfo = "RiriData/ClientSide1/ItemInfo.KDat";
    static constexpr const char* kWeapon = "RiriData/Common1/WeaponEffects.KDat";
    static constexpr const char* kDefense = "RiriData/ClientSide1/DefenseEffects.KDat";
    static constexpr const char* kNpcTrade = "RiriData/Common1/NPCTradeList.KDat";
    // The merge and growing-weapon tables (not written unless a test sets them).
    static constexpr const char* kMerge = "RiriData/Common1/ItemMerge.KDat";
    static constexpr const char* kMergeV2 = "RiriData/Common1/ItemMergeV2.KDat";
    static constexpr const char* kMergeV2Prob = "RiriData/Common1/ItemMergeV2Pro.KDat";
    static constexpr const char* kGrowAttr = "RiriData/Common1/GrowWeapon/GrowWeapon_Attr.KDat";
    static constexpr const char* kGrowGrow = "RiriData/Common1/GrowWeapon/GrowWeapon_Grow.KDat";
    static constexpr const char* kGrowTurn = "RiriData/Common1/GrowWeapon/GrowWeapon_Turn.KDat";
    static constexpr const char* kGrowUpgrade = "RiriData/Common1/GrowWeapon/GrowWeapon_Upgrade.KDat";
    static constexpr const char* kGrowUpRef = "RiriData/Common1/GrowWeapon/GrowWeapon_UpRef.KDat";
    static constexpr const char* kGrowLevBonus = "RiriData/Common1/GrowWeapon/GrowWeapon_LevBonus.KDat";
    // The manufacture tables (comments only unless a test sets rows).
    static constexpr const char* kManufact = "RiriData/Common1/ItemManufact.KDat";
    static constexpr const char* kSiegeManufact = "RiriData/Common1/Item/SiegeManufact.KDat";
    static constexpr const char* kPoisonManufact = "RiriData/Common1/PosionManufacture.KDat";

    using Cells = std::map<int, std::string>;

    static std::string Join(const std::vector<std::string>& cols) {
        std::string row;
        for (size_t i = 0; i < cols.size(); ++i) row += (i ? "\t" : "") + cols[i];
        return row + "\n";
    }
    static std::vector<std::string> Filled(int count, const std::string& fill, const Cells& cells) {
        std::vector<std::string> cols(size_t(count), fill);
        for (const auto& [k, v] : cells)
            if (k >= 0 && k < count) cols[size_t(k)] = v;
        return cols;
    }

    // A valid Itemset.KDat row of 71 columns: not stackable, max stack 1, no
    // arguments (pass cell 5 for kinds and classes that take some).
    static std::string ItemRow(int id, int itemClass, int function, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(71, "0", {});
        c[0] = std::to_string(id);
        c[1] = c[2] = "-";
        c[3] = std::to_string(itemClass);
        c[4] = std::to_string(function);
        c[5] = "NONE";
        c[7] = c[8] = c[9] = "NONE";
        c[10] = c[11] = c[12] = "NONE";
        c[17] = "1";
        c[18] = "0,1,2";
        c[22] = "7";
        c[30] = "NONE";
        c[31] = "ICON.R0";
        c[32] = "ICON.R4";
        c[33] = "ICON.R5";
        c[34] = "ICON.R6";
        c[35] = c[36] = c[37] = "NONE";
        c[38] = c[39] = c[40] = c[41] = "NONE";
        for (int k = 42; k < 69; ++k) c[size_t(k)] = "1";
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // A valid Equipment.KDat row: rank 1, durability 100, no add-ons.
    static std::string EquipmentRow(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(22, "0", {{0, std::to_string(id)}, {8, "1"}, {13, "100"}, {20, "NONE"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // A valid WeaponEffects.KDat row (bone 0x80: no bone name needed).
    static std::string WeaponRow(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(26, "1", {{0, std::to_string(id)}, {12, "MAT"}, {13, "HIT1"}, {14, "HIT2"},
                                                      {15, "128"}, {16, "35"}, {17, "50"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    static std::string DefenseRow(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(9, "1", {{0, std::to_string(id)}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // An ExchangeItem.KDat row of 38 columns open in every region.
    static std::string ExchangeRow(int serial, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(38, "1", {{0, std::to_string(serial)}, {1, "-"}, {2, "7,8"}, {3, "1"},
                                                      {4, "100"}, {5, "0"}, {6, "30,1"}, {7, "10,1,0;20,2,0"},
                                                      {8, "NONE"}, {9, "1"}, {10, "0"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    static std::string ItemInfoRow(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(22, "0", {{0, std::to_string(id)}, {1, "-"}, {10, "NONE"}, {21, "NONE"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    static std::string LowerLevRow(int serial, const std::string& value = "10") {
        std::vector<std::string> c = Filled(12, value, {{0, std::to_string(serial)}, {1, "-"}});
        return Join(c);
    }

    // A valid first-generation merge row (33 columns): equipment type from
    // the id, bonus 10-100, 500 gold, one material (item 30, count 1).
    static std::string MergeRow(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(33, "0", {{0, std::to_string(id)}, {1, "-"}, {2, "-"},
                                                      {3, std::to_string(id % 1000 / 100)}, {4, "10"}, {5, "100"},
                                                      {6, "500"}, {8, "4"}, {9, "1"}, {10, "30"}, {11, "1"},
                                                      {20, "-"}, {25, "NONE"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // A valid second-generation merge row (31 columns): bonus up to 100.
    static std::string MergeRowV2(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(31, "0", {{0, std::to_string(id)}, {1, "-"}, {2, "-"},
                                                      {3, std::to_string(id % 1000 / 100)}, {4, "100"}, {5, "500"},
                                                      {6, "4"}, {7, "1"}, {8, "30"}, {9, "1"}, {18, "-"},
                                                      {23, "NONE"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // A probability row: the level and seven per-mille values.
    static std::string MergeProbRow(int level, int value = 500) {
        return Join(Filled(8, std::to_string(value), {{0, std::to_string(level)}}));
    }
    // Growing-weapon rows: an attribute row, an upgrade row with twelve
    // talent ids (talent), a glow row, a star row with "1,2" ranges and a
    // bonus row.
    static std::string GrowAttrRow(int id, int level) {
        return Join(Filled(38, "1", {{0, std::to_string(id)}, {1, std::to_string(level)}}));
    }
    static std::string GrowGrowRow(int id, int level, int talent, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(55, "0", {{0, std::to_string(id)}, {25, std::to_string(level)}, {26, "30"}});
        for (int i = 0; i < 12; ++i) c[size_t(1 + 2 * i)] = std::to_string(talent);
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    static std::string GrowTurnRow(int id, int kind, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(19, "0", {{0, std::to_string(id)}, {1, "-"}, {2, "-"}, {3, std::to_string(kind)},
                                                      {4, "0"}, {5, "GLOW.A"}, {6, "3"}, {7, "GLOW.B"}, {8, "6"},
                                                      {9, "GLOW.C"}, {10, "9"}, {11, "GLOW.D"}, {18, "10.7"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    static std::string GrowUpRefRow(int id, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(39, "1", {{0, std::to_string(id)}});
        for (int i = 10; i < 19; ++i) c[size_t(i)] = "1,2";
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    static std::string GrowLevBonusRow() { return Join(Filled(25, "1", {})); }
    // A valid manufacture row (18 columns): product 10 at 500 in a
    // thousand, one material (item 30, count 1), no sub product.
    static std::string ManufactRow(int type, int group, int level, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(18, "0", {{0, std::to_string(type)}, {1, "-"}, {2, std::to_string(group)},
                                                      {3, std::to_string(level)}, {4, "-"}, {5, "10:500"}, {6, "1"},
                                                      {7, "30"}, {8, "1"}, {17, "NONE"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // A valid siege row (21 columns): group 0, guild skill 900 and string
    // 18900 for the kind, product 10, one material (item 30, count 1).
    static std::string SiegeRow(int kind, int guildSkillLev, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(21, "0", {{1, "-"}, {3, std::to_string(kind)},
                                                      {4, std::to_string(guildSkillLev)}, {5, "900"}, {6, "18900"},
                                                      {7, "-"}, {8, "10:500"}, {9, "1"}, {10, "30"}, {11, "1"},
                                                      {20, "NONE"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }
    // A valid poison row (12 columns): name string 18900, two of item 30
    // required, one item 30 made.
    static std::string PoisonRow(int type, int level, const Cells& cells = {}) {
        std::vector<std::string> c = Filled(12, "0", {{1, "-"}, {2, std::to_string(type)}, {3, "18900"},
                                                      {4, std::to_string(level)}, {6, "5"}, {7, "1"}, {8, "30,2"},
                                                      {9, "30"}, {10, "1"}, {11, "-"}});
        for (const auto& [k, v] : cells) c[size_t(k)] = v;
        return Join(c);
    }

    ItemTestTables() {
        std::string names = "# id\tname\thelp\n";
        for (int id = 10; id <= 90; id += 10)
            names += std::to_string(id) + "\t" + (id == 70 ? std::string(60, 'N') : "Item " + std::to_string(id)) +
                     "\tHelp " + std::to_string(id) + "\n";
        m_Files[kMultiLang] = names;
        m_Files[kItemset] = "# items\n" + ItemRow(10, 0, 8) + ItemRow(20, 100, 8, {{7, "5"}, {13, "0"}}) +
                            ItemRow(30, 200, 8, {{9, "3"}, {17, "99"}}) + ItemRow(40, 509, 8, {{7, "5"}, {13, "1"}});
        m_Files[kEquipment] = "# equipment\n" + EquipmentRow(10) + EquipmentRow(20);
        m_Files[kEquipmentSet] = "# sets\n" + Join({"1", "-", "18900", "20", "NONE", "NONE", "NONE", "NONE", "0", "0", "0"});
        m_Files[kMountStone] = "# stones\n40\t-\t-\t1\tPHYATK_20\n";
        m_Files[kIdentify] = "# identify\n";
        m_Files[kLowerLev] = "# lowering\n";
        m_Files[kLowerLevKey] = "# keys\n";
        m_Files[kExchange] = "# exchange\n";
        m_Files[kClassify] = "# classify\n" + Join(Filled(30, "1", {{0, "0"}, {1, "-"}, {2, "4"}}));
        m_Files[kItemInfo] = "# info\n";
        m_Files[kManufact] = "# manufacture\n";
        m_Files[kSiegeManufact] = "# siege manufacture\n";
        m_Files[kPoisonManufact] = "# poison\n";
        m_Files[kWeapon] = "# weapons\n" + WeaponRow(10) + WeaponRow(62000);
        m_Files[kDefense] = "# defence\n" + DefenseRow(20);
        m_Files[kNpcTrade] = "# shops\n20\t-\t-\t18900\t10\t-\t1\t0\t0\t0\tNONE\t0\n"
                             "20\t-\t-\t18900\t30\t-\t3\t3\t1\t5\t7\t60\n";
    }

    // The UI strings the set names, (id, text), ascending.
    static std::vector<std::pair<int, std::string>> Strings() {
        std::vector<std::pair<int, std::string>> strings;
        for (int i = 0; i < 8; ++i) strings.push_back({11501 + i, "Source " + std::to_string(i + 1)});
        for (int i = 0; i < 10; ++i) strings.push_back({11510 + i, "Purpose " + std::to_string(i + 1)});
        strings.push_back({11520, "Extra source"});
        strings.push_back({15608, "Item"});
        strings.push_back({18900, "Test Set"});
        strings.push_back({19500, "Sword"});
        strings.push_back({19567, "Back"});
        strings.push_back({19475, "Special"});
        strings.push_back({19767, "Class 514"});
        std::sort(strings.begin(), strings.end());
        return strings;
    }

    void Set(const std::string& relative, const std::string& utf8) { m_Files[relative] = utf8; }
    void Append(const std::string& relative, const std::string& utf8) { m_Files[relative] += utf8; }
    void Remove(const std::string& relative) { m_Files.erase(relative); }
    const std::string& Get(const std::string& relative) { return m_Files[relative]; }

    void Write(const std::filesystem::path& root) const {
        for (const auto& [relative, text] : m_Files)
            GameTreeWriter::WriteFileBytes(root / relative, GameTreeWriter::Utf16TextFromUtf8(text));
    }

    std::map<std::string, std::string> m_Files;
};
