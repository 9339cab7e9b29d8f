/*
 * Runs the behaviour of a pawn state by state: running to a destination, playing one motion,
 * idling or sitting, and dying. Init binds a state to its controller and pawn, BeginState starts
 * the motion, and Process carries the state on with the elapsed time. Running and single motions
 * report their end to the controller through OnCommand instead of choosing the next state
 * themselves. Idle and sitting share one random choice of motion, and death also informs the
 * observers registered with the pawn data change manager.
 */
#include "pawn/PawnState.h"

#include <cmath>

#include "character/CharacterMotionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/PawnDataChangeManager.h"
#include "scene/KLevel.h"
#include "base/StringInfoManager.h"

namespace {

int32_t DrawNumber(int32_t a, int32_t b) { return CProbabilityManager::Instance()->GetRandomNumber(a, b); }

// The collision-map height under a point, or its own z off the map.
float GroundZ(KLevelBase* level, const KVector3& point) {
    // The height is written into the point handed over, so a copy keeps the caller's position
    // unchanged.
    KVector3 p = point;
    if (level) level->GetCollisionMapZValue(p);
    return p.z;
}

}  // namespace

void PawnStateBase::Init(KOrvansController* controller) {
    // A null controller leaves the earlier binding as it was.
    K_GUARD_BEGIN
    if (!controller) return;
    m_pController = controller;
    m_pPawn = controller->GetPawn();
    K_GUARD_END(u"PawnStateBase::Init")
}

void PawnStateBase::Process(double dt) {
    K_GUARD_BEGIN
    if (m_fTimer != 0.0f) {
        m_fTimer -= static_cast<float>(dt);
        // Zero means that no timer runs, so the countdown must end exactly there: 0.3 left and a
        // dt of 0.5 give -0.2, which becomes 0.
        if (m_fTimer < 0.0f) m_fTimer = 0.0f;
    }
    K_GUARD_END(u"PawnStateBase::Process")
}

int PawnStateBase::CheckDifference(const KVector3& dest, float range, KVector3& direction, float& distance) {
    K_GUARD_BEGIN
    const float dx = dest.x - m_pPawn->m_Pos.x, dy = dest.y - m_pPawn->m_Pos.y;
    distance = std::sqrt(dx * dx + dy * dy);
    // Only the horizontal offset counts. An offset of (3, 4) gives distance 5 and direction (0.6,
    // 0.8), and a range of 5 already counts as reached. At distance 0 the direction is zero, which
    // avoids a division by zero.
    direction = distance > 0.0f ? KVector3{dx / distance, dy / distance, 0.0f} : KVector3{0.0f, 0.0f, 0.0f};
    return range < distance ? KOrvansController::kFarther : KOrvansController::kWithinRange;
    K_GUARD_END(u"PawnStateBase::CheckDifference")
}

int PawnStateBase::PawnRun(const KVector3& dest, float range, double dt, float factor) {
    K_GUARD_BEGIN
    KPawnBase* pawn = m_pPawn;
    KVector3 direction;
    float distance = 0.0f;
    const int result = CheckDifference(dest, range, direction, distance);
    // The pawn turns before the range test, so it still faces its destination when it no longer
    // has to move.
    pawn->TurnPawn(pawn->m_vDestPos, dt);
    if (result == KOrvansController::kWithinRange) return KOrvansController::kWithinRange;
    const float step = static_cast<float>(pawn->GetRunRate() * dt * factor);
    double track = 0.0;
    // The track time grows with the pawn's x scale and shrinks with the speed factor: 0.8 at scale
    // 1.5 and factor 1 gives 1.2. The factor must not be zero.
    if (pawn->GetMotionDefaultTrackTime(m_nMotionID, track))
        pawn->m_dDefaultTrackTime = pawn->m_vScaleSize.x * track / factor;
    // Never steps past the destination: a run rate of 300 with dt 0.1 and factor 1 allows 30, but
    // with 12 left the pawn moves 12.
    const float move = step < distance ? step : distance;
    KVector3 next{pawn->m_Pos.x + direction.x * move, pawn->m_Pos.y + direction.y * move, pawn->m_Pos.z};
    // Takes the mean of the ground heights at the old and new points, so ground rising from 100 to
    // 110 puts the pawn at 105.
    next.z = (GroundZ(pawn->m_pLevel, pawn->m_Pos) + GroundZ(pawn->m_pLevel, next)) * 0.5f;
    int32_t hw = 0, hh = 0;
    if (!pawn->GetMapHalfSize(hw, hh)) return -1;
    // The map is centred on the origin: a half width of 500 admits x from -500 to 500. A step
    // beyond it is refused before the pawn is moved.
    if (std::fabs(next.x) > hw || std::fabs(next.y) > hh) return -1;
    pawn->m_pLevel->MoveKActorPos(pawn, next);
    return KOrvansController::kFarther;
    K_GUARD_END(u"PawnStateBase::PawnRun")
}

