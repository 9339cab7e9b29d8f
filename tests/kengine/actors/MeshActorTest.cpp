// Mesh actors: the resource life cycle tick by tick, FadeToAlpha, the level
// actor record, the static mesh actor's passes, tints, optional materials,
// night light and shine, attached emitters, water mirrors and the ray and
// box queries.
#include <gtest/gtest.h>

#include "files/EngineManagers.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "EngineScopes.h"
#include "MeshActorTestSupport.h"
#include "RendererTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "engine/KEngine.h"
#include "resources/KResourceProperity.h"
#include "files/Archive.h"
#include "particles/KEmitterActor.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "ValueScope.h"

namespace {

using MeshTestBytes = std::vector<uint8_t>;

// Takes a callable that accepts a CKArchive* and hands back the bytes it wrote, so a test can save
// an actor from a lambda and compare whole records with ==.
template <class Writer>
MeshTestBytes MeshTestSave(Writer&& writer) {
    return CKArchive::SaveToBytes(writer);
}

// Builds the tail of an actor record by hand. Each call appends one field and returns the object,
// so fields chain in the order they stand in the file. Nothing is checked, so a record can promise
// more than it holds.
struct MeshTestRecord {
    MeshTestBytes b;
    MeshTestRecord& U32(uint32_t v) {
        // Lowest byte first: 0x10000000 is appended as 00 00 00 10.
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // Only for ASCII text, since each character becomes a two-byte unit with a zero high byte.
    MeshTestRecord& Str(const char* s) {
        const uint32_t n = uint32_t(std::strlen(s));
        // The prefix counts bytes, not characters, and includes the two-byte terminator. "M.M" has
        // 3 characters, so the prefix is (3 + 1) * 2 = 8 and the whole field takes 12 bytes.
        U32((n + 1) * 2);
        for (uint32_t i = 0; i < n; ++i) {
            b.push_back(uint8_t(s[i]));
            b.push_back(0);
        }
        b.push_back(0);
        b.push_back(0);
        return *this;
    }
};

// Shared base for the tests below. GoogleTest builds a new fixture object for each test, so the
// destructor runs after the body, when the actors destroyed there are already gone, and only then
// drops the references held on the test meshes.
class MeshActorTest : public MeshActorFixture {
public:
    ~MeshActorTest() noexcept override { DropTestMeshHolds(); }

protected:
    // The number of materials may be smaller than the number of sections; one test below relies on
    // that. The caller destroys the actor.
    KStaticMeshActor* Actor(int32_t sections, std::initializer_list<KMaterialProperity*> materials) {
        KStaticMesh* mesh = MakeTestSectionMesh(sections);
        return MakeTestStaticMeshActor(mesh, materials);  // the test keeps its reference: never stale
    }
    static KMaterialProperity* Solid(const char16_t* name = u"T.SOLID") { return MakeTestMaterialProperty(name); }
    // The extra true makes the material translucent, which moves its section from the main pass to
    // the alpha pass.
    static KMaterialProperity* Clear(const char16_t* name = u"T.CLEAR") { return MakeTestMaterialProperty(name, true); }
};

// Each state is a shared singleton, so comparing pointers is enough to tell which one an actor is
// in. Null is handled first and gives "none"; a state outside the list gives "?" so that a
// comparison fails with a readable name.
const char* MeshTestStateName(KMeshActor* a) {
    CMeshActorState* s = a->GetResourceState();
    if (!s) return "none";
    if (s == CMeshActorStateLoseResource::Instance()) return "lose";
    if (s == CMeshActorStateQueryResource::Instance()) return "query";
    if (s == CMeshActorStateBuildInfo::Instance()) return "build";
    if (s == CMeshActorStateFadeInWork::Instance()) return "fadein";
    if (s == CMeshActorStateRoutineWork::Instance()) return "routine";
    if (s == CMeshActorStateFadeOutWork::Instance()) return "fadeout";
    if (s == CMeshActorStateReleaseResource::Instance()) return "release";
    return "?";
}

// ---- the life cycle ----------------------------------------------------------------------------

TEST_F(MeshActorTest, ANewActorHasNoStateUntilReleaseStartsAFadeOut) {
    // Created directly instead of through Actor(), so nothing has given it a state yet.
    auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    actor->Tick(0.5);
    EXPECT_STREQ(MeshTestStateName(actor), "none");
    EXPECT_EQ(actor->PossessResource(), 0);
    actor->QueryResource();
    EXPECT_STREQ(MeshTestStateName(actor), "none");
    // Release acts even on an actor without a state, whereas the query above left the pointer
    // null.
    actor->ReleaseResource();
    EXPECT_STREQ(MeshTestStateName(actor), "fadeout");
    actor->Destroy();
}

// Walks the whole ring: lose, query, build, fadein, routine, fadeout, release and back to lose.
// QueryResource and ReleaseResource start the two halves; the steps between them are made by Tick
// alone.
TEST_F(MeshActorTest, TheLifeCycleStepsOneStateATickAndFadesEndOnTheFirstTickReachingTheDuration) {
    KStaticMeshActor* actor = Actor(2, {Solid(u"T.A"), Solid(u"T.B")});
    actor->SetResourceState(CMeshActorStateLoseResource::Instance());
    // A tick does not leave the lose state by itself; it takes the QueryResource call below.
    actor->Tick(0.1);
    EXPECT_STREQ(MeshTestStateName(actor), "lose");
    actor->QueryResource();
    struct Step {
        const char* before;
        const char* after;
    } const steps[] = {{"query", "build"}, {"build", "fadein"}};
    // The name is checked on both sides of the tick, so a state that was skipped or that lasted
    // two ticks would show up.
    for (const Step& s : steps) {
        EXPECT_STREQ(MeshTestStateName(actor), s.before);
        actor->Tick(0.1);
        EXPECT_STREQ(MeshTestStateName(actor), s.after);
    }
    // The fade-in starts from fully transparent, whatever alpha the actor had before.
    EXPECT_EQ(actor->m_byAlphaLevel, 0);
    actor->QueryResource();  // nothing during a fade-in
    EXPECT_STREQ(MeshTestStateName(actor), "fadein");

    // 1.7 s in steps of 0.1, summed in single precision.
    float sum = 0.0f;
    // The test keeps its own float sum because 0.1f is not exact: rounding decides whether the
    // 17th or the 18th tick reaches 1.7f, and a fixed count would have to guess.
    int ticks = 0;
    while (true) {
        sum += 0.1f;
        ++ticks;
        actor->Tick(0.1);
        // Leaves before the fade-in checks, because on this tick the actor must already have
        // changed to routine work, which is checked after the loop.
        if (sum >= 1.7f) break;
        ASSERT_STREQ(MeshTestStateName(actor), "fadein") << ticks;
        EXPECT_LT(actor->m_byAlphaLevel, 255);
        // The alpha grows linearly: at a sum of 0.8 it is about 0.8 / 1.7 * 255 = 120. The
        // tolerance of 1 covers the conversion to a whole byte.
        EXPECT_NEAR(actor->m_byAlphaLevel, sum / 1.7f * 255.0f, 1.0) << ticks;
    }
    EXPECT_STREQ(MeshTestStateName(actor), "routine");
    EXPECT_EQ(actor->m_byAlphaLevel, 255);
    EXPECT_EQ(actor->PossessResource(), 1);

    actor->ReleaseResource();
    EXPECT_STREQ(MeshTestStateName(actor), "fadeout");
    actor->Tick(0.65);  // half of 1.3 s
    // Half the time leaves half of 255, which is 127.5; the tolerance accepts it whichever way it
    // is made whole.
    EXPECT_NEAR(actor->m_byAlphaLevel, 127, 1);
    // If this second request restarted the fade, the next 0.65 s would only bring it to the middle
    // again and the check for "release" would fail.
    actor->ReleaseResource();  // nothing during a fade-out
    actor->Tick(0.65);
    EXPECT_STREQ(MeshTestStateName(actor), "release");
    EXPECT_EQ(actor->m_byAlphaLevel, 0);
    // A step of no length is enough here: leaving the release state does not depend on elapsed
    // time.
    actor->Tick(0.0);
    EXPECT_STREQ(MeshTestStateName(actor), "lose");
    // The actor was not read from a level: it let its resources go.
    EXPECT_EQ(actor->m_pMeshProp->GetHeldResource(), nullptr);
    actor->Destroy();
}

TEST_F(MeshActorTest, ReleasingDuringTheQueryOrBuildFadesOutForOnePointThreeSeconds) {
    // The casts give both list elements the common base type, which the braced list needs to
    // deduce one element type.
    for (CMeshActorState* start : {static_cast<CMeshActorState*>(CMeshActorStateQueryResource::Instance()),
                                   static_cast<CMeshActorState*>(CMeshActorStateBuildInfo::Instance())}) {
        KStaticMeshActor* actor = Actor(1, {Solid()});
        actor->SetResourceState(start);
        actor->ReleaseResource();
        EXPECT_STREQ(MeshTestStateName(actor), "fadeout");
        // The two ticks bracket the duration: 1.2 s must still be fading, and 0.1 s more reaches
        // 1.3 s. The fade therefore takes its full time even though the actor had never been shown
        // by a fade-in.
        actor->Tick(1.2);
        EXPECT_STREQ(MeshTestStateName(actor), "fadeout");
        actor->Tick(0.1);
        EXPECT_STREQ(MeshTestStateName(actor), "release");
        actor->Destroy();
    }
}

TEST_F(MeshActorTest, FadeToAlphaCarriesFractionsAndHidesAtZero) {
    KStaticMeshActor* actor = Actor(1, {Solid()});
    // The helper's actor starts at alpha 255, so this asks for the value it already has and
    // neither fading flag may be set.
    actor->FadeToAlpha(255, 1.0f);  // the current alpha: nothing
    EXPECT_EQ(actor->m_bFadingUp, 0u);
    EXPECT_EQ(actor->m_bFadingDown, 0u);

    // 255 units in 1000 s: 0.255 units a 1-second frame; four frames give one unit.
    actor->FadeToAlpha(0, 1000.0f);
    // After three frames 0.765 of a unit has built up, too little to change the byte. The fourth
    // makes 1.02, which takes one unit and leaves 0.02. Without the carried fraction each frame
    // would round down to nothing and so slow a fade would never move.
    for (int i = 0; i < 3; ++i) {
        actor->Tick(1.0);
        EXPECT_EQ(actor->m_byAlphaLevel, 255) << i;
    }
    actor->Tick(1.0);
    EXPECT_EQ(actor->m_byAlphaLevel, 254);
    // About 996 more frames are needed at 0.255 a frame. The bound of 1000 leaves room for
    // rounding and stops the loop if the fade never ends.
    for (int i = 0; i < 1000 && actor->m_bFadingDown; ++i) actor->Tick(1.0);
    EXPECT_EQ(actor->m_byAlphaLevel, 0);
    EXPECT_EQ(actor->m_bHide, 1);

    actor->FadeToAlpha(60, 0.0f);  // no time: at once
    EXPECT_EQ(actor->m_byAlphaLevel, 60);
    // 60 to 200 in half a second is 280 units a second, so a quarter of a second adds 70 and gives
    // 130, and the second quarter lands exactly on 200.
    actor->FadeToAlpha(200, 0.5f);
    actor->Tick(0.25);
    EXPECT_EQ(actor->m_byAlphaLevel, 130);
    actor->Tick(0.25);
    EXPECT_EQ(actor->m_byAlphaLevel, 200);
    EXPECT_EQ(actor->m_bFadingUp, 0u);
    actor->Destroy();
}

// An actor read from a level file (m_bFreeResource clear) keeps its
// resources referenced through a release; one made at run time lets them go.
TEST_F(MeshActorTest, OnlyActorsMadeAtRunTimeLetTheirResourcesGoOnRelease) {
    for (const uint8_t free : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(free));
        KStaticMeshActor* actor = Actor(1, {Solid()});
        actor->m_bFreeResource = free;
        // Entering the release state directly skips the fade-out, so one tick of no length does
        // the releasing.
        actor->SetResourceState(CMeshActorStateReleaseResource::Instance());
        actor->Tick(0.0);
        EXPECT_STREQ(MeshTestStateName(actor), "lose");
        // One comparison serves both runs: with free at 0 the resource must still be held, with
        // free at 1 it must be null.
        EXPECT_EQ(actor->m_pMeshProp->GetHeldResource() != nullptr, free == 0);
        EXPECT_EQ(actor->m_vecpMeshMaterialProp[0]->GetHeldResource() != nullptr, free == 0);
        actor->Destroy();
    }
}

// An actor not drawn since its last tick hides its attached emitters; its
// next draw shows them again.
TEST_F(MeshActorTest, AttachedEmittersHideWhileTheActorIsNotDrawn) {
    // Declared before the spawn so that the attached emitter comes from the recorder.
    RecordingEmitterSpawn spawns;
    KStaticMeshActor* actor = Actor(1, {Solid()});
    KEmitterActor* e = actor->SpawnAttachEmitter(KBasicString(u"FX.ONE"), KVector3{}, KVector3{1, 1, 1}, 0, 0);
    ASSERT_NE(e, nullptr);
    // Drawing leaves a mark which the next tick uses up. That is why the first tick below keeps
    // the emitter visible and the second, with no draw between them, hides it.
    actor->Render(nullptr, nullptr, kRenderModeAll);
    actor->Tick(0.1);  // drawn since the last tick
    EXPECT_EQ(e->m_bHide, 0);
    actor->Tick(0.1);  // not drawn
    EXPECT_EQ(e->m_bHide, 1);
    // The emitter comes back during the draw itself, without waiting for another tick.
    actor->Render(nullptr, nullptr, kRenderModeAll);
    EXPECT_EQ(e->m_bHide, 0);
    actor->Destroy();
}

// Billboard modes copy the camera's yaw (or pitch and yaw) whether or not the
// resources are held; the normal view draws one red line per vertex normal.
TEST_F(MeshActorTest, OrientationModesFollowTheCameraAndNormalsDrawAsRedLines) {
    KStaticMeshActor* actor = Actor(1, {Solid()});
    KViewport viewport;
    // The viewport's pitch of 1000 and yaw of 2000 differ from the actor's 5 and 6, so each
    // expected value tells which of the two it came from.
    viewport.m_Rot = KRotation{0, 1000, 2000};
    struct Case {
        int32_t mode;
        int32_t pitch, yaw;
    } const cases[] = {{KMeshActor::ORI_NORMAL, 5, 6}, {KMeshActor::ORI_CAMERA_YAW, 5, 2000},
                       {KMeshActor::ORI_CAMERA, 1000, 2000}};
    for (const Case& c : cases) {
        actor->m_eOrientationMode = c.mode;
        // Reset for each case, because the billboard modes overwrite the actor's own rotation.
        actor->m_Rot = KRotation{0, 5, 6};
        // The lose state shows that the rotation is copied even when the actor is not in routine
        // work.
        actor->SetResourceState(CMeshActorStateLoseResource::Instance());
        // The qualified call runs the base class's Render and bypasses the static mesh override,
        // so only the shared part is tested.
        static_cast<KMeshActor*>(actor)->KMeshActor::Render(&viewport, nullptr, kRenderModeAll);
        EXPECT_EQ(actor->m_Rot.pitch, c.pitch) << c.mode;
        EXPECT_EQ(actor->m_Rot.yaw, c.yaw) << c.mode;
    }
    // Back to the mode that needs no camera, because the draw below passes no viewport.
    actor->m_eOrientationMode = KMeshActor::ORI_NORMAL;
    actor->m_bDrawVertexNormal = 1;
    // Two vertices give two normals to draw. Each line needs a start and an end, which makes four
    // points, all sent in a single call.
    for (float x : {1.0f, 2.0f}) {
        SMeshVertex v;
        v.m_vPosition = KVector3{x, 0, 0};
        v.m_vNormal = KVector3{0, 0, 1};
        actor->GetMesh()->m_vecVertex.PushBack(v);
    }
    renderer.ClearCalls();
    static_cast<KMeshActor*>(actor)->KMeshActor::Render(nullptr, nullptr, kRenderModeAll);
    ASSERT_EQ(renderer.Count("Draw3DLine"), 1u);
    const auto line = renderer.Last("Draw3DLine");
    EXPECT_EQ(line.args.at(0), double(0xFFFF0000u));  // opaque red
    EXPECT_EQ(line.args.at(1), 2.0);                   // a list of segments, one per vertex
    EXPECT_EQ(line.args.at(2), 4.0);
    actor->Destroy();
}

TEST_F(MeshActorTest, UpdateMaterialGrowsTheListUnnamed) {
    KStaticMeshActor* actor = Actor(1, {Solid()});
    // The list has one entry, so index 3 makes it grow to four. Slots 1 and 2 are filled with
    // objects that carry the null resource name rather than null pointers, so their names can be
    // read; slot 0 stays as it was.
    actor->UpdateMaterial(3, KBasicString(u"P.NEW"));
    ASSERT_EQ(actor->m_vecpMeshMaterialProp.Count(), 4);
    EXPECT_EQ(actor->m_vecpMeshMaterialProp[1]->GetFullName(), kNullResourceName);
    EXPECT_EQ(actor->m_vecpMeshMaterialProp[3]->GetFullName(), u"P.NEW");
    EXPECT_EQ(actor->m_vecpMeshMaterialProp[0]->GetFullName(), u"T.SOLID");
    KLogCapture log;
    actor->UpdateMaterial(-1, KBasicString(u"P.BAD"));  // refused, nothing appended
    EXPECT_EQ(actor->m_vecpMeshMaterialProp.Count(), 4);
    EXPECT_TRUE(log.Contains(u"material slot -1 refused"));
    actor->Destroy();
}

TEST_F(MeshActorTest, AMeshThatWillNotLoadLeavesTheActorHiddenAndWaiting) {
    KLogCapture log;
    auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    actor->SetupProperties();
    actor->SetMeshName(KBasicString(u"MISSING.MESH"));
    // DirectQueryResource does the whole query inside the call, without ticks, so its result and
    // the state can be checked at once.
    EXPECT_EQ(actor->DirectQueryResource(), -1);
    EXPECT_EQ(actor->m_bHide, 1);
    EXPECT_STREQ(MeshTestStateName(actor), "lose");
    EXPECT_TRUE(log.Contains(u"CANNOT Find  resource of mesh   -> MISSING.MESH"));
    actor->Destroy();
}

// ---- the level actor record ----------------------------------------------------------------

TEST_F(MeshActorTest, TheStaticMeshRecordRoundTripsByteExact) {
    KStaticMeshActor* source = Actor(2, {Solid(u"T.A"), Solid(u"T.B")});
    // The mesh was built in memory, so the name that goes into the record is set by hand.
    source->m_strMeshResProp = u"TEST.MESH";
    auto* option = static_cast<KOptionalMaterialData*>(KObject::CreateObject(KRUNTIME_CLASS(KOptionalMaterialData)));
    option->m_nMaterialIndex = 1;
    option->m_eShowType = 1;
    option->m_strPkgName = u"FX.BUMP";
    source->m_vecpOptionMaterialData.PushBack(option);
    source->m_bUseWaterEffect = 1;
    // The callback for the water switch creates m_pWaterProp. It has to run after the flag is set
    // and before the water fields below are written, since they belong to that object.
    KMeshActor::UseWaterCallBack(source);
    ASSERT_NE(source->m_pWaterProp, nullptr);
    source->m_pWaterProp->m_oBaseColor = KColor(1, 2, 3, 4);
    source->m_pWaterProp->m_fPlaneZ = 7.5f;
    source->m_pWaterProp->m_strMirrorActorNameList = u"A,B";
    source->m_eOrientationMode = KMeshActor::ORI_CAMERA;
    source->m_bEnableCollisionAlpha = 0;
    source->m_bAcceptNightLight = 1;
    source->m_strNightMaterialName = u"SYS.009";
    source->m_bShowShine = 1;
    source->m_vShineOffset = KVector3{1, 2, 3};
    source->m_strTipText = u"tip";
    // The source's optional material was never digested, so the record holds only its names and
    // numbers; the property object checked on the copy comes from loading.
    const MeshTestBytes record = MeshTestSave([&](CKArchive* a) { EXPECT_EQ(source->SaveActorProperties(a), 0); });

    auto* copy = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    copy->SetupProperties();
    ASSERT_EQ(LoadActorRecord(copy, record), 0);
    EXPECT_EQ(copy->m_strMeshResProp, u"TEST.MESH");
    ASSERT_EQ(copy->m_vecpMeshMaterialProp.Count(), 2);
    EXPECT_EQ(copy->m_vecpMeshMaterialProp[1]->GetFullName(), u"T.B");
    ASSERT_EQ(copy->m_vecpOptionMaterialData.Count(), 1);
    ASSERT_NE(copy->m_vecpOptionMaterialData[0]->m_pMaterialProp, nullptr);  // digested
    EXPECT_EQ(copy->m_vecpOptionMaterialData[0]->m_pMaterialProp->GetFullName(), u"FX.BUMP");
    ASSERT_NE(copy->m_pWaterProp, nullptr);
    EXPECT_EQ(copy->m_pWaterProp->m_strMirrorActorNameList, u"A,B");
    EXPECT_EQ(copy->m_OBB.m_vExtent.x, 10.0f);  // the box before the mesh loads
    // Saving the copy (holding the same mesh) gives the same bytes.
    copy->m_pMeshProp->m_pResource = source->m_pMeshProp->GetHeldResource();
    // Source and copy now share one resource and both are destroyed at the end, so the copy needs
    // a reference of its own. The same holds for the two materials in the loop.
    copy->m_pMeshProp->m_pResource->AddRef();
    for (int i = 0; i < 2; ++i) {
        copy->m_vecpMeshMaterialProp[i]->m_pResource = source->m_vecpMeshMaterialProp[i]->GetHeldResource();
        copy->m_vecpMeshMaterialProp[i]->m_pResource->AddRef();
    }
    // Comparing the complete second save also covers the fields that have no check of their own
    // above, such as the night light, shine and tip text.
    EXPECT_EQ(MeshTestSave([&](CKArchive* a) { copy->SaveActorProperties(a); }), record);
    source->Destroy();
    copy->Destroy();
}

TEST_F(MeshActorTest, DamagedMeshRecordsAreRefusedWithALogLine) {
    KLogCapture log;
    KActor plain;
    // The base actor's part comes first in a mesh actor's record. Saving a plain KActor gives a
    // sound beginning, so a refusal must come from the tail appended to it.
    const MeshTestBytes head = MeshTestSave([&](CKArchive* a) { plain.SaveActorProperties(a); });
    auto with = [&](const MeshTestRecord& tail) {
        MeshTestBytes b = head;
        b.insert(b.end(), tail.b.begin(), tail.b.end());
        return b;
    };
    MeshTestRecord manyMaterials, manyOptions, cutWater, cutBox;
    // After the mesh name comes the number of materials. This one announces 0x10000000 of them and
    // then the data ends.
    manyMaterials.Str("M.M").U32(0x10000000u);
    // No materials, then an optional material count of 0x08000000 with nothing behind it, so the
    // second count is tested on its own.
    manyOptions.Str("M.M").U32(0).U32(0x08000000u);
    // Both counts are zero, so reading gets as far as the water block before the data runs out.
    cutWater.Str("M.M").U32(0).U32(0).U32(1).U32(1);
    // Passes the counts and the water part with zeros and ends inside the box, the furthest point
    // of the four cases.
    cutBox.Str("M.M").U32(0).U32(0).U32(0).U32(0).U32(1).U32(0);
    const struct {
        const char* what;
        MeshTestRecord tail;
    } cases[] = {{"materials past the data", manyMaterials},
                 {"optional materials past the data", manyOptions},
                 {"water block cut short", cutWater},
                 {"box cut short", cutBox}};
    for (const auto& c : cases) {
        log.Clear();
        // A new actor for each case, so nothing left by one damaged record can affect the next.
        auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        actor->SetupProperties();
        EXPECT_EQ(LoadActorRecord(actor, with(c.tail)), -1) << c.what;
        EXPECT_TRUE(log.Contains(u"KMeshActor::LoadActorProperties")) << c.what;
        // No entries may remain. Taken at its word, the first case's count would ask for
        // 268,435,456 of them.
        EXPECT_LE(actor->m_vecpMeshMaterialProp.Count(), 0) << c.what;
        actor->Destroy();
    }
}

// ---- passes and tints ------------------------------------------------------------------------

class MeshActorPassTest : public MeshActorTest {
public:
    ~MeshActorPassTest() noexcept override {}

protected:
    // The level supplies the scene map, whose list collects the actors waiting for the alpha pass;
    // the second check makes sure the map came with it.
    void SetUp() override {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        ASSERT_NE(m_pLevel->m_pSceneMap, nullptr);
    }
    // Actor() does not attach this level. A test that needs the scene map, the weather or the
    // level's specular switch sets actor->m_pLevel itself and clears it again before destroying
    // the actor.
    KLevel* m_pLevel = nullptr;
};

TEST_F(MeshActorPassTest, ATranslucentActorQueuesOnceInTheMainPassAndDrawsAllInTheAlphaPass) {
    KStaticMeshActor* actor = Actor(3, {Solid(), Clear(), Solid()});
    actor->m_pLevel = m_pLevel;
    // Any alpha below 255 makes the whole actor translucent, its solid sections included: nothing
    // is drawn in the main pass and all three sections are drawn in the alpha pass.
    actor->m_byAlphaLevel = 200;
    EXPECT_EQ(actor->Render(nullptr, nullptr, kRenderModeMain), 0);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    EXPECT_EQ(m_pLevel->m_pSceneMap->m_vecpAlphaActor.Count(), 1);
    actor->Render(nullptr, nullptr, kRenderModeAlpha);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 3u);
    EXPECT_EQ(renderer.Last("SetAlphaLevel").args[0], 200.0);

