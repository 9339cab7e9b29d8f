// The keyboard and mouse receivers, the keyboard read through the input
// interface, and what the input manager keeps of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "InputTestSupport.h"
#include "KSingletonScope.h"
#include "ScriptedWindow.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "input/InputReceiver.h"
#include "input/KInputInterface.h"
#include "PlatformInput.h"

namespace {

// Checks the receivers in three settings: called directly, fed by a keyboard interface on a
// scripted window, and held by the input manager. The two drain helpers empty a receiver's queue
// into a vector, so a test compares a whole sequence, order included, and leaves the queue empty
// for its next step. In the window tests a scripted key reaches a receiver in a fixed order:
// script it, pump the window, then poll the device. Mouse-look reaches beyond its receiver into
// the input manager singleton, so tests that lock the mouse make a fresh manager first.
std::vector<std::pair<int32_t, int32_t>> DrainKeys(CKeyboardReceiver& keys) {
    std::vector<std::pair<int32_t, int32_t>> out;
    int32_t key = -1;
    for (int32_t kind; (kind = keys.GetKeyEvent(key)) != CKeyboardReceiver::KEY_NONE;) out.emplace_back(kind, key);
    return out;
}

// The mouse queue hands out the oldest event first, the reverse of the keyboard's, so the vector
// reads in the order in which things happened.
std::vector<SMouseEvent> DrainMouse(CMouseReceiver& mouse) {
    std::vector<SMouseEvent> out;
    SMouseEvent e;
    while (mouse.GetEvent(e)) out.push_back(e);
    return out;
}

TEST(KeyboardReceiver, KeepsTheStateAndHandsOutTheLatestEventFirst) {
    CKeyboardReceiver keys;
    // The odd start value shows that asking an empty queue leaves the output argument untouched;
    // only the returned kind tells whether a key was delivered.
    int32_t key = 77;
    EXPECT_EQ(keys.GetKeyEvent(key), CKeyboardReceiver::KEY_NONE);
    EXPECT_EQ(key, 77);
    keys.KeyDown(0x1E);  // A
    keys.KeyDown(0x30);  // B
    keys.KeyUp(0x1E);
    EXPECT_EQ(keys.GetKeyState(0x1E), 0);
    EXPECT_EQ(keys.GetKeyState(0x30), 1);
    // Pairs are kind and code, with 0 for a press and 1 for a release. A down, B down, A up come
    // back reversed, while the state queried above already shows the final picture: A up, B held.
    EXPECT_EQ(DrainKeys(keys), (std::vector<std::pair<int32_t, int32_t>>{{1, 0x1E}, {0, 0x30}, {0, 0x1E}}));

    // Codes outside 0..255 change nothing and queue nothing.
    for (int32_t bad : {256, 0x203B, -1, INT32_MIN}) {
        // 0x203B is not cut down to its low byte 0x3B: it is refused whole, as the empty queue
        // below shows.
        keys.KeyDown(bad);
        keys.KeyUp(bad);
        EXPECT_EQ(keys.GetKeyState(bad), 0);
    }
    EXPECT_EQ(keys.GetEventCount(), 0);
    keys.KeyDown(255);
    EXPECT_EQ(keys.m_byKeyState[255], 1);

    // ClearEvents keeps the state; Reset lets every key go as well.
    keys.ClearEvents();
    EXPECT_EQ(keys.GetEventCount(), 0);
    EXPECT_EQ(keys.GetKeyState(0x30), 1);
    // Gives Reset both a queued event and held keys to clear; 0x30 and 255 are still down from the
    // steps above.
    keys.KeyDown(0x10);
    keys.Reset();
    EXPECT_EQ(keys.GetEventCount(), 0);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keys.m_byKeyState[code], 0) << code;
}

