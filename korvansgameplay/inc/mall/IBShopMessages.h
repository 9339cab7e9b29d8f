#pragma once
// The records of the item mall (main type 28), both directions. Offsets in
// the comments count from the start of the payload (after the 4-byte
// header). A message with a list is read as its fixed head, then the list's
// entries one by one once the handler has checked that the count fits the
// message. Names are fixed fields of UTF-16 units; a name is taken only when
// a zero unit ends it inside its field (MallFieldText).
//
// The SessionKey (two u32 words) travels in every request; it is a secret of
// the session and never logged.
//
// Header-only: the local test server writes and reads them too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

// The sub commands of main type 28.
enum EIBShopCmd : uint8_t {
    eIBShopCmd_OpenSession = 1,
    eIBShopCmd_FirstPage = 2,
    eIBShopCmd_CloseSession = 3,
    eIBShopCmd_SessionClosed = 4,
    eIBShopCmd_StuffPageReq = 5,
    eIBShopCmd_StuffPage = 6,
    eIBShopCmd_BuyCart = 7,
    eIBShopCmd_BuyResult = 8,
    eIBShopCmd_CartTempList = 10,
    eIBShopCmd_HistoryReq = 11,
    eIBShopCmd_History = 12,
    eIBShopCmd_PlayLuckyBar = 14,
    eIBShopCmd_LuckyBarResult = 15,
    eIBShopCmd_ShowErrorMsg = 16,
    eIBShopCmd_PutInBackpack = 19,
    eIBShopCmd_AccountToken = 23,
    eIBShopCmd_CartTempAdd = 27,
    eIBShopCmd_Price3Switch = 29,
    eIBShopCmd_LuckyBarInfo = 30,
    eIBShopCmd_Money = 40,
    eIBShopCmd_NewIB_OpenSession = 101,
    eIBShopCmd_NewIB_SessionData = 102,
    eIBShopCmd_NewIB_IBShopData_Showcase = 103,
    eIBShopCmd_NewIB_IBShopData_ShelfItem = 104,
    eIBShopCmd_NewIB_BuyRightNow = 107,
    eIBShopCmd_NewIB_BuyRightNowResult = 108,
    eIBShopCmd_NewIB_StuffPageReq = 109,
    eIBShopCmd_NewIB_SpecialSalePage = 110,
    eIBShopCmd_NewIB_Bulletin = 114,
    eIBShopCmd_NewIB_ExchangeGemPoint = 115,
    eIBShopCmd_NewIB_WalletReq = 116,
};

// The mall's money kinds (one byte wherever they travel).
enum eIBMoneyKind : uint8_t {
    eIBMoney_Jem = 0,  // BRX money
    eIBMoney_Credit = 1,
    eIBMoney_Silver = 2,
};

// The text of a fixed name field: false when no zero unit ends it inside
// the field (the field is refused), else true and the units before the zero.
template <size_t N>
bool MallFieldText(const char16_t (&units)[N], std::u16string& out) {
    for (size_t i = 0; i < N; ++i)
        if (units[i] == 0) {
            out.assign(units, i);
            return true;
        }
    return false;
}
// Fills a fixed name field (cut to leave room for the zero unit).
template <size_t N>
void SetMallFieldText(char16_t (&units)[N], std::u16string_view text) {
    for (size_t i = 0; i < N; ++i) units[i] = i + 1 < N && i < text.size() ? text[i] : 0;
}

// ---- runs that several records share ---------------------------------------------------
// A record that holds one of these derives from it (the fields keep their
// names) and lists it where the run stands in its bytes; where its bytes
// keep the fields apart, it lists them one by one. A run whose memory is its
// wire form says so with a static_assert.

