/*
 * Runs a list of script commands in order, a stretch per tick, and tells the caller when the
 * script jumps or returns. SetScriptList gives the controller its own clones, Tick runs them from
 * m_nCurIndex on, and OnEvent passes events to the command at that index. The controller owns its
 * clones and destroys them in Clear, which Destroy calls first.
 */
#include "script/ScriptController.h"

#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KScriptController, KObject, 0)

void KScriptController::class_PropertiesSetup() {}

void KScriptController::Destroy() {
    K_GUARD_BEGIN
    Clear();
    KObject::Destroy();
    K_GUARD_END(u"KScriptController::Destroy")
}

// Clones are needed because commands change while they run, as a timer's remaining time does. Null
// entries and failed clones are dropped, so later commands move down by one index.
void KScriptController::SetScriptList(const KScriptCmdList& list) {
    K_GUARD_BEGIN
    Clear();
    for (int32_t i = 0; i < list.Count(); ++i)
        if (KScriptCmd* cmd = list[i])
            if (KScriptCmd* copy = cmd->Clone()) m_vecpScriptCmd.PushBack(copy);
    K_GUARD_END(u"KScriptController::SetScriptList")
}

// Runs commands until one waits, ends, restarts, jumps or returns, or the list is used up.
// Commands that finish at once share a single tick and all get the same dt. The result is 1 for a
// jump, 2 for a return and 0 otherwise.
int KScriptController::Tick(double dt, KPawnBase* owner) {
    K_GUARD_BEGIN
    // A command may end this controller (a new manager script replaces the
    // one that runs it): the loop stops then, and the object stays
    // allocated until the registry's sweep.
    while (m_nCurIndex < m_vecpScriptCmd.Count() && !IsDestroyed()) {
        KScriptCmd* cmd = m_vecpScriptCmd[m_nCurIndex];
        const int result = cmd ? cmd->Run(dt, owner) : eScriptRun_Skip;
        if (IsDestroyed()) return 0;
        switch (result) {
            case eScriptRun_Next:
            case eScriptRun_Skip:
                ++m_nCurIndex;
                break;
            case eScriptRun_Wait:
                // The index stays put, so the same command runs again on the next tick.
                m_bInProgress = 1;
                return 0;
            case eScriptRun_Done:
                m_bInProgress = 0;
                ++m_nCurIndex;
                break;
            case eScriptRun_Restart:
                // Leaving the loop here puts the first command off to the next tick; a script that
                // restarts itself would otherwise never leave this one.
                Reset();
                return 0;
            case eScriptRun_End:
                // An index equal to the count keeps later ticks from running anything until the
                // index is set back.
                m_nCurIndex = m_vecpScriptCmd.Count();
                return 0;
            case eScriptRun_Jump:
                // Moved on before leaving, so a later tick continues behind the jump instead of
                // jumping again.
                ++m_nCurIndex;
                return 1;
            case eScriptRun_Return:
                return 2;
            default:
                K_FATAL_ASSERT(u"Src\\KScriptController", 0, u"KScriptController::Tick error");
        }
    }
    return 0;
    K_GUARD_END(u"KScriptController::Tick")
}

// Commands are reset as well as the index, since they carry state from the last pass.
void KScriptController::Reset() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpScriptCmd.Count(); ++i)
        if (KScriptCmd* cmd = m_vecpScriptCmd[i]) cmd->Reset();
    m_nCurIndex = 0;
    m_bInProgress = 0;
    K_GUARD_END(u"KScriptController::Reset")
}

void KScriptController::Clear() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpScriptCmd.Count(); ++i) {
        KScriptCmd* cmd = m_vecpScriptCmd[i];
        // A command may already have been destroyed elsewhere; it must not be destroyed twice.
        if (cmd && !cmd->IsDestroyed()) cmd->Destroy();
        m_vecpScriptCmd[i] = nullptr;
    }
    m_vecpScriptCmd.Resize(0);
    K_GUARD_END(u"KScriptController::Clear")
}

void KScriptController::OnEvent(int32_t event) {
    K_GUARD_BEGIN
    if (m_nCurIndex < 0 || m_nCurIndex >= m_vecpScriptCmd.Count()) return;
    if (KScriptCmd* cmd = m_vecpScriptCmd[m_nCurIndex]) cmd->OnEvent(event);
    K_GUARD_END(u"KScriptController::OnEvent")
}

// An index outside the list, including one equal to the count, returns 0 and leaves the position
// alone. The chosen command is not reset.
int KScriptController::SetCurrentIndex(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecpScriptCmd.Count()) return 0;
    m_nCurIndex = index;
    return 1;
    K_GUARD_END(u"KScriptController::SetCurrentIndex")
}
