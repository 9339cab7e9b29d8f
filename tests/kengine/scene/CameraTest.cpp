// The camera: view frustum, camera shake and the viewport's camera control.
#include <gtest/gtest.h>

#include <cmath>

#include "ClockTestSupport.h"
#include "ConfigTestTree.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "actors/KActor.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "scene/KFrustum.h"
#include "scene/KLevel.h"
#include "scene/KShakeViewport.h"
#include "scene/KViewport.h"
#include "PlatformCursor.h"
#include "EngineScopes.h"

namespace {

// A level whose ray query reports one wall at a set distance.
class CameraTestLevel : public KLevel {
public:
    // The ray misses, returning 0 with all outputs untouched, when m_fWall is negative or beyond
    // maxDistance; a wall exactly at maxDistance still counts as a hit. On a hit the point is
    // m_fWall direction-lengths from the origin, so the direction has to be of unit length for
    // distance and point to agree.
    int CheckLevelIntersection(KActor** outActor, const KVector3& origin, const KVector3& direction, float& outDistance,
                               KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) override {
        // Noted before the miss test, so a test can check the mode even when no wall is set.
        m_nLastMode = mode;
        if (m_fWall < 0.0f || m_fWall > maxDistance) return 0;
        if (outActor) *outActor = m_pWallActor;
        outDistance = m_fWall;
        outPoint = origin + direction * m_fWall;
        outNormal = KVector3{0, 0, 1};
        return 1;
    }
    float m_fWall = -1.0f;          // no wall
    KActor* m_pWallActor = nullptr;  // null: the terrain
    int32_t m_nLastMode = -1;
};

// A created camera (with its shake controller) on a 640 x 480 view.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(m_pCamera, nullptr);
        KWindowRecord record;
        record.nWidth = 640;
        record.nHeight = 480;
        m_pCamera->SetWindowRecord(record);
        SetActiveViewport(m_pCamera);
    }
    // TearDown runs before the fixture's members are destroyed, so the active viewport is cleared
    // while the object system still stands.
    void TearDown() override { SetActiveViewport(nullptr); }

    KObjectSystemScope m_Objects;
    KViewport* m_pCamera = nullptr;
};

