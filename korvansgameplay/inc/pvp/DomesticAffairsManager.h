#pragma once
// CDomesticAffairsManager: the domestic affairs.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CDomesticAffairsManager : public CManagerBase, public KSingleton<CDomesticAffairsManager> {
    friend class KSingleton<CDomesticAffairsManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CDomesticAffairsManager() = default;
};
