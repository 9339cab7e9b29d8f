#pragma once
// KSoundInterface: the engine's sound device, as the audio manager and the
// few windows and script commands that take over the music see it. Its one
// implementation, KD3DSoundInterface (audio/KSoundSystem.h), forwards to a
// KSoundSystem over the platform's OpenAL layer; tests put a recording
// double in its place.
//
// Channels are addressed by their index in their bank: 2-D sound channels,
// 3-D sound channels and music channels. Results: 0 success, -1 failure,
// except the playing queries (1 / 0) and SetListenerPara (the device's
// result).
#include <cstdint>

#include "core/KBasicString.h"

// The wave format as stored in the sound packages and handed to the
// channels: the 18-byte layout of a wave file's format record.
#pragma pack(push, 2)
struct SWaveFormat {
    uint16_t m_wFormatTag = 0;  // 1: PCM
    uint16_t m_wChannels = 0;
    uint32_t m_dwSamplesPerSec = 0;
    uint32_t m_dwAvgBytesPerSec = 0;
    uint16_t m_wBlockAlign = 0;
    uint16_t m_wBitsPerSample = 0;
    uint16_t m_wExtraSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(SWaveFormat) == 18, "the stored wave format is 18 bytes");

// PCM with block align and byte rate filled in.
inline SWaveFormat MakePcmWaveFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
    SWaveFormat f;
    f.m_wFormatTag = 1;
    f.m_wChannels = channels;
    f.m_dwSamplesPerSec = samplesPerSec;
    f.m_wBitsPerSample = bitsPerSample;
    f.m_wBlockAlign = uint16_t(channels * bitsPerSample / 8);
    f.m_dwAvgBytesPerSec = uint32_t(f.m_wBlockAlign) * samplesPerSec;
    return f;
}

// A volume from 0.0 to 1.0 as an attenuation in hundredths of a decibel:
// (int)(v * 10000 - 10000), truncated toward zero.
inline int32_t VolumeToAttenuation(double volume) { return int32_t(volume * 10000.0 - 10000.0); }

class KSoundInterface {
public:
    virtual ~KSoundInterface() = default;

    // Destroys and frees the sound system (the interface object stays).
    virtual void Destroy() = 0;
    virtual int DestroyAllSoundChannels() = 0;
    // Stops the audio thread, releases the channels and the device; the
    // sound system object stays.
    virtual int ReleaseDevice() = 0;
    virtual int InitKSoundLib(uintptr_t window, int32_t cooperativeLevel) = 0;
    // KD3DSoundInterface::StartAudioThread: -1 without a sound system.
    virtual int StartAudioThread() = 0;
    virtual int InitMusicChannel(const SWaveFormat& format, int32_t count) = 0;
    virtual int Init2DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex) = 0;
    virtual int Init3DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex) = 0;
    // A mono RIFF WAVE file below the game folder: its format, byte count
    // and samples (owned by the sound system, replaced by the next load).
    virtual int LoadWaveFile(const KBasicString& name, SWaveFormat& outFormat, uint32_t& outBytes,
                             const uint8_t*& outData) = 0;
    // params: position x, y, z, velocity x, y, z, gain, maximum distance,
    // minimum distance.
    virtual int Play3DSound(int32_t channel, const float params[9], int32_t headRelative, const SWaveFormat& format,
                            uint32_t bytes, const uint8_t* data, double volume, int32_t loop) = 0;
    virtual int Play2DSound(int32_t channel, const SWaveFormat& format, uint32_t bytes, const uint8_t* data,
                            double volume, int32_t loop) = 0;
    virtual int Set3DSoundVolume(int32_t channel, float volume) = 0;
    virtual int Set2DSoundVolume(int32_t channel, float volume) = 0;
    virtual int Stop3DSound(int32_t channel) = 0;
    virtual int Stop2DSound(int32_t channel) = 0;
    virtual int Sound3DIsPlaying(int32_t channel) = 0;
    virtual int Sound2DIsPlaying(int32_t channel) = 0;
    // position (3 floats), velocity (3), orientation (front then top, 6).
    virtual int SetListenerPara(const float* position, const float* velocity, const float* orientation) = 0;
    virtual int Set3DSoundPosition(int32_t channel, const float position[3]) = 0;
    virtual int PlayMusic(int32_t channel, const KBasicString& path, float fadeIn, float fadeOut, int32_t loop) = 0;
    virtual int SetMusicVolume(int32_t channel, float volume) = 0;
    // 1 while the channel is not idle (a start it was asked for counts).
    virtual int MusicPlaying(int32_t channel) = 0;
    virtual int StopMusic(int32_t channel, float fadeOut) = 0;
    virtual int GetMusicPassedTime(int32_t channel, float& outSeconds) = 0;
    virtual int GetMusicTotalLen(int32_t channel, float& outSeconds) = 0;

    // ---- the streamed channel of a movie's sound track ----
    // One channel of queued blocks, which the renderer's movie player
    // (CD3DVideo) feeds in step with the pictures. An interface without it
    // (a device-less one, a test double that does not record it) answers -1
    // throughout, and movies play silent.
    //
    // Opens the channel for blocks of the format (PCM, 1 or 2 channels, 8
    // or 16 bits), with room for blockCount queued blocks; an open channel
    // is replaced. -1 without a sound device or for a format it cannot play.
    virtual int OpenStreamChannel(const SWaveFormat& format, int32_t blockCount) {
        (void)format, (void)blockCount;
        return -1;
    }
    // Takes back the blocks played, queues one more and keeps the channel
    // playing (it starts again after running dry). 0; 1 when every block is
    // still queued (the caller tries again later); -1 without a channel or
    // for a block the device refuses.
    virtual int QueueStreamBlock(const uint8_t* data, uint32_t bytes) {
        (void)data, (void)bytes;
        return -1;
    }
    // Stops the channel and drops its queued blocks; it stays open. -1
    // without a channel.
    virtual int StopStreamChannel() { return -1; }
    // Stops and closes the channel. -1 without a channel.
    virtual int CloseStreamChannel() { return -1; }
};

// The sound interface the program entry created (engine/KEngine.h hands it
// to the engine); null without sound.
extern KSoundInterface* g_pKSoundInterface;
