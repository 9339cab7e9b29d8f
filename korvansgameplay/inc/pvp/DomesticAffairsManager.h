#pragma once
// CDomesticAffairsManager: the domestic affairs.
//
// What the building windows need of it so far: the level records of each
// building by list selector (0-2) and building id, and the two building
// requests of main type 77 to the centre server. The building table's
// reading (DomesticAffairsBuilding.KDat) and the server's answers come with
// the domestic-affairs window; until then the records are those given with
// SetBuildingData.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One level of a building.
struct SDomesticBuildingLevel {
    uint8_t byBuildingID = 0;
    KBasicString strName;
    uint16_t wLevel = 0;
    int32_t bMaxLevel = 0;
    int32_t bCondition = 0;  // the level names a guild rank and an item
    int32_t nGuildRank = 0;
    int32_t nItemID = 0;
    KBasicString strDescription;
    int32_t bOpen = 0;
};
using DomesticBuildingLevels = std::vector<SDomesticBuildingLevel>;

// The contribution's 20 bytes after the header (77/3).
struct SContributeItemRecord {
    uint32_t adwItemID[2] = {};
    uint8_t abyCount[2] = {};
    uint8_t byListSelector = 0;
    uint8_t byBuildingID = 0;
    uint8_t byBuildingLevel = 0;
};

class CDomesticAffairsManager : public CManagerBase, public KSingleton<CDomesticAffairsManager> {
    friend class KSingleton<CDomesticAffairsManager>;

public:
    static constexpr uint8_t kRoute = 2, kMainType = 77, kUpdateBuildPageSub = 2, kContributeSub = 3;
    static constexpr int32_t kSelectors = 3;

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // 0 and the building's level list; -1 (null) for a selector above 2 or
    // a building without a list.
    int GetBuildingData(uint8_t buildingId, int32_t selector, const DomesticBuildingLevels*& out) const;
    // Stores (replaces) a building's level list; a selector outside 0-2 is
    // logged and ignored.
    void SetBuildingData(int32_t selector, uint8_t buildingId, DomesticBuildingLevels levels);
    // 77/3, 24 bytes: 0, the two item ids, the two counts, the selector, the
    // building id and level, three zero bytes. 0 when sent.
    int C2CSRequestContributeItemBuildPage(const SContributeItemRecord& record);
    // 77/2, 8 bytes: the selector, the building page number, 0, 0.
    int C2CSRequestUpdateBuildPage(uint8_t selector, uint8_t page);

private:
    CDomesticAffairsManager() = default;
    std::map<std::pair<int32_t, uint8_t>, DomesticBuildingLevels> m_mapBuildings;
};
