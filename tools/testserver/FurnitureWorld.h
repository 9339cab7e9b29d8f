#pragma once
// The test server's guild-house furniture: the pieces the guild owns, placed
// or stored, and the answers to the furniture windows' requests.
//
//   26/80 action 0 (function 49) -> 26/72 mode 2, window 0: the manufacture
//                                    window with the storage list
//   26/80 action 1 (function 50) -> 26/72 mode 2, window 1: the storage
//   a say line "edit home"       -> notice 83 (the edit mode) and EditList():
//                                    26/72 mode 2, window 2, the edit mode's
//                                    controller windows
//   26/0x51 manufacture          -> 26/82 result 1 and the new piece (26/106)
//   26/99 a piece's data         -> 26/100 with its value
//   26/74 sale of a stored piece -> 26/75 (the piece leaves, 100 gold)
//   26/76 into storage           -> 26/77
//   26/78 out of storage         -> 26/79
//   26/93 wallpaper              -> 26/94
//   26/71 placements, 26/62 109  -> nothing
// Every request of these kinds is kept (Requests) so a test or the session
// can count them. A request naming no piece of the world is kept and
// answered by nothing.
//
// Written from the protocol: it includes no game library code.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class FurnitureWorld {
public:
    struct SPiece {
        uint16_t id = 0, condition = 0;
        uint8_t facing = 1, stored = 1, slot = 0;
        uint32_t grid = 0;
    };
    struct SRequest {
        uint8_t sub = 0;
        std::vector<uint8_t> payload;
    };
    static constexpr uint8_t kCapacity = 10;
    // The guild house's eight pieces (GuildHouseWorld) and a stored vase
    // (401, slot 1) to take out; the lists' serial 2 follows the house's 1.
    FurnitureWorld();

    // Answers a furniture request; false for a message it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // 26/72 mode 2 for a window byte, with every piece.
    std::vector<uint8_t> List(uint8_t window) const;
    std::vector<uint8_t> EditList() const { return List(2); }
    const std::vector<SPiece>& Pieces() const { return m_vecPieces; }
    const std::vector<SRequest>& Requests() const { return m_vecRequests; }
    size_t Count(uint8_t sub) const;

private:
    SPiece* Find(uint16_t id, uint8_t slot);
    std::vector<SPiece> m_vecPieces;
    std::vector<SRequest> m_vecRequests;
    uint32_t m_dwSerial = 2;
};

}  // namespace testserver
