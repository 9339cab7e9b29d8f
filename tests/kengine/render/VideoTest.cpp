// Video playback: the sample movie plays into its texture by the scene
// clock (the frame timer's total, stepped on a test clock), is drawn into the window record's rectangle at every Present,
// completes with the video event and stops back at its start; its sound
// track goes to the sound system's streamed channel in step with the
// pictures (or the pictures play alone); a movie that cannot be played is
// finished at once with a log line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GfxResources.h"
#include "PlatformAudio.h"
#include "PlatformVideo.h"
#include "RecordingSoundInterface.h"
#include "audio/KSoundSystem.h"
#include "core/FrameTimer.h"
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

// A movie's window: a 40 x 30 rectangle at the origin.
KWindowRecord MovieTestWindow() {
    KWindowRecord window;
    window.nWidth = 40;
    window.nHeight = 30;
    return window;
}

// The sample movie written once per test into a folder of its own, and a
// test clock for the engine's clocks, with the frame timer on it.
class VideoPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        SetTestClock(&clock);
        CFrameTimer* timer = CFrameTimer::Instance();
        fixedStepMs = timer->m_dwFixedStepMs;
        timer->SetFixedStep(0);
        timer->Init();
        dir = fs::temp_directory_path() / ("korvans_videotest_" + std::to_string(::getpid()));
        std::string why;
        ASSERT_TRUE(VideoWriter::WriteSampleMovie(dir / VideoWriter::kSampleMoviePath, &why)) << why;
        movie = KBasicString(Utf8ToUtf16((dir / VideoWriter::kSampleMoviePath).string()).c_str());
    }
    void TearDown() override {
        CFrameTimer::Instance()->SetFixedStep(fixedStepMs);
        CFrameTimer::Instance()->Init();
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

    // The clock moves on 'ms' and a frame ends there: the scene clock follows.
    void Frame(uint32_t ms) {
        clock.Advance(ms);
        CFrameTimer::Instance()->Update();
    }

    TestClock clock;
    uint32_t fixedStepMs = 0;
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
    Frame(400);
    r->Present(&window);
    EXPECT_NEAR(TextureRed(static_cast<GfxTexture*>(texture)), VideoWriter::SampleMovieRed(10), 10);
    EXPECT_EQ(r->IsVideoFinished(), 0u);

    // Past the end: the completion is queued for the window's video event.
    Frame(2000);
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

TEST_F(VideoPlayback, AMovieMovesByTheFrameTimersStepsNotByTheWallClock) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    KWindowRecord window = MovieTestWindow();
    ASSERT_EQ(r->PlayVideo(&window, movie), 0);
    r->Present(&window);
    ASSERT_FALSE(r.Device().Draws().empty());
    GfxTexture* texture = static_cast<GfxTexture*>(r.Device().Draws().back().state.textures[0]);
    ASSERT_NE(texture, nullptr);
    // A scripted run's fixed step of 40 ms a frame on a machine that takes
    // 3 s of wall clock for each: ten frames show the movie's frame 10, not
    // its end.
    CFrameTimer::Instance()->SetFixedStep(40);
    for (int i = 0; i < 10; ++i) Frame(3000);
    r->Present(&window);
    EXPECT_NEAR(TextureRed(texture), VideoWriter::SampleMovieRed(10), 10);
    // Presents without a frame between them (a load's progress board) stand
    // still however long they take.
    clock.Advance(2000);
    r->Present(&window);
    EXPECT_NEAR(TextureRed(texture), VideoWriter::SampleMovieRed(10), 10);
    r->NotifyVideoEvent();
    EXPECT_EQ(r->IsVideoFinished(), 0u);
}

// A movie played without a window record has no rectangle: nothing is
// drawn (not the previous movie's place), and it still completes.
TEST_F(VideoPlayback, AMovieWithoutAWindowRecordPlaysUndrawnAndStillCompletes) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    KWindowRecord window = MovieTestWindow();
    ASSERT_EQ(r->PlayVideo(&window, movie), 0);
    r.Device().ClearCalls();
    r->Present(&window);
    ASSERT_EQ(r.Device().Draws().size(), 1u);

    ASSERT_EQ(r->PlayVideo(nullptr, movie), 0);
    EXPECT_EQ(r->IsVideoFinished(), 0u);
    r.Device().ClearCalls();
    r->Present(&window);
    EXPECT_TRUE(r.Device().Draws().empty());
    Frame(3000);
    r->Present(&window);
    EXPECT_TRUE(r.Device().Draws().empty());
    r->NotifyVideoEvent();
    EXPECT_EQ(r->IsVideoFinished(), 1u);
}

