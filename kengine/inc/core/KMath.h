#pragma once
// Engine math: the sine and cosine tables of the 16-bit angle unit, the
// rotation and vector records, the 4 x 4 matrix and the matrices built from
// the tables, and the engine's random range.
#include <cmath>
#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define KMATH_HAVE_SSE 1
#endif

// The engine's value of pi. It is not the exact one: every conversion between
// radians and angle units, and the tables themselves, use this float value,
// and data and timings were tuned against it.
constexpr double KPI = 3.14151930809021;              // (double)3.1415193f
constexpr double KTWOPI = 6.28303861618042;           // the engine's full turn
constexpr float KRADIAN_TO_UNIT = 10430.6220703125f;  // 65536 / (2 x KPI), as float

// Rotation in 16-bit angle units (65536 per turn), stored roll, pitch, yaw.
struct KVector3;
struct KRotation {
    int32_t roll = 0;
    int32_t pitch = 0;
    int32_t yaw = 0;

    // The direction the rotation faces: the x axis of the identity frame
    // rotated by it (KCoords::RotatedBy).
    KVector3 GetXAxis() const;

    bool operator==(const KRotation&) const = default;
};

// Square roots on the processor's single-precision estimates (about 12 bits):
// FastSqrt refines the estimate with one Newton step, FastSqrtApprox does
// not. Both answer exactly 0 for 0; results differ from an exact root in the
// last bits, which every caller accepts.
inline float FastSqrt(float x);
inline float FastSqrtApprox(float x);

// A float truncated towards zero into int32 as the processor's truncating
// conversion gives it, for numbers that come from data: a value outside
// int32's range, or NaN, gives INT32_MIN (the "integer indefinite") instead
// of a conversion the language leaves undefined.
inline int32_t TruncToInt32(float v) {
    if (!(v > -2147483904.0f && v < 2147483648.0f)) return INT32_MIN;
    return int32_t(v);
}

// The smaller (a when equal), the larger (a when equal), the absolute value.
inline float MinFloat(float a, float b) { return b < a ? b : a; }
inline float MaxFloat(float a, float b) { return b > a ? b : a; }
inline float AbsFloat(float a) { return a < 0.0f ? -a : a; }

// The processor's reciprocal-square-root and reciprocal estimates.
inline float KMathRsqrtEstimate(float x) {
#ifdef KMATH_HAVE_SSE
    return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#else
    return 1.0f / std::sqrt(x);
#endif
}
inline float KMathRcpEstimate(float x) {
#ifdef KMATH_HAVE_SSE
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
#else
    return 1.0f / x;
#endif
}

inline float FastSqrt(float x) {
    if (x == 0.0f) return 0.0f;
    const float rs = KMathRsqrtEstimate(x);
    const float r = KMathRcpEstimate(rs);
    return r - 0.5f * rs * (r * r - x);
}

inline float FastSqrtApprox(float x) {
    if (x == 0.0f) return 0.0f;
    return KMathRcpEstimate(KMathRsqrtEstimate(x));
}

struct KCoords;