    // Opaque with one translucent section: opaque ones in the main pass,
    // listed once, the translucent one alone in the alpha pass.
    renderer.ClearCalls();
    m_pLevel->m_pSceneMap->ClearAlphaActors();
    // Fully opaque again, so from here each section's own material decides its pass.
    actor->m_byAlphaLevel = 255;
    actor->Render(nullptr, nullptr, kRenderModeMain);
    auto draws = renderer.Calls("DrawPrimitiveIB");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[0], 0.0);
    // The first argument grows by 3 from one section to the next: 0, 3 and 6. Sections 0 and 2 are
    // solid and are drawn here; the 3 that is missing belongs to the translucent one and appears
    // in the alpha pass below.
    EXPECT_EQ(draws[1].args[0], 6.0);
    EXPECT_EQ(m_pLevel->m_pSceneMap->m_vecpAlphaActor.Count(), 1);
    renderer.ClearCalls();
    // The sections drawn add their primitive counts to the overlay's count.
    const int32_t before = g_EngineStats.m_nStaticMeshTriangleCount;
    // Read after the main pass has already counted the actor, so the alpha pass must leave it
    // unchanged.
    const int32_t actorsBefore = g_EngineStats.m_nStaticMeshActorCount;
    actor->Render(nullptr, nullptr, kRenderModeAlpha);
    draws = renderer.Calls("DrawPrimitiveIB");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], 3.0);
    EXPECT_GT(draws[0].args[1], 0.0);
    EXPECT_EQ(g_EngineStats.m_nStaticMeshTriangleCount - before, int32_t(draws[0].args[1]));
    // The actor counted once, in its main pass: its alpha pass adds none.
    EXPECT_EQ(g_EngineStats.m_nStaticMeshActorCount, actorsBefore);
    actor->Render(nullptr, nullptr, kRenderModeMain);
    EXPECT_EQ(g_EngineStats.m_nStaticMeshActorCount, actorsBefore + 1);
    actor->m_pLevel = nullptr;
    actor->Destroy();
}

