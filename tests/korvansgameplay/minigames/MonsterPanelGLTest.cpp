// The monster panel's doll on the OpenGL device: a figure drawn into the
// panel's 265 x 168 texture with the panel's camera, read back: the
// transparent clear at the corners, the figure in between, smaller from
// the farther camera of a larger model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GfxDevice.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "core/FrameTimer.h"
#include "minigames/KOrvanMCollectBookMonsterInfo.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

namespace {

TEST(MonsterPanelGLTest, TheDollIsDrawnIntoItsTexture) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(800, 600);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    auto* panel = static_cast<KOrvanMCollectBookMonsterInfo*>(
        KObject::CreateObject(KRUNTIME_CLASS(KOrvanMCollectBookMonsterInfo)));
    ASSERT_NE(panel, nullptr);
    panel->m_nWidth = 340;
    panel->m_nHeight = 500;
    panel->InitWindow();
    ASSERT_NE(panel->m_Doll.m_pDoll, nullptr);
    ASSERT_NE(panel->m_Doll.m_pRenderTexture, nullptr);
    // The sample's upright quad UIQ001 (the machine's frame and face), which the doll's
    // camera sees whole from the distance a model of size 400 gives.
    KMCBookDoll::SModel model;
    model.strMesh = u"SYSTEM01.UIQ001";
    model.strAnimation = u"SYSTEM01.UIA001";
    model.strMaterial = u"SYSTEM01.UIT001";
    model.strMaterial2 = u"SYSTEM01.UIT002";
    KSkeletalMeshActor* doll = panel->m_Doll.m_pDoll;
    doll->m_bLighting = 0;
    // The texels the figure covers from the camera of a model size.
    auto covered = [&](uint16_t size) -> size_t {
        model.wSize = size;
        panel->m_Doll.Wear(model, 10, 0);
        panel->m_bModelLoaded = 1;
        for (int k = 0; k < 10; ++k) {
            clock.AdvanceMs(100);
            timer->Update();
            panel->TickWindow(nullptr, 0.1);
        }
        EXPECT_EQ(doll->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
        const int32_t before = panel->m_Doll.m_nRenders;
        gl->Lock(gl.Record());
        panel->RenderNPCDoll(KPoint{0, 0});
        gl->UnLock();
        EXPECT_EQ(panel->m_Doll.m_nRenders, before + 1);
        Platform::GfxRef<Platform::GfxSurface> surface;
        auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(panel->m_Doll.m_pRenderTexture));
        if (!texture || texture->GetSurfaceLevel(0, surface.Out()) != Platform::GfxResult::Ok) return 0;
        std::vector<uint32_t> px;
        uint32_t width = 0, height = 0;
        if (gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height) != Platform::GfxResult::Ok) return 0;
        EXPECT_EQ(width, uint32_t(KMCBookDoll::kTargetWidth));
        EXPECT_EQ(height, uint32_t(KMCBookDoll::kTargetHeight));
        // Transparent black at the corners, around the figure.
        EXPECT_EQ(px.front(), 0u);
        EXPECT_EQ(px.back(), 0u);
        size_t n = 0;
        for (uint32_t word : px) n += word != 0 ? 1 : 0;
        return n;
    };
    const size_t nearer = covered(400), farther = covered(2000);
    EXPECT_GT(farther, 0u);
    EXPECT_GT(nearer, 4 * farther);
    EXPECT_LT(nearer, size_t(KMCBookDoll::kTargetWidth * KMCBookDoll::kTargetHeight));
    panel->Destroy();
}

}  // namespace
