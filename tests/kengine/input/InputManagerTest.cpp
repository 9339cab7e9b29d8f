// The input manager's frame on the real window manager: clicks, double
// clicks, the view's edge, the wheel, locks, the keyboard lock, key repeat,
// the mouse hook, the key mapper's right release; typed characters (glyph and
// region filters, Ctrl+V, focus) and compositions from the window messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "InputTestSupport.h"
#include "ScriptedWindow.h"
#include "WindowTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "PlatformInput.h"
#include "PlatformLocale.h"
#include "PlatformWindow.h"
#include "EngineScopes.h"

// An edit box stand-in: takes input-method text, records typed text and keys.
class KInputTestEdit : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KInputTestEdit)
public:
    void class_PropertiesSetup() override {}
    int32_t GetWindowKind() override { return eWindowKind_Edit; }
    int NeedIMEInput() override { return m_bIME; }
    int OnChar(const char16_t* text) override {
        m_strTyped += text;
        return 1;
    }
    int OnKey(uint8_t key) override {
        m_vecKeys.push_back(key);
        return 1;
    }
    std::u16string m_strTyped;
    std::vector<int> m_vecKeys;
    int m_bIME = 1;
};
IMPLEMENT_KRUNTIME_CLASS(KInputTestEdit, KWindowBase, 0)

// An input-method window that records what the window manager hands it.
class KInputTestIMEDialog : public KDialogBase, public IIMEDisplay {
    DECLARE_KRUNTIME_CLASS(KInputTestIMEDialog)
public:
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return 5; }
    void SetComposition(const KBasicString& text) override { m_vecComposition.emplace_back(text.View()); }
    void SetReading(const KBasicString&) override { ++m_nReading; }
    void SetCandidateList(SIMECandidateList*) override { ++m_nCandidates; }
    void HideCandidateList() override {}
    void SetPosition(const KPoint& point) override { m_ptPos = point; }
    void SetCursorPos(int32_t index) override { m_nCursor = index; }
    void ClearText() override { ++m_nCleared; }
    std::vector<std::u16string> m_vecComposition;
    KPoint m_ptPos{-1, -1};
    int32_t m_nCursor = -1, m_nCleared = 0, m_nReading = 0, m_nCandidates = 0;
};
IMPLEMENT_KRUNTIME_CLASS(KInputTestIMEDialog, KDialogBase, 0)

namespace {

using Lines = std::vector<std::string>;

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_input = CInputManager::Instance();
        m_input->m_pController = &m_controller;
        CFrameTimer::Instance()->m_dTotalTime = 100.0;
    }
    void TearDown() override { m_input->m_pController = nullptr; }

    void Message(uint32_t message, uint64_t wParam, int64_t lParam = 0, int32_t x = 0, int32_t y = 0) {
        Platform::WindowMessage m;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        m.x = x;
        m.y = y;
        m_input->OnWindowMessage(m);
    }
    void Button(uint32_t message, uint64_t button, int32_t x, int32_t y) { Message(message, button, 0, x, y); }
    // What the controller got, without the cursor refreshes.
    Lines Calls() const {
        Lines out;
        for (const std::string& line : m_controller.m_vecLog)
            if (line.rfind("Cursor", 0) != 0) out.push_back(line);
        return out;
    }
    // An edit box with the key focus inside a dialog at (100, 200).
    KInputTestEdit* FocusEdit() {
        KTestDialog* dialog = m_ui.Dialog(0x0100, 100, 200, 300, 100, 2, 0, {0}, "E");
        auto* edit = static_cast<KInputTestEdit*>(dialog->AddClientWindow(u"KInputTestEdit", 10, 20, 100, 16, 0, 1));
        m_ui.Manager()->SetFocus(edit);
        return edit;
    }

    WindowTestScope m_ui;
    CInputTestController m_controller;
    CInputManager* m_input = nullptr;
};

namespace Msg = Platform::WindowMsg;

}  // namespace

