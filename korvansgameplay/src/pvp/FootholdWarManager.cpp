#include "pvp/FootholdWarManager.h"

#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CFootholdWarManager);

KBasicString SFootholdData::OwnerName() const {
    char16_t name[kNameUnits + 1] = {};
    for (int32_t i = 0; i < kNameUnits; ++i) name[i] = char16_t(awName[i]);
    return KBasicString(name);
}

SFootholdData* CFootholdWarManager::GetFootholdDataByMapID(uint32_t mapId) {
    const auto found = m_mapFoothold.find(mapId);
    return found == m_mapFoothold.end() ? nullptr : found->second.get();
}

int32_t CFootholdWarManager::SetFootholdData(const SFootholdData& data) {
    if (data.dwMapID == 0) return 0;
    std::unique_ptr<SFootholdData>& slot = m_mapFoothold[data.dwMapID];
    if (!slot) slot = std::make_unique<SFootholdData>();
    *slot = data;
    return 1;
}

int32_t CFootholdWarManager::IsFootholdOwned(const SFootholdData* data) {
    return data && data->qwGuildUID != 0 && (data->awName[0] != 0 || data->awName[1] != 0) ? 1 : 0;
}

int CFootholdWarManager::CS2CCommonResult(CMessageReader& payload) {
    uint8_t code = 0;
    if (!payload.ReadU8(code)) return -1;
    if (code == 2 && KWindowManager::Exists() && CStringInfoManager::Exists()) {
        KBasicString text;
        if (KWindowManager::Instance()->GetUIStringbyID(4083, &text) >= 0 && !text.IsEmpty())
            CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    }
    return 0;
}

int CFootholdWarManager::GS2CUpdateFootholdData(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    if (!payload.ReadU8(count) || !payload.Skip(3)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CFootholdWarManager::GS2CUpdateFootholdData() payload of %d bytes, 4 needed\n",
                                            int32_t(payload.Size()));
        return -1;
    }
    if (count == 0 || !CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR)) return 0;
    const int32_t held = int32_t(payload.Remaining() / kRecordBytes);
    int32_t n = count;
    if (n > held) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CFootholdWarManager::GS2CUpdateFootholdData() %d records, the payload holds %d\n",
                                            n, held);
        n = held;
    }
    for (int32_t i = 0; i < n; ++i) {
        SFootholdData data;
        payload.ReadU64(data.qwGuildUID);
        payload.ReadU32(data.dwMapID);
        for (uint16_t& unit : data.awName) payload.ReadU16(unit);
        payload.ReadU16(data.wBadgeVersion);
        if (data.dwMapID != 0) SetFootholdData(data);
        if (data.qwGuildUID != 0) CActivityInfo::CheckGuildIcon(data.qwGuildUID);
    }
    return 0;
    K_GUARD_END(u"CFootholdWarManager::GS2CUpdateFootholdData")
}
