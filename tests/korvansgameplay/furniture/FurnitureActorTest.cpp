// Furniture mesh actors draw depth through the renderer's static-mesh depth
// pass in the depth modes, with their mesh and material slots; they light
// themselves with the frame's lights, refreshed every frame, and show their
// shine by day as well.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "actors/ActorManager.h"
#include "scene/KFurnitureEditorPlane.h"
#include "furniture/KFurnitureStaticMeshActor.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "KObjectSystemScope.h"
#include "resources/KResourceProperity.h"
#include "RecordingRenderInterface.h"
#include "MeshActorTestSupport.h"
#include "EngineTestRenderer.h"
#include "furniture/KFurnitureActor.h"
#include "base/FurnitureData.h"
#include "furniture/KFurnitureSkeletalMeshActor.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"

namespace {

class DepthRecorder : public RecordingRenderInterface {
public:
    void RenderDepth(KStaticMesh* mesh, KVector<KMaterialProperity*>* materials) override {
        ++m_nCalls;
        m_pMesh = mesh;
        m_pMaterials = materials;
    }
    using RecordingRenderInterface::RenderDepth;
    int m_nCalls = 0;
    KStaticMesh* m_pMesh = nullptr;
    KVector<KMaterialProperity*>* m_pMaterials = nullptr;
};

TEST(FurnitureActorTest, TheDepthModesGoThroughTheStaticMeshDepthPass) {
    KObjectSystemScope objects(true);
    DepthRecorder renderer;

    // A one-triangle mesh with built indices, held by the actor's mesh reference.
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMesh)));
    for (int i = 0; i < 3; ++i) {
        SMeshVertex v;
        v.m_vPosition = KVector3{float(i), float(i % 2), 0.0f};
        mesh->m_vecVertex.PushBack(v);
        SMeshWedge w;
        w.m_dwVertexIndex = uint32_t(i);
        mesh->m_vecWedge.PushBack(w);
    }
    SMeshFace f;
    f.m_wWedgeIndex[1] = 1;
    f.m_wWedgeIndex[2] = 2;
    mesh->m_vecFace.PushBack(f);
    mesh->BuildMesh();
    mesh->AddRef();

    auto* actor = static_cast<KFurnitureStaticMeshActor*>(
        KObject::CreateObject(KRUNTIME_CLASS(KFurnitureStaticMeshActor)));
    ASSERT_NE(actor, nullptr);
    actor->m_pMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    actor->m_pMeshProp->SetFullPkgName(u"FURNITURE.TABLE");
    actor->m_pMeshProp->m_pResource = mesh;

    for (int32_t pass : {0, 1, 2}) actor->Render(nullptr, nullptr, pass);
    EXPECT_EQ(renderer.m_nCalls, 0);  // without its resources an actor draws nothing
    actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
    actor->Render(nullptr, nullptr, kRenderModeDepth);
    actor->Render(nullptr, nullptr, kRenderModeDepthAlpha);
    EXPECT_EQ(renderer.m_nCalls, 2);
    EXPECT_EQ(renderer.m_pMesh, mesh);
    EXPECT_EQ(renderer.m_pMaterials, &actor->m_vecpMeshMaterialProp);
    actor->Destroy();
}

// ---- lighting and shine ----

class FurnitureMeshLightTest : public MeshActorFixture {
public:
    ~FurnitureMeshLightTest() noexcept override { DropTestMeshHolds(); }

protected:
    // A one-section actor of the class with one solid material, in routine work.
    template <class T>
    static T* Actor(const char16_t* material = u"T.SOLID") {
        KStaticMesh* mesh = MakeTestSectionMesh(1);
        auto* actor = static_cast<T*>(T::CreateObject());
        actor->SetupProperties();
        actor->m_pMeshProp->SetFullPkgName(u"TEST.MESH");
        actor->m_pMeshProp->m_pResource = mesh;
        mesh->AddRef();
        actor->m_vecpMeshMaterialProp.PushBack(MakeTestMaterialProperty(material));
        actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
        return actor;
    }
    static KStaticMeshActor* Make(bool furniture) {
        return furniture ? static_cast<KStaticMeshActor*>(Actor<KFurnitureStaticMeshActor>())
                         : Actor<KStaticMeshActor>();
    }
};

