#pragma once
// The test server's quick question corner.
//
//   67/2 the join of the quick -> 96/0 the start of the quick question game
//   question line of the         (result 1, request 0, game type 4: the
//   activity board               client shows its window) and 96/21 a rank
//   (ActivityWorld::kQuizEntry)  list of three players
//   96/20 the player's report -> kept as a claim (the count of final
//                                reports), nothing answered
//   96/22 a rank mode         -> 96/21 the rank list again
//
// The client never asks for the start itself: the server opens the game on
// the activity's join. The client reports its own score; the server only
// takes it as a claim.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class QuizWorld {
public:
    // The rank list: three players, then empty rows.
    static std::vector<uint8_t> RankList();
    // The answers to one client message; true when it was the quiz's.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    int32_t m_nFinalReports = 0;
    int32_t m_nLastClaimedScore = 0;
};

}  // namespace testserver
