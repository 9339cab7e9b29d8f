// The scene map: the walk that builds the frame's lists (view distances,
// resource band, standable actors, frustum, water, sort keys), the two
// sorts, the render groups and pass codes of RenderActor, the frame order
// of RenderScene and the pawn reflections.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "SceneTestRenderer.h"
#include "actors/KActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "particles/KEmitterActor.h"
#include "particles/KShadowMap.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KSkyBox.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

namespace {
std::vector<std::string>* g_pSceneMapTestLog = nullptr;
}

// An actor that logs its draws ("name:pass", "name:post") and counts its
// resource requests and releases.
class SceneMapTestActor : public KActor {
    DECLARE_KRUNTIME_CLASS(SceneMapTestActor)
public:
    void class_PropertiesSetup() override {}
    int GetClassKind() override { return m_nKind; }
    int Render(KViewport*, void*, int32_t pass) override {
        if (g_pSceneMapTestLog) g_pSceneMapTestLog->push_back(m_strTag + ":" + std::to_string(pass));
        if (pass == 1 && m_bAlpha && m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return 0;
    }
    int PostRender(KViewport*, void*) override {
        if (g_pSceneMapTestLog) g_pSceneMapTestLog->push_back(m_strTag + ":post");
        return 0;
    }
    void QueryResource() override { ++m_nQueries; }
    void ReleaseResource() override { ++m_nReleases; }
    int PossessResource() override { return m_bPossess; }

    std::string m_strTag;
    int m_nKind = 0;
    int m_bAlpha = 0;
    int m_nQueries = 0;
    int m_nReleases = 0;
    int m_bPossess = 0;
};
IMPLEMENT_KRUNTIME_CLASS(SceneMapTestActor, KActor, 0)

// Holds its resources only when told; its other resource calls are KActor's.
class SceneMapPossessOnlyActor : public KActor {
    DECLARE_KRUNTIME_CLASS(SceneMapPossessOnlyActor)
public:
    void class_PropertiesSetup() override {}
    int PossessResource() override {
        ++m_nAsked;
        return m_bPossess;
    }
    int m_nAsked = 0;
    int m_bPossess = 0;
};
IMPLEMENT_KRUNTIME_CLASS(SceneMapPossessOnlyActor, KActor, 0)

namespace {

class SceneMapTest : public ::testing::Test {
protected:
    SceneMapTest() {
        g_pSceneMapTestLog = &m_Log;
        m_pEngine = new KEngine();
        m_pPreviousEngine = g_pKEngine;
        g_pKEngine = m_pEngine;
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pLevel->m_Octree.CreateOctree(1024, 1024);
        m_pPreviousLevel = g_pActiveLevel;
        g_pActiveLevel = m_pLevel;
        KWindowRecord record;
        record.nWidth = 800;
        record.nHeight = 600;
        m_Viewport.SetWindowRecord(record);
        // At the origin, 20 up, looking along +x.
        Look(KVector3{0.0f, 0.0f, 20.0f}, KVector3{100.0f, 0.0f, 20.0f});
    }
    ~SceneMapTest() noexcept override {
        g_pActiveLevel = m_pPreviousLevel;
        g_pKEngine = m_pPreviousEngine;
        delete m_pEngine;
        g_pSceneMapTestLog = nullptr;
    }

    void Look(const KVector3& eye, const KVector3& at) {
        m_Viewport.SetCamera(eye, at, KVector3{0.0f, 0.0f, 1.0f});
        m_Viewport.ComputeFurstum();
    }

    SceneMapTestActor* Spawn(const char* tag, float x, float y, int kind = 0) {
        auto* a = static_cast<SceneMapTestActor*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(SceneMapTestActor), KVector3{}, KRotation{}, 1, 1, 0));
        a->m_strTag = tag;
        a->m_nKind = kind;
        a->SetupCollectionData(2.0f, 2.0f);
        m_pLevel->MoveKActorPos(a, KVector3{x, y, 18.0f});
        return a;
    }

