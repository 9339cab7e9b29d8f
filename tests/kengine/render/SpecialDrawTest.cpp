// Special draws on the null device: pre-transformed and masked tiles,
// projector streams, water and bump sections, the depth pass of static
// meshes and the texture a material samples; with the sample tree's
// material and mesh packages.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/ActorManager.h"
#include "core/FrameTimer.h"
#include "GfxEffect.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "scene/KLevel.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "particles/KProjector.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// The cast is unchecked, so T must be the very class named to KRUNTIME_CLASS or one of its bases.
// The test that makes an object ends it with Destroy() rather than delete.
#define MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

// Has the byte layout of the vertex format 0x144 checked below: transformed position with rhw
// (0x004), diffuse colour (0x040) and one texture coordinate pair (0x100), 28 bytes in all.
// Reordering a field would make the copied bytes read as the wrong values.
struct TileVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
// Two coordinate pairs follow the colour, 32 bytes in all; u2 and v2 are the pair that carries the
// four coordinates passed first to DrawMaskTile.
struct MaskVertex {
    float x, y, z;
    uint32_t color;
    float u, v, u2, v2;
};
// 24 bytes, so one triangle takes 72, the factor in the buffer length checked by the projector
// test.
struct ProjectorVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Reads the recorded raw bytes as whole vertices of type V, dropping an incomplete one at the end.
// V must be trivially copyable and match the draw's format, which is not checked here; a wrong V
// usually shows as a wrong count, as 112 bytes give four vertices of 28 but only three of 32.
template <class V>
std::vector<V> Vertices(const NullGfxDevice::DrawRecord& d) {
    std::vector<V> out(d.vertices.size() / sizeof(V));
    if (!out.empty()) std::memcpy(out.data(), d.vertices.data(), out.size() * sizeof(V));
    return out;
}

// Points the engine's global window record and viewport at its own members for the length of one
// test, so window size is set simply by writing to m_Record.
class SpecialDrawTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~SpecialDrawTest() noexcept override {}

protected:
    void SetUp() override {
        env.WriteSamplePackages();
        m_Record.nWidth = 800;
        m_Record.nHeight = 600;
        m_pPreviousRecord = g_pActiveWindowRecord;
        g_pActiveWindowRecord = &m_Record;
        m_pPreviousViewport = g_pActiveViewport;
        g_pActiveViewport = &m_Viewport;
        // The packages and the active globals are in place before the renderer is built. Clearing
        // the calls afterwards makes Draws()[0] the test's own first draw, not one left over from
        // building.
        ASSERT_EQ(r.Build(), 0);
        r.Device().ClearCalls();
    }
    // The globals must not outlive the members they point to. The water time is static and would
    // otherwise carry over into the next test, whose expected times start from zero.
    void TearDown() override {
        g_pActiveWindowRecord = m_pPreviousRecord;
        g_pActiveViewport = m_pPreviousViewport;
        KD3DInterface::SetWaterTime(0.0f);
    }
    KMaterial* M(const char16_t* package, const char16_t* object) {
        return env.Load<KMaterial>(eResKind_Material, package, object);
    }
    // The downcast is unchecked, so only names of textures in TEXTURE5000 may be passed.
    KTexture* T(const char16_t* object) { return static_cast<KTexture*>(M(u"TEXTURE5000", object)); }
    // Resolves the name at once, so the property can be used for drawing straight away. The caller
    // must dispose of it: the water and bump tests destroy theirs, while the depth test puts its
    // own into an actor's list.
    KMaterialProperity* Property(const char16_t* fullName) {
        KMaterialProperity* p = CreateMaterialProperity();
        p->SetFullPkgName(fullName);
        p->DirectGetResource();
        return p;
    }
    KStaticMesh* Box() { return env.Load<KStaticMesh>(eResKind_StaticMesh, u"STATICMESH5000", u"BOX"); }

    // Members are destroyed in reverse order, so the renderer goes before the resource environment
    // it draws from, and the clock scope goes last. Keep this order when adding members.
    TestClockScope clock;
    RecordTestEnvironment env;
    NullRendererFixture r{{}, 800, 600};
    KWindowRecord m_Record;
    KWindowRecord* m_pPreviousRecord = nullptr;
    KViewport m_Viewport;
    KViewport* m_pPreviousViewport = nullptr;
};

