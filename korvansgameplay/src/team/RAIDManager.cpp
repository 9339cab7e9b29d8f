#include "team/RAIDManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CRAIDManager);

int CRAIDManager::ProcRecvRaidCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_RAID, CRAIDManager, ProcRecvRaidCommand);

bool CRAIDManager::CanInvitation(uint64_t id, const KBasicString&) const {
    if (!IsRaidLeader()) return false;
    for (const SRAIDMember& member : m_vecMembers)
        if (member.m_qwId == id) return false;
    return true;
}

int32_t CRAIDManager::CountPresentMembers() const {
    int32_t count = 0;
    for (const SRAIDMember& member : m_vecMembers)
        if (member.m_byTeamIndex < 10 && !(member.m_byState & 0x08u) && member.m_byState != 0xFFu) ++count;
    return count;
}
