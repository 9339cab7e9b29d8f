#pragma once
// The personal storage's messages (main type 44). Offsets in the comments
// count from the start of the message (the 4-byte game header comes first);
// the records hold the payload from byte 4. Header-only: the local test server writes and reads them too.
#include <cstdint>
#include <vector>

#include "bridge/GameMessage.h"
#include "items/ItemMessages.h"

// The progress and rent states of 44/0 and 44/3, and the answer of 44/2.
enum EOpenStorageState : uint8_t {
    eOSS_RentQuery = 1,
    eOSS_RentNotice = 2,
    eOSS_RentStarting = 3,
    eOSS_RentQueryFail = 4,
    eOSS_AnswerOpenYes = 5,
    eOSS_AnswerOpenNo = 6,
    eOSS_Loading = 7,
    eOSS_IsLoaded = 8,
    eOSS_LoadOk = 9,
    eOSS_LoadFailFatel = 10,
    eOSS_LoadFailData = 11,
    eOSS_LoadEmpty = 23,  // the guild storage's open answer: nothing stored
};

// 44/0, 44/3 (a state), 44/4-6, 44/8, 44/9 (a result): one byte.
struct SStorageByteAnswer {
    uint8_t byValue = 0;
    GAME_RECORD(SStorageByteAnswer, byValue)
};
GAME_MESSAGE_RECORD(SStorageByteAnswer);

// 44/2 (the open answer: 5 yes, 6 no) and 44/7 (sort a page): one byte and
// three unset ones.
struct SStorageByteRequest {
    uint8_t byValue = 0;
    GAME_RECORD(SStorageByteRequest, byValue, KPad{3})
};
GAME_MESSAGE_RECORD(SStorageByteRequest);

// 44/4 (deposit: target storage slot, source backpack slot) and 44/5 (take:
// target backpack slot, source storage slot): the item reference after the
// target.
struct SStorageItemRequest {
    uint16_t wTarget = 0;
    uint16_t wSource = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SStorageItemRequest, wTarget, KPad{2}, wSource, byCount, KPad{1}, dwItemID)
};
GAME_MESSAGE_RECORD(SStorageItemRequest);

// 44/6: move (or swap, or stack) within the storage: the backpack's move
// record (46/0).
using SStorageMoveRequest = SBackpackMoveRequest;

// 44/8 (destroy, after its box; byte 7 zero) and 44/9 (split off a count;
// byte 7 unset): slot, count, item.
struct SStorageSlotRequest {
    uint16_t wSlot = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SStorageSlotRequest, wSlot, byCount, KPad{1}, dwItemID)
};
GAME_MESSAGE_RECORD(SStorageSlotRequest);

// 44/7's answer: the result, the page sorted and the ten page sums after it.
using SStorageSortAnswer = SItemSortAnswer<10>;
GAME_MESSAGE_RECORD(SStorageSortAnswer);

// 44/11's head: the server's ten page sums, the form flags and the kind; the
// body follows at 48 as the flags say.
struct SStorageTransactionHead {
    static constexpr uint8_t kRefusal = 0x01;
    static constexpr uint8_t kSingle = 0x04;
    static constexpr uint8_t kIdOnly = 0x08;
    static constexpr uint8_t kUnitCount = 0x10;
    static constexpr uint8_t kUnitGain = 0x20;
    static constexpr uint8_t kSlot = 0x40;

    uint32_t unCheckSum[10] = {};
    uint8_t byFlags = 0;
    uint8_t byProcType = 0;
    GAME_RECORD(SStorageTransactionHead, unCheckSum, byFlags, byProcType, KPad{2})
};
GAME_MESSAGE_RECORD(SStorageTransactionHead);

// 44/11's list form: the entry count at 48.
struct SStorageEntryCount {
    uint32_t dwValue = 0;
    GAME_RECORD(SStorageEntryCount, dwValue)
};
GAME_MESSAGE_RECORD(SStorageEntryCount);

// 44/11 whole in its list form with slots: the head (form flags kSlot), a
// u32 count and that many commands.
struct SStorageSlotTransaction {
    SStorageTransactionHead head;
    std::vector<SItemSlotCommand> vecCommand;
    GAME_RECORD(SStorageSlotTransaction, head, KCounted<uint32_t>(vecCommand))
    // A sample with every field set (the count read from a pattern would be
    // larger than any message).
    static SStorageSlotTransaction Sample() {
        SStorageSlotTransaction t;
        for (uint32_t i = 0; i < 10; ++i) t.head.unCheckSum[i] = 0x01010101u * (i + 1);
        t.head.byFlags = SStorageTransactionHead::kSlot;
        t.head.byProcType = 64;
        for (int i = 0; i < 2; ++i) {
            SItemSlotCommand& c = t.vecCommand.emplace_back();
            for (int b = 0; b < 16; ++b) c.abyHead[b] = uint8_t(b + 1 + i);
            c.wSlot = uint16_t(7 + i);
            c.nCount = int16_t(-3 + 5 * i);
        }
        return t;
    }
};
GAME_MESSAGE_RECORD(SStorageSlotTransaction);

// 44/11 whole as a refusal with the item id (form flags kRefusal and
// kIdOnly): the code and the item.
struct SStorageRefusedTransaction {
    SStorageTransactionHead head;
    uint8_t byCode = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SStorageRefusedTransaction, head, byCode, dwItemID)
};
GAME_MESSAGE_RECORD(SStorageRefusedTransaction);

// 44/34: the storage pages' states, a u8 count and a byte a page.
struct SStoragePageStates {
    std::vector<uint8_t> vecState;
    GAME_RECORD(SStoragePageStates, KCounted<uint8_t>(vecState))
};
GAME_MESSAGE_RECORD(SStoragePageStates);
