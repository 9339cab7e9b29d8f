/*
 * Carries out queued controller orders: walking to a point, playing a motion and striking a
 * target. Init looks at the order and answers with a queue code, or 0 when there is nothing to
 * queue; Execute then returns 1 while work is left and 0 when it is finished or cannot go on.
 * Targets are held as ids and looked up when needed, so a pawn that has gone shows up as null. The
 * results are written to the pawn and to the controller's motion state before the controller is
 * told to change state.
 */
#include "pawn/ControllerCmd.h"

#include "core/KException.h"
#include "pawn/KPlayerController.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "scene/KLevel.h"

KPawnBase* ControllerCmdBase::CheckPawn(uint64_t id) { K_GUARD_BEGIN return KOrvansController::GetPawnByID(id);  K_GUARD_END(u"ControllerCmdBase::CheckPawn") }

KPawnBase* ControllerCmdBase::GetPawn() const { K_GUARD_BEGIN return m_pController ? m_pController->GetPawn() : nullptr;  K_GUARD_END(u"ControllerCmdBase::GetPawn") }

// Compares squares on the ground plane and ignores height. The edge counts as within: for range
// 300, an offset of 180 and 240 gives 90000 against 90000, which is kWithinRange. Without a
// controller or pawn it answers -1, so compare with the named codes and don't use the result as a
// truth value.
int ControllerCmdBase::CheckDistance(const KVector3& point, uint16_t range) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!m_pController || !pawn) return -1;
    const float dx = point.x - pawn->m_Pos.x, dy = point.y - pawn->m_Pos.y;
    const float r = static_cast<float>(range);
    return r * r < dx * dx + dy * dy ? KOrvansController::kFarther : KOrvansController::kWithinRange;
    K_GUARD_END(u"ControllerCmdBase::CheckDistance")
}

// ---- UpdatePosCmd -------------------------------------------------------------

int UpdatePosCmd::CheckPos(float x, float y) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    // Leaves m_vPoint as it was, so a failed call keeps the old destination.
    if (!pawn) return 0;
    KVector3 pos{x, y, pawn->m_Pos.z};
    // A copy, because the height lookup writes into the vector it is given and the pawn must not
    // move.
    KVector3 here = pawn->m_Pos;
    if (pawn->m_pLevel) pawn->m_pLevel->GetCollisionMapZValue(here);
    // The lookup at the destination starts halfway between the pawn's height and the ground height
    // found below it: 140 and 100 give 120. This value also stays as the height when the second
    // lookup finds no ground.
    pos.z = (here.z + pawn->m_Pos.z) * 0.5f;
    KVector3 ground{x, y, pos.z};
    if (pawn->m_pLevel && pawn->m_pLevel->GetCollisionMapZValue(ground)) pos.z = ground.z;
    m_vPoint = pos;
    return 1;
    K_GUARD_END(u"UpdatePosCmd::CheckPos")
}

uint8_t UpdatePosCmd::Init() {
    K_GUARD_BEGIN
    if (!CheckPos(m_vPoint.x, m_vPoint.y)) return 0;
    // Already standing within range gives 0, so no walk is queued.
    return CheckDistance(m_vPoint, m_byRange) == KOrvansController::kFarther ? 1 : 0;
    K_GUARD_END(u"UpdatePosCmd::Init")
}

int UpdatePosCmd::Execute() {
    K_GUARD_BEGIN
    if (m_bDone || !GetPawn()) return 0;
    const int result = CheckDistance(m_vPoint, m_byRange);
    if (result == KOrvansController::kFarther) {
        m_pController->ChangeDest(m_vPoint, m_fSpeed);
        m_pController->SetChaseRange(m_byRange);
        return 1;
    }
    return result == KOrvansController::kWithinRange ? 0 : 1;
    K_GUARD_END(u"UpdatePosCmd::Execute")
}

void UpdatePosCmd::UpateDest(float x, float y, uint8_t range, float speed) {
    K_GUARD_BEGIN
    if (!CheckPos(x, y)) return;
    // Reached only after CheckPos succeeded, which also proves m_pController is set, since GetPawn
    // gives null without it. A refused point therefore changes neither speed nor range.
    m_fSpeed = speed;
    m_pController->ChangeDest(m_vPoint, speed);
    m_pController->SetChaseRange(range);
    m_byRange = range;
    K_GUARD_END(u"UpdatePosCmd::UpateDest")
}

// ---- MotionCmd ----------------------------------------------------------------

uint8_t MotionCmd::Init() {
    K_GUARD_BEGIN
    KPawnBase* target = nullptr;
    return Init(target);
    K_GUARD_END(u"MotionCmd::Init")
}

uint8_t MotionCmd::Init(KPawnBase*& target) {
    K_GUARD_BEGIN
    target = nullptr;
    if (m_bDone) return 0;
    switch (m_nType) {
        case kHeldSkillMotion: return KOrvansController::kQueueEndAll;
        case kSkillMotion: return KOrvansController::kQueueAppend;
        case kAttack:
            // An attack is queued only if its target can be found now; the other motion types need
            // no target.
            target = CheckPawn(m_TargetID);
            return target ? KOrvansController::kQueueAppend : 0;
        default: return KOrvansController::kQueueAppend;
    }
    K_GUARD_END(u"MotionCmd::Init")
}

// Looks the target up again instead of keeping the pointer from Init, as the pawn may have gone in
// the meantime.
int MotionCmd::Execute() {
    K_GUARD_BEGIN
    return ExecuteOn(m_nType == kAttack ? CheckPawn(m_TargetID) : nullptr);
    K_GUARD_END(u"MotionCmd::Execute")
}

int MotionCmd::ExecuteOn(KPawnBase* target) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (m_bDone || !pawn) return 0;
    if (m_nType == kAttack) return AttackOn(pawn, target);
    PawnState_Motion& state = m_pController->m_MotionState;
    // Cleared before the type test, so a hold left by an earlier motion ends even when this type
    // plays nothing.
    state.m_bHold = 0;
    if (m_nType != kHeldSkillMotion && m_nType != kSkillMotion) return 0;
    if (m_nType == kHeldSkillMotion) state.m_bHold = 1;
    // Motion 2 is played as 105 and held whatever the type, which makes the state's id 205 below;
    // a motion of 7 goes through SetSkillMotion and gets 107.
    if (m_byMotion == 2) {
        m_byMotion = 105;
        state.m_bHold = 1;
        pawn->SetMotion(105, 0.0, 0, 0.1f);
    } else {
        pawn->SetSkillMotion(m_byMotion, 0.0, 0, 0.1f);
    }
    // The caster faces what its motion is aimed at, as far as its record
    // lets it turn.
    if (KPawnBase* focus = pawn->GetMotionFocusPawn()) pawn->TurnPawn(focus->m_Pos, 0.0);
    state.m_nMotionID = m_byMotion + 100;
    state.m_bAttack = 0;
    // The switch comes after the state's fields are filled, so the state is not entered with the
    // previous motion's values.
    m_pController->SetCurrentState(ePawnState_Motion, 1, 0.0f);
    return 0;
    K_GUARD_END(u"MotionCmd::ExecuteOn")
}

int MotionCmd::AttackOn(KPawnBase* pawn, KPawnBase* target) {
    K_GUARD_BEGIN
    m_pController->m_MotionState.m_bHold = 0;
    if (!target) return 0;
    pawn->m_byPendingAtkKind = m_byAtkKind;
    pawn->m_dwPendingAtkValue = m_dwAtkValue;
    // The result the blow's hit frames present.
    pawn->m_byHitResult = m_byAtkKind;
    pawn->m_nHitValue = int32_t(m_dwAtkValue);
    pawn->SetMotionFocusPawnByRid(m_TargetID);
    // A hit on the local player wears down the cast it is making
    // (kinds 4 and 7 are not hits that interrupt).
    const KPlayerFace local = KPlayerFace::MainPlayer();
    if (m_byAtkKind != 4 && m_byAtkKind != 7 && local && KPlayerFace::IsMainPlayer(target))
        if (KMainPlayerController* controller = local.GetMainController()) controller->SpellAttrit();
    // Started last, once the pawn holds the blow's kind, value and focus.
    m_pController->StartAtk();
    return 0;
    K_GUARD_END(u"MotionCmd::AttackOn")
}

int MotionCmd::IsTargetPawn(KPawnBase* pawn) {
    K_GUARD_BEGIN
    return (pawn && m_TargetID != 0 && m_TargetID == pawn->GetObjectID()) ? 1 : 0;
    K_GUARD_END(u"MotionCmd::IsTargetPawn")
}

// ---- AtkCmd -------------------------------------------------------------------

uint8_t AtkCmd::Init() {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    return (pawn && pawn->GetActorKind() == KPawnBase::kPlayerActorKind) ? KOrvansController::kQueueTarget : 0;
    K_GUARD_END(u"AtkCmd::Init")
}

int AtkCmd::Execute() {
    K_GUARD_BEGIN
    if (m_pController->NeedQue()) return 1;
    // While NeedQue holds, the return above leaves the pawn untouched and the attack is tried
    // again on a later call.
    KPawnBase* pawn = GetPawn();
    KPawnBase* target = CheckPawn(m_TargetID);
    // A target the pawn refuses as its motion focus (a function NPC) is
    // not attacked.
    if (pawn && target && pawn->SetMotionFocusPawn(target) != -1) {
        pawn->m_byPendingAtkKind = static_cast<uint8_t>(m_nAtkKind);
        pawn->m_dwPendingAtkValue = m_dwAtkValue;
        pawn->m_byHitResult = static_cast<uint8_t>(m_nAtkKind);
        pawn->m_nHitValue = int32_t(m_dwAtkValue);
        m_pController->SetCurrentState(ePawnState_Motion, 1, 0.0f);
        // Sets the focus again after the state change, so it is the target whatever the change did
        // to it.
        pawn->SetMotionFocusPawn(target);
    }
    return 0;
    K_GUARD_END(u"AtkCmd::Execute")
}