TEST_F(InputManagerTest, AReleaseIsAClickWithin10SquarePixelsAndUnder0_2Seconds) {
    struct Case {
        double seconds;
        int32_t dx, dy;
        bool click;
    } cases[] = {{0.19, 1, 3, true}, {0.19, 2, 3, false}, {0.21, 1, 3, false}, {0.19, -3, -1, true}};
    for (const Case& c : cases) {
        m_controller.m_vecLog.clear();
        Button(Msg::ButtonDown, 1, 100, 100);
        m_input->Process(0.0);
        Button(Msg::ButtonUp, 1, 100 + c.dx, 100 + c.dy);
        m_input->Process(c.seconds);
        Lines expected{"LDown 100,100", "LUp " + std::to_string(100 + c.dx) + "," + std::to_string(100 + c.dy)};
        if (c.click) expected.push_back("LClick " + std::to_string(100 + c.dx) + "," + std::to_string(100 + c.dy));
        EXPECT_EQ(Calls(), expected) << c.seconds << " s at " << c.dx << "," << c.dy;
    }
    // A dialog under the cursor takes the press; the world never sees it.
    KTestDialog* a = m_ui.Dialog(0x0101, 0, 0, 50, 50, 2, 0, {0}, "A");
    a->AddChild("W", 0, 0, 50, 50);
    Message(Msg::MouseMove, 0, 0, 10, 10);  // the child is hovered first
    m_input->Process(0.0);
    m_controller.m_vecLog.clear();
    m_ui.ClearEvents();
    Button(Msg::ButtonDown, 1, 10, 10);
    m_input->Process(0.0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_ui.Events(), (std::vector<std::string>{"W.LDown"}));
}

TEST_F(InputManagerTest, ADoubleClickGivesDownUpClickDoubleUpClickAndTheViewEdgeDropsPresses) {
    Button(Msg::ButtonDown, 1, 300, 300);
    Button(Msg::ButtonUp, 1, 300, 300);
    Button(Msg::DoubleClick, 1, 301, 300);
    Button(Msg::ButtonUp, 1, 301, 300);
    m_input->Process(0.05);
    EXPECT_EQ(Calls(), (Lines{"LDown 300,300", "LUp 300,300", "LClick 300,300", "LDouble 301,300",
                                            "LUp 301,300", "LClick 301,300"}));

    // Presses at x = the view's width or y = its height are dropped; their
    // releases are offered.
    m_controller.m_vecLog.clear();
    Button(Msg::ButtonDown, 1, 1024, 10);
    Button(Msg::ButtonUp, 1, 1024, 10);
    Button(Msg::ButtonDown, 2, 10, 768);
    Button(Msg::ButtonUp, 2, 10, 768);
    Button(Msg::ButtonDown, 2, 1023, 767);
    m_input->Process(0.0);
    EXPECT_EQ(Calls(), (Lines{"LUp 1024,10", "RUp 10,768", "RDown 1023,767"}));
    EXPECT_EQ(m_input->m_byInputState & 0x03, 0x02);  // the right button is held
}

TEST_F(InputManagerTest, TheWheelGives960PerNotchAndMovesCarryTheirDeltas) {
    Message(Msg::MouseMove, 0, 0, 40, 50);
    m_input->Process(0.0);
    Message(Msg::MouseMove, 0, 0, 45, 55);
    m_input->Process(0.0);
    Message(Msg::MouseWheel, 0, 120);
    m_input->Process(0.0);
    Message(Msg::MouseWheel, 0, -240);
    m_input->Process(0.0);
    // The first move's delta is its position.
    EXPECT_EQ(Calls(), (Lines{"Move 40,50 40,50", "Move 45,55 5,5", "Wheel 45,55 960", "Wheel 45,55 -1920"}));
    EXPECT_EQ(m_input->m_ptCursor.x, 45);
    Message(Msg::MouseWheel, 0, INT64_MAX);  // a broken delta is clamped, not overflowed
    EXPECT_EQ(m_input->m_MouseReceiver.m_nWheelDelta, (INT32_MAX >> 3) * 8);
}

