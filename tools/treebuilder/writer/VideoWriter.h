#pragma once
// The sample tree's test movie: a short clip (two seconds at 25 frames per
// second, 160 x 120, MPEG-4 part 2 in an AVI file). Its left half is red at
// a level that rises with the frame number, its right half grey with a blue
// bar moving down, so that a player and a test can see that it plays and
// which frame is shown. Its sound track (22,050 Hz mono, 16-bit PCM) is a
// 440 Hz tone that grows louder with the frames, so a player hears it play
// with the pictures. Written through the platform's movie writer (FFmpeg's
// encoders).
#include <cstdint>
#include <filesystem>
#include <string>

namespace VideoWriter {

// Where the sample tree keeps it, below the tree's root.
inline constexpr const char* kSampleMoviePath = "EngineResource/Movie/SAMPLE.avi";
inline constexpr unsigned kSampleMovieFrames = 50;
inline constexpr unsigned kSampleMovieRate = 25;
inline constexpr unsigned kSampleMovieWidth = 160;
inline constexpr unsigned kSampleMovieHeight = 120;

inline constexpr unsigned kSampleMovieSoundRate = 22050;
inline constexpr unsigned kSampleMovieSoundChannels = 1;

// The red level of the left half of frame i (green and blue are 0).
unsigned SampleMovieRed(unsigned frame);
// Sample i of the sound track.
int16_t SampleMovieSound(uint64_t sample);

// Writes the movie (its folder is made when missing). False with the reason.
bool WriteSampleMovie(const std::filesystem::path& file, std::string* error);

}  // namespace VideoWriter