TEST(MouseReceiver, FirstMoveDeltaIsThePositionAndEventsComeOutInOrder) {
    CMouseReceiver mouse;
    mouse.SetCurPos({400, 300});
    mouse.MouseMoved();
    EXPECT_EQ(mouse.m_nDeltaX, 400);
    EXPECT_EQ(mouse.m_nDeltaY, 300);
    mouse.SetCurPos({390, 310});
    mouse.MouseMoved();
    // Deltas run from the position at the previous MouseMoved: 390 - 400 = -10 and 310 - 300 = 10.
    EXPECT_EQ(mouse.m_nDeltaX, -10);
    EXPECT_EQ(mouse.m_nDeltaY, 10);

    mouse.MouseButtonDown(1);
    mouse.MouseButtonDown(2);
    mouse.MouseButtonDown(4);
    mouse.MouseButtonDown(8);  // sets its bit, queues nothing
    // The button arguments are bits that add up: 1 + 2 + 4 + 8 = 0x0F, and releasing 2 leaves
    // 0x0D.
    EXPECT_EQ(mouse.m_byButtons, 0x0F);
    mouse.MouseButtonUp(2);
    EXPECT_EQ(mouse.m_byButtons, 0x0D);
    mouse.MouseButtonUp(1);
    mouse.MouseButtonUp(4);
    mouse.MouseButtonUp(8);
    EXPECT_EQ(mouse.m_byButtons, 0);
    mouse.AddEvent(MOUSE_LBUTTON_DBCLICK);
    mouse.MouseWheel(-960);
    EXPECT_EQ(mouse.m_nWheelDelta, -960);
    // Each entry is kind, x, y. Presses of buttons 1, 2 and 4 are kinds 0, 1 and 2, their releases
    // 3, 4 and 5; 8 is a move, 6 the double click and 9 the wheel. Button 2 went up before button
    // 1, hence 4 before 3. Button 8 has no entry for either direction.
    const std::vector<SMouseEvent> expected = {
        {8, 400, 300}, {8, 390, 310}, {0, 390, 310}, {1, 390, 310}, {2, 390, 310},
        {4, 390, 310}, {3, 390, 310}, {5, 390, 310}, {6, 390, 310}, {9, 390, 310},
    };
    EXPECT_EQ(DrainMouse(mouse), expected);

    // Reset: deltas, wheel and buttons cleared, the next move a first move.
    mouse.MouseButtonDown(1);
    mouse.Reset();
    EXPECT_EQ(mouse.GetEventCount(), 0);
    EXPECT_EQ(mouse.m_byButtons, 0);
    EXPECT_EQ(mouse.m_nDeltaX, 0);
    EXPECT_EQ(mouse.m_nWheelDelta, 0);
    mouse.SetCurPos({5, 6});
    mouse.MouseMoved();
    EXPECT_EQ(mouse.m_nDeltaX, 5);
    EXPECT_EQ(mouse.m_nDeltaY, 6);
}

TEST(MouseReceiver, MouseLookSavesThePointAndPutsTheCursorBack) {
    KSingletonScope singletons;
    CInputManager* input = singletons.Fresh<CInputManager>();
    CMouseReceiver mouse;
    mouse.SetCurPos({50, 60});
    mouse.MouseMoved();
    mouse.ResoreMouse();  // outside mouse-look: nothing
    EXPECT_EQ(mouse.m_ptPos.x, 50);
    mouse.UnLockMouse();  // without a lock: nothing
    EXPECT_EQ(mouse.m_bMouseLook, 0);

    mouse.LockMouse();
    EXPECT_EQ(mouse.m_bMouseLook, 1);
    EXPECT_EQ(mouse.m_ptSaved.x, 50);
    EXPECT_EQ(input->m_bWin32MouseCapture, 1) << "the game window holds the mouse";
    mouse.SetCurPos({70, 80});
    mouse.LockMouse();  // saves again, already looking
    EXPECT_EQ(mouse.m_ptSaved.x, 70);
    mouse.SetCurPos({90, 95});
    mouse.MouseMoved();
    // Locking does not move the previous position. That is still x = 50 from the only MouseMoved
    // so far, so the delta is 90 - 50 = 40, not 90 - 70.
    EXPECT_EQ(mouse.m_nDeltaX, 40);
    mouse.ResoreMouse();
    EXPECT_EQ(mouse.m_ptPos.x, 70);
    EXPECT_EQ(mouse.m_ptPos.y, 80);
    EXPECT_EQ(mouse.m_ptPrevPos.x, 70);
    EXPECT_EQ(mouse.m_nDeltaX, 0);
    EXPECT_EQ(mouse.m_nDeltaY, 0);
    // Restoring set the previous position to the saved point too, so this move gives 75 - 70 = 5.
    // Had it stayed at 90, the cursor's jump back would show up as a movement of -15.
    mouse.SetCurPos({75, 80});
    mouse.MouseMoved();
    EXPECT_EQ(mouse.m_nDeltaX, 5) << "the next delta counts from the saved point";
    mouse.Reset();
    EXPECT_EQ(mouse.m_bMouseLook, 0);
    EXPECT_EQ(input->m_bWin32MouseCapture, 0);
}

class KeyboardInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests may use the window
        // without checking it again.
        if (!m_window.Get()) GTEST_SKIP() << "no window here";
        m_input.Init(0, m_window.Get(), 0, 1, 1);
        ASSERT_EQ(m_input.InitDevice(), 0);
        ASSERT_NE(m_input.m_pKeyboard, nullptr);
        ASSERT_TRUE(m_input.m_pKeyboard->HasDevice());
        m_input.SetReceiver(&m_keys, &m_mouse);
        Platform::ScriptedInput::Focus(m_window.Get(), true);
        m_window.Pump();
    }
    void Key(uint32_t usage, bool down) { Platform::ScriptedInput::Key(m_window.Get(), usage, down); }

    // Declared first, so the window is destroyed last, after the interface that was set up on it.
    ScriptedWindow m_window;
    KInputInterface_DX8 m_input;
    CKeyboardReceiver m_keys;
    CMouseReceiver m_mouse;
};

TEST_F(KeyboardInterfaceTest, EachPollReportsTheChangesInAscendingCodeOrder) {
    Key(230, true);  // right Alt 0xB8
    Key(4, true);    // A 0x1E
    Key(41, true);   // Escape 0x01
    Key(88, true);   // keypad Enter 0x9C
    m_window.Pump();
    // A poll compares the device's state with the last one code by code, so the order in which the
    // keys were pressed above is lost.
    m_input.UpdateDevices();
    // Queued 0x01, 0x1E, 0x9C, 0xB8; handed out the other way round.
    EXPECT_EQ(DrainKeys(m_keys),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 0xB8}, {0, 0x9C}, {0, 0x1E}, {0, 0x01}}));
    m_input.UpdateDevices();
    EXPECT_EQ(m_keys.GetEventCount(), 0) << "nothing changed";
    Key(4, false);
    m_window.Pump();
    m_input.UpdateDevices();
    EXPECT_EQ(DrainKeys(m_keys), (std::vector<std::pair<int32_t, int32_t>>{{1, 0x1E}}));
    EXPECT_EQ(m_keys.GetKeyState(0xB8), 1);
}

TEST_F(KeyboardInterfaceTest, NoKeysWithoutTheFocusAndTheChangesOnItsReturn) {
    Key(4, true);
    m_window.Pump();
    EXPECT_TRUE(m_input.m_pKeyboard->Update());
    DrainKeys(m_keys);

    Platform::ScriptedInput::Focus(m_window.Get(), false);  // lets the scripted keys go
    m_window.Pump();
    Key(5, true);  // B goes down while the window is in the background
    m_window.Pump();
    // A failed read reports no changes, so the receiver goes on holding A as pressed although the
    // window has let it go. That difference is what the first successful read after the focus
    // returns has to report.
    EXPECT_FALSE(m_input.m_pKeyboard->Update());
    EXPECT_EQ(m_keys.GetEventCount(), 0);

    Platform::ScriptedInput::Focus(m_window.Get(), true);
    m_window.Pump();
    EXPECT_TRUE(m_input.m_pKeyboard->Update()) << "acquired again on the first failed read";
    // A went up while away; B is still held as the window sees the state.
    EXPECT_EQ(DrainKeys(m_keys), (std::vector<std::pair<int32_t, int32_t>>{{0, 0x30}, {1, 0x1E}}));
}

