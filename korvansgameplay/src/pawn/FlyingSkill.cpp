// A pawn's cast that holds no skill slot (a key elf's strike) and its
// flying object: inc/pawn/FlyingSkill.h.
#include "pawn/FlyingSkill.h"

#include "core/LogManager.h"
#include "core/KException.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"

namespace {

constexpr int32_t kFlyingSkillLog = 25;
// The caster's slot of a flying object: none (the ball tells no slot).
constexpr uint8_t kNoSkillSlot = 255;
int32_t g_nLiveFlyingObjects = 0;

KSkillEmitter_TrackBall2* TakeFlyingObject() {
    auto* ball = static_cast<KSkillEmitter_TrackBall2*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitter_TrackBall2)));
    if (ball) ++g_nLiveFlyingObjects;
    return ball;
}

void ReleaseFlyingObject(KSkillEmitter_TrackBall2* ball) {
    if (!ball) return;
    ball->m_pElfPending = nullptr;
    ball->m_pElfDirectFinish = nullptr;
    if (!ball->IsDestroyed()) ball->Destroy();
    --g_nLiveFlyingObjects;
}

}  // namespace

int32_t SFlyingSkillCast::LiveObjects() { return g_nLiveFlyingObjects; }

void SFlyingSkillCast::Reset() {
    K_GUARD_BEGIN
    pSkill = nullptr;
    fCastTime = 0.0f;
    fLaunchTime = 0.0f;
    bCasting = 0;
    bLaunching = 0;
    vecTarget.Resize(0);
    wDistance = 0;
    fFactor = 0.0f;
    nPending = 0;
    nDirectFinish = 0;
    K_GUARD_END(u"SFlyingSkillCast::Reset")
}

bool SFlyingSkillCast::IsIdle() const { K_GUARD_BEGIN return !pFlying || pFlying->m_bFinished || pFlying->IsDestroyed();  K_GUARD_END(u"SFlyingSkillCast::IsIdle") }

void SFlyingSkillCast::Release() {
    K_GUARD_BEGIN
    ReleaseFlyingObject(pFlying);
    pFlying = nullptr;
    K_GUARD_END(u"SFlyingSkillCast::Release")
}

void SFlyingSkillCast::Tick(double dt) {
    K_GUARD_BEGIN
    if (!pFlying) return;
    if (!IsIdle()) pFlying->Tick(dt);
    if (IsIdle()) {
        Release();
        bCasting = 0;
        bLaunching = 0;
    }
    K_GUARD_END(u"SFlyingSkillCast::Tick")
}

int CSkillManager::CastFlyingSkill(SFlyingSkillCast& cast, KPawnBase* caster, KPawnBase* target, uint16_t skillId,
                                   uint16_t distance, float factor) {
    K_GUARD_BEGIN
    if (!caster || !target) return -1;
    // One flying object a pawn: an idle one is released, one still in
    // flight ends here rather than being lost.
    cast.Release();
    cast.Reset();
    SSkillAttr* skill = GetSkillData(skillId, 1);
    if (!skill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kFlyingSkillLog,
                                            u"CSkillManager::CastFlyingSkill skill %d level 1 not in the skill table\n", int32_t(skillId));
        return -1;
    }
    cast.pSkill = skill;
    cast.fCastTime = 0.0f;
    cast.fLaunchTime = 0.0f;
    cast.bCasting = 1;
    cast.bLaunching = 1;
    SSkillTarget* entry = cast.vecTarget.PushBackEmpty();
    *entry = SSkillTarget{};
    entry->byHitKind = SFlyingSkillCast::kElfStrikeTarget;

    KSkillEmitter_TrackBall2* ball = TakeFlyingObject();
    if (!ball) return -1;
    SSkillEmitterSpawn spawn;
    spawn.bySlot = kNoSkillSlot;
    spawn.pCaster = caster;
    spawn.qwTargetID = uint64_t(target->m_nObjectID);
    spawn.vTargetPos = target->m_Pos;
    spawn.vTargetPos.z += target->GetPawnHeight();
    spawn.pSkillData = skill;
    if (ball->SetDefaultValue(&spawn) != 0) {
        // The ball logged why the record cannot fly.
        ReleaseFlyingObject(ball);
        cast.Reset();
        return -1;
    }
    // The ball's speed is the caster-target distance (its moving sound
    // takes it at the launch); the balls arrive on the flight time.
    ball->m_wSpeed = distance;
    cast.pFlying = ball;
    cast.wDistance = distance;
    cast.fFactor = factor;
    cast.nPending = 1;
    ball->m_pElfPending = &cast.nPending;
    ball->m_pElfDirectFinish = &cast.nDirectFinish;
    // The factor is the flight time in seconds, whatever the distance.
    ball->SetFlightTime(double(factor));
    ball->InitProperties();
    ball->StartMainEffectStep2();
    ball->SetMainEffectRot();
    return 0;
    K_GUARD_END(u"CSkillManager::CastFlyingSkill")
}
