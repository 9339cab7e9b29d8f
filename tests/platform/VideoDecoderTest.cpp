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
