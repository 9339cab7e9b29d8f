// Scene paths: the curve, the timed run, the rotation modes, the node
// scripts, the samplers and the stored record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "engine/KEngine.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KViewport.h"

namespace {

// An engine that records the scripts the paths start.
class ScriptRecordingEngine : public KEngine {
public:
    // Stands in for starting a script: it keeps the name in call order, so a test can check both
    // which scripts ran and how often. A path starts its node scripts without a pawn, hence the
    // null check; 1 is returned for every name.
    int UseScript(const KBasicString& name, KActor* pawn) override {
        m_vecScripts.push_back(std::u16string(name.View()));
        EXPECT_EQ(pawn, nullptr);
        return 1;
    }
    std::vector<std::u16string> m_vecScripts;
};

// Each test gets a fresh level holding one path and one plain actor for it to move, both at the
// origin. Nodes sit at z = 10, so an actor still at the origin has not been placed by the path.
class ScenePathTest : public ::testing::Test {
public:
    ~ScenePathTest() noexcept override {}

protected:
    void SetUp() override {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        ASSERT_EQ(m_pLevel->m_Octree.CreateOctree(1024, 1024), 0);
        m_pPreviousLevel = g_pActiveLevel;
        // The level and the recording engine are made active before anything is spawned, and the
        // previous pointers are kept so that TearDown can put them back.
        g_pActiveLevel = m_pLevel;
        m_pPreviousEngine = g_pKEngine;
        g_pKEngine = &m_Engine;
        m_pPath = static_cast<KScenePath*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KScenePath), KVector3{}, KRotation{}, 1, 1, 0));
        ASSERT_NE(m_pPath, nullptr);
        m_pMover = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{}, KRotation{}, 1, 1, 0);
        ASSERT_NE(m_pMover, nullptr);
    }
    void TearDown() override {
        g_pActiveLevel = m_pPreviousLevel;
        g_pKEngine = m_pPreviousEngine;
    }
    // Nodes along x at 100 units apart, all of the given time.
    void AddNodes(int count, float time) {
        // Node k stands at x = 100 * k, y = 0. With this even spacing the curve is a straight line
        // and x grows evenly with time, which lets the tests work out positions by hand.
        for (int k = 0; k < count; ++k) {
            auto* node = static_cast<KScenePathControlNode*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePathControlNode)));
            node->m_Pos = KVector3(100.0f * float(k), 0.0f, 10.0f);
            node->m_fTime = time;
            m_pPath->m_vecControlNode.PushBack(node);
        }
    }
    KScenePathControlNode& Node(int k) { return *m_pPath->m_vecControlNode[k]; }
    // Sets the actor pointer directly, without the name lookup of SetControllActor. Segment index,
    // segment time and accumulator are left as they are, so a restart within a test has to call
    // Stop first.
    void StartOnActor(int32_t rotationMode = KScenePath::ROTATION_FREE) {
        m_pPath->m_pControllActor = m_pMover;
        m_pPath->m_eControllType = KScenePath::CONTROLL_ACTOR;
        m_pPath->m_eRotationMode = rotationMode;
        m_pPath->m_bFinished = 0;
        m_pPath->m_bRunning = 1;
    }

    // Declared ahead of the engine, so the two scopes are constructed before it and destroyed
    // after it.
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    ScriptRecordingEngine m_Engine;
    KLevel* m_pLevel = nullptr;
    KLevel* m_pPreviousLevel = nullptr;
    KEngine* m_pPreviousEngine = nullptr;
    KScenePath* m_pPath = nullptr;
    KActor* m_pMover = nullptr;
};

TEST_F(ScenePathTest, TheCurvePassesThroughTheInnerNodes) {
    AddNodes(5, 2.0f);
    Node(2).m_Pos.y = 50.0f;
    // Segment s runs from node s + 1 to node s + 2; the outer nodes only shape the curve. N nodes
    // therefore give N - 3 segments, here two. The comparisons are exact because at 0 and 1 a
    // single node carries the whole weight.
    EXPECT_EQ(m_pPath->CurvePoint(0, 0.0), Node(1).m_Pos);
    EXPECT_EQ(m_pPath->CurvePoint(0, 1.0), Node(2).m_Pos);
    EXPECT_EQ(m_pPath->CurvePoint(1, 1.0), Node(3).m_Pos);
    double sum = 0.0;
    // The four weights for offsets -2 to 1 must add up to 1 at any parameter, otherwise the curve
    // would drift away from its nodes. An offset outside that range weighs nothing.
    for (int o = -2; o <= 1; ++o) sum += KScenePath::CatmullRomWeight(o, 0.37);
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(KScenePath::CatmullRomWeight(2, 0.5), 0.0);
}