    void Walk() { m_pLevel->m_pSceneMap->GenerateSceneNode(&m_pLevel->m_Octree, &m_Viewport); }

    std::vector<std::string> Opaque() {
        std::vector<std::string> out;
        for (const KSceneMap::SSortEntry& e : m_pLevel->m_pSceneMap->m_vecOpaque)
            out.push_back(static_cast<SceneMapTestActor*>(e.m_pActor)->m_strTag);
        return out;
    }

    std::vector<std::string> m_Log;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    KViewport m_Viewport;
    KEngine* m_pEngine = nullptr;
    KEngine* m_pPreviousEngine = nullptr;
    KLevel* m_pLevel = nullptr;
    KLevel* m_pPreviousLevel = nullptr;
};

TEST(SceneMapSort, BothSortsAreStableOverFloatKeys) {
    using Entry = KSceneMap::SSortEntry;
    KActor* tags[5] = {reinterpret_cast<KActor*>(1), reinterpret_cast<KActor*>(2), reinterpret_cast<KActor*>(3),
                       reinterpret_cast<KActor*>(4), reinterpret_cast<KActor*>(5)};
    // Keys less than 1 apart are distinct; equal keys keep list order.
    const float keys[5] = {131080.5f, 131080.0f, 131072.0f, 131080.0f, 131200.25f};
    std::vector<Entry> list;
    for (int i = 0; i < 5; ++i) list.push_back(Entry{tags[i], keys[i]});
    std::vector<Entry> nearest = list;
    KSceneMap::SortNearestFirst(nearest);
    const int nearOrder[5] = {3, 2, 4, 1, 5};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(nearest[i].m_pActor, tags[nearOrder[i] - 1]) << i;
    std::vector<Entry> farthest = list;
    KSceneMap::SortFarthestFirst(farthest);
    const int farOrder[5] = {5, 1, 2, 4, 3};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(farthest[i].m_pActor, tags[farOrder[i] - 1]) << i;
}

TEST(SceneMapSort, PawnReflectionsFadeBetweenSixtyAndEightyUnits) {
    struct Case {
        uint32_t q;
        int32_t alpha;
    } cases[] = {{0, 200}, {3599, 200}, {3600, 255}, {4900, 136}, {6399, 0}, {6400, -1}, {0xFFFFFFFFu, -1}};
    for (const Case& c : cases) {
        const uint8_t own = c.q < 3600 ? 200 : 255;
        EXPECT_EQ(KSceneMap::ReflectionAlpha(c.q, own), c.alpha) << c.q;
    }
}

// Long lists are sorted by counting digits: the same order as the stable
// merge sort over the float keys, equal keys (and -0 against +0) in list
// order, both ways; a key that is not a number leaves it to the merge sort.
TEST(SceneMapSort, LongListsSortAsTheStableMergeSortDoes) {
    using Entry = KSceneMap::SSortEntry;
    std::vector<Entry> list;
    uint32_t seed = 7;
    const float specials[] = {0.0f, -0.0f, -1.5f, 131072.0f, 131072.5f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1e-30f, -1e30f};
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float key = i % 7 == 0 ? specials[(seed >> 8) % 9] : 131072.0f + float((seed >> 8) % 300) * 0.5f;
        list.push_back(Entry{reinterpret_cast<KActor*>(uintptr_t(i + 1)), key});
    }
    auto actors = [](const std::vector<Entry>& l) {
        std::vector<KActor*> out;
        for (const Entry& e : l) out.push_back(e.m_pActor);
        return out;
    };
    for (int withNan = 0; withNan < 2; ++withNan) {
        std::vector<Entry> input = list;
        if (withNan) input[300].m_fKey = std::numeric_limits<float>::quiet_NaN();
        std::vector<Entry> near = input, far = input, nearRef = input, farRef = input;
        KSceneMap::SortNearestFirst(near);
        KSceneMap::SortFarthestFirst(far);
        std::stable_sort(nearRef.begin(), nearRef.end(),
                         [](const Entry& a, const Entry& b) { return a.m_fKey < b.m_fKey; });
        std::stable_sort(farRef.begin(), farRef.end(),
                         [](const Entry& a, const Entry& b) { return a.m_fKey > b.m_fKey; });
        EXPECT_EQ(actors(near), actors(nearRef)) << "nan " << withNan;
        EXPECT_EQ(actors(far), actors(farRef)) << "nan " << withNan;
    }
}

