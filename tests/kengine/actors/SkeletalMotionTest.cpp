// The skeletal actor's pose, motion clock, motion selection and after-images
// over the sample skeleton ("MAN", its reordered twin "MANB", "WALK" with the
// 30-frame idle "W0ID01" and the 60-frame one-shot "W0AT01"), with the
// engine's frame timer on a test clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "files/Archive.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "resources/KMaterial.h"

// A skeletal actor that records its motion end notices.
class KTestMotionActor : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KTestMotionActor)
public:
    void class_PropertiesSetup() override {}
    // The name is copied into a std::u16string, so the record does not depend on the caller's
    // string after the call returns. When m_bChainOnEnd is set, the notice itself asks for another
    // play motion, which lets a test check that a request made inside a notice is honoured. The
    // flag is cleared before that request, so one setting chains one motion and the next notice
    // merely records.
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override {
        m_vecEnded.emplace_back(event, std::u16string(motion.c_str()));
        if (m_bChainOnEnd) {
            m_bChainOnEnd = 0;
            // This is the form without an event number. It raises no end notice for a running play
            // motion, so calling it from inside a notice adds no further entry to m_vecEnded.
            SetPlayMotion(u"W0AT01", 2.0, 0, 0.0f);
        }
    }
    std::vector<std::pair<int32_t, std::u16string>> m_vecEnded;
    int m_bChainOnEnd = 0;
};
// The runtime class registered here is what KRUNTIME_CLASS(KTestMotionActor) names in MakeActor;
// actors are created through the object system rather than with new.
IMPLEMENT_KRUNTIME_CLASS(KTestMotionActor, KSkeletalMeshActor, 0)

namespace {

// Default tolerance for positions and axes. Checks whose values come from the clock or from angles
// mostly pass a wider 1e-3 instead.
constexpr float kMotionTol = 1e-4f;

class SkeletalMotion : public ::testing::Test {
protected:
    void SetUp() override {
        // The packages are written first because the actors load their mesh and animation from
        // them. The timer is created and initialised before the first Advance, which updates it,
        // and the five seconds put the engine time well past zero before an actor exists.
        env.WriteSamplePackages();
        timer = singletons.Fresh<CFrameTimer>();
        timer->Init();
        Advance(5.0);
    }
    // The actors let their resources go before the environment drops every
    // resource (an actor sent back to query them would otherwise release
    // them twice at the object system's end).
    void TearDown() override {
        // Some tests destroy an actor themselves, so one that is already destroyed is passed over.
        // The check reads the actor after its Destroy, so the pointers in made have to stay
        // readable until this point.
        for (KTestMotionActor* actor : made)
            if (!actor->IsDestroyed()) actor->Destroy();
    }

    // Moves the engine clock on (whole milliseconds) and updates the frame timer.
    void Advance(double seconds) {
        // Rounding rather than truncating keeps a product that falls just short of a whole
        // millisecond from losing one. The clock moves before Update so that the timer picks up
        // the new time.
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
    }

    // An actor wearing `mesh` with "WALK", its resources loaded and its
    // animation state built.
    KTestMotionActor* MakeActor(const char16_t* mesh = u"SKELETAL5000.MAN", bool restore = true) {
        auto* actor = static_cast<KTestMotionActor*>(KObject::CreateObject(KRUNTIME_CLASS(KTestMotionActor)));
        // The actor is listed before its set-up goes on, so that TearDown finds it however the
        // test ends.
        made.push_back(actor);
        // InitProperties and SetupProperties come first because m_pAnimResName, written on the
        // line after them, exists only once they have run.
        actor->InitProperties();
        actor->SetupProperties();
        actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
        actor->AddSection(mesh, u"NONE.NONE");
        actor->DirectQueryResource();
        // Name lookups and bone queries test this flag: with it at 0 an unknown motion name is
        // kept as given and GetBonePosition falls back to the world centre. It is set by hand once
        // the resources have been queried.
        actor->m_bPossessResource = 1;
        // Tests pass false when they want to change the shared animation data or call BuildInfo
        // themselves without this call.
        if (restore) actor->RestoreAnimation();
        return actor;
    }

    // The returned animation is the one the actors use too. A test that edits it, for instance by
    // setting m_wEndFrame to 0, changes what actors made afterwards play.
    KSkeletalAnimation* Walk() {
        return env.Load<KSkeletalAnimation>(eResKind_SkeletalAnim, u"SKELANIM5000", u"WALK");
    }

