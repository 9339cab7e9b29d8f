// The depth passes of terrain sections, skeletal mesh actors and
// vertex-animated mesh actors on the null device: the effect, technique and
// pass each draw uses, the stream each form binds, the draws each issues and
// the parts each leaves out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GfxEffect.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "render/KD3DInterface_SwapChain.h"
#include "engine/KEngine.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"

using namespace Platform;

namespace {

// Four vertices and two triangles: every draw below stays inside them.
constexpr uint32_t kVertices = 4;
constexpr uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};

void FillStream(SStreamBuffer& s, uint32_t type, uint32_t stride, bool withIndices) {
    s.m_dwStreamType = type;
    s.m_dwStride = stride;
    s.m_dwVertexDataSize = stride * kVertices;
    s.m_pVertexData = new uint8_t[s.m_dwVertexDataSize]();
    if (withIndices) {
        s.m_dwIndexDataSize = sizeof(kIndices);
        s.m_pIndexData = new uint16_t[6];
        std::memcpy(s.m_pIndexData, kIndices, sizeof(kIndices));
    }
}

struct Range {
    uint32_t minIndex, numVertices, startIndex, primitiveCount;
};

class RenderDepthTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~RenderDepthTest() noexcept override {}

protected:
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        ASSERT_NE(g_pKD3DEffect, nullptr);
        SEffectInfo* depth = g_pKD3DEffect->GetEffectInfo(KBasicString(u"Depth"));
        ASSERT_NE(depth, nullptr);
        ASSERT_NE(depth->m_pEffect, nullptr);
        m_Viewport.m_matView.m[3][2] = 5.0f;
        m_Viewport.m_matProj.m[0][0] = 2.0f;
        m_pPrevViewport = g_pActiveViewport;
        g_pActiveViewport = &m_Viewport;
    }
    void TearDown() override {
        g_pActiveViewport = m_pPrevViewport;
        g_pKEngine = nullptr;
    }

    // A material slot naming a loaded solid texture.
    static KMaterialProperity* Material(const char16_t* name, int32_t blending = KTexture::STATE_OP_NORMAL) {
        KTexture* t = MakeTestTexture(2, 255, 255, 255, 255, blending);
        t->AddRef();
        KMaterialProperity* p = CreateMaterialProperity();
        p->SetFullPkgName(name);
        p->m_pResource = t;
        return p;
    }
    // A slot whose material cannot be had (the null name).
    static KMaterialProperity* NoMaterial() { return CreateMaterialProperity(); }
    // The same for a skeletal section's material slot.
    static KSkelMaterialProperity* SkelMaterial(const char16_t* name) {
        KTexture* t = MakeTestTexture(2, 255, 255, 255, 255, KTexture::STATE_OP_NORMAL);
        t->AddRef();
        auto* p = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(u"KSkelMaterialProperity"));
        p->SetFullPkgName(name);
        p->m_pResource = t;
        return p;
    }
    static KSkelMaterialProperity* NoSkelMaterial() {
        return static_cast<KSkelMaterialProperity*>(KObject::CreateObject(u"KSkelMaterialProperity"));
    }

    std::vector<NullGfxDevice::DrawRecord> Draws() { return r.Device().Draws(); }

    static void ExpectDepthDraw(const NullGfxDevice::DrawRecord& d, const Range& range) {
        EXPECT_EQ(d.effect.effect, "Depth");
        EXPECT_EQ(d.effect.technique, "DepthRender");
        EXPECT_EQ(d.effect.pass, 0);
        EXPECT_EQ(d.draw.kind, GfxDrawCall::Kind::Indexed);
        EXPECT_EQ(d.draw.type, GfxPrimitiveType::TriangleList);
        EXPECT_EQ(d.draw.baseVertex, 0);
        EXPECT_EQ(d.draw.minIndex, range.minIndex);
        EXPECT_EQ(d.draw.numVertices, range.numVertices);
        EXPECT_EQ(d.draw.startIndex, range.startIndex);
        EXPECT_EQ(d.draw.primitiveCount, range.primitiveCount);
        EXPECT_NE(d.effect.Texture("MeshTexture"), nullptr);
    }

    static GfxMatrix Gfx(const KMatrix& m) {
        GfxMatrix g;
        std::memcpy(&g.m[0][0], &m.m[0][0], sizeof(g.m));
        return g;
    }
    GfxMatrix ViewProjection(const KMatrix& world) const {
        return GfxMultiply(GfxMultiply(Gfx(world), Gfx(m_Viewport.m_matView)), Gfx(m_Viewport.m_matProj));
    }
    static void ExpectMatrix(const float* actual, const GfxMatrix& expected) {
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(actual[i], (&expected.m[0][0])[i]) << "element " << i;
    }

    // Runs `draw` with a "Depth" record whose effect lacks "DepthRender".
    template <typename F>
    void WithoutDepthTechnique(F draw) {
        KD3DEffect other;
        SEffectInfo* down = other.LoadEffect(r->GetDevice(), KBasicString(u"DownFilter2"), KBasicString(u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorDownFilter2.fx"), 0.0f,
                                             2.0f);
        ASSERT_NE(down, nullptr);
        SEffectInfo* depth = g_pKD3DEffect->GetEffectInfo(KBasicString(u"Depth"));
        GfxEffect* saved = depth->m_pEffect;
        depth->m_pEffect = down->m_pEffect;
        draw();
        depth->m_pEffect = saved;
    }

    MaterialObjectScope m_Objects;
    NullRendererFixture r;
    KViewport m_Viewport;
    KViewport* m_pPrevViewport = nullptr;
};

