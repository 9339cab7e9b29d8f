// The sample movie as a new player meets it. Offline, on the sample tree:
// the movie script started by UseScript brings in the letterbox bars and
// types the speaker's name and the speech line into the bottom bar (read
// back from the screen), its actor walks and is taken away, and the movie
// closes by itself; started again, Escape (the key, through the input
// device and the window manager) runs the movie's end script, which ends
// the movie at once. Connected, the local test server receives the
// script-state report on show and on hide.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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
#include "WorldMessages.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "options/KGraphicManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "render/TransitionManager.h"
#include "scene/KViewport.h"
#include "script/KOrvanMovieDlg.h"
#include "script/MovieActorScriptCmds.h"
#include "script/ScriptManager.h"
#include "ui/KWindowManager.h"
#include "character/HeadInfo.h"
#include "pawn/KGhostNPC.h"
#include "PlatformInput.h"
#include "PlatformWindow.h"

namespace {

constexpr uint32_t kShotWidth = 320;
constexpr uint32_t kShotHeight = 240;
constexpr uint32_t kEscapeScancode = 41;

// A pixel whose colour channels are all at most a few steps above black.
bool Dark(uint32_t argb) {
    return ((argb >> 16) & 0xFF) <= 8 && ((argb >> 8) & 0xFF) <= 8 && (argb & 0xFF) <= 8;
}

// The share of dark pixels in a box of the screen (x0..x1, y0..y1, ends out).
double DarkShare(const std::vector<uint32_t>& px, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    size_t dark = 0, all = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            dark += Dark(px[y * kShotWidth + x]) ? 1 : 0;
            ++all;
        }
    return all ? double(dark) / double(all) : 0.0;
}

// Pixels of a box that are bright (every channel above 150): typed text on
// the black bar.
size_t Bright(const std::vector<uint32_t>& px, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    size_t n = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const uint32_t c = px[y * kShotWidth + x];
            n += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) > 150 ? 1 : 0;
        }
    return n;
}