// ---- UpdatePos ----------------------------------------------------------------

void PawnState_UpdatePos::RunMotion() {
    K_GUARD_BEGIN
    double t = 0.1;
    double track = 0.0;
    if (KPawnBase::IsNPCKind(m_pPawn->GetActorKind()) && m_pPawn->GetMotionDefaultTrackTime(m_nMotionID, track))
        t = m_pPawn->m_vScaleSize.x * track;
    // The initial 0.1 cancels out here, so a pawn without a usable track time passes 0. An NPC
    // with track time 0.5 at scale 2 passes 0.9.
    m_pPawn->SetMotion(m_nMotionID, t - 0.1, 1, 0.1f);
    K_GUARD_END(u"PawnState_UpdatePos::RunMotion")
}

int PawnState_UpdatePos::BeginState(uint8_t previous) {
    K_GUARD_BEGIN
    (void)previous;
    if (m_pPawn) RunMotion();
    return 1;
    K_GUARD_END(u"PawnState_UpdatePos::BeginState")
}

void PawnState_UpdatePos::Process(double dt) {
    K_GUARD_BEGIN
    if (!m_pPawn || !m_pPawn->CanMove()) return;
    if (m_pPawn->m_nDefaultMotionEndEvent != m_nMotionID) RunMotion();
    float range = 1.0f;
    ControllerCmdBase* current = m_pController->GetCurCmd();
    // The type test makes the cast valid; with another command, or none, the range stays 1.
    if (current && current->GetType() == eCtrlCmd_UpdatePos) range = static_cast<UpdatePosCmd*>(current)->m_byRange;
    if (PawnRun(m_pPawn->m_vDestPos, range, dt, 1.0f) == KOrvansController::kWithinRange)
        m_pController->OnCommand(0, 0);
    K_GUARD_END(u"PawnState_UpdatePos::Process")
}

// ---- Motion -------------------------------------------------------------------

int PawnState_Motion::BeginState(uint8_t previous) {
    K_GUARD_BEGIN
    (void)previous;
    if (!m_pPawn) return 0;
    if (KPawnBase* focus = m_pPawn->GetMotionFocusPawn()) m_pPawn->TurnPawn(focus->m_Pos, 0.0);
    double time = 0.0;
    if (m_bAttack) {
        // An attack replaces the preset motion with 100 or 101 at random and takes its time from
        // the attack interval. Other motions keep their number and pass time 0.
        m_nMotionID = DrawNumber(0, 1) ? 101 : 100;
        time = m_pPawn->GetAtkInterval();
    }
    m_pPawn->SetMotion(m_nMotionID, time, 1, 0.2f);
    return 1;
    K_GUARD_END(u"PawnState_Motion::BeginState")
}

void PawnState_Motion::EndState(uint8_t next) {
    K_GUARD_BEGIN
    (void)next;
    // Cleared on leaving the state, so an attack cut short before its motion ends also releases
    // the flag.
    if (m_bAttack) m_pController->m_bAttacking = 0;
    K_GUARD_END(u"PawnState_Motion::EndState")
}

void PawnState_Motion::Process(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    // A held motion does not report its end, so the pawn stays in this state until something else
    // changes it.
    if (!m_bHold && m_pPawn && !m_pPawn->IsPlayMotionRunning()) m_pController->OnCommand(1, 0);
    K_GUARD_END(u"PawnState_Motion::Process")
}

// ---- Idle ---------------------------------------------------------------------

int PawnState_Idle::BeginState(uint8_t previous) {
    K_GUARD_BEGIN
    (void)previous;
    if (!m_pPawn || !m_pController) return 0;
    // Down onto the ground, from as far as 5000 units above it.
    if (m_pPawn->m_pLevel) m_pPawn->FallingDown(kIdleFallReach);
    // NextMotion returns at once while the guard is set, so it is cleared before the first choice.
    m_bGuard = 0;
    NextMotion();
    return 1;
    K_GUARD_END(u"PawnState_Idle::BeginState")
}

void PawnState_Idle::Process(double dt) {
    K_GUARD_BEGIN
    (void)dt;  // the idle timer is set by the NPC controller, not counted down
    if (!m_pPawn || m_pController->m_bFightState || m_pPawn->IsScriptRunning() || m_pPawn->IsPlayMotionRunning())
        return;
    m_bGuard = 0;
    NextMotion();
    K_GUARD_END(u"PawnState_Idle::Process")
}

