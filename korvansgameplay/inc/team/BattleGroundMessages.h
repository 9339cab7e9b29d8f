#pragma once
// The records of the battleground's messages to pawns (main type 29): the
// resource count of a grab point (29/4, to an NPC), a player's vision
// (29/70) and battleground state (29/74), the score answer (29/7).
// Header-only: the local test server writes them too.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"

// 29/4 to an NPC (32 bytes): of kind 5, the grab point's head number: hidden
// when the flag is set, else the count flies from the grabbing actor to the
// credited player (or shows over the point when that actor is unknown).
struct SBattleGrabResourceRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKind = 0;
    uint8_t byHidden = 0;
    int32_t nCount = 0;
    uint64_t qwGrabberID = 0;  // the actor that grabs (16)
    uint64_t qwPlayerID = 0;   // the player the count is credited to (24)
    GAME_RECORD(SBattleGrabResourceRecord, qwObjectID, KPad{1}, byKind, KPad{1}, byHidden, nCount, qwGrabberID,
                qwPlayerID)
};
GAME_MESSAGE_RECORD(SBattleGrabResourceRecord);

// 29/70 to a player: whether it is hidden from sight.
struct SBattleVisionRecord {
    uint64_t qwObjectID = 0;
    uint8_t byHidden = 0;
    GAME_RECORD(SBattleVisionRecord, qwObjectID, KPad{1}, byHidden)
};
GAME_MESSAGE_RECORD(SBattleVisionRecord);

// 29/74 to a player: its battleground state.
struct SBattleGroundStateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byState = 0;
    GAME_RECORD(SBattleGroundStateRecord, qwObjectID, byState)
};
GAME_MESSAGE_RECORD(SBattleGroundStateRecord);

// One player's line of the score answer 29/7 (60 bytes): the side index
// (0 or 1; others are no line), score values 1-5 (u16) and 6 (u8), the
// place value (the answer's sort key), the name (18 units).
struct SBattleScoreEntry {
    static constexpr size_t kNameUnits = 18;
    uint8_t bySide = 0;
    uint16_t wValue1 = 0;
    uint16_t wValue2 = 0;
    uint16_t wValue3 = 0;
    uint16_t wValue4 = 0;
    uint16_t wValue5 = 0;
    uint8_t byValue6 = 0;
    uint16_t wPlace = 0;
    std::u16string strName;
    GAME_RECORD(SBattleScoreEntry, bySide, KPad{1}, wValue1, wValue2, wValue3, wValue4, wValue5, byValue6, KPad{1},
        wPlace, KPad{8}, KWideField{kNameUnits, strName})
};
GAME_MESSAGE_RECORD(SBattleScoreEntry);

// 29/7 whole (24 + 60 n bytes): the addressed player, the outcome flag (the
// closing title), the entry count, the mode (1 the battle has finished, 2
// listed by side), the score type (0-14), the seconds passed, the entries.
struct SBattleScoreAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byOutcome = 0;
    uint8_t byCount = 0;
    uint8_t byMode = 0;
    uint8_t byScoreType = 0;
    double dPassedTime = 0.0;
    std::vector<SBattleScoreEntry> vecEntry;
    GAME_RECORD(SBattleScoreAnswer, qwObjectID, byOutcome, byCount, byMode, byScoreType, dPassedTime,
        KCountedBy(byCount, vecEntry))
    static SBattleScoreAnswer Sample() {
        SBattleScoreAnswer a;
        a.qwObjectID = 0x1122334455667788ull;
        a.byOutcome = 1;
        a.byCount = 2;
        a.byMode = 2;
        a.byScoreType = 3;
        a.dPassedTime = 125.5;
        a.vecEntry = {{0, 1, 2, 3, 4, 5, 6, 7, u"Ayla"}, {1, 9, 8, 7, 6, 5, 4, 0, u"Bob"}};
        return a;
    }
};
GAME_MESSAGE_RECORD(SBattleScoreAnswer);

// The order the score window lists the entries of a score answer in, as
// indexes into them: by place value, rising and stable (equal places keep
// the message's order), when the mode is not 2 and some place is set (a
// mode above 2 sorts as mode 0); otherwise the own side's entries first,
// then all others, each in the message's order.
inline std::vector<uint32_t> BattleScoreOrder(const std::vector<SBattleScoreEntry>& entries, uint8_t mode,
                                              uint8_t ownSide) {
    const uint32_t count = uint32_t(entries.size());
    std::vector<uint32_t> order(count);
    uint32_t lowest = 0xFFFFu, highest = 0;
    for (const SBattleScoreEntry& e : entries) {
        lowest = std::min<uint32_t>(lowest, e.wPlace);
        highest = std::max<uint32_t>(highest, e.wPlace);
    }
    if (mode != 2 && highest != 0) {
        // A counting sort: it keeps the order it was given, so equal places
        // keep the message's order, and makes no comparisons, so no
        // mispredicted branches over a few dozen entries. When the places
        // span at most 256 values (a score answer's usually span its entry
        // count) one pass over that span does, and only its buckets are
        // cleared; otherwise one pass by the place's low byte, then one by
        // its high byte.
        constexpr uint32_t kSpan = 256;
        uint32_t start[kSpan + 1];
        if (highest - lowest < kSpan) {
            const uint32_t span = highest - lowest + 1;
            std::fill_n(start, span + 1, 0u);
            for (const SBattleScoreEntry& e : entries) ++start[e.wPlace - lowest + 1];
            for (uint32_t b = 1; b < span; ++b) start[b] += start[b - 1];
            for (uint32_t i = 0; i < count; ++i) order[start[entries[i].wPlace - lowest]++] = i;
        } else {
            uint32_t high[kSpan + 1] = {};
            std::fill_n(start, kSpan + 1, 0u);
            for (const SBattleScoreEntry& e : entries) {
                ++start[(e.wPlace & 0xFFu) + 1];
                ++high[(e.wPlace >> 8) + 1];
            }
            for (uint32_t b = 1; b < kSpan; ++b) {
                start[b] += start[b - 1];
                high[b] += high[b - 1];
            }
            // A score answer counts its entries in a byte: its first pass
            // fits on the stack.
            uint32_t local[kSpan];
            std::vector<uint32_t> spill;
            uint32_t* byLow = local;
            if (count > kSpan) {
                spill.resize(count);
                byLow = spill.data();
            }
            for (uint32_t i = 0; i < count; ++i) byLow[start[entries[i].wPlace & 0xFFu]++] = i;
            for (uint32_t k = 0; k < count; ++k) order[high[entries[byLow[k]].wPlace >> 8]++] = byLow[k];
        }
    } else {
        uint32_t next = 0;
        for (uint32_t i = 0; i < count; ++i)
            if (entries[i].bySide == ownSide) order[next++] = i;
        for (uint32_t i = 0; i < count; ++i)
            if (entries[i].bySide != ownSide) order[next++] = i;
    }
    return order;
}

