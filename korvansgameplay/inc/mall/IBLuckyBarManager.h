#pragma once
// CIBLuckyBarManager: the item mall's lucky bar.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CIBLuckyBarManager : public CManagerBase, public KSingleton<CIBLuckyBarManager> {
    friend class KSingleton<CIBLuckyBarManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // The check values of lucky bar 1-3 that the mall requests carry (the
    // old mall's 32-bit one, the new mall's 64-bit one): 0 until the bars'
    // data arrive, and for any other bar.
    uint64_t GetNewLuckyBarCheckSum(int32_t bar) const { return bar >= 1 && bar <= 3 ? m_aqwNewCheckSum[bar - 1] : 0; }
    uint64_t m_aqwNewCheckSum[3] = {};

    uint32_t GetLuckyBarCheckSum(int32_t bar) const { return bar >= 1 && bar <= 3 ? m_adwCheckSum[bar - 1] : 0; }
    uint32_t m_adwCheckSum[3] = {};

private:
    CIBLuckyBarManager() = default;
};
