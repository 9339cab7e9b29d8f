// The hair-style window's portrait on the OpenGL device: the main player of
// the sample look is copied onto the portrait's doll once his model is
// loaded, and the doll, upright and turned about the vertical, is drawn into
// the 256 x 256 texture at once (the window ticks only the cape); the
// quarter the window shows (the top left) is drawn over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GfxDevice.h"
#include "SampleLookGLTestSupport.h"
#include "StreamTestSupport.h"
#include "ValueScope.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

namespace {

class CoiffurePortraitGLTest : public SampleLookGLTest {
protected:
    CoiffurePortraitGLTest() {
        m_nDeviceSide = 256;
        m_bTreeLook = true;
    }
};

TEST_F(CoiffurePortraitGLTest, TheDollStandsAndDrawsIntoTheShownQuarterAtOnce) {
    GLRendererFixture& gl = *m_GL;
    KPlayerBase* player = NewSampleLookPlayer(0);
    ASSERT_NE(player, nullptr);
    player->m_bMainPlayer = 1;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, player);
    player->DirectQueryResource();
    for (int k = 0; k < 10; ++k) {
        m_Clock.AdvanceMs(100);
        m_pTimer->Update();
        player->Tick(0.1);
    }

    auto* dlg = static_cast<KOrvanCoiffureDlg*>(KObject::CreateObject(KRUNTIME_CLASS(KOrvanCoiffureDlg)));
    ASSERT_NE(dlg, nullptr);
    dlg->InitWindow();
    KSkeletalMeshActor* doll = dlg->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    // The window ticks only the cape: the reload itself makes the doll ready.
    ASSERT_EQ(dlg->LoadingPlayerDoll(), 1);
    EXPECT_EQ(doll->PossessResource(), 1);
    doll->m_bLighting = 0;

    struct SCovered {
        int top = 9999, bottom = -1, left = 9999, right = -1;
        size_t quarter = 0;  // in the quarter the window shows (the top left)
    };
    auto draw = [&]() {
        gl->Lock(gl.Record());
        dlg->RenderWindow(KPoint{0, 0}, 0);
        gl->UnLock();
        SCovered c;
        Platform::GfxRef<Platform::GfxSurface> surface;
        auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(dlg->m_Preview.m_pTexture));
        if (!texture || texture->GetSurfaceLevel(0, surface.Out()) != Platform::GfxResult::Ok) return c;
        std::vector<uint32_t> px;
        uint32_t width = 0, height = 0;
        if (gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height) != Platform::GfxResult::Ok) return c;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                if ((px[y * width + x] & 0x00FFFFFFu) == 0x0000FFu) continue;  // the blue ground
                c.top = std::min(c.top, int(y)), c.bottom = std::max(c.bottom, int(y));
                c.left = std::min(c.left, int(x)), c.right = std::max(c.right, int(x));
                if (x < 128 && y < 128) ++c.quarter;
            }
        return c;
    };
    const SCovered portrait = draw();
    ASSERT_EQ(dlg->m_Preview.m_nRenders, 1);
    EXPECT_GT(portrait.quarter, size_t(128 * 128 / 2)) << "the shown quarter is not an empty ground";

    // From far back along the same line the whole doll shows, standing: taller
    // than wide, its top above the eye's height.
    dlg->m_fEyeX = -60.0f;
    dlg->m_fEyeY = 0.0f;
    dlg->m_fEyeHeight = 10.0f;
    const SCovered whole = draw();
    EXPECT_GT(whole.bottom - whole.top, whole.right - whole.left) << whole.top << "-" << whole.bottom;
    EXPECT_LT(whole.top, 64);
    // Another reload keeps the worn parts that are the player's own (the
    // same mesh and loaded material) and drops what he does not wear.
    KActor* face = doll->m_apAttachment[KPlayerBase::kAttachFace];
    ASSERT_NE(face, nullptr);
    auto* stray = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    ASSERT_NE(stray, nullptr);
    ASSERT_EQ(player->m_apAttachment[1], nullptr);
    doll->m_apAttachment[1] = stray;
    dlg->UpdatePlayerDoll();
    EXPECT_EQ(dlg->m_bReloadDoll, 0);
    EXPECT_EQ(doll->m_apAttachment[KPlayerBase::kAttachFace], face) << "the player's own face is kept";
    EXPECT_FALSE(face->IsDestroyed());
    EXPECT_EQ(doll->m_apAttachment[1], nullptr) << "head gear the player does not wear goes";
    EXPECT_TRUE(stray->IsDestroyed());

    dlg->Destroy();
    player->Destroy();
}

}  // namespace
