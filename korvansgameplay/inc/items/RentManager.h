#pragma once
// CRentManager: the rented items (ticked every second).
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CRentManager : public CManagerBase, public KSingleton<CRentManager> {
    friend class KSingleton<CRentManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The minutes the server counts for the rented items (73/4).
    void SetNowPassedMinute(int32_t minutes) { m_nNowPassedMinute = minutes; }
    int32_t m_nNowPassedMinute = 0;

private:
    CRentManager() = default;
};
