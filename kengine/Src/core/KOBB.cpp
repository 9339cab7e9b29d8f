/*
 * Holds an oriented box as a centre, three axes and half extents, and derives ground rectangles,
 * corners and ray hits from them. The bounds, corner and ray queries work from the world centre,
 * whereas turning the box updates the local centre from the untouched box centre, so repeated
 * turns do not accumulate.
 */
#include "core/KOBB.h"

#include <cmath>

void KOBB::SetFromBox(const KVector3& min, const KVector3& max) {
    const KVector3 centre{(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f};
    m_vBoxCenter = centre;
    m_vLocalCenter = centre;
    m_vWorldCenter = centre;
    // Half sizes: x from 2 to 6 gives centre 4 and extent 2. The absolute value keeps extents
    // non-negative even when min and max are swapped, which the ray test relies on.
    m_vExtent = KVector3{std::fabs(max.x - min.x) / 2.0f, std::fabs(max.y - min.y) / 2.0f,
                         std::fabs(max.z - min.z) / 2.0f};
}

void KOBB::SetOrientation(const KRotation& rotation) {
    KCoords frame;
    frame.xAxis = KVector3{1.0f, 0.0f, 0.0f};
    frame.yAxis = KVector3{0.0f, 1.0f, 0.0f};
    frame.zAxis = KVector3{0.0f, 0.0f, 1.0f};
    frame = frame.RotatedByReverse(rotation);
    const KVector3& X = frame.xAxis;
    const KVector3& Y = frame.yAxis;
    // Takes the x and y components of the turned frame's first two axes as columns; the zero z
    // keeps both box axes in the ground plane.
    m_vAxis[0] = KVector3{X.x, Y.x, 0.0f};
    m_vAxis[1] = KVector3{X.y, Y.y, 0.0f};
    const KVector3& c = m_vBoxCenter;
    m_vLocalCenter.x = X.x * c.x + X.y * c.y + X.z * c.z;
    m_vLocalCenter.y = Y.x * c.x + Y.y * c.y + Y.z * c.z;
}

void KOBB::GetGroundBounds(float out[4]) const {
    const float ex = std::fabs(m_vExtent.x), ey = std::fabs(m_vExtent.y), ez = std::fabs(m_vExtent.z);
    // Sums each axis's reach along x: half extents 1 and 1 turned by 45 degrees give about 0.707 +
    // 0.707 = 1.414.
    const float hx = std::fabs(m_vAxis[0].x) * ex + std::fabs(m_vAxis[1].x) * ey + std::fabs(m_vAxis[2].x) * ez;
    const float hy = std::fabs(m_vAxis[0].y) * ex + std::fabs(m_vAxis[1].y) * ey + std::fabs(m_vAxis[2].y) * ez;
    const KVector3& c = m_vWorldCenter;
    out[0] = c.x - hx;
    out[1] = c.y - hy;
    out[2] = c.x + hx;
    out[3] = c.y + hy;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(out[i])) {
            // One non-finite value widens the whole rectangle to infinity, so NaN never reaches
            // the caller's comparisons.
            const float inf = INFINITY;
            out[0] = out[1] = -inf;
            out[2] = out[3] = inf;
            return;
        }
}

void KOBB::GetCorners(KVector3 out[8]) const {
    const KVector3 a0 = m_vAxis[0] * m_vExtent.x, a1 = m_vAxis[1] * m_vExtent.y, a2 = m_vAxis[2] * m_vExtent.z;
    const KVector3& c = m_vWorldCenter;
    out[0] = c - a0 - a1 - a2;
    out[1] = c + a0 - a1 - a2;
    out[2] = c + a0 + a1 - a2;
    out[3] = c - a0 + a1 - a2;
    out[4] = c - a0 - a1 + a2;
    out[5] = c + a0 - a1 + a2;
    out[6] = c + a0 + a1 + a2;
    out[7] = c - a0 + a1 + a2;
}

int KOBB::IntersectRay(const KVector3& origin, const KVector3& direction, float& outDistance) const {
    const KVector3 v = origin - m_vWorldCenter;
    const float e[3] = {m_vExtent.x, m_vExtent.y, m_vExtent.z};
    float vA[3], dA[3];
    for (int i = 0; i < 3; ++i) {
        vA[i] = v.Dot(m_vAxis[i]);
        dA[i] = direction.Dot(m_vAxis[i]);
        // Outside this slab and moving away from it.
        if (std::fabs(vA[i]) > e[i] && vA[i] * dA[i] >= 0.0f) return 0;
    }
    const KVector3 w{direction.y * v.z - direction.z * v.y, direction.z * v.x - direction.x * v.z,
                     direction.x * v.y - direction.y * v.x};
    // Separating-axis test on the cross products of the ray and box axes. Both sides scale with
    // the direction, so it need not be unit length.
    if (std::fabs(w.Dot(m_vAxis[0])) > e[1] * std::fabs(dA[2]) + e[2] * std::fabs(dA[1])) return 0;
    if (std::fabs(w.Dot(m_vAxis[1])) > e[0] * std::fabs(dA[2]) + e[2] * std::fabs(dA[0])) return 0;
    if (std::fabs(w.Dot(m_vAxis[2])) > e[0] * std::fabs(dA[1]) + e[1] * std::fabs(dA[0])) return 0;
    outDistance = (m_vWorldCenter - origin).Length() - GetExtentLength();
    return 1;
}
