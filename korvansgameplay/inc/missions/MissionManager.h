#pragma once
// CMissionManager: the mission table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMissionManager : public CManagerBase, public KSingleton<CMissionManager> {
    friend class KSingleton<CMissionManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CMissionManager() = default;
};
