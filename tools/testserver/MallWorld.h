#pragma once
// The test server's item mall (main type 28, the base edition):
//
//   28/1 (the opening, 32 bytes with   -> 28/2: the session key, the three
//        three lucky bars)                 balances, the must-buy goods and
//                                          the first page (BRX-money goods,
//                                          category 1)
//   28/5 (a goods page of a money      -> 28/6: that page's goods (the
//        kind and category)                credit page for credit goods)
//   28/3 (the close, 12 bytes)         -> 28/4
//   28/7 (the cart)                    -> 28/8: the balances and one held
//                                          record per entry
//   28/19 (a held record into the      -> 50/3 naming the record, when its
//        backpack)                         index and number match
//   28/11 (a history page)             -> 28/12: page 0 14 entries and more,
//                                          page 1 the last 7
//   28/14 (a lucky-bar play)           -> 28/15: the prize, one Travel Bread
//
// The region mall (ENABLENEWIBSHOPUI on):
//
//   28/101 (the opening, 48 bytes)     -> 28/102 the session data (its
//                                          default page waits for the last
//                                          shelf), 28/103 one showcase,
//                                          28/104 its two shelves (the last
//                                          marked), 28/114 one bulletin line
//   28/107 (buy right now, 24 bytes    -> 28/108: the balances less the
//        and 20 a unit)                    price of the units (the gift
//                                          flag and the item echoed)
//   28/109 (a page of the special      -> 28/110: two goods, state 1, an
//        sale, shelf 200)                  hour to go
//   28/115 (a gem-point exchange)      -> 28/40 kind 2: the wallet less the
//                                          points
//   28/116 (the wallet)                -> 28/40 kind 2: the wallet
//
// Every type-28 message is kept whole and in order. The other answers of
// type 28 (the cart, the holding area, the history, the lucky bar, each
// result of 28/16, the balance) are made by the builders below; a test
// scripts them with Script, and they go out with the next answer.
//
// Written from the protocol, sharing the client's records (header-only).
#include <cstdint>
#include <string>
#include <vector>

#include "RequestLog.h"
#include "TestServer.h"
#include "WorldMessages.h"
#include "mall/IBShopMessages.h"

namespace testserver {

class MallWorld {
public:
    static constexpr uint32_t kKeyLow = 0x11223344;
    static constexpr uint32_t kKeyHigh = 0x55667788;
    static constexpr int32_t kBRXMoney = 1200;
    static constexpr int32_t kCredit = 350;
    static constexpr int32_t kSilver = 75;
    // A session's key and its balances as it opens.
    static constexpr uint32_t kKey[2] = {kKeyLow, kKeyHigh};
    static constexpr SIBBalances kBalances{kBRXMoney, kCredit, kSilver};
    static constexpr uint32_t kMustBuyItem = 1105;  // the Wanderer's Cape
    static constexpr uint32_t kMustBuyPrice = 300;
    static constexpr uint32_t kLuckyPrizeItem = 3203;  // the Travel Bread

    // Answers and keeps a mall message; false for any other message.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // Sent with the next answer of the mall.
    void Script(std::vector<uint8_t> message) { m_vecScripted.push_back(std::move(message)); }
    const RequestLog& Requests() const { return m_requests; }
    bool SessionOpen() const { return m_bOpen; }

    // The goods of a page (money kind, category) as the world sells them.
    static std::vector<SIBGoodsEntry> Goods(uint8_t moneyKind, uint8_t category);
    static std::vector<uint8_t> FirstPage();
    static std::vector<uint8_t> StuffPage(uint8_t moneyKind, uint8_t category);
    static std::vector<uint8_t> SessionClosed();
    static std::vector<uint8_t> BuyResult(const std::vector<SIBCartTempData>& records, bool message);
    static std::vector<uint8_t> CartTempList(const SIBCartTempData& record, bool last, bool openMark);
    static std::vector<uint8_t> History(const std::vector<SIBHistoryEntry>& entries, bool more);
    static std::vector<uint8_t> LuckyBarResult(uint8_t bar, int32_t brxMoney, const SIBCartTempData& prize);
    static std::vector<uint8_t> Result(uint8_t result, uint32_t number = 0);
    static std::vector<uint8_t> CartTempAdd(const SIBCartTempData& record);
    static std::vector<uint8_t> Price3Switch(bool on);
    static std::vector<uint8_t> LuckyBarInfo(uint8_t bar, uint32_t checkSum, const std::vector<uint32_t>& words);
    static std::vector<uint8_t> Money(uint8_t kind, int32_t amount);
    static std::vector<SIBHistoryEntry> HistoryPage(uint8_t page);
    static std::vector<uint8_t> CartTempRemoved(uint8_t index, uint32_t cartTempId, uint32_t itemId);
    // The region mall's answers.
    static constexpr int32_t kWallet = 900;
    struct SShelfGoods {
        uint32_t item;
        uint32_t price;
        uint16_t days;
        bool mustBuy;
        uint16_t popularity;
    };
    // The goods of a shelf (sort index 1 or 2) of the one showcase.
    static std::vector<SShelfGoods> ShelfGoods(uint16_t sortIndex);
    static std::vector<uint8_t> NewSessionData();
    static std::vector<uint8_t> Showcases();
    static std::vector<uint8_t> Shelf(uint16_t sortIndex, bool last);
    static std::vector<uint8_t> Bulletin(const std::u16string& line);
    static std::vector<uint8_t> SpecialSale(uint8_t state, uint32_t seconds);
    static std::vector<uint8_t> BuyRightNowResult(int32_t brxMoney, int32_t credit, bool gift, uint32_t item,
                                                  uint8_t count);
    // 59/27: a gift pack (key, the content's item and count, slot).
    static std::vector<uint8_t> GiftPack(uint64_t objectId, uint32_t item, uint8_t count);
    int32_t BRXMoney() const { return m_nBRXMoney; }
    int32_t Credit() const { return m_nCredit; }
    int32_t Wallet() const { return m_nWallet; }

    // What the holding area keeps, in order.
    const std::vector<SIBCartTempData>& Held() const { return m_vecHeld; }

private:
    void Flush(std::vector<std::vector<uint8_t>>& replies);
    RequestLog m_requests;
    std::vector<std::vector<uint8_t>> m_vecScripted;
    bool m_bOpen = false;
    std::vector<SIBCartTempData> m_vecHeld;
    uint32_t m_nNextCartTempId = 501;
    bool ReactRegion(uint8_t sub, CMessageReader& reader, std::vector<std::vector<uint8_t>>& replies);
    int32_t m_nBRXMoney = kBRXMoney;
    int32_t m_nCredit = kCredit;
    int32_t m_nWallet = kWallet;
};

}  // namespace testserver
