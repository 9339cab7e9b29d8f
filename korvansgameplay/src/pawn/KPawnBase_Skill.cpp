// The pawn's five skill slots: how a slot ends (docs/pawns.md, "Skill-effect
// slots"); the play of a use is in KPawnBase_SkillPlay.cpp.
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "skills/KSkillEmitterBase.h"
#include "skills/SkillManager.h"

void KPawnBase::ClearSkillInfo(int32_t slot) {
    K_GUARD_BEGIN
    SSkillSlot* effect = GetSkillEffect(slot);
    if (!effect) return;
    if (effect->pEmitter && !effect->pEmitter->IsDestroyed()) effect->pEmitter->Destroy();
    effect->pEmitter = nullptr;
    effect->bActive = 0;
    effect->bEffectDone = 0;
    effect->bProcessDone = 0;
    effect->bResultApplied = 0;
    effect->bResultPending = 0;
    effect->pSkill = nullptr;
    effect->nTargetID = 0;
    effect->fTargetX = 0.0f;
    effect->fTargetY = 0.0f;
    effect->vecTarget.Resize(0);
    if (m_byCurSkillEffect == slot) {
        m_byCurSkillEffect = 255;
        m_bSkillInProgress = 0;
    }
    K_GUARD_END(u"KPawnBase::ClearSkillInfo")
}

void KPawnBase::SkillDirectFinish(int32_t slot) {
    K_GUARD_BEGIN
    SSkillSlot* effect = GetSkillEffect(slot);
    // A slot that holds no use has nothing to end; an emitter left on it
    // (a use that was never marked active) still goes.
    if (!effect || (!effect->bActive && !effect->pEmitter)) return;
    effect->bEffectDone = 1;
    effect->bProcessDone = 1;
    effect->bResultApplied = 1;
    ClearSkillInfo(slot);
    K_GUARD_END(u"KPawnBase::SkillDirectFinish")
}

void KPawnBase::SkillProcessFinish(int32_t slot) {
    K_GUARD_BEGIN
    SSkillSlot* effect = GetSkillEffect(slot);
    if (!effect) return;
    effect->bProcessDone = 1;
    if (effect->bEffectDone && effect->bResultApplied) ClearSkillInfo(slot);
    K_GUARD_END(u"KPawnBase::SkillProcessFinish")
}

int KPawnBase::FinishStoppedSkill(int32_t slot, uint8_t result) {
    K_GUARD_BEGIN
    int processFinished = 0;
    if (SSkillSlot* effect = GetSkillEffect(slot)) {
        const KSkillEmitterBase* emitter = effect->pEmitter;
        const SSkillAttr* skill = effect->pSkill;
        const bool playsOn = emitter && emitter->m_bFired && skill && skill->bySkillKind != 5 &&
                             (skill->bySkillKind != 1 || emitter->m_fProcessTime > 0.0f) && result != 19;
        if (playsOn)
            SkillProcessFinish(slot);
        else
            SkillDirectFinish(slot);
        processFinished = playsOn ? 1 : 0;
    }
    m_anSkillMoveWord[0] = m_anSkillMoveWord[1] = 0;
    return processFinished;
    K_GUARD_END(u"KPawnBase::FinishStoppedSkill")
}

void KPawnBase::SkillEffectFinish(int32_t slot) {
    K_GUARD_BEGIN
    SSkillSlot* effect = GetSkillEffect(slot);
    if (!effect) return;
    if (effect->bResultPending) ShowSkillResults(slot);
    effect->bEffectDone = 1;
    if (effect->bProcessDone && effect->bResultApplied) ClearSkillInfo(slot);
    K_GUARD_END(u"KPawnBase::SkillEffectFinish")
}

void KPawnBase::ShowSkillResults(int32_t slot) {
    K_GUARD_BEGIN
    SSkillSlot* effect = GetSkillEffect(slot);
    if (!effect) return;
    // A transfer skill's results stay pending through the first showing, so
    // that the caster's share (which needs them pending) is shown too.
    const bool transfer = effect->pSkill && effect->pSkill->bySkillKind == 11;
    ApplySkillResult(slot, 1, transfer ? 1 : 0, 1.0f, 2);
    if (transfer) ApplySkillResultTransfer(slot, 1, 0, 1.0f, 2);
    K_GUARD_END(u"KPawnBase::ShowSkillResults")
}

void KPawnBase::SetCurSkillSlot(int32_t slot) {
    K_GUARD_BEGIN
    if (m_byCurSkillEffect < kSkillEffectSlots || m_byCurSkillEffect == 255) m_byCurSkillEffect = uint8_t(slot);
    K_GUARD_END(u"KPawnBase::SetCurSkillSlot")
}

