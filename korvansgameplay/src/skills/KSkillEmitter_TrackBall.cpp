#include "skills/KSkillEmitter_TrackBall.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPawnBase.h"
#include "skills/SkillManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_TrackBall, KSkillEmitterBase, 0)

namespace {
constexpr int32_t kSkillEmitterLogCategory = 25;
}

void KSkillEmitter_TrackBall::class_PropertiesSetup() {}

int KSkillEmitter_TrackBall::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pSkillData) return -1;
    const KVector<int32_t>& param = spawn->pSkillData->vecParam;
    if (param.Num() < 5) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillEmitterLogCategory,
                                            u"Skill[%d] type SKILLTYPE_TRACKBALL param size < 5! skill.dat error!\n",
                                            int32_t(spawn->pSkillData->wSkillID));
        return -1;
    }
    m_bPreSpawn = param[0];
    m_wSpeed = uint16_t(param[1]);
    m_byLayout = uint8_t(param[2]);
    m_bReverse = param[3];
    m_byAimAtOrigin = uint8_t(param[4]);
    return KSkillEmitterBase::SetDefaultValue(spawn);
    K_GUARD_END(u"KSkillEmitter_TrackBall::SetDefaultValue")
}

void KSkillEmitter_TrackBall::StartMainEffectStep2() {
    if (m_bAborted || m_bFired) return;
    m_bFired = 1;
}

void KSkillEmitter_TrackBall::Tick(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    if (!m_pCaster) return;
    if (m_bAborted) {
        m_pCaster->SkillDirectFinish(m_bySlot);
        return;
    }
    if (!m_bFired || m_bFinished) return;
    SSkillSlot* use = m_pCaster->GetSkillEffect(m_bySlot);
    // The result is handed over at the target's end of the flight (the
    // caster's end for a reverse flight: only a transfer skill's share).
    if (use && use->bResultPending == 1) {
        if (!m_bReverse)
            m_pCaster->ApplySkillResult(m_bySlot, 0, 1, 1.0f, 2);
        else if (m_pSkillData && m_pSkillData->bySkillKind == 11)
            m_pCaster->ApplySkillResultTransfer(m_bySlot, 0, 1, 1.0f, 2);
    }
    if (use) {
        use->bResultPending = 0;
        use->bResultApplied = 1;
    }
    m_bFinished = 1;
    m_pCaster->SkillEffectFinish(m_bySlot);
    K_GUARD_END(u"KSkillEmitter_TrackBall::Tick")
}

void KSkillEmitter_TrackBall::SetMainEffectRot() {}