TEST_F(InputManagerTest, EveryChangeOfTheLockDropsQueuedInputAndTimedLocksEndByThemselves) {
    Button(Msg::ButtonDown, 1, 100, 100);
    m_input->m_KeyboardReceiver.KeyDown(0x1E);
    m_input->LockSwitch(1);
    EXPECT_EQ(Calls(), (Lines{"InputLock"}));
    m_input->Process(0.1);
    Button(Msg::ButtonUp, 1, 100, 100);  // waits while locked...
    m_input->Process(0.1);
    EXPECT_EQ(m_input->m_MouseReceiver.GetEventCount(), 1);
    m_input->LockSwitch(0);
    m_input->Process(0.1);  // ...and goes with the change
    EXPECT_EQ(Calls(), (Lines{"InputLock", "InputLock"}));
    EXPECT_EQ(m_input->m_MouseReceiver.GetEventCount(), 0);
    EXPECT_EQ(m_input->m_KeyboardReceiver.GetEventCount(), 0);

    m_controller.m_vecLog.clear();
    m_input->LockTime(0.0f);
    m_input->LockTime(-1.0f);
    EXPECT_EQ(m_input->IsLock(), 0);
    EXPECT_TRUE(Calls().empty());
    m_input->LockTime(2.0f);
    EXPECT_EQ(Calls(), (Lines{"InputLock"}));
    CFrameTimer::Instance()->m_dTotalTime = 101.9;
    EXPECT_EQ(m_input->IsLock(), 1);
    CFrameTimer::Instance()->m_dTotalTime = 102.0;
    EXPECT_EQ(m_input->IsLock(), 0);
    EXPECT_EQ(m_input->m_dLockLength, 0.0);
}

TEST_F(InputManagerTest, UnderTheKeyboardLockAHeldBackKeyEndsTheFramesKeys) {
    m_input->AddUnlockKey(0x01);  // Escape usable; the lock is on
    for (int32_t key : {239, 255, -1, 1000}) m_input->AddUnlockKey(key);
    for (int32_t key : {239, 240, 255, -1}) EXPECT_EQ(m_input->CheckLockKey(key), 0) << key;
    // One poll reports Escape and A in ascending order; A comes out first.
    m_input->m_KeyboardReceiver.KeyDown(0x01);
    m_input->m_KeyboardReceiver.KeyDown(0x1E);
    m_input->Process(0.0);
    EXPECT_TRUE(Calls().empty());
    m_input->Process(0.0);
    EXPECT_EQ(Calls(), (Lines{"Key 1"}));
    m_input->SetKeyboardLock(1);  // starts with an empty table
    EXPECT_EQ(m_input->CheckLockKey(0x01), 0);
    m_input->SetKeyboardLock(0);
    EXPECT_EQ(m_input->CheckLockKey(0x1E), 1);
}

TEST_F(InputManagerTest, AHeldKeyRepeatsAfterHalfASecondThenAtMostOncePerFrameAndEvery0_02Seconds) {
    KInputTestEdit* edit = FocusEdit();
    m_input->m_bKeyRepeat = 1;
    m_input->m_KeyboardReceiver.KeyDown(0x1E);
    m_input->Process(0.0);
    EXPECT_EQ(edit->m_vecKeys.size(), 1u);
    std::vector<size_t> counts;
    auto frames = [&](int n, double dt) {
        for (int i = 0; i < n; ++i) {
            m_input->Process(dt);
            counts.push_back(edit->m_vecKeys.size());
        }
    };
    frames(4, 0.125);     // 0.5 s held at the fourth frame
    frames(4, 0.0078125);  // the 0.02 s interval holds back three frames
    frames(2, 0.05);       // longer frames: every other one
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 2, 3, 3, 4}));
    m_input->m_KeyboardReceiver.KeyUp(0x1E);  // the release stops it
    frames(3, 0.125);
    EXPECT_EQ(counts.back(), 4u);
    EXPECT_EQ(m_input->m_nRepeatKey, 255);
    // Without the edit box's repeat switch nothing repeats.
    m_input->m_bKeyRepeat = 0;
    m_input->m_KeyboardReceiver.KeyDown(0x30);
    frames(6, 0.125);
    EXPECT_EQ(counts.back(), 5u);
}

