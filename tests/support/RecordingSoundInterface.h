/*
 * Takes the place of a sound device in tests and turns what the client asks for into data a test
 * can compare. A logged call goes through Add, which appends an entry to one shared list, and its
 * return value is fixed or comes from public fields the test sets beforehand. Play and stop calls
 * also update per-channel flags, which the playing queries read back. A scope class swaps the
 * global interface pointer, while a separate recorder observes 2-D play requests at the audio
 * manager and keeps its own list.
 */
#pragma once
// A sound interface that records every call instead of touching a device,
// with switches for the answers a test needs (channel creation, device
// opening, which channels still play).
//
//     RecordingSoundInterface sound;
//     ScopedSoundInterface installed(&sound);   // g_pKSoundInterface for the scope
//     KAudioManager* audio = ...;               // plays go to 'sound'
//     EXPECT_EQ(sound.Last("Play2DSound").volume, 0.25);
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "audio/KAudioManager.h"
#include "audio/KSoundInterface.h"
#include "audio/SystemSoundManager.h"
#include "engine/KEngine.h"

// Entries stand in call order, so a test can check sequences as well as single calls. The 2-D and
// 3-D playing queries, the music time queries and refused stream blocks leave no entry.
class RecordingSoundInterface : public KSoundInterface {
public:
    // One shape serves every kind of call. A call fills only the fields it has values for and the
    // rest keep these defaults, so channel -1 can also mean that the call has no channel.
    struct SCall {
        std::string name;
        // Also holds plain numbers: the level of InitKSoundLib, the count of InitMusicChannel and
        // the block count of OpenStreamChannel.
        int32_t channel = -1;
        double volume = 0.0;  // the volume argument (play, volume setters)
        // Play3DSound fills all nine; SetListenerPara and Set3DSoundPosition put a position in the
        // first three and leave the others at 0.
        float params[9] = {};
        int32_t headRelative = 0;
        int32_t loop = 0;
        uint32_t bytes = 0;
        SWaveFormat format;
        KBasicString path;
        float fadeIn = 0.0f;
        float fadeOut = 0.0f;
        std::vector<uint8_t> data;  // QueueStreamBlock's samples
    };

    // Answers.
    int32_t m_nDeviceResult = 0;        // InitKSoundLib
    // Compared with the number made since the last Destroy or DestroyAllSoundChannels. With 8,
    // indices 0 to 7 are handed out and the ninth call returns -1.
    int32_t m_n2DChannels = 8;          // Init2DSoundChannel succeeds this many times
    int32_t m_n3DChannels = 32;
    int32_t m_nMusicChannelResult = 0;  // InitMusicChannel
    // Shared by Play2DSound and Play3DSound. A nonzero value also keeps them from setting the
    // playing flag.
    int32_t m_nPlayResult = 0;
    int32_t m_nMusicPlaying = 0;        // MusicPlaying(any)
    float m_fMusicTotal = 60.0f;
    float m_fMusicPassed = 0.0f;
    // A channel past the end is never marked and reads as not playing, so a test that raises
    // m_n2DChannels above 8 must enlarge this too if it wants the extra channels tracked.
    std::vector<int32_t> m_vecPlaying2D = std::vector<int32_t>(8, 0);   // playing flag per channel
    std::vector<int32_t> m_vecPlaying3D = std::vector<int32_t>(32, 0);
    int32_t m_nStreamOpenResult = 0;   // OpenStreamChannel (-1: no device)
    int32_t m_nStreamQueueResult = 0;  // QueueStreamBlock (1: every block still queued)