TEST_F(ScenePathTest, ThreeNodesNeverMoveNorFinish) {
    AddNodes(3, 2.0f);
    StartOnActor();
    // This is 25 seconds, far beyond the 6 seconds the nodes add up to. Three nodes give no
    // segment, so the path neither places the actor nor reaches an end, and it stays running.
    for (int k = 0; k < 50; ++k) m_pPath->Tick(0.5);
    EXPECT_EQ(m_pMover->m_Pos, KVector3());
    EXPECT_EQ(m_pPath->m_bFinished, 0);
    EXPECT_EQ(m_pPath->m_bRunning, 1);
}

TEST_F(ScenePathTest, FourNodesRunFromNodeOneToNodeTwoThenFinish) {
    AddNodes(4, 2.0f);
    StartOnActor();
    m_pPath->Tick(0.005);  // below 10 ms: nothing yet
    EXPECT_EQ(m_pMover->m_Pos, KVector3());
    // The 5 ms held back earlier count now: 0.005 + 0.995 is 1 second, half of the 2-second
    // segment, so x = 100 + 0.5 * 100 = 150.
    m_pPath->Tick(0.995);
    EXPECT_NEAR(m_pMover->m_Pos.x, 150.0f, 1e-3f);
    // Landing exactly on the segment's end places the actor on node 2 but does not finish the
    // path; only time beyond the end does that, in the next tick.
    m_pPath->Tick(1.0);
    EXPECT_EQ(m_pMover->m_Pos, Node(2).m_Pos);
    EXPECT_EQ(m_pPath->m_bFinished, 0);
    m_pPath->Tick(0.5);
    EXPECT_EQ(m_pPath->m_bFinished, 1);
    EXPECT_EQ(m_pPath->m_bRunning, 0);
    EXPECT_EQ(m_pMover->m_Pos, Node(2).m_Pos);  // stays where the last update put it
}

TEST_F(ScenePathTest, ALongFrameAppliesEveryDueSegmentChange) {
    AddNodes(6, 1.0f);
    StartOnActor();
    // Each finished segment takes its own second off the time, leaving 0.5 for segment 2, which
    // runs from x = 300 to 400. Hence 350.
    m_pPath->Tick(2.5);  // segments 0 and 1 done, half of segment 2
    EXPECT_EQ(m_pPath->m_nSegment, 2);
    EXPECT_NEAR(m_pMover->m_Pos.x, 350.0f, 1e-3f);
    // Repeating: the path wraps around and keeps running.
    m_pPath->m_bRepeat = 1;
    // Segment 2 now stands at 1.5 seconds. It is the last of three, so the path returns to segment
    // 0 and carries the remaining 0.5 over, giving x = 150. With repeat on, finished is set while
    // running stays set too.
    m_pPath->Tick(1.0);
    EXPECT_EQ(m_pPath->m_bFinished, 1);
    EXPECT_EQ(m_pPath->m_bRunning, 1);
    EXPECT_EQ(m_pPath->m_nSegment, 0);
    EXPECT_NEAR(m_pMover->m_Pos.x, 150.0f, 1e-3f);
}

TEST_F(ScenePathTest, ZeroSecondNodesAreSkippedAndAllZeroEndsThePath) {
    AddNodes(5, 2.0f);
    // A segment lasts as long as the time of the node it starts from, so this empties segment 0.
    // The whole second goes to segment 1, from x = 200 to 300 in 2 seconds, which gives 250.
    Node(1).m_fTime = 0.0f;
    StartOnActor();
    m_pPath->Tick(1.0);
    EXPECT_EQ(m_pPath->m_nSegment, 1);
    EXPECT_NEAR(m_pMover->m_Pos.x, 250.0f, 1e-3f);

    // A negative time counts like zero. Both segments are now without duration, and the path must
    // end instead of looking forever for one to run; the times of nodes 0, 3 and 4 play no part.
    Node(2).m_fTime = -1.0f;
    // Takes the path back to segment 0 with no elapsed time, so the next tick meets both empty
    // segments from the start.
    m_pPath->Stop();
    m_pPath->m_bRunning = 1;
    m_pPath->Tick(1.0);
    EXPECT_EQ(m_pPath->m_bFinished, 1);
    EXPECT_EQ(m_pPath->m_bRunning, 0);
}

