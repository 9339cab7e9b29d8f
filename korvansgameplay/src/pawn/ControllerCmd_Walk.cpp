// The main player's hunt and walking commands (docs/walking.md).
#include <cmath>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "guild/GuildManager.h"
#include "pawn/ControllerCmd.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "ui/KWindowManager.h"
#include "base/PlayerChatHooks.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"

namespace {

// Runs the player's walking commands: hunting a pawn, moving to a point, running to an actor,
// following, talking to a ghost and using furniture. Init checks the command and returns a slot
// value, or 0 when it cannot start. Execute measures the distance afresh at each call, steers the
// controller through state, chase and destination calls, and returns 1 while work remains. Targets
// are kept as ids and looked up again at each step, so a vanished one ends the command through
// m_bDone.
constexpr uint8_t kWalkTargetSlot = 0x43;     // target slot, ending the temporary one
constexpr uint8_t kWalkTempEndTarget = 0x12;  // temporary slot, ending the target one
constexpr uint8_t kWalkTempSlot = 0x02;
constexpr uint32_t kFollowStartMessageA = 1238;
constexpr uint32_t kFollowStartMessageB = 1239;
constexpr uint32_t kFollowEndMessage = 1240;
constexpr uint16_t kCentreDialog = 2049;
constexpr int kWalkLog = 13;

// Prefers the bridge that is dispatching a message now and falls back to the controller's static
// one. The 64-bit id goes to the lookup as low and high halves: 0x0000000500000007 is passed as 7
// and 5.
KActor* FindWalkActor(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    if (!bridge) bridge = KOrvansController::s_pBridge;
    if (!bridge || id == 0) return nullptr;
    KActor* actor = nullptr;
    bridge->FindKActor(static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32), &actor);
    return actor;
}

// Squared so that callers can compare with range * range and skip the root: an offset of (3, 4,
// 12) gives 169, which just meets a range of 13.
float WalkDistanceSq3(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void ShowWalkMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Null for a controller of another class, so callers test the result before they touch
// m_vMoveGoal.
KPlayerController* WalkPlayerController(KOrvansController* controller) {
    return dynamic_cast<KPlayerController*>(controller);
}

}  // namespace

// ---- HuntCmd ------------------------------------------------------------------------

uint8_t HuntCmd::Init() {
    K_GUARD_BEGIN
    if (!m_pController) return 0;
    // A target that cannot be found finishes the command here, and Execute then returns 0 on
    // m_bDone.
    KPawnBase* target = CheckPawn(m_TargetID);
    if (!target) {
        m_bDone = 1;
        return 0;
    }
    if (KPawnBase* pawn = GetPawn()) pawn->SetEnemyPawn(target);
    // Cleared so that the first Execute in range takes the branch that starts the attack.
    m_bAttacking = 0;
    return kWalkTargetSlot;
    K_GUARD_END(u"HuntCmd::Init")
}

int HuntCmd::Execute() {
    K_GUARD_BEGIN
    if (!m_pController || m_bDone) return 0;
    KPawnBase* pawn = GetPawn();
    KPawnBase* target = CheckPawn(m_TargetID);
    if (!pawn || !target) {
        m_bDone = 1;
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kWalkLog, u"HuntCmd::Execute()!! Pawn is not exist!!\n");
        return 0;
    }
    if (pawn->IsHostile(target) == 0) {
        m_bDone = 1;
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kWalkLog, u"HuntCmd::Execute()!! Pawn is not my enemy!!\n");
        return 0;
    }
    // Centre to centre reach: radii of 20 and 15 with an attack range of 50 give 85. The range
    // test below then uses 88 and the chase 87, so a chase that reaches its distance also passes
    // the test. Were the chase distance the larger one, the pawn could halt without ever
    // attacking.
    const float radii = target->GetCollisionRadius() + float(pawn->GetAtkRange()) + pawn->GetCollisionRadius();
    const int result = CheckDistance(target->m_Pos, uint16_t(radii + 3.0f));
    if (result == KOrvansController::kWithinRange) {
        if (m_bAttacking) {
            // The attack has already been requested, so only state 2 is entered again, and only
            // while NeedQue() returns 0.
            if (m_pController->NeedQue() == 0) m_pController->SetCurrentState(2, 1, 0.0f);
            return 1;
        }
        // The flag makes C2SStartAtk go out once for each approach. It is cleared when the target
        // gets out of range, so catching up with it sends the request again.
        m_bAttacking = 1;
        m_pController->SetCurrentState(2, 1, 0.0f);
        m_pController->StopChase(this);
        KPlayerFace::Of(pawn).C2SStartAtk();
        return 1;
    }
    if (result == KOrvansController::kFarther) {
        m_bAttacking = 0;
        m_pController->StartChase(m_TargetID, uint16_t(radii + 2.0f), this);
        pawn->SetDestPosition(target->m_Pos);
        if (auto* player = WalkPlayerController(m_pController)) player->m_vMoveGoal = target->m_Pos;
        // State 0 is entered only from another state, so repeated calls during the chase do not
        // restart it.
        if (m_pController->GetCurrentState() != 0) m_pController->SetCurrentState(0, 0, 0.0f);
    }
    return 1;
    K_GUARD_END(u"HuntCmd::Execute")
}

