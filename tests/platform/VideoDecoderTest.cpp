// Movie decoding and writing: movies written with FFmpeg's encoders decode
// frame by frame into B, G, R, A pixels with rising times, end, and rewind;
// what cannot be read or written is refused with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlatformVideo.h"

namespace fs = std::filesystem;
using namespace Platform;

namespace {

class VideoFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("korvans_video_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// Frame i: every pixel red at 20 i, green 100, blue 200.
void Fill(uint32_t frame, uint8_t* pixels, uint32_t pitch, uint32_t width, uint32_t height) {
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = pixels + y * pitch + x * 4;
            p[0] = 200, p[1] = 100, p[2] = uint8_t(20 * frame), p[3] = 255;
        }
}

struct Form {
    const char* file;
    const char* codec;
};

TEST_F(VideoFolder, WrittenMoviesDecodeFrameByFrameAndRewind) {
    for (const Form& form : {Form{"clip.avi", "mpeg4"}, Form{"clip.mp4", "mpeg4"}, Form{"still.avi", "mjpeg"}}) {
        SCOPED_TRACE(form.file);
        VideoWriteOptions options;
        options.width = 64;
        options.height = 48;
        options.framesPerSecond = 10;
        options.frameCount = 8;
        options.codec = form.codec;
        std::string why;
        ASSERT_TRUE(WriteVideoFile(dir / form.file, options,
                                   [](uint32_t f, uint8_t* p, uint32_t pitch) { Fill(f, p, pitch, 64, 48); }, &why))
            << why;

        std::unique_ptr<VideoDecoder> movie = VideoDecoder::Open(dir / form.file, &why);
        ASSERT_NE(movie, nullptr) << why;
        EXPECT_EQ(movie->Width(), 64u);
        EXPECT_EQ(movie->Height(), 48u);
        EXPECT_NEAR(movie->FrameRate(), 10.0, 0.01);
        EXPECT_NEAR(movie->Duration(), 0.8, 0.11);
        for (uint32_t f = 0; f < 8; ++f) {
            double time = -1.0;
            ASSERT_EQ(movie->NextFrame(&time), VideoDecoder::Result::Frame) << f;
            EXPECT_NEAR(time, f * 0.1, 1e-6) << f;
            const uint8_t* p = movie->Pixels() + (24 * 64 + 32) * 4;
            EXPECT_NEAR(p[0], 200, 12) << f;
            EXPECT_NEAR(p[1], 100, 12) << f;
            EXPECT_NEAR(p[2], 20 * f, 12) << f;
            EXPECT_EQ(p[3], 255) << f;
        }
        double time = 0.0;
        EXPECT_EQ(movie->NextFrame(&time), VideoDecoder::Result::End);
        EXPECT_EQ(movie->NextFrame(&time), VideoDecoder::Result::End);
        movie->Rewind();
        ASSERT_EQ(movie->NextFrame(&time), VideoDecoder::Result::Frame);
        EXPECT_NEAR(time, 0.0, 1e-6);
        EXPECT_NEAR(movie->Pixels()[2], 0, 12);
    }
}

// Sample i of a test track: its own index (mod 30000), so a decoded block
// shows which samples it holds.
int16_t TrackSample(uint64_t i, uint16_t channel) { return int16_t((i % 30000) + channel * 10); }

TEST_F(VideoFolder, ASoundTrackDecodesInBlocksWithTheirTimesAndRewinds) {
    struct Case {
        const char* file;
        uint32_t rate;
        uint16_t channels;
    } const cases[] = {
        {"mono.avi", 22050, 1},
        {"stereo.avi", 44100, 2},
        {"mono.mov", 16000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VideoWriteOptions options;
        options.width = 32;
        options.height = 32;
        options.framesPerSecond = 10;
        options.frameCount = 10;
        options.audioSampleRate = c.rate;
        options.audioChannels = c.channels;
        std::string why;
        const uint16_t channels = c.channels;
        ASSERT_TRUE(WriteVideoFile(dir / c.file, options, nullptr, &why,
                                   [channels](uint64_t first, int16_t* samples, uint32_t count) {
                                       for (uint32_t i = 0; i < count; ++i)
                                           for (uint16_t ch = 0; ch < channels; ++ch)
                                               samples[i * channels + ch] = TrackSample(first + i, ch);
                                   }))
            << why;
        std::unique_ptr<VideoDecoder> movie = VideoDecoder::Open(dir / c.file, &why);
        ASSERT_NE(movie, nullptr) << why;
        ASSERT_TRUE(movie->HasAudio());
        EXPECT_EQ(movie->AudioChannels(), c.channels);
        EXPECT_EQ(movie->AudioSampleRate(), c.rate);
        EXPECT_EQ(movie->AudioCodecName(), "pcm_s16le");
        // Blocks of at least a fiftieth of a second, each starting where the
        // one before ended, holding the written samples in order.
        uint64_t samples = 0;
        double time = -1.0;
        int blocks = 0;
        while (movie->NextAudio(&time) == VideoDecoder::Result::Frame) {
            const size_t frames = movie->AudioBytes() / (2u * c.channels);
            ASSERT_EQ(movie->AudioBytes() % (2u * c.channels), 0u);
            EXPECT_NEAR(time, double(samples) / c.rate, 1e-3) << blocks;
            const auto* s = reinterpret_cast<const int16_t*>(movie->AudioSamples());
            EXPECT_EQ(s[0], TrackSample(samples, 0)) << blocks;
            if (c.channels == 2) EXPECT_EQ(s[1], TrackSample(samples, 1)) << blocks;
            EXPECT_EQ(s[(frames - 1) * c.channels], TrackSample(samples + frames - 1, 0)) << blocks;
            samples += frames;
            ++blocks;
            if (samples < c.rate) EXPECT_GE(frames, c.rate / 50) << blocks;
        }
        // As long as the pictures: one second.
        EXPECT_GE(samples, uint64_t(c.rate));
        EXPECT_LT(samples, uint64_t(c.rate) + c.rate / 10);
        EXPECT_EQ(movie->NextAudio(&time), VideoDecoder::Result::End);
        // The pictures are unaffected by the sound read ahead of them.
        for (int f = 0; f < 10; ++f) ASSERT_EQ(movie->NextFrame(&time), VideoDecoder::Result::Frame) << f;
        movie->Rewind();
        ASSERT_EQ(movie->NextAudio(&time), VideoDecoder::Result::Frame);
        EXPECT_NEAR(time, 0.0, 1e-6);
        EXPECT_EQ(reinterpret_cast<const int16_t*>(movie->AudioSamples())[0], TrackSample(0, 0));
    }
    // A movie without a sound track has none to decode.
    VideoWriteOptions silent;
    silent.width = 32;
    silent.height = 32;
    silent.frameCount = 3;
    std::string why;
    ASSERT_TRUE(WriteVideoFile(dir / "silent.avi", silent, nullptr, &why)) << why;
    std::unique_ptr<VideoDecoder> movie = VideoDecoder::Open(dir / "silent.avi", &why);
    ASSERT_NE(movie, nullptr) << why;
    EXPECT_FALSE(movie->HasAudio());
    double time = 0.0;
    EXPECT_EQ(movie->NextAudio(&time), VideoDecoder::Result::End);
    EXPECT_EQ(movie->AudioBytes(), 0u);
    // A track the writer cannot make is refused.
    silent.audioSampleRate = 22050;
    silent.audioChannels = 3;
    EXPECT_FALSE(WriteVideoFile(dir / "three.avi", silent, nullptr, &why));
    silent.audioChannels = 1;
    silent.audioCodec = "no-such-encoder";
    EXPECT_FALSE(WriteVideoFile(dir / "three.avi", silent, nullptr, &why));
    EXPECT_NE(why.find("no encoder"), std::string::npos) << why;
}

TEST_F(VideoFolder, WhatCannotBeReadOrWrittenIsRefusedWithAReason) {
    std::string why;
    EXPECT_EQ(VideoDecoder::Open(dir / "missing.avi", &why), nullptr);
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;

    std::ofstream(dir / "text.avi") << "this is not a movie at all, only some words in a file";
    why.clear();
    EXPECT_EQ(VideoDecoder::Open(dir / "text.avi", &why), nullptr);
    EXPECT_FALSE(why.empty());

    VideoWriteOptions options;
    options.codec = "no-such-encoder";
    why.clear();
    EXPECT_FALSE(WriteVideoFile(dir / "x.avi", options, nullptr, &why));
    EXPECT_NE(why.find("no encoder"), std::string::npos) << why;
    options.codec = "mpeg4";
    options.width = 0;
    EXPECT_FALSE(WriteVideoFile(dir / "x.avi", options, nullptr, &why));
    options.width = 64;
    EXPECT_FALSE(WriteVideoFile(dir / "no-such-folder" / "x.avi", options, nullptr, &why));
    EXPECT_FALSE(fs::exists(dir / "x.avi"));
}

}  // namespace

// The decoder module is opened on first use; a file that is missing or is
// not a movie decoder module is refused with a reason naming it, and the
// program keeps running without it.
TEST_F(VideoFolder, TheDecoderModuleOpensOnDemandAndRefusesOtherFiles) {
    std::string why;
    EXPECT_TRUE(VideoModuleAvailable(&why)) << why;
    EXPECT_EQ(LoadVideoModuleFile(dir / "missing.so", &why), nullptr);
    EXPECT_NE(why.find("missing.so"), std::string::npos) << why;
    std::ofstream(dir / "text.so") << "not a library";
    EXPECT_EQ(LoadVideoModuleFile(dir / "text.so", &why), nullptr);
    EXPECT_NE(why.find("text.so"), std::string::npos) << why;
    // A real shared library without the entry point.
    why.clear();
    EXPECT_EQ(LoadVideoModuleFile("libm.so.6", &why), nullptr);
    EXPECT_NE(why.find("not a movie decoder module"), std::string::npos) << why;
}