TEST_F(SpecialDrawTest, GetTextureFromMaterialFollowsEachMaterialKind) {
    KTexture* checker = T(u"CHECKER");
    ASSERT_NE(checker, nullptr);
    auto* comb = M(u"COMBINER5000", u"COMB");
    auto* anim = M(u"TEXANIM5000", u"ANIM");
    auto* wave = M(u"ELASTIC5000", u"WAVE");
    auto* map = M(u"TEXMAP5000", u"ENVMAP");
    ASSERT_TRUE(comb && anim && wave && map);
    struct Row {
        KMaterial* material;
        uint8_t index;
        KTexture* want;
    } rows[] = {
        {checker, 0, checker},     {checker, 3, checker},   // a texture is its own
        {comb, 0, T(u"FRAME0")},   {comb, 1, checker},      // first input (an animation: its frame 0), second input
        {comb, 2, nullptr},        {anim, 1, T(u"FRAME1")}, {anim, 7, nullptr},
        {wave, 0, checker},        {nullptr, 0, nullptr},
    };
    // The index picks an input or a frame according to the material's kind. A texture ignores it,
    // and an index past a combiner's two inputs or an animation's last frame gives null instead of
    // wrapping round.
    for (const Row& row : rows) EXPECT_EQ(r->GetTextureFromMaterial(row.material, row.index), row.want);
    auto* tm = static_cast<KTextureMap*>(map);
    // The expected value comes from the map's own list, so the check holds for an empty list as
    // well, where null is wanted.
    KTexture* first = tm->m_strTexture.Count() > 0 ? static_cast<KTexture*>(tm->m_strTexture[0]->GetResource()) : nullptr;
    EXPECT_EQ(r->GetTextureFromMaterial(map, 0), first);
    EXPECT_EQ(r->GetTextureFromMaterial(map, 9), nullptr);
    KMaterial* plain = MAKE(KMaterial);
    EXPECT_EQ(r->GetTextureFromMaterial(plain, 0), nullptr);
    KRenderTexture* target = r->GetTmpRenderTexture(0);
    EXPECT_EQ(r->GetTextureFromMaterial(target, 0), target);
}

TEST_F(SpecialDrawTest, DrawTile2WritesAPreTransformedStrip) {
    const KColor c{128, 10, 20, 30};
    const uint8_t filter = r->GetTextureFilter();
    // The rectangle is position and size: left 10, top 20, right 10 + 30 = 40, bottom 20 + 40 =
    // 60. The strip runs bottom left, top left, bottom right, top right.
    r->DrawTile2(T(u"CHECKER"), 0, 0, 10.0f, 20.0f, 30.0f, 40.0f, &c);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const auto& d = r.Device().Draws()[0];
    EXPECT_EQ(d.state.fvf, 0x144u);
    const auto v = Vertices<TileVertex>(d);
    ASSERT_EQ(v.size(), 4u);
    const float want[4][4] = {{10, 60, 0, 1}, {10, 20, 0, 0}, {40, 60, 1, 1}, {40, 20, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]);
        EXPECT_FLOAT_EQ(v[i].u, want[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, want[i][3]);
        EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
        // The colour is packed as alpha, red, green, blue: 128, 10, 20, 30 become 80, 0A, 14, 1E.
        EXPECT_EQ(v[i].color, 0x800A141Eu);
    }
    EXPECT_EQ(d.state.Sampler(0, GfxSamplerState::MagFilter), GfxFilter::Point);
    EXPECT_EQ(r->GetTextureFilter(), filter);  // restored after the draw
}

