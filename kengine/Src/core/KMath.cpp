/*
 * Supplies the engine's matrix, coordinate-frame, rotation and ray-triangle arithmetic. Angles are
 * integers with 65536 units to a turn, and sines and cosines come from tables that the global
 * KGlobalMath object fills in its constructor, so that must run before a lookup. Matrices act on
 * row vectors, with translation in the last row. Frame rotations pass through RelativeToAxes one
 * elementary turn at a time, and the two ToRotation methods lead back from directions and frames
 * to angles.
 */
#include "core/KMath.h"

#include <cmath>

#include "core/KException.h"
#include "core/KMathStep.h"
#include "PlatformClock.h"

// Built ahead of ordinary static objects, so that any start-up code that turns
// an angle into a sine already finds the tables filled.
__attribute__((init_priority(200))) KGlobalMath g_KGlobalMath;

void KMatrix::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

// ---- matrices ----------------------------------------------------------------------------

KMatrix& KMatrix::Multiply(const KMatrix& other, KMatrix& out) const {
    // Into a temporary first, so that out may alias either operand.
    float t[4][4];
    for (int i = 0; i < 4; ++i) {
#ifdef KMATH_HAVE_SSE
        // Row i of the product is the sum of other's rows weighted by m[i][0..3]. The unaligned
        // loads and stores put no 16-byte alignment demand on KMatrix, and the scalar branch adds
        // the terms in the same order.
        __m128 row = _mm_mul_ps(_mm_set1_ps(m[i][0]), _mm_loadu_ps(other.m[0]));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(m[i][1]), _mm_loadu_ps(other.m[1])));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(m[i][2]), _mm_loadu_ps(other.m[2])));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(m[i][3]), _mm_loadu_ps(other.m[3])));
        _mm_storeu_ps(t[i], row);
#else
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * other.m[0][j];
            v = v + m[i][1] * other.m[1][j];
            v = v + m[i][2] * other.m[2][j];
            v = v + m[i][3] * other.m[3][j];
            t[i][j] = v;
        }
#endif
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = t[i][j];
    return out;
}

void KMatrix::TransformVector4(const float v[4], float out[4]) const {
    // The result is built in a temporary so that v and out may be the same array.
    float t[4];
    for (int j = 0; j < 4; ++j) t[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j];
    for (int j = 0; j < 4; ++j) out[j] = t[j];
}

KVector3& KMatrix::TransformPoint(const KVector3& p, KVector3& out) const {
    // A fourth component of 1 brings in the translation of row 3. The resulting fourth component
    // is dropped without a divide, so a projection matrix needs TransformVector4 and a divide by
    // the caller.
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    float r[4];
    TransformVector4(v, r);
    out = KVector3{r[0], r[1], r[2]};
    return out;
}

float KMatrix::Determinant() const {
    // Along the first row, over the 2 x 2 minors of the lower two rows.
    const float s0 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
    const float s1 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    const float s2 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    const float s3 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    const float s4 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    const float s5 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    const float c0 = m[1][1] * s0 - m[1][2] * s1 + m[1][3] * s2;
    const float c1 = m[1][0] * s0 - m[1][2] * s3 + m[1][3] * s4;
    const float c2 = m[1][0] * s1 - m[1][1] * s3 + m[1][3] * s5;
    const float c3 = m[1][0] * s2 - m[1][1] * s4 + m[1][2] * s5;
    return m[0][0] * c0 - m[0][1] * c1 + m[0][2] * c2 - m[0][3] * c3;
}

