/*
 * Flies the particles of a skill effect at a target actor or a fixed point, first on a random
 * upward arc and then homing with growing speed. SetDefaultValue reads the start speed,
 * InitProperties spawns the launch pack and picks the arc, and Tick moves the particles until one
 * arrives. After that Tick leaves time for the hit effect, runs the hit callback and takes the
 * emitter out of the level. m_bFired gates Tick: InitProperties sets it and LeaveLevel clears it.
 */
#include "skills/KSkillEmitter_TrackKey.h"

#include <cmath>

#include "actors/KSkeletalMeshActor.h"
#include "base/PawnHooks.h"
#include "base/SkillPawnHooks.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "scene/KLevel.h"
#include "skills/EffectPack.h"
#include "skills/SkillManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_TrackKey, KSkillEmitterBase, 0)

namespace {
constexpr int32_t kTrackKeyLogCategory = 1;
}

void KSkillEmitter_TrackKey::class_PropertiesSetup() {}

int KSkillEmitter_TrackKey::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pSkillData) return -1;
    // Entry 1 of vecHitTime holds the start speed, so two entries are the minimum. With fewer, the
    // call ends with -1 before the base class sees the spawn.
    if (spawn->pSkillData->vecHitTime.Num() < 2) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTrackKeyLogCategory,
                                            u"Skill[%d] type SKILLTYPE_FIREBOLT param size < 1! skill.dat error!\n",
                                            int32_t(spawn->pSkillData->wSkillID));
        return -1;
    }
    // The start speed is a float column of the skill table: out of int32's
    // range or NaN it truncates to INT32_MIN (speed 0) instead of a
    // conversion the language leaves undefined.
    m_wSpeed = uint16_t(TruncToInt32(spawn->pSkillData->vecHitTime[1]));
    return KSkillEmitterBase::SetDefaultValue(spawn);
    K_GUARD_END(u"KSkillEmitter_TrackKey::SetDefaultValue")
}

void KSkillEmitter_TrackKey::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    if (HasLaunchPack()) m_pLaunchEffect->Spawn(this, m_Pos, m_vecEmitter);
    m_bFired = 1;
    CProbabilityManager* random = CProbabilityManager::Instance();
    const int32_t r1 = random->GetRandomNumber(0, 99);
    const int32_t r2 = random->GetRandomNumber(0, 99);
    // Only the horizontal direction is random, the length is fixed at 10: draws of 20 and 10 give
    // (30, 40), normalised (0.6, 0.8), so (6, 8).
    KVector3 velocity{float(50 - r1), float(50 - r2), 0.0f};
    velocity.Normalize();
    m_vVelocity = KVector3{velocity.x * 10.0f, velocity.y * 10.0f, 0.0f};
    // Set after the scaling, so the horizontal length stays 10; a draw of 3 gives 11.
    m_vVelocity.z = float(2 * random->GetRandomNumber(0, 10) + 5);
    K_GUARD_END(u"KSkillEmitter_TrackKey::InitProperties")
}

void KSkillEmitter_TrackKey::LeaveLevel() {
    K_GUARD_BEGIN
    m_bFired = 0;
    // An emitter that is already destroyed must not be destroyed a second time.
    if (IsDestroyed()) return;
    if (m_pLevel)
        m_pLevel->DestroyKActor(this);
    else
        Destroy();
    K_GUARD_END(u"KSkillEmitter_TrackKey::LeaveLevel")
}

