#include "skills/KSkillEmitter_TrackBall.h"

#include <limits>

#include "actors/KSkeletalMeshActor.h"
#include "base/SkillPawnHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "skills/EffectPack.h"
#include "skills/SkillManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_TrackBall, KSkillEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkillEmitter_TrackBall2, KSkillEmitter_TrackBall, 0)

namespace {

constexpr int32_t kTrackBallLogCategory = 25;
const char16_t* const kTrackBallHitBone = u"Link Hit";

struct STrackBallLayout {
    float y[8];
    float z[8];
    KVector3 odd;
    float step;
    float decay;
};

const STrackBallLayout kTrackBallLayouts[KSkillEmitter_TrackBall::kLayouts] = {
    {{2, -2, 1, -1, 2, -2, 1, -1}, {0, 1, 2, 1, 0, 1, 2, 1}, {0, 0, 0}, 0.1f, 0.6f},
    {{4, -4, 3, -3, 2, -2, 1, -1}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, 0.0f, 0.8f},
    {{2, -2, 1, -1, 2, -2, 1, -1}, {2, 2, 2, 2, 2, 2, 2, 2}, {0, 0, 2}, 0.1f, 0.92f},
};

// The deviation turned from the flight frame into the world: x onto the
// horizontal heading, y to its left, z up.
KVector3 TrackBallSteer(const KVector3& heading, const KVector3& deviation) {
    return KVector3{heading.x * deviation.x - heading.y * deviation.y,
                    heading.y * deviation.x + heading.x * deviation.y, deviation.z};
}

}  // namespace

void KSkillEmitter_TrackBall::class_PropertiesSetup() {}
void KSkillEmitter_TrackBall2::class_PropertiesSetup() {}