TEST_F(VideoPlayback, TheSoundTrackIsQueuedInStepWithThePicturesAndSkipsWhatAStallMadeLate) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    RecordingSoundInterface sound;
    ScopedSoundInterface installed(&sound);
    KWindowRecord window = MovieTestWindow();
    CD3DVideo video;
    video.SetDevice(r->GetDevice());
    ASSERT_EQ(video.InitializeVideo(&window, movie), 0);
    ASSERT_TRUE(video.HasSound());
    const RecordingSoundInterface::SCall open = sound.Last("OpenStreamChannel");
    EXPECT_EQ(open.channel, CD3DVideo::kSoundBlocks);
    EXPECT_EQ(open.format.m_wChannels, VideoWriter::kSampleMovieSoundChannels);
    EXPECT_EQ(open.format.m_dwSamplesPerSec, VideoWriter::kSampleMovieSoundRate);
    EXPECT_EQ(open.format.m_wBitsPerSample, 16);
    const double bytesPerSecond = VideoWriter::kSampleMovieSoundRate * 2.0;
    const double frame = 1.0 / VideoWriter::kSampleMovieRate;

    // Frame by frame for a second: at each Present the sound handed over
    // reaches the pictures' time plus the lead, and not a frame further;
    // nothing is skipped, and the samples are the track's from its start.
    for (int i = 0; i <= 25; ++i) {
        SCOPED_TRACE(i);
        const double position = i * frame;
        video.RenderFrame();
        EXPECT_EQ(video.GetShownFrame(), i);
        EXPECT_GE(video.GetSoundQueuedTo(), position + CD3DVideo::kSoundLeadSeconds);
        EXPECT_LT(video.GetSoundQueuedTo(), position + CD3DVideo::kSoundLeadSeconds + frame);
        EXPECT_NEAR(double(sound.StreamBytes()) / bytesPerSecond, video.GetSoundQueuedTo(), 1e-6);
        Frame(40);
    }
    std::vector<int16_t> played;
    for (const RecordingSoundInterface::SCall& c : sound.Calls("QueueStreamBlock")) {
        EXPECT_LE(c.bytes, 2u * VideoWriter::kSampleMovieSoundRate / 10) << "blocks of a fiftieth of a second";
        for (size_t i = 0; i + 1 < c.data.size(); i += 2) played.push_back(int16_t(c.data[i] | c.data[i + 1] << 8));
    }
    ASSERT_GT(played.size(), VideoWriter::kSampleMovieSoundRate);
    for (size_t i = 0; i < played.size(); i += 97) ASSERT_EQ(played[i], VideoWriter::SampleMovieSound(i)) << i;

    // A stall of half a second without a Present: the sound of that time is
    // late and skipped; what is queued goes on from the pictures' time.
    const uint64_t before = sound.StreamBytes();
    const double queuedBefore = video.GetSoundQueuedTo();
    Frame(500);
    const double position = 26 * frame + 0.5;
    video.RenderFrame();
    EXPECT_GE(video.GetSoundQueuedTo(), position + CD3DVideo::kSoundLeadSeconds);
    EXPECT_LT(video.GetSoundQueuedTo(), position + CD3DVideo::kSoundLeadSeconds + frame);
    const double handedOver = double(sound.StreamBytes() - before) / bytesPerSecond;
    const double skipped = video.GetSoundQueuedTo() - queuedBefore - handedOver;
    EXPECT_GT(skipped, 0.5 - CD3DVideo::kSoundLeadSeconds - frame);
    EXPECT_LE(handedOver, CD3DVideo::kSoundLeadSeconds + 2 * frame);

    // A full channel takes nothing until it has room again.
    sound.m_nStreamQueueResult = 1;
    const uint64_t full = sound.StreamBytes();
    Frame(40);
    video.RenderFrame();
    EXPECT_EQ(sound.StreamBytes(), full);
    sound.m_nStreamQueueResult = 0;

    // To the end: the whole track is handed over or skipped; the completion
    // stops the channel and the end of the playback closes it.
    Frame(2000);
    video.RenderFrame();
    EXPECT_NEAR(video.GetSoundQueuedTo(), double(VideoWriter::kSampleMovieFrames) * frame, frame);
    video.HandleGraphEvent();
    EXPECT_EQ(video.m_bFinished, 1u);
    EXPECT_EQ(sound.Count("StopStreamChannel"), 2u);  // at the start and at the completion
    EXPECT_EQ(video.GetSoundQueuedTo(), 0.0);
    EXPECT_EQ(sound.Count("CloseStreamChannel"), 0u);
    video.FreeShow();
    EXPECT_EQ(sound.Count("CloseStreamChannel"), 1u);
    EXPECT_FALSE(video.HasSound());
}