KMatrix& KMatrix::Inverse(KMatrix& out) const {
    const float det = Determinant();
    // Just an exact zero counts as singular and yields the identity; a tiny determinant still goes
    // through the division and gives very large entries.
    if (det == 0.0f) {
        out.SetIdentity();
        return out;
    }
    // Cofactor C(r, c) of the 3 x 3 minor without row r and column c; the
    // inverse is the transposed cofactor matrix over the determinant.
    auto minor3 = [this](int r, int c) {
        // Lists the indices that remain: r = 1 gives rows 0, 2, 3.
        int rows[3], cols[3];
        for (int i = 0, k = 0; i < 4; ++i)
            if (i != r) rows[k++] = i;
        for (int i = 0, k = 0; i < 4; ++i)
            if (i != c) cols[k++] = i;
        auto e = [&](int a, int b) { return m[rows[a]][cols[b]]; };
        return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
               e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
    };
    float t[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const float cof = ((r + c) & 1) ? -minor3(r, c) : minor3(r, c);
            // Swapping the indices does the transposition. The temporary keeps the source intact
            // while later minors are read, so out may be this matrix.
            t[c][r] = cof / det;
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = t[r][c];
    return out;
}

KLookAtLHMatrix::KLookAtLHMatrix(const KVector3& eye, const KVector3& at, const KVector3& up) {
    KVector3 zaxis = at - eye;
    zaxis.Normalize();
    // The up vector must not be parallel to the viewing direction, or this cross product has no
    // length to normalise. The y axis needs no normalising, being the product of two perpendicular
    // unit vectors.
    KVector3 xaxis = up.Cross(zaxis);
    xaxis.Normalize();
    const KVector3 yaxis = zaxis.Cross(xaxis);
    m[0][0] = xaxis.x, m[0][1] = yaxis.x, m[0][2] = zaxis.x, m[0][3] = 0.0f;
    m[1][0] = xaxis.y, m[1][1] = yaxis.y, m[1][2] = zaxis.y, m[1][3] = 0.0f;
    m[2][0] = xaxis.z, m[2][1] = yaxis.z, m[2][2] = zaxis.z, m[2][3] = 0.0f;
    // The negated dot products move the eye to the origin. With eye (0, 0, -5) looking at the
    // origin, m[3][2] is 5, so the eye's depth becomes -5 + 5 = 0.
    m[3][0] = -xaxis.Dot(eye), m[3][1] = -yaxis.Dot(eye), m[3][2] = -zaxis.Dot(eye), m[3][3] = 1.0f;
}

// ---- ray and triangle --------------------------------------------------------------------

int IntersectRayTriangle(const KVector3& origin, const KVector3& dir, const KVector3& a, const KVector3& b,
                         const KVector3& c, float& outT, float& outU, float& outV) {
    float det = 0.0f, u = 0.0f, v = 0.0f;
    KVector3 q, e2;
    // On a miss the output arguments keep their old values.
    if (!KMathStep::TriangleUV(origin, dir, a, b, c, det, u, v, q, e2)) return 0;
    // The distance is computed after the hit is accepted, reusing the edge and cross vector that
    // TriangleUV handed back.
    outT = e2.Dot(q) / det;
    outU = u;
    outV = v;
    return 1;
}

int IntersectRayTrianglePlane(const KVector3& origin, const KVector3& dir, const KVector3& normal, const KVector3& a,
                              const KVector3& b, const KVector3& c, float& outT, float& outU, float& outV,
                              float maxT) {
    return KMathStep::TrianglePlane(origin, dir, normal, a, b, c, outT, outU, outV, maxT);
}

KGlobalMath::KGlobalMath() {
    for (int i = 0; i < kTableSize; ++i) {
        // Entry i stands for angle 2 * i, since a lookup halves the 16-bit angle.
        double a = double(i) * 2.0 * KPI / double(kTableSize);
        m_SinTable[i] = float(std::sin(a));
        m_CosTable[i] = float(std::cos(a));
    }
    // The engine's pi is slightly short of the true one, so the formula leaves
    // tiny residues where the curves cross zero; the half turn and the two
    // quarter turns are pinned to exact zeros.
    m_SinTable[16384] = 0.0f;
    // Entries 8192 and 24576 are reached by angles 16384 and 49152, the quarter and three-quarter
    // turns.
    m_CosTable[8192] = 0.0f;
    m_CosTable[24576] = 0.0f;
}

// Masking wraps angles outside one turn, negative ones included: -16384 becomes 49152 and reads
// entry 24576. The shift makes neighbouring angles share an entry, so 2 and 3 both read entry 1.
float KGlobalMath::KSin(int32_t angle) { return g_KGlobalMath.m_SinTable[(uint32_t(angle) & 0xFFFFu) >> 1]; }

float KGlobalMath::KCos(int32_t angle) { return g_KGlobalMath.m_CosTable[(uint32_t(angle) & 0xFFFFu) >> 1]; }

int32_t KGlobalMath::RadianToUnit(float radians) {
    // A float times a float is exact in double, as it was in the x87 register
    // the table is truncated from.
    double units = std::trunc(double(radians) * double(KRADIAN_TO_UNIT));
    // Infinity and NaN have no integer value, and converting them would be undefined behaviour.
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

// Equals roll, then pitch, then yaw applied to a row vector, so the rows are the turned x, y and z
// axes. Yaw 16384 with no pitch or roll makes row 0 (0, 1, 0). GetXAxis arrives at the same first
// row through frames.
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
    // The angle is in radians and spans the width; the height follows from the aspect ratio in
    // m[1][1].
    const float t = std::tan(fov / 2.0f);
    m[0][0] = 1.0f / t;
    m[1][1] = (width / height) / t;
    // Depth runs from 0 at the near plane to 1 at the far plane after division by w, which m[2][3]
    // sets to z. With near 1 and far 101 the terms are 1.01 and -1.01: z = 1 gives 0, and z = 101
    // gives 101 / 101 = 1. The two distances must differ.
    m[2][2] = farDist / (farDist - nearDist);
    m[2][3] = 1.0f;
    m[3][2] = -nearDist * farDist / (farDist - nearDist);
}

int RandomRange(int a, int b) {
    // Equal bounds return without drawing, so the random sequence does not advance.
    if (a == b) return a;
    // Draw from the lower bound whichever order the caller gave the bounds in,
    // so that the result always lies between them. The span is taken in 64
    // bits: the distance between two ints does not fit in one.
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    // The extra one makes both bounds reachable. For bounds 5 and 2 the span is 4, and a draw of
    // 10 gives 2 + 10 % 4 = 4.
    const int64_t span = int64_t(hi) - int64_t(lo) + 1;
    const int64_t r = int64_t(Platform::Rand()) % span;
    return int(int64_t(lo) + r);
}

// ---- direction and frame rotation ----------------------------------------------------

KRotation KVector3::ToRotation() const {
    // The angle is first rounded to a float, then scaled in double precision
    // by the engine's full turn (not 2 pi), as the engine's angles are.
    auto units = [](double radians) {
        // This scale is 65535 to the turn, whereas KCoords::ToRotation uses 32768 to the half
        // turn, so the two can differ by a unit for the same direction. The cast truncates toward
        // zero, and negative angles stay negative.
        return int32_t(double(float(radians)) * 65535.0 / KTWOPI);
    };
    KRotation r;
    r.roll = 0;
    r.yaw = units(std::atan2(double(y), double(x)));
    r.pitch = units(std::atan2(double(z), double(FastSqrt(x * x + y * y))));
    return r;
}

namespace {

// Origin and axes of a frame taken into another frame (whose origin is 0).
KCoords RelativeToAxes(const KCoords& f, const KVector3& gx, const KVector3& gy, const KVector3& gz) {
    // Components along the new axes are plain dot products, which is a pure rotation as long as
    // gx, gy and gz are perpendicular unit vectors.
    auto local = [&](const KVector3& v) {
        return KVector3{gx.x * v.x + gx.y * v.y + gx.z * v.z, gy.x * v.x + gy.y * v.y + gy.z * v.z,
                        gz.x * v.x + gz.y * v.y + gz.z * v.z};
    };
    KCoords r;
    // The origin turns as well, about the zero point, so a frame away from zero swings round it.
    r.origin = local(f.origin);
    r.xAxis = local(f.xAxis);
    r.yAxis = local(f.yAxis);
    r.zAxis = local(f.zAxis);
    return r;
}

}  // namespace

KVector3 KVector3::RotateAboutAxis(const KVector3& axis, int32_t angle) const {
    const float c = KGlobalMath::KCos(angle);
    const float s = KGlobalMath::KSin(angle);
    // The product is this vector times the axis, not the reverse, which sets the sense of the
    // turn: (1, 0, 0) about z by 16384 becomes (0, -1, 0). The axis must have unit length, as it
    // is not normalised here.
    const KVector3 cross = Cross(axis);
    const float along = axis.Dot(*this) * (1.0f - c);
    return {x * c + cross.x * s + axis.x * along, y * c + cross.y * s + axis.y * along,
            z * c + cross.z * s + axis.z * along};
}

KCoords KCoords::RotatedByReverse(const KRotation& rot) const {
    // Undoes RotatedBy for the same angles, up to rounding: the elementary turns are transposed
    // and applied in the opposite order.
    const float sY = KGlobalMath::KSin(rot.yaw), cY = KGlobalMath::KCos(rot.yaw);
    const float sP = KGlobalMath::KSin(rot.pitch), cP = KGlobalMath::KCos(rot.pitch);
    const float sR = KGlobalMath::KSin(rot.roll), cR = KGlobalMath::KCos(rot.roll);
    // Transposed elementary frames: Rz'(yaw), Ry'(pitch), Rx'(roll). A frame
    // without pitch or roll (every pawn and most actors turn about z alone)
    // skips the identities, which would give the same values.
    KCoords r = RelativeToAxes(*this, {cY, sY, 0.0f}, {-sY, cY, 0.0f}, {0.0f, 0.0f, 1.0f});
    // Both values are tested because a half turn has a sine of exactly 0 but a cosine of -1.
    if (sP != 0.0f || cP != 1.0f) r = RelativeToAxes(r, {cP, 0.0f, sP}, {0.0f, 1.0f, 0.0f}, {-sP, 0.0f, cP});
    if (sR != 0.0f || cR != 1.0f) r = RelativeToAxes(r, {1.0f, 0.0f, 0.0f}, {0.0f, cR, -sR}, {0.0f, sR, cR});
    return r;
}

KVector3 KVector3::ToLocal(const KCoords& frame) const {
    // Subtracting the origin is what separates points from directions; ToLocalDirection leaves it
    // out.
    const KVector3 d = *this - frame.origin;
    return KVector3{frame.xAxis.Dot(d), frame.yAxis.Dot(d), frame.zAxis.Dot(d)};
}

KVector3 KVector3::ToLocalDirection(const KCoords& frame) const {
    return KVector3{frame.xAxis.Dot(*this), frame.yAxis.Dot(*this), frame.zAxis.Dot(*this)};
}

void KQuaternion::Normalize() {
    const float length = FastSqrt(x * x + y * y + z * z + w * w);
    // A zero quaternion stays zero instead of being divided by its length.
    if (length == 0.0f) {
        x = y = z = w = 0.0f;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

KCoords KCoords::FromQuaternion(const KQuaternion& q, const KVector3& position) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    KCoords r;
    r.origin = position;
    // Expects a unit quaternion. The axes are the rows of its rotation matrix, so taking a vector
    // through ToLocalDirection with this frame rotates it: for a quarter turn about z, xAxis is
    // (0, -1, 0), yAxis is (1, 0, 0), and (1, 0, 0) maps to (0, 1, 0).
    r.xAxis = KVector3{1.0f - 2.0f * (y * y + z * z), 2.0f * x * y - 2.0f * z * w, 2.0f * x * z + 2.0f * y * w};
    r.yAxis = KVector3{2.0f * x * y + 2.0f * z * w, 1.0f - 2.0f * (x * x + z * z), 2.0f * y * z - 2.0f * x * w};
    r.zAxis = KVector3{2.0f * x * z - 2.0f * y * w, 2.0f * y * z + 2.0f * x * w, 1.0f - 2.0f * (x * x + y * y)};
    return r;
}

KCoords KCoords::Offset(const KVector3& v) const {
    KCoords r = *this;
    // The axes stay as they are; Moved with the same vector reverses this, up to rounding.
    r.origin = origin - v;
    return r;
}

KCoords KCoords::Moved(const KVector3& v) const {
    KCoords r = *this;
    r.origin = origin + v;
    return r;
}

KVector3 KRotation::GetXAxis() const {
    KCoords identity;
    identity.xAxis = {1.0f, 0.0f, 0.0f};
    identity.yAxis = {0.0f, 1.0f, 0.0f};
    identity.zAxis = {0.0f, 0.0f, 1.0f};
    // Works out to (cos yaw * cos pitch, sin yaw * cos pitch, sin pitch); roll turns about x and
    // has no effect.
    return identity.RotatedBy(*this).xAxis;
}

KCoords KCoords::RotatedBy(const KRotation& rot) const {
    const float sR = KGlobalMath::KSin(rot.roll), cR = KGlobalMath::KCos(rot.roll);
    const float sP = KGlobalMath::KSin(rot.pitch), cP = KGlobalMath::KCos(rot.pitch);
    const float sY = KGlobalMath::KSin(rot.yaw), cY = KGlobalMath::KCos(rot.yaw);
    // Elementary frames: Rx(roll), Ry(pitch), Rz(yaw).
    KCoords r = RelativeToAxes(*this, {1.0f, 0.0f, 0.0f}, {0.0f, cR, sR}, {0.0f, -sR, cR});
    r = RelativeToAxes(r, {cP, 0.0f, -sP}, {0.0f, 1.0f, 0.0f}, {sP, 0.0f, cP});
    r = RelativeToAxes(r, {cY, -sY, 0.0f}, {sY, cY, 0.0f}, {0.0f, 0.0f, 1.0f});
    return r;
}

KCoords& KCoords::RelativeTo(const KCoords& g) {
    // The fields are replaced one after another while g is still being read, so g must be a
    // different object from this frame.
    origin = origin.ToLocal(g);
    xAxis = xAxis.ToLocalDirection(g);
    yAxis = yAxis.ToLocalDirection(g);
    zAxis = zAxis.ToLocalDirection(g);
    return *this;
}

KCoords KCoords::RelativeTo(const KCoords& f, const KCoords& g) {
    KCoords r = f;
    return r.RelativeTo(g);
}

KCoords KCoords::Compose(const KCoords& parent) const {
    const KCoords& p = parent;
    KCoords r;
    r.origin = p.origin + origin.ToLocalDirection(p);
    // Each new axis is the parent's axis measured along this frame's axes, the same as
    // ToLocalDirection(*this). The origin goes the other way, measured along the parent's axes
    // before the parent's origin is added.
    r.xAxis = KVector3{xAxis.Dot(p.xAxis), yAxis.Dot(p.xAxis), zAxis.Dot(p.xAxis)};
    r.yAxis = KVector3{xAxis.Dot(p.yAxis), yAxis.Dot(p.yAxis), zAxis.Dot(p.yAxis)};
    r.zAxis = KVector3{xAxis.Dot(p.zAxis), yAxis.Dot(p.zAxis), zAxis.Dot(p.zAxis)};
    return r;
}

KCoords KCoords::Inverse() const {
    KCoords r;
    // Transposed axes are an inverse just for perpendicular unit axes. Taking a point ToLocal
    // through this frame and then through the result returns it, because this origin cancels the
    // first shift.
    r.origin = KVector3{-xAxis.Dot(origin), -yAxis.Dot(origin), -zAxis.Dot(origin)};
    r.xAxis = KVector3{xAxis.x, yAxis.x, zAxis.x};
    r.yAxis = KVector3{xAxis.y, yAxis.y, zAxis.y};
    r.zAxis = KVector3{xAxis.z, yAxis.z, zAxis.z};
    return r;
}

KRotation KCoords::ToRotation() const {
    // Radians to angle units by the engine's half turn, truncated toward zero.
    auto units = [](float radians) {
        const double v = std::trunc(double(radians * 32768.0f / float(KPI)));
        // A non-finite angle becomes 0 rather than reaching the integer conversion.
        return std::isfinite(v) ? int32_t(v) : 0;
    };
    KRotation r;
    // Roll leaves the x axis alone, so yaw and pitch can be read from that axis before roll is
    // known.
    const float yaw = std::atan2(xAxis.y, xAxis.x);
    const float pitch = std::atan2(xAxis.z, FastSqrt(xAxis.x * xAxis.x + xAxis.y * xAxis.y));
    r.yaw = units(yaw);
    r.pitch = units(pitch);
    KCoords identity;
    identity.xAxis = KVector3{1.0f, 0.0f, 0.0f};
    identity.yAxis = KVector3{0.0f, 1.0f, 0.0f};
    identity.zAxis = KVector3{0.0f, 0.0f, 1.0f};
    // Builds the frame that has the yaw and pitch just found, in their truncated units, and no
    // roll.
    const KCoords g = identity.RotatedBy(KRotation{0, r.pitch, r.yaw});
    // Against that unrolled y axis, the actual z axis measures the sine of the roll and the actual
    // y axis its cosine, so atan2 recovers the sign and the full range.
    r.roll = units(std::atan2(zAxis.Dot(g.yAxis), yAxis.Dot(g.yAxis)));
    return r;
}

void KMatrix::SetRotationAxis(KMatrix& work, KMatrix& out, const KVector3& axis, float radians) {
    KVector3 a = axis;
    a.Normalize();
    // The angle passes through the table, so it is truncated to engine units and resolves to steps
    // of two units.
    const float sn = KGlobalMath::KSinRadian(radians), c = KGlobalMath::KCosRadian(radians), k = 1.0f - c;
    const float x = a.x, y = a.y, z = a.z;
    work.m[0][0] = c + k * x * x;
    // For row vectors a positive angle about z carries x toward y, the opposite sense to
    // KVector3::RotateAboutAxis.
    work.m[0][1] = k * x * y + z * sn;
    work.m[0][2] = k * x * z - y * sn;
    work.m[0][3] = 0.0f;
    work.m[1][0] = k * x * y - z * sn;
    work.m[1][1] = c + k * y * y;
    work.m[1][2] = k * y * z + x * sn;
    work.m[1][3] = 0.0f;
    work.m[2][0] = k * x * z + y * sn;
    work.m[2][1] = k * y * z - x * sn;
    work.m[2][2] = c + k * z * z;
    work.m[2][3] = 0.0f;
    work.m[3][0] = work.m[3][1] = work.m[3][2] = 0.0f;
    work.m[3][3] = 1.0f;
    // The matrix is finished in work before being copied, and work keeps the result too.
    out = work;
}
