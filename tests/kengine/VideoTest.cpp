// Video playback: the sample movie plays into its texture by the engine
// clock, is drawn into the window record's rectangle at every Present,
// completes with the video event and stops back at its start; a movie that
// cannot be played is finished at once with a log line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GfxResources.h"
#include "render/KD3DInterface.h"
#include "render/KD3DInterface_Video.h"
#include "KLogCapture.h"
#include "PlatformClock.h"
#include "PlatformText.h"
#include "PlatformWindow.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "VideoWriter.h"

namespace fs = std::filesystem;
using namespace Platform;

namespace {

// The sample movie written once per test into a folder of its own, and a
// test clock for the engine's clocks.
class VideoPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        SetTestClock(&clock);
        dir = fs::temp_directory_path() / ("korvans_videotest_" + std::to_string(::getpid()));
        std::string why;
        ASSERT_TRUE(VideoWriter::WriteSampleMovie(dir / VideoWriter::kSampleMoviePath, &why)) << why;
        movie = KBasicString(Utf8ToUtf16((dir / VideoWriter::kSampleMoviePath).string()).c_str());
    }
    void TearDown() override {
        SetTestClock(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Red of the movie's texture at its left half's centre.
    static int TextureRed(GfxTexture* texture) {
        const auto& texels = texture->LevelData(0, 0);
        const size_t at = (size_t(VideoWriter::kSampleMovieHeight / 2) * VideoWriter::kSampleMovieWidth +
                           VideoWriter::kSampleMovieWidth / 4) * 4;
        return at + 2 < texels.size() ? texels[at + 2] : -1;
    }

    TestClock clock;
    fs::path dir;
    KBasicString movie;
};

TEST_F(VideoPlayback, TheSampleMoviePlaysIntoItsTextureByTheClockAndStopsAtItsEnd) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    // NotifyVideoEvent before any playback does nothing.
    r->NotifyVideoEvent();
    KWindowRecord window;
    window.nX = 8;
    window.nY = 4;
    window.nWidth = 40;
    window.nHeight = 30;
    ASSERT_EQ(r->PlayVideo(&window, movie), 0);
    EXPECT_EQ(r->IsVideoFinished(), 0u);

    r.Device().ClearCalls();
    EXPECT_EQ(r->Present(&window), 1);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const auto& draw = r.Device().Draws().back();
    EXPECT_EQ(draw.draw.kind, GfxDrawCall::Kind::UserPointer);
    EXPECT_EQ(draw.state.fvf, GfxFvf::XYZRHW | GfxFvf::Tex1);
    EXPECT_EQ(draw.state.Render(GfxRenderState::ZEnable), 0u);
    struct V {
        float x, y, z, rhw, u, v;
    } quad[4];
    ASSERT_EQ(draw.vertices.size(), sizeof(quad));
    std::memcpy(quad, draw.vertices.data(), sizeof(quad));
    EXPECT_FLOAT_EQ(quad[0].x, 7.5f);
    EXPECT_FLOAT_EQ(quad[0].y, 3.5f);
    EXPECT_FLOAT_EQ(quad[3].x, 47.5f);
    EXPECT_FLOAT_EQ(quad[3].y, 33.5f);
    EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
    // The draw leaves the device as it found it.
    EXPECT_EQ(r->GetDevice()->GetRenderState(GfxRenderState::ZEnable), 1u);

    // The texture drawn is the movie's.
    GfxBaseTexture* texture = draw.state.textures[0];
    ASSERT_NE(texture, nullptr);
    EXPECT_NEAR(TextureRed(static_cast<GfxTexture*>(texture)), VideoWriter::SampleMovieRed(0), 10);

    // 0.4 s on: frame 10 is shown.
    clock.Advance(400);
    r->Present(&window);
    EXPECT_NEAR(TextureRed(static_cast<GfxTexture*>(texture)), VideoWriter::SampleMovieRed(10), 10);
    EXPECT_EQ(r->IsVideoFinished(), 0u);

    // Past the end: the completion is queued for the window's video event.
    clock.Advance(2000);
    r->Present(&window);
    EXPECT_EQ(r->IsVideoFinished(), 0u);
    EXPECT_NEAR(TextureRed(static_cast<GfxTexture*>(texture)), VideoWriter::SampleMovieRed(49), 10);
    r->NotifyVideoEvent();
    EXPECT_EQ(r->IsVideoFinished(), 1u);
    // Stopped: nothing is drawn any more; another event changes nothing.
    r.Device().ClearCalls();
    r->Present(&window);
    EXPECT_TRUE(r.Device().Draws().empty());
    r->NotifyVideoEvent();
    EXPECT_EQ(r->IsVideoFinished(), 1u);

    // Played again it is not finished, and starts from its first frame.
    ASSERT_EQ(r->PlayVideo(&window, movie), 0);
    EXPECT_EQ(r->IsVideoFinished(), 0u);
    r.Device().ClearCalls();
    r->Present(&window);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    EXPECT_NEAR(TextureRed(static_cast<GfxTexture*>(r.Device().Draws().back().state.textures[0])),
                VideoWriter::SampleMovieRed(0), 10);
}

