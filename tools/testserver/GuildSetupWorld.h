#pragma once
// The test server's answers to the guild setup window, once the player is
// in the guild: the player leads it from the window's first opening on.
//
//   26/62 ext 111 (the guild key)      -> 26/15 type 51: the player's rank
//                                         is 0; 26/25 the six rank names
//                                         (Leader ... Novice); 26/12 the own
//                                         member record
//                                         (open flag 1, rank 0), which shows
//                                         the window; the player's gold
//                                         becomes 1,000 (the offerings')
//   26/62 ext 53, flag 1 (member page) -> 26/51 that page of the members
//   26/62 ext 38, flag 1 (applicants)  -> 26/48 one applicant, Carol
//   26/102 (battle history)            -> 26/103 two records (activities 4
//                                         and 9)
//   26/17, 18, 19 (rank values)        -> the same values back
//   26/24 (rank names)                 -> 26/25 with the same names
//   26/26 (statement)                  -> 26/27 with the same text
//   26/22 (notice board)               -> 26/23 with the same text
//   26/40 (gold offered)               -> 26/43 with the amount
//   83/0 (learn a guild skill)         -> 83/6 result 0 (learned), then
//                                         83/5 the guild's skills with the
//                                         level asked for
//   GrantSiegeSkills (the guild master's siege workshop begun)
//                                      -> 83/5 the guild's skills with the
//                                         siege types' (900 rams at level
//                                         3, 901 ballistae at level 1)
//
// Written from the protocol (no client records).
#include <cstdint>
#include <utility>
#include <vector>

#include "TestServer.h"

namespace testserver {

class GuildSetupWorld {
public:
    // Answers a guild setup request; false for one it does not handle (or
    // while the player is in no guild).
    bool React(const Message& m, bool inGuild, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    int32_t Rank() const { return m_nRank; }
    // The guild skill requests (main type 83); false for others.
    bool ReactSkill(const Message& m, bool inGuild, std::vector<std::vector<uint8_t>>& replies);
    // The siege types' guild skills join the guild's (a skill already held
    // keeps the higher level) and 83/5 sends them all; nothing while the
    // player is in no guild.
    void GrantSiegeSkills(bool inGuild, std::vector<std::vector<uint8_t>>& replies);
    static constexpr uint32_t kRamSkill = 900;
    static constexpr uint8_t kRamSkillLevel = 3;
    static constexpr uint32_t kBallistaSkill = 901;
    static constexpr uint8_t kBallistaSkillLevel = 1;

private:
    // Sets a skill's level (a new skill while fewer than 20 are held).
    void HoldSkill(uint32_t id, uint8_t level, bool keepHigher);
    // 83/5: the count at 16, the levels from 20, the ids from 40.
    std::vector<uint8_t> SkillList() const;

    int32_t m_nRank = 5;
    // The guild's learned skills: id and level, at most 20.
    std::vector<std::pair<uint32_t, uint8_t>> m_vecSkills;
};

}  // namespace testserver
