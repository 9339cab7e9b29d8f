#pragma once
// The test server's country war and foothold war: scripted answers to the
// war's requests (76/x, route 2) and the foothold request (78/1).
//
//   76/1 join a side             -> 76/0 code 4 (joined; the apply buttons
//                                   turn off)
//   76/2 bid, first request      -> 76/0 code 39 with the amount (the bid
//                                   question)
//   76/2 bid, confirmed          -> 76/2 the amount
//   76/3 activity board          -> 76/3 one page of the three wars
//   76/4 castle window           -> 76/4 the castle of the war asked for
//                                   (with its badge when one was wanted):
//                                   war 1 bidding, war 2 recruiting, war
//                                   3 taking applications
//   76/6, 76/7 a list page       -> the page: three players, one page
//   76/8 choose a player         -> 76/0 code 36 with 2 (two chosen),
//                                   release -> code 37
//   76/9 bid window              -> 76/9 the closing time (month as shown)
//   76/10 enter the battle       -> 76/0 code 29
//   76/15 step 1                 -> 76/0 code 31 (the defence question)
//   76/15 step 2                 -> 76/15 result 0 (opened)
//   the say line "warresult N"   -> 76/0 code N, for every code
//   the say line "footholds"     -> 78/1 two held footholds (maps 1 and
//                                   2) and 78/0 code 2; the login's own
//                                   78/1 request stays unanswered, so the
//                                   other stages' warps name no holder
//
// Written from the protocol (no client records).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class WarWorld {
public:
    static constexpr uint64_t kCastleGuildUID = 0x0000000500000044ull;
    static constexpr uint16_t kRecruitMaximum = 3;
    static constexpr uint32_t kFootholdMaps[2] = {1, 2};

    // Answers the messages above; false for one it does not handle.
    static bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    static std::vector<uint8_t> Result(uint8_t code, uint32_t argument);
    static std::vector<uint8_t> BoardPage();
    static std::vector<uint8_t> CastleInfo(uint8_t serialId, bool withBadge);
    static std::vector<uint8_t> ListPage(uint8_t sub, uint8_t page);
    static std::vector<uint8_t> BidWindow(uint8_t serialId);
    static std::vector<uint8_t> Footholds();
};

}  // namespace testserver