// The session's key (two u32 words): at 4 in the requests, at 8 and 12 in
// the heads that hand it over (28/2, 28/102).
struct SIBSessionKey {
    uint32_t SessionKey[2] = {};
    void SetSessionKey(const uint32_t (&key)[2]) {
        SessionKey[0] = key[0];
        SessionKey[1] = key[1];
    }
    GAME_RECORD(SIBSessionKey, SessionKey)
};
static_assert(sizeof(SIBSessionKey) == 8, "the key is 8 bytes in memory and on the wire");

// A head's count in a word of its own: 0 n; 1-3 zero.
struct SIBCountWord {
    uint8_t byCount = 0;
    GAME_RECORD(SIBCountWord, byCount, KPad{3})
};

// Where a goods stands in the base mall: 0 money kind (eIBMoneyKind); 1
// category; 2 page; 3 its place on the page.
struct SIBShelfPlace {
    uint8_t byMoneyKind = 0;
    uint8_t byCategory = 0;
    uint8_t byPageNo = 0;
    uint8_t byIndex = 0;
    GAME_RECORD(SIBShelfPlace, byMoneyKind, byCategory, byPageNo, byIndex)
};
static_assert(sizeof(SIBShelfPlace) == 4 && offsetof(SIBShelfPlace, byCategory) == 1 &&
                  offsetof(SIBShelfPlace, byPageNo) == 2 && offsetof(SIBShelfPlace, byIndex) == 3,
              "the shelf place is 4 bytes in memory and on the wire");

// What every goods entry of a page or a shelf, and every goods bought at
// once, carries: the units one purchase bundles, the goods' id, its item and
// its normal price. The records put them in different orders, so each lists
// them itself.
struct SIBGoodsFields {
    uint8_t byBundleCount = 0;
    uint32_t unStuffID = 0;
    uint32_t unItemID = 0;
    uint32_t unPrice = 0;
    bool operator==(const SIBGoodsFields&) const = default;
};

// The three balances an answer brings, in this order: BRX money, credit,
// silver.
struct SIBBalances {
    int32_t nBRXMoney = 0;
    int32_t nCredit = 0;
    int32_t nSilver = 0;
    GAME_RECORD(SIBBalances, nBRXMoney, nCredit, nSilver)
};
static_assert(sizeof(SIBBalances) == 12 && offsetof(SIBBalances, nCredit) == 4 && offsetof(SIBBalances, nSilver) == 8,
              "the balances are 12 bytes in memory and on the wire");

// ---- requests ------------------------------------------------------------------------

// 28/1 head: 0 n, the lucky-bar entries that follow (0-3); 1 item-guide
// function type + 1 (0 when the opening is no guide). 28/101 opens with the
// same four bytes.
struct SIBOpenSessionHead {
    uint8_t byCount = 0;
    uint8_t byGuide = 0;
    GAME_RECORD(SIBOpenSessionHead, byCount, byGuide, KPad{2})
};
GAME_MESSAGE_RECORD(SIBOpenSessionHead);

// One 8-byte entry of 28/1: the bar (1-3) and its 32-bit check value.
struct SIBOpenSessionBar {
    uint8_t byBar = 0;
    uint32_t dwCheckSum = 0;
    GAME_RECORD(SIBOpenSessionBar, byBar, KPad{3}, dwCheckSum)
};
GAME_MESSAGE_RECORD(SIBOpenSessionBar);

// 28/3 (close) and 28/116 (wallet): the key alone.
struct SIBKeyRequest : SIBSessionKey {
    GAME_RECORD(SIBKeyRequest, SessionKey)
};
GAME_MESSAGE_RECORD(SIBKeyRequest);

// 28/5 and 28/109: 0 first selector; 1 second selector; 2 page (from 0); 4 key.
struct SIBStuffPageRequest : SIBSessionKey {
    uint8_t byFirst = 0;
    uint8_t bySecond = 0;
    uint8_t byPage = 0;
    GAME_RECORD(SIBStuffPageRequest, byFirst, bySecond, byPage, KPad{1}, SessionKey)
};
GAME_MESSAGE_RECORD(SIBStuffPageRequest);

