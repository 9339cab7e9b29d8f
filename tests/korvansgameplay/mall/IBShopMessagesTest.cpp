/*
 * Pins the byte layout of the mall's message records for writing and reading alike. Each block of
 * the test fills one record with marker values and passes it with a hand-written byte list to a
 * helper, which serializes the record and, separately, parses the list. The outcomes gather in one
 * vector that a closing loop checks, so a mismatch in one record does not keep the later ones from
 * being reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mall/IBShopMessages.h"

namespace {

// A record set field by field, the bytes it must write, and whether those
// bytes read back as the same record.
struct SWireCase {
    std::string name;
    std::vector<uint8_t> written;
    // Serves both as the expected output and as the input of the read, so a mistake that Write and
    // Read share cannot cancel itself out.
    std::vector<uint8_t> bytes;
    bool readsBack = false;
};

template <class R>
SWireCase Wire(const char* name, const R& record, std::vector<uint8_t> bytes) {
    // The parameter is moved from here, so the reader below has to take c.bytes.
    SWireCase c{name, {}, std::move(bytes)};
    CMessageWriter w;
    record.Write(w);
    c.written.assign(w.Data(), w.Data() + w.Length());
    CMessageReader in(c.bytes.data(), c.bytes.size());
    R read{};
    // Equality alone would miss zero bytes left unread at the end of the list; Remaining() catches
    // them.
    c.readsBack = read.Read(in) && read == record && in.Remaining() == 0;
    return c;
}

const uint32_t kKey[2] = {0x44, 0x55};

// The key and the balances of the heads that hand them over.
template <class R>
void SetKeyAndBalances(R& r) {
    r.SetSessionKey(kKey);
    // The cast to a reference assigns just the balances inside r; a cast to a value would fill a
    // temporary and leave r unchanged.
    static_cast<SIBBalances&>(r) = SIBBalances{0x66, 0x77, 0x88};
}

// The runs the records share (the key, the count word, the shelf place, the
// goods fields, the balances) stand where each record puts them.
TEST(IBShopMessagesTest, SharedRunsStandWhereEachRecordPutsThem) {
    std::vector<SWireCase> cases;
    {
        SIBBuyCartHead r;
        r.byCount = 7;
        r.SetSessionKey(kKey);
        cases.push_back(Wire("28/7 head", r, {7, 0, 0, 0, 0x44, 0, 0, 0, 0x55, 0, 0, 0}));
    }
    {
        SIBBuyCartLine r;
        r.unStuffID = 0x101;
        static_cast<SIBShelfPlace&>(r) = SIBShelfPlace{2, 3, 4, 5};
        r.byBundleCount = 6;
        r.unPrice = 0x707;
        // The shelf place starts at offset 8, the bundle count at 12 and the price at 16; zeros
        // fill the line up to 28 bytes.
        cases.push_back(Wire("28/7 line", r, {1, 1, 0, 0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 0, 0, 0,
                                              7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    {
        SIBExchangeGemPointRequest r;
        // Two different bytes show the order: 0x1234 goes out as 0x34, 0x12, while 0x101 would
        // look the same either way round.
        r.wAmount = 0x1234;
        r.SetSessionKey(kKey);
        cases.push_back(Wire("28/115", r, {0x34, 0x12, 0, 0, 0x44, 0, 0, 0, 0x55, 0, 0, 0}));
    }
    {
        SIBNewOpenSessionRequest r;
        r.byCount = 3;
        r.byGuide = 2;
        r.qwShowcaseVersion = 0x66;
        r.qwBulletinVersion = 0x77;
        r.qwCheckSum[0] = 0x81;
        r.qwCheckSum[1] = 0x82;
        r.qwCheckSum[2] = 0x83;
        std::vector<uint8_t> bytes = {3, 2, 0, 0};
        // Each value takes eight bytes, low byte first, so the record has 4 + 5 * 8 = 44.
        for (uint8_t v : {0x66, 0x77, 0x81, 0x82, 0x83}) bytes.insert(bytes.end(), {v, 0, 0, 0, 0, 0, 0, 0});
        cases.push_back(Wire("28/101", r, bytes));
    }
    {
        SIBBuyRightNowEntry r;
        static_cast<SIBGoodsFields&>(r) = SIBGoodsFields{2, 0x404, 0x505, 0x606};
        r.byMoneyKind = 1;
        r.wShelfID = 0x303;
        cases.push_back(Wire("28/107 entry", r, {1, 2, 3, 3, 4, 4, 0, 0, 5, 5, 0, 0, 6, 6, 0, 0, 0, 0, 0, 0}));
    }
    {
        SIBGoodsEntry r;
        static_cast<SIBShelfPlace&>(r) = SIBShelfPlace{2, 3, 4, 5};
        // These four fields do not stay together here: 0x101 opens the record, 6 lands at offset
        // 8, and 0x808 and 0x909 follow from 12.
        static_cast<SIBGoodsFields&>(r) = SIBGoodsFields{6, 0x101, 0x808, 0x909};
        r.byMaxBuyCount = 7;
        r.unSalePrice = 0xA0A;
        r.unPrice3 = 0xB0B;
        cases.push_back(Wire("28/2 goods", r, {1, 1, 0, 0, 2, 3, 4, 5, 6, 7, 0, 0, 8, 8, 0, 0,
                                               9, 9, 0, 0, 0xA, 0xA, 0, 0, 0xB, 0xB, 0, 0}));
    }
    {
        SIBFirstPageHead r;
        r.byAllowed = 1;
        r.byMoneyKind = 2;
        r.byCategory = 3;
        r.byCount = 4;
        r.byPageCount = 5;
        r.byMustBuyMoneyKind = 6;
        r.byPrice3Active = 7;
        r.byMustBuyBundleCount = 8;
        SetKeyAndBalances(r);
        r.unMustBuyItemID = 0x99;
        r.unMustBuyPrice = 0xAA;
        cases.push_back(Wire("28/2 head", r, {1, 2, 3, 4, 5, 6, 7, 8, 0x44, 0, 0, 0, 0x55, 0, 0, 0, 0x66, 0, 0, 0,
                                              0x77, 0, 0, 0, 0x88, 0, 0, 0, 0x99, 0, 0, 0, 0xAA, 0, 0, 0}));
    }
    {
        SIBNewSessionData r;
        r.byAllowed = 1;
        r.byWalletText = 2;
        r.byShowDefault = 3;
        r.byOfferedBars = 4;
        r.byBalanceOnly = 5;
        SetKeyAndBalances(r);
        r.nWallet = 0x99;
        cases.push_back(Wire("28/102", r, {1, 0, 0, 0, 0, 0, 2, 3, 4, 5, 0, 0, 0x44, 0, 0, 0, 0x55, 0, 0, 0,
                                           0x66, 0, 0, 0, 0x77, 0, 0, 0, 0x88, 0, 0, 0, 0x99, 0, 0, 0}));
    }
    cases.push_back(Wire("28/103 head", SIBShowcaseHead{6}, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    {
        SIBShowCaseItemData r;
        // 0x505 is written before 0x606 although it comes later in the initializer; the 28/107
        // entry keeps the initializer's order.
        static_cast<SIBGoodsFields&>(r) = SIBGoodsFields{2, 0x606, 0x505, 0x707};
        r.bMustBuy = 1;
        r.wPopularity = 0x303;
        r.wOnSaleDays = 0x404;
        r.unSalePrice = 0x808;
        cases.push_back(Wire("28/104 goods", r, {1, 2, 0, 0, 3, 3, 4, 4, 5, 5, 0, 0, 6, 6, 0, 0, 7, 7, 0, 0, 8, 8, 0, 0}));
    }
    {
        SIBBuyRightNowResult r;
        r.byMailArg = 1;
        r.byGift = 2;
        r.nBRXMoney = 0x33;
        r.nCredit = 0x44;
        r.nSilver = 0x55;
        r.byGiftCount = 6;
        r.unGiftItemID = 0x77;
        // The zeros at offsets 0, 20 to 23 and 28 to 31 match no field set above.
        cases.push_back(Wire("28/108", r, {0, 1, 0, 0, 2, 0, 0, 0, 0x33, 0, 0, 0, 0x44, 0, 0, 0, 0x55, 0, 0, 0,
                                           0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0x77, 0, 0, 0}));
    }
    {
        SIBSpecialSaleEntry r;
        static_cast<SIBGoodsFields&>(r) = SIBGoodsFields{4, 0x606, 0x505, 0x707};
        r.byMoneyKind = 1;
        r.byCategory = 2;
        r.byPageNo = 3;
        r.unSalePrice = 0x808;
        r.byMaxBuyCount = 9;
        cases.push_back(Wire("28/110 goods", r, {1, 2, 3, 4, 5, 5, 0, 0, 6, 6, 0, 0, 7, 7, 0, 0, 8, 8, 0, 0, 9, 0, 0, 0}));
    }
    // The head is 14 bytes long, not rounded up to a multiple of four.
    cases.push_back(Wire("28/114 head", SIBBulletinHead{1, 0x77}, {1, 0, 0, 0, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (const SWireCase& c : cases) {
        EXPECT_EQ(c.written, c.bytes) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
