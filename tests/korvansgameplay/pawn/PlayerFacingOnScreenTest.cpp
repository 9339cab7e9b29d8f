// The main player's figure as the game window draws it (an offscreen
// OpenGL window, a test start on the sample map's open ground south-west
// of its middle block) while W or S is held: the camera stays behind him,
// so walking forward shows the back of his head (his face away from the
// camera, the way he walks) and walking back shows his face, as at rest
// after the spawn he shows his back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "character/PlayerHeadInfo.h"
#include "input/InputManager.h"
#include "base/KPlayerFace.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"

namespace {

constexpr uint32_t kFacingShotWidth = 1024, kFacingShotHeight = 768;
constexpr int32_t kKeyW = 0x11, kKeyS = 0x1F;  // the keyboard's scan codes

class PlayerFacingOnScreenTest : public GameEngineTestBase {
protected:
    static std::vector<uint32_t> Pixels() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        return GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
    }
    // The screen point of a world point, false when it is behind the camera.
    static bool Screen(const KVector3& point, int32_t& x, int32_t& y) {
        float screen[4] = {};
        g_pActiveViewport->WorldToScreen(nullptr, point, screen);
        x = int32_t(screen[0]);
        y = int32_t(screen[1]);
        return screen[3] > 0.0f;
    }
    // The pixels of the face's own colour, the mouth's red (the one red
    // the head shows: the skin, the eyes and the hair are not red, under
    // any light of the day), in the box around the player's head: the
    // head's screen place and the box's half size from the camera's scale
    // there. -1 when the head is behind the camera.
    static int32_t FacePixels(const std::vector<uint32_t>& frame, const KPlayerFace& player) {
        int32_t x = 0, y = 0, footX = 0, footY = 0;
        if (!Screen(player.GetPos() + KVector3{0.0f, 0.0f, 32.5f}, x, y) || !Screen(player.GetPos(), footX, footY))
            return -1;
        const int32_t h = std::abs(footY - y) / 5 + 4;
        int32_t count = 0;
        for (int32_t row = y - h; row <= y + h; ++row)
            for (int32_t col = x - h; col <= x + h; ++col) {
                if (row < 0 || col < 0 || row >= int32_t(kFacingShotHeight) || col >= int32_t(kFacingShotWidth)) continue;
                const uint32_t p = frame[size_t(row) * kFacingShotWidth + size_t(col)];
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                if (r >= g + 8 && r >= b + 5) ++count;
            }
        return count;
    }
};

TEST_F(PlayerFacingOnScreenTest, WalkingForwardShowsTheBackAndWalkingBackTheFace) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, kFacingShotWidth, kFacingShotHeight, viewport, "-150,-150,0");
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    for (int i = 0; i < 25; ++i) Frame(engine, 100);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    ASSERT_NE(player.Get(), nullptr);
    ASSERT_NE(g_pActiveViewport, nullptr);
    // The name plate floats just over the head, in yellow: its title and
    // name stay out of the count of the mouth's red.
    ASSERT_NE(player.GetPlayerHeadInfo(), nullptr);
    player.GetPlayerHeadInfo()->m_bShowText = 0;
    ASSERT_TRUE(CInputManager::Exists());
    CKeyboardReceiver& keyboard = CInputManager::Instance()->m_KeyboardReceiver;

    struct Case {
        const char* what;
        int32_t key;  // held, or 0 for none
        bool face;    // the face shows
    } const cases[] = {{"at rest", 0, false}, {"W held", kKeyW, false}, {"S held", kKeyS, true},
                       {"W held again", kKeyW, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KVector3 start = player.GetPos();
        if (c.key) keyboard.KeyDown(c.key);
        for (int i = 0; i < 20; ++i) Frame(engine, 33);
        const std::vector<uint32_t> frame = Pixels();
        ASSERT_EQ(frame.size(), size_t(kFacingShotWidth) * kFacingShotHeight);
        const int32_t face = FacePixels(frame, player);
        if (c.key) {
            keyboard.KeyUp(c.key);
            const KVector3 moved = player.GetPos() - start;
            EXPECT_GT(moved.x * moved.x + moved.y * moved.y, 25.0f) << "the player walks";
        }
        ASSERT_GE(face, 0) << "the head behind the camera";
        if (c.face)
            EXPECT_GT(face, 20) << "the mouth towards the camera";
        else
            EXPECT_EQ(face, 0) << "the back of the head towards the camera";
        for (int i = 0; i < 10; ++i) Frame(engine, 33);
    }
    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace
