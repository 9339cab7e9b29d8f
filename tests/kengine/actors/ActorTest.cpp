// The actor base: defaults, the level actor record, destruction, the
// reflected table, placement, the collision box, rays, distances, light
// selection, timed tints, dropping to the ground and the box drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "actors/LightPickMemo.h"
#include "actors/KActor.h"
#include "actors/KTriggerActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KOctree.h"
#include "EngineScopes.h"

namespace {

using ActorTestBytes = std::vector<uint8_t>;

// What a writer puts into an archive in save mode.
template <class Writer>
ActorTestBytes ActorTestSave(Writer&& writer) {
    return CKArchive::SaveToBytes(writer);
}

// Little-endian building blocks of a hand-made record.
struct ActorTestRecord {
    ActorTestBytes b;
    ActorTestRecord& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    ActorTestRecord& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    ActorTestRecord& F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    ActorTestRecord& Str(const char* text) {
        const uint32_t units = uint32_t(std::strlen(text)) + 1;
        U32(units * 2);
        for (uint32_t i = 0; i + 1 < units; ++i) U8(uint8_t(text[i])).U8(0);
        return U8(0).U8(0);
    }
};

TEST(Actor, AFreshActorHasItsDefaultsAndA68ByteRecord) {
    KObjectSystemScope objects;
    auto* actor = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->m_ActorName, u"NONE");
    EXPECT_EQ(actor->m_vScaleSize, (KVector3{1, 1, 1}));
    const KMatrix identity;
    for (const KMatrix* m : std::initializer_list<const KMatrix*>{&actor->m_matWorld, &actor->m_matScale, &actor->m_matTranslation,
                                                                  &actor->m_matRotation})
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(m->m[r][c], identity.m[r][c]);  // -0 counts as 0
    EXPECT_EQ(actor->m_byAlphaLevel, 255);
    EXPECT_EQ(actor->m_byFullAlphaLevel, 255);
    EXPECT_EQ(actor->m_BlendColor, 0xFFFFFFFFu);
    EXPECT_EQ(actor->m_MarkColor, 0x6E6464FFu);  // alpha 255, red 100, green 100, blue 110
    EXPECT_EQ(actor->m_BlendFromColor, 0x000000FFu);
    for (uint8_t on : {actor->m_bEnableToSaveInMap, actor->m_bSceneVisible, actor->m_bLighting, actor->m_bLightDirty,
                       actor->m_bIntersectable})
        EXPECT_EQ(on, 1);
    EXPECT_EQ(actor->m_bInOctree, 0);
    EXPECT_EQ(actor->m_nSerialNumber, 0xFFFF);
    EXPECT_EQ(actor->m_nObjectID, -1);
    EXPECT_EQ(actor->m_bFreeResource, 1);
    EXPECT_EQ(actor->GetClassKind(), 0);
    EXPECT_EQ(actor->GetActorKind(), 0x10000000u);
    EXPECT_EQ(actor->m_OBB.m_vAxis[2], (KVector3{0, 0, 1}));
    EXPECT_EQ(actor->PossessResource(), 1);
    EXPECT_EQ(actor->QueryTipData(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(actor->GetExtraData(0, 0, 0), nullptr);
    actor->SetActorFlag(7);
    EXPECT_EQ(actor->GetActorFlag(), 1);

    ActorTestRecord want;
    want.F32(0).F32(0).F32(0).U32(0).U32(0).U32(0).U8(0).Str("NONE").F32(1).F32(1).F32(1).U8(0).U8(0).U32(0);
    for (int i = 0; i < 7; ++i) want.U8(0);
    want.F32(0);
    const ActorTestBytes record = ActorTestSave([&](CKArchive* a) { EXPECT_EQ(actor->SaveActorProperties(a), 0); });
    EXPECT_EQ(record.size(), 68u);
    EXPECT_EQ(record, want.b);
}

TEST(Actor, SaveThenLoadRestoresEveryFieldAndAppendsTriggerTargets) {
    KObjectSystemScope objects;
    KActor source;
    source.m_Pos = KVector3{1.5f, -2, 3};
    source.m_Rot = KRotation{1, -2, 30000};
    source.m_bInOctree = 1;
    source.m_ActorName = u"Lamp7";
    source.m_vScaleSize = KVector3{2, 3, 4};
    source.SetCanbeStand(1);
    source.m_bCanbeProject = 1;
    for (const char16_t* name : {u"Torch1", u"Torch2"}) {
        auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        data->m_strActorName = name;
        source.m_vecpTriggerActorData.PushBack(data);
    }
    source.m_bTriggerTarget = 1;
    source.m_bCollision = 1;
    source.m_bCollisionWithCamera = 1;
    source.m_bIsPostRender = 1;
    source.m_bIsEnvObj = 1;
    source.m_bPreLoadRes = 1;
    source.m_bEnableVisableDist = 1;
    source.m_fVisableDist = 333.5f;
    const ActorTestBytes record = ActorTestSave([&](CKArchive* a) { source.SaveActorProperties(a); });

    ActorTestRecord head;
    head.F32(1.5f).F32(-2).F32(3).U32(1).U32(uint32_t(-2)).U32(30000).U8(1);
    EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), record.begin()));

    // An actor that already has a target keeps it first.
    KActor copy;
    auto* old = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    old->m_strActorName = u"Old";
    copy.m_vecpTriggerActorData.PushBack(old);
    ASSERT_EQ(LoadActorRecord(&copy, record), 0);
    EXPECT_EQ(copy.m_ActorName, u"Lamp7");
    EXPECT_EQ(copy.m_vScaleSize, (KVector3{2, 3, 4}));
    EXPECT_EQ(copy.m_bCanbeStand, 1);
    EXPECT_EQ(copy.m_bCanbeProject, 1);
    ASSERT_EQ(copy.m_vecpTriggerActorData.Count(), 3);
    EXPECT_EQ(copy.m_vecpTriggerActorData[0], old);
    EXPECT_EQ(copy.m_vecpTriggerActorData[1]->m_strActorName, u"Torch1");
    EXPECT_EQ(copy.m_vecpTriggerActorData[2]->m_strActorName, u"Torch2");
    for (uint8_t on : {copy.m_bTriggerTarget, copy.m_bCollision, copy.m_bCollisionWithCamera, copy.m_bIsPostRender,
                       copy.m_bIsEnvObj, copy.m_bPreLoadRes, copy.m_bEnableVisableDist})
        EXPECT_EQ(on, 1);
    EXPECT_EQ(copy.m_fVisableDist, 333.5f);
    // The level's reads are not the actor's.
    EXPECT_EQ(copy.m_Pos, (KVector3{}));
    EXPECT_EQ(copy.m_Rot, (KRotation{}));
    EXPECT_EQ(copy.m_bInOctree, 0);

    // Saved again, the loaded fields give the same actor part from the name on.
    copy.m_vecpTriggerActorData.EraseAt(0);
    copy.m_Pos = source.m_Pos;
    copy.m_Rot = source.m_Rot;
    copy.m_bInOctree = 1;
    EXPECT_EQ(ActorTestSave([&](CKArchive* a) { copy.SaveActorProperties(a); }), record);
}

