#pragma once
// CEmitterManager: the particle emitters placed in the scene.
//
// Built so far: the singleton the engine's start-up registers (its Init is
// the base's). Emitter bookkeeping comes with the particle subsystem.
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CEmitterManager : public CManagerBase, public KSingleton<CEmitterManager> {
    friend class KSingleton<CEmitterManager>;

public:
    void Tick(double, int32_t) override {}

private:
    CEmitterManager() = default;
    ~CEmitterManager() override = default;
};