// 28/7 head: 0 n cart lines (one per unit bought); 4 key; the lines follow.
struct SIBBuyCartHead : SIBCountWord, SIBSessionKey {
    GAME_RECORD(SIBBuyCartHead, static_cast<SIBCountWord&>(*this), SessionKey)
};
GAME_MESSAGE_RECORD(SIBBuyCartHead);

// One 28-byte line of 28/7: 0 stuff id; 4 zero; 8 the shelf place; 12
// bundle count; 16 unit price (the normal price).
struct SIBBuyCartLine : SIBShelfPlace {
    uint32_t unStuffID = 0;
    uint8_t byBundleCount = 0;
    uint32_t unPrice = 0;
    GAME_RECORD(SIBBuyCartLine, unStuffID, KPad{4}, static_cast<SIBShelfPlace&>(*this), byBundleCount, KPad{3}, unPrice,
        KPad{8})
};
GAME_MESSAGE_RECORD(SIBBuyCartLine);

// 28/11: 0 page; 4 key; 12 sixteen reserved bytes.
struct SIBHistoryRequest : SIBSessionKey {
    uint8_t byPage = 0;
    GAME_RECORD(SIBHistoryRequest, byPage, KPad{3}, SessionKey, KPad{16})
};
GAME_MESSAGE_RECORD(SIBHistoryRequest);

// 28/14: 0 bar (1-3); 4 key; 12 the bar's 64-bit check value, low word first.
struct SIBPlayLuckyBarRequest : SIBSessionKey {
    uint8_t byBar = 0;
    uint64_t qwCheckSum = 0;
    GAME_RECORD(SIBPlayLuckyBarRequest, byBar, KPad{3}, SessionKey, qwCheckSum)
};
GAME_MESSAGE_RECORD(SIBPlayLuckyBarRequest);

// 28/19: 0 holding record id; 4 key; 12 its index; 13 its count; 14 zero;
// 16 item id.
struct SIBPutInBackpackRequest : SIBSessionKey {
    uint32_t unCartTempID = 0;
    uint8_t byIndex = 0;
    uint8_t byCount = 0;
    uint32_t unItemID = 0;
    GAME_RECORD(SIBPutInBackpackRequest, unCartTempID, SessionKey, byIndex, byCount, KPad{2}, unItemID)
};
GAME_MESSAGE_RECORD(SIBPutInBackpackRequest);

// 28/101: the opening's head (n is 3, the check values of bars 1-3 at 20);
// 4 showcase data version; 12 bulletin data version.
struct SIBNewOpenSessionRequest : SIBOpenSessionHead {
    uint64_t qwShowcaseVersion = 0;
    uint64_t qwBulletinVersion = 0;
    uint64_t qwCheckSum[3] = {};
    GAME_RECORD(SIBNewOpenSessionRequest, static_cast<SIBOpenSessionHead&>(*this), qwShowcaseVersion, qwBulletinVersion,
        qwCheckSum)
};
GAME_MESSAGE_RECORD(SIBNewOpenSessionRequest);

// 28/107 head: 0 n; 1 gift; 4 key; 12 showcase data version; the n
// identical 20-byte entries follow.
struct SIBBuyRightNowHead : SIBSessionKey {
    uint8_t byCount = 0;
    uint8_t byGift = 0;
    uint64_t qwShowcaseVersion = 0;
    GAME_RECORD(SIBBuyRightNowHead, byCount, byGift, KPad{2}, SessionKey, qwShowcaseVersion)
};
GAME_MESSAGE_RECORD(SIBBuyRightNowHead);

// One 20-byte entry of 28/107: 0 money kind; 1 bundle count; 2 shelf id; 4
// stuff id; 8 item id; 12 price.
struct SIBBuyRightNowEntry : SIBGoodsFields {
    uint8_t byMoneyKind = 0;
    uint16_t wShelfID = 0;
    GAME_RECORD(SIBBuyRightNowEntry, byMoneyKind, byBundleCount, wShelfID, unStuffID, unItemID, unPrice, KPad{4})
};
GAME_MESSAGE_RECORD(SIBBuyRightNowEntry);