// Compares each component by itself; a tolerance of 0 demands exact equality.
void ExpectNear(const KVector3& got, const KVector3& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// ---------------------------------------------------------------- frustum

TEST_F(CameraTest, FrustumKeepsSpheresWithinTwiceTheirRadiusOfAPlane) {
    // Looking along +x with a quarter-turn field on a square view: the right
    // plane is x - y = 0 (view right is world +y).
    KWindowRecord square;
    // Equal width and height give an aspect of 1, so the side planes stand at 45 degrees and their
    // normals have components of 0.7071.
    square.nWidth = square.nHeight = 400;
    m_pCamera->SetWindowRecord(square);
    m_pCamera->m_fFov = 1.5707964f;
    m_pCamera->m_fNear = 1.0f;
    m_pCamera->m_fFar = 1001.0f;
    m_pCamera->UpdateProjMatrix();
    m_pCamera->SetCamera(KVector3{0, 0, 0}, KVector3{100, 0, 0}, KVector3{0, 0, 1});
    m_pCamera->ComputeFurstum();
    // A reference into the camera, so the recalculation at the end of this test shows through f as
    // well.
    const CFrustum& f = m_pCamera->m_Frustum;
    EXPECT_NEAR(f.m_aPlane[CFrustum::PLANE_RIGHT][0], 0.70710677f, 1e-4f);
    EXPECT_NEAR(f.m_aPlane[CFrustum::PLANE_RIGHT][1], -0.70710677f, 1e-4f);

    const float outward = 0.70710677f;  // the right plane's outward normal is (-1, 1, 0) / sqrt 2
    struct Case {
        float outside, radius;
        int visible;
    } cases[] = {
        {15.0f, 10.0f, 1},  // within 2r
        {25.0f, 10.0f, 0},
        {0.5f, 0.0f, 1},    // -0.5 truncates to 0
        {1.5f, 0.0f, 0},
        {-50.0f, 1.0f, 1},  // inside
    };
    for (const Case& c : cases) {
        // Starts from (300, 300, 0), which lies on the right plane, and moves along the outward
        // normal. For 15 outside this gives about (289.4, 310.6), whose signed distance 0.7071 *
        // (x - y) is -15: within twice the radius of 10, so visible.
        const float x = 300.0f - c.outside * outward, y = 300.0f + c.outside * outward;
        EXPECT_EQ(f.CheckSphere(x, y, 0.0f, c.radius), c.visible) << c.outside << " r " << c.radius;
    }
    // The near plane is at x = 1, so the centre is 51 outside it, more than the 20 that a radius
    // of 10 allows.
    EXPECT_EQ(f.CheckSphere(-50.0f, 0.0f, 0.0f, 10.0f), 0);  // behind the near plane

    // The bounding sphere: 0.7638 of the depth around the middle of the view.
    EXPECT_NEAR(f.m_fRadius, 1000.0f * 0.7638f, 1e-2f);
    // The centre lies half the depth of 1000 away from the eye itself, at x = 500, not at 501
    // midway between the near and far planes.
    ExpectNear(f.m_vCentre, KVector3{500.0f, 0, 0}, 1e-2f);
    EXPECT_EQ(f.CheckCell(500.0f, 700.0f, -900.0f, 0.0f), f.CheckCell(500.0f, 700.0f, 900.0f, 0.0f));
    // The radius is 763.8, so 760 from the centre is in and 770 is out; the last argument widens
    // the limit, and 10 more makes 773.8, which takes 770 in again.
    EXPECT_EQ(f.CheckCell(500.0f, 760.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(f.CheckCell(500.0f, 770.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(f.CheckCell(500.0f, 770.0f, 0.0f, 10.0f), 1);

    // Far and near planes together: a sphere of radius 0 at the eye.
    m_pCamera->m_fFar = m_pCamera->m_fNear;
    // The projection matrix is still the one built for a depth of 1000. Radius and centre follow
    // the new m_fFar all the same: a depth of 0 gives radius 0 and puts the centre on the eye.
    m_pCamera->m_Frustum.CalculateFrustum(m_pCamera->m_matView, m_pCamera->m_matProj);
    EXPECT_EQ(f.m_fRadius, 0.0f);
    ExpectNear(f.m_vCentre, KVector3{}, 0.0f);
}

// ------------------------------------------------------------------ shake

class ShakeTest : public CameraTest {
protected:
    // The base comes first because it creates the camera. The frame timer is then made anew, so
    // that its time starts on this fixture's clock and carries nothing over from an earlier test.
    void SetUp() override {
        CameraTest::SetUp();
        CFrameTimer::Release();
        CFrameTimer::Instance()->Init();
        m_pCamera->SetCamera(KVector3{0, 0, 10}, KVector3{100, 0, 10}, KVector3{0, 0, 1});
    }
    void TearDown() override {
        CFrameTimer::Release();
        CameraTest::TearDown();
    }
    // Takes an absolute time since the start of the test and advances the clock by the difference:
    // At(60) then At(360) steps 300 ms. Times must not decrease, as the unsigned difference would
    // wrap to a huge step. Update is needed for the frame timer to take in the new clock time.
    void At(uint32_t ms) {
        m_Clock.AdvanceMs(ms - m_nNow);
        m_nNow = ms;
        CFrameTimer::Instance()->Update();
    }
    PlatformClockScope m_Clock;
    uint32_t m_nNow = 0;
};

TEST_F(ShakeTest, TableShakeBobsTheViewAndEnds) {
    KShakeViewport* shake = m_pCamera->m_pShake;
    ASSERT_NE(shake, nullptr);
    ASSERT_EQ(shake->m_vecpShakeType.Count(), 3);
    EXPECT_EQ(shake->m_vecpShakeType[1]->m_fStepTime, 0.035f);
    shake->PlayShake(0);
    const KVector3 eye = m_pCamera->m_Pos;

    At(60);  // step 1 of the heavy table: up 4
    shake->ShakeViewport();
    EXPECT_EQ(shake->m_bPlaying, 1);
    // Eye and target are both at height 14, the eye's 10 plus the step's 4. The target's x of 3
    // instead of 100 makes no difference, since a look-at matrix uses only the direction: the view
    // is shifted up, not tilted.
    const KLookAtLHMatrix raised(KVector3{0, 0, 14}, KVector3{3, 0, 14}, KVector3{0, 0, 1});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m_pCamera->m_matView.m[r][c], raised.m[r][c], 1e-5f);
    EXPECT_EQ(m_pCamera->m_Pos, eye);  // the camera's own eye is not moved

    At(360);
    // The end of the table is noticed here, in the per-frame call, and not by the passing of time
    // alone.
    shake->ShakeViewport();
    EXPECT_EQ(shake->m_bPlaying, 0);

    // A new shake restarts from its own start time.
    shake->PlayShake(2);
    // The new shake began at 360 ms and is 20 ms old here; counted from the first shake's start it
    // would be 380 ms old.
    At(380);
    shake->ShakeViewport();
    EXPECT_EQ(shake->m_bPlaying, 1);
    EXPECT_EQ(shake->m_nShakeType, 2);
    shake->PlayShake(7);  // no such table: nothing plays
    shake->ShakeViewport();
    EXPECT_EQ(shake->m_bPlaying, 0);
}

TEST_F(ShakeTest, DirectionalShakeRisesFallsAndEndsAtZero) {
    KShakeViewport* shake = m_pCamera->m_pShake;
    // The direction (0, 3, 4) has length 5 and is normalised, then scaled by the strength 10, so
    // the peak is (0, 6, 8). The rise takes 0.1 s and the fall 0.2 s: 200 ms is half way down, and
    // 400 ms is past the end at 300 ms.
    shake->PlayShake(0.0f, 3.0f, 4.0f, 10.0f, 0.1f, 0.2f);
    At(50);
    shake->ShakeViewport();
    ExpectNear(m_pCamera->m_vShakeOffset, KVector3{0, 3, 4}, 1e-4f);  // half way up
    At(100);
    shake->ShakeViewport();
    ExpectNear(m_pCamera->m_vShakeOffset, KVector3{0, 6, 8}, 1e-4f);  // the peak
    At(200);
    shake->ShakeViewport();
    ExpectNear(m_pCamera->m_vShakeOffset, KVector3{0, 3, 4}, 1e-4f);
    At(400);
    shake->ShakeViewport();
    EXPECT_EQ(shake->m_bPlaying, 0);
    // Compared exactly, because any remainder would leave the view displaced after the shake.
    EXPECT_EQ(m_pCamera->m_vShakeOffset, (KVector3{0, 0, 0}));
}

// ----------------------------------------------------------------- camera

TEST_F(CameraTest, ZoomTurnAndDistanceLimits) {
    m_pCamera->ChasePoint(KVector3{}, KRotation{}, 100.0f, KVector3{});
    struct Case {
        float amount, want;
    } zooms[] = {{24.9f, 102.49f}, {25.0f, 125.0f}, {-24.9f, 97.51f}, {500.0f, 180.0f}, {-500.0f, 16.0f}};
    for (const Case& z : zooms) {
        // Reset for each case so the zooms do not add up. Amounts below 25 in size count a tenth,
        // 24.9 giving 2.49, while 25 counts in full; the result is then held within 16 and 180.
        m_pCamera->m_fDist = 100.0f;
        m_pCamera->Zoom(z.amount, 0);
        EXPECT_NEAR(m_pCamera->m_fDist, z.want, 1e-4f) << z.amount;
    }
    m_pCamera->SetMode(2);
    m_pCamera->m_fDist = 100.0f;
    // In mode 2 the zoom leaves the distance alone.
    m_pCamera->Zoom(50.0f, 0);
    EXPECT_EQ(m_pCamera->m_fDist, 100.0f);

    struct Turn {
        int32_t start, step, want;
    } turns[] = {{-16380, 20000, 0}, {0, 20000, 7068}, {0, -20000, -16380}, {7000, 100, 7068}, {0, 500, 500}};
    for (const Turn& t : turns) {
        m_pCamera->m_Rot.pitch = t.start;
        // The pitch stays within -16380 and 7068: 7000 + 100 stops at 7068. The first case is not
        // a plain clamp of the sum, since -16380 + 20000 is 3620, inside the limits, and yet the
        // turn ends at 0.
        m_pCamera->Rotate(t.step, 0);
        EXPECT_EQ(m_pCamera->m_Rot.pitch, t.want) << t.start << " + " << t.step;
    }
    m_pCamera->Rotate(70000, 2);
    EXPECT_EQ(m_pCamera->m_Rot.yaw, 70000);  // yaw and roll are not clamped

    // A minimum equal to the maximum is refused by a throw, and the old limits stay in force.
    EXPECT_THROW(m_pCamera->SetChasingDistMinMax(20.0f, 20.0f), const char16_t*);
    EXPECT_EQ(m_pCamera->m_fDistMax, 180.0f);
    m_pCamera->SetChasingDistMinMax(16.0f, 540.0f);
    m_pCamera->SetChasingDist(600.0f);
    EXPECT_EQ(m_pCamera->m_fDist, 540.0f);
    // The throw above was expected; its trace is cleared so that it does not show up in a later
    // test's history.
    ResetExceptionHistory();
}

TEST_F(CameraTest, BlendTurnsTheShortWayAndEndsOnTheLastKey) {
    m_pCamera->m_Rot.yaw = 100;
    m_pCamera->MoveBlend(KVector3{10, 20, 30}, KRotation{0, 0, 65000}, 1.0f);
    ASSERT_EQ(m_pCamera->m_vecpBlendKey.Count(), 2);
    // From 100 to 65000 is 64900 forwards but only 636 backwards on a turn of 65536, so the second
    // key is stored as 65000 - 65536 = -536.
    EXPECT_EQ(m_pCamera->m_vecpBlendKey[1]->m_Rot.yaw - m_pCamera->m_vecpBlendKey[0]->m_Rot.yaw, -636);
    m_pCamera->Tick(0.1);
    EXPECT_LT(m_pCamera->m_Rot.yaw, 100);
    EXPECT_TRUE(m_pCamera->IsBlending());

    // A key of time 0 is reached in the first tick, exactly.
    m_pCamera->m_Rot.yaw = -70000;
    m_pCamera->MoveBlend(KVector3{1, 2, 3}, KRotation{0, 1000, 4000}, 0.0f);
    EXPECT_EQ(m_pCamera->m_vecpBlendKey[0]->m_Rot.yaw, 61072);  // -70000 reduced into 0..65535
    m_pCamera->Tick(0.016);
    EXPECT_FALSE(m_pCamera->IsBlending());
    EXPECT_EQ(m_pCamera->m_nBlendKey, 0);
    EXPECT_EQ(m_pCamera->m_Pos, (KVector3{1, 2, 3}));
    // From 61072 the short way to 4000 is 8464 forwards, across the full turn, so the blend ends
    // on 69536. The yaw is the same direction as 4000 but is not reduced into one turn.
    EXPECT_EQ(m_pCamera->m_Rot, (KRotation{0, 1000, 4000 + 65536}));
}

// An error out of the blend's end call-back passes through the camera, which
// names its methods in the exception history on the way out.
void CameraTestThrowingBlendEnd(intptr_t) { throw static_cast<const char16_t*>(u"blend end failed"); }

TEST_F(CameraTest, ErrorsPassingThroughTheCameraNameItsMethods) {
    // With a time of 0 the blend ends in the first tick, which is what brings the end call-back
    // into play.
    m_pCamera->MoveBlend(KVector3{1, 2, 3}, KRotation{}, 0.0f);
    m_pCamera->SetBlendEndCallBack(&CameraTestThrowingBlendEnd, 1);
    // Emptied just before the tick, so the method names found afterwards come from this throw.
    ResetExceptionHistory();
    EXPECT_ANY_THROW(m_pCamera->Tick(0.016));
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"KViewport::BlendEndCallBack"), std::u16string::npos);
    EXPECT_NE(history.find(u"KViewport::Tick"), std::u16string::npos);
    ResetExceptionHistory();
}

TEST_F(CameraTest, CollisionSnapsBehindStandableWallsAndEasesBehindOthers) {
    CameraTestLevel level;
    // Declared after the level and therefore undone before it, so the level outlives its time as
    // the active one.
    ActiveLevelScope active(&level);
    KActor pillar;  // an actor the camera does not snap for
    m_pCamera->ChasePoint(KVector3{0, 0, 0}, KRotation{}, 100.0f, KVector3{});
    m_pCamera->Tick(0.02);
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 100.0f);
    EXPECT_EQ(level.m_nLastMode, 2);

    // The terrain (no actor) and a standable actor: wall - 4 at once.
    for (uint8_t standable : {uint8_t(2), uint8_t(1)}) {
        // The value 2 stands for the terrain pass: the query then reports no actor, and the
        // pillar's own setting does not matter.
        pillar.SetCanbeStand(standable == 1);
        level.m_pWallActor = standable == 2 ? nullptr : &pillar;
        level.m_fWall = 50.0f;
        m_pCamera->Tick(0.02);
        EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 46.0f);
        level.m_fWall = -1.0f;
        // The way back out is eased, 54 x 0.02 = 1.08 s or about 54 ticks, so the loop waits for
        // it before the next pass. The limit of 200 ticks keeps a distance that never settles from
        // hanging the test.
        for (int i = 0; i < 200 && m_pCamera->m_fSmoothDist != 100.0f; ++i) m_pCamera->Tick(0.02);
        EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 100.0f);
    }

    // Another actor: the drop of 54 eases in over 54 x 0.004 = 0.216 s.
    pillar.SetCanbeStand(0);
    level.m_pWallActor = &pillar;
    level.m_fWall = 50.0f;
    // This tick only fixes the start, goal and duration; the distance first moves in the next one.
    // Half the time then gives half the drop, 100 - 27 = 73.
    m_pCamera->Tick(0.02);  // starts the easing
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothTime, 0.216f);
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 100.0f);
    m_pCamera->Tick(0.108);
    EXPECT_NEAR(m_pCamera->m_fSmoothDist, 73.0f, 1e-3f);
    m_pCamera->Tick(0.108);
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 46.0f);

    // The wall goes: the rise of 54 eases out over 54 x 0.02 = 1.08 s.
    level.m_fWall = -1.0f;
    m_pCamera->Tick(0.02);
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothTime, 1.08f);
    m_pCamera->Tick(0.54);
    EXPECT_NEAR(m_pCamera->m_fSmoothDist, 73.0f, 1e-3f);
    m_pCamera->Tick(0.54);
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 100.0f);

    // A change of at most 16 while nothing eases applies at once.
    level.m_fWall = 90.0f;
    // The goal is 90 - 4 = 86, a change of 14, so no easing starts.
    m_pCamera->Tick(0.02);
    EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothDist, 86.0f);
    // The eye sits behind the target at the smoothed distance.
    EXPECT_NEAR(m_pCamera->m_Pos.x, -86.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenAndWorldAgreeAtTheCentreAndCorners) {
    m_pCamera->UpdateProjMatrix();
    m_pCamera->SetCamera(KVector3{10, 20, 30}, KVector3{110, 60, 0}, KVector3{0, 0, 1});
    const int32_t points[][2] = {{320, 240}, {0, 0}, {639, 0}, {0, 479}, {639, 479}};
    for (const auto& p : points) {
        KVector3 origin, dir;
        ASSERT_EQ(m_pCamera->ScreenToWorld(p[0], p[1], 0, origin, dir), 1);
        ExpectNear(origin, KVector3{10, 20, 30}, 1e-3f);
        EXPECT_NEAR(dir.Length(), 1.0f, 1e-4f);
        float screen[4] = {0, 0, -7.0f, 0};
        // The ray through a pixel must project back onto that pixel at whatever depth; 200 along
        // it is the depth tried here.
        m_pCamera->WorldToScreen(m_pCamera, origin + dir * 200.0f, screen);
        EXPECT_NEAR(screen[0], float(p[0]), 1.0f) << p[0] << "," << p[1];
        EXPECT_NEAR(screen[1], float(p[1]), 1.0f) << p[0] << "," << p[1];
        EXPECT_EQ(screen[2], -7.0f);  // not written
        EXPECT_GT(screen[3], 0.0f);
    }
    // The centre ray is the view direction.
    KVector3 origin, dir;
    // The third argument moves the ray's origin 5 units along its direction, away from the eye.
    m_pCamera->ScreenToWorld(320, 240, 5, origin, dir);
    ExpectNear(dir, m_pCamera->GetDir(0), 1e-3f);
    ExpectNear(origin, KVector3{10, 20, 30} + dir * 5.0f, 1e-3f);

    // A singular view uses the identity and still answers.
    for (auto& row : m_pCamera->m_matView.m)
        for (float& v : row) v = 0.0f;
    EXPECT_EQ(m_pCamera->ScreenToWorld(320, 240, 0, origin, dir), 1);
    // The origin comes from the inverted view matrix and not from the camera's own eye, which is
    // still (10, 20, 30); the identity puts it at zero, looking along +z.
    ExpectNear(origin, KVector3{}, 0.0f);
    ExpectNear(dir, KVector3{0, 0, 1}, 1e-3f);
}

