#pragma once
// Sound output in place of DirectSound 8: one device with a 3-D listener,
// static sound buffers (2-D or 3-D, one voice each) and streams that play a
// queue of blocks (the music channels). Built on OpenAL Soft; nothing here
// includes it.
//
// Conventions kept from the interface this replaces:
// - volumes are attenuations in hundredths of a decibel, 0 (full) down to
//   -10000 (silence);
// - 3-D coordinates are left-handed (the game's world, z up); the layer
//   negates z on the way to OpenAL, which is right-handed, for positions,
//   velocities and the listener's vectors alike, so what is left of the
//   listener stays left of it;
// - a 3-D voice falls off with inverse distance between its minimum and
//   maximum distance (clamped) and is muted beyond the maximum distance;
// - the listener's distance factor (metres per unit) scales the speed of
//   sound, which is all it changes here (Doppler shift).
//
// No device (a machine without sound, or OpenAL's "null" driver missing) is
// not an error for the caller: Open answers null and the game runs silent.
// With ALSOFT_DRIVERS=null OpenAL Soft opens a silent device that plays in
// real time, which the tests and CI use.
//
// A device and everything made from it are used by one thread at a time,
// except that buffers and streams of one device may be used on different
// threads (OpenAL serialises its calls on the context).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The sample layouts OpenAL plays: PCM, 1 or 2 channels, 8 (unsigned) or
// 16 (signed, little-endian) bits.
struct AudioFormat {
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint16_t bitsPerSample = 8;
    uint32_t BlockAlign() const { return uint32_t(channels) * bitsPerSample / 8; }
    uint32_t BytesPerSec() const { return BlockAlign() * samplesPerSec; }
};
// True for the layouts above (rate 1 Hz to 384 kHz).
bool IsPlayableAudioFormat(const AudioFormat& format);

// The gain factor of an attenuation in hundredths of a decibel: 1.0 at 0 and
// above, 0.0 at -10000 and below, 10^(mB / 2000) between.
float AttenuationToGain(int32_t hundredthsDb);

class AudioDevice;

// One voice with a static buffer of samples.
class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    bool Is3D() const { return m_b3D; }
    // Stops the voice and replaces its samples. False for a format that
    // IsPlayableAudioFormat refuses, for a 3-D voice given stereo samples
    // (OpenAL places only mono sources), or an empty or odd-sized block.
    bool SetData(const AudioFormat& format, const void* data, size_t bytes);
    void SetVolume(int32_t hundredthsDb);
    int32_t GetVolume() const { return m_nVolume; }
    // Plays from the start (looping when asked); false without samples.
    bool Play(bool loop);
    // Stops and rewinds.
    void Stop();
    bool IsPlaying() const;
    // 3-D voices: position, velocity, distances and whether the position is
    // relative to the listener. Ignored by 2-D voices.
    void Set3D(const float position[3], const float velocity[3], float minDistance, float maxDistance,
               bool headRelative);
    void SetPosition(const float position[3]);
    // What the voice plays with now, as OpenAL reports it: whether its
    // position is relative to the listener (false for a 2-D voice), and
    // whether it is muted beyond its maximum distance.
    bool IsHeadRelative() const;
    bool IsMuted() const { return m_bMuted; }

private:
    friend class AudioDevice;
    AudioBuffer(AudioDevice* device, bool is3D);
    void ApplyGain();

    AudioDevice* m_pDevice;
    bool m_b3D;
    uint32_t m_uSource = 0;
    uint32_t m_uBuffer = 0;
    bool m_bHasData = false;
    int32_t m_nVolume = 0;
    bool m_bMuted = false;  // beyond the maximum distance
    float m_afPosition[3] = {0, 0, 0};
    float m_fMaxDistance = 1.0e9f;
    bool m_bHeadRelative = false;
};