TEST_F(MeshActorPassTest, TintRules) {
    KStaticMeshActor* actor = Actor(2, {Solid(), Solid(u"T.OTHER")});
    struct Case {
        const char* what;
        uint8_t flash, level, sectionColor;
        // The two sections are listed apart because the section colour applies to the last section
        // only; the first keeps the flash or the plain tint.
        std::vector<double> first, last;  // enable, a, r, g, b, mode of section 0 and 1
    } const cases[] = {
        {"hit flash 100", 1, 100, 0, {1, 255, 100, 100, 100, 7}, {1, 255, 100, 100, 100, 7}},
        {"hit flash with section colour", 1, 50, 1, {1, 255, 50, 50, 50, 7}, {1, 255, 110, 230, 255, 8}},
        {"plain", 0, 0, 0, {0, 255, 255, 255, 255, 4}, {0, 255, 255, 255, 255, 4}},
        {"section colour without a blend", 0, 0, 1, {0, 255, 255, 255, 255, 4}, {1, 255, 10, 130, 200, 8}},
    };
    // In the second case the flash and the section colour combine: twice the flash level of 50 is
    // added to 10, 130 and 200, giving 110, 230 and 300, and the last is held at 255. Without a
    // section colour the level is used as it is, so 100 gives a grey of 100.
    for (const Case& c : cases) {
        renderer.ClearCalls();
        actor->SetHitFlash(c.flash, c.level);
        actor->m_bUseSectionColor = c.sectionColor;
        actor->m_SectionColor = KColor(255, 10, 130, 200);
        // The mode 8 set here appears in the expected tints only where the section colour is used;
        // a flash alone gives 7 and the plain tint 4.
        actor->m_nSectionColorMode = 8;
        actor->Render(nullptr, nullptr, kRenderModeAll);
        const auto tints = renderer.Calls("SetTextureFactorStage");
        ASSERT_EQ(tints.size(), 2u) << c.what;
        EXPECT_EQ(tints[0].args, c.first) << c.what;
        EXPECT_EQ(tints[1].args, c.last) << c.what;
    }
    actor->Destroy();
}