TEST_F(SpecialDrawTest, DrawMaskTileCentresTheScreenUnderAnOrthographicCamera) {
    const KColor c{255, 255, 255, 255};
    // The first four numbers are the left, top, right and bottom of the second coordinate pair,
    // the next four the position and size on screen. Vertex 0 is the bottom left corner, hence u2
    // 0.25 with v2 1.0, and vertex 3 the top right one, hence 0.75 with 0.5.
    r->DrawMaskTile(T(u"CHECKER"), 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.0f, 800.0f, 600.0f, &c);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const auto& d = r.Device().Draws()[0];
    const auto v = Vertices<MaskVertex>(d);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, -400.0f);
    EXPECT_FLOAT_EQ(v[0].y, -300.0f);
    EXPECT_FLOAT_EQ(v[1].y, 300.0f);
    EXPECT_FLOAT_EQ(v[3].x, 400.0f);
    EXPECT_FLOAT_EQ(v[0].u2, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v2, 1.0f);
    EXPECT_FLOAT_EQ(v[3].u2, 0.75f);
    EXPECT_FLOAT_EQ(v[3].v2, 0.5f);
    // The projection maps the viewport's half-size to the clip edge.
    EXPECT_FLOAT_EQ(d.state.projection.m[0][0], 2.0f / 800.0f);
    EXPECT_FLOAT_EQ(d.state.projection.m[1][1], 2.0f / 600.0f);
    // The translation row of the view matrix moves the tile's plane 10 units along the view axis.
    EXPECT_FLOAT_EQ(d.state.view.m[3][2], 10.0f);
    EXPECT_EQ(d.state.Render(GfxRenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.state.Render(GfxRenderState::SrcBlend), GfxBlend::SrcAlpha);
    EXPECT_EQ(d.state.Render(GfxRenderState::DestBlend), GfxBlend::InvSrcAlpha);
    EXPECT_EQ(d.state.Stage(0, GfxStageState::AlphaOp), GfxTop::Modulate);
}

TEST_F(SpecialDrawTest, DrawMaskTileOnAnOddSizedWindowLandsOnItsPixels) {
    // 801 x 601: the camera maps -400.5..400.5 and 300.5..-300.5 onto the
    // window, so a tile at (0, 0) starts exactly at its left and top edges.
    m_Record.nWidth = 801;
    m_Record.nHeight = 601;
    const KColor c{255, 255, 255, 255};
    r->DrawMaskTile(T(u"CHECKER"), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 801.0f, 601.0f, &c);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const auto v = Vertices<MaskVertex>(r.Device().Draws()[0]);
    ASSERT_EQ(v.size(), 4u);
    // Vertex 1 is the top left corner and vertex 2 the bottom right. Halving 801 as an integer
    // would give 400 and put the tile half a pixel off its place.
    EXPECT_FLOAT_EQ(v[1].x, -400.5f);
    EXPECT_FLOAT_EQ(v[1].y, 300.5f);
    EXPECT_FLOAT_EQ(v[2].x, 400.5f);
    EXPECT_FLOAT_EQ(v[2].y, -300.5f);
    EXPECT_FLOAT_EQ(r.Device().Draws()[0].state.projection.m[0][0], 2.0f / 801.0f);
}

