#pragma once
// The test server's trading: the player's stall, Trader's stall beside it,
// a trade with Trader, the NPC exchange and the portable sale.
//
//   47/0 kind 0 (prepare a stall)  -> the first time: the player's stall
//                                     size (47/12 kind 1, 20 places),
//                                     Trader appears (7/1) beside where the
//                                     sample warp brings the player, over
//                                     20 units from him, opens his stall
//                                     (47/3), the player's gold (36/4 type
//                                     0); then 47/1 kind 0
//   47/0 kind k (1, 2)             -> 47/1 kind k
//   47/2 (the player's stall)      -> 47/3 for the player with its name
//   47/5 Trader                    -> 47/10 Trader's two entries, 47/6
//   47/4 (a purchase)              -> 47/11 the place's count after it
//   47/7 Trader                    -> 47/8; then Trader invites (41/1)
//   41/2 answer 0                  -> 41/3 result 0 (the trade opens, the
//                                     player's offer on the left)
//   41/10 (an offer change)        -> 41/10 echoed as the player's own
//   41/11 (confirm)                -> 41/11: Trader confirms too
//   41/30 (commit)                 -> 41/3 result 6 (the trade is done)
//   55/1 (an exchange at an NPC)   -> 55/1 result 1
//   55/2 (a portable sale)         -> 50/8 code 66 (the sale closes)
// Every request is kept (Requests()) for tests to read.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class TradeWorld {
public:
    static constexpr uint64_t kTraderId = 0x2000000000007AD1ull;
    // Server units (world + 256). The sample warp brings the player to
    // world (-200, 100) (SessionWorld::kWarpX/Y): Trader stands 22 units
    // east and 8 south of there, 23.4 units away: far enough for the
    // player's own stall (20), near enough to browse his without a walk
    // (25).
    static constexpr float kTraderServerX = 78.0f;
    static constexpr float kTraderServerY = 348.0f;
    // The stall places the player may use (47/12 kind 1).
    static constexpr uint8_t kPlayerStallSize = 20;
    static constexpr int32_t kTraderGold = 50000;
    // Trader's stall: two entries at places 0 and 1.
    static constexpr uint32_t kTraderItemA = 1001;
    static constexpr uint32_t kTraderItemB = 103;
    static constexpr uint32_t kTraderPriceA = 120;
    static constexpr uint32_t kTraderPriceB = 300;

    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // Answers a trade, stall or NPC exchange message; false for another.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The requests received (whole messages), in order.
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_vecRequests; }
    bool TraderShown() const { return m_bTraderShown; }
    // The stall entries Trader still offers (count by place 0 and 1).
    uint8_t TraderCount(int place) const { return place >= 0 && place < 2 ? m_aTraderCount[place] : 0; }

    static std::vector<uint8_t> TraderSpawn();
    std::vector<uint8_t> TraderStallAll() const;

private:
    uint64_t m_qwMainId = 0;
    bool m_bTraderShown = false;
    bool m_bGoldGiven = false;
    bool m_bStallSizeGiven = false;
    uint8_t m_aTraderCount[2] = {3, 1};
    std::vector<std::vector<uint8_t>> m_vecRequests;
};

}  // namespace testserver