void KSkillEmitter_TrackKey::Tick(double dt) {
    K_GUARD_BEGIN
    if (!m_bFired || m_bStopped) return;
    if (!HasLaunchPack()) {
        // A key effect without particles has nothing to fly: it ends here.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTrackKeyLogCategory,
                                            u"KSkillEmitter_TrackKey Error!! Cannot find the particle to fire\n");
        DestroyEmitterList(m_vecEmitter, true);
        LeaveLevel();
        return;
    }
    const float step_dt = float(dt);
    m_fElapsed += step_dt;
    KActor* targetActor = nullptr;
    // Target id 0 means a flight to the fixed point m_vTargetPos. An id whose actor is gone ends
    // the effect at once, with neither hit effect nor callback.
    if (m_nTargetID != 0) {
        targetActor = FindActorByID(m_nTargetID);
        if (!targetActor || targetActor->IsDestroyed()) {
            DestroyEmitterList(m_vecEmitter, true);
            LeaveLevel();
            return;
        }
    }
    KPawnBase* targetPawn = SSkillPawnHooks::FromActor(targetActor);
    KVector3 aim{m_vTargetPos.x, m_vTargetPos.y, m_vTargetPos.z};
    if (targetPawn)
        aim = SSkillPawnHooks::Actor(targetPawn)->PossessResource() ? SSkillPawnHooks::Actor(targetPawn)->GetBonePosition(m_wBone) : SSkillPawnHooks::Actor(targetPawn)->m_Pos;
    else if (targetActor)
        aim = targetActor->m_Pos;
    const bool homing = m_fElapsed >= kHomingStart;
    if (!m_bArrived) {
        bool anyLive = false;
        // The loop walks a copy, because an arrival hands m_vecEmitter itself to
        // DestroyEmitterList.
        const KVector<SEmitterInfo> flying = m_vecEmitter;
        for (const SEmitterInfo& handle : flying) {
            KEmitterActor* particle = handle.GetEmitterActor();
            if (!particle) continue;
            anyLive = true;
            KVector3 d = aim - particle->m_Pos;
            const float length = d.Length();
            d.Normalize();
            const float step = float(m_wSpeed) * step_dt * 0.25f;
            // The first particle within one homing step plus 0.5 ends the flight for all of them.
            // Speed 400 at 0.05 s makes a step of 5, so the limit is 5.5. Before homing starts
            // nothing arrives, however near it is.
            if (length - 0.5f < step && homing) {
                DestroyEmitterList(m_vecEmitter, true);
                m_fAfterArrive = 0.0f;
                m_bArrived = 1;
                if (targetPawn && m_pHitEffect && m_pHitEffect->Count() > 0) m_pHitEffect->Spawn(targetPawn, 0, 0.0f);
                return;
            }
            KVector3 move = m_vVelocity * step_dt;
            if (homing) move = move + d * step;
            particle->SetRotation(d.ToRotation());
            MoveActor(particle, particle->m_Pos + move);
        }
        // Particles that have all run out count as an arrival, but no hit effect is spawned.
        if (!anyLive) {
            m_bArrived = 1;
            m_fAfterArrive = 0.0f;
        }
        if (!homing) {
            const float length = m_vVelocity.Length();
            // The pull takes 40 off z in total over the whole arc. Restoring the old length
            // afterwards bends the course down without slowing it.
            m_vVelocity.z -= step_dt * 40.0f / kHomingStart;
            m_vVelocity.Normalize();
            m_vVelocity = m_vVelocity * length;
        } else {
            // While homing, the arc velocity points upward again and fades by a fifth per second,
            // as m_wSpeed grows by 1000 per second.
            if (m_vVelocity.z < 0.0f) m_vVelocity.z = -m_vVelocity.z;
            m_wSpeed = uint16_t(int32_t(std::lround(float(m_wSpeed) + 1000.0f * step_dt)));
            m_vVelocity = m_vVelocity * (1.0f - 0.2f * step_dt);
        }
        return;
    }
    m_fAfterArrive += step_dt;
    // With a hit effect on a pawn the callback waits until more than one second has passed;
    // otherwise it comes on the next tick.
    if (targetPawn && m_pHitEffect && m_pHitEffect->Count() > 0 && m_fAfterArrive <= 1.0f) return;
    if (targetActor && SPawnHooks::IsPawnKind(targetActor->GetActorKind()))
        OnHitEndCallBack();
    LeaveLevel();
    K_GUARD_END(u"KSkillEmitter_TrackKey::Tick")
}

void KSkillEmitter_TrackKey::OnHitEndCallBack() {
    K_GUARD_BEGIN
    if (m_pfnHitCallBack && m_pHitObject) m_pfnHitCallBack(m_pHitObject, m_nHitArg);
    // Cleared after the call, so the hit is reported at most once.
    m_pfnHitCallBack = nullptr;
    m_pHitObject = nullptr;
    K_GUARD_END(u"KSkillEmitter_TrackKey::OnHitEndCallBack")
}

void KSkillEmitter_TrackKey::Destroy() {
    K_GUARD_BEGIN
    DestroyEmitterList(m_vecEmitter, true);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_TrackKey::Destroy")
}