    // Members are destroyed in reverse order: spawns goes first, then the singletons and the
    // clock, and the environment with its packages goes last. Moving env down would take the
    // resources away while the others still stand.
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    // The build spawns the mesh's section effects: plain emitters here, so
    // that none holds a particle package past the environment's end.
    RecordingEmitterSpawn spawns;
    CFrameTimer* timer = nullptr;
    // Plain pointers to the actors MakeActor built. Actors that a test creates directly through
    // CreateObject are not listed, so TearDown does not reach them.
    std::vector<KTestMotionActor*> made;
};

using SkeletalMotionTest = SkeletalMotion;

// The tolerance applies to each component on its own, not to the distance between the points, and
// what names the failing case in the output.
void ExpectNear3(const KVector3& a, const KVector3& b, const char* what, float tol = kMotionTol) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// ---- key-frame sampling ------------------------------------------------------------------------

// A motion of one track built from the given keys (owned by the motion).
struct MotionTrackFixture {
    KMotionFrames motion;
    // The three lists may differ in length on purpose: one position for several times is a valid
    // track, while too few rotations are refused. endFrame matters when looping, because the wrap
    // from the last key back to key 0 runs up to it.
    explicit MotionTrackFixture(std::vector<float> times, std::vector<KQuaternion> rots, std::vector<KVector3> poss,
                                uint16_t endFrame = 20) {
        auto* t = new STrackBones;
        for (float v : times) t->m_vecKeyTime.PushBack(v);
        for (const KQuaternion& q : rots) t->m_vecRotKey.PushBack(q);
        for (const KVector3& p : poss) t->m_vecPosKey.PushBack(p);
        motion.m_vecpTrackBones.PushBack(t);
        motion.m_wEndFrame = endFrame;
    }
    // Position and rotation start at -1 in every component, so an output the sampler failed to
    // write shows up in the comparison. The return value of 1 is checked here, so tests of refused
    // tracks call the sampler directly instead.
    std::pair<KVector3, KQuaternion> Sample(float k, bool loop) {
        KVector3 p{-1.0f, -1.0f, -1.0f};
        KQuaternion q{-1.0f, -1.0f, -1.0f, -1.0f};
        EXPECT_EQ(KSkeletalMeshActor::GetBonePosQuatByKeyFrame(&motion, 0, p, q, k, loop), 1);
        return {p, q};
    }
};

// With w = 1 and the rest zero, the dot product of this quaternion with another is the other's w.
// That is why a rotation of a chosen dot product can be built by setting w to c.
const KQuaternion kMotionIdentityQ{0.0f, 0.0f, 0.0f, 1.0f};

// A rotation about x whose dot product with the identity is c.
KQuaternion MotionQuatWithDot(float c) { return {std::sqrt(1.0f - c * c), 0.0f, 0.0f, c}; }

TEST(SkeletalPoseSampling, KeysPositionsAndIntervalsFollowTheTrack) {
    {
        // The rotation is deliberately not of unit length: its squares add up to 0.95. Normalising
        // it would turn w = 0.9 into about 0.923, so the exact comparison below also proves that a
        // single key is passed through as stored.
        MotionTrackFixture one({0.0f}, {{0.1f, 0.2f, 0.3f, 0.9f}}, {{1.0f, 2.0f, 3.0f}});
        // The probes lie on the key, inside the motion and far past its end frame of 20; a track
        // of one key must give the same answer for all of them, looping or not.
        for (float k : {0.0f, 7.5f, 100.0f})
            for (bool loop : {false, true}) {
                auto [p, q] = one.Sample(k, loop);
                ExpectNear3(p, {1.0f, 2.0f, 3.0f}, "one key");
                EXPECT_EQ(q.w, 0.9f);
            }
    }
    {
        // One position key for a bone that only turns.
        MotionTrackFixture turns({0.0f, 10.0f}, {kMotionIdentityQ, MotionQuatWithDot(0.95f)}, {{4.0f, 5.0f, 6.0f}});
        // Frame 5 is half way between the keys. The rotation has to move off the identity,
        // reaching x of about 0.16, while the lone position stays put instead of being read past
        // its end.
        auto [p, q] = turns.Sample(5.0f, false);
        ExpectNear3(p, {4.0f, 5.0f, 6.0f}, "one position key");
        EXPECT_GT(q.x, 0.01f);
    }
    {
        // Exactly on a key: the stored key, not normalised.
        MotionTrackFixture onKey({0.0f, 10.0f, 20.0f}, {kMotionIdentityQ, {0.0f, 0.0f, 0.0f, 2.0f}, kMotionIdentityQ},
                                 {{0, 0, 0}, {7, 0, 0}, {0, 0, 0}});
        // The sampled key is the middle one of three, so neither the wrap to key 0 nor the stop at
        // the last key can be what produced the value.
        auto [p, q] = onKey.Sample(10.0f, true);
        EXPECT_EQ(q.w, 2.0f);
        EXPECT_EQ(p.x, 7.0f);
    }
    {
        // Keys closer than 0.001 apart: the later key.
        MotionTrackFixture close({0.0f, 0.0005f}, {kMotionIdentityQ, kMotionIdentityQ}, {{0, 0, 0}, {8, 0, 0}});
        // Frame 0.0002 is 40 percent of the way between the keys, so a blend would give x = 3.2.
        // Getting 8 shows that the short interval is not divided by.
        EXPECT_EQ(close.Sample(0.0002f, false).first.x, 8.0f);
    }
    {
        // Past the last key: towards key 0 over the end frame when looping,
        // the last key otherwise.
        MotionTrackFixture wrap({0.0f, 10.0f}, {kMotionIdentityQ, kMotionIdentityQ}, {{0, 0, 0}, {10, 0, 0}}, 20);
        // The last key is at 10 and the end frame at 20, so frame 15 is half way through the wrap:
        // x runs from 10 back to 0 and gives 5.
        EXPECT_NEAR(wrap.Sample(15.0f, true).first.x, 5.0f, kMotionTol);
        EXPECT_EQ(wrap.Sample(15.0f, false).first.x, 10.0f);
    }
}

TEST(SkeletalPoseSampling, CloseRotationsBlendLinearlyFarOnesByTheSineTable) {
    const float t = 0.25f;
    {
        const KQuaternion q1 = MotionQuatWithDot(0.95f);
        MotionTrackFixture near({0.0f, 4.0f}, {kMotionIdentityQ, q1}, {{0, 0, 0}});
        // Frame 1 of 4 is a quarter of the way. The second key has x of about 0.312, so the linear
        // blend is about (0.078, 0, 0, 0.988) before it is normalised.
        const KQuaternion q = near.Sample(4.0f * t, false).second;
        KQuaternion want{t * q1.x, 0.0f, 0.0f, 1.0f - t + t * q1.w};
        want.Normalize();
        EXPECT_NEAR(q.x, want.x, 1e-5f);
        EXPECT_NEAR(q.w, want.w, 1e-5f);
    }
    {
        const float c = 0.5f;
        MotionTrackFixture far({0.0f, 4.0f}, {kMotionIdentityQ, MotionQuatWithDot(c)}, {{0, 0, 0}});
        const KQuaternion q = far.Sample(4.0f * t, false).second;
        // The dot product 0.5 gives an arc of 1.047 rad, a quarter of which is 0.262. A linear
        // blend would arrive at about 0.243, so a tolerance of 0.001 tells the two apart and still
        // leaves room for the coarseness of a sine table.
        const float theta = std::acos(c);
        // The spherical result lies a quarter of the way along the arc;
        // the linear one would be 0.02 rad short of it.
        EXPECT_NEAR(std::atan2(q.x, q.w), t * theta, 1e-3f);
        EXPECT_NEAR(q.x * q.x + q.w * q.w, 1.0f, 1e-3f);
    }
    {
        // Non-wrapping keys with a negative dot product are not flipped.
        const KQuaternion back{0.0f, 0.0f, 0.0f, -1.0f};
        MotionTrackFixture opposite({0.0f, 4.0f}, {MotionQuatWithDot(0.6f), back}, {{0, 0, 0}});
        // At nine tenths of the way to a key with w = -1 the result must be close to that key. Had
        // the key been negated for the shorter route, both ends would have positive w and so would
        // the blend.
        const KQuaternion q = opposite.Sample(4.0f * 0.9f, false).second;
        EXPECT_LT(q.w, 0.0f);
    }
    {
        // On the wrap to key 0 a far-side key 0 is negated first: the short
        // way round, blended linearly (unflipped, the dot product -0.95
        // would take the long way by the sine table, x turning negative).
        const KQuaternion near = MotionQuatWithDot(0.95f);
        const KQuaternion farSide{-near.x, -near.y, -near.z, -near.w};
        MotionTrackFixture wrap({0.0f, 10.0f}, {farSide, kMotionIdentityQ}, {{0, 0, 0}}, 20);
        // The last key is at 10 and the end frame at 20, so frame 12.5 is a quarter of the way
        // from the identity back to key 0.
        const KQuaternion q = wrap.Sample(10.0f + 10.0f * t, true).second;
        // The expected blend runs towards near, which is key 0 negated. Both describe the same
        // rotation, but only near lies on the identity's side.
        KQuaternion want{t * near.x, 0.0f, 0.0f, 1.0f - t + t * near.w};
        want.Normalize();
        EXPECT_NEAR(q.x, want.x, 1e-5f);
        EXPECT_NEAR(q.w, want.w, 1e-5f);
    }
}

TEST(SkeletalPoseSampling, LongTracksAreSearchedByHalvingAndBadTracksAreSkipped) {
    // Keys stand on whole frames with x = 2i, so the right answer at frame k is 2k for each track
    // length, however the interval is found.
    for (int32_t n : {30, 31, 200}) {
        std::vector<float> times;
        std::vector<KQuaternion> rots;
        std::vector<KVector3> poss;
        for (int32_t i = 0; i < n; ++i) {
            times.push_back(float(i));
            rots.push_back(kMotionIdentityQ);
            poss.push_back({float(i) * 2.0f, 0.0f, 0.0f});
        }
        MotionTrackFixture track(times, rots, poss, uint16_t(n));
        // The probes cover the places where an interval search goes wrong: the first key, the
        // first interval, the middle, the last interval and the last key. For 30 keys the last two
        // are frames 28.5 and 29, giving 57 and 58.
        for (float k : {0.0f, 0.5f, 1.0f, 13.25f, float(n) - 1.5f, float(n) - 1.0f}) {
            const float want = 2.0f * k;
            EXPECT_NEAR(track.Sample(k, false).first.x, want, 1e-3f) << n << " keys at " << k;
        }
        // Five frames past the key count and not looping, the last key holds: with 30 keys, frame
        // 35 gives 58.
        EXPECT_EQ(track.Sample(float(n) + 5.0f, false).first.x, 2.0f * float(n - 1)) << n;
    }

    // The refused cases are a track without keys, a track index past the single track, no motion
    // at all, and two key times with a single rotation. Unlike the position, a rotation is not
    // shared by several key times.
    MotionTrackFixture empty({}, {}, {});
    KVector3 p{9, 9, 9};
    KQuaternion q{};
    EXPECT_EQ(KSkeletalMeshActor::GetBonePosQuatByKeyFrame(&empty.motion, 0, p, q, 1.0f, true), 0);
    EXPECT_EQ(KSkeletalMeshActor::GetBonePosQuatByKeyFrame(&empty.motion, 3, p, q, 1.0f, true), 0);
    EXPECT_EQ(KSkeletalMeshActor::GetBonePosQuatByKeyFrame(nullptr, 0, p, q, 1.0f, true), 0);
    MotionTrackFixture shortRotations({0.0f, 1.0f}, {kMotionIdentityQ}, {{0, 0, 0}});
    EXPECT_EQ(KSkeletalMeshActor::GetBonePosQuatByKeyFrame(&shortRotations.motion, 0, p, q, 0.5f, true), 0);
    // p was set to 9 before the first refused call. It still holds 9 after all of them, so a
    // refusal leaves the caller's position alone.
    EXPECT_EQ(p.x, 9.0f);
}

// ---- the motion clock ------------------------------------------------------------------------

TEST_F(SkeletalMotionTest, TheIdleMotionLoopsAtItsOwnRate) {
    KTestMotionActor* actor = MakeActor();
    actor->GetCurrentKeyFrame(0);  // the pass that started before now ends: a new one starts
    EXPECT_EQ(actor->m_nCurMotionIndex, 0);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
    Advance(0.5);
    actor->GetCurrentKeyFrame(0);
    // The idle has 30 frames and covers them in one second, so half a second is frame 15.
    EXPECT_NEAR(actor->m_fCurKeyFrame, 15.0f, 1e-3f);
    Advance(0.5);
    actor->GetCurrentKeyFrame(0);
    // After exactly one second the end frame itself is still shown; the wrap happens at the first
    // update beyond it.
    EXPECT_NEAR(actor->m_fCurKeyFrame, 30.0f, 1e-3f);
    Advance(0.25);  // past the end: the overshoot is dropped
    actor->GetCurrentKeyFrame(0);
    // The quarter second beyond the end would be frame 7.5 if the surplus carried over. The new
    // pass starts at 0 instead, and a looping idle sends no end notice.
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
    EXPECT_EQ(actor->m_nMotionState, 0);
    EXPECT_TRUE(actor->m_vecEnded.empty());

    // Held: the clock stands still.
    actor->m_bMotionHold = 1;
    // These 0.3 seconds would be nine frames if the hold were not in force.
    Advance(0.3);
    actor->GetCurrentKeyFrame(0);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
}

TEST_F(SkeletalMotionTest, APlayMotionRunsItsTrackTimeThenHandsBackOnce) {
    KTestMotionActor* actor = MakeActor();
    actor->GetCurrentKeyFrame(0);
    actor->SetPlayMotion(9, u"W0AT01", 2.0, 0, 0.0f);
    // State 1 is a motion that has been asked for. The next GetCurrentKeyFrame starts it at frame
    // 0 and moves to state 2, playing; state 0 is the default motion.
    EXPECT_EQ(actor->m_nMotionState, 1);
    EXPECT_TRUE(actor->m_vecEnded.empty());  // nothing was playing
    actor->GetCurrentKeyFrame(0);
    EXPECT_EQ(actor->m_nMotionState, 2);
    EXPECT_EQ(actor->m_nCurMotionIndex, 1);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
    Advance(1.0);
    actor->GetCurrentKeyFrame(0);
    // The third argument of SetPlayMotion is the time the motion takes, here 2 seconds for 60
    // frames, so one second is frame 30.
    EXPECT_NEAR(actor->m_fCurKeyFrame, 30.0f, 1e-3f);
    Advance(1.0);
    actor->GetCurrentKeyFrame(0);
    // At exactly 2.0 seconds the motion counts as still playing. The notice comes with the first
    // update past that time.
    EXPECT_TRUE(actor->m_vecEnded.empty());
    Advance(0.05);
    actor->GetCurrentKeyFrame(0);
    ASSERT_EQ(actor->m_vecEnded.size(), 1u);
    // The notice carries the event number given to SetPlayMotion and the name of the motion that
    // ended. The same update is already back on the idle at frame 0.
    EXPECT_EQ(actor->m_vecEnded[0], std::make_pair(9, std::u16string(u"W0AT01")));
    EXPECT_EQ(actor->m_nMotionState, 0);
    EXPECT_EQ(actor->m_nCurMotionIndex, 0);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
    // Another 2.4 seconds take the idle past its own one-second end more than once. The count
    // stays at 1, so neither the idle's loops nor a repeat of the old end raise a notice.
    for (int i = 0; i < 4; ++i) {
        Advance(0.6);
        actor->GetCurrentKeyFrame(0);
    }
    EXPECT_EQ(actor->m_vecEnded.size(), 1u);

    // An end notice that asks for another play motion starts it in the same update.
    actor->SetPlayMotion(7, u"W0AT01", 0.5, 0, 0.0f);
    actor->GetCurrentKeyFrame(0);
    // The flag is set after the motion has started and before its 0.5 seconds have run out, so it
    // is the notice for event 7 that starts the chained motion.
    actor->m_bChainOnEnd = 1;
    Advance(0.6);
    actor->GetCurrentKeyFrame(0);
    EXPECT_EQ(actor->m_vecEnded.size(), 2u);
    // State 2 rather than 1 shows that the chained request was taken up within the update that
    // sent the notice, without a frame of the idle in between.
    EXPECT_EQ(actor->m_nMotionState, 2);
    EXPECT_EQ(actor->m_nCurMotionIndex, 1);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
}

TEST_F(SkeletalMotionTest, ABlendHoldsTheKeyFrameAndMixesThePoses) {
    KTestMotionActor* actor = MakeActor();
    actor->GetCurrentKeyFrame(0);
    Advance(0.5);
    actor->GetCurrentKeyFrame(0);
    // This poses the bones at the current key frame, so it has to follow GetCurrentKeyFrame; the
    // blend further down is likewise read in that order.
    actor->GetCurrentBonesCoords(0);
    // The root of "W0ID01" moves from (0, 0, 0) to (0, 5, 0) over 30 frames.
    ExpectNear3(actor->m_vecBonesCoords[0].origin, {0.0f, 2.5f, 0.0f}, "idle at frame 15", 1e-3f);

    // The last two arguments turn blending on and give its length, half a second. The event number
    // has no part in this test.
    actor->SetPlayMotion(7, u"W0AT01", 2.0, 1, 0.5f);
    actor->GetCurrentKeyFrame(0);  // the blend starts
    EXPECT_TRUE(actor->m_bBlending);
    Advance(0.25);
    actor->GetCurrentKeyFrame(0);
    // The old key frame is held while the blend runs; playing on, the idle would have left frame
    // 15 by now.
    EXPECT_NEAR(actor->m_fCurKeyFrame, 15.0f, 1e-3f);
    // A quarter second of a half-second blend is a weight of 0.5, which takes the root from y =
    // 2.5 towards 0 and gives 1.25.
    actor->GetCurrentBonesCoords(0);
    // Half way to frame 0 of "W0AT01", whose root stands at (0, 0, 0).
    ExpectNear3(actor->m_vecBonesCoords[0].origin, {0.0f, 1.25f, 0.0f}, "blend midpoint", 1e-3f);
    // Together 0.55 seconds have passed, more than the blend's 0.5. The play motion then starts at
    // its frame 0 without counting the blend as time played.
    Advance(0.3);
    actor->GetCurrentKeyFrame(0);
    EXPECT_FALSE(actor->m_bBlending);
    EXPECT_EQ(actor->m_nMotionState, 2);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
}

TEST_F(SkeletalMotionTest, OnlyTheVirtualFormEndsTheRunningPlayMotion) {
    KTestMotionActor* actor = MakeActor();
    actor->SetPlayMotion(3, u"W0AT01", 2.0, 0, 0.0f);
    actor->GetCurrentKeyFrame(0);
    ASSERT_EQ(actor->m_nMotionState, 2);
    // The form without an event number replaces the motion silently. It resets the last effect
    // frame to -2 but leaves the stored event number at 3.
    actor->SetPlayMotion(u"W0AT01", 2.0, 0, 0.0f);
    EXPECT_TRUE(actor->m_vecEnded.empty());
    EXPECT_EQ(actor->m_nLastEffectFrame, -2);
    actor->SetPlayMotion(4, u"W0ID01", 1.0, 0, 0.0f);
    ASSERT_EQ(actor->m_vecEnded.size(), 1u);
    // Event 3 is still the stored one because the silent call before did not touch it. The notice
    // for the old motion goes out, and afterwards the new number 4 is in place.
    EXPECT_EQ(actor->m_vecEnded[0], std::make_pair(3, std::u16string(u"W0AT01")));
    EXPECT_EQ(actor->m_nPlayMotionEndEvent, 4);
}

TEST_F(SkeletalMotionTest, UnknownNamesPlayTheIdleOnceResourcesArePossessed) {
    KTestMotionActor* actor = MakeActor();
    // Without resources a name cannot be checked against the animation, so SetPlayMotion and
    // SetDefaultMotion keep it as given. The failure shows later, when GetCurrentKeyFrame cannot
    // resolve it and leaves the motion index at -1.
    actor->m_bPossessResource = 0;
    actor->SetPlayMotion(u"NOPE", 1.0, 0, 0.0f);
    EXPECT_EQ(actor->m_strPlayMotion, u"NOPE");
    actor->SetDefaultMotion(u"NOPE2", 0.0);
    EXPECT_EQ(actor->m_strDefaultMotion, u"NOPE2");
    actor->GetCurrentKeyFrame(0);  // names that do not resolve drop to state 0
    EXPECT_EQ(actor->m_nMotionState, 0);
    EXPECT_EQ(actor->m_nCurMotionIndex, -1);

    actor->m_bPossessResource = 1;
    // With the resources there, the same unknown name is replaced by the idle at the moment it is
    // set. The form with an event number also returns the actor itself.
    actor->SetPlayMotion(u"NOPE", 1.0, 0, 0.0f);
    EXPECT_EQ(actor->m_strPlayMotion, u"W0ID01");
    EXPECT_EQ(actor->SetDefaultMotion(5, u"NOPE2", 2.0), actor);
    EXPECT_EQ(actor->m_strDefaultMotion, u"W0ID01");
    EXPECT_EQ(actor->m_nDefaultMotionEndEvent, 5);
    EXPECT_EQ(actor->CheckMotionExistence(u"W0AT01"), 1);
    // Motion names are compared with regard to case.
    EXPECT_EQ(actor->CheckMotionExistence(u"w0at01"), 0);
}

TEST_F(SkeletalMotionTest, KeyFramesAndMotionLengthsComeFromTheMotion) {
    KTestMotionActor* actor = MakeActor();
    EXPECT_EQ(actor->SetKeyFrame(3.0f), 1);  // the bake left the idle current
    actor->m_nCurMotionIndex = -1;
    // Without a current motion there is no frame range to check against, so the call reports 0.
    EXPECT_EQ(actor->SetKeyFrame(3.0f), 0);
    actor->m_nCurMotionIndex = 0;
    // Frame 30.5 lies beyond the idle's end at 30. The call still succeeds, but the key frame goes
    // to 0 rather than stopping at the end.
    EXPECT_EQ(actor->SetKeyFrame(30.5f), 1);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 0.0f);
    EXPECT_EQ(actor->SetKeyFrame(29.9f), 1);
    EXPECT_FLOAT_EQ(actor->m_fCurKeyFrame, 29.9f);
    // The whole-frame counters take the integer part: 29.9 gives 29, not 30.
    EXPECT_EQ(actor->m_nLastKeyFrame, 29);
    EXPECT_EQ(actor->m_nLastEffectFrame, 29);

