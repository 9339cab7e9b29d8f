#pragma once
// The test server's chat rooms (main type 21, the centre server's service):
// Bob's locked room 7 (password "1234") and an open room 8 kept by Ann.
//
//   21/0 (the lobby)            -> 21/1: page 0 of 1, rooms 7 and 8
//   21/2 (a page)               -> 21/3: the same page
//   21/9 (enter a room)         -> 21/10 (Ann and the player in room 8, or
//                                  Bob and the player in room 7), then
//                                  21/11: Bob joins room 8;
//                                  room 7 without "1234" -> 21/21 code 1
//   21/4 (create a room)        -> 21/5 and 21/10: room 9, the player its
//                                  keeper and only member
//   21/14 (a typed line)        -> 21/15: the line back from the player
//   21/6 (leave)                -> 21/7 with the player's id
//
// Written from the protocol.
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class RoomWorld {
public:
    static constexpr uint64_t kBobId = 0x4000000000000042ull;
    static constexpr uint64_t kAnnId = 0x4000000000000044ull;
    static constexpr uint16_t kLockedRoom = 7, kOpenRoom = 8, kNewRoom = 9;

    // The player's name, as the spawn gave it.
    void SetPlayerName(const std::u16string& name) { m_strName = name; }
    // Answers a chat-room request of the player 'mainId'; false for a
    // message it does not handle.
    bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    // The room the player sits in (0: none).
    uint16_t Room() const { return m_wRoom; }

    // A lobby page of both rooms (the payload of 21/1 and 21/3).
    static std::vector<uint8_t> LobbyPage();

private:
    uint16_t m_wRoom = 0;
    std::u16string m_strName = u"Hero";
};

}  // namespace testserver
