#pragma once
// The records of guild contests (main type 69) and of the contest's badge
// request (26/87). Lists are read one whole item at a time by the
// handlers, so a message cut inside an item keeps the items before it.
// Header-only: the local test server writes them too.
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

namespace GuildContestWire {
constexpr uint8_t kMainType = 69;
constexpr uint8_t kRouteCentre = 2;
constexpr uint8_t kRouteGame = 3;
constexpr uint8_t kBadgeMainType = 26;
constexpr uint8_t kBadgeSub = 87;
constexpr int32_t kNameUnits = 17;  // 34 bytes of UTF-16, the terminator included
constexpr int32_t kMaxJoinMembers = 20;
}  // namespace GuildContestWire

// A guild of a contest (48 bytes; 69/2 and the two sides of 69/5): the
// name, a 16-bit value (the badge id), three byte values (the windows
// read 36 and 37 as the pair of figures, the bracket 36 and the banner 38
// as the level), one byte more and the guild id.
struct SGuildContestGuildRecord {
    static constexpr size_t kBytes = 48;
    std::u16string strName;
    uint16_t wBadgeID = 0;
    uint8_t byValue1 = 0;  // byte 36
    uint8_t byValue2 = 0;  // byte 37
    uint8_t byValue3 = 0;  // byte 38
    uint8_t byValue4 = 0;  // byte 39
    uint64_t qwGuildID = 0;
    GAME_RECORD(SGuildContestGuildRecord, KNeeds{kBytes}, KWideField{GuildContestWire::kNameUnits, strName}, wBadgeID,
        byValue1, byValue2, byValue3, byValue4, qwGuildID, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SGuildContestGuildRecord);

// A member of the player's guild that may take part (44 bytes, 69/3).
struct SGuildContestMemberRecord {
    static constexpr size_t kBytes = 44;
    std::u16string strName;
    uint8_t byCareer = 0;
    uint8_t byLevel = 0;
    uint64_t qwMemberID = 0;
    GAME_RECORD(SGuildContestMemberRecord, KNeeds{kBytes}, KWideField{GuildContestWire::kNameUnits, strName}, byCareer,
        byLevel, KAt{36}, qwMemberID, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SGuildContestMemberRecord);

// One place of the standings (36 bytes, 69/1): its state, the two
// contenders and the guild that holds it (0: none).
struct SGuildContestPlaceRecord {
    static constexpr size_t kBytes = 36;
    uint8_t byState = 0;
    uint64_t qwContenderA = 0;
    uint64_t qwContenderB = 0;
    uint64_t qwHolder = 0;
    GAME_RECORD(SGuildContestPlaceRecord, KNeeds{kBytes}, byState, KAt{4}, qwContenderA, qwContenderB, qwHolder,
        KAt{kBytes})
};
GAME_MESSAGE_RECORD(SGuildContestPlaceRecord);

// The head of 69/1: the number of places and the window (0 the bracket,
// else the pairing list); the places follow from payload offset 4.
struct SGuildContestStandingsHead {
    uint8_t byCount = 0;
    uint8_t byElimination = 0;
    GAME_RECORD(SGuildContestStandingsHead, byCount, byElimination, KPad{2})
};
GAME_MESSAGE_RECORD(SGuildContestStandingsHead);

// The head of 69/2 (a byte count) and of 69/3 (a 16-bit count); the
// records follow from payload offset 4.
struct SGuildContestGuildsHead {
    uint8_t byCount = 0;
    GAME_RECORD(SGuildContestGuildsHead, byCount, KPad{3})
};
GAME_MESSAGE_RECORD(SGuildContestGuildsHead);

struct SGuildContestMembersHead {
    uint16_t wCount = 0;
    GAME_RECORD(SGuildContestMembersHead, wCount, KPad{2})
};
GAME_MESSAGE_RECORD(SGuildContestMembersHead);

// 69/4: a contest notice: a value (notice 17), the notice type and the
// activity's place in the activity list.
struct SGuildContestNotice {
    uint8_t byValue = 0;
    uint8_t byType = 0;
    uint16_t wActivityIndex = 0;
    GAME_RECORD(SGuildContestNotice, byValue, byType, wActivityIndex)
};
GAME_MESSAGE_RECORD(SGuildContestNotice);

// 69/5: a match begins between two guilds (96 bytes).
struct SGuildContestBattleStart {
    SGuildContestGuildRecord aSide[2];
    GAME_RECORD(SGuildContestBattleStart, KNeeds{2 * SGuildContestGuildRecord::kBytes}, aSide)
};
GAME_MESSAGE_RECORD(SGuildContestBattleStart);

// The head of 69/6: the kind of result (0-3), the number of entries and the
// activity id; the entries follow from payload offset 4.
struct SGuildContestResultHead {
    uint8_t byKind = 0;
    uint8_t byCount = 0;
    uint16_t wActivityID = 0;
    GAME_RECORD(SGuildContestResultHead, byKind, byCount, wActivityID)
};
GAME_MESSAGE_RECORD(SGuildContestResultHead);

// One entry of 69/6 (36 bytes): a guild's name and its place.
struct SGuildContestResultEntry {
    static constexpr size_t kBytes = 36;
    std::u16string strName;
    uint16_t wPlace = 0;
    GAME_RECORD(SGuildContestResultEntry, KNeeds{kBytes}, KWideField{GuildContestWire::kNameUnits, strName}, wPlace)
};
GAME_MESSAGE_RECORD(SGuildContestResultEntry);

// 69/7: an activity's fight is about to begin.
struct SGuildContestReadyToFight {
    uint16_t wActivityID = 0;
    GAME_RECORD(SGuildContestReadyToFight, wActivityID)
};
GAME_MESSAGE_RECORD(SGuildContestReadyToFight);

// 69/0, the sign-up (180 payload bytes, 184 with the head): the main
// player's object id, the guild id, the member count, the contest number
// and twenty member ids (zero past the count).
struct SGuildContestJoinRequest {
    uint64_t qwPlayerID = 0;
    uint64_t qwGuildID = 0;
    uint8_t byCount = 0;
    uint16_t wContest = 0;
    uint64_t aqwMember[GuildContestWire::kMaxJoinMembers] = {};
    GAME_RECORD(SGuildContestJoinRequest, qwPlayerID, qwGuildID, byCount, KPad{1}, wContest, aqwMember)
};
GAME_MESSAGE_RECORD(SGuildContestJoinRequest);

// 26/87, the contest's badge request (12 payload bytes): the guild and the
// version of the badge the client holds (0: none).
struct SGuildContestBadgeRequest {
    uint64_t qwGuildID = 0;
    uint16_t wVersion = 0;
    GAME_RECORD(SGuildContestBadgeRequest, qwGuildID, wVersion, KPad{2})
};
GAME_MESSAGE_RECORD(SGuildContestBadgeRequest);