// The chase was started with this command as its last argument, and the same pointer ends it,
// however the hunt came to leave.
void HuntCmd::Exit() {
    K_GUARD_BEGIN
    if (m_pController) m_pController->StopChase(this);
    K_GUARD_END(u"HuntCmd::Exit")
}

int HuntCmd::IsTargetPawn(KPawnBase* pawn) { K_GUARD_BEGIN return pawn && pawn->GetObjectID() == m_TargetID ? 1 : 0;  K_GUARD_END(u"HuntCmd::IsTargetPawn") }

// ---- MoveCmd ------------------------------------------------------------------------

KMainPlayerController* MoveCmd::Main() const { return dynamic_cast<KMainPlayerController*>(m_pController); }

void MoveCmd::DropEnemy(int32_t tellServer) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!pawn || !pawn->m_pEnemyPawn) return;
    // Kept in a local because SetEnemyPawn(nullptr) comes before the comparison with the target.
    KPawnBase* enemy = pawn->m_pEnemyPawn;
    const KPlayerFace player = KPlayerFace::Of(pawn);
    // A walk started at once ends the lock on the enemy at the server; a
    // confirmed one was answered by it already.
    if (tellServer && player) player.C2SLockAndHunt(1, 0, 0);
    pawn->SetEnemyPawn(nullptr);
    // The old enemy that is still the target keeps only the target's mark.
    if (player && enemy == player.GetTargetPawn()) {
        player.ClearDisplayMark(enemy);
        player.SetDisplayMark1(enemy);
    }
    K_GUARD_END(u"MoveCmd::DropEnemy")
}

uint8_t MoveCmd::Init() {
    K_GUARD_BEGIN
    KMainPlayerController* main = Main();
    KPawnBase* pawn = GetPawn();
    if (!main || !pawn) return 0;
    ControllerCmdBase* target = main->GetTargetCmd();
    // A hunt counts as busy only once it attacks. One that is still chasing is dropped at once,
    // without waiting for the server.
    const bool busy = main->NeedQue() != 0 ||
                      (target && target->GetType() == eCtrlCmd_Hunt && static_cast<HuntCmd*>(target)->IsAttacking());
    if (busy) {
        // A serial of 0 means no confirmation could be registered, so the command gives up before
        // it sends anything.
        const int16_t serial = main->SetConfirmCmd(this);
        if (serial == 0) return 0;
        m_wSerial = uint16_t(serial);
        main->SendInterruptMove(m_wSerial, pawn->m_pEnemyPawn ? pawn->m_pEnemyPawn->GetObjectID() : 0);
        m_bConfirmPending = 1;
        // This slot value does not end the target command, so a running hunt is not cut off before
        // the server has answered.
        return kWalkTempSlot;
    }
    DropEnemy(1);
    main->m_vMoveGoal = m_vPoint;
    m_bConfirmPending = 0;
    return kWalkTempEndTarget;
    K_GUARD_END(u"MoveCmd::Init")
}

int MoveCmd::Execute() {
    K_GUARD_BEGIN
    if (!m_pController) return 0;
    // Returning 1 keeps the command alive without moving the pawn until ConfirmCmd clears the
    // flag.
    if (m_bConfirmPending) return 1;
    const int result = CheckDistance(m_vPoint, 1);
    if (result == KOrvansController::kFarther) {
        m_pController->PawnMove(m_vPoint, 1, 1.0f);
        return 1;
    }
    // Both remaining results return 0, but only arrival marks the command as done.
    if (result == KOrvansController::kWithinRange) m_bDone = 1;
    return 0;
    K_GUARD_END(u"MoveCmd::Execute")
}