TEST_F(MeshActorPassTest, OptionalMaterialsTakeTheirSectionsInListOrder) {
    // Six sections against four listed materials: the two optional materials added below take the
    // first two sections, which leaves four for the list.
    KStaticMesh* mesh = MakeTestSectionMesh(6, {3, 3, 3, 3, 3, 3});
    KStaticMeshActor* actor =
        MakeTestStaticMeshActor(mesh, {Solid(u"T.0"), Solid(u"T.1"), Solid(u"T.2"), Solid(u"T.3")});
    for (int k = 0; k < 2; ++k) {
        auto* o = static_cast<KOptionalMaterialData*>(KObject::CreateObject(KRUNTIME_CLASS(KOptionalMaterialData)));
        // Both entries carry the same index, so what tells them apart is their order in the list
        // and not this number.
        o->m_nMaterialIndex = 3;
        o->m_eShowType = 1;
        o->m_strPkgName = u"FX.WATER";
        // Turns the package name into the material property, which loading a record would
        // otherwise do.
        o->Digest();
        actor->m_vecpOptionMaterialData.PushBack(o);
    }
    // The engine may be null in this fixture. The part that switches bump mapping on runs only
    // when there is one.
    KEngine* engine = g_pKEngine;
    // Effects off and show type 1: the first two sections are left out.
    actor->Render(nullptr, nullptr, kRenderModeAll);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 4u);
    // The first draw starts at 6, the beginning of section 2, which shows that it is sections 0
    // and 1 that were left out.
    EXPECT_EQ(renderer.Calls("DrawPrimitiveIB")[0].args[0], 6.0);
    if (engine) {
        renderer.ClearCalls();
        // The engine outlives this test, so its setting is saved here and put back at the end of
        // the block.
        const int32_t bump = engine->m_bBump;
        engine->m_bBump = 1;
        actor->Render(nullptr, nullptr, kRenderModeAll);
        const auto bumps = renderer.Calls("BumpProcess");
        ASSERT_EQ(bumps.size(), 2u);
        EXPECT_EQ(bumps[0].args[0], 0.0);
        EXPECT_EQ(bumps[1].args[0], 1.0);
        // Still four: with the effect on, the two optional sections go through BumpProcess and are
        // not drawn a second time in the ordinary way.
        EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 4u);
        engine->m_bBump = bump;
    }
    actor->Destroy();
}

TEST_F(MeshActorPassTest, ASectionPastTheMaterialListTakesTheMeshMaterialsOnceAndDrawsTheRest) {
    KLogCapture log;
    KStaticMeshActor* actor = Actor(3, {Solid()});
    EXPECT_EQ(actor->Render(nullptr, nullptr, kRenderModeAll), 0);
    EXPECT_STREQ(MeshTestStateName(actor), "routine");
    ASSERT_EQ(actor->m_vecpMeshMaterialProp.Count(), 3);
    // The name comes from the mesh's own list at the same index, so slot 2 receives the mesh's
    // third material.
    EXPECT_EQ(actor->m_vecpMeshMaterialProp[2]->GetFullName(), u"MESH.M2");
    EXPECT_EQ(log.Count(u"the rest taken from the mesh"), 1u);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);  // the new slots load nothing here
    // The list now has three entries, one for each section, so the second draw has nothing to fill
    // in and writes no second line.
    actor->Render(nullptr, nullptr, kRenderModeAll);
    EXPECT_EQ(log.Count(u"the rest taken from the mesh"), 1u);
    actor->Destroy();
}

TEST_F(MeshActorPassTest, DepthPassesGoThroughTheDepthEffectAndHiddenActorsDrawNothing) {
    KStaticMeshActor* actor = Actor(2, {Solid(), Solid()});
    actor->Render(nullptr, nullptr, kRenderModeDepth);
    actor->Render(nullptr, nullptr, kRenderModeDepthAlpha);
    // Two passes over two sections give two calls in all, not four.
    EXPECT_EQ(renderer.Count("RenderDepthStatic"), 2u);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    renderer.ClearCalls();
    actor->SetHide(1);
    actor->Render(nullptr, nullptr, kRenderModeAll);
    // Checks the whole call list, so a hidden actor may not even change a renderer state.
    EXPECT_EQ(renderer.m_vecCalls.size(), 0u);
    actor->Destroy();
}