TEST(Actor, DamagedRecordsAreRefusedWithALogLine) {
    KObjectSystemScope objects;
    KLogCapture log;
    KActor fresh;
    const ActorTestBytes good = ActorTestSave([&](CKArchive* a) { fresh.SaveActorProperties(a); });
    ActorTestRecord head;  // the actor's part from the name on
    head.Str("A").F32(1).F32(1).F32(1).U8(0).U8(0);
    struct Case {
        const char* what;
        ActorTestBytes bytes;
    };
    ActorTestRecord huge = head, oddName, zeroName, badTarget = head;
    huge.U32(0x40000000u);
    oddName.U32(3).U8('A').U8(0).U8(0);
    zeroName.U32(0);
    badTarget.U32(1).U32(0);
    const Case cases[] = {
        {"cut in the flags", ActorTestBytes(good.begin() + 25, good.end() - 6)},
        {"cut in the scale", ActorTestBytes(good.begin() + 25, good.begin() + 45)},
        {"target count past the bytes", huge.b},
        {"odd name size", oddName.b},
        {"zero name size", zeroName.b},
        {"zero target name size", badTarget.b},
    };
    for (const Case& c : cases) {
        log.Clear();
        KActor actor;
        EXPECT_EQ(LoadActorRecord(&actor, c.bytes, 0), -1) << c.what;
        EXPECT_TRUE(log.Contains(u"KActor::LoadActorProperties")) << c.what;
        EXPECT_EQ(actor.m_vecpTriggerActorData.Count(), 0) << c.what;
    }
}

// A record whose name is only its terminator, or starts with a 0 unit,
// still loads: the actor gets the name a new actor of its class gets, with
// a log line, so names stay unique and never empty.
TEST(Actor, ARecordWithoutANameGivesTheNameOfANewActorOfItsClass) {
    KObjectSystemScope objects;
    KLogCapture log;
    auto tail = [](ActorTestRecord r) {
        r.F32(2).F32(2).F32(2).U8(1).U8(0).U32(0);
        for (int i = 0; i < 7; ++i) r.U8(0);
        return r.F32(0).b;
    };
    ActorTestRecord bare, zeroFirst;
    bare.U32(2).U8(0).U8(0);
    zeroFirst.U32(6).U8(0).U8(0).U8('B').U8(0).U8(0).U8(0);
    // The counters as the test leaves them.
    struct Counters {
        uint32_t actor = KRUNTIME_CLASS(KActor)->m_unSpawnCount;
        uint32_t trigger = KRUNTIME_CLASS(KAreaTriggerActor)->m_unSpawnCount;
        ~Counters() {
            KRUNTIME_CLASS(KActor)->m_unSpawnCount = actor;
            KRUNTIME_CLASS(KAreaTriggerActor)->m_unSpawnCount = trigger;
        }
    } kept;
    KRUNTIME_CLASS(KActor)->m_unSpawnCount = 41;
    KRUNTIME_CLASS(KAreaTriggerActor)->m_unSpawnCount = 7;
    KActor first, second;
    KAreaTriggerActor trigger;
    ASSERT_EQ(LoadActorRecord(&first, tail(bare), 0), 0);
    ASSERT_EQ(LoadActorRecord(&second, tail(zeroFirst), 0), 0);
    EXPECT_EQ(first.m_ActorName, u"KActor41");
    EXPECT_EQ(second.m_ActorName, u"KActor42");
    EXPECT_EQ(first.m_vScaleSize, (KVector3{2, 2, 2}));  // the rest of the record is read
    EXPECT_EQ(first.m_bCanbeStand, 1);
    EXPECT_EQ(KRUNTIME_CLASS(KActor)->m_unSpawnCount, 43u);
    EXPECT_EQ(log.Count(u"KActor::LoadActorProperties: a record without a name, named KActor41"), 1u);
    EXPECT_EQ(log.Count(u"named KActor42"), 1u);
    // A subclass's actor is named after its own class.
    ASSERT_EQ(trigger.KActor::LoadActorProperties(nullptr), -1);
    CKArchive archive;
    const ActorTestBytes record = tail(bare);
    archive.AttachLoadedCopy(u"T.ACTOR", record.data(), record.size());
    ASSERT_EQ(trigger.KActor::LoadActorProperties(&archive), 0);
    EXPECT_EQ(trigger.m_ActorName, u"KAreaTriggerActor7");
}