TEST_F(ScenePathTest, NodeScriptsStartOnceWhenReached) {
    AddNodes(6, 1.0f);
    Node(1).m_bTriggerScript = 1;
    Node(1).m_strScript = u"Intro";
    Node(3).m_bTriggerScript = 1;
    Node(3).m_strScript = u"Middle";
    StartOnActor();
    // Node 1 starts segment 0 and node 3 starts segment 2, which is entered within these 2.5
    // seconds. Several ticks fall inside each segment, so a script started per tick would show up
    // as extra entries.
    for (int k = 0; k < 10; ++k) m_pPath->Tick(0.25);  // up to 2.5 s
    ASSERT_EQ(m_Engine.m_vecScripts.size(), 2u);
    EXPECT_EQ(m_Engine.m_vecScripts[0], u"Intro");
    EXPECT_EQ(m_Engine.m_vecScripts[1], u"Middle");
}

TEST_F(ScenePathTest, StopKeepsFinishedAndTheAccumulator) {
    AddNodes(4, 2.0f);
    StartOnActor();
    m_pPath->Tick(1.0);
    // Both values are set by hand so that the checks can tell what Stop clears (running, segment,
    // segment time) from what it leaves alone.
    m_pPath->m_bFinished = 1;
    m_pPath->m_dTickAccum = 0.005;
    EXPECT_EQ(m_pPath->Stop(), 0);
    EXPECT_EQ(m_pPath->m_bRunning, 0);
    EXPECT_EQ(m_pPath->m_nSegment, 0);
    EXPECT_EQ(m_pPath->m_dSegmentTime, 0.0);
    EXPECT_EQ(m_pPath->m_bFinished, 1);
    EXPECT_EQ(m_pPath->m_dTickAccum, 0.005);
}

TEST_F(ScenePathTest, BlendModeTurnsTheShortWayRound) {
    AddNodes(4, 1.0f);
    // A full turn is 65536 units. From 60000 to 1000 the short way is 6536 forward, ending at
    // 66536, while the direct difference would be 59000 backward.
    Node(1).m_Rot.yaw = 60000;
    Node(2).m_Rot.yaw = 1000;
    Node(1).m_Rot.pitch = 1000;
    Node(2).m_Rot.pitch = 3000;
    StartOnActor(KScenePath::ROTATION_BLEND);
    int32_t previous = 60000;
    // Stops at 0.9 of the 1-second segment. A linear blend would give a yaw of about 65882 and a
    // pitch of 2800 there; the yaw is left above 65535 and not wrapped, so it can be compared as a
    // steadily growing number.
    for (int k = 0; k < 9; ++k) {
        m_pPath->Tick(0.1);
        const int32_t yaw = m_pMover->m_Rot.yaw;
        EXPECT_GT(yaw, previous);  // forward through 65535 / 0, never back through 32767
        previous = yaw;
    }
    EXPECT_GT(previous, 65535);
    EXPECT_GT(m_pMover->m_Rot.pitch, 2700);  // a small turn goes straight
    EXPECT_LT(m_pMover->m_Rot.pitch, 3000);
}

TEST_F(ScenePathTest, ADestroyedActorIsNotMovedAndThePathStillFinishes) {
    AddNodes(4, 1.0f);
    StartOnActor();
    m_pLevel->DestroyKActor(m_pMover);
    m_pPath->Tick(0.5);
    EXPECT_EQ(m_pPath->m_pControllActor, nullptr);
    // The path's clock runs on without an actor: 0.5 + 1.0 seconds exceeds its single 1-second
    // segment.
    m_pPath->Tick(1.0);
    EXPECT_EQ(m_pPath->m_bFinished, 1);
}

