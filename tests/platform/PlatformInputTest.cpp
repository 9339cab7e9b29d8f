// The scancode to DIK table, the keyboard device and the scripted input
// source (headless under SDL_VIDEODRIVER=offscreen).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PlatformInput.h"
#include "PlatformWindow.h"
#include "ScriptedWindow.h"

using namespace Platform;

namespace {

// USB usage ids (SDL's scancodes) of keys whose DIK code is an extended
// (0x80 and above) or otherwise easily confused one.
struct SUsageDik {
    uint32_t usage;
    uint8_t dik;
} const kPlatformInputTestCodes[] = {
    {88, 0x9C},   // keypad Enter
    {228, 0x9D},  // right Ctrl
    {230, 0xB8},  // right Alt
    {70, 0xB7},   // Print Screen
    {72, 0xC5},   // Pause
    {84, 0xB5},   // keypad divide
    {224, 0x1D},  // left Ctrl
    {226, 0x38},  // left Alt
    {225, 0x2A},  // left Shift
    {229, 0x36},  // right Shift
    {40, 0x1C},   // Enter
    {41, 0x01},   // Escape
    {4, 0x1E},    // A
    {53, 0x29},   // grave accent
    {82, 0xC8},   // Up
    {83, 0x45},   // Num Lock
    {85, 0x37},   // keypad multiply
    {99, 0x53},   // keypad full stop
};

TEST(PlatformInputTable, ScancodesMapToTheirDikCodesAndBack) {
    for (const SUsageDik& c : kPlatformInputTestCodes) {
        EXPECT_EQ(DikFromScancode(c.usage), c.dik) << c.usage;
        EXPECT_EQ(DikFromScancode(ScancodeFromDik(c.dik)), c.dik) << c.usage;
    }
    EXPECT_EQ(ScancodeFromDik(0x9C), 88u);
    // No DIK code: an unused usage, one past SDL's range, and code 0.
    EXPECT_EQ(DikFromScancode(0), 0);
    EXPECT_EQ(DikFromScancode(1000), 0);
    EXPECT_EQ(DikFromScancode(UINT32_MAX), 0);
    EXPECT_EQ(ScancodeFromDik(0), 0u);
    // Every code that has a scancode maps back to itself.
    for (int dik = 1; dik < kDikCount; ++dik) {
        if (uint32_t sc = ScancodeFromDik(uint8_t(dik))) {
            EXPECT_EQ(DikFromScancode(sc), dik) << dik;
        }
    }
}

class PlatformInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_window.Get()) GTEST_SKIP() << "no window here: " << WindowLastError();
    }
    ScriptedWindow m_window;
};

TEST_F(PlatformInputTest, ScriptedInputArrivesAsWholeMessagesInOrderWithPostedOnes) {
    Window* w = m_window.Get();
    StartTextInput();
    ASSERT_TRUE(ScriptedInput::MouseMove(w, 30, 40));
    ASSERT_TRUE(PostWindowMessage(w, WindowMsg::VideoEvent, 5));
    ASSERT_TRUE(ScriptedInput::Button(w, 1, true, 31, 41));
    ASSERT_TRUE(ScriptedInput::Button(w, 1, false, 32, 42));
    ASSERT_TRUE(ScriptedInput::DoubleClick(w, 2, 33, 43));
    ASSERT_TRUE(ScriptedInput::Wheel(w, -2));
    ASSERT_TRUE(ScriptedInput::Key(w, 4, true, true));
    ASSERT_TRUE(ScriptedInput::Composition(w, "\xE4\xBD\xA0", 1));
    // 'a', U+4F60, U+1F600 (a surrogate pair), then a cut sequence.
    ASSERT_TRUE(ScriptedInput::Text(w, "a\xE4\xBD\xA0\xF0\x9F\x98\x80\xE4\xBD"));
    ASSERT_TRUE(ScriptedInput::Close(w));  // the title bar's close button
    // Refused: no window, a button or scancode that does not exist.
    EXPECT_FALSE(ScriptedInput::MouseMove(nullptr, 1, 1));
    EXPECT_FALSE(ScriptedInput::Button(w, 3, true, 0, 0));
    EXPECT_FALSE(ScriptedInput::Key(w, 512, true));

    struct Expected {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        int32_t x, y;
        std::u16string text;
    } const expected[] = {
        {WindowMsg::MouseMove, 0, 0, 30, 40, u""},
        {WindowMsg::VideoEvent, 5, 0, 0, 0, u""},
        {WindowMsg::ButtonDown, 1, 0, 31, 41, u""},
        {WindowMsg::ButtonUp, 1, 0, 32, 42, u""},
        {WindowMsg::DoubleClick, 2, 0, 33, 43, u""},
        {WindowMsg::MouseWheel, 0, -240, 0, 0, u""},
        {WindowMsg::KeyDown, 4, 1, 0, 0, u""},
        {WindowMsg::TextEditing, 0, 1, 0, 0, u"\u4F60"},
        {WindowMsg::Char, u'a', 0, 0, 0, u""},
        {WindowMsg::Char, 0x4F60, 0, 0, 0, u""},
        {WindowMsg::Char, 0xD83D, 0, 0, 0, u""},
        {WindowMsg::Char, 0xDE00, 0, 0, 0, u""},
        {WindowMsg::Char, 0xFFFD, 0, 0, 0, u""},
        {WindowMsg::Close, 0, 0, 0, 0, u""},
    };
    std::vector<WindowMessage> got;
    for (const WindowMessage& m : m_window.Pump())
        if (m.message >= WindowMsg::MouseMove || m.message == WindowMsg::Close) got.push_back(m);
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].window, w);
        EXPECT_EQ(got[i].message, expected[i].message);
        EXPECT_EQ(got[i].wParam, expected[i].wParam);
        EXPECT_EQ(got[i].lParam, expected[i].lParam);
        EXPECT_EQ(got[i].x, expected[i].x);
        EXPECT_EQ(got[i].y, expected[i].y);
        EXPECT_EQ(got[i].text, expected[i].text);
    }
}

