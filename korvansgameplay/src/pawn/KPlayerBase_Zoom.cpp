// The main player's camera close-up of a pawn (the script's Zoom and the
// tutorial): the camera goes free, to a point in front of the target seen
// a sixteenth of a turn off its facing, and back to the saved camera.
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KViewport.h"

namespace {

bool IsZoomTarget(KActor* target) { return target && KPawnBase::IsPawnKind(target->GetActorKind()); }

void LogBadZoomTarget(const char16_t* name) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: the target is not a pawn\n", name);
}

// The chase mode needs the actor the camera chases: without it the camera
// is not put back to chasing (and stays free).
bool CanChaseAgain(KViewport& camera, const char16_t* name) {
    if (camera.HasChaseTarget()) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s the camera's chased actor is gone: the camera stays free\n",
                                        name);
    return false;
}

// The facing turned 1/16 turn (4096 units) and the eye and look-at point of
// the close-up (the target's box: height 2 z-extents, width 2 x-extents).
void ZoomCloseUp(const KActor& target, KRotation facing, KRotation& outRot, KVector3& outEye, KVector3& outLook) {
    facing.yaw = int32_t(uint32_t(facing.yaw) - 4096u);  // wraps, as angles do
    outRot = facing;
    const KVector3 d = facing.GetXAxis() * -1.0f;
    const float height = 2.0f * target.m_OBB.m_vExtent.z;
    const float width = 2.0f * target.m_OBB.m_vExtent.x;
    KVector3 look = target.m_Pos;
    look.z += height * 0.5f;
    look = look + KVector3{-d.y, d.x, 0.0f} * (3.3f * width);
    outLook = look;
    outEye = look + d * (10.0f * width);
}

}  // namespace

// Called on the main player. With saveCamera the camera's eye and
// rotation are kept for the zoom-out; the camera goes free and moves
// (over the seconds, or at once for 0) to a close-up in front of the
// target's box centre, seen from the target's facing or from the main
// player's turned half a turn; all players are hidden. A null or
// non-pawn target changes nothing, with a log line (docs/warps.md).
void KPlayerBase::StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) {
    K_GUARD_BEGIN
    // A target that is no pawn changes nothing (docs/warps.md).
    if (!IsZoomTarget(target)) {
        LogBadZoomTarget(u"KPlayerBase::StartZoomIn");
        return;
    }
    KViewport* camera = g_pActiveViewport;
    if (camera) {
        if (saveCamera) {
            PawnState().m_vZoomSavedEye = camera->m_Pos;
            PawnState().m_ZoomSavedRot = camera->m_Rot;
        }
        camera->SetMode(0);
        KRotation facing = useTargetFacing ? target->m_Rot : m_Rot;
        if (!useTargetFacing) facing.yaw = int32_t(uint32_t(facing.yaw) + 0x8000u);
        KRotation rotation;
        KVector3 eye, look;
        ZoomCloseUp(*target, facing, rotation, eye, look);
        if (blendSeconds != 0.0f) {
            camera->MoveBlend(eye, rotation, blendSeconds);
        } else {
            camera->StopMoveBlend();
            camera->SetCamera(eye, look, KVector3{0.0f, 0.0f, 1.0f});
        }
    }
    KPawnBase::s_bHideAllPawns = 1;
    K_GUARD_END(u"KPlayerBase::StartZoomIn")
}

void KPlayerBase::StartZoomOut(KActor* target, float blendSeconds) {
    K_GUARD_BEGIN
    // Whatever the target, the camera comes back and the input is freed.
    if (!IsZoomTarget(target)) LogBadZoomTarget(u"KPlayerBase::StartZoomOut");
    KPawnBase::s_bHideAllPawns = 0;
    KViewport* camera = g_pActiveViewport;
    // The blend ends chasing again; without the chased actor the camera
    // goes back at once instead (and OnEndZoomOut says why).
    if (camera && blendSeconds != 0.0f && IsZoomTarget(target) && camera->HasChaseTarget()) {
        camera->MoveBlend(PawnState().m_vZoomSavedEye, PawnState().m_ZoomSavedRot, blendSeconds);
        camera->SetMode(1);
        return;
    }
    if (camera) {
        // At the saved eye, looking along the saved rotation (kept exactly).
        camera->StopMoveBlend();
        camera->SetPosition(PawnState().m_vZoomSavedEye);
        camera->SetRotation(PawnState().m_ZoomSavedRot);
    }
    OnEndZoomOut();
    K_GUARD_END(u"KPlayerBase::StartZoomOut")
}

void KPlayerBase::OnEndZoomOut() {
    K_GUARD_BEGIN
    if (KViewport* camera = g_pActiveViewport; camera && CanChaseAgain(*camera, u"KPlayerBase::OnEndZoomOut"))
        camera->SetMode(1);
    CInputManager::Instance()->LockSwitch(0);
    K_GUARD_END(u"KPlayerBase::OnEndZoomOut")
}
