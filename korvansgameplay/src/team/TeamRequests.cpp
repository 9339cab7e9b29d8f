// CTeamManager and CRAIDManager: the requests of the context menus and the
// state window, and the results handled as if received.
#include "bridge/GameMessage.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "base/MainPlayerHooks.h"
#include "base/PlayerChatHooks.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "base/StringInfoManager.h"

namespace {

// The route and one of the two main types open each request here, and the last argument of
// WriteProtoHeader picks the request within that main type. The same number therefore means
// different things: 0 is an invitation under 22 but the raid transformation under 23.
constexpr uint8_t kTeamRoute = 2, kTeamMainType = 22, kRaidMainType = 23;
constexpr int32_t kTeamNameUnits = 17;  // the name field with its terminator

// Folds the send result to two values: a negative one becomes -1, anything else 0. A caller that
// returns this directly reports a failed send; one that drops it does not.
int TeamSend(const CMessageWriter& message) { return SendGameMessage(message, false) < 0 ? -1 : 0; }

// The first min(length + 1, 17) units of the name, zero-filled to 17.
void TeamWriteName(CMessageWriter& message, const KBasicString& name) {
    // The field has the same size whatever the name, so what follows it stays at a fixed offset. A
    // name of 3 units gives those 3 and then 14 zeros; an empty name gives 17 zeros.
    const int32_t length = name.Length();
    for (int32_t i = 0; i < kTeamNameUnits; ++i) message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
}

uint64_t TeamMainPlayerId() { return SMainPlayerHooks::ServerObjectId(); }

// A player on the black list is not invited: the line names the list's
// entry. False when the id is not listed.
bool TeamRefuseListed(uint64_t id, uint32_t line) {
    // FindBlackName fills this, and the message line shows it, since the caller has only an id.
    // The refusal stands even when no string manager exists; then just the message is skipped.
    KBasicString name;
    if (!SPlayerChatHooks::FindBlackName(id, name)) return false;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line, name);
    return true;
}

}  // namespace

// ---- team ----

int CTeamManager::TeamInvitation(uint64_t id, uint8_t kind) {
    // The black list is checked before anything is written, so a refused invitation sends nothing.
    // The result -1 covers both a refusal and a failed send.
    K_GUARD_BEGIN
    if (TeamRefuseListed(id, 51007)) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 0);
    message.WriteU64(id);
    message.WriteU8(kind);
    message.WriteZeros(3);
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::TeamInvitation")
}

// The name itself is looked up here, and the message shows it as passed in. The name field comes
// before the kind; RaidInvitationByName writes them the other way round.
int CTeamManager::TeamInvitationByName(const KBasicString& name, uint8_t kind) {
    K_GUARD_BEGIN
    if (SMainPlayerHooks::IsBlackListedName(name)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(51007, name);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 1);
    TeamWriteName(message, name);
    message.WriteU8(kind);
    message.WriteU8(0);
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::TeamInvitationByName")
}

// The id is ignored: the body is a single zero byte and names no player.
int CTeamManager::LeaveTeam(uint64_t /*id*/) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 10);
    message.WriteU8(0);
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::LeaveTeam")
}

int CTeamManager::KickOutTeam(uint64_t id) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 11);
    message.WriteU64(id);
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::KickOutTeam")
}

int CTeamManager::AssignNewLeader(uint64_t id) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 30);
    message.WriteU64(id);
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::AssignNewLeader")
}

// Only a request: no member of this manager changes here. The body is the type, three zeros and
// the main player's own id, 12 bytes in all.
int CTeamManager::SetPickupType(uint8_t type) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 60);
    message.WriteU8(type);
    message.WriteZeros(3);
    message.WriteU64(TeamMainPlayerId());
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::SetPickupType")
}

int CTeamManager::SetDistributeType(uint8_t type) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kTeamMainType, 61);
    message.WriteU8(type);
    message.WriteZeros(3);
    message.WriteU64(TeamMainPlayerId());
    return TeamSend(message);
    K_GUARD_END(u"CTeamManager::SetDistributeType")
}

// ---- raid ----

bool CRAIDManager::IsSameRAID(uint64_t id) const {
    K_GUARD_BEGIN
    if (!m_bInRaid) return false;
    // Outside a raid the list is not searched, so entries in it count for nothing while m_bInRaid
    // is false.
    for (const SRAIDMember& member : m_vecMembers)
        if (member.m_qwId == id) return true;
    return false;
    K_GUARD_END(u"CRAIDManager::IsSameRAID")
}

// Gives the member's team, or -1 when there is none. An entry with a team index of 10 or more is
// passed over and the search goes on: 9 is returned, 10 is not. Unlike IsSameRAID, this does not
// look at m_bInRaid.
int32_t CRAIDManager::QueryTeamIndexByMember(uint64_t id) const {
    K_GUARD_BEGIN
    for (const SRAIDMember& member : m_vecMembers)
        if (member.m_qwId == id && member.m_byTeamIndex < 10) return member.m_byTeamIndex;
    return -1;
    K_GUARD_END(u"CRAIDManager::QueryTeamIndexByMember")
}

int CRAIDManager::TransformRAID() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 0);
    message.WriteZeros(4);
    return TeamSend(message);
    K_GUARD_END(u"CRAIDManager::TransformRAID")
}

