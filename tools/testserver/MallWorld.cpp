#include "MallWorld.h"

namespace testserver {

namespace {

constexpr uint8_t kMall = 28;

std::vector<uint8_t> Written(const CMessageWriter& w) { return std::vector<uint8_t>(w.Data(), w.Data() + w.Length()); }

SIBGoodsEntry Entry(uint32_t stuff, uint8_t kind, uint8_t category, uint8_t index, uint32_t item, uint32_t price,
                    uint32_t sale = 0, uint8_t bundle = 1) {
    SIBGoodsEntry e;
    e.unStuffID = stuff;
    e.byMoneyKind = kind;
    e.byCategory = category;
    e.byPageNo = 0;
    e.byIndex = index;
    e.byBundleCount = bundle;
    e.byMaxBuyCount = 10;
    e.unItemID = item;
    e.unPrice = price;
    e.unSalePrice = sale;
    return e;
}

}  // namespace

std::vector<SIBGoodsEntry> MallWorld::Goods(uint8_t moneyKind, uint8_t category) {
    if (moneyKind == eIBMoney_Credit)
        return {Entry(201, 1, category, 0, 3104, 40), Entry(202, 1, category, 1, 3105, 25, 20)};
    if (moneyKind == eIBMoney_Silver) return {Entry(301, 2, category, 0, 2001, 5, 0, 5)};
    // BRX money: a draught in fives, the travel bread at a sale price and
    // the night charm, which only one race may use.
    return {Entry(101, 0, category, 0, 2001, 30, 0, 5), Entry(102, 0, category, 1, 3203, 20, 15),
            Entry(103, 0, category, 2, 2703, 90)};
}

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
    head.SessionKey[0] = kKeyLow;
    head.SessionKey[1] = kKeyHigh;
    head.nBRXMoney = kBRXMoney;
    head.nCredit = kCredit;
    head.nSilver = kSilver;
    head.unMustBuyItemID = kMustBuyItem;
    head.unMustBuyPrice = kMustBuyPrice;
    CMessageWriter w;
    head.Write(w);
    for (const SIBGoodsEntry& e : goods) e.Write(w);
    return WorldMessage(kMall, eIBShopCmd_FirstPage, Written(w));
}

std::vector<uint8_t> MallWorld::StuffPage(uint8_t moneyKind, uint8_t category) {
    const std::vector<SIBGoodsEntry> goods = Goods(moneyKind, category);
    CMessageWriter w;
    SIBStuffPageHead{uint8_t(goods.size()), 1}.Write(w);
    for (const SIBGoodsEntry& e : goods) e.Write(w);
    return WorldMessage(kMall, eIBShopCmd_StuffPage, Written(w));
}

std::vector<uint8_t> MallWorld::SessionClosed() { return WorldMessage(kMall, eIBShopCmd_SessionClosed, {}); }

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

std::vector<uint8_t> MallWorld::LuckyBarInfo(uint8_t bar, uint32_t checkSum, const std::vector<uint32_t>& words) {
    CMessageWriter w;
    SIBLuckyBarInfoHead{bar, uint8_t(words.size()), checkSum}.Write(w);
    for (uint32_t word : words) w.WriteU32(word);
    return WorldMessage(kMall, eIBShopCmd_LuckyBarInfo, Written(w));
}

std::vector<uint8_t> MallWorld::Money(uint8_t kind, int32_t amount) {
    return RecordMessage(kMall, eIBShopCmd_Money, SIBMoneyRecord{kind, 0, amount});
}

void MallWorld::Flush(std::vector<std::vector<uint8_t>>& replies) {
    for (auto& message : m_vecScripted) replies.push_back(std::move(message));
    m_vecScripted.clear();
}

bool MallWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != kMall) return false;
    m_requests.Note(m.bytes);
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
        std::vector<SIBCartTempData> records;
        for (int32_t i = 0; i < head.byCount; ++i) {
            SIBBuyCartLine line;
            if (!line.Read(reader)) return true;
            SIBCartTempData record;
            record.byCount = line.byBundleCount;
            record.unCartTempID = m_nNextCartTempId++;
            for (const SIBGoodsEntry& goods : Goods(line.byMoneyKind, line.byCategory))
                if (goods.unStuffID == line.unStuffID) record.unItemID = goods.unItemID;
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
        if (request.byIndex >= m_vecHeld.size() || m_vecHeld[request.byIndex].unCartTempID != request.unCartTempID)
            return true;
        m_vecHeld.erase(m_vecHeld.begin() + request.byIndex);
        replies.push_back(CartTempRemoved(request.byIndex, request.unCartTempID, request.unItemID));
        break;
    }
    case eIBShopCmd_HistoryReq: {
        SIBHistoryRequest request;
        if (!request.Read(reader) || !m_bOpen) return true;
        replies.push_back(History(HistoryPage(request.byPage), request.byPage == 0));
        break;
    }
    case eIBShopCmd_PlayLuckyBar: {
        SIBPlayLuckyBarRequest request;
        if (!request.Read(reader) || !m_bOpen || request.byBar < 1 || request.byBar > 3) return true;
        SIBCartTempData prize;
        prize.byCount = 1;
        prize.unCartTempID = m_nNextCartTempId++;
        prize.unItemID = kLuckyPrizeItem;
        replies.push_back(LuckyBarResult(request.byBar, kBRXMoney, prize));
        break;
    }
    default: break;
    }
    Flush(replies);
    return true;
}

std::vector<SIBHistoryEntry> MallWorld::HistoryPage(uint8_t page) {
    // Page 0 holds a full page of 14, page 1 the last 7.
    std::vector<SIBHistoryEntry> entries;
    const int32_t count = page == 0 ? 14 : page == 1 ? 7 : 0;
    for (int32_t i = 0; i < count; ++i) {
        SIBHistoryEntry e;
        e.wYear = 2010;
        e.byMonth = 3;
        e.byDay = uint8_t(7 + (i % 20));
        e.byMoneyKind = uint8_t(i % 2);
        e.unItemID = kMustBuyItem;
        e.nAmount = 1 + i;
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
    for (int32_t i = 0; i < 3; ++i) w.WriteU8(0);
    w.WriteU32(cartTempId);
    w.WriteU32(itemId);
    return WorldMessage(50, 3, Written(w));
}

}  // namespace testserver
