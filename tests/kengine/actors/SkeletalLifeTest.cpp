// The skeletal actor's resource life cycle (states, alpha per tick, the
// build budget, after-image chunks, equipment readiness, bad skeletons, hit
// flash and recoil) and its effects (hit frames, bone emitters, erasing,
// lagging follow, footsteps, sounds, turning), over the sample skeleton with
// the frame timer on a test clock, the null device and recording emitters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "audio/KAudio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "engine/KEngine.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "LevelTestSupport.h"
#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "particles/KEmitterActor.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"

// A skeletal actor that records its gameplay hit events and animation hook.
class KTestLifeActor : public KSkeletalMeshActor {
    // Goes with IMPLEMENT_KRUNTIME_CLASS below the class: together they give the type the runtime
    // class that MakeActor hands to KObject::CreateObject. The tests create their actors by that
    // class rather than with new.
    DECLARE_KRUNTIME_CLASS(KTestLifeActor)
public:
    // Empty on purpose: the recording members below are plain test data and are not registered as
    // properties.
    void class_PropertiesSetup() override {}
    // Writes a hit as "motion:type:index", so a test can compare a whole pass with a list of
    // strings. For example motion W0AT01, type 2, index 2 becomes "W0AT01:2:2". Type and index are
    // each added to the character '0', so they read as digits only from 0 to 9.
    void PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override {
        m_vecHits.push_back(std::u16string(motion.c_str()) + u":" + char16_t(u'0' + type) + u":" +
                            char16_t(u'0' + index));
    }
    // Both hit callbacks feed the same list, so m_vecHits keeps the order in which they arrive but
    // not which of the two was called.
    void DHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override { PHitEventFun(motion, type, index); }
    // Only counts. The tests use the count to show that the hook runs once per build, in the call
    // that finishes the after-image step, and not in an earlier chunk of it.
    void OnInitAnimation() override { ++m_nInitAnimation; }
    std::vector<std::u16string> m_vecHits;
    int m_nInitAnimation = 0;
};
IMPLEMENT_KRUNTIME_CLASS(KTestLifeActor, KSkeletalMeshActor, 0)

namespace {

// Every PlaySound call's arguments.
struct SSkelLifeSound {
    std::u16string package, object;
    float position[3] = {};
    SAudioInfo info;
    int32_t headRelative = -1, group = -1, loop = -1;
    double duration = -1.0;
};
// Filled by SkelLifeRecordSound. It is a global because the hook is a plain function pointer and
// carries no fixture with it; the fixture empties it before and after each test.
std::vector<SSkelLifeSound> g_vecSkelLifeSounds;

// Stands in for the actor's 3D sound function. It copies strings, position and info into a record
// by value, so a test can look at them after the call has returned. The actor and the two pointer
// arguments are left unnamed and are neither read nor written.
int SkelLifeRecordSound(KActor*, int32_t headRelative, const float position[3], const KBasicString& package,
                        const KBasicString& object, const SAudioInfo& info, int32_t group, double duration, int32_t*,
                        int32_t*, int32_t loop) {
    SSkelLifeSound s;
    s.package = package.c_str();
    s.object = object.c_str();
    for (int i = 0; i < 3; ++i) s.position[i] = position[i];
    s.info = info;
    s.headRelative = headRelative;
    s.group = group;
    s.duration = duration;
    s.loop = loop;
    g_vecSkelLifeSounds.push_back(s);
    // PlaySound hands this 0 back to its caller, which is how a played sound is told from the -1
    // for "NONE".
    return 0;
}

enum class LifeState { Lose, Query, Build, FadeIn, Routine, FadeOut, Release };

// States are shared instances, so comparing pointers is enough to name one. Lose is the fallback
// and not a comparison of its own: a state that is not listed here, or a null pointer, would also
// read as Lose. A newly added state therefore needs its own line.
LifeState StateOf(KSkeletalMeshActor* actor) {
    CMeshActorState* s = actor->m_pResourceState;
    if (s == CSkelMeshActorStateQueryResource::Instance()) return LifeState::Query;
    if (s == CSkelMeshActorStateBuildInfo::Instance()) return LifeState::Build;
    if (s == CSkelMeshActorStateFadeInWork::Instance()) return LifeState::FadeIn;
    if (s == CSkelMeshActorStateRoutineWork::Instance()) return LifeState::Routine;
    if (s == CSkelMeshActorStateFadeOutWork::Instance()) return LifeState::FadeOut;
    if (s == CSkelMeshActorStateReleaseResource::Instance()) return LifeState::Release;
    return LifeState::Lose;
}

class SkeletalLife : public ::testing::Test {
protected:
    SkeletalLife() {
        // Set before anything else is created, since the build counts its steps in the engine this
        // pointer leads to.
        g_pKEngine = &engine;
        env.WriteSamplePackages();
        timer = singletons.Fresh<CFrameTimer>();
        timer->Init();
        // Moves the test clock off its starting point, so no test begins at the timer's time zero.
        Advance(5.0);
        g_vecSkelLifeSounds.clear();
        // The hook is static and shared by all skeletal actors, so the old one is kept here and
        // put back in the destructor. Without that, later tests would go on recording into this
        // file's list.
        previousSound = KSkeletalMeshActor::s_pfnPlay3DSound;
        KSkeletalMeshActor::s_pfnPlay3DSound = &SkelLifeRecordSound;
    }
    ~SkeletalLife() override {
        // The actors let their resources go before the environment drops
        // every resource (an actor still querying would otherwise be
        // released twice at the object system's end).
        for (KTestLifeActor* actor : made)
            if (!actor->IsDestroyed()) actor->Destroy();
        KSkeletalMeshActor::s_pfnPlay3DSound = previousSound;
        g_vecSkelLifeSounds.clear();
    }

    // The clock counts whole milliseconds, so the time is rounded: 0.016 s becomes 16 ms. The
    // timer sees the new time only after its Update, so both calls belong together.
    void Advance(double seconds) {
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
    }
    // Moves the clock and ticks the actor by the same time.
    void Step(KSkeletalMeshActor* actor, double seconds) {
        Advance(seconds);
        actor->Tick(seconds);
    }