TEST_F(CameraTest, AChasedActorThatGoesAwayLeavesTheCameraOnItsLastPoint) {
    KActor* target = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_NE(target, nullptr);
    target->SetupCollectionData(5.0f, 10.0f);  // 20 high
    target->SetPosition(KVector3{100, 50, 0});
    // The requested roll of 7 is dropped. The camera looks at the actor's middle, half of its
    // height of 20 above its position.
    m_pCamera->Chasing(target, KRotation{7, 0, 0}, 60.0f, KVector3{}, -1);
    EXPECT_EQ(m_pCamera->m_Rot.roll, 0);
    EXPECT_EQ(m_pCamera->m_nChaseKind, KViewport::CHASE_ACTOR);
    m_pCamera->Tick(0.02);
    ExpectNear(m_pCamera->m_vLookAt, KVector3{100, 50, 10}, 1e-4f);

    target->Destroy();
    // From here on target points to a deleted object and must not be used; the camera has to
    // notice the loss by itself.
    KObject::RoutineWork(11.0);  // the sweep deletes it
    m_pCamera->Tick(0.02);
    // A second tick shows that the last point is kept for good and not just in the tick that finds
    // the actor gone.
    m_pCamera->Tick(0.02);
    ExpectNear(m_pCamera->m_vLookAt, KVector3{100, 50, 10}, 1e-4f);
    EXPECT_EQ(m_pCamera->GetChaseActor(), nullptr);
    EXPECT_THROW(m_pCamera->Chasing(nullptr, KRotation{}, 60.0f, KVector3{}, -1), const char16_t*);
    ResetExceptionHistory();
}

