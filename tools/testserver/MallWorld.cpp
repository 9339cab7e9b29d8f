/*
 * Plays the server side of the item mall for tests, answering from fixed goods, prices and
 * balances. React logs a type-28 message, reads its payload into a request record, changes a
 * little session state and appends the answers to replies. Commands outside its own switch go on
 * to ReactRegion, which serves the region mall. The two share m_bOpen, so either opening unlocks
 * the requests of both, and a request that needs a session gets no answer before that. The static
 * builders only turn arguments and constants into messages, so a test can call them without a
 * MallWorld object or queue their output with Script.
 */
#include "MallWorld.h"

namespace testserver {

namespace {

constexpr uint8_t kMall = 28;

// Copies the bytes out, so the payload no longer depends on the writer. Answers with a head
// followed by a varying number of entries go through here; single fixed records use RecordMessage
// instead.
std::vector<uint8_t> Written(const CMessageWriter& w) { return std::vector<uint8_t>(w.Data(), w.Data() + w.Length()); }

// The goods record is filled through its two base parts, and both braces are positional: a changed
// field order in SIBShelfPlace or SIBGoodsFields would silently put values in the wrong place. A
// sale of 0 stands for goods without a sale price.
SIBGoodsEntry Entry(uint32_t stuff, uint8_t kind, uint8_t category, uint8_t index, uint32_t item, uint32_t price,
                    uint32_t sale = 0, uint8_t bundle = 1) {
    SIBGoodsEntry e;
    static_cast<SIBShelfPlace&>(e) = SIBShelfPlace{kind, category, 0, index};
    static_cast<SIBGoodsFields&>(e) = SIBGoodsFields{bundle, stuff, item, price};
    e.byMaxBuyCount = 10;
    e.unSalePrice = sale;
    return e;
}

}  // namespace

// The category is only echoed into the entries; the money kind alone picks the goods. A kind other
// than credit or silver falls through to the BRX list, whose entries say kind 0 whatever was
// asked.
std::vector<SIBGoodsEntry> MallWorld::Goods(uint8_t moneyKind, uint8_t category) {
    // Credit stuff 202 lists at 25 with a sale price of 20, while 201 costs a plain 40 and keeps
    // the default sale of 0.
    if (moneyKind == eIBMoney_Credit)
        return {Entry(201, 1, category, 0, 3104, 40), Entry(202, 1, category, 1, 3105, 25, 20)};
    if (moneyKind == eIBMoney_Silver) return {Entry(301, 2, category, 0, 2001, 5, 0, 5)};
    // BRX money: a draught in fives, the travel bread at a sale price and
    // the night charm, which only one race may use.
    return {Entry(101, 0, category, 0, 2001, 30, 0, 5), Entry(102, 0, category, 1, 3203, 20, 15),
            Entry(103, 0, category, 2, 2703, 90)};
}

// The opening answer carries the key, the balances and the goods of category 1 in one message. The
// head goes first because its byCount tells how many entries follow, here 3.
std::vector<uint8_t> MallWorld::FirstPage() {
    SIBFirstPageHead head;
    const std::vector<SIBGoodsEntry> goods = Goods(eIBMoney_Jem, 1);
    head.byAllowed = 1;
    head.byMoneyKind = eIBMoney_Jem;
    head.byCategory = 1;
    head.byCount = uint8_t(goods.size());
    head.byPageCount = 1;
    head.byMustBuyMoneyKind = eIBMoney_Jem;
    head.byMustBuyBundleCount = 1;
    head.SetSessionKey(kKey);
    static_cast<SIBBalances&>(head) = kBalances;
    head.unMustBuyItemID = kMustBuyItem;
    head.unMustBuyPrice = kMustBuyPrice;
    CMessageWriter w;
    head.Write(w);
    for (const SIBGoodsEntry& e : goods) e.Write(w);
    return WorldMessage(kMall, eIBShopCmd_FirstPage, Written(w));
}

// Uses the same Goods call as the cart lookup in React, so a stuff id shown on a page resolves to
// the same item when it is bought with that kind and category.
std::vector<uint8_t> MallWorld::StuffPage(uint8_t moneyKind, uint8_t category) {
    const std::vector<SIBGoodsEntry> goods = Goods(moneyKind, category);
    CMessageWriter w;
    SIBStuffPageHead{uint8_t(goods.size()), 1}.Write(w);
    for (const SIBGoodsEntry& e : goods) e.Write(w);
    return WorldMessage(kMall, eIBShopCmd_StuffPage, Written(w));
}

std::vector<uint8_t> MallWorld::SessionClosed() { return WorldMessage(kMall, eIBShopCmd_SessionClosed, {}); }

// The balances are the opening constants, so a cart purchase does not lower the reported money.
// Only the region mall's purchases and exchanges change running amounts. The count is one byte, so
// records must not exceed 255.
std::vector<uint8_t> MallWorld::BuyResult(const std::vector<SIBCartTempData>& records, bool message) {
    SIBBuyResultHead head;
    head.byCount = uint8_t(records.size());
    head.byShowMessage = message ? 1 : 0;
    head.nBRXMoney = kBRXMoney;
    head.nCredit = kCredit;
    head.nSilver = kSilver;
    CMessageWriter w;
    head.Write(w);
    for (const SIBCartTempData& r : records) r.Write(w);
    return WorldMessage(kMall, eIBShopCmd_BuyResult, Written(w));
}

// One message carries one record, so a list takes a call per record, with last set on the final
// one.
std::vector<uint8_t> MallWorld::CartTempList(const SIBCartTempData& record, bool last, bool openMark) {
    return RecordMessage(kMall, eIBShopCmd_CartTempList,
                         SIBCartTempListRecord{uint8_t(last ? 1 : 0), uint8_t(openMark ? 1 : 0), record});
}

std::vector<uint8_t> MallWorld::History(const std::vector<SIBHistoryEntry>& entries, bool more) {
    CMessageWriter w;
    SIBHistoryHead{uint8_t(more ? 1 : 0), uint8_t(entries.size())}.Write(w);
    for (const SIBHistoryEntry& e : entries) e.Write(w);
    return WorldMessage(kMall, eIBShopCmd_History, Written(w));
}

std::vector<uint8_t> MallWorld::LuckyBarResult(uint8_t bar, int32_t brxMoney, const SIBCartTempData& prize) {
    return RecordMessage(kMall, eIBShopCmd_LuckyBarResult, SIBLuckyBarResult{bar, brxMoney, prize});
}

// Only result 15 is sent with its number. Result(15, 3) carries both values, while Result(4, 3)
// sends just the 4 and drops the 3.
std::vector<uint8_t> MallWorld::Result(uint8_t result, uint32_t number) {
    if (result == 15) return RecordMessage(kMall, eIBShopCmd_ShowErrorMsg, SIBResultNumberRecord{result, number});
    return RecordMessage(kMall, eIBShopCmd_ShowErrorMsg, SIBResultRecord{result});
}

std::vector<uint8_t> MallWorld::CartTempAdd(const SIBCartTempData& record) {
    return RecordMessage(kMall, eIBShopCmd_CartTempAdd, record);
}

std::vector<uint8_t> MallWorld::Price3Switch(bool on) {
    return RecordMessage(kMall, eIBShopCmd_Price3Switch, SIBByteRecord{uint8_t(on ? 1 : 0)});
}

// The word count is written as one byte ahead of the words, so the caller must pass at most 255 of
// them.
std::vector<uint8_t> MallWorld::LuckyBarInfo(uint8_t bar, uint32_t checkSum, const std::vector<uint32_t>& words) {
    CMessageWriter w;
    SIBLuckyBarInfoHead{bar, uint8_t(words.size()), checkSum}.Write(w);
    for (uint32_t word : words) w.WriteU32(word);
    return WorldMessage(kMall, eIBShopCmd_LuckyBarInfo, Written(w));
}

// React's own wallet answers use kind 2; other kinds are there for tests to script.
std::vector<uint8_t> MallWorld::Money(uint8_t kind, int32_t amount) {
    return RecordMessage(kMall, eIBShopCmd_Money, SIBMoneyRecord{kind, 0, amount});
}

// Scripted messages leave in the order they were queued, behind the answer already in replies. The
// clear is needed because the moved-from entries would otherwise stay in the queue and go out
// again with the next answer.
void MallWorld::Flush(std::vector<std::vector<uint8_t>>& replies) {
    for (auto& message : m_vecScripted) replies.push_back(std::move(message));
    m_vecScripted.clear();
}

// Returns true for every type-28 message, even one that gets no answer, so the caller knows it was
// taken. The early returns also skip Flush: after an unreadable or refused base request the
// scripted messages stay queued until a later one gets through.
bool MallWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != kMall) return false;
    // Logged before any parsing, so a test can also see the requests that were refused.
    m_requests.Note(m.bytes);
    // The payload starts behind the 4-byte message header. A message shorter than that gives the
    // reader an empty range at its end rather than a length that wraps below zero.
    CMessageReader reader(m.bytes.data() + (m.bytes.size() >= 4 ? 4 : m.bytes.size()),
                          m.bytes.size() >= 4 ? m.bytes.size() - 4 : 0);
    switch (m.subCommand()) {
    case eIBShopCmd_OpenSession: {
        SIBOpenSessionHead head;
        if (!head.Read(reader)) return true;
        m_bOpen = true;
        replies.push_back(FirstPage());
        break;
    }
    case eIBShopCmd_StuffPageReq: {
        SIBStuffPageRequest request;
        if (!request.Read(reader) || !m_bOpen) return true;
        // byFirst is the money kind and bySecond the category, the order StuffPage expects.
        replies.push_back(StuffPage(request.byFirst, request.bySecond));
        break;
    }
    case eIBShopCmd_CloseSession: {
        SIBKeyRequest request;
        if (!request.Read(reader)) return true;
        m_bOpen = false;
        replies.push_back(SessionClosed());
        break;
    }
    case eIBShopCmd_BuyCart: {
        SIBBuyCartHead head;
        if (!head.Read(reader) || !m_bOpen) return true;
        // Records are gathered here first, so a cart cut short holds nothing and gets no answer.
        // The numbers already drawn are still used up: if the third line fails to read, 501 and
        // 502 are gone and the next record becomes 503.
        std::vector<SIBCartTempData> records;
        for (int32_t i = 0; i < head.byCount; ++i) {
            SIBBuyCartLine line;
            if (!line.Read(reader)) return true;
            SIBCartTempData record;
            record.byCount = line.byBundleCount;
            record.unCartTempID = m_nNextCartTempId++;
            // The line names goods by stuff id, which is looked up on the page of its own money
            // kind and category. Stuff 102 on a BRX page gives item 3203.
            for (const SIBGoodsEntry& goods : Goods(line.byMoneyKind, line.byCategory))
                if (goods.unStuffID == line.unStuffID) record.unItemID = goods.unItemID;
            // Goods that are on no page, such as the must-buy offer, end up here and become the
            // must-buy item. The test relies on a fresh record having item id 0.
            if (!record.unItemID) record.unItemID = kMustBuyItem;
            records.push_back(record);
        }
        m_vecHeld.insert(m_vecHeld.end(), records.begin(), records.end());
        replies.push_back(BuyResult(records, true));
        break;
    }
    case eIBShopCmd_PutInBackpack: {
        SIBPutInBackpackRequest request;
        if (!request.Read(reader) || !m_bOpen) return true;
        // The range check must come first, since the second half indexes m_vecHeld. Index and
        // number must both match, because an index alone may point at another record after a
        // removal.
        if (request.byIndex >= m_vecHeld.size() || m_vecHeld[request.byIndex].unCartTempID != request.unCartTempID)
            return true;
        // Later records move down one place but keep their numbers. With 501, 502 and 503 held,
        // taking index 0 leaves 502 at index 0.
        m_vecHeld.erase(m_vecHeld.begin() + request.byIndex);
        replies.push_back(CartTempRemoved(request.byIndex, request.unCartTempID, request.unItemID));
        break;
    }
    case eIBShopCmd_HistoryReq: {
        SIBHistoryRequest request;
        if (!request.Read(reader) || !m_bOpen) return true;
        // Only page 0 announces more. Page 2 and beyond get a valid answer with no entries.
        replies.push_back(History(HistoryPage(request.byPage), request.byPage == 0));
        break;
    }
    case eIBShopCmd_PlayLuckyBar: {
        SIBPlayLuckyBarRequest request;
        if (!request.Read(reader) || !m_bOpen || request.byBar < 1 || request.byBar > 3) return true;
        SIBCartTempData prize;
        prize.byCount = 1;
        // The prize draws from the same counter as bought records. It is only reported in the
        // answer; Held does not grow.
        prize.unCartTempID = m_nNextCartTempId++;
        prize.unItemID = kLuckyPrizeItem;
        replies.push_back(LuckyBarResult(request.byBar, kBRXMoney, prize));
        break;
    }
    default:
        // Both outcomes leave the switch and reach Flush, so a region request that ReactRegion
        // turns down still releases the scripted messages.
        if (!ReactRegion(m.subCommand(), reader, replies)) break;
        break;
    }
    Flush(replies);
    return true;
}

