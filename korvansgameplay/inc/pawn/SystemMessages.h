#pragma once
// The records of the servers' system notices (main type 73) and game-master
// replies (main type 70) to the main player.
#include <cstdint>

#include "bridge/GameMessage.h"

// 73/0 (level version), 73/2 (patch version), 73/4 (minutes passed): one
// value after four bytes the client does not read.
struct SSystemValueRecord {
    int32_t nValue = 0;

    template <class F>
    void Fields(F& f) {
        f(KPad{4}, nValue);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SSystemValueRecord&) const = default;
};
GAME_MESSAGE_RECORD(SSystemValueRecord);

// 73/3: the server drops the player: the detail (40: a second log-in, 53:
// a ban of nValue minutes), the cause (EDROPCAUSE) and its value.
struct SDropPlayerRecord {
    uint8_t byDetail = 0;
    int32_t nCause = 0;
    int32_t nValue = 0;

    template <class F>
    void Fields(F& f) {
        f(KPad{2}, byDetail, KPad{1}, nCause, nValue);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SDropPlayerRecord&) const = default;
};
GAME_MESSAGE_RECORD(SDropPlayerRecord);

// 73/5: the server closes: a count of seconds and whether the closing has
// begun (non-zero: the count-down starts).
struct SServerCloseRecord {
    int32_t nSeconds = 0;
    uint8_t byClosing = 0;

    template <class F>
    void Fields(F& f) {
        f(nSeconds, byClosing);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SServerCloseRecord&) const = default;
};
GAME_MESSAGE_RECORD(SServerCloseRecord);

// 70: the fixed 16 bytes of a game-master reply. wTextID is the text of a
// broadcast in words (word types other than 32); in the cell form (word
// type 32) its low byte is the count of cells that follow at offset 20.
struct SGMReplyRecord {
    uint8_t byWordType = 0;
    uint8_t bySmallValue = 0;
    uint16_t wTextID = 0;
    uint16_t wCommandID = 0;
    int32_t nValue = 0;
    float fSecond = 0.0f;

    uint8_t CellCount() const { return uint8_t(wTextID & 0xFF); }

    template <class F>
    void Fields(F& f) {
        f(byWordType, bySmallValue, wTextID, wCommandID, KPad{2}, nValue, fSecond);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGMReplyRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGMReplyRecord);

// 50/16: the key pad's ten digits in their shown order, after the id.
struct SKeyPadDigitsRecord {
    uint64_t qwObjectID = 0;
    uint8_t abyDigits[10] = {};

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, abyDigits);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SKeyPadDigitsRecord&) const = default;
};
GAME_MESSAGE_RECORD(SKeyPadDigitsRecord);

// The requests the game-master commands send to other main types: 33/8 and
// 33/10 (the monster collection, the zone) carry four bytes nobody reads;
// 26/46 applies to a guild.
struct SBlankRequestRecord {
    template <class F>
    void Fields(F& f) {
        f(KPad{4});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBlankRequestRecord&) const = default;
};
GAME_MESSAGE_RECORD(SBlankRequestRecord);

struct SGuildApplyRecord {
    int32_t nGuildID = 0;

    template <class F>
    void Fields(F& f) {
        f(nGuildID, KPad{4});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGuildApplyRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGuildApplyRecord);
