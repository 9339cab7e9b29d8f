#pragma once
// CScriptManager: the per-map scene scripts.
//
// Built so far: the manager the engine's start-up registers (flag 1, the
// 100 ms wheel, interval 5: ticked every half second). Script lists and
// their commands come with the scripts subsystem.
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CScriptManager : public CManagerBase, public KSingleton<CScriptManager> {
    friend class KSingleton<CScriptManager>;

public:
    // 0 on success.
    int Init() override;
    // Advances the running scripts (every half second).
    void Tick(double elapsedSeconds, int32_t elapsedMicroseconds) override;

    int32_t m_nTickCount = 0;

private:
    CScriptManager() = default;
    ~CScriptManager() override = default;
};