    double seconds = -1.0;
    uint16_t frames = 0;
    EXPECT_EQ(actor->GetMotionDefaultTrackTime(u"W0AT01", seconds), 1);
    EXPECT_DOUBLE_EQ(seconds, 2.0);
    EXPECT_EQ(actor->GetMotionDefaultFrameNum(u"W0AT01", frames), 1);
    EXPECT_EQ(frames, 60);
    // A motion that is not found leaves the caller's value alone, so seconds still holds the 2.0
    // of the earlier call.
    EXPECT_EQ(actor->GetMotionDefaultTrackTime(u"NOPE", seconds), 0);
    EXPECT_DOUBLE_EQ(seconds, 2.0);
}

// ---- pose and bone queries ------------------------------------------------------------------

TEST_F(SkeletalMotionTest, TheRecoilTurnsSpine1AndItsChildrenOnly) {
    KTestMotionActor* actor = MakeActor();
    actor->GetCurrentKeyFrame(0);
    actor->SetKeyFrame(6.0f);
    actor->GetCurrentBonesCoords(0);
    // A copy, because the next GetCurrentBonesCoords writes over the actor's own list.
    const KVector<KCoords> straight = actor->m_vecBonesCoords;
    ASSERT_EQ(straight.Count(), 4);
    actor->m_bInjureRecoil = 1;
    // Angles here run to 65536 for a full turn, so 8192 is an eighth, or 45 degrees.
    actor->m_nInjureRecoilAngle = 8192;
    actor->GetCurrentBonesCoords(0);
    const KVector<KCoords>& bent = actor->m_vecBonesCoords;

    // The root is untouched.
    ExpectNear3(bent[0].origin, straight[0].origin, "root origin");
    ExpectNear3(bent[0].xAxis, straight[0].xAxis, "root x");
    // Spine1 keeps its origin; its axes and its children's turn an eighth
    // of a turn about the model's z axis.
    ExpectNear3(bent[1].origin, straight[1].origin, "spine origin");
    // The signed angle from one axis to the other, seen along z: the cross product's z component
    // against the dot product in the xy plane. The sign matters because the children have to turn
    // the same way as the spine.
    const auto turn = [](const KVector3& from, const KVector3& to) {
        return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    };
    const float eighth = float(KPI) / 4.0f;
    const float spineTurn = turn(straight[1].xAxis, bent[1].xAxis);
    // The direction of the recoil is left open here, so the size alone is checked; the children
    // are then compared with the signed value.
    EXPECT_NEAR(std::fabs(spineTurn), eighth, 1e-3f);
    EXPECT_NEAR(bent[1].xAxis.z, straight[1].xAxis.z, kMotionTol);
    for (int32_t child : {2, 3}) {
        // The hand sits on the spine in this motion: it stays there and turns with it.
        ExpectNear3(bent[child].origin - bent[1].origin, straight[child].origin - straight[1].origin, "child origin");
        EXPECT_NEAR(turn(straight[child].xAxis, bent[child].xAxis), spineTurn, 1e-3f) << child;
        EXPECT_NEAR(turn(straight[child].yAxis, bent[child].yAxis), spineTurn, 1e-3f) << child;
    }
}