    // An actor naming "WALK" and a section of `mesh`; with preload its
    // resources are loaded already, so the query state finds them at once.
    KTestLifeActor* MakeActor(bool preload = true, const char16_t* mesh = u"SKELETAL5000.MAN") {
        auto* actor = static_cast<KTestLifeActor*>(KObject::CreateObject(KRUNTIME_CLASS(KTestLifeActor)));
        actor->InitProperties();
        actor->SetupProperties();
        actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
        made.push_back(actor);
        KSkeletalMeshSection* section = actor->AddSection(mesh, u"TEXTURE5000.CHECKER");
        if (preload) {
            // A section is drawn only with its animation, mesh and material, so all three are
            // loaded here. With preload the query state needs a single tick to pass on to the
            // build, which the row by row tick counts of the tests depend on.
            actor->m_pAnimResName->DirectGetResource();
            section->m_pSkelMeshProp->DirectGetResource();
            section->m_vecpSectionMaterialProp[0]->DirectGetResource();
        }
        return actor;
    }
    // An actor brought through the whole build into routine work.
    KTestLifeActor* MakeRoutineActor() {
        KTestLifeActor* actor = MakeActor();
        actor->DirectQueryResource();
        // The direct query ends in the fade-in, and that takes four ticks of 0.1 s: alpha 63, 127,
        // 191, then 255 with routine work. The limit of five leaves one tick to spare and stops
        // the loop if the state is never reached.
        for (int i = 0; i < 5 && StateOf(actor) != LifeState::Routine; ++i) Step(actor, 0.1);
        EXPECT_EQ(StateOf(actor), LifeState::Routine);
        return actor;
    }
    // Loads only the mesh. The materials are left for the wearer to ask for while it queries its
    // own resources. An actor is returned even when the mesh name does not exist, which is how the
    // tests get equipment that is never ready.
    KStaticMeshActor* MakeAttachment(const char16_t* mesh) {
        auto* a = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        a->SetupProperties();
        a->m_pMeshProp->SetFullPkgName(mesh);
        a->DirectGetMesh();
        return a;
    }
    // Answers the same animation the test actors name, so a change made to it reaches an actor
    // that builds afterwards.
    KSkeletalAnimation* Walk() { return env.Load<KSkeletalAnimation>(eResKind_SkeletalAnim, u"SKELANIM5000", u"WALK"); }
    // Pads the animation with ten-frame motions up to 'count'; answers how
    // many it had, for the test to cut it back.
    static int32_t PadMotions(KSkeletalAnimation* walk, int32_t count) {
        const int32_t own = walk->m_vecpMotionFrames.Count();
        while (walk->m_vecpMotionFrames.Count() < count) {
            auto* motion = static_cast<KMotionFrames*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFrames)));
            motion->m_strName = u"EXTRA";
            motion->m_wEndFrame = 10;
            walk->m_vecpMotionFrames.PushBack(motion);
        }
        return own;
    }

    KEngine engine;  // its build-step counter; outlives everything below
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    RecordingEmitterSpawn spawns;
    CFrameTimer* timer = nullptr;
    KSkeletalMeshActor::Play3DSoundFn previousSound = nullptr;
    std::vector<KTestLifeActor*> made;
};

using SkeletalLifeTest = SkeletalLife;

// ---- the life cycle ---------------------------------------------------------------------------------

TEST_F(SkeletalLifeTest, StatesAndAlphaFollowEachTickFromQueryToRelease) {
    // Preloaded, so the single tick after the query is enough to enter the build and the table can
    // count exactly one row per build step.
    KTestLifeActor* actor = MakeActor();
    enum Action { Tick, Query, Release };
    struct Row {
        Action action;
        double dt;
        LifeState state;
        int alpha;  // -1: not checked
        int step;   // build step after the row, -1: not checked
    };
    // Rows run in order on one actor, each starting from the state the last one left. Alpha is cut
    // to a whole number: the fade-in takes 0.4 s, so one tick gives 255 x 0.25 = 63.75, stored as
    // 63. The fade-out takes 0.3 s; two thirds and one third of 255 would be 170 and 85, but
    // rounding in the time sum puts them just below, hence 169 and 84.
    const Row rows[] = {
        {Tick, 0.1, LifeState::Lose, -1, -1},
        {Query, 0.0, LifeState::Query, -1, -1},
        {Tick, 0.1, LifeState::Build, -1, 0},
        {Tick, 0.1, LifeState::Build, -1, 1},  // pose arrays
        {Tick, 0.1, LifeState::Build, -1, 2},  // effect data
        {Tick, 0.1, LifeState::Build, -1, 3},  // after-images (two motions: one call)
        {Tick, 0.1, LifeState::Build, -1, 4},  // bone map
        {Tick, 0.1, LifeState::Build, -1, 5},  // key frame
        {Tick, 0.1, LifeState::Build, -1, 6},  // bone frames
        {Tick, 0.1, LifeState::FadeIn, 0, 0},  // the finish
        {Query, 0.0, LifeState::FadeIn, 0, -1},  // ignored outside lose resource
        {Tick, 0.1, LifeState::FadeIn, 63, -1},
        {Tick, 0.1, LifeState::FadeIn, 127, -1},
        {Tick, 0.1, LifeState::FadeIn, 191, -1},
        {Tick, 0.1, LifeState::Routine, 255, -1},
        {Tick, 0.1, LifeState::Routine, 255, -1},
        {Release, 0.0, LifeState::FadeOut, 255, -1},
        {Tick, 0.1, LifeState::FadeOut, 169, -1},
        {Tick, 0.1, LifeState::FadeOut, 84, -1},
        {Tick, 0.1, LifeState::Release, 0, -1},
        {Tick, 0.1, LifeState::Lose, 0, -1},
        {Query, 0.0, LifeState::Query, 0, -1},
    };
    int line = 0;
    for (const Row& row : rows) {
        // Counted before the row runs, so rows are numbered from 1. The checks for rows 10 and 15
        // below use these numbers and must move along when a row is put in before them.
        ++line;
        if (row.action == Tick) Step(actor, row.dt);
        if (row.action == Query) actor->QueryResource();
        if (row.action == Release) actor->ReleaseResource();
        EXPECT_EQ(StateOf(actor), row.state) << "row " << line;
        if (row.alpha >= 0) {
            EXPECT_EQ(int(actor->m_byAlphaLevel), row.alpha) << "row " << line;
        }
        if (row.step >= 0) {
            EXPECT_EQ(int(actor->m_byBuildStep), row.step) << "row " << line;
        }
        // Row 10 is the tick that finishes the build. What the earlier steps prepared must all be
        // there by now: an effect entry for each of the two motions and a blend position for each
        // of the skeleton's four bones.
        if (line == 10) {
            EXPECT_EQ(actor->m_bPossessResource, 1);
            EXPECT_EQ(actor->m_nInitAnimation, 1);
            EXPECT_EQ(actor->m_bAnimationRestored, 1);
            ASSERT_NE(actor->m_pAnimationEffect, nullptr);
            EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect.Count(), 2);
            EXPECT_EQ(actor->m_vecBlendFromPos.Count(), 4);
        }
        if (line == 15) {
            EXPECT_EQ(actor->IsReallyHide(), 0) << "shown only in routine work";
        }
    }
    // The last row has only asked for the resources again, and possession comes back with the
    // finish of a build.
    EXPECT_EQ(actor->m_bPossessResource, 0);
}

