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

int32_t CTeamManager::FindMemberInfoIndex(uint64_t id) const {
    for (size_t i = 0; i < m_vecMemberInfo.size(); ++i)
        if (m_vecMemberInfo[i].qwUID == id) return int32_t(i);
    return -1;
}

int32_t CTeamManager::FindMemberIdIndex(uint64_t id) const {
    for (size_t i = 0; i < m_vecMemberIds.size(); ++i)
        if (m_vecMemberIds[i] == id) return int32_t(i);
    return -1;
}

bool CTeamManager::CanInvitation(uint64_t id, const KBasicString&) const {
    return IsTeamLeader() && m_vecMemberIds.size() < 6 && !IsTeamMember(id);
}

int32_t CTeamManager::CountPresentMembers() const {
    int32_t count = 0;
    for (size_t i = 0; i < m_vecMemberIds.size(); ++i) {
        const uint8_t state = i < m_vecMemberStates.size() ? m_vecMemberStates[i] : 0;
        if ((state & 0x80u) && !(state & 0x02u)) ++count;
    }
    return count;
}