TEST(Actor, RenderOrderAndDestroyPinning) {
    KObjectSystemScope objects;
    KActor actor;
    const struct {
        int32_t in, out;
    } orders[] = {{7, 3}, {-1, 3}, {2, 2}, {0, 0}, {4, 3}};
    for (const auto& o : orders) {
        actor.SetRenderOrder(o.in);
        EXPECT_EQ(actor.GetRenderOrder(), o.out) << o.in;
    }

    // Live trigger data is destroyed and cleared; a destroyed element is left
    // alone; the list ends empty either way.
    auto* loose = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    auto* live = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    auto* dead = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    dead->Destroy();
    loose->m_vecpTriggerActorData.PushBack(live);
    loose->m_vecpTriggerActorData.PushBack(dead);
    loose->SetKeep(1);
    loose->Destroy();
    EXPECT_TRUE(live->IsDestroyed());
    EXPECT_EQ(loose->m_vecpTriggerActorData.Count(), 0);
    EXPECT_EQ(loose->GetKeep(), 0);  // no level: the sweep may free it

    auto* level = static_cast<KLevelBase*>(KObject::CreateObject(KRUNTIME_CLASS(KLevelBase)));
    auto* placed = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    level->RegKActor(placed, 0);
    placed->SetKeep(1);
    placed->Destroy();
    EXPECT_EQ(placed->GetKeep(), 1);  // pinned for its level
    EXPECT_TRUE(placed->IsDestroyed());

    // The sweep frees the unpinned actor and keeps the pinned one for its level.
    KObject::RoutineWork(11.0);
    EXPECT_EQ(KObject::IsObjectFiled(loose), 0);
    EXPECT_EQ(KObject::IsObjectFiled(placed), 1);
}

TEST(Actor, TheReflectedTableStoresItsCallbacks) {
    KObjectSystemScope objects(true);
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    struct Row {
        const char16_t* member;
        int32_t type;
        const char16_t* group;
        const char16_t* label;
    } rows[] = {
        {u"m_byAlphaLevel", CLASSVAR_BYTE, u"Alpha", u"AlphaLevel"},
        {u"m_vecpTriggerActorData", CLASSVAR_OBJECTVECTOR, u"觸發", u"觸發 Actor"},
        {u"m_bCanbeProject", CLASSVAR_BYTEBOOL, u"碰撞", u"是否可被投影"},
        {u"m_Rot", CLASSVAR_ROTATOR, u"Actor", u"Rot"},
        {u"m_BlendColor", CLASSVAR_COLOR, u"染色", u"顏色"},
        {u"m_fVisableDist", CLASSVAR_FLOAT, u"可視範圍設定", u"可視範圍距離"},
    };
    for (const Row& r : rows) {
        const SClassVarInfo* info = props->GetVarStructByName(u"KActor", r.member);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_nType, r.type);
        EXPECT_EQ(info->m_strGroup, r.group);
        EXPECT_EQ(info->m_strLabel, r.label);
    }
    EXPECT_EQ(props->GetVarStructByName(u"KActor", u"m_vecpTriggerActorData")->m_strElementClass,
              u"KTriggerActorData");
    const SClassVarInfo* pos = props->GetVarStructByName(u"KActor", u"m_Pos");
    EXPECT_EQ(pos->m_pfnPreCallBack, &KActor::PreCallBackFunction);
    EXPECT_EQ(pos->m_pfnCallBack, &KActor::PostCallBackFunction);
    const SClassVarInfo* scale = props->GetVarStructByName(u"KActor", u"m_vScaleSize");
    EXPECT_EQ(scale->m_pfnPreCallBack, &KActor::PreSetScaleCallBackFunction);
    EXPECT_EQ(scale->m_pfnCallBack, &KActor::PostSetScaleCallBackFunction);
    EXPECT_EQ(props->GetVarStructByName(u"KActor", u"m_bCollision")->m_pfnCallBack, nullptr);
    // A tool's stand edit reaches the octree cell's list of standable actors.
    EXPECT_EQ(props->GetVarStructByName(u"KActor", u"m_bCanbeStand")->m_pfnCallBack,
              &KActor::PostStandCallBackFunction);

    // A tool's scale edit: kept before, applied after, the box scaled by new / old.
    KActor actor;
    actor.SetupCollectionData(10.0f, 10.0f);
    KActor::PreSetScaleCallBackFunction(&actor);
    actor.m_vScaleSize = KVector3{2, 2, 2};
    KActor::PostSetScaleCallBackFunction(&actor);
    EXPECT_EQ(actor.m_vScaleSize, (KVector3{2, 2, 2}));
    EXPECT_EQ(actor.m_OBB.m_vExtent, (KVector3{20, 20, 20}));
}

// ---- geometry ------------------------------------------------------------------------------

