#include "team/TeamManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CTeamManager);

int CTeamManager::ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Team, CTeamManager, ProcRecvTeamCommand);

bool CTeamManager::IsTeamMember(uint64_t id) const {
    for (uint64_t member : m_vecMemberIds)
        if (member == id) return true;
    return false;
}

bool CTeamManager::CanInvitation(uint64_t id, const KBasicString&) const {
    return IsTeamLeader() && m_vecMemberIds.size() < 6 && !IsTeamMember(id);
}
