#pragma once
// KScriptController: runs one script for one owner (a pawn, a ghost NPC,
// the tutorial or the script manager itself). It holds its own clones of
// the script's commands, the index of the current one and the in-progress
// flag; each Tick runs commands from the current one until one waits or the
// list ends (docs/scripts.md).
#include <cstdint>

#include "core/KObject.h"
#include "script/ScriptCmd.h"

class KPawnBase;

// A controller lies in one cache line (it is read on every tick of its owner).
class alignas(64) KScriptController : public KObject {
    DECLARE_KRUNTIME_CLASS(KScriptController)
public:
    KScriptController() = default;
    void class_PropertiesSetup() override;
    // Clear, then the object's end.
    void Destroy() override;

    // Clear, then a clone of every command of the list, in order. The index
    // and the in-progress flag stay.
    void SetScriptList(const KScriptCmdList& list);
    // Runs commands: 0 normally, 1 when a command asked for a jump, 2 for a
    // return. A result outside 0..7 is the fatal "KScriptController::Tick
    // error".
    int Tick(double dt, KPawnBase* owner);
    // Every command re-armed, back to the first, not in progress.
    void Reset();
    // Destroys the clones; the list is empty afterwards.
    void Clear();
    // To the current command (nothing when the index is outside the list).
    void OnEvent(int32_t event);
    // 1 and the index becomes current when it lies in the list; else 0.
    int SetCurrentIndex(int32_t index);
    // 1 while the list is not empty and the index is inside it.
    int IsPlaying() const { return m_vecpScriptCmd.Count() > 0 && m_nCurIndex < m_vecpScriptCmd.Count() ? 1 : 0; }

    int32_t m_nCurIndex = 0;
    KScriptCmdList m_vecpScriptCmd;  // owned clones
    int32_t m_bInProgress = 0;
};
