#pragma once
// The test server's passport: the sample passport (item kPassportId, item
// function 67) in backpack slot kPassportSlot, and its warps.
//
//   46/8 of the passport in its slot
//               -> 34/5: the passport's places (the last use in the warp
//                  map, the last death in map kDeathMapId, saved place 1 in
//                  the warp map) for the item's slot
//   34/7, 34/10 (the warps)
//               -> kept (Requests()), and refused with 34/0 code
//                  kClosedCode (the destination is closed): the player
//                  stays where it is for the stages after it, its input
//                  free again
//   34/6 (a saved place set)
//               -> kept, and answered with 34/6 result 0 (saved)
#include <cstdint>
#include <vector>

#include "RequestLog.h"
#include "TestServer.h"

namespace testserver {

class PassportWorld : public BackpackRequestWorld {
public:
    using BackpackRequestWorld::BackpackRequestWorld;
    static constexpr uint32_t kPassportId = 2661;
    static constexpr int kPassportSlot = 92;
    static constexpr uint32_t kUseMapId = 20000;
    static constexpr uint32_t kDeathMapId = 10000;
    static constexpr uint8_t kClosedCode = 1;
    // 34/5 for the passport in a slot: the head (the main player, the
    // count, "has data", the slot) and its entries.
    static std::vector<uint8_t> Places(uint64_t mainId, uint8_t slot);
    // Whether a message of the client was the passport's (and answered).
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
};

}  // namespace testserver
