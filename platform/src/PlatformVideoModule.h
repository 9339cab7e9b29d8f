#pragma once
// The interface between the platform and its movie decoder module
// (platform/video/, libkorvans_video.so): one C entry point,
// KorvansVideoModuleApi, answers a table of functions. Both sides are built
// together from this header, so the table may pass C++ types; the version
// word still refuses a module left over from another build.
#include <cstdint>
#include <filesystem>
#include <string>

#include "PlatformVideo.h"

namespace Platform {

constexpr uint32_t kVideoModuleVersion = 2;

// The module's decoder (opaque to the platform).
struct VideoModuleDecoder;

struct VideoModuleInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    double frameRate = 0.0;
    double duration = 0.0;
    std::string codecName;
    // The sound track as it is handed out: 16-bit signed samples, 1 or 2
    // channels interleaved (0 channels: the movie has none, or none that
    // can be decoded).
    uint16_t audioChannels = 0;
    uint32_t audioSampleRate = 0;
    std::string audioCodecName;
};

struct VideoModuleApi {
    uint32_t version;
    // Null, with the reason in error, when the movie cannot be played.
    VideoModuleDecoder* (*open)(const std::filesystem::path& path, std::string* error);
    void (*close)(VideoModuleDecoder* decoder);
    // Valid until the next rewind or close.
    const VideoModuleInfo* (*info)(const VideoModuleDecoder* decoder);
    VideoDecoder::Result (*nextFrame)(VideoModuleDecoder* decoder, double* time);
    const uint8_t* (*pixels)(const VideoModuleDecoder* decoder);
    bool (*rewind)(VideoModuleDecoder* decoder);
    // The next block of the sound track; its samples stay valid until the
    // next call, rewind or close.
    VideoDecoder::Result (*nextAudio)(VideoModuleDecoder* decoder, double* time, const uint8_t** samples,
                                      size_t* bytes);
    bool (*write)(const std::filesystem::path& path, const VideoWriteOptions& options, const VideoFrameFiller& fill,
                  const VideoAudioFiller& audioFill, std::string* error);
};

}  // namespace Platform

// The module's one exported symbol.
using KorvansVideoModuleEntry = const Platform::VideoModuleApi* (*)();
constexpr const char* kKorvansVideoModuleEntryName = "KorvansVideoModuleApi";
constexpr const char* kKorvansVideoModuleFileName = "libkorvans_video.so";