int KSkillEmitter_TrackBall::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pSkillData) return -1;
    const KVector<int32_t>& param = spawn->pSkillData->vecParam;
    if (param.Num() < 5) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTrackBallLogCategory,
                                            u"Skill[%d] type SKILLTYPE_TRACKBALL param size < 5! skill.dat error!\n",
                                            int32_t(spawn->pSkillData->wSkillID));
        return -1;
    }
    // A ball of speed 0 would never arrive and hold the use (and its
    // results) for ever; balls flown on a flight time arrive whatever it is.
    if (uint16_t(param[1]) == 0 && !FliesOnTime()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTrackBallLogCategory,
                                            u"Skill[%d] type SKILLTYPE_TRACKBALL speed 0! skill.dat error!\n",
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

void KSkillEmitter_TrackBall::InitProperties() {
    K_GUARD_BEGIN
    KSkillEmitterBase::InitProperties();
    if (m_bPreSpawn && HasLaunchPack()) SpawnBall();
    SpawnCastOnCaster();
    K_GUARD_END(u"KSkillEmitter_TrackBall::InitProperties")
}

void KSkillEmitter_TrackBall::StartMainEffect(float seconds) {
    K_GUARD_BEGIN
    KSkillEmitterBase::StartMainEffect(seconds);
    DestroyEmitterList(m_vecEmitter2, true);
    K_GUARD_END(u"KSkillEmitter_TrackBall::StartMainEffect")
}

void KSkillEmitter_TrackBall::SpawnBall() {
    K_GUARD_BEGIN
    if (!m_pLaunchEffect) return;
    if (m_bReverse) {
        if (KPawnBase* target = FindPawnByID(m_nTargetID))
            m_pLaunchEffect->Spawn(this, target, m_vecEmitter);
        else
            m_pLaunchEffect->Spawn(this, m_vTargetPos, m_vecEmitter);
    } else {
        m_pLaunchEffect->Spawn(this, m_pCaster, m_vecEmitter);
    }
    const int32_t balls = m_vecEmitter.Count();
    m_vecBall.Resize(0);
    const bool known = m_byLayout < kLayouts;
    const STrackBallLayout* layout = known ? &kTrackBallLayouts[m_byLayout] : nullptr;
    if (layout) {
        if (balls > 1)
            for (int32_t k = 0; k < 8; ++k) m_vecBall.PushBack(SBallRecord{KVector3{0.0f, layout->y[k], layout->z[k]}});
        if (balls % 2 == 1) m_vecBall.PushBack(SBallRecord{layout->odd});
    }
    // The last records serve; balls past them (more than the pattern holds,
    // or a layout the table lacks) fly straight.
    while (m_vecBall.Count() > balls) m_vecBall.EraseAt(0);
    while (m_vecBall.Count() < balls) m_vecBall.PushBack(SBallRecord{});
    const float step = layout ? layout->step : 0.0f;
    for (int32_t j = 0; j < balls; ++j) {
        m_vecBall[j].vDeviation = m_vecBall[j].vDeviation * 0.2f;
        m_vecBall[j].fDelay = float(balls - 1 - j) * step;  // the last ball leaves first
        m_vecBall[j].bLaunched = 0;
    }
    m_fShare = balls > 0 ? 1.0f / float(balls) : 1.0f;
    m_fDecay = layout ? layout->decay : 1.0f;
    K_GUARD_END(u"KSkillEmitter_TrackBall::SpawnBall")
}

KPawnBase* KSkillEmitter_TrackBall::HitBonePawn(KPawnBase* target) const { return m_bReverse ? m_pCaster : target; }

void KSkillEmitter_TrackBall::LookUpHitBone(KPawnBase* target) {
    K_GUARD_BEGIN
    KPawnBase* pawn = HitBonePawn(target);
    if (!pawn || !SSkillPawnHooks::Actor(pawn)->PossessResource()) return;
    uint16_t bone = 0;
    if (SSkillPawnHooks::Actor(pawn)->GetBoneIndexByName(KBasicString(kTrackBallHitBone), bone)) m_wHitBone = bone;
    K_GUARD_END(u"KSkillEmitter_TrackBall::LookUpHitBone")
}

void KSkillEmitter_TrackBall::StartMainEffectStep2() {
    K_GUARD_BEGIN
    if (m_bStopped || m_bLaunched) return;
    KPawnBase* target = nullptr;
    if (m_nTargetID != 0)
        target = FindPawnByID(m_nTargetID);
    else
        SetTargetOntoLevel();
    LookUpHitBone(target);
    if (HasLaunchPack()) {
        if (m_bPreSpawn) {
            for (const SEmitterInfo& handle : m_vecEmitter)
                if (KEmitterActor* ball = handle.GetEmitterActor()) ball->SetEmitterVisible(true);
        } else {
            SpawnBall();
        }
    }
    if (m_vecEmitter.Count() > 0 && m_pCaster) {
        KVector3 start, aim;
        if (m_bReverse) {
            start = target ? SSkillPawnHooks::Actor(target)->m_Pos : m_vTargetPos;
            aim = m_wHitBone != 0xFFFF ? SSkillPawnHooks::Actor(m_pCaster)->GetBonePosition(m_wHitBone) : SSkillPawnHooks::Actor(m_pCaster)->m_OBB.m_vWorldCenter;
        } else {
            start = SSkillPawnHooks::Actor(m_pCaster)->m_Pos;
            if (!target)
                aim = m_vTargetPos;
            else
                aim = m_wHitBone != 0xFFFF ? SSkillPawnHooks::Actor(target)->GetBonePosition(m_wHitBone) : SSkillPawnHooks::Actor(target)->m_OBB.m_vWorldCenter;
        }
        const KVector3 direction = (aim - start).GetNormalized();
        for (const SEmitterInfo& handle : m_vecEmitter) {
            if (KEmitterActor* ball = handle.GetEmitterActor()) {
                ball->m_bMovingSound = 1;
                ball->m_vSoundVelocity = direction * (float(m_wSpeed) * 10.0f);
                ball->m_fMovingSoundMaxRange = 500.0f;
            }
        }
    }
    m_bLaunched = 1;
    if (HasLaunchPack()) {
        CStringInfoManager::BeginQueueGameMessage();
        m_bQueueOpen = 1;
    }
    K_GUARD_END(u"KSkillEmitter_TrackBall::StartMainEffectStep2")
}

void KSkillEmitter_TrackBall::Tick(double dt) {
    K_GUARD_BEGIN
    if (!m_pCaster) return;
    if (m_bStopped) {
        SSkillPawnHooks::SkillDirectFinish(m_pCaster, m_bySlot);
        return;
    }
    if (!m_bLaunched)
        TickBeforeLaunch(dt);
    else
        TickFlight(dt);
    K_GUARD_END(u"KSkillEmitter_TrackBall::Tick")
}

void KSkillEmitter_TrackBall::TickBeforeLaunch(double dt) {
    K_GUARD_BEGIN
    KPawnBase* anchor = m_bReverse ? FindPawnByID(m_nTargetID) : m_pCaster;
    if (HasLaunchPack() && anchor) {
        for (int32_t i = 0; i < m_vecEmitter.Count(); ++i) {
            KEmitterActor* ball = m_vecEmitter[i].GetEmitterActor();
            if (!ball) continue;
            ball->SetEmitterVisible(!SSkillPawnHooks::Actor(anchor)->m_bHide);
            const SEffectPackEntry* entry = m_pLaunchEffect->GetEntry(i);
            uint16_t bone = 0;
            if (!entry || (entry->byLinkIndex & 0x80) || !SSkillPawnHooks::Actor(anchor)->GetBoneIndexByName(entry->strBoneName, bone))
                continue;
            MoveActor(ball, SSkillPawnHooks::Actor(anchor)->GetBonePosition(bone));
            ball->SetRotation(SSkillPawnHooks::Actor(anchor)->GetBoneRotation(bone));
        }
    }
    if (!m_bFired) return;
    if (m_fProcessTime > 0.0f)
        m_fProcessTime -= float(dt);
    else
        StartMainEffectStep2();
    K_GUARD_END(u"KSkillEmitter_TrackBall::TickBeforeLaunch")
}

float KSkillEmitter_TrackBall::BallSpeed(float distance) const {
    K_GUARD_BEGIN
    (void)distance;
    return float(m_wSpeed);
    K_GUARD_END(u"KSkillEmitter_TrackBall::BallSpeed")
}

void KSkillEmitter_TrackBall::TickFlight(double dt) {
    K_GUARD_BEGIN
    if (m_bFinished) return;
    if (!HasLaunchPack()) {
        // Nothing was fired: the effect phase ends at once, so that the
        // use's results still show.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTrackBallLogCategory,
                                            u"KSkillEmitter_TrackBall Error!! Cannot find the particle to fire (skill %d)\n",
                                            int32_t(m_pSkill ? m_pSkill->wSkillID : 0));
        m_bFinished = 1;
        CloseQueue();
        SSkillPawnHooks::SkillEffectFinish(m_pCaster, m_bySlot);
        return;
    }
    KPawnBase* target = m_nTargetID != 0 ? FindPawnByID(m_nTargetID) : nullptr;
    if (m_wHitBone == 0xFFFF) LookUpHitBone(target);
    KVector3 destination;
    if (m_bReverse) {
        if (m_byAimAtOrigin) {
            if (!target) {
                // Nothing to aim at: the balls go out and the effect ends.
                DestroyEmitterList(m_vecEmitter, false);
                m_vecBall.Resize(0);
                FinishFlight();
                return;
            }
            destination = SSkillPawnHooks::Actor(target)->m_Pos;
        } else {
            destination = m_wHitBone != 0xFFFF ? SSkillPawnHooks::Actor(m_pCaster)->GetBonePosition(m_wHitBone) : SSkillPawnHooks::Actor(m_pCaster)->m_OBB.m_vWorldCenter;
        }
    } else if (target) {
        if (m_byAimAtOrigin)
            destination = SSkillPawnHooks::Actor(target)->m_Pos;
        else
            destination = m_wHitBone != 0xFFFF ? SSkillPawnHooks::Actor(target)->GetBonePosition(m_wHitBone) : SSkillPawnHooks::Actor(target)->m_OBB.m_vWorldCenter;
        m_vTargetPos = destination;
    } else {
        destination = m_vTargetPos;
    }
    const KVector3 reference = !m_bReverse ? SSkillPawnHooks::Actor(m_pCaster)->m_Pos : (target ? SSkillPawnHooks::Actor(target)->m_Pos : m_vTargetPos);
    KVector3 heading = KVector3{destination.x - reference.x, destination.y - reference.y, 0.0f}.GetNormalized();
    if (heading.LengthSquared() == 0.0f) heading = KVector3{1.0f, 0.0f, 0.0f};
    const bool results = HandsOverResults();
    for (int32_t i = m_vecEmitter.Count() - 1; i >= 0; --i) {
        if (IsDestroyed()) return;
        if (i >= m_vecEmitter.Count()) continue;
        KEmitterActor* ball = m_vecEmitter[i].GetEmitterActor();
        if (!ball || ball->IsDestroyed()) {
            m_vecEmitter.EraseAt(i);
            if (i < m_vecBall.Count()) m_vecBall.EraseAt(i);
            continue;
        }
        while (m_vecBall.Count() <= i) m_vecBall.PushBack(SBallRecord{});
        SBallRecord& record = m_vecBall[i];
        const KVector3 to = destination - ball->m_Pos;
        const float distance = to.Length();
        const float step = float(dt) * BallSpeed(distance);
        if (distance < step) {
            if (results && UseResultsPending() == 1) {
                if (!m_bReverse) {
                    ++m_nResultShares;
                    SSkillPawnHooks::ApplySkillResult(m_pCaster, m_bySlot, 0, 1, m_fShare, 2);
                } else if (IsTransferSkill()) {
                    SSkillPawnHooks::ApplySkillResultTransfer(m_pCaster, m_bySlot, 0, 1, m_fShare, 2);
                }
            }
            MoveActor(ball, destination);
            ball->DestroyEmitter(false);
            // A ball spawned without this emitter as owner is not erased by
            // its own destruction.
            if (i < m_vecEmitter.Count() && m_vecEmitter[i].m_pEmitterActor == ball) EraseEmitter(ball);
            continue;
        }
        record.fDelay -= float(dt);
        if (record.fDelay > 0.0f) {
            ball->SetEmitterVisible(false);
            continue;
        }
        if (!record.bLaunched) {
            if (results && UseResultsPending() == 1) {
                if (m_bReverse) {
                    ++m_nResultShares;
                    SSkillPawnHooks::ApplySkillResult(m_pCaster, m_bySlot, 0, 1, m_fShare, 2);
                } else if (IsTransferSkill()) {
                    SSkillPawnHooks::ApplySkillResultTransfer(m_pCaster, m_bySlot, 0, 1, m_fShare, 2);
                }
            }
            record.bLaunched = 1;
        }
        ball->SetEmitterVisible(true);
        const KVector3 direction = (to.GetNormalized() + TrackBallSteer(heading, record.vDeviation)).GetNormalized();
        record.vDeviation = record.vDeviation * m_fDecay;
        ball->SetRotation(direction.ToRotation());
        MoveActor(ball, ball->m_Pos + direction * step);
    }
    // A share's hand-over may have ended the use (and destroyed this).
    if (!IsDestroyed() && !m_bFinished && m_vecEmitter.Count() == 0) FinishFlight();
    K_GUARD_END(u"KSkillEmitter_TrackBall::TickFlight")
}

