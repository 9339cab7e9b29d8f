// The system menu (kind 522), the game-master help window (kind 529) and the
// game's debug overlay (mode 4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "PlatformInput.h"
#include "RecordingRenderInterface.h"
#include "ScriptedWindow.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "chat/ChatManager.h"
#include "engine/KOrvanGMHelpDlg.h"
#include "engine/KOrvanSystemDlg.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KEdit.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"

namespace {

class SystemMenuTest : public GameTestFixture {
public:
    ~SystemMenuTest() noexcept override {}

protected:
    SystemMenuTest() {
        Sent();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_Main.Set(&m_Player);
    }
    // The menu with its eleven children, initialised with the switch.
    KOrvanSystemDlg* MakeMenu(int32_t changePassword) {
        Switches().Set(FO_ENABLECHANGEPASSWORD, changePassword);
        auto* menu = static_cast<KOrvanSystemDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanSystemDlg", 350, 200, 100, 100, 2, 0, 0));
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        menu->AddClientWindow(u"KWindowBase", 0, 0, 323, 30, 0, 1);
        for (int i = 1; i < KOrvanSystemDlg::kChildCount; ++i) menu->AddClientWindow(u"KButton", 0, 0, 200, 26, 0, 1);
        menu->InitWindow();
        return menu;
    }
    static void Click(KWindowBase* child) { child->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0); }

    KObjectSystemScope m_Objects{true};
    KLogCapture m_Log;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
};

TEST_F(SystemMenuTest, TheSwitchPlacesTheButtonsAndSizesTheMenu) {
    for (int32_t type : {0, 1}) {
        SCOPED_TRACE(type);
        KOrvanSystemDlg* menu = MakeMenu(type);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->m_nAppearantType, type);
        EXPECT_EQ(menu->m_nWidth, 323);
        EXPECT_EQ(menu->m_nHeight, type ? 390 : 360);
        const std::vector<int32_t> ys0 = {50, 80, 110, 140, 170, 200, 230, 260, 300};
        const std::vector<int32_t> ys1 = {50, 80, 110, 140, 170, 230, 260, 290, 330};
        for (int i = 1; i <= 9; ++i) {
            EXPECT_EQ(menu->m_apChild[i]->m_nX, 55);
            EXPECT_EQ(menu->m_apChild[i]->m_nY, (type ? ys1 : ys0)[i - 1]) << i;
        }
        EXPECT_EQ(menu->m_apChild[10]->m_bHidden != 0, type == 0);
        if (type) EXPECT_EQ(menu->m_apChild[10]->m_nY, 200);
        UI().Manager()->DestroyKDialog(menu);
    }
}

TEST_F(SystemMenuTest, TogglesKeepTheMenuOpenAndLeavingAsksOnce) {
    KOrvanSystemDlg* menu = MakeMenu(0);
    ASSERT_NE(menu, nullptr);
    KTestDialog* graphics = UI().Dialog(KOrvanSystemDlg::kGraphicOptionKind, 0, 0, 100, 100, 2, 1);
    ASSERT_NE(graphics, nullptr);
    Click(menu->m_apChild[1]);
    EXPECT_EQ(graphics->m_bHidden, 0);
    EXPECT_EQ(menu->m_bHidden, 0);
    Click(menu->m_apChild[1]);
    EXPECT_NE(graphics->m_bHidden, 0);
    EXPECT_EQ(menu->m_bHidden, 0);
    Click(menu->m_apChild[2]);  // no audio window: nothing
    EXPECT_EQ(menu->m_bHidden, 0);

    // Two quick clicks on leave: one box, the flag set, the menu hidden.
    Click(menu->m_apChild[8]);
    EXPECT_EQ(m_Player.m_bLeaveBoxShown, 1);
    EXPECT_NE(menu->m_bHidden, 0);
    menu->ShowWindow(eShow_Show, 0);
    Click(menu->m_apChild[8]);
    EXPECT_EQ(menu->m_bHidden, 0);  // the second click stopped before hiding it
    EXPECT_TRUE(Sent().Sent().empty());

    // Yes: the logout request, reason 0 for leaving and 4 for the server
    // list, in byte 5 (byte 4 is unset).
    KPlayerBase::MessageDlgCallBack(&m_Player, 16, KPlayerBase::kLeaveCodeExit, nullptr, 0);
    EXPECT_EQ(m_Player.m_bLeaveBoxShown, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kLeaveCodeExit, nullptr, 0);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kLeaveCodeServerList, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 3, 0, {0, 0, 0, 0}}, {3, 3, 0, {0, 4, 0, 0}}}));

    // The forced leave ignores the flag; its Yes shuts down at once.
    m_Player.m_bLeaveBoxShown = 1;
    menu->OnForceExitGame();
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kLeaveCodeForcedExit, nullptr, 0);
    EXPECT_EQ(m_Engine.GetState(), GameState_Shutdown::Instance());
    EXPECT_EQ(m_Player.m_bLeaveBoxShown, 0);

    // One disconnect box for the menu's life.
    EXPECT_EQ(KOrvanSystemDlg::MessageBox_ServerDisconnect(), 1);
    EXPECT_EQ(KOrvanSystemDlg::MessageBox_ServerDisconnect(), 0);
}

