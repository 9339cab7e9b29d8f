#pragma once
// CCheckPassTimeManager: the online time of the player (ticked every second).
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCheckPassTimeManager : public CManagerBase, public KSingleton<CCheckPassTimeManager> {
    friend class KSingleton<CCheckPassTimeManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CCheckPassTimeManager() = default;
};
