#pragma once
// The records of the country war (main type 76, route 2, the centre
// server). Offsets in the comments count from the payload's start (the
// message's byte 4). Names are fields of 17 UTF-16 units holding a
// zero-terminated text; a name that fills its field is cut there. Page
// rows are read one whole row at a time and at most as many as a page
// shows (5 activity-board entries, 12 list rows), so a page cut inside a
// row keeps the rows before it.
// Header-only: the local test server writes them too.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"

namespace CountryWarWire {
constexpr uint8_t kMainType = 76;
constexpr uint8_t kRoute = 2;
constexpr int32_t kNameUnits = 17;
constexpr int32_t kBoardEntries = 5;  // entries the activity board shows
constexpr int32_t kListRows = 12;     // rows a recruit or participation page shows
constexpr int32_t kBadgeBytes = 1728;
constexpr int32_t kMaxStars = 5;

// The request sub commands.
enum ERequest : uint8_t {
    eRequest_JoinAtkDefSide = 1,
    eRequest_Bid = 2,
    eRequest_UpdateActivityBoardDlg = 3,
    eRequest_UpdateAttackCastleDlg = 4,
    eRequest_UpdateRecruitList = 6,
    eRequest_UpdateParticipationList = 7,
    eRequest_UpdateSinglePlayerInfo = 8,
    eRequest_UpdateBidDlg = 9,
    eRequest_EnterScene = 10,
    eRequest_ClearViewRecruitPagePlayerUID = 14,
    eRequest_DefOpenRecruit = 15,
};
}  // namespace CountryWarWire

// ---- requests -----------------------------------------------------------------------------

// 76/1: the side to join (1 attack, 2 defence) of a war.
struct SCountryWarJoinSide {
    uint8_t bySide = 0;
    uint8_t bySerialID = 0;
    GAME_RECORD(SCountryWarJoinSide, bySide, bySerialID, KAt{4})
};
GAME_MESSAGE_RECORD(SCountryWarJoinSide);

// 76/2: a bid (confirmed 0 the first request, 1 the answer to the
// server's question).
struct SCountryWarBid {
    uint32_t dwAmount = 0;
    uint8_t bySerialID = 0;
    uint8_t byConfirmed = 0;
    GAME_RECORD(SCountryWarBid, dwAmount, bySerialID, byConfirmed, KAt{8})
};
GAME_MESSAGE_RECORD(SCountryWarBid);

// 76/3, 76/9, 76/10, 76/14 and 76/15: one or two bytes and padding to four.
struct SCountryWarShortRequest {
    uint8_t byFirst = 0;
    uint8_t bySecond = 0;
    GAME_RECORD(SCountryWarShortRequest, byFirst, bySecond, KAt{4})
};
GAME_MESSAGE_RECORD(SCountryWarShortRequest);

// 76/4: the castle window's data, with the badge when the client holds
// none of the castle guild's (badge wanted 1, version 0).
struct SCountryWarCastleRequest {
    uint8_t bySerialID = 0;
    uint8_t byBadgeWanted = 0;
    uint16_t wBadgeVersion = 0;
    GAME_RECORD(SCountryWarCastleRequest, bySerialID, byBadgeWanted, wBadgeVersion)
};
GAME_MESSAGE_RECORD(SCountryWarCastleRequest);

// 76/6 and 76/7: a page of the recruit or participation list (filter 0-3,
// page from 1).
struct SCountryWarListRequest {
    uint8_t byFilter = 0;
    uint8_t byPage = 0;
    uint8_t bySerialID = 0;
    GAME_RECORD(SCountryWarListRequest, byFilter, byPage, bySerialID, KAt{4})
};
GAME_MESSAGE_RECORD(SCountryWarListRequest);

// 76/8: choose (1) or release (0) a player of the recruit list.
struct SCountryWarChoosePlayer {
    uint64_t qwPlayerUID = 0;
    uint8_t bySerialID = 0;
    uint8_t byChosen = 0;
    GAME_RECORD(SCountryWarChoosePlayer, qwPlayerUID, bySerialID, byChosen, KAt{16})
};
GAME_MESSAGE_RECORD(SCountryWarChoosePlayer);

// ---- replies ------------------------------------------------------------------------------

