#pragma once
// The test server's auction house, at the road guide (NPC 20):
//
//   35/1 kind 3, the second   -> the guide's menu (the begin answer 54/0,
//       walk's end once the       function 112): its auction line
//       storage was asked         (a step away and back to the guide)
//   54/1 function 33          -> 58/2: the house opens at that NPC, no own
//       (the menu's auction        auctions or bids; the first opening
//       line)                      gives the player's stall size first
//                                  (47/12 kind 1, 20 slots)
//   58/31, 58/12 (a search)   -> 58/13: page 0 of 1 with a draught (2001)
//                                and a pelt (2002)
//   58/27, 58/29              -> 58/28, 58/30: the own pages (one unsold
//                                own auction, one running own bid)
//   58/14                     -> 58/15: no earlier bid
//   58/32                     -> 58/33: the auction's item pack, of the
//                                kind asked for
//   58/3                      -> 58/0 code 4: the session ends
//   58/8, 10, 11, 16, 21, 24  -> kept; ScriptResult and ScriptNotify add
//                                a result or notify code for the next
//                                request
//
// The notice board's page request (58/0 code 35) is the map world's
// (MapWorld.h). Every 58/x request is kept in Requests(). Written from the protocol,
// sharing the client's records (header-only).
#include <cstdint>
#include <vector>

#include "MessageWriter.h"
#include "TestServer.h"
#include "trade/AuctionMessages.h"

namespace testserver {

class AuctionWorld {
public:
    static constexpr uint8_t kAuctionFunction = 33;
    static constexpr uint64_t kDraughtAuction = 0x0000000100000001ull;
    static constexpr uint64_t kPeltAuction = 0x0000000100000002ull;
    static constexpr uint8_t kStallMain = 47;
    static constexpr uint8_t kStallSize = 20;

    // Answers a message of the auction house; false for one it does not
    // handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The walks back to the guide once its other functions are done: the
    // second walk's end brings its menu, once.
    void ReactWalkToGuide(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The next request of 58/8, 10, 11, 16, 21 or 24 is answered with this
    // result (58/7) or notify code (58/0, with a count of 1).
    void ScriptResult(uint8_t result) { m_vecResults.push_back(result); }
    void ScriptNotify(uint8_t code) { m_vecNotify.push_back(code); }
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_vecRequests; }
    uint64_t Auctioneer() const { return m_qwNpcId; }

    static std::vector<uint8_t> SearchPage();

    // A page entry (search result, own auction or own bid) with the fields
    // the three kinds share; the caller sets the rest.
    template <class Entry>
    static Entry PageEntry(uint32_t item, uint64_t auction, uint8_t timeLeft, uint8_t count, uint32_t cur,
                           uint32_t satisfied) {
        Entry e;
        e.byTimeLeft = timeLeft;
        e.byCount = count;
        e.dwCurPrice = cur;
        e.dwSatisfiedPrice = satisfied;
        e.dwItemID = item;
        e.qwAuctionID = auction;
        return e;
    }
    // A page message's payload: its head (entry count, page, third byte) and
    // the entries.
    template <class Entry>
    static std::vector<uint8_t> PagePayload(uint8_t count, uint8_t page, uint8_t third,
                                            const std::vector<Entry>& entries) {
        CMessageWriter w;
        SAuctionPageHead{count, page, third}.Write(w);
        for (const Entry& e : entries) e.Write(w);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }

private:
    uint64_t m_qwNpcId = 0;
    int m_nWalkEnds = 0;
    bool m_bStallSizeGiven = false;
    std::vector<uint8_t> m_vecResults;
    std::vector<uint8_t> m_vecNotify;
    std::vector<std::vector<uint8_t>> m_vecRequests;
};

}  // namespace testserver
