// Coordinate frames, quaternions and the local-coordinate helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "core/KMath.h"

namespace {

// Every vector is set here, so the result does not depend on what a default-constructed KCoords
// holds.
KCoords CoordsIdentity(const KVector3& origin = {}) {
    KCoords f;
    f.origin = origin;
    f.xAxis = KVector3{1, 0, 0};
    f.yAxis = KVector3{0, 1, 0};
    f.zAxis = KVector3{0, 0, 1};
    return f;
}

// Compares component by component with one absolute tolerance for origin and axes alike. In a
// failure message vector 0 is the origin and 1 to 3 are the x, y and z axes.
void ExpectFrameNear(const KCoords& a, const KCoords& b, float tolerance, const char* what) {
    const KVector3* pa[4] = {&a.origin, &a.xAxis, &a.yAxis, &a.zAxis};
    const KVector3* pb[4] = {&b.origin, &b.xAxis, &b.yAxis, &b.zAxis};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pa[i]->x, pb[i]->x, tolerance) << what << " vector " << i;
        EXPECT_NEAR(pa[i]->y, pb[i]->y, tolerance) << what << " vector " << i;
        EXPECT_NEAR(pa[i]->z, pb[i]->z, tolerance) << what << " vector " << i;
    }
}

TEST(Coords, LocalCoordinatesAndInequality) {
    // A frame at (10, 0, 0) turned a quarter turn about z: x along world y.
    KCoords f;
    f.origin = KVector3{10, 0, 0};
    f.xAxis = KVector3{0, 1, 0};
    f.yAxis = KVector3{-1, 0, 0};
    f.zAxis = KVector3{0, 0, 1};
    // A point first loses the frame's origin, giving (0, 5, 2), and is then dotted with each axis:
    // 5 along x, 0 along y, 2 along z.
    EXPECT_EQ(KVector3(KVector3{10, 5, 2}.ToLocal(f)), (KVector3{5, 0, 2}));
    // A direction has no position, so the origin is not subtracted: (10, 5, 2) dotted with the y
    // axis (-1, 0, 0) gives -10.
    EXPECT_EQ(KVector3(KVector3{10, 5, 2}.ToLocalDirection(f)), (KVector3{5, -10, 2}));
    EXPECT_EQ((KVector3{1, 2, 3}.NotEqual(KVector3{1, 2, 3})), 0);
    // Each candidate differs in just one component, so a comparison that skipped one of the three
    // would fail here.
    for (const KVector3& other : {KVector3{0, 2, 3}, KVector3{1, 0, 3}, KVector3{1, 2, 0}})
        EXPECT_EQ((KVector3{1, 2, 3}.NotEqual(other)), 1);
}

TEST(Coords, OffsetRelativeComposeAndInverse) {
    const KCoords f = CoordsIdentity({1, 2, 3}).RotatedBy(KRotation{1000, 2000, 3000});
    const KCoords moved = f.Offset(KVector3{1, 1, 1});
    // Offset moves the origin by the negated vector, here from (1, 2, 3) to (0, 1, 2), and leaves
    // the axes as they were.
    EXPECT_EQ(moved.origin, (f.origin - KVector3{1, 1, 1}));
    EXPECT_EQ(moved.xAxis, f.xAxis);

    // Relative to itself a frame is the identity at 0; the copying form
    // leaves the frame alone.
    const KCoords self = KCoords::RelativeTo(f, f);
    ExpectFrameNear(self, CoordsIdentity(), 1e-3f, "self");
    KCoords inPlace = f;
    // The member form changes the frame itself. The reference shares its origin and has identity
    // axes, so the origin drops to zero and the axes must stay exactly equal.
    inPlace.RelativeTo(CoordsIdentity(f.origin));
    EXPECT_NEAR(inPlace.origin.Length(), 0.0f, 1e-6f);
    EXPECT_EQ(inPlace.xAxis, f.xAxis);

    // The inverse transposes the axes and takes the origin back; twice
    // gives the frame again.
    const KCoords inv = f.Inverse();
    EXPECT_EQ(inv.xAxis, (KVector3{f.xAxis.x, f.yAxis.x, f.zAxis.x}));
    // This is the world origin seen from f: (0 - origin) dotted with the y axis.
    EXPECT_FLOAT_EQ(inv.origin.y, -f.yAxis.Dot(f.origin));
    ExpectFrameNear(inv.Inverse(), f, 2e-3f, "inverse of the inverse");
    // A child at (1, 0, 0) under a parent at (5, 5, 5) turned about z.
    KCoords parent;
    parent.origin = KVector3{5, 5, 5};
    parent.xAxis = KVector3{0, 1, 0};
    parent.yAxis = KVector3{-1, 0, 0};
    parent.zAxis = KVector3{0, 0, 1};
    const KCoords child = CoordsIdentity({1, 0, 0});
    const KCoords c = child.Compose(parent);
    // The child's origin is dotted with each parent axis, giving (0, -1, 0), before the parent's
    // origin (5, 5, 5) is added.
    EXPECT_EQ(c.origin, (KVector3{5, 4, 5}));
    EXPECT_EQ(c.xAxis, (KVector3{0, 1, 0}));
    EXPECT_EQ(c.yAxis, (KVector3{-1, 0, 0}));
}

TEST(Coords, RotatedByReverseUndoesRotatedByAndToRotationReadsTheAngles) {
    // The angles read back are compared without wrapping, so a new entry must be in the form
    // ToRotation returns, not an equivalent set of angles.
    const KRotation rotations[] = {{0, 0, 16384}, {3000, 5000, 7000}, {-4000, 1200, -20000}, {16384, 0, 0}};
    for (const KRotation& r : rotations) {
        const KCoords f = CoordsIdentity({4, -2, 7});
        ExpectFrameNear(f.RotatedBy(r).RotatedByReverse(r), f, 2e-3f, "reverse after forward");
        const KCoords turned = CoordsIdentity().RotatedBy(r);
        const KRotation back = turned.ToRotation();
        // Truncation and the table step leave a few units.
        EXPECT_NEAR(back.yaw, r.yaw, 8) << r.roll << " " << r.pitch << " " << r.yaw;
        EXPECT_NEAR(back.pitch, r.pitch, 8);
        EXPECT_NEAR(back.roll, r.roll, 8);
    }
}

TEST(Coords, FromQuaternionAndNormalize) {
    // A quarter turn about z: (0, 0, sin 45, cos 45).
    const float h = std::sqrt(0.5f);
    const KCoords f = KCoords::FromQuaternion(KQuaternion{0, 0, h, h}, KVector3{1, 2, 3});
    EXPECT_EQ(f.origin, (KVector3{1, 2, 3}));
    EXPECT_NEAR(f.xAxis.x, 0.0f, 1e-6f);
    // The x axis comes out along negative y, the opposite sense to the hand-built quarter-turn
    // frames in the tests above.
    EXPECT_NEAR(f.xAxis.y, -1.0f, 1e-6f);
    EXPECT_NEAR(f.yAxis.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.zAxis.z, 1.0f, 1e-6f);

    KQuaternion zero;
    // Dividing by a zero length would give NaN, so a zero quaternion has to stay zero.
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.w, 0.0f);
    EXPECT_FALSE(std::isnan(zero.y));
    // The length of (0, 3, 0, 4) is 5, hence 0.6 and 0.8.
    KQuaternion q{0, 3, 0, 4};
    q.Normalize();
    EXPECT_NEAR(q.y, 0.6f, 1e-3f);
    EXPECT_NEAR(q.w, 0.8f, 1e-3f);
}

}  // namespace
