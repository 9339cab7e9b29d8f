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
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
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
    // run C2SJoinActivityInfo; 3 (warp) and 4 (the order) wait for their
    // requests; other kinds do nothing. 0 when a join request went out,
    // -1 otherwise (no line selected is logged).
    int ConfirmJoinActivity();
    // The join checks of a schedule entry (it exists; the main player's level
    // lies within the activity's), then the ticket: an activity with a second
    // ticket list takes the item kept by the ticket window (2076), which the
    // backpack must still hold, else nothing is sent. 0 when the request went
    // out, -1 otherwise.
    int C2SJoinActivityInfo(int32_t infoIndex);
    // The join request 67/2 (route 2, 20 bytes): the main player's object
    // id, the info index, the ticket's index and item id (0 and 0: none).
    int C2SJoinActivity(uint16_t infoIndex, uint8_t ticketIndex, uint32_t ticketItemId);

private:
    CActivityManager() = default;
    int BuildInfoList();
    void ClearTables();
    std::array<std::unique_ptr<SActivityData>, kMaxActivities> m_apActivity;
    std::vector<std::unique_ptr<SActivityExCondition>> m_vecpExCondition;
    std::vector<std::unique_ptr<CActivityInfo>> m_vecpInfo;
    SActivityBoardLine m_SelectedLine;
    int32_t m_bLineSelected = 0;
};
