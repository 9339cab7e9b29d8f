#pragma once
// The map windows' side of the test server's world: the requests the
// minimap's buttons make and their answers, the route warps between the
// sample's carrier points 101 and 201 (the world map's journey), and the
// messages the maps show: the team map sign (29/6), the battleground's flag
// marks (29/42), a grab point's count (29/4), the survival count-down
// (29/8) and the team's records and states (22/42, 22/40).
//
// One per character (SessionWorld's player state): React answers the
// messages it knows and keeps the minimap's requests as they came.
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class MapWorld {
public:
    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // With the battleground's team: the score request also brings the
    // team (22/5 joined, 22/42 the records, 22/40 the states: Bob on the
    // meadow beside the player, Cara on map 20000), a flag at the road guide's
    // pre-loaded place (29/42) and the road guide's grab-point count
    // (29/4); the lobby request dismisses the team (22/5 code 20).
    void SetBattleTeam(bool on) { m_bBattleTeam = on; }
    static constexpr uint32_t kMeadowMap = 0;  // S000R000, where the session enters
    static constexpr uint64_t kBobId = 0x3000000000000031ull;
    static constexpr uint64_t kCaraId = 0x3000000000000032ull;
    static constexpr uint64_t kFlagKey = 0x3000000000000041ull;

    // Answers a client message; false when it is none of this world's.
    //   66/0 operation 0 (the minimap's team search): the search opened
    //     (66/0 notice 1, state 0) and an empty first page (66/4).
    //   58/0 code 35 (the notice-board beacon): an empty first page (58/36).
    //   29/7 (the score button): an empty score board (29/7).
    //   29/75 (the battleground beacon): the lobby window shown (29/100
    //     code 6) on entering, hidden (code 7) on leaving.
    //   29/6 (the leader's map sign): the sign back to the team, the signer
    //     first (29/6 with its id and the place).
    //   34/0 mode 0 on carrier point 101: the route warp to map 20000 at
    //     point 201's place, along the world map's path 101-201.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The minimap's requests (66/0, 58/0, 29/7, 29/75), whole and in order.
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_vecRequests; }

    // The sample's route: carrier point 101 on map 10000 (S001R000) to 201
    // on map 20000 (S002R000), the world map's path 101-201.
    static constexpr uint32_t kRouteFromPoint = 101;
    static constexpr uint32_t kRouteToPoint = 201;
    static constexpr uint32_t kRouteFromMap = 10000;
    static constexpr uint32_t kRouteToMap = 20000;
    // The route warp (34/33): the map change to 'mapId' at (x, y) with the
    // world map's path keys.
    static std::vector<uint8_t> RouteWarp(uint64_t mainId, uint32_t mapId, float x, float y, uint16_t pathFrom,
                                          uint16_t pathTo);
    // 29/8: a battleground result, the code at payload offset 9, its value
    // at 10 (16 bytes). Code 52 counts the survival instance down.
    static constexpr uint8_t kSurvivalCountDown = 52;
    static std::vector<uint8_t> BattleResult(uint64_t mainId, uint8_t code, uint16_t value);
    // 29/6: a team mate's map sign at (x, y) (20 bytes).
    static std::vector<uint8_t> TeamMapSign(uint64_t signerId, float x, float y);
    // 29/42: the flag marks of a battleground type, one entry of 16 bytes
    // each (mark kind, side, the mark's key, the pre-loaded NPC of the flag).
    struct SFlag {
        uint8_t markKind = 0;
        uint8_t side = 0;
        uint64_t key = 0;
        uint32_t npcId = 0;
    };
    static std::vector<uint8_t> FlagInfo(uint64_t mainId, uint8_t type, const std::vector<SFlag>& flags);
    // 29/4 to a grab point (kind 5: its count, or hidden).
    static std::vector<uint8_t> GrabResource(uint64_t objectId, uint8_t kind, bool hidden, int32_t count);
    // 29/7: the score board without entries (24 bytes).
    static std::vector<uint8_t> BattleInfoAnswer(uint64_t mainId, uint8_t mode);
    // 29/100: the centre server's battleground result code.
    static std::vector<uint8_t> LobbyResult(uint8_t code);

    // The team: 22/42 (the records: leader index, member count, then the
    // 48-byte records) and 22/40 (the 20-byte states), every member in one
    // message, in member-index order.
    struct SMember {
        std::u16string name;
        uint8_t branch = 0;
        uint64_t id = 0;
        uint8_t state = 0x80;  // 0x80 alive, 0x81 dead, 0x82 away
        float x = 0.0f, y = 0.0f;
        int32_t mapId = 0;
    };
    static constexpr size_t kMaxMembers = 5;
    static std::vector<uint8_t> TeamInfo(uint8_t leaderIndex, const std::vector<SMember>& members);
    // 22/5: a team result (40 bytes): the team kind, the code (0 joined,
    // 10 a member left, 20 dismissed), the loot rules, the name it names.
    static std::vector<uint8_t> TeamResult(uint8_t kind, uint8_t code, const std::u16string& name);
    static std::vector<uint8_t> TeamStates(const std::vector<SMember>& members);

private:
    uint64_t m_qwMainId = 0;
    bool m_bBattleTeam = false;
    std::vector<std::vector<uint8_t>> m_vecRequests;
};

}  // namespace testserver
