// The pawn's script: one running controller, a stack of suspended ones, the
// jump target and the return count (docs/scripts.md).
#include "core/KException.h"
#include "core/KMath.h"
#include "base/ScriptHooks.h"
#include "pawn/KPawnBase.h"

namespace {

// The short way from one yaw to another, in angle units.
int32_t ShortYawDelta(int32_t from, int32_t to) {
    int32_t d = (to - from) & 0xFFFF;
    if (d > 32768) d -= 65536;
    return d;
}

}  // namespace

void KPawnBase::EnableScriptCallBack(KObject* object) {
    K_GUARD_BEGIN
    if (auto* pawn = dynamic_cast<KPawnBase*>(object)) pawn->EnableScript();
    K_GUARD_END(u"KPawnBase::EnableScriptCallBack")
}

void KPawnBase::SetScriptCallBack(KObject* object) {
    K_GUARD_BEGIN
    if (auto* pawn = dynamic_cast<KPawnBase*>(object)) pawn->SetScript();
    K_GUARD_END(u"KPawnBase::SetScriptCallBack")
}

void KPawnBase::EnableScript() { K_GUARD_BEGIN EnableScript(m_bEnableScript, 0);  K_GUARD_END(u"KPawnBase::EnableScript") }

void KPawnBase::SetScript() { K_GUARD_BEGIN SetScript(KBasicString(m_strScriptName));  K_GUARD_END(u"KPawnBase::SetScript") }

void KPawnBase::SetScript(const KBasicString& name) {
    K_GUARD_BEGIN
    m_strScriptName = name;
    SScriptHooks::End(m_pScriptController);
    if (!name.IsEmpty()) m_pScriptController = SScriptHooks::CreateController(name);
    K_GUARD_END(u"KPawnBase::SetScript")
}

void KPawnBase::EnableScript(int32_t on, int32_t startIndex) {
    K_GUARD_BEGIN
    m_bEnableScript = m_pScriptController ? on : 0;
    if (m_bEnableScript && m_pScriptController) {
        SScriptHooks::Reset(m_pScriptController);
        SScriptHooks::SetCurrentIndex(m_pScriptController, startIndex);
    }
    K_GUARD_END(u"KPawnBase::EnableScript")
}

void KPawnBase::SetJumpScript(const KBasicString& name, int32_t startIndex, int32_t runByManager) {
    m_strJumpScriptName = name;
    m_nJumpScriptLine = startIndex;
    m_bJumpScriptByManager = runByManager;
}

int KPawnBase::IsScriptRunning() const {
    K_GUARD_BEGIN
    return m_bEnableScript && SScriptHooks::IsPlaying(m_pScriptController) ? 1 : 0;
    K_GUARD_END(u"KPawnBase::IsScriptRunning")
}

void KPawnBase::ScriptTick(double dt) {
    K_GUARD_BEGIN
    if (m_pScriptController) {
        const int result = SScriptHooks::Tick(m_pScriptController, dt, this);
        if (IsDestroyed()) return;  // a command ended the pawn; its Destroy ended the scripts
        if (result == 1) {
            const KBasicString target = m_strJumpScriptName;
            if (m_bJumpScriptByManager) {
                SScriptHooks::UseScript(target, this);
            } else {
                KScriptController* suspended = m_pScriptController;
                m_pScriptController = nullptr;
                SetScript(target);
                if (m_pScriptController) {
                    m_vecScriptStack.PushBack(suspended);
                    EnableScript(1, m_nJumpScriptLine);
                } else {
                    // No such script: the jumping script goes on after its
                    // jump instead of being stranded on the stack.
                    m_pScriptController = suspended;
                }
            }
            m_strJumpScriptName.Empty();
        } else if (result == 2) {
            SScriptHooks::End(m_pScriptController);
            for (int32_t i = 1; i < m_byScriptReturnLevel && !m_vecScriptStack.IsEmpty(); ++i) {
                KScriptController* top = m_vecScriptStack[m_vecScriptStack.Count() - 1];
                SScriptHooks::End(top);
                m_vecScriptStack.EraseAt(m_vecScriptStack.Count() - 1);
            }
            if (!m_vecScriptStack.IsEmpty()) {
                m_pScriptController = m_vecScriptStack[m_vecScriptStack.Count() - 1];
                m_vecScriptStack.EraseAt(m_vecScriptStack.Count() - 1);
            }
        }
    }
    if (!SScriptHooks::IsPlaying(m_pScriptController)) {
        SScriptHooks::End(m_pScriptController);
        m_bEnableScript = 0;
    }
    K_GUARD_END(u"KPawnBase::ScriptTick")
}

void KPawnBase::OnEvent(int32_t event) {
    K_GUARD_BEGIN
    if (!m_bEnableScript || !SScriptHooks::IsPlaying(m_pScriptController)) return;
    if (!SScriptHooks::InProgress(m_pScriptController)) return;
    SScriptHooks::OnEvent(m_pScriptController, event);
    K_GUARD_END(u"KPawnBase::OnEvent")
}

int KPawnBase::TurnPawnSimple(int32_t yaw, float time, double dt) {
    K_GUARD_BEGIN
    KRotation rot = m_Rot;
    if (time <= 0.0f) {
        rot.yaw = yaw;
        SetRotation(rot);
        return 0;
    }
    // The share of the rest a step covers is held to all of it: a step
    // longer than the time left ends at the yaw, not past it.
    double k = dt / double(time);
    if (k > 1.0) k = 1.0;
    rot.yaw = m_Rot.yaw + static_cast<int32_t>(ShortYawDelta(m_Rot.yaw, yaw) * k);
    SetRotation(rot);
    return 201;
    K_GUARD_END(u"KPawnBase::TurnPawnSimple")
}

// The pawn's part of Destroy: its scripts end and the script manager
// forgets it as a waiting pawn, so it hears no event once it is gone.
void KPawnBase::EndScripts() {
    K_GUARD_BEGIN
    SScriptHooks::End(m_pScriptController);
    for (int32_t i = 0; i < m_vecScriptStack.Count(); ++i) SScriptHooks::End(m_vecScriptStack[i]);
    m_vecScriptStack.Resize(0);
    m_bEnableScript = 0;
    SScriptHooks::ForgetWaitPawn(this);
    K_GUARD_END(u"KPawnBase::EndScripts")
}