// ---- terrain sections ------------------------------------------------------------------

class RenderDepthTerrainTest : public RenderDepthTest {
public:
    ~RenderDepthTerrainTest() noexcept override {}

protected:
    void SetUp() override {
        RenderDepthTest::SetUp();
        FillStream(m_Section.m_StreamBuffer, 0, 44, true);
        m_Section.m_pTerrain = &m_Terrain;
        Add(Material(u"TERRAIN.GRASS"), {0, 4, 0, 1});
        Add(NoMaterial(), {0, 4, 3, 1});
        Add(Material(u"TERRAIN.000"), {1, 3, 3, 1});
    }
    void Add(KMaterialProperity* material, const Range& range) {
        STerrainBatch s;
        s.m_nSlot = m_Section.m_vecpSlotMaterial.Count();
        m_Section.m_vecpSlotMaterial.PushBack(material);
        s.m_dwMinIndex = range.minIndex;
        s.m_dwVertexCount = range.numVertices;
        s.m_dwStartIndex = range.startIndex;
        s.m_dwPrimitiveCount = range.primitiveCount;
        m_Section.m_vecBatch.PushBack(s);
    }
    KTerrain m_Terrain;
    KTerrainSection m_Section;
};

TEST_F(RenderDepthTerrainTest, EachSubsetWithAMaterialIsDrawnFromTheSectionStream) {
    r.Device().ClearCalls();
    r->RenderDepth(&m_Section);
    const auto draws = Draws();
    // The subset without a material is left out; without an engine nothing
    // marks the placeholder material.
    ASSERT_EQ(draws.size(), 2u);
    ExpectDepthDraw(draws[0], {0, 4, 0, 1});
    ExpectDepthDraw(draws[1], {1, 3, 3, 1});
    EXPECT_EQ(draws[0].state.streams[0].stride, 44u);
    EXPECT_NE(draws[0].state.indices, nullptr);
    ExpectMatrix(draws[0].effect.Find("mWorldViewProjection")->value, ViewProjection(m_Viewport.m_matWorld));

    // The depth mode of the section's own render goes the same way; other
    // modes draw nothing here.
    r.Device().ClearCalls();
    m_Section.RenderSection(&m_Viewport, nullptr, kRenderModeDepth);
    EXPECT_EQ(Draws().size(), 2u);
    r.Device().ClearCalls();
    m_Section.RenderSection(&m_Viewport, nullptr, kRenderModeDepthAlpha);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(RenderDepthTerrainTest, ThePlaceholderMaterialIsSkippedOutsideMultiWindowMode) {
    KEngine engine;
    g_pKEngine = &engine;
    ASSERT_EQ(engine.m_strTerrainPackage, KBasicString(u"TERRAIN"));
    ASSERT_EQ(engine.m_strThreeDigit, KBasicString(u"000"));
    r.Device().ClearCalls();
    r->RenderDepth(&m_Section);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ExpectDepthDraw(draws[0], {0, 4, 0, 1});

    const uint32_t saved = g_bMultiWindowMode;
    g_bMultiWindowMode = 1;
    r.Device().ClearCalls();
    r->RenderDepth(&m_Section);
    g_bMultiWindowMode = saved;
    EXPECT_EQ(Draws().size(), 2u);
    g_pKEngine = nullptr;
}

// ---- skeletal mesh actors ----------------------------------------------------------------

class RenderDepthSkeletalTest : public RenderDepthTest {
protected:
    void SetUp() override {
        RenderDepthTest::SetUp();
        actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
        ASSERT_NE(actor, nullptr);
    }
    void TearDown() override {
        if (actor && !actor->IsDestroyed()) actor->Destroy();
        RenderDepthTest::TearDown();
    }
    // A section whose mesh has one level of two draw batches (the second
    // drawn from a higher minimum index); loaded = false leaves the mesh
    // unavailable.
    KSkeletalMeshSection* AddMesh(const char16_t* name, bool loaded) {
        auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(u"KSkeletalMeshSection"));
        section->m_pSkelMeshProp->SetFullPkgName(name);
        actor->m_vecpMeshSection.PushBack(section);
        if (!loaded) {
            section->m_pSkelMeshProp->m_bFailed = 1;
            return section;
        }
        auto* mesh = static_cast<KSkeletalMesh*>(KObject::CreateObject(u"KSkeletalMesh"));
        auto* lod = new SSkelLODMesh;
        for (uint32_t i = 0; i < kVertices; ++i) lod->m_vecWedge.PushBack(SSkelWedge{});
        for (uint16_t i : kIndices) lod->m_vecIndex.PushBack(i);
        SSkelBatch a, b;
        const uint32_t va[6] = {0, 0, 0, 4, 0, 1}, vb[6] = {0, 0, 1, 3, 3, 1};
        std::memcpy(a.m_adwValues, va, sizeof(va));
        std::memcpy(b.m_adwValues, vb, sizeof(vb));
        lod->m_vecBatch.PushBack(a);
        lod->m_vecBatch.PushBack(b);
        // One bone, every vertex fully on it: the depth pass skins the
        // level before it draws.
        mesh->m_vecpMeshBone.PushBack(new SMeshBone);
        KCoords identity;
        identity.xAxis = {1.0f, 0.0f, 0.0f};
        identity.yAxis = {0.0f, 1.0f, 0.0f};
        identity.zAxis = {0.0f, 0.0f, 1.0f};
        mesh->m_vecRefCoords.PushBack(identity);
        if (actor->m_vecBonesCoords.Count() == 0) actor->m_vecBonesCoords.PushBack(identity);
        for (uint32_t i = 0; i < kVertices; ++i) {
            lod->m_vecPoint.PushBack(SSkelPoint{});
            lod->m_vecSkinStream.PushBack(SkinWord(0, 65535));
            lod->m_vecSkinStream.PushBack(0u);  // u, v = 0
            lod->m_vecSkinStream.PushBack(0u);
        }
        lod->m_vecSkinStream.PushBack(kSkinStreamEnd);
        mesh->m_vecpLODMesh.PushBack(lod);
        mesh->AddRef();
        section->m_pSkelMeshProp->m_pResource = mesh;
        section->m_vecpSectionMaterialProp.PushBack(SkelMaterial(u"SKIN.A"));
        section->m_vecpSectionMaterialProp.PushBack(SkelMaterial(u"SKIN.B"));
        return section;
    }
    KSkeletalMeshActor* actor = nullptr;
};