TEST_F(InputManagerTest, TheHookGivesTheControllerTheFirstTurnAndTheMapperSeesEveryRightRelease) {
    auto* mapper = new CTestInputMapper();
    m_input->SetInputMapper(mapper);
    KTestDialog* a = m_ui.Dialog(0x0101, 0, 0, 200, 200, 2, 0, {0}, "A");
    a->AddChild("W", 0, 0, 200, 200);
    Message(Msg::MouseMove, 0, 0, 50, 50);
    m_input->Process(0.0);
    m_ui.ClearEvents();
    m_controller.m_vecLog.clear();

    m_input->m_bMouseEventHook = 1;
    Button(Msg::ButtonDown, 2, 50, 50);
    m_input->Process(0.0);
    EXPECT_EQ(Calls(), (Lines{"RDown 50,50"}));
    EXPECT_TRUE(m_ui.Events().empty());
    m_controller.m_bReleaseHook = true;  // the controller hands the press back
    Button(Msg::ButtonDown, 2, 50, 50);
    m_input->Process(0.0);
    EXPECT_EQ(m_ui.Events(), (std::vector<std::string>{"W.RDown"}));

    // Normal order: the window takes the right release; the mapper still
    // sees it, and a release over the world too.
    m_controller.m_vecLog.clear();
    KWindowBase* child = a->m_vecChild[0];
    child->ObtainCapture();  // the UI takes the release
    Button(Msg::ButtonUp, 2, 50, 50);
    m_input->Process(0.0);
    m_ui.Manager()->SetCapture(nullptr);
    Button(Msg::ButtonDown, 2, 500, 500);
    Button(Msg::ButtonUp, 2, 500, 500);
    m_input->Process(0.0);
    EXPECT_EQ(mapper->m_vecLog, (std::vector<std::string>{"rbutton 50,50", "rbutton 500,500"}));
    EXPECT_EQ(Calls(), (Lines{"RDown 500,500", "RUp 500,500", "RClick 500,500"}));
}

TEST_F(InputManagerTest, KeysGoToTheMapperBeforeTheControllerAndReleasesSkipTheUIWithoutAFocus) {
    auto* mapper = new CTestInputMapper();
    m_input->SetInputMapper(mapper);
    mapper->m_nAnswer = 0;
    m_input->m_KeyboardReceiver.KeyDown(0x3B);  // F1: bound to 1
    m_input->m_KeyboardReceiver.KeyUp(0x3B);
    m_input->Process(0.0);
    // Latest first: the release, then the press.
    EXPECT_EQ(mapper->m_vecLog, (std::vector<std::string>{"up 1", "pre 1", "down 1"}));
    EXPECT_EQ(Calls(), (Lines{"KeyUp 59", "Key 59"}));
    m_input->m_KeyboardReceiver.KeyDown(0x1D);  // Ctrl held: the state byte
    m_input->Process(0.0);
    EXPECT_EQ(m_input->m_byInputState, 0x20);
}

TEST_F(InputManagerTest, TheCursorIsRefreshedEvery0_3SecondsOverTheWorldOrOverTheUI) {
    m_input->m_MouseReceiver.SetCurPos(SClientPoint{600, 400});
    m_input->Process(0.2);
    m_input->Process(0.2);
    EXPECT_TRUE(m_controller.m_vecLog.empty());  // 0.2 s so far
    m_input->Process(0.2);
    EXPECT_EQ(m_controller.m_vecLog, (Lines{"Cursor 600,400"}));
    KTestDialog* a = m_ui.Dialog(0x0101, 0, 0, 200, 200, 2, 0, {0}, "A");
    a->AddChild("W", 0, 0, 200, 200);
    Message(Msg::MouseMove, 0, 0, 50, 50);
    m_ui.Manager()->m_byUICursor = 10;
    m_input->Process(0.2);
    m_input->Process(0.2);
    EXPECT_EQ(m_ui.Viewport().GetCursorType(), 10);
    EXPECT_EQ(m_controller.m_vecLog.size(), 1u);
}

