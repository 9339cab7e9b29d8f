#include "skills/KSkillEmitterBase.h"

#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitterBase, KActor, 0)

void KSkillEmitterBase::class_PropertiesSetup() {}

int KSkillEmitterBase::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pCaster || !spawn->pSkillData) return -1;
    m_bySlot = spawn->bySlot;
    m_pCaster = spawn->pCaster;
    m_qwTargetID = spawn->qwTargetID;
    m_vTargetPos = spawn->vTargetPos;
    m_pSkillData = spawn->pSkillData;
    return 0;
    K_GUARD_END(u"KSkillEmitterBase::SetDefaultValue")
}

void KSkillEmitterBase::StartMainEffect(float seconds) {
    m_fCountDown = seconds;
    m_bStarted = 1;
}
