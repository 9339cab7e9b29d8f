#pragma once
// CEveryDayActivityManager: the every-day activity (ENABLEGAMEACTIVESYSTEM).
//
// Loads the activity table (34 columns: up to ten activity groups, rows
// enabled by region and edition) and the chest table (19 columns: points and
// item of three chests in this region), sends the all-data and chest
// requests (85/0, 85/2) and handles the server's 85/1, 85/3 and 85/4.
//
// The every-day activity window (KOrvanEveryDayActivityDlg) reads the last
// reply the manager keeps (total, counts and points added today), so it can
// fill itself however late it is opened; every reply replaces it, 85/1
// fills the window and opens it when hidden, 85/3 sets its total, 85/4
// clears it while it shows.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

// One enabled row of the activity table, kept with its group.
struct SEveryDayActivityRow {
    uint16_t m_wIndex = 0;  // 0-9
    uint16_t m_wFlag = 0;   // 0-127
    std::vector<uint16_t> m_vecValues;
    uint16_t m_wCountLimit = 0;  // never 0
    uint16_t m_wExtraValue = 0;
};

// One activity group (index 0-9): its enabled rows, its name (the first
// enabled row's non-zero name) and its largest count limit (0: no line).
struct SEveryDayActivityData {
    std::vector<std::unique_ptr<SEveryDayActivityRow>> m_vecRows;
    int32_t m_nNameStringID = 0;
    int32_t m_nMaxCountLimit = 0;
};

// One chest: its kind (0 bronze, 1 silver, 2 the third), the points it costs
// in this region and the item it stands for.
struct SEveryDayActivityItem {
    uint8_t m_byKind = 0;
    uint16_t m_wPointsNeeded = 0;
    int32_t m_nItemID = 0;
};

// The last every-day reply: the point total, and per activity the player's
// count and the points it added today.
struct SEveryDayActivityState {
    uint16_t m_wTotal = 0;
    std::array<uint16_t, 10> m_awCount = {};
    std::array<uint16_t, 10> m_awAdded = {};
    int32_t m_bFilled = 0;  // 85/1 arrived since the last daily reset
};

class CEveryDayActivityManager : public CManagerBase, public KSingleton<CEveryDayActivityManager> {
    friend class KSingleton<CEveryDayActivityManager>;

public:
    static constexpr int32_t kGroups = 10, kMaxChests = 3, kMaxRegion = 8;
    static constexpr int32_t kActivityColumns = 34, kChestColumns = 19;
    static constexpr int32_t kAllDataBytes = 44, kExchangeBytes = 3;
    static constexpr uint8_t kRoute = 3, kMainType = 85, kAllDataSub = 0, kExchangeSub = 2;
    static constexpr int32_t kExchangeDone = 18075, kExchangeShort = 19452, kExchangeBag = 2915;
    static constexpr int32_t kWindowKind = 2084;
    static constexpr const char16_t* kActivityPath = u"..\\RiriData\\Common1\\EveryDayActivity.KDat";
    static constexpr const char16_t* kChestPath = u"..\\RiriData\\Common1\\EveryDayActivity_Item.KDat";

    // Loads both tables: 0, or -1 with a log line (the chest table is not
    // read when the activity table failed).
    int Init() override;
    void Destroy() override;
    // Registered in the game's start order, never ticked.
    void Tick(double, int32_t) override {}
    int LoadEveryDayActivityData();
    int LoadEveryDayActivityItem();

    // The group of an index, or null for an index of 10 or more.
    const SEveryDayActivityData* GetEveryDayActivityData(uint16_t index) const;
    // The first chest of a kind in table order, or null.
    const SEveryDayActivityItem* GetEveryDayActivityItem(uint8_t kind) const;
    size_t ChestCount() const { return m_vecItems.size(); }
    const SEveryDayActivityState& State() const { return m_State; }

    // 85/0: asks for the player's counts (48 bytes, zeros); 0.
    int C2GSUpdateAllData();
    // 85/2: trades the day's points for a chest; the send's result.
    int C2GSExchangeItem(uint8_t kind);

    // Applies an every-day-activity message (main type 85): 0 when applied,
    // -1 when dropped (an unknown sub, or a reply shorter than its layout,
    // with a log line).
    int ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CEveryDayActivityManager() = default;
    void ClearTables();

    std::vector<std::unique_ptr<SEveryDayActivityData>> m_vecGroups;
    std::vector<std::unique_ptr<SEveryDayActivityItem>> m_vecItems;
    SEveryDayActivityState m_State;
};
