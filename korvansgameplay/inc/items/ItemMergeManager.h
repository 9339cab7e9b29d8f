#pragma once
// CItemMergeManager: the equipment merge rules the client reads.
//
// Init loads the merge table of the generation the feature switch
// ENABLENEWMERGESYSTEM selects (ItemMerge.KDat with its region extension, or
// ItemMergeV2.KDat with the success-probability file ItemMergeV2Pro.KDat).
// The additive attribute table is part of the program: 88 rows (numbers 0-5
// and 11-92), each with its key as the item tables write it ("PHYATK") and
// the string id of its label; the item loaders resolve their add-on cells
// through it. The rule operations (merge ids, levels, stones, payment and
// detail texts) live in ItemMergeManager_MergeID.cpp and
// ItemMergeManager_Rules.cpp; docs/crafting.md tells the tables.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct SConstSet;
class KPlayerBase;
class CCompItemData;

// One additive attribute.
struct SAdditiveToken {
    int32_t nType = 0;             // additive attribute number
    char16_t wszEngName[20] = {};  // the key, at most 19 characters
    int32_t nStringID = 0;         // label text
};

// One merge row.
struct SItemMergeData {
    uint16_t wMergeID = 0;    // merge type x 1000 + equipment type x 100 + level
    uint16_t wEquipType = 0;  // 0-5 weapon, armour, pants, gloves, boots, shield
    uint16_t wMinValue = 0;   // lowest bonus (first generation only)
    uint16_t wMaxValue = 0;   // highest bonus: thousandths for types 0-23, percent for 24-25
    int32_t nPayGold = 0;     // price in the money kind of SETMERGENPCGOLDTYPE
    // How the statistics apply the merge value: 0-3 thousandths of the base
    // physical attack, magic attack, physical defence, magic defence; 4 the
    // value itself added to the merge type's attribute.
    uint16_t wValueKind = 0;
    int32_t nOptionCount = 0;  // materials in use, 1-5
    uint32_t unzMaterialItemID[5] = {};
    uint16_t zwMaterialCount[5] = {};
    KBasicString strMergeText{};
    uint8_t byExtra1 = 0, byExtra2 = 0, byExtra3 = 0;
    // Emitter name prefix of the glow on merged equipment ("%s%02d" with the
    // item class); "NONE" for none.
    KBasicString strEnchantEffect{u"NONE"};
    uint32_t eMergeType = 26;  // from wMergeID (26 none)
};

// One success-probability row: the merge level it produces, then per class
// 1-7 the class number and its probability in thousandths.
struct SMergeProbRow {
    int32_t nMergeLev = 0;
    struct {
        int32_t nClass = 0;
        int32_t nProb = 0;
    } arrClass[7];
};

class CItemMergeManager : public CManagerBase, public KSingleton<CItemMergeManager> {
    friend class KSingleton<CItemMergeManager>;

public:
    static constexpr int32_t kAdditiveTokenCount = 88;