// With KORVANS_TEST_SHOTS set to a folder, the frame is kept there as a
// PPM picture to look at.
void KeepShot(const std::vector<uint32_t>& px, const char* name) {
    const char* folder = std::getenv("KORVANS_TEST_SHOTS");
    if (!folder || px.size() != size_t(kShotWidth) * kShotHeight) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%u %u\n255\n", kShotWidth, kShotHeight);
    for (uint32_t c : px) {
        const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

KOrvanMovieDlg* MovieDialog() {
    return static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
}

class MovieEndToEndTest : public GameEngineTestBase {
public:
    ~MovieEndToEndTest() noexcept override {}

protected:
    void TearDown() override {
        Platform::ScriptedInput::Reset();
        GameEngineTestBase::TearDown();
    }
    // One frame: the window's queued messages, then a main-loop pass.
    void Frame(KGamePlayEngine& engine, KViewport* viewport, uint32_t ms) {
        DispatchWindowMessages(&engine, viewport);
        m_Clock.AdvanceMs(ms);
        engine.Process();
    }
    std::vector<uint32_t> Shot() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
        EXPECT_EQ(width, kShotWidth);
        EXPECT_EQ(height, kShotHeight);
        if (width != kShotWidth || height != kShotHeight) px.clear();
        return px;
    }

};

TEST_F(MovieEndToEndTest, TheSampleMovieShowsItsBarsAndTextWalksItsActorAndEscapeEndsIt) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, kShotWidth, kShotHeight, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    Platform::Window* window = viewport->GetWindowRecord()->hWnd;
    ASSERT_NE(window, nullptr);
    Platform::ScriptedInput::Focus(window, true);
    for (int i = 0; i < 4; ++i) Frame(engine, viewport, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    // The entering board fades out over the map (2 s).
    for (int i = 0; i < 22; ++i) Frame(engine, viewport, 100);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(player, nullptr);
    KOrvanMovieDlg* movie = MovieDialog();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->IsVisible(), 0);
    const std::vector<uint32_t> before = Shot();
    ASSERT_FALSE(before.empty());
    KeepShot(before, "movie_before");
    // The bars will cover the scene there: it is not black before.
    ASSERT_LT(DarkShare(before, 160, 0, 222, 22), 0.5);
    ASSERT_LT(DarkShare(before, 272, 0, 320, 22), 0.5);
    ASSERT_LT(DarkShare(before, 200, 210, 320, 240), 0.5);
    const size_t errorsBefore = m_Log.CountAtLevel(LOG_ERROR);

    // The movie starts: its first tick shows the dialog, spawns the actor
    // and starts typing.
    ASSERT_EQ(engine.UseScript(KBasicString(u"S000_MOVIE"), nullptr), 1);
    KGhostNPC* actor = nullptr;
    for (int i = 0; i < 10 && !actor; ++i) {
        Frame(engine, viewport, 100);
        actor = FindMovieActor(KBasicString(u"Guide1"));
    }
    ASSERT_NE(actor, nullptr) << m_Log.Dump();
    EXPECT_EQ(movie->IsVisible(), 1);
    EXPECT_EQ(movie->m_bTextClock, 1);
    EXPECT_EQ(player->m_byScriptState & 1, 1);
    EXPECT_EQ(actor->m_strNickName, u"Ayla");
    // Its name plate carries the movie's name and, once MMSetActorSpeak
    // ran, the speech bubble.
    ASSERT_NE(actor->GetHeadInfo(), nullptr);
    EXPECT_EQ(actor->GetHeadInfo()->m_strName, u"Ayla");
    EXPECT_EQ(actor->GetHeadInfo()->m_strBubble, u"Follow me.");
    const KVector3 start = actor->m_Pos;

    // Once the bars are in (1.2 s), the name and the first words show.
    for (int i = 0; i < 16; ++i) Frame(engine, viewport, 100);
    const std::vector<uint32_t> during = Shot();
    ASSERT_FALSE(during.empty());
    KeepShot(during, "movie_letterbox");
    EXPECT_GT(DarkShare(during, 160, 0, 222, 22), 0.95);     // the top bar, right of the hint
    EXPECT_GT(DarkShare(during, 272, 0, 320, 22), 0.95);
    EXPECT_GT(DarkShare(during, 200, 224, 320, 240), 0.95);  // the bottom bar, right of the text
    EXPECT_GT(Bright(during, 30, 198, 110, 222), 20u);       // "Ayla" at 0.1 W, 0.84 H
    EXPECT_GT(Bright(during, 22, 220, 200, 240), 20u);       // the speech at 0.08 W, 0.92 H

    // The actor walks towards its mark beside the player, then the movie
    // takes it away and closes by itself.
    float walked = 0.0f;
    for (int i = 0; i < 300 && movie->IsVisible(); ++i) {
        Frame(engine, viewport, 100);
        if (KGhostNPC* still = FindMovieActor(KBasicString(u"Guide1")))
            walked = std::max(walked, (still->m_Pos - start).Length());
    }
    EXPECT_EQ(movie->IsVisible(), 0) << m_Log.Dump();
    EXPECT_GT(walked, 20.0f);
    EXPECT_EQ(FindMovieActor(KBasicString(u"Guide1")), nullptr);
    EXPECT_EQ(player->m_byScriptState & 1, 0);
    EXPECT_EQ(m_Log.CountAtLevel(LOG_ERROR), errorsBefore) << m_Log.Dump();
    for (int i = 0; i < 15; ++i) Frame(engine, viewport, 100);  // the bars fade out
    const std::vector<uint32_t> after = Shot();
    KeepShot(after, "movie_after");
    EXPECT_LT(DarkShare(after, 160, 0, 222, 22), 0.5);

    // Again, and the player presses Escape: the end script runs, takes the
    // actor away and ends the movie.
    ASSERT_EQ(engine.UseScript(KBasicString(u"S000_MOVIE"), nullptr), 1);
    for (int i = 0; i < 15; ++i) Frame(engine, viewport, 100);
    ASSERT_EQ(movie->IsVisible(), 1);
    ASSERT_NE(FindMovieActor(KBasicString(u"Guide1")), nullptr);
    EXPECT_EQ(movie->m_bEndScriptPending, 1);
    Platform::ScriptedInput::Key(window, kEscapeScancode, true);
    Frame(engine, viewport, 20);
    Frame(engine, viewport, 20);
    Platform::ScriptedInput::Key(window, kEscapeScancode, false);
    Frame(engine, viewport, 20);
    EXPECT_EQ(movie->m_bEndScriptPending, 0) << m_Log.Dump();
    for (int i = 0; i < 10 && movie->IsVisible(); ++i) Frame(engine, viewport, 100);
    EXPECT_EQ(movie->IsVisible(), 0);
    EXPECT_EQ(FindMovieActor(KBasicString(u"Guide1")), nullptr);
    EXPECT_EQ(movie->m_bTextClock, 0);
    EXPECT_EQ(player->m_byScriptState & 1, 0);

    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

// Connected: the server hears the script state of the main player when the
// movie shows (bit 0 set) and when it hides.
class MovieServerEndToEndTest : public GameEngineTestBase {
protected:
    static std::vector<std::vector<uint8_t>> Reports(testserver::Server& server) {
        std::vector<std::vector<uint8_t>> out;
        for (const testserver::Message& m : server.Received())
            if (m.mainType() == 36 && m.subCommand() == 4) out.push_back(m.bytes);
        return out;
    }
    // Runs frames (the client sends in its frame) until the server holds
    // that many script reports.
    bool WaitForReports(KGamePlayEngine& engine, testserver::Server& server, size_t count) {
        for (int i = 0; i < 500; ++i) {
            Frame(engine, 100);
            const bool ready = server.WaitUntil(
                [&](const testserver::Stats&, const std::vector<testserver::Message>& received) {
                    size_t n = 0;
                    for (const testserver::Message& m : received)
                        n += m.mainType() == 36 && m.subCommand() == 4 ? 1 : 0;
                    return n >= count;
                },
                20);
            if (ready) return true;
        }
        return false;
    }
};

TEST_F(MovieServerEndToEndTest, TheServerHearsTheScriptStateOnShowAndOnHide) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWith(engine, started, 0x1000000000000001ull, LoginRecord(0, 272.0f, 224.0f), main));
    testserver::Server& server = *started;
    ASSERT_TRUE(server.WaitForSent(5000));
    server.ClearReceived();

    ASSERT_EQ(engine.UseScript(KBasicString(u"S000_MOVIE"), nullptr), 1);
    ASSERT_TRUE(WaitForReports(engine, server, 1)) << m_Log.Dump();
    const std::vector<uint8_t> shown = {0x03, 0x00, 0x24, 0x04, 0x12, 0xBB, 0x01, 0x00};
    EXPECT_EQ(Reports(server), (std::vector<std::vector<uint8_t>>{shown}));
    KOrvanMovieDlg* movie = MovieDialog();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->IsVisible(), 1);
    // Nothing draws here, and the dialog counts its text as finished while
    // drawing it: the movie waits for ever. Escape ends it through its end
    // script, whose MovieMode 0 hides the dialog.
    for (int i = 0; i < 10; ++i) Frame(engine, 100);
    movie->OnCancel();
    ASSERT_TRUE(WaitForReports(engine, server, 2)) << m_Log.Dump();
    const std::vector<uint8_t> hidden = {0x03, 0x00, 0x24, 0x04, 0x12, 0xBB, 0x00, 0x00};
    EXPECT_EQ(Reports(server), (std::vector<std::vector<uint8_t>>{shown, hidden}));
    EXPECT_EQ(movie->IsVisible(), 0);

    server.Stop();
    engine.Destroy();
}

}  // namespace
