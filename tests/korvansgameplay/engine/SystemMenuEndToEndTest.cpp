// The system menu and the game-master commands as a new player meets them:
// an offline test start on the sample tree, "!GameInfo" typed into the chat
// line shows the game's overlay on the screen, and leaving asks first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "EngineTestTree.h"
#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "NetTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "engine/KOrvanSystemDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "options/KGraphicManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "render/TransitionManager.h"
#include "scene/KViewport.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "PlatformWindow.h"

namespace {

class SystemMenuEndToEndTest : public GameEngineTestBase {
public:
    ~SystemMenuEndToEndTest() noexcept override {}

protected:
    void Frame(KGamePlayEngine& engine, uint32_t ms) {
        m_Clock.AdvanceMs(ms);
        engine.Process();
    }
    // Pixels of the overlay's lines (x 10 to 260, y 130 to 215) that
    // differ between two frames.
    static size_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width) {
        size_t n = 0;
        for (uint32_t y = 130; y < 215; ++y)
            for (uint32_t x = 10; x < 260; ++x) n += a[y * width + x] != b[y * width + x] ? 1 : 0;
        return n;
    }

};

TEST_F(SystemMenuEndToEndTest, GameInfoTypedInTheChatShowsAndLeavingAsksFirst) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, 320, 240, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 4; ++i) Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> before = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
    ASSERT_EQ(width, 320u);

    // The player types the command into the chat line and presses Enter.
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    ASSERT_NE(chat, nullptr);
    KOrvanChannelEdit* line = chat->GetInputEdit();
    ASSERT_NE(line, nullptr);
    TypeChars(line, u"!GameInfo");
    const char16_t enter[2] = {13, 0};
    line->OnChar(enter);
    EXPECT_EQ(engine.m_nDebugMode, KGamePlayEngine::kDebugGamePlay) << m_Log.Dump();
    EXPECT_TRUE(line->GetWindowText().IsEmpty());
    Frame(engine, 20);
    const std::vector<uint32_t> after = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
    // The scene of a still player draws the same frame again; the overlay's
    // lines are what changed.
    EXPECT_GT(Changed(before, after, width), 200u);


    // Leaving asks first: one box, the menu hidden.
    auto* menu = static_cast<KOrvanSystemDlg*>(KWindowManager::Instance()->GetDialog(KOrvanSystemDlg::kKind));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->m_apChild[8], nullptr);
    // Its title band (the first child) reads the menu's name from the UI
    // string table.
    ASSERT_NE(menu->m_apChild[0], nullptr);
    ASSERT_GT(menu->m_apChild[0]->GetStaticTextCount(), 0);
    EXPECT_EQ(menu->m_apChild[0]->m_vecStaticText[0]->m_strText, u"System menu");
    menu->ShowWindow(eShow_Show, 0);
    menu->m_apChild[8]->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_NE(menu->m_bHidden, 0);
    ASSERT_NE(KPlayerBase::s_pMainPlayer, nullptr);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer->m_bLeaveBoxShown, 1);
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());

    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace
