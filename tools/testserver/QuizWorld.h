#pragma once
// The test server's quick question corner.
//
//   the say line "quiz"       -> 96/0 the start of the quick question game
//                                (result 1, request 0, game type 4: the
//                                client shows its window) and 96/21 a rank
//                                list of three players
//   96/20 the player's report -> kept as a claim (the count of final
//                                reports), nothing answered
//   96/22 a rank mode         -> 96/21 the rank list again
//
// The quiz is opened by a say line here; in the game the activity board's
// join asks for it. The client reports its own score; the server only takes
// it as a claim.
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