namespace {

// The shared choice of Idle and Sitdown: the long motion (106, or 0 when
// sitting) after a draw above 6, otherwise the short one (105, or 0). Only
// standing follows the NPC record's idle-action switch; a sitting pawn
// keeps playing its sitting motion.
void PlayIdleChoice(PawnStateBase& state, int32_t longMotion, int32_t shortMotion, bool followIdleAction) {
    KPawnBase* pawn = state.m_pPawn;
    double t = 99.0;
    const bool hasLong =
        KPawnBase::IsNPCKind(pawn->GetActorKind()) && pawn->GetMotionDefaultTrackTime(longMotion, t);
    if (pawn->m_strDefaultMotion == KBasicString(u"W0IF07LOOP")) return;
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    if (followIdleAction && npc && !npc->m_bIdleAction) return;
    // With idle waiting on, the timer must exceed the motion's length: for length 4, a timer of 5
    // passes and 3 does not. The draw comes last and is made only if the other conditions hold; a
    // failed draw falls through to the short motion.
    if (hasLong && (!pawn->m_bIdleWait || state.m_fTimer > t) && DrawNumber(0, 9) > 6) {
        pawn->SetMotion(longMotion, t, 1, 0.1f);
        // The soliloquy can follow only a long motion, and needs a second draw of its own.
        if (npc && npc->IsFunctionNPC() && !pawn->IsScriptRunning() && DrawNumber(0, 9) > 5)
            npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"SOLILOQUIZE"));
        return;
    }
    double track = 0.0;
    // Without a track time for the short motion nothing is set and the pawn keeps its present
    // motion.
    if (pawn->GetMotionDefaultTrackTime(shortMotion, track)) pawn->SetMotion(shortMotion, track, 1, 0.1f);
}

}  // namespace

void PawnState_Idle::NextMotion() {
    K_GUARD_BEGIN
    if (m_bGuard || !m_pPawn) return;
    // Stops a nested call, should setting the motion or playing the script lead back here before
    // the choice is finished.
    m_bGuard = 1;
    PlayIdleChoice(*this, 106, 105, true);
    m_bGuard = 0;
    K_GUARD_END(u"PawnState_Idle::NextMotion")
}

void PawnState_Sitdown::NextMotion() {
    K_GUARD_BEGIN
    if (m_bGuard || !m_pPawn) return;
    m_bGuard = 1;
    // Both choices are motion 0 here, so the draw changes only whether a function NPC may speak.
    PlayIdleChoice(*this, 0, 0, false);
    m_bGuard = 0;
    K_GUARD_END(u"PawnState_Sitdown::NextMotion")
}

// ---- Dead ---------------------------------------------------------------------

bool PawnState_Dead::IsLocalPlayersFallenEnemy(KPawnBase* pawn) {
    K_GUARD_BEGIN
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    // The pawn must still be the main player's current enemy, so this has to be asked before the
    // death notice goes out.
    if (!pawn || !main || main == pawn || main->GetEnemyPawn() != pawn) return false;
    if (!KPawnBase::IsNPCKind(pawn->GetActorKind())) return false;
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    return npc && (npc->IsMonster() || npc->IsFunctionNPC());
    K_GUARD_END(u"PawnState_Dead::IsLocalPlayersFallenEnemy")
}

int PawnState_Dead::BeginState(uint8_t previous) {
    K_GUARD_BEGIN
    (void)previous;
    KPawnBase* pawn = m_pPawn;
    if (!pawn) return 0;
    // A monster or function NPC that dies as the local player's enemy is
    // announced to him (58001 with its name). Decided before the notice
    // below, which lets the player's enemy go.
    const bool announce = IsLocalPlayersFallenEnemy(pawn);
    pawn->SetEnemyPawn(nullptr);
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"PawnState_Dead::BeginState() SetMotionFocusPawn, UID%d\n",
                                        static_cast<int32_t>(pawn->GetObjectID()));
    pawn->SetMotionFocusPawnByRid(0);
    pawn->SetHP(0);
    // Sent after the HP is set to 0 and the pawn's own enemy is released, so observers meet it in
    // that state.
    if (CPawnDataChangeManager::Exists()) CPawnDataChangeManager::Instance()->Notify(0, pawn);
    if (announce && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(kFallenEnemyMessage, pawn->m_strNickName);
    pawn->EraseAllEmitter(0);
    // Motion 4 is the fallback. Motion 5 needs a draw of 0 and also a motion record, a flag other
    // than 1, a named animation and a mesh that has it; if one of these fails, 4 stays.
    int32_t motion = 4;
    if (DrawNumber(0, 1) == 0) {
        SCHARACTER_MOTION* attr = pawn->m_pMotionAttr ? pawn->m_pMotionAttr->GetMotionAttr(5, 0) : nullptr;
        if (attr && attr->bFlag1 != 1 && !attr->strAnimName.IsEmpty() &&
            pawn->KSkeletalMeshActor::CheckMotionExistence(attr->strAnimName))
            motion = 5;
    }
    pawn->SetMotion(motion, 0.0, 1, 0.1f);
    m_fTimer = 0.0f;
    return 1;
    K_GUARD_END(u"PawnState_Dead::BeginState")
}
