// The lucky-bar machine's doll on the OpenGL device: the sample tree's
// machine ("SYSTEM01.UIM001" with the frame "UIT001" and bar 1's face
// "UIT002", animated by "UIA001") drawn into the machine's 625 x 450
// texture with the machine's camera and its draw turn (a small yaw), read
// back: the cleared grey around the machine's quad, the quad facing the
// camera over the middle; the spin's first phase ends
// into the second, whose end returns the doll to its idle motion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GfxDevice.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/FrameTimer.h"
#include "mall/IBShopManager.h"
#include "mall/KIBFruitMachine.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

namespace {

TEST(FruitMachineGLTest, TheMachinesDollIsDrawnIntoItsTextureAndSpins) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    singletons.Fresh<CIBShopManager>();
    GLRendererFixture gl(800, 600);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    auto* machine = static_cast<KIBFruitMachine*>(KObject::CreateObject(KRUNTIME_CLASS(KIBFruitMachine)));
    ASSERT_NE(machine, nullptr);
    machine->m_nBar = 1;
    machine->m_nWidth = 650;
    machine->m_nHeight = 480;
    machine->InitWindow();
    ASSERT_NE(machine->m_pDoll, nullptr);
    ASSERT_NE(machine->m_pRenderTexture, nullptr);
    machine->RefreshShowPage(1);
    KFruitMachineMeshActor* doll = machine->m_pDoll;
    ASSERT_EQ(doll->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(doll->m_vecpMeshSection[0]->m_strSkelMeshResname, u"SYSTEM01.UIM001");
    auto tick = [&](double seconds) {
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
        machine->TickWindow(nullptr, seconds);
    };
    doll->m_bLighting = 0;
    for (int k = 0; k < 10; ++k) tick(0.1);
    ASSERT_EQ(doll->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());

    gl->Lock(gl.Record());
    machine->RenderNPCDoll(KPoint{0, 0});
    gl->UnLock();
    ASSERT_EQ(machine->m_nDollRenders, 1);
    Platform::GfxRef<Platform::GfxSurface> surface;
    auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(machine->m_pRenderTexture));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetSurfaceLevel(0, surface.Out()), Platform::GfxResult::Ok);
    std::vector<uint32_t> px;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height), Platform::GfxResult::Ok);
    ASSERT_EQ(width, uint32_t(KIBFruitMachine::kTargetWidth));
    ASSERT_EQ(height, uint32_t(KIBFruitMachine::kTargetHeight));
    // The clear colour (150, 150, 150) at the corners, the machine's quad
    // over the middle.
    const auto rgb = [&](uint32_t x, uint32_t y) { return px[size_t(y) * width + x] & 0x00FFFFFFu; };
    EXPECT_EQ(rgb(2, 2), 0x969696u);
    EXPECT_EQ(rgb(width - 3, height - 3), 0x969696u);
    size_t covered = 0;
    for (uint32_t word : px) covered += (word & 0x00FFFFFFu) != 0x969696u ? 1 : 0;
    EXPECT_GT(covered, px.size() / 10) << covered;
    EXPECT_LT(covered, px.size()) << covered;
    // The machine's face stands across the camera's view: its middle is
    // covered, and it is seen whole (not a strip seen from its edge).
    EXPECT_NE(rgb(width / 2, height / 2), 0x969696u);
    EXPECT_NE(rgb(width / 2, height / 4), 0x969696u);
    EXPECT_NE(rgb(width / 2, height * 3 / 4), 0x969696u);

    // The spin: W0ID02 ends into W0ID03, whose end brings back W0ID01.
    doll->SetPlayMotion(0, KBasicString(u"W0ID02"), 0.0, 0, 0.1f);
    for (int k = 0; k < 25 && doll->m_strPlayMotion != u"W0ID03"; ++k) tick(0.1);
    EXPECT_EQ(doll->m_strPlayMotion, KBasicString(u"W0ID03"));
    for (int k = 0; k < 25 && doll->m_nMotionState != 0; ++k) tick(0.1);
    EXPECT_EQ(doll->m_nMotionState, 0);
    EXPECT_EQ(doll->m_strDefaultMotion, KBasicString(u"W0ID01"));
    machine->Destroy();
}

}  // namespace