    std::vector<SCall> m_vecCall;

    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const SCall& c : m_vecCall) n += c.name == name;
        return n;
    }
    // Returns copies, which stay valid while further calls are logged or the list is cleared.
    std::vector<SCall> Calls(const std::string& name) const {
        std::vector<SCall> out;
        for (const SCall& c : m_vecCall)
            if (c.name == name) out.push_back(c);
        return out;
    }
    // Searches from the newest entry back. Without a match the result is a default SCall (channel
    // -1, volume 0), so use Count where a missing call must be told from one with default values.
    SCall Last(const std::string& name) const {
        for (auto it = m_vecCall.rbegin(); it != m_vecCall.rend(); ++it)
            if (it->name == name) return *it;
        return SCall{};
    }
    // Empties the log only. Answers, playing flags, channel counters and the stream's open state
    // stay, so a test can clear after its setup and look at what follows.
    void Clear() { m_vecCall.clear(); }

    // With the counters back at 0, the next channel made gets index 0 again.
    void Destroy() override { Add("Destroy"); m_nMade2D = m_nMade3D = 0; }
    int DestroyAllSoundChannels() override {
        Add("DestroyAllSoundChannels");
        m_nMade2D = m_nMade3D = 0;
        return 0;
    }
    int ReleaseDevice() override { return Add("ReleaseDevice"), 0; }
    int InitKSoundLib(uintptr_t, int32_t level) override {
        Add("InitKSoundLib").channel = level;
        return m_nDeviceResult;
    }
    int StartAudioThread() override { return Add("StartAudioThread"), 0; }
    int InitMusicChannel(const SWaveFormat& format, int32_t count) override {
        SCall& c = Add("InitMusicChannel");
        c.format = format;
        c.channel = count;
        return m_nMusicChannelResult;
    }
    int Init2DSoundChannel(const SWaveFormat& format, uint32_t bytes, int32_t& outIndex) override {
        SCall& c = Add("Init2DSoundChannel");
        c.format = format;
        c.bytes = bytes;
        // The attempt is already logged here, so Count includes refused calls. On refusal outIndex
        // keeps the caller's value.
        if (m_nMade2D >= m_n2DChannels) return -1;
        outIndex = m_nMade2D++;
        return 0;
    }
    int Init3DSoundChannel(const SWaveFormat& format, uint32_t bytes, int32_t& outIndex) override {
        SCall& c = Add("Init3DSoundChannel");
        c.format = format;
        c.bytes = bytes;
        if (m_nMade3D >= m_n3DChannels) return -1;
        outIndex = m_nMade3D++;
        return 0;
    }
    // Fails each time and writes none of the three outputs, so callers must not read them.
    int LoadWaveFile(const KBasicString& name, SWaveFormat&, uint32_t&, const uint8_t*&) override {
        Add("LoadWaveFile").path = name;
        return -1;
    }
    int Play3DSound(int32_t channel, const float params[9], int32_t headRelative, const SWaveFormat& format,
                    uint32_t bytes, const uint8_t*, double volume, int32_t loop) override {
        SCall& c = Add("Play3DSound");
        c.channel = channel;
        for (int i = 0; i < 9; ++i) c.params[i] = params[i];
        c.headRelative = headRelative;
        c.format = format;
        c.bytes = bytes;
        c.volume = volume;
        c.loop = loop;
        // The flag stays set until a stop call or the test clears it, since no sound runs out
        // here. The test for a negative channel must come before the cast, which would turn -1
        // into a huge index.
        if (m_nPlayResult == 0 && channel >= 0 && size_t(channel) < m_vecPlaying3D.size()) m_vecPlaying3D[size_t(channel)] = 1;
        return m_nPlayResult;
    }
    int Play2DSound(int32_t channel, const SWaveFormat& format, uint32_t bytes, const uint8_t*, double volume,
                    int32_t loop) override {
        SCall& c = Add("Play2DSound");
        c.channel = channel;
        c.format = format;
        c.bytes = bytes;
        c.volume = volume;
        c.loop = loop;
        if (m_nPlayResult == 0 && channel >= 0 && size_t(channel) < m_vecPlaying2D.size()) m_vecPlaying2D[size_t(channel)] = 1;
        return m_nPlayResult;
    }
    int Set3DSoundVolume(int32_t channel, float volume) override { return AddVolume("Set3DSoundVolume", channel, volume); }
    int Set2DSoundVolume(int32_t channel, float volume) override { return AddVolume("Set2DSoundVolume", channel, volume); }
    int Stop3DSound(int32_t channel) override {
        Add("Stop3DSound").channel = channel;
        if (channel >= 0 && size_t(channel) < m_vecPlaying3D.size()) m_vecPlaying3D[size_t(channel)] = 0;
        return 0;
    }
    int Stop2DSound(int32_t channel) override {
        Add("Stop2DSound").channel = channel;
        if (channel >= 0 && size_t(channel) < m_vecPlaying2D.size()) m_vecPlaying2D[size_t(channel)] = 0;
        return 0;
    }
    // Hands back the stored flag unchanged, or 0 for a channel outside the vector.
    int Sound3DIsPlaying(int32_t channel) override {
        return channel >= 0 && size_t(channel) < m_vecPlaying3D.size() ? m_vecPlaying3D[size_t(channel)] : 0;
    }
    int Sound2DIsPlaying(int32_t channel) override {
        return channel >= 0 && size_t(channel) < m_vecPlaying2D.size() ? m_vecPlaying2D[size_t(channel)] : 0;
    }
    // Only the position is kept, and it must point to three floats; the other two vectors are
    // ignored.
    int SetListenerPara(const float* position, const float*, const float*) override {
        SCall& c = Add("SetListenerPara");
        for (int i = 0; i < 3; ++i) c.params[i] = position[i];
        return 0;
    }
    int Set3DSoundPosition(int32_t channel, const float position[3]) override {
        SCall& c = Add("Set3DSoundPosition");
        c.channel = channel;
        for (int i = 0; i < 3; ++i) c.params[i] = position[i];
        return 0;
    }
    // Leaves m_nMusicPlaying alone, so a test sets that itself when the music should count as
    // playing.
    int PlayMusic(int32_t channel, const KBasicString& path, float fadeIn, float fadeOut, int32_t loop) override {
        SCall& c = Add("PlayMusic");
        c.channel = channel;
        c.path = path;
        c.fadeIn = fadeIn;
        c.fadeOut = fadeOut;
        c.loop = loop;
        return 0;
    }
    int SetMusicVolume(int32_t channel, float volume) override { return AddVolume("SetMusicVolume", channel, volume); }
    int MusicPlaying(int32_t channel) override {
        Add("MusicPlaying").channel = channel;
        return m_nMusicPlaying;
    }
    int StopMusic(int32_t channel, float fadeOut) override {
        SCall& c = Add("StopMusic");
        c.channel = channel;
        c.fadeOut = fadeOut;
        return 0;
    }
    int GetMusicPassedTime(int32_t, float& out) override { return out = m_fMusicPassed, 0; }
    int GetMusicTotalLen(int32_t, float& out) override { return out = m_fMusicTotal, 0; }
    int OpenStreamChannel(const SWaveFormat& format, int32_t blockCount) override {
        SCall& c = Add("OpenStreamChannel");
        c.format = format;
        c.channel = blockCount;
        // Only a result of 0 opens the stream; a failed attempt also marks an open one as closed.
        m_bStreamOpen = m_nStreamOpenResult == 0;
        return m_nStreamOpenResult;
    }
    int QueueStreamBlock(const uint8_t* data, uint32_t bytes) override {
        // A closed stream is checked first, so its -1 wins over m_nStreamQueueResult. Both
        // refusals return before Add, which keeps the log and StreamBytes to accepted blocks.
        if (!m_bStreamOpen) return -1;
        if (m_nStreamQueueResult != 0) return m_nStreamQueueResult;
        SCall& c = Add("QueueStreamBlock");
        c.bytes = bytes;
        // The samples are copied, so the entry stays correct when the caller reuses its buffer.
        c.data.assign(data, data + bytes);
        return 0;
    }
    // Does not close the stream: blocks can still be queued afterwards.
    int StopStreamChannel() override { return Add("StopStreamChannel"), m_bStreamOpen ? 0 : -1; }
    int CloseStreamChannel() override {
        Add("CloseStreamChannel");
        // Read before the reset, so the first close returns 0 and a second one returns -1.
        const bool open = m_bStreamOpen;
        m_bStreamOpen = false;
        return open ? 0 : -1;
    }
    // The bytes queued on the stream channel so far.
    uint64_t StreamBytes() const {
        // Summed from the log, so Clear starts the total again from 0.
        uint64_t n = 0;
        for (const SCall& c : m_vecCall) n += c.name == "QueueStreamBlock" ? c.bytes : 0;
        return n;
    }