    ~CItemMergeManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The row of an additive number: 0 and a copy, or -1 (a debug line while
    // debug output is on).
    int32_t GetAddiTokenDataByType(int32_t type, SAdditiveToken& out) const;
    // The row whose key equals the text exactly (case-sensitive): 0 and a
    // copy, or -1 (a debug line while debug output is on).
    int32_t GetAddiTokenDataByEngName(const char16_t* name, SAdditiveToken& out) const;
    // The first row in table order whose value in the set is not zero: 0 and
    // a copy, or -1 (a debug line) when every value is zero.
    int32_t GetAddiTokenDataByCapInfo(const SConstSet& set, SAdditiveToken& out) const;
    // 0 when every additive number 0-5 and 11-92 has a row.
    static int32_t CheckAddiTokenData();
    // The fixed table in its order.
    static const SAdditiveToken* AdditiveTokens();

    // The merge row of an id: 0 and the row, or -1 and null.
    int32_t GetMergeData(uint16_t mergeId, const SItemMergeData*& out) const;
    // Adds or replaces a row (tests and tools build small tables with it).
    void AddMergeData(const SItemMergeData& row);
    int32_t MergeRowCount() const { return int32_t(m_MergeTable.Count()); }
    // The success probability in thousandths of a merge producing the level
    // for class 1-7; 0 for a level outside the loaded rows, another class,
    // or a row not carrying that level.
    int32_t GetItemMergeProbility(int32_t mergeLev, int32_t probClass) const;
    int32_t ProbRowCount() const { return m_vecProb.Count(); }
    // Appends the probability row of the next level (tests and tools build
    // small tables with it; a row out of order is refused).
    bool AddMergeProbRow(const SMergeProbRow& row);

    // Table loaders (Init runs them; tests call them on their own).
    int LoadItemMergeData();
    int LoadItemMergeExtendData();
    int LoadItemMergeV2Data();
    int LoadItemMergeV2ProbData();
    // Checks one row (first generation when newSystem is false).
    static int32_t CheckItemMergeData(const SItemMergeData* row, bool newSystem);

    // --- merge ids (ItemMergeManager_MergeID.cpp) ---
    // Merge ids: type x 1000 + equipment type x 100 + level. 0 and the part,
    // or -1 (a debug line while debug output is on) when it is out of range;
    // id 0 gives type 26, equipment type 6 and level 0.
    static int32_t ComposeEquipMergeID(uint16_t& out, int32_t mergeType, int32_t equipType, int32_t level);
    static int32_t GetMargeTypeByMergeID(uint16_t mergeId, int32_t& type);
    static int32_t GetEquipTypeByMergeID(uint16_t mergeId, int32_t& type);
    static int32_t GetMargeLevByMergeID(uint16_t mergeId, int32_t& level);
    // The scroll of a merge type 0-25 (type / 2), else 13 (none).
    static int32_t TransMergeType2Scroll(int32_t mergeType);
    // The additive attribute a merge type 0-25 raises, else kNoMergeAdditive (none).
    static constexpr int32_t kNoMergeAdditive = 93;
    static int32_t TransMergeType2Additive(int32_t mergeType);
    // The merge equipment type of an item class (6 for none or a type whose
    // switch is off).
    static int32_t TransEquipClassify2MergeEquipType(int32_t itemClass);
    // 1 when the merge type may be put on the (enabled) equipment type.
    static int32_t CheckEquipAdditivePair(int32_t equipType, int32_t mergeType);
    // The merge type a scroll gives on an equipment type; 26 for none.
    static int32_t TransMergeScroll_Equip2Additive(int32_t equipType, int32_t scrollType);
    // The scroll's two names (strings 15800 + type and 15850 + type).
    static int32_t GetMergeScrollName(int32_t scrollType, KBasicString& out);
    static int32_t GetMergeScrollName2(int32_t scrollType, KBasicString& out);

    // --- levels, stones, payment and texts (ItemMergeManager_Rules.cpp) ---
    // The level a merge of the new type gives: 0 and the level; 1 equipment
    // not found, 5 already at level 12 of that type, 16 an undecodable id.
    // source: 1 backpack, 2 worn (with ENABLEMERGEIDENTIFYFROMEQUIPED).
    static int32_t GenerateNewMergeLev(int32_t& outLev, KPlayerBase* player, uint32_t equipItemId, int32_t equipIndex,
                                       int32_t newMergeType, int32_t source);
    // The same for an extended merge slot (1 or more).
    static int32_t GenerateNewMergeLev(int32_t& outLev, KPlayerBase* player, uint32_t equipItemId, int32_t equipIndex,
                                       int32_t newMergeType, int32_t source, int32_t extSlot);
    // The level form decides from the merge level as given; the item form
    // from the equipment's next level. 1 fits, 0 does not.
    static int32_t CheckAntiDestroyStoneLev(int32_t mergeLev, uint32_t stoneItemId);
    static int32_t CheckAntiDestroyStoneLev(const CCompItemData* equip, uint32_t stoneItemId);
    static int32_t CheckAssureValueStoneLev(int32_t mergeLev, uint32_t stoneItemId);
    static int32_t CheckAssureValueStoneLev(const CCompItemData* equip, uint32_t stoneItemId);
    // 0 the player has every material and the price, 7 a material is short,
    // 9 the money is short, 16 bad input.
    int32_t CheckMergePay_Material(KPlayerBase* player, int32_t scrollType, uint32_t equipItemId, uint16_t mergeId) const;
    // Text forms A (and B, the English-region form) of a merge result.
    int32_t ComposeItemMergeDetail(int32_t scrollType, uint16_t mergeId, uint32_t equipItemId, KBasicString& title,
                                   KBasicString& value) const;
    int32_t ComposeItemMergeDetailEnglish(int32_t scrollType, uint16_t mergeId, uint32_t equipItemId,
                                          KBasicString& title, KBasicString& value) const;
    // Forms C, D (English) and E (value only) for an equipment instance.
    int32_t ComposeItemMergeDetail(int32_t scrollType, uint16_t mergeId, const CCompItemData* equip,
                                   KBasicString& title, KBasicString& value, int32_t extSlot) const;
    int32_t ComposeItemMergeDetailEnglish(int32_t scrollType, uint16_t mergeId, const CCompItemData* equip,
                                          KBasicString& title, KBasicString& value, int32_t extSlot) const;
    int32_t ComposeItemMergeDetailOnlyValue(int32_t scrollType, uint16_t mergeId, const CCompItemData* equip,
                                            KBasicString& value, int32_t extSlot) const;
    // The range text of a row: lower, " ", connector, " ", upper; thousandths
    // as "%1.1f%%" of value / 10 (types 0-23), whole percent for 24-25. The
    // value is left unchanged for another type; -1 then.
    static int32_t ComposeRangeText(int32_t mergeType, int32_t lower, int32_t upper, const KBasicString& connector,
                                    KBasicString& out);
    // Pixels the English title may take before its item name is cut.
    static constexpr int32_t kEnglishTitleWidth = 345;

private:
    CItemMergeManager() = default;
    void ClearTables();
    int ReadMergeTable(class CU16TableReader& table, bool newSystem, bool extension);

    mutable KHashMap<uint16_t, SItemMergeData*> m_MergeTable;
    KVector<SMergeProbRow*> m_vecProb;
};
