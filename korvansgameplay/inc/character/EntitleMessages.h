#pragma once
// The records of main type 63 (titles), both directions. Offsets in the
// comments count from the start of the payload (after the 4-byte header).
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

// 63/0 from the server (and the body of the request, with 3 zero bytes
// after it): a player's boss title. 0 object id; 8 group; 10 level;
// 12 type; 20 effect flag.
struct SEntitleBossSetRecord {
    uint64_t qwObjectId = 0;
    uint16_t wGroup = 0;
    uint16_t wLevel = 0;
    uint16_t wType = 0;
    uint8_t byEffect = 0;
    GAME_RECORD(SEntitleBossSetRecord, qwObjectId, wGroup, wLevel, wType, KPad{6}, byEffect)
};
GAME_MESSAGE_RECORD(SEntitleBossSetRecord);

// 63/1 and every server message's head: the player concerned.
struct SEntitleObjectRecord {
    uint64_t qwObjectId = 0;
    GAME_RECORD(SEntitleObjectRecord, qwObjectId)
};
GAME_MESSAGE_RECORD(SEntitleObjectRecord);

// 63/2: the main player's kill count of a boss. 8 NPC id; 10 count.
struct SEntitleKillCountRecord {
    uint64_t qwObjectId = 0;
    uint16_t wNpcID = 0;
    uint16_t wCount = 0;
    GAME_RECORD(SEntitleKillCountRecord, qwObjectId, wNpcID, wCount)
};
GAME_MESSAGE_RECORD(SEntitleKillCountRecord);

// 63/3: a boss title was gained. 8 group; 10 level; 12 type; 14 broadcast
// flag; 16 the player's name, zero-terminated inside the message.
struct SEntitleBossGainedRecord {
    uint64_t qwObjectId = 0;
    uint16_t wGroup = 0;
    uint16_t wLevel = 0;
    uint16_t wType = 0;
    uint8_t byBroadcast = 0;
    std::u16string strName;
    GAME_RECORD_FIELDS(qwObjectId, wGroup, wLevel, wType, byBroadcast, KPad{1}, KZeroEndedText{strName})
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    static SEntitleBossGainedRecord Sample() { return {0x1122334455667788ull, 2, 3, 1, 1, u"Ayla"}; }
    bool operator==(const SEntitleBossGainedRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleBossGainedRecord);

// 63/4 (server form; the request is the same with 4 zero bytes after it):
// the shown title. 8 adjective flag id; 12 adjective type; 14 noun flag
// id; 18 noun type.
struct SEntitleShownRecord {
    uint64_t qwObjectId = 0;
    uint16_t wAdjFlagID = 0;
    uint16_t wAdjType = 0;
    uint16_t wNounFlagID = 0;
    uint16_t wNounType = 0;
    GAME_RECORD(SEntitleShownRecord, qwObjectId, wAdjFlagID, KPad{2}, wAdjType, wNounFlagID, KPad{2}, wNounType)
};
GAME_MESSAGE_RECORD(SEntitleShownRecord);

// 63/6 from the server: the title bits of a file. 8 file index; 12 the 256
// bytes.
struct SEntitleFlagRecord {
    uint64_t qwObjectId = 0;
    uint8_t byFileIndex = 0;
    uint8_t abyFlag[256] = {};
    GAME_RECORD(SEntitleFlagRecord, qwObjectId, byFileIndex, KPad{3}, abyFlag)
};
GAME_MESSAGE_RECORD(SEntitleFlagRecord);

// 63/8: a title was gained. 8 flag id; 12 type; 16 the player's name,
// zero-terminated inside the message.
struct SEntitleGainedRecord {
    uint64_t qwObjectId = 0;
    uint16_t wFlagID = 0;
    uint16_t wType = 0;
    std::u16string strName;
    GAME_RECORD_FIELDS(qwObjectId, wFlagID, KPad{2}, wType, KPad{2}, KZeroEndedText{strName})
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    static SEntitleGainedRecord Sample() { return {0x1122334455667788ull, 9, 4, u"Ayla"}; }
    bool operator==(const SEntitleGainedRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleGainedRecord);
