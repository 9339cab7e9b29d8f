// The main player as the game window draws him (an offscreen OpenGL window,
// a test start on the sample map): his height is his collision box's, the
// sample person's full figure, so his name plate floats over his head, and
// the character window's role page frames the whole doll by it, head to
// feet, not a strip of it.
//
// With KORVANS_TEST_SHOTS set to a folder the frames are kept there as PPM
// pictures to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "character/PlayerHeadInfo.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "actors/KActor.h"
#include "base/KPlayerFace.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint32_t kShotW = 1024, kShotH = 768;
// The sample's person from the soles to the top of the hair's cap.
constexpr float kSampleFigureTop = 38.0f;

struct SShotRect {
    int32_t x, y, w, h;
};

// The rows and columns of a rectangle where two frames differ.
struct SChangedSpan {
    int32_t top = -1, bottom = -1, left = -1, right = -1, pixels = 0;
    std::vector<int32_t> rows;  // changed pixels per row of the rectangle
    // Rows between the top and the bottom where nothing changed: a figure
    // in one piece has none.
    int32_t EmptyRowsInside(int32_t rectY) const {
        int32_t empty = 0;
        for (int32_t y = top; y >= 0 && y <= bottom; ++y)
            if (rows[size_t(y - rectY)] == 0) ++empty;
        return empty;
    }
};

class RolePageDollOnScreenTest : public GameEngineTestBase {
protected:
    static std::vector<uint32_t> Pixels() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
        if (width != kShotW || height != kShotH) px.clear();
        return px;
    }
    static void KeepShot(const std::vector<uint32_t>& px, const char* name) {
        const char* folder = std::getenv("KORVANS_TEST_SHOTS");
        if (!folder || px.size() != size_t(kShotW) * kShotH) return;
        FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%u %u\n255\n", kShotW, kShotH);
        for (uint32_t c : px) {
            const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    // Where in the rectangle the frames differ by more than 24 in a channel.
    static SChangedSpan Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SShotRect& r) {
        SChangedSpan span;
        span.rows.assign(size_t(r.h), 0);
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (x < 0 || y < 0 || x >= int32_t(kShotW) || y >= int32_t(kShotH)) continue;
                const size_t i = size_t(y) * kShotW + size_t(x);
                bool differs = false;
                for (int shift : {0, 8, 16}) {
                    const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
                    differs = differs || d > 24 || d < -24;
                }
                if (!differs) continue;
                ++span.rows[size_t(y - r.y)];
                if (span.pixels++ == 0) {
                    span.top = span.bottom = y;
                    span.left = span.right = x;
                }
                span.top = std::min(span.top, y);
                span.bottom = std::max(span.bottom, y);
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        return span;
    }
    // The screen point of a world point, false when it is behind the camera.
    static bool Screen(const KVector3& point, int32_t& x, int32_t& y) {
        float screen[4] = {};
        g_pActiveViewport->WorldToScreen(nullptr, point, screen);
        x = int32_t(screen[0]);
        y = int32_t(screen[1]);
        return screen[3] > 0.0f;
    }
    // The offline start on the sample map with the player's model loaded.
    KPlayerFace Start(KGamePlayEngine& engine, KViewport*& viewport) {
        StartOnScreen(engine, kShotW, kShotH, viewport);
        if (IsSkipped() || HasFatalFailure() || !viewport) return {};
        for (int i = 0; i < 3; ++i) Frame(engine, 20);
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        // The entering board's fade-out and the player's model loaded.
        for (int i = 0; i < 25; ++i) Frame(engine, 100);
        const KPlayerFace player = KPlayerFace::MainPlayer();
        EXPECT_NE(player.Get(), nullptr);
        if (player) EXPECT_NE(player.AsActor()->PossessResource(), 0) << "the player's model is not loaded";
        return player;
    }
    void End(KGamePlayEngine& engine, KViewport* viewport) {
        ASSERT_EQ(ReleaseWindow(viewport), 0);
        viewport->Destroy();
        engine.Destroy();
        Platform::ShutdownVideo();
    }
};

