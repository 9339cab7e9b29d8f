#pragma once
// The battleground lobby of the test server's world: one waiting team,
// Dara's (battleground 1, "banners", level bracket 1 - 10), which the
// player joins; the team's record names Dara (the leader) and Eli, who
// is ready, with the player.
//
//   29/75 with 1 (the minimap's battleground shortcut) and 29/105 view 1
//     (the lobby tab or its pages): the lobby list (29/105, one entry, one
//     team in the lobby).
//   29/22 for Dara's team: the team record (29/101, three members), then
//     Eli's ready mark (29/104, state 2).
//   29/103 for the joined team: the player leaves (29/103 with the
//     player's id).
//
// One per character (SessionWorld's player state).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class BattleGroundWorld {
public:
    static constexpr uint32_t kTeamId = 7001;
    static constexpr uint32_t kBattleGroundId = 1;
    static constexpr uint64_t kDaraId = 0x3000000000000082ull;
    static constexpr uint64_t kEliId = 0x3000000000000083ull;
    static constexpr uint8_t kBracketLevel = 2;

    // Answers a client message; false when it is none of this world's.
    bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    bool Joined() const { return m_bJoined; }

    static std::vector<uint8_t> LobbyList();
    static std::vector<uint8_t> TeamRecord(uint64_t mainId);
    static std::vector<uint8_t> ReadyMark(uint64_t memberId, uint8_t state);
    static std::vector<uint8_t> LeaveNotice(uint64_t memberId);

private:
    bool m_bJoined = false;
};

}  // namespace testserver
