#pragma once
// KAudioManager: the music and sound channels of the engine.
//
// Built so far: what the engine object and its console use: the per-frame
// update, music start and stop by name with the music switch, and the
// shutdown. Channels, 2-D and 3-D sounds and the Ogg music stream come with
// the audio subsystem; until the sound interface exists every play reports
// that sound is off.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"

class KAudioManager : public KSingleton<KAudioManager> {
    friend class KSingleton<KAudioManager>;

public:
    static constexpr int kMusicChannelCount = 4;

    // Releases the channels and the music; the object stays.
    void Destroy();
    // Advances music and sound channels once per frame.
    void UpdateAudio(double frameSeconds, int32_t flag);
    // Plays "..\EngineResource\Audio\Music\" + name + ".ogg" on a channel.
    // -1 when sound or the music switch is off, 0 otherwise.
    int PlayMusic(const KBasicString& name, int32_t channel, float volume, float fade, int32_t loop);
    void StopMusic(int32_t channel, float fade);
    // The 3-D listener: position (3 floats), velocity (3) and orientation
    // (6: front, then top). Nothing is heard in 3-D yet, so it is not kept.
    void SetListenerPosition(const float* position, const float* velocity, const float* orientation) {
        (void)position;
        (void)velocity;
        (void)orientation;
    }
    // Upper-cases a music program line in place.
    static void SetupMusicProgram(char16_t* text);

    int32_t m_bSoundEnabled = 0;  // set once a sound interface is running
    int32_t m_bMusicEnabled = 1;
    KBasicString m_astrMusic[kMusicChannelCount];  // the file each channel plays (empty: none)
    double m_dPlayTime = 0.0;                       // seconds updated so far
    int32_t m_nUpdateCount = 0;

private:
    KAudioManager() = default;
    ~KAudioManager() = default;
};