// A time inside the war's messages (8 bytes): year - 1900, month from 0,
// day, hour, minute.
struct SCountryWarTime {
    uint8_t byYear = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    GAME_RECORD_FIELDS(byYear, byMonth, byDay, byHour, byMinute, KAt{8})
    bool operator==(const SCountryWarTime&) const = default;
};

// 76/0: a result code and its argument.
struct SCountryWarResult {
    static constexpr size_t kBytes = 8;
    uint8_t byResult = 0;
    uint32_t dwArgument = 0;
    GAME_RECORD(SCountryWarResult, KNeeds{kBytes}, byResult, KAt{4}, dwArgument)
};
GAME_MESSAGE_RECORD(SCountryWarResult);

// 76/2: the amount bid.
struct SCountryWarBidResult {
    uint32_t dwAmount = 0;
    GAME_RECORD(SCountryWarBidResult, dwAmount)
};
GAME_MESSAGE_RECORD(SCountryWarBidResult);

// The head of the activity board's page (76/3): page count, current page
// from 1, entry count.
struct SCountryWarBoardHead {
    static constexpr size_t kBytes = 4;
    uint8_t byPageCount = 0;
    uint8_t byPage = 0;
    uint8_t byEntryCount = 0;
    GAME_RECORD(SCountryWarBoardHead, KNeeds{kBytes}, byPageCount, byPage, byEntryCount, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SCountryWarBoardHead);

// One war of the activity board (160 bytes).
struct SCountryWarActivityEntry {
    static constexpr size_t kBytes = 160;
    SCountryWarTime aStart[4];
    SCountryWarTime aEnd[4];
    uint64_t qwCastleGuildUID = 0;
    std::u16string strFirstGuild;
    std::u16string strSecondGuild;
    uint8_t bySerialID = 0;
    uint8_t byPicture = 0;  // 1-5
    uint8_t byState = 0;    // ECountryWarState
    GAME_RECORD(SCountryWarActivityEntry, KNeeds{kBytes}, aStart, KAt{40}, aEnd, KAt{80}, qwCastleGuildUID,
        KWideField{CountryWarWire::kNameUnits, strFirstGuild}, KWideField{CountryWarWire::kNameUnits, strSecondGuild},
        bySerialID, byPicture, byState, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SCountryWarActivityEntry);

// 76/4: the castle window's data (1901 payload bytes, the badge and its
// version last).
struct SCountryWarCastleInfo {
    static constexpr size_t kBytes = 1901;
    SCountryWarTime aStart[4];
    SCountryWarTime aEnd[4];
    std::u16string strFirstGuild;
    std::u16string strSecondGuild;
    uint16_t wCountA = 0;
    uint16_t wCountB = 0;
    uint16_t wValueC = 0;
    uint8_t bySerialID = 0;
    uint8_t byCastleLevel = 0;
    uint8_t byState = 0;
    uint8_t byBadgeIncluded = 0;
    uint8_t byJoinedSide = 0;
    uint8_t byEnterNeedsConfirm = 0;
    uint64_t qwCastleGuildUID = 0;
    uint8_t byDefRecruitOpened = 0;
    std::array<uint8_t, CountryWarWire::kBadgeBytes> abyBadge{};
    uint8_t byBadgeVersion = 0;
    GAME_RECORD(SCountryWarCastleInfo, KNeeds{kBytes}, aStart, KAt{40}, aEnd, KAt{80},
        KWideField{CountryWarWire::kNameUnits, strFirstGuild}, KWideField{CountryWarWire::kNameUnits, strSecondGuild},
        wCountA, wCountB, wValueC, bySerialID, byCastleLevel, byState, byBadgeIncluded, byJoinedSide,
        byEnterNeedsConfirm, qwCastleGuildUID, byDefRecruitOpened, KAt{172}, abyBadge, byBadgeVersion)
};
GAME_MESSAGE_RECORD(SCountryWarCastleInfo);

// 76/5: a guild calendar entry of a war (timing 1-4).
struct SCountryWarCalendar {
    static constexpr size_t kBytes = 48;
    std::u16string strGuild;
    uint8_t byTiming = 0;
    uint8_t bySerialID = 0;
    uint8_t byYear = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    uint32_t dwAmount = 0;
    GAME_RECORD(SCountryWarCalendar, KNeeds{kBytes}, KWideField{CountryWarWire::kNameUnits, strGuild}, byTiming,
        bySerialID, byYear, byMonth, byDay, byHour, byMinute, KAt{44}, dwAmount)
};
GAME_MESSAGE_RECORD(SCountryWarCalendar);

// One player of the recruit or participation list (92 bytes).
struct SCountryWarPlayerEntry {
    static constexpr size_t kBytes = 92;
    uint64_t qwPlayerUID = 0;
    uint64_t qwGuildUID = 0;
    std::u16string strName;
    std::u16string strGuild;
    uint16_t wCareer = 0;
    uint8_t byLevel = 0;
    uint8_t byChosen = 0;       // chosen (recruit list) or joined (participation list)
    uint8_t byHighlighted = 0;  // the row in white
    uint8_t byGuildRank = 0;    // 0 the leader
    GAME_RECORD(SCountryWarPlayerEntry, KNeeds{kBytes}, qwPlayerUID, qwGuildUID,
        KWideField{CountryWarWire::kNameUnits, strName}, KWideField{CountryWarWire::kNameUnits, strGuild}, wCareer,
        byLevel, byChosen, byHighlighted, byGuildRank, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SCountryWarPlayerEntry);

// The head of 76/6 (the recruit list, 20 bytes).
struct SCountryWarRecruitHead {
    static constexpr size_t kBytes = 20;
    uint64_t qwGuildUID = 0;
    uint32_t dwShown = 0;
    uint16_t wMaximum = 0;
    uint16_t wChosen = 0;
    uint8_t byPageCount = 0;
    uint8_t byPage = 0;
    uint8_t byRowCount = 0;
    GAME_RECORD(SCountryWarRecruitHead, KNeeds{kBytes}, qwGuildUID, dwShown, wMaximum, wChosen, byPageCount, byPage,
        KPad{1}, byRowCount)
};
GAME_MESSAGE_RECORD(SCountryWarRecruitHead);

// The head of 76/7 (the participation list, 16 bytes).
struct SCountryWarParticipationHead {
    static constexpr size_t kBytes = 16;
    uint64_t qwGuildUID = 0;
    uint16_t wMaximum = 0;
    uint16_t wCount = 0;
    uint8_t byPageCount = 0;
    uint8_t byPage = 0;
    uint8_t byRowCount = 0;
    GAME_RECORD(SCountryWarParticipationHead, KNeeds{kBytes}, qwGuildUID, wMaximum, wCount, byPageCount, byPage,
        KPad{1}, byRowCount)
};
GAME_MESSAGE_RECORD(SCountryWarParticipationHead);

// 76/9: the bid window's closing time (the month as it is shown), the
// value the window keeps and the war.
struct SCountryWarBidWindow {
    static constexpr size_t kBytes = 13;
    uint8_t byYear = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    uint32_t dwValue = 0;
    uint8_t bySerialID = 0;
    GAME_RECORD(SCountryWarBidWindow, KNeeds{kBytes}, byYear, byMonth, byDay, byHour, byMinute, KAt{8}, dwValue,
        bySerialID)
};
GAME_MESSAGE_RECORD(SCountryWarBidWindow);

// 76/13: the game server's castle notice.
struct SCountryWarCastleNotice {
    static constexpr size_t kBytes = 9;
    uint64_t qwCastleGuildUID = 0;
    uint8_t bySerialID = 0;
    GAME_RECORD(SCountryWarCastleNotice, KNeeds{kBytes}, qwCastleGuildUID, bySerialID)
};
GAME_MESSAGE_RECORD(SCountryWarCastleNotice);

// 76/15: the defence recruitment's answer (result 0: opened).
struct SCountryWarDefOpen {
    static constexpr size_t kBytes = 2;
    uint8_t byUnused = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SCountryWarDefOpen, KNeeds{kBytes}, byUnused, byResult)
};
GAME_MESSAGE_RECORD(SCountryWarDefOpen);

// 76/16: the castles' guilds, two groups of one guild per castle.
struct SCountryWarBrief {
    static constexpr size_t kBytes = 48;
    uint64_t aqwFirst[3] = {};
    uint64_t aqwSecond[3] = {};
    GAME_RECORD(SCountryWarBrief, KNeeds{kBytes}, aqwFirst, aqwSecond)
};
GAME_MESSAGE_RECORD(SCountryWarBrief);
