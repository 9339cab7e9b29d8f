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
};

// 44/0, 44/3 (a state), 44/4-6, 44/8, 44/9 (a result): one byte.
struct SStorageByteAnswer {
    uint8_t byValue = 0;

    template <class F>
    void Fields(F& f) {
        f(byValue);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageByteAnswer&) const = default;
};
GAME_MESSAGE_RECORD(SStorageByteAnswer);

// 44/2 (the open answer: 5 yes, 6 no) and 44/7 (sort a page): one byte and
// three unset ones.
struct SStorageByteRequest {
    uint8_t byValue = 0;

    template <class F>
    void Fields(F& f) {
        f(byValue, KPad{3});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageByteRequest&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(wTarget, KPad{2}, wSource, byCount, KPad{1}, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageItemRequest&) const = default;
};
GAME_MESSAGE_RECORD(SStorageItemRequest);

// 44/6: move (or swap, or stack) within the storage.
struct SStorageMoveRequest {
    uint16_t wFrom = 0;
    uint16_t wTo = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(wFrom, wTo, byCount, KPad{3}, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageMoveRequest&) const = default;
};
GAME_MESSAGE_RECORD(SStorageMoveRequest);

// 44/8 (destroy, after its box; byte 7 zero) and 44/9 (split off a count;
// byte 7 unset): slot, count, item.
struct SStorageSlotRequest {
    uint16_t wSlot = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(wSlot, byCount, KPad{1}, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageSlotRequest&) const = default;
};
GAME_MESSAGE_RECORD(SStorageSlotRequest);

// 44/7's answer: the result, the page sorted and the ten page sums after it.
struct SStorageSortAnswer {
    uint8_t byResult = 0;
    uint8_t byPage = 0;
    uint32_t unCheckSum[10] = {};

    template <class F>
    void Fields(F& f) {
        f(byResult, byPage, KPad{2}, unCheckSum);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageSortAnswer&) const = default;
};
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

    template <class F>
    void Fields(F& f) {
        f(unCheckSum, byFlags, byProcType, KPad{2});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageTransactionHead&) const = default;
};
GAME_MESSAGE_RECORD(SStorageTransactionHead);

// 44/11's list form: the entry count at 48.
struct SStorageEntryCount {
    uint32_t dwValue = 0;

    template <class F>
    void Fields(F& f) {
        f(dwValue);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageEntryCount&) const = default;
};
GAME_MESSAGE_RECORD(SStorageEntryCount);

// 44/11 whole in its list form with slots: the head (form flags kSlot), a
// u32 count and that many commands.
struct SStorageSlotTransaction {
    SStorageTransactionHead head;
    std::vector<SItemSlotCommand> vecCommand;

    template <class F>
    void Fields(F& f) {
        f(head, KCounted<uint32_t>(vecCommand));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageSlotTransaction&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(head, byCode, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStorageRefusedTransaction&) const = default;
};
GAME_MESSAGE_RECORD(SStorageRefusedTransaction);

// 44/34: the storage pages' states, a u8 count and a byte a page.
struct SStoragePageStates {
    std::vector<uint8_t> vecState;

    template <class F>
    void Fields(F& f) {
        f(KCounted<uint8_t>(vecState));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SStoragePageStates&) const = default;
};
GAME_MESSAGE_RECORD(SStoragePageStates);