// ---- the region mall -------------------------------------------------------------------

std::vector<MallWorld::SShelfGoods> MallWorld::ShelfGoods(uint16_t sortIndex) {
    // Shelf 1 "Potions": eight goods, two pages of six; the cape and the
    // charm are must-buy goods; the bread is new (on sale for 3 days).
    if (sortIndex == 1)
        return {{2001, 30, 40, true, 9}, {3203, 20, 3, false, 0},  {2703, 90, 60, true, 4},
                {1105, 300, 80, true, 7}, {3104, 45, 50, false, 0}, {3105, 25, 20, false, 0},
                {2001, 55, 90, false, 0}, {3203, 12, 70, false, 0}};
    // The two scrolls stand for any sort index other than 1, not just 2.
    return {{3104, 40, 30, false, 0}, {3105, 35, 25, false, 0}};
}

std::vector<uint8_t> MallWorld::NewSessionData() {
    SIBNewSessionData data;
    data.byAllowed = 1;
    data.byShowDefault = 0;  // the page waits for the last shelf
    data.SetSessionKey(kKey);
    // The session data quotes the opening constants. The running amounts in m_nBRXMoney, m_nCredit
    // and m_nWallet appear in the later purchase and wallet answers.
    static_cast<SIBBalances&>(data) = kBalances;
    data.nWallet = kWallet;
    return RecordMessage(kMall, eIBShopCmd_NewIB_SessionData, data);
}