TEST_F(VideoPlayback, WithoutASoundTrackOrASoundDeviceThePicturesPlayAlone) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    Platform::VideoWriteOptions options;
    options.width = 32;
    options.height = 32;
    options.framesPerSecond = 25;
    options.frameCount = 10;
    std::string why;
    ASSERT_TRUE(Platform::WriteVideoFile(dir / "silent.avi", options, nullptr, &why)) << why;
    const KBasicString silent(Utf8ToUtf16((dir / "silent.avi").string()).c_str());
    struct Case {
        const char* what;
        bool soundInterface;
        int32_t openResult;
        bool silentMovie;
        bool logged;
    } const cases[] = {
        {"no sound interface", false, 0, false, true},
        {"no sound device", true, -1, false, true},
        {"a movie without a sound track", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSoundInterface sound;
        sound.m_nStreamOpenResult = c.openResult;
        ScopedSoundInterface installed(c.soundInterface ? &sound : nullptr);
        KWindowRecord window = MovieTestWindow();
        CD3DVideo video;
        video.SetDevice(r->GetDevice());
        KLogCapture log;
        ASSERT_EQ(video.InitializeVideo(&window, c.silentMovie ? silent : movie), 0);
        EXPECT_FALSE(video.HasSound());
        EXPECT_EQ(log.Contains(u"plays without its sound: no sound device"), c.logged) << log.Dump();
        EXPECT_EQ(sound.Count("OpenStreamChannel"), c.soundInterface && !c.silentMovie ? 1u : 0u);
        for (int i = 0; i < 5; ++i) {
            video.RenderFrame();
            Frame(40);
        }
        EXPECT_EQ(video.GetShownFrame(), 4);
        Frame(3000);
        video.RenderFrame();
        video.HandleGraphEvent();
        EXPECT_EQ(video.m_bFinished, 1u);
        video.FreeShow();
        EXPECT_EQ(sound.Count("QueueStreamBlock"), 0u);
        EXPECT_EQ(sound.Count("CloseStreamChannel"), 0u);
    }
}

TEST_F(VideoPlayback, OnOpenALsNullDeviceTheSoundTrackPlaysOnAStreamedChannel) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    Platform::SetAudioDeviceName("");
    KD3DSoundInterface sound;
    ASSERT_EQ(sound.InitKSoundLib(0, 2), 0) << "OpenAL's null driver did not open";
    ScopedSoundInterface installed(&sound);
    KWindowRecord window = MovieTestWindow();
    CD3DVideo video;
    video.SetDevice(r->GetDevice());
    ASSERT_EQ(video.InitializeVideo(&window, movie), 0);
    ASSERT_TRUE(video.HasSound());
    video.RenderFrame();
    EXPECT_TRUE(video.HasSound()) << "the device took the blocks";
    EXPECT_GE(video.GetSoundQueuedTo(), CD3DVideo::kSoundLeadSeconds);
    KSoundSystem* system = sound.GetSoundSystem();
    ASSERT_NE(system->m_pStreamChannel, nullptr);
    EXPECT_GT(system->m_pStreamChannel->QueuedBlocks(), 0);
    EXPECT_LE(system->m_pStreamChannel->QueuedBlocks(), CD3DVideo::kSoundBlocks);
    video.FreeShow();
    EXPECT_EQ(system->m_pStreamChannel, nullptr);
    // A format the device cannot play is refused: the pictures play alone.
    EXPECT_EQ(sound.OpenStreamChannel(MakePcmWaveFormat(3, 22050, 16), 8), -1);
    sound.Destroy();
}

TEST_F(VideoPlayback, AMovieThatCannotBePlayedIsFinishedAtOnceWithALogLine) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    KWindowRecord window = MovieTestWindow();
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
    Frame(800);  // frame 20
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
        Frame(100);
        frame();
        WindowMessage message;
        while (PeekWindowMessage(&message))
            if (message.message == WindowMsg::VideoEvent && message.window == gl.Window()) gl->NotifyVideoEvent();
    }
    EXPECT_EQ(gl->IsVideoFinished(), 1u);
}

}  // namespace
