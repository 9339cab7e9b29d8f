#pragma once
// The test server's gift keeper and gift codes (main type 59).
//
//   the say line "gifts"     -> the gift keeper (NPC 59: the gift-code
//                               input, function 31, and the history, 32)
//                               beside the furniture keeper of the guild
//                               territory, and the begin of its talk (54/0)
//   59/22 (30 bytes)         -> 59/22 result 1 (19451, redeemed) for a
//                               well-formed code; the code kUsedCode
//                               answers 59/16 result 1 (used already) for
//                               the input window (byte 9 = 31)
//   59/11 (8 bytes, page n)  -> 59/12: page 0 holds the codes redeemed in
//                               this world (up to eight, newest last) and
//                               says no further page follows; any later
//                               page is empty
//
// The redeem requests are kept whole (Requests()). Written from the
// protocol.
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class GiftCodeWorld {
public:
    static constexpr uint64_t kKeeperId = 0x300000000000008Eull;
    static constexpr uint16_t kKeeperNpcId = 59;
    // World (-350, -470), server places shifted by half the territory.
    static constexpr float kKeeperServerX = 674.0f, kKeeperServerY = 554.0f;
    static constexpr const char* kUsedCode = "00000000000000000000";

    // The 492-byte history page payload (the main player's id first).
    static std::vector<uint8_t> HistoryPage(uint64_t mainId, uint8_t page, bool more,
                                            const std::vector<std::string>& codes);

    // Answers a request; false for one it does not handle.
    bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }

private:
    bool m_bKeeper = false;
    std::vector<std::string> m_Redeemed;
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
