#pragma once
// The test server's team: Bob (ChatWorld's player beside the spawn point)
// takes the main player's invitation, the team-sign state is asked for and
// leaving ends the team.
//
//   22/0 to Bob        -> 22/5 joined (code 0), 22/42 (the main player leads,
//                         Bob second), 22/40 (both alive on the meadow, Bob at
//                         half his HP), 45/0 a pelt for the leader to allot
//                         (flag 0x10, key 2, item 2002)
//   45/0 passing it    -> 45/0 its removal (flag 0x10, change 1 of key 2)
//   22/10              -> 22/5 code 10 with the main player's name (the team
//                         is left)
//   62/2               -> 62/3: no sign, sequence 0
//   66/0 operation 0   -> 66/0 notice 1 (search opened, state 0), 66/4 a
//                         page of one row: Bob's team
//   66/0 operation 2   -> 66/0 notice 3 (search closed)
//   66/1 (a whole requirement record)
//                      -> 66/0 notice 4 (stored, state 1)
//   66/10 Bob's team   -> 66/10 Bob's team: Bob leading, Dana, the note
//
// Written from the protocol (main types 22, 45, 62 and 66).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class TeamWorld {
public:
    void SetPlayerName(const std::u16string& name) { m_strName = name.empty() ? u"Hero" : name; }
    // The answers to one message of the client (nothing for others).
    void React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    bool InTeam() const { return m_bInTeam; }
    // 62/3 with no sign and a sequence number.
    static std::vector<uint8_t> SignState(uint8_t sequence);
    // 66/0 with a notice code and a search state.
    static std::vector<uint8_t> SearchNotice(uint8_t notice, uint8_t state);
    // 66/4: page 0 of 1 with Bob's team (kind 0, joinable, two members,
    // team id 7).
    static std::vector<uint8_t> SearchPage();
    static constexpr uint32_t kBobTeamId = 7;
    // 66/10: Bob (career 4, level 12, leading) and Dana (career 9, level
    // 10) with the note "Wolves at dusk".
    static std::vector<uint8_t> SearchTeamInfo();
    // 45/0 to the leader's allocation window: the pelt added (key 2), or
    // removed.
    static std::vector<uint8_t> AllotNotice(bool added);
    static constexpr uint8_t kAllotKey = 2;
    static constexpr uint32_t kAllotItemId = 2002;

private:
    std::u16string m_strName = u"Hero";
    bool m_bInTeam = false;
    // The pelt waits in the team's allocation buffer.
    bool m_bAllotHeld = false;
};

}  // namespace testserver