// Change branch: the menu closes and the move to another branch of the map
// is asked of the server (34/4), whose offer opens the branch window.
TEST_F(SystemMenuTest, ChangeBranchClosesTheMenuAndAsksTheServerForTheBranches) {
    KOrvanSystemDlg* menu = MakeMenu(0);
    ASSERT_NE(menu, nullptr);
    ValueScope<uint8_t> main(m_Player.m_bMainPlayer, uint8_t(1));
    menu->ShowWindow(eShow_Show, 0);
    Click(menu->m_apChild[6]);
    EXPECT_NE(menu->m_bHidden, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 4, {0, 0, 0, 0, 0, 0, 0, 0}}})) << m_Log.Dump();
}

// The window's close button while playing: the menu asks (the forced exit,
// whatever the leave-box flag says) and the game goes on until Yes.
TEST_F(SystemMenuTest, ClosingTheWindowWhilePlayingAsksForTheForcedExit) {
    KOrvanSystemDlg* menu = MakeMenu(0);
    ASSERT_NE(menu, nullptr);
    m_Engine.SetCurrentState(GameState_Playing::Instance());
    OnCloseRequest(&m_Engine);
    EXPECT_EQ(m_Engine.GetState(), GameState_Playing::Instance());
    EXPECT_EQ(m_Player.m_bLeaveBoxShown, 1);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kLeaveCodeForcedExit, nullptr, 0);
    EXPECT_EQ(m_Engine.GetState(), GameState_Shutdown::Instance());
    EXPECT_TRUE(Sent().Sent().empty());
    m_Engine.SetCurrentState(nullptr);
    GameState_Playing::ReleaseInstance();
}

// A window manager's close button sends the window's close and then a close
// of the whole program, often in one frame: the pair asks once and the game
// goes on; the system's request alone (a signal) still shuts down.
TEST_F(SystemMenuTest, TheWindowManagersCloseAndQuitInOneFrameAskOnceAndTheGameGoesOn) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    window.Pump();
    KViewport viewport;
    viewport.SetWindowHandle(window.Get());
    KOrvanSystemDlg* menu = MakeMenu(0);
    ASSERT_NE(menu, nullptr);
    m_Engine.SetCurrentState(GameState_Playing::Instance());
    ASSERT_TRUE(Platform::ScriptedInput::Close(window.Get()));
    ASSERT_TRUE(Platform::ScriptedInput::SystemQuit());
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &viewport), 1);
    EXPECT_EQ(m_Engine.GetState(), GameState_Playing::Instance());
    EXPECT_EQ(m_Player.m_bLeaveBoxShown, 1);
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &viewport), 1);
    EXPECT_EQ(m_Engine.GetState(), GameState_Playing::Instance()) << "nothing else was queued";

    ASSERT_TRUE(Platform::ScriptedInput::SystemQuit());
    EXPECT_EQ(DispatchWindowMessages(&m_Engine, &viewport), 1);
    EXPECT_EQ(m_Engine.GetState(), GameState_Shutdown::Instance());
    viewport.SetWindowHandle(nullptr);
    m_Engine.SetCurrentState(nullptr);
    GameState_Playing::ReleaseInstance();
}

