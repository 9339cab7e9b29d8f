#pragma once
// SBackpackTransaction: one item transaction of the backpack, the storage or
// the guild storage, as the handlers build it from a message (46/12, the
// item use and the equip answers) and hand it to the player's transaction
// processing and to the item manager's reserve and restore of extension
// data. It lives only while its message is handled.
#include <array>
#include <cstdint>

#include "items/ItemHead.h"

// Transaction kinds (byProcType) that get special handling.
enum EItemPackTransaction : uint8_t {
    EIPT_UseItem = 1,
    EIPT_UseEquip = 2,
    EIPT_UnuseEquip = 3,
    EIPT_DropItem = 11,
    EIPT_PickTreasure = 13,
    EIPT_PackMoveEmpty = 31,
    EIPT_PackMoveOther = 32,
    EIPT_PackMoveSwap = 33,
    EIPT_StorageMoveEmpty = 34,
    EIPT_StorageMoveSwap = 36,
    EIPT_PackCutItem = 39,
    EIPT_InitPackAll = 62,
    EIPT_InitPackPage = 63,
};

struct SBackpackTransaction {
    static constexpr int32_t kMaxCommands = 400;
    // A fresh command: no page, any slot, no change, a head of count 1.
    static SItemTransCmd BlankCommand() { return SItemTransCmd{}; }

    uint8_t byProcType = 0;
    uint8_t byResult = 0;
    uint8_t byCmdCount = 0;
    // 0 before-messages, apply and refresh; 1 after-messages only; 2 all;
    // anything else none.
    uint8_t byShowMode = 0;
    uint32_t unCheckSum[8] = {};
    uint32_t dwPartnerLow = 0;
    uint32_t dwPartnerHigh = 0;
    std::array<SItemTransCmd, kMaxCommands> arrCmd{};

    bool ShowsBefore() const { return byShowMode == 0 || byShowMode == 2; }
    bool ShowsAfter() const { return byShowMode == 1 || byShowMode == 2; }
    bool Applies() const { return ShowsBefore(); }
};
