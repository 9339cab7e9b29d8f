#pragma once
// CJewelKingManager: the jewel king game.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CJewelKingManager : public CManagerBase, public KSingleton<CJewelKingManager> {
    friend class KSingleton<CJewelKingManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CJewelKingManager() = default;
};
