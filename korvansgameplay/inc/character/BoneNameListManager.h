#pragma once
// CBoneNameListManager: the bone names of the characters.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBoneNameListManager : public CManagerBase, public KSingleton<CBoneNameListManager> {
    friend class KSingleton<CBoneNameListManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CBoneNameListManager() = default;
};
