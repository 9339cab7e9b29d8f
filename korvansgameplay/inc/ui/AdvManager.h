#pragma once
// CAdvManager: the advertisement pictures of the loading board.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CAdvManager : public CManagerBase, public KSingleton<CAdvManager> {
    friend class KSingleton<CAdvManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CAdvManager() = default;
};