TEST_F(SkeletalLifeTest, ReleasingKeepsOrRestartsTheFadeOutAsItsStateSays) {
    // A second release during the fade-out does not restart its 0.3 s.
    KTestLifeActor* actor = MakeRoutineActor();
    // Two ticks, a second release, then one more tick add up to exactly 0.3 s. Had the second
    // release started the time again, the third tick would leave the actor in the fade-out at
    // alpha 169 instead of in the release state at 0.
    actor->ReleaseResource();
    Step(actor, 0.1);
    Step(actor, 0.1);
    actor->ReleaseResource();
    EXPECT_EQ(StateOf(actor), LifeState::FadeOut);
    Step(actor, 0.1);
    EXPECT_EQ(StateOf(actor), LifeState::Release);
    EXPECT_EQ(actor->m_byAlphaLevel, 0);

    // During the fade-in: the fade-out starts from time 0 on its own curve.
    KTestLifeActor* fading = MakeActor();
    fading->DirectQueryResource();
    Step(fading, 0.1);
    EXPECT_EQ(fading->m_byAlphaLevel, 63);
    fading->ReleaseResource();
    // The fade-out curve starts at full alpha, not at the 63 the fade-in had reached: 255 x (1 -
    // 0.05 / 0.3) = 212.5, stored as 212. The actor therefore gets brighter for a moment when it
    // is released early.
    Step(fading, 0.05);
    EXPECT_EQ(StateOf(fading), LifeState::FadeOut);
    EXPECT_EQ(fading->m_byAlphaLevel, 212);

    // Not possessing (still querying): straight to release, then lose.
    KTestLifeActor* waiting = MakeActor();
    waiting->QueryResource();
    waiting->ReleaseResource();
    EXPECT_EQ(StateOf(waiting), LifeState::Release);
    Step(waiting, 0.1);
    EXPECT_EQ(StateOf(waiting), LifeState::Lose);

    // Resources that never arrive keep the actor querying.
    KTestLifeActor* missing = MakeActor(false, u"SKELETAL5000.NOSUCH");
    missing->QueryResource();
    for (int i = 0; i < 5; ++i) Step(missing, 0.1);
    // Waits until the outstanding loads have been dealt with, so the later ticks show that the
    // actor goes on waiting after the load has failed, and not merely because the load is slow.
    env.Manager()->FlushPendingLoads(kResourceTestWaitMs);
    for (int i = 0; i < 3; ++i) Step(missing, 0.1);
    EXPECT_EQ(StateOf(missing), LifeState::Query);
}

TEST_F(SkeletalLifeTest, TimedFadesRunWithoutChangingState) {
    KTestLifeActor* actor = MakeRoutineActor();
    // The timed updates add each tick's time to this field, so it must start at 0 for the
    // fractions below to hold.
    actor->m_fFadeInTime = 0.0f;
    actor->m_byFullAlphaLevel = 200;
    // The arguments are the tick's time, the length of the fade and the alpha it starts from; the
    // goal is m_byFullAlphaLevel. The next call brings the sum to 0.5 + 1.5 = 2.0 s, the full
    // length, so alpha lands on 200.
    actor->OnUpdateFadeInWork(0.5, 2.0, 100);
    EXPECT_EQ(actor->m_byAlphaLevel, 125);  // 100 + 0.25 x 100
    actor->OnUpdateFadeInWork(1.5, 2.0, 100);
    EXPECT_EQ(actor->m_byAlphaLevel, 200);
    actor->m_fFadeOutTime = 0.0f;
    // Here the last argument is the alpha to end on, and the fade runs down from the full level of
    // 200. Half of the 1.0 s has passed, so half of the 150 between them is left above 50.
    actor->OnUpdateFadeOutWork(0.5, 1.0, 50);
    EXPECT_EQ(actor->m_byAlphaLevel, 125);  // 50 + 0.5 x 150
    actor->OnUpdateFadeOutWork(0.5, 1.0, 50);
    EXPECT_EQ(actor->m_byAlphaLevel, 50);
    EXPECT_EQ(StateOf(actor), LifeState::Routine);
}

// Each of the 62 actors asks for one build step in the same frame, one more than the counter
// allows. An actor that is refused keeps its build step and its state and carries on in a later
// frame. The direct query is made while the counter is still used up, to show that it does not
// wait for it.
TEST_F(SkeletalLifeTest, SixtyOneBuildStepsRunPerFrameButASynchronousBuildIsNeverHeldBack) {
    std::vector<KTestLifeActor*> actors;
    for (int i = 0; i < 62; ++i) {
        KTestLifeActor* actor = MakeActor();
        actor->QueryResource();
        actor->Tick(0.016);  // into the build
        actors.push_back(actor);
    }
    engine.m_nWorkCounter = 0;  // a new frame (KEngine::TickAll)
    for (KTestLifeActor* actor : actors) actor->Tick(0.016);
    for (int i = 0; i < 61; ++i) EXPECT_EQ(actors[size_t(i)]->m_byBuildStep, 1) << i;
    EXPECT_EQ(actors[61]->m_byBuildStep, 0) << "the 62nd waits";
    // Runs the whole build inside one call and arrives in the fade-in, although the frame's steps
    // are all spent.
    KTestLifeActor* direct = MakeActor();
    direct->DirectQueryResource();
    EXPECT_EQ(StateOf(direct), LifeState::FadeIn);
    EXPECT_EQ(direct->m_bPossessResource, 1);

    // Clearing the counter stands for the start of the next frame; the actor that had to wait now
    // gets its first step.
    engine.m_nWorkCounter = 0;
    actors[61]->Tick(0.016);
    EXPECT_EQ(actors[61]->m_byBuildStep, 1);
}

// The after-image step handles at most 41 motions in a call and remembers in m_nBuildMotionIndex
// where to go on. With 60 motions the first call covers 0 to 40 and the second 41 to 59. The build
// step stays at 2 between them, and the animation hook waits for the last chunk.
TEST_F(SkeletalLifeTest, SixtyMotionsBuildTheirAfterImageDataInTwoCalls) {
    KSkeletalAnimation* walk = Walk();
    ASSERT_NE(walk, nullptr);
    const int32_t ownMotions = PadMotions(walk, 60);
    KTestLifeActor* actor = MakeActor();
    actor->QueryResource();
    // This tick only leaves the query state, so the two ticks after it are the first ones that
    // build.
    Step(actor, 0.1);
    for (int i = 0; i < 2; ++i) Step(actor, 0.1);  // steps 0 and 1
    ASSERT_EQ(actor->m_byBuildStep, 2);
    Step(actor, 0.1);
    EXPECT_EQ(actor->m_byBuildStep, 2);
    EXPECT_EQ(actor->m_nBuildMotionIndex, 41);
    EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect.Count(), 41);
    EXPECT_EQ(actor->m_nInitAnimation, 0);
    Step(actor, 0.1);
    EXPECT_EQ(actor->m_byBuildStep, 3);
    EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect.Count(), 60);
    EXPECT_EQ(actor->m_nInitAnimation, 1);
    EXPECT_EQ(actor->m_bAnimationRestored, 1);
    // The idle's after-image was built for motion 0.
    ASSERT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage.Count(), 1);
    EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage[0]->m_pOwner, actor);
    // The added motions belong to the object system, not to the animation.
    walk->m_vecpMotionFrames.Resize(ownMotions);
}

