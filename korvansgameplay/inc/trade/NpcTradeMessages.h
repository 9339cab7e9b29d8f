#pragma once
// The records of NPC trade (main type 55). Neither carries an object id.
// Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 55/1: the end of an exchange at an NPC (1: done).
struct SNpcExchangeResultRecord {
    uint8_t byResult = 0;
    GAME_RECORD(SNpcExchangeResultRecord, byResult)
};
GAME_MESSAGE_RECORD(SNpcExchangeResultRecord);

// 55/3: the limited goods left in a shop: a count of entries, the result
// (0 applies them) and the shop; the entries follow (as many as were
// received), and the first entry's page is the page they update.
struct SNpcLimitTradeRecord {
    uint8_t byCount = 0;
    uint8_t byResult = 0;
    uint16_t wShopID = 0;
    GAME_RECORD(SNpcLimitTradeRecord, byCount, byResult, wShopID)
};
GAME_MESSAGE_RECORD(SNpcLimitTradeRecord);

// One entry of 55/3: the item, its page and the count left.
struct SNpcLimitGoodsRecord {
    uint32_t dwItemID = 0;
    uint8_t byPage = 0;
    uint16_t wRemain = 0;
    GAME_RECORD(SNpcLimitGoodsRecord, dwItemID, byPage, KPad{1}, wRemain)
};
GAME_MESSAGE_RECORD(SNpcLimitGoodsRecord);

// 55/0: the NPC shop's answer (24 bytes): the trade's kind (0 open the
// shop, 1 bought, 2 sold), the result (0 done, else the refusal's code),
// the value the shop keeps when the NPC has the shop's menu item, the
// seller's parameter and the NPC.
struct SNpcTradeAnswerRecord {
    uint8_t byTradeKind = 0;
    uint8_t byResult = 0;
    uint8_t byMenuValue = 0;
    uint8_t bySellerParam = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SNpcTradeAnswerRecord, KPad{5}, byTradeKind, byResult, KAt{10}, byMenuValue, bySellerParam, KAt{16},
        qwNpcID)
};
GAME_MESSAGE_RECORD(SNpcTradeAnswerRecord);

// 55/0 sent: a purchase (kind 1: page, goods index, count) or a sale (kind
// 2: page 0xFF, backpack slot, count) of an item id at an NPC (20 bytes).
struct SNPCTRADEREQ {
    uint8_t byTradeKind = 0;  // 1 buy, 2 sell
    uint8_t byPage = 0;
    uint8_t byIndex = 0;
    uint8_t byCount = 0;
    uint32_t unItemID = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SNPCTRADEREQ, KPad{1}, byTradeKind, KPad{1}, byPage, byIndex, byCount, KPad{2}, unItemID, qwNpcID)
};
GAME_MESSAGE_RECORD(SNPCTRADEREQ);

// 55/3 sent: the goods of a shop page (0 to 4), asked when the page changes.
struct SNpcTradePageRequest {
    uint16_t wNpcID = 0;
    uint8_t byPage = 0;
    GAME_RECORD(SNpcTradePageRequest, wNpcID, byPage, KPad{1})
};
GAME_MESSAGE_RECORD(SNpcTradePageRequest);

// 32/0 sent: a deity key bought at an NPC's key shop.
struct SNpcKeyTradeRequest {
    uint8_t byPage = 0;
    uint8_t byIndex = 0;
    uint32_t unKeyID = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SNpcKeyTradeRequest, KPad{1}, byPage, byIndex, KPad{1}, unKeyID, qwNpcID)
};
GAME_MESSAGE_RECORD(SNpcKeyTradeRequest);

// 32/14 sent: a key elf bought at an NPC's key shop (elf ids fit a byte).
struct SNpcKeyElfTradeRequest {
    uint8_t byPage = 0;
    uint8_t byIndex = 0;
    uint8_t byElfID = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SNpcKeyElfTradeRequest, byPage, byIndex, byElfID, KPad{1}, qwNpcID)
};
GAME_MESSAGE_RECORD(SNpcKeyElfTradeRequest);
