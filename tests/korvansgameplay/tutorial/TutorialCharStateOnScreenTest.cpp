// The tutorial's character window as the game window draws it (an
// offscreen OpenGL window, a test start on the sample map, then the
// tutorial's windows), read back as pixels: it opens on the role page, and
// the role page's doll area shows the tutorial player's doll, not only the
// page's background.
//
// With KORVANS_TEST_SHOTS set to a folder the two frames are kept there as
// PPM pictures to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "pawn/KPawnBase.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KTutorialRolePage.h"
#include "tutorial/TutorialManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint32_t kCharShotW = 1024, kCharShotH = 768;

struct SCharShotRect {
    int32_t x, y, w, h;
};

class TutorialCharStateOnScreenTest : public GameEngineTestBase {
protected:
    static std::vector<uint32_t> Pixels() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
        if (width != kCharShotW || height != kCharShotH) px.clear();
        return px;
    }
    static void KeepShot(const std::vector<uint32_t>& px, const char* name) {
        const char* folder = std::getenv("KORVANS_TEST_SHOTS");
        if (!folder || px.size() != size_t(kCharShotW) * kCharShotH) return;
        FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%u %u\n255\n", kCharShotW, kCharShotH);
        for (uint32_t c : px) {
            const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    // Pixels of the rectangle that differ by more than 24 in a channel.
    static int32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SCharShotRect& r) {
        int32_t count = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (x < 0 || y < 0 || x >= int32_t(kCharShotW) || y >= int32_t(kCharShotH)) continue;
                const size_t i = size_t(y) * kCharShotW + size_t(x);
                for (int shift : {0, 8, 16}) {
                    const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
                    if (d > 24 || d < -24) {
                        ++count;
                        break;
                    }
                }
            }
        return count;
    }
    // Pixels of the rectangle that differ (as above) and are lit in a: a
    // figure drawn in colour, not a black shape.
    static int32_t LitChanges(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SCharShotRect& r) {
        int32_t count = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                const SCharShotRect one{x, y, 1, 1};
                if (Differing(a, b, one) == 0 || Lit(a, one) == 0) continue;
                ++count;
            }
        return count;
    }
    // Pixels of the rectangle that are not near black.
    static int32_t Lit(const std::vector<uint32_t>& px, const SCharShotRect& r) {
        int32_t count = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (x < 0 || y < 0 || x >= int32_t(kCharShotW) || y >= int32_t(kCharShotH)) continue;
                const uint32_t p = px[size_t(y) * kCharShotW + size_t(x)];
                if (((p >> 16) & 0xFF) > 24 || ((p >> 8) & 0xFF) > 24 || (p & 0xFF) > 24) ++count;
            }
        return count;
    }
};

TEST_F(TutorialCharStateOnScreenTest, TheWindowOpensOnTheRolePageWithTheTutorialPlayersDoll) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, kCharShotW, kCharShotH, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    // The entering board's fade-out and the player's model loaded.
    for (int i = 0; i < 25; ++i) Frame(engine, 100);
    KPlayerBase* player = KPlayerFace::MainPlayer().Get();
    ASSERT_NE(player, nullptr);
    // Its model's members are the pawn's.
    KPawnBase* pawn = KPlayerFace(player).AsPawn();
    ASSERT_NE(pawn->PossessResource(), 0) << "the player's model is not loaded";

    // The new character's road into the tutorial: it becomes the tutorial
    // player and the tutorial's windows load.
    CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    ASSERT_NE(options, nullptr);
    options->SetValue(FO_ENABLETUTORIAL, 1);  // the tutorial's layout is there to load
    CTutorialManager::Instance()->SetPlayer(player);
    ASSERT_EQ(engine.ChangeState(GameState_Tutorial::Instance()), 0);
    ASSERT_EQ(KOrvansWindowManager::Instance()->GetLayoutType(), eWindowState_Tutorial) << m_Log.Dump();
    auto* window = KWindowManager::Instance()->FindDialog<KOrvanTutorialCharStateDlg>(KOrvanTutorialCharStateDlg::kKind);
    ASSERT_NE(window, nullptr) << m_Log.Dump();
    KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanTutorialCharStateDlg::kKind, 0);
    ASSERT_FALSE(window->IsHidden());
    KTutorialRolePage* role = window->TutorialRolePage();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(window->GetCurrentPage(), role);
    // The player itself stands behind the window: hidden in the world, so
    // that only the doll can change the doll's area.
    pawn->SetHide(1);
    for (int i = 0; i < 10; ++i) Frame(engine, 20);
    EXPECT_EQ(role->m_bDollNeedsLoading, 0) << "the doll was not copied";
    EXPECT_GT(role->m_nDollLoads, 0);
    EXPECT_GT(role->m_nDollRenders, 0);
    EXPECT_GT(role->m_pDoll->m_byAlphaLevel, 0) << "the doll never faded in";
    const std::vector<uint32_t> withDoll = Pixels();
    ASSERT_FALSE(withDoll.empty());
    KeepShot(withDoll, "tutorial-char-doll");

    // The same frame while a copy waits on the player's resources: the
    // page draws no doll.
    pawn->m_bPossessResource = 0;
    role->UpdatePlayerDoll(0);
    for (int i = 0; i < 3; ++i) Frame(engine, 20);
    EXPECT_EQ(role->m_bDollNeedsLoading, 1);
    const std::vector<uint32_t> withoutDoll = Pixels();
    ASSERT_FALSE(withoutDoll.empty());
    KeepShot(withoutDoll, "tutorial-char-no-doll");
    pawn->m_bPossessResource = 1;

    const KPoint page = role->GetWindowPos();
    const auto tile = KTutorialRolePage::kTutorialDollTile;
    const SCharShotRect doll{page.x + tile.nPageX, page.y + tile.nPageY, int32_t(tile.fWidth), int32_t(tile.fHeight)};
    // The doll: a good part of its area changes when it is drawn.
    EXPECT_GT(Differing(withDoll, withoutDoll, doll), 400);
    // Lit by its own sun: in colour, not a black shape.
    EXPECT_GT(LitChanges(withDoll, withoutDoll, doll), 400);
    // Beside the doll (between its area and the right cells) the page's
    // background is drawn and stays as it was.
    const SCharShotRect beside{doll.x + doll.w + 4, doll.y, 20, doll.h};
    EXPECT_EQ(Differing(withDoll, withoutDoll, beside), 0);
    EXPECT_GT(Lit(withoutDoll, doll), doll.w * doll.h / 4) << "no page background under the doll";

    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace

