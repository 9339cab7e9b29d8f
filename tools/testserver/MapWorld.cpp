/*
 * Answers the map, team and battleground messages a test client sends, with a fixed cast of team
 * members and one fixed warp route. React matches main type, sub command and length, then appends
 * messages made by the builders, which write fields at fixed payload offsets. Its answers depend
 * on two members: m_qwMainId, the player's id, and m_bBattleTeam, which adds a team, a flag and a
 * grab count to the battleground answers. Most matched requests are kept in m_vecRequests, but map
 * signs and route touches are answered without being kept.
 */
#include "MapWorld.h"

#include <algorithm>
#include <cstring>

#include "ShopWorld.h"
#include "WorldMessages.h"
#include "team/BattleGroundMessages.h"

namespace testserver {

namespace {

// Sends the float's bit pattern, not a converted number; memcpy is the well-defined way to read
// those bits. The payload must already reach four bytes past at.
void PutF32(std::vector<uint8_t>& out, size_t at, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(out, at, bits);
}
// Reads low byte first, so 65 00 00 00 in hex is 101. There is no bounds check here: callers test
// the message size beforehand, as React does with 16 bytes before reading offset 12.
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// The road guide: its pre-loaded place on the sample level (NPC 20) holds
// the battleground's flag; its pawn (ShopWorld::kGuideId) the grab count.
constexpr uint32_t kGuideNpcId = 20;

// Where the route ends: carrier point 201's place on map 20000.
constexpr float kRouteToX = -200.0f;
constexpr float kRouteToY = 100.0f;

}  // namespace

std::vector<uint8_t> MapWorld::RouteWarp(uint64_t mainId, uint32_t mapId, float x, float y, uint16_t pathFrom,
                                         uint16_t pathTo) {
    SOtherMapWarpInfo order;
    order.qwObjectID = mainId;
    order.dwMapID = mapId;
    order.fX = x;
    order.fY = y;
    order.wPathFrom = pathFrom;
    order.wPathTo = pathTo;
    return RecordMessage(34, 33, order);
}

std::vector<uint8_t> MapWorld::BattleResult(uint64_t mainId, uint8_t code, uint16_t value) {
    std::vector<uint8_t> payload = IdPayload(mainId, {}, 12);
    payload[9] = code;
    PutU16(payload, 10, value);
    return WorldMessage(29, 8, payload);
}

std::vector<uint8_t> MapWorld::TeamMapSign(uint64_t signerId, float x, float y) {
    std::vector<uint8_t> payload = IdPayload(signerId, {}, 16);
    PutF32(payload, 8, x);
    PutF32(payload, 12, y);
    return WorldMessage(29, 6, payload);
}

// A 12-byte head is followed by 16 bytes per flag, with the key at 4 and the NPC id at 12 inside
// each. The second flag therefore starts at 28 and its key at 32.
std::vector<uint8_t> MapWorld::FlagInfo(uint64_t mainId, uint8_t type, const std::vector<SFlag>& flags) {
    // The count is sent as one byte, so flags past the 255th are left out instead of letting the
    // count wrap.
    const size_t count = std::min<size_t>(flags.size(), 255);
    std::vector<uint8_t> payload = IdPayload(mainId, {}, 12 + 16 * count);
    payload[9] = uint8_t(count);
    payload[10] = type;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 12 + 16 * i;
        payload[at] = flags[i].markKind;
        payload[at + 1] = flags[i].side;
        PutU64(payload, at + 4, flags[i].key);
        PutU32(payload, at + 12, flags[i].npcId);
    }
    return WorldMessage(29, 42, payload);
}

std::vector<uint8_t> MapWorld::GrabResource(uint64_t objectId, uint8_t kind, bool hidden, int32_t count) {
    return RecordMessage(29, 4, SBattleGrabResourceRecord{objectId, kind, uint8_t(hidden ? 1 : 0), count});
}

std::vector<uint8_t> MapWorld::BattleInfoAnswer(uint64_t mainId, uint8_t mode) {
    std::vector<uint8_t> payload = IdPayload(mainId, {}, 20);
    payload[10] = mode;
    return WorldMessage(29, 7, payload);
}

// The code is the second payload byte. React sends 6 for entering and 7 for leaving.
std::vector<uint8_t> MapWorld::LobbyResult(uint8_t code) { return WorldMessage(29, 100, {0, code}); }

std::vector<uint8_t> MapWorld::TeamInfo(uint8_t leaderIndex, const std::vector<SMember>& members) {
    constexpr size_t kRecordBytes = 48;
    // The index bytes start at offset 3 and the records at 8, so there is room for five indices. A
    // kMaxMembers above that would let indices and records overlap.
    const size_t n = std::min(members.size(), kMaxMembers);
    std::vector<uint8_t> payload(8 + kRecordBytes * n, 0);
    payload[0] = leaderIndex;
    payload[1] = uint8_t(n);
    payload[2] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) {
        payload[3 + i] = uint8_t(i);
        const size_t at = 8 + kRecordBytes * i;
        const SMember& m = members[i];
        // Writes at most 16 characters, so the unit at record offset 32 stays zero and ends the
        // name before the next field at 34.
        for (size_t u = 0; u + 1 < 17 && u < m.name.size(); ++u) PutU16(payload, at + 2 * u, uint16_t(m.name[u]));
        PutU16(payload, at + 34, 100);
        PutU16(payload, at + 36, 100);
        payload[at + 39] = m.branch;
        PutU64(payload, at + 40, m.id);
    }
    return WorldMessage(22, 42, payload);
}

