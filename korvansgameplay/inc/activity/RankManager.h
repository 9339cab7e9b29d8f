#pragma once
// CRankManager: the ranking table and the billboard's messages (74).
//
// The table (RankInfo.KDat, or its BASETABLEREGION form) says which
// rankings exist and whether each is offered in this region and edition;
// the billboard window asks it for its titles and combo entries.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMessageReader;

// One row of the ranking table: columns 0-10 as numbers (column 0 the
// ranking type, column 2 its kind), the billboard's title text (column 1)
// and the kind's combo entry text (column 3), and whether the ranking is
// offered in the configured region and edition.
struct SRANKINFODATA {
    uint32_t m_dwTitleID = 0;
    uint32_t m_dwEntryID = 0;
    int32_t m_bEnabled = 0;
    int32_t m_anValue[11] = {};
};

class CRankManager : public CManagerBase, public KSingleton<CRankManager> {
    friend class KSingleton<CRankManager>;

public:
    static constexpr int32_t kColumns = 40;
    static constexpr int32_t kMaxRegion = 8;
    static constexpr const char16_t* kRankPath = u"..\\RiriData\\Common1\\RankInfo.KDat";
    static constexpr const char16_t* kRankRegionFormat = u"..\\RiriData\\Common1\\RankInfo_R%d.KDat";

    // 0 when the table loaded, 1 when it did not (a failed start).
    int Init() override { return InitRankData() == 0 ? 0 : 1; }
    // Deletes the rows and the manager itself: a later Instance is a new,
    // empty one.
    void Destroy() override;
    void Tick(double, int32_t) override {}
    // Loads the table: 0, or -1 with a log line.
    int InitRankData();

    // Whether the ranking of a type and kind is offered: the first such
    // row's flag, 0 when there is none.
    int32_t GetRankIsEnable(int32_t type, int32_t kind = 0) const;

    // ---- the billboard's rankings ----
    static constexpr uint8_t kRoute = 2, kMainType = 74, kRequestSub = 1;
    // 0 and the first row of a ranking type and kind, or 1 when there is none.
    int32_t GetRankInfoData(int32_t type, int32_t kind, SRANKINFODATA& out) const;
    // Every row of a type and kind in table order (the list emptied first):
    // 0 when at least one matched, 1 when none did.
    int32_t GetRankInfoData(int32_t type, int32_t kind, std::vector<const SRANKINFODATA*>& out) const;
    // Replaces the first row of a type and kind, or appends one (the
    // billboard's tests set their rankings so).
    void SetRankInfoData(int32_t type, int32_t kind, const SRANKINFODATA& info);
    // Appends a row of a type and kind after the ones it already has (a
    // kind may hold several rows, as the table's may).
    void AddRankInfoData(int32_t type, int32_t kind, const SRANKINFODATA& info);
    size_t RowCount() const { return m_vecRows.size(); }
    // 74/1: the ranking type, kind and page; the send's result.
    int C2CSReqBillboardInfo(uint8_t type, uint8_t kind, uint8_t page);
    // 74/2: handed to the billboard window (the payload after the header).
    int CS2CRespBillboardInfo(CMessageReader& payload);
    // Prepares the billboard for a ranking type, closes the exclusive
    // windows and shows it; a type the billboard refuses (above 7), or no
    // billboard, closes and shows nothing (-1).
    int SetBillboardType(int32_t type);

private:
    CRankManager() = default;
    std::vector<std::unique_ptr<SRANKINFODATA>> m_vecRows;
};
