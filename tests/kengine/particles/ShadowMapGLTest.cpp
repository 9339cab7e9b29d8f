// Character shadows on the OpenGL device (offscreen, read back): a frame
// with a caster darkens the ground under it; a frame without casters
// projects nothing.
//
// With the graphic settings' shadow type 2 the scene map hands the
// characters near the camera's focus to KShadowMap::RenderShadow and draws
// the shadow map after the ground; this test drives the shadow map the same
// way without a scene. The skeletal actor does not draw its shadow yet, so a
// test caster stands where the sample character would (at the shadow map's
// position, the middle of the light's view): its ShadowRender draws a black
// square at the middle of the shadow texture.
#include <gtest/gtest.h>

#include <vector>

#include "LevelTestSupport.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "particles/KShadowMap.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"

class KShadowGLTestCaster : public KActor {
    DECLARE_KRUNTIME_CLASS(KShadowGLTestCaster)
public:
    void class_PropertiesSetup() override {}
    void ShadowRender(KViewport*) override {
        if (!g_KRenderInterface || !m_pShape) return;
        const KColor white(255, 255, 255, 255);
        g_KRenderInterface->DrawTile(&m_pShape, 0.0f, 0.0f, 412.0f, 412.0f, 16.0f, 16.0f, 12.5f, 12.5f, 0, &white,
                                     1, 0, KTexture::STATE_OP_NORMAL);
        ++drawn;
    }
    KTexture* m_pShape = nullptr;  // a black texture, the test's
    int drawn = 0;
};
IMPLEMENT_KRUNTIME_CLASS(KShadowGLTestCaster, KActor, 0)

namespace {

constexpr uint32_t kShadowGLSize = 64;
constexpr uint32_t kShadowGLGround = 0xFFC0C0C0u;

uint32_t ShadowGLBrightness(uint32_t px) { return ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF); }

TEST(ShadowMapGL, TheGroundUnderACasterIsDarkerAndAFrameWithoutCastersProjectsNothing) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();  // the blur's "SYS.008" and "SYS.043"
    GLRendererFixture gl(kShadowGLSize, kShadowGLSize, true);
    if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
    ASSERT_TRUE(gl.Ready()) << gl.Why();
    KSingletonScope singletons;
    CTerrainMaterialRiri* book = singletons.Fresh<CTerrainMaterialRiri>();
    // The ground is painted with the second entry (paint 1).
    ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.HOLE", u"Hole")), 0);
    ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass")), 0);

    KLevel* previousLevel = g_pActiveLevel;
    KViewport* previousCamera = g_pActiveViewport;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    g_pActiveLevel = level;
    ASSERT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 512, 512, KBasicString(u"Grass")), 0);
    KShadowMap* map = level->m_pShadowMap;
    ASSERT_NE(map, nullptr);

    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    KWindowRecord record;
    record.nWidth = kShadowGLSize;
    record.nHeight = kShadowGLSize;
    camera->SetWindowRecord(record);
    camera->SetCamera(KVector3{-150.0f, 0.0f, 150.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
    SetActiveViewport(camera);

    auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
    ASSERT_NE(light, nullptr);
    light->m_vDirection = KVector3{0.6f, 0.0f, -0.8f};
    KVector<KLight*> lights;
    lights.PushBack(light);
    auto* caster = static_cast<KShadowGLTestCaster*>(KObject::CreateObject(KRUNTIME_CLASS(KShadowGLTestCaster)));
    ASSERT_NE(caster, nullptr);
    caster->m_pShape = MakeTestTexture(16, 0, 0, 0);
    caster->m_pShape->AddRef();

    // The ground is the cleared back buffer: the projection multiplies it.
    int lastRender = -2;
    auto frame = [&](bool withCaster) {
        Platform::GfxDevice* device = gl->GetDevice();
        device->BeginScene();
        device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, kShadowGLGround, 1.0f, 0);
        gl->SetTransform(2, &camera->m_matView);
        gl->SetTransform(3, &camera->m_matProj);
        if (withCaster) map->RenderShadow(caster, lights);
        lastRender = map->Render(camera, &lights, 0);
        device->EndScene();
        return gl.ReadBack();
    };
    const size_t centre = size_t(kShadowGLSize / 2) * kShadowGLSize + kShadowGLSize / 2;

    const std::vector<uint32_t> plain = frame(false);
    ASSERT_EQ(plain.size(), size_t(kShadowGLSize) * kShadowGLSize);
    for (uint32_t px : plain) ASSERT_EQ(px & 0xFFFFFF, kShadowGLGround & 0xFFFFFF) << "nothing projected";

    const std::vector<uint32_t> shadowed = frame(true);
    EXPECT_EQ(caster->drawn, 1);
    EXPECT_EQ(lastRender, 0);
    EXPECT_GT(map->m_nTriangleCount, 0);
    EXPECT_LT(ShadowGLBrightness(shadowed[centre]), ShadowGLBrightness(plain[centre]))
        << std::hex << shadowed[centre];
    EXPECT_EQ(map->m_bEmpty, 1) << "projected and emptied";

    // The next frame has no caster: nothing is projected again.
    const std::vector<uint32_t> after = frame(false);
    EXPECT_EQ(after, plain);

    caster->m_pShape->Release();
    SetActiveViewport(previousCamera);
    g_pActiveLevel = previousLevel;
}

}  // namespace