TEST_F(MeshActorPassTest, NightLightWaitsItsDelaySwitchesTriggersAndSwapsTheFirstMaterial) {
    KStaticMeshActor* actor = Actor(2, {Solid(), Solid()});
    actor->m_bAcceptNightLight = 1;
    // Without the random delay the wait is zero, which is why a tick of no length is enough to
    // apply the request below.
    actor->m_bAcceptRandomLight = 0;
    auto* lamp = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    auto* trigger = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    trigger->m_pTargetActor = lamp;
    actor->m_vecpTriggerActorData.PushBack(trigger);
    actor->m_pNightMaterialProp = MakeTestMaterialProperty(u"SYS.008");

    actor->RequestNightLight(1);
    // The request is only noted; the switch itself is made in Tick.
    EXPECT_EQ(actor->m_bActiveNightLight, 0);
    actor->Tick(0.0);
    EXPECT_EQ(actor->m_bActiveNightLight, 1);
    actor->Render(nullptr, nullptr, kRenderModeAll);
    const auto states = renderer.Calls("SetCurrentState");
    ASSERT_EQ(states.size(), 2u);
    // The night material replaces the first section's material only; the second section keeps its
    // own.
    EXPECT_EQ(states[0].object, actor->m_pNightMaterialProp->GetHeldResource());
    EXPECT_EQ(states[1].object, actor->m_vecpMeshMaterialProp[1]->GetHeldResource());

    // With the random delay: a whole number of seconds from 0 to 5; a second
    // request of the same state does not restart it.
    actor->m_bAcceptRandomLight = 1;
    actor->RequestNightLight(0);
    const float delay = actor->m_fNightLightDelay;
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 5.0f);
    EXPECT_EQ(delay, std::floor(delay));
    // Drawing a new random delay here would put the change off again each time the same request
    // was repeated.
    actor->RequestNightLight(0);
    EXPECT_EQ(actor->m_fNightLightDelay, delay);
    // Six ticks of one second cover the longest delay of 5 s; the loop ends as soon as the light
    // is off.
    for (int i = 0; i < 6 && actor->m_bActiveNightLight; ++i) actor->Tick(1.0);
    EXPECT_EQ(actor->m_bActiveNightLight, 0);

    // Without m_bAcceptNightLight requests are kept but never applied.
    actor->m_bAcceptNightLight = 0;
    actor->RequestNightLight(1);
    // Seven seconds is longer than any delay, so a light that stays off here has been refused and
    // is not merely waiting.
    for (int i = 0; i < 7; ++i) actor->Tick(1.0);
    EXPECT_EQ(actor->m_bActiveNightLight, 0);
    EXPECT_EQ(actor->m_bNightLightRequest, 1);
    lamp->Destroy();
    actor->Destroy();
}

// Specular light and the sky colour are switched on for the actor's draw
// only, each when both the engine (or the level's weather) and the actor or
// its material ask for it.
TEST_F(MeshActorPassTest, SpecularLightAndTheSkyColourHoldOnlyForTheDraw) {
    KStaticMeshActor* actor = Actor(1, {Solid(u"T.SKY")});
    actor->m_pLevel = m_pLevel;
    ActiveLevelScope active(m_pLevel);
    KEngine engine;
    // Declared after the local engine and therefore destroyed before it, so the global pointer is
    // put back while that engine still exists.
    ValueScope<KEngine*> engineSlot(g_pKEngine);
    g_pKEngine = &engine;
    engine.m_bSpecularLight = 1;
    m_pLevel->m_bUseSpecularLight = 1;
    // Keeps only the two call names that matter, in their order, so the switch on, the draw and
    // the switch off can be compared as one sequence.
    auto specularOrder = [&]() {
        std::vector<std::string> order;
        for (const std::string& name : renderer.Sequence())
            if (name == "EnableSpecularLight" || name == "DrawPrimitiveIB") order.push_back(name);
        return order;
    };
    actor->m_bAcceptSpecularLight = 1;
    actor->Render(nullptr, nullptr, kRenderModeAll);
    EXPECT_EQ(specularOrder(), (std::vector<std::string>{"EnableSpecularLight", "DrawPrimitiveIB", "EnableSpecularLight"}));
    EXPECT_EQ(renderer.Calls("EnableSpecularLight").at(0).args.at(0), 1.0);
    EXPECT_EQ(renderer.Calls("EnableSpecularLight").at(1).args.at(0), 0.0);
    // Each run takes away one condition while the engine's switch stays on: first the level's flag
    // is clear and the actor's set, then the other way round. Neither alone may switch the light.
    for (const bool levelUses : {false, true}) {
        renderer.ClearCalls();
        m_pLevel->m_bUseSpecularLight = levelUses ? 1 : 0;
        actor->m_bAcceptSpecularLight = levelUses ? 0 : 1;
        actor->Render(nullptr, nullptr, kRenderModeAll);
        EXPECT_EQ(renderer.Count("EnableSpecularLight"), 0u) << levelUses;
    }

    // The sky colour (the weather's default white at alpha 0.5) tints a
    // material that accepts it; the actor's own blend comes back after.
    auto* material = dynamic_cast<KMaterial*>(actor->m_vecpMeshMaterialProp[0]->GetHeldResource());
    ASSERT_NE(material, nullptr);
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(weather, nullptr);
    weather->m_pLevel = m_pLevel;
    m_pLevel->m_pWeatherController = weather;
    actor->m_bEnableBlendColor = 0;
    actor->m_BlendColor = 0xFFFFFFFFu;
    renderer.ClearCalls();
    actor->Render(nullptr, nullptr, kRenderModeAll);
    // The weather is attached but the material does not accept the sky colour yet, so the tint is
    // still the plain one.
    EXPECT_EQ(renderer.Calls("SetTextureFactorStage").at(0).args, (std::vector<double>{0, 255, 255, 255, 255, 4}));
    material->m_bAcceptSkyColorBlend = 1;
    renderer.ClearCalls();
    actor->Render(nullptr, nullptr, kRenderModeAll);
    // The alpha of 0.5 becomes 0.5 * 255 = 127.5, cut down to 127.
    EXPECT_EQ(renderer.Calls("SetTextureFactorStage").at(0).args, (std::vector<double>{1, 127, 255, 255, 255, 4}));
    // The tint goes through the actor's own blend fields during the draw, so they must hold their
    // earlier values afterwards; otherwise the sky colour would stay on the actor.
    EXPECT_EQ(actor->m_bEnableBlendColor, 0);
    EXPECT_EQ(actor->m_BlendColor, 0xFFFFFFFFu);
    material->m_bAcceptSkyColorBlend = 0;
    // Detached before it is destroyed, so the level does not keep a pointer to a dead controller.
    m_pLevel->m_pWeatherController = nullptr;
    weather->Destroy();
    actor->m_pLevel = nullptr;
    actor->Destroy();
}

// The build step hides an actor none of whose sections has a real material
// (missing or the placeholder), files it again with its box and starts the
// fade-in from alpha 0.
TEST_F(MeshActorPassTest, TheBuildStepHidesAnActorWithNoRealMaterial) {
    // The second run differs in one section only, which shows that a single real material keeps
    // the actor visible.
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real);
        KStaticMeshActor* actor = Actor(2, {Solid(u"TERRAIN.000"), real ? Solid(u"T.REAL") : Solid(u"TERRAIN.000")});
        // Set to opaque first, so the 0 checked below must come from the build step.
        actor->m_byAlphaLevel = 255;
        actor->OnUpdateBuildInfo(0.0);
        EXPECT_EQ(actor->m_bHide, real ? 0 : 1);
        EXPECT_EQ(actor->m_byAlphaLevel, 0);
        EXPECT_STREQ(MeshTestStateName(actor), "fadein");
        actor->Destroy();
    }
}

TEST_F(MeshActorPassTest, TheShineFadesWithDistanceAndAngle) {
    KStaticMeshActor* actor = Actor(1, {Solid()});
    actor->m_bActiveNightLight = 1;
    actor->m_bShowShine = 1;
    // The lamp owns its shine actor, and destroying the lamp at the end takes it along.
    actor->m_pShineActor = Actor(1, {Solid(u"T.SHINE")});
    KViewport viewport;
    viewport.m_Pos = KVector3{0, 0, 0};
    viewport.m_vLookAt = KVector3{1, 0, 0};
    // The viewing direction is asked from the viewport, so the angles below are measured from the
    // same vector that the viewport gives out.
    const KVector3 dir = viewport.GetDir(0);
    struct Case {
        float distance;
        float angleDegrees;
        int grey;  // -1: not drawn
    } const cases[] = {{800.0f, 0.0f, 127}, {1301.0f, 0.0f, -1}, {200.0f, 0.0f, 255}, {800.0f, 40.0f, 0}};
    // At 800 units the shine has half its strength and at 200 all of it. Past 1300 it is not drawn
    // at all, whereas at 40 degrees off the view it is drawn but black, hence 0 and not -1.
    for (const Case& c : cases) {
        renderer.ClearCalls();
        // A point at the distance, turned off the view direction about z.
        const float a = c.angleDegrees * 3.14159265f / 180.0f;
        // A plain rotation about z. It keeps z and the length of the direction, so multiplying by
        // c.distance puts the actor at exactly that distance.
        KVector3 d{dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a), dir.z};
        actor->m_Pos = d * c.distance;
        actor->PostRender(&viewport, nullptr);
        if (c.grey < 0) {
            EXPECT_EQ(renderer.Count("ApplyParticleState"), 0u) << c.distance;
            continue;
        }
        EXPECT_EQ(renderer.Count("ApplyParticleState"), 2u) << c.distance;
        const uint32_t blend = actor->m_pShineActor->m_BlendColor;
        EXPECT_EQ(blend & 0xFFu, 0xFFu);
        // The lowest byte stays at 0xFF in each drawn case; the fade is read from the byte above
        // it. The middle value of 127 must match exactly, the end values may be off by 1.
        EXPECT_NEAR(int((blend >> 8) & 0xFFu), c.grey, c.grey == 127 ? 0 : 1) << c.distance << " " << c.angleDegrees;
    }
    actor->Destroy();
}