void ActorTestExpectNear(const KVector3& a, const KVector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ActorGeometry, BoxSetUpScalingAndTurning) {
    KActor actor;
    actor.SetPosition(KVector3{5, 6, 7});
    actor.SetupCollectionData(10.0f, 10.0f);
    EXPECT_EQ(actor.m_OBB.m_vExtent, (KVector3{10, 10, 10}));
    EXPECT_EQ(actor.m_OBB.m_vLocalCenter, (KVector3{0, 0, 10}));
    EXPECT_EQ(actor.m_vWorldCenter, (KVector3{5, 6, 17}));
    EXPECT_NEAR(actor.m_fBoundingRadius, std::sqrt(300.0f), 0.02f);

    actor.SetScale(KVector3{2, 2, 2});
    EXPECT_EQ(actor.m_OBB.m_vExtent, (KVector3{20, 20, 20}));
    EXPECT_EQ(actor.m_OBB.m_vLocalCenter, (KVector3{0, 0, 20}));
    EXPECT_NEAR(actor.m_fBoundingRadius, 2.0f * std::sqrt(300.0f), 0.05f);
    EXPECT_EQ(actor.m_matWorld.m[0][0], 2.0f);
    actor.SetScaleRatio(KVector3{0.5f, 0.5f, 0.5f});
    EXPECT_EQ(actor.m_vScaleSize, (KVector3{1, 1, 1}));
    EXPECT_EQ(actor.m_OBB.m_vExtent, (KVector3{10, 10, 10}));
    EXPECT_EQ(actor.m_OBB.m_vLocalCenter, (KVector3{0, 0, 10}));

    actor.SetRotation(KRotation{0, 0, 16384});
    ActorTestExpectNear(actor.m_OBB.m_vAxis[0], KVector3{0, 1, 0}, 1e-3f);
    ActorTestExpectNear(actor.m_OBB.m_vAxis[1], KVector3{-1, 0, 0}, 1e-3f);
    EXPECT_EQ(actor.m_OBB.m_vAxis[2], (KVector3{0, 0, 1}));
    ActorTestExpectNear(actor.m_OBB.m_vLocalCenter, KVector3{0, 0, 10});
    // The world matrix turns x onto y and moves to the position.
    ActorTestExpectNear(actor.m_matWorld.TransformPoint(KVector3{1, 0, 0}), KVector3{5, 7, 7}, 1e-3f);

    // An axis-aligned box from its two corners, in the actor's own units.
    CKBox box;
    box.m_vCornerA = KVector3{-2, -4, 0};
    box.m_vCornerB = KVector3{2, 4, 6};
    actor.SetScale(KVector3{1, 1, 2});
    actor.SetBoundingBox(box);
    EXPECT_EQ(actor.m_OBB.m_vBoxCenter, (KVector3{0, 0, 3}));
    EXPECT_EQ(actor.m_OBB.m_vExtent, (KVector3{2, 4, 6}));
    EXPECT_EQ(actor.m_OBB.m_vLocalCenter, (KVector3{0, 0, 6}));
}

// The two property steps of a plain actor: SetupProperties stands the
// default box (radius 10, half height 10) on it; InitProperties makes the
// world matrix from the placement written directly (as a loaded record
// does) and forgets the lights chosen before, so they are chosen again.
TEST(ActorGeometry, ThePropertyStepsGiveTheDefaultBoxTheMatrixAndNoLights) {
    KObjectSystemScope objects;
    KActor actor;
    actor.m_Pos = KVector3{1, 2, 3};
    actor.SetupProperties();
    EXPECT_EQ(actor.m_OBB.m_vExtent, (KVector3{10, 10, 10}));
    EXPECT_EQ(actor.m_OBB.m_vLocalCenter, (KVector3{0, 0, 10}));

    auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
    light->m_Pos = KVector3{1, 2, 3};
    light->m_fRange = 100.0f;
    KVector<KLight*> lights;
    lights.PushBack(light);
    actor.UpdateLight(lights);
    ASSERT_EQ(actor.m_vecpLight.Count(), 1);

    actor.m_Pos = KVector3{4, 5, 6};
    actor.m_vScaleSize = KVector3{2, 2, 2};
    actor.InitProperties();
    EXPECT_EQ(actor.m_vecpLight.Count(), 0);
    ActorTestExpectNear(actor.m_matWorld.TransformPoint(KVector3{1, 0, 0}), KVector3{6, 5, 6});
}

TEST(ActorGeometry, RaysDistancesAndSaturation) {
    KActor actor;
    actor.SetupCollectionData(10.0f, 10.0f);  // box from (-10, -10, 0) to (10, 10, 20)
    struct Ray {
        KVector3 origin, direction;
        int hit;
    } rays[] = {
        {{0, 0, 10}, {1, 0, 0}, 1},     // inside
        {{0, 0, 10}, {0, 0, -1}, 1},    // inside
        {{50, 0, 10}, {-1, 0, 0}, 1},   // towards it
        {{50, 0, 10}, {1, 0, 0}, 0},    // away
        {{0, 0, 100}, {0, 0, 1}, 0},    // away above
        {{50, 50, 10}, {-1, 0, 0}, 0},  // passes beside
    };
    for (const Ray& r : rays) {
        float distance = -99.0f;
        KVector3 point{7, 7, 7}, normal;
        EXPECT_EQ(actor.CheckIntersect(r.origin, r.direction, distance, point, 1000.0f, 0, normal), r.hit)
            << r.origin.x << " " << r.direction.x;
        if (!r.hit) {
            EXPECT_EQ(distance, -99.0f);
            EXPECT_EQ(point, (KVector3{7, 7, 7}));
        } else {
            EXPECT_EQ(normal, (KVector3{0, 0, 1}));
        }
    }
    // The hit distance is the centre distance less the extent length.
    float distance = 0.0f;
    KVector3 point, normal;
    ASSERT_EQ(actor.CheckIntersect(KVector3{50, 0, 10}, KVector3{-1, 0, 0}, distance, point, 1000.0f, 0, normal), 1);
    EXPECT_NEAR(distance, 50.0f - std::sqrt(300.0f), 0.02f);
    ActorTestExpectNear(point, KVector3{50.0f - distance, 0, 10});

    EXPECT_EQ(actor.ComputeDistanceSquared(KVector3{3, 4, 10}), 25);
    EXPECT_EQ(actor.ComputeDistance(KVector3{100, 0, 10}), int32_t(100.0f - actor.m_fBoundingRadius));
    EXPECT_LT(actor.ComputeDistance(KVector3{0, 0, 10}), 0);
    // Far points hold at the top instead of wrapping negative.
    EXPECT_EQ(actor.ComputeDistanceSquared(KVector3{60000, 0, 10}), INT32_MAX);
    EXPECT_EQ(actor.ComputeDistanceSquared(KVector3{1e30f, 0, 10}), INT32_MAX);
    EXPECT_GT(actor.ComputeDistance(KVector3{1e30f, 0, 10}), 0);
}

