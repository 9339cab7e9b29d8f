// The state window's portrait on the OpenGL device: the main player of the
// sample look (body parts "U01" and "L01" of package "ABODY", face and hair
// of "CHARHEAD", coloured from "CHARSKIN.ATLAS") is dressed onto the window's doll once his model is loaded,
// and the doll is drawn into the portrait texture HEADSHOT.001, read back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "GfxDevice.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "SampleLookGLTestSupport.h"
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

// The sample tree's look on a 256 x 256 device, and the main player of
// character type 0 with the window that draws his portrait.
class StatePortraitGLTest : public SampleLookGLTest {
protected:
    StatePortraitGLTest() {
        m_nDeviceSide = 256;
        m_bTreeLook = true;
    }
    void SetUp() override {
        SampleLookGLTest::SetUp();
        if (IsSkipped()) return;
        m_pPlayer = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        ASSERT_NE(m_pPlayer, nullptr);
        m_pPlayer->SetupProperties();
        m_pPlayer->InitProperties();
        m_pPlayer->SetCharacterType(0);
        ASSERT_EQ(m_pPlayer->InitMeshData(), 0);
        m_pPlayer->m_bMainPlayer = 1;
        m_Main.emplace(KPlayerBase::s_pMainPlayer, m_pPlayer);
        m_pDlg = static_cast<KOrvanStateDlg*>(KObject::CreateObject(KRUNTIME_CLASS(KOrvanStateDlg)));
        ASSERT_NE(m_pDlg, nullptr);
        m_pDlg->InitWindow();
        ASSERT_NE(m_pDlg->m_pDoll, nullptr);
        ASSERT_NE(m_pDlg->m_pRenderTexture, nullptr);
    }
    void TearDown() override {
        if (m_pDlg) m_pDlg->Destroy();
        if (m_pPlayer) m_pPlayer->Destroy();
        m_Main.reset();
    }
    void Tick(double seconds) {
        m_Clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        m_pTimer->Update();
        m_pDlg->TickWindow(nullptr, seconds);
    }

    KPlayerBase* m_pPlayer = nullptr;
    KOrvanStateDlg* m_pDlg = nullptr;
    std::optional<ValueScope<KPlayerBase*>> m_Main;
};

TEST_F(StatePortraitGLTest, TheMainPlayersDollIsDrawnIntoThePortraitTexture) {
    KOrvanStateDlg* dlg = m_pDlg;
    KPlayerBase* player = m_pPlayer;
    GLRendererFixture& gl = *m_GL;
    auto tick = [&](double seconds) { Tick(seconds); };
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

}


// The portrait as the window draws it, with its own camera (character
// type 0: 8.8 in front of the doll at height 16.65, for a figure 20 tall,
// as far again for the sample's 38): the doll, made with a quarter turn
// about the vertical, is drawn facing the camera (tipped over, it lay
// below the view), and the round mask NUSERINFO.PUI20 the combiner
// multiplies it by lets its colours through (a dark mask left the portrait
// place dark), lit by the doll's sun with its colours set up (a sun only
// made draws the doll black), drawn at the window's place, 82 x 82.
TEST_F(StatePortraitGLTest, TheWindowsOwnCameraAndMaskShowTheDollOnTheScreen) {
    KOrvanStateDlg* dlg = m_pDlg;
    KPlayerBase* player = m_pPlayer;
    GLRendererFixture& gl = *m_GL;
    // The mask tile is placed on the active window's screen.
    ValueScope<KWindowRecord*> screen(g_pActiveWindowRecord, gl.Record());
    // The sample person's box: 38 units from the feet to the top.
    player->m_OBB.m_vLocalCenter = KVector3{0.0f, 0.0f, 19.0f};
    player->m_OBB.m_vExtent = KVector3{6.0f, 9.0f, 19.0f};
    EXPECT_EQ(dlg->m_pDoll->m_Rot, (KRotation{0, 0, 0x4000}));
    // Its collision box: extent 5, 10, 10 about the origin.
    EXPECT_EQ(dlg->m_pDoll->m_OBB.m_vExtent, (KVector3{5.0f, 10.0f, 10.0f}));
    EXPECT_EQ(dlg->m_pDoll->m_OBB.m_vLocalCenter, (KVector3{0.0f, 0.0f, 0.0f}));
    player->DirectQueryResource();
    for (int k = 0; k < 11; ++k) Tick(0.1);
    ASSERT_EQ(dlg->m_bDollReloadPending, 0);
    // The window drawn at full alpha.
    dlg->m_byAlphaMode = 2;
    dlg->m_byAlphaLevel = 255;
    dlg->m_bNeedCalculateAlpha = 1;
    const KColor black(255, 0, 0, 0);
    gl->Lock(gl.Record());
    gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
    dlg->RenderPlayerDoll(KPoint{40, 60});
    gl->UnLock();
    ASSERT_EQ(dlg->m_nDollRenders, 1);
    ASSERT_EQ(dlg->m_nPortraitDraws, 1);
    const std::vector<uint32_t> px = gl.ReadBack();
    ASSERT_EQ(px.size(), size_t(256) * 256);
    // Bright pixels: the doll's colours (shirt, skin, hair), not the black
    // screen nor a doll darkened by the mask.
    auto bright = [&](int x0, int x1, int y0, int y1) {
        size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t w = px[size_t(y) * 256 + size_t(x)];
                n += ((w >> 16 & 0xFFu) > 64 || (w >> 8 & 0xFFu) > 64 || (w & 0xFFu) > 64) ? 1 : 0;
            }
        return n;
    };
    const size_t inside = bright(41, 123, 60, 142);
    EXPECT_GT(inside, size_t(82 * 82 / 3)) << inside;
    // The 38-unit figure is seen from 1.9 times as far and high: its head
    // reaches the portrait's top rows (the hair). At the table's own
    // distance the camera stood in the figure's hand: the whole round
    // filled, no hair.
    EXPECT_GT(bright(41, 123, 60, 70), 50u);
    // The doll faces the camera: the head and shoulders spread over both
    // outer quarters of the round (drawn turned a quarter, the head showed
    // in profile and the left quarter before the face stayed empty).
    EXPECT_GT(bright(41, 61, 60, 142), 100u);
    EXPECT_GT(bright(102, 123, 60, 142), 100u);
    // Nothing outside the portrait's 82 x 82.
    EXPECT_EQ(bright(0, 256, 0, 60) + bright(0, 256, 142, 256) + bright(0, 41, 60, 142) + bright(123, 256, 60, 142),
              0u);
}

}  // namespace
