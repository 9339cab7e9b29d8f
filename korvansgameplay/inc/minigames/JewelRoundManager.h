#pragma once
// CJewelRoundManager: the fixed tables of the jewel round, built by Init:
// 0 the jewel kinds' weights, 1 the destiny items, 2 the chance items. The
// server rolls an item and names it by table index; the item-use handler
// looks the index up here for its effect and its name.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SJewelRoundJewel {
    uint8_t byKind = 0;
    uint8_t byWeight = 0;
};

struct SJewelRoundDestiny {
    uint8_t byIndex = 0;
    uint8_t byWeight = 0;
    int32_t nNameID = 0;
    int32_t nScore = 0;
    int32_t nTime = 0;
};

struct SJewelRoundChance {
    uint8_t byIndex = 0;
    uint8_t byFreezeSeconds = 0;
    uint8_t byWeight = 0;
    int32_t bClearLevel = 0;
    int32_t nNameID = 0;
    int32_t nTime = 0;
};

class CJewelRoundManager : public CManagerBase, public KSingleton<CJewelRoundManager> {
    friend class KSingleton<CJewelRoundManager>;

public:
    enum ETable : int32_t { eTable_Jewel = 0, eTable_Destiny = 1, eTable_Chance = 2 };

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The record of an index (taken as a byte) in table 0, 1 or 2: stored in
    // out (null when there is none); non-zero when found. Another table
    // number leaves out as it was and answers 0.
    int GetDataByIndex(int32_t table, int32_t index, const void** out) const;

private:
    CJewelRoundManager() = default;
    std::map<uint8_t, std::unique_ptr<SJewelRoundJewel>> m_mapJewel;
    std::map<uint8_t, std::unique_ptr<SJewelRoundDestiny>> m_mapDestiny;
    std::map<uint8_t, std::unique_ptr<SJewelRoundChance>> m_mapChance;
};
