#pragma once
// Streamed music: OggFileStream decodes an Ogg Vorbis file held whole in
// memory (vorbisfile over memory callbacks); COGGMusic is one music channel,
// a platform stream of 8 queued blocks of 64 KiB that its decoder keeps
// filled, with fades and the 60-s-track logic of the music state machine.
//
// Threads: Play, Stop and SetVolume run on the main thread and only post a
// request to a locked queue; AudioTick, on the audio thread, takes the
// requests in order and is the only code that changes the state, the
// timers and the voice. The main thread reads the state, the total length
// and the passed time through atomics; its playing query counts requests
// still waiting in the queue, so a Play is seen at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/KSoundInterface.h"
#include "core/KBasicString.h"

namespace Platform {
class AudioDevice;
class AudioStream;
}  // namespace Platform
class KSoundSystem;

class OggFileStream {
public:
    static constexpr size_t kMaxFileBytes = 256u << 20;  // larger files are refused

    OggFileStream();
    virtual ~OggFileStream();
    OggFileStream(const OggFileStream&) = delete;
    OggFileStream& operator=(const OggFileStream&) = delete;

    // Reads a game path (resolved case-insensitively below the game folder)
    // into memory, restores the five scrambled track names (the file name
    // exactly "T200_JP.ogg" to "T204_JP.ogg", letter case included) and
    // opens the decoder. The format out: PCM, the stream's channels and
    // rate, 16 bits. 0, or -1 (the reason in LastError()).
    int Open(const KBasicString& path, SWaveFormat& outFormat);
    // The same over bytes already in memory (scrambled or not).
    int OpenMemory(std::vector<uint8_t> bytes, bool scrambled, SWaveFormat& outFormat);
    // Decodes up to 'bytes' bytes of 16-bit little-endian PCM; the bytes filled.
    int Read(uint8_t* buffer, int bytes);
    // PCM bytes of the whole stream.
    int64_t GetPCMBytes();
    int Rewind();
    void Close();
    bool IsOpen() const { return m_bOpen != 0; }
    const char* LastError() const { return m_pszError; }
    // True when the game path names one of the scrambled tracks.
    bool IsScrambledName(const KBasicString& path) const;

    struct SMemorySource {
        const uint8_t* pData = nullptr;
        int64_t nSize = 0;
        int64_t nPos = 0;
    };

    float m_fTotalTime = 0.0f;
    int32_t m_nBlockAlign = 0;
    int32_t m_nBytesPerSec = 0;
    int32_t m_nChannels = 0;
    int32_t m_nBytesRead = 0;
    int32_t m_bOpen = 0;
    std::vector<uint8_t> m_Data;  // the whole file
    SMemorySource m_Source;
    KBasicString m_astrScrambledName[5];

private:
    struct SDecoder;
    std::unique_ptr<SDecoder> m_pDecoder;  // the vorbisfile state
    const char* m_pszError = "";
};

class COGGMusic {
public:
    static constexpr uint32_t kBlockBytes = 65536;
    static constexpr int kBlockCount = 8;
    // The music never goes above -1000 (-10 dB): 0.9 as a 32-bit float.
    static constexpr float kMusicRange = 0.9f;

    enum EState : int32_t { eIdle = 0, ePlaying = 1, eFadingIn = 2, eFadingOut = 3, eStartRequested = 4 };

    COGGMusic();
    virtual ~COGGMusic();
    COGGMusic(const COGGMusic&) = delete;
    COGGMusic& operator=(const COGGMusic&) = delete;

    // Creates the stream of 8 blocks. 0, or -1 when the device has no voice.
    int InitOgg(KSoundSystem* system, Platform::AudioDevice* device, const SWaveFormat& format);
    // Requests: -1 without a stream (Play also without a path), else 0.
    int Play(const KBasicString& path, float fadeIn, float fadeOut, int32_t loop);
    int Stop(float fade);
    int SetVolume(float volume);
    // 1 when the channel is not idle, counting waiting requests.
    int IsPlaying();
    int GetTotalLen(float& outSeconds) const;
    int GetPassedTime(float& outSeconds) const;
    // The audio thread's step (seconds).
    void AudioTick(float dt);
    void ReleaseAll();
    int32_t GetState() const { return m_nState.load(); }
    // The attenuation last set on the stream (hundredths of a decibel).
    int32_t GetAttenuation() const;
    Platform::AudioStream* GetStream() const { return m_pStream.get(); }

    // Decodes one block into the stream (silence after the end); the bytes decoded.
    int LoadSoundData(uint32_t bytes);

    KSoundSystem* m_pSoundSystem = nullptr;
    SWaveFormat m_Format;       // the format the channel was made for
    SWaveFormat m_StreamFormat; // the format of the file that plays
    int32_t m_nDecodedBytes = 0;
    int64_t m_nRemainBytes = 0;
    int32_t m_nLastBlock = 0;   // blocks passed, modulo 8
    std::atomic<float> m_fTotalLen{0.0f};
    std::atomic<double> m_dPassedTime{0.0};
    OggFileStream m_Stream;
    int32_t m_bLoop = 0;
    float m_fVolume = 1.0f;
    float m_fFadeTimer = 0.0f;
    float m_fFadeInTime = 0.0f;
    float m_fFadeOutTime = 0.0f;
    float m_fRefreshTimer = 0.0f;
    KBasicString m_strFilePath;
    std::atomic<int32_t> m_nState{eIdle};

private:
    struct SRequest {
        enum EKind : int32_t { ePlay, eStop, eVolume } nKind = ePlay;
        KBasicString strPath;
        float fFadeIn = 0.0f;
        float fFadeOut = 0.0f;
        int32_t bLoop = 0;
        float fValue = 0.0f;
    };
    void ApplyRequest(const SRequest& request);
    void SetStreamVolume(int32_t attenuation);
    void StartTrack();

    std::unique_ptr<Platform::AudioStream> m_pStream;
    std::mutex m_RequestLock;
    std::vector<SRequest> m_vecRequest;
    std::vector<SRequest> m_vecTaken;
    std::vector<uint8_t> m_Block;  // one block of decoded samples
};