TEST_F(VideoPlayback, AMovieThatCannotBePlayedIsFinishedAtOnceWithALogLine) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    KWindowRecord window;
    window.nWidth = 40;
    window.nHeight = 30;
    ASSERT_EQ(r->PlayVideo(&window, movie), 0);
    EXPECT_EQ(r->IsVideoFinished(), 0u);
    struct Case {
        const char* name;
        fs::path file;
        const char16_t* logged;
    };
    std::ofstream(dir / "words.avi") << "not a movie, only words in a file";
    for (const Case& c : {Case{"missing", dir / "missing.avi", u"cannot open the file"},
                          Case{"not a movie", dir / "words.avi", u"CD3DVideo: can't play"}}) {
        KLogCapture log;
        EXPECT_EQ(r->PlayVideo(&window, KBasicString(Utf8ToUtf16(c.file.string()).c_str())), -1) << c.name;
        EXPECT_EQ(r->IsVideoFinished(), 1u) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
        r.Device().ClearCalls();
        r->Present(&window);
        EXPECT_TRUE(r.Device().Draws().empty()) << c.name;
    }
    // Without a renderer there is nothing to play either.
    KD3DInterface unbuilt;
    KLogCapture log;
    EXPECT_EQ(unbuilt.PlayVideo(&window, movie), -1);
    EXPECT_EQ(unbuilt.IsVideoFinished(), 1u);
}

TEST_F(VideoPlayback, OnTheOpenGLDeviceTheMovieFillsTheRectangleAndPostsTheVideoEvent) {
    GLRendererFixture gl(96, 72);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    KWindowRecord* window = gl.Record();
    window->nX = 10;
    window->nY = 6;
    window->nWidth = 64;
    window->nHeight = 48;
    ASSERT_EQ(gl->PlayVideo(window, movie), 0);
    const KColor black(255, 0, 0, 0);
    auto frame = [&]() {
        gl->Lock(window);
        gl->Clear(window, 0, 1, 1, &black, 1.0f);
        gl->UnLock();
        gl->Present(window);
        return gl.ReadBack();
    };
    auto red = [](uint32_t p) { return int((p >> 16) & 0xFF); };
    auto blue = [](uint32_t p) { return int(p & 0xFF); };
    clock.Advance(800);  // frame 20
    std::vector<uint32_t> px = frame();
    ASSERT_EQ(px.size(), 96u * 72u);
    // Left half of the rectangle: the frame's red; right half: grey or the blue bar.
    EXPECT_NEAR(red(px[30 * 96 + 20]), int(VideoWriter::SampleMovieRed(20)), 14);
    EXPECT_GT(blue(px[30 * 96 + 60]), 60);
    // Outside the rectangle the frame is as it was drawn.
    EXPECT_EQ(px[2 * 96 + 2] & 0x00FFFFFFu, 0u);
    EXPECT_EQ(px[70 * 96 + 90] & 0x00FFFFFFu, 0u);

    // Played to its end, the window gets the video event; its handling finishes the movie.
    for (int i = 0; i < 40 && gl->IsVideoFinished() == 0; ++i) {
        clock.Advance(100);
        frame();
        WindowMessage message;
        while (PeekWindowMessage(&message))
            if (message.message == WindowMsg::VideoEvent && message.window == gl.Window()) gl->NotifyVideoEvent();
    }
    EXPECT_EQ(gl->IsVideoFinished(), 1u);
}

}  // namespace