TEST_F(SkeletalMotionTest, BoneQueriesFollowTheAnimationBoneWhateverTheMeshOrder) {
    KTestMotionActor* man = MakeActor();
    KTestMotionActor* twin = MakeActor(u"SKELETAL5000.MANB");
    for (KTestMotionActor* actor : {man, twin}) {
        // The actors are moved and given a quarter turn so that the queries have to apply the
        // world placement as well as the pose. At the origin without a turn a missing transform
        // would go unseen.
        actor->SetPosition({100.0f, 0.0f, 0.0f});
        actor->SetRotation({0, 0, 16384});
        actor->GetCurrentKeyFrame(0);
        actor->SetKeyFrame(12.0f);
        actor->GetCurrentBonesCoords(0);
    }
    // MANB has five bones against the four of the animation. The queries below take the
    // animation's bone index, so both actors must answer alike although their bone lists differ in
    // length and order.
    ASSERT_EQ(twin->m_vecBonesCoords.Count(), 5);
    for (uint16_t bone = 0; bone < 4; ++bone) {
        const std::string what = "bone " + std::to_string(bone);
        ExpectNear3(twin->GetBonePosition(bone), man->GetBonePosition(bone), what.c_str());
        // The extra arguments are an offset from the bone; comparing this form too checks the
        // bone's axes and not just its origin.
        ExpectNear3(twin->GetBonePosition(bone, 1.0f, 2.0f, 3.0f), man->GetBonePosition(bone, 1.0f, 2.0f, 3.0f),
                    what.c_str());
        EXPECT_EQ(twin->GetBoneRotation(bone), man->GetBoneRotation(bone)) << what;
    }
    uint16_t spine = 0;
    ASSERT_EQ(twin->GetBoneIndexByName(u"Bip01 Spine1", spine), 1);
    EXPECT_EQ(spine, 1);
    EXPECT_EQ(twin->GetBoneIndexByName(u"Bip01 Tail", spine), 0);  // a mesh bone only
    // The root stands at the actor's position (model y turned onto world -x).
    const KVector3 root = man->GetBonePosition(0);
    EXPECT_NEAR(root.z, 0.0f, kMotionTol);
    EXPECT_GT(std::fabs(root.x - 100.0f) + std::fabs(root.y), 1.0f);
    // At frame 12 the idle has moved the root 5 x 12 / 30 = 2 units along model y. The turn
    // changes the direction of that step but not its length.
    EXPECT_NEAR(std::sqrt((root.x - 100.0f) * (root.x - 100.0f) + root.y * root.y), 2.0f, 1e-3f);

    // Out of range, and without resources.
    man->m_vWorldCenter = {1.0f, 2.0f, 3.0f};
    ExpectNear3(man->GetBonePosition(40), {1.0f, 2.0f, 3.0f}, "past the bones");
    ExpectNear3(man->GetBonePosition(40, 1.0f, 1.0f, 1.0f), {2.0f, 3.0f, 4.0f}, "past the bones, offset");
    EXPECT_EQ(man->GetBoneRotation(40), KRotation{});
    man->m_bPossessResource = 0;
    ExpectNear3(man->GetBonePosition(0), {1.0f, 2.0f, 3.0f}, "no resources");
}

// ---- after-images ---------------------------------------------------------------------------

TEST_F(SkeletalMotionTest, TheBakeStoresTenSamplesPerFrameNewestFirst) {
    KSkeletalAnimation* walk = Walk();
    ASSERT_NE(walk, nullptr);
    // The motion and its after-image are cut to one frame, 0 up to but not including 1, so the
    // bake gives just ten samples. The motion is given a second frame because a range reaching its
    // end frame is refused.
    walk->m_vecpMotionFrames[0]->m_wEndFrame = 2;
    walk->m_vecpMotionFrames[0]->m_vecpRemainImageRes[0]->m_nEndTrackFrame = 1;
    walk->m_vecpMotionFrames[0]->m_vecpRemainImageRes[0]->m_nStartTrackFrame = 0;
    KTestMotionActor* actor = MakeActor(u"SKELETAL5000.MAN", false);
    actor->m_vecpMeshSection[0]->m_pSkelMeshProp->DirectGetResource();
    auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
    // BuildInfo poses the owner to take its samples and looks the motion up by this name, so both
    // are filled in first.
    image->m_pOwner = actor;
    image->m_strMotionName = u"W0ID01";
    KRemainImageData* data = walk->m_vecpMotionFrames[0]->m_vecpRemainImageRes[0];
    ASSERT_EQ(image->BuildInfo(data), 1);
    EXPECT_EQ(image->m_nTrailBoneIndex, 1);
    EXPECT_EQ(image->m_oRemainData.m_strMaterial, u"SYS.021");
    EXPECT_EQ(image->m_pMaterialProp->GetFullName(), u"SYS.021");
    const KVector<SRemainImageSample>& samples = image->m_oRemainData.m_vecRemainSample;
    ASSERT_EQ(samples.Count(), 10);
    // The samples go to the shared data as well as to this image. Later actors copy them from
    // there instead of baking again.
    EXPECT_EQ(data->m_vecRemainSample.Count(), 10);
    // The bake holds the owner's clock and changes its default motion while it samples; both must
    // be back afterwards.
    EXPECT_EQ(actor->m_bMotionHold, 0);
    EXPECT_EQ(actor->m_strDefaultMotion, u"W0ID01");

    // Sample j is the spine at key frame 0.9 - 0.1 j.
    KTestMotionActor* probe = MakeActor(u"SKELETAL5000.MAN", false);
    // SetKeyFrame does nothing without a current motion, so an update selects the idle before the
    // probe is stepped.
    probe->GetCurrentKeyFrame(0);
    for (int32_t j = 0; j < 10; ++j) {
        // Sample 0 is the newest, at frame 0.9, and sample 9 the oldest, at frame 0.
        probe->SetKeyFrame(float(9 - j) / 10.0f);
        probe->GetCurrentBonesCoords(0);
        const std::string what = "sample " + std::to_string(j);
        ExpectNear3(samples[j].m_vOrigin, probe->m_vecBonesCoords[1].origin, what.c_str());
        KVector3 dir = probe->GetBoneRotation(1).GetXAxis();
        dir.Normalize();
        ExpectNear3(samples[j].m_vDirection, dir, what.c_str(), 1e-3f);
    }
    // The bone really moves within the frame; if it stood still, the loop above would pass for
    // samples in the wrong order too.
    EXPECT_NE(samples[0].m_vOrigin.y, samples[9].m_vOrigin.y);
}

