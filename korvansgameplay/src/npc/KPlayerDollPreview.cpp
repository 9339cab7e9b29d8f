/*
 * Turns a doll's yaw step by step and supplies the projection matrix for its picture, built once.
 */
#include "npc/KPlayerDollPreview.h"

#include <cmath>

// The held flags are read only while no turn runs, and the tick that sees one just sets the state;
// the first step follows on the next tick.
void KPlayerDollPreview::TickTurn(bool forwardHeld, bool backwardHeld) {
    if (m_nTurnState == eTurn_Forward) {
        m_nYaw += kTurnStep;
        if (m_nYaw > kYawRange - 1) m_nYaw -= kYawRange;
    } else if (m_nTurnState == eTurn_Backward) {
        m_nYaw -= kTurnStep;
        if (m_nYaw < 0) m_nYaw += kYawRange;
    } else if (forwardHeld) {
        m_nTurnState = eTurn_Forward;
    } else if (backwardHeld) {
        m_nTurnState = eTurn_Backward;
    }
}

// The sizes of the first call fix the matrix; later arguments change nothing.
const KMatrix& KPlayerDollPreview::Projection(float textureWidth, float textureHeight) {
    if (!m_bProjection) {
        // Built here: KPerspectiveFovLHMatrix takes a horizontal angle, the
        // doll's is vertical (y scale = 1 / tan(fov / 2), x scale = y / aspect).
        const float aspect = textureHeight > 0.0f ? textureWidth / textureHeight : 1.0f;
        const float yScale = 1.0f / std::tan(kFieldOfView / 2.0f);
        for (auto& row : m_Projection.m)
            for (float& v : row) v = 0.0f;
        m_Projection.m[0][0] = yScale / aspect;
        m_Projection.m[1][1] = yScale;
        m_Projection.m[2][2] = kFarPlane / (kFarPlane - kNearPlane);
        m_Projection.m[2][3] = 1.0f;
        // With this term depth runs from 0 at kNearPlane to 1 at kFarPlane after the divide by w.
        m_Projection.m[3][2] = -kNearPlane * kFarPlane / (kFarPlane - kNearPlane);
        m_bProjection = 1;
    }
    return m_Projection;
}
