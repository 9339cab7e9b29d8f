#pragma once
// CDomesticAffairsManager: the domestic affairs of the castles and the
// finance office.
//
// It loads the building, material and interest tables at start-up
// (DomesticAffairsBuilding.KDat, DomesticAffairsMaterial.KDat,
// DomesticAffairsInterestRate.KDat), answers the windows' look-ups of a
// building's level records, builds every request of main type 77 (route 2,
// the centre server) and handles every reply: the building and production
// pages of the domestic-affairs window (2073), the finance office (1050),
// the result codes and the contribution and level-up lines.
//
// Castles are numbered 0-2 ("CASTLEID" of an NPC's "DOMESTICAFFAIRS"
// section). Each castle's buildings are a list by building index; each
// building has its level records, level 0 first. Records that only exist
// because a later level was loaded (gaps in the table) stay zeroed: closed,
// not producing, rank 0.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMessageReader;

// One level of one building (a row of the building table).
struct SDomesticMaterialNeed {
    uint16_t wType = 0;
    uint16_t wLowLevel = 0;
    uint16_t wHighLevel = 0;
};
struct SDomesticBuildingLevel {
    uint8_t byBuildingID = 0;  // the building index
    KBasicString strName;
    uint16_t wLevel = 0;
    int32_t bMaxLev = 0;   // at or above the last level the region reaches
    int32_t ProduceBuilding = 0;  // the level produces goods
    int32_t nGuildRank = 0;  // the highest guild rank that may start a production
    int32_t nItemID = 0;     // the product
    KBasicString strDescription;
    int32_t bIsOpen = 0;  // available in this region and edition
    // The rest of the row.
    uint16_t wCastleID = 0;
    KBasicString strEmptyPicture, strBuildingPicture, strUpgradePicture;
    float fUpgradeTime = 0.0f;
    int32_t nContributionsNeeded = 0;
    SDomesticMaterialNeed aMaterialNeed[2];
    uint32_t adwProduceMaterialID[2] = {};
    uint16_t awProduceMaterialCount[2] = {};
    float fProduceTime = 0.0f;
    uint8_t byColumn19 = 0;
};
using SDomesticBuildingData = SDomesticBuildingLevel;
using DomesticBuildingLevels = std::vector<SDomesticBuildingLevel>;

// One material set: its id and, by level, the item ids it holds.
struct SDomesticMaterialSet {
    uint16_t wSetID = 0;
    std::vector<std::vector<uint32_t>> vecLevels;
};

// One row of a castle's interest table.
struct SDomesticInterestRate {
    int64_t i64Amount = 0;
    float fRate = 0.0f;
};

// The contribution's 20 bytes after the header (77/3). A speed-up names
// its item and no materials.
struct SContributeItemRecord {
    uint32_t adwItemID[2] = {};
    uint8_t abyCount[2] = {};
    uint8_t byListSelector = 0;  // the castle id
    uint8_t byBuildingID = 0;
    uint8_t byBuildingLevel = 0;
    uint32_t dwSpeedUpItemID = 0;
};

class CDomesticAffairsManager : public CManagerBase, public KSingleton<CDomesticAffairsManager> {
    friend class KSingleton<CDomesticAffairsManager>;

public:
    static constexpr uint8_t kRoute = 2, kMainType = 77, kUpdateBuildPageSub = 2, kContributeSub = 3;
    static constexpr uint8_t kUpdateProducePageSub = 5, kProduceSub = 6, kDeductSub = 7, kRetrieveSub = 8;
    static constexpr uint8_t kFinanceSub = 12;
    static constexpr int32_t kSelectors = 3;
    static constexpr int32_t kBuildingColumns = 48, kMaterialColumns = 4, kInterestColumns = 5;
    static constexpr int32_t kTotalBuildingSlots = 200;  // over the three castles
    static constexpr const char16_t* kBuildingPath = u"..\\RiriData\\Common1\\DomesticAffairsBuilding.KDat";
    static constexpr const char16_t* kMaterialPath = u"..\\RiriData\\Common1\\DomesticAffairsMaterial.KDat";
    static constexpr const char16_t* kInterestPath = u"..\\RiriData\\Common1\\DomesticAffairsInterestRate.KDat";
    // Game texts of the replies.
    static constexpr int32_t kContributorText = 3058, kContributedItemText = 3059, kToBuildingText = 85019;
    static constexpr int32_t kLevelUpText = 85020, kLineMessage = 50827;