// The bake defined as one full pose per sample (SetKeyFrame,
// GetCurrentBonesCoords, GetBoneFrame, GetBoneRotation), with the set-up and
// the restore around it that BuildInfo does: newest sample first.
std::vector<SRemainImageSample> FullPoseBake(KSkeletalMeshActor* actor, uint16_t bone, int32_t start, int32_t end,
                                             const KBasicString& motion) {
    // A copy, since SetDefaultMotion below replaces the member; the name is put back at the end.
    const KBasicString kept = actor->m_strDefaultMotion;
    KCoords identity;
    identity.xAxis = {1.0f, 0.0f, 0.0f};
    identity.yAxis = {0.0f, 1.0f, 0.0f};
    identity.zAxis = {0.0f, 0.0f, 1.0f};
    // With the actor's frame and world matrix both at identity, the samples come out in model
    // space and do not depend on where the actor stands.
    actor->m_oActorCoords = identity;
    actor->m_matWorld.SetIdentity();
    actor->m_nMotionState = 0;
    actor->SetDefaultMotion(motion, 0.0);
    // The hold is set before the update that selects the motion, so the clock cannot move the key
    // frame while the samples are taken.
    actor->m_bMotionHold = 1;
    actor->GetCurrentKeyFrame(0);
    actor->GetCurrentBonesCoords(0);
    actor->m_bInjureRecoil = 0;
    std::vector<SRemainImageSample> samples;
    for (int32_t f = start; f < end; ++f) {
        for (int32_t i = 0; i < 10; ++i) {
            actor->SetKeyFrame(float(f) + float(i) / 10.0f);
            actor->GetCurrentBonesCoords(0);
            const KCoords* frame = actor->GetBoneFrame(bone);
            SRemainImageSample sample;
            sample.m_vOrigin = frame ? frame->origin : KVector3{};
            KVector3 direction = actor->GetBoneRotation(bone).GetXAxis();
            direction.Normalize();
            sample.m_vDirection = direction;
            // Inserting at the front turns the order round: frames run upwards, so for the range 5
            // to 25 the first entry ends up being frame 24.9 and the last frame 5.0.
            samples.insert(samples.begin(), sample);
        }
    }
    actor->m_bMotionHold = 0;
    // Replaces the identity set above with the actor's real placement again, the world matrix
    // first and the actor's frame after it.
    actor->ComputeCurrentWorldMatrix();
    actor->RebuildActorCoords();
    actor->SetDefaultMotion(kept, 0.0);
    return samples;
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    // Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different, and so
    // does a difference in the last bit.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
void ExpectSameVector(const KVector<T>& a, const KVector<T>& b, const char* what) {
    // The assertion leaves this helper before an index can run past the shorter list. It does not
    // stop the calling test, which goes on with its other checks.
    ASSERT_EQ(a.Count(), b.Count()) << what;
    for (int32_t i = 0; i < a.Count(); ++i) EXPECT_TRUE(SameBytes(a[i], b[i])) << what << " " << i;
}

// The bake poses only the bones its samples read (and those that change with
// every pose) between its first and last sample: its samples and the pose it
// leaves are bit for bit those of a full pose per sample. MANB's tail bone
// has no track, so it composes with its parent again at every pose; its hand
// bones are not read.
TEST_F(SkeletalMotionTest, TheBakeMatchesAFullPosePerSampleBitForBit) {
    for (const char16_t* mesh : {u"SKELETAL5000.MAN", u"SKELETAL5000.MANB"}) {
        const std::string which(mesh, mesh + std::char_traits<char16_t>::length(mesh));
        KTestMotionActor* baking = MakeActor(mesh, false);
        KTestMotionActor* reference = MakeActor(mesh, false);
        for (KTestMotionActor* actor : {baking, reference}) {
            actor->m_vecpMeshSection[0]->m_pSkelMeshProp->DirectGetResource();
            actor->SetPosition({3.0f, -2.0f, 1.0f});
            actor->SetRotation({0, 0, 4096});
        }
        // The first actor's build baked (and posed it), the second's copied:
        // both start the bake below from the same pose.
        reference->m_vecBonesCoords = baking->m_vecBonesCoords;
        // The blend arrays are compared at the end as well, so they too must start out equal.
        reference->m_vecBlendFromPos = baking->m_vecBlendFromPos;
        reference->m_vecBlendFromRot = baking->m_vecBlendFromRot;
        KRemainImageData* data = Walk()->m_vecpMotionFrames[0]->m_vecpRemainImageRes[0];
        // With samples already in the shared data BuildInfo would copy them. Emptying the list
        // forces a real bake.
        data->m_vecRemainSample.Resize(0);
        auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
        image->m_pOwner = baking;
        image->m_strMotionName = u"W0ID01";
        ASSERT_EQ(image->BuildInfo(data), 1) << which;
        const std::vector<SRemainImageSample> expected =
            FullPoseBake(reference, uint16_t(image->m_nTrailBoneIndex), data->m_nStartTrackFrame,
                         data->m_nEndTrackFrame, u"W0ID01");

        const KVector<SRemainImageSample>& samples = image->m_oRemainData.m_vecRemainSample;
        ASSERT_EQ(samples.Count(), int32_t(expected.size())) << which;
        // Frames 5 up to 25 at ten samples a frame make 200. Checking the number as well keeps two
        // equally empty lists from passing.
        ASSERT_EQ(samples.Count(), 200) << which;
        for (int32_t j = 0; j < samples.Count(); ++j) {
            EXPECT_TRUE(SameBytes(samples[j].m_vOrigin, expected[size_t(j)].m_vOrigin)) << which << " sample " << j;
            EXPECT_TRUE(SameBytes(samples[j].m_vDirection, expected[size_t(j)].m_vDirection))
                << which << " sample " << j;
        }
        ExpectSameVector(data->m_vecRemainSample, samples, "cache");
        // The pose left behind must match too, including the bones the bake did not need for its
        // samples.
        ExpectSameVector(baking->m_vecBonesCoords, reference->m_vecBonesCoords, "bone frames");
        ExpectSameVector(baking->m_vecBlendFromPos, reference->m_vecBlendFromPos, "blend positions");
        ExpectSameVector(baking->m_vecBlendFromRot, reference->m_vecBlendFromRot, "blend rotations");
        EXPECT_TRUE(SameBytes(baking->m_fCurKeyFrame, reference->m_fCurKeyFrame)) << which;
        EXPECT_EQ(baking->m_bMotionHold, 0) << which;
        // And the actors pose alike from here on.
        for (KTestMotionActor* actor : {baking, reference}) {
            // A frame that no sample used poses both actors afresh, so anything stale from the
            // shortened bake would show up here.
            actor->SetKeyFrame(7.25f);
            actor->GetCurrentBonesCoords(0);
        }
        ExpectSameVector(baking->m_vecBonesCoords, reference->m_vecBonesCoords, "next pose");
        image->Destroy();
    }
}

TEST_F(SkeletalMotionTest, LaterActorsCopyTheCacheAndTrailsFadeOut) {
    KTestMotionActor* first = MakeActor();
    ASSERT_NE(first->m_pAnimationEffect, nullptr);
    KMotionRemainImage* baked = first->m_pAnimationEffect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage[0];
    // The first actor bakes the samples; the second one below finds them in the shared data and
    // must end up with the same 200.
    ASSERT_EQ(baked->m_oRemainData.m_vecRemainSample.Count(), 200);  // frames 5 to 24
    EXPECT_EQ(first->m_pAnimationEffect->m_bHasRemainImage, 1);

    KTestMotionActor* second = MakeActor();
    KMotionRemainImage* copied = second->m_pAnimationEffect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage[0];
    ASSERT_EQ(copied->m_oRemainData.m_vecRemainSample.Count(), 200);
    ExpectNear3(copied->m_oRemainData.m_vecRemainSample[37].m_vOrigin,
                baked->m_oRemainData.m_vecRemainSample[37].m_vOrigin, "copied sample");

    // Frame 10 shows (10 - 5) x 10 x 0.75 samples from (25 - 10) x 10 on.
    first->m_nCurMotionIndex = 0;
    first->SetKeyFrame(10.0f);
    first->UpdataRemainImage(0.0);
    const KVector<SRemainImageSample>* trail = first->GetRemainTrail(0);
    ASSERT_NE(trail, nullptr);
    // The product is 37.5 and the part of a sample is dropped.
    ASSERT_EQ(trail->Count(), 37);
    ExpectNear3((*trail)[0].m_vOrigin, baked->m_oRemainData.m_vecRemainSample[150].m_vOrigin, "first shown");
    EXPECT_EQ(baked->m_byAlpha, 255);

    // Fade by alpha from frame 20 to the end at 25.
    int previous = 256;
    // The alpha must fall strictly from one key frame to the next. The starting value of 256 lets
    // the full 255 at frame 20 pass as the first step.
    for (float kf : {20.0f, 21.0f, 22.5f, 24.0f}) {
        first->SetKeyFrame(kf);
        first->UpdataRemainImage(0.0);
        EXPECT_LT(int(baked->m_byAlpha), previous) << kf;
        previous = baked->m_byAlpha;
    }
    // Going back to the fade frame brings back full alpha, so it is worked out from the key frame
    // and not lowered step by step.
    first->SetKeyFrame(20.0f);
    first->UpdataRemainImage(0.0);
    EXPECT_EQ(baked->m_byAlpha, 255);
    first->SetKeyFrame(25.0f);
    first->UpdataRemainImage(0.0);
    // At the end frame the trail still exists but is empty; further down, after a new play motion,
    // there is no trail to return at all.
    EXPECT_EQ(first->GetRemainTrail(0)->Count(), 0);

    // A blend changes no trail; a new play motion empties them.
    first->SetKeyFrame(10.0f);
    first->UpdataRemainImage(0.0);
    first->m_bBlending = 1;
    // Without the blend flag frame 12 would show 7 x 10 x 0.75, that is 52 samples. The count
    // staying at 37 proves that the update left the trail alone.
    first->SetKeyFrame(12.0f);
    first->UpdataRemainImage(0.0);
    EXPECT_EQ(first->GetRemainTrail(0)->Count(), 37);
    first->SetPlayMotion(u"W0AT01", 1.0, 0, 0.0f);
    EXPECT_EQ(first->GetRemainTrail(0), nullptr);
}

TEST_F(SkeletalMotionTest, AShrinkingTrailDropsItsOldestSamplesFromTheFadeFrameToTheEnd) {
    KTestMotionActor* actor = MakeActor();
    ASSERT_NE(actor->m_pAnimationEffect, nullptr);
    KMotionRemainImage* image = actor->m_pAnimationEffect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage[0];
    // This refers to the image's own copy of the settings, so the changes below do not reach the
    // shared animation data.
    KRemainImageData& data = image->m_oRemainData;
    ASSERT_EQ(data.m_vecRemainSample.Count(), 200);  // newest first, ten a frame
    data.m_nStartTrackFrame = 5;
    data.m_nFadeTrackFrame = 20;
    data.m_nEndTrackFrame = 25;
    data.m_fDecayWeight = 0.75f;
    // This fade type shortens the trail over the fade frames and leaves the alpha as it is.
    data.m_byFadeType = KRemainImageData::REMAINFADETYPE_DECRE;
    actor->m_nCurMotionIndex = 0;
    struct Case {
        float keyFrame;
        int32_t count;  // samples shown
        int32_t first;  // the newest shown
    };
    // n = (kf - 5) x 10 x 0.75 from (25 - kf) x 10 on; from frame 20 on the
    // count is lowered by (1 - (25 - kf) / 5) x n: the oldest go first.
    const Case cases[] = {
        {10.0f, 37, 150},  // before the fade
        {20.0f, 112, 50},  // at the fade frame: nothing dropped yet
        {22.0f, 77, 30},   // 127 less 50
        {24.0f, 29, 10},   // 142 less 113
        {25.0f, 0, 0},     // the end frame empties the trail
    };
    for (const Case& c : cases) {
        actor->SetKeyFrame(c.keyFrame);
        actor->UpdataRemainImage(0.0);
        const KVector<SRemainImageSample>* trail = actor->GetRemainTrail(0);
        ASSERT_NE(trail, nullptr) << c.keyFrame;
        ASSERT_EQ(trail->Count(), c.count) << c.keyFrame;
        // The end frame leaves no samples, so there are no ends to compare.
        if (c.count == 0) continue;
        ExpectNear3((*trail)[0].m_vOrigin, data.m_vecRemainSample[c.first].m_vOrigin, "newest");
        // The run is unbroken and its newest end is fixed by the key frame, so the cut falls on
        // the old end. At frame 22 samples 30 to 106 are kept.
        ExpectNear3((*trail)[c.count - 1].m_vOrigin, data.m_vecRemainSample[c.first + c.count - 1].m_vOrigin,
                    "oldest kept");
        EXPECT_EQ(image->m_byAlpha, 255) << c.keyFrame;  // shrinking leaves the alpha alone
    }
}

// ---- bad data ---------------------------------------------------------------------------------

TEST_F(SkeletalMotionTest, MissingOrBrokenResourcesLeaveTheActorWithoutAPose) {
    {
        // The capture starts before MakeActor because the missing mesh is reported while the
        // resources are fetched.
        KLogCapture log;
        KTestMotionActor* actor = MakeActor(u"SKELETAL5000.NOPE");
        actor->GetCurrentKeyFrame(0);
        actor->GetCurrentBonesCoords(0);
        EXPECT_TRUE(log.Contains(u"KSkeletalMeshActor::GetResource pSkelMeshTmp SKELETAL5000.NOPE"));
        EXPECT_EQ(actor->m_nCurMotionIndex, -1);
        EXPECT_EQ(actor->m_vecBonesCoords.Count(), 0);
        EXPECT_EQ(actor->m_vecBlendFromPos.Count(), 0);
    }
    {
        KLogCapture log;
        KTestMotionActor* actor = MakeActor();
        actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.NOPE");
        // Clearing the match makes the next update look the resources up again, this time under
        // the changed name. Without it the actor would go on with the matches it already has.
        actor->ClearMatchIndex();
        actor->GetCurrentKeyFrame(0);
        EXPECT_TRUE(log.Contains(u"KSkeletalMeshActor::GetResource m_pAnimResName SKELANIM5000.NOPE"));
        EXPECT_EQ(actor->m_vecpMeshSection[0]->m_vecBoneMap.Count(), 0);
    }
    {
        // A mesh without bones.
        KTestMotionActor* actor = MakeActor();
        actor->GetCurrentKeyFrame(0);
        actor->GetCurrentBonesCoords(0);
        const KVector<KCoords> before = actor->m_vecBonesCoords;
        ASSERT_EQ(before.Count(), 4);
        auto* empty = static_cast<KSkeletalMesh*>(KObject::CreateObject(u"KSkeletalMesh"));
        // The property is handed the pointer directly below, so the reference it will hold is
        // taken by hand here.
        empty->AddRef();
        KSkelMeshProperity* prop = actor->m_vecpMeshSection[0]->m_pSkelMeshProp;
        // The real mesh is released before its pointer is overwritten, or its reference would be
        // lost.
        prop->ReleaseResource();
        prop->m_pResource = empty;
        KLogCapture log;
        // The failed restore empties the blend arrays but leaves the bone frames, so later updates
        // keep showing the last good pose.
        EXPECT_EQ(actor->RestoreAnimation(), -1);
        EXPECT_EQ(actor->m_vecBlendFromPos.Count(), 0);
        EXPECT_TRUE(log.Contains(u"has no bones"));
        Advance(0.2);
        actor->GetCurrentKeyFrame(0);
        actor->GetCurrentBonesCoords(0);
        ASSERT_EQ(actor->m_vecBonesCoords.Count(), 4);
        for (int32_t i = 0; i < 4; ++i) ExpectNear3(actor->m_vecBonesCoords[i].origin, before[i].origin, "kept pose");
    }
}

TEST_F(SkeletalMotionTest, BadAfterImageFramesAndZeroLengthMotionsAreRefused) {
    KSkeletalAnimation* walk = Walk();
    ASSERT_NE(walk, nullptr);
    KRemainImageData* data = walk->m_vecpMotionFrames[0]->m_vecpRemainImageRes[0];
    KTestMotionActor* actor = MakeActor(u"SKELETAL5000.MAN", false);
    const struct {
        int32_t start, end;
    } bad[] = {{5, 5}, {-1, 10}, {5, 30}, {12, 11}};
    for (const auto& c : bad) {
        data->m_nStartTrackFrame = c.start;
        data->m_nEndTrackFrame = c.end;
        auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
        image->m_pOwner = actor;
        image->m_strMotionName = u"W0ID01";
        // A fresh capture for each case, so that one case's message cannot satisfy the check of
        // another.
        KLogCapture log;
        EXPECT_EQ(image->BuildInfo(data), 0) << c.start << ".." << c.end;
        EXPECT_TRUE(log.Contains(u"Data of Remain Image Setting ERROR!! Action Name = W0ID01"));
        EXPECT_EQ(image->m_oRemainData.m_vecRemainSample.Count(), 0);
    }
    // A bone the animation lacks: nothing, quietly.
    data->m_nStartTrackFrame = 1;
    data->m_nEndTrackFrame = 3;
    data->m_strBoneName = u"Bip01 Tail";
    auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
    image->m_pOwner = actor;
    EXPECT_EQ(image->BuildInfo(data), 0);
    EXPECT_EQ(image->BuildInfo(nullptr), 0);

    // A negative decay weight shows nothing.
    data->m_strBoneName = u"Bip01 Spine1";
    // The weight scales the number of samples shown, so a negative one would ask for fewer than
    // none. The trail is still there, but empty.
    data->m_fDecayWeight = -1.0f;
    KTestMotionActor* decaying = MakeActor();
    decaying->m_nCurMotionIndex = 0;
    decaying->SetKeyFrame(2.0f);
    decaying->UpdataRemainImage(0.0);
    ASSERT_NE(decaying->GetRemainTrail(0), nullptr);
    EXPECT_EQ(decaying->GetRemainTrail(0)->Count(), 0);

    // A motion of no length shows frame 0 at every update.
    walk->m_vecpMotionFrames[0]->m_wEndFrame = 0;
    KTestMotionActor* still = MakeActor();
    for (int i = 0; i < 3; ++i) {
        still->GetCurrentKeyFrame(0);
        EXPECT_EQ(still->m_fCurKeyFrame, 0.0f);
        Advance(0.1);
    }
}

// ---- the record, set-up and small operations ---------------------------------------------------

TEST_F(SkeletalMotionTest, TheRecordBlockIsWrittenAndReadBackWithoutEffect) {
    auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
    const std::vector<uint8_t> bytes = CKArchive::SaveToBytes([&](CKArchive* a) { actor->SaveActorProperties(a); });
    ASSERT_EQ(bytes.size(), 68u + 24u);
    // The skeletal block is the last 24 bytes of the record, after 68 bytes written before it. For
    // a fresh actor it is all zero except byte 4.
    const std::vector<uint8_t> block(bytes.end() - 24, bytes.end());
    std::vector<uint8_t> want(24, 0);
    want[4] = 0xFF;
    EXPECT_EQ(block, want);

    // The loader is given the record from byte 25 on, which leaves 67 bytes. Indices 43 to 66 are
    // the skeletal block and are filled with differing non-zero values.
    std::vector<uint8_t> other(bytes.begin() + 25, bytes.end());
    for (size_t i = other.size() - 24; i < other.size(); ++i) other[i] = uint8_t(0x5A + i);
    CKArchive archive;
    archive.AttachLoadedCopy(u"TEST.SKEL", other.data(), other.size());
    EXPECT_EQ(actor->LoadActorProperties(&archive), 0);
    // The block held quite different bytes, yet the defaults stand: the loader reads past the
    // block without using it.
    EXPECT_EQ(actor->m_strDefaultMotion, u"W0ID01");
    EXPECT_FLOAT_EQ(actor->m_fMotionBlendingTime, 1.0f);

    KLogCapture log;
    CKArchive cut;
    // One byte short is enough for the whole load to report failure, and the reason is logged.
    cut.AttachLoadedCopy(u"TEST.SKEL", other.data(), other.size() - 1);
    EXPECT_EQ(actor->LoadActorProperties(&cut), -1);
    EXPECT_TRUE(log.Contains(u"the record is cut short"));
}

TEST_F(SkeletalMotionTest, ConstructionSetUpAndTheSmallOperations) {
    auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
    EXPECT_EQ(actor->GetClassKind(), 2);
    EXPECT_EQ(actor->IsIntersectable(), 1);
    EXPECT_EQ(actor->ReleaseReadiness(), 200);
    EXPECT_EQ(actor->m_nCurMotionIndex, -1);
    EXPECT_DOUBLE_EQ(actor->m_dPlayTrackTime, 1.0);
    EXPECT_EQ(actor->m_nDefaultMotionEndEvent, 7);
    EXPECT_EQ(actor->m_astrAttachBoneName[10], u"NONE");
    EXPECT_EQ(actor->m_dwSectionColor, 255u);
    actor->SetPosition({10.0f, 0.0f, 0.0f});
    actor->InitProperties();
    actor->SetupProperties();
    ASSERT_NE(actor->m_pTurnSkel, nullptr);
    ASSERT_NE(actor->m_pAnimResName, nullptr);
    EXPECT_EQ(actor->IsReallyHide(), 1);  // not in routine work yet
    // Model space carried to the actor's place.
    ExpectNear3(KVector3{1.0f, 0.0f, 0.0f}.ToLocal(actor->m_oActorCoords), {11.0f, 0.0f, 0.0f}, "actor frame");

    actor->SetRhythmColor(1, 0x11223344u, 2.0f);
    // Switching off clears the flag alone. The colour and speed passed along with it are ignored,
    // and the earlier ones stay.
    actor->SetRhythmColor(0, 0x55667788u, 3.0f);
    EXPECT_EQ(actor->m_bRhythmColor, 0);
    EXPECT_EQ(actor->m_dwRhythmColor, 0x11223344u);
    EXPECT_FLOAT_EQ(actor->m_fRhythmSpeed, 2.0f);
    actor->SetPVPColor(0, 0x1u);
    EXPECT_EQ(actor->m_dwPVPColor, 255u);
    actor->StartHitFlash();
    actor->m_dHitFlashTime = 0.3;
    // A flash that is already running is not started over, so the time reached stays at 0.3.
    actor->StartHitFlash();
    EXPECT_DOUBLE_EQ(actor->m_dHitFlashTime, 0.3);
    actor->StartInjureRecoil();
    EXPECT_EQ(actor->m_bInjureRecoil, 1);
    EXPECT_EQ(actor->SetAttachmentShow(4), 4);
    EXPECT_EQ(actor->m_abAttachmentShow[4], 1);
    actor->ClearAllAttachmentShow();
    EXPECT_EQ(actor->m_abAttachmentShow[4], 0);
    actor->ResetPlayMotionPhase();
    EXPECT_EQ(actor->m_nMotionState, 0);
}

TEST_F(SkeletalMotionTest, MaterialsAndTheReuseFlagPerSection) {
    KTestMotionActor* actor = MakeActor();
    KSkeletalMeshSection* section = actor->m_vecpMeshSection[0];
    auto* state = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(u"KSkelMaterialProperity"));
    state->SetFullPkgName(u"TEXTURE5000.ALPHA");
    section->m_vecpStateMaterialProp.PushBack(state);
    section->m_vecpSectionMaterialProp[0]->SetFullPkgName(u"TEXTURE5000.CHECKER");
    auto* second = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(u"KSkelMaterialProperity"));
    second->SetFullPkgName(u"TEXTURE5000.MIPPED");
    section->m_vecpSectionMaterialProp.PushBack(second);

    // The section now has two materials of its own and one state material. With the state flag on,
    // slot 0 gives the state material, while slot 1 has none and falls back to the section's own.
    KMaterial* own = actor->GetMaterial(0, 0, 0);
    actor->m_bUseStateMaterial = 1;
    KMaterial* stateMaterial = actor->GetMaterial(0, 0, 0);
    KMaterial* fallsBack = actor->GetMaterial(0, 1, 0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(stateMaterial, nullptr);
    EXPECT_NE(stateMaterial, own);
    EXPECT_EQ(stateMaterial, state->GetResource());
    EXPECT_EQ(own, section->m_vecpSectionMaterialProp[0]->GetResource());
    EXPECT_EQ(fallsBack, second->GetResource());

    KLogCapture log;
    EXPECT_EQ(actor->GetMaterial(0, 5, 0), nullptr);
    EXPECT_EQ(actor->GetMaterial(3, 0, 0), nullptr);
    EXPECT_EQ(actor->GetMaterial(0, 0, 1), nullptr);  // nothing worn from another set
    // Each gap once per actor: the renderer asks again every frame.
    EXPECT_EQ(log.Count(u"KSkeletalMeshActor::GetMaterial"), 2u);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(actor->GetMaterial(0, 5, 0), nullptr);
    EXPECT_EQ(log.Count(u"KSkeletalMeshActor::GetMaterial: material 5 of 2 in section 0"), 1u);
    EXPECT_EQ(log.Count(u"KSkeletalMeshActor::GetMaterial"), 2u);

    KSkeletalMesh* mesh = actor->MeshSectionReuseResource(0, 1, 0);
    ASSERT_NE(mesh, nullptr);
    // The second argument is written to the mesh's flag on each call, so the following call with 0
    // clears it again.
    EXPECT_EQ(mesh->m_bSkipSkinning, 1);
    EXPECT_EQ(actor->MeshSectionReuseResource(0, 0, 0)->m_bSkipSkinning, 0);
    EXPECT_EQ(actor->MeshSectionReuseResource(2, 1, 0), nullptr);
    EXPECT_TRUE(log.Contains(u"KSkeletalMeshActor::MeshSectionReuseResource"));
}