TEST_F(ScenePathTest, AnEmptyActorNameControlsNoActorEvenAnUnnamedOne) {
    // Actor and path now both have an empty name, so a plain comparison of names would match them.
    // The lookup has to treat an empty name as no actor at all.
    m_pMover->m_ActorName = KBasicString();  // as an offline main player
    m_pPath->m_eControllType = KScenePath::CONTROLL_ACTOR;
    m_pPath->m_strActorName = KBasicString();
    m_pPath->SetControllActor();
    EXPECT_EQ(m_pPath->m_pControllActor, nullptr);
    m_pMover->m_ActorName = KBasicString(u"Mover");
    m_pPath->m_strActorName = KBasicString(u"Mover");
    m_pPath->SetControllActor();
    EXPECT_EQ(m_pPath->m_pControllActor, m_pMover);
}

TEST_F(ScenePathTest, CameraModePlacesTheLevelCamera) {
    KViewport* camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(camera, nullptr);
    // The path moves the viewport that belongs to the level, not the globally active one. The
    // pointer is taken out again at the end of the test.
    m_pLevel->m_pViewport = camera;
    AddNodes(4, 1.0f);
    m_pPath->m_eControllType = KScenePath::CONTROLL_CAMERA;
    m_pPath->m_eRotationMode = KScenePath::ROTATION_FOLLOW_TRACK;
    m_pPath->m_bRunning = 1;
    m_pPath->Tick(0.5);
    EXPECT_NEAR(camera->m_Pos.x, 150.0f, 1e-3f);
    // The track runs toward positive x, so a camera that follows it must look at a point with a
    // larger x than its own.
    EXPECT_GT(camera->m_vLookAt.x, camera->m_Pos.x);
    m_pLevel->m_pViewport = nullptr;
}

TEST_F(ScenePathTest, SamplersFollowLengthFractionWeightsAndTime) {
    AddNodes(10, 2.0f);
    // GetPos is asked for distances measured against this total, so it is computed first. Ten
    // nodes span the curve from node 1 to node 8, x = 100 to 800, hence 700.
    m_pPath->CalculateLength();
    EXPECT_NEAR(m_pPath->m_dTotalLength, 700.0, 0.5);
    KVector3 p;
    EXPECT_EQ(m_pPath->GetPos(m_pPath->m_dTotalLength, p), 0);
    EXPECT_EQ(p, Node(8).m_Pos);
    EXPECT_EQ(m_pPath->GetPos(m_pPath->m_dTotalLength - 1.0, p), 0);
    EXPECT_NEAR(p.x, 799.0f, 0.5f);
    // A distance before the start is refused with -1, whereas the fraction of 2.0 below is clamped
    // to the last node.
    EXPECT_EQ(m_pPath->GetPos(-1.0, p), -1);
    EXPECT_EQ(m_pPath->GetNetToPos(p, 0.5f), Node(5).m_Pos);
    EXPECT_EQ(m_pPath->GetNetToPos(p, 2.0f), Node(9).m_Pos);
    EXPECT_EQ(m_pPath->GetNetToPos(p, 0u, 0u, 0u, 0u), Node(0).m_Pos);
    // The weights are divided by their sum: 1 and 1 give the mean of nodes 0 and 1, x = 50. A sum
    // of zero, as in the call before, falls back to node 0.
    EXPECT_EQ(m_pPath->GetNetToPos(p, 1u, 1u, 0u, 0u), KVector3(50.0f, 0.0f, 10.0f));
    KVector<KVector3> samples;
    // Two steps give three samples. With 2-second segments, x = 250 is reached at 3 seconds and x
    // = 150 at 1 second, so the samples cover the 2 seconds that follow second 1. The output
    // position equals the newest sample.
    m_pPath->GetTimeToPos(p, 1.0f, 2.0f, 2, &samples);
    ASSERT_EQ(samples.Count(), 3);
    EXPECT_NEAR(samples[0].x, 250.0f, 1e-3f);  // newest first
    EXPECT_NEAR(samples[2].x, 150.0f, 1e-3f);
    EXPECT_NEAR(p.x, 250.0f, 1e-3f);
}