// 28/115: 0 amount; 4 key.
struct SIBExchangeGemPointRequest : SIBSessionKey {
    uint16_t wAmount = 0;
    GAME_RECORD(SIBExchangeGemPointRequest, wAmount, KPad{2}, SessionKey)
};
GAME_MESSAGE_RECORD(SIBExchangeGemPointRequest);

// ---- answers -------------------------------------------------------------------------

// The 28-byte base goods entry of 28/2 and 28/6: 0 stuff id; 4 the shelf
// place; 8 bundle count; 9 most units one purchase takes; 12 item id; 16
// price; 20 sale price; 24 third price.
struct SIBGoodsEntry : SIBShelfPlace, SIBGoodsFields {
    static constexpr int32_t kBytes = 28;
    uint8_t byMaxBuyCount = 0;
    uint32_t unSalePrice = 0;
    uint32_t unPrice3 = 0;
    GAME_RECORD(SIBGoodsEntry, unStuffID, static_cast<SIBShelfPlace&>(*this), byBundleCount, byMaxBuyCount, KPad{2},
        unItemID, unPrice, unSalePrice, unPrice3)
};
GAME_MESSAGE_RECORD(SIBGoodsEntry);

// 28/2 head (36 bytes): 0 purchases allowed (1); 1 money kind and 2
// category of the page; 3 n; 4 page count; 5 must-buy money kind; 6 third
// prices on; 7 must-buy bundle count; 8 key; 16 BRX money; 20 credit; 24
// silver; 28 must-buy item; 32 must-buy price.
struct SIBFirstPageHead : SIBSessionKey, SIBBalances {
    uint8_t byAllowed = 0;
    uint8_t byMoneyKind = 0;
    uint8_t byCategory = 0;
    uint8_t byCount = 0;
    uint8_t byPageCount = 0;
    uint8_t byMustBuyMoneyKind = 0;
    uint8_t byPrice3Active = 0;
    uint8_t byMustBuyBundleCount = 0;
    uint32_t unMustBuyItemID = 0;
    uint32_t unMustBuyPrice = 0;
    GAME_RECORD(SIBFirstPageHead, byAllowed, byMoneyKind, byCategory, byCount, byPageCount, byMustBuyMoneyKind,
        byPrice3Active, byMustBuyBundleCount, SessionKey, static_cast<SIBBalances&>(*this), unMustBuyItemID,
        unMustBuyPrice)
};
GAME_MESSAGE_RECORD(SIBFirstPageHead);

// The first two bytes of a goods page's head (28/6, 28/110): 0 n, the
// entries that follow; 1 page count.
struct SIBPageCounts {
    uint8_t byCount = 0;
    uint8_t byPageCount = 0;
    GAME_RECORD(SIBPageCounts, byCount, byPageCount)
};

// 28/6 head: the counts, then two bytes.
struct SIBStuffPageHead : SIBPageCounts {
    GAME_RECORD(SIBStuffPageHead, static_cast<SIBPageCounts&>(*this), KPad{2})
};
GAME_MESSAGE_RECORD(SIBStuffPageHead);

// The 16-byte holding-area record of bought goods waiting for the backpack,
// in memory as on the wire: 0 count; 4 the server's record id; 8 item id.
struct SIBCartTempData {
    uint8_t byCount = 0;
    uint8_t abyReserved[3] = {};
    uint32_t unCartTempID = 0;
    uint32_t unItemID = 0;
    uint32_t dwReserved = 0;
    GAME_RECORD(SIBCartTempData, byCount, KPad{3}, unCartTempID, unItemID, KPad{4})
};
static_assert(sizeof(SIBCartTempData) == 16, "the holding-area record is 16 bytes in memory and on the wire");
GAME_MESSAGE_RECORD(SIBCartTempData);

