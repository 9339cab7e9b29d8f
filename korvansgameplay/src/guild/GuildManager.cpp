#include "guild/GuildManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CGuildManager);

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Guild, CGuildManager, ProcRecvGuildCommand);

int32_t CGuildManager::GetFurnitureDataByID(uint32_t furnitureId, const SFurnitureData*& out) const {
    out = nullptr;
    if (furnitureId == 0 || furnitureId >= 0xFFFF) return -1;
    const auto it = m_mapFurnitureData.find(uint16_t(furnitureId));
    if (it == m_mapFurnitureData.end()) return -1;
    out = &it->second;
    return 0;
}

int CGuildManager::C2SSetNotifyState(int32_t flag, int32_t value) {
    CMessageWriter message;
    WriteProtoHeader(message, 2, 26, 62);
    message.WriteU8(46);
    message.WriteU8(uint8_t(flag));
    message.WriteU8(uint8_t(value));
    for (int32_t i = 0; i < 9; ++i) message.WriteU8(0);
    return SendGameMessage(message, false);
}