TEST_F(RenderDepthSkeletalTest, EveryBatchOfEveryMeshIsDrawnFromItsSkinnedStream) {
    AddMesh(u"MAN.BODY", true);
    KSkeletalMeshSection* head = AddMesh(u"MAN.HEAD", true);
    // A batch without its material is left out.
    head->m_vecpSectionMaterialProp[0]->Destroy();
    head->m_vecpSectionMaterialProp[0] = NoSkelMaterial();
    r.Device().ClearCalls();
    // The actor's depth pass (pass 4) goes through the renderer's.
    actor->m_bPossessResource = 1;
    actor->Render(&m_Viewport, nullptr, kRenderModeDepthAlpha);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    ExpectDepthDraw(draws[0], {0, 4, 0, 1});
    ExpectDepthDraw(draws[1], {1, 3, 3, 1});
    ExpectDepthDraw(draws[2], {1, 3, 3, 1});
    EXPECT_EQ(draws[0].state.streams[0].stride, 32u);  // the skinned vertex
    // Each mesh has buffers of its own.
    EXPECT_NE(draws[0].state.streams[0].buffer, draws[2].state.streams[0].buffer);
}

TEST_F(RenderDepthSkeletalTest, AMeshNotLoadedOrANegativeLevelEndsTheActor) {
    AddMesh(u"MAN.BODY", true);
    AddMesh(u"MAN.HEAD", false);
    AddMesh(u"MAN.LEGS", true);
    r.Device().ClearCalls();
    r->RenderDepth(actor);
    // Only the meshes before the missing one.
    EXPECT_EQ(Draws().size(), 2u);

    actor->m_nLODLevel = -1;
    r.Device().ClearCalls();
    r->RenderDepth(actor);
    EXPECT_TRUE(Draws().empty());
}

// ---- vertex-animated mesh actors ---------------------------------------------------------

class RenderDepthAnimTest : public RenderDepthTest {
protected:
    void SetUp() override {
        RenderDepthTest::SetUp();
        mesh = static_cast<KAnimMesh*>(KObject::CreateObject(u"KAnimMesh"));
        ASSERT_NE(mesh, nullptr);
        FillStream(mesh->m_StreamBuffer, 2, 40, true);
        SMeshSection opaque, alpha, missing;
        opaque.m_dwMaterialIndex = 0, opaque.m_dwVertexCount = 4, opaque.m_dwStartIndex = 0,
        opaque.m_dwPrimitiveCount = 1;
        alpha.m_dwMaterialIndex = 1, alpha.m_dwVertexCount = 4, alpha.m_dwStartIndex = 3, alpha.m_dwPrimitiveCount = 1;
        missing.m_dwMaterialIndex = 7, missing.m_dwVertexCount = 4;
        mesh->m_vecSection.PushBack(opaque);
        mesh->m_vecSection.PushBack(alpha);
        mesh->m_vecSection.PushBack(missing);
        mesh->AddRef();

        actor = static_cast<KAnimMeshActor*>(KObject::CreateObject(u"KAnimMeshActor"));
        ASSERT_NE(actor, nullptr);
        actor->m_pMeshProp = static_cast<KAnimMeshProperity*>(KObject::CreateObject(u"KAnimMeshProperity"));
        actor->m_pMeshProp->SetFullPkgName(u"FLAG.WAVE");
        actor->m_pMeshProp->m_pResource = mesh;
        actor->m_vecpMeshMaterialProp.PushBack(Material(u"FLAG.CLOTH"));
        actor->m_vecpMeshMaterialProp.PushBack(Material(u"FLAG.GLOW", KTexture::STATE_OP_ALPHABLENDING));
        FillStream(actor->m_PositionStream, 5, 12, false);
        actor->m_wElementNum = 1;
        actor->m_vecBiasTranslate.PushBack(KVector3{});
        actor->m_vecBiasScale.PushBack(KVector3{1.0f, 1.0f, 1.0f});
        actor->m_vecBiasRotate.PushBack(0.0f);
        // The alpha list is the actor's level's scene map.
        level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(level, nullptr);
        actor->m_pLevel = level;
        actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
        actor->m_matWorld.m[3][0] = 10.0f;
    }
    void TearDown() override {
        if (actor) actor->m_pLevel = nullptr;
        if (actor && !actor->IsDestroyed()) actor->Destroy();
        if (mesh && !mesh->IsDestroyed()) mesh->Destroy();
        if (level && !level->IsDestroyed()) level->Destroy();
        RenderDepthTest::TearDown();
    }
    KAnimMesh* mesh = nullptr;
    KAnimMeshActor* actor = nullptr;
    KLevel* level = nullptr;
};

