#pragma once
// CFrustum: the visibility volume of a viewport: six clip planes from the
// view and projection matrices, a bounding sphere of the whole view volume
// and a horizontal plane through its centre. The scene map tests actors
// against the planes and octree cells against the sphere.
//
// Main thread only.
#include <cmath>
#include <cstdint>

#include "core/KMath.h"

class KViewportBase;

class CFrustum {
public:
    enum EPlane : int32_t { PLANE_RIGHT = 0, PLANE_LEFT, PLANE_BOTTOM, PLANE_TOP, PLANE_FAR, PLANE_NEAR, kPlaneCount };

    // Recomputes the planes, the up vector, the sphere and the centre plane
    // from the matrices and the owner viewport.
    void CalculateFrustum(const KMatrix& view, const KMatrix& projection);
    // Divides plane `index` by the length of its normal (FastSqrt).
    static void NormalizePlane(float planes[][4], int index);
    // 1 when the sphere may be visible. The tolerance is twice the radius:
    // spheres up to 2r outside a plane still count.
    int CheckSphere(float x, float y, float z, float radius) const;
    // 1 when the point, moved along z onto the centre plane, lies within the
    // bounding sphere widened by radius.
    int CheckCell(float x, float y, float z, float radius) const;

    float m_aPlane[kPlaneCount][4] = {};
    KVector3 m_vUp{0.0f, 0.0f, 1.0f};
    KViewportBase* m_pViewport = nullptr;  // not owned; set by the viewport
    float m_fRadius = 0.0f;
    KVector3 m_vCentre;
    float m_aCentrePlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
};

// Inline: the scene walk asks them for every node and actor it meets.
inline int CFrustum::CheckSphere(float x, float y, float z, float radius) const {
    // -2r is exact in float unless it overflows, where -infinity turns
    // nothing away, as the exact bound (below every held distance) would not.
    const float limit = -2.0f * radius;
    for (const float* p : m_aPlane) {
        const float distance = p[0] * x + p[1] * y + p[2] * z + p[3];
        // Truncated to a whole number and held within the int32 range, as
        // the scene walk always has; a distance beyond it is far outside
        // either way. A float's whole part is a float, so it is taken there.
        const float t = std::trunc(distance);
        if (!(t <= 0.0f)) continue;  // above the plane (or not a number): kept
        const float s = t < -2147483648.0f ? -2147483648.0f : t;
        if (s < limit) return 0;
    }
    return 1;
}

inline int CFrustum::CheckCell(float x, float y, float z, float radius) const {
    const float* p = m_aCentrePlane;
    const float zc = z - (p[0] * x + p[1] * y + p[2] * z + p[3]) / p[2];
    const float dx = m_vCentre.x - x, dy = m_vCentre.y - y, dz = m_vCentre.z - zc;
    const float reach = m_fRadius + radius;
    return dx * dx + dy * dy + dz * dz <= reach * reach ? 1 : 0;
}
