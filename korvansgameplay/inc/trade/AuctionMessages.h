#pragma once
// The records of the auction house (main type 58), both ways. Offsets are
// from the first payload byte; reserved bytes are written as zero.
// Header-only: the local test server writes and reads them too.
#include <array>
#include <cstdint>

#include "bridge/GameMessage.h"

// The sub commands of main type 58.
enum EAuctionCmd : uint8_t {
    eAuctionCmd_Notify = 0,
    eAuctionCmd_Open = 2,
    eAuctionCmd_Close = 3,
    eAuctionCmd_ShowMsg = 7,
    eAuctionCmd_PutUp = 8,
    eAuctionCmd_Cancel = 10,
    eAuctionCmd_ReAuction = 11,
    eAuctionCmd_Search = 12,
    eAuctionCmd_SearchPage = 13,
    eAuctionCmd_GetPreBidPrice = 14,
    eAuctionCmd_PreBidPrice = 15,
    eAuctionCmd_Bid = 16,
    eAuctionCmd_WithdrawMoney = 21,
    eAuctionCmd_WithdrawItem = 24,
    eAuctionCmd_GetBidItemPage = 27,
    eAuctionCmd_BidItemPage = 28,
    eAuctionCmd_GetMarkedItemPage = 29,
    eAuctionCmd_MarkedItemPage = 30,
    eAuctionCmd_GetSearchPage = 31,
    eAuctionCmd_GetItemPack = 32,
    eAuctionCmd_ItemPack = 33,
    eAuctionCmd_NoticePage = 36,
};

// Which record an item pack is for (58/32 and 58/33).
enum EAuctionPackKind : uint8_t {
    eAuctionPack_BidItem = 1,     // an own auction (its page's tip)
    eAuctionPack_MarkedItem = 2,  // an own bid (its page's tip)
    eAuctionPack_SearchItem = 3,  // a browse row (its tip)
    eAuctionPack_ReAuction = 4,   // an own auction to put up again
};

// What a withdrawal takes (58/21, 58/24, notify codes 22 and 25).
enum EAuctionMoneyKind : uint8_t {
    eAuctionMoney_BidItemMoney = 1,
    eAuctionMoney_MarkedItemMoney = 2,
    eAuctionMoney_BidItemItem = 3,
    eAuctionMoney_MarkedItemItem = 4,
};

// Notify codes of 58/0.
enum EAuctionNotify : uint8_t {
    eAuctionNotify_SessionEnd = 4,
    eAuctionNotify_AuctionCount = 9,
    eAuctionNotify_BidOutdone = 19,
    eAuctionNotify_BidCount = 20,
    eAuctionNotify_MoneyTaken = 22,
    eAuctionNotify_ItemTaken = 25,
    eAuctionNotify_NoticePage = 35,  // sent: a notice-board page
    eAuctionNotify_ClearNotices = 37,  // sent: clear old notices
};

// ---- received ---------------------------------------------------------------------

// 58/2: the server opens the house at an auctioneer.
struct SAuctionOpenRecord {
    uint8_t byAuctionCount = 0;
    uint8_t byBidCount = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SAuctionOpenRecord, byAuctionCount, byBidCount, KPad{2}, qwNpcID)
};
GAME_MESSAGE_RECORD(SAuctionOpenRecord);

// 58/7: a result; results 11 and 18 name an item as well.
struct SAuctionShowMsgRecord {
    uint8_t byResult = 0;
    GAME_RECORD(SAuctionShowMsgRecord, byResult)
};
GAME_MESSAGE_RECORD(SAuctionShowMsgRecord);

struct SAuctionShowMsgItemRecord {
    uint8_t byResult = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SAuctionShowMsgItemRecord, byResult, KPad{3}, dwItemID)
};
GAME_MESSAGE_RECORD(SAuctionShowMsgItemRecord);

// The head of the page messages 58/13, 58/28, 58/30: the entry count, the
// page index and a third byte (58/13 the page count, 58/28 and 58/30 the
// replace flag).
struct SAuctionPageHead {
    uint8_t byCount = 0;
    uint8_t byPage = 0;
    uint8_t byThird = 0;
    GAME_RECORD(SAuctionPageHead, byCount, byPage, byThird, KPad{1})
};
GAME_MESSAGE_RECORD(SAuctionPageHead);

// One 28-byte entry of a search page (58/13).
struct SAuctionSearchEntry {
    uint8_t byTimeLeft = 0;
    uint8_t byMark = 0;
    uint8_t byCount = 0;
    uint8_t byBidFlag = 0;
    uint8_t byLowerLev = 0;
    uint8_t byGrowLev = 0;
    uint32_t dwCurPrice = 0;
    uint32_t dwSatisfiedPrice = 0;
    uint32_t dwItemID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionSearchEntry, byTimeLeft, byMark, byCount, byBidFlag, byLowerLev, byGrowLev, KPad{2}, dwCurPrice,
        dwSatisfiedPrice, dwItemID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionSearchEntry);