TEST_F(SkeletalLifeTest, AChunkEndingOnTheLastMotionFinishesInTheNextCall) {
    KSkeletalAnimation* walk = Walk();
    ASSERT_NE(walk, nullptr);
    // Exactly one chunk of 41 motions, the border case. The step is not finished in the call that
    // builds the last motion, so the build takes one tick more than the number of chunks suggests.
    const int32_t ownMotions = PadMotions(walk, 41);
    KTestLifeActor* actor = MakeActor();
    actor->QueryResource();
    Step(actor, 0.1);
    for (int i = 0; i < 2; ++i) Step(actor, 0.1);  // steps 0 and 1
    ASSERT_EQ(actor->m_byBuildStep, 2);
    Step(actor, 0.1);  // motions 0 to 40: the chunk ends on motion 40, the last
    EXPECT_EQ(actor->m_byBuildStep, 2);
    EXPECT_EQ(actor->m_nBuildMotionIndex, 41);
    EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect.Count(), 41);
    EXPECT_EQ(actor->m_nInitAnimation, 0);
    EXPECT_EQ(actor->m_bAnimationRestored, 0);
    Step(actor, 0.1);  // nothing left to build: only the finish of the step
    EXPECT_EQ(actor->m_byBuildStep, 3);
    EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect.Count(), 41);
    EXPECT_EQ(actor->m_nInitAnimation, 1);
    EXPECT_EQ(actor->m_bAnimationRestored, 1);
    walk->m_vecpMotionFrames.Resize(ownMotions);
}

TEST_F(SkeletalLifeTest, AMissingCapeNeverDelaysButOtherMissingEquipmentDoes) {
    KTestLifeActor* caped = MakeActor();
    KStaticMeshActor* sword = MakeAttachment(u"STATICMESH5000.BOX");
    // The slot decides whether missing equipment holds the wearer back: slot 3 carries the cape
    // and may stay unloaded, while slot 0 must be ready before the wearer leaves its query state.
    caped->m_apAttachment[0] = sword;
    caped->m_apAttachment[3] = MakeAttachment(u"STATICMESH5000.NOCAPE");
    caped->QueryResource();
    Step(caped, 0.1);  // the sword's materials are asked for
    // The materials are loaded in the background. Waiting here makes sure that the next tick finds
    // the sword ready and does not depend on how fast the loader is.
    env.Manager()->FlushPendingLoads(kResourceTestWaitMs);
    Step(caped, 0.1);
    EXPECT_EQ(StateOf(caped), LifeState::Build);
    EXPECT_EQ(sword->m_bSceneVisible, 0);  // the wearer draws it
    EXPECT_EQ(sword->GetResourceState(), CMeshActorStateRoutineWork::Instance());
    EXPECT_GT(sword->m_vecpMeshMaterialProp.Count(), 0);

    KTestLifeActor* armed = MakeActor();
    armed->m_apAttachment[0] = MakeAttachment(u"STATICMESH5000.NOSWORD");
    armed->QueryResource();
    Step(armed, 0.1);
    env.Manager()->FlushPendingLoads(kResourceTestWaitMs);
    // With the loads already dealt with, several more ticks show that the wearer goes on waiting
    // instead of giving up or building without the sword.
    for (int i = 0; i < 3; ++i) Step(armed, 0.1);
    EXPECT_EQ(StateOf(armed), LifeState::Query);
}

TEST_F(SkeletalLifeTest, ASkeletonWithoutBonesLeavesTheActorWithoutResources) {
    KSkeletalMesh* man = env.Load<KSkeletalMesh>(eResKind_SkeletalMesh, u"SKELETAL5000", u"MAN");
    ASSERT_NE(man, nullptr);
    KVector<SMeshBone*> bones;
    // Takes the bones out of the loaded mesh, which the actors below share, and holds them in the
    // local list. The last line of the test swaps them back; without that the skeleton would stay
    // empty for whoever uses the mesh next.
    bones.Swap(man->m_vecpMeshBone);
    const std::u16string fatal = u"(Src\\KSkeletalMeshActor_Resource.cpp:269) Fatal error!!";
    {
        KLogCapture log;
        KTestLifeActor* actor = MakeActor();
        actor->QueryResource();
        // The first tick enters the build and the next one meets the empty skeleton, which logs
        // the message and drops back to lose resource. The remaining ticks must do nothing more,
        // so the message is counted exactly once.
        for (int i = 0; i < 4; ++i) EXPECT_NO_THROW(Step(actor, 0.1));
        EXPECT_EQ(log.Count(fatal), 1u);
        EXPECT_EQ(StateOf(actor), LifeState::Lose);
        EXPECT_EQ(actor->m_bPossessResource, 0);
        EXPECT_EQ(actor->m_vecBlendFromPos.Count(), 0);
    }
    {
        // The same failure through the direct path: it must end in the same state with the same
        // single message, and must not throw out of the call.
        KLogCapture log;
        KTestLifeActor* actor = MakeActor();
        EXPECT_NO_THROW(actor->DirectQueryResource());
        EXPECT_EQ(log.Count(fatal), 1u);
        EXPECT_EQ(StateOf(actor), LifeState::Lose);
        EXPECT_EQ(actor->m_bPossessResource, 0);
    }
    bones.Swap(man->m_vecpMeshBone);
}

TEST_F(SkeletalLifeTest, HitFlashAndInjureRecoilFollowTheirBreakpoints) {
    KTestLifeActor* actor = MakeRoutineActor();
    struct Row {
        double at;
        int flash;
        int recoil;
    };
    // Times in seconds since the start of both.
    const Row rows[] = {
        {1.0 / 48.0, 57, 4096},  {1.0 / 24.0, 115, 8192}, {1.0 / 15.0, 184, 8192},
        {1.0 / 12.0, 107, 8192}, {0.1, 92, 4915},           {0.2, 0, 1638},
        {0.25, 0, 0},
    };
    actor->StartHitFlash();
    actor->StartInjureRecoil();
    double now = 0.0;
    for (const Row& row : rows) {
        // The table holds absolute times but the update takes the time passed, so each row feeds
        // in the difference to the row before. The first row passes 1/48 s, the second another
        // 1/48 s.
        actor->OnUpdateRoutineWork(row.at - now);
        now = row.at;
        EXPECT_EQ(int(actor->m_byHitFlashLevel), row.flash) << row.at;
        EXPECT_EQ(actor->m_nInjureRecoilAngle, row.recoil) << row.at;
    }
    // Both effects switch themselves off once their curves have run out; nothing in the test stops
    // them.
    EXPECT_EQ(actor->m_bHitFlash, 0);
    EXPECT_EQ(actor->m_bInjureRecoil, 0);
}

// ---- hit frames and emitters ------------------------------------------------------------------------