TEST(KeyboardInterface, WithoutAWindowOrKeyboardThereAreNoKeysAndTheBaseHasNoDevice) {
    KInputInterface base;
    EXPECT_EQ(base.InitDevice(), -1);

    KInputInterface_DX8 input;
    input.Init(0, nullptr, 0, 1, 1);
    ASSERT_EQ(input.InitDevice(), 0) << "a keyboard without a device is no failure";
    ASSERT_NE(input.m_pKeyboard, nullptr);
    EXPECT_FALSE(input.m_pKeyboard->HasDevice());
    EXPECT_FALSE(input.m_pKeyboard->Update());
    input.UpdateDevices();
    EXPECT_EQ(input.InitDevice(), 0) << "a second set-up starts afresh";
    input.ReleaseDevice();
    EXPECT_EQ(input.m_pKeyboard, nullptr);
    EXPECT_EQ(input.m_pDirectInput, nullptr);

    KInputInterface_DX8 mouseOnly;
    // The fourth argument asks for a keyboard. With 0 no keyboard object is made at all, whereas
    // above, with 1 but no window, there is one that has no device.
    mouseOnly.Init(0, nullptr, 0, 0, 1);
    ASSERT_EQ(mouseOnly.InitDevice(), 0);
    EXPECT_EQ(mouseOnly.m_pKeyboard, nullptr);
    mouseOnly.UpdateDevices();
}

TEST(InputManagerReceivers, TheMapperIsOwnedAndTheReceiversReset) {
    KSingletonScope singletons;
    CInputManager* input = singletons.Fresh<CInputManager>();
    EXPECT_EQ(input->GetInputMapper(), nullptr);
    bool firstGone = false, secondGone = false;
    auto* first = new CTestInputMapper();
    // The mapper reports its own deletion through a flag that outlives it, since the object cannot
    // be looked at once it is gone.
    first->m_pDeleted = &firstGone;
    input->SetInputMapper(first);
    input->SetInputMapper(nullptr);
    input->SetInputMapper(first);  // the one installed: kept, not deleted
    EXPECT_FALSE(firstGone);
    EXPECT_EQ(input->m_pInputMapper, first);
    auto* second = new CTestInputMapper();
    second->m_pDeleted = &secondGone;
    input->SetInputMapper(second);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(input->GetInputMapper(), second);

    input->m_KeyboardReceiver.KeyDown(0x1D);
    input->m_MouseReceiver.MouseButtonDown(2);
    input->m_MouseReceiver.LockMouse();
    input->ResetReceiver();
    EXPECT_EQ(input->m_KeyboardReceiver.GetKeyState(0x1D), 0);
    EXPECT_EQ(input->m_KeyboardReceiver.GetEventCount(), 0);
    EXPECT_EQ(input->m_MouseReceiver.m_byButtons, 0);
    EXPECT_EQ(input->m_MouseReceiver.GetEventCount(), 0);
    EXPECT_EQ(input->m_MouseReceiver.m_bMouseLook, 0);

    input->Destroy();  // deletes the mapper at shutdown, then the input manager
    // From here the old pointer is dead, so the checks use the flag and the class's static
    // functions.
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(CInputManager::Exists());
    CInputManager* next = CInputManager::Instance();  // a later engine starts afresh
    EXPECT_EQ(next->GetInputMapper(), nullptr);
    EXPECT_EQ(next->m_nRepeatKey, CInputManager::kNoKey);
}

}  // namespace
