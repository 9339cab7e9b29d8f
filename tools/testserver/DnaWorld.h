#pragma once
// The test server's DNA and marriage instance answers, to the NPC DNA
// window's requests:
//
//   37/22 code 0 (instance list)  -> 37/22 kind 2 (entries, fee 300)
//   37/22 code 1 (information)    -> 37/22 kind 1 (instance 1, its levels)
//   37/22 another code            -> 37/22 kind 0 (no instance)
//   86/6 code 0 or 1              -> 86/6 result 0, the name "Ann"
//   31/28 codes 2-7 (the DNA view's pages) -> the page's data: 31/15 the
//                                 sixteen buffs 1-16, 31/27 the guild buff
//                                 (3 1 4 1 5, buff 3), 31/34 the bingo
//                                 numbers (4 8 15 16 23 42, extra 7), 31/35
//                                 the team's (2 4 6 8 10), 31/36 count 3,
//                                 31/37 count 5
//   31/28 another code (the DNA rewards) -> kept, nothing comes back
//   the say line "dnakey"         -> a second elder (NPC 30, id
//                                 kKeyElderId) beside the player in the
//                                 guild territory and the begin of his
//                                 talk (54/0), once he is not there; his
//                                 talk's end (54/3) takes him away (8/0)
//
// Offsets in the comments count from the message's start.
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class DnaWorld {
public:
    // 37/22: 4 the player, 12 the fee, 14 the instance, 16 the kind, 17 and
    // 18 the two numbers, 19 the list count, 20 the flag, 21 the day, 22 the
    // slot, from 24 the list.
    static std::vector<uint8_t> InstanceAnswer(uint64_t mainId, uint8_t kind);
    // 86/6: 16 the result, from 24 the name, zero-terminated.
    static std::vector<uint8_t> MarriageInstance(const std::u16string& name);
    // The answer to the DNA view's page request (31/28 code 2-7); empty
    // for another code.
    static std::vector<uint8_t> PageAnswer(uint64_t mainId, uint8_t code);
    // Answers the requests above; false for any other message.
    static bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    // The elder the DNA key change is played with late in the session (the
    // village elder stands where the player no longer is).
    static constexpr uint64_t kKeyElderId = 0x3000000000000091ull;
    static constexpr uint16_t kKeyElderNpcId = 30;
    static constexpr float kKeyElderServerX = 664.0f, kKeyElderServerY = 540.0f;
    // The say line "dnakey" and the talk's end with that elder; here is
    // whether he stands there. False for any other message, and for the
    // talk's end, which is answered as every other.
    static bool ReactKeyElder(const Message& m, bool& here, std::vector<std::vector<uint8_t>>& replies);
};

}  // namespace testserver