TEST_F(CameraTest, MirrorReflectsTheViewAboutTheWaterPlane) {
    m_pCamera->SetMirror(1, 5.0f);
    EXPECT_EQ(m_pCamera->m_matMirror.m[2][2], -1.0f);
    EXPECT_EQ(m_pCamera->m_matMirror.m[3][2], 10.0f);
    // The plane is z = 5, so a height z becomes 2 * 5 - z: 8 goes to 2, with x and y unchanged.
    EXPECT_EQ(m_pCamera->m_matMirror.TransformPoint(KVector3{1, 2, 8}), (KVector3{1, 2, 2}));
    SViewportState state;
    m_pCamera->SetCamera(KVector3{1, 2, 3}, KVector3{4, 5, 6}, KVector3{0, 0, 1});
    m_pCamera->Backup(state);
    m_pCamera->SetCamera(KVector3{9, 9, 9}, KVector3{0, 0, 0}, KVector3{0, 0, 1});
    // Recover brings back the saved eye over the one set in between, and leaves m_bDirty set but
    // m_bViewChanged clear.
    m_pCamera->Recover(state);
    EXPECT_EQ(m_pCamera->m_Pos, (KVector3{1, 2, 3}));
    EXPECT_EQ(m_pCamera->m_bDirty, 1);
    EXPECT_EQ(m_pCamera->m_bViewChanged, 0);
}