// ---- attached emitters and water mirrors -----------------------------------------------------

TEST_F(MeshActorTest, AttachedEmittersFollowTheActorAndDeadOnesAreDropped) {
    RecordingEmitterSpawn spawns;
    KLogCapture log;
    KStaticMeshActor* actor = Actor(1, {Solid()});
    // The scale of 2 applies to the offset too: 10 units along x become the distance of 20 checked
    // below.
    actor->m_vScaleSize = KVector3{2, 2, 2};
    actor->m_Rot = KRotation{0, 0, 16384};  // a quarter turn of yaw
    actor->m_Pos = KVector3{100, 0, 0};
    spawns.Refuse(u"FX.MISSING");
    EXPECT_EQ(actor->SpawnAttachEmitter(KBasicString(u"FX.MISSING"), KVector3{}, KVector3{1, 1, 1}, 1, 0), nullptr);
    // A refused spawn must not leave an entry, which would hold a null emitter.
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 0);
    KEmitterActor* e = actor->SpawnAttachEmitter(KBasicString(u"FX.ONE"), KVector3{10, 0, 0}, KVector3{1, 1, 1}, 1, 0);
    ASSERT_NE(e, nullptr);
    const KVector3 p = spawns.Spawns()[0].position;
    EXPECT_NEAR((p - actor->m_Pos).Length(), 20.0f, 0.01f);
    // A full turn is 65536, so 16384 swings the offset from the x axis onto the y axis and the
    // emitter's x stays at the actor's 100.
    EXPECT_NEAR(std::fabs(p.x - 100.0f), 0.0f, 0.01f);  // along the turned x axis

    actor->m_Pos = KVector3{0, 50, 0};
    // The emitter is moved by the draw; changing m_Pos alone does not reach it.
    actor->Render(nullptr, nullptr, kRenderModeAll);
    EXPECT_NEAR((e->m_Pos - actor->m_Pos).Length(), 20.0f, 0.01f);

    // An emitter that died without telling: dropped, never used.
    KEmitterActor* second = actor->SpawnAttachEmitter(KBasicString(u"FX.TWO"), KVector3{}, KVector3{1, 1, 1}, 0, 0);
    second->SetOwnerActor(nullptr);  // an emitter's Destroy tells its owner; this one has forgotten it
    second->Destroy();
    actor->Render(nullptr, nullptr, kRenderModeAll);
    // Only the dead emitter's entry is dropped; the first one, still alive, stays attached.
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 1);
    EXPECT_TRUE(log.Contains(u"an attached emitter has gone"));

    actor->EraseEmitter(second);  // no record: nothing
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 1);
    actor->EraseEmitter(e);
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 0);
    EXPECT_FALSE(e->IsDestroyed());  // forgotten, not destroyed

    KEmitterActor* third = actor->SpawnAttachEmitter(KBasicString(u"FX.THREE"), KVector3{}, KVector3{1, 1, 1}, 0, 0);
    // Unlike EraseEmitter, this destroys the emitters as well as emptying the list. That is why
    // the erased one has to be destroyed by the test itself.
    actor->DestroyAllAttachEmitter();
    EXPECT_TRUE(third->IsDestroyed());
    EXPECT_EQ(actor->m_vecpAttachEmitter.Count(), 0);
    e->Destroy();
    actor->Destroy();
}

// The mesh's default emitter is spawned by the build step only while the
// actor has no attached emitter, never for "NONE.NONE"; hiding the actor
// hides its trigger emitters but no other trigger target.
TEST_F(MeshActorTest, TheDefaultEmitterComesOncePerBuildAndHidingReachesTriggerEmitters) {
    RecordingEmitterSpawn spawns;
    KStaticMeshActor* actor = Actor(1, {Solid()});
    KMesh* mesh = actor->GetMesh();
    ASSERT_NE(mesh, nullptr);
    mesh->m_oEmitterOffset = KVector3{0, 0, 3};
    // The build step is called directly and repeated, with one condition changed before each call.
    actor->OnUpdateBuildInfo(0.0);
    EXPECT_EQ(spawns.Spawns().size(), 0u);  // "NONE.NONE": none
    mesh->m_strEmitterPkgName = u"FX.SMOKE";
    actor->OnUpdateBuildInfo(0.0);
    ASSERT_EQ(spawns.Spawns().size(), 1u);
    EXPECT_EQ(spawns.Spawns()[0].name, u"FX.SMOKE");
    EXPECT_FLOAT_EQ(spawns.Spawns()[0].position.z, actor->m_Pos.z + 3.0f);
    actor->OnUpdateBuildInfo(0.0);  // one is attached already
    EXPECT_EQ(spawns.Spawns().size(), 1u);
    actor->DestroyAllAttachEmitter();
    // With the list empty again the mesh's emitter may be spawned once more, here without going
    // through a build step.
    actor->SpawnMeshDefaultAttachEmitter(0);
    EXPECT_EQ(spawns.Spawns().size(), 2u);

    auto* sparks = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    auto* lamp = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    // One emitter and one mesh actor as trigger targets, so the checks can tell an emitter from
    // another kind of target.
    for (KActor* target : {static_cast<KActor*>(sparks), static_cast<KActor*>(lamp)}) {
        auto* trigger = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        trigger->m_pTargetActor = target;
        actor->m_vecpTriggerActorData.PushBack(trigger);
    }
    actor->SetHide(1);
    EXPECT_EQ(sparks->m_bHide, 1);
    EXPECT_EQ(lamp->m_bHide, 0);
    // Index 1 is the emitter attached now; the one at index 0 was destroyed above.
    EXPECT_EQ(spawns.Spawns()[1].emitter->m_bHide, 1);  // the attached one too
    // Shown again first, so that the hiding checked after ReleaseResource can only come from the
    // fade-out.
    actor->SetHide(0);
    EXPECT_EQ(sparks->m_bHide, 0);
    // A fade-out hides the trigger emitters.
    actor->ReleaseResource();
    EXPECT_EQ(sparks->m_bHide, 1);
    lamp->Destroy();
    sparks->Destroy();
    actor->Destroy();
}

TEST_F(MeshActorTest, MirrorListsResolveAtMostFortyNamesAndSkipGoneActors) {
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_EQ(level->m_Octree.CreateOctree(1024, 1024), 0);
    KLevel* previous = g_pActiveLevel;
    // Spawned actors are named after a count kept in their class. Starting it at zero makes the
    // first names KActor0 and KActor1, which the second half of the test looks up.
    KRUNTIME_CLASS(KActor)->m_unSpawnCount = 0;
    // The water data is given no level of its own, so its names are resolved in the active one.
    g_pActiveLevel = level;
    std::u16string list;
    // Five names more than the limit, so the limit and not the length of the list decides the
    // count of 40.
    for (int i = 0; i < 45; ++i) {
        KActor* a = level->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{}, KRotation{}, 0, 1, 0);
        ASSERT_NE(a, nullptr);
        list += (i ? u"," : u"") + std::u16string(a->m_ActorName.c_str());
    }
    auto* water = static_cast<KWaterPropData*>(KObject::CreateObject(KRUNTIME_CLASS(KWaterPropData)));
    water->m_strMirrorActorNameList = list.c_str();
    water->DigestMirrorActorList();
    EXPECT_EQ(water->m_vecpMirrorActor.Count(), 40);
    water->DigestMirrorActorList();
    EXPECT_EQ(water->m_vecpMirrorActor.Count(), 80);  // not emptied first

    // Emptied by hand, because digesting appends to what is already there.
    water->m_vecpMirrorActor.Resize(0);
    KActor* first = level->FindKActorByName(KBasicString(u"KActor0"));
    ASSERT_NE(first, nullptr);
    // Four entries of which one counts: KActor0 is destroyed before the list is read, the second
    // name is empty, KActor1 is alive and NOBODY does not exist.
    water->m_strMirrorActorNameList = u"KActor0,,KActor1,NOBODY";
    first->Destroy();
    water->DigestMirrorActorList();
    ASSERT_EQ(water->m_vecpMirrorActor.Count(), 1);
    EXPECT_EQ(water->m_vecpMirrorActor[0]->m_ActorName, u"KActor1");
    water->Destroy();
    g_pActiveLevel = previous;
}

// ---- queries ---------------------------------------------------------------------------------

