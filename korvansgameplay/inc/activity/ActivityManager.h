#pragma once
// The manager of activities: the definitions of every scheduled activity
// (ActivitiesList_GameDesign), their extra conditions
// (ActivitiesList_ExCondition) and one schedule entry per time slot, loaded
// by Init; and its receiver of server messages (main type 67), whose sub
// commands are applied once the feature is built.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"
#include "activity/ActivityMessages.h"

class CU16TableReader;

// One time slot of a schedule: an end hour of 0 in the table is kept as 24.
struct SActivityTime {
    int32_t m_nStartHour = 0, m_nStartMinute = 0;
    int32_t m_nEndHour = 0, m_nEndMinute = 0;
};
// One weekday of a schedule (0 Sunday to 6), its slots in text order.
struct SActivityDay {
    int32_t m_nDay = 0;
    std::vector<SActivityTime> m_vecTimes;
};
// The regions that hold the 1-based slot of a weekday.
struct SActivityReleaseSlot {
    int32_t m_nSlotNo = 0;
    std::vector<int32_t> m_vecRegions;
};
struct SActivityReleaseDay {
    int32_t m_nDay = 0;
    std::vector<SActivityReleaseSlot> m_vecSlots;
};
struct SActivityItemPair {
    int32_t m_nItemID = 0, m_nCount = 0;
};

// An activity definition: one row of the activity table.
struct SActivityData {
    uint16_t m_wActivityID = 0;
    uint32_t m_dwNameStringID = 0;  // the UI text of the activity's name
    // Set while the top panel's activity button shines for it; the
    // activity's start broadcast clears it.
    int32_t m_bNewActivity = 0;
    uint32_t m_dwDescStringID = 0;
    int32_t m_nType = 0;       // 0-26
    int32_t m_nAllowType = 0;  // the sum of the join kinds (1, 2, 4, 8)
    uint8_t m_byMinLevel = 0, m_byMaxLevel = 0;
    std::vector<int32_t> m_vecMapTypes;  // empty: any map
    int32_t m_bNeedMapFlag = 0;
    int32_t m_bNoSchedule = 0;
    std::vector<SActivityItemPair> m_vecTicketItems, m_vecTicketItems2;
    int32_t m_nRequireDonate = 0;
    int32_t m_nBusyRefuse = 0;
    std::vector<SActivityReleaseDay> m_vecReleaseRegions;
    std::vector<SActivityDay> m_vecSchedule;        // the configured region's
    std::vector<SActivityDay> m_vecCommonSchedule;  // every region's
    int32_t m_bReleased = 0;
    int32_t m_nShowAllowType = 0;
    int32_t m_bNotifyEnabled = 0;
    int32_t m_nNotifyMinutes = 0;
};

// One item of a stage of the online-time prizes.
struct SOnlineTimePrizeItem {
    int32_t m_nItemID = 0, m_nCount = 0;
};
// One stage: the online time (seconds) and at most two items.
struct SOnlineTimePrizeStage {
    int32_t m_nSeconds = 0;
    std::vector<SOnlineTimePrizeItem> m_vecItems;
};
// One row of an online-time prize table: a level range and at most 16
// stages.
struct SOnlineTimePrize {
    int32_t m_nID = 0;
    uint8_t m_byMinLevel = 0, m_byMaxLevel = 0;
    std::vector<SOnlineTimePrizeStage> m_vecStages;
};

// The extra conditions of an activity: one row of the condition table.
struct SActivityExCondition {
    int32_t m_nActivityID = 0, m_nValue2 = 0, m_nMemberLimit = 0, m_nValue4 = 0, m_nEntryLimit = 0;
    int32_t m_nGuildRank = 0;  // "NONE" reads 6
    int32_t m_nYear = 0, m_nMonth = 0, m_nDay = 0, m_nWeek = 0, m_nHour = 0, m_nMinute = 0, m_nSecond = 0;
    int32_t m_nStartMinutes = 0, m_nValue9 = 0, m_nLastMinutes = 0;
};

// One scheduled slot of an activity; it points into the definition.
class CActivityInfo {
public:
    // From the definition's schedule (common: its every-region schedule):
    // the first weekday entry of that day and its slot; 0, or -1 when the
    // day has no entry or the slot is past its slots.
    int Init(const SActivityData* data, int32_t serial, int32_t day, int32_t timeIndex, bool common = false);
    // From one weekday entry of the definition's schedule itself: a weekday
    // listed twice keeps the slots of each of its entries. 0, or -1 when the
    // slot is past the entry's slots.
    int Init(const SActivityData* data, int32_t serial, const SActivityDay& entry, int32_t timeIndex);