TEST(ActorGeometry, LightsKeepTheSunAndTheSevenNearest) {
    KObjectSystemScope objects;
    KActor actor;
    actor.SetupCollectionData(1.0f, 1.0f);  // bounding radius 1.73: 1 when truncated
    auto* sun = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)));
    sun->m_Pos = KVector3{1e6f, 0, 0};
    KVector<KLight*> lights;
    std::vector<KLight*> points;
    // Ten lights in reach, farthest first; equal distances for the 4th and 5th.
    const float xs[10] = {90, 80, 70, 60, 50, 40, 40, 30, 20, 10};
    for (float x : xs) {
        auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
        light->m_Pos = KVector3{x, 0, 1};
        light->m_fRange = 200.0f;
        points.push_back(light);
        lights.PushBack(light);
    }
    lights.PushBack(sun);
    // Exactly at the limit: reach 10 + 1, squared 121, distance squared 121.
    auto* edge = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
    edge->m_Pos = KVector3{11, 0, 1};
    edge->m_fRange = 10.0f;
    lights.PushBack(edge);

    actor.UpdateLight(lights);
    EXPECT_EQ(actor.m_bLightDirty, 0);
    ASSERT_EQ(actor.m_vecpLight.Count(), 8);
    EXPECT_EQ(actor.m_vecpLight[0], sun);
    EXPECT_EQ(sun->m_nSortDistance, 0);
    const KLight* want[7] = {points[9], points[8], points[7], points[5], points[6], points[4], points[3]};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(actor.m_vecpLight[i + 1], want[i]) << i;
    for (KLight* l : actor.m_vecpLight) EXPECT_NE(l, edge);

    // A little nearer it is in.
    edge->m_Pos.x = 10.9f;
    KVector<KLight*> few;
    few.PushBack(edge);
    actor.UpdateLight(few);
    ASSERT_EQ(actor.m_vecpLight.Count(), 1);
}

// The choice equals a stable sort of every light in reach by distance, cut
// at eight (ties in list order), for lists with many equal distances, lights
// out of reach and suns anywhere in the list.
TEST(ActorGeometry, LightChoiceEqualsAStableSortOfAllInReach) {
    KObjectSystemScope objects;
    KActor actor;
    actor.SetupCollectionData(1.0f, 1.0f);
    uint32_t seed = 77;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 40; ++round) {
        KVector<KLight*> lights;
        const uint32_t count = 1 + next(round < 20 ? 12 : 100);
        for (uint32_t i = 0; i < count; ++i) {
            const bool sun = next(20) == 0;
            auto* light = static_cast<KLight*>(KObject::CreateObject(sun ? KRUNTIME_CLASS(KSunLight) : KRUNTIME_CLASS(KLight)));
            light->m_Pos = KVector3{float(next(8) * 10), float(next(3) * 10), 1.0f};  // many equal distances
            light->m_fRange = float(next(90));
            lights.PushBack(light);
        }
        std::vector<KLight*> want;
        for (KLight* l : lights) {
            const bool sun = l->IsKindOf(KRUNTIME_CLASS(KSunLight));
            const int64_t reach = int64_t(l->m_fRange) + 1;
            const int64_t d = int64_t(l->m_Pos.x * l->m_Pos.x + l->m_Pos.y * l->m_Pos.y);
            if (sun || d < reach * reach) want.push_back(l);
        }
        auto distance = [](const KLight* l) { return l->IsKindOf(KRUNTIME_CLASS(KSunLight)) ? 0.0f : l->m_Pos.x * l->m_Pos.x + l->m_Pos.y * l->m_Pos.y; };
        if (want.size() > 8) {
            std::stable_sort(want.begin(), want.end(), [&](const KLight* a, const KLight* b) { return distance(a) < distance(b); });
            want.resize(8);
        }
        actor.UpdateLight(lights);
        ASSERT_EQ(size_t(actor.m_vecpLight.Count()), want.size()) << round;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(actor.m_vecpLight[int32_t(i)], want[i]) << round << " " << i;
    }
}

