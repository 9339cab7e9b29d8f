// The role page's doll on the OpenGL device: the main player of the sample
// look is copied onto the page's doll once his model is loaded, and the doll
// is drawn into the page's 1024 x 768 texture; the region the page shows
// (369, 276, 293 x 262) is read back. Window 282 draws the observed
// player's doll the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameScopes.h"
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
#include "character/KRolePage.h"
#include "hud/KOrvanTargetRolePageDlg.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

namespace {

// Both tests drive a doll from an unloaded model to pixels on a real GL device. Each builds the
// sample look, creates a player by hand, asks the window for a copy before and after the player's
// resources are loaded, ticks the doll for one second, then draws once between Lock and UnLock.
// The result is judged by counting non-black pixels in a fixed rectangle of the read-back texture.
// The fake clock, the frame timer and the fresh singletons are shared state that must be in place
// before any player or window is created. Without a usable GL device the test is skipped.
TEST(RolePageDollGLTest, TheDollShowsInThePagesRegionOfItsTexture) {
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
    // UpdatePlayerDoll takes no player, so the page can only find its model through this static;
    // it has to be set before the first update.
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, player);

    auto* page = static_cast<KRolePage*>(KObject::CreateObject(KRUNTIME_CLASS(KRolePage)));
    ASSERT_NE(page, nullptr);
    page->InitWindow();
    ASSERT_NE(page->m_pDoll, nullptr);
    ASSERT_NE(page->m_pRenderTexture, nullptr);
    auto tick = [&](double seconds) {
        // Clock, timer and doll advance by the same step, 0.1 s becoming 100 ms. Rounding keeps a
        // product just below a whole number from losing a millisecond.
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
        page->m_pDoll->Tick(seconds);
    };
    // The player's model is not loaded yet: the copy waits, nothing is drawn.
    page->UpdatePlayerDoll(0);
    EXPECT_EQ(page->m_bDollNeedsLoading, 1);
    gl->Lock(gl.Record());
    page->RenderPlayerDoll(KPoint{0, 0});
    gl->UnLock();
    // The counter tells a draw that was refused from one that ran and left the texture blank.
    EXPECT_EQ(page->m_nDollRenders, 0);

    player->DirectQueryResource();
    page->UpdatePlayerDoll(0);
    // The flag drops only on a second request made after the load, and the doll's sections are
    // read below, so a failure has to stop the test here.
    ASSERT_EQ(page->m_bDollNeedsLoading, 0);
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_EQ(doll->m_vecpMeshSection.Count(), 2);
    // The count below takes any non-black pixel as doll, so the colours should not depend on
    // lights.
    doll->m_bLighting = 0;
    for (int k = 0; k < 10; ++k) tick(0.1);
    EXPECT_EQ(doll->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    gl->Lock(gl.Record());
    page->RenderPlayerDoll(KPoint{0, 0});
    gl->UnLock();
    ASSERT_EQ(page->m_nDollRenders, 1);

    Platform::GfxRef<Platform::GfxSurface> surface;
    auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(page->m_pRenderTexture));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetSurfaceLevel(0, surface.Out()), Platform::GfxResult::Ok);
    std::vector<uint32_t> px;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height), Platform::GfxResult::Ok);
    // The size is checked before indexing: the last pixel read is 537 * 1024 + 661 = 550549,
    // within the 786432 of a 1024 x 768 picture.
    ASSERT_EQ(width, uint32_t(KRolePage::kDollTextureWidth));
    ASSERT_EQ(height, uint32_t(KRolePage::kDollTextureHeight));
    size_t covered = 0, region = 0;
    for (uint32_t y = 276; y < 276 + 262; ++y)
        for (uint32_t x = 369; x < 369 + 293; ++x) {
            ++region;
            // The mask drops the top byte, so alpha is ignored: 0xFF000000 counts as empty,
            // 0xFF010000 as covered.
            covered += (px[size_t(y) * width + x] & 0x00FFFFFFu) ? 1 : 0;
        }
    // The doll shows in the region the page draws, the cleared texture around it.
    EXPECT_GT(covered, 300u) << covered;
    // The region holds 293 * 262 = 76766 pixels; reaching that number would mean a background that
    // is not black, or a doll filling the whole rectangle.
    EXPECT_LT(covered, region) << covered;

    page->Destroy();
    player->Destroy();
}

// The observed player's window copies the observed player's model once it
// is loaded and draws it into its own texture.
TEST(RolePageDollGLTest, TheObservedPlayersDollShowsInWindow282sTexture) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    FeatureSwitchScope switches;
    switches.Set(FO_ENABLESHOWOTHERINFO, 1);
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(256, 256);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();
    InstallSampleTreeLook(*singletons.Fresh<CItemManager>(), *singletons.Fresh<CPlayerAttrManager>(), 200);

    // This player is never made the main player; the window is handed him as an argument instead.
    auto* observed = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(observed, nullptr);
    observed->SetupProperties();
    observed->InitProperties();
    observed->SetCharacterType(0);
    ASSERT_EQ(observed->InitMeshData(), 0);

    auto* window = static_cast<KOrvanTargetRolePageDlg*>(KObject::CreateObject(KRUNTIME_CLASS(KOrvanTargetRolePageDlg)));
    ASSERT_NE(window, nullptr);
    window->InitWindow();
    ASSERT_NE(window->m_pDollModel, nullptr);
    ASSERT_NE(window->m_pRenderTexture, nullptr);
    window->LoadingPlayerDoll(observed);
    EXPECT_EQ(window->m_bDollLoaded, 0) << "the observed model is not loaded yet";
    observed->DirectQueryResource();
    // The request is repeated by hand because the window itself is not ticked here. Its flag runs
    // opposite to the page's: 1 means the copy is done.
    window->LoadingPlayerDoll(observed);
    ASSERT_EQ(window->m_bDollLoaded, 1);
    KSkeletalMeshActor* doll = window->m_pDollModel;
    doll->m_bLighting = 0;
    for (int k = 0; k < 10; ++k) {
        // 100 ms on the clock must match the 0.1 s given to the doll.
        clock.AdvanceMs(100);
        timer->Update();
        doll->Tick(0.1);
    }
    gl->Lock(gl.Record());
    window->RenderPlayerDoll(KPoint{0, 0});
    gl->UnLock();
    ASSERT_EQ(window->m_nDollRenders, 1);

    Platform::GfxRef<Platform::GfxSurface> surface;
    auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(window->m_pRenderTexture));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetSurfaceLevel(0, surface.Out()), Platform::GfxResult::Ok);
    std::vector<uint32_t> px;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height), Platform::GfxResult::Ok);
    size_t covered = 0, region = 0;
    for (uint32_t y = 276; y < 276 + 262; ++y)
        for (uint32_t x = 369; x < 369 + 293; ++x) {
            ++region;
            covered += (px[size_t(y) * width + x] & 0x00FFFFFFu) ? 1 : 0;
        }
    EXPECT_GT(covered, 300u) << covered;
    EXPECT_LT(covered, region) << covered;

    window->Destroy();
    observed->Destroy();
}

}  // namespace
