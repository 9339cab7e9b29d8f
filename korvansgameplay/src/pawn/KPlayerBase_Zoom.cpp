// The main player's camera close-up of a pawn (the script's Zoom).
#include <cmath>

#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"

namespace {

// How far in front of the box centre the close-up stands: three box
// half-heights, at least 40 units.
float ZoomDistance(const KActor& target) {
    const float d = 3.0f * target.m_OBB.m_vExtent.z;
    return d > 40.0f ? d : 40.0f;
}

bool IsZoomTarget(KActor* target) { return target && KPawnBase::IsPawnKind(target->GetActorKind()); }

}  // namespace

void KPlayerBase::StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) {
    K_GUARD_BEGIN
    K_FATAL_CHECK(IsZoomTarget(target), u"src\\KPlayerBase_GamePlay_Camera", 0, u"KPlayerBase::StartZoomIn error!");
    KViewport* camera = g_pActiveViewport;
    if (camera) {
        if (saveCamera) {
            m_vZoomSavedEye = camera->m_Pos;
            m_ZoomSavedRot = camera->m_Rot;
        }
        camera->SetMode(0);
        KRotation facing = useTargetFacing ? target->m_Rot : m_Rot;
        if (!useTargetFacing) facing.yaw += 32768;
        const KVector3 centre = target->m_OBB.m_vWorldCenter;
        const KVector3 eye = centre + facing.GetXAxis() * ZoomDistance(*target);
        const KRotation look = (centre - eye).ToRotation();
        if (blendSeconds > 0.0f) {
            camera->MoveBlend(eye, look, blendSeconds);
        } else {
            camera->StopMoveBlend();
            camera->SetPosition(eye);
            camera->SetRotation(look);
        }
    }
    KPawnBase::s_bHideAllPawns = 1;
    K_GUARD_END(u"KPlayerBase::StartZoomIn")
}

void KPlayerBase::StartZoomOut(KActor* target, float blendSeconds) {
    K_GUARD_BEGIN
    K_FATAL_CHECK(IsZoomTarget(target), u"src\\KPlayerBase_GamePlay_Camera", 0, u"KPlayerBase::StartZoomOut error!");
    KPawnBase::s_bHideAllPawns = 0;
    KViewport* camera = g_pActiveViewport;
    if (!camera) return;
    if (blendSeconds > 0.0f) {
        camera->MoveBlend(m_vZoomSavedEye, m_ZoomSavedRot, blendSeconds);
        camera->SetMode(1);
        return;
    }
    camera->StopMoveBlend();
    camera->SetPosition(m_vZoomSavedEye);
    camera->SetRotation(m_ZoomSavedRot);
    OnEndZoomOut();
    K_GUARD_END(u"KPlayerBase::StartZoomOut")
}

void KPlayerBase::OnEndZoomOut() {
    if (g_pActiveViewport) g_pActiveViewport->SetMode(1);
}