// The walk keeps its cells and actors between frames only while the octree's
// filing and the camera stay the same: an actor filed, moved to another cell
// or taken out, or a turned camera, shows in the next walk.
TEST_F(SceneMapTest, TheKeptWalkFollowsTheFilingAndTheCamera) {
    Spawn("a", 100.0f, 0.0f);
    Walk();
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"a"}));
    Walk();  // nothing changed
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"a"}));
    SceneMapTestActor* b = Spawn("b", 60.0f, 5.0f);
    Walk();
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"b", "a"}));
    m_pLevel->MoveKActorPos(b, KVector3{-150.0f, 0.0f, 18.0f});  // behind the camera, another cell
    Walk();
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"a"}));
    Look(KVector3{0.0f, 0.0f, 20.0f}, KVector3{-100.0f, 0.0f, 20.0f});  // turned round
    Walk();
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"b"}));
}

TEST_F(SceneMapTest, TheViewBandRequestsWithinAndReleasesOnlyFiftyBeyond) {
    // Dynamic actors see 250 + (400 - 250) x 1.0 = 400 units.
    SceneMapTestActor* inside = Spawn("inside", 200.0f, 0.0f);
    SceneMapTestActor* edge = Spawn("edge", 0.0f, 0.0f);
    SceneMapTestActor* band = Spawn("band", 0.0f, 0.0f);
    SceneMapTestActor* beyond = Spawn("beyond", 0.0f, 0.0f);
    SceneMapTestActor* stand = Spawn("stand", 0.0f, 0.0f);
    stand->SetCanbeStand(1);
    // ComputeDistance is from the world centre less the radius (2 x sqrt 2
    // rounded into the box's sphere); place by the computed distance.
    auto place = [&](SceneMapTestActor* a, int32_t wanted) {
        for (float x = 0.0f; x < 1000.0f; x += 0.25f) {
            m_pLevel->MoveKActorPos(a, KVector3{x, 0.0f, 18.0f});
            if (a->ComputeDistance(m_Viewport.m_Pos) >= wanted) return;
        }
    };
    place(edge, 400);
    place(band, 449);
    place(beyond, 450);
    place(stand, 900);
    Walk();
    EXPECT_EQ(inside->m_nQueries, 1);
    EXPECT_EQ(edge->m_nQueries, 0);  // exactly at its view distance: not near
    EXPECT_EQ(edge->m_nReleases, 0);
    EXPECT_EQ(band->m_nReleases, 0);  // within the 50-unit band
    EXPECT_EQ(beyond->m_nReleases, 1);
    EXPECT_EQ(stand->m_nReleases, 0);  // standable actors keep theirs
    EXPECT_EQ(inside->m_fVisableDist, 400.0f);
    EXPECT_EQ(Opaque(), std::vector<std::string>{"inside"});  // the far ones hold no resources

    edge->m_bPossess = 1;  // holding its resources it is drawn even at the edge
    KSceneMap::s_bTestReleaseRes = 1;
    Walk();
    KSceneMap::s_bTestReleaseRes = 0;
    EXPECT_EQ(beyond->m_nReleases, 1);  // the game master's switch keeps them
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"inside", "edge"}));

    // A login or scripted scene (the engine's second level-mode switch off):
    // every actor asks for its resources whatever its distance and none is
    // released.
    m_pEngine->m_nSceneNodeWord = 0;
    Walk();
    m_pEngine->m_nSceneNodeWord = 1;
    EXPECT_EQ(beyond->m_nQueries, 1);
    EXPECT_EQ(stand->m_nQueries, 1);
    EXPECT_EQ(edge->m_nQueries, 1);
    EXPECT_EQ(beyond->m_nReleases, 1);  // unchanged
}