TEST_F(FurnitureMeshLightTest, EveryFrameLightIsHandedOverAndTheOwnListIsRefreshedEachFrame) {
    // Ten lights: three in reach of the mesh at the origin, seven far off.
    std::vector<std::unique_ptr<KDynamicLight>> held;
    KVector<KLight*> frame;
    for (int i = 0; i < 10; ++i) {
        held.push_back(std::make_unique<KDynamicLight>());
        KDynamicLight* light = held.back().get();
        light->m_fRange = 100.0f;
        light->m_Pos = i < 3 ? KVector3{10.0f * float(i + 1), 0.0f, 0.0f} : KVector3{5000.0f + float(i), 0.0f, 0.0f};
        frame.PushBack(light);
    }
    struct Case {
        const char* name;
        bool furniture;
        uint8_t lighting;
        size_t handed;     // lights handed to the renderer in a frame
        int32_t ownFirst;  // the actor's own list after the first frame
        int32_t ownSecond; // after a far light came into reach (the actor did not move)
    };
    const Case cases[] = {
        {"a furniture mesh hands every light and refreshes", true, 1, 10, 3, 4},
        {"unlit, it hands none but still refreshes", true, 0, 0, 3, 4},
        {"a static mesh hands its nearest and keeps its list", false, 1, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        held[9]->m_Pos = KVector3{5009.0f, 0.0f, 0.0f};
        KStaticMeshActor* actor = Make(c.furniture);
        actor->m_bLighting = c.lighting;
        renderer.ClearCalls();
        actor->Render(nullptr, &frame, kRenderModeMain);
        ASSERT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);
        EXPECT_EQ(renderer.Count("AddLight"), c.handed);
        EXPECT_EQ(actor->m_vecpLight.Count(), c.ownFirst) << "the draw leaves the actor its own list";
        held[9]->m_Pos = KVector3{50.0f, 0.0f, 0.0f};
        renderer.ClearCalls();
        actor->Render(nullptr, &frame, kRenderModeMain);
        EXPECT_EQ(actor->m_vecpLight.Count(), c.ownSecond);
        EXPECT_EQ(renderer.Count("AddLight"), c.furniture ? c.handed : size_t(c.ownSecond));
        // The depth pass draws no lights but a furniture mesh refreshes all the same.
        renderer.ClearCalls();
        actor->Render(nullptr, &frame, kRenderModeDepth);
        EXPECT_EQ(renderer.Count("AddLight"), 0u);
        actor->Destroy();
    }
    // Without a frame list the furniture mesh draws with no light at all.
    KStaticMeshActor* alone = Make(true);
    renderer.ClearCalls();
    alone->Render(nullptr, nullptr, kRenderModeMain);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);
    EXPECT_EQ(renderer.Count("AddLight"), 0u);
    EXPECT_EQ(alone->m_vecpLight.Count(), 0);
    alone->Destroy();
}

TEST_F(FurnitureMeshLightTest, TheShineOfAFurnitureMeshShowsByDayAndByNight) {
    KViewport viewport;
    viewport.m_Pos = KVector3{0, 0, 0};
    viewport.m_vLookAt = KVector3{1, 0, 0};
    const KVector3 ahead = viewport.GetDir(0) * 200.0f;
    struct Case {
        bool furniture;
        uint8_t night;
        uint8_t shine;
        bool drawn;
    };
    const Case cases[] = {
        {true, 0, 1, true}, {true, 1, 1, true}, {true, 0, 0, false},
        {false, 0, 1, false}, {false, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "furniture " << c.furniture << " night " << int(c.night) << " shine "
                                        << int(c.shine));
        KStaticMeshActor* actor = Make(c.furniture);
        actor->m_bActiveNightLight = c.night;
        actor->m_bShowShine = c.shine;
        actor->m_pShineActor = Actor<KStaticMeshActor>(u"T.SHINE");
        actor->m_Pos = ahead;
        renderer.ClearCalls();
        EXPECT_EQ(actor->PostRender(&viewport, nullptr), 0);
        EXPECT_EQ(renderer.Count("ApplyParticleState"), c.drawn ? 2u : 0u);
        actor->Destroy();
    }
    // Without its shine actor nothing is drawn.
    KStaticMeshActor* bare = Make(true);
    bare->m_bShowShine = 1;
    renderer.ClearCalls();
    bare->PostRender(&viewport, nullptr);
    EXPECT_EQ(renderer.Count("ApplyParticleState"), 0u);
    bare->Destroy();
}

