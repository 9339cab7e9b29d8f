#pragma once
// The records of main type 63 (titles), both directions. Offsets in the
// comments count from the start of the payload (after the 4-byte header).
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

namespace EntitleMessageText {
// A zero-terminated UTF-16 name running to the end of the message: false
// when no zero unit ends it inside the message (the message is short).
inline bool ReadName(CMessageReader& message, std::u16string& name) {
    name.clear();
    uint16_t unit = 0;
    while (message.ReadU16(unit)) {
        if (unit == 0) return true;
        name.push_back(char16_t(unit));
    }
    return false;
}
inline void WriteName(CMessageWriter& message, const std::u16string& name) {
    for (char16_t c : name) message.WriteU16(uint16_t(c));
    message.WriteU16(0);
}
}  // namespace EntitleMessageText

// 63/0 from the server (and the body of the request, with 3 zero bytes
// after it): a player's boss title. 0 object id; 8 group; 10 level;
// 12 type; 20 effect flag.
struct SEntitleBossSetRecord {
    uint64_t qwObjectId = 0;
    uint16_t wGroup = 0;
    uint16_t wLevel = 0;
    uint16_t wType = 0;
    uint8_t byEffect = 0;

    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        message.ReadU16(wGroup);
        message.ReadU16(wLevel);
        message.ReadU16(wType);
        message.Skip(6);
        message.ReadU8(byEffect);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        message.WriteU64(qwObjectId);
        message.WriteU16(wGroup);
        message.WriteU16(wLevel);
        message.WriteU16(wType);
        message.WriteZeros(6);
        message.WriteU8(byEffect);
    }
    bool operator==(const SEntitleBossSetRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleBossSetRecord);

// 63/1 and every server message's head: the player concerned.
struct SEntitleObjectRecord {
    uint64_t qwObjectId = 0;
    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const { message.WriteU64(qwObjectId); }
    bool operator==(const SEntitleObjectRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleObjectRecord);

// 63/2: the main player's kill count of a boss. 8 NPC id; 10 count.
struct SEntitleKillCountRecord {
    uint64_t qwObjectId = 0;
    uint16_t wNpcID = 0;
    uint16_t wCount = 0;
    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        message.ReadU16(wNpcID);
        message.ReadU16(wCount);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        message.WriteU64(qwObjectId);
        message.WriteU16(wNpcID);
        message.WriteU16(wCount);
    }
    bool operator==(const SEntitleKillCountRecord&) const = default;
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
    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        message.ReadU16(wGroup);
        message.ReadU16(wLevel);
        message.ReadU16(wType);
        message.ReadU8(byBroadcast);
        message.Skip(1);
        if (!message.Ok()) return false;
        return EntitleMessageText::ReadName(message, strName);
    }
    void Write(CMessageWriter& message) const {
        message.WriteU64(qwObjectId);
        message.WriteU16(wGroup);
        message.WriteU16(wLevel);
        message.WriteU16(wType);
        message.WriteU8(byBroadcast);
        message.WriteZeros(1);
        EntitleMessageText::WriteName(message, strName);
    }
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
    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        message.ReadU16(wAdjFlagID);
        message.Skip(2);
        message.ReadU16(wAdjType);
        message.ReadU16(wNounFlagID);
        message.Skip(2);
        message.ReadU16(wNounType);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        message.WriteU64(qwObjectId);
        message.WriteU16(wAdjFlagID);
        message.WriteZeros(2);
        message.WriteU16(wAdjType);
        message.WriteU16(wNounFlagID);
        message.WriteZeros(2);
        message.WriteU16(wNounType);
    }
    bool operator==(const SEntitleShownRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleShownRecord);

// 63/6 from the server: the title bits of a file. 8 file index; 12 the 256
// bytes.
struct SEntitleFlagRecord {
    uint64_t qwObjectId = 0;
    uint8_t byFileIndex = 0;
    uint8_t abyFlag[256] = {};
    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        message.ReadU8(byFileIndex);
        message.Skip(3);
        message.ReadBytes(abyFlag, sizeof abyFlag);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        message.WriteU64(qwObjectId);
        message.WriteU8(byFileIndex);
        message.WriteZeros(3);
        message.WriteBytes(abyFlag, sizeof abyFlag);
    }
    bool operator==(const SEntitleFlagRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleFlagRecord);

// 63/8: a title was gained. 8 flag id; 12 type; 16 the player's name,
// zero-terminated inside the message.
struct SEntitleGainedRecord {
    uint64_t qwObjectId = 0;
    uint16_t wFlagID = 0;
    uint16_t wType = 0;
    std::u16string strName;
    bool Read(CMessageReader& message) {
        message.ReadU64(qwObjectId);
        message.ReadU16(wFlagID);
        message.Skip(2);
        message.ReadU16(wType);
        message.Skip(2);
        if (!message.Ok()) return false;
        return EntitleMessageText::ReadName(message, strName);
    }
    void Write(CMessageWriter& message) const {
        message.WriteU64(qwObjectId);
        message.WriteU16(wFlagID);
        message.WriteZeros(2);
        message.WriteU16(wType);
        message.WriteZeros(2);
        EntitleMessageText::WriteName(message, strName);
    }
    static SEntitleGainedRecord Sample() { return {0x1122334455667788ull, 9, 4, u"Ayla"}; }
    bool operator==(const SEntitleGainedRecord&) const = default;
};
GAME_MESSAGE_RECORD(SEntitleGainedRecord);