void KSkillEmitter_TrackBall::FinishFlight() {
    K_GUARD_BEGIN
    // With no share handed over (every ball vanished early), the results
    // stay due so that the effect's end shows them whole.
    if (m_nResultShares > 0) EndUseResults();
    m_bFinished = 1;
    CloseQueue();
    SSkillPawnHooks::SkillEffectFinish(m_pCaster, m_bySlot);
    K_GUARD_END(u"KSkillEmitter_TrackBall::FinishFlight")
}

void KSkillEmitter_TrackBall::CloseQueue() {
    K_GUARD_BEGIN
    if (!m_bQueueOpen) return;
    m_bQueueOpen = 0;
    CStringInfoManager::EndQueueGameMessage();
    K_GUARD_END(u"KSkillEmitter_TrackBall::CloseQueue")
}

void KSkillEmitter_TrackBall::Destroy() {
    K_GUARD_BEGIN
    CloseQueue();
    DestroyEmitterList(m_vecEmitter2, true);
    DestroyEmitterList(m_vecEmitter, false);
    m_vecBall.Resize(0);
    KSkillEmitterBase::Destroy();
    K_GUARD_END(u"KSkillEmitter_TrackBall::Destroy")
}

void KSkillEmitter_TrackBall::EraseEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    for (int32_t i = 0; i < m_vecEmitter.Count(); ++i) {
        if (m_vecEmitter[i].m_pEmitterActor != emitter) continue;
        m_vecEmitter.EraseAt(i);
        if (i < m_vecBall.Count()) m_vecBall.EraseAt(i);
        return;
    }
    KSkillEmitterBase::EraseEmitter(emitter);
    K_GUARD_END(u"KSkillEmitter_TrackBall::EraseEmitter")
}