namespace {
// Copies at most units - 1 characters and writes no terminator, so the field must be zeroed
// beforehand. A 17-unit field takes 16 characters; longer names are cut.
void PutName(char16_t* field, size_t units, const std::u16string& name) {
    for (size_t i = 0; i + 1 < units && i < name.size(); ++i) field[i] = name[i];
}
}  // namespace

std::vector<uint8_t> MallWorld::Showcases() {
    CMessageWriter w;
    SIBShowcaseHead{1}.Write(w);
    SIBShowcaseEntry entry;
    // Shelf puts the same id 0 in its head, which is what ties the shelves to this showcase.
    entry.wShowcaseTypeID = 0;
    PutName(entry.szName, 17, u"Jewel Goods");
    entry.Write(w);
    return WorldMessage(kMall, eIBShopCmd_NewIB_IBShopData_Showcase, Written(w));
}

// Builds one shelf with its goods in the order of ShelfGoods. The caller must set last on the
// final shelf only, since the session data leaves the default page waiting for that mark.
std::vector<uint8_t> MallWorld::Shelf(uint16_t sortIndex, bool last) {
    const std::vector<SShelfGoods> goods = ShelfGoods(sortIndex);
    SIBShelfHead head;
    head.wShowcaseTypeID = 0;
    head.wShelfID = uint16_t(300 + sortIndex);
    PutName(head.szName, 17, sortIndex == 1 ? u"Potions" : u"Scrolls");
    head.byCount = uint8_t(goods.size());
    head.byLast = last ? 1 : 0;
    head.wShelfSortIndex = sortIndex;
    // The version travels with the last shelf only; earlier shelves carry 0.
    head.qwShowcaseVersion = last ? 0x0000000500000007ull : 0;
    CMessageWriter w;
    head.Write(w);
    // Stuff ids run on from a base that is ten apart per shelf: shelf 1 uses 410 to 417, shelf 2
    // uses 420 and 421. An eleventh good on shelf 1 would take shelf 2's first id.
    uint32_t stuff = 400 + 10u * sortIndex;
    for (const SShelfGoods& g : goods) {
        SIBShowCaseItemData e;
        e.bMustBuy = g.mustBuy ? 1 : 0;
        e.byBundleCount = 1;
        e.wPopularity = g.popularity;
        e.wOnSaleDays = g.days;
        e.unItemID = g.item;
        e.unStuffID = stuff++;
        e.unPrice = g.price;
        e.Write(w);
    }
    return WorldMessage(kMall, eIBShopCmd_NewIB_IBShopData_ShelfItem, Written(w));
}

