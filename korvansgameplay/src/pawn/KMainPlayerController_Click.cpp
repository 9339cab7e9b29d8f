// The road of a ground click: the left button reaches the controller when
// no window takes it, the hit test finds walkable ground (cursor 7), the
// select event walks there (ClickFloor), online through a MoveCmd in the
// temporary slot (docs/walking.md). A ghost NPC under the cursor gives the
// talk cursor (3) and its click event walks to the ghost and talks to it.
// The other hit kinds, click events, the mouse and keys come with the
// fight, targeting and input work.
#include "core/KException.h"
#include "engine/KEngine.h"
#include "engine/SysFunctionManager.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "ui/StringInfoManager.h"
#include "world/KGhostNPC.h"

namespace {

constexpr uint32_t kStallClickMessage = 2826;
// The pet soul-pact window: while it shows, a ground click walks nowhere.
constexpr uint16_t kSoulPactDialog = 1056;

}  // namespace

bool KMainPlayerController::HitTest(int32_t x, int32_t y, KActor*& actor, int32_t& cursor, KVector3& point,
                                    int32_t pickFlags) {
    K_GUARD_BEGIN
    actor = nullptr;
    cursor = kCursorNormal;
    point = KVector3{};
    if (!g_pActiveViewport) return false;
    KActor* hit = nullptr;
    KVector3 where;
    if (!g_pActiveViewport->ScreenHitToWorld(&hit, x, y, where, pickFlags)) return false;
    point = where;
    if (!hit) {
        cursor = kCursorGround;
        return true;
    }
    actor = hit;
    if (KGhostNPC::IsGhostKind(hit->GetActorKind())) cursor = kCursorTalk;
    return true;
    K_GUARD_END(u"KMainPlayerController::HitTest")
}

int KMainPlayerController::OnLButtonDown(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point || m_bClickBlocked) return 0;
    m_nButtonState = kButtonLeft;
    KActor* actor = nullptr;
    int32_t cursor = kCursorNormal;
    KVector3 where;
    const int32_t pick = m_nControllerType == kTypeSkillTarget ? 1 : 3;
    if (!HitTest(point->x, point->y, actor, cursor, where, pick)) return 0;
    m_pHoverActor = actor;
    m_nCursorType = cursor;
    OnSelectDownEvent(where);
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnLButtonDown")
}

int KMainPlayerController::OnLButtonUp(SClientPoint* point) {
    (void)point;
    if (m_nButtonState == kButtonLeft) m_nButtonState = kButtonNone;
    return 0;
}

int KMainPlayerController::OnSelectDownEvent(const KVector3& point) {
    K_GUARD_BEGIN
    switch (m_nCursorType) {
        case kCursorGround: return ClickFloor(point, m_pHoverActor);
        case kCursorTalk: return ClientEvent_ClickNPC(m_pHoverActor);
        default: return 0;
    }
    K_GUARD_END(u"KMainPlayerController::OnSelectDownEvent")
}

int KMainPlayerController::ClickFloor(const KVector3& point, KActor* actor) {
    K_GUARD_BEGIN
    (void)actor;
    KPlayerBase* pawn = m_pPawn;
    if (!pawn || !pawn->m_pLevel || !pawn->m_pLevel->m_pTerrain) return 0;
    KTerrain* terrain = pawn->m_pLevel->m_pTerrain;
    KVector3 goal = point;
    if (!terrain->GetNearestWalkablePos(goal, pawn->GetWalkableLevel(), pawn->GetWalkableMask())) return 0;
    if (m_eCurPlayerState == 37) {
        // A launch skill that moves takes the point; the skill records'
        // launch-move value comes with the launch state.
        return 0;
    }
    if ((m_eCurPlayerState == 16 || m_eCurPlayerState == 11) && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(kStallClickMessage);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECANCELUSESKILL) &&
        (m_eCurPlayerState == 36 || (m_eCurPlayerState == 37 && m_LaunchState.m_bLaunchBar))) {
        const int32_t state = m_eCurPlayerState;
        SendInterruptSkill();
        if (m_pCurPlayerState) m_pCurPlayerState->Interrupt();
        EndAction(state);
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && KWindowManager::Exists()) {
        KDialogBase* soulPact = KWindowManager::Instance()->GetDialog(kSoulPactDialog);
        if (soulPact && !soulPact->IsHidden()) return 0;
    }
    if (!pawn->CheckIsLegalCommand(12) || !pawn->CanMove()) return 0;
    if (!g_bConnectToServer) {
        pawn->SetDestPosition(goal);
        m_vMoveGoal = goal;
        if (m_eCurPlayerState != 0) SetCurrentState(0, 1, 0.0f);
        else ChangeDest(goal, 1.0f);
        return 0;
    }
    return InsertCtrlCmd(new MoveCmd(this, goal));
    K_GUARD_END(u"KMainPlayerController::ClickFloor")
}

int KMainPlayerController::ClientEvent_ClickNPC(KActor* actor) {
    K_GUARD_BEGIN
    KPlayerBase* pawn = m_pPawn;
    if (!pawn || !actor || m_eCurPlayerState == EPS_Die) return 0;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && KWindowManager::Exists()) {
        KDialogBase* soulPact = KWindowManager::Instance()->GetDialog(kSoulPactDialog);
        if (soulPact && !soulPact->IsHidden()) return 0;
    }
    if (!KGhostNPC::IsGhostKind(actor->GetActorKind())) return 0;  // NPCs: with the NPC menus
    if (m_eCurPlayerState == EPS_Talk || !pawn->CheckIsLegalCommand(16)) return 0;
    auto* ghost = static_cast<KGhostNPC*>(actor);
    m_dwPlayerFlags |= kFlagApproach;
    HideClickMark();
    pawn->SetTargetPawn(ghost);
    KVector3 dir = ghost->m_Pos - pawn->m_Pos;
    dir.z = 0.0f;
    const float distance = dir.Length();
    const float gap = distance - ghost->GetCollisionRadius() - pawn->GetCollisionRadius();
    if (gap <= TalkGhostCmd::kTalkGap || distance <= 0.0f) {
        ghost->OnPlayerClick();
        return 0;
    }
    dir = dir * (1.0f / distance);
    InsertCtrlCmd(new MoveCmd(this, pawn->m_Pos + dir * gap));
    return InsertCtrlCmd(new TalkGhostCmd(this, uint64_t(ghost->m_nObjectID)));
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickNPC")
}