TEST_F(SystemMenuTest, TheChangeOfPasswordSendsTheFortyByteMessageAndWipesIt) {
    KOrvanSystemDlg* menu = MakeMenu(1);
    ASSERT_NE(menu, nullptr);
    Click(menu->m_apChild[10]);
    EXPECT_NE(menu->m_bHidden, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 36, 4, {31, 0, 0, 0}}}));

    auto answer = [](int32_t result, const std::u16string& text) {
        SPopupCallbackData record;
        record.nResult = result;
        record.SetText(KBasicString(text.c_str()));
        KOrvanSystemDlg::OnCallBackChangePassWord(nullptr, &record, int32_t(sizeof(record)));
    };
    Sent().Clear();
    answer(1, u"");               // empty: nothing
    answer(0, u"secret");         // cancelled: nothing
    answer(1, u"p\u0101ss");      // above U+00FF: refused
    EXPECT_TRUE(Sent().Sent().empty());
    m_Log.Clear();
    answer(1, u"abcdefghijklmnopqrst");  // cut after 17 bytes
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& sent = Sent().Sent()[0];
    EXPECT_EQ(sent.route, 3);
    EXPECT_EQ(sent.mainType, 36);
    EXPECT_EQ(sent.byCmdType, 4);
    ASSERT_EQ(4 + sent.payload.size(), size_t(KOrvanSystemDlg::kChangePasswordBytes));
    std::vector<uint8_t> expected(36, 0);
    expected[0] = 32;
    const std::string first = "abcdefghijklmnopq";
    for (size_t i = 0; i < first.size(); ++i) expected[1 + i] = uint8_t(first[i]);
    EXPECT_EQ(sent.payload, expected);
    EXPECT_FALSE(m_Log.Contains(u"abcdefghijklmnopq"));
}

TEST_F(SystemMenuTest, TheKeyPadAnswerOpensThePasswordInput) {
    KDialogBase* input = UI().Manager()->CreateKDialog(u"KOrvanPopupInputDlg", 0, 0, 282, 161, 2, 1, 1);
    ASSERT_NE(input, nullptr);
    const uint8_t digits[10] = {3, 1, 4, 5, 9, 2, 6, 8, 7, 0};
    CMessageReader reader(digits, sizeof(digits));
    EXPECT_EQ(m_Player.S2CGetChangePassWordKeyPadNum(reader), 0);
    EXPECT_EQ(input->m_pCallbackOwner, &m_Player);
    EXPECT_EQ(input->m_pfnCallback, &KOrvanSystemDlg::OnCallBackChangePassWord);
    CMessageReader shortReader(digits, 4);
    EXPECT_EQ(m_Player.S2CGetChangePassWordKeyPadNum(shortReader), -1);
}

TEST_F(SystemMenuTest, TheGMHelpWindowShowsMessagesAndSendsTrimmedLines) {
    auto* help = static_cast<KOrvanGMHelpDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGMHelpDlg", 0, 0, 400, 260, 2, 0, 0));
    ASSERT_NE(help, nullptr);
    help->AddClientWindow(u"KRichEditor", 10, 30, 360, 180, 0, 1);
    help->AddClientWindow(u"KScrollBar", 374, 30, 19, 180, 0, 1);
    help->AddClientWindow(u"KEdit", 10, 220, 380, 18, 0, 1);
    help->AddClientWindow(u"KWindowBase", 0, 0, 400, 24, 0, 1);
    help->InitWindow();
    ASSERT_NE(help->m_pMessageView, nullptr);
    ASSERT_NE(help->m_pScrollBar, nullptr);
    ASSERT_NE(help->m_pInputEdit, nullptr);
    EXPECT_NE(help->m_pFourthChild, nullptr);

    help->ShowMessage(KBasicString(u"Hello from the game master"));
    EXPECT_GE(help->m_pMessageView->GetLineCount(), 1);
    EXPECT_LE(help->m_pScrollBar->m_nRange, 0) << "one line less twelve: no thumb";
    // Twenty messages: the range is the lines less the twelve shown, and the
    // bar follows the view's first shown line.
    for (int i = 0; i < 20; ++i) help->ShowMessage(KBasicString(u"line"));
    EXPECT_EQ(help->m_pScrollBar->m_nRange, help->m_pMessageView->GetLineCount() - 12);
    EXPECT_EQ(help->m_pScrollBar->GetPosition(), int32_t(help->m_pMessageView->m_wCurrentPos));
    // Only the window's own bar moves the view.
    KScrollBarBase other;
    help->OnScrollBarNotify(2, &other);
    const int32_t before = help->m_pMessageView->m_wCurrentPos;
    help->OnScrollBarNotify(before == 3 ? 4 : 3, &other);
    EXPECT_EQ(int32_t(help->m_pMessageView->m_wCurrentPos), before);
    help->OnScrollBarNotify(3, help->m_pScrollBar);
    EXPECT_EQ(help->m_pMessageView->m_wCurrentPos, 3);

    // Only spaces: nothing sent, the spaces stay.
    help->m_pInputEdit->SetWindowText(KBasicString(u"   "), 0);
    help->OnEditNotify(1, help->m_pInputEdit);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(help->m_pInputEdit->GetWindowText(), u"   ");
    // Another event: nothing.
    help->m_pInputEdit->SetWindowText(KBasicString(u" hi "), 0);
    help->OnEditNotify(2, help->m_pInputEdit);
    EXPECT_TRUE(Sent().Sent().empty());
    help->OnEditNotify(1, help->m_pInputEdit);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 20, 0xD0, {2, 0, u'h', 0, u'i', 0, 0, 0}}}));
    EXPECT_TRUE(help->m_pInputEdit->GetWindowText().IsEmpty());

    help->OnCancel();
    EXPECT_NE(help->m_bHidden, 0);

    // A help line the chat manager receives shows the hidden window and
    // lands in its view.
    ASSERT_NE(CChatManager::s_pfnShowGMHelpLine, nullptr);
    const int32_t lines = help->m_pMessageView->GetLineCount();
    EXPECT_TRUE(CChatManager::s_pfnShowGMHelpLine(KBasicString(u"[GM] whispers: hi")));
    EXPECT_EQ(help->m_bHidden, 0);
    EXPECT_GT(help->m_pMessageView->GetLineCount(), lines);
}