TEST(CameraCursors, TheTableLoadsTheSampleCursorsAndLogsMissingOrDamagedOnes) {
    ConfigTestTree tree;
    tree.BuildSample();
    KLogCapture log;
    EXPECT_EQ(KViewportBase::LoadCursorTable(), KViewportBase::kCursorCount);
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
    const Platform::CursorImage* text = Platform::GetCursorImage(KViewportBase::GetCursor(10));  // "I.ani"
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width, 32u);
    EXPECT_EQ(text->hotX, 15);
    EXPECT_NE(KViewportBase::GetCursor(2), KViewportBase::GetCursor(13));  // one file, a cursor per index
    EXPECT_EQ(KViewportBase::GetCursor(22), nullptr);

    std::filesystem::remove(tree.Root() / "EngineResource" / "Cursors" / "Normal.ani");
    // Only the start of a RIFF file with nothing after it: the file exists and opens but holds no
    // cursor, unlike the removed one.
    tree.Write("EngineResource/Cursors/over.ani", {'R', 'I', 'F', 'F', 1, 0, 0, 0});
    // Each bad file costs one cursor and the rest still load. The second load also replaces the
    // first one's entries, so the two failed indices answer null instead of keeping their earlier
    // cursors.
    EXPECT_EQ(KViewportBase::LoadCursorTable(), KViewportBase::kCursorCount - 2);
    EXPECT_EQ(KViewportBase::GetCursor(0), nullptr);   // the default cursor
    EXPECT_EQ(KViewportBase::GetCursor(12), nullptr);
    EXPECT_EQ(log.Count(u"the default cursor is used"), 2u);
    EXPECT_TRUE(log.Contains(u"../EngineResource/Cursors/over.ani"));
}

}  // namespace