// 28/8 head (20 bytes): 1 n; 3 show message 18006 at the end; 4 BRX
// money; 8 credit; 12 silver; the n holding records follow.
struct SIBBuyResultHead {
    uint8_t byCount = 0;
    uint8_t byShowMessage = 0;
    int32_t nBRXMoney = 0;
    int32_t nCredit = 0;
    int32_t nSilver = 0;
    GAME_RECORD(SIBBuyResultHead, KPad{1}, byCount, KPad{1}, byShowMessage, nBRXMoney, nCredit, nSilver, KPad{4})
};
GAME_MESSAGE_RECORD(SIBBuyResultHead);

// 28/10 (20 bytes): 0 last record of the list (1); 1 open the holding page
// with its new-data mark (last record only); 4 the record.
struct SIBCartTempListRecord {
    uint8_t byLast = 0;
    uint8_t byOpenMark = 0;
    SIBCartTempData record;
    GAME_RECORD(SIBCartTempListRecord, byLast, byOpenMark, KPad{2}, record)
};
GAME_MESSAGE_RECORD(SIBCartTempListRecord);

// 28/12 head: 0 a further page exists; 1 n; the 52-byte entries follow.
struct SIBHistoryHead {
    uint8_t byMore = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SIBHistoryHead, byMore, byCount, KPad{2})
};
GAME_MESSAGE_RECORD(SIBHistoryHead);

// One 52-byte entry of 28/12: the date, the money kind, the item and the
// price text (at most 17 characters in 18 units).
struct SIBHistoryEntry {
    static constexpr int32_t kBytes = 52;
    uint16_t wYear = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
    uint8_t byMoneyKind = 0;
    uint32_t unItemID = 0;
    int32_t nAmount = 0;
    char16_t szPrice[18] = {};
    GAME_RECORD(SIBHistoryEntry, wYear, byMonth, byDay, byMoneyKind, KPad{3}, unItemID, nAmount, szPrice)
};
GAME_MESSAGE_RECORD(SIBHistoryEntry);

// 28/15 (24 bytes): 1 bar (1-3); 4 BRX money; 8 the prize.
struct SIBLuckyBarResult {
    uint8_t byBar = 0;
    int32_t nBRXMoney = 0;
    SIBCartTempData prize;
    GAME_RECORD(SIBLuckyBarResult, KPad{1}, byBar, KPad{2}, nBRXMoney, prize)
};
GAME_MESSAGE_RECORD(SIBLuckyBarResult);

// 28/16: 0 the result; result 15 carries a number at 4.
struct SIBResultRecord {
    uint8_t byResult = 0;
    GAME_RECORD(SIBResultRecord, byResult)
};
GAME_MESSAGE_RECORD(SIBResultRecord);

struct SIBResultNumberRecord {
    uint8_t byResult = 0;
    uint32_t dwNumber = 0;
    GAME_RECORD(SIBResultNumberRecord, byResult, KPad{3}, dwNumber)
};
GAME_MESSAGE_RECORD(SIBResultNumberRecord);

// 28/23 (20 bytes): 0 the actor's object id; 8 the 12-byte account token
// (a secret: kept for the next world selection, never logged or shown).
struct SIBAccountTokenRecord {
    uint64_t qwObjectID = 0;
    uint8_t abyToken[12] = {};
    GAME_RECORD(SIBAccountTokenRecord, qwObjectID, abyToken)
};
GAME_MESSAGE_RECORD(SIBAccountTokenRecord);

// 28/29: not 0 turns the third prices on.
struct SIBByteRecord {
    uint8_t byValue = 0;
    GAME_RECORD(SIBByteRecord, byValue)
};
GAME_MESSAGE_RECORD(SIBByteRecord);

