#include "team/TeamManager.h"

#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "team/RAIDManager.h"
#include "team/TeamMessages.h"

REGISTER_KSINGLETON(CTeamManager);

namespace {

constexpr int32_t kTeamLogCategory = 13;

void ShowLine(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}
void ShowLine(uint32_t id, const KBasicString& name) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, name);
}

// The line of each result code that only says something: the string id
// and whether the name goes into it (0 ends the table).
struct SResultLine {
    uint8_t code;
    uint32_t id;
    bool named;
};
constexpr SResultLine kResultLines[] = {{2, 51002, false},  {4, 51004, false},  {5, 51017, false},  {6, 51006, true},
                                        {8, 51014, false},  {9, 51008, true},   {21, 51012, false}, {22, 51013, true},
                                        {23, 1244, true},   {24, 51018, false}, {25, 51222, false}, {26, 51223, false},
                                        {27, 51224, false}, {28, 25031, false}, {29, 51040, false}};

KBasicString NameOf(const std::u16string& text) { return KBasicString(std::u16string_view(text)); }

}  // namespace

int CTeamManager::ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    if (message.Remaining() < 1) return -1;
    switch (byCmdType) {
    case 5: {
        STeamResultRecord record;
        if (message.Remaining() != 40) return GameMessageReceivers::DropShortPayload(u"CTeamManager::ProcRecvTeamCommand", byCmdType, int32_t(message.Remaining()), 40);
        if (!ReadRecord(message, record)) return -1;
        STeamResult result;
        result.byResult = record.byResult;
        result.strName = NameOf(record.strName);
        result.byKind = record.byKind;
        result.byDistributeType = record.byDistributeType;
        result.byPickupType = record.byPickupType;
        result.byLeaveRaid = record.byLeaveRaid;
        TeamResult(result);
        return 0;
    }
    case 40: {
        STeamStatesMessage states;
        if (!ReadRecord(message, states)) return -1;
        if (!m_bInTeam) return 0;
        if (states.byCount > STeamStatesMessage::kMaxMembers) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory,
                                                u"CTeamManager::ProcRecvTeamCommand 22/40: %d states, 5 at most; dropped\n",
                                                int32_t(states.byCount));
            return -1;
        }
        for (size_t i = 0; i < states.vecState.size(); ++i) {
            const uint8_t index = states.abyIndex[i];
            if (index >= kMaxMemberRecords) {
                CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory,
                                                    u"CTeamManager::ProcRecvTeamCommand 22/40: member index %d skipped\n",
                                                    int32_t(index));
                continue;
            }
            if (m_vecMemberState.size() <= index) m_vecMemberState.resize(size_t(index) + 1);
            const STeamMemberStateRecord& r = states.vecState[i];
            SMemberState& state = m_vecMemberState[index];
            state.byState = r.byState;
            state.fX = r.fX;
            state.fY = r.fY;
            state.nMapID = r.nMapID;
        }
        // The other members' state bytes follow the id list's order.
        m_vecMemberStates.assign(m_vecMemberIds.size(), 0);
        for (size_t k = 0; k < m_vecMemberIds.size(); ++k) {
            const int32_t index = FindMemberInfoIndex(m_vecMemberIds[k]);
            if (index >= 0 && size_t(index) < m_vecMemberState.size()) m_vecMemberStates[k] = m_vecMemberState[size_t(index)].byState;
        }
        return 0;
    }
    case 42: {
        STeamInfoMessage info;
        if (!ReadRecord(message, info)) return -1;
        if (!m_bInTeam) return 0;
        if (info.byLeaderIndex >= kMaxMemberRecords || info.byMemberCount > kMaxMemberRecords ||
            info.byMemberCount < 1 || info.byCount > STeamInfoMessage::kMaxMembers) {
            CLogManager::Instance()->LogMessage(
                LOG_WARNING, kTeamLogCategory,
                u"ProcRecvTeamCommand() eTeam_UpdateTeamInfo updating data ERROR!! leader=%d, byMemberCount=%d, records=%d; dropped\n",
                int32_t(info.byLeaderIndex), int32_t(info.byMemberCount), int32_t(info.byCount));
            return -1;
        }
        const size_t total = info.byMemberCount;
        m_vecMemberInfo.resize(total);
        m_vecMemberState.resize(total);
        const uint64_t own = SMainPlayerHooks::ServerObjectId();
        for (size_t i = 0; i < info.vecRecord.size(); ++i) {
            const uint8_t index = info.abyIndex[i];
            if (index >= total) {
                CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory,
                                                    u"CTeamManager::ProcRecvTeamCommand 22/42: member index %d of %d skipped\n",
                                                    int32_t(index), int32_t(total));
                continue;
            }
            const STeamMemberInfoRecord& r = info.vecRecord[i];
            SMemberInfo& member = m_vecMemberInfo[index];
            member.strName = NameOf(r.strName);
            member.byBranch = r.byLine;
            member.qwUID = r.qwUID;
            if (own != 0 && r.qwUID == own) m_byMainPlayerInfoIdx = index;
        }
        m_byLeaderIdx = info.byLeaderIndex;
        m_bLeader = info.byLeaderIndex == m_byMainPlayerInfoIdx ? 1 : 0;
        // The id list: every member but the main player, in member-index order.
        m_vecMemberIds.clear();
        for (size_t index = 0; index < total; ++index)
            if (index != m_byMainPlayerInfoIdx) m_vecMemberIds.push_back(m_vecMemberInfo[index].qwUID);
        m_vecMemberStates.assign(m_vecMemberIds.size(), 0);
        for (size_t k = 0; k < m_vecMemberIds.size(); ++k) {
            const int32_t index = FindMemberInfoIndex(m_vecMemberIds[k]);
            if (index >= 0) m_vecMemberStates[k] = m_vecMemberState[size_t(index)].byState;
        }
        return 0;
    }
    case 60:
    case 61: {
        if (message.Remaining() != 8) return -1;
        const uint8_t type = message.Current()[1];
        if (byCmdType == 60 ? type > 2 : type > 4) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory, u"ProcRecvTeamCommand() %s ERROR: %d; dropped\n",
                                                byCmdType == 60 ? u"EALLOCATELOWTYPE" : u"EALLOCATEHIGHTYPE", int32_t(type));
            return -1;
        }
        (byCmdType == 60 ? m_byPickupType : m_byDistributeType) = type;
        ShowLine(CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid() ? 10017 : 10016,
                 m_vecMemberInfo.empty() ? KBasicString() : m_vecMemberInfo[0].strName);
        return 0;
    }
    case 62: {
        if (message.Remaining() != 8) return -1;
        const uint8_t* p = message.Current();
        uint64_t id = 0;
        for (int i = 0; i < 8; ++i) id |= uint64_t(p[i]) << (8 * i);
        ForgetMemberId(id);
        return 0;
    }
    case 89: {
        if (message.Remaining() < 12) return GameMessageReceivers::DropShortPayload(u"CTeamManager::ProcRecvTeamCommand", byCmdType, int32_t(message.Remaining()), 12);
        const uint8_t* p = message.Current();
        uint64_t id = 0;
        for (int i = 0; i < 8; ++i) id |= uint64_t(p[4 + i]) << (8 * i);
        const int32_t index = FindMemberInfoIndex(id);
        if (index < 0) return 0;
        ShowLine(p[1] ? 12008 : 12009, m_vecMemberInfo[size_t(index)].strName);
        return 0;
    }
    case 2:
    case 41:
        return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine, u"CTeamManager::ProcRecvTeamCommand eCommand=", byCmdType);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_Team, CTeamManager, ProcRecvTeamCommand);