// The overlay's text calls.
class TextRecorder : public RecordingRenderInterface {
public:
    struct SText {
        int32_t x, y;
        std::u16string text;
        uint32_t argb;
    };
    using RecordingRenderInterface::DrawText;
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t, int32_t, int32_t) override {
        m_vecTexts.push_back({x, y, text, color ? color->ToARGB() : 0});
        return 0;
    }
    std::vector<SText> m_vecTexts;
};

TEST_F(SystemMenuTest, TheGamePlayOverlayDrawsSixLinesOrSevenWithAPlayerTarget) {
    TextRecorder renderer;
    ValueScope<KRenderInterface*> current(g_KRenderInterface, &renderer);
    m_Engine.m_nDebugMode = KGamePlayEngine::kDebugGamePlay;

    // Without a controller: the first two lines only.
    m_Engine.RenderDebugInfo();
    ASSERT_EQ(renderer.m_vecTexts.size(), 2u);
    EXPECT_EQ(renderer.m_vecTexts[0].text, u"[GamePlay Info]");
    EXPECT_EQ(renderer.m_vecTexts[0].y, 130);

    auto* controller = new KMainPlayerController();
    controller->SetPawn(&m_Player);
    m_Player.SetController(controller);
    m_Player.m_nObjectID = int64_t(0x00000005FFFFFFFFull);
    m_Player.m_nPlayerStateId = 2;
    renderer.m_vecTexts.clear();
    m_Engine.RenderDebugInfo();
    ASSERT_EQ(renderer.m_vecTexts.size(), 6u);
    EXPECT_EQ(renderer.m_vecTexts[3].text, u" Client   = EPS_Stand");
    EXPECT_EQ(renderer.m_vecTexts[4].text, u" RID = -1, UID = 5");
    EXPECT_EQ(renderer.m_vecTexts[5].y, 205);

    KPlayerBase other;
    other.m_nPlayerStateId = 0;
    m_Player.SetTargetPawn(&other);
    renderer.m_vecTexts.clear();
    m_Engine.RenderDebugInfo();
    ASSERT_EQ(renderer.m_vecTexts.size(), 7u);
    EXPECT_EQ(renderer.m_vecTexts[6].y, 220);
    EXPECT_EQ(renderer.m_vecTexts[6].argb, 0xFF00FF00u);  // 0x00FF00FF in memory order: opaque green
    EXPECT_EQ(renderer.m_vecTexts[0].argb, 0xFFFFFF00u);  // 0x00FFFFFF: opaque yellow
    EXPECT_EQ(renderer.m_vecTexts[6].text, u"  = EPS_Run");  // T3 + " " + T2 + " = %s", both texts empty here
    m_Player.SetTargetPawn(nullptr);

    // Mode 7 draws nothing; mode 3 leaves it to the engine (nothing).
    m_Engine.m_nDebugMode = KGamePlayEngine::kDebugItem;
    renderer.m_vecTexts.clear();
    m_Engine.RenderDebugInfo();
    EXPECT_TRUE(renderer.m_vecTexts.empty());
    m_Player.SetController(nullptr);
    delete controller;
}

}  // namespace
