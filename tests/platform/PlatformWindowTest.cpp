// The SDL window and its message queue (headless under SDL_VIDEODRIVER=offscreen).
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "PlatformWindow.h"

using namespace Platform;

namespace {

// Each test starts with its own 320 by 200 window and an empty queue, so the messages it reads are
// the ones it caused itself, apart from focus or visibility changes, which Next passes over.
class PlatformWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDesc desc;
        desc.title = u"Orvans";
        desc.width = 320;
        desc.height = 200;
        m_window = Window::Create(desc);
        // The skip returns from SetUp and the test body does not run, but TearDown still does,
        // hence its null check.
        if (!m_window) GTEST_SKIP() << "no window here: " << WindowLastError();
        WindowMessage m;
        // Creating a window may queue messages of its own; they are taken here so that no test
        // counts them.
        while (PeekWindowMessage(&m)) {
        }
    }
    void TearDown() override {
        if (m_window) Window::Destroy(m_window);
    }
    // The next message that is not about focus or visibility.
    bool Next(WindowMessage* m) {
        // Ids strictly between Close and Char are taken off the queue and lost. False means the
        // queue ran empty, which is how the tests show that nothing else arrived.
        while (PeekWindowMessage(m))
            if (m->message >= WindowMsg::Char || m->message <= WindowMsg::Close) return true;
        return false;
    }
    Window* m_window = nullptr;
};

TEST_F(PlatformWindowTest, PrivateMessagesArriveForTheirWindowInOrder) {
    ASSERT_TRUE(PostWindowMessage(m_window, WindowMsg::ToggleScreenMode));
    std::thread video([&] { PostWindowMessage(m_window, WindowMsg::VideoEvent, 7, -3); });
    // Joining before the first read fixes the order: the toggle from this thread, then the event
    // from the other.
    video.join();
    WindowMessage m;
    ASSERT_TRUE(Next(&m));
    // Plain numbers pin the message ids themselves; comparing with the enum would still pass if
    // its values moved.
    EXPECT_EQ(m.message, 1038u);
    EXPECT_EQ(m.window, m_window);
    ASSERT_TRUE(Next(&m));
    EXPECT_EQ(m.message, 1037u);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(m.lParam, -3);
    EXPECT_FALSE(Next(&m));
    PostQuitMessage(5);
    // This wait does not go through Next, so the quit message has to be the very next one; its
    // exit code comes in wParam.
    ASSERT_TRUE(WaitWindowMessage(&m, 1000));
    EXPECT_EQ(m.message, WindowMsg::Quit);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_FALSE(PostWindowMessage(nullptr, WindowMsg::ToggleScreenMode));
}

TEST_F(PlatformWindowTest, MessagesForADestroyedWindowAreDropped) {
    WindowDesc desc;
    desc.width = desc.height = 16;
    Window* other = Window::Create(desc);
    ASSERT_NE(other, nullptr);
    // Posted before the message for m_window, so if it outlived its window the first Next would
    // return it.
    PostWindowMessage(other, WindowMsg::ToggleScreenMode);
    PostWindowMessage(m_window, WindowMsg::VideoEvent);
    EXPECT_TRUE(Window::Destroy(other));
    EXPECT_FALSE(Window::IsLive(other));
    WindowMessage m;
    ASSERT_TRUE(Next(&m));
    EXPECT_EQ(m.message, WindowMsg::VideoEvent);
    EXPECT_EQ(m.window, m_window);
    EXPECT_FALSE(Next(&m));
}

TEST_F(PlatformWindowTest, AMessagePostedAfterAnUnfinishedPeekIsTakenAtOnce) {
    // A loop that stops at a quit message leaves the rest of its poll unread;
    // the next peek must still see what was posted meanwhile.
    PostQuitMessage(2);
    WindowMessage m;
    ASSERT_TRUE(PeekWindowMessage(&m));
    EXPECT_EQ(m.message, WindowMsg::Quit);
    ASSERT_TRUE(PostWindowMessage(m_window, WindowMsg::Close));
    ASSERT_TRUE(Next(&m));
    EXPECT_EQ(m.message, WindowMsg::Close);
    EXPECT_EQ(m.window, m_window);
    EXPECT_FALSE(Next(&m));
}

TEST_F(PlatformWindowTest, PumpingKeepsEveryMessageQueuedForTheNextPeek) {
    // What a wait inside a frame does: the window answers, nothing is taken.
    ASSERT_TRUE(PostWindowMessage(m_window, WindowMsg::ToggleScreenMode));
    ASSERT_TRUE(PostWindowMessage(m_window, WindowMsg::Close));
    // Several pumps in a row would show a message lost, doubled or reordered by any of them.
    for (int i = 0; i < 3; ++i) PumpWindowEvents();
    WindowMessage m;
    ASSERT_TRUE(Next(&m));
    EXPECT_EQ(m.message, WindowMsg::ToggleScreenMode);
    ASSERT_TRUE(Next(&m));
    EXPECT_EQ(m.message, WindowMsg::Close);
    EXPECT_FALSE(Next(&m));
}

TEST_F(PlatformWindowTest, ClientSizeRecordAndGammaRamp) {
    GfxRect rc;
    ASSERT_TRUE(m_window->GetClientRect(&rc));
    EXPECT_EQ(rc.right, 320);
    EXPECT_EQ(rc.bottom, 200);
    m_window->SetClientSize(400, 300);
    ASSERT_TRUE(m_window->GetClientRect(&rc));
    EXPECT_EQ(rc.right, 400);
    WindowRecord record{m_window, 0, 0, rc.right, rc.bottom, 1};
    EXPECT_EQ(record.hWnd, m_window);
    // The ramp is kept even where the display refuses it.
    EXPECT_FALSE(m_window->HasGammaRamp());
    GfxGammaRamp ramp;
    // A half-bright ramp, unlike a straight one: entry 1 is 257 / 2 = 128 and entry 255 is 65535 /
    // 2 = 32767, which fits 16 bits.
    for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 257 / 2);
    m_window->SetGammaRamp(ramp);
    ASSERT_TRUE(m_window->HasGammaRamp());
    EXPECT_EQ(std::memcmp(&m_window->LastGammaRamp(), &ramp, sizeof(ramp)), 0);
    DisplayMode desktop;
    ASSERT_TRUE(GetDesktopDisplayMode(&desktop));
    EXPECT_GT(desktop.width, 0u);
    EXPECT_GT(desktop.refreshRate, 0u);
}

}  // namespace