private:
    bool m_bStreamOpen = false;
    // The reference holds only until the next Add, which may move the vector's storage. Fill in
    // one entry before logging another.
    SCall& Add(const char* name) {
        m_vecCall.push_back(SCall{});
        m_vecCall.back().name = name;
        return m_vecCall.back();
    }
    // The float is widened to the double field: 0.25f compares equal to 0.25, but 0.1f does not
    // equal 0.1.
    int AddVolume(const char* name, int32_t channel, float volume) {
        SCall& c = Add(name);
        c.channel = channel;
        c.volume = volume;
        return 0;
    }
    // The number of 2-D channels made so far, which is also the next index to hand out.
    int32_t m_nMade2D = 0;
    int32_t m_nMade3D = 0;
};

// Makes a sound interface the engine's for a scope (the previous one comes back).
class ScopedSoundInterface {
public:
    // The initialiser saves the old pointer before the body overwrites it. The interface is not
    // owned and must outlive the scope; nested scopes must end in reverse order.
    explicit ScopedSoundInterface(KSoundInterface* sound) : m_pPrevious(g_pKSoundInterface) { g_pKSoundInterface = sound; }
    ~ScopedSoundInterface() { g_pKSoundInterface = m_pPrevious; }
    ScopedSoundInterface(const ScopedSoundInterface&) = delete;
    ScopedSoundInterface& operator=(const ScopedSoundInterface&) = delete;

private:
    KSoundInterface* m_pPrevious;
};