TEST_F(FurnitureMeshLightTest, APieceDrawsItsWallpaperMeshesOrItsVisionMeshWithTheFrameLightsAndItsLevelLent) {
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    KDynamicLight near, far;
    near.m_fRange = far.m_fRange = 100.0f;
    far.m_Pos = KVector3{9000.0f, 0.0f, 0.0f};
    KVector<KLight*> frame;
    frame.PushBack(&near);
    frame.PushBack(&far);
    auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
    piece->m_pLevel = level;
    // A wallpaper: each of its meshes draws, lent the piece's level.
    for (int i = 0; i < 3; ++i) piece->m_vecpMeshActor.PushBack(Actor<KFurnitureStaticMeshActor>());
    renderer.ClearCalls();
    piece->Render(nullptr, &frame, kRenderModeMain);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 3u);
    EXPECT_EQ(renderer.Count("AddLight"), 6u) << "each mesh hands both frame lights";
    for (KFurnitureStaticMeshActor* mesh : piece->m_vecpMeshActor) EXPECT_EQ(mesh->m_pLevel, nullptr) << "given back";
    std::vector<KActor*> meshes(piece->m_vecpMeshActor.begin(), piece->m_vecpMeshActor.end());
    // A vision mesh as a static piece builds it.
    piece->m_nFurnitureKind = eFurnitureRes_StaticMesh;
    piece->m_pVisionActor = Actor<KFurnitureStaticMeshActor>();
    KActor* vision = piece->m_pVisionActor;
    // With the meshes the vision actor is not drawn; without them it is.
    renderer.ClearCalls();
    piece->Render(nullptr, &frame, kRenderModeMain);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 3u);
    for (KActor* mesh : meshes) mesh->Destroy();
    piece->m_vecpMeshActor.Resize(0);
    renderer.ClearCalls();
    piece->Render(nullptr, &frame, kRenderModeMain);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 1u);
    EXPECT_EQ(renderer.Count("AddLight"), 2u);
    EXPECT_EQ(renderer.Count("SetZEnable"), 0u) << "no plane, no depth switch";
    // The chosen piece's editor plane is drawn first, with the depth test off
    // (it shows through what stands on it), then the vision mesh with it on.
    auto* plane = static_cast<KFurnitureEditorPlane*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureEditorPlane)));
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->CreatePlaneData(16, 16), 0);
    piece->m_pEditorPlane = plane;
    renderer.ClearCalls();
    piece->Render(nullptr, &frame, kRenderModeMain);
    std::vector<std::string> order;
    for (const auto& call : renderer.m_vecCalls)
        if (call.name == "SetZEnable")
            order.push_back("depth " + std::to_string(int(call.args[0])));
        else if (call.name == "DrawPrimitiveIB")
            order.push_back("draw");
    EXPECT_EQ(order, (std::vector<std::string>{"depth 0", "draw", "depth 1", "draw"}));
    EXPECT_EQ(vision->m_pLevel, nullptr);
    // Its own pick stays the near light alone.
    EXPECT_EQ(vision->m_vecpLight.Count(), 1);
    EXPECT_EQ(piece->PossessResource(), 1);
    piece->m_pLevel = nullptr;
    piece->Destroy();
    EXPECT_TRUE(vision->IsDestroyed()) << "a vision actor it built goes with the piece";
    level->Destroy();
    if (!KObject::IsObjectFiled(level)) delete level;
}

// ---- the value bar's place ----

// Records where the bar's text goes.
class BarRecorder : public EngineTestRenderer {
public:
    int Draw3DText(void*, const KVector3& at, const char16_t* text, const KColor* color, int32_t, float, float) override {
        m_vecTexts.push_back({at, text ? std::u16string(text) : std::u16string(), color ? *color : KColor{}});
        return 0;
    }
    struct Text {
        KVector3 at;
        std::u16string text;
        KColor color;
    };
    std::vector<Text> m_vecTexts;
};

