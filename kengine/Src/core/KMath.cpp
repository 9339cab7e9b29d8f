#include "core/KMath.h"

#include <cmath>

#include "core/KException.h"
#include "PlatformClock.h"

// Built ahead of ordinary static objects, so that any start-up code that turns
// an angle into a sine already finds the tables filled.
__attribute__((init_priority(200))) KGlobalMath g_KGlobalMath;

void KMatrix::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

KGlobalMath::KGlobalMath() {
    for (int i = 0; i < kTableSize; ++i) {
        double a = double(i) * 2.0 * KPI / double(kTableSize);
        m_SinTable[i] = float(std::sin(a));
        m_CosTable[i] = float(std::cos(a));
    }
    // The engine's pi is slightly short of the true one, so the formula leaves
    // tiny residues where the curves cross zero; the half turn and the two
    // quarter turns are pinned to exact zeros.
    m_SinTable[16384] = 0.0f;
    m_CosTable[8192] = 0.0f;
    m_CosTable[24576] = 0.0f;
}

float KGlobalMath::KSin(int32_t angle) { return g_KGlobalMath.m_SinTable[(uint32_t(angle) & 0xFFFFu) >> 1]; }

float KGlobalMath::KCos(int32_t angle) { return g_KGlobalMath.m_CosTable[(uint32_t(angle) & 0xFFFFu) >> 1]; }

int32_t KGlobalMath::RadianToUnit(float radians) {
    // A float times a float is exact in double, as it was in the x87 register
    // the table is truncated from.
    double units = std::trunc(double(radians) * double(KRADIAN_TO_UNIT));
    if (!std::isfinite(units)) return 0;
    // Keep the low 16 bits of the integer without overflowing the conversion.
    units = std::fmod(units, 65536.0);
    return int32_t(units);
}

float KGlobalMath::KSinRadian(float radians) { return KSin(RadianToUnit(radians)); }

float KGlobalMath::KCosRadian(float radians) { return KCos(RadianToUnit(radians)); }

KRotationMatrix::KRotationMatrix(const KRotation& rot) {
    K_GUARD_BEGIN
    SetIdentity();
    SetRotation(rot);
    K_GUARD_END(u"KRotationMatrix::KRotationMatrix")
}

void KRotationMatrix::SetRotation(const KRotation& rot) {
    const float sR = KGlobalMath::KSin(rot.roll), cR = KGlobalMath::KCos(rot.roll);
    const float sP = KGlobalMath::KSin(rot.pitch), cP = KGlobalMath::KCos(rot.pitch);
    const float sY = KGlobalMath::KSin(rot.yaw), cY = KGlobalMath::KCos(rot.yaw);

    m[0][0] = cY * cP;
    m[0][1] = cP * sY;
    m[0][2] = sP;
    m[0][3] = 0.0f;

    m[1][0] = cY * sP * sR - sY * cR;
    m[1][1] = cY * cR + sY * sP * sR;
    m[1][2] = -cP * sR;
    m[1][3] = 0.0f;

    m[2][0] = -(sY * sR + cY * sP * cR);
    m[2][1] = cY * sR - sY * sP * cR;
    m[2][2] = cP * cR;
    m[2][3] = 0.0f;

    m[3][0] = 0.0f;
    m[3][1] = 0.0f;
    m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

KPerspectiveFovLHMatrix::KPerspectiveFovLHMatrix(float fov, float width, float height, float nearDist,
                                                 float farDist) {
    for (auto& row : m)
        for (float& v : row) v = 0.0f;
    const float t = std::tan(fov / 2.0f);
    m[0][0] = 1.0f / t;
    m[1][1] = (width / height) / t;
    m[2][2] = farDist / (farDist - nearDist);
    m[2][3] = 1.0f;
    m[3][2] = -nearDist * farDist / (farDist - nearDist);
}

int RandomRange(int a, int b) {
    if (a == b) return a;
    // Draw from the lower bound whichever order the caller gave the bounds in,
    // so that the result always lies between them. The span is taken in 64
    // bits: the distance between two ints does not fit in one.
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    const int64_t span = int64_t(hi) - int64_t(lo) + 1;
    const int64_t r = int64_t(Platform::Rand()) % span;
    return int(int64_t(lo) + r);
}

// ---- direction and frame rotation ----------------------------------------------------

KRotation KVector3::ToRotation() const {
    // The angle is first rounded to a float, then scaled in double precision
    // by the engine's full turn (not 2 pi), as the engine's angles are.
    auto units = [](double radians) {
        return int32_t(double(float(radians)) * 65535.0 / KTWOPI);
    };
    KRotation r;
    r.roll = 0;
    r.yaw = units(std::atan2(double(y), double(x)));
    r.pitch = units(std::atan2(double(z), double(std::sqrt(x * x + y * y))));
    return r;
}

namespace {

// Origin and axes of a frame taken into another frame (whose origin is 0).
KCoords RelativeToAxes(const KCoords& f, const KVector3& gx, const KVector3& gy, const KVector3& gz) {
    auto local = [&](const KVector3& v) {
        return KVector3{gx.x * v.x + gx.y * v.y + gx.z * v.z, gy.x * v.x + gy.y * v.y + gy.z * v.z,
                        gz.x * v.x + gz.y * v.y + gz.z * v.z};
    };
    KCoords r;
    r.origin = local(f.origin);
    r.xAxis = local(f.xAxis);
    r.yAxis = local(f.yAxis);
    r.zAxis = local(f.zAxis);
    return r;
}

}  // namespace

KCoords KCoords::RotatedByReverse(const KRotation& rot) const {
    const float sY = KGlobalMath::KSin(rot.yaw), cY = KGlobalMath::KCos(rot.yaw);
    const float sP = KGlobalMath::KSin(rot.pitch), cP = KGlobalMath::KCos(rot.pitch);
    const float sR = KGlobalMath::KSin(rot.roll), cR = KGlobalMath::KCos(rot.roll);
    // Transposed elementary frames: Rz'(yaw), Ry'(pitch), Rx'(roll).
    KCoords r = RelativeToAxes(*this, {cY, sY, 0.0f}, {-sY, cY, 0.0f}, {0.0f, 0.0f, 1.0f});
    r = RelativeToAxes(r, {cP, 0.0f, sP}, {0.0f, 1.0f, 0.0f}, {-sP, 0.0f, cP});
    r = RelativeToAxes(r, {1.0f, 0.0f, 0.0f}, {0.0f, cR, -sR}, {0.0f, sR, cR});
    return r;
}
