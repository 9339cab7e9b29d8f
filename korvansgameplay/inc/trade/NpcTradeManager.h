#pragma once
// CNpcTradeManager: the NPC trade table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCompItemData;
struct SPLAYERITEM;

class CNpcTradeManager : public CManagerBase, public KSingleton<CNpcTradeManager> {
    friend class KSingleton<CNpcTradeManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // One goods record of a shop page.
    struct SNpcTradeGoods {
        uint32_t dwItemID = 0;
        uint8_t byPage = 0;      // from 1
        uint32_t dwLimit = 0;    // nonzero: sold in limited numbers
        uint16_t wRemain = 0;    // what is left of limited goods
    };
    // A shop's pages (page n at index n - 1), by NPC trade id.
    using PageList = std::vector<std::vector<SNpcTradeGoods>>;
    // The page list of a shop, or null.
    PageList* GetNpcTradePageList(uint16_t tradeId) {
        auto it = m_mapPageList.find(tradeId);
        return it == m_mapPageList.end() ? nullptr : &it->second;
    }
    std::unordered_map<uint16_t, PageList> m_mapPageList;

    // The price an NPC shop pays for an item: 0 and the price, or -1 (a
    // debug text) without its table or equipment record. Equipment pays by
    // its durability left (at least 1), other items by their stack count.
    static int32_t CalcNpcTradeSellPrice(const SPLAYERITEM& head, int64_t& price);
    static int32_t CalcNpcTradeSellPrice(const CCompItemData& item, int64_t& price);

private:
    CNpcTradeManager() = default;
};
