#pragma once
// The sound system behind KSoundInterface: KD3DSoundInterface forwards every
// call to a KSoundSystem, which owns the platform's audio device with its
// listener, the 2-D and 3-D sound channels (CSound, one voice each), the
// music channels (COGGMusic, audio/OGGMusic.h) and the audio thread that
// feeds the music every 50 ms, and the streamed channel of a movie's sound
// track, which the movie player feeds from the main thread. CWaveFile reads
// RIFF WAVE files.
//
// Threads: the main thread makes every call; the audio thread only runs
// COGGMusic::AudioTick, and the music channels take the main thread's
// requests through a locked queue of their own. The thread's run and
// exited flags are atomics.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "PlatformThread.h"
#include "audio/KSoundInterface.h"
#include "core/KBasicString.h"

namespace Platform {
class AudioDevice;
class AudioBuffer;
class AudioStream;
struct AudioFormat;
}  // namespace Platform
class KSoundSystem;
class COGGMusic;

// The platform layout of a stored wave format; false (logged by the caller)
// for anything the device cannot play as it is: not PCM, not 1 or 2
// channels of 8 or 16 bits, or a block align that does not match.
bool WaveFormatToAudioFormat(const SWaveFormat& wave, Platform::AudioFormat& out);

// A RIFF WAVE reader: the format record and the samples of the "data" chunk.
class CWaveFile {
public:
    CWaveFile() = default;
    ~CWaveFile() = default;

    // Opens a file below the game folder (a game path). 0, or -1 when it
    // cannot be read or is not a well-formed WAVE file.
    int Open(const KBasicString& name);
    // Parses a whole WAVE file held in memory. 0 or -1.
    int OpenMemory(const uint8_t* data, size_t size);
    void Close();

    SWaveFormat m_Format;
    std::vector<uint8_t> m_Data;  // the samples
    uint32_t m_dwSize = 0;        // their byte count
};

// One sound channel: a voice whose samples are replaced on every play.
class CSound {
public:
    virtual ~CSound();

    // Keeps the format the channel was made for and creates its voice.
    // 0, or -1 when the device has no voice left.
    int InitSound(KSoundSystem* system, Platform::AudioDevice* device, const SWaveFormat& format,
                  uint32_t firstBufferBytes, bool is3D);
    // Plays the samples in their own format from the start. -1 (logged)
    // when the format cannot be played, or a 3-D channel is given stereo.
    int Play2D(const SWaveFormat& format, const uint8_t* data, uint32_t bytes, double volume, int32_t loop);
    int Play3D(const SWaveFormat& format, const uint8_t* data, const float params[9], int32_t headRelative,
               uint32_t bytes, double volume, int32_t loop);
    // Sets the attenuation of volume x the gain of the sound last started
    // on the channel, so a volume change keeps a 3-D sound's gain.
    int SetVolume(float volume);
    int Stop();
    int IsSoundPlaying() const;
    // 2-D channels: 1 and nothing; 3-D: moves the voice, 0.
    int SetPosition(const float position[3]);
    int32_t GetAttenuation() const;

    KSoundSystem* m_pSoundSystem = nullptr;
    Platform::AudioDevice* m_pDevice = nullptr;
    std::unique_ptr<Platform::AudioBuffer> m_pBuffer;
    uint32_t m_dwBufferSize = 0;
    SWaveFormat m_Format;  // the format the channel was made for
    bool m_b3D = false;
    const uint8_t* m_pData = nullptr;  // not owned: the sound resource's samples
    float m_fVolumeScale = 1.0f;       // gain of the sound last started
};

class KSoundSystem {
public:
    static constexpr int32_t kAudioThreadStepMs = 50;

    KSoundSystem();
    ~KSoundSystem();
    KSoundSystem(const KSoundSystem&) = delete;
    KSoundSystem& operator=(const KSoundSystem&) = delete;