std::vector<uint8_t> MallWorld::Bulletin(const std::u16string& line) {
    CMessageWriter w;
    SIBBulletinHead head;
    head.byCount = 1;
    head.qwVersion = 3;
    head.Write(w);
    SIBBulletinLine text;
    PutName(text.szText, 102, line);
    text.Write(w);
    return WorldMessage(kMall, eIBShopCmd_NewIB_Bulletin, Written(w));
}

// Only the state and the seconds vary; the date, the time and the two goods are fixed. byCount
// must stay equal to the number of loop turns below.
std::vector<uint8_t> MallWorld::SpecialSale(uint8_t state, uint32_t seconds) {
    CMessageWriter w;
    SIBSpecialSaleHead head;
    head.byCount = 2;
    head.byPageCount = 1;
    head.byState = state;
    head.dwValue[0] = seconds;
    // The year counts from 1900 in the low 16 bits, the month counts from 0 in the third byte, and
    // the day is in the top byte, giving 0x0904007E.
    head.dwValue[1] = uint32_t(126) | uint32_t(4) << 16 | uint32_t(9) << 24;  // 2026, May 9
    head.dwValue[2] = uint32_t(20) | uint32_t(30) << 8;                       // 20:30:00
    head.Write(w);
    for (uint32_t i = 0; i < 2; ++i) {
        SIBSpecialSaleEntry e;
        e.byMoneyKind = 0;
        // The same category that ReactRegion looks for in a page request before it sends this
        // sale.
        e.byCategory = 200;
        e.byBundleCount = 1;
        e.unItemID = i == 0 ? 2001 : 3203;
        e.unStuffID = 700 + i;
        e.unPrice = 50;
        e.unSalePrice = 35;
        e.byMaxBuyCount = 5;
        e.Write(w);
    }
    return WorldMessage(kMall, eIBShopCmd_NewIB_SpecialSalePage, Written(w));
}