TEST_F(SceneMapTest, ResourceCallsLeftAsKActorsAreMarkedAndTheOwnOnesStillAsked) {
    auto spawn = [&](KRuntimeClass* cls, float x) {
        KActor* a = m_pLevel->SpawnKActor(cls, KVector3{}, KRotation{}, 1, 1, 0);
        a->SetupCollectionData(2.0f, 2.0f);
        m_pLevel->MoveKActorPos(a, KVector3{x, 0.0f, 18.0f});
        return a;
    };
    // Dynamic actors see 400 units; 700 is beyond the release band.
    KActor* plainNear = spawn(KRUNTIME_CLASS(KActor), 100.0f);
    KActor* plainFar = spawn(KRUNTIME_CLASS(KActor), 700.0f);
    auto* ownFar = static_cast<SceneMapPossessOnlyActor*>(spawn(KRUNTIME_CLASS(SceneMapPossessOnlyActor), 650.0f));
    auto* ownNear = static_cast<SceneMapPossessOnlyActor*>(spawn(KRUNTIME_CLASS(SceneMapPossessOnlyActor), 120.0f));
    struct Case {
        KActor* actor;
        uint8_t marks;
    };
    const Case cases[] = {
        {plainNear, KActor::kNoQueryWork},
        {plainFar, KActor::kNoReleaseWork | KActor::kAlwaysPossessed},
        {ownFar, KActor::kNoReleaseWork},
        {ownNear, KActor::kNoQueryWork},
    };
    for (int round = 1; round <= 3; ++round) {
        Walk();
        for (const Case& c : cases) EXPECT_EQ(c.actor->m_byNoResourceWork, c.marks) << "round " << round;
        EXPECT_EQ(ownFar->m_nAsked, round);  // its own answer, every walk
        EXPECT_EQ(ownNear->m_nAsked, 0);     // near: drawn without asking
        std::vector<KActor*> drawn;
        for (const KSceneMap::SSortEntry& e : m_pLevel->m_pSceneMap->m_vecOpaque) drawn.push_back(e.m_pActor);
        // KActor's own answer holds: the plain far one is drawn too.
        EXPECT_EQ(drawn, (std::vector<KActor*>{plainNear, ownNear, plainFar})) << "round " << round;
    }
    ownFar->m_bPossess = 1;  // holding its resources, the far one is drawn
    Walk();
    EXPECT_EQ(ownFar->m_nAsked, 4);
    std::vector<KActor*> drawn;
    for (const KSceneMap::SSortEntry& e : m_pLevel->m_pSceneMap->m_vecOpaque) drawn.push_back(e.m_pActor);
    EXPECT_EQ(drawn, (std::vector<KActor*>{plainNear, ownNear, ownFar, plainFar}));
}

