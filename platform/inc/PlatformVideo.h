#pragma once
// Movie files in place of the DirectShow graph: a decoder that reads a movie
// frame by frame into 32-bit pixels for a texture, and a writer that makes
// small movies (the sample tree's test movie, the tests' fixtures). Built on
// FFmpeg (libavformat, libavcodec, libswscale) inside the movie decoder
// module (libkorvans_video.so), which is opened on the first use, so the
// program does not load FFmpeg at start-up; nothing here includes it. When
// the module cannot be opened, Open and WriteVideoFile fail with a reason
// that says so.
//
// Pixels are A8R8G8B8 words in memory order B, G, R, A (alpha 255), rows
// from the top, the layout of the device's A8R8G8B8 textures.
//
// The sound track (the movie's first audio stream) is decoded apart from
// the pictures, into blocks of 16-bit samples of one or two channels at the
// track's own rate, each with its time from the movie's start; playing them
// in step with the pictures is the caller's part (docs/video.md).
//
// One decoder is used by one thread at a time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class VideoDecoder {
public:
    // Opens a movie and prepares its first video stream's decoder. Null when
    // the file cannot be opened, has no video stream or no decoder for it is
    // present; the reason goes to error.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& path, std::string* error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    uint32_t Width() const;
    uint32_t Height() const;
    // Frames per second as the file states it (0 when it does not).
    double FrameRate() const;
    // Length in seconds (0 when unknown).
    double Duration() const;
    const std::string& CodecName() const;

    enum class Result : uint8_t { Frame, End, Error };
    // Decodes the next frame into Pixels(); its presentation time in seconds
    // from the start of the movie goes to time.
    Result NextFrame(double* time);
    const uint8_t* Pixels() const;
    uint32_t Pitch() const { return Width() * 4; }
    // Back to the first frame (the next NextFrame returns it) and the first
    // block of sound. False when the movie cannot seek; it is then opened
    // afresh.
    bool Rewind();

    // The sound track: false when the movie has none, or none that can be
    // decoded here (the pictures then play alone).
    bool HasAudio() const { return AudioChannels() != 0; }
    // 1 or 2 (more channels are mixed down to two); 0 without a track.
    uint16_t AudioChannels() const;
    uint32_t AudioSampleRate() const;
    const std::string& AudioCodecName() const;
    // Decodes the next block of sound (at least a fiftieth of a second,
    // unless the track ends first) into AudioSamples(); the time of its
    // first sample in seconds from the movie's start goes to time. End
    // without a track.
    Result NextAudio(double* time);
    const uint8_t* AudioSamples() const { return m_pAudio; }
    size_t AudioBytes() const { return m_nAudioBytes; }

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    const uint8_t* m_pAudio = nullptr;
    size_t m_nAudioBytes = 0;
};

struct VideoWriteOptions {
    uint32_t width = 160;
    uint32_t height = 120;
    uint32_t framesPerSecond = 25;
    uint32_t frameCount = 25;
    // An encoder of FFmpeg's by name ("mpeg4", "mjpeg"); the container
    // follows the file name's extension (".avi", ".mp4", ...).
    std::string codec = "mpeg4";
    // A sound track: 16-bit samples at this rate (0: none) of this many
    // channels (1 or 2), encoded by an encoder of FFmpeg's by name.
    uint32_t audioSampleRate = 0;
    uint16_t audioChannels = 1;
    std::string audioCodec = "pcm_s16le";
};

// Fills one frame: B, G, R, A bytes, rows from the top, pitch bytes apart.
using VideoFrameFiller = std::function<void(uint32_t frame, uint8_t* pixels, uint32_t pitch)>;

// Fills the sound track's samples from the given sample index on: count
// sample frames of the options' channels, interleaved.
using VideoAudioFiller = std::function<void(uint64_t firstSample, int16_t* samples, uint32_t count)>;

// Writes a movie of the given frames (and, with a sample rate in the
// options, its sound track from audioFill: as long as the pictures).
// False, with the reason, when it cannot.
bool WriteVideoFile(const std::filesystem::path& path, const VideoWriteOptions& options,
                    const VideoFrameFiller& fill, std::string* error,
                    const VideoAudioFiller& audioFill = VideoAudioFiller());

struct VideoModuleApi;

// Opens the movie decoder module when it is not open yet: true when movies
// can be decoded, else false and the reason.
bool VideoModuleAvailable(std::string* error);

// Opens one module file and answers its table; null with the reason when the
// file cannot be opened or is not a movie decoder module of this build.
const VideoModuleApi* LoadVideoModuleFile(const std::filesystem::path& path, std::string* error);

}  // namespace Platform
