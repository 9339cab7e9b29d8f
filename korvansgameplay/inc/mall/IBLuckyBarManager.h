#pragma once
// CIBLuckyBarManager: the prize lists of the item mall's three lucky bars
// (fruit machines), their names, play costs and the check values by which
// the client tells the server which list it holds.
//
// Base mall (ENABLENEWIBSHOPUI off): the lists come from
// "..\RiriData\Common1\IBLuckyBar_R%d.KDat" (exactly seven tab-separated
// columns: 0 bar, 2 item id, 5 count; "#" lines are comments; rows of one
// bar need not be adjacent and stay in file order) and each bar's 32-bit
// check value is the sum of its item ids and counts. A missing table, a row
// of another column count or a line too long for the buffer fails Init with
// a line naming the table line. Region mall: names, costs, lists and 64-bit
// check values arrive with 28/30, the offered bars with 28/102.
//
// Sub command 30 is outside input: a list that runs past its message or a
// bar name without its zero is logged and dropped.
//
// A start-order manager. Main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SIBLuckyBarItem {
    uint32_t unItemID = 0;
    uint32_t byCount = 0;
    bool operator==(const SIBLuckyBarItem&) const = default;
};
using IBLuckyBarList = std::vector<SIBLuckyBarItem>;

class CIBLuckyBarManager : public CManagerBase, public KSingleton<CIBLuckyBarManager> {
    friend class KSingleton<CIBLuckyBarManager>;

public:
    static constexpr const char16_t* kTableFormat = u"..\\RiriData\\Common1\\IBLuckyBar_R%d.KDat";
    static constexpr int kColumns = 7;
    static constexpr int kLineUnits = 1024;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int LoadIBLuckyBarData();
    void CalcIBLuckyBarCheckSum();

    // 0 and the bar's list, or -1 (null) when the bar has none.
    int GetIBLuckyBarInfo(int32_t bar, const IBLuckyBarList*& out) const;
    void GetLuckyBarName(KBasicString& out, int32_t bar) const;
    uint32_t GetLuckyBarCheckSum(int32_t bar) const { return Valid(bar) ? m_adwCheckSum[bar - 1] : 0; }
    void SetLuckyBarCheckSum(int32_t bar, uint32_t value) {
        if (Valid(bar)) m_adwCheckSum[bar - 1] = value;
    }
    uint64_t GetNewLuckyBarCheckSum(int32_t bar) const { return Valid(bar) ? m_aqwNewCheckSum[bar - 1] : 0; }
    void SetNewLuckyBarCheckSum(int32_t bar, uint32_t low, uint32_t high) {
        if (Valid(bar)) m_aqwNewCheckSum[bar - 1] = uint64_t(high) << 32 | low;
    }
    uint16_t GetLuckyBarCost(int32_t bar) const { return Valid(bar) ? m_awCost[bar - 1] : 0; }
    // Stores the mask; 1 when it differs from the stored one.
    int SetOfferedBars(uint8_t mask);
    int IsBarOffered(int32_t bar) const { return Valid(bar) ? (m_byOfferedBars >> (bar - 1)) & 1 : 0; }
    // Sub command 30 of the base and the region mall: 0 applied, -1 dropped.
    int UpdateIBLuckyBarInfo(const uint8_t* payload, int32_t size);
    int UpdateNewIBLuckyBarInfo(const uint8_t* payload, int32_t size);

    static uint32_t UnpackItemID(uint32_t word) { return word & 0x1FFFF; }
    static uint32_t UnpackCount(uint32_t word) { return word >> 24; }

    uint32_t m_adwCheckSum[3] = {};
    uint64_t m_aqwNewCheckSum[3] = {};
    KBasicString m_astrName[3];
    uint16_t m_awCost[3] = {};
    uint8_t m_byOfferedBars = 0;

private:
    CIBLuckyBarManager() = default;
    static bool Valid(int32_t bar) { return bar >= 1 && bar <= 3; }
    IBLuckyBarList& ListOf(int32_t bar) { return m_mapBars[bar]; }

    std::map<int32_t, IBLuckyBarList> m_mapBars;
};
