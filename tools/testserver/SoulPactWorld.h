#pragma once
// The test server's pact keeper and the soul-pact game (main type 82, sub
// commands 27, 29 and 31).
//
//   the say line "soulpact"   -> the pact keeper (NPC 48: the soul pact,
//                                function 72) beside the gift keeper and
//                                the begin of her talk (54/0); Ember's fuse
//                                record (82/31: fuse value 3, the board
//                                kBoard, a filled stone of id 3 and an open
//                                one of id 2) and a pact seal (item 2631)
//                                into backpack slot kSealSlot
//   82/27 operation 11        -> for Ember's open stone with the seal in
//                                value A: the start of two rounds (82/27:
//                                step values kSteps, no protection)
//   82/27 operation 13        -> the stone's update (82/29: the groups of
//                                the two stops, 21 and 22)
//   54/3 with the keeper      -> she leaves (8/0)
//
// The contract requests are kept whole (Requests()). Written from the
// protocol.
#include <array>
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ItemWorld;

class SoulPactWorld {
public:
    static constexpr uint64_t kKeeperId = 0x300000000000008Aull;
    static constexpr uint16_t kKeeperNpcId = 48;
    // Beside the gift keeper in the guild territory.
    static constexpr float kKeeperServerX = 662.0f, kKeeperServerY = 548.0f;
    static constexpr int kSealSlot = 72;
    static constexpr uint32_t kSealItemId = 2631;
    static constexpr uint16_t kFuseValue = 3;
    static constexpr std::array<uint8_t, 12> kBoard = {21, 22, 23, 21, 255, 22, 21, 23, 22, 21, 255, 23};
    // Round 0 stops on cell 3 (group 21), round 1 on cell 5 (group 22).
    static constexpr std::array<uint16_t, 2> kSteps = {3, 5};

    // Ember's fuse record (82/31).
    static std::vector<uint8_t> FuseRecord(uint64_t petId);
    // The start of the game (82/27) for a stone.
    static std::vector<uint8_t> Start(uint64_t petId, uint8_t stone);

    // Answers a request; false for one it does not handle.
    bool React(const Message& m, uint64_t petId, ItemWorld& items, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }

private:
    bool m_bKeeper = false;
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
