#pragma once
// CWarpRecordManager: the warp records.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CWarpRecordManager : public CManagerBase, public KSingleton<CWarpRecordManager> {
    friend class KSingleton<CWarpRecordManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CWarpRecordManager() = default;
};
