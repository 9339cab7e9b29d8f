#pragma once
// CBlueBoxManager: the blue-box gift packs.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBlueBoxManager : public CManagerBase, public KSingleton<CBlueBoxManager> {
    friend class KSingleton<CBlueBoxManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CBlueBoxManager() = default;
};
