#pragma once
// Engine math: the sine and cosine tables of the 16-bit angle unit, the
// rotation and vector records, the 4 x 4 matrix and the matrices built from
// the tables, and the engine's random range.
#include <cmath>
#include <cstdint>

// The engine's value of pi. It is not the exact one: every conversion between
// radians and angle units, and the tables themselves, use this float value,
// and data and timings were tuned against it.
constexpr double KPI = 3.14151930809021;              // (double)3.1415193f
constexpr double KTWOPI = 6.28303861618042;           // the engine's full turn
constexpr float KRADIAN_TO_UNIT = 10430.6220703125f;  // 65536 / (2 x KPI), as float

// Rotation in 16-bit angle units (65536 per turn), stored roll, pitch, yaw.
struct KRotation {
    int32_t roll = 0;
    int32_t pitch = 0;
    int32_t yaw = 0;
};

// Three floats; z is the vertical axis.
struct KVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float LengthSquared() const { return x * x + y * y + z * z; }
    // Divides the vector by its length; a zero-length vector stays as it is.
    void Normalize() {
        const float length = std::sqrt(LengthSquared());
        if (length == 0.0f) return;
        x /= length;
        y /= length;
        z /= length;
    }
    // The rotation that faces along this direction: roll 0, yaw and pitch
    // from the direction, in angle units.
    KRotation ToRotation() const;
};

// Rotation quaternion: x, y, z, then the scalar part w.
struct KQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// A coordinate frame of 12 floats: origin, then the x, y and z axes.
struct KCoords {
    KVector3 origin;
    KVector3 xAxis;
    KVector3 yAxis;
    KVector3 zAxis;

    // A copy made relative to the transposed elementary frames of yaw, then
    // pitch, then roll (the table sine and cosine); it undoes the forward
    // rotation by the same angles.
    KCoords RotatedByReverse(const KRotation& rot) const;
};

// 4 x 4 float matrix, row by row, row-vector convention (translation in row 3).
struct KMatrix {
    float m[4][4];

    KMatrix() { SetIdentity(); }
    void SetIdentity();
};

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