TEST_F(SkeletalLifeTest, HitFramesFireOncePerPassAndNotOnTheFirstTick) {
    KTestLifeActor* actor = MakeRoutineActor();
    g_vecSkelLifeSounds.clear();  // the idle's own hit frame has played
    // Emitters spawned so far belong to the idle motion. Remembering their number lets the test
    // compare just the ones this attack adds.
    const size_t spawnsBefore = spawns.Spawns().size();
    actor->SetPlayMotion(u"W0AT01", 2.0, 0, 0.0f);
    // A tick of no length takes up the new motion. Hit frames fire when play passes over them, and
    // a motion that is only just starting has passed none, so frame 0 waits for the next tick.
    Step(actor, 0.0);  // the motion starts: nothing fires, not even frame 0
    EXPECT_TRUE(g_vecSkelLifeSounds.empty());
    Step(actor, 0.05);  // frame 1.5: the frame-0 sound
    ASSERT_EQ(g_vecSkelLifeSounds.size(), 1u);
    const SSkelLifeSound& s = g_vecSkelLifeSounds[0];
    EXPECT_EQ(s.package, u"SOUND5000");
    EXPECT_EQ(s.object, u"BEEP");
    EXPECT_EQ(s.headRelative, 0);
    EXPECT_EQ(s.group, 1);
    EXPECT_EQ(s.duration, 0.0);
    EXPECT_EQ(s.loop, 0);
    EXPECT_EQ(s.info.v3dVelocity[0], 0.0f);
    EXPECT_EQ(s.info.v3dVelocity[2], 0.0f);
    EXPECT_EQ(s.info.fGain, 1.0f);
    EXPECT_EQ(s.info.fMaxDistance, 64.0f);
    EXPECT_EQ(s.info.fMinDistance, 32.0f);
    EXPECT_EQ(s.position[0], actor->m_Pos.x);

    // Through the pass: the footstep (no level: the default package), the
    // gameplay hits (the shake of type 2, the blow's final hit of type 0),
    // the hand emitter and the one left behind, once each.
    for (int i = 0; i < 39 && actor->m_nMotionState != 0; ++i) Step(actor, 0.05);
    EXPECT_EQ(g_vecSkelLifeSounds.size(), 1u);
    EXPECT_EQ(actor->m_vecHits, (std::vector<std::u16string>{u"W0AT01:2:2", u"W0AT01:0:5"}));
    std::vector<std::u16string> names;
    for (size_t i = spawnsBefore; i < spawns.Spawns().size(); ++i) names.push_back(spawns.Spawns()[i].name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"FFX001.001", u"EMITTER5000.SPARKS", u"EMITTER5000.SPARKS"}));
    // The hand emitter follows bone 2 ("Bip01 R Hand"); the last is unlinked.
    const int32_t n = actor->m_vecpAttachEmitter.Count();
    ASSERT_GE(n, 2);
    EXPECT_EQ(actor->m_vecpAttachEmitter[n - 2]->m_wAttachBoneIndex, 2);
    EXPECT_EQ(actor->m_vecpAttachEmitter[n - 1]->m_wAttachBoneIndex, 0xFFFF);
    EXPECT_EQ(actor->m_vecpAttachEmitter[n - 2]->m_pEmitter->m_vScaleSize.x, 0.5f);

    // A second pass fires them again.
    actor->m_vecHits.clear();
    actor->SetPlayMotion(u"W0AT01", 2.0, 0, 0.0f);
    // The first of these ticks only starts the motion and fires nothing, so the limit is set above
    // the 40 steps that the 2.0 s need.
    for (int i = 0; i < 45 && actor->m_nMotionState != 0; ++i) Step(actor, 0.05);
    EXPECT_EQ(g_vecSkelLifeSounds.size(), 2u);
    EXPECT_EQ(actor->m_vecHits.size(), 2u);
}

TEST_F(SkeletalLifeTest, BoneEmittersStayHiddenUntilTheirBoneResolves) {
    KTestLifeActor* actor = MakeActor(false);
    // Spawned before the actor has a skeleton, so the bone name cannot be looked up yet. The
    // record keeps the name with 0xFFFF as its index, and the emitter stays hidden so it is not
    // seen in the wrong place.
    KEmitterActor* hand = actor->SpawnEffectAttachment(u"FX.HAND", u"Bip01 R Hand", {0, 0, 1}, 1);
    KEmitterActor* tail = actor->SpawnEffectAttachment(u"FX.TAIL", u"No Such Bone", {0, 0, 1}, 0);
    KEmitterActor* body = actor->SpawnEffect(u"FX.BODY", {0, 0, 1});
    ASSERT_TRUE(hand && tail && body);
    EXPECT_EQ(hand->m_bHide, 1);
    EXPECT_EQ(actor->m_vecpAttachEmitter[0]->m_wAttachBoneIndex, 0xFFFF);
    // Makes the recording spawner turn this name down, to show that a failed spawn answers null,
    // logs the name and leaves no record behind; the count of three below depends on that.
    spawns.Refuse(u"FX.GONE");
    {
        KLogCapture log;
        EXPECT_EQ(actor->SpawnEffect(u"FX.GONE", {0, 0, 0}), nullptr);
        EXPECT_TRUE(log.Contains(u"Project setting error, can't find Emitter Name = FX.GONE"));
    }
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 3);

    // Building the resources brings the skeleton, and the kept bone names are looked up in it: the
    // hand becomes index 2, while the unknown bone keeps 0xFFFF.
    actor->DirectQueryResource();
    EXPECT_EQ(actor->m_vecpAttachEmitter[0]->m_wAttachBoneIndex, 2);
    EXPECT_EQ(actor->m_vecpAttachEmitter[1]->m_wAttachBoneIndex, 0xFFFF);
    EXPECT_EQ(hand->m_bHide, 1);  // until the fade-in ends
    EXPECT_EQ(tail->m_bHide, 1);
    for (int i = 0; i < 5; ++i) Step(actor, 0.1);
    ASSERT_EQ(StateOf(actor), LifeState::Routine);
    EXPECT_EQ(hand->m_bHide, 0);
    EXPECT_EQ(tail->m_bHide, 0);  // a bone the skeleton lacks: shown with the actor, following it
    EXPECT_EQ(body->m_bHide, 1);  // an actor emitter without a bone stays hidden when shown
    // Uses the same offset (0, 0, 1) the hand emitter was spawned with, so the expected point is
    // the bone's position with that offset applied.
    const KVector3 at = actor->GetBonePosition(2, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(hand->m_Pos.x, at.x, 1e-4f);
    EXPECT_NEAR(hand->m_Pos.z, at.z, 1e-4f);

    // Giving the resources up hides them and forgets the bones.
    actor->SetPossessResource(0);
    EXPECT_EQ(hand->m_bHide, 1);
    EXPECT_EQ(actor->m_vecpAttachEmitter[0]->m_wAttachBoneIndex, 0xFFFF);
}

