#pragma once
// CIgnoreWordManager: the word filter.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CIgnoreWordManager : public CManagerBase, public KSingleton<CIgnoreWordManager> {
    friend class KSingleton<CIgnoreWordManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CIgnoreWordManager() = default;
};