TEST_F(ScenePathTest, TheRecordRoundTripsAndRefusesHugeCounts) {
    AddNodes(5, 1.5f);
    Node(3).m_bTriggerScript = 1;
    Node(3).m_strScript = u"Go";
    Node(2).m_Rot.yaw = 1234;
    m_pPath->m_strActorName = u"Walker";
    m_pPath->m_eRotationMode = KScenePath::ROTATION_BLEND;
    m_pPath->m_bRepeat = 1;
    const auto bytes = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(m_pPath->SaveActorProperties(a), 0); });
    auto* copy = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    {
        CKArchive archive;
        // The level reads the class name, position, rotation and flag itself.
        LoadRecordBlock(archive, std::vector<uint8_t>(bytes.begin() + 25, bytes.end()), u"TEST.PATH");
        ASSERT_EQ(copy->LoadActorProperties(&archive), 0);
    }
    EXPECT_EQ(copy->m_strActorName, KBasicString(u"Walker"));
    EXPECT_EQ(copy->m_eRotationMode, KScenePath::ROTATION_BLEND);
    EXPECT_EQ(copy->m_bRepeat, 1);
    ASSERT_EQ(copy->m_vecControlNode.Count(), 5);
    EXPECT_EQ(copy->m_vecControlNode[3]->m_strScript, KBasicString(u"Go"));
    EXPECT_EQ(copy->m_vecControlNode[3]->m_bTriggerScript, 1);
    EXPECT_EQ(copy->m_vecControlNode[2]->m_Rot.yaw, 1234);
    EXPECT_EQ(copy->m_vecControlNode[4]->m_Pos, Node(4).m_Pos);
    EXPECT_EQ(copy->m_vecControlNode[1]->m_fTime, 1.5f);

    // A node count far beyond the bytes left is refused before any node is made.
    // The node count is the last word of a record without nodes.
    auto* bare = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    bare->m_strActorName = u"Walker";
    // Both names match those of the full path, so the fields ahead of the node count take up the
    // same number of bytes in the two records.
    bare->m_ActorName = m_pPath->m_ActorName;
    const auto head = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(bare->SaveActorProperties(a), 0); });
    std::vector<uint8_t> cut(bytes.begin() + 25, bytes.end());
    // The offset is measured in the full record, but the buffer to be changed has already lost its
    // first 25 bytes, so these come off along with the 4 bytes of the count itself.
    const size_t countAt = head.size() - 25 - 4;
    // Read low byte first, the four bytes make 0x0FFFFFFF, over 268 million nodes, and positive
    // even as a signed number.
    cut[countAt] = 0xFF;
    cut[countAt + 1] = 0xFF;
    cut[countAt + 2] = 0xFF;
    cut[countAt + 3] = 0x0F;
    auto* broken = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    CKArchive archive;
    LoadRecordBlock(archive, cut, u"TEST.PATH");
    // Created before the load so that the message it logs is caught.
    KLogCapture log;
    EXPECT_EQ(broken->LoadActorProperties(&archive), -1);
    EXPECT_EQ(broken->m_vecControlNode.Count(), 0);
    EXPECT_TRUE(log.Contains(u"more nodes than the record holds"));
}

}  // namespace

namespace {

TEST_F(ScenePathTest, InTheEditorNodesOutOfTheOctreeLeaveThePath) {
    AddNodes(5, 1.0f);
    // Only node 2 is marked as out of the octree. The nodes were created without being spawned
    // into the level, so the flag is set by hand.
    for (int k = 0; k < 5; ++k) Node(k).m_bInOctree = k != 2;
    const int32_t previous = g_bEditorMode;
    g_bEditorMode = 1;
    // No time passes and the path is not running, so the clean-up of nodes depends on editor mode
    // alone. The mode is restored before the first assertion that could leave the test early.
    m_pPath->Tick(0.0);
    g_bEditorMode = previous;
    ASSERT_EQ(m_pPath->m_vecControlNode.Count(), 4);
    // The later nodes move up: index 2 now holds the former node 3, at x = 300.
    EXPECT_EQ(m_pPath->m_vecControlNode[2]->m_Pos.x, 300.0f);
    EXPECT_EQ(m_pPath->m_vecSplinePoint.Count(), 0);  // no node moved
    EXPECT_EQ(m_pPath->m_vecLastLinkPoint.Count(), 2);
}

}  // namespace

