#pragma once
// The records the item handlers read themselves: storage (main type 44),
// the backpack's cool-downs (46) and serial numbers (59). The records of
// the item operations are read by the player's operations that take them.
// Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 44/29: the guild storage's state. The values the player keeps sit at 16,
// 4 and 8; the rest is the guild manager's.
struct SGuildStorageStateRecord {
    uint32_t dwValue1 = 0;
    uint32_t dwValue2 = 0;
    uint32_t dwValue0 = 0;

    template <class F>
    void Fields(F& f) {
        f(KPad{4}, dwValue1, dwValue2, KPad{4}, dwValue0);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGuildStorageStateRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGuildStorageStateRecord);

// 46/19 and 46/20: the item whose cool-down starts or ends.
struct SItemCoolDownRecord {
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemCoolDownRecord&) const = default;
};
GAME_MESSAGE_RECORD(SItemCoolDownRecord);

// 59/16: the answer to a serial number: the result and the answer box's
// kind.
struct SSerialNumberResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byAnswerBox = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byResult, byAnswerBox);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SSerialNumberResultRecord&) const = default;
};
GAME_MESSAGE_RECORD(SSerialNumberResultRecord);

// 59/27: a gift pack's data; the gift pack window takes it while byKept
// (byte 22) is 0.
struct SGiftPackRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKept = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, KAt{22}, byKept);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGiftPackRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGiftPackRecord);