// One 28-byte entry of an own-auctions page (58/28).
struct SAuctionBidEntry {
    uint8_t byState = 0;
    uint8_t byTimeLeft = 0;
    uint8_t byCancelFlag = 0;
    uint8_t byCount = 0;
    uint32_t dwBasePrice = 0;
    uint32_t dwSatisfiedPrice = 0;
    uint32_t dwCurPrice = 0;
    uint32_t dwItemID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionBidEntry, byState, byTimeLeft, byCancelFlag, byCount, dwBasePrice, dwSatisfiedPrice, dwCurPrice,
        dwItemID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionBidEntry);

// One 24-byte entry of an own-bids page (58/30).
struct SAuctionMarkedEntry {
    uint8_t byState = 0;
    uint8_t byTimeLeft = 0;
    uint8_t byCount = 0;
    uint8_t byBidFlag = 0;
    uint32_t dwCurPrice = 0;
    uint32_t dwSatisfiedPrice = 0;
    uint32_t dwItemID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionMarkedEntry, byState, byTimeLeft, byCount, byBidFlag, dwCurPrice, dwSatisfiedPrice, dwItemID,
        qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionMarkedEntry);

// 58/15: the player's earlier bid on the auction the bid window shows.
struct SAuctionPreBidRecord {
    uint32_t dwEarlierBid = 0;
    GAME_RECORD(SAuctionPreBidRecord, dwEarlierBid)
};
GAME_MESSAGE_RECORD(SAuctionPreBidRecord);

// 58/33 up to the forge name: the kind, the forge name's length in
// characters, the lowered levels, the auction and the item's 240-byte wire
// form. The name's characters follow.
struct SAuctionItemPackHead {
    static constexpr int32_t kPackBytes = 240;
    static constexpr int32_t kMaxForgeName = 16;  // characters the client keeps

    uint8_t byKind = 0;
    uint8_t byForgeNameLen = 0;
    uint8_t byLowerLev = 0;
    uint64_t qwAuctionID = 0;
    std::array<uint8_t, kPackBytes> abyPack{};
    GAME_RECORD(SAuctionItemPackHead, byKind, byForgeNameLen, byLowerLev, KPad{1}, qwAuctionID, abyPack)
};
GAME_MESSAGE_RECORD(SAuctionItemPackHead);

// 58/0 from the server: the code first.
struct SAuctionNotifyCode {
    uint8_t byCode = 0;
    GAME_RECORD(SAuctionNotifyCode, byCode)
};
GAME_MESSAGE_RECORD(SAuctionNotifyCode);

// Codes 9 and 20: a count.
struct SAuctionNotifyCountRecord {
    uint8_t byCode = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SAuctionNotifyCountRecord, byCode, byCount)
};
GAME_MESSAGE_RECORD(SAuctionNotifyCountRecord);

// Code 19: a count and the item whose bid was outdone.
struct SAuctionNotifyItemRecord {
    uint8_t byCode = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SAuctionNotifyItemRecord, byCode, byCount, KPad{2}, dwItemID)
};
GAME_MESSAGE_RECORD(SAuctionNotifyItemRecord);

// Codes 22 and 25: a kind (EAuctionMoneyKind), a count and an amount
// (code 22) or an item id (code 25).
struct SAuctionNotifyTakenRecord {
    uint8_t byCode = 0;
    uint8_t byKind = 0;
    int32_t nCount = 0;
    uint32_t dwValue = 0;
    GAME_RECORD(SAuctionNotifyTakenRecord, byCode, byKind, KPad{2}, nCount, dwValue)
};
GAME_MESSAGE_RECORD(SAuctionNotifyTakenRecord);

// One notice of a notice-board page (58/36, 12 bytes each after the page's
// 4-byte head): its type (1-15), when it happened (month - 1, day, hour,
// minute, year - 1900) and the item.
struct SAHNoticeEntry {
    static constexpr int32_t kBytes = 12;
    uint8_t byType = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    uint16_t wYear = 0;
    uint32_t unItemID = 0;
    GAME_RECORD(SAHNoticeEntry, byType, byMonth, byDay, byHour, byMinute, KPad{1}, wYear, unItemID)
};
GAME_MESSAGE_RECORD(SAHNoticeEntry);

// ---- sent ----------------------------------------------------------------------------

// 58/0 code 35: a notice-board page (open 1 from the map's button).
struct SAuctionNoticePageRequest {
    uint8_t byCode = eAuctionNotify_NoticePage;
    uint8_t byOpen = 0;
    int32_t nPage = 0;
    GAME_RECORD(SAuctionNoticePageRequest, byCode, byOpen, KPad{2}, nPage, KPad{4})
};
GAME_MESSAGE_RECORD(SAuctionNoticePageRequest);