// A voice that plays blocks queued one after another (the music ring).
class AudioStream {
public:
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int BlockCount() const { return m_nBlockCount; }
    // Stops and drops every queued block.
    void Stop();
    // Queues one block of samples in the format (false when the format is
    // not playable or all blocks are queued already).
    bool QueueBlock(const AudioFormat& format, const void* data, size_t bytes);
    // Takes the blocks the voice has finished playing off the queue; their
    // count. Each is free for QueueBlock again.
    int TakePlayedBlocks();
    // Starts (or, after running dry, restarts) the voice when it has blocks.
    void Play();
    bool IsPlaying() const;
    // Blocks queued and not yet taken back.
    int QueuedBlocks() const { return m_nQueued; }
    void SetVolume(int32_t hundredthsDb);
    int32_t GetVolume() const { return m_nVolume; }

private:
    friend class AudioDevice;
    AudioStream(AudioDevice* device, int blockCount);

    AudioDevice* m_pDevice;
    int m_nBlockCount;
    uint32_t m_uSource = 0;
    std::unique_ptr<uint32_t[]> m_pBuffers;
    int m_nQueued = 0;
    int m_nNextFree = 0;  // ring index of the next buffer to queue
    int32_t m_nVolume = 0;
};

class AudioDevice {
public:
    // Opens the default output device (or the one SetAudioDeviceName named)
    // with a context. Null when there is none; the reason goes to error.
    static std::unique_ptr<AudioDevice> Open(std::string* error = nullptr);
    // The device StartAudioDeviceOpen opened, waiting for its helper thread
    // when it has not finished. When none was started, the early open found
    // no device, the device was taken already, or it was opened under
    // another name than SetAudioDeviceName names now, opens one as Open
    // does (an early device of another name is closed first).
    static std::unique_ptr<AudioDevice> TakeEarlyOrOpen(std::string* error = nullptr);
    // Devices alive in the process (open and not yet destroyed).
    static int LiveCount();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Null when OpenAL has no more voices.
    std::unique_ptr<AudioBuffer> CreateBuffer(bool is3D);
    std::unique_ptr<AudioStream> CreateStream(int blockCount);

    // The listener: position, velocity, front and top vectors (left-handed),
    // and the distance factor in metres per unit.
    void SetListener(const float position[3], const float velocity[3], const float orientation[6],
                     float distanceFactor);
    const float* ListenerPosition() const { return m_afListener; }
    const std::string& Name() const { return m_strName; }
    // True for the device StartAudioDeviceOpen opened.
    bool OpenedEarly() const { return m_bOpenedEarly; }

private:
    friend class AudioBuffer;
    friend class AudioStream;
    AudioDevice();
    friend class AudioEarlyOpen;  // the helper thread of StartAudioDeviceOpen
    static std::unique_ptr<AudioDevice> OpenNamed(const std::string& name, std::string* error);
    void MakeCurrent() const;

    void* m_pDevice = nullptr;   // ALCdevice
    void* m_pContext = nullptr;  // ALCcontext
    float m_afListener[3] = {0, 0, 0};
    std::vector<AudioBuffer*> m_vec3DBuffers;  // for the mute beyond the maximum distance
    std::string m_strName;
    bool m_bOpenedEarly = false;
};

// The device AudioDevice::Open opens: empty (the default) or an OpenAL
// device name. A name no backend knows makes Open answer null: the tests
// take the game's path without a sound device this way.
void SetAudioDeviceName(const std::string& name);

// The client's start opens the sound device on a helper thread, while the
// engine reads its configuration: OpenAL's start (its configuration, the
// back end, the mixer and its thread) is then off the main thread, and the
// sound system takes the device with AudioDevice::TakeEarlyOrOpen. The
// device is opened under the name SetAudioDeviceName names at the call. A
// second call while a device waits, or its helper runs, does nothing.
// FinishAudioDeviceOpen waits for the helper and closes a device nobody
// took; the client calls it before it ends. Tests and other programs that
// never start it open their devices as before.
void StartAudioDeviceOpen();
void FinishAudioDeviceOpen();

}  // namespace Platform
