#pragma once
// KAudioManager: the one entry through which the client plays sound. It owns
// a bank of 8 2-D and 32 3-D sound channels (a free one per play, the
// highest free index first, none stolen), remembers who started what on
// each, frees channels whose sounds ended, applies the user's volumes and
// switches, and forwards the device work to the engine's sound interface
// (audio/KSoundInterface.h). It also runs the music: the music programs of
// "MusicProgram.KDat" and the music state machine (docs/audio.md).
//
// Sound groups: 0 environment sound, 1 other sound. Volumes are 0.0 to 1.0;
// the main volume multiplies all others.
//
// Every operation is safe on a manager that was never initialised: the
// device-ready flag is clear and plays refuse.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "audio/KSoundInterface.h"
#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"

class KActor;
struct SAudioInfo;

// Busy flag and capacity per channel of one bank.
struct SSOUNDCHANNELSTATE {
    struct SChannelInfo {
        int32_t nBusy = 0;
        int32_t nCapacity = 0;
    };
    void AddChannelInfo(int32_t capacity);
    void Clear();
    int32_t IsBusyChannel(int32_t i) const;
    int32_t MarkChannel(int32_t i);
    int32_t UnMarkChannel(int32_t i);
    // The highest index that is free and holds more than 'size' bytes; -1.
    int32_t GetFreeChannel(uint32_t size) const;
    int32_t Count() const { return m_vecChannel.Count(); }

    KVector<SChannelInfo> m_vecChannel;
};

// What the manager remembers of the sound on one channel.
struct SSOUNDPLAYRECORD {
    int32_t nOwnerTag = -1;   // the owner actor's serial number; 0 no owner; -1 released
    double dDuration = 0.0;   // seconds it may play; 0 until it ends
    double dStartTime = 0.0;  // frame timer seconds at the start
    float vPosition[3] = {0, 0, 0};
    float vVelocity[3] = {0, 0, 0};
    int32_t nGroup = 0;
    int32_t nPlayID = 0;
};

// Nine track lists of a music program: list 0 the default, 1 to 8 regions.
struct SMusicProgram {
    static constexpr int kListCount = 9;
    KVector<KBasicString> m_vecTrack[kListCount];
};

class KAudioManager : public KSingleton<KAudioManager> {
    friend class KSingleton<KAudioManager>;

public:
    static constexpr int32_t kFirstPlayID = 100;
    static constexpr int32_t k2DChannelCount = 8;
    static constexpr int32_t k3DChannelCount = 32;
    static constexpr int32_t kChannelCapacity = 1048576;
    static constexpr int32_t kOwnedChannel = 110;
    static constexpr int32_t kForeignChannel = 111;
    enum EMusicState : int32_t { eMusicIdle = 0, eMusicPlaying = 1, eMusicStarting = 2, eMusicPausing = 3 };

    // Releases everything, deletes the singleton.
    void Destroy();
    // Stops the sound interface and frees the channels and music programs
    // (the music file list stays).
    void ReleaseAll();
    // 0 (also without a sound device), or -1 when the music program table
    // cannot be loaded or the music channels cannot be created.
    int Init(uintptr_t window);
    void InitSoundChannels();

    int Play2DSound(KActor* owner, const KBasicString& packageName, const KBasicString& objectName, int32_t group,
                    int32_t* outChannel, int32_t* outPlayID, double duration, int32_t loop);
    // Told of every 2-D play request as it is asked (package, object,
    // group), before the device and the switches decide whether it plays:
    // tests and tools watch what the interface asks to hear. Empty: nobody.
    using PlayRequestObserver =
        std::function<void(const KBasicString& packageName, const KBasicString& objectName, int32_t group)>;
    void Set2DPlayRequestObserver(PlayRequestObserver observer) { m_2DPlayRequestObserver = std::move(observer); }
    int Play3DSound(KActor* owner, int32_t headRelative, const float position[3], const KBasicString& packageName,
                    const KBasicString& objectName, const SAudioInfo& info, int32_t group, double duration,
                    int32_t* outChannel, int32_t* outPlayID, int32_t loop);
    int Stop2DSound(int32_t channel, int32_t playID);
    int Stop3DSound(int32_t channel, int32_t playID);
    void StopAllPlayingSound(int32_t group);
    // -1 outside the 3-D bank; 110 when the channel holds the actor's tag; 111.
    int CheckChannelOwner(KActor* actor, int32_t channel);
    int SetListenerPosition(const float* position, const float* velocity, const float* orientation);

