// The moving static mesh: its pulse, turn, path and spiral, the world
// matrix, the attached emitters that follow, and its record part.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "actors/KMobileStaticMesh.h"
#include "files/Archive.h"
#include "particles/KEmitterActor.h"

namespace {

using MobileBytes = std::vector<uint8_t>;

// Only the tests that need a whole actor (callbacks, record, world matrix) use this fixture. The
// computation tests drive a bare CMobile and pass a null actor to Compute.
class MobileStaticMeshTest : public MeshActorFixture {
public:
    ~MobileStaticMeshTest() noexcept override {}

protected:
    // Gives a separate actor per call, which the record test relies on when it loads into b and c
    // what a and b have saved.
    static KMobileStaticMesh* Actor() { return MakeSetUpActor<KMobileStaticMesh>(); }
};

// With the default pulse time one way takes a second and covers 0.9, from 1 down to 0.1, so half a
// second changes the size by 0.45. The steps therefore go 0.55, 0.1, 0.55 and back to 1.
TEST(MobileComputeTest, ThePulseRunsOneWayPerScaleTimeAndFoldsALongFrame) {
    const std::vector<std::pair<double, float>> steps = {{0.5, 0.55f}, {0.5, 0.1f}, {0.5, 0.55f}, {0.5, 1.0f}};
    CMobile m;
    m.m_bScaleEnabled = 1;
    for (const auto& [dt, scale] : steps) {
        m.Compute(nullptr, dt);
        EXPECT_NEAR(m.m_fCurScale, scale, 1e-5f);
    }
    CMobile once;
    once.m_bScaleEnabled = 1;
    once.Compute(nullptr, 2.5);  // 1 -> 0.1 -> 1 -> half way down again
    EXPECT_NEAR(once.m_fCurScale, 0.55f, 1e-5f);
    once.Compute(nullptr, 1.0e9);  // a huge frame ends at once
    // Where the pulse stands after so long a frame is left open. Only the range counts, with a
    // little room for float rounding.
    EXPECT_GE(once.m_fCurScale, 0.1f - 1e-5f);
    EXPECT_LE(once.m_fCurScale, 1.0f + 1e-5f);
    // A non-positive time stops everything after it.
    CMobile stopped;
    stopped.m_bScaleEnabled = 1;
    stopped.m_fScaleTime = 0.0f;
    stopped.m_bRotationEnabled = 1;
    stopped.Compute(nullptr, 1.0);
    EXPECT_EQ(stopped.m_fCurAngle, 0.0f);
}

// Each stage in turn: a switched-off stage puts its value back (size 1,
// angle 0) and the next stage runs; a stage that cannot run (a pulse or a
// turn time of 0 or less) stops the whole computation, so nothing after it
// moves; switched-off movement leaves the offset.
TEST(MobileComputeTest, SwitchedOffStagesResetAndStoppedStagesHoldWhatFollows) {
    struct Case {
        const char* name;
        uint8_t scale;
        float scaleTime;
        uint8_t rotation;
        float rotateSpeed;
        uint8_t move;
        // An expected size of 7 means the pulse stage wrote nothing, because 7 is the value put in
        // before the computation.
        float wantScale;
        bool angleMoves;
        bool offsetMoves;
    };
    const Case cases[] = {
        {"all on", 1, 1.0f, 1, 4.0f, 1, 0.55f, true, true},
        {"pulse off: size 1, the rest runs", 0, 1.0f, 1, 4.0f, 1, 1.0f, true, true},
        {"pulse time 0: everything holds", 1, 0.0f, 1, 4.0f, 1, 7.0f, false, false},
        {"turn off: angle 0, the movement runs", 1, 1.0f, 0, 4.0f, 1, 0.55f, false, true},
        {"turn time 0: the movement holds", 1, 1.0f, 1, 0.0f, 1, 0.55f, false, false},
        {"movement off: the offset stays", 1, 1.0f, 1, 4.0f, 0, 0.55f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMobile m;
        m.m_bScaleEnabled = c.scale;
        m.m_fScaleTime = c.scaleTime;
        m.m_bRotationEnabled = c.rotation;
        // The angle settings count from 1, so a start of 1 degree stands for a running angle of 0.
        // That puts the 0.5 rad set below inside the range.
        m.m_fRotatedStartAngle = 1.0f;
        m.m_fRotatedEndAngle = 360.0f;
        m.m_fRotateSpeed = c.rotateSpeed;
        m.m_bRotateBack = 0;
        m.m_bMoveEnabled = c.move;
        // The spiral moves with its default settings, while a path would first need at least two
        // nodes.
        m.m_eMoveKind = CMobile::MOVE_SPIRAL;
        m.m_fCurScale = 7.0f;   // what a stage that runs or resets replaces
        m.m_fCurAngle = 0.5f;   // in range: a running turn goes on from here
        m.m_v3dOffset = KVector3{-1.0f, -1.0f, -1.0f};
        m.Compute(nullptr, 0.5);
        // The running pulse gives 0.55, the same as a fresh object after half a second, so the 7
        // put in before does not carry over into the result.
        EXPECT_NEAR(m.m_fCurScale, c.wantScale, 1e-5f);
        // An angle that does not move has two possible values: a held turn keeps the 0.5 it had,
        // and a switched-off turn is put back to 0.
        if (c.angleMoves)
            EXPECT_GT(m.m_fCurAngle, 0.5f);
        else
            EXPECT_EQ(m.m_fCurAngle, c.rotation ? 0.5f : 0.0f);
        // The spiral's height starts at 0 and rises, so a computed offset cannot equal the -1
        // marker by chance.
        EXPECT_EQ(m.m_v3dOffset != KVector3(-1.0f, -1.0f, -1.0f), c.offsetMoves);
    }

    // A path without moving back always runs forward; more than eight nodes
    // are cut to eight.
    CMobile path;
    path.m_bMoveEnabled = 1;
    path.m_eMoveKind = CMobile::MOVE_PATH;
    path.m_bMoveBack = 0;
    path.m_bForward = 0;
    path.m_cNumOfPathNode = 12;
    path.m_v3dPathNode[2] = KVector3{10.0f, 0.0f, 0.0f};
    // A quarter second covers 5 units, which does not finish the first segment, so nodes 1 and 2
    // are still the current pair below.
    path.Compute(nullptr, 0.25);
    EXPECT_EQ(path.m_bForward, 1);
    EXPECT_EQ(path.m_cNumOfPathNode, 8);
    EXPECT_EQ(path.m_cCurNode, 1);
    EXPECT_EQ(path.m_cNextNode, 2);
}

TEST(MobileComputeTest, AFullTurnAdvancesAtTheEnginesQuarterTurnPerSecondAndWraps) {
    CMobile m;
    m.m_bRotationEnabled = 1;
    m.m_fRotatedStartAngle = 1.0f;
    m.m_fRotatedEndAngle = 360.0f;
    m.m_fRotateSpeed = 4.0f;
    m.m_bRotateBack = 0;
    m.Compute(nullptr, 1.0);
    // The engine's full turn is slightly less than two pi: a quarter is 1.5707596, not 1.5707963.
    // The tolerance of 1e-6 is tight enough to tell them apart, so a change to the exact constant
    // would fail here.
    EXPECT_NEAR(m.m_fCurAngle, 1.5707596f, 1e-6f);
    m.Compute(nullptr, 1.0);
    m.Compute(nullptr, 1.0);
    EXPECT_NEAR(m.m_fCurAngle, 3.0f * 1.5707596f, 1e-5f);
    m.Compute(nullptr, 1.0);  // reaches 360 x one degree: wraps to the start
    EXPECT_LT(m.m_fCurAngle, 0.001f);
    m.Compute(nullptr, 1.0e12);  // a huge frame ends at once, in range
    EXPECT_GE(m.m_fCurAngle, 0.0f);
    EXPECT_LT(m.m_fCurAngle, 360.0f * CMobile::kOneDegree);
}

TEST(MobileComputeTest, AnEasedBackAndForthTurnSlowsAtItsEndsAndBounces) {
    CMobile m;
    m.m_bRotationEnabled = 1;
    m.m_fRotatedStartAngle = 1.0f;
    m.m_fRotatedEndAngle = 180.0f;
    m.m_fRotateSpeed = 4.0f;
    m.m_bRotateBack = 1;
    m.m_bRhythmRotate = 1;
    const float full = 0.01f / 4.0f * CMobile::kFullTurn;
    m.Compute(nullptr, 0.01);
    EXPECT_NEAR(m.m_fCurAngle, full * 0.5f / 2.14151930809021f, 1e-6f);  // 0.233 of full speed
    m.m_fCurAngle = 2.0f;
    m.Compute(nullptr, 0.01);
    EXPECT_NEAR(m.m_fCurAngle, 2.0f + full, 1e-6f);  // full speed near the half turn
    const float e = 180.0f * CMobile::kOneDegree;
    // The 0.001 rad left is less than even a slow step of about 0.0037, so this frame must reach
    // the end and turn round.
    m.m_fCurAngle = e - 0.001f;
    m.Compute(nullptr, 0.01);
    EXPECT_EQ(m.m_bCurClockwise, 0);  // bounced
    EXPECT_LT(m.m_fCurAngle, e);
    // The bound is a little more than one full-speed step of 0.0157, so the bounce may use up the
    // rest of the frame but must not jump further back.
    EXPECT_GT(m.m_fCurAngle, e - 0.02f);
    const float before = m.m_fCurAngle;
    m.Compute(nullptr, 0.01);
    EXPECT_LT(m.m_fCurAngle, before);  // on the way back

    // An end not above the start holds the angle at the start.
    CMobile flat;
    flat.m_bRotationEnabled = 1;
    flat.m_fRotatedStartAngle = 200.0f;
    flat.m_fRotatedEndAngle = 100.0f;
    flat.Compute(nullptr, 1.0);
    // Because the settings count from 1, a start of 200 holds the angle at 199 degrees.
    EXPECT_FLOAT_EQ(flat.m_fCurAngle, 199.0f * CMobile::kOneDegree);
}

TEST(MobileComputeTest, ThreeNodePathsWithAndWithoutMovingBack) {
    struct Case {
        uint8_t moveBack;
        std::vector<std::pair<int, int>> segments;
    };
    // The path starts on the segment from node 1 to node 2, not at node 0. With moving back it
    // turns round at nodes 2 and 0. Without it, the segment after node 2 is again 0 to 1, so the
    // offset jumps back to the first node.
    const Case cases[] = {{1, {{1, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 1}}},
                          {0, {{1, 2}, {0, 1}, {1, 2}, {0, 1}, {1, 2}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.moveBack));
        CMobile m;
        m.m_bMoveEnabled = 1;
        m.m_eMoveKind = CMobile::MOVE_PATH;
        m.m_bMoveBack = c.moveBack;
        m.m_cNumOfPathNode = 3;
        m.m_v3dPathNode[1] = KVector3{10.0f, 0.0f, 0.0f};
        m.m_v3dPathNode[2] = KVector3{20.0f, 0.0f, 0.0f};
        for (const auto& [from, to] : c.segments) {
            // Each segment is 10 units long, so this sample falls in its middle, where rounding
            // cannot tip the node pair into the next segment.
            m.Compute(nullptr, 0.25);  // 2 m/s: 5 units
            EXPECT_EQ(m.m_cCurNode, from);
            EXPECT_EQ(m.m_cNextNode, to);
            // On the way from node 2 to node 1, for example, this gives 20 - 5 = 15.
            EXPECT_NEAR(m.m_v3dOffset.x, float(from) * 10.0f + float(to - from) * 5.0f, 1e-3f);
            m.Compute(nullptr, 0.25);  // the segment's end
        }
    }
    // Fewer than two nodes: the offset stays.
    CMobile one;
    one.m_bMoveEnabled = 1;
    one.m_eMoveKind = CMobile::MOVE_PATH;
    one.m_cNumOfPathNode = 1;
    one.m_v3dOffset = KVector3{3.0f, 0.0f, 0.0f};
    one.Compute(nullptr, 1.0);
    EXPECT_EQ(one.m_v3dOffset, KVector3(3.0f, 0.0f, 0.0f));
}

// With the default settings the radius grows by 10 per radian from 50, and the height by 10 per
// turn. After 0.3 rad that makes a radius of 53 and a height of about 0.48.
TEST(MobileComputeTest, TheSpiralWindsOutAndUpAndBack) {
    CMobile m;
    m.m_bMoveEnabled = 1;
    m.m_eMoveKind = CMobile::MOVE_SPIRAL;
    m.Compute(nullptr, 0.1);  // 0.3 rad at the base radius
    EXPECT_NEAR(m.m_fSprial_CurAngle, 0.3f, 1e-6f);
    EXPECT_NEAR(m.m_fSprial_CurRadius, 53.0f, 1e-4f);
    EXPECT_NEAR(m.m_v3dOffset.z, 0.3f * 10.0f / CMobile::kFullTurn, 1e-5f);
    EXPECT_NEAR(m.m_v3dOffset.x, 53.0f * KGlobalMath::KCosRadian(0.3f), 1e-3f);
    // The limit of 200 steps keeps a spiral that fails to turn round from hanging the test; the
    // check after the loop then reports it.
    for (int i = 0; i < 200 && m.m_bForward; ++i) m.Compute(nullptr, 0.1);
    EXPECT_EQ(m.m_bForward, 0);  // the end of the one turn: winds back
    // The step that reaches the end stops exactly at the full turn. Time left over in that frame
    // is not spent on the way back, which begins with the next call.
    EXPECT_FLOAT_EQ(m.m_fSprial_CurAngle, CMobile::kFullTurn);
    EXPECT_NEAR(m.m_v3dOffset.z, 10.0f, 1e-3f);
    EXPECT_NEAR(m.m_fSprial_CurRadius, 50.0f + 10.0f * CMobile::kFullTurn, 1e-3f);
    m.Compute(nullptr, 0.1);
    EXPECT_LT(m.m_fSprial_CurAngle, CMobile::kFullTurn);
}

TEST_F(MobileStaticMeshTest, CallbacksClampTheAnglesAndKeepTheSpiralRadiusPositive) {
    KMobileStaticMesh* a = Actor();
    // A rejected angle becomes 360, not the nearest limit, so even 0.5 goes to 360. NaN compares
    // false with both limits, so a clamp made of plain "too small" and "too large" tests would let
    // it through.
    const std::pair<float, float> cases[] = {{0.0f, 360.0f},
                                             {400.0f, 360.0f},
                                             {0.5f, 360.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 360.0f},
                                             {90.0f, 90.0f}};
    for (const auto& [in, out] : cases) {
        a->m_oMobile.m_fRotatedStartAngle = in;
        a->m_oMobile.m_fRotatedEndAngle = in;
        KMobileStaticMesh::KMobileCallBackFun(a);
        EXPECT_EQ(a->m_oMobile.m_fRotatedStartAngle, out);
        EXPECT_EQ(a->m_oMobile.m_fRotatedEndAngle, out);
    }
    a->m_oMobile.m_fSprial_Radius = -5.0f;
    a->m_oMobile.m_fSprial_IncrHeightPerCircle = 20.0f;
    // This call also derives the running values from the settings: the current radius takes the
    // mended 1, and 20 units per turn become about 3.18 per radian.
    KMobileStaticMesh::SetComputeData(a);
    EXPECT_EQ(a->m_oMobile.m_fSprial_Radius, 1.0f);
    EXPECT_EQ(a->m_oMobile.m_fSprial_CurRadius, 1.0f);
    EXPECT_FLOAT_EQ(a->m_oMobile.m_fSprial_HeightPerRadian, 20.0f / CMobile::kFullTurn);
}

TEST_F(MobileStaticMeshTest, TheRecordIs165BytesAndALoadResetsTheRunningStateAndBox) {
    KMobileStaticMesh* a = Actor();
    a->m_oMobile.m_bRotationEnabled = 1;
    a->m_oMobile.m_cNumOfPathNode = 3;
    a->m_oMobile.m_v3dPathNode[2] = KVector3{1.0f, 2.0f, 3.0f};
    a->m_oMobile.m_fSprial_Radius = 40.0f;
    // Saves the motion part alone, to pin its size; the record below is the whole actor's and is
    // the one that is loaded.
    const MobileBytes part = CKArchive::SaveToBytes([&](CKArchive* ar) { EXPECT_EQ(a->m_oMobile.SaveActorProperties(ar), 0); });
    EXPECT_EQ(part.size(), size_t(CMobile::kRecordSize));
    const MobileBytes record = CKArchive::SaveToBytes([&](CKArchive* ar) { EXPECT_EQ(a->SaveActorProperties(ar), 0); });

    KMobileStaticMesh* b = Actor();
    // The running state and the box get values that differ from what a load must leave, so the
    // checks below fail if the load skips the reset.
    b->m_oMobile.m_fCurAngle = 2.0f;
    b->m_oMobile.m_fCurScale = 0.5f;
    b->SetupCollectionData(50.0f, 50.0f);
    ASSERT_EQ(LoadActorRecord(b, record), 0);
    EXPECT_EQ(b->m_oMobile.m_fCurAngle, 0.0f);
    EXPECT_EQ(b->m_oMobile.m_fCurScale, 1.0f);
    EXPECT_EQ(b->m_oMobile.m_v3dPathNode[2], KVector3(1.0f, 2.0f, 3.0f));
    // The current radius is worked out again from the loaded radius of 40.
    EXPECT_EQ(b->m_oMobile.m_fSprial_CurRadius, 40.0f);
    EXPECT_FLOAT_EQ(b->m_OBB.m_vExtent.x, 10.0f);
    EXPECT_FLOAT_EQ(b->m_OBB.m_vExtent.z, 10.0f);
    // Saving what was loaded must give the same bytes, so the reset of the running state does not
    // show in the record.
    EXPECT_EQ(CKArchive::SaveToBytes([&](CKArchive* ar) { b->SaveActorProperties(ar); }), record);

    // A bad record: end angle 0 and spiral radius 0 are mended (logged);
    // a short one is refused.
    b->m_oMobile.m_fRotatedEndAngle = 0.0f;
    b->m_oMobile.m_fSprial_Radius = 0.0f;
    // Saving writes the two zeros as they are; they are mended on loading. The log capture starts
    // after this save, so the message it finds comes from the load.
    const MobileBytes bad = CKArchive::SaveToBytes([&](CKArchive* ar) { b->SaveActorProperties(ar); });
    KMobileStaticMesh* c = Actor();
    KLogCapture log;
    ASSERT_EQ(LoadActorRecord(c, bad), 0);
    EXPECT_TRUE(log.Contains(u"corrected"));
    EXPECT_EQ(c->m_oMobile.m_fRotatedEndAngle, 360.0f);
    EXPECT_EQ(c->m_oMobile.m_fSprial_Radius, 1.0f);
    c->m_oMobile.m_bMoveEnabled = 1;
    c->m_oMobile.Compute(c, 0.1);
    // The mended values must also be usable: a step of the movement gives a finite offset.
    EXPECT_TRUE(std::isfinite(c->m_oMobile.m_v3dOffset.x));
    EXPECT_EQ(LoadActorRecord(c, MobileBytes(bad.begin(), bad.end() - 5)), -1);
}

TEST_F(MobileStaticMeshTest, TheWorldMatrixAndTheAttachedEmittersFollowTheMotion) {
    KMobileStaticMesh* a = Actor();
    a->SetPosition(KVector3{100.0f, 0.0f, 0.0f});
    a->m_oMobile.m_bScaleEnabled = 1;
    a->m_oMobile.m_bRotationEnabled = 1;
    a->m_oMobile.m_fRotatedStartAngle = 1.0f;
    a->m_oMobile.m_fRotatedEndAngle = 360.0f;
    a->m_oMobile.m_fRotateSpeed = 4.0f;  // a quarter turn a second
    a->m_oMobile.m_bMoveEnabled = 1;
    a->m_oMobile.m_eMoveKind = CMobile::MOVE_PATH;
    a->m_oMobile.m_cNumOfPathNode = 2;
    a->m_oMobile.m_v3dPathNode[1] = KVector3{0.0f, 0.0f, 100.0f};
    auto* data = new SAttachEmitterData;
    data->m_pEmitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    data->m_vOffset = KVector3{1.0f, 0.0f, 0.0f};
    a->m_vecpAttachEmitter.PushBack(data);
    // Half a second gives a size of 0.55, an eighth of a turn and 10 units along the path, from
    // height 100 down to 90. The emitter is attached before this call because the tick is what
    // passes the motion on to it.
    a->Tick(0.5);
    const CMobile& m = a->m_oMobile;
    EXPECT_NEAR(m.m_fCurScale, 0.55f, 1e-5f);
    // Two nodes: the first segment runs from node 1 back towards node 0.
    EXPECT_NEAR(m.m_v3dOffset.z, 90.0f, 1e-4f);
    // Translation row: the position plus the offset.
    EXPECT_FLOAT_EQ(a->m_matWorld.m[3][0], 100.0f);
    EXPECT_NEAR(a->m_matWorld.m[3][2], 90.0f, 1e-4f);
    // The x axis: scaled and turned an eighth of a turn about z.
    const float c = KGlobalMath::KCosRadian(m.m_fCurAngle), s = KGlobalMath::KSinRadian(m.m_fCurAngle);
    // The length of the row is the scale whatever the angle is, so this checks the size apart from
    // the turn.
    EXPECT_NEAR(std::hypot(a->m_matWorld.m[0][0], a->m_matWorld.m[0][1]), 0.55f, 1e-4f);
    EXPECT_NEAR(a->m_matMobileRotate.m[0][0], c, 1e-4f);
    // Compares magnitudes, so the test does not fix the sign of this element.
    EXPECT_NEAR(std::fabs(a->m_matMobileRotate.m[0][1]), std::fabs(s), 1e-4f);
    KEmitterActor* e = data->m_pEmitter;
    EXPECT_FLOAT_EQ(e->m_fExtraScale, m.m_fCurScale);
    const KVector3 turned = a->m_matMobileRotate.TransformPoint(KVector3{1.0f, 0.0f, 0.0f});
    // The emitter's extra offset is the path offset plus its own offset, turned and then scaled:
    // here x is 0 + 0.55 * 0.707, about 0.39. The actor's position of 100 is not part of it.
    EXPECT_NEAR(e->m_vExtraOffset.x, m.m_v3dOffset.x + 0.55f * turned.x, 1e-4f);
    EXPECT_NEAR(e->m_vExtraOffset.y, m.m_v3dOffset.y + 0.55f * turned.y, 1e-4f);
    // The turn is about z and the emitter's own offset has no height, so only the path offset
    // remains.
    EXPECT_NEAR(e->m_vExtraOffset.z, m.m_v3dOffset.z, 1e-4f);
}

}  // namespace
