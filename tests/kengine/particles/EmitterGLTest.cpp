// A sprite effect on the OpenGL device (offscreen, read back): its quad
// changes the pixels it covers, and once its particle has died the same
// frame shows nothing of it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "ParticleTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"

namespace {

// Draws one hand-placed sprite particle into a small offscreen target and compares the pixels read
// back with the clear colour. Both passes run the same frame lambda, which clears, sets the
// camera's matrices, renders and reads back, so they differ only in the particle's flags. The
// set-up order matters: definition, then reset, then material, then particle, because the reset
// prepares the ring that the particle is written into.
constexpr uint32_t kEmitterGLSize = 64;
constexpr uint32_t kEmitterGLBackground = 0xFF000000u;

TEST(EmitterGL, ASpriteCoversItsPixelsAndIsGoneOnceItsParticleDied) {
    KObjectSystemScope objects(true);
    GLRendererFixture gl(kEmitterGLSize, kEmitterGLSize, true);
    if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
    ASSERT_TRUE(gl.Ready()) << gl.Why();
    ScopedRandomTables tables(0.5f);
    FakeEmitterOwner owner;

    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    KWindowRecord record;
    record.nWidth = kEmitterGLSize;
    record.nHeight = kEmitterGLSize;
    camera->SetWindowRecord(record);
    // The eye sits 100 units along -x and looks at the origin with z up, so the origin lands in
    // the middle of the image.
    camera->SetCamera(KVector3{-100.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});

    KSpriteEmitter def;
    def.m_nDrawStyle = 0;
    auto* sprite = static_cast<KSpriteEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KSpriteEmitterProc)));
    ASSERT_NE(sprite, nullptr);
    sprite->SetResourceRef(&def);
    {
        KLogCapture quiet;  // the default material is not in this test's tree
        sprite->ResetEmitter(&owner.m_Actor);
    }
    KTexture* white = MakeTestTexture(16, 255, 255, 255);
    white->AddRef();
    sprite->m_pMaterialProp->m_pResource = white;
    sprite->m_pMaterialProp->m_bFailed = 0;
    ASSERT_NE(sprite->m_pMaterialProp->DirectGetResource(), nullptr);
    // This is a reference into the ring, so the later change to p reaches the next frame directly.
    SParticle& p = sprite->m_vecParticles[0];
    p.m_nFlags = PF_ALIVE;
    p.m_vSize = KVector3{10.0f, 10.0f, 10.0f};
    p.m_Color = 0xFFFFFFFFu;
    p.m_fLifetime = 1.0f;
    p.m_nSubdivision = -1;
    // SpawnParticle is bypassed, so the used count has to be set by hand for slot 0.
    sprite->m_nUsedParticles = 1;

    auto frame = [&] {
        Platform::GfxDevice* device = gl->GetDevice();
        device->BeginScene();
        device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, kEmitterGLBackground,
                      1.0f, 0);
        gl->SetTransform(2, &camera->m_matView);
        gl->SetTransform(3, &camera->m_matProj);
        sprite->RenderParticles(camera);
        device->EndScene();
        return gl.ReadBack();
    };
    const std::vector<uint32_t> shown = frame();
    ASSERT_EQ(shown.size(), size_t(kEmitterGLSize) * kEmitterGLSize);
    // Row 32 times 64 plus column 32 gives index 2080, the middle of the image.
    const size_t centre = size_t(kEmitterGLSize / 2) * kEmitterGLSize + kEmitterGLSize / 2;
    EXPECT_NE(shown[centre] & 0xFFFFFF, kEmitterGLBackground & 0xFFFFFF) << std::hex << shown[centre];
    EXPECT_EQ(shown[0] & 0xFFFFFF, kEmitterGLBackground & 0xFFFFFF) << "the corner lies outside the quad";

    // The used count stays 1, so the cleared flag alone must hide the quad.
    p.m_nFlags = 0;  // the particle died: the effect has ended
    const std::vector<uint32_t> gone = frame();
    for (uint32_t px : gone) ASSERT_EQ(px & 0xFFFFFF, kEmitterGLBackground & 0xFFFFFF);
}

}  // namespace