// Three floats; z is the vertical axis.
struct KVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // KVector3(x, y, z) and KVector3{x, y, z} alike, on every compiler.
    constexpr KVector3() = default;
    constexpr KVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    bool operator==(const KVector3&) const = default;
    KVector3 operator+(const KVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    KVector3 operator-(const KVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    KVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    KVector3 operator-() const { return {-x, -y, -z}; }
    KVector3& operator+=(const KVector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    // out = this + other.
    KVector3& Add(const KVector3& o, KVector3& out) const {
        out = *this + o;
        return out;
    }
    // out = this x other.
    KVector3& Cross(const KVector3& o, KVector3& out) const {
        out = KVector3{y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
        return out;
    }
    KVector3 Cross(const KVector3& o) const {
        KVector3 out;
        return Cross(o, out);
    }
    float Dot(const KVector3& o) const { return x * o.x + y * o.y + z * o.z; }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return FastSqrt(LengthSquared()); }
    // Divides the vector by its length (FastSqrt); a zero-length vector stays
    // as it is.
    void Normalize() {
        const float length = FastSqrt(LengthSquared());
        if (length == 0.0f) return;
        x /= length;
        y /= length;
        z /= length;
    }
    // The vector divided by its length; the zero vector for a zero length.
    KVector3 GetNormalized() const {
        const float length = std::sqrt(LengthSquared());
        if (length == 0.0f) return KVector3(0.0f, 0.0f, 0.0f);
        return KVector3(x / length, y / length, z / length);
    }
    // The rotation that faces along this direction: roll 0, yaw and pitch
    // from the direction, in angle units.
    KRotation ToRotation() const;
    KRotation& ToRotation(KRotation& out) const {
        out = ToRotation();
        return out;
    }

    // The point in a frame: its offset from the frame's origin along the
    // frame's three axes.
    KVector3 ToLocal(const KCoords& frame) const;
    // The components along the frame's three axes.
    KVector3 ToLocalDirection(const KCoords& frame) const;
    // 1 when any component differs, else 0.
    int NotEqual(const KVector3& o) const { return (x != o.x || y != o.y || z != o.z) ? 1 : 0; }
    // this x cos a + (this x axis) x sin a + axis x (axis . this) x (1 - cos a)
    // with the table sine and cosine of the angle (65536 units per turn) and
    // a unit axis: a turn by -a in the right-handed sense.
    KVector3 RotateAboutAxis(const KVector3& axis, int32_t angle) const;
    // a + (b - a) x f per component.
    static KVector3 Lerp(const KVector3& a, const KVector3& b, float f) { return a + (b - a) * f; }
    // (1 - 2u1, 1 - 2u2, 1 - 2u3) over its length, the u drawn from
    // CProbabilityManager's number table (not uniform over the sphere).
    static KVector3 RandomDirection();
};

// A pair of floats.
struct KVector2 {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const KVector2&) const = default;
    KVector2 operator-(const KVector2& o) const { return {x - o.x, y - o.y}; }
    KVector2& Sub(const KVector2& o, KVector2& out) const {
        out = *this - o;
        return out;
    }
};

// Rotation quaternion: x, y, z, then the scalar part w.
struct KQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Divides the four components by the length (FastSqrt); a quaternion of
    // length 0 becomes (0, 0, 0, 0).
    void Normalize();
};

// A coordinate frame of 12 floats: origin, then the x, y and z axes.
struct KCoords {
    KVector3 origin;
    KVector3 xAxis;
    KVector3 yAxis;
    KVector3 zAxis;

    // The frame from a quaternion and a position.
    static KCoords FromQuaternion(const KQuaternion& q, const KVector3& position);

    // A copy whose origin is moved back by v; the axes are unchanged.
    KCoords Offset(const KVector3& v) const;
    // A copy whose origin is moved by v; the axes are unchanged.
    KCoords Moved(const KVector3& v) const;
    // A copy made relative to the elementary frames of roll, then pitch,
    // then yaw (the table sine and cosine).
    KCoords RotatedBy(const KRotation& rot) const;
    // A copy made relative to the transposed elementary frames of yaw, then
    // pitch, then roll (the table sine and cosine); it undoes the forward
    // rotation by the same angles.
    KCoords RotatedByReverse(const KRotation& rot) const;
    // Expresses this frame in g, in place: the origin by ToLocal, each axis
    // by ToLocalDirection.
    KCoords& RelativeTo(const KCoords& g);
    // The same on a copy; f is left as it was.
    static KCoords RelativeTo(const KCoords& f, const KCoords& g);
    // This frame (a child) placed under a parent frame.
    KCoords Compose(const KCoords& parent) const;
    // The inverse of an orthonormal frame: transposed axes, origin taken back.
    KCoords Inverse() const;
    // Roll, pitch and yaw of the frame's axes, truncated to angle units.
    KRotation ToRotation() const;
};

// 4 x 4 float matrix, row by row, row-vector convention (translation in row 3).
struct KMatrix {
    float m[4][4];