// Only the answer to the latest request counts: if 8 was sent last, an answer for 7 changes
// nothing. A match lets the next Execute start walking.
int MoveCmd::ConfirmCmd(uint16_t serial) {
    K_GUARD_BEGIN
    if (serial != m_wSerial) return 0;
    m_bConfirmPending = 0;
    DropEnemy(0);
    return 1;
    K_GUARD_END(u"MoveCmd::ConfirmCmd")
}

// A command that leaves unanswered withdraws its registration, so that a late answer does not
// reach it.
void MoveCmd::Exit() {
    K_GUARD_BEGIN
    if (m_bConfirmPending)
        if (KMainPlayerController* main = Main()) main->ClearConfirmCmd(this);
    K_GUARD_END(u"MoveCmd::Exit")
}

// A second walk only replaces the goal. The pending flag and serial stay as they are, so a request
// already sent also covers the new point.
uint8_t MoveCmd::Merge(ControllerCmdBase* other) {
    K_GUARD_BEGIN
    if (other && other->GetType() == GetType()) m_vPoint = static_cast<MoveCmd*>(other)->m_vPoint;
    return GetType();
    K_GUARD_END(u"MoveCmd::Merge")
}

// ---- AutoRunCmd ---------------------------------------------------------------------

int AutoRunCmd::Execute() {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!m_pController || !pawn) return 0;
    // Looked up as a plain actor rather than through CheckPawn, since only its position, rotation
    // and radius are used.
    KActor* target = FindWalkActor(m_TargetID);
    if (!target) {
        m_bDone = 1;
        return 0;
    }
    const int result = CheckDistance(target->m_Pos, m_wRange);
    if (result == KOrvansController::kWithinRange) {
        m_bDone = 1;
        if (auto* main = dynamic_cast<KMainPlayerController*>(m_pController)) {
            main->ProcessNpcFunc(m_TargetID);
            main->RunCmdEndCheckClickPlayerFunc(m_TargetID);
        }
        return 0;
    }
    if (result != KOrvansController::kFarther) return 0;
    KVector3 dest;
    // Two goals are possible: a fixed spot beside the target, set by its rotation, or the nearest
    // edge of the range on the pawn's own side.
    if (m_byInFront && !m_byApproach) {
        const KVector3 forward = target->m_Rot.GetXAxis();
        KVector3 back{-forward.x, -forward.y, 0.0f};
        const float length = back.Length();
        // An X axis with no horizontal part leaves a zero vector. The test avoids a division by
        // zero, and the goal becomes the target's own position.
        if (length > 0.0f) back = back * (1.0f / length);
        // The spot lies against the target's X axis: with an axis of (1, 0, 0) and a bounding
        // radius of 30 it is 46.25 units towards negative x.
        dest = target->m_Pos + back * (target->m_fBoundingRadius + 16.25f);
        KTerrain* terrain = pawn->m_pLevel ? pawn->m_pLevel->m_pTerrain : nullptr;
        if (terrain && !terrain->CheckWalkable(dest)) {
            // The search for walkable ground starts again from the target itself, not from the
            // blocked spot.
            dest = target->m_Pos;
            terrain->GetNearestWalkablePos(dest, pawn->GetWalkableLevel(), pawn->GetWalkableMask());
        }
    } else {
        KVector3 toward = pawn->m_Pos - target->m_Pos;
        const float length = toward.Length();
        if (length > 0.0f) toward = toward * (1.0f / length);
        // One unit inside the range, so that arriving passes the distance test: a range of 100
        // stops 99 units from the target.
        dest = target->m_Pos + toward * (float(m_wRange) - 1.0f);
    }
    pawn->SetDestPosition(dest);
    if (auto* player = WalkPlayerController(m_pController)) player->m_vMoveGoal = dest;
    // Entering state 0 comes after SetDestPosition, so the new goal is already in place. A pawn
    // already in state 0 is only redirected.
    if (m_pController->GetCurrentState() != 0) m_pController->SetCurrentState(0, 0, 0.0f);
    else m_pController->ChangeDest(dest, 1.0f);
    return 1;
    K_GUARD_END(u"AutoRunCmd::Execute")
}

void AutoRunCmd::Exit() {
    K_GUARD_BEGIN
    if (m_pController) m_pController->StopChase(this);
    K_GUARD_END(u"AutoRunCmd::Exit")
}

// ---- FollowCmd ----------------------------------------------------------------------