TEST_F(SpecialDrawTest, ProjectorStreamsAreCachedAndRebuiltWhenTheyGrow) {
    KProjector* p = MAKE(KProjector);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nVBID, -1);
    // One triangle through the projector's centre; a projection that scales by 2.
    p->m_nTriangleCount = 1;
    // Capacity is deliberately larger than the triangle count, to show that the buffer is sized by
    // capacity: 2 x 72 = 144 bytes although one triangle fills only 72.
    p->m_nCapacity = 2;
    p->m_vecTrianglePos.PushBack(KVector3{0.0f, 0.0f, 5.0f});
    p->m_vecTrianglePos.PushBack(KVector3{0.25f, 0.0f, 0.0f});
    p->m_vecTrianglePos.PushBack(KVector3{0.0f, 0.25f, 0.0f});
    // Texture coordinates are the projected position moved from -1..1 to 0..1, with v flipped. The
    // second vertex has x 0.25, projected to 0.5, so u is 0.75; the third has y 0.25, projected to
    // 0.5, so v is 0.5 - 0.25 = 0.25.
    p->m_matViewProj.m[0][0] = 2.0f;
    p->m_matViewProj.m[1][1] = 2.0f;
    p->m_matViewProj.m[2][2] = 0.0f;

    ASSERT_EQ(r->SetProjectorStreamBuffer(p), 0);
    const uint32_t first = uint32_t(p->m_nVBID);
    EXPECT_NE(p->m_nVBID, -1);
    CVertexBufferMap* holder = nullptr;
    // The lookup returns 1 and fills the holder when the id is known, and 0 once the buffer has
    // been dropped, which is checked after the rebuild.
    ASSERT_EQ(r->GetVertexBufferTable()->LookupResource(first, &holder), 1);
    EXPECT_EQ(holder->m_pVB->GetLength(), 2u * 72u);
    ProjectorVertex v[3];
    std::memcpy(v, holder->m_pVB->Data(), sizeof(v));
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);  // the centre
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.25f);
    EXPECT_EQ(v[1].color, 0xFFFFFFFFu);
    EXPECT_EQ(r.Device().State().fvf, 0x142u);

    // Unchanged: the same buffer.
    ASSERT_EQ(r->SetProjectorStreamBuffer(p), 0);
    EXPECT_EQ(uint32_t(p->m_nVBID), first);
    // Grown: a new buffer under a new id, then that one is reused.
    p->m_nCapacity = 6;
    // The rebuild is requested by this flag along with the new capacity. The renderer clears it
    // when done; left set, the following call could not be expected to keep the same id.
    p->m_bRebuildVB = 1;
    ASSERT_EQ(r->SetProjectorStreamBuffer(p), 0);
    const uint32_t second = uint32_t(p->m_nVBID);
    EXPECT_NE(second, first);
    EXPECT_EQ(p->m_bRebuildVB, 0);
    EXPECT_EQ(r->GetVertexBufferTable()->LookupResource(first, &holder), 0);
    ASSERT_EQ(r->SetProjectorStreamBuffer(p), 0);
    EXPECT_EQ(uint32_t(p->m_nVBID), second);

    // A count past the positions held is cut to them, never read beyond.
    p->m_nTriangleCount = 5;
    // Five triangles need 15 positions and only 3 are held. The capacity of 6 would admit all
    // five, so here the positions set the limit.
    EXPECT_EQ(r->SetProjectorStreamBuffer(p), 0);
    p->Destroy();
}

