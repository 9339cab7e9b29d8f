// The chat window as the game window draws it (an offscreen OpenGL window,
// the sample layout and skin, the local test server), read back as pixels:
// a whisper that arrives from Bob goes through the chat handler onto the
// first tab's board and is drawn there in the whisper colour (204, 102, 255),
// which no pixel of the board showed before the line came; the fights' tab
// shows a board without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChatWorld.h"
#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "SessionWorld.h"
#include "chat/KChannelBoard.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "engine/GameWindow.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "render/KD3DInterface.h"
#include "ui/KWindowManager.h"

namespace {

namespace fs = std::filesystem;
constexpr uint64_t kWhisperMainId = 0x1000000000000001ull;
constexpr uint32_t kChatShotW = 1024, kChatShotH = 768;
constexpr KColor kWhisperInk{255, 204, 102, 255};

struct SChatRect {
    int32_t x, y, w, h;
};

class ChatWindowOnScreenTest : public GameEngineTestBase {
public:
    ~ChatWindowOnScreenTest() noexcept override {}

protected:
    void Pass(KGamePlayEngine& engine) {
        DispatchWindowMessages(&engine, m_pViewport);
        Frame(engine);
    }
    static std::vector<uint32_t> Pixels() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
        EXPECT_EQ(width, kChatShotW);
        EXPECT_EQ(height, kChatShotH);
        return px;
    }
    // Pixels of the rectangle within `tolerance` of the colour in every channel.
    static int32_t Near(const std::vector<uint32_t>& px, const SChatRect& r, const KColor& c, int tolerance) {
        if (px.size() != size_t(kChatShotW) * kChatShotH) return -1;
        int32_t count = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (x < 0 || y < 0 || x >= int32_t(kChatShotW) || y >= int32_t(kChatShotH)) continue;
                const uint32_t p = px[size_t(y) * kChatShotW + size_t(x)];
                const int dr = int((p >> 16) & 0xFF) - c.r, dg = int((p >> 8) & 0xFF) - c.g, db = int(p & 0xFF) - c.b;
                if (dr >= -tolerance && dr <= tolerance && dg >= -tolerance && dg <= tolerance &&
                    db >= -tolerance && db <= tolerance)
                    ++count;
            }
        return count;
    }
    static SChatRect Around(KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        return SChatRect{at.x, at.y, window->m_nWidth, window->m_nHeight};
    }

    KViewport* m_pViewport = nullptr;
};

TEST_F(ChatWindowOnScreenTest, BobsWhisperIsDrawnOnTheFirstBoardInTheWhisperColour) {
    if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
    WriteLevels();
    WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
    KGamePlayEngine engine;
    ASSERT_NO_FATAL_FAILURE(InitEngineOnScreen(engine, kChatShotW, kChatShotH, m_pViewport));
    if (IsSkipped()) return;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(ListenAndHandOver(engine, started));
    testserver::Server& server = *started;
    Deliver(engine, server, {testserver::SessionWorld::SampleSpawn(kWhisperMainId)});
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    fs::create_directories(m_Tree.Root() / "Game" / "Account" / "a" / "w" / "l");
    CLoginManager::Instance()->m_strCharFolder = u"..\\Game\\Account\\a\\w\\l";
    CLoginManager::Instance()->LoadCharacterSettings();
    auto* chat = KWindowManager::Instance()->FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind);
    ASSERT_NE(chat, nullptr);
    // The entering board fades out (the input is locked until then), then
    // the screen's fade-in from black ends and the pictures are loaded.
    for (int i = 0; i < 1000 && CInputManager::Instance()->IsLock(); ++i) Pass(engine);
    ASSERT_FALSE(CInputManager::Instance()->IsLock());
    for (int i = 0; i < 30; ++i) Frame(engine, 100);
    KChannelBoard* board = chat->Board(0);
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(chat->IsHidden());
    ASSERT_FALSE(board->IsHidden()) << "the first tab's board is the one shown";
    const SChatRect rect = Around(board);
    ASSERT_GT(rect.w, 100);
    ASSERT_GT(rect.h, 30);
    const std::vector<uint32_t> before = Pixels();
    EXPECT_EQ(Near(before, rect, kWhisperInk, 24), 0) << "no whisper ink before the line arrives";

    // Bob's whisper, as the server hands it over after one's own to him.
    Deliver(engine, server, {testserver::ChatWorld::Line(0x50, u"Bob", testserver::ChatWorld::kBobAnswer)});
    ASSERT_FALSE(chat->Lines().empty());
    EXPECT_NE(std::u16string(chat->Lines().back().m_strText.View()).find(u"Hi! Bob here."), std::u16string::npos);
    // The board's fade-in runs per drawn frame.
    for (int i = 0; i < 10; ++i) Pass(engine);
    const std::vector<uint32_t> after = Pixels();
    const int32_t inked = Near(after, rect, kWhisperInk, 24);
    EXPECT_GT(inked, 20) << "the answer's letters in the whisper colour on the first board";
    // Nowhere else in the window: its tabs and input line keep their colours.
    const SChatRect window = Around(chat);
    EXPECT_EQ(Near(after, window, kWhisperInk, 24), inked) << "the ink lies within the first board only";

    // The fights' tab shows its own board, which took no whisper; the first
    // tab draws the answer again.
    chat->OnTabClick(2);
    for (int i = 0; i < 3; ++i) Pass(engine);
    EXPECT_TRUE(board->IsHidden());
    EXPECT_EQ(Near(Pixels(), window, kWhisperInk, 24), 0) << "the fights' board shows no whisper";
    chat->OnTabClick(0);
    for (int i = 0; i < 10; ++i) Pass(engine);
    EXPECT_FALSE(board->IsHidden());
    EXPECT_GT(Near(Pixels(), rect, kWhisperInk, 24), 20) << "the first board again";

    EndConnected(engine, server, m_pViewport);
    Platform::ShutdownVideo();
}

}  // namespace
