#pragma once
// Math that code running at every step of a walk (the terrain's height under
// a point) wants inline: the ray and triangle tests declared in KMath.h
// (KMath.cpp's functions are these), and a division by a whole number. The
// answers are the same to the bit as the plain forms.
#include <bit>
#include <cstdint>

#include "core/KMath.h"

namespace KMathStep {

// v / d. A power of two divides by multiplying with its exact reciprocal
// (the same correctly rounded answer, without the wait of a division).
inline double DivideByWhole(double v, int32_t d) {
    if (d > 0 && (d & (d - 1)) == 0)
        return v * std::bit_cast<double>(uint64_t(1023 - std::countr_zero(uint32_t(d))) << 52);
    return v / double(d);
}

// The corner test shared by both ray tests: u and v against a triangle, not
// divided by the determinant.
inline int TriangleUV(const KVector3& origin, const KVector3& dir, const KVector3& a, const KVector3& b,
                      const KVector3& c, float& det, float& outU, float& outV, KVector3& q, KVector3& e2) {
    const KVector3 e1 = b - a;
    e2 = c - a;
    const KVector3 p = dir.Cross(e2);
    det = e1.Dot(p);
    KVector3 s = origin - a;
    if (det < 0.0f) {
        det = -det;
        s = -s;
    }
    if (det < 0.0001f) return 0;
    const float u = s.Dot(p);
    if (u < 0.0f || u > det) return 0;
    q = s.Cross(e1);
    const float v = dir.Dot(q);
    if (v < 0.0f || u + v > det) return 0;
    outU = u;
    outV = v;
    return 1;
}

// IntersectRayTrianglePlane.
inline int TrianglePlane(const KVector3& origin, const KVector3& dir, const KVector3& normal, const KVector3& a,
                         const KVector3& b, const KVector3& c, float& outT, float& outU, float& outV, float maxT) {
    const float t = -(normal.Dot(origin) - normal.Dot(a)) / normal.Dot(dir);
    if (!(t >= 0.0f && t <= maxT)) return 0;
    float det = 0.0f, u = 0.0f, v = 0.0f;
    KVector3 q, e2;
    if (!TriangleUV(origin, dir, a, b, c, det, u, v, q, e2)) return 0;
    outT = t;
    outU = u;
    outV = v;
    return 1;
}

}  // namespace KMathStep
