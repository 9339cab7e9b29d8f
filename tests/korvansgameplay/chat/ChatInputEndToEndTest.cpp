// The chat line as a person uses it, against the local test server: Enter
// gives the line the key focus, the typed text arrives as character
// messages, and Enter again sends it (20/16 to the game server) and empties
// the line. The keys go through the input manager as the game window hands
// them over, so the character that a key press types comes with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "PlatformInput.h"
#include "SessionWorld.h"
#include "WorldMessages.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "engine/GameWindow.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KWindowManager.h"

namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMainId = 0x1000000000000001ull;
constexpr uint8_t kEnterDik = 28;

class ChatInputEndToEndTest : public GameEngineTestBase {
public:
    ~ChatInputEndToEndTest() noexcept override {}

protected:
    void TearDown() override {
        Platform::ScriptedInput::Reset();
        GameEngineTestBase::TearDown();
    }
    // One pass of the main loop: the window's messages first, as the
    // game's loop takes them.
    void Pass(KGamePlayEngine& engine) {
        DispatchWindowMessages(&engine, m_pViewport);
        Frame(engine);
    }
    // A key pressed over one pass and let go in the next, as a person's
    // short press; the window system types the key's character with it.
    void Press(KGamePlayEngine& engine, uint8_t dik) {
        const uint32_t scancode = Platform::ScancodeFromDik(dik);
        Platform::ScriptedInput::Key(m_pWindow, scancode, true);
        Pass(engine);
        Platform::ScriptedInput::Key(m_pWindow, scancode, false);
        Pass(engine);
    }
    // Text as the window system types it: character messages only.
    void TypeText(KGamePlayEngine& engine, const char* utf8) {
        Platform::ScriptedInput::Text(m_pWindow, utf8);
        Pass(engine);
    }
    std::vector<testserver::Message> ChatLines(testserver::Server& server) {
        std::vector<testserver::Message> out;
        for (const testserver::Message& m : server.Received())
            if (m.mainType() == 20) out.push_back(m);
        return out;
    }
    bool WaitForChat(KGamePlayEngine& engine, testserver::Server& server, size_t count) {
        for (int i = 0; i < 500; ++i) {
            Pass(engine);
            const bool ready = server.WaitUntil(
                [&](const testserver::Stats&, const std::vector<testserver::Message>& received) {
                    size_t n = 0;
                    for (const testserver::Message& m : received) n += m.mainType() == 20 ? 1 : 0;
                    return n >= count;
                },
                20);
            if (ready) return true;
        }
        return false;
    }

    KViewport* m_pViewport = nullptr;
    Platform::Window* m_pWindow = nullptr;
};

TEST_F(ChatInputEndToEndTest, EnterFocusesTheLineTheTypedTextShowsAndEnterSendsIt) {
    if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
    WriteLevels();
    WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
    KGamePlayEngine engine;
    ASSERT_NO_FATAL_FAILURE(InitEngineOnScreen(engine, 1024, 768, m_pViewport));
    if (IsSkipped()) return;
    m_pWindow = m_pViewport->GetWindowRecord()->hWnd;
    ASSERT_NE(m_pWindow, nullptr);
    Platform::ScriptedInput::Focus(m_pWindow, true);
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(ListenAndHandOver(engine, started));
    testserver::Server& server = *started;
    // The sample spawn: the entering movie counts as seen, so no movie
    // holds the key focus.
    Deliver(engine, server, {testserver::SessionWorld::SampleSpawn(kMainId)});
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    // The account's settings (the hot keys among them), as the login reads
    // them for the character.
    fs::create_directories(m_Tree.Root() / "Game" / "Account" / "a" / "w" / "l");
    CLoginManager::Instance()->m_strCharFolder = u"..\\Game\\Account\\a\\w\\l";
    CLoginManager::Instance()->LoadCharacterSettings();
    KWindowManager* windows = KWindowManager::Instance();
    auto* chat = windows->FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind);
    ASSERT_NE(chat, nullptr);
    KOrvanChannelEdit* line = chat->GetInputEdit();
    ASSERT_NE(line, nullptr);
    // The loading board keeps the input locked until it has faded.
    for (int i = 0; i < 1000 && CInputManager::Instance()->IsLock(); ++i) Pass(engine);
    ASSERT_FALSE(CInputManager::Instance()->IsLock());
    ASSERT_TRUE(server.WaitForSent(5000));
    server.ClearReceived();

    // Text typed before Enter reaches no window.
    TypeText(engine, "x");
    EXPECT_FALSE(line->HasFocus());
    EXPECT_TRUE(line->GetWindowText().IsEmpty());

    Press(engine, kEnterDik);
    ASSERT_TRUE(line->HasFocus()) << m_Log.Dump();
    EXPECT_TRUE(line->GetWindowText().IsEmpty()) << "the Enter that focused the line typed nothing into it";
    TypeText(engine, "Hello there");
    EXPECT_EQ(std::u16string(line->GetWindowText().View()), u"Hello there");

    Press(engine, kEnterDik);
    EXPECT_TRUE(line->GetWindowText().IsEmpty());
    EXPECT_FALSE(line->HasFocus()) << "Enter leaves the line";
    ASSERT_TRUE(WaitForChat(engine, server, 1)) << m_Log.Dump();
    const std::vector<testserver::Message> sent = ChatLines(server);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route(), 3);
    EXPECT_EQ(sent[0].subCommand(), 0x10);  // range chat, the line's chat type at the start
    const std::vector<uint8_t> payload = sent[0].payload();
    const std::u16string text = u"Hello there";
    ASSERT_EQ(payload.size(), 8 + 8 + 2 * text.size());
    EXPECT_EQ(payload[0], text.size());
    EXPECT_EQ(payload[1], 1) << "nobody else stands around: the speaker alone, for the echo";
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(payload[12 + 2 * i] | (payload[13 + 2 * i] << 8), text[i]) << i;

    // Enter on the empty line only gives the focus back and sends nothing.
    Press(engine, kEnterDik);
    ASSERT_TRUE(line->HasFocus());
    Press(engine, kEnterDik);
    EXPECT_FALSE(line->HasFocus());
    for (int i = 0; i < 10; ++i) Pass(engine);
    EXPECT_EQ(ChatLines(server).size(), 1u);

    EndConnected(engine, server, m_pViewport);
    Platform::ShutdownVideo();
}

}  // namespace