void KSkillEmitter_TrackBall::SetMainEffectRot() {
    K_GUARD_BEGIN
    if (!m_pCaster || !m_pLaunchEffect) return;
    for (int32_t i = 0; i < m_vecEmitter.Count(); ++i) {
        KEmitterActor* ball = m_vecEmitter[i].GetEmitterActor();
        const SEffectPackEntry* entry = m_pLaunchEffect->GetEntry(i);
        uint16_t bone = 0;
        if (!ball || !entry || (entry->byLinkIndex & 0x80) || !SSkillPawnHooks::Actor(m_pCaster)->GetBoneIndexByName(entry->strBoneName, bone))
            continue;
        MoveActor(ball, SSkillPawnHooks::Actor(m_pCaster)->GetBonePosition(bone));
        ball->SetRotation(SSkillPawnHooks::Actor(m_pCaster)->GetBoneRotation(bone));
    }
    K_GUARD_END(u"KSkillEmitter_TrackBall::SetMainEffectRot")
}

// ---- the elf's track ball ----

void KSkillEmitter_TrackBall2::Tick(double dt) {
    K_GUARD_BEGIN
    m_dElapsed += dt;
    if (m_bStopped || !m_pCaster) return;
    if (!m_bLaunched)
        TickBeforeLaunch(dt);
    else
        TickFlight(dt);
    K_GUARD_END(u"KSkillEmitter_TrackBall2::Tick")
}

float KSkillEmitter_TrackBall2::BallSpeed(float distance) const {
    K_GUARD_BEGIN
    const double remaining = m_dFlightTime - m_dElapsed;
    if (remaining > 0.0) return float(double(distance) / remaining);
    // The flight time is over: every ball arrives now.
    return std::numeric_limits<float>::infinity();
    K_GUARD_END(u"KSkillEmitter_TrackBall2::BallSpeed")
}

void KSkillEmitter_TrackBall2::FinishFlight() {
    K_GUARD_BEGIN
    if (m_pElfPending) *m_pElfPending = 0;
    if (m_pElfDirectFinish) *m_pElfDirectFinish = 1;
    m_bFinished = 1;
    CloseQueue();
    K_GUARD_END(u"KSkillEmitter_TrackBall2::FinishFlight")
}
