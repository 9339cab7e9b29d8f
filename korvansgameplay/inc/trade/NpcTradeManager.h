#pragma once
// CNpcTradeManager: what every NPC shop sells, loaded once at start from
// "..\RiriData\Common1\NPCTradeList.KDat" (12 tab-separated columns):
//
//     0 NPC number, 3 page title string id, 4 goods id, 6 page (from 1),
//     7 kind (0 item, 2 key elf, 3 item without a money price, other: deity
//     key), 8 limited ("1"/"TRUE"), 9 stock, 10 limit parameter ("NONE"
//     -1), 11 restock interval (a nonzero multiple of 30 on limited rows)
//
// Rows of race-bound items of races not released, of items not sold in the
// region, and of key elves while ENABLETRADEKEYELF is off are left out, yet
// still make their shop and page (the page keeps its first row's title);
// any other bad row (a wrong column count, an unknown NPC, title, item,
// key or elf, a page outside 1 to 255) fails the load with a log line. A
// line too long for the reader ends the table with the rows before it and
// no error; text past a twelfth tab is not read. A missing file is no
// error: the game starts without shops.
//
// The remaining stock of limited goods follows the server (55/3,
// ApplyLimitTradeUpdate). Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCompItemData;
class CMessageReader;
struct SPLAYERITEM;
struct SITEMATTR;

// One goods entry of a shop page (copied whole into buy requests).
struct SNPCTRADEITEM {
    SNPCTRADEITEM() = default;
    // An entry with its prices, unlimited.
    SNPCTRADEITEM(uint32_t itemId, uint32_t price, uint32_t price2, uint32_t kind, uint8_t page)
        : unTradeItemID(itemId), unPrice(price), unPrice2(price2), nTradeKind(kind), byPage(page) {}

    uint32_t unTradeItemID = 0;  // item, deity key or key elf id
    uint32_t unPrice = 0;
    uint32_t unPrice2 = 0;       // the item table's value after the silver price; 0 for keys and elves
    uint32_t nTradeKind = 0;     // 0 item, 2 key elf, 3 item without a money price, other: deity key
    uint8_t byPage = 0;          // from 1
    uint32_t bLimit = 0;
    uint16_t wLimitCount = 0;
    int32_t nLimitParam = -1;    // -1: none (also every unlimited entry)
    uint16_t wLimitRestoreCDTime = 0;
    uint16_t wRemainCount = 0;

    bool operator==(const SNPCTRADEITEM&) const = default;
};

// One page of a shop: its title and its goods in file order.
struct SNPCTRADEPAGE {
    KBasicString strTitle;
    std::vector<SNPCTRADEITEM> vecItems;
};

// A shop's pages, page n at index n - 1; pages the table never names are
// null and every reader passes over them.
struct SNPCTRADEPAGELIST {
    std::vector<std::unique_ptr<SNPCTRADEPAGE>> vecPages;

    int32_t Count() const { return int32_t(vecPages.size()); }
    // The page at an index (from 0), or null (missing or out of range).
    SNPCTRADEPAGE* Page(int32_t index) const {
        return index >= 0 && index < Count() ? vecPages[size_t(index)].get() : nullptr;
    }
};

class CNpcTradeManager : public CManagerBase, public KSingleton<CNpcTradeManager> {
    friend class KSingleton<CNpcTradeManager>;

public:
    static constexpr int kColumns = 12;  // NPCTRADECOLSIZE
    static constexpr int kLineUnits = 1024;

    // InitNpcTradeData: 0, or its -1 after a log line.
    int Init() override;
    void Tick(double, int32_t) override {}
    // Frees every shop and the singleton.
    void Destroy() override;

    // Loads the table (see above): 0, or -1 at the first bad row (the rows
    // before it stay loaded).
    int InitNpcTradeData();
    // Frees every shop.
    void Clear();

    // The shop of an NPC number (its low 16 bits): 0 and the list, or -1
    // and null.
    int GetNpcTradePageList(uint32_t npcNo, SNPCTRADEPAGELIST*& out);
    SNPCTRADEPAGELIST* GetNpcTradePageList(uint32_t npcNo) {
        SNPCTRADEPAGELIST* list = nullptr;
        GetNpcTradePageList(npcNo, list);
        return list;
    }
    // The shop of an NPC number, created empty when missing (the loader,
    // the tests).
    SNPCTRADEPAGELIST& PageListFor(uint16_t npcNo);

    // The limited-goods update (55/3 after its first four bytes are read:
    // count, result, NPC): the page that entry 0 names (1 to the page count,
    // not null) is searched for every entry, by item id and page number; an
    // entry without such a limited goods record changes nothing. The number
    // of entries changed (0 when entry 0 names a page the shop lacks, with a
    // log line), or -1 (nothing changed, a debug text) when it names page 0.
    int32_t ApplyLimitTradeUpdate(uint16_t npcNo, int32_t count, CMessageReader& message);

    // The price an NPC shop pays for an item: 0 and the price, or -1 (a
    // debug text) without its table or equipment record. Equipment pays by
    // its durability left (at least 1), other items by their stack count.
    static int32_t CalcNpcTradeSellPrice(const SPLAYERITEM& head, int64_t& price);
    static int32_t CalcNpcTradeSellPrice(const CCompItemData& item, int64_t& price);

    // Whether the released races (bits 0 to 3 of the race switches) and
    // the region let the table offer an item.
    static bool IsItemOffered(const SITEMATTR& attr);

private:
    CNpcTradeManager() { m_mapPageList.reserve(101); }
    ~CNpcTradeManager() override = default;

    std::unordered_map<uint16_t, std::unique_ptr<SNPCTRADEPAGELIST>> m_mapPageList;
    SNPCTRADEPAGELIST* m_pLastHit = nullptr;  // the last GetNpcTradePageList answer
};
