/*
 * Derives six view planes from a combined view and projection matrix, then, if a viewport is
 * attached, a radius, a centre and a plane through that centre.
 */
#include "scene/KFrustum.h"

#include <cmath>

#include "scene/KViewport.h"

void CFrustum::NormalizePlane(float planes[][4], int index) {
    float* p = planes[index];
    const float length = FastSqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // A zero normal is left undivided; otherwise the fourth term is scaled too, so the plane still
    // describes the same points.
    if (length == 0.0f) return;
    for (int i = 0; i < 4; ++i) p[i] /= length;
}

void CFrustum::CalculateFrustum(const KMatrix& view, const KMatrix& projection) {
    const KMatrix c = view * projection;
    auto column = [&c](int k, float out[4]) {
        for (int r = 0; r < 4; ++r) out[r] = c.m[r][k];
    };
    float col[4][4];
    for (int k = 0; k < 4; ++k) column(k, col[k]);
    // (plane, column, sign): plane = column 3 + sign x column.
    const struct {
        int plane, column;
        float sign;
    } rows[] = {{PLANE_RIGHT, 0, -1.0f}, {PLANE_LEFT, 0, 1.0f}, {PLANE_BOTTOM, 1, 1.0f},
                {PLANE_TOP, 1, -1.0f},   {PLANE_FAR, 2, -1.0f}, {PLANE_NEAR, 2, 1.0f}};
    // A row vector times c gives the clip coordinates, so PLANE_RIGHT holds w - x, which is
    // non-negative inside.
    for (const auto& row : rows) {
        for (int i = 0; i < 4; ++i) m_aPlane[row.plane][i] = col[3][i] + row.sign * col[row.column][i];
        NormalizePlane(m_aPlane, row.plane);
    }
    if (!m_pViewport) return;
    m_vUp = m_pViewport->GetUp(1);
    const float depth = m_pViewport->m_fFar - m_pViewport->m_fNear;
    m_fRadius = depth * 0.7638f;
    m_vCentre = m_pViewport->m_Pos + m_pViewport->GetDir(0) * (depth * 0.5f);
    m_aCentrePlane[0] = m_vUp.x;
    m_aCentrePlane[1] = m_vUp.y;
    m_aCentrePlane[2] = m_vUp.z;
    // Makes the plane equation zero at m_vCentre.
    m_aCentrePlane[3] = -m_vUp.Dot(m_vCentre);
}