// Two triangles facing +z at z = 0 and z = 5 (the same x, y), and one more at z = 5.
KStaticMesh* MeshTestQueryMesh(KMaterialProperity* material) {
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMesh)));
    const float zs[] = {0.0f, 5.0f, 5.0f};
    for (int t = 0; t < 3; ++t) {
        for (int k = 0; k < 3; ++k) {
            SMeshVertex v;
            // The corners are (-10, -10), (10, -10) and (-10, 10), so each face covers the half of
            // the square where x + y <= 0. A ray at (-5, -5) meets it and one at (5, 5) passes.
            v.m_vPosition = KVector3{k == 1 ? 10.0f : -10.0f, k == 2 ? 10.0f : -10.0f, zs[t]};
            mesh->m_vecVertex.PushBack(v);
            SMeshWedge w;
            // One wedge for each vertex and no sharing between faces, so face t uses wedges 3t to
            // 3t + 2.
            w.m_dwVertexIndex = uint32_t(t * 3 + k);
            mesh->m_vecWedge.PushBack(w);
        }
        SMeshFace f;
        for (int k = 0; k < 3; ++k) f.m_wWedgeIndex[k] = uint16_t(t * 3 + k);
        // The two faces at z = 5 coincide. The length of 2 on the last normal marks which of them
        // a query returned.
        f.m_vNormal = KVector3{0, 0, t == 2 ? 2.0f : 1.0f};
        mesh->m_vecFace.PushBack(f);
    }
    // The material may be null; the slot is then still added, and the faces have no texture to
    // decide about back rays.
    mesh->m_vecpMaterial.PushBack(material);
    mesh->BuildMesh();
    // Written after BuildMesh so that these values stand. The box reaches one unit past the faces
    // at z = 0 and z = 5 on both sides.
    mesh->m_Box.m_vCornerA = KVector3{-10, -10, -1};
    mesh->m_Box.m_vCornerB = KVector3{10, 10, 6};
    // Keeps a reference to the mesh until the fixture's destructor drops it, so the mesh outlives
    // the actor that uses it.
    HoldTestMesh(mesh);
    return mesh;
}

// An actor of that mesh at the origin, placed for queries (with the mesh's
// box tree when asked).
KStaticMeshActor* MeshTestQueryActor(KMaterialProperity* material, bool tree) {
    KStaticMesh* mesh = MeshTestQueryMesh(material);
    // With the tree a query goes through its boxes, without it through the list of faces; callers
    // run both ways and expect the same answers.
    if (tree) mesh->ComputeOBB();
    KStaticMeshActor* actor = MakeTestStaticMeshActor(mesh, {});
    // The box, world matrix and world centre place the actor for queries. Tests that scale or turn
    // an actor refresh the matrix and the centre afterwards, or the query would use the old
    // placement.
    actor->SetBoundingBox(mesh->m_Box);
    actor->ComputeCurrentWorldMatrix();
    actor->UpdateWorldCenter();
    return actor;
}

TEST_F(MeshActorTest, RaysMeetTheNearestFaceAndOneSidedTexturesLetBackRaysThrough) {
    for (bool tree : {false, true}) {
        // Four combinations in all: with and without the tree, one-sided and two-sided.
        for (int32_t twoSide : {0, 1}) {
            KMaterialProperity* material = Solid(u"T.FACE");
            static_cast<KTexture*>(material->GetHeldResource())->m_bTwoSide = twoSide;
            KStaticMeshActor* actor = MeshTestQueryActor(material, tree);
            float t = -1.0f;
            KVector3 point, normal;
            // From above, downwards, onto the front: the faces at z = 5 tie
            // and the first is kept (the second stores a normal of length 2).
            ASSERT_EQ(actor->CheckIntersect(KVector3{-5, -5, 20}, KVector3{0, 0, -1}, t, point, 1000.0f, 0, normal), 1);
            // The ray starts at z = 20 and the nearest faces lie at z = 5, so t is 15; the face at
            // z = 0 would give 20.
            EXPECT_FLOAT_EQ(t, 15.0f);
            EXPECT_FLOAT_EQ(point.z, 5.0f);
            EXPECT_FLOAT_EQ(normal.z, 1.0f);
            // From below, upwards: behind every face.
            const int hitUp = actor->CheckIntersect(KVector3{-5, -5, -20}, KVector3{0, 0, 1}, t, point, 1000.0f, 0, normal);
            if (twoSide) {
                EXPECT_EQ(hitUp, 1) << tree;
                // Coming from z = -20, the face at z = 0 is now the nearest, at 20; the two at z =
                // 5 lie at 25.
                EXPECT_FLOAT_EQ(t, 20.0f);
            } else {
                EXPECT_EQ(hitUp, 0) << "a one-sided textured face seen from behind lets the ray through";
            }
            // Not in routine work: no answer.
            actor->SetResourceState(CMeshActorStateFadeInWork::Instance());
            EXPECT_EQ(actor->CheckIntersect(KVector3{-5, -5, -20}, KVector3{0, 0, 1}, t, point, 1000.0f, 0, normal), 0);
            actor->Destroy();
        }
    }
}

// Only a loaded one-sided texture lets a ray from behind through: a face
// without a material stops it like a two-sided one, and a ray that starts
// inside the mesh's spheres still visits them.
TEST_F(MeshActorTest, FacesWithoutATextureStopRaysFromBehindAndRaysFromInsideAreTested) {
    struct Case {
        const char* what;
        bool material;  // a texture material (else the face has none)
        int32_t twoSide;
        KVector3 origin;
        int expectedHit;
        float expectedT;
    };
    // The rays run upwards and so meet the faces from behind. From z = -20 the first face is 20
    // away; from z = 4, between the planes, the one at z = 0 lies behind the start and the one at
    // z = 5 is 1 away.
    const Case cases[] = {
        {"no material, from below", false, 0, KVector3{-5, -5, -20}, 1, 20.0f},
        {"one-sided texture, from below", true, 0, KVector3{-5, -5, -20}, 0, 0.0f},
        {"two-sided texture, from inside", true, 1, KVector3{-5, -5, 4}, 1, 1.0f},
        {"no material, from inside", false, 0, KVector3{-5, -5, 4}, 1, 1.0f},
        {"one-sided texture, from inside", true, 0, KVector3{-5, -5, 4}, 0, 0.0f},
    };
    for (bool tree : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (tree ? ", tree" : ", faces"));
            KMaterialProperity* material = nullptr;
            if (c.material) {
                material = Solid(u"T.FACE");
                static_cast<KTexture*>(material->GetHeldResource())->m_bTwoSide = c.twoSide;
            }
            KStaticMeshActor* actor = MeshTestQueryActor(material, tree);
            // Values that no hit here could give, so the miss branch can tell whether a query
            // wrote to its outputs.
            float t = -1.0f;
            KVector3 point{7, 7, 7}, normal{7, 7, 7};
            EXPECT_EQ(actor->CheckIntersect(c.origin, KVector3{0, 0, 1}, t, point, 1000.0f, 0, normal), c.expectedHit);
            if (c.expectedHit) {
                EXPECT_FLOAT_EQ(t, c.expectedT);
                EXPECT_FLOAT_EQ(point.z, c.origin.z + c.expectedT);
                EXPECT_FLOAT_EQ(normal.z, 1.0f);
            } else {
                // A miss leaves the answers untouched.
                EXPECT_EQ(t, -1.0f);
                EXPECT_EQ(point.x, 7.0f);
                EXPECT_EQ(normal.z, 7.0f);
            }
            // A limit short of the nearest face: no hit.
            if (c.expectedHit) {
                // Half the distance ends the ray before the face: 10 for a face at 20, or 0.5 for
                // one at 1.
                const float shortLimit = c.expectedT * 0.5f;
                EXPECT_EQ(actor->CheckIntersect(c.origin, KVector3{0, 0, 1}, t, point, shortLimit, 0, normal), 0);
            }
            actor->Destroy();
        }
}

TEST_F(MeshActorTest, AScaledActorIsHitWhereItsScaledMeshIs) {
    KMaterialProperity* twoSided = Solid(u"T.FACE");
    // The ray below comes from behind, so a one-sided texture would let it through and there would
    // be no hit to measure.
    static_cast<KTexture*>(twoSided->GetHeldResource())->m_bTwoSide = 1;
    KStaticMesh* mesh = MeshTestQueryMesh(twoSided);
    KStaticMeshActor* actor = MakeTestStaticMeshActor(mesh, {});
    actor->SetBoundingBox(mesh->m_Box);
    actor->SetScale(KVector3{1, 1, 4});  // the faces now at z = 0 and z = 20
    actor->ComputeCurrentWorldMatrix();
    actor->UpdateWorldCenter();
    float t = 0.0f;
    KVector3 point, normal;
    ASSERT_EQ(actor->CheckIntersect(KVector3{-5, -5, -30}, KVector3{0, 0, 1}, t, point, 1000.0f, 0, normal), 1);
    // In the mesh's own frame the scale of 4 puts the start at z = -7.5, only 7.5 from the face.
    // The answer must be the distance along the world ray, 30.
    EXPECT_FLOAT_EQ(t, 30.0f);  // the world ray parameter
    EXPECT_NEAR(point.z, 0.0f, 1e-4f);
    actor->Destroy();
}