TEST_F(SkeletalLifeTest, ErasingRemovesRecordsAndEndingEmittersRemoveTheirOwn) {
    KTestLifeActor* actor = MakeActor(false);
    KEmitterActor* a = actor->SpawnEffect(u"FX.SAME", {});
    KEmitterActor* b = actor->SpawnEffect(u"FX.SAME", {});
    KEmitterActor* c = actor->SpawnEffect(u"FX.OTHER", {});
    // Two records carry this name and only the first, a, is erased. The last argument of 1
    // destroys the emitter at once, where the 0 passed for b further down only marks it to end by
    // itself.
    actor->EraseEmitterbyName(u"FX.SAME", 1);
    ASSERT_EQ(actor->m_vecpAttachEmitter.Count(), 2);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(actor->m_vecpAttachEmitter[0]->m_pEmitter, b);
    // An emitter that ends by itself takes its record with it.
    c->DestroyEmitter(false);
    ASSERT_EQ(actor->m_vecpAttachEmitter.Count(), 1);
    EXPECT_EQ(actor->m_vecpAttachEmitter[0]->m_pEmitter, b);
    actor->EraseEmitterbyActor(b, 0);
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 0);
    EXPECT_EQ(b->m_bAutoDestroy, 1);  // stopped gently

    KEmitterActor* d = actor->SpawnEffect(u"FX.D", {});
    KEmitterActor* e = actor->SpawnEffect(u"FX.E", {});
    // Covers the whole list in one call. Both emitters are destroyed at once, and their records
    // must go although each ending emitter also takes away its own.
    actor->EraseAllEmitter(1);
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 0);
    EXPECT_TRUE(d->IsDestroyed());
    EXPECT_TRUE(e->IsDestroyed());
    actor->SpawnEffect(u"FX.F", {});
    actor->Destroy();  // records and emitters go with the actor
}