// ---- the lobby and team pages' records ----------------------------------------------------------

// One team of the lobby list (48 bytes): members, state (1, 2-5 fixed
// texts), the level its bracket is built from, the level-limit mode (0
// character level, 1 job level, 2 both), the battleground and team ids, the
// team name (18 units).
struct SBattleLobbyEntry {
    static constexpr size_t kBytes = 48;
    static constexpr size_t kNameUnits = 18;
    uint8_t byMemberCount = 0;
    uint8_t byState = 0;
    uint8_t byLevel = 0;
    uint8_t byLimitMode = 0;
    uint32_t dwBattleGroundID = 0;
    uint32_t dwTeamUID = 0;
    std::u16string strTeamName;
    GAME_RECORD(SBattleLobbyEntry, byMemberCount, byState, byLevel, byLimitMode, dwBattleGroundID, dwTeamUID,
        KWideField{kNameUnits, strTeamName})
};
GAME_MESSAGE_RECORD(SBattleLobbyEntry);

// The lobby list (29/105 from the centre server; payload 4 + 48 n bytes):
// the entries of this message, the teams of the whole lobby.
struct SBattleLobbyList {
    static constexpr size_t kHeadBytes = 4;
    static constexpr size_t kMaxEntries = 10;
    uint8_t byCount = 0;
    uint8_t byTotal = 0;
    std::vector<SBattleLobbyEntry> vecEntry;
    GAME_RECORD_FIELDS(KPad{1}, byCount, byTotal, KPad{1}, KCountedBy(byCount, vecEntry))
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
};

// The bracket of a lobby row: the limit mode, the highest and the lowest
// level.
struct SBattleLevelLimit {
    int32_t nLimitMode = 0;
    int32_t nHighest = 0;
    int32_t nLowest = 0;
    bool operator==(const SBattleLevelLimit&) const = default;
};

// One member of a battleground team (56 bytes): character level, ready
// state (0 none, 2 ready, others not ready), career, job level, a figure
// shown as a number, the object id, the name (18 units).
struct SBattleTeamMember {
    static constexpr size_t kBytes = 56;
    static constexpr size_t kNameUnits = 18;
    uint8_t byLevel = 0;
    uint8_t byReady = 0;
    uint8_t byCareer = 0;
    uint8_t byJobLevel = 0;
    uint32_t dwFigure = 0;
    uint64_t qwObjectID = 0;
    std::u16string strName;
    GAME_RECORD(SBattleTeamMember, byLevel, byReady, byCareer, KPad{1}, byJobLevel, KPad{3}, dwFigure, qwObjectID,
        KWideField{kNameUnits, strName})
};
GAME_MESSAGE_RECORD(SBattleTeamMember);

// A battleground team (52 + 56 n bytes, n at most 40): the member count at
// 1, the bracket's level at 6, the battleground and team ids, the team name
// (18 units), then the members, the leader first.
struct SBattleTeamInfo {
    static constexpr size_t kHeadBytes = 52;
    static constexpr size_t kMaxMembers = 40;
    uint8_t byReserved0 = 0;
    uint8_t byMemberCount = 0;
    uint8_t abyReserved2[4] = {};
    uint8_t byLevel = 0;
    uint8_t byReserved7 = 0;
    uint32_t dwBattleGroundID = 0;
    uint32_t dwTeamUID = 0;
    std::u16string strTeamName;
    std::vector<SBattleTeamMember> vecMember;
    GAME_RECORD_FIELDS(byReserved0, byMemberCount, abyReserved2, byLevel, byReserved7, dwBattleGroundID, dwTeamUID,
        KWideField{18, strTeamName}, KCountedBy(byMemberCount, vecMember))
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }

    // Reads a team record field by field: its head (false when shorter),
    // then at most 40 members and only the whole records received; the
    // count kept is the members read. A cut list is logged under 'who'.
    static bool FromBytes(const uint8_t* data, size_t size, SBattleTeamInfo& out, const char16_t* who);
};