void CTeamManager::TeamResult(const STeamResult& result) {
    m_vecResults.push_back(result);
    switch (result.byResult) {
    case 0:
        SetJoinTeamState(1);
        m_byPickupType = result.byPickupType <= 2 ? result.byPickupType : m_byPickupType;
        m_byDistributeType = result.byDistributeType <= 4 ? result.byDistributeType : m_byDistributeType;
        m_nTeamKind = result.byKind;
        return;
    case 1: ShowLine(51001, result.strName); return;
    case 3: ShowLine(m_nTeamKind == 1 ? 51019 : 51003, result.strName); return;
    case 10: {
        ShowLine(51010, result.strName);
        const bool own = !m_vecMemberInfo.empty() && m_byMainPlayerInfoIdx < m_vecMemberInfo.size() &&
                         m_vecMemberInfo[m_byMainPlayerInfoIdx].strName == result.strName;
        if (own || m_vecMemberInfo.empty()) {
            SetJoinTeamState(0);
            if (result.byLeaveRaid && CRAIDManager::Exists()) CRAIDManager::Instance()->m_bInRaid = 0;
            ResetTeamData();
        }
        return;
    }
    case 20:
        ShowLine(51011);
        SetJoinTeamState(0);
        if (result.byLeaveRaid && CRAIDManager::Exists()) CRAIDManager::Instance()->m_bInRaid = 0;
        ResetTeamData();
        return;
    default:
        for (const SResultLine& line : kResultLines) {
            if (line.code != result.byResult) continue;
            if (line.named)
                ShowLine(line.id, result.strName);
            else
                ShowLine(line.id);
            return;
        }
        CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory, u"pResult->byResult = %d\n", int32_t(result.byResult));
        return;
    }
}

void CTeamManager::SetJoinTeamState(int32_t inTeam) {
    m_bInTeam = inTeam ? 1 : 0;
    if (!m_bInTeam) m_bLeader = 0;
}

void CTeamManager::ResetTeamData() {
    m_vecMemberIds.clear();
    m_vecMemberStates.clear();
    m_vecMemberInfo.clear();
    m_vecMemberState.clear();
    m_byMainPlayerInfoIdx = 0xFF;
    m_byLeaderIdx = 0;
}

void CTeamManager::ForgetMemberId(uint64_t id) {
    for (uint64_t& member : m_vecMemberIds)
        if (member == id) member = 0;
}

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