// The pick runs on every frame of every lit actor: its list keeps the buffer
// it was given, also when a frame picks nothing (no lights, or the frame's
// empty list of a mesh drawn without lights), and the slots after the picked
// lights read empty as in a new buffer.
TEST(ActorGeometry, TheLightPickRefillsItsListInTheSameBuffer) {
    KObjectSystemScope objects;
    KActor actor;
    actor.SetupCollectionData(1.0f, 1.0f);
    KVector<KLight*> lights;
    for (int i = 0; i < 3; ++i) {
        auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
        light->m_Pos = KVector3{float(10 * (i + 1)), 0, 1};
        light->m_fRange = 100.0f;
        lights.PushBack(light);
    }
    actor.UpdateLight(lights);
    ASSERT_EQ(actor.m_vecpLight.Count(), 3);
    KLight* const* buffer = actor.m_vecpLight.GetData();
    ASSERT_NE(buffer, nullptr);
    actor.UpdateLight(KVector<KLight*>());
    EXPECT_EQ(actor.m_vecpLight.Count(), 0);
    EXPECT_EQ(actor.m_vecpLight.GetData(), buffer);
    for (int32_t i = 0; i < actor.m_vecpLight.GetArraySize(); ++i) EXPECT_EQ(actor.m_vecpLight[i], nullptr) << i;
    KVector<KLight*> one;
    one.PushBack(lights[2]);
    actor.UpdateLight(lights);
    actor.UpdateLight(one);
    ASSERT_EQ(actor.m_vecpLight.Count(), 1);
    EXPECT_EQ(actor.m_vecpLight.GetData(), buffer);
    EXPECT_EQ(actor.m_vecpLight[0], lights[2]);
    for (int32_t i = 1; i < actor.m_vecpLight.GetArraySize(); ++i) EXPECT_EQ(actor.m_vecpLight[i], nullptr) << i;
}

// An actor that keeps its light picks (a furniture mesh) chooses what the
// pick chooses for every list, frame after frame, while lights move, change
// range or kind, come, go or change places in the list and the actor moves;
// the lights in reach carry the same sort distances afterwards.
TEST(ActorGeometry, AKeptLightPickAlwaysEqualsAFreshPick) {
    KObjectSystemScope objects;
    KActor kept;
    KActor fresh;
    kept.SetupCollectionData(5.0f, 5.0f);
    fresh.SetupCollectionData(5.0f, 5.0f);
    KeepLightPicks(&kept, true);
    ASSERT_TRUE(KeepsLightPicks(&kept));
    EXPECT_FALSE(KeepsLightPicks(&fresh));
    uint32_t seed = 91;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<KLight*> pool;
    for (int i = 0; i < 40; ++i) {
        auto* light = static_cast<KLight*>(KObject::CreateObject(i % 13 == 0 ? KRUNTIME_CLASS(KSunLight) : KRUNTIME_CLASS(KLight)));
        light->m_Pos = KVector3{float(next(12) * 10), float(next(4) * 10), 1.0f};
        light->m_fRange = float(20 + next(80));
        pool.push_back(light);
    }
    KVector<KLight*> lights;
    for (int i = 0; i < 30; ++i) lights.PushBack(pool[size_t(i)]);
    int changes = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Most frames change nothing; the others one thing.
        switch (frame % 4 == 3 ? next(7) : 7) {
            case 0: pool[next(40)]->m_Pos.x = float(next(12) * 10); break;
            case 1: pool[next(40)]->m_fRange = float(next(100)); break;
            case 2: {
                KVector3 at{float(next(60)), float(next(20)), 0.0f};
                kept.UpdateWorldCenterAt(at);
                fresh.UpdateWorldCenterAt(at);
                break;
            }
            case 3: if (lights.Count() > 1) lights.EraseAt(int32_t(next(uint32_t(lights.Count())))); break;
            case 4: lights.PushBack(pool[next(40)]); break;
            case 5: {
                const int32_t a = int32_t(next(uint32_t(lights.Count()))), b = int32_t(next(uint32_t(lights.Count())));
                std::swap(lights[a], lights[b]);
                break;
            }
            case 6: lights.PushBack(nullptr); break;
            default: break;
        }
        changes += frame % 4 == 3;
        for (KLight* l : pool) l->m_nSortDistance = -9;
        fresh.UpdateLight(lights);
        std::vector<int32_t> distances;
        for (KLight* l : pool) {
            distances.push_back(l->m_nSortDistance);
            l->m_nSortDistance = -7;
        }
        kept.UpdateLight(lights);
        // A frame drawn without lights in between does not disturb the memo.
        if (frame % 5 == 0) {
            kept.UpdateLight(KVector<KLight*>());
            EXPECT_EQ(kept.m_vecpLight.Count(), 0);
            kept.UpdateLight(lights);
        }
        ASSERT_EQ(kept.m_vecpLight.Count(), fresh.m_vecpLight.Count()) << frame;
        for (int32_t i = 0; i < fresh.m_vecpLight.Count(); ++i)
            EXPECT_EQ(kept.m_vecpLight[i], fresh.m_vecpLight[i]) << frame << " " << i;
        // The same lights carry the same distances; those out of reach none.
        for (size_t i = 0; i < pool.size(); ++i)
            EXPECT_EQ(pool[i]->m_nSortDistance, distances[i] == -9 ? -7 : distances[i]) << frame << " " << i;
    }
    EXPECT_GT(changes, 50);
    KeepLightPicks(&kept, false);
    EXPECT_FALSE(KeepsLightPicks(&kept));
}

// A moved lamp is picked anew by a kept pick: nearer than the others it
// comes first, out of reach it is gone.
TEST(ActorGeometry, AKeptLightPickFollowsAMovedLamp) {
    KObjectSystemScope objects;
    KActor actor;
    actor.SetupCollectionData(1.0f, 1.0f);
    KeepLightPicks(&actor, true);
    KVector<KLight*> lights;
    for (int i = 0; i < 10; ++i) {
        auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
        light->m_Pos = KVector3{float(10 * (i + 1)), 0, 1};
        light->m_fRange = 200.0f;
        lights.PushBack(light);
    }
    actor.UpdateLight(lights);
    ASSERT_EQ(actor.m_vecpLight.Count(), 8);
    EXPECT_EQ(actor.m_vecpLight[0], lights[0]);
    lights[9]->m_Pos.x = 5.0f;
    actor.UpdateLight(lights);
    EXPECT_EQ(actor.m_vecpLight[0], lights[9]);
    EXPECT_EQ(lights[9]->m_nSortDistance, 25);
    lights[9]->m_Pos.x = 5000.0f;
    actor.UpdateLight(lights);
    for (KLight* l : actor.m_vecpLight) EXPECT_NE(l, lights[9]);
    lights[0]->m_fRange = 1.0f;  // the nearest now out of reach
    actor.UpdateLight(lights);
    EXPECT_EQ(actor.m_vecpLight[0], lights[1]);
    KeepLightPicks(&actor, false);
}

