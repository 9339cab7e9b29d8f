#pragma once
// The record of a player's slogan (main type 60). Header-only: the local
// test server writes it too.
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

// 60/x: shown (non-zero) or hidden, and the text from byte 12, ending at
// its zero unit (a hidden slogan carries no text; the first 9 bytes are
// bridge/ObjectMessages.h's id and byte).
struct SSloganRecord {
    uint64_t qwObjectID = 0;
    uint8_t byShow = 0;
    std::u16string strText;
    GAME_RECORD_FIELDS(qwObjectID, byShow, KPad{3}, KZeroEndedText{strText})
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    static SSloganRecord Sample() { return {0x1122334455667788ull, 1, u"Come and see"}; }
    bool operator==(const SSloganRecord&) const = default;
};
GAME_MESSAGE_RECORD(SSloganRecord);
