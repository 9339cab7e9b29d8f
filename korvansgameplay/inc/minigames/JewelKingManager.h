#pragma once
// CJewelKingManager: the fixed tables of the jewel king, built by Init:
// 0 the jewel kinds' weights, 1 the destiny kinds, 2 the chance kinds (what
// a kind does is the item-use handler's). GetDataByRandom picks a record by
// weight, walking the keys in ascending order.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SJewelKingData {
    uint8_t byKind = 0;
    uint8_t byWeight = 0;
};

class CJewelKingManager : public CManagerBase, public KSingleton<CJewelKingManager> {
    friend class KSingleton<CJewelKingManager>;

public:
    enum ETable : int32_t { eTable_Jewel = 0, eTable_Destiny = 1, eTable_Chance = 2 };

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // As CJewelRoundManager::GetDataByIndex.
    int GetDataByIndex(int32_t table, int32_t index, const SJewelKingData** out) const;
    // The first record (ascending kind) with s < roll <= s + weight, s the
    // weights before it; null when none (roll 0, or past the sum). Another
    // table number leaves out as it was.
    void GetDataByRandom(int32_t table, int32_t roll, const SJewelKingData** out) const;

private:
    CJewelKingManager() = default;
    const std::map<uint8_t, std::unique_ptr<SJewelKingData>>* Table(int32_t table) const;
    std::map<uint8_t, std::unique_ptr<SJewelKingData>> m_aTable[3];
};
