// The vertex-animated mesh actor: element placement, the element draws,
// the animation clock and the level record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <limits>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelTestSupport.h"
#include "MeshActorTestSupport.h"
#include "PlatformClock.h"
#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "files/EngineManagers.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/TerrainMaterialRiri.h"
#include "EngineScopes.h"

namespace {

using AnimTestBytes = std::vector<uint8_t>;

class AnimMeshActorTest : public MeshActorFixture {
public:
    ~AnimMeshActorTest() noexcept override { DropTestMeshHolds(); }

protected:
    void SetUp() override {
        Platform::SRand(7);
        // A known fraction table: 0.1, 0.2, ... 0.9, 0.1, ...
        CProbabilityManager* p = CProbabilityManager::Instance();
        for (int32_t i = 0; i < CProbabilityManager::kFractionCount; ++i) p->m_aFractions[i] = float(i % 9 + 1) / 10.0f;
    }
    KAnimMeshActor* Actor(std::vector<uint32_t> times, uint16_t elements = 1) {
        return MakeTestAnimMeshActor(MakeTestAnimMesh(std::move(times)), {MakeTestMaterialProperty(u"T.SOLID")},
                                     elements);
    }
    // The z of the first wedge in the actor's position stream.
    static float FirstZ(KAnimMeshActor* a) {
        float z = 0.0f;
        std::memcpy(&z, a->m_PositionStream.m_pVertexData + 8, 4);
        return z;
    }
};

TEST_F(AnimMeshActorTest, DiscOffsetsAreIntegerPointsWithinTheRadiusAndBadRadiiEnd) {
    KAnimMeshActor* a = Actor({10000}, 200);
    a->m_bAttachTerrain = 0;
    a->m_bCircleArea = 1;
    a->m_fRadius = 25.0f;
    a->SetBiasTranslate();
    ASSERT_EQ(a->m_vecBiasTranslate.Count(), 200);
    for (const KVector3& v : a->m_vecBiasTranslate) {
        EXPECT_EQ(v.x, std::floor(v.x));
        EXPECT_EQ(v.y, std::floor(v.y));
        EXPECT_LE(v.x * v.x + v.y * v.y, 625.0f);
        EXPECT_EQ(v.z, 0.0f);
    }

    // Radii the draw cannot use as they are: each ends with offsets inside
    // the radius it counts with.
    struct Case {
        float radius;
        float counted;
    };
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {-5.0f, 0.0f},
                          {1.0e9f, KAnimMeshActor::kMaxRadius},
                          {std::numeric_limits<float>::infinity(), KAnimMeshActor::kMaxRadius},
                          {0.55f, 0.55f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        a->m_fRadius = c.radius;
        EXPECT_EQ(a->GetSafeRadius(), c.counted);
        a->SetBiasTranslate();
        ASSERT_EQ(a->m_vecBiasTranslate.Count(), 200);
        for (const KVector3& v : a->m_vecBiasTranslate) EXPECT_LE(std::hypot(v.x, v.y), c.counted + 1.0f);
    }

    // The box: integer points in the box, centred on the actor.
    a->m_bCircleArea = 0;
    a->m_vBiasTranslate = KVector3{10.0f, 4.0f, 0.0f};
    a->SetBiasTranslate();
    for (const KVector3& v : a->m_vecBiasTranslate) {
        EXPECT_GE(v.x, -5.0f);
        EXPECT_LE(v.x, 5.0f);
        EXPECT_GE(v.y, -2.0f);
        EXPECT_LE(v.y, 2.0f);
    }
}

TEST_F(AnimMeshActorTest, ScalesAndAnglesComeFromTheFractionTable) {
    KAnimMeshActor* a = Actor({10000}, 2);
    const float range[6] = {1.0f, 2.0f, 3.0f, 5.0f, 0.0f, 10.0f};
    std::copy(std::begin(range), std::end(range), a->m_ScaleRange);
    a->SetBiasScale();
    // Drawn z, y, x: fractions 0.2, 0.3, 0.4 for element 0.
    ASSERT_EQ(a->m_vecBiasScale.Count(), 2);
    EXPECT_FLOAT_EQ(a->m_vecBiasScale[0].z, 2.0f);
    EXPECT_FLOAT_EQ(a->m_vecBiasScale[0].y, 3.6f);
    EXPECT_FLOAT_EQ(a->m_vecBiasScale[0].x, 1.4f);
    a->SetBiasRotate();
    ASSERT_EQ(a->m_vecBiasRotate.Count(), 2);
    EXPECT_FLOAT_EQ(a->m_vecBiasRotate[0], -3.1415193f + 0.8f * 6.2830386f);
}

TEST_F(AnimMeshActorTest, EachSectionDrawsEveryElementWithTheStatesOfTheFirst) {
    struct Case {
        uint16_t elements;
        std::vector<double> ibLast;  // the last argument of each DrawPrimitiveIB
        size_t between;              // DrawIndexedPrimitive calls
    };
    const Case cases[] = {{1, {1}, 0}, {2, {0, 1}, 0}, {4, {0, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        KAnimMeshActor* a = Actor({10000}, c.elements);
        a->m_bUseScale = 0;
        a->m_bUseRotate = 0;
        a->m_bAttachTerrain = 0;
        a->SetPosition(KVector3{100.0f, 200.0f, 3.0f});
        a->m_vecBiasTranslate[0] = KVector3{7.0f, 7.0f, 0.0f};  // stored, not used: element 0 is at the actor
        renderer.ClearCalls();
        const int32_t before = g_EngineStats.m_nAnimMeshTriangleCount;
        const int32_t actorsBefore = g_EngineStats.m_nAnimMeshActorCount;
        a->Render(nullptr, nullptr, kRenderModeAll);
        EXPECT_EQ(g_EngineStats.m_nAnimMeshActorCount - actorsBefore, 1);  // one actor, however many elements
        const auto draws = renderer.Calls("DrawPrimitiveIB");
        // Every element drawn adds its section's primitive count for the
        // debug overlay.
        double primitives = 0.0;
        for (const auto& d : draws) primitives += d.args[1];
        for (const auto& d : renderer.Calls("DrawIndexedPrimitive")) primitives += d.args[1];
        EXPECT_GT(primitives, 0.0);
        EXPECT_EQ(g_EngineStats.m_nAnimMeshTriangleCount - before, int32_t(primitives));
        ASSERT_EQ(draws.size(), c.ibLast.size());
        for (size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].args[2], c.ibLast[i]);
        EXPECT_EQ(renderer.Count("DrawIndexedPrimitive"), c.between);
        EXPECT_EQ(renderer.Count("SetCurrentState"), 1u);
        EXPECT_EQ(renderer.Count("SetAlphaLevel"), 1u);
        const auto transforms = renderer.Calls("SetTransform");
        ASSERT_GE(transforms.size(), size_t(c.elements));
        EXPECT_EQ(transforms[0].args[1], 100.0);
        EXPECT_EQ(transforms[0].args[2], 200.0);
        if (c.elements > 1) {
            EXPECT_EQ(transforms[1].args[1], 110.0);  // element 1: offset (10, 0, 0)
        }
        EXPECT_EQ(renderer.Last("SetAnimStreamBuffer").args[0], 0.0);
    }
}

TEST_F(AnimMeshActorTest, PassesDeferFadingActorsAndAlphaMaterialsAndDepthPassesDrawNoElement) {
    KAnimMeshActor* a = Actor({10000}, 2);
    KAnimMeshActor* glass =
        MakeTestAnimMeshActor(MakeTestAnimMesh({10000}), {MakeTestMaterialProperty(u"T.GLASS", true)}, 1);
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    KSceneMap scene;
    KSceneMap* keptScene = level->m_pSceneMap;
    level->m_pSceneMap = &scene;
    a->m_pLevel = level;
    glass->m_pLevel = level;

    // A fading actor: passes 1 and 3 hand it to the scene map (its collision
    // list while a collision keeps it see-through), pass 2 draws it as pass 0.
    a->m_byAlphaLevel = 128;
    renderer.ClearCalls();
    EXPECT_EQ(a->Render(nullptr, nullptr, kRenderModeMain), 0);
    ASSERT_EQ(scene.m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(scene.m_vecpAlphaActor[0], a);
    a->m_bCollisionAlphaActive = 1;
    a->m_nCollisionAlphaStamp = g_nOcclusionStamp;
    EXPECT_EQ(a->Render(nullptr, nullptr, kRenderModeDepth), 0);
    ASSERT_EQ(scene.m_vecpSkelActor.Count(), 1);
    EXPECT_EQ(scene.m_vecpSkelActor[0], a);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB") + renderer.Count("RenderDepthAnim"), 0u);
    a->m_bCollisionAlphaActive = 0;
    a->Render(nullptr, nullptr, kRenderModeAlpha);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);  // its solid material, both elements

    // Opaque: the depth passes go through the renderer's depth pass of the
    // whole actor (alpha flag on pass 4) and draw no element.
    a->m_byAlphaLevel = 255;
    renderer.ClearCalls();
    EXPECT_EQ(a->Render(nullptr, nullptr, kRenderModeDepth), 0);
    EXPECT_EQ(a->Render(nullptr, nullptr, kRenderModeDepthAlpha), 0);
    const auto depth = renderer.Calls("RenderDepthAnim");
    ASSERT_EQ(depth.size(), 2u);
    EXPECT_EQ(depth[0].args[0], 0.0);
    EXPECT_EQ(depth[1].args[0], 1.0);
    EXPECT_EQ(depth[0].object, a);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);

    // A translucent material: pass 1 queues the actor once and skips it,
    // pass 2 draws it.
    renderer.ClearCalls();
    scene.m_vecpAlphaActor.Resize(0);
    glass->Render(nullptr, nullptr, kRenderModeMain);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    ASSERT_EQ(scene.m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(scene.m_vecpAlphaActor[0], glass);
    glass->Render(nullptr, nullptr, kRenderModeAlpha);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);

    a->m_pLevel = nullptr;
    glass->m_pLevel = nullptr;
    level->m_pSceneMap = keptScene;
    level->Destroy();
}

// What each property row's change callback redoes.
TEST_F(AnimMeshActorTest, EachPropertyCallbackRedoesItsOwnPart) {
    KAnimMeshActor* a = Actor({10000, 20000}, 3);
    a->m_bAttachTerrain = 0;
    a->m_bCircleArea = 1;
    a->InitBuildMesh();
    // The two switches only mark the matrices stale.
    a->m_bMatrixReady = 1;
    KAnimMeshActor::InvalidateMatrix(a);
    EXPECT_EQ(a->m_bMatrixReady, 0u);
    EXPECT_FLOAT_EQ(a->m_vecBiasScale[0].x, 1.0f);
    // The scale range draws the scales again (fractions z, y, x) and marks the matrices stale.
    a->m_bMatrixReady = 1;
    const float range[6] = {2.0f, 2.0f, 3.0f, 3.0f, 4.0f, 4.0f};
    std::copy(std::begin(range), std::end(range), std::begin(a->m_ScaleRange));
    KAnimMeshActor::CallBackFunctionBiasScale(a);
    EXPECT_EQ(a->m_bMatrixReady, 0u);
    EXPECT_FLOAT_EQ(a->m_vecBiasScale[2].x, 2.0f);
    EXPECT_FLOAT_EQ(a->m_vecBiasScale[2].z, 4.0f);
    // The placement rows draw the offsets again (a disc of radius 0: all at the actor).
    a->m_fRadius = 0.0f;
    KAnimMeshActor::CallBackFunctionBiasTranslate(a);
    ASSERT_EQ(a->m_vecBiasTranslate.Count(), 3);
    EXPECT_FLOAT_EQ(a->m_vecBiasTranslate[1].x, 0.0f);
    // The element count makes all three lists again.
    a->m_wElementNum = 5;
    KAnimMeshActor::CallBackFunctionElementNum(a);
    EXPECT_EQ(a->m_vecBiasTranslate.Count(), 5);
    EXPECT_EQ(a->m_vecBiasScale.Count(), 5);
    EXPECT_EQ(a->m_vecBiasRotate.Count(), 5);
    // A speed of 0 shows the base pose at once.
    a->Tick(0.5);
    a->ProcessAnim();
    ASSERT_FLOAT_EQ(FirstZ(a), 1.5f);
    a->m_fAnimSpeed = 0.0f;
    KAnimMeshActor::CallBackFunctionAnimSpeed(a);
    EXPECT_FLOAT_EQ(FirstZ(a), 0.0f);
}

TEST_F(AnimMeshActorTest, TheClockStepsAtMostThirtyTimesASecondAndWraps) {
    // Key frames at 1 s and 2 s; the start bias 0.5 puts the time at 1 s.
    KAnimMeshActor* a = Actor({10000, 20000});
    a->InitBuildMesh();
    EXPECT_EQ(renderer.Last("SetAnimStreamBuffer").args[0], 1.0);
    a->Tick(0.5);
    a->ProcessAnim();
    EXPECT_DOUBLE_EQ(a->m_dTotalTime, 2.0);
    EXPECT_EQ(a->m_nKeyFrameNum, 2);
    EXPECT_NEAR(a->m_dAnimTime, 1.5, 1e-9);
    EXPECT_FLOAT_EQ(FirstZ(a), 1.5f);  // half way from frame 0 (z 1) to frame 1 (z 2)

    a->Tick(0.02);  // below a thirtieth of a second: no step
    a->ProcessAnim();
    EXPECT_NEAR(a->m_dAnimTime, 1.5, 1e-9);
    a->Tick(0.98);  // 2.5 wraps to 0.5
    a->ProcessAnim();
    EXPECT_NEAR(a->m_dAnimTime, 0.5, 1e-9);
    EXPECT_FLOAT_EQ(FirstZ(a), 0.5f);  // half way from the base pose (z 0) to frame 0

    // Negative speed runs backwards and wraps below 0.
    a->m_fAnimSpeed = -1.0f;
    a->Tick(1.0);
    a->ProcessAnim();
    EXPECT_NEAR(a->m_dAnimTime, 1.5, 1e-9);

    // A huge pause or speed ends in one step.
    a->m_fAnimSpeed = 1.0e30f;
    a->Tick(1.0e12);
    a->ProcessAnim();
    EXPECT_GE(a->m_dAnimTime, 0.0);
    EXPECT_LT(a->m_dAnimTime, 2.0);

    // A speed of 0 freezes it.
    a->m_fAnimSpeed = 0.0f;
    const double held = a->m_dAnimTime;
    a->Tick(1.0);
    a->ProcessAnim();
    EXPECT_EQ(a->m_dAnimTime, held);
}

TEST_F(AnimMeshActorTest, NoKeyFramesKeepsTheBasePoseAndPlayOnceStopsThere) {
    KAnimMeshActor* still = Actor({});
    still->InitBuildMesh();
    still->Tick(1.0);
    still->ProcessAnim();
    EXPECT_EQ(still->m_dTotalTime, 0.0);
    EXPECT_EQ(FirstZ(still), 0.0f);

    KAnimMeshActor* a = Actor({10000, 20000});
    a->m_bLoopAnim = 0;
    a->InitBuildMesh();
    a->Tick(0.5);
    a->ProcessAnim();
    EXPECT_LT(a->m_dTotalTime, 0.0);  // still until asked
    a->PlayAnimOnce();
    EXPECT_EQ(a->m_bPlayOnce, 1u);
    EXPECT_EQ(a->m_dElapsedTime, 0.0);
    a->Tick(0.6);
    a->ProcessAnim();
    EXPECT_NEAR(a->m_dAnimTime, 1.6, 1e-9);
    a->Tick(0.6);  // past the end: back to the base pose, and it stops
    a->ProcessAnim();
    EXPECT_EQ(a->m_bPlayOnce, 0u);
    EXPECT_EQ(a->m_dAnimTime, 0.0);
    EXPECT_EQ(FirstZ(a), 0.0f);
    a->Tick(0.5);
    a->ProcessAnim();
    EXPECT_EQ(a->m_dAnimTime, 0.0);

    // A looping actor ignores the request.
    KAnimMeshActor* loop = Actor({10000});
    loop->PlayAnimOnce();
    EXPECT_EQ(loop->m_bPlayOnce, 0u);
}

TEST_F(AnimMeshActorTest, AReloadKeepsOffsetsAndRedrawsScales) {
    KAnimMeshActor* a = Actor({10000}, 3);
    a->m_bAttachTerrain = 0;
    a->m_fRadius = 12.0f;
    a->SetBiasTranslate();
    a->SetBiasScale();
    const AnimTestBytes record = CKArchive::SaveToBytes([&](CKArchive* ar) { EXPECT_EQ(a->SaveActorProperties(ar), 0); });

    KAnimMeshActor* b = Actor({10000}, 0);
    ASSERT_EQ(LoadActorRecord(b, record), 0);
    ASSERT_EQ(b->m_wElementNum, 3);
    EXPECT_EQ(b->m_fRadius, 12.0f);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(b->m_vecBiasTranslate[i], a->m_vecBiasTranslate[i]);
    ASSERT_EQ(b->m_vecBiasScale.Count(), 3);
    // A second load of the same record: the same offsets, new scales (the
    // fraction cursor moved on).
    a->m_ScaleRange[1] = 2.0f;
    const AnimTestBytes wide = CKArchive::SaveToBytes([&](CKArchive* ar) { a->SaveActorProperties(ar); });
    ASSERT_EQ(LoadActorRecord(b, wide), 0);
    const float first = b->m_vecBiasScale[0].x;
    ASSERT_EQ(LoadActorRecord(b, wide), 0);
    EXPECT_NE(b->m_vecBiasScale[0].x, first);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(b->m_vecBiasTranslate[i], a->m_vecBiasTranslate[i]);
}

TEST_F(AnimMeshActorTest, BadRecordsAreLoggedNotFatal) {
    KAnimMeshActor* a = Actor({10000}, 3);
    a->m_bAttachTerrain = 0;
    a->SetBiasTranslate();
    AnimTestBytes record = CKArchive::SaveToBytes([&](CKArchive* ar) { a->SaveActorProperties(ar); });
    // The element count sits 4 + 2 bytes... find it from the end: offsets
    // (36), count (4), anim speed, max z, min z, box (12), radius, circle,
    // attach (16 bytes), then the count's 2 bytes.
    const size_t tail = 8 + 24 + 36 + 4 + 4 + 4 + 4 + 12 + 4 + 4 + 4;
    const size_t countAt = record.size() - tail - 2;
    ASSERT_EQ(record[countAt], 3);
    record[countAt] = 5;  // five elements, three offsets
    KAnimMeshActor* b = Actor({10000}, 0);
    {
        KLogCapture log;
        ASSERT_EQ(LoadActorRecord(b, record), 0);
        EXPECT_TRUE(log.Contains(u"3 offsets for 5 elements"));
    }
    EXPECT_EQ(b->m_vecBiasTranslate.Count(), 5);

    // Cut short and a huge offset count: refused.
    AnimTestBytes cut(record.begin(), record.end() - 10);
    KLogCapture log;
    EXPECT_EQ(LoadActorRecord(b, cut), -1);
    AnimTestBytes huge = record;
    const size_t countOfOffsets = record.size() - 8 - 24 - 36 - 4;
    huge[countOfOffsets + 3] = 0x7F;
    EXPECT_EQ(LoadActorRecord(b, huge), -1);
    EXPECT_TRUE(log.Contains(u"cut short"));

    // A NaN radius is logged and draws at the centre.
    a->m_fRadius = std::numeric_limits<float>::quiet_NaN();
    const AnimTestBytes nan = CKArchive::SaveToBytes([&](CKArchive* ar) { a->SaveActorProperties(ar); });
    KLogCapture nanLog;
    ASSERT_EQ(LoadActorRecord(b, nan), 0);
    EXPECT_TRUE(nanLog.Contains(u"radius"));
}

// Short element lists are data (drawn again above); the two matrix lists
// are made and freed together, so lists of two lengths are a broken actor.
TEST_F(AnimMeshActorTest, MatrixListsOfTwoLengthsRaiseTheFatalAssertion) {
    KAnimMeshActor* a = Actor({10000}, 2);
    a->m_bAttachTerrain = 0;
    a->SetElementNum();
    a->CaculateBiasMatrix();
    a->CaculateBiasMatrix();  // rebuilt from lists of one length
    ASSERT_EQ(a->m_vecpElementMatrix.Count(), 2);
    ASSERT_EQ(a->m_vecpTranslateMatrix.Count(), 2);
    a->m_vecpTranslateMatrix.PushBack(new KMatrix);
    KLogCapture log;
    EXPECT_THROW(a->CaculateBiasMatrix(), const char16_t*);
    EXPECT_TRUE(log.Contains(u"(Src\\KAnimMeshActor:906) Fatal error!!"));
}

TEST_F(AnimMeshActorTest, TheBoxCoversTheDiscAndTheRayMeetsOnlyTheBox) {
    KAnimMeshActor* a = Actor({10000}, 1);
    a->m_fRadius = 25.0f;
    a->m_fMaxBiasZ = 2.0f;
    a->m_fMinBiasZ = -1.0f;
    a->CaculateBoundingBox();
    // Half extents 25, 25 and (5 + 2 - (-2 - 1)) / 2.
    EXPECT_FLOAT_EQ(std::fabs(a->m_OBB.m_vExtent.x), 25.0f);
    EXPECT_FLOAT_EQ(std::fabs(a->m_OBB.m_vExtent.z), 5.0f);
    float d = 0.0f;
    KVector3 point, normal;
    EXPECT_EQ(a->CheckIntersect(KVector3{0.0f, 0.0f, 100.0f}, KVector3{0.0f, 0.0f, -1.0f}, d, point, 1000.0f, 0,
                                normal),
              1);
    EXPECT_EQ(normal, KVector3(0.0f, 0.0f, 1.0f));
    a->SetResourceState(CMeshActorStateFadeInWork::Instance());
    EXPECT_EQ(a->CheckIntersect(KVector3{0.0f, 0.0f, 100.0f}, KVector3{0.0f, 0.0f, -1.0f}, d, point, 1000.0f, 0,
                                normal),
              0);
}

TEST_F(AnimMeshActorTest, CloneCopiesTheSettingsAndMakesTheElements) {
    KAnimMeshActor* a = Actor({10000}, 4);
    a->m_bAttachTerrain = 0;
    a->m_fRadius = 6.0f;
    a->m_fAnimSpeed = 0.25f;
    a->m_ScaleRange[5] = 3.0f;
    KAnimMeshActor* b = Actor({10000}, 0);
    a->CloneProperties(b);
    EXPECT_EQ(b->m_wElementNum, 4);
    EXPECT_EQ(b->m_fRadius, 6.0f);
    EXPECT_EQ(b->m_fAnimSpeed, 0.25f);
    EXPECT_EQ(b->m_ScaleRange[5], 3.0f);
    EXPECT_EQ(b->m_vecBiasTranslate.Count(), 4);
    EXPECT_EQ(b->m_vecBiasScale.Count(), 4);
    EXPECT_EQ(b->m_vecBiasRotate.Count(), 4);
}

TEST_F(AnimMeshActorTest, TheMeshInfoShowsTheFacesOfAllElementsAndTheClock) {
    KAnimMeshActor* a = Actor({10000, 20000}, 5);
    a->ShowMeshInfo();
    auto texts = renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);  // no clock yet
    EXPECT_EQ(texts[0].text, u"MeshActorSection Number : 1");
    EXPECT_EQ(texts[1].text, u"Total Mesh Face Number : 1 (Single) X 5 (Element Number) = 5");
    EXPECT_EQ(texts[1].args[1], 20.0);
    a->InitBuildMesh();
    a->Tick(0.1);
    a->ProcessAnim();
    renderer.ClearCalls();
    a->ShowMeshInfo();
    texts = renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[2].text, u"Anim Info:");
    EXPECT_EQ(texts[3].text, u"Total Time : 2.000000");
    EXPECT_EQ(texts[4].text, u"Key Frame Number : 2");
    EXPECT_EQ(texts[5].text, u"Play Speed : 1.000000");
    EXPECT_EQ(texts[5].args[1], 85.0);
    // Outside routine work nothing is shown.
    a->SetResourceState(CMeshActorStateFadeInWork::Instance());
    renderer.ClearCalls();
    a->ShowMeshInfo();
    EXPECT_EQ(renderer.Count("DrawText"), 0u);
}

