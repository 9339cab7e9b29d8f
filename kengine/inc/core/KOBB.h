#pragma once
// KOBB: the oriented collision box of an actor, 21 floats: three axes, the
// box centre as it was set (unscaled, unturned), the local centre (relative
// to the actor's position, scaled and turned), the world centre and the
// half extents (scaled).
#include "core/KMath.h"

struct KOBB {
    KVector3 m_vAxis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    KVector3 m_vBoxCenter;
    KVector3 m_vLocalCenter;
    KVector3 m_vWorldCenter;
    KVector3 m_vExtent;

    // Box, local and world centre from the middle of the two corners; half
    // extents from half their distance. The axes stay.
    void SetFromBox(const KVector3& min, const KVector3& max);
    // Turns the box in the ground plane by the rotation's yaw, pitch and roll
    // (the x and y axes and the local centre's x and y); z is left alone and
    // the world centre is not recomputed.
    void SetOrientation(const KRotation& rotation);
    // The eight corners: bottom ring (-z) then top ring, each ring starting
    // at -x -y and going round through +x.
    void GetCorners(KVector3 out[8]) const;
    // Length of the half-extent vector.
    float GetExtentLength() const { return m_vExtent.Length(); }
    // The box's ground shadow as x and y bounds {min x, min y, max x, max y}
    // (every point of the box lies over it); all infinite when a value of
    // the box is not finite.
    void GetGroundBounds(float out[4]) const;
    // Separating-axis test of the half-line origin + t x direction (t >= 0):
    // 1 on a hit with an estimated distance (centre distance less the
    // extent length; negative near the box), else 0 and nothing written.
    int IntersectRay(const KVector3& origin, const KVector3& direction, float& outDistance) const;
};
static_assert(sizeof(KOBB) == 21 * sizeof(float), "the box is 21 floats");
