#pragma once
// The test server's jewel round.
//
//   the activity board's join of the jewel round line (67/2, entry
//   ActivityWorld::kJewelRoundEntry)
//                               -> 90/0 the start (result 1, request 0, game
//                                  type 0)
//   90/2 the board request      -> 90/2 no special column, result 1 (the
//                                  client shows its window and deals) and
//                                  90/6 a rank list of two players
//   90/8 a rank mode            -> 90/6 the rank list again
//   90/1 the count-down request -> 90/1 result 1, 3 seconds, game type 0
//   90/3 a cleared level        -> 90/3 result 1 with the items left
//   90/0 the end request        -> 90/0 result 1, request 1, game type 0
//                                  (the client quits the game)
//   90/7 the player data        -> kept as a claim (the last score and the
//                                  count of final reports), nothing answered
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class JewelRoundWorld {
public:
    // The answers to one client message; true when it was the jewel round's.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    int32_t m_nFinalReports = 0;
    int32_t m_nLastClaimedScore = 0;
    int32_t m_nLevelsCleared = 0;
};

}  // namespace testserver