TEST(FurnitureBarPlaceTest, TheBarStandsOverTheTopOfTheSeatsBoxAndOnlyWhileShown) {
    KObjectSystemScope objects(true);
    BarRecorder renderer;
    auto* seat = static_cast<KFurnitureSkeletalMeshActor*>(KFurnitureSkeletalMeshActor::CreateObject());
    ASSERT_NE(seat, nullptr);
    seat->SetupProperties();
    seat->SetupCollectionData(10.0f, 12.0f);
    seat->SetPosition(KVector3{40.0f, -20.0f, 5.0f});
    seat->SetHeadInfoPercent(4, 3);
    KViewport viewport;
    viewport.m_Pos = KVector3{0, -200, 50};
    viewport.m_vLookAt = KVector3{40, -20, 30};
    // Off: nothing of the bar.
    seat->Render(&viewport, nullptr, 0);
    EXPECT_EQ(renderer.Count("DrawTileName"), 0u);
    EXPECT_TRUE(renderer.m_vecTexts.empty());
    seat->m_bShowHeadInfo = 1;
    seat->Render(&viewport, nullptr, 0);
    // The anchor: the box's centre (12 above the seat) raised by its half
    // height 12 and 3.3 more.
    const KVector3 anchor{40.0f, -20.0f, 5.0f + 12.0f + 12.0f + 3.3f};
    float screen[4] = {};
    viewport.WorldToScreen(&viewport, anchor, screen);
    const auto tiles = renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].text, u"GUIBASE.BASE131");
    EXPECT_DOUBLE_EQ(tiles[0].args[2], double(int32_t(screen[0]) - 70));
    EXPECT_DOUBLE_EQ(tiles[0].args[3], double(int32_t(screen[1])));
    EXPECT_DOUBLE_EQ(tiles[0].args[4], 135.0);
    EXPECT_EQ(tiles[1].text, u"GUIBASE.BASE133");
    EXPECT_DOUBLE_EQ(tiles[1].args[2], double(int32_t(screen[0]) - 64));
    EXPECT_DOUBLE_EQ(tiles[1].args[3], double(int32_t(screen[1]) + 3));
    EXPECT_NEAR(tiles[1].args[6], 0.75, 1e-6) << "the bar's share";
    ASSERT_EQ(renderer.m_vecTexts.size(), 1u);
    EXPECT_EQ(renderer.m_vecTexts[0].text, u"75%");
    EXPECT_FLOAT_EQ(renderer.m_vecTexts[0].at.z, anchor.z + 1.3f);
    EXPECT_FLOAT_EQ(renderer.m_vecTexts[0].at.x, 40.0f);
    EXPECT_EQ(renderer.m_vecTexts[0].color, (KColor{255, 255, 255, 255}));
    seat->Destroy();
}

// A fault in the renderer while the value bar is drawn leaves the bar's
// drawing and the seat's render in the exception history on the way out.
TEST(FurnitureBarPlaceTest, AThrowingBarDrawIsRecordedInTheExceptionHistory) {
    KObjectSystemScope objects(true);
    struct SThrowingBar : BarRecorder {
        using BarRecorder::DrawTile;
        void DrawTile(const KBasicString&, float, float, float, float, float, float, float, float, int32_t,
                      const KColor*, int32_t, uint32_t, int32_t) override {
            throw u"tile failed";
        }
    } renderer;
    auto* seat = static_cast<KFurnitureSkeletalMeshActor*>(KFurnitureSkeletalMeshActor::CreateObject());
    ASSERT_NE(seat, nullptr);
    seat->SetupProperties();
    seat->SetupCollectionData(10.0f, 12.0f);
    seat->SetHeadInfoPercent(4, 3);
    seat->m_bShowHeadInfo = 1;
    KViewport viewport;
    viewport.m_Pos = KVector3{0, -200, 50};
    viewport.m_vLookAt = KVector3{0, 0, 0};
    ExpectEachOperationRecorded(
        {
            {u"KFurnitureSkeletalMeshActor::DrawHeadInfo",
             [&] { seat->DrawHeadInfo(&viewport, 10.0f, 20.0f, KVector3{0, 0, 0}); }},
            {u"KFurnitureSkeletalMeshActor::Render", [&] { seat->Render(&viewport, nullptr, 0); },
             {u"KFurnitureSkeletalMeshActor::DrawHeadInfo"}},
        },
        u"tile failed");
    seat->Destroy();
}


}  // namespace