// The editor view draws the curve and the links as white strips and each
// node's axes as 25-unit lines; the game view draws nothing.
// A node appended through the property registry is named from its class's
// counter, starts where the game camera stands and joins the active level.
TEST_F(ScenePathTest, AnAddedNodeTakesANameTheCamerasPlaceAndALevelSlot) {
    KViewport camera;
    camera.m_Pos = KVector3(12.0f, 34.0f, 56.0f);
    camera.m_Rot = KRotation{1, 2, 3};
    KViewport* previous = g_pActiveViewport;
    SetActiveViewport(&camera);
    AddNodes(2, 1.0f);
    KRuntimeClass* cls = KRUNTIME_CLASS(KScenePathControlNode);
    // Read before the call, because the new name uses the counter's value from before it is
    // raised.
    const uint32_t counter = cls->m_unSpawnCount;
    const KBasicString firstName = Node(0).m_ActorName;
    // Adds nothing to the list itself: it sets up the node already at the end, here node 1, so it
    // has to run after the node has been pushed.
    m_pPath->AddControlNode();
    KScenePathControlNode& added = Node(1);
    KBasicString expected;
    expected.sprintf(u"KScenePathControlNode%d", int32_t(counter));
    EXPECT_EQ(added.m_ActorName, expected);
    EXPECT_EQ(cls->m_unSpawnCount, counter + 1);
    EXPECT_EQ(added.m_Pos.x, 12.0f);
    EXPECT_EQ(added.m_Pos.z, 56.0f);
    EXPECT_EQ(added.m_Rot.yaw, 3);
    EXPECT_EQ(added.m_bInOctree, 1);
    EXPECT_EQ(m_pLevel->FindKActorByName(added.m_ActorName), &added);
    EXPECT_EQ(Node(0).m_ActorName, firstName);  // only the last one is named
    // The camera is a local object, so the global pointer must let go of it before the test
    // returns.
    SetActiveViewport(previous);
}

TEST_F(ScenePathTest, PathsAndNodesAreDrawnInTheEditorViewOnly) {
    AddNodes(4, 2.0f);
    // These four calls fill the point lists of the curve and its links, which become the four
    // strips counted below.
    m_pPath->AddBSplinePathNode();
    m_pPath->AddFirstLink();
    m_pPath->AddSecondLink();
    m_pPath->AddLastLink();
    ASSERT_GT(m_pPath->m_vecSplinePoint.Count(), 1);
    EngineTestRenderer renderer;
    const int32_t previousMode = g_bEditorMode;
    for (int32_t editor : {0, 1}) {
        g_bEditorMode = editor;
        // The recorded calls are dropped on each pass, so the counts belong to one view only.
        renderer.ClearCalls();
        renderer.m_vecLinePoints.clear();
        m_pPath->Render(nullptr, nullptr, 0);
        // Set anew on each pass, since rendering the node clears it even when nothing is drawn.
        Node(1).m_bMoved = 1;
        Node(1).m_Rot = KRotation{0, 0, 16384};  // a quarter turn of yaw
        Node(1).SetRotation(Node(1).m_Rot);
        Node(1).Render(nullptr, nullptr, 0);
        EXPECT_EQ(Node(1).m_bMoved, 0) << "cleared in either view";
        if (!editor) {
            EXPECT_EQ(renderer.Count("Draw3DLine"), 0u);
            continue;
        }
        const std::vector<EngineTestRenderer::Call> lines = renderer.Calls("Draw3DLine");
        ASSERT_EQ(lines.size(), 7u);  // four strips, three axes
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(uint32_t(lines[i].args[0]), 0xFFFFFFFFu);
            EXPECT_EQ(lines[i].args[1], 3.0);  // strip
        }
        // The curve is drawn first, as one strip through all its points; arguments 0 to 2 are
        // colour, primitive type and point count.
        EXPECT_EQ(lines[0].args[2], double(m_pPath->m_vecSplinePoint.Count()));
        const uint32_t axisColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        // Each axis is a separate line of two points in its own colour: red, green, then blue.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(uint32_t(lines[4 + i].args[0]), axisColours[i]);
            EXPECT_EQ(lines[4 + i].args[1], 2.0);  // line list
            EXPECT_EQ(lines[4 + i].args[2], 2.0);
        }
    }
    g_bEditorMode = previousMode;
}
