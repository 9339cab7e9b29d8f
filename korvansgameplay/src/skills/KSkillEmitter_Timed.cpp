#include "skills/KSkillEmitter_Timed.h"

#include <cmath>

#include "actors/KSkeletalMeshActor.h"
#include "base/SkillPawnHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "PlatformClock.h"
#include "skills/EffectPack.h"
#include "skills/SkillManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_UnfoldEffect, KSkillEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_FixedTime, KSkillEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_Gush, KSkillEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_Plasma, KSkillEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_LightingBolt, KSkillEmitterBase, 0)

namespace {

constexpr int32_t kTimedEmitterLogCategory = 25;
const char16_t* const kTimedEmitterHitBone = u"Link Hit";
constexpr uint32_t kTimedEmitterBeamType = 3;

KEmitterBase* TimedFirstProc(KEmitterActor* actor) {
    return actor && actor->m_vecpEmitterProcs.Count() > 0 ? actor->m_vecpEmitterProcs[0] : nullptr;
}

void TimedAimBeams(KEmitterActor* actor, const KVector3& point) {
    if (!actor) return;
    for (KEmitterBase* proc : actor->m_vecpEmitterProcs) {
        if (!proc || proc->GetEmitterType() != kTimedEmitterBeamType) continue;
        if (auto* beam = dynamic_cast<KBeamEmitterProc*>(proc)) beam->m_vEndPoint = point;
    }
}

}  // namespace

void KSkillEmitter_UnfoldEffect::class_PropertiesSetup() {}
void KSkillEmitter_FixedTime::class_PropertiesSetup() {}
void KSkillEmitter_Gush::class_PropertiesSetup() {}
void KSkillEmitter_Plasma::class_PropertiesSetup() {}
void KSkillEmitter_LightingBolt::class_PropertiesSetup() {}

// ---- UnfoldEffect ----

void KSkillEmitter_UnfoldEffect::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    SpawnCastOnCaster();
    K_GUARD_END(u"KSkillEmitter_UnfoldEffect::InitProperties")
}

void KSkillEmitter_UnfoldEffect::StartMainEffect(float seconds) {
    K_GUARD_BEGIN
    KSkillEmitterBase::StartMainEffect(seconds);
    SpawnLaunchOnCaster();
    DestroyEmitterList(m_vecEmitter2, true);
    K_GUARD_END(u"KSkillEmitter_UnfoldEffect::StartMainEffect")
}

void KSkillEmitter_UnfoldEffect::Tick(double dt) {
    K_GUARD_BEGIN
    if (!m_bFired || !m_pCaster) return;
    if (m_fProcessTime > 0.0f)
        m_fProcessTime -= float(dt);
    else
        SSkillPawnHooks::SkillEffectFinish(m_pCaster, m_bySlot);
    K_GUARD_END(u"KSkillEmitter_UnfoldEffect::Tick")
}

void KSkillEmitter_UnfoldEffect::Destroy() {
    K_GUARD_BEGIN
    DestroyEmitterList(m_vecEmitter2, true);
    DestroyEmitterList(m_vecEmitter, false);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_UnfoldEffect::Destroy")
}

// ---- FixedTime ----

void KSkillEmitter_FixedTime::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    SpawnCastOnCaster();
    K_GUARD_END(u"KSkillEmitter_FixedTime::InitProperties")
}

void KSkillEmitter_FixedTime::StartMainEffect(float seconds) {
    K_GUARD_BEGIN
    KSkillEmitterBase::StartMainEffect(seconds);
    DestroyEmitterList(m_vecEmitter2, true);
    K_GUARD_END(u"KSkillEmitter_FixedTime::StartMainEffect")
}

void KSkillEmitter_FixedTime::Tick(double dt) {
    (void)dt;
    if (m_bFired) m_bFired = 0;
}

void KSkillEmitter_FixedTime::Destroy() {
    K_GUARD_BEGIN
    DestroyEmitterList(m_vecEmitter2, true);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_FixedTime::Destroy")
}

// ---- Gush ----

int KSkillEmitter_Gush::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    m_fLength = kDefaultLength;
    return KSkillEmitterBase::SetDefaultValue(spawn);
    K_GUARD_END(u"KSkillEmitter_Gush::SetDefaultValue")
}

