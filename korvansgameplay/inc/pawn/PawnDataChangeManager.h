#pragma once
// CPawnDataChangeManager: the pawn data changes by level and career.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CPawnDataChangeManager : public CManagerBase, public KSingleton<CPawnDataChangeManager> {
    friend class KSingleton<CPawnDataChangeManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CPawnDataChangeManager() = default;
};
