#pragma once
// CItemMergeManager: the item merge table and the fixed additive attribute
// table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0). The additive attribute table is part of the program: 88
// rows (numbers 0-5 and 11-92), each with its key as the item tables write
// it ("PHYATK") and the string id of its label; the item loaders resolve
// their add-on cells through it.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One additive attribute.
struct SAdditiveToken {
    int32_t nType = 0;           // additive attribute number
    char16_t wszEngName[20] = {};  // the key, at most 19 characters
    int32_t nStringID = 0;       // label text
};

// One merge row as the equipment effects read it: its kind and the emitter
// name prefix of the enchantment ("NONE" for none).
struct SItemMergeData {
    uint16_t wMergeID = 0;
    uint8_t byKind = 0;
    KBasicString strEmitterPrefix{u"NONE"};
    // What the merge adds to the equipment sums: the merge type (its
    // additive number through TransMergeType2Additive) and the value kind
    // 0-4 (0 physical attack, 1 magic attack, 2 physical defence, 3 magic
    // defence, all from the merge value in thousandths; 4 the value itself).
    uint16_t wMergeType = 0;
    uint8_t byValueKind = 0;
};

class CItemMergeManager : public CManagerBase, public KSingleton<CItemMergeManager> {
    friend class KSingleton<CItemMergeManager>;

public:
    static constexpr int32_t kAdditiveTokenCount = 88;

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The row of an additive number: 0 and a copy, or -1 (a debug line while
    // debug output is on).
    int32_t GetAddiTokenDataByType(int32_t type, SAdditiveToken& out) const;
    // The row whose key equals the text exactly (case-sensitive): 0 and a
    // copy, or -1 (a debug line while debug output is on).
    int32_t GetAddiTokenDataByEngName(const char16_t* name, SAdditiveToken& out) const;
    // The fixed table in its order.
    static const SAdditiveToken* AdditiveTokens();

    // The merge row of an id: 0 and the row, or -1 and null. The merge table
    // comes with crafting; until then the rows are those added here.
    int32_t GetMergeData(uint16_t mergeId, const SItemMergeData*& out) const {
        for (const SItemMergeData& row : m_vecMergeData)
            if (row.wMergeID == mergeId) {
                out = &row;
                return 0;
            }
        out = nullptr;
        return -1;
    }
    void AddMergeData(const SItemMergeData& row) { m_vecMergeData.push_back(row); }
    // The additive number a merge type adds to; 93 (adds nothing) for a
    // type without one.
    static constexpr int32_t kNoMergeAdditive = 93;
    int32_t TransMergeType2Additive(uint16_t mergeType) const {
        return mergeType < m_vecMergeTypeAdditive.size() ? m_vecMergeTypeAdditive[mergeType] : kNoMergeAdditive;
    }
    std::vector<int32_t> m_vecMergeTypeAdditive;
    std::vector<SItemMergeData> m_vecMergeData;

private:
    CItemMergeManager() = default;
};