TEST_F(MeshActorTest, ProjectorTrianglesAreInWorldCoordinatesAndNoneForTurnedActors) {
    KStaticMesh* mesh = MeshTestQueryMesh(Solid(u"T.FACE"));
    mesh->ComputeOBB();
    KStaticMeshActor* actor = MakeTestStaticMeshActor(mesh, {});
    actor->SetBoundingBox(mesh->m_Box);
    actor->SetPosition(KVector3{100, 0, 0});
    actor->UpdateWorldCenter();
    KOBB box;
    // The box spans z from -1 to 1, so it takes in the face at z = 0 and leaves out both at z = 5.
    box.m_vWorldCenter = KVector3{100, 0, 0};
    box.m_vExtent = KVector3{5, 5, 1};
    KVector<SCollisionTriangle> out;
    EXPECT_EQ(actor->CollectCollisionTriangle(out, box, KVector3{0, 0, -1}), 1);  // only the face at z = 0
    ASSERT_EQ(out.Count(), 1);
    // The vertex at x = 10 in the mesh comes back as 110, with the actor's position added.
    EXPECT_FLOAT_EQ(out[0].m_vP[1].x, 110.0f);
    EXPECT_EQ(actor->CollectCollisionTriangle(out, box, KVector3{0, 0, 1}), 0);  // facing along the direction
    actor->m_Rot = KRotation{0, 0, 1};
    // Even the smallest yaw step counts as turned, and no triangles are returned.
    EXPECT_EQ(actor->CollectCollisionTriangle(out, box, KVector3{0, 0, -1}), 0);
    // Fading in (not routine work): none either.
    actor->m_Rot = KRotation{};
    // The rotation was cleared just before, so the zero below is due to the state alone.
    actor->SetResourceState(CMeshActorStateFadeInWork::Instance());
    EXPECT_EQ(actor->CollectCollisionTriangle(out, box, KVector3{0, 0, -1}), 0);
    actor->Destroy();
}

// A turned actor's ray goes into the mesh's frame through the inverse
// rotation, and the hit point comes back through the world matrix.
TEST_F(MeshActorTest, ATurnedActorIsHitWhereItsTurnedMeshIs) {
    KStaticMeshActor* actor = MeshTestQueryActor(Solid(u"T.FACE"), true);
    float t = 0.0f;
    KVector3 point, normal;
    // The faces cover x + y <= 0 of their square: (5, 5) is outside.
    EXPECT_EQ(actor->CheckIntersect(KVector3{5, 5, 20}, KVector3{0, 0, -1}, t, point, 1000.0f, 0, normal), 0);
    // A half turn about z brings the faces over (5, 5).
    actor->SetRotation(KRotation{0, 0, 32768});
    // A half turn sends (x, y) to (-x, -y). The ray at (5, 5) therefore reaches the mesh at (-5,
    // -5), inside the faces, while the one at (-5, -5) reaches it at (5, 5), outside them.
    actor->ComputeCurrentWorldMatrix();
    actor->UpdateWorldCenter();
    ASSERT_EQ(actor->CheckIntersect(KVector3{5, 5, 20}, KVector3{0, 0, -1}, t, point, 1000.0f, 0, normal), 1);
    EXPECT_NEAR(t, 15.0f, 1e-4f);
    // The hit point must be given at the ray's world position (5, 5), not at the (-5, -5) where
    // the mesh was struck.
    EXPECT_NEAR(point.x, 5.0f, 1e-3f);
    EXPECT_NEAR(point.y, 5.0f, 1e-3f);
    EXPECT_NEAR(point.z, 5.0f, 1e-4f);
    EXPECT_EQ(actor->CheckIntersect(KVector3{-5, -5, 20}, KVector3{0, 0, -1}, t, point, 1000.0f, 0, normal), 0);
    actor->Destroy();
}

}  // namespace

// ---- with the sample tree's packages -----------------------------------------------------------

namespace {

// Runs against mesh and texture packages written to disk, so names are really looked up and
// loaded, unlike the meshes assembled in memory above.
class MeshActorPackageTest : public ::testing::Test {
public:
    ~MeshActorPackageTest() noexcept override {}

protected:
    void SetUp() override {
        env.WriteSamplePackages();
        ASSERT_EQ(r.Build(), 0);
    }
    // Names the mesh without loading it, so a test can change materials or settings before it asks
    // for the resource. The caller destroys the actor.
    KStaticMeshActor* Named(const char16_t* mesh) {
        auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        actor->SetupProperties();
        actor->SetMeshName(KBasicString(mesh));
        return actor;
    }
    TestClockScope clock;
    RecordTestEnvironment env;
    NullRendererFixture r;
};

TEST_F(MeshActorPackageTest, DirectQueryLoadsTheMeshAndItsMaterialsAndSavesTheMeshBox) {
    KStaticMeshActor* actor = Named(u"STATICMESH5000.BOX");
    ASSERT_EQ(actor->DirectQueryResource(), 0);
    EXPECT_STREQ(MeshTestStateName(actor), "routine");
    EXPECT_EQ(actor->m_bHide, 0);
    // The actor named no materials itself; both entries come from the loaded mesh.
    ASSERT_EQ(actor->m_vecpMeshMaterialProp.Count(), 2);
    EXPECT_EQ(actor->m_vecpMeshMaterialProp[0]->GetFullName(), u"TEXTURE5000.CHECKER");
    EXPECT_NE(actor->m_vecpMeshMaterialProp[1]->GetHeldResource(), nullptr);
    EXPECT_FLOAT_EQ(actor->m_OBB.m_vExtent.z, 10.0f);

    // A material that does not load takes the system fallback; an actor
    // none of whose materials load is hidden.
    KLogCapture log;
    KStaticMeshActor* broken = Named(u"STATICMESH5000.BOX");
    // Set before the query, so these names are used in place of the mesh's own materials.
    broken->UpdateMaterial(0, KBasicString(u"NOWHERE.A"));
    broken->UpdateMaterial(1, KBasicString(u"NOWHERE.B"));
    ASSERT_EQ(broken->DirectQueryResource(), 0);
    EXPECT_EQ(broken->m_vecpMeshMaterialProp[0]->GetFullName(), u"SYS.038");
    // The fallback does not count as a loaded material, so the actor is hidden although both slots
    // hold a name that works.
    EXPECT_EQ(broken->m_bHide, 1);
    EXPECT_EQ(log.Count(u"CANNOT Find resource of material  -> NOWHERE."), 2u);
    actor->Destroy();
    broken->Destroy();
}

TEST_F(MeshActorPackageTest, TheShineIsABillboardOfTheShineMeshWithItsOwnOrTheNamedMaterial) {
    KStaticMeshActor* lamp = Named(u"STATICMESH5000.BOX");
    lamp->m_bShowShine = 1;
    // Called directly on a lamp whose own mesh was never queried; the shine actor loads its
    // resources by itself and is in routine work at once.
    lamp->BuildShineActor();
    KStaticMeshActor* shine = lamp->m_pShineActor;
    ASSERT_NE(shine, nullptr);
    EXPECT_STREQ(MeshTestStateName(shine), "routine");
    EXPECT_EQ(shine->m_eOrientationMode, KMeshActor::ORI_CAMERA);
    EXPECT_EQ(shine->m_bLighting, 0);
    EXPECT_EQ(shine->m_bEnableBlendColor, 1);
    ASSERT_GE(shine->m_vecpMeshMaterialProp.Count(), 1);
    EXPECT_EQ(shine->m_vecpMeshMaterialProp[0]->GetFullName(), u"SYS.021");

    KStaticMeshActor* other = Named(u"STATICMESH5000.BOX");
    // Set after the lamp's shine was built. The clone takes the name over and builds its shine
    // from it, so it gets this material and not the default SYS.021.
    lamp->m_strShineMaterialName = u"TEXTURE5000.CHECKER";
    lamp->CloneProperties(other);
    ASSERT_NE(other->m_pShineActor, nullptr);
    EXPECT_EQ(other->m_pShineActor->m_vecpMeshMaterialProp[0]->GetFullName(), u"TEXTURE5000.CHECKER");
    lamp->Destroy();
    // The lamp's Destroy also destroys its shine actor, so nobody else may do so; the clone has
    // its own, which goes with it below.
    EXPECT_TRUE(shine->IsDestroyed());
    other->Destroy();
}

}  // namespace
