#pragma once
// The records of the activity messages (main type 67). Offsets in the
// comments count from the payload's start (the message's byte 4). Lists
// are read whole: a count that the received bytes do not hold drops the
// message, so nothing of a cut page is applied.
// Header-only: the local test server writes them too.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"

namespace ActivityWire {
constexpr uint8_t kMainType = 67;
constexpr uint8_t kCentreRoute = 2;
constexpr uint8_t kGameRoute = 3;
constexpr uint8_t kServerRoute = 9;
constexpr int32_t kPrizeItems = 10;
constexpr int32_t kPrizesPerPage = 3;

enum ESub : uint8_t {
    eSub_ActivityInfo = 0,
    eSub_ActivityRank = 1,
    eSub_Join = 2,
    eSub_JoinResult = 3,
    eSub_ViewOrder = 4,
    eSub_Warp = 5,
    eSub_PrizeList = 8,
    eSub_GetPrize = 9,
    eSub_ActivityResult = 10,
    eSub_CommonProc = 13,
    eSub_SurviveInsInfo = 15,
    eSub_PrizeSize = 18,
    eSub_GuildJoin = 19,
    eSub_OnlineTimePrize = 20,
    eSub_GetOnlineTimePrize = 21,
    eSub_OnlineTimePrizeSpecialIP = 22,
    eSub_GetOnlineTimePrizeSpecialIP = 23,
};
}  // namespace ActivityWire

// ---- requests -----------------------------------------------------------------------------

// 67/0 (route 2): a page (from 0) of today's activities (kind 0) or of the
// guild battles (kind 1).
struct SActivityInfoRequest {
    uint8_t byPage = 0;
    uint8_t byListKind = 0;
    GAME_RECORD(SActivityInfoRequest, KPad{8}, byPage, byListKind, KAt{12})
};
GAME_MESSAGE_RECORD(SActivityInfoRequest);

// 67/4 (route 2): the order of the activity of a schedule entry.
struct SActivityViewOrder {
    uint64_t qwObjectId = 0;
    uint16_t wInfoIndex = 0;
    GAME_RECORD(SActivityViewOrder, qwObjectId, wInfoIndex, KAt{12})
};
GAME_MESSAGE_RECORD(SActivityViewOrder);

// 67/5 (route 3): the warp to an activity, with the battle the battleground
// window last kept.
struct SActivityWarp {
    uint64_t qwObjectId = 0;
    uint64_t qwBattleID = 0;
    uint16_t wInfoIndex = 0;
    uint16_t wBattleNo = 0;
    GAME_RECORD(SActivityWarp, qwObjectId, qwBattleID, wInfoIndex, wBattleNo)
};
GAME_MESSAGE_RECORD(SActivityWarp);

// 67/8 (route 3): a prize list page (kind 0 the player's, 1 the guild's);
// the close flag is 1 when the prize window is being closed.
struct SActivityPrizeListRequest {
    uint8_t byListKind = 0;
    uint8_t byPage = 0;
    uint8_t byClose = 0;
    GAME_RECORD(SActivityPrizeListRequest, byListKind, byPage, byClose, KAt{4})
};
GAME_MESSAGE_RECORD(SActivityPrizeListRequest);

// 67/9 (route 3): claims a prize of the list of that kind.
struct SActivityGetPrize {
    uint64_t qwPrizeID = 0;
    uint8_t byListKind = 0;
    GAME_RECORD(SActivityGetPrize, qwPrizeID, byListKind, KAt{12})
};
GAME_MESSAGE_RECORD(SActivityGetPrize);

// 67/21 and 67/23 (route 3): the prize of a row's stage of the online-time
// prizes (the positions the window last received).
struct SOnlineTimePrizeRequest {
    uint64_t qwObjectId = 0;
    uint8_t byRowIndex = 0;
    uint8_t byStageIndex = 0;
    GAME_RECORD(SOnlineTimePrizeRequest, qwObjectId, byRowIndex, byStageIndex, KAt{12})
};
GAME_MESSAGE_RECORD(SOnlineTimePrizeRequest);

// ---- replies ------------------------------------------------------------------------------

// One line of an activity list page (8 bytes).
struct SActivityInfoLine {
    uint16_t wActivityID = 0;
    uint16_t wInfoIndex = 0;
    uint8_t byLineKind = 0;  // 0 not available, 1 and 2 join, 3 warp, 4 view the order
    uint8_t byJoinedCount = 0;
    GAME_RECORD_FIELDS(KNeeds{8}, wActivityID, wInfoIndex, byLineKind, byJoinedCount, KAt{8})
    bool operator==(const SActivityInfoLine&) const = default;
};

// 67/0: n lines of a page of the list kind (0 today's activities, 1 guild
// battles).
struct SActivityInfoPage {
    uint8_t byCount = 0;
    uint8_t byPageCount = 0;
    uint8_t byPage = 0;
    uint8_t byListKind = 0;
    std::vector<SActivityInfoLine> vecLines;
    GAME_RECORD(SActivityInfoPage, byCount, byPageCount, byPage, byListKind, KCountedBy(byCount, vecLines))
    static SActivityInfoPage Sample() {
        SActivityInfoPage page{2, 3, 1, 0, {}};
        page.vecLines = {SActivityInfoLine{4, 0, 1, 0}, SActivityInfoLine{9, 2, 3, 7}};
        return page;
    }
};
GAME_MESSAGE_RECORD(SActivityInfoPage);