    int32_t m_nSerial = 0;
    const SActivityData* m_pData = nullptr;
    int32_t m_nDay = 0;
    int32_t m_nTimeIndex = 0;
    const SActivityDay* m_pDayEntry = nullptr;
    const SActivityTime* m_pTime = nullptr;

    // Guild contests (pvp/GuildContestManager.cpp). Asks the game server
    // for a guild's badge (26/87) with the version held (0: none); nothing
    // when the badge held has version 0. 0 when sent, -1 otherwise.
    static int CheckGuildIcon(uint64_t guildID);
    // The same for a badge version the server names (the foothold holders'
    // records): nothing is asked while the badge held has that version.
    static int CheckGuildIcon(uint64_t guildID, uint16_t version);
    // 69/2: each contest guild overwrites or joins the contest manager's
    // table and its badge is checked.
    static int S2CGuildContestUpdateGuildInfo(CMessageReader& message);
};

// The activity board's line that a join acts on: the activity, the index of
// its schedule entry and what the line offers now (0 nothing, 1 and 2 join,
// 3 warp, 4 view the order).
struct SActivityBoardLine {
    uint16_t m_wActivityID = 0;
    uint16_t m_wInfoIndex = 0;
    uint8_t m_byLineKind = 0;
    uint8_t m_byJoinedCount = 0;
    uint16_t m_wReserved = 0;
};

class CActivityManager : public CManagerBase, public KSingleton<CActivityManager> {
    friend class KSingleton<CActivityManager>;

public:
    static constexpr const char16_t* kActivityPath = u"..\\RiriData\\Common2\\ActivitiesList_GameDesign.KDat";
    static constexpr const char16_t* kExConditionPath = u"..\\RiriData\\Common2\\ActivitiesList_ExCondition.Kdat";
    static constexpr int32_t kActivityColumns = 59;
    static constexpr int32_t kExConditionColumns = 13;
    static constexpr int32_t kMaxType = 27;

    // Loads both tables (the conditions under ENABLEFOOTHOLDWAR) and makes
    // the schedule entries: 0, or -1 (logged) at the first failure.
    int Init() override;
    // Registered in the game's start order; ticked every 4 s while
    // ENABLESHRINKACTIVITYBTN is on (until the first logout): the notify
    // check.
    void Tick(double elapsedSeconds, int32_t) override { TickNotify(elapsedSeconds); }
    // One login's data: the logout empties both prize lists and deletes the
    // manager (a new one is registered).
    void Destroy() override;
    // The prize lists are emptied only here (run by Destroy).
    void DestroyPlayerPrizeInfo();
    void DestroyGuildPrizeInfo();
    // Applies an activity message (main type 67): 0 when applied, -1 when dropped.
    int ProcessActivityCommand(uint8_t byCmdType, CMessageReader& message);

    int LoadActivity();
    int LoadActivityExCondition();
    // Fills a definition from the columns of one row: 0, or -1 (logged).
    int GetParserToken(SActivityData& data, const KBasicString* cols);
    int GetParserToken(SActivityExCondition& condition, const KBasicString* cols);
    // A schedule text into the schedule (which 0) or the common one (1).
    int ParserDate(SActivityData& data, const KBasicString& text, int32_t which);
    int ParserReleaseRegion(SActivityData& data, const KBasicString& text);

    static constexpr int32_t kMaxActivities = 256;
    // Stores (or replaces) the definition under its id: 0, or -1 (logged)
    // for an id past 255.
    int SetActivityData(const SActivityData& data);
    // 0 and the definition of a known id; -1 and null otherwise (an id past
    // 255 is logged).
    int GetActivityDataByID(uint32_t id, SActivityData*& out);
    // 0 and the entry at that place of the entry list; -1 and null outside it.
    int GetActivityInfo(int32_t index, CActivityInfo*& out);
    int32_t GetActivityInfoCount() const { return int32_t(m_vecpInfo.size()); }
    // 0 and the first condition row of the id in file order; -1 and null.
    int GetActivityExCon(int32_t activityId, SActivityExCondition*& out);
    // Tables built in memory (tests, tools): a condition row appended, and
    // the schedule entries made again from the stored definitions. 0, or -1.
    int AddActivityExCon(const SActivityExCondition& row) {
        m_vecpExCondition.push_back(std::make_unique<SActivityExCondition>(row));
        return 0;
    }
    int RebuildActivityInfo() {
        m_vecpInfo.clear();
        return BuildInfoList();
    }