TEST_F(SpecialDrawTest, WaterSetsItsArgumentsAndAdvancesTheWaterTimePerSection) {
    KStaticMesh* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->m_vecSection.Count(), 1);
    KStaticMeshActor* actor = MAKE(KStaticMeshActor);
    actor->m_pWaterProp = MAKE(KWaterPropData);
    // The arguments are alpha, red, green, blue, and the effect receives them as fractions: green
    // 102 / 255 is the 0.4 checked below.
    actor->m_pWaterProp->m_oBaseColor = KColor(255, 51, 102, 255);
    actor->m_pWaterProp->m_fBaseAlpha = 0.3f;
    actor->m_pWaterProp->m_vShift1 = KVector3{1.0f, 2.0f, 3.0f};
    actor->m_pWaterProp->m_bySpecularPower = 16;
    KMaterialProperity* water = Property(u"COMBINER5000.COMB");
    // Fixes the frame time, so two sections advance the water by exactly 2 x 0.25 = 0.5.
    CFrameTimer::Instance()->m_dDeltaTime = 0.25;

    EXPECT_EQ(r->WaterProcess(0, nullptr, box, 0, water, 0), 0);  // no actor: nothing
    EXPECT_TRUE(r.Device().Draws().empty());
    r->WaterProcess(0, actor, box, 0, water, 0);
    r->WaterProcess(0, actor, box, 0, water, 0);
    EXPECT_FLOAT_EQ(KD3DInterface::GetWaterTime(), 0.5f);

    const auto& draws = r.Device().Draws();
    ASSERT_EQ(draws.size(), 2u);
    const GfxEffectSnapshot& e = draws[1].effect;
    EXPECT_EQ(e.effect, "Water");
    EXPECT_EQ(e.technique, "WaterRender");
    // The second draw carries the time from before its own advance: the first section uses 0 and
    // leaves 0.25, the second uses 0.25 and leaves 0.5.
    EXPECT_FLOAT_EQ(e.Float("TimeStamp"), 0.25f);
    EXPECT_FLOAT_EQ(e.Float("BaseAlpha"), 0.3f);
    EXPECT_FLOAT_EQ(e.Float("SpecularPower"), 16.0f);
    EXPECT_FLOAT_EQ(e.Float("UseCombine"), 1.0f);
    ASSERT_NE(e.Find("BaseColor"), nullptr);
    EXPECT_FLOAT_EQ(e.Find("BaseColor")->value[1], 0.4f);
    EXPECT_FLOAT_EQ(e.Find("Shift1Factor")->value[1], 2.0f);
    EXPECT_FLOAT_EQ(e.Find("Shift1Factor")->value[3], 1.0f);
    // The combiner supplies both textures: its first input, an animation standing at frame 0, is
    // the bump texture and its second input the combine texture.
    EXPECT_EQ(e.Texture("BumpTexture"), r->FindDeviceTexture(T(u"FRAME0")));
    EXPECT_EQ(e.Texture("CombineTexture"), r->FindDeviceTexture(T(u"CHECKER")));
    EXPECT_EQ(draws[1].state.Render(GfxRenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(draws[1].state.Render(GfxRenderState::FogEnable), 0u);
    EXPECT_EQ(draws[1].draw.primitiveCount, box->m_vecSection[0].m_dwPrimitiveCount);
    DestroyMaterialProperity(water);
    actor->Destroy();
}

TEST_F(SpecialDrawTest, BumpNeedsBothTextures) {
    KStaticMesh* box = Box();
    ASSERT_NE(box, nullptr);
    KMaterialProperity* base = Property(u"TEXTURE5000.CHECKER");
    KMaterialProperity* bump = Property(u"TEXTURE5000.FRAME1");
    KMaterialProperity* none = Property(u"NONE.NONE");
    // A property that resolves to no texture makes the section draw nothing, yet the call still
    // returns 0, so the result alone does not tell whether anything was drawn.
    EXPECT_EQ(r->BumpProcess(0, box, 0, base, none, 0), 0);
    EXPECT_TRUE(r.Device().Draws().empty());
    r->BumpProcess(0, box, 0, base, bump, 0);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const GfxEffectSnapshot& e = r.Device().Draws()[0].effect;
    EXPECT_EQ(e.technique, "BumpRender");
    EXPECT_EQ(e.Texture("MeshTexture"), r->FindDeviceTexture(T(u"CHECKER")));
    EXPECT_EQ(e.Texture("BumpTexture"), r->FindDeviceTexture(T(u"FRAME1")));
    for (KMaterialProperity* p : {base, bump, none}) {
        KMaterialProperity* q = p;
        DestroyMaterialProperity(q);
    }
}

TEST_F(SpecialDrawTest, StaticMeshActorsDrawDepthInTheDepthModes) {
    KStaticMesh* box = Box();
    ASSERT_NE(box, nullptr);
    KStaticMeshActor* actor = MAKE(KStaticMeshActor);
    actor->m_pMeshProp = MAKE(KStaticMeshProperity);
    actor->m_pMeshProp->SetFullPkgName(u"STATICMESH5000.BOX");
    actor->m_pMeshProp->DirectGetResource();
    // Materials are matched to mesh sections by position in this list, so the order of the pushes
    // matters.
    actor->m_vecpMeshMaterialProp.PushBack(Property(u"TEXTURE5000.CHECKER"));
    actor->m_vecpMeshMaterialProp.PushBack(Property(u"COMBINER5000.COMB"));

    actor->Render(&m_Viewport, nullptr, kRenderModeDepth);  // without its resources: nothing
    EXPECT_TRUE(r.Device().Draws().empty());
    // Rendering depends on this state object, not on the mesh being loaded: the same call just
    // before drew nothing although the mesh property was already resolved.
    actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
    actor->Render(&m_Viewport, nullptr, kRenderModeDepth);
    const auto& draws = r.Device().Draws();
    // One draw per section, in section order. This must be a fatal check, because the loop uses
    // the draw's index to read the mesh's sections.
    ASSERT_EQ(int32_t(draws.size()), box->m_vecSection.Count());
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].effect.effect, "Depth");
        EXPECT_EQ(draws[i].effect.technique, "DepthRender");
        EXPECT_EQ(draws[i].draw.kind, GfxDrawCall::Kind::Indexed);
        EXPECT_EQ(draws[i].draw.primitiveCount, box->m_vecSection[int32_t(i)].m_dwPrimitiveCount);
    }
    // The first section's material is a texture: its own device texture is sampled.
    EXPECT_EQ(draws[0].effect.Texture("MeshTexture"), r->FindDeviceTexture(T(u"CHECKER")));
    actor->Destroy();
}

}  // namespace