// 58/0 code 37: clear old notices.
struct SAuctionClearNoticesRequest {
    uint8_t byCode = eAuctionNotify_ClearNotices;
    GAME_RECORD(SAuctionClearNoticesRequest, byCode, KPad{11})
};
GAME_MESSAGE_RECORD(SAuctionClearNoticesRequest);

// 58/3: close the house.
struct SAuctionCloseRequest {
    uint64_t qwNpcID = 0;
    GAME_RECORD(SAuctionCloseRequest, qwNpcID)
};
GAME_MESSAGE_RECORD(SAuctionCloseRequest);

// 58/8: put a backpack item up (duration class 4-7).
struct SAuctionPutUpRequest {
    uint8_t byIdIndex = 0;
    uint8_t byCount = 0;
    uint8_t byDuration = 0;
    uint32_t dwSatisfiedPrice = 0;
    uint32_t dwBasePrice = 0;
    uint32_t dwFee = 0;
    uint32_t dwItemID = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SAuctionPutUpRequest, byIdIndex, byCount, byDuration, KPad{1}, dwSatisfiedPrice, dwBasePrice, dwFee,
        dwItemID, qwNpcID)
};
GAME_MESSAGE_RECORD(SAuctionPutUpRequest);

// 58/10: cancel a running own auction.
struct SAuctionCancelRequest {
    uint8_t byPage = 0;
    uint64_t qwNpcID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionCancelRequest, byPage, KPad{3}, qwNpcID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionCancelRequest);

// 58/11: put an unsold own auction up again.
struct SAuctionReAuctionRequest {
    uint8_t byDuration = 0;
    uint8_t byPage = 0;
    uint32_t dwSatisfiedPrice = 0;
    uint32_t dwBasePrice = 0;
    uint32_t dwFee = 0;
    uint64_t qwNpcID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionReAuctionRequest, byDuration, byPage, KPad{2}, dwSatisfiedPrice, dwBasePrice, dwFee, qwNpcID,
        qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionReAuctionRequest);

// 58/12 up to the name: the criteria, the player's own data, the class
// range and the auctioneer. With a name, its UTF-16 characters and a zero
// follow (byNameLen counts the zero).
struct SAuctionSearchRequest {
    enum EFlags : uint8_t {
        eFlag_Level = 0x01,
        eFlag_Rare = 0x02,
        eFlag_Race = 0x04,
        eFlag_Check = 0x08,
        eFlag_Class = 0x10,
        eFlag_Name = 0x20,
    };
    uint8_t byFlags = 0;
    uint8_t byMinLevel = 0;
    uint8_t byMaxLevel = 0;
    uint8_t byRareLevel = 7;
    uint8_t byRace = 5;
    uint8_t byExploitRank = 0;
    uint8_t byPlayerLevel = 0;
    uint8_t byGender = 0;
    uint8_t byPlayerRace = 0;
    uint8_t byNameLen = 0;
    uint16_t wClassBegin = 0xFFFF;
    uint16_t wClassEnd = 0xFFFF;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SAuctionSearchRequest, byFlags, byMinLevel, byMaxLevel, byRareLevel, byRace, byExploitRank,
        byPlayerLevel, byGender, byPlayerRace, byNameLen, wClassBegin, wClassEnd, KPad{2}, qwNpcID)
};
GAME_MESSAGE_RECORD(SAuctionSearchRequest);

// 58/14: the player's earlier bid on an auction, please.
struct SAuctionPreBidRequest {
    uint64_t qwNpcID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionPreBidRequest, qwNpcID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionPreBidRequest);

// 58/16: a bid (0) or a buy-out (1); the added amount is the new price
// minus the earlier bid.
struct SAuctionBidRequest {
    uint8_t byBuyOut = 0;
    uint8_t byPage = 0;
    int32_t nAdded = 0;
    int32_t nEarlier = 0;
    uint64_t qwNpcID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionBidRequest, byBuyOut, byPage, KPad{2}, nAdded, nEarlier, qwNpcID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionBidRequest);

// 58/21 and 58/24: take money or an item (EAuctionMoneyKind).
struct SAuctionWithdrawRequest {
    uint8_t byKind = 0;
    uint8_t byPage = 0;
    uint64_t qwNpcID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionWithdrawRequest, byKind, byPage, KPad{2}, qwNpcID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionWithdrawRequest);

// 58/27, 58/29, 58/31: a page of own auctions, own bids or search results.
struct SAuctionPageRequest {
    uint8_t byPage = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SAuctionPageRequest, byPage, KPad{3}, qwNpcID)
};
GAME_MESSAGE_RECORD(SAuctionPageRequest);

// 58/32: an auction's item pack (EAuctionPackKind).
struct SAuctionItemPackRequest {
    uint8_t byKind = 0;
    uint64_t qwNpcID = 0;
    uint64_t qwAuctionID = 0;
    GAME_RECORD(SAuctionItemPackRequest, byKind, KPad{3}, qwNpcID, qwAuctionID)
};
GAME_MESSAGE_RECORD(SAuctionItemPackRequest);
