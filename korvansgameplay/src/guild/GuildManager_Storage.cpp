// CGuildManager: the guild storage requests of the NPC function menu (open
// the storage, ask and rent its floors) and the rent state's answer.
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "base/NpcMenuHooks.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint8_t kStorageMainType = 44;
constexpr uint8_t kLeastStorageState = 2;
constexpr int32_t kRentMenuFunction = 94;

void GuildStorageText(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

int SendStorageRequest(uint8_t route, uint8_t sub, int32_t floor) {
    CMessageWriter message;
    WriteProtoHeader(message, route, kStorageMainType, sub);
    message.WriteU8(floor >= 0 ? uint8_t(floor) : 0);
    message.WriteZeros(3);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

}  // namespace

int CGuildManager::C2SOpenStorage() {
    if (m_byGuildState < kLeastStorageState) {
        GuildStorageText(3288);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Game, 27, -1);
}

int CGuildManager::C2CSGetStroageRentState() {
    if (m_byGuildState < kLeastStorageState) {
        GuildStorageText(3288);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Center, 25, -1);
}

int CGuildManager::C2CSRentStorage(int32_t floor) {
    const CFunctionOption* options = CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const int32_t pages = options ? options->GetValue(FO_MAXGUILDSTORAGEPAGE) : 0;
    if (floor < 0 || floor > 3 || floor + 1 > pages) {
        GuildStorageText(1253);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Center, 26, floor);
}

int CGuildManager::S2CGetStroageRentState(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    if (!message.ReadU8(result))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CGetStroageRentState", 25,
                                                      int32_t(message.Size()), 1);
    if (result != 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: CGuildManager::S2CGetStroageRentState() result");
        return 0;
    }
    SNpcMenuHooks::ShowCommonMenu(kRentMenuFunction);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetStroageRentState")
}
