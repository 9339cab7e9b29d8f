#pragma once
// The records of the servers' system notices (main type 73) and game-master
// replies (main type 70) to the main player.
#include <cstdint>

#include "bridge/GameMessage.h"

// 73/0 (level version), 73/2 (patch version), 73/4 (minutes passed): one
// value after four bytes the client does not read.
struct SSystemValueRecord {
    int32_t nValue = 0;
    GAME_RECORD(SSystemValueRecord, KPad{4}, nValue)
};
GAME_MESSAGE_RECORD(SSystemValueRecord);

// 73/3: the server drops the player: the detail (40: a second log-in, 53:
// a ban of nValue minutes), the cause (EDROPCAUSE) and its value.
struct SDropPlayerRecord {
    uint8_t byDetail = 0;
    int32_t nCause = 0;
    int32_t nValue = 0;
    GAME_RECORD(SDropPlayerRecord, KPad{2}, byDetail, KPad{1}, nCause, nValue)
};
GAME_MESSAGE_RECORD(SDropPlayerRecord);

// 73/5: the server closes: a count of seconds and whether the closing has
// begun (non-zero: the count-down starts).
struct SServerCloseRecord {
    int32_t nSeconds = 0;
    uint8_t byClosing = 0;
    GAME_RECORD(SServerCloseRecord, nSeconds, byClosing)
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
    GAME_RECORD(SGMReplyRecord, byWordType, bySmallValue, wTextID, wCommandID, KPad{2}, nValue, fSecond)
};
GAME_MESSAGE_RECORD(SGMReplyRecord);

// 50/16: the key pad's ten digits in their shown order, after the id.
struct SKeyPadDigitsRecord {
    uint64_t qwObjectID = 0;
    uint8_t abyDigits[10] = {};
    GAME_RECORD(SKeyPadDigitsRecord, qwObjectID, abyDigits)
};
GAME_MESSAGE_RECORD(SKeyPadDigitsRecord);

// The requests the game-master commands send to other main types: 33/8 and
// 33/10 (the monster collection, the zone) carry four bytes nobody reads;
// 26/46 applies to a guild.
struct SBlankRequestRecord {
    GAME_RECORD(SBlankRequestRecord, KPad{4})
};
GAME_MESSAGE_RECORD(SBlankRequestRecord);

struct SGuildApplyRecord {
    int32_t nGuildID = 0;
    GAME_RECORD(SGuildApplyRecord, nGuildID, KPad{4})
};
GAME_MESSAGE_RECORD(SGuildApplyRecord);
