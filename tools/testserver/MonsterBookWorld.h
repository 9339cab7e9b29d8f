#pragma once
// The test server's monster book (main type 33): the book comes activated
// with three zones open, and the client's page and monster requests are
// answered.
//
//   the spawn                  -> 33/8 three zones opened
//   33/1 zone z                -> 36/4 type 9 the title function (game-
//                                 function flag 5/5) and 33/2 zone z's
//                                 page, shown: monster 0
//                                 collected, monster 1 seen, the rest unknown
//   33/3 zone z, monster m     -> 33/4 its details: detail 1, two keys
//
// Written from the protocol (no client records).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class MonsterBookWorld {
public:
    static constexpr uint8_t kOpenedZones = 3;
    static constexpr uint8_t kMonsterKeys = 2;

    // 33/8 for the player: the book is activated with its opened zones.
    static std::vector<uint8_t> Activate(uint64_t mainId, uint8_t opened = kOpenedZones);
    // 33/2: a zone's page (bitmap of two bits a monster, low bit first).
    static std::vector<uint8_t> Page(uint64_t mainId, uint8_t zone, uint8_t show, const std::vector<uint8_t>& bitmap);
    // 33/4: the details of the monster the client asked for.
    static std::vector<uint8_t> MonsterData(uint64_t mainId, uint8_t zone, uint8_t detail, uint8_t keys);
    // 36/4 type 9: the game-function flag 5/5 (titles) set for the player.
    static std::vector<uint8_t> TitleFunction(uint64_t mainId);
    // Answers 33/1 and 33/3; false for another message.
    static bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
};

}  // namespace testserver