float FollowCmd::FollowRange(const KLevelBase* level, float viewFactor) {
    K_GUARD_BEGIN
    const int32_t nearDistance = level ? level->m_nActorViewDistMin : 250;
    const int32_t farDistance = level ? level->m_nActorViewDistMax : 400;
    // With the fallback distances of 250 and 400, a factor of 0 gives 300, 0.5 gives 375 and 1
    // gives 450, each including the fixed 50.
    return float(nearDistance) + float(farDistance - nearDistance) * viewFactor + 50.0f;
    K_GUARD_END(u"FollowCmd::FollowRange")
}

float FollowCmd::CurrentRange() const {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    // The engine's setting, which the graphic option window moves.
    const float factor = g_pKEngine ? g_pKEngine->m_fDynObjVisibleRange : 1.0f;
    // Without a pawn there is no level, and FollowRange uses its fallback distances.
    return FollowRange(pawn ? pawn->m_pLevel : nullptr, factor);
    K_GUARD_END(u"FollowCmd::CurrentRange")
}

uint8_t FollowCmd::Init() {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!m_pController || !pawn) return 0;
    KPawnBase* target = CheckPawn(m_TargetID);
    const float range = CurrentRange();
    // PossessResource() is required only to start. Execute repeats the other tests but not this
    // one, so losing it later does not end the follow.
    if (!target || !target->PossessResource() || target->m_bHide ||
        WalkDistanceSq3(pawn->m_Pos, target->m_Pos) > range * range) {
        m_bDone = 1;
        return 0;
    }
    ShowWalkMessage(kFollowStartMessageA);
    ShowWalkMessage(kFollowStartMessageB);
    return kWalkTargetSlot;
    K_GUARD_END(u"FollowCmd::Init")
}

int FollowCmd::Execute() {
    K_GUARD_BEGIN
    if (m_bDone) return 0;
    KPawnBase* pawn = GetPawn();
    KPawnBase* target = CheckPawn(m_TargetID);
    const float range = CurrentRange();
    if (!m_pController || !pawn || !target || target->m_bHide ||
        WalkDistanceSq3(pawn->m_Pos, target->m_Pos) > range * range) {
        m_bDone = 1;
        return 0;
    }
    const uint16_t e = uint16_t(std::floor(target->GetCollisionRadius() + 25.0f + pawn->GetCollisionRadius()));
    const int32_t state = m_pController->GetCurrentState();
    // The reach is halved while the pawn runs. With radii of 20 and 15, e is 60: a running pawn
    // closes to 30, and a standing one waits until the target is more than 60 away. A single limit
    // would make it start and stop at every small step of the target.
    const uint16_t reach = state == 0 ? uint16_t(e / 2) : e;
    const int result = CheckDistance(target->m_Pos, reach);
    if (result == KOrvansController::kWithinRange) {
        m_pController->StopChase(this);
        // States 2, 8 and 10 are left alone, so a follower already in one of them is not pushed
        // into state 2 again.
        if (state != 2 && state != 8 && state != 10) m_pController->SetCurrentState(2, 0, 0.0f);
        return 1;
    }
    if (result == KOrvansController::kFarther) {
        KVector3 d = target->m_Pos - pawn->m_Pos;
        const float length = d.Length();
        if (length > 0.0f) d = d * (1.0f / length);
        // Two units inside the running reach: with e at 60 the point lies 28 from the target, on
        // the pawn's side, and reaching it satisfies the limit of 30.
        KVector3 point = target->m_Pos - d * (float(e / 2) - 2.0f);
        if (KTerrain* terrain = pawn->m_pLevel ? pawn->m_pLevel->m_pTerrain : nullptr)
            terrain->GetNearestWalkablePos(point, pawn->GetWalkableLevel(), pawn->GetWalkableMask());
        // The chase aims at a point, not at the actor, so each Execute must work it out again as
        // the target moves.
        m_pController->StartChasePos(point.x, point.y, 1, this);
        if (state != 0) m_pController->SetCurrentState(0, 0, 0.0f);
    }
    // Arrival does not finish a follow. It goes on until a check above fails or the command is
    // ended from outside.
    return 1;
    K_GUARD_END(u"FollowCmd::Execute")
}

void FollowCmd::Process(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    KPawnBase* pawn = GetPawn();
    // State 0 is skipped here. For a pawn in another state this call is what notices that the
    // target has walked away.
    if (m_bDone || !m_pController || m_pController->GetCurrentState() == 0) return;
    if (const KPlayerFace player = KPlayerFace::Of(pawn); player && !player.CheckIsLegalCommand(12)) return;
    Execute();
    K_GUARD_END(u"FollowCmd::Process")
}