void KSkillEmitter_Gush::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    if (!HasLaunchPack() || !m_pCaster) {
        // Nothing to show: the effect phase still ends, or the use would
        // wait for it for ever.
        if (m_pCaster) SSkillPawnHooks::SkillEffectFinish(m_pCaster, m_bySlot);
        return;
    }
    m_pLaunchEffect->Spawn(this, m_pCaster, m_vecEmitter);
    const KVector<SEmitterInfo> spawned = m_vecEmitter;
    for (const SEmitterInfo& handle : spawned) {
        KEmitterBase* proc = TimedFirstProc(handle.GetEmitterActor());
        if (!proc || !proc->m_pEmitter) continue;
        const KRangeVector& range = proc->m_pEmitter->m_StartVelocityRange;
        const float speed = KVector3{range.x.m_fMax, range.y.m_fMax, range.z.m_fMax}.Length();
        if (!(speed > 0.0f)) continue;  // a stream that does not move is left as it is
        const float life = m_fLength / speed;
        proc->m_LifeRange = KRange{life, life};
        proc->m_fFadeOutStart = 0.7f * life;
    }
    // Once for the whole pack: the use's results show and its effect phase ends.
    SSkillPawnHooks::SkillEffectFinish(m_pCaster, m_bySlot);
    K_GUARD_END(u"KSkillEmitter_Gush::InitProperties")
}

void KSkillEmitter_Gush::Destroy() {
    K_GUARD_BEGIN
    DestroyEmitterList(m_vecEmitter, true);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_Gush::Destroy")
}

// ---- Plasma ----

void KSkillEmitter_Plasma::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    SpawnCastOnCaster();
    K_GUARD_END(u"KSkillEmitter_Plasma::InitProperties")
}

void KSkillEmitter_Plasma::StartMainEffect(float seconds) {
    K_GUARD_BEGIN
    KSkillEmitterBase::StartMainEffect(seconds);
    if (!m_bStopped) {
        if (m_nTargetID != 0) {
            KPawnBase* target = FindPawnByID(m_nTargetID);
            uint16_t bone = 0;
            if (target && SSkillPawnHooks::Actor(target)->PossessResource() &&
                SSkillPawnHooks::Actor(target)->GetBoneIndexByName(KBasicString(kTimedEmitterHitBone), bone))
                m_wHitBone = bone;
        } else {
            SetTargetOntoLevel();
        }
        SpawnLaunchOnCaster();
    }
    DestroyEmitterList(m_vecEmitter2, true);
    K_GUARD_END(u"KSkillEmitter_Plasma::StartMainEffect")
}

KVector3 KSkillEmitter_Plasma::AimPoint() {
    K_GUARD_BEGIN
    KPawnBase* target = m_nTargetID != 0 ? FindPawnByID(m_nTargetID) : nullptr;
    if (!target) return m_vTargetPos;  // a target that left keeps the last aim point
    uint16_t bone = 0;
    if (m_wHitBone == 0xFFFF && SSkillPawnHooks::Actor(target)->PossessResource() &&
        SSkillPawnHooks::Actor(target)->GetBoneIndexByName(KBasicString(kTimedEmitterHitBone), bone))
        m_wHitBone = bone;
    m_vTargetPos = m_wHitBone != 0xFFFF ? SSkillPawnHooks::Actor(target)->GetBonePosition(m_wHitBone) : SSkillPawnHooks::Actor(target)->m_OBB.m_vWorldCenter;
    return m_vTargetPos;
    K_GUARD_END(u"KSkillEmitter_Plasma::AimPoint")
}

void KSkillEmitter_Plasma::Tick(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    if (!m_pCaster) return;
    if (m_bStopped) {
        SSkillPawnHooks::SkillDirectFinish(m_pCaster, m_bySlot);
        return;
    }
    if (!m_bFired) return;
    const KVector3 aim = AimPoint();
    if (!HasLaunchPack()) return;
    for (const SEmitterInfo& handle : m_vecEmitter) TimedAimBeams(handle.GetEmitterActor(), aim);
    KPawnBase* target = m_nTargetID != 0 ? FindPawnByID(m_nTargetID) : nullptr;
    if (target != m_pCaster) SSkillPawnHooks::TurnPawn(m_pCaster, aim, 0.0);
    K_GUARD_END(u"KSkillEmitter_Plasma::Tick")
}

void KSkillEmitter_Plasma::Destroy() {
    K_GUARD_BEGIN
    DestroyEmitterList(m_vecEmitter2, true);
    DestroyEmitterList(m_vecEmitter, true);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_Plasma::Destroy")
}

// ---- LightingBolt ----