TEST_F(SkeletalMotionTest, DestroyKeepsSharedResources) {
    KTestMotionActor* keeper = MakeActor();
    KSkeletalMeshSection* section = keeper->m_vecpMeshSection[0];
    KSkelAnimProperity* anim = keeper->m_pAnimResName;
    // With this flag the section and the animation property outlive the actor. Without it, as for
    // the second actor, Destroy takes them and the animation effect along.
    keeper->m_bKeepResource = 1;
    keeper->Destroy();
    EXPECT_FALSE(section->IsDestroyed());
    EXPECT_FALSE(anim->IsDestroyed());

    KTestMotionActor* owner = MakeActor();
    section = owner->m_vecpMeshSection[0];
    anim = owner->m_pAnimResName;
    KAnimationEffect* effect = owner->m_pAnimationEffect;
    owner->Destroy();
    EXPECT_TRUE(section->IsDestroyed());
    EXPECT_TRUE(anim->IsDestroyed());
    EXPECT_TRUE(effect->IsDestroyed());
    EXPECT_EQ(owner->m_pTurnSkel, nullptr);
}

// What the actor passes on to what it holds: hiding reaches its attached
// emitters, a scale ratio scales them too, and Destroy of a turned actor
// that keeps no shared set destroys the turned set and the section colours.
TEST_F(SkeletalMotionTest, HideScaleAndDestroyReachWhatTheActorHolds) {
    KTestMotionActor* owner = MakeActor();
    auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
    record->m_pEmitter = emitter;
    record->m_strAttachBoneName = u"Bip01";  // on a bone: follows the owner's hiding
    // The link is set in both directions: the owner reaches the emitter through the record, and
    // the emitter finds its record.
    emitter->m_pEffectAttachment = record;
    owner->m_vecpAttachEmitter.PushBack(record);
    owner->SetHide(1);
    EXPECT_EQ(owner->m_bHide, 1);
    EXPECT_EQ(emitter->m_bHide, 1);

    owner->SetScaleRatio(KVector3{2.0f, 2.0f, 2.0f});
    EXPECT_EQ(owner->m_vScaleSize, (KVector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(emitter->m_vScaleSize, (KVector3{2.0f, 2.0f, 2.0f}));

    KSkeletalMeshSection* own = owner->m_vecpMeshSection[0];
    auto* worn = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
    auto* wornAnim = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    owner->m_pTurnSkel->m_vecpMeshSection.PushBack(worn);
    owner->m_pTurnSkel->m_pAnimResName = wornAnim;
    // Marks the turned set as the one worn, so Destroy works on worn and wornAnim and passes over
    // the actor's own section.
    owner->m_bOwnSkeleton = 0;
    auto* colour = static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor)));
    owner->m_vecpMeshSectionColor.PushBack(colour);
    owner->Destroy();
    EXPECT_TRUE(worn->IsDestroyed());
    EXPECT_TRUE(wornAnim->IsDestroyed());
    EXPECT_FALSE(own->IsDestroyed());  // the own set is not the one worn
    EXPECT_TRUE(colour->IsDestroyed());
    EXPECT_EQ(owner->m_vecpMeshSectionColor.Count(), 0);
    EXPECT_TRUE(record->IsDestroyed());
    EXPECT_EQ(owner->m_vecpAttachEmitter.Count(), 0);
    // The owner left its own section standing, so the test destroys it itself.
    own->Destroy();
}

