#pragma once
// The test server's jewel sniper.
//
//   the activity board's join of the sniper line (67/2, entry
//   ActivityWorld::kSniperEntry)
//                             -> 95/0 the start (result 1, request 0, game
//                                type 3: the client shows its window) and
//                                95/17 a rank list of three players
//   95/16 an item used        -> 95/16 the item's outcome for the player
//                                (result 1, the user's own name)
//   95/18 the player data     -> kept as a claim (the count of periodic
//                                and of final reports, the last score),
//                                nothing answered
//   95/0 the end request      -> 95/0 result 1, request 1, game type 3 (the
//                                client quits the game and sends its final
//                                player data)
//
// The client reports its own score; the server only takes it as a claim.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class SniperWorld {
public:
    static std::vector<uint8_t> RankList();
    // The answers to one client message; true when it was the sniper's.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    int32_t m_nPeriodicReports = 0;
    int32_t m_nFinalReports = 0;
    int32_t m_nEndRequests = 0;
    int32_t m_nLastClaimedScore = 0;
};

}  // namespace testserver
