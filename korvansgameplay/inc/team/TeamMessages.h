#pragma once
// The records of the team messages (main type 22) the client applies: the
// team result (22/5), the members' states (22/40) and records (22/42).
// Payload offsets count from the first byte after the 4-byte header.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"

// One member record of 22/42 (48 bytes): name (17 units with its
// terminator), maximum HP and MP, an unread byte, the map line (branch) the
// member is on, the member's object id.
struct STeamMemberInfoRecord {
    static constexpr size_t kNameUnits = 17;
    std::u16string strName;
    uint16_t wMaxHP = 0;
    uint16_t wMaxMP = 0;
    uint8_t byLine = 0;
    uint64_t qwUID = 0;
    GAME_RECORD(STeamMemberInfoRecord, KWideField{kNameUnits, strName}, wMaxHP, wMaxMP, KPad{1}, byLine, qwUID)
};
GAME_MESSAGE_RECORD(STeamMemberInfoRecord);

// One member state of 22/40 (20 bytes): HP, MP, the state (0x80 alive, 0x81
// dead, 0x82 absent), level, career, a display value, the position in the
// map's server coordinates and the map id.
struct STeamMemberStateRecord {
    uint16_t wHP = 0;
    uint16_t wMP = 0;
    uint8_t byState = 0;
    uint8_t byLevel = 0;
    uint8_t byCareer = 0;
    uint8_t byDisplay = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    int32_t nMapID = 0;
    GAME_RECORD(STeamMemberStateRecord, wHP, wMP, byState, byLevel, byCareer, byDisplay, fX, fY, nMapID)
};
GAME_MESSAGE_RECORD(STeamMemberStateRecord);

// 22/42: the leader's member index, the team's member count, the number of
// records that follow, their member indexes (five places), the records.
struct STeamInfoMessage {
    static constexpr size_t kMaxMembers = 5;
    uint8_t byLeaderIndex = 0;
    uint8_t byMemberCount = 0;
    uint8_t byCount = 0;
    std::array<uint8_t, kMaxMembers> abyIndex{};
    std::vector<STeamMemberInfoRecord> vecRecord;
    GAME_RECORD(STeamInfoMessage, byLeaderIndex, byMemberCount, byCount, abyIndex, KCountedBy(byCount, vecRecord))
    static STeamInfoMessage Sample() {
        STeamInfoMessage m;
        m.byLeaderIndex = 1;
        m.byMemberCount = 2;
        m.byCount = 2;
        m.abyIndex = {0, 1, 0, 0, 0};
        m.vecRecord = {{u"Ayla", 100, 50, 1, 0x1122334455667788ull}, {u"Bob", 90, 40, 2, 0x99}};
        return m;
    }
};
GAME_MESSAGE_RECORD(STeamInfoMessage);

// 22/40: the number of states, two unread bytes, their member indexes
// (five places), the states.
struct STeamStatesMessage {
    static constexpr size_t kMaxMembers = 5;
    uint8_t byCount = 0;
    std::array<uint8_t, kMaxMembers> abyIndex{};
    std::vector<STeamMemberStateRecord> vecState;
    GAME_RECORD(STeamStatesMessage, byCount, KPad{2}, abyIndex, KCountedBy(byCount, vecState))
    static STeamStatesMessage Sample() {
        STeamStatesMessage m;
        m.byCount = 1;
        m.abyIndex = {1, 0, 0, 0, 0};
        m.vecState = {{80, 40, 0x80, 12, 1, 3, 100.5f, 200.25f, 10000}};
        return m;
    }
};
GAME_MESSAGE_RECORD(STeamStatesMessage);

// 22/5 (40 bytes): the team kind, the result code, the distribution and
// pick-up types, whether the raid is left too, the name it names.
struct STeamResultRecord {
    static constexpr size_t kNameUnits = 17;
    uint8_t byKind = 0;
    uint8_t byResult = 0;
    uint8_t byDistributeType = 0;
    uint8_t byPickupType = 0;
    uint8_t byLeaveRaid = 0;
    std::u16string strName;
    GAME_RECORD(STeamResultRecord, byKind, byResult, byDistributeType, byPickupType, byLeaveRaid, KPad{1},
        KWideField{kNameUnits, strName})
};
GAME_MESSAGE_RECORD(STeamResultRecord);

// The team-search requirement record (66/1 and 66/3 from the client, 66/2
// from the server): area, instance, team kind, the level range, the note's
// length (at most 48 characters), the wanted careers (bit k: career k), then
// the note with its terminator, only when there is one: 16 bytes without a
// note, 18 + 2 n with one. A longer note is written cut to 48; reading
// takes the note only as far as it arrived, at most 48 characters.
struct STeamSearchRequire {
    static constexpr size_t kMaxNote = 48;
    uint16_t wArea = 0;
    uint16_t wInstance = 0;
    uint8_t byKind = 0;
    uint8_t byMinLevel = 0;
    uint8_t byMaxLevel = 0;
    uint32_t dwCareerLow = 0;
    uint32_t dwCareerHigh = 0;
    std::u16string strNote;