// Returns 0 when the request is refused locally and 1 once it has gone to TeamSend, whose own
// result is not passed on.
int CRAIDManager::SetTeamLeader(uint64_t id, uint8_t kind) {
    K_GUARD_BEGIN
    if (kind > 2) return 0;
    // Kind 1 is refused while the team kind is 4. Without a team manager there is no team kind to
    // test, and the request goes out.
    if (kind == 1 && CTeamManager::Exists() && CTeamManager::Instance()->GetTeamKind() == 4) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(51041);
        return 0;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 2);
    message.WriteU8(kind);
    message.WriteZeros(3);
    message.WriteU64(id);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::SetTeamLeader")
}

int CRAIDManager::KickOutRAIDMember(uint64_t id, uint8_t team) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 4);
    message.WriteU8(team);
    message.WriteZeros(3);
    message.WriteU64(id);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::KickOutRAIDMember")
}

// Same body as KickOutRAIDMember, told apart only by request 9 instead of 4, but here the send
// result is returned.
int CRAIDManager::LeaveRaid(uint64_t id, uint8_t team) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 9);
    message.WriteU8(team);
    message.WriteZeros(3);
    message.WriteU64(id);
    return TeamSend(message);
    K_GUARD_END(u"CRAIDManager::LeaveRaid")
}

// Returns -1 for a listed player and otherwise 1, whatever the send gives.
int CRAIDManager::RaidInvitation(uint64_t id, uint8_t kind) {
    K_GUARD_BEGIN
    if (TeamRefuseListed(id, 51208)) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 40);
    message.WriteU64(id);
    message.WriteU8(kind);
    message.WriteZeros(3);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::RaidInvitation")
}

int CRAIDManager::RaidInvitationByName(const KBasicString& name, uint8_t kind) {
    K_GUARD_BEGIN
    if (SMainPlayerHooks::IsBlackListedName(name)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(51208, name);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 41);
    message.WriteU8(kind);
    message.WriteU8(0);
    TeamWriteName(message, name);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::RaidInvitationByName")
}

// Only the raid leader gets past the first test. An unknown type is logged and returns before
// either flag changes or a message is begun.
int CRAIDManager::SetAuthority(int32_t type, int32_t value) {
    K_GUARD_BEGIN
    if (!IsRaidLeader()) return 0;
    if (type == 1)
        m_bInviteAuthority = value ? 1 : 0;
    else if (type == 2)
        m_bAuthority2 = value ? 1 : 0;
    else {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"ProcRecvRaidCommand() eType=%d\n", type);
        return 0;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 3);
    message.WriteZeros(2);
    // Both flags travel in one byte, so the one not being set must be sent along with its current
    // value. With m_bInviteAuthority at 1, type 2 and value 5 store 1 in m_bAuthority2 and send 1
    // | 2 = 3; type 1 with value 0 then sends 2.
    message.WriteU8(uint8_t((m_bInviteAuthority ? 1 : 0) | (m_bAuthority2 ? 2 : 0)));
    message.WriteU8(0);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::SetAuthority")
}

// The id arrives as two halves and is written low half first, after both team bytes.
int CRAIDManager::MoveMember(uint8_t from, uint32_t idLow, uint32_t idHigh, uint8_t to) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 5);
    message.WriteU8(from);
    message.WriteU8(to);
    message.WriteZeros(2);
    message.WriteU32(idLow);
    message.WriteU32(idHigh);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::MoveMember")
}

// The parameters pair each team with its id, but the message holds both teams first and then both
// ids. Keep the two orders apart when editing.
int CRAIDManager::ExchangeMember(uint8_t from, uint32_t id1Low, uint32_t id1High, uint8_t to, uint32_t id2Low,
                                 uint32_t id2High) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 6);
    message.WriteU8(from);
    message.WriteU8(to);
    message.WriteZeros(2);
    message.WriteU32(id1Low);
    message.WriteU32(id1High);
    message.WriteU32(id2Low);
    message.WriteU32(id2High);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::ExchangeMember")
}

// The range test must come before the cast to uint8_t, which would turn 256 into team 0. Any
// nonzero value of on is sent as 1.
int CRAIDManager::NotifyTeamInfo(int32_t on, int32_t team) {
    K_GUARD_BEGIN
    if (team < 0 || team >= kTeams) return 0;
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 21);
    message.WriteU8(0);
    message.WriteU8(on ? 1 : 0);
    message.WriteU8(uint8_t(team));
    message.WriteU8(0);
    TeamSend(message);
    return 1;
    K_GUARD_END(u"CRAIDManager::NotifyTeamInfo")
}

// Unlike the team version, the type sits in the third of four bytes and no player id follows. The
// result is 0 even if the send fails.
int CRAIDManager::SetPickupType(uint8_t type) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 7);
    message.WriteZeros(2);
    message.WriteU8(type);
    message.WriteU8(0);
    TeamSend(message);
    return 0;
    K_GUARD_END(u"CRAIDManager::SetPickupType")
}

// Differs from SetPickupType only in the request number, 8 instead of 7.
int CRAIDManager::SetDistributeType(uint8_t type) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kTeamRoute, kRaidMainType, 8);
    message.WriteZeros(2);
    message.WriteU8(type);
    message.WriteU8(0);
    TeamSend(message);
    return 0;
    K_GUARD_END(u"CRAIDManager::SetDistributeType")
}

