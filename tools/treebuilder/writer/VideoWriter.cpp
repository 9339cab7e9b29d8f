/*
 * Computes a test clip's pictures and sound from the frame and sample numbers alone and hands them
 * to the platform's video writer through two callbacks. Neither callback keeps state between
 * calls, so a frame or a run of samples comes out the same however the writer asks for it.
 */
#include "VideoWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PlatformVideo.h"

namespace VideoWriter {

// Frames 0 to 49 give 0 to 245, so the level does not wrap within the clip; frame 52 would give 4.
unsigned SampleMovieRed(unsigned frame) { return (frame * 5u) % 256u; }

int16_t SampleMovieSound(uint64_t sample) {
    const double seconds = double(sample) / kSampleMovieSoundRate;
    const double movie = double(kSampleMovieFrames) / kSampleMovieRate;
    // Rises from 2000 to 16000 over the two seconds, then holds; sample 22050, at one second, has
    // 9000. The peak stays within int16_t.
    const double loudness = 2000.0 + 14000.0 * std::min(seconds / movie, 1.0);
    return int16_t(std::lround(loudness * std::sin(2.0 * 3.14159265358979323846 * 440.0 * seconds)));
}

bool WriteSampleMovie(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    Platform::VideoWriteOptions options;
    options.width = kSampleMovieWidth;
    options.height = kSampleMovieHeight;
    options.framesPerSecond = kSampleMovieRate;
    options.frameCount = kSampleMovieFrames;
    options.codec = "mpeg4";
    options.audioSampleRate = kSampleMovieSoundRate;
    options.audioChannels = kSampleMovieSoundChannels;
    options.audioCodec = "pcm_s16le";
    auto fill = [](uint32_t frame, uint8_t* pixels, uint32_t pitch) {
        for (uint32_t y = 0; y < kSampleMovieHeight; ++y) {
            uint8_t* row = pixels + size_t(y) * pitch;
            for (uint32_t x = 0; x < kSampleMovieWidth; ++x) {
                uint8_t* p = row + size_t(x) * 4;
                if (x < kSampleMovieWidth / 2) {
                    // Left half: the frame's red level, no green or blue.
                    p[0] = 0, p[1] = 0, p[2] = uint8_t(SampleMovieRed(frame));
                } else {
                    // Right half: a blue bar that moves down, on grey.
                    const bool bar = (y + kSampleMovieHeight - (frame * 2) % kSampleMovieHeight) %
                                         kSampleMovieHeight < 16;
                    // The bar is 16 rows high and drops two rows a frame: frame 0 covers rows 0 to
                    // 15, frame 10 rows 20 to 35. Adding the height first keeps the unsigned
                    // subtraction from going below zero.
                    p[0] = bar ? 255 : 96, p[1] = bar ? 0 : 96, p[2] = bar ? 0 : 96;
                }
                p[3] = 255;
            }
        }
    };
    auto sound = [](uint64_t first, int16_t* samples, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) samples[i] = SampleMovieSound(first + i);
    };
    return Platform::WriteVideoFile(file, options, fill, error, sound);
}

}  // namespace VideoWriter