    double GetSoundVolume(int32_t group) const;
    // The same volume under the name the option windows use for the two
    // 3-D sound groups (0 environment, 1 other).
    double Get3DSoundVolume(int32_t group) const { return GetSoundVolume(group); }
    int Set2DSoundVolume(int32_t group, double volume, int32_t save);
    int Set3DSoundVolume(int32_t group, double volume, int32_t save);
    int SetMainVolume(double volume);
    int SetMusicVolume(double volume, int32_t save);
    int SetSoundSwitch(int32_t group, int32_t on, int32_t apply);
    int SetMusicSwitch(int32_t on, int32_t apply);
    int SetMainSwitch(int32_t on);
    void SetAllSoundVolumeOn();
    void SetAllSoundVolumeOff();
    // A level starts: the stored volumes apply again.
    void IntoNewScene();
    // A warp begins: volumes to 0, every sound stopped, both music channels
    // faded out over 0.5 s.
    void IntoWarp();
    // The same without the volume step: sounds stopped, music faded out.
    void StopAllSoundMusic();
    // -1 when the device is not ready, else 0.
    int UpdateAudio(double frameSeconds);

    // --- music (docs/audio.md) ---
    // Loads a music program table. 0; -1 when it cannot be opened, a line
    // has fewer than 11 columns or serials are out of order (logged).
    int SetupMusicProgram(const KBasicString& path);
    int GetPlayMusicName(const KBasicString& program, KBasicString& outTrack);
    int PlayMusicProgram(const KBasicString& name);
    // Plays "..\EngineResource\Audio\Music\" + track + ".ogg"; 0 whatever the
    // device answers (-1 only when the device is not ready).
    int PlayMusic(const KBasicString& track, int32_t channel, float fadeIn, float fadeOut, int32_t loop);
    int StopMusic(int32_t channel, float fadeOut);
    int LoadOggFileList();
    int32_t IsExistFile(const KBasicString& track);
    // Script music on the background channel: the music program advances
    // again (1) or stands (0); either way the music state is idle and music
    // channel 0 fades out over 0.5 s.
    void EnableMusicProgram(int32_t on);
    void ReleaseMusicPrograms();

    int32_t m_nPlayID = kFirstPlayID;
    int32_t m_n3DChannelCount = 0;
    int32_t m_n2DChannelCount = 0;
    double m_adSoundVolume[2] = {1.0, 1.0};
    double m_dMusicVolume = 1.0;
    double m_dMainVolume = 1.0;
    int32_t m_abSoundSwitch[2] = {1, 1};
    int32_t m_bMusicSwitch = 1;
    int32_t m_bMainSwitch = 1;
    int32_t m_bDeviceReady = 0;
    int32_t m_bMusicProgramEnabled = 1;
    int32_t m_bSoundVolumeOn = 1;
    int32_t m_bSoundsBlocked = 0;          // 2-D and 3-D plays refused (script music mutes effects)
    int32_t m_bAutoMusic = 1;              // the music program advances (scripts stop it)
    double m_fSavedMusicVolume = 0.0;      // the setting before a script lowered it; 0 none
    SSOUNDCHANNELSTATE m_3DChannelState;
    SSOUNDCHANNELSTATE m_2DChannelState;
    int32_t m_nMusicState = eMusicIdle;
    std::vector<std::unique_ptr<SSOUNDPLAYRECORD>> m_vecp3DPlayRecord;
    std::vector<std::unique_ptr<SSOUNDPLAYRECORD>> m_vecp2DPlayRecord;
    KHashMap<KBasicString, SMusicProgram*> m_MusicProgram;  // owned values
    SWaveFormat m_ChannelFormat;
    KBasicString m_strNextMusic;
    KBasicString m_strCurrentProgram;
    float m_fMusicPause = 0.0f;
    KHashMap<KBasicString, int32_t> m_MusicFileList;
    bool m_bLastLookupFound = false;
    PlayRequestObserver m_2DPlayRequestObserver;

private:
    KAudioManager();
    ~KAudioManager();
    void UpdateMusic(double frameSeconds);
    // Stops what plays on a channel of one bank when the id is still its.
    int StopChannelSound(bool threeD, int32_t channel, int32_t playID);
};

// The interface the manager talks to (g_pKSoundInterface).
KSoundInterface* GetSoundInterface();

// The tag a sound played for an actor keeps, so that CheckChannelOwner
// knows the actor again: its serial number, 0 without an actor. Defined
// with the actor (actors/KActor.cpp), whose number it reads.
int32_t AudioOwnerTag(const KActor* owner);
