#pragma once
// The test server's activities (main type 67): scripted answers to the
// activity board's requests.
//
//   67/0 a list page (route 2)   -> 67/0: today's activities (kind 0) list
//                                   the harbour race (entry 0, join), the
//                                   daily challenge (entry 3, join) and the
//                                   quick question game (entry 10, join);
//                                   the guild battles (kind 1) the tug of
//                                   war (entry 2, a weekday of one slot;
//                                   not open now, 3 guilds joined);
//                                   one page each
//   67/2 a join (route 2)        -> 67/3 result 4 (3407, the activity is
//                                   full); the quick question game's join
//                                   is answered by QuizWorld (the game
//                                   starts) and not here
//   (the spawn)                  -> 79/2: the sign-in record (SignRecord)
//   67/8 a prize page (route 3)  -> 67/8 page 0 of the list asked for: two
//                                   prizes of the race, one page; a close
//                                   notice (flag 1) gets no answer
//
// The requests are kept whole (Requests()). Written from the protocol.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ActivityWorld {
public:
    static constexpr uint8_t kJoinResult = 4;
    // The quick question game's activity and the schedule entry its line
    // names (the sample table's first slot of its every-region schedule).
    static constexpr uint16_t kQuizActivity = 14;
    static constexpr uint16_t kQuizEntry = 10;
    // The schedule entry a join request (67/2) names, -1 when too short.
    static int32_t JoinEntry(const Message& m);

    // The answer pages.
    static std::vector<uint8_t> ListPage(uint8_t listKind, uint8_t page);
    static std::vector<uint8_t> PrizePage(uint8_t listKind);

    // The player's sign-in record (79/2: the 20-byte head, then the 128
    // flag bytes), sent after the spawn: nothing signed today, the sign
    // flags 1 and 3 set.
    static std::vector<uint8_t> SignRecord();

    // Answers a request above; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }

private:
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
