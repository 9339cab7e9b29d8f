#pragma once
// CMotionManager: the motions of the player.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMotionManager : public CManagerBase, public KSingleton<CMotionManager> {
    friend class KSingleton<CMotionManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CMotionManager() = default;
};