TEST_F(SceneMapTest, TheViewBandSideIsTheDistancesSideAtEveryEdge) {
    KActor* a = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{}, KRotation{}, 1, 1, 0);
    m_pLevel->MoveKActorPos(a, KVector3{13.0f, -7.0f, 18.0f});
    const KVector3 c = a->m_vWorldCenter;
    const int32_t views[] = {-5, 0, 1, 37, 400, 850, 1700, 20000};
    const float radii[] = {0.0f, 0.5f, 2.0f, 6.3f, 28.28f, 700.0f, -3.0f};
    for (int32_t view : views)
        for (float radius : radii) {
            a->m_fBoundingRadius = radius;
            // Around both edges (view + radius, and 50 beyond), finely, and
            // across the whole range, coarsely.
            std::vector<double> at;
            for (double edge : {double(view) + radius, double(view) + radius + 50.0})
                for (double off = -3.0; off <= 3.0; off += 0.0625) at.push_back(edge + off);
            for (double x = 0.0; x < 30000.0; x += 97.3) at.push_back(x);
            for (double x : at) {
                if (x < 0.0) continue;
                const KVector3 p{c.x + float(x) * 0.6f, c.y - float(x) * 0.8f, c.z};
                const int32_t d = a->ComputeDistance(p);
                const int expected = d < view ? -1 : (int64_t(d) >= int64_t(view) + KSceneMap::kReleaseBand ? 1 : 0);
                ASSERT_EQ(KSceneMap::ViewBandSide(a, p, view), expected)
                    << "view " << view << " radius " << radius << " at " << x << " distance " << d;
            }
        }
}

TEST_F(SceneMapTest, TheWalkSkipsHiddenCulledAndEnvironmentActorsAndSortsByKey) {
    SceneMapTestActor* near = Spawn("near", 50.0f, 0.0f);
    SceneMapTestActor* far = Spawn("far", 150.0f, 0.0f);
    SceneMapTestActor* behind = Spawn("behind", -150.0f, 0.0f);
    SceneMapTestActor* hidden = Spawn("hidden", 60.0f, 10.0f);
    SceneMapTestActor* env = Spawn("env", 70.0f, -10.0f);
    SceneMapTestActor* post1 = Spawn("post1", 80.0f, 0.0f);
    SceneMapTestActor* post2 = Spawn("post2", 120.0f, 0.0f);
    (void)near;
    (void)far;
    (void)behind;
    hidden->m_bSceneVisible = 0;
    env->m_bIsEnvObj = 1;
    post1->m_bIsPostRender = 1;
    post2->m_bIsPostRender = 1;
    Walk();
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"near", "far"}));
    const std::vector<KSceneMap::SSortEntry>& post = m_pLevel->m_pSceneMap->m_vecPostRender;
    ASSERT_EQ(post.size(), 2u);
    EXPECT_EQ(post[0].m_pActor, post2);  // farthest first
    EXPECT_GT(post[0].m_fKey, KSceneMap::kSortKeyOffset);
    EXPECT_NEAR(near->m_fCameraDistance, float(near->ComputeDistance(m_Viewport.m_Pos)) + near->m_fBoundingRadius,
                0.001f);

    m_pEngine->m_bEnvironmentObj = 0;  // environment objects shown
    Walk();
    EXPECT_EQ(Opaque(), (std::vector<std::string>{"near", "env", "far"}));
}

TEST_F(SceneMapTest, TheWalkPlacesTheShadowFootprintByTheCameraModeOnlyWhileShadowsAreOn) {
    m_pLevel->InitLevelActor();
    KShadowMap* map = m_pLevel->m_pShadowMap;
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* what;
        int32_t shadowType;
        int32_t lookMode;
        float size;
        KVector3 position;
    };
    // The eye at (0, 0, 20) looking along +x at the chased point (200, 0, 20).
    const Case cases[] = {
        {"shadows off: untouched", 1, 0, 200.0f, KVector3{0.0f, 0.0f, 0.0f}},
        {"free camera: 400 wide, 200 ahead of the eye", 2, 0, 400.0f, KVector3{200.0f, 0.0f, 20.0f}},
        {"chasing: 200 wide on the chased point", 2, 1, 200.0f, KVector3{200.0f, 0.0f, 20.0f}},
        {"free again", 2, 0, 400.0f, KVector3{200.0f, 0.0f, 20.0f}},
    };
    Look(KVector3{0.0f, 0.0f, 20.0f}, KVector3{200.0f, 0.0f, 20.0f});
    for (const Case& c : cases) {
        m_pEngine->m_nShadowType = c.shadowType;
        m_Viewport.m_nLookMode = c.lookMode;
        map->m_bValid = 1;  // as if its ground had been gathered
        Walk();
        EXPECT_EQ(map->m_fSize, c.size) << c.what;
        EXPECT_NEAR(map->m_Pos.x, c.position.x, 1e-3f) << c.what;
        EXPECT_NEAR(map->m_Pos.y, c.position.y, 1e-3f) << c.what;
        EXPECT_NEAR(map->m_Pos.z, c.position.z, 1e-3f) << c.what;
        // The footprint's place is the same in the last three cases: only a
        // changed size may make it gather its ground again.
        EXPECT_EQ(map->m_bValid, c.shadowType == 2 ? 0 : 1) << c.what;
    }
    m_Viewport.m_nLookMode = 0;
}

