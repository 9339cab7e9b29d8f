/*
 * Plays a fixed auction house with two auctions, a draught and a pelt, whose pages are built from
 * constants. React opens the house on 54/1 and remembers the NPC until the close request. It logs
 * each 58/x message before looking at its sub command, so even one without an answer is kept and
 * counts as handled. Requests that would change an auction alter nothing here; they use up the
 * codes queued through ScriptResult and ScriptNotify. ReactWalkToGuide works apart from React,
 * with its own counter.
 */
#include "AuctionWorld.h"

#include "ItemWireSupport.h"
#include "MissionWorld.h"
#include "ShopWorld.h"
#include "WorldMessages.h"
#include "trade/AuctionMessages.h"
#include "trade/TradeMessages.h"

namespace testserver {

namespace {

template <class R>
std::vector<uint8_t> AuctionMessage(uint8_t sub, const R& record) {
    return RecordMessage(58, sub, record);
}

// Reads a little-endian value and stops at the buffer's end, so missing bytes count as zero. The
// bytes 02 00 00 00 01 00 00 00 give 0x0000000100000002, the pelt's auction. Each byte is widened
// before the shift because shifts go up to 56 bits.
uint64_t AuctionU64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8 && at + size_t(i) < b.size(); ++i) v |= uint64_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

// Any id other than the pelt's, zero included, gives the draught.
uint32_t AuctionItemOf(uint64_t auction) { return auction == AuctionWorld::kPeltAuction ? 2002 : 2001; }

}  // namespace

std::vector<uint8_t> AuctionWorld::SearchPage() {
    const auto draught = PageEntry<SAuctionSearchEntry>(2001, kDraughtAuction, 2, 5, 40, 400);
    auto pelt = PageEntry<SAuctionSearchEntry>(2002, kPeltAuction, 4, 10, 1200, 25000);
    pelt.byMark = 1;
    pelt.byBidFlag = 1;
    // The leading 2 is the entry count and is not derived from the vector, so it must change
    // together with the entries.
    return WorldMessage(58, eAuctionCmd_SearchPage, PagePayload(2, 0, 1, std::vector{draught, pelt}));
}

void AuctionWorld::ReactWalkToGuide(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 35 || m.subCommand() != 1 || m.bytes.size() < 5 || m.bytes[4] != 3) return;
    // The test for exactly 2 makes the menu come once: the counter keeps rising and is not reset
    // here, so a third walk adds nothing.
    if (++m_nWalkEnds == 2) replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, ShopWorld::kGuideId));
}

bool AuctionWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 54 && m.subCommand() == 1 && b.size() >= 16 && b[4] == kAuctionFunction) {
        m_qwNpcId = AuctionU64(b, 8);
        // The player's stall size (47/12 kind 1) with the first opening: the
        // own pages hold that many auctions and bids.
        if (!m_bStallSizeGiven) {
            // Closing the house does not clear this flag, so a second opening sends only the
            // opening record.
            m_bStallSizeGiven = true;
            replies.push_back(RecordMessage(kStallMain, 12, SStallSizeRecord{1, kStallSize, 0}));
        }
        replies.push_back(AuctionMessage(eAuctionCmd_Open, SAuctionOpenRecord{0, 0, m_qwNpcId}));
        return true;
    }
    if (m.mainType() != 58) return false;
    m_vecRequests.push_back(b);
    switch (m.subCommand()) {
    case eAuctionCmd_Close:
        m_qwNpcId = 0;
        replies.push_back(AuctionMessage(eAuctionCmd_Notify, SAuctionNotifyCode{eAuctionNotify_SessionEnd}));
        return true;
    case eAuctionCmd_Search:
    // The search terms are not read; both requests get the same page.
    case eAuctionCmd_GetSearchPage: replies.push_back(SearchPage()); return true;
    case eAuctionCmd_GetBidItemPage: {
        auto e = PageEntry<SAuctionBidEntry>(2001, kDraughtAuction, 1, 3, 30, 300);
        e.byState = 0;
        e.dwBasePrice = 30;
        replies.push_back(WorldMessage(58, eAuctionCmd_BidItemPage, PagePayload(1, 0, 1, std::vector{e})));
        return true;
    }
    case eAuctionCmd_GetMarkedItemPage: {
        auto e = PageEntry<SAuctionMarkedEntry>(2002, kPeltAuction, 4, 10, 1200, 25000);
        e.byState = 3;
        e.byBidFlag = 1;
        replies.push_back(WorldMessage(58, eAuctionCmd_MarkedItemPage, PagePayload(1, 0, 1, std::vector{e})));
        return true;
    }
    case eAuctionCmd_GetPreBidPrice: replies.push_back(AuctionMessage(eAuctionCmd_PreBidPrice, SAuctionPreBidRecord{0})); return true;
    case eAuctionCmd_GetItemPack: {
        // The auction id fills bytes 16 to 23, so a shorter request is accepted without a reply.
        if (b.size() < 24) return true;
        SAuctionItemPackHead head;
        head.byKind = b[4];
        head.qwAuctionID = AuctionU64(b, 16);
        const std::array<uint8_t, 16> item = ItemHeadOf(AuctionItemOf(head.qwAuctionID), 1);
        std::copy(item.begin(), item.end(), head.abyPack.begin());
        replies.push_back(AuctionMessage(eAuctionCmd_ItemPack, head));
        return true;
    }
    case eAuctionCmd_PutUp:
    case eAuctionCmd_Cancel:
    case eAuctionCmd_ReAuction:
    case eAuctionCmd_Bid:
    case eAuctionCmd_WithdrawMoney:
    case eAuctionCmd_WithdrawItem:
        // One request takes at most one code, and results go before notify codes whatever order
        // they were queued in. After ScriptNotify(9) and ScriptResult(5), the first request gets
        // result 5, the second gets notify 9 and the third gets no reply.
        if (!m_vecResults.empty()) {
            replies.push_back(AuctionMessage(eAuctionCmd_ShowMsg, SAuctionShowMsgItemRecord{m_vecResults.front(), 2001}));
            m_vecResults.erase(m_vecResults.begin());
        } else if (!m_vecNotify.empty()) {
            replies.push_back(AuctionMessage(eAuctionCmd_Notify, SAuctionNotifyTakenRecord{m_vecNotify.front(), 1, 1, 2001}));
            m_vecNotify.erase(m_vecNotify.begin());
        }
        return true;
    default: return true;
    }
}

}  // namespace testserver
