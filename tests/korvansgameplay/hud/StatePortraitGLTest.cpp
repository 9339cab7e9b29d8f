// The state window's portrait on the OpenGL device: the main player of the
// sample look (body parts "U01" and "L01" of package "ABODY", face and hair
// of "CHARHEAD", coloured from "CHARSKIN.ATLAS") is dressed onto the window's doll once his model is loaded,
// and the doll is drawn into the portrait texture HEADSHOT.001, read back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GfxDevice.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "SampleLookTestSupport.h"
#include "StreamTestSupport.h"
#include "ValueScope.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/PlayerAttrManager.h"
#include "core/FrameTimer.h"
#include "hud/KOrvanStateDlg.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

namespace {

TEST(StatePortraitGLTest, TheMainPlayersDollIsDrawnIntoThePortraitTexture) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(256, 256);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    InstallSampleTreeLook(*singletons.Fresh<CItemManager>(), *singletons.Fresh<CPlayerAttrManager>(), 200);

    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(0);
    ASSERT_EQ(player->InitMeshData(), 0);
    player->m_bMainPlayer = 1;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, player);

    auto* dlg = static_cast<KOrvanStateDlg*>(KObject::CreateObject(KRUNTIME_CLASS(KOrvanStateDlg)));
    ASSERT_NE(dlg, nullptr);
    dlg->InitWindow();
    ASSERT_NE(dlg->m_pDoll, nullptr);
    ASSERT_NE(dlg->m_pRenderTexture, nullptr);
    auto tick = [&](double seconds) {
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
        dlg->TickWindow(nullptr, seconds);
    };
    // The player's model is not loaded yet: the doll waits, nothing is drawn.
    tick(0.1);
    EXPECT_EQ(dlg->m_bDollReloadPending, 1);
    gl->Lock(gl.Record());
    dlg->RenderPlayerDoll(KPoint{0, 0});
    gl->UnLock();
    EXPECT_EQ(dlg->m_nDollRenders, 0);

    player->DirectQueryResource();
    tick(0.1);
    ASSERT_EQ(dlg->m_bDollReloadPending, 0);
    KSkeletalMeshActor* doll = dlg->m_pDoll;
    ASSERT_EQ(doll->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(doll->m_vecpMeshSection[0]->m_strSkelMeshResname, u"ABODY.U01");
    EXPECT_NE(doll->m_apAttachment[KPlayerBase::kAttachFace], nullptr);
    EXPECT_NE(doll->m_apAttachment[KPlayerBase::kAttachHair], nullptr);
    doll->m_bLighting = 0;
    for (int k = 0; k < 10; ++k) tick(0.1);
    EXPECT_EQ(doll->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());

    // The camera of character type 0, stood back along the same line of
    // sight so that the whole figure shows.
    EXPECT_FLOAT_EQ(dlg->m_afDollCamera[0], -8.8f);
    EXPECT_FLOAT_EQ(dlg->m_afDollCamera[2], 16.65f);
    dlg->m_afDollCamera[0] = -30.0f;
    gl->Lock(gl.Record());
    dlg->RenderPlayerDoll(KPoint{0, 0});
    gl->UnLock();
    ASSERT_EQ(dlg->m_nDollRenders, 1);
    EXPECT_EQ(dlg->m_nPortraitDraws, 1);

    Platform::GfxRef<Platform::GfxSurface> surface;
    auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(dlg->m_pRenderTexture));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetSurfaceLevel(0, surface.Out()), Platform::GfxResult::Ok);
    std::vector<uint32_t> px;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height), Platform::GfxResult::Ok);
    ASSERT_EQ(width, uint32_t(KOrvanStateDlg::kPortraitSize));
    ASSERT_EQ(px.size(), size_t(width) * height);
    size_t covered = 0;
    for (uint32_t word : px) covered += (word & 0x00FFFFFFu) ? 1 : 0;
    // The doll's body and head show, and the cleared texture around them.
    EXPECT_GT(covered, 300u) << covered;
    EXPECT_LT(covered, px.size()) << covered;

    dlg->Destroy();
    player->Destroy();
}

}  // namespace