TEST_F(SceneMapTest, RenderActorDrawsByGroupThenAlphaFarthestFirstThenPostAndDeferred) {
    SceneMapTestActor* a = Spawn("a", 50.0f, 0.0f);
    SceneMapTestActor* b = Spawn("b", 100.0f, 0.0f);
    SceneMapTestActor* c = Spawn("c", 150.0f, 0.0f);
    SceneMapTestActor* p = Spawn("p", 120.0f, 0.0f);
    a->m_bAlpha = 1;
    c->m_bAlpha = 1;
    a->SetRenderOrder(2);
    p->m_bIsPostRender = 1;
    Walk();
    m_pLevel->m_pSceneMap->ProcessSkelActor(b);  // dropped: RenderActor empties the deferred list first
    m_pLevel->m_pSceneMap->RenderActor(m_pLevel, &m_Viewport, 0);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"b:1", "c:1", "a:1",  // group 0 nearest first, then group 2
                                               "c:2", "a:2",          // alpha: group 0, then group 2
                                               "p:0",                 // post-render
                                               "c:post", "b:post", "a:post"}));  // opaque list reversed
}

TEST_F(SceneMapTest, WithoutLevelLightTheFrameHasNoSkyAndNoFog) {
    SceneTestRenderer renderer;
    Spawn("a", 50.0f, 0.0f);
    m_pLevel->AddKViewport(&m_Viewport);
    m_pLevel->m_bLevelLightEnable = 0;
    Walk();
    renderer.ClearCalls();
    m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
    std::vector<std::string> seq;
    for (const std::string& name : renderer.Sequence())
        if (name != "GetTmpRenderTexture") seq.push_back(name);
    ASSERT_GE(seq.size(), 6u);
    EXPECT_EQ(seq[0], "SetTransform");
    EXPECT_EQ(seq[1], "SetTransform");
    EXPECT_EQ(seq[2], "Lock");
    EXPECT_EQ(seq[3], "Clear");
    EXPECT_EQ(renderer.Calls("Clear")[0].args[3], double(0xFF7F7F7Fu));
    EXPECT_EQ(seq.back(), "Present");
    EXPECT_EQ(seq[seq.size() - 2], "UnLock");
    for (const RecordingRenderInterface::Call& fog : renderer.Calls("SetFogState")) EXPECT_EQ(fog.args[0], 0.0);
    EXPECT_EQ(renderer.Count("DoPostProcess"), 0u);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a:1", "a:post"}));

    // A glow effect runs the post-process with the weather's arguments when there is weather.
    renderer.m_nHaveEffect = 1;
    renderer.m_strEffectName = u"Glow";
    m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
    EXPECT_EQ(renderer.Count("DoPostProcess"), 1u);
    // The engine's glow switch (an effect chain selected) runs it too,
    // whatever the renderer answers.
    renderer.m_nHaveEffect = 0;
    m_pEngine->m_bEffect = 1;
    m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
    m_pEngine->m_bEffect = 0;
    EXPECT_EQ(renderer.Count("DoPostProcess"), 2u);
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

TEST_F(SceneMapTest, WithLevelLightTheSkyComesFirstThenTheWeatherFogThenActorsThenGlow) {
    SceneTestRenderer renderer;
    Spawn("a", 50.0f, 0.0f);
    m_pLevel->AddKViewport(&m_Viewport);
    m_pLevel->m_bLevelLightEnable = 1;
    m_pLevel->InitLevelActor();  // sky box, lens flare, projector, shadow map
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(weather, nullptr);
    weather->m_pLevel = m_pLevel;
    weather->SetupTimeSlotDefaultProperty();
    m_pLevel->m_pWeatherController = weather;
    ASSERT_NE(m_pLevel->m_pSkyBox, nullptr);
    renderer.m_nHaveEffect = 1;
    renderer.m_strEffectName = u"Glow";
    Walk();
    renderer.ClearCalls();
    m_Log.clear();
    m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
    const std::vector<std::string> seq = renderer.Sequence();
    auto first = [&](const std::string& name) {
        for (size_t i = 0; i < seq.size(); ++i)
            if (seq[i] == name) return int(i);
        return -1;
    };
    auto last = [&](const std::string& name) {
        for (size_t i = seq.size(); i-- > 0;)
            if (seq[i] == name) return int(i);
        return -1;
    };
    // The sky: depth writes off, then on, then a depth-only clear.
    const int skyStart = first("SetZWriteEnable");
    ASSERT_GE(skyStart, 0);
    EXPECT_GT(skyStart, first("Clear"));  // after the frame's grey clear
    EXPECT_EQ(renderer.Calls("Clear")[1].args[1], 0.0);  // the sky's: no colour target
    // The glow's arguments come from the weather, then the post-process.
    ASSERT_GE(first("SetGlowArg"), 0);
    EXPECT_LT(first("SetGlowArg"), first("DoPostProcess"));
    EXPECT_LT(last("SetZWriteEnable"), first("DoPostProcess"));
    EXPECT_EQ(renderer.Last("SetGlowArg").args[0], double(weather->GetGlowBright()));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a:1", "a:post"}));
    EXPECT_EQ(seq.back(), "Present");
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

// The fog of the frame takes the weather's colour word, whose bytes are
// alpha, red, green, blue in memory order; fog off carries opaque black.
TEST_F(SceneMapTest, TheWeatherFogKeepsItsColourWordsChannels) {
    SceneTestRenderer renderer;
    Spawn("a", 50.0f, 0.0f);
    m_pLevel->AddKViewport(&m_Viewport);
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(weather, nullptr);
    weather->m_pLevel = m_pLevel;
    weather->SetupTimeSlotDefaultProperty();
    weather->m_bFlowTime = 0;  // every value from static slot 0
    m_pLevel->m_pWeatherController = weather;
    ASSERT_GT(weather->m_vcepStaticTimeSlot.Count(), 0);
    KWeatherTimeSlot& slot = *weather->m_vcepStaticTimeSlot[0];
    slot.m_bFogEnable = 1;
    const struct {
        uint32_t word;
        uint32_t argb;
    } cases[] = {
        {WeatherColor(200, 10, 20), 0xFFC80A14u},
        {WeatherColor(0, 0, 255, 128), 0x800000FFu},
        {WeatherColor(255, 0, 0), 0xFFFF0000u},
        {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    Walk();
    for (const auto& c : cases) {
        slot.m_oFogColor = c.word;
        m_pLevel->m_bLevelLightEnable = 1;
        renderer.ClearCalls();
        m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
        // The weather's fog comes first; later states of the frame turn it off.
        ASSERT_GE(renderer.Count("SetFogState"), 1u);
        EXPECT_EQ(renderer.Calls("SetFogState")[0].args[0], 1.0);
        EXPECT_EQ(renderer.Calls("SetFogState")[0].args[1], double(c.argb)) << std::hex << c.word;
    }
    m_pLevel->m_bLevelLightEnable = 0;
    renderer.ClearCalls();
    m_pLevel->m_pSceneMap->RenderScene(m_pLevel);
    ASSERT_GE(renderer.Count("SetFogState"), 1u);
    for (const RecordingRenderInterface::Call& fog : renderer.Calls("SetFogState")) {
        EXPECT_EQ(fog.args[0], 0.0);
        EXPECT_EQ(fog.args[1], double(0xFF000000u));
    }
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

// Emitter slots are filled lowest free first: emptying slot 2 while the
// first free slot is 5 makes 2 the next one filled. An id table entry past
// the slots is a broken invariant and fatal, in both lookups.
TEST_F(SceneMapTest, EmitterSlotsFillLowestFreeFirstAndABrokenIdIsFatal) {
    KSceneMap& scene = *m_pLevel->m_pSceneMap;
    std::vector<KEmitterActor*> emitters;
    for (uint32_t id = 1; id <= 8; ++id) {
        auto* e = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        ASSERT_NE(e, nullptr);
        e->m_dwEmitterID = 100 + id;
        emitters.push_back(e);
    }
    for (int i = 0; i < 7; ++i) ASSERT_EQ(scene.RegEmitterActor(emitters[size_t(i)], i & 1, 40 + i, 0), 0);
    EXPECT_EQ(scene.m_wFirstFreeEmitterSlot, 0xFFFF);
    const uint32_t id5 = emitters[5]->m_dwEmitterID;
    ASSERT_EQ(scene.UnRegEmitterActor(emitters[5]), 0);
    EXPECT_EQ(scene.m_wFirstFreeEmitterSlot, 5);
    EXPECT_EQ(emitters[5]->m_dwEmitterID, 0u);
    EXPECT_EQ(scene.GetEmitterActor(id5), nullptr);
    EXPECT_EQ(scene.UnRegEmitterActor(emitters[5]), -1) << "no longer registered";
    ASSERT_EQ(scene.UnRegEmitterActor(emitters[2]), 0);
    EXPECT_EQ(scene.m_wFirstFreeEmitterSlot, 2);
    EXPECT_EQ(scene.m_vecEmitterSlots[2].m_pEmitter, nullptr);
    EXPECT_EQ(scene.m_vecEmitterSlots[2].m_nSetting, 42) << "an emptied slot keeps its settings";
    ASSERT_EQ(scene.RegEmitterActor(emitters[7], 1, 9, 1), 0);
    EXPECT_EQ(scene.m_vecEmitterSlots[2].m_pEmitter, emitters[7]);
    EXPECT_EQ(scene.m_vecEmitterSlots[2].m_nLayer, 1);
    EXPECT_EQ(scene.m_wFirstFreeEmitterSlot, 5) << "the next empty slot after the one filled";
    EXPECT_EQ(scene.GetEmitterActor(108), emitters[7]);
    EXPECT_EQ(scene.m_vecEmitterSlots.Count(), 7);

    ASSERT_TRUE(scene.m_hashEmitterSlot.InsertUniqueResize(999u, uint16_t(7)).inserted);
    KLogCapture log;
    ResetExceptionHistory();
    EXPECT_THROW(scene.GetEmitterActor(999u), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"Fatal Error!"), std::u16string::npos);
    EXPECT_NE(GetExceptionHistory().find(u"KSceneMap::GetEmitterActor"), std::u16string::npos);
    ResetExceptionHistory();
    emitters[6]->m_dwEmitterID = 999u;
    EXPECT_THROW(scene.UnRegEmitterActor(emitters[6]), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"KSceneMap::UnRegEmitterActor"), std::u16string::npos);
    EXPECT_TRUE(log.Contains(u"(Src\\KSceneMap:170) Fatal Error!")) << log.Dump();
    ResetExceptionHistory();
}

}  // namespace
