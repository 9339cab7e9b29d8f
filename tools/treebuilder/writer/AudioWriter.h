#pragma once
// Sound files for the sample tree and the tests: Ogg Vorbis tracks encoded
// with libvorbisenc, the scrambled form of the five named tracks, and RIFF
// WAVE files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace AudioWriter {

using Bytes = std::vector<uint8_t>;

// A sine tone of the frequency (0: silence) as an Ogg Vorbis file,
// 16-bit source samples, the given rate and 1 or 2 channels. Empty when the
// encoder refuses the settings.
Bytes EncodeOggTone(double seconds, uint32_t samplesPerSec, int channels, double frequency);
// The stored form of "T200_JP.ogg" ... "T204_JP.ogg": every whole
// little-endian word w at index i becomes w ^ table[i & 2047] (its own
// inverse).
Bytes ScrambleTrack(Bytes plain);
// A RIFF WAVE file: "fmt " (16 bytes for PCM) and "data".
Bytes BuildWaveFile(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                    const Bytes& samples);

// The sound actor's part of its level record (after the actor's own part):
// the six lists, looping, duration, enabled byte, interval, tolerance and
// the 28-byte sound block. The sample level places one with these values.
struct AudioActorRecord {
    std::u16string lists[6];
    int32_t looping = 0;
    double duration = 0.0;
    uint8_t enabled = 1;
    int32_t interval = 10;
    int32_t tolerance = 4;
    uint32_t reserved = 0;
    float velocity[3] = {0, 0, 0};
    float gain = 1.0f, maxDistance = 1000.0f, minDistance = 100.0f;
};
Bytes AudioActorBlock(const AudioActorRecord& r);
AudioActorRecord SampleAudioActor();

// The sample tree's music folder, EngineResource/Audio/Music: Sample01.ogg,
// Sample02.ogg (5 s, 44.1 kHz stereo) and T200_JP.ogg scrambled.
constexpr const char* kSampleMusicFolder = "EngineResource/Audio/Music";
bool WriteSampleMusic(const std::filesystem::path& treeRoot, std::string* error);

}  // namespace AudioWriter