int KSkillEmitter_LightingBolt::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pSkillData) return -1;
    const KVector<int32_t>& param = spawn->pSkillData->vecParam;
    const int32_t id = int32_t(spawn->pSkillData->wSkillID);
    if (param.Num() < 2) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTimedEmitterLogCategory,
                                            u"Skill[%d] type SKILLTYPE_LIGHTINGBOLT param size < 2! skill.dat error!\n", id);
        return -1;
    }
    if (param[0] == 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTimedEmitterLogCategory,
                                            u"Skill[%d] type SKILLTYPE_LIGHTINGBOLT param 1 == 0! skill.dat error!\n", id);
        return -1;
    }
    // A negative count would strike nothing and never end the use.
    if (param[0] < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTimedEmitterLogCategory,
                                            u"Skill[%d] type SKILLTYPE_LIGHTINGBOLT param 1 < 0! skill.dat error!\n", id);
        return -1;
    }
    const int32_t n = param[0];
    m_nBoltsLeft = m_nHitsLeft = n;
    m_fShare = 1.0f / float(n);
    m_fInterval = float(param[1]) * m_fShare;
    m_fBoltTimer = 0.0f;
    m_fFirstHitDelay = param.Num() >= 3 ? float(param[2]) : m_fInterval / 2.0f;
    m_fHitTimer = m_fFirstHitDelay;
    m_vOffset = KVector3{0.0f, 0.0f, 0.0f};
    return KSkillEmitterBase::SetDefaultValue(spawn);
    K_GUARD_END(u"KSkillEmitter_LightingBolt::SetDefaultValue")
}

void KSkillEmitter_LightingBolt::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    SpawnCastOnCaster();
    K_GUARD_END(u"KSkillEmitter_LightingBolt::InitProperties")
}

void KSkillEmitter_LightingBolt::StartMainEffect(float seconds) {
    K_GUARD_BEGIN
    KSkillEmitterBase::StartMainEffect(seconds);
    DestroyEmitterList(m_vecEmitter2, true);
    K_GUARD_END(u"KSkillEmitter_LightingBolt::StartMainEffect")
}

void KSkillEmitter_LightingBolt::Strike() {
    K_GUARD_BEGIN
    KActor* target = m_nTargetID != 0 ? FindActorByID(m_nTargetID) : nullptr;
    KVector3 destination;
    if (target && !target->IsDestroyed()) {
        destination = target->m_Pos;
    } else {
        SetTargetOntoLevel();
        destination = m_vTargetPos;
    }
    // The jitter comes from the C run-time generator, x first: -4 to 4.
    KVector3 strike = destination + m_vOffset;
    strike.x += float(Platform::Rand() % 9 - 4);
    strike.y += float(Platform::Rand() % 9 - 4);
    if (!HasLaunchPack()) return;
    KVector<SEmitterInfo> spawned;
    m_pLaunchEffect->Spawn(this, strike, spawned);
    for (const SEmitterInfo& handle : spawned) {
        KEmitterActor* actor = handle.GetEmitterActor();
        KEmitterBase* first = TimedFirstProc(actor);
        if (first && first->GetEmitterType() == kTimedEmitterBeamType) {
            if (m_pCaster) MoveActor(actor, SSkillPawnHooks::Actor(m_pCaster)->m_Pos + KVector3{0.0f, 0.0f, 70.0f});
            TimedAimBeams(actor, destination);
        }
        m_vecEmitter.PushBack(handle);
    }
    K_GUARD_END(u"KSkillEmitter_LightingBolt::Strike")
}

void KSkillEmitter_LightingBolt::Tick(double dt) {
    K_GUARD_BEGIN
    if (!m_bFired || !m_pCaster) return;
    if (m_nBoltsLeft > 0) {
        m_fBoltTimer -= float(dt);
        if (m_fBoltTimer <= 0.0f) {
            Strike();
            --m_nBoltsLeft;
            m_fBoltTimer = m_fInterval;
        }
    }
    if (m_nHitsLeft > 0) {
        m_fHitTimer -= float(dt);
        if (m_fHitTimer <= 0.0f) {
            if (UseResultsPending() == 1) {
                SSkillPawnHooks::ApplySkillResult(m_pCaster, m_bySlot, 0, 1, m_fShare, 2);
                if (IsTransferSkill()) SSkillPawnHooks::ApplySkillResultTransfer(m_pCaster, m_bySlot, 0, 1, m_fShare, 2);
            }
            if (IsDestroyed()) return;  // the hand-over ended the use
            --m_nHitsLeft;
            m_fHitTimer = m_fInterval;
            if (m_nHitsLeft == 0) {
                EndUseResults();
                SSkillPawnHooks::SkillEffectFinish(m_pCaster, m_bySlot);
            }
        }
    }
    K_GUARD_END(u"KSkillEmitter_LightingBolt::Tick")
}

void KSkillEmitter_LightingBolt::Destroy() {
    K_GUARD_BEGIN
    DestroyEmitterList(m_vecEmitter2, true);
    DestroyEmitterList(m_vecEmitter, false);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_LightingBolt::Destroy")
}