    // ---- joining ----
    static constexpr uint8_t kJoinRoute = 2;    // centre server
    static constexpr uint8_t kJoinRequestSub = 2;
    static constexpr uint32_t kLevelRefusedText = 18334;
    // The board's selected line, written when the player picks a row (null
    // forgets it); ConfirmJoinActivity acts on it.
    void SetSelectedBoardLine(const SActivityBoardLine* line);
    const SActivityBoardLine* GetSelectedBoardLine() const { return m_bLineSelected ? &m_SelectedLine : nullptr; }
    // Goes on with the join of the selected line by its kind: kinds 1 and 2
    // run C2SJoinActivityInfo, 3 the warp, 4 the order request; other kinds
    // do nothing. 0 when a join request went out,
    // -1 otherwise (no line selected is logged).
    int ConfirmJoinActivity();
    // The join checks of a schedule entry (CheckJoinActivityInfo), then the
    // ticket: an activity with a second
    // ticket list takes the item kept by the ticket window (2076), which the
    // backpack must still hold, else nothing is sent. 0 when the request went
    // out, -1 otherwise.
    int C2SJoinActivityInfo(int32_t infoIndex);
    // The join request of an entry that passed the checks, without a board
    // page to ask first: an activity with a second ticket list takes the
    // ticket the ticket window keeps (still in the backpack, else nothing is
    // sent). 0 when the request went out, -1 otherwise.
    int SendJoinWithTicket(int32_t infoIndex);
    // The join request 67/2 (route 2, 20 bytes): the main player's object
    // id, the info index, the ticket's index and item id (0 and 0: none).
    int C2SJoinActivity(uint16_t infoIndex, uint8_t ticketIndex, uint32_t ticketItemId);

    // ---- the activity messages ----
    // The handlers of 67 by sub command (ProcessActivityCommand dispatches).
    int S2CUpdateActivityInfo(CMessageReader& message);
    int S2CUpdateActivityRank(CMessageReader& message);
    int S2CProcJoinResult(CMessageReader& message);
    int S2CPrizeListRes(CMessageReader& message);
    int S2CActivityCommonProc(CMessageReader& message);
    int S2CActivitySurviveInsInfo(CMessageReader& message);
    int S2CActivityUpdatePrizeSize(CMessageReader& message);
    int S2CActivityBroadcastGuildJoin(CMessageReader& message);
    // The game message of an activity result type (nothing for a type
    // without a text); types 21 and 22 print the argument.
    void ShowActivityResult(uint8_t resultType, uint32_t argument = 0);
    // The texts of result types and join result codes: 0 for none.
    static uint32_t ActivityResultText(uint8_t resultType);
    static uint32_t JoinResultText(uint8_t resultCode);
    // Whether "!ActCmd" may go out: 0, or result 0 shown and -1.
    int C2SGetActivityInfo();
    // The senders: 67/0 (a list page), 67/4, 67/5 (-1 without the entry or,
    // for the warp, the battleground window), 67/8 (a prize page, the close
    // flag), 67/9 (a prize claim). 0 when sent, -1 otherwise.
    int C2SGetActivityList(uint8_t page, uint8_t listKind);
    int C2SViewActivityOrder(int32_t infoIndex);
    int C2SActivityWarp(int32_t infoIndex);
    int C2SGetPrizeList(uint8_t listKind, uint8_t page, uint8_t close);
    int C2SGetPrize(uint64_t prizeID, uint8_t listKind);
    // The join checks without the ticket and request: 0 when the entry may
    // be joined (the checks' messages are shown), -1 otherwise.
    int CheckJoinActivityInfo(int32_t infoIndex);
    int C2SJoinGuildActivityInfo(int32_t infoIndex);
    int ConfirmJoinGuildActivity();
    void SetSelectedGuildBoardLine(const SActivityBoardLine* line);
    const SActivityBoardLine* GetSelectedGuildBoardLine() const {
        return m_bGuildLineSelected ? &m_SelectedGuildLine : nullptr;
    }

