#pragma once
// CDeityKeyManager: the deity keys.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CDeityKeyManager : public CManagerBase, public KSingleton<CDeityKeyManager> {
    friend class KSingleton<CDeityKeyManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CDeityKeyManager() = default;
};