    // The interest rates, the materials and the buildings, in this order;
    // 0, or -1 at the first table that fails (the later ones not read).
    int Init() override;
    // Frees every table and deletes the manager (the instance is cleared).
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int LoadInterestRate();
    int LoadMaterial();
    int LoadBuilding();

    // 0 and the building's level list; -1 (null) for a castle above 2 or
    // a building without a list.
    int GetBuildingData(int32_t buildingIndex, int32_t castleId, const DomesticBuildingLevels*& out) const;
    // 0 and the level's record; -1 (null) as above or for a level the
    // building does not have.
    int GetBuildingData(int32_t buildingIndex, int32_t level, int32_t castleId,
                        const SDomesticBuildingData*& out) const;
    // Stores (replaces) a building's level list; a castle outside 0-2 is
    // logged and ignored.
    void SetBuildingData(int32_t selector, uint8_t buildingId, DomesticBuildingLevels levels);
    // The building slots of one castle (empty ones included).
    int32_t GetBuildingCount(int32_t castleId) const;
    const std::vector<SDomesticMaterialSet>& MaterialSets() const { return m_vecMaterialSets; }
    const std::vector<SDomesticInterestRate>* InterestRates(int32_t castleId) const;

    // ---- requests (route 2, main type 77; 0 when sent) ----
    // 77/3, 24 bytes: the speed-up item, the two item ids, the two counts,
    // the castle, the building id and level, three zero bytes.
    int C2CSRequestContributeItemBuildPage(const SContributeItemRecord& record);
    // 77/2, 8 bytes: the castle, the building page number, 0, 0.
    int C2CSRequestUpdateBuildPage(uint8_t selector, uint8_t page);
    // 77/5, 8 bytes: as 77/2 for the production page.
    int C2CSRequestUpdateProducePage(uint8_t castleId, uint8_t page);
    // 77/6, 8 bytes: castle, building, the level whose recipe is chosen.
    int C2CSRequestProduceItem(uint8_t castleId, uint8_t buildingIndex, uint8_t level);
    // 77/7, 12 bytes: the time-reduction item and the running production.
    int C2CSRequestDeductProduceTime(uint32_t itemId, uint8_t castleId, uint8_t buildingIndex, uint8_t level);
    // 77/8, 8 bytes: the finished production to collect.
    int C2CSRequestRetrieveProduceItem(uint8_t castleId, uint8_t buildingIndex, uint8_t level);
    // 77/12, 12 bytes: the operation (0 deposit, 1 the principal, 2 the
    // interest) and the deposit's amount.
    int C2CSFinanceSavePrincipalReq(uint8_t operation, uint32_t amount);

    // ---- replies (the payload, from message offset 4) ----
    // Short payloads are dropped with a log line (-1).
    int CS2CCommonResult(CMessageReader& message);
    int GS2CCommonResult(CMessageReader& message) { return CS2CCommonResult(message); }
    // The action of a result code and its argument.
    void ShowCommonResult(uint8_t code, uint32_t argument);
    int CS2CResultUpdateBuildPage(CMessageReader& message);
    int CS2CResultContributeItemUseItem(CMessageReader& message);
    int CS2CResultLevelUp(CMessageReader& message);
    int CS2CResultUpdateProducePage(CMessageReader& message);
    int CS2CResultProduceItem(CMessageReader& message);
    int CS2CResultDeductProduceTime(CMessageReader& message);
    int CS2CResultRetrieveProduceItem(CMessageReader& message);
    int CS2CFinanceOpenUIRes(CMessageReader& message);
    int CS2CFinanceSavePrincipalRes(CMessageReader& message);

    // The contribution line of a reply (empty when the building is unknown).
    KBasicString ContributionText(const KBasicString& contributor, const uint32_t itemIds[2], const uint8_t counts[2],
                                  int32_t castleId, int32_t buildingIndex, int32_t level) const;

    // The availability column that the edition and region choose (21-47),
    // or -1 when the edition names none.
    static int32_t OpenColumn(int32_t openVersion, int32_t region);
    // Ends the main player's NPC function (flag 2, no request) when the NPC
    // menu is there; without it the end is logged and skipped.
    static void EndNpcFunction(int32_t function);

private:
    CDomesticAffairsManager() = default;
    int ValidateBuildings();
    std::vector<DomesticBuildingLevels> m_aBuildings[kSelectors];
    std::vector<SDomesticMaterialSet> m_vecMaterialSets;
    std::vector<SDomesticInterestRate> m_aInterest[kSelectors];
};
