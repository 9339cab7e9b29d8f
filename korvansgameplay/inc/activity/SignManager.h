#pragma once
// CSignManager: the sign-in (ticked every 30 s).
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CSignManager : public CManagerBase, public KSingleton<CSignManager> {
    friend class KSingleton<CSignManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CSignManager() = default;
};
