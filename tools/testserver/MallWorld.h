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
// Every type-28 message is kept whole and in order. The other answers of
// type 28 (the cart, the holding area, the history, the lucky bar, each
// result of 28/16, the balance) are made by the builders below; a test
// scripts them with Script, and they go out with the next answer.
//
// Written from the protocol, sharing the client's records (header-only).
#include <cstdint>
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
    // What the holding area keeps, in order.
    const std::vector<SIBCartTempData>& Held() const { return m_vecHeld; }

private:
    void Flush(std::vector<std::vector<uint8_t>>& replies);
    RequestLog m_requests;
    std::vector<std::vector<uint8_t>> m_vecScripted;
    bool m_bOpen = false;
    std::vector<SIBCartTempData> m_vecHeld;
    uint32_t m_nNextCartTempId = 501;
};

}  // namespace testserver
