#pragma once
// The test server's guild house: the guild's territory (map 90000, the
// level S009R000 of the sample tree, instance type 9) and the eight sample
// pieces placed in its first room.
//
//   26/62 ext 0x51 (the guild information page's travel button, 16 bytes)
//                   -> 34/33: the map change into the territory at the
//                      middle of room 1 (kArrivalX, kArrivalY)
//   34/43 (the arrival, once the territory was asked for)
//                   -> 26/72 mode 0: the territory level 1, storage room 10,
//                      the pieces of Pieces(); the furniture keeper (NPC 47,
//                      its functions the furniture manufacture 49 and sale
//                      50) at world (kKeeperX, kKeeperY)
//   26/83 (the use's pre-check, 20 bytes, on the bench)
//                   -> 26/84: allowed, seat point 0
//   26/85 (the use, 20 bytes)
//                   -> 26/86: the player on its seat (the yaw the request
//                      carries), then guild notice 83: the edit mode
//   20/16 holding "leave edit" (a say line)
//                   -> guild notice 84: the edit mode ends
//
// The requests are kept whole (Requests()). Written from the protocol.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class GuildHouseWorld {
public:
    static constexpr uint32_t kTerritoryMapId = 90000;
    static constexpr float kArrivalX = -420.0f, kArrivalY = -430.0f;
    static constexpr uint8_t kTravelExt = 0x51;
    static constexpr uint8_t kTerritoryLevel = 1;
    static constexpr uint16_t kBenchId = 302;
    static constexpr uint64_t kKeeperId = 0x3000000000000065ull;
    static constexpr uint16_t kKeeperNpcId = 47;
    static constexpr float kKeeperX = -380.0f, kKeeperY = -480.0f;
    // Server places are world places moved by half the 2048-unit map.
    static constexpr float kServerShift = 1024.0f;
    // One placed piece: id, condition, facing, slot and the walkable-grid
    // cell of its centre (the grid is 512 cells a side, 4 units a cell).
    struct SPiece {
        uint16_t id = 0, condition = 0;
        uint8_t facing = 1, stored = 0, slot = 0;
        uint32_t grid = 0;
    };
    static uint32_t GridAt(float x, float y);
    static const std::vector<SPiece>& Pieces();
    // The 26/72 list (16 + 12 n bytes of payload).
    static std::vector<uint8_t> FurnitureList(uint8_t mode, const std::vector<SPiece>& pieces);
    static std::vector<uint8_t> FurnitureNotice(uint8_t code);

    // Answers a request; false for one it does not handle.
    bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    bool InTerritory() const { return m_bInTerritory; }
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }

private:
    bool m_bTravelAsked = false;
    bool m_bInTerritory = false;
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
