#pragma once
// CRankManager: the ranking.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>
#include <map>
#include <utility>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMessageReader;

// The record of a ranking type and kind: the billboard's title text, the
// kind's combo entry text and whether the kind is open in this region.
struct SRankInfoData {
    uint32_t m_dwTitleID = 0;
    uint32_t m_dwEntryID = 0;
    int32_t m_bEnabled = 0;
};

class CRankManager : public CManagerBase, public KSingleton<CRankManager> {
    friend class KSingleton<CRankManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // Whether the ranking of a kind (1 to 7) is open: 1 or 0. Every kind is
    // closed until the ranking messages open them.
    int32_t GetRankIsEnable(int32_t kind) const {
        return kind >= 0 && kind < kKinds && m_bEnable[kind] ? 1 : 0;
    }
    void SetRankIsEnable(int32_t kind, int32_t on) {
        if (kind >= 0 && kind < kKinds) m_bEnable[kind] = on ? 1 : 0;
    }
    static constexpr int32_t kKinds = 8;

    // ---- the billboard's rankings ----
    static constexpr uint8_t kRoute = 2, kMainType = 74, kRequestSub = 1;
    // 0 and the record of a ranking type and kind, or 1 when there is none.
    int32_t GetRankInfoData(int32_t type, int32_t kind, SRankInfoData& out) const;
    void SetRankInfoData(int32_t type, int32_t kind, const SRankInfoData& info) { m_mapRankInfo[{type, kind}] = info; }
    // 74/1: the ranking type, kind and page; the send's result.
    int C2CSReqBillboardInfo(uint8_t type, uint8_t kind, uint8_t page);
    // 74/2: handed to the billboard window (the payload after the header).
    int CS2CRespBillboardInfo(CMessageReader& payload);
    // Prepares the billboard for a ranking type and shows it.
    int SetBillboardType(int32_t type);

private:
    std::map<std::pair<int32_t, int32_t>, SRankInfoData> m_mapRankInfo;

    CRankManager() = default;
    int32_t m_bEnable[kKinds] = {};
};
