#pragma once
// The test server's DNA and marriage instance answers, to the NPC DNA
// window's requests:
//
//   37/22 code 0 (instance list)  -> 37/22 kind 2 (entries, fee 300)
//   37/22 code 1 (information)    -> 37/22 kind 1 (instance 1, its levels)
//   37/22 another code            -> 37/22 kind 0 (no instance)
//   86/6 code 0 or 1              -> 86/6 result 0, the name "Ann"
//   31/28 (the DNA rewards)       -> kept, nothing comes back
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
    // Answers the requests above; false for any other message.
    static bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
};

}  // namespace testserver