void FollowCmd::Exit() {
    K_GUARD_BEGIN
    SPlayerChatHooks::ShowCenterKeepInfo(KBasicString());
    ShowWalkMessage(kFollowEndMessage);
    if (m_pController) m_pController->StopChase(this);
    // Process and Execute both return early on this flag, so a late tick cannot start the chase
    // again.
    m_bDone = 1;
    K_GUARD_END(u"FollowCmd::Exit")
}

// ---- TalkGhostCmd ----

namespace {

// A destroyed ghost counts as missing. The lookup is repeated by id at each use, because a kept
// pointer could outlive the ghost.
KGhostNPC* FindTalkGhost(uint64_t id) {
    if (!KGhostManager::Exists()) return nullptr;
    KGhostNPC* ghost = KGhostManager::Instance()->FindKActorByUid(uint32_t(id & 0xFFFFFFFFu), uint32_t(id >> 32));
    return ghost && !ghost->IsDestroyed() ? ghost : nullptr;
}

}  // namespace

uint8_t TalkGhostCmd::Init() {
    K_GUARD_BEGIN
    if (!m_pController) return 0;
    KGhostNPC* ghost = FindTalkGhost(m_GhostID);
    if (!ghost) {
        m_bDone = 1;
        return 0;
    }
    m_vGhostPos = ghost->m_Pos;
    return 0x43;
    K_GUARD_END(u"TalkGhostCmd::Init")
}

int TalkGhostCmd::Execute() {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!m_pController || !pawn) return 0;
    KGhostNPC* ghost = FindTalkGhost(m_GhostID);
    if (!ghost) {
        m_bDone = 1;
        return 0;
    }
    const float dx = ghost->m_Pos.x - pawn->m_Pos.x, dy = ghost->m_Pos.y - pawn->m_Pos.y;
    // The gap runs from edge to edge on the ground plane, so height plays no part: centres 100
    // apart with radii of 20 and 15 leave 65.
    const float gap = std::sqrt(dx * dx + dy * dy) - ghost->GetCollisionRadius() - pawn->GetCollisionRadius();
    if (gap <= kTalkGap) {
        // The pawn is taken out of its run before the click is handled, so whatever the ghost
        // opens finds it already stopped.
        m_pController->SetCurrentState(2, 1, 0.0f);
        m_pController->StopChase(this);
        ghost->OnPlayerClick();
        return 0;
    }
    if (m_pController->GetCurrentState() != 0) m_pController->SetCurrentState(0, 0, 0.0f);
    return 1;
    K_GUARD_END(u"TalkGhostCmd::Execute")
}

void TalkGhostCmd::Exit() {
    K_GUARD_BEGIN
    if (m_pController) m_pController->StopChase(this);
    m_bDone = 1;
    K_GUARD_END(u"TalkGhostCmd::Exit")
}

// ---- UseFurnitureCmd ----

uint8_t UseFurnitureCmd::Init() {
    K_GUARD_BEGIN
    // The walk's goal, as a ground click's; the current leg's end stays.
    if (auto* player = WalkPlayerController(m_pController)) player->m_vMoveGoal = m_vPoint;
    // The same value as kWalkTempEndTarget. The mode is not checked here: Execute turns away all
    // but 1 and 2.
    return 0x12;
    K_GUARD_END(u"UseFurnitureCmd::Init")
}

int UseFurnitureCmd::Execute() {
    K_GUARD_BEGIN
    if (!m_pController) return 0;
    if (m_nMode != 1 && m_nMode != 2) return 0;
    // Mode 1 must reach the point to within 1 unit, while mode 2 acts from 20.
    const int result = CheckDistance(m_vPoint, m_nMode == 1 ? 1 : 20);
    if (result == KOrvansController::kWithinRange) {
        // Set before the request is sent, so the command sends it once.
        m_bDone = 1;
        if (CGuildManager::Exists()) {
            if (m_nMode == 1)
                CGuildManager::Instance()->C2SUseFurniture(m_nFurnitureID);
            else
                CGuildManager::Instance()->C2SAtkFurniture(m_nFurnitureID);
        }
        return 0;
    }
    if (result == KOrvansController::kFarther) {
        m_pController->PawnMove(m_vPoint, 1, 1.0f);
        return 1;
    }
    return 0;
    K_GUARD_END(u"UseFurnitureCmd::Execute")
}