// Records the 2-D sounds the client asks the audio manager for, by name
// ("PACKAGE.OBJECT"), whether or not a device would play them. System-sound
// slots can be named "SYSSOUND.S<slot>" so that a test sees which slot
// played.
//
//     SoundRequestRecorder sounds;          // observes KAudioManager::Instance()
//     sounds.NameSystemSounds({54, 55});
//     ... click an OK button ...
//     EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"SYSSOUND.S54"}));
class SoundRequestRecorder {
public:
    SoundRequestRecorder() {
        // The observer captures this, so the recorder must stay at one address, and its destructor
        // has to take the observer away before the request list is gone.
        KAudioManager::Instance()->Set2DPlayRequestObserver(
            [this](const KBasicString& package, const KBasicString& object, int32_t) {
                std::string name;
                // Keeps the low byte of each UTF-16 unit, so ASCII names come out unchanged.
                for (char16_t c : package.View()) name += char(c);
                name += '.';
                for (char16_t c : object.View()) name += char(c);
                m_vecRequest.push_back(name);
            });
    }
    ~SoundRequestRecorder() {
        // The manager may already be gone at teardown, so Exists is asked before Instance.
        if (KAudioManager::Exists()) KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
    }
    SoundRequestRecorder(const SoundRequestRecorder&) = delete;
    SoundRequestRecorder& operator=(const SoundRequestRecorder&) = delete;

    // Gives the slots of the system-sound manager the names "SYSSOUND.S<slot>".
    static void NameSystemSounds(std::initializer_list<int32_t> slots) {
        CSystemSoundManager* sounds = CSystemSoundManager::Instance();
        // Grows a short table so that each accepted slot can be indexed below; a longer one is
        // left alone.
        if (sounds->m_vecpSound.size() < size_t(CSystemSoundManager::kSlotCount))
            sounds->m_vecpSound.resize(CSystemSoundManager::kSlotCount);
        for (int32_t slot : slots) {
            if (slot < 0 || slot >= CSystemSoundManager::kSlotCount) continue;
            auto sound = std::make_unique<CSystemSoundManager::SSystemSound>();
            sound->strPackageName = KBasicString(u"SYSSOUND");
            std::u16string object = u"S";
            // The digits are ASCII, so widening them one by one is enough: slot 54 gives S54,
            // which a request shows as SYSSOUND.S54.
            for (char c : std::to_string(slot)) object += char16_t(c);
            sound->strObjectName = KBasicString(std::u16string_view(object));
            // Replaces the slot's entry. The new name outlives the recorder, whose destructor
            // removes only the observer.
            sounds->m_vecpSound[size_t(slot)] = std::move(sound);
        }
    }
    const std::vector<std::string>& Requests() const { return m_vecRequest; }
    void Clear() { m_vecRequest.clear(); }

private:
    std::vector<std::string> m_vecRequest;
};