TEST_F(InputManagerTest, CompositionsReachTheIMEWindowOnlyInAnIMEWindowAndACommitEndsThem) {
    KInputTestEdit* edit = FocusEdit();
    auto* ime = static_cast<KInputTestIMEDialog*>(
        m_ui.Manager()->CreateKDialog(u"KInputTestIMEDialog", 0, 0, 1, 1, KWindowManager::kMessageLayer, 0, 1));
    ASSERT_NE(ime, nullptr);
    m_ui.Manager()->m_pIME = ime;

    Platform::WindowMessage editing;
    editing.message = Msg::TextEditing;
    editing.text = u"ni";
    editing.lParam = 1;
    m_input->OnWindowMessage(editing);  // before a frame saw the edit box: not counted
    EXPECT_EQ(m_input->m_bComposing, 0);
    m_input->Process(0.0);
    EXPECT_EQ(m_input->m_bIMEWindow, 1);
    m_input->OnWindowMessage(editing);
    EXPECT_EQ(m_input->m_bComposing, 1);
    EXPECT_EQ(ime->m_vecComposition, (std::vector<std::u16string>{u"ni"}));
    EXPECT_EQ(ime->m_ptPos.x, 110);
    EXPECT_EQ(ime->m_ptPos.y, 220);
    EXPECT_EQ(ime->m_nCursor, 1);
    EXPECT_EQ(ime->m_nReading + ime->m_nCandidates, 0);  // no reading, no candidates
    // While composing, keys are discarded.
    m_input->m_KeyboardReceiver.KeyDown(0x1E);
    m_input->Process(0.0);
    EXPECT_TRUE(edit->m_vecKeys.empty());

    // SubmitIME takes the composition shown last as typed text; the edit
    // box gets it only where the font can draw it (no font here).
    m_input->SubmitIME();
    EXPECT_TRUE(m_input->m_strComposition.empty());
    EXPECT_EQ(m_input->m_bComposing, 0);
    EXPECT_GE(ime->m_nCleared, 1);
    // An empty composition ends a running one; keys wait 0.1 s more.
    m_input->OnWindowMessage(editing);
    EXPECT_EQ(m_input->m_bComposing, 1);
    editing.text.clear();
    m_input->OnWindowMessage(editing);
    EXPECT_EQ(m_input->m_bComposing, 0);
    m_input->m_KeyboardReceiver.KeyDown(0x1E);
    m_input->Process(0.05);
    EXPECT_TRUE(edit->m_vecKeys.empty());
    m_input->m_KeyboardReceiver.KeyDown(0x1E);
    m_input->Process(0.06);
    EXPECT_EQ(edit->m_vecKeys, (std::vector<int>{0x1E}));

    // Outside an input-method window compositions are not counted.
    edit->m_bIME = 0;
    m_input->Process(0.0);
    editing.text = u"ka";
    m_input->OnWindowMessage(editing);
    EXPECT_EQ(m_input->m_bComposing, 0);
    EXPECT_EQ(ime->m_vecComposition, (std::vector<std::u16string>{u"ni", u"ni"}));
    // A modal dialog, or the focus leaving the input-method window, ends a
    // running composition.
    for (int modal : {1, 0}) {
        edit->m_bIME = 1;
        m_input->Process(0.0);
        m_input->OnWindowMessage(editing);
        ASSERT_EQ(m_input->m_bComposing, 1);
        m_ui.Manager()->m_bModal = modal;
        edit->m_bIME = modal;
        m_input->Process(0.0);
        EXPECT_EQ(m_input->m_bComposing, 0) << modal;
        m_ui.Manager()->m_bModal = 0;
    }
}

TEST_F(InputManagerTest, FocusLossResetsTheReceiversAndTheIndicatorNamesTheLanguage) {
    m_input->m_KeyboardReceiver.KeyDown(0x1D);
    Button(Msg::ButtonDown, 1, 10, 10);
    Message(Msg::FocusLost, 0);
    EXPECT_EQ(m_input->m_KeyboardReceiver.GetKeyState(0x1D), 0);
    EXPECT_EQ(m_input->m_MouseReceiver.GetEventCount(), 0);
    EXPECT_EQ(m_input->m_MouseReceiver.m_byButtons, 0);

    struct Case {
        const char* locale;
        std::u16string indicator;
    } cases[] = {{"zh_TW", u"\u7E41"}, {"zh_CN", u"\u7B80"}, {"ja_JP", u"\u3042"}, {"ko_KR", u"\uAC00"}};
    for (const Case& c : cases) {
        Platform::SetInputLocaleOverride(c.locale);
        m_input->UpdateIMEName();
        EXPECT_EQ(std::u16string(m_input->m_strIMEName.View()), c.indicator) << c.locale;
    }
    Platform::SetInputLocaleOverride("de_DE");
    Platform::SetSystemLocaleOverride("de_DE.UTF-8");
    m_input->UpdateIMEName();
    EXPECT_EQ(std::u16string(m_input->m_strIMEName.View()), u"De");
    Platform::SetSystemLocaleOverride("");
    Platform::SetInputLocaleOverride("");
}

// A change of the input language reaches the indicator at once, without
// waiting for an edit box to tick.
TEST_F(InputManagerTest, AnInputLanguageChangeRenamesTheIndicator) {
    Platform::SetInputLocaleOverride("zh_TW");
    m_input->UpdateIMEName();
    ASSERT_EQ(std::u16string(m_input->m_strIMEName.View()), u"\u7E41");
    Platform::SetInputLocaleOverride("ja_JP");
    Message(Msg::InputLanguageChanged, 0);
    EXPECT_EQ(std::u16string(m_input->m_strIMEName.View()), u"\u3042");
    Platform::SetInputLocaleOverride("");
}

