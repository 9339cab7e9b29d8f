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

private:
    CIBLuckyBarManager() = default;
};