// 28/40 (8 bytes): 0 balance kind (0 credit, 1 BRX money, 2 wallet
// points); 1 the wallet's text choice; 4 amount.
struct SIBMoneyRecord {
    uint8_t byKind = 0;
    uint8_t byText = 0;
    int32_t nAmount = 0;
    GAME_RECORD(SIBMoneyRecord, byKind, byText, KPad{2}, nAmount)
};
GAME_MESSAGE_RECORD(SIBMoneyRecord);

// The first two bytes of both forms of the 28/30 head: 0 bar; 1 n, the
// packed words that follow the head.
struct SIBLuckyBarCounts {
    uint8_t byBar = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SIBLuckyBarCounts, byBar, byCount)
};

// 28/30 head, base mall (8 bytes): the counts; 4 the bar's 32-bit check
// value.
struct SIBLuckyBarInfoHead : SIBLuckyBarCounts {
    uint32_t dwCheckSum = 0;
    GAME_RECORD(SIBLuckyBarInfoHead, static_cast<SIBLuckyBarCounts&>(*this), KPad{2}, dwCheckSum)
};
GAME_MESSAGE_RECORD(SIBLuckyBarInfoHead);

// 28/30 head, region mall (62 bytes): the counts; 2 cost of one play; 4 the
// 64-bit check value; 12 bar name (at most 24 characters in 25 units).
struct SIBNewLuckyBarInfoHead : SIBLuckyBarCounts {
    uint16_t wCost = 0;
    uint64_t qwCheckSum = 0;
    char16_t szName[25] = {};
    GAME_RECORD(SIBNewLuckyBarInfoHead, static_cast<SIBLuckyBarCounts&>(*this), wCost, qwCheckSum, szName)
};
GAME_MESSAGE_RECORD(SIBNewLuckyBarInfoHead);

// 28/102 (36 bytes): 0 purchases allowed (1); 6 the wallet's text choice;
// 7 show the default page at once; 8 offered bars; 9 balance refresh only;
// 12 key; 20 BRX money; 24 credit; 28 silver; 32 wallet points.
struct SIBNewSessionData : SIBSessionKey, SIBBalances {
    uint8_t byAllowed = 0;
    uint8_t byWalletText = 0;
    uint8_t byShowDefault = 0;
    uint8_t byOfferedBars = 0;
    uint8_t byBalanceOnly = 0;
    int32_t nWallet = 0;
    GAME_RECORD(SIBNewSessionData, byAllowed, KPad{5}, byWalletText, byShowDefault, byOfferedBars, byBalanceOnly,
        KPad{2}, SessionKey, static_cast<SIBBalances&>(*this), nWallet)
};
GAME_MESSAGE_RECORD(SIBNewSessionData);

// 28/103 head (12 bytes): 0 n; the 36-byte showcases follow.
struct SIBShowcaseHead : SIBCountWord {
    GAME_RECORD(SIBShowcaseHead, static_cast<SIBCountWord&>(*this), KPad{8})
};
GAME_MESSAGE_RECORD(SIBShowcaseHead);

// One 36-byte showcase: its type (0-2) and name (16 characters in 17 units).
struct SIBShowcaseEntry {
    static constexpr int32_t kBytes = 36;
    uint16_t wShowcaseTypeID = 0;
    char16_t szName[17] = {};
    GAME_RECORD(SIBShowcaseEntry, wShowcaseTypeID, szName)
};
GAME_MESSAGE_RECORD(SIBShowcaseEntry);

// 28/104 head (52 bytes): 0 showcase type; 2 shelf id; 6 shelf name; 40 n;
// 41 last shelf of the catalogue (1); 42 sort index (from 1); 44 the
// showcase data version (last shelf only).
struct SIBShelfHead {
    uint16_t wShowcaseTypeID = 0;
    uint16_t wShelfID = 0;
    char16_t szName[17] = {};
    uint8_t byCount = 0;
    uint8_t byLast = 0;
    uint16_t wShelfSortIndex = 0;
    uint64_t qwShowcaseVersion = 0;
    GAME_RECORD(SIBShelfHead, wShowcaseTypeID, wShelfID, KPad{2}, szName, byCount, byLast, wShelfSortIndex,
        qwShowcaseVersion)
};
GAME_MESSAGE_RECORD(SIBShelfHead);

