#pragma once
// CAuctionHouseManager: the client's copy of what the open auction windows
// show (one page of search results, two pages of own auctions, two of own
// bids, the two counters and the auctioneer's object id) and the one
// receiver of main type 58 (records in trade/AuctionMessages.h).
//
// The server owns every auction: pages arrive when a window asks for them
// and replace (or, in merge mode, update) what the manager holds; item
// packs (the full item of an auction) arrive on demand for tips, chat links
// and re-auction. The windows read the records through the getters, which
// copy them.
//
// Bad input never stops the client: an unknown sub command, notify code or
// result is logged and dropped; a page stores at most what its message
// really holds (ten search records at most), and a pack's forge name is
// read within the payload, 16 characters at most.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"
#include "trade/AuctionMessages.h"

// What a browse row, an own auction and an own bid share: the item's
// picture, name and count, the time left, the prices and the item pack with
// its forge name.
struct SAHItemBase {
    KBasicString strPicName;
    KBasicString strItemName;
    int32_t bPackReady = 0;
    int32_t byTimeLeft = 0;
    uint32_t unCurPrice = 0;
    uint32_t unSatisfiedPrice = 0;
    uint32_t unItemID = 0;
    int32_t byCount = 0;
    uint64_t n64AuctionID = 0;
    std::array<uint8_t, SAuctionItemPackHead::kPackBytes> byPackData{};
    int32_t byForgeNameLen = 0;
    KBasicString strForgeName;
    int32_t byLowerLev = 0;
};

// One browse row.
struct SAHSearchItem : SAHItemBase {
    uint8_t byMark = 0;
    int32_t bHasBid = 0;
    int32_t byGrowLev = 0;
};

// One own auction.
struct SAHBidItem : SAHItemBase {
    int32_t bCanCancel = 0;
    int32_t byState = 0;  // 0, 1 ended unsold; 2 sold; 3 running
    uint32_t unBasePrice = 0;
};

// One own bid; also what the bid window takes.
struct SAHMarkedItem : SAHItemBase {
    int32_t bHasBid = 0;
    int32_t byState = 0;  // 0 lost, 1 won, 2 may be raised or taken back, 3 may be raised
};

class CAuctionHouseManager : public CManagerBase, public KSingleton<CAuctionHouseManager> {
    friend class KSingleton<CAuctionHouseManager>;

public:
    static constexpr int32_t kSearchRecords = 10;
    static constexpr int32_t kPages = 2;          // own-auction and own-bid pages kept
    static constexpr int32_t kRecordsPerPage = 10;
    static constexpr int32_t kChinaLimit = 20;    // the limit with "ENABLECHINAAUCTION"
    static constexpr int32_t kSearchEntryBytes = 28;
    static constexpr int32_t kBidEntryBytes = 28;
    static constexpr int32_t kMarkedEntryBytes = 24;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Ends a session: no auctioneer, the four own pages emptied. Counters,
    // page numbers and search records stay.
    void ClearSessionData();

    // The page messages' payloads. 0 when stored, 1 when ignored (a page
    // index of 2 or more), -1 for a payload shorter than its head.
    int SetSearchItemPageData(CMessageReader& payload);
    int SetBidItemPageData(CMessageReader& payload);
    int SetMarkedItemPageData(CMessageReader& payload);
    // A pack: 0 stored, 1 no record with its auction id.
    int SetSearchItemPackData(const SAuctionItemPackHead& head, const KBasicString& forgeName);
    int SetBidItemPackData(const SAuctionItemPackHead& head, const KBasicString& forgeName);
    int SetMarkedItemPackData(const SAuctionItemPackHead& head, const KBasicString& forgeName);

    // Copies record index: 0, or -1 outside the current page.
    int GetSearchItem(int32_t index, SAHSearchItem& out) const;
    int GetBidItem(int32_t index, SAHBidItem& out) const;
    int GetMarkedItem(int32_t index, SAHMarkedItem& out) const;
    // Records of a page (tests, the own pages' slots).
    int32_t GetBidItemCount() const { return int32_t(m_vecBidItemPages[size_t(m_nBidItemPage)].size()); }
    int32_t GetMarkedItemCount() const { return int32_t(m_vecMarkedItemPages[size_t(m_nMarkedItemPage)].size()); }

    // The limit of own auctions and own bids: 20 with "ENABLECHINAAUCTION",
    // else the main player's stall size.
    // The stall size is the slot count 47/12 stored (0 without a player).
    static int32_t GetAuctionLimit();

    // Sends a request that carries the auctioneer's id; while there is no
    // session (the id is 0) nothing leaves and a debug line says so (-1).
    template <GameMessageRecord R>
    int SendSessionRequest(uint8_t byCmdType, const R& record) {
        if (m_n64NpcID == 0) return DropWithoutSession(byCmdType);
        return SendRecord(eDestServerType_Game, 58, byCmdType, record);
    }

    // Applies one auction-house message (main type 58): 0 when applied, -1
    // when dropped.
    int ProcRecvAHCommand(uint8_t byCmdType, CMessageReader& message);

    // The session end of notify code 4 and result 0: the data cleared, the
    // house window hidden and the NPC menu shown again.
    void EndSession();

    uint64_t m_n64NpcID = 0;
    int32_t m_nAuctionCount = 0;
    int32_t m_nBidCount = 0;
    int32_t m_nSearchItemCount = 0;
    int32_t m_nBidItemPage = 0;
    int32_t m_nMarkedItemPage = 0;
    int32_t m_nSearchPage = 0;
    int32_t m_nSearchPageCount = 0;
    int32_t m_nSearchItemNum = 0;

private:
    CAuctionHouseManager() = default;
    int ProcNotify(CMessageReader& message);
    int ProcShowMsg(CMessageReader& message);
    int ProcItemPack(CMessageReader& message);
    static int DropWithoutSession(uint8_t byCmdType);

    std::array<SAHSearchItem, kSearchRecords> m_SearchItems;
    std::array<std::vector<SAHBidItem>, kPages> m_vecBidItemPages;
    std::array<std::vector<SAHMarkedItem>, kPages> m_vecMarkedItemPages;
};

// Sends one auction request of the sub command; the send's result.
template <GameMessageRecord R>
int SendAuctionRequest(uint8_t byCmdType, const R& record) {
    return SendRecord(eDestServerType_Game, 58, byCmdType, record);
}
