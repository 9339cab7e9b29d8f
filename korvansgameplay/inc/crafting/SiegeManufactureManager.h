#pragma once
// CSiegeManufactureManager: the siege manufacture table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CSiegeManufactureManager : public CManagerBase, public KSingleton<CSiegeManufactureManager> {
    friend class KSingleton<CSiegeManufactureManager>;

public:
    int Init() override { return 0; }
    // Loads the manufacture table when its feature lands; 0 until then (run
    // by CItemManager::Init).
    int32_t LoadItemManufactData() { return 0; }
    void Tick(double, int32_t) override {}

private:
    CSiegeManufactureManager() = default;
};