TEST(ActorGeometry, TimedBlends) {
    KSingletonScope singletons;
    CFrameTimer* timer = CFrameTimer::Instance();
    timer->m_dTotalTime = 100.0;
    KActor actor;
    actor.m_BlendColor = 0x000000FFu;  // alpha 255, black

    actor.SetBlendColorInTime(0x12345678u, 0.0f, 0);
    EXPECT_EQ(actor.m_BlendColor, 0x000000FFu);
    EXPECT_EQ(actor.m_bEnableBlendColor, 0);

    actor.SetBlendColorInTime(0xFFFFFFFFu, 2.0f, 0);
    EXPECT_EQ(actor.m_bEnableBlendColor, 1);
    actor.SetBlendColorInTime(0x0000FFFFu, 5.0f, 0);  // running: ignored
    EXPECT_EQ(actor.m_BlendToColor, 0xFFFFFFFFu);
    timer->m_dTotalTime = 101.0;
    actor.CalculateBlendColorInTime();
    EXPECT_EQ(actor.m_BlendColor, 0x7F7F7FFFu);  // alpha 255; red, green, blue 127
    timer->m_dTotalTime = 99.0;
    actor.CalculateBlendColorInTime();  // before the start: nothing changes
    EXPECT_EQ(actor.m_BlendColor, 0x7F7F7FFFu);

    // Forced: restarts from the current colour.
    timer->m_dTotalTime = 101.0;
    actor.SetBlendColorInTime(0x000000FFu, 1.0f, 1);
    EXPECT_EQ(actor.m_BlendFromColor, 0x7F7F7FFFu);
    timer->m_dTotalTime = 102.5;
    actor.CalculateBlendColorInTime();
    EXPECT_EQ(actor.m_BlendColor, 0x000000FFu);
    EXPECT_EQ(actor.m_dBlendDuration, 0.0);
    EXPECT_EQ(actor.m_bEnableBlendColor, 1);

    // The sky tint: white at weight 0, the colour at weight 1.
    actor.SetBlendColor(1, 0x804020FFu, 0.0f);
    EXPECT_EQ(actor.m_BlendColor, 0xFFFFFF00u);
    actor.SetBlendColor(1, 0x804020FFu, 1.0f);
    EXPECT_EQ(actor.m_BlendColor, 0x804020FFu);
}

TEST(ActorGeometry, DrawBoundingBoxDrawsTheEdgesAndNineRings) {
    EngineTestRenderer renderer;
    KActor actor;
    actor.SetPosition(KVector3{1, 2, 3});
    actor.SetupCollectionData(2.0f, 3.0f);
    actor.m_fVisableDist = 100.0f;
    actor.DrawBoundingBox(nullptr);
    ASSERT_EQ(renderer.Count("Draw3DLine"), 1u);
    const auto line = renderer.Last("Draw3DLine");
    EXPECT_EQ(uint32_t(line.args[0]), KColor(0xFF, 0xFF, 0x50, 0x50).ToARGB());
    EXPECT_EQ(line.args[1], 2.0);  // a line list
    ASSERT_EQ(renderer.m_vecLinePoints.size(), 24u);
    for (const KVector3& p : renderer.m_vecLinePoints) {
        EXPECT_EQ(std::fabs(p.x - 1.0f), 2.0f);
        EXPECT_EQ(std::fabs(p.y - 2.0f), 2.0f);
        EXPECT_TRUE(p.z == 3.0f || p.z == 9.0f);
    }
    const auto circles = renderer.Calls("Draw3DCircle");
    ASSERT_EQ(circles.size(), 9u);
    const uint32_t colours[3] = {KColor(0xFF, 0xFF, 0xA0, 0xA0).ToARGB(), KColor(0xFF, 0xA0, 0xA0, 0xFF).ToARGB(),
                                 KColor(0xFF, 0x64, 0x64, 0xC8).ToARGB()};
    const float radii[3] = {actor.m_fBoundingRadius, 100.0f + actor.m_fBoundingRadius,
                            150.0f + actor.m_fBoundingRadius};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(uint32_t(circles[i].args[0]), colours[i / 3]) << i;
        EXPECT_FLOAT_EQ(float(circles[i].args[4]), radii[i / 3]) << i;
        EXPECT_EQ(circles[i].args[5], 32.0);
        EXPECT_EQ(circles[i].args[3], 6.0);  // the world centre's z
    }
    renderer.ClearCalls();
    actor.m_bEnableVisableDist = 1;
    actor.DrawBoundingBox(nullptr);
    const auto lit = renderer.Calls("Draw3DCircle");
    ASSERT_EQ(lit.size(), 9u);
    EXPECT_EQ(uint32_t(lit[3].args[0]), KColor(0xFF, 0xA0, 0xFF, 0xA0).ToARGB());
    EXPECT_EQ(uint32_t(lit[6].args[0]), KColor(0xFF, 0x64, 0xC8, 0x64).ToARGB());
}

