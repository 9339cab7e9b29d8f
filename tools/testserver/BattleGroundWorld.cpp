/*
 * Serves a lobby with one constant team that the player can join and leave. React reads the sub
 * command and the team id, and m_bJoined is the only state it keeps: it lets a join through only
 * when clear and a leave only when set. The static builders don't touch that state, so they can be
 * called on their own.
 */
#include "BattleGroundWorld.h"

#include "WorldMessages.h"
#include "team/BattleGroundMessages.h"

namespace testserver {

namespace {

SBattleTeamMember LobbyMember(uint64_t id, const char16_t* name, uint8_t ready) {
    SBattleTeamMember m;
    m.byLevel = BattleGroundWorld::kBracketLevel;
    m.byReady = ready;
    m.byCareer = 1;
    m.byJobLevel = 1;
    m.dwFigure = 0;
    m.qwObjectID = id;
    m.strName = name;
    return m;
}

// Does no bounds check: the caller must make sure that at + 4 bytes exist. React asks for 12 bytes
// before reading at 8. The team id 7001 arrives as 59 1B 00 00 in hex.
uint32_t LobbyU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

std::vector<uint8_t> BattleGroundWorld::LobbyList() {
    SBattleLobbyList list;
    SBattleLobbyEntry entry;
    entry.byMemberCount = 2;
    entry.byState = 0;
    entry.byLevel = kBracketLevel;
    entry.byLimitMode = 0;
    entry.dwBattleGroundID = kBattleGroundId;
    entry.dwTeamUID = kTeamId;
    entry.strTeamName = u"Dara's team";
    list.vecEntry.push_back(entry);
    list.byCount = 1;
    list.byTotal = 1;
    return RecordMessage(29, 105, list);
}

std::vector<uint8_t> BattleGroundWorld::TeamRecord(uint64_t mainId) {
    SBattleTeamInfo team;
    team.byLevel = kBracketLevel;
    team.dwBattleGroundID = kBattleGroundId;
    team.dwTeamUID = kTeamId;
    team.strTeamName = u"Dara's team";
    // Everyone starts with ready 0, Eli too; his readiness comes from the separate mark.
    team.vecMember = {LobbyMember(kDaraId, u"Dara", 0), LobbyMember(kEliId, u"Eli", 0),
                      LobbyMember(mainId, u"Newbie", 0)};
    team.byMemberCount = uint8_t(team.vecMember.size());
    return RecordMessage(29, 101, team);
}

std::vector<uint8_t> BattleGroundWorld::ReadyMark(uint64_t memberId, uint8_t state) {
    std::vector<uint8_t> payload(12, 0);
    payload[1] = state;
    PutU64(payload, 4, memberId);
    return WorldMessage(29, 104, payload);
}

std::vector<uint8_t> BattleGroundWorld::LeaveNotice(uint64_t memberId) {
    std::vector<uint8_t> payload(12, 0);
    PutU64(payload, 4, memberId);
    return WorldMessage(29, 103, payload);
}

bool BattleGroundWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 29) return false;
    const std::vector<uint8_t>& b = m.bytes;
    const uint8_t sub = m.subCommand();
    // The view byte sits at 5 in one request and at 6 in the other, hence the two size checks,
    // which must come before the reads.
    if ((sub == 75 && b.size() >= 6 && b[5] == 1) || (sub == 105 && b.size() >= 8 && b[6] == 1)) {
        replies.push_back(LobbyList());
        return true;
    }
    if (sub == 22 && b.size() >= 12 && LobbyU32(b, 8) == kTeamId && !m_bJoined) {
        m_bJoined = true;
        replies.push_back(TeamRecord(mainId));
        // The mark carries only a member id, so it follows the record that lists that member.
        replies.push_back(ReadyMark(kEliId, 2));
        return true;
    }
    // Mirrors the join, so the player can join again after leaving. A leave without a join returns
    // false and adds nothing.
    if (sub == 103 && b.size() >= 12 && LobbyU32(b, 8) == kTeamId && m_bJoined) {
        m_bJoined = false;
        replies.push_back(LeaveNotice(mainId));
        return true;
    }
    return false;
}

}  // namespace testserver