// Silver is quoted as the constant because no purchase here takes silver. The item and count are
// passed in either way but are sent as 0 unless the purchase is a gift.
std::vector<uint8_t> MallWorld::BuyRightNowResult(int32_t brxMoney, int32_t credit, bool gift, uint32_t item,
                                                  uint8_t count) {
    SIBBuyRightNowResult result;
    result.byMailArg = gift ? 1 : 0;
    result.byGift = gift ? 1 : 0;
    static_cast<SIBBalances&>(result) = SIBBalances{brxMoney, credit, kSilver};
    result.byGiftCount = gift ? count : 0;
    result.unGiftItemID = gift ? item : 0;
    return RecordMessage(kMall, eIBShopCmd_NewIB_BuyRightNowResult, result);
}

// The item lands at payload offset 16 and the count at 20, in a payload of 23 bytes. It goes out
// under main type 59, not the mall's own type.
std::vector<uint8_t> MallWorld::GiftPack(uint64_t objectId, uint32_t item, uint8_t count) {
    CMessageWriter w;
    w.WriteU64(objectId);
    w.WriteU32(0x0A0B0C0D);
    w.WriteU32(0x01020304);
    w.WriteU32(item);
    w.WriteU8(count);
    w.WriteU8(7);
    w.WriteU8(0);
    return WorldMessage(59, 27, Written(w));
}