TEST_F(AnimMeshActorTest, OnTheGroundElementsTakeHeightsAndColoursButNoTiltWithoutScaleOrTurn) {
    m_Singletons.Fresh<CTerrainMaterialRiri>();
    LevelTestMaps::AddGrassCodeBook();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ActiveLevelScope active(level);
    ASSERT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
    auto* a = static_cast<KAnimMeshActor*>(
        level->SpawnKActor(KRUNTIME_CLASS(KAnimMeshActor), KVector3{100.0f, 100.0f, 50.0f}, KRotation{}, 1, 0, 0));
    ASSERT_NE(a, nullptr);
    a->SetupProperties();
    a->m_pMeshProp->SetFullPkgName(u"TEST.ANIM");
    a->m_pMeshProp->m_pResource = MakeTestAnimMesh({10000});
    a->m_pMeshProp->m_pResource->AddRef();
    a->m_wElementNum = 4;
    a->m_fRadius = 10.0f;
    a->m_bUseScale = 0;
    a->m_bUseRotate = 0;
    a->SetElementNum();
    EXPECT_FLOAT_EQ(a->m_Pos.z, 0.0f);  // moved onto the ground
    ASSERT_EQ(a->m_vecBiasTranslate.Count(), 4);
    for (const KVector3& v : a->m_vecBiasTranslate) EXPECT_FLOAT_EQ(v.z, 0.0f);
    // The box: the disc, the mesh's heights.
    EXPECT_FLOAT_EQ(std::fabs(a->m_OBB.m_vExtent.x), 10.0f);
    a->CaculateBiasMatrix();
    ASSERT_EQ(a->m_vecElementColor.Count(), 4);
    for (uint32_t c : a->m_vecElementColor) EXPECT_EQ(c, 0xFFFFFFFFu);  // the terrain gives no shadow colour
    ASSERT_EQ(a->m_vecpElementMatrix.Count(), 4);
    EXPECT_EQ(a->m_vecpElementMatrix[1]->m[2][2], 1.0f);
    EXPECT_EQ(a->m_vecpElementMatrix[1]->m[0][2], 0.0f);
    EXPECT_EQ(a->m_vecpTranslateMatrix[1]->m[3][0], a->m_vecBiasTranslate[1].x);
    EXPECT_EQ(a->m_vecpTranslateMatrix[0]->m[3][0], 0.0f);  // element 0 stays at the actor
    level->Destroy();
}

}  // namespace