std::vector<uint8_t> MapWorld::TeamResult(uint8_t kind, uint8_t code, const std::u16string& name) {
    std::vector<uint8_t> payload(40, 0);
    payload[0] = kind;
    payload[1] = code;
    payload[2] = 3;  // distribution: the default rule
    payload[3] = 2;  // pick-up: the default rule
    // The name starts at 6 and stops after 16 characters, which leaves the last two of the 40
    // bytes zero as its end.
    for (size_t u = 0; u + 1 < 17 && u < name.size(); ++u) PutU16(payload, 6 + 2 * u, uint16_t(name[u]));
    return WorldMessage(22, 5, payload);
}

// States name a member only by index, not by id or name. The list must therefore have the same
// order as the one given to TeamInfo, and both cut it at kMaxMembers.
std::vector<uint8_t> MapWorld::TeamStates(const std::vector<SMember>& members) {
    constexpr size_t kStateBytes = 20;
    const size_t n = std::min(members.size(), kMaxMembers);
    std::vector<uint8_t> payload(8 + kStateBytes * n, 0);
    payload[0] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) {
        payload[3 + i] = uint8_t(i);
        const size_t at = 8 + kStateBytes * i;
        const SMember& m = members[i];
        PutU16(payload, at, 100);
        PutU16(payload, at + 2, 100);
        payload[at + 4] = m.state;
        payload[at + 5] = 1;
        PutF32(payload, at + 8, m.x);
        PutF32(payload, at + 12, m.y);
        PutU32(payload, at + 16, uint32_t(m.mapId));
    }
    return WorldMessage(22, 40, payload);
}

bool MapWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    const uint8_t main = m.mainType(), sub = m.subCommand();
    auto keep = [&] { m_vecRequests.push_back(b); };
    if (main == 66 && sub == 0 && b.size() >= 5) {
        keep();
        // Other values are kept and count as handled, but get no answer.
        if (b[4] == 0) {
            replies.push_back(WorldMessage(66, 0, {1, 0}));
            replies.push_back(WorldMessage(66, 4, {0, 1, 0, 0}));
        }
        return true;
    }
    if (main == 58 && sub == 0 && b.size() >= 5) {
        keep();
        if (b[4] == 35) replies.push_back(WorldMessage(58, 36, {0, 1, 0, 0}));
        return true;
    }
    if (main == 29 && sub == 7) {
        keep();
        replies.push_back(BattleInfoAnswer(m_qwMainId, 0));
        // Without the battle team the request gets the battle info alone.
        if (m_bBattleTeam) {
            // The sample meadow (map 0) is 512 units: the server's
            // coordinates run from its corner, so its centre is (256, 256).
            const std::vector<SMember> team = {{u"Bob", 0, kBobId, 0x80, 316.0f, 296.0f, int32_t(kMeadowMap)},
                                               {u"Me", 0, m_qwMainId, 0x80, 256.0f, 256.0f, int32_t(kMeadowMap)},
                                               {u"Cara", 0, kCaraId, 0x80, 400.0f, 300.0f, int32_t(kRouteToMap)}};
            // The roster goes out before the states, since their indices mean nothing without it.
            // Bob has index 0 and is the leader; he stands 60 and 40 units from the player, while
            // Cara is on the route's target map.
            replies.push_back(TeamResult(0, 0, u""));
            replies.push_back(TeamInfo(0, team));
            replies.push_back(TeamStates(team));
            replies.push_back(FlagInfo(m_qwMainId, 0, {{1, 1, kFlagKey, kGuideNpcId}}));
            replies.push_back(GrabResource(ShopWorld::kGuideId, 5, false, 3));
        }
        return true;
    }
    // 29/75: the enter flag at message offset 5.
    if (main == 29 && sub == 75 && b.size() >= 6) {
        keep();
        // A non-zero flag means entering. Only then, and only with the battle team on, does a team
        // result with code 20 follow.
        replies.push_back(LobbyResult(b[5] ? 6 : 7));
        if (m_bBattleTeam && b[5]) replies.push_back(TeamResult(0, 20, u""));
        return true;
    }
    if (main == 29 && sub == 6 && b.size() >= 16) {
        float x = 0.0f, y = 0.0f;
        // The request has its coordinates at message offsets 8 and 12, counted with the header.
        // TeamMapSign writes them at payload offsets 8 and 12, behind the signer's id, so the
        // bytes cannot be copied across in place.
        const uint32_t xBits = GetU32(b, 8), yBits = GetU32(b, 12);
        std::memcpy(&x, &xBits, sizeof x);
        std::memcpy(&y, &yBits, sizeof y);
        replies.push_back(TeamMapSign(m_qwMainId, x, y));
        return true;
    }
    // Only the way out from 101 travels: a player who arrives on 201's
    // place stands inside that point, and its touch must not send it back.
    if (main == 34 && sub == 0 && b.size() >= 12 && b[4] == 0 && GetU32(b, 8) == kRouteFromPoint) {
        // The warp names both ends of the path in 16-bit fields, hence the narrowing of the point
        // ids.
        replies.push_back(RouteWarp(m_qwMainId, kRouteToMap, kRouteToX, kRouteToY, uint16_t(kRouteFromPoint),
                                    uint16_t(kRouteToPoint)));
        return true;
    }
    // Messages too short for their branch and touches of other route points also end here, left
    // for the caller to deal with.
    return false;
}

}  // namespace testserver