// A bone name asked of an actor whose animation is not loaded: no index,
// and a debug line saying why.
TEST_F(SkeletalMotionTest, ABoneNameWithoutTheAnimationLoadedIsNotFound) {
    auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
    actor->InitProperties();
    actor->SetupProperties();
    KLogCapture log;
    // A value no bone here has, so that a write to the output on failure would be noticed.
    uint16_t index = 77;
    EXPECT_EQ(actor->GetBoneIndexByName(u"Bip01 Spine1", index), 0);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(log.Count(u"KSkeletalMeshActor::GetBoneIndexByName Resource Not Found"), 1u);
    actor->Destroy();
}

TEST_F(SkeletalMotionTest, ReflectedTablesOfTheActorAndItsCompanions) {
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    struct Row {
        const char16_t* cls;
        const char16_t* member;
        int32_t type;
        const char16_t* group;
        const char16_t* label;
    } rows[] = {
        {u"KSkeletalMeshActor", u"m_vecpMeshSection", CLASSVAR_OBJECTVECTOR, u"MeshSection", u"SkeletalMeshLinkup"},
        {u"KSkeletalMeshActor", u"m_vecpMeshSectionColor", CLASSVAR_OBJECTVECTOR, u"MeshSection", u"MeshSectionColor"},
        {u"KSkeletalMeshActor", u"m_vecpBoneScale", CLASSVAR_OBJECTVECTOR, u"BoneAxisScale", u"BonesSetup"},
        {u"KSkeletalMeshActor", u"m_bMotionBlendingProperties", CLASSVAR_BYTEBOOL, u"PlayMotion", u"MotionBlending"},
        {u"KSkeletalMeshActor", u"m_fMotionBlendingTime", CLASSVAR_FLOAT, u"PlayMotion", u"BlendingTime"},
        {u"KSkelMeshSectionColor", u"m_bEnableMeshSectionColor", CLASSVAR_BOOL, u"混色", u"混色開關"},
        {u"KSkelMeshSectionColor", u"m_oMeshSectionColor", CLASSVAR_COLOR, u"混色", u"Color"},
        {u"KBonesAxisScale", u"m_strBoneName", CLASSVAR_STRING, u"BoneAxisScale", u"骨架名稱"},
        {u"KBonesAxisScale", u"m_nScaleType", CLASSVAR_SELECTION, u"Scale Mode", u"縮放類型"},
        {u"KBonesAxisScale", u"m_fZAxisScale", CLASSVAR_FLOAT, u"BoneAxisScale", u"Z 軸縮放"},
    };
    // The row is looked up by class and member name, and its type, group and label must match the
    // registered text exactly.
    for (const Row& r : rows) {
        const SClassVarInfo* info = props->GetVarStructByName(r.cls, r.member);
        ASSERT_NE(info, nullptr) << std::u16string(r.member).size();
        EXPECT_EQ(info->m_nType, r.type);
        EXPECT_EQ(info->m_strGroup, r.group);
        EXPECT_EQ(info->m_strLabel, r.label);
    }
    EXPECT_EQ(props->GetVarStructByName(u"KSkeletalMeshActor", u"m_vecpBoneScale")->m_strElementClass,
              u"KBonesAxisScale");
    EXPECT_EQ(props->GetVarStructByName(u"KBonesAxisScale", u"m_strBoneName")->m_pfnCallBack,
              &KBonesAxisScale::CallBackFunction);
    EXPECT_EQ(props->GetVarStructByName(u"KMotionFrames", u"m_vecpRemainImageRes")->m_pfnCallBack,
              &KMotionFrames::InitRemainImage_CallBack);

    auto* scale = static_cast<KBonesAxisScale*>(KObject::CreateObject(u"KBonesAxisScale"));
    scale->m_nCachedBoneIndex = 3;
    // The callback drops the cached bone index, so an index found for an earlier bone name is not
    // used for a new one.
    KBonesAxisScale::CallBackFunction(scale);
    EXPECT_EQ(scale->m_nCachedBoneIndex, -1);
    auto* colour = static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(u"KSkelMeshSectionColor"));
    EXPECT_EQ(colour->m_oMeshSectionColor, 0xFFFFFFFFu);
    EXPECT_EQ(colour->m_bEnableMeshSectionColor, 0);
}