TEST_F(RenderDepthAnimTest, OpaquePartsInModeThreeAlphaPartsInModeFour) {
    r.Device().ClearCalls();
    actor->Render(&m_Viewport, nullptr, kRenderModeDepth);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ExpectDepthDraw(draws[0], {0, 4, 0, 1});
    // Positions in stream 0, the rest of the vertex in stream 1.
    EXPECT_EQ(draws[0].state.streams[0].stride, 12u);
    EXPECT_EQ(draws[0].state.streams[1].stride, 40u);
    ExpectMatrix(draws[0].effect.Find("mWorldViewProjection")->value, ViewProjection(actor->m_matWorld));
    // The alpha part puts the actor on the scene's alpha list, once.
    ASSERT_EQ(level->m_pSceneMap->m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(level->m_pSceneMap->m_vecpAlphaActor[0], actor);
    actor->Render(&m_Viewport, nullptr, kRenderModeDepth);
    EXPECT_EQ(level->m_pSceneMap->m_vecpAlphaActor.Count(), 1);

    r.Device().ClearCalls();
    actor->Render(&m_Viewport, nullptr, kRenderModeDepthAlpha);
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ExpectDepthDraw(draws[0], {0, 4, 3, 1});
}

TEST_F(RenderDepthAnimTest, EachElementDrawsWithItsOwnWorldMatrix) {
    KMatrix scale, offset1, offset2;
    scale.m[0][0] = 3.0f;
    offset1.m[3][1] = 7.0f;
    offset2.m[3][2] = -4.0f;
    actor->m_wElementNum = 3;
    actor->m_bUseScale = 1;
    actor->m_bMatrixReady = 1;
    for (int i = 0; i < 3; ++i) actor->m_vecpElementMatrix.PushBack(new KMatrix(scale));
    actor->m_vecpTranslateMatrix.PushBack(new KMatrix());
    actor->m_vecpTranslateMatrix.PushBack(new KMatrix(offset1));
    actor->m_vecpTranslateMatrix.PushBack(new KMatrix(offset2));
    r.Device().ClearCalls();
    r->RenderDepth(actor, 0);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KMatrix world = actor->GetElementWorld(i);
        ExpectDepthDraw(draws[size_t(i)], {0, 4, 0, 1});
        ExpectMatrix(&draws[size_t(i)].state.world.m[0][0], Gfx(world));
        ExpectMatrix(draws[size_t(i)].effect.Find("mWorldViewProjection")->value, ViewProjection(world));
    }
    // Element matrix first, then the actor's world, then the offset.
    const KMatrix w2 = actor->GetElementWorld(2);
    EXPECT_FLOAT_EQ(w2.m[0][0], 3.0f);
    EXPECT_FLOAT_EQ(w2.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(w2.m[3][2], -4.0f);
    EXPECT_FLOAT_EQ(actor->GetElementWorld(0).m[3][1], 0.0f);  // element 0 has no offset
}

TEST_F(RenderDepthAnimTest, APartWhoseStateCannotBeSetEndsTheForm) {
    // A cube map without faces cannot be applied: nothing after it is drawn.
    KObject* cube = KObject::CreateObject(u"KCubeMap");
    ASSERT_NE(cube, nullptr);
    auto* material = static_cast<KMaterial*>(cube);
    ASSERT_EQ(material->IsAlphaTexture(), 0);
    ASSERT_NE(r->SetCurrentState(&m_Viewport, material, nullptr), 0);
    material->AddRef();
    KResource* texture = actor->m_vecpMeshMaterialProp[0]->m_pResource;
    actor->m_vecpMeshMaterialProp[0]->m_pResource = material;
    r.Device().ClearCalls();
    r->RenderDepth(actor, 0);
    EXPECT_TRUE(Draws().empty());

    // The technique was ended: the next call begins it again and draws.
    actor->m_vecpMeshMaterialProp[0]->m_pResource = texture;
    material->Release();
    r->RenderDepth(actor, 0);
    EXPECT_EQ(Draws().size(), 1u);
}

// ---- no depth effect -------------------------------------------------------------------------

TEST_F(RenderDepthAnimTest, WithoutTheDepthTechniqueOrEffectNoFormDraws) {
    KTerrainSection section;
    FillStream(section.m_StreamBuffer, 0, 44, true);
    STerrainBatch subset;
    section.m_vecpSlotMaterial.PushBack(Material(u"TERRAIN.GRASS"));
    subset.m_dwVertexCount = 4;
    subset.m_dwPrimitiveCount = 1;
    section.m_vecBatch.PushBack(subset);

    WithoutDepthTechnique([&] {
        r.Device().ClearCalls();
        r->RenderDepth(&section);
        r->RenderDepth(actor, 0);
        EXPECT_TRUE(Draws().empty());
    });
    KD3DEffect* saved = g_pKD3DEffect;
    KD3DEffect empty;
    g_pKD3DEffect = &empty;
    r.Device().ClearCalls();
    r->RenderDepth(&section);
    r->RenderDepth(actor, 0);
    g_pKD3DEffect = saved;
    EXPECT_TRUE(Draws().empty());

    // With the effect back, both draw.
    r.Device().ClearCalls();
    r->RenderDepth(&section);
    r->RenderDepth(actor, 0);
    EXPECT_EQ(Draws().size(), 2u);
}

}  // namespace