// Returns false for an unknown command, an unreadable request or a closed session. Requests are
// read in full before balances or replies change, so a false return leaves both as they were.
bool MallWorld::ReactRegion(uint8_t sub, CMessageReader& reader, std::vector<std::vector<uint8_t>>& replies) {
    switch (sub) {
    case eIBShopCmd_NewIB_OpenSession: {
        SIBNewOpenSessionRequest request;
        if (!request.Read(reader)) return false;
        m_bOpen = true;
        // The session data first; the catalogue after it, its last shelf
        // showing the default page.
        replies.push_back(NewSessionData());
        replies.push_back(Showcases());
        replies.push_back(Shelf(1, false));
        replies.push_back(Shelf(2, true));
        replies.push_back(Bulletin(u"Welcome to the item mall: new goods every week."));
        return true;
    }
    case eIBShopCmd_NewIB_BuyRightNow: {
        SIBBuyRightNowHead head;
        if (!head.Read(reader) || !m_bOpen || head.byCount == 0) return false;
        int32_t total = 0;
        uint32_t item = 0;
        uint8_t kind = 0;
        for (int32_t i = 0; i < head.byCount; ++i) {
            SIBBuyRightNowEntry entry;
            if (!entry.Read(reader)) return false;
            // Each entry is one unit and brings its own price. Two units at 45 in BRX money add up
            // to 90 and take the balance from 1200 to 1110.
            total += int32_t(entry.unPrice);
            item = entry.unItemID;
            // Item and money kind are overwritten on each turn, so the last entry decides which
            // balance pays the whole total and which item a gift answer names.
            kind = entry.byMoneyKind;
        }
        // Anything that is not credit, silver included, is taken from the BRX balance.
        if (kind == eIBMoney_Credit)
            m_nCredit -= total;
        else
            m_nBRXMoney -= total;
        replies.push_back(BuyRightNowResult(m_nBRXMoney, m_nCredit, head.byGift != 0, item, head.byCount));
        return true;
    }
    case eIBShopCmd_NewIB_StuffPageReq: {
        SIBStuffPageRequest request;
        if (!request.Read(reader) || !m_bOpen) return false;
        // Other categories are accepted as handled but add no answer of their own.
        if (request.bySecond == 200) replies.push_back(SpecialSale(1, 3600));
        return true;
    }
    case eIBShopCmd_NewIB_ExchangeGemPoint: {
        SIBExchangeGemPointRequest request;
        if (!request.Read(reader) || !m_bOpen) return false;
        // Ten points take one unit from the wallet, and whole-number division drops the rest: 25
        // points turn 900 into 898, and fewer than 10 change nothing.
        m_nWallet -= request.wAmount / 10;
        replies.push_back(Money(2, m_nWallet));
        return true;
    }
    case eIBShopCmd_NewIB_WalletReq: {
        SIBKeyRequest request;
        if (!request.Read(reader) || !m_bOpen) return false;
        replies.push_back(Money(2, m_nWallet));
        return true;
    }
    default: return false;
    }
}

std::vector<SIBHistoryEntry> MallWorld::HistoryPage(uint8_t page) {
    // Page 0 holds a full page of 14, page 1 the last 7.
    std::vector<SIBHistoryEntry> entries;
    const int32_t count = page == 0 ? 14 : page == 1 ? 7 : 0;
    for (int32_t i = 0; i < count; ++i) {
        SIBHistoryEntry e;
        e.wYear = 2010;
        e.byMonth = 3;
        // With at most 14 entries the days run from 7 to 20, all valid in March.
        e.byDay = uint8_t(7 + (i % 20));
        e.byMoneyKind = uint8_t(i % 2);
        e.unItemID = kMustBuyItem;
        e.nAmount = 1 + i;
        // Gives the prices "100" to "900" in turn. Entry 9 starts again at "100", as the modulo
        // keeps the first character a digit from 1 to 9.
        const std::u16string price = std::u16string(u"") + char16_t(u'1' + (i % 9)) + u"00";
        for (size_t k = 0; k < price.size(); ++k) e.szPrice[k] = price[k];
        entries.push_back(e);
    }
    return entries;
}

std::vector<uint8_t> MallWorld::CartTempRemoved(uint8_t index, uint32_t cartTempId, uint32_t itemId) {
    // 50/3: 0 object id; 8 index; 12 number; 16 item id.
    CMessageWriter w;
    w.WriteU64(0);
    w.WriteU8(index);
    // Fills offsets 9 to 11 so that the number starts at 12, as laid out above.
    for (int32_t i = 0; i < 3; ++i) w.WriteU8(0);
    w.WriteU32(cartTempId);
    w.WriteU32(itemId);
    return WorldMessage(50, 3, Written(w));
}

}  // namespace testserver
