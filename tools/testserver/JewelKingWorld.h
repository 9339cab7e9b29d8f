#pragma once
// The test server's jewel king.
//
//   the say line "jewelking"    -> 92/0 the start (result 1, request 0, game
//                                  type 1: the client shows its window) and
//                                  92/10 a rank list of two players
//   92/12 a rank mode           -> 92/10 the rank list again
//   92/0 the end request        -> 92/0 result 1, request 1, game type 1
//                                  (the client quits the game)
//   92/11 the player data       -> kept as a claim (the last score and level
//                                  and the count of final reports), nothing
//                                  answered
//
// The game is opened by a say line here; in the game the activity board's
// join asks for it.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class JewelKingWorld {
public:
    // The answers to one client message; true when it was the jewel king's.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    int32_t m_nFinalReports = 0;
    int32_t m_nLastClaimedScore = 0;
    int32_t m_nLastClaimedLevel = 0;
};

}  // namespace testserver