// --- typed characters (they need the game's font) ------------------------------------

namespace {

class InputCharTest : public InputManagerTest {
protected:
    void SetUp() override {
        if (!m_font.Ready()) GTEST_SKIP() << m_font.Why();
        InputManagerTest::SetUp();
    }
    void Char(char16_t unit) { Message(Msg::Char, unit); }
    FontTestWorld m_font{0};
};

}  // namespace

TEST_F(InputCharTest, TypedTextReachesOnlyAFocusWindowAndRegion7DropsCJK) {
    for (char16_t c : std::u16string(u"a")) Char(c);  // no focus: dropped
    KInputTestEdit* edit = FocusEdit();
    EXPECT_TRUE(edit->m_strTyped.empty());
    for (char16_t c : std::u16string(u"a\u4F60\uFF01\u3001")) Char(c);
    EXPECT_EQ(edit->m_strTyped, u"a\u4F60\uFF01\u3001");
    edit->m_strTyped.clear();
    {
        RegionScope region(7);
        for (char16_t c : std::u16string(u"b\u4F60\uFF01\u3001\u00E9")) Char(c);
        EXPECT_EQ(edit->m_strTyped, u"b\u00E9");
    }

    // Control characters come from key presses (repeats included): Enter,
    // Backspace, Escape, Ctrl+A; Ctrl with Alt types nothing.
    edit->m_strTyped.clear();
    Message(Msg::KeyDown, 40);      // Enter
    Message(Msg::KeyDown, 42, 1);   // Backspace, auto-repeated
    Message(Msg::KeyDown, 41);      // Escape
    Message(Msg::KeyDown, Platform::kScancodeLeftCtrl);
    Message(Msg::KeyDown, 4);       // A
    Message(Msg::KeyDown, Platform::kScancodeRightAlt);
    Message(Msg::KeyDown, 4);
    Message(Msg::KeyUp, Platform::kScancodeRightAlt);
    Message(Msg::KeyUp, Platform::kScancodeLeftCtrl);
    Message(Msg::KeyDown, 4);       // a plain A is SDL's text, not a key character
    m_input->Process(0.0);          // after the Enter the rest waited for the frame's keys
    EXPECT_EQ(edit->m_strTyped, (std::u16string{13, 8, 27, 1}));
}

// An edit that gives the focus to the next one on Tab, as the login
// dialog's fields do.
class KInputTestTabEdit : public KInputTestEdit {
    DECLARE_KRUNTIME_CLASS(KInputTestTabEdit)
public:
    void class_PropertiesSetup() override {}
    int OnKey(uint8_t key) override {
        if (key == 0x0F && m_pNext) KWindowManager::Instance()->SetFocus(m_pNext);
        return KInputTestEdit::OnKey(key);
    }
    KWindowBase* m_pNext = nullptr;
};
IMPLEMENT_KRUNTIME_CLASS(KInputTestTabEdit, KInputTestEdit, 0)

// Keys are read once a frame, typed text as it comes: what is typed after
// a Tab (or Enter, or a click) in the same frame waits until the frame has
// moved the focus, and what came before goes where the focus was.
TEST_F(InputCharTest, TextTypedAfterATabInOneFrameGoesWhereTheTabMovedTheFocus) {
    KTestDialog* dialog = m_ui.Dialog(0x0100, 100, 200, 300, 100, 2, 0, {0}, "E");
    auto* account = static_cast<KInputTestTabEdit*>(dialog->AddClientWindow(u"KInputTestTabEdit", 10, 20, 100, 16, 0, 1));
    auto* password = static_cast<KInputTestTabEdit*>(dialog->AddClientWindow(u"KInputTestTabEdit", 10, 40, 100, 16, 1, 1));
    ASSERT_TRUE(account && password);
    account->m_pNext = password;
    m_ui.Manager()->SetFocus(account);
    m_input->Process(0.0);
    // One frame: "tester", Tab, "secret".
    for (char16_t c : std::u16string(u"tester")) Char(c);
    Message(Msg::KeyDown, 43);  // Tab: its character, and the key the frame reads
    m_input->m_KeyboardReceiver.KeyDown(0x0F);
    for (char16_t c : std::u16string(u"secret")) Char(c);
    EXPECT_EQ(account->m_strTyped, u"tester\t");
    EXPECT_TRUE(password->m_strTyped.empty());
    m_input->Process(0.016);
    EXPECT_EQ(account->m_strTyped, u"tester\t");
    EXPECT_EQ(password->m_strTyped, u"secret");
    // The next frame types at once again.
    Char(u'!');
    EXPECT_EQ(password->m_strTyped, u"secret!");
}

