#pragma once
// CJewelRoundManager: the jewel round game.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CJewelRoundManager : public CManagerBase, public KSingleton<CJewelRoundManager> {
    friend class KSingleton<CJewelRoundManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CJewelRoundManager() = default;
};
