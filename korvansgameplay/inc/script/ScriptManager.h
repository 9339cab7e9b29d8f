#pragma once
// CScriptManager: the per-map scene scripts.
//
// Built so far: the manager the engine's start-up registers (flag 1, the
// 100 ms wheel, interval 5: ticked every half second) and UseScript, which
// scene paths reach through the engine. Script lists, their controllers and
// commands come with the scripts subsystem.
#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KActor;

class CScriptManager : public CManagerBase, public KSingleton<CScriptManager> {
    friend class KSingleton<CScriptManager>;

public:
    // 0 on success.
    int Init() override;
    // Advances the running scripts (every half second).
    void Tick(double elapsedSeconds, int32_t elapsedMicroseconds) override;

    // Ends the running script, then starts the loaded script of that name
    // (none for an empty name): with no pawn 1 once its controller exists,
    // 0 when no script was started. No scripts are loaded yet, so nothing
    // starts.
    int UseScript(const KBasicString& scriptName, KActor* pawn);

    int32_t m_nTickCount = 0;
    KBasicString m_strRunningScript;  // empty while no script runs

private:
    CScriptManager() = default;
    ~CScriptManager() override = default;
};
