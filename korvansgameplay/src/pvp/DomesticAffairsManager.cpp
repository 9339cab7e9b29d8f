#include "pvp/DomesticAffairsManager.h"

#include "bridge/GameMessage.h"
#include "core/LogManager.h"

REGISTER_KSINGLETON(CDomesticAffairsManager);

int CDomesticAffairsManager::GetBuildingData(uint8_t buildingId, int32_t selector,
                                             const DomesticBuildingLevels*& out) const {
    out = nullptr;
    if (selector < 0 || selector >= kSelectors) return -1;
    const auto found = m_mapBuildings.find({selector, buildingId});
    if (found == m_mapBuildings.end()) return -1;
    out = &found->second;
    return 0;
}

void CDomesticAffairsManager::SetBuildingData(int32_t selector, uint8_t buildingId, DomesticBuildingLevels levels) {
    if (selector < 0 || selector >= kSelectors) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CDomesticAffairsManager::SetBuildingData() selector (=%d) OUT OF RANGE\n",
                                            selector);
        return;
    }
    m_mapBuildings[{selector, buildingId}] = std::move(levels);
}

int CDomesticAffairsManager::C2CSRequestContributeItemBuildPage(const SContributeItemRecord& record) {
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kContributeSub);
    m.WriteU32(0);
    m.WriteU32(record.adwItemID[0]);
    m.WriteU32(record.adwItemID[1]);
    m.WriteU8(record.abyCount[0]);
    m.WriteU8(record.abyCount[1]);
    m.WriteU8(record.byListSelector);
    m.WriteU8(record.byBuildingID);
    m.WriteU8(record.byBuildingLevel);
    m.WriteZeros(3);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
}

int CDomesticAffairsManager::C2CSRequestUpdateBuildPage(uint8_t selector, uint8_t page) {
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kUpdateBuildPageSub);
    m.WriteU8(selector);
    m.WriteU8(page);
    m.WriteZeros(2);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
}