    void Write(CMessageWriter& message) const {
        const size_t n = std::min(strNote.size(), kMaxNote);
        message.WriteU16(wArea);
        message.WriteU16(wInstance);
        message.WriteU8(byKind);
        message.WriteU8(byMinLevel);
        message.WriteU8(byMaxLevel);
        message.WriteU8(uint8_t(n));
        message.WriteU32(dwCareerLow);
        message.WriteU32(dwCareerHigh);
        if (n == 0) return;
        for (size_t i = 0; i < n; ++i) message.WriteU16(uint16_t(strNote[i]));
        message.WriteU16(0);
    }
    // False when the 16 bytes before the note did not arrive.
    bool Read(CMessageReader& message) {
        uint8_t n = 0;
        message.ReadU16(wArea);
        message.ReadU16(wInstance);
        message.ReadU8(byKind);
        message.ReadU8(byMinLevel);
        message.ReadU8(byMaxLevel);
        message.ReadU8(n);
        message.ReadU32(dwCareerLow);
        message.ReadU32(dwCareerHigh);
        if (!message.Ok()) return false;
        strNote.clear();
        const size_t kept = std::min({size_t(n), kMaxNote, size_t(message.Remaining()) / 2});
        for (size_t i = 0; i < kept; ++i) {
            uint16_t c = 0;
            message.ReadU16(c);
            if (c == 0) break;
            strNote += char16_t(c);
        }
        return true;
    }
    bool operator==(const STeamSearchRequire&) const = default;
};

// One team of a list page (66/4): 160 bytes. The leader's name is read up
// to its terminator within its 17 units.
struct STeamSearchRow {
    static constexpr size_t kBytes = 160;
    static constexpr size_t kNameUnits = 17;
    static constexpr size_t kNoteUnits = 50;
    uint8_t bySize = 0;       // shown plus one
    uint8_t byKind = 0;       // 0, 1, 2
    uint8_t byJoinable = 0;   // the join button only when set
    uint8_t byNoteLength = 0;
    uint16_t wArea = 0;
    uint16_t wInstance = 0;
    uint32_t dwNumber = 0;    // the old list's second column
    uint64_t qwLeader = 0;
    uint32_t dwTeam = 0;
    std::u16string strLeader;
    uint8_t byLastNumber = 0;  // the new list's last column
    std::u16string strNote;

    static std::u16string Units(const uint8_t* p, size_t units) {
        std::u16string out;
        for (size_t i = 0; i < units; ++i) {
            const char16_t c = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
            if (!c) break;
            out += c;
        }
        return out;
    }
    // p holds kBytes bytes.
    static STeamSearchRow FromBytes(const uint8_t* p) {
        auto u16 = [p](size_t at) { return uint16_t(p[at] | (p[at + 1] << 8)); };
        auto u32 = [p](size_t at) {
            return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
        };
        STeamSearchRow row;
        row.bySize = p[0];
        row.byKind = p[1];
        row.byJoinable = p[2];
        row.byNoteLength = p[3];
        row.wArea = u16(4);
        row.wInstance = u16(6);
        row.dwNumber = u32(8);
        row.qwLeader = uint64_t(u32(12)) | uint64_t(u32(16)) << 32;
        row.dwTeam = u32(20);
        row.strLeader = Units(p + 24, kNameUnits);
        row.byLastNumber = p[58];
        row.strNote = Units(p + 60, kNoteUnits);
        return row;
    }
    std::vector<uint8_t> ToBytes() const {
        std::vector<uint8_t> b(kBytes, 0);
        auto put = [&b](size_t at, uint64_t v, size_t n) {
            for (size_t i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
        };
        b[0] = bySize;
        b[1] = byKind;
        b[2] = byJoinable;
        b[3] = byNoteLength;
        put(4, wArea, 2);
        put(6, wInstance, 2);
        put(8, dwNumber, 4);
        put(12, qwLeader, 8);
        put(20, dwTeam, 4);
        for (size_t i = 0; i < strLeader.size() && i + 1 < kNameUnits; ++i) put(24 + 2 * i, strLeader[i], 2);
        b[58] = byLastNumber;
        for (size_t i = 0; i < strNote.size() && i + 1 < kNoteUnits; ++i) put(60 + 2 * i, strNote[i], 2);
        return b;
    }
};

// One member line of the team information (66/10): 40 bytes.
struct STeamSearchMember {
    static constexpr size_t kBytes = 40;
    uint16_t wCareer = 0;
    uint8_t bySelector = 0;  // set: text 21308, clear: 6189
    uint8_t byLevel = 0;
    std::u16string strName;

    static STeamSearchMember FromBytes(const uint8_t* p) {
        STeamSearchMember m;
        m.wCareer = uint16_t(p[0] | (p[1] << 8));
        m.bySelector = p[2];
        m.byLevel = p[3];
        m.strName = STeamSearchRow::Units(p + 6, STeamSearchRow::kNameUnits);
        return m;
    }
};