    // The last activity list page of each kind (0 today's, 1 guild
    // battles), for the board's pages.
    const SActivityInfoPage& GetActivityInfoPage(int32_t listKind) const { return m_aInfoPage[listKind == 1 ? 1 : 0]; }
    // The prize lists: a page p of n prizes is kept at 3p to 3p + n - 1,
    // positions before it that no page filled are empty (null); the page
    // counts are at least 1 once a page came.
    const SActivityPrize* GetPlayerPrizeByIndex(int32_t index) const;
    const SActivityPrize* GetGuildPrizeByIndex(int32_t index) const;
    int32_t GetPlayerPrizeCount() const { return int32_t(m_vecpPlayerPrize.size()); }
    int32_t GetGuildPrizeCount() const { return int32_t(m_vecpGuildPrize.size()); }
    int32_t m_nPlayerPrizePageCount = 0;
    int32_t m_nGuildPrizePageCount = 0;

    // ---- the notify check ----
    static constexpr double kNotifyInterval = 60.0;
    // Counts the elapsed seconds down from 60; at 0 runs the notify check.
    // Only while ENABLESHRINKACTIVITYBTN is on.
    void TickNotify(double elapsedSeconds);
    // Marks each activity whose slot of today starts within its
    // NotifyMinutes (and has not started); any mark makes the top panel's
    // activity button shine. The number of activities marked.
    int32_t CheckActivityInfoSendNotify();
    double m_dNotifyCountdown = kNotifyInterval;

    // ---- online-time prizes ----
    static constexpr const char16_t* kOnlinePrizePath = u"..\\RiriData\\Common1\\OnlineTimePrize.KDat";
    static constexpr const char16_t* kOnlinePrizeSpecialPath = u"..\\RiriData\\Common1\\OnlineTimePrize_SpecialIP.KDat";
    static constexpr int32_t kOnlinePrizeColumns = 12;
    static constexpr int32_t kMaxOnlinePrizeStages = 16;
    static constexpr int32_t kMaxOnlinePrizeItems = 2;
    int LoadActivity_OnlineTimePrize();
    int LoadActivity_OnlineTimePrize_SpecialIP();
    int GetParserToken_OnlinePrize(SOnlineTimePrize& row, const KBasicString* cols);
    const SOnlineTimePrize* GetOnlineTimePrizeInfoByIndex(int32_t index) const;
    const SOnlineTimePrize* GetOnlineTimePrizeInfoByIndex_SpecialIP(int32_t index) const;
    int32_t GetOnlineTimePrizeCount(bool special) const {
        return int32_t((special ? m_vecpOnlinePrizeSpecial : m_vecpOnlinePrize).size());
    }
    // Appends a row to a list as the loader would (a record built in memory
    // may hold more items a stage than the loader keeps).
    void AddOnlineTimePrize(const SOnlineTimePrize& row, bool special) {
        (special ? m_vecpOnlinePrizeSpecial : m_vecpOnlinePrize).push_back(std::make_unique<SOnlineTimePrize>(row));
    }
    int C2SGetOnlineTimePrize(uint8_t rowIndex, uint8_t stageIndex);
    int C2SGetOnlineTimePrize_SpecialIP(uint8_t rowIndex, uint8_t stageIndex);
    int S2CUpdateOnlineTimePrize(CMessageReader& message);
    int S2CUpdateOnlineTimePrize_SpecialIP(CMessageReader& message);

private:
    CActivityManager() = default;
    int LoadOnlinePrizeTable(bool special);
    int StorePrizePage(const SActivityPrizePage& page);
    int BuildInfoList();
    void ClearTables();
    std::array<std::unique_ptr<SActivityData>, kMaxActivities> m_apActivity;
    std::vector<std::unique_ptr<SActivityExCondition>> m_vecpExCondition;
    std::vector<std::unique_ptr<CActivityInfo>> m_vecpInfo;
    SActivityBoardLine m_SelectedLine;
    int32_t m_bLineSelected = 0;
    SActivityBoardLine m_SelectedGuildLine;
    int32_t m_bGuildLineSelected = 0;
    SActivityInfoPage m_aInfoPage[2];
    std::vector<std::unique_ptr<SActivityPrize>> m_vecpPlayerPrize, m_vecpGuildPrize;
    std::vector<std::unique_ptr<SOnlineTimePrize>> m_vecpOnlinePrize, m_vecpOnlinePrizeSpecial;
};
