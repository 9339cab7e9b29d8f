#pragma once
// The test server's social side: one friend, Bob, in group 0, and what the
// friends, mail and marriage requests get back (the chat rooms:
// RoomWorld.h).
//
//   25/3 (the friend structure)   -> 25/3: group 0 holds Bob, group 5 one
//                                    friend, no own message
//   25/20 show 1 (the friend page -> 25/4: group 5, page 0, Bob's id, one
//       shown)                       friend online
//   25/26 type 0, 1, 2 (records)  -> 25/26 of the same type for the ids the
//                                    server knows (Bob), full, basic or
//                                    detail
//   25/0 (add a friend)           -> 25/0 result 0 into group 0 with the
//                                    name, one more friend; a name the
//                                    server does not know ("Nobody") result 9
//   24/1 (a mail list page)       -> 24/1: page 0 of the received list
//                                    holds Bob's mail (100 gold, one
//                                    Traveller's Sword); other pages empty
//   24/2 (Bob's mail)             -> 24/2: its detail
//   24/3 (a deletion)             -> 24/6 command 3 result 0, the list again
//   24/0, 24/4, 24/5 (send, take) -> 24/6 of that command, result 0
//   86/6 (marriage instances)     -> answered by DnaWorld (DnaWorld.h)
//
// Written from the protocol (header-only client records are not needed).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class SocialWorld {
public:
    static constexpr uint64_t kBobId = 0x4000000000000042ull;
    static constexpr uint8_t kBobLevel = 12;
    static constexpr uint64_t kBobMailId = 0x0000000700000042ull;
    static constexpr uint8_t kBobMailGold = 100;
    static constexpr uint32_t kBobMailItem = 1001;
    static std::vector<uint8_t> MailList(uint8_t list, uint8_t page);
    static std::vector<uint8_t> BobMailDetail();

    // Answers a message of the social side; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The friends added (25/0 with result 0), in order.
    const std::vector<std::u16string>& Added() const { return m_vecAdded; }

private:
    std::vector<std::u16string> m_vecAdded;
};

}  // namespace testserver
