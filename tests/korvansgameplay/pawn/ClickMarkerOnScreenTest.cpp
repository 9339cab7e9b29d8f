// The click marker "FFX001.013" where the main player was sent, in the
// frames the game window draws (an offscreen OpenGL window, a test start on
// the sample map): the player's own drawing draws it while it shows, so it
// is in the picture, and a hidden marker draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "base/KPlayerFace.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerController.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"

namespace {

// The session's size, whose windows leave the ground before the player open.
constexpr uint32_t kWidth = 1024, kHeight = 768;

class ClickMarkerOnScreenTest : public GameEngineTestBase {
protected:
    // The frame the window shows now, as 0xAARRGGBB words, top row first.
    static std::vector<uint32_t> Pixels() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        return GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
    }
    // Pixels of the box (half size h around the screen point) whose colour
    // differs by more than 24 in a channel between the two frames.
    static int32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t x, int32_t y,
                             int32_t h) {
        int32_t count = 0;
        for (int32_t row = y - h; row <= y + h; ++row)
            for (int32_t col = x - h; col <= x + h; ++col) {
                if (row < 0 || col < 0 || row >= int32_t(kHeight) || col >= int32_t(kWidth)) continue;
                const size_t i = size_t(row) * kWidth + size_t(col);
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
};

TEST_F(ClickMarkerOnScreenTest, AShownMarkerIsDrawnWhereThePlayerWasSentAndAHiddenOneIsNot) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, kWidth, kHeight, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    // Start, spawn, then the entering board's fade-out (2 s) and the
    // player's meshes loaded.
    for (int i = 0; i < 3; ++i) Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    for (int i = 0; i < 25; ++i) Frame(engine, 100);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    ASSERT_TRUE(player);
    auto* controller = dynamic_cast<KMainPlayerController*>(player.GetPlayerController());
    ASSERT_NE(controller, nullptr);
    KEmitterActor* marker = controller->m_pClickMark;
    ASSERT_NE(marker, nullptr);
    ASSERT_GT(marker->m_vecpEmitterProcs.Count(), 0) << "the marker's particle FFX001.013";
    ASSERT_NE(g_pActiveViewport, nullptr);
    // The nearest ground in front of the player (whom the camera follows
    // from behind) and beside him, so that his figure in the middle of the
    // frame does not cover it, that the frame shows above the player.
    const KVector3 look = g_pActiveViewport->GetDir(0);
    const float across = std::sqrt(look.x * look.x + look.y * look.y);
    ASSERT_GT(across, 0.1f) << "a camera that looks along the ground";
    const float forwardX = look.x / across, forwardY = look.y / across;
    KVector3 ground;
    int32_t x = -1, y = -1;
    const KVector3 at = player.GetPos();
    for (float side : {60.0f, -60.0f})
        for (float ahead = 40.0f; ahead < 1000.0f && y < 0; ahead += 20.0f) {
            const KVector3 point{at.x + ahead * forwardX - side * forwardY, at.y + ahead * forwardY + side * forwardX,
                                 at.z};
            float screen[4] = {};
            g_pActiveViewport->WorldToScreen(nullptr, point, screen);
            if (screen[3] <= 0.0f || screen[1] < 300.0f || screen[1] > 480.0f) continue;
            if (screen[0] > float(kWidth) / 2 - 160.0f && screen[0] < float(kWidth) / 2 + 160.0f) continue;
            if (screen[0] < 24.0f || screen[0] > float(kWidth) - 24.0f) continue;
            ground = point;
            x = int32_t(screen[0]);
            y = int32_t(screen[1]);
        }
    ASSERT_GE(y, 0) << "no ground ahead on the screen";

    struct Case {
        const char* what;
        bool shown;
    } const cases[] = {{"hidden", false}, {"shown", true}, {"hidden again", false}};
    std::vector<uint32_t> hiddenFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shown)
            controller->ShowClickMark(ground);
        else
            controller->HideClickMark();
        marker->m_bRendered = 0;
        // The marker's sparks need a few frames to rise.
        for (int i = 0; i < 6; ++i) Frame(engine, 50);
        EXPECT_EQ(marker->m_bRendered, c.shown ? 1 : 0);
        const std::vector<uint32_t> frame = Pixels();
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
        if (hiddenFrame.empty()) {
            hiddenFrame = frame;
            continue;
        }
        const int32_t differing = Differing(hiddenFrame, frame, x, y, 24);
        if (c.shown)
            EXPECT_GT(differing, 100) << "the marker's sparks over the ground, more than a dot";
        else
            EXPECT_LT(differing, 12) << "the ground as it was";
    }
    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace
