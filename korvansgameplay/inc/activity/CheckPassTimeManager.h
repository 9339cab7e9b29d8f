#pragma once
// CCheckPassTimeManager: tells the game server every two minutes that the
// client is still counting play time (84/1). Ticked every second by the
// registry with the seconds elapsed since its last tick; a long gap sends
// once, the time past the two minutes dropped. Offline (network-mode flag
// 0, as in the tutorial) it neither counts nor sends.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCheckPassTimeManager : public CManagerBase, public KSingleton<CCheckPassTimeManager> {
    friend class KSingleton<CCheckPassTimeManager>;

public:
    static constexpr uint8_t kRoute = 3, kMainType = 84, kReportSub = 1;
    static constexpr float kReportSeconds = 120.0f;

    int Init() override { return 0; }
    // The registry's shutdown deletes the instance.
    void Destroy() override { DeleteSelf(); }
    // Adds the elapsed seconds; at two minutes or more sends the report and
    // starts again from 0.
    void Tick(double elapsed, int32_t) override;
    float Accumulated() const { return m_fPassTime; }

private:
    CCheckPassTimeManager() = default;
    float m_fPassTime = 0.0f;
};