TEST_F(SkeletalLifeTest, AnEmitterThatOutlivesItsActorForgetsIt) {
    // An emitter already ending by itself, or one pinned by a keeper, is
    // not stopped with the actor's records; the actor is deleted at the next
    // sweep, so the emitter must not keep pointing at it.
    struct Case {
        const char* what;
        bool ending, pinned;
    };
    const Case cases[] = {{"ending by itself", true, false}, {"pinned", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KTestLifeActor* actor = MakeActor(false);
        KEmitterActor* emitter = actor->SpawnEffect(u"FX.ON", {});
        ASSERT_NE(emitter, nullptr);
        // Set by hand to put the emitter in the same condition as one that is already running out,
        // without ticking it there.
        emitter->m_bAutoDestroy = c.ending ? 1 : 0;
        if (c.pinned) emitter->SetKeep(1);
        ASSERT_EQ(emitter->m_pOwnerActor, actor);
        actor->Destroy();
        // The emitter lives on, so both of its links, to the actor and to the record that actor
        // held, must be null by the time Destroy returns.
        EXPECT_FALSE(emitter->IsDestroyed());
        EXPECT_EQ(emitter->m_pOwnerActor, nullptr);
        EXPECT_EQ(emitter->m_pEffectAttachment, nullptr);
        emitter->SetKeep(0);
    }
}

TEST_F(SkeletalLifeTest, ALaggingEmitterClosesHalfItsStepWithinEightUnitsAndSnapsWhenClose) {
    KTestLifeActor* actor = MakeActor(false);
    actor->m_OBB.m_vWorldCenter = {0.0f, 0.0f, 10.0f};
    // The emitter follows the bottom centre of this box. Its z is the centre's 10 less the
    // extent's 10, which puts the target at the origin and keeps the distances below easy to read.
    actor->m_OBB.m_vExtent = {5.0f, 5.0f, 10.0f};  // bottom centre (0, 0, 0)
    KEmitterActor* emitter = actor->SpawnEffect(u"FX.LAG", {});
    ASSERT_NE(emitter, nullptr);
    emitter->m_bKeepAttach = 1;
    emitter->m_bDelayFollow = 1;
    emitter->SetPosition({-4.0f, 0.0f, 0.0f});
    // The emitter is 4 units from its target, so 4 x 0.1 s gives a step of 0.4, and the factor 0.5
    // lets it move 0.2, from -4.0 to -3.8. The record keeps the full 0.4 as the velocity, not the
    // 0.2 that was moved.
    actor->TickEmitter(0.1);
    // d = 4, step = 0.4, k = 0.5: it moves 0.2.
    EXPECT_NEAR(emitter->m_Pos.x, -3.8f, 1e-5f);
    KEffectAttachment* record = actor->m_vecpAttachEmitter[0];
    EXPECT_NEAR(record->m_vFollowVelocity.x, 0.4f, 1e-5f);
    EXPECT_GT(record->m_fFollowSpeed, 0.0f);

    // Clears what the first tick left behind, so the second case depends only on the distance. At
    // 0.1 units the emitter is put exactly on its target and the velocity stays 0, which is why
    // the checks compare without a tolerance.
    record->m_vFollowVelocity = {};
    emitter->SetPosition({-0.1f, 0.0f, 0.0f});
    actor->TickEmitter(0.1);
    EXPECT_EQ(emitter->m_Pos.x, 0.0f);
    EXPECT_EQ(record->m_vFollowVelocity.x, 0.0f);
}

// ---- footsteps, sounds, scale, turning ------------------------------------------------------------

TEST_F(SkeletalLifeTest, FootstepQuartersAreRightInAllFourMapQuadrants) {
    LevelTestMaps::AddGrassCodeBook();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_EQ(level->NewTerrain(u"FOOT", 16, 256, 256, KBasicString(u"Grass")), 0);
    KTerrain* terrain = level->m_pTerrain;
    ASSERT_NE(terrain, nullptr);
    KVector<KBasicString>& names = CTerrainMaterialRiri::Instance()->m_vecstrFootstepPkgName;
    // Emptied first so that positions and names agree: "FFX.0" takes index 0, and the element q +
    // 1 stored for a quarter then finds "FFX.Q" followed by q.
    names.Resize(0);
    for (const char16_t* n : {u"FFX.0", u"FFX.Q0", u"FFX.Q1", u"FFX.Q2", u"FFX.Q3"}) names.PushBack(n);
    KTestLifeActor* actor = MakeActor(false);
    actor->m_pLevel = level;
    const float s = 16.0f;
    // A cell in each quadrant of the map (its lower corner), then each quarter.
    const float corners[4][2] = {{32.0f, 48.0f}, {-48.0f, 32.0f}, {-64.0f, -80.0f}, {16.0f, -32.0f}};
    // Quarters are numbered around the cell, starting at the lower corner: 0 at low x and low y, 1
    // at high x, 2 at high x and high y, 3 at high y. They do not run row by row.
    const float inCell[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (const auto& corner : corners) {
        // One unit in from the corner lies clearly inside the 16 unit cell, so the lookup does not
        // depend on which cell an edge belongs to.
        STerrainCell* cell = terrain->GetGridByGlobalIndex(terrain->GetGridIndex({corner[0] + 1.0f, corner[1] + 1.0f, 0.0f}));
        ASSERT_NE(cell, nullptr);
        for (int q = 0; q < 4; ++q) cell->awElement[q] = uint16_t(q + 1);
        for (int q = 0; q < 4; ++q) {
            // For the corner (-48, 32) and quarter 2 this is (-48 + 12, 32 + 12) = (-36, 44). The
            // quarter holds element 3, so the expected name is "FFX.Q2".
            actor->m_Pos = {corner[0] + inCell[q][0] * s, corner[1] + inCell[q][1] * s, 0.0f};
            KBasicString name;
            actor->GetFootStepEffectPkgName(name);
            EXPECT_EQ(std::u16string(name.c_str()), std::u16string(u"FFX.Q") + char16_t(u'0' + q))
                << corner[0] << "," << corner[1] << " quarter " << q;
        }
    }
    actor->m_pLevel = nullptr;
    KBasicString none;
    KLevel* active = g_pKEngine->GetActiveKLevel();
    // With the actor's own level taken away, the default name can be counted on only if the engine
    // has no active level either, so the check is skipped when there is one.
    if (!active) {
        actor->GetFootStepEffectPkgName(none);
        EXPECT_EQ(std::u16string(none.c_str()), u"FFX001.001");
    }
    level->Destroy();
}

TEST_F(SkeletalLifeTest, SoundsAndEmitterScalesFollowTheActor) {
    KTestLifeActor* actor = MakeActor(false);
    // "NONE" means no sound: the call answers -1 and never reaches the hook. Other names are split
    // at the dot into package and object, as "PKG.OBJ" shows below.
    EXPECT_EQ(actor->PlaySound(u"NONE"), -1);
    EXPECT_TRUE(g_vecSkelLifeSounds.empty());
    actor->m_Pos = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(actor->PlaySound(u"PKG.OBJ"), 0);
    ASSERT_EQ(g_vecSkelLifeSounds.size(), 1u);
    EXPECT_EQ(g_vecSkelLifeSounds[0].package, u"PKG");
    EXPECT_EQ(g_vecSkelLifeSounds[0].object, u"OBJ");
    EXPECT_EQ(g_vecSkelLifeSounds[0].position[2], 3.0f);

    KEmitterActor* emitter = actor->SpawnEffect(u"FX.S", {});
    // With r = radius x y scale / 3.5, the last three rows fit 0.5 + 0.5 x r: r = 0.5 gives 0.75,
    // r = 1 gives 1 and r = 2 gives 1.5. The first row has r = 10, where that line would give 5.5,
    // but only 3.625 is wanted, so large actors enlarge their emitters less.
    const struct {
        float radius, yScale, want;
    } rows[] = {{35.0f, 1.0f, 3.625f}, {1.75f, 1.0f, 0.75f}, {3.5f, 1.0f, 1.0f}, {3.5f, 2.0f, 1.5f}};
    for (const auto& row : rows) {
        actor->m_fBoundingRadius = row.radius;
        actor->m_vScaleSize = {1.0f, row.yScale, 1.0f};
        actor->SetEmitterScale(emitter);
        EXPECT_FLOAT_EQ(emitter->m_vScaleSize.x, row.want) << row.radius;
    }
    // A null emitter must be accepted without effect; the test passes here simply by coming back
    // from the call.
    actor->SetEmitterScale(nullptr);
}

TEST_F(SkeletalLifeTest, ShowingAndHidingWhatHangsOnTheActor) {
    KTestLifeActor* actor = MakeRoutineActor();
    // body: no bone, named "NONE"; tail: a bone the skeleton lacks; beacon:
    // the same, marked always shown.
    KEmitterActor* body = actor->SpawnEffect(u"FX.BODY", {});
    KEmitterActor* tail = actor->SpawnEffectAttachment(u"FX.TAIL", u"No Such Bone", {}, 0);
    KEmitterActor* beacon = actor->SpawnEffectAttachment(u"FX.BEACON", u"No Such Bone", {}, 0);
    ASSERT_TRUE(body && tail && beacon);
    beacon->SetAlwaysShow();
    struct SCase {
        const char* what;
        int32_t hide, actorHidden, locked;
        int32_t body, tail, beacon;  // their hidden flags after
    };
    // The cases share the same three emitters and run in order. The locked case asks to show, and
    // only the hidden state left by the case before it proves that the call was ignored. In the
    // last case the actor's own hidden flag wins over the request to show.
    const SCase cases[] = {
        {"shown: the bodiless \"NONE\" stays hidden", 0, 0, 0, 1, 0, 0},
        {"hidden: all but the always shown", 1, 0, 0, 1, 1, 0},
        {"locked: nothing changes", 0, 0, 1, 1, 1, 0},
        {"shown again", 0, 0, 0, 1, 0, 0},
        {"asked to show while the actor is hidden", 0, 1, 0, 1, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        actor->m_bHide = c.actorHidden;
        actor->m_bEmitterStateLocked = c.locked;
        actor->HideAttachEmitter(c.hide);
        EXPECT_EQ(body->m_bHide, c.body);
        EXPECT_EQ(tail->m_bHide, c.tail);
        EXPECT_EQ(beacon->m_bHide, c.beacon);
    }
    actor->m_bHide = 0;
    actor->m_bEmitterStateLocked = 0;
}

TEST_F(SkeletalLifeTest, TurningWearsAnotherSetAndComesBack) {
    KTestLifeActor* actor = MakeRoutineActor();
    KSkelAnimProperity* ownAnim = actor->m_pAnimResName;
    KSkeletalMeshSection* ownSection = actor->m_vecpMeshSection[0];
    KTestLifeActor* other = MakeActor(false, u"SKELETAL5000.MANB");
    // The set borrows the animation property and the sections of `other` by pointer and owns none
    // of them. This is why the end of the test empties its section list while `other` keeps the
    // sections.
    STurnSkel set;
    set.m_pAnimResName = other->m_pAnimResName;
    set.m_vecpMeshSection = other->m_vecpMeshSection;
    const uint32_t green = 0x00FF0000u;  // bytes (0, 0, 255, 0) in memory order: green only
    // The two attachments differ only in the last argument, which marks whether they belong to the
    // turned form or not. Turning must remove exactly one of them.
    actor->CreateStaticMeshAttachment(u"STATICMESH5000.BOX", u"NONE.NONE", u"Bip01", {}, {}, 1);
    actor->CreateStaticMeshAttachment(u"STATICMESH5000.BOX", u"NONE.NONE", u"Bip01", {}, {}, 0);
    ASSERT_EQ(actor->m_vecpStaticMeshAttachment.Count(), 2);

    EXPECT_EQ(actor->TurnSkel(&set, &green), 1);
    EXPECT_EQ(actor->m_pAnimResName, other->m_pAnimResName);
    EXPECT_EQ(actor->m_vecpMeshSection[0], other->m_vecpMeshSection[0]);
    // While the actor is turned, m_pTurnSkel holds its own set, so turning back has something to
    // return to. A second turn must not overwrite it with the borrowed set, which the same check
    // after the next turn proves.
    EXPECT_EQ(actor->m_pTurnSkel->m_pAnimResName, ownAnim);
    EXPECT_EQ(actor->m_bOwnSkeleton, 0);
    EXPECT_EQ(actor->m_bKeepResource, 1);
    EXPECT_EQ(StateOf(actor), LifeState::Lose);
    ASSERT_EQ(actor->m_vecpMeshSectionColor.Count(), 1);  // any channel set applies when turning
    EXPECT_EQ(actor->m_vecpMeshSectionColor[0]->m_oMeshSectionColor, green);
    EXPECT_EQ(actor->m_vecpStaticMeshAttachment.Count(), 1);  // the turned form's are gone

    // Already turned: all three channels are needed, so the colour goes.
    EXPECT_EQ(actor->TurnSkel(&set, &green), 1);
    EXPECT_EQ(actor->m_vecpMeshSectionColor.Count(), 0);
    EXPECT_EQ(actor->m_pTurnSkel->m_pAnimResName, ownAnim);

    EXPECT_EQ(actor->TurnSkel(nullptr, nullptr), 1);
    EXPECT_EQ(actor->m_pAnimResName, ownAnim);
    EXPECT_EQ(actor->m_vecpMeshSection[0], ownSection);
    EXPECT_EQ(actor->m_bOwnSkeleton, 1);
    EXPECT_EQ(actor->m_bKeepResource, 0);  // the own set's flag, also after two turns
    // The actor already wears its own set, so there is nothing to turn back from and the call
    // answers 0.
    EXPECT_EQ(actor->TurnSkel(nullptr, nullptr), 0);

    // Back in its own set it builds again.
    actor->QueryResource();
    // One tick to leave the query, seven to go through the build, and one that is already part of
    // the fade-in. The query is accepted only because turning back has left the actor in the
    // lose-resource state.
    for (int i = 0; i < 9; ++i) Step(actor, 0.1);
    EXPECT_EQ(StateOf(actor), LifeState::FadeIn);
    EXPECT_EQ(actor->m_bAnimationRestored, 1);

    // AttachActor puts another actor on a bone.
    KTestLifeActor* held = MakeActor(false);
    // The fade-in still needs three ticks; five bring the actor well into routine work, where its
    // bones have positions to attach to.
    for (int i = 0; i < 5; ++i) Step(actor, 0.1);
    actor->AttachActor(held, KBasicString(u"Bip01 R Hand"));
    const KVector3 at = actor->GetBonePosition(2);
    EXPECT_NEAR(held->m_Pos.x, at.x, 1e-4f);
    EXPECT_NEAR(held->m_Pos.z, at.z, 1e-4f);
    const KVector3 before = held->m_Pos;
    actor->AttachActor(held, KBasicString(u"No Such Bone"));
    // An unknown bone name leaves the held actor where it was and does not move it to the actor's
    // origin.
    EXPECT_EQ(held->m_Pos, before);
    // The other set's sections stay with their owner.
    set.m_vecpMeshSection.Resize(0);
}

// ---- the sample character ----------------------------------------------------------------------

TEST_F(SkeletalLifeTest, TheSampleBodyWearsItsHeadSwordAndFlagAndFindsItsFootsteps) {
    KTestLifeActor* actor = MakeActor();
    actor->AddSection(u"SKELETAL5000.MANHEAD", u"TEXTURE5000.CHECKER");
    // Creating an attachment does not put it on the actor: the test stores the result in a slot
    // itself further down. The kind of actor follows from the resource named, a static mesh actor
    // for the sword and an animated one for the flag.
    KMeshActor* sword = actor->CreatAttachment(u"STATICMESH5000.SWORD", u"NONE", 0, 0);
    KMeshActor* flag = actor->CreatAttachment(u"ANIMMESH5000.FLAG", u"NONE", 1, 0);
    ASSERT_NE(sword, nullptr);
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(dynamic_cast<KStaticMeshActor*>(sword), nullptr);
    auto* animated = dynamic_cast<KAnimMeshActor*>(flag);
    ASSERT_NE(animated, nullptr);
    // A carried animated mesh plays once, slowly, as one element at the
    // actor, its vertex stream built at once.
    EXPECT_FLOAT_EQ(animated->m_fAnimSpeed, 0.6f);
    EXPECT_EQ(animated->m_wElementNum, 1);
    EXPECT_EQ(animated->m_bLoopAnim, 0u);
    // The four flags are added up only to check them in one line; the sum is 0 only when all of
    // them are off.
    EXPECT_EQ(animated->m_bAttachTerrain + animated->m_bCircleArea + animated->m_bUseScale + animated->m_bUseRotate, 0u);
    EXPECT_EQ(animated->m_vecBiasTranslate.Count(), 1);
    EXPECT_EQ(animated->m_vecBiasScale.Count(), 1);
    EXPECT_EQ(animated->m_vecBiasRotate.Count(), 1);
    EXPECT_EQ(animated->m_PositionStream.m_dwStreamType, 2u);
    EXPECT_EQ(sword->GetResourceState(), CMeshActorStateQueryResource::Instance());
    // Unlike MakeAttachment, this call answers null when the mesh does not exist, so no empty
    // attachment is handed out.
    EXPECT_EQ(actor->CreatAttachment(u"STATICMESH5000.NOSUCH", u"NONE", 0, 0), nullptr);
    actor->m_apAttachment[0] = sword;
    // The bone is given by name and looked up only when the resources are built, so it must be set
    // before the query below. "Link_RHand" then becomes bone index 3.
    actor->m_astrAttachBoneName[0] = u"Link_RHand";
    actor->m_apAttachment[1] = flag;
    {
        KLogCapture log;
        actor->DirectQueryResource();
        EXPECT_FALSE(log.Contains(u"won't match"));  // both sections have the skeleton's four bones
    }
    EXPECT_EQ(actor->m_awAttachBoneIndex[0], 3);
    EXPECT_EQ(actor->m_bPossessResource, 1);
    // The one-shot carries an after-image of the hand.
    ASSERT_GE(actor->m_pAnimationEffect->m_vecpMotionFramesEffect.Count(), 2);
    // Motion 1 is the one-shot. Its after-image data are prepared during the build, before the
    // motion has ever been played.
    ASSERT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect[1]->m_vecpMotionRemainImage.Count(), 1);
    EXPECT_EQ(actor->m_pAnimationEffect->m_vecpMotionFramesEffect[1]->m_vecpMotionRemainImage[0]->m_oRemainData.m_strBoneName,
              u"Bip01 R Hand");
    // The footstep packages are in the tree.
    for (const char16_t* object : {u"001", u"002", u"003"})
        EXPECT_EQ(CResourceManager::Instance()->CheckResourceExisted(u"FFX001", object, eResKind_Emitter), 100);
}

}  // namespace