TEST_F(PlatformInputTest, ScriptedTextAndCompositionsComeOnlyWhileTextInputIsOn) {
    Window* w = m_window.Get();
    // Whether text input is on when the message is taken from the queue
    // decides, as SDL decides when it turns a key press into text.
    const struct {
        bool on;
        size_t texts;
    } cases[] = {{false, 0}, {true, 2}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        if (c.on)
            StartTextInput();
        else
            StopTextInput();
        EXPECT_EQ(IsTextInputActive(), c.on);
        ASSERT_TRUE(ScriptedInput::Key(w, 4, true));
        ASSERT_TRUE(ScriptedInput::Composition(w, "a", 1));
        ASSERT_TRUE(ScriptedInput::Text(w, "a"));
        ASSERT_TRUE(ScriptedInput::Key(w, 4, false));
        size_t keys = 0, texts = 0;
        for (const WindowMessage& m : m_window.Pump()) {
            keys += m.message == WindowMsg::KeyDown || m.message == WindowMsg::KeyUp ? 1 : 0;
            texts += m.message == WindowMsg::Char || m.message == WindowMsg::TextEditing ? 1 : 0;
        }
        EXPECT_EQ(keys, 2u) << "the keys come either way";
        EXPECT_EQ(texts, c.texts);
    }
    StartTextInput();
    ScriptedInput::Reset();
}

TEST_F(PlatformInputTest, TheKeyboardReadsOnlyWithTheFocusAndScriptedKeysCountOnceTaken) {
    Window* w = m_window.Get();
    InputSystem* input = InputSystem::Create();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->CreateKeyboard(nullptr), nullptr);
    KeyboardDevice* keyboard = input->CreateKeyboard(w);
    ASSERT_NE(keyboard, nullptr);
    uint8_t state[kDikCount];

    ScriptedInput::Focus(w, false);
    m_window.Pump();
    EXPECT_FALSE(HasKeyboardFocus(w));
    EXPECT_FALSE(keyboard->Acquire());
    EXPECT_FALSE(keyboard->GetDeviceState(state));

    ScriptedInput::Focus(w, true);
    ScriptedInput::Key(w, 88, true);   // keypad Enter
    ScriptedInput::Key(w, 228, true);  // right Ctrl
    EXPECT_FALSE(keyboard->Acquire()) << "the focus counts once its message is taken";
    m_window.Pump();
    ASSERT_TRUE(keyboard->Acquire());
    ASSERT_TRUE(keyboard->Poll());
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    for (int dik = 0; dik < kDikCount; ++dik)
        EXPECT_EQ(state[dik], (dik == 0x9C || dik == 0x9D) ? 0x80 : 0) << dik;

    ScriptedInput::Key(w, 88, false);
    m_window.Pump();
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x9C], 0);
    EXPECT_EQ(state[0x9D], 0x80);

    // Losing the focus: nothing is read, the device must be acquired again,
    // and the keys held were let go meanwhile.
    ScriptedInput::Focus(w, false);
    m_window.Pump();
    EXPECT_FALSE(keyboard->GetDeviceState(state));
    EXPECT_FALSE(keyboard->IsAcquired());
    ScriptedInput::Focus(w, true);
    m_window.Pump();
    EXPECT_FALSE(keyboard->GetDeviceState(state));
    ASSERT_TRUE(keyboard->Acquire());
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x9D], 0);
    delete keyboard;
    input->Release();
}