TEST_F(RolePageDollOnScreenTest, TheNamePlateFloatsOverThePlayersHead) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    const KPlayerFace player = Start(engine, viewport);
    if (IsSkipped() || HasFatalFailure() || !player) return;
    // His height is his look's collision box, as high as his figure.
    EXPECT_FLOAT_EQ(player.GetPawnHeight(), kSampleFigureTop);
    KeepShot(Pixels(), "name-plate");
    // The plate as the last frame placed it: its raised point (the name's
    // foot) is above the top of the drawn figure on the screen, and not
    // far: within the figure's own height over it.
    CPlayerHeadInfo* plate = player.GetPlayerHeadInfo();
    ASSERT_NE(plate, nullptr);
    const int32_t plateY = plate->m_nSignY + 36;
    int32_t x = 0, topY = 0, footY = 0;
    ASSERT_TRUE(Screen(player.GetPos() + KVector3{0.0f, 0.0f, kSampleFigureTop}, x, topY));
    ASSERT_TRUE(Screen(player.GetPos(), x, footY));
    ASSERT_GT(footY, topY) << "the figure stands upright on the screen";
    EXPECT_LT(plateY, topY) << "the plate is not over the head";
    EXPECT_GT(plateY, topY - (footY - topY)) << "the plate floats far over the head";
    End(engine, viewport);
}

TEST_F(RolePageDollOnScreenTest, TheRolePageShowsTheWholeDoll) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    const KPlayerFace player = Start(engine, viewport);
    if (IsSkipped() || HasFatalFailure() || !player) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* window = windows->FindDialog<KOrvanCharStateDlg>(KOrvanCharStateDlg::kKind);
    ASSERT_NE(window, nullptr) << m_Log.Dump();
    windows->ShowDialog(eShow_Show, KOrvanCharStateDlg::kKind, 0);
    ASSERT_FALSE(window->IsHidden());
    KRolePage* role = window->GetRolePage();
    ASSERT_NE(role, nullptr);
    // The player himself stands behind the window: hidden in the world, so
    // that only the doll can change the doll's area.
    player.AsActor()->SetHide(1);
    for (int i = 0; i < 10; ++i) Frame(engine, 20);
    ASSERT_EQ(role->m_bDollNeedsLoading, 0) << "the doll was not copied";
    ASSERT_GT(role->m_nDollRenders, 0);
    const std::vector<uint32_t> withDoll = Pixels();
    ASSERT_FALSE(withDoll.empty());
    KeepShot(withDoll, "role-page-doll");

    // The same frame without a doll to draw: the page's area as it is
    // under the doll.
    KSkeletalMeshActor* dollActor = role->m_pDoll;
    role->m_pDoll = nullptr;
    role->OnDirtyNotify();
    for (int i = 0; i < 3; ++i) Frame(engine, 20);
    const std::vector<uint32_t> withoutDoll = Pixels();
    role->m_pDoll = dollActor;
    ASSERT_FALSE(withoutDoll.empty());
    KeepShot(withoutDoll, "role-page-no-doll");

    const KPoint page = role->GetWindowPos();
    const auto tile = KRolePage::kDollTile;
    const SShotRect doll{page.x + tile.nPageX, page.y + tile.nPageY, int32_t(tile.fWidth), int32_t(tile.fHeight)};
    const SChangedSpan span = Changed(withDoll, withoutDoll, doll);
    ASSERT_GT(span.pixels, 0) << "no doll drawn";
    // The whole figure, head to feet: it touches neither the top nor the
    // bottom of its area (a cut figure runs into an edge), and stands over
    // a good part of its height (a strip of it is a few rows).
    EXPECT_GT(span.top, doll.y + 2) << "the doll's head is cut off";
    EXPECT_LT(span.bottom, doll.y + doll.h - 3) << "the doll's feet are cut off";
    EXPECT_GT(span.bottom - span.top, doll.h / 4) << "only a strip of the doll shows";
    // Upright: taller than wide, as a person stands; and in one piece, the
    // head on the neck and the feet under the legs (a head drawn away
    // from its bones leaves empty rows between).
    EXPECT_GT(span.bottom - span.top, span.right - span.left);
    EXPECT_EQ(span.EmptyRowsInside(doll.y), 0) << "the doll falls apart";
    std::printf("doll rows %d-%d, columns %d-%d of the area %d-%d x %d-%d\n", span.top, span.bottom, span.left,
                span.right, doll.y, doll.y + doll.h - 1, doll.x, doll.x + doll.w - 1);
    End(engine, viewport);
}

}  // namespace