TEST_F(SkeletalMotionTest, AnAttachmentStopsItsEmitterUnlessItIsEnding) {
    KTestMotionActor* owner = MakeActor(u"SKELETAL5000.MAN", false);
    // The record is destroyed once with the emitter running and once with it already ending. Both
    // must finish with the links cleared on both sides and the emitter without an owner.
    for (uint8_t ending : {uint8_t(0), uint8_t(1)}) {
        auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
        record->m_pEmitter = emitter;
        emitter->m_pEffectAttachment = record;
        emitter->m_bAutoDestroy = ending;
        emitter->SetOwnerActor(owner);
        record->Destroy();
        EXPECT_TRUE(record->IsDestroyed());
        EXPECT_EQ(record->m_pEmitter, nullptr);
        EXPECT_EQ(emitter->m_pEffectAttachment, nullptr);
        // Stopped gracefully (marked ending); detached from its owner either
        // way, since an ending emitter may outlive the owner.
        EXPECT_EQ(emitter->m_bAutoDestroy, 1) << int(ending);
        EXPECT_EQ(emitter->m_pOwnerActor, nullptr) << int(ending);
    }
}

TEST(SkeletalRotation, TheXAxisIsTheFacing) {
    ExpectNear3(KRotation{}.GetXAxis(), {1.0f, 0.0f, 0.0f}, "no turn");
    // A quarter turn in units of 65536 for a full one. The facing moves onto the y axis; which way
    // along it is left open by the fabs below.
    const KVector3 quarter = KRotation{0, 0, 16384}.GetXAxis();
    EXPECT_NEAR(std::fabs(quarter.y), 1.0f, 1e-4f);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-4f);
}

}  // namespace