// A key pressed and let go between two reads (a short tap at a low frame
// rate) reads down once and up on the next read: one press, not none. A
// repeat does not count as a new press, and losing the focus drops a kept one.
TEST_F(PlatformInputTest, AKeyTappedBetweenTwoReadsReadsDownOnceThenUp) {
    Window* w = m_window.Get();
    InputSystem* input = InputSystem::Create();
    ASSERT_NE(input, nullptr);
    KeyboardDevice* keyboard = input->CreateKeyboard(w);
    ASSERT_NE(keyboard, nullptr);
    uint8_t state[kDikCount];
    ScriptedInput::Focus(w, true);
    m_window.Pump();
    ASSERT_TRUE(keyboard->Acquire());
    ASSERT_TRUE(keyboard->GetDeviceState(state));

    constexpr uint32_t kScancodeA = 4;  // DIK 0x1E
    ScriptedInput::Key(w, kScancodeA, true);
    ScriptedInput::Key(w, kScancodeA, false);
    m_window.Pump();
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x1E], 0x80) << "the tap reads as a press";
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x1E], 0) << "and its release on the next read";

    // Two taps between two reads are still one press.
    for (int i = 0; i < 2; ++i) {
        ScriptedInput::Key(w, kScancodeA, true);
        ScriptedInput::Key(w, kScancodeA, false);
    }
    m_window.Pump();
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x1E], 0x80);
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x1E], 0);

    // A repeat is no new press.
    ScriptedInput::Key(w, kScancodeA, true, true);
    ScriptedInput::Key(w, kScancodeA, false);
    m_window.Pump();
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x1E], 0);

    // A tap followed by the loss of the focus is dropped with the held keys.
    ScriptedInput::Key(w, kScancodeA, true);
    ScriptedInput::Key(w, kScancodeA, false);
    ScriptedInput::Focus(w, false);
    ScriptedInput::Focus(w, true);
    m_window.Pump();
    ASSERT_TRUE(keyboard->Acquire());
    ASSERT_TRUE(keyboard->GetDeviceState(state));
    EXPECT_EQ(state[0x1E], 0);
    delete keyboard;
    input->Release();
}

// A modifier held when another key goes down reads as down with it, though
// both are let go before the next read (a quick Shift+P, Shift already read
// as down: the P must not read alone); a modifier let go before the key
// went down does not come with it.
TEST_F(PlatformInputTest, AModifierHeldAtAKeysPressReadsDownWithIt) {
    Window* w = m_window.Get();
    InputSystem* input = InputSystem::Create();
    ASSERT_NE(input, nullptr);
    KeyboardDevice* keyboard = input->CreateKeyboard(w);
    ASSERT_NE(keyboard, nullptr);
    uint8_t state[kDikCount];
    ScriptedInput::Focus(w, true);
    m_window.Pump();
    ASSERT_TRUE(keyboard->Acquire());
    ASSERT_TRUE(keyboard->GetDeviceState(state));

    constexpr uint32_t kScancodeP = 19, kScancodeLeftShift = 225;  // DIK 0x19, 0x2A
    struct Case {
        const char* what;
        bool shiftUpFirst;  // Shift let go before P goes down
        uint8_t shift;      // Shift as the read after P reads it
    } const cases[] = {{"Shift held over P's press", false, 0x80}, {"Shift let go before P", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInput::Key(w, kScancodeLeftShift, true);
        m_window.Pump();
        ASSERT_TRUE(keyboard->GetDeviceState(state));
        EXPECT_EQ(state[0x2A], 0x80);
        if (c.shiftUpFirst) ScriptedInput::Key(w, kScancodeLeftShift, false);
        ScriptedInput::Key(w, kScancodeP, true);
        ScriptedInput::Key(w, kScancodeP, false);
        if (!c.shiftUpFirst) ScriptedInput::Key(w, kScancodeLeftShift, false);
        m_window.Pump();
        ASSERT_TRUE(keyboard->GetDeviceState(state));
        EXPECT_EQ(state[0x19], 0x80) << "the tapped P";
        EXPECT_EQ(state[0x2A], c.shift);
        ASSERT_TRUE(keyboard->GetDeviceState(state));
        EXPECT_EQ(state[0x19], 0);
        EXPECT_EQ(state[0x2A], 0);
    }
    delete keyboard;
    input->Release();
}

TEST_F(PlatformInputTest, ScriptedMessagesForAWindowThatWentAwayAreDropped) {
    WindowDesc desc;
    desc.width = desc.height = 16;
    Window* other = Window::Create(desc);
    ASSERT_NE(other, nullptr);
    ScriptedInput::Key(other, 4, true);
    ScriptedInput::Focus(other, true);
    ScriptedInput::MouseMove(m_window.Get(), 7, 8);
    ASSERT_TRUE(Window::Destroy(other));
    std::vector<WindowMessage> got;
    for (const WindowMessage& m : m_window.Pump())
        if (m.message >= WindowMsg::FocusGained) got.push_back(m);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WindowMsg::MouseMove);
    EXPECT_EQ(got[0].window, m_window.Get());
    EXPECT_EQ(got[0].x, 7);
}

}  // namespace