    KMatrix() { SetIdentity(); }
    void SetIdentity();

    // out = this x other; out may be this or other.
    KMatrix& Multiply(const KMatrix& other, KMatrix& out) const;
    KMatrix operator*(const KMatrix& other) const {
        KMatrix out;
        return Multiply(other, out);
    }
    // out[j] = sum over i of v[i] x m[i][j].
    void TransformVector4(const float v[4], float out[4]) const;
    // (p, 1) through the matrix; the first three components, no division by w.
    KVector3& TransformPoint(const KVector3& p, KVector3& out) const;
    KVector3 TransformPoint(const KVector3& p) const {
        KVector3 out;
        return TransformPoint(p, out);
    }
    float Determinant() const;
    // The inverse by cofactors; the identity when the determinant is exactly 0.
    KMatrix& Inverse(KMatrix& out) const;
    // The rotation about the axis (normalised on a copy; a zero axis stays
    // zero) by the angle in radians, with the table sine and cosine: a row
    // vector times it is turned about the axis. Filled into work, copied to out.
    static void SetRotationAxis(KMatrix& work, KMatrix& out, const KVector3& axis, float radians);
};

// The left-handed view matrix of an eye looking at a target.
class KLookAtLHMatrix : public KMatrix {
public:
    KLookAtLHMatrix(const KVector3& eye, const KVector3& at, const KVector3& up);
};

// Two-sided ray/triangle test (corners a, b, c): 1 with the ray parameter t
// and the barycentric u, v (not divided by the determinant) on a hit.
int IntersectRayTriangle(const KVector3& origin, const KVector3& dir, const KVector3& a, const KVector3& b,
                         const KVector3& c, float& outT, float& outU, float& outV);
// The same against a triangle whose plane normal is known: the plane is met
// first, at 0 <= t <= maxT, then the corners are tested.
int IntersectRayTrianglePlane(const KVector3& origin, const KVector3& dir, const KVector3& normal, const KVector3& a,
                              const KVector3& b, const KVector3& c, float& outT, float& outU, float& outV,
                              float maxT);

// Sort orders. Both are strict "less" orderings for the standard sorts; with
// std::stable_sort equal keys keep their order.
// Ascending by a signed 32-bit key.
inline bool CompareByIntKey(int32_t a, int32_t b) { return a < b; }
// Ascending by a float distance member; equal distances keep their order.
template <class T, class D>
struct KCompareByDistance {
    D T::*member;
    bool operator()(const T* a, const T* b) const { return a->*member < b->*member; }
};
template <class T, class D>
KCompareByDistance<T, D> CompareByDistance(D T::*member) {
    return {member};
}

// The two tables. Angles index them by their low 16 bits halved, so one entry
// covers two angle units.
class KGlobalMath {
public:
    static constexpr int kTableSize = 32768;

    KGlobalMath();

    static float KSin(int32_t angle);
    static float KCos(int32_t angle);
    static float KSinRadian(float radians);
    static float KCosRadian(float radians);

    // Radians to angle units: the product taken exactly, truncated toward zero.
    // Only the low 16 bits of the result matter to the tables.
    static int32_t RadianToUnit(float radians);

    float m_SinTable[kTableSize];
    float m_CosTable[kTableSize];
};

// The process-wide tables, filled before any other static object is built.
extern KGlobalMath g_KGlobalMath;

// Rotation matrix from a roll, pitch and yaw in angle units.
class KRotationMatrix : public KMatrix {
public:
    explicit KRotationMatrix(const KRotation& rot);
    void SetRotation(const KRotation& rot);
};

// Left-handed perspective projection with a horizontal field of view.
class KPerspectiveFovLHMatrix : public KMatrix {
public:
    KPerspectiveFovLHMatrix(float fov, float width, float height, float nearDist, float farDist);
};

// A random integer between a and b, both included, from the engine's C
// run-time generator (Platform::Rand). Equal bounds return a without drawing.
int RandomRange(int a, int b);
