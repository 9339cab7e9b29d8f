#pragma once
// CEffectUIManager: the effects shown over the windows.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CEffectUIManager : public CManagerBase, public KSingleton<CEffectUIManager> {
    friend class KSingleton<CEffectUIManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CEffectUIManager() = default;
};