TEST_F(InputCharTest, CtrlVGivesTheClipboardThenTheCharacterAndMalformedTextIsReplaced) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    KInputTestEdit* edit = FocusEdit();
    ASSERT_TRUE(Platform::SetClipboardUtf8("hi\xC3"));  // cut short: U+FFFD
    Message(Msg::KeyDown, Platform::kScancodeRightCtrl);
    Message(Msg::KeyDown, 25);  // V
    Message(Msg::KeyUp, Platform::kScancodeRightCtrl);
    EXPECT_EQ(edit->m_strTyped, (std::u16string{u'h', u'i', 0xFFFD, 0x16}));

    // Typed text through the window's own queue: malformed bytes arrive as
    // U+FFFD and are typed.
    edit->m_strTyped.clear();
    ASSERT_TRUE(Platform::ScriptedInput::Text(window.Get(), "x\xFF" "y"));
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    EXPECT_EQ(edit->m_strTyped, (std::u16string{u'x', 0xFFFD, u'y'}));
}

TEST_F(InputCharTest, ACommitEndsTheCompositionOnceAsInputMethodTextUnderTheOffscreenDriver) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    KInputTestEdit* edit = FocusEdit();
    auto* ime = static_cast<KInputTestIMEDialog*>(
        m_ui.Manager()->CreateKDialog(u"KInputTestIMEDialog", 0, 0, 1, 1, KWindowManager::kMessageLayer, 0, 1));
    ASSERT_NE(ime, nullptr);
    m_ui.Manager()->m_pIME = ime;
    m_input->Process(0.0);

    ASSERT_TRUE(Platform::ScriptedInput::Composition(window.Get(), "ni", 2));
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    EXPECT_EQ(m_input->m_bComposing, 1);
    EXPECT_EQ(ime->m_vecComposition, (std::vector<std::u16string>{u"ni"}));
    EXPECT_EQ(ime->m_nCursor, 2);
    // Plain typed text is not taken while composing, the result is, once.
    m_input->ProcessChar(u"q", 0);
    ASSERT_TRUE(Platform::ScriptedInput::Text(window.Get(), "\xE4\xBD\xA0"));  // 你
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    EXPECT_EQ(edit->m_strTyped, u"\u4F60");
    EXPECT_EQ(m_input->m_bComposing, 0);
    EXPECT_GE(ime->m_nCleared, 1);
    EXPECT_GT(m_input->m_dKeyBlockTime, 0.0);

    // A carriage return during a composition ends it and is then typed.
    m_input->ProcessComposition(u"ma", 0);
    m_input->ProcessChar(u"\r", 0);
    EXPECT_EQ(m_input->m_bComposing, 0);
    EXPECT_EQ(edit->m_strTyped, u"\u4F60\r");
}