// One 24-byte goods entry of a shelf: 0 must-buy goods (1); 1 bundle count;
// 4 popularity; 6 days on sale; 8 item id; 12 stuff id; 16 price; 20 sale
// price.
struct SIBShowCaseItemData : SIBGoodsFields {
    static constexpr int32_t kBytes = 24;
    uint8_t bMustBuy = 0;
    uint16_t wPopularity = 0;
    uint16_t wOnSaleDays = 0;
    uint32_t unSalePrice = 0;
    GAME_RECORD(SIBShowCaseItemData, bMustBuy, byBundleCount, KPad{2}, wPopularity, wOnSaleDays, unItemID, unStuffID,
        unPrice, unSalePrice)
};
GAME_MESSAGE_RECORD(SIBShowCaseItemData);

// 28/108 (36 bytes): 1 handed to the gift-mail window; 4 bought as a gift;
// 8 BRX money; 12 credit; 16 silver; 24 the gift's item count; 32 its item.
struct SIBBuyRightNowResult : SIBBalances {
    uint8_t byMailArg = 0;
    uint8_t byGift = 0;
    uint8_t byGiftCount = 0;
    uint32_t unGiftItemID = 0;
    GAME_RECORD(SIBBuyRightNowResult, KPad{1}, byMailArg, KPad{2}, byGift, KPad{3}, static_cast<SIBBalances&>(*this),
        KPad{4}, byGiftCount, KPad{7}, unGiftItemID)
};
GAME_MESSAGE_RECORD(SIBBuyRightNowResult);

// 28/110 head (16 bytes): the counts; 2 sale state (0-2); 4, 8, 12 the
// sale values (countdown, start date, start time).
struct SIBSpecialSaleHead : SIBPageCounts {
    uint8_t byState = 0;
    uint32_t dwValue[3] = {};
    GAME_RECORD(SIBSpecialSaleHead, static_cast<SIBPageCounts&>(*this), byState, KPad{1}, dwValue)
};
GAME_MESSAGE_RECORD(SIBSpecialSaleHead);

// One 24-byte entry of 28/110: 0 money kind; 1 category; 2 page; 3 bundle
// count; 4 item id; 8 stuff id; 12 price; 16 sale price; 20 most units one
// purchase takes.
struct SIBSpecialSaleEntry : SIBGoodsFields {
    static constexpr int32_t kBytes = 24;
    uint8_t byMoneyKind = 0;
    uint8_t byCategory = 0;
    uint8_t byPageNo = 0;
    uint32_t unSalePrice = 0;
    uint8_t byMaxBuyCount = 0;
    GAME_RECORD(SIBSpecialSaleEntry, byMoneyKind, byCategory, byPageNo, byBundleCount, unItemID, unStuffID, unPrice,
        unSalePrice, byMaxBuyCount, KPad{3})
};
GAME_MESSAGE_RECORD(SIBSpecialSaleEntry);

// 28/114 head (14 bytes): 0 n; 4 the bulletin data version; the 204-byte
// lines follow.
struct SIBBulletinHead : SIBCountWord {
    uint64_t qwVersion = 0;
    GAME_RECORD(SIBBulletinHead, static_cast<SIBCountWord&>(*this), qwVersion, KPad{2})
};
GAME_MESSAGE_RECORD(SIBBulletinHead);

// One 204-byte bulletin line (102 units).
struct SIBBulletinLine {
    static constexpr int32_t kBytes = 204;
    char16_t szText[102] = {};
    GAME_RECORD(SIBBulletinLine, szText)
};
GAME_MESSAGE_RECORD(SIBBulletinLine);
