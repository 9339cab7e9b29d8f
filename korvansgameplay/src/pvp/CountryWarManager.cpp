#include "pvp/CountryWarManager.h"

#include "core/LogManager.h"

REGISTER_KSINGLETON(CCountryWarManager);

int CCountryWarManager::SetCountryWarListData(const SCountryWarListData& row) {
    if (row.m_nSerialID < 0 || row.m_nSerialID >= kListSlots) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CCountryWarManager::SetCountryWarListData() serial id %d outside 0-%d\n",
                                            row.m_nSerialID, kListSlots - 1);
        return -1;
    }
    m_apList[size_t(row.m_nSerialID)] = std::make_unique<SCountryWarListData>(row);
    return 0;
}

SCountryWarListData* CCountryWarManager::GetCountryWarListDataBySerialID(int32_t serialId) {
    if (serialId < 0 || serialId >= kListSlots) return nullptr;
    return m_apList[size_t(serialId)].get();
}
