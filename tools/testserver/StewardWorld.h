#pragma once
// The test server's castle steward (NPC 52) and the domestic affairs and
// finance office of castle 0 (main type 77).
//
//   the say line "steward"     -> the steward (object 0x...86) beside the
//                                 furniture keeper and the begin answer
//                                 (54/0) that opens his menu
//   77/2 (castle 0, page n)    -> the building page n of 2: page 1 the
//                                 smithy (level 1, 4 of 20 contributions,
//                                 the two ores asked) and the granary
//                                 (level 2, 15 of 15, 3725 seconds of its
//                                 level-up left); page 2 the smithy alone
//   77/5 (castle 0, page 1)    -> the production page: the granary (level
//                                 2) and the smithy (which does not produce:
//                                 the client drops its row), none running
//   54/1 function 62           -> 77/11 the finance record: nothing
//   (the steward's finance)       deposited, rate 0.0005, at most 500000
//   77/12                      -> 77/15 status 0
//   77/3, 77/6, 77/7, 77/8     -> 77/0 code 0, 77/6 running 5400 s (code
//                                 2), 77/7 code 5 with 60 s left, 77/8
//                                 code 7
//
// Written from the protocol (pvp/DomesticAffairsMessages.h).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class StewardWorld {
public:
    static constexpr uint64_t kStewardId = 0x3000000000000086ull;
    static constexpr uint16_t kStewardNpcId = 52;

    // Answers a message; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    static std::vector<uint8_t> BuildPage(uint8_t page);
    static std::vector<uint8_t> ProducePage();
    static std::vector<uint8_t> Finance();

private:
    bool m_bStewardCame = false;
};

}  // namespace testserver