// 67/1: the player's rank in the activity of a schedule entry.
struct SActivityRank {
    uint8_t byRank = 0;
    uint16_t wInfoIndex = 0;
    GAME_RECORD(SActivityRank, byRank, KPad{1}, wInfoIndex)
};
GAME_MESSAGE_RECORD(SActivityRank);

// 67/3: the join's result code (further bytes are not read).
struct SActivityJoinResult {
    uint8_t byResult = 0;
    GAME_RECORD(SActivityJoinResult, byResult)
};
GAME_MESSAGE_RECORD(SActivityJoinResult);

// One item slot of a prize (8 bytes; item id 0 is an empty slot).
struct SActivityPrizeItem {
    int32_t nItemID = 0;
    uint8_t byCount = 0;
    GAME_RECORD_FIELDS(nItemID, byCount, KAt{8})
    bool operator==(const SActivityPrizeItem&) const = default;
};

// One prize of a prize list (108 bytes), as the prize lists keep it.
struct SActivityPrize {
    static constexpr size_t kBytes = 108;
    uint16_t wActivityID = 0;
    uint8_t byPrizeKind = 0;  // 2: a prize of no activity
    int32_t nShowValue1 = 0;
    int32_t nShowValue2 = 0;
    uint64_t qwPrizeID = 0;
    uint8_t byYear = 0;   // years since 1900
    uint8_t byMonth = 0;  // 0-11
    uint8_t byDay = 0;
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    std::array<SActivityPrizeItem, ActivityWire::kPrizeItems> aItems{};
    GAME_RECORD(SActivityPrize, KNeeds{kBytes}, wActivityID, byPrizeKind, KAt{4}, nShowValue1, nShowValue2, qwPrizeID,
        byYear, byMonth, byDay, byHour, byMinute, KAt{28}, aItems)
};
GAME_MESSAGE_RECORD(SActivityPrize);

// 67/8: n prizes of a page of a list kind (0, 4, 5 the player's list; 1, 2,
// 3 the guild's).
struct SActivityPrizePage {
    uint8_t byListKind = 0;
    uint8_t byCount = 0;
    uint8_t byPage = 0;
    uint8_t byPageCount = 0;
    std::vector<SActivityPrize> vecPrizes;
    GAME_RECORD(SActivityPrizePage, byListKind, byCount, byPage, byPageCount, KCountedBy(byCount, vecPrizes))
    static SActivityPrizePage Sample() {
        SActivityPrizePage page{1, 1, 2, 4, {}};
        SActivityPrize prize;
        prize.wActivityID = 9;
        prize.qwPrizeID = 0x0102030405060708ull;
        prize.byYear = 126;
        prize.aItems[9] = SActivityPrizeItem{2001, 3};
        page.vecPrizes = {prize};
        return page;
    }
};
GAME_MESSAGE_RECORD(SActivityPrizePage);

// 67/10: a result type and its argument (types 21 and 22 print it).
struct SActivityResult {
    uint8_t byResultType = 0;
    uint32_t dwArgument = 0;
    GAME_RECORD(SActivityResult, KNeeds{8}, byResultType, KAt{4}, dwArgument)
};
GAME_MESSAGE_RECORD(SActivityResult);

// 67/13: a notice about a player (kind 0: its scripted activity state).
struct SActivityCommonNotice {
    uint64_t qwObjectId = 0;
    uint8_t byKind = 0;
    uint8_t byValue = 0;
    GAME_RECORD(SActivityCommonNotice, qwObjectId, byKind, byValue)
};
GAME_MESSAGE_RECORD(SActivityCommonNotice);

// 67/15: the survival instance's two counts, for the map window.
struct SActivitySurviveInsInfo {
    int32_t nFirst = 0;
    int32_t nSecond = 0;
    GAME_RECORD(SActivitySurviveInsInfo, nFirst, nSecond)
};
GAME_MESSAGE_RECORD(SActivitySurviveInsInfo);

// 67/18: the prize count: mode 0 sets it to the amount, 1 adds, 2 takes.
struct SActivityPrizeSize {
    uint8_t byAmount = 0;
    uint8_t byMode = 0;
    GAME_RECORD(SActivityPrizeSize, byAmount, byMode)
};
GAME_MESSAGE_RECORD(SActivityPrizeSize);

// 67/19: a guild joined an activity; its name runs to a zero unit, which
// the message must hold.
struct SActivityGuildJoin {
    uint8_t byJoined = 0;
    uint16_t wActivityID = 0;
    std::u16string strGuildName;
    GAME_RECORD(SActivityGuildJoin, byJoined, KPad{1}, wActivityID, KZeroEndedText{strGuildName})
    static SActivityGuildJoin Sample() { return SActivityGuildJoin{12, 9, u"Owls"}; }
};
GAME_MESSAGE_RECORD(SActivityGuildJoin);

// 67/20 and 67/22: the current row and stage of the online-time prizes,
// whether the prize may be taken, and the seconds to its time.
struct SOnlineTimePrizeState {
    uint8_t byRowIndex = 0;
    uint8_t byStageIndex = 0;
    uint8_t byRewardState = 0;
    uint32_t dwCountdown = 0;
    GAME_RECORD(SOnlineTimePrizeState, KNeeds{8}, byRowIndex, byStageIndex, byRewardState, KAt{4}, dwCountdown)
};
GAME_MESSAGE_RECORD(SOnlineTimePrizeState);
