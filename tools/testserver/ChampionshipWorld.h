#pragma once
// The test server's guild championship: builders of every contest message
// (main type 69) and the two say lines that bring them.
//
//   the say line "championship"  -> 69/2 the contest guilds (seven, the
//                                   player's "Sample Guild" among them),
//                                   69/1 the bracket's seven places
//                                   (mode 1): "Sample Guild" holds the
//                                   champion's place, won from contender A
//   the say line "signup"        -> 69/3 the player and four members of
//                                   the guild, 69/4 notice 5 for the first
//                                   entry of the activity list (the sign-up
//                                   window)
//
// The client's sign-up (69/0) and badge requests (26/87) are only kept in
// the record. Written from the protocol (no client records).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"
#include "pvp/GuildContestMessages.h"

namespace testserver {

class ChampionshipWorld {
public:
    // Answers a say line; false for one it does not handle.
    static bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);

    static SGuildContestGuildRecord Guild(const std::u16string& name, uint64_t id, uint8_t level);
    static SGuildContestPlaceRecord Place(uint8_t state, uint64_t a, uint64_t b, uint64_t holder);
    static std::vector<uint8_t> Standings(uint8_t elimination, const std::vector<SGuildContestPlaceRecord>& places);
    static std::vector<uint8_t> Guilds(const std::vector<SGuildContestGuildRecord>& guilds);
    static std::vector<uint8_t> Members(const std::vector<SGuildContestMemberRecord>& members);
    static std::vector<uint8_t> Notice(uint8_t type, uint16_t activityIndex, uint8_t value = 0);
    static std::vector<uint8_t> BattleStart(const SGuildContestGuildRecord& left, const SGuildContestGuildRecord& right);
    static std::vector<uint8_t> Result(uint8_t kind, uint16_t activityID,
                                       const std::vector<SGuildContestResultEntry>& entries);
    static std::vector<uint8_t> ReadyToFight(uint16_t activityID);

    // The sample's seven contest guilds (the first the player's) and the
    // bracket the say line shows.
    static std::vector<SGuildContestGuildRecord> SampleGuilds();
    static std::vector<SGuildContestPlaceRecord> SampleBracket();
};

}  // namespace testserver
