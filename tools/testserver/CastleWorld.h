#pragma once
// The test server's castle warden (NPC 49) and his castle war.
//
//   the say line "warden"      -> the warden (object 0x...90) beside the
//                                 furniture keeper, the guild rank 0 of
//                                 the player (26/15) and the begin answer
//                                 (54/0) that opens his menu
//   54/1 function 64 (his      -> 76/13 the castle notice of war 1 (its
//   castle siege)                 guild) the first time, of war 2 after;
//                                 the client asks for the castle (76/4),
//                                 which WarWorld answers (war 1 bidding,
//                                 war 2 recruiting)
//
// Written from the protocol (pvp/CountryWarMessages.h).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class CastleWorld {
public:
    static constexpr uint64_t kWardenId = 0x3000000000000090ull;
    static constexpr uint16_t kWardenNpcId = 49;
    static constexpr uint8_t kCastleFunction = 64;
    static constexpr uint8_t kFirstWar = 1, kSecondWar = 2;

    // Answers a message; false for one it does not handle (or whose
    // common answer comes as for any NPC).
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

private:
    bool m_bWardenCame = false;
    int m_nVisits = 0;
};

}  // namespace testserver