    // Opens the sound device. -1 when initialised already or there is none.
    int InitKSoundLib(uintptr_t window, int32_t cooperativeLevel);
    // The listener's parameters with distance factor 0.1 (applied by the
    // next SetListenerPara). -1 without a device.
    int SetPrimaryBufferFormat(int32_t channels, int32_t samplesPerSec, int32_t bitsPerSample);
    int SetListenerPara(const float* position, const float* velocity, const float* orientation);
    int Init2DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex);
    int Init3DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex);
    int InitMusicChannel(const SWaveFormat& format, int32_t count);
    int LoadWaveFile(const KBasicString& name, SWaveFormat& outFormat, uint32_t& outBytes, const uint8_t*& outData);
    int Play2DSound(int32_t channel, const SWaveFormat& format, uint32_t bytes, const uint8_t* data, double volume,
                    int32_t loop);
    int Play3DSound(int32_t channel, const float params[9], int32_t headRelative, const SWaveFormat& format,
                    uint32_t bytes, const uint8_t* data, double volume, int32_t loop);
    int Set2DSoundVolume(int32_t channel, float volume);
    int Set3DSoundVolume(int32_t channel, float volume);
    int Stop2DSound(int32_t channel);
    int Stop3DSound(int32_t channel);
    int Sound2DIsPlaying(int32_t channel);
    int Sound3DIsPlaying(int32_t channel);
    int Set3DSoundPosition(int32_t channel, const float position[3]);
    int PlayMusic(int32_t channel, const KBasicString& path, float fadeIn, float fadeOut, int32_t loop);
    int SetMusicVolume(int32_t channel, float volume);
    int MusicPlaying(int32_t channel);
    int StopMusic(int32_t channel, float fadeOut);
    int GetMusicPassedTime(int32_t channel, float& outSeconds);
    int GetMusicTotalLen(int32_t channel, float& outSeconds);
    // The movie's streamed channel (KSoundInterface::OpenStreamChannel and
    // the rest), on the platform's block stream. Main thread.
    int OpenStreamChannel(const SWaveFormat& format, int32_t blockCount);
    int QueueStreamBlock(const uint8_t* data, uint32_t bytes);
    int StopStreamChannel();
    int CloseStreamChannel();
    void DestroyAllSoundChannels();
    // Stops the thread, releases every channel, the listener and the device.
    void Destroy();

    // Stops a running thread, then starts a new one. 0, or -1 when the
    // thread cannot be started.
    int StartAudioThread();
    // Clears the run flag and waits for the thread to end.
    void StopAudioThread();
    bool IsAudioThreadRunning() const { return !m_bThreadExited.load(); }

    // The listener block: what the next SetListenerPara applies.
    struct SListener {
        float vPosition[3] = {0, 0, 0};
        float vVelocity[3] = {0, 0, 0};
        float vOrientFront[3] = {0, 1, 0};
        float vOrientTop[3] = {0, 0, 1};
        float fDistanceFactor = 1.0f;
    };

    std::unique_ptr<Platform::AudioDevice> m_pDevice;
    CWaveFile m_WaveFile;
    bool m_bListener = false;
    SListener m_Listener;
    std::vector<std::unique_ptr<CSound>> m_vecp3DSound;
    std::vector<std::unique_ptr<CSound>> m_vecp2DSound;
    std::vector<std::unique_ptr<COGGMusic>> m_vecpMusic;
    std::unique_ptr<Platform::AudioStream> m_pStreamChannel;  // the movie's sound, while one plays
    SWaveFormat m_StreamFormat;
    int32_t m_bInitialised = 0;
    int32_t m_bDeviceCreated = 0;
    std::atomic<int32_t> m_bThreadRun{0};
    std::atomic<int32_t> m_bThreadExited{1};
    std::atomic<uint64_t> m_qwAudioTicks{0};  // ticks the thread ran (for tests and diagnostics)

private:
    void AudioThread();

    std::thread m_Thread;
    Platform::Event m_WakeEvent;
};

// The engine's sound interface over a KSoundSystem, created on the first
// InitKSoundLib. Device results below zero become -1; the playing queries
// and SetListenerPara pass the system's answer on.
class KD3DSoundInterface : public KSoundInterface {
public:
    KD3DSoundInterface() = default;
    ~KD3DSoundInterface() override;

    void Destroy() override;
    int DestroyAllSoundChannels() override;
    int ReleaseDevice() override;
    int InitKSoundLib(uintptr_t window, int32_t cooperativeLevel) override;
    int StartAudioThread() override;
    int InitMusicChannel(const SWaveFormat& format, int32_t count) override;
    int Init2DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex) override;
    int Init3DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex) override;
    int LoadWaveFile(const KBasicString& name, SWaveFormat& outFormat, uint32_t& outBytes,
                     const uint8_t*& outData) override;
    int Play3DSound(int32_t channel, const float params[9], int32_t headRelative, const SWaveFormat& format,
                    uint32_t bytes, const uint8_t* data, double volume, int32_t loop) override;
    int Play2DSound(int32_t channel, const SWaveFormat& format, uint32_t bytes, const uint8_t* data, double volume,
                    int32_t loop) override;
    int Set3DSoundVolume(int32_t channel, float volume) override;
    int Set2DSoundVolume(int32_t channel, float volume) override;
    int Stop3DSound(int32_t channel) override;
    int Stop2DSound(int32_t channel) override;
    int Sound3DIsPlaying(int32_t channel) override;
    int Sound2DIsPlaying(int32_t channel) override;
    int SetListenerPara(const float* position, const float* velocity, const float* orientation) override;
    int Set3DSoundPosition(int32_t channel, const float position[3]) override;
    int PlayMusic(int32_t channel, const KBasicString& path, float fadeIn, float fadeOut, int32_t loop) override;
    int SetMusicVolume(int32_t channel, float volume) override;
    int MusicPlaying(int32_t channel) override;
    int StopMusic(int32_t channel, float fadeOut) override;
    int GetMusicPassedTime(int32_t channel, float& outSeconds) override;
    int GetMusicTotalLen(int32_t channel, float& outSeconds) override;
    int OpenStreamChannel(const SWaveFormat& format, int32_t blockCount) override;
    int QueueStreamBlock(const uint8_t* data, uint32_t bytes) override;
    int StopStreamChannel() override;
    int CloseStreamChannel() override;

    KSoundSystem* GetSoundSystem() const { return m_pSoundSystem; }

private:
    KSoundSystem* m_pSoundSystem = nullptr;  // owned
};