// A level with a flat 1024 x 1024 octree and a collision map.
class ActorLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_EQ(m_pLevel->m_Octree.CreateOctree(1024, 1024), 0);
    }

    KObjectSystemScope m_Objects;
    KLevel* m_pLevel = nullptr;
};

TEST_F(ActorLevelTest, TurningAndScalingKeepTheOctreeFilingAndTheCallbacksBracketEdits) {
    KActor actor;
    actor.SetupCollectionData(0.0f, 5.0f, 0.0f, 40.0f, 0.0f, 5.0f);  // a box placed 40 along x
    actor.SetPosition(KVector3{100, 100, 0});
    m_pLevel->AddKActor(&actor);  // listed, as a spawned actor is
    m_pLevel->RegKActor(&actor, 1);
    ASSERT_EQ(actor.m_bInOctree, 1);
    EXPECT_EQ(actor.m_pLevel, m_pLevel);
    EXPECT_EQ(actor.m_vWorldCenter, (KVector3{140, 100, 5}));

    // Turned a quarter the box centre (unturned 0, 0, 5) moves onto the
    // actor; the level files it again around the new centre.
    actor.SetRotation(KRotation{0, 0, 16384});
    EXPECT_EQ(actor.m_bInOctree, 1);
    EXPECT_EQ(actor.m_pLevel, m_pLevel);
    ActorTestExpectNear(actor.m_vWorldCenter, KVector3{100, 100, 5});
    EXPECT_EQ(actor.m_pOctreeCell, m_pLevel->m_Octree.QueryLocate(&actor, actor.m_Pos));

    actor.SetScale(KVector3{3, 3, 3});
    EXPECT_EQ(actor.m_bInOctree, 1);
    EXPECT_EQ(actor.m_pLevel, m_pLevel);

    // A tool's position edit: out of the octree before, back in after.
    KActor::PreCallBackFunction(&actor);
    EXPECT_EQ(actor.m_bInOctree, 0);
    actor.m_Pos = KVector3{-300, 200, 0};
    KActor::PostCallBackFunction(&actor);
    EXPECT_EQ(actor.m_bInOctree, 1);
    EXPECT_EQ(actor.m_matWorld.m[3][0], -300.0f);
    EXPECT_EQ(actor.m_pOctreeCell, m_pLevel->m_Octree.QueryLocate(&actor, actor.m_Pos));

    m_pLevel->UnRegKActor(&actor);
    m_pLevel->RemoveKActor(&actor);
    EXPECT_EQ(actor.m_bInOctree, 0);
    EXPECT_EQ(actor.m_pLevel, nullptr);
    EXPECT_EQ(actor.OctreeDelActor(), 0);
    EXPECT_EQ(actor.UpdatepCollectionData(), 0);
}

TEST_F(ActorLevelTest, FallingDownLandsOrWarnsAndStays) {
    KLogCapture log;
    KActor loose;
    loose.SetPosition(KVector3{1, 2, 3});
    loose.FallingDown();
    EXPECT_TRUE(log.Contains(u"Error!! Not Level"));
    EXPECT_EQ(loose.m_Pos, (KVector3{1, 2, 3}));

    // A level with terrain whose collision map holds 0 everywhere except
    // the cell under (100, 100), which holds 40.
    m_pLevel->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    m_pLevel->m_pTerrain->m_nTerrainWidth = 1024;
    m_pLevel->m_pTerrain->m_nTerrainHeight = 1024;
    m_pLevel->m_vecnCollisionHeight.Resize(256 * 256);
    for (int32_t& h : m_pLevel->m_vecnCollisionHeight) h = 0;
    m_pLevel->m_vecnCollisionHeight[(612 >> 2) + (612 >> 2) * 256] = 40;
    ActiveLevelScope active(m_pLevel);

    KActor table;  // a stand-on surface whose top is the box estimate's
    table.SetCanbeStand(1);
    table.SetupCollectionData(10.0f, 10.0f);
    table.SetPosition(KVector3{100, 100, 0});
    m_pLevel->RegKActor(&table, 1);
    KActor actor;
    actor.SetupCollectionData(1.0f, 1.0f);
    actor.SetPosition(KVector3{100, 100, 500});
    m_pLevel->RegKActor(&actor, 1);
    actor.FallingDown();
    // Dropped from 40 + 20 onto the table's estimated surface.
    EXPECT_LT(actor.m_Pos.z, 60.0f);
    EXPECT_GT(actor.m_Pos.z, 0.0f);
    EXPECT_EQ(actor.m_bInOctree, 1);

    // Under (300, 300) the collision map holds 2000 over a surface near 0:
    // the usual drop reaches 1000 below 2020 and leaves the actor where it
    // is; a drop reaching 5000 lands it.
    m_pLevel->m_vecnCollisionHeight[(812 >> 2) + (812 >> 2) * 256] = 2000;
    KActor low;
    low.SetCanbeStand(1);
    low.SetupCollectionData(10.0f, 10.0f);
    low.SetPosition(KVector3{300, 300, 0});
    m_pLevel->RegKActor(&low, 1);
    actor.SetPosition(KVector3{300, 300, 2500});
    actor.FallingDown();
    EXPECT_FLOAT_EQ(actor.m_Pos.z, 2500.0f);
    actor.FallingDown(5000.0f);
    EXPECT_LT(actor.m_Pos.z, 60.0f);
    EXPECT_GT(actor.m_Pos.z, 0.0f);

    log.Clear();
    actor.SetPosition(KVector3{5000, 0, 7});  // off the map
    actor.FallingDown();
    EXPECT_TRUE(log.Contains(u"Error!! FallingDown out of range"));
    EXPECT_EQ(actor.m_Pos, (KVector3{5000, 0, 7}));
}

}  // namespace