TEST_F(InputManagerTest, ClearingTheInputMethodWithoutACompositionKeepsTheKeysPressedAroundIt) {
    // A click on the scene clears the input method; a key pressed just
    // before or after the click (a monster clicked, then its attack key)
    // still reaches the controller, in the same frame and the next.
    m_input->m_KeyboardReceiver.KeyDown(0x10);  // Q
    m_input->ClearIME();
    m_input->Process(0.033);
    m_input->ClearIME();
    m_input->m_KeyboardReceiver.KeyUp(0x10);
    m_input->Process(0.033);
    EXPECT_EQ(Calls(), (Lines{"Key 16", "KeyUp 16"}));
    EXPECT_EQ(m_input->m_dKeyBlockTime, 0.0);
    // An ended composition still swallows the keys queued with it.
    m_input->m_bComposing = 1;
    m_input->m_KeyboardReceiver.KeyDown(0x10);
    m_input->ClearIME();
    EXPECT_EQ(m_input->m_bComposing, 0);
    EXPECT_GT(m_input->m_dKeyBlockTime, 0.0);
    m_input->Process(0.033);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(InputManagerTest, ImmediateEventsReplaceTheQueueAndRunAtOnceWithTheMouseLockLifted) {
    Button(Msg::ButtonDown, 1, 10, 10);  // queued, and emptied by the immediate event
    m_input->m_MouseReceiver.SetCurPos(SClientPoint{200, 210});
    m_input->SetMouseButtonUpEvent(1, 1);
    EXPECT_EQ(Calls(), (Lines{"LUp 200,210"}));
    EXPECT_EQ(m_input->m_MouseReceiver.GetEventCount(), 0);
    m_input->SetMouseLock(1);
    m_input->SetMouseCurPos(SClientPoint{300, 310}, 1);
    EXPECT_EQ(Calls().back(), "Move 300,310 300,310");
    EXPECT_EQ(m_input->m_bMouseLock, 1);  // put back
    // Queued mouse events are dropped while the lock holds.
    Button(Msg::ButtonDown, 1, 20, 20);
    m_input->Process(0.0);
    EXPECT_EQ(Calls().back(), "Move 300,310 300,310");
    EXPECT_EQ(m_input->m_MouseReceiver.GetEventCount(), 0);
    m_input->SetMouseLock(0);
}

TEST_F(InputManagerTest, ScriptedKeysTakeTheDevicePathAndTheKeyboardLockHoldsAOneBack) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    KInputInterface_DX8 device;
    device.Init(0, window.Get(), 0, 1, 1);
    ASSERT_EQ(device.InitDevice(), 0);
    device.SetReceiver(&m_input->m_KeyboardReceiver, &m_input->m_MouseReceiver);
    Platform::ScriptedInput::Focus(window.Get(), true);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);

    m_input->AddUnlockKey(0x01);
    Platform::ScriptedInput::Key(window.Get(), 41, true);  // Escape
    Platform::ScriptedInput::Key(window.Get(), 4, true);   // A
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    device.UpdateDevices();  // one poll: Escape, then A
    m_input->Process(0.016);
    EXPECT_TRUE(Calls().empty());
    device.UpdateDevices();
    m_input->Process(0.016);
    EXPECT_EQ(Calls(), (Lines{"Key 1"}));
    // Losing the focus lets every key go and empties the queues.
    Platform::ScriptedInput::Focus(window.Get(), false);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    EXPECT_EQ(m_input->m_KeyboardReceiver.GetKeyState(0x01), 0);
    device.ReleaseDevice();
}

// A window that takes every key (a lock dialog, a message box) opening
// while a key is down is not answered by that key: the press that opened
// it (Enter in the password field, whose character logged in) stays its
// caller's. The key's release and every later press come through.
TEST_F(InputManagerTest, KeysPressedBeforeALockDialogOpensAreHeldBackFromIt) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no window here";
    KInputInterface_DX8 device;
    device.Init(0, window.Get(), 0, 1, 1);
    ASSERT_EQ(device.InitDevice(), 0);
    device.SetReceiver(&m_input->m_KeyboardReceiver, &m_input->m_MouseReceiver);
    KInputInterface* const engineInput = g_pKInputInterface;
    g_pKInputInterface = &device;
    Platform::ScriptedInput::Focus(window.Get(), true);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);

    // Pressed and let go within one frame, before the box opens: only the
    // release comes.
    Platform::ScriptedInput::Key(window.Get(), 40, true);  // Enter
    Platform::ScriptedInput::Key(window.Get(), 40, false);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    m_input->HoldBackKeyPresses();
    device.UpdateDevices();
    m_input->Process(0.016);
    EXPECT_EQ(Calls(), (Lines{"KeyUp 28"}));
    m_controller.m_vecLog.clear();
    // Held down while the box opens: no press, and its release comes.
    Platform::ScriptedInput::Key(window.Get(), 4, true);  // A
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    m_input->HoldBackKeyPresses();
    device.UpdateDevices();
    m_input->Process(0.016);
    EXPECT_TRUE(Calls().empty());
    Platform::ScriptedInput::Key(window.Get(), 4, false);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    device.UpdateDevices();
    m_input->Process(0.016);
    EXPECT_EQ(Calls(), (Lines{"KeyUp 30"}));
    // A press after the box opened answers it.
    m_controller.m_vecLog.clear();
    Platform::ScriptedInput::Key(window.Get(), 40, true);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    device.UpdateDevices();
    m_input->Process(0.016);
    EXPECT_EQ(Calls(), (Lines{"Key 28"}));
    Platform::ScriptedInput::Focus(window.Get(), false);
    for (const Platform::WindowMessage& m : window.Pump()) m_input->OnWindowMessage(m);
    g_pKInputInterface = engineInput;
    device.ReleaseDevice();
}
