#pragma once
// What a player keeps of its stall and of a trade with another player: the
// stall's look, owner, name and message, the stall list (every player), the
// main player's backup of it and his portable trade list, the stall places
// he may use, and both sides' steps of a trade between players.
// KPlayerBase holds it (KPlayerBase::TradeState(), base/KPlayerAreaState.h);
// its methods of trade/KPlayerBase_GamePlay_Stall.cpp and
// trade/KPlayerBase_GamePlay_P2PTrade.cpp read it, and the lower areas ask
// the player's getters defined there. A file that reads a member includes
// this header; the state is made with the player and lives as long as it
// (the entries of the lists are the player's to delete:
// DestroyStallItemList, DestroyPortableTradeList). The trade windows write
// the trade steps here and ask the stall's usable places below.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "pawn/StallItem.h"

// 47/4: a purchase from a stall (place, count, two bytes, item id).
struct SStallPurchase {
    uint8_t byPlace = 0;
    uint8_t byCount = 0;
    uint16_t wReserved = 0;
    uint32_t unItemID = 0;
};

struct SPlayerTradeState {
    // The stall's look (36/2, 47/12 kind 2).
    uint16_t m_wStallState = 0;
    // The stall block of 36/4 type 8: owner, stall name, stall message.
    uint64_t m_qwStallOwnerID = 0;
    KBasicString m_strStallName;
    KBasicString m_strStallMessage;

    // The stall list (20 places, every player), the main player's backup of
    // it (taken when his stall closes) and his portable trade list (10).
    KVector<SStallItem*> m_vecStallItem;
    KVector<SStallItem*> m_vecStallItemTemp;
    KVector<SStallItem*> m_vecPortableTrade;
    // The stall places the main player may use (47/12 kind 1).
    uint8_t m_byStallSize = 0;

    // Both sides' steps of a trade between players (EPCTOPCTRADE_STEP, 100
    // idle .. 103 committed), kept on the local player.
    int32_t m_nMyPCTOPCTradeStep = 100;
    int32_t m_nOtherPCTOPCTradeStep = 100;
    void SetMyPCTOPCTradeStep(int32_t step) { m_nMyPCTOPCTradeStep = step; }
    void SetOtherPCTOPCTradeStep(int32_t step) { m_nOtherPCTOPCTradeStep = step; }
};

class KPlayerBase;

// The usable stall places: the main player's stall size (within the list),
// else the whole list (trade/KPlayerBase_GamePlay_Stall.cpp).
int32_t GetStallUsableCount(const KPlayerBase& player);
