/*
 * Plays 2-D and 3-D sounds on a fixed set of channels and controls volumes, switches and music
 * through KSoundInterface. A channel index leads to a busy flag and capacity in SSOUNDCHANNELSTATE
 * and to a play record with owner, start time, play ID and group. A play finds the resource, takes
 * a free channel, fills the record and hands over the samples; UpdateAudio later frees channels
 * whose sound has ended. Init has to set m_bDeviceReady first, or plays and updates return -1.
 * Stored volumes stay within 0.0 to 1.0 and are multiplied by the main volume on their way to the
 * library.
 */
#include "audio/KAudioManager.h"

#include <cmath>

#include "PlatformPath.h"
#include "audio/KAudio.h"
#include "core/FrameTimer.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "resources/ResourceManager.h"

namespace {

const char16_t* const kAudioMusicProgramPath = u"..\\RiriData\\ClientSide1\\MusicProgram.KDat";

// Start times and the elapsed-time tests in UpdateAudio both use this clock, so they can be
// subtracted.
double AudioFrameSeconds() { return CFrameTimer::Instance()->m_dTotalTime; }

// NaN fails both comparisons and is rejected like a value outside the range.
bool AudioVolumeInRange(double v) { return v >= 0.0 && v <= 1.0; }

// A user option's volume: 1.0 when missing or outside 0.0 to 1.0.
double AudioOptionVolume(const char16_t* key) {
    KBasicString value;
    if (KOptionConfig::Instance()->GetVarValue(KBasicString(u"AUDIOOPTIONSAVE"), KBasicString(key), value) !=
        KCONFIG_FOUND)
        return 1.0;
    const double v = KWtof(value.c_str());
    // Values are not clamped: a stored -0.2 gives 1.0, not 0.0.
    return AudioVolumeInRange(v) ? v : 1.0;
}

// A user option's switch: on for exactly "ON" or a missing key.
int32_t AudioOptionSwitch(const char16_t* key) {
    KBasicString value;
    if (KOptionConfig::Instance()->GetVarValue(KBasicString(u"AUDIOOPTIONSAVE"), KBasicString(key), value) !=
        KCONFIG_FOUND)
        return 1;
    return value == u"ON" ? 1 : 0;
}

}  // namespace

KSoundInterface* GetSoundInterface() { return g_pKSoundInterface; }

// --- SSOUNDCHANNELSTATE -------------------------------------------------------------------------

void SSOUNDCHANNELSTATE::AddChannelInfo(int32_t capacity) {
    K_GUARD_BEGIN
    SChannelInfo info;
    info.nCapacity = capacity;
    m_vecChannel.PushBack(info);
    K_GUARD_END(u"SSOUNDCHANNELSTATE::AddChannelInfo")
}

void SSOUNDCHANNELSTATE::Clear() {
    K_GUARD_BEGIN
    m_vecChannel.Resize(0);
    K_GUARD_END(u"SSOUNDCHANNELSTATE::Clear")
}

// An index outside the list counts as not busy, while MarkChannel and UnMarkChannel answer it with
// 0 instead of 1.
int32_t SSOUNDCHANNELSTATE::IsBusyChannel(int32_t i) const {
    K_GUARD_BEGIN
    if (i < 0 || i >= m_vecChannel.Count()) return 0;
    return m_vecChannel[i].nBusy;
    K_GUARD_END(u"SSOUNDCHANNELSTATE::IsBusyChannel")
}

int32_t SSOUNDCHANNELSTATE::MarkChannel(int32_t i) {
    K_GUARD_BEGIN
    if (i < 0 || i >= m_vecChannel.Count()) return 0;
    m_vecChannel[i].nBusy = 1;
    return 1;
    K_GUARD_END(u"SSOUNDCHANNELSTATE::MarkChannel")
}

int32_t SSOUNDCHANNELSTATE::UnMarkChannel(int32_t i) {
    K_GUARD_BEGIN
    if (i < 0 || i >= m_vecChannel.Count()) return 0;
    m_vecChannel[i].nBusy = 0;
    return 1;
    K_GUARD_END(u"SSOUNDCHANNELSTATE::UnMarkChannel")
}

// Searches from the highest index down for an idle channel with a capacity strictly above size, so
// a sound of exactly the capacity does not fit. Widening to 64 bits keeps a size above the int32_t
// range from turning negative. The result is not reserved: the caller has to call MarkChannel.
int32_t SSOUNDCHANNELSTATE::GetFreeChannel(uint32_t size) const {
    K_GUARD_BEGIN
    for (int32_t i = m_vecChannel.Count() - 1; i >= 0; --i)
        if (!m_vecChannel[i].nBusy && int64_t(m_vecChannel[i].nCapacity) > int64_t(size)) return i;
    return -1;
    K_GUARD_END(u"SSOUNDCHANNELSTATE::GetFreeChannel")
}

// --- life ---------------------------------------------------------------------------------------

KAudioManager::KAudioManager() {
    m_MusicProgram.InitBuckets(100);
    m_MusicFileList.InitBuckets(100);
}

KAudioManager::~KAudioManager() { ReleaseMusicPrograms(); }

void KAudioManager::Destroy() {
    K_GUARD_BEGIN
    ReleaseAll();
    DestroyInstance();
    K_GUARD_END(u"KAudioManager::Destroy")
}

// The map owns its programs. Clearing it after the deletes lets both ReleaseAll and the destructor
// call this.
void KAudioManager::ReleaseMusicPrograms() {
    for (auto it = m_MusicProgram.Begin(); !it.IsEnd(); ++it) delete it->value;
    m_MusicProgram.Clear();
}

// The sound library is shut down before the channel tables go, and m_bDeviceReady at 0 makes later
// plays and updates refuse.
void KAudioManager::ReleaseAll() {
    K_GUARD_BEGIN
    if (KSoundInterface* sound = GetSoundInterface()) sound->Destroy();
    m_3DChannelState.Clear();
    m_2DChannelState.Clear();
    m_vecp3DPlayRecord.clear();
    m_vecp2DPlayRecord.clear();
    m_n3DChannelCount = 0;
    m_n2DChannelCount = 0;
    m_bDeviceReady = 0;
    ReleaseMusicPrograms();
    K_GUARD_END(u"KAudioManager::ReleaseAll")
}

// Returns 0 without a sound device too; -1 means that the music programs or the music channel
// could not be set up. The user options are read before the device is opened, so volumes and
// switches are filled in even for a silent game.
int KAudioManager::Init(uintptr_t window) {
    K_GUARD_BEGIN
    KBasicString playMusic;
    // The option can only turn music programs off; a missing key or other text leaves the flag as
    // it was.
    if (KSystemConfig::Instance()->GetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"PLAYMUSIC"),
                                               playMusic) == KCONFIG_FOUND &&
        playMusic == u"FALSE")
        m_bMusicProgramEnabled = 0;
    if (m_bMusicProgramEnabled && SetupMusicProgram(KBasicString(kAudioMusicProgramPath)) != 0) return -1;

    m_dMainVolume = AudioOptionVolume(u"MAINVOLUME");
    m_dMusicVolume = AudioOptionVolume(u"MUSICVOLUME");
    m_adSoundVolume[0] = AudioOptionVolume(u"ENVIRONMENTSOUNDVOLUME");
    m_adSoundVolume[1] = AudioOptionVolume(u"OTHERSOUNDVOLUME");
    m_bMainSwitch = AudioOptionSwitch(u"MAINSWITCH");
    m_bMusicSwitch = AudioOptionSwitch(u"MUSICSWITCH");
    m_abSoundSwitch[0] = AudioOptionSwitch(u"ENVIRONMENTSOUNDSWITCH");
    m_abSoundSwitch[1] = AudioOptionSwitch(u"OTHERSOUNDSWITCH");

    m_n3DChannelCount = 0;
    m_n2DChannelCount = 0;
    KSoundInterface* sound = GetSoundInterface();
    if (!sound || sound->InitKSoundLib(window, 2) != 0) {
        // The game runs silently; every play refuses.
        m_bDeviceReady = 0;
        return 0;
    }
    m_bDeviceReady = 1;
    // One member serves two formats in turn: stereo, 44100 Hz, 16 bits for music, then mono, 22050
    // Hz, 8 bits for sounds. The second must be set before InitSoundChannels, which reads it.
    m_ChannelFormat = MakePcmWaveFormat(2, 44100, 16);
    if (sound->InitMusicChannel(m_ChannelFormat, 2) != 0) return -1;
    m_ChannelFormat = MakePcmWaveFormat(1, 22050, 8);
    InitSoundChannels();
    m_nMusicState = eMusicIdle;
    // The library gets the product of both volumes: music at 0.5 and main at 0.8 give 0.4.
    sound->SetMusicVolume(0, float(m_dMusicVolume * m_dMainVolume));
    sound->StartAudioThread();
    if (LoadOggFileList() != 0)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KAudioManager::Init() LoadOggFileList error...\n");
    return 0;
    K_GUARD_END(u"KAudioManager::Init")
}

// Starts from empty tables, so it can run again. If the library refuses a channel, that loop ends
// and the channels made so far are kept. State entries and play records end up equal in number,
// because one index is used for both and for the library's channel.
void KAudioManager::InitSoundChannels() {
    K_GUARD_BEGIN
    KSoundInterface* sound = GetSoundInterface();
    if (!sound) return;
    sound->DestroyAllSoundChannels();
    m_3DChannelState.Clear();
    m_2DChannelState.Clear();
    m_vecp3DPlayRecord.clear();
    m_vecp2DPlayRecord.clear();
    m_n3DChannelCount = 0;
    m_n2DChannelCount = 0;
    for (int32_t i = 0; i < k2DChannelCount; ++i) {
        int32_t index = -1;
        if (sound->Init2DSoundChannel(m_ChannelFormat, 64, index) != 0) break;
        m_2DChannelState.AddChannelInfo(kChannelCapacity);
        m_vecp2DPlayRecord.push_back(std::make_unique<SSOUNDPLAYRECORD>());
        ++m_n2DChannelCount;
    }
    int32_t made = 0;
    for (int32_t j = 0; j < k3DChannelCount; ++j) {
        int32_t index = -1;
        if (sound->Init3DSoundChannel(m_ChannelFormat, 64, index) != 0) break;
        m_3DChannelState.AddChannelInfo(kChannelCapacity);
        ++made;
    }
    m_n3DChannelCount += made;
    for (int32_t j = 0; j < made; ++j) m_vecp3DPlayRecord.push_back(std::make_unique<SSOUNDPLAYRECORD>());
    K_GUARD_END(u"KAudioManager::InitSoundChannels")
}

// --- plays -----------------------------------------------------------------------------------------

namespace {

// No resource manager, a failed lookup and a resource that is not a KAudio all give null, so the
// callers have one case to test.
KAudio* AudioGetSound(const KBasicString& packageName, const KBasicString& objectName) {
    if (!CResourceManager::Exists()) return nullptr;
    uint32_t id = 0;
    KResource* resource = nullptr;
    if (CResourceManager::Instance()->DirectGetResource(packageName, objectName, eResKind_Sound, id, resource) != 0)
        return nullptr;
    return dynamic_cast<KAudio*>(resource);
}

}  // namespace

// The observer hears of each request before any test, including those that are then refused. A
// return of 0 covers both a started sound and one skipped because sounds are blocked or switched
// off; in the second case outChannel and outPlayID are left untouched, so a caller that must tell
// them apart has to preset them.
int KAudioManager::Play2DSound(KActor* owner, const KBasicString& packageName, const KBasicString& objectName,
                               int32_t group, int32_t* outChannel, int32_t* outPlayID, double duration, int32_t loop) {
    K_GUARD_BEGIN
    if (m_2DPlayRequestObserver) m_2DPlayRequestObserver(packageName, objectName, group);
    if (!m_bDeviceReady) return -1;
    if (m_bSoundsBlocked || !m_bSoundVolumeOn || !m_bMainSwitch || !m_abSoundSwitch[1]) return 0;
    if (group < 0 || group > 1) return -1;
    KAudio* audio = AudioGetSound(packageName, objectName);
    if (!audio) return -1;
    const int32_t channel = m_2DChannelState.GetFreeChannel(audio->m_dwDataSize);
    if (channel < 0 || size_t(channel) >= m_vecp2DPlayRecord.size()) return -1;
    m_2DChannelState.MarkChannel(channel);
    SSOUNDPLAYRECORD& record = *m_vecp2DPlayRecord[size_t(channel)];
    record.nOwnerTag = AudioOwnerTag(owner);
    if (!outChannel || !outPlayID) return -1;
    // UpdateAudio uses dDuration as a time limit. A duration of 0.0 takes the sound's own length,
    // say 2.5, and a channel still playing is stopped at the first update more than 2.5 seconds
    // after the start.
    record.dDuration = duration != 0.0 ? duration : double(audio->m_fLength);
    record.dStartTime = AudioFrameSeconds();
    // The counter advances only after the library has accepted the sound, so this is the same ID
    // that the caller receives.
    record.nPlayID = m_nPlayID;
    record.nGroup = group;
    const double volume = (m_bMainSwitch && m_abSoundSwitch[group] ? m_adSoundVolume[group] : 0.0) * m_dMainVolume;
    if (GetSoundInterface()->Play2DSound(channel, audio->m_WaveFormat, audio->m_dwDataSize, audio->m_pData, volume,
                                         loop) != 0)
        return -1;
    *outChannel = channel;
    *outPlayID = m_nPlayID++;
    return 0;
    K_GUARD_END(u"KAudioManager::Play2DSound")
}

// Follows the steps of Play2DSound, but checks group and position before the switches, so bad
// arguments give -1 even while sounds are off. The group's own switch decides whether the sound is
// skipped.
int KAudioManager::Play3DSound(KActor* owner, int32_t headRelative, const float position[3],
                               const KBasicString& packageName, const KBasicString& objectName, const SAudioInfo& info,
                               int32_t group, double duration, int32_t* outChannel, int32_t* outPlayID,
                               int32_t loop) {
    K_GUARD_BEGIN
    if (!m_bDeviceReady) return -1;
    if (group < 0 || group > 1 || !position) return -1;
    if (m_bSoundsBlocked || !m_bSoundVolumeOn || !m_bMainSwitch || !m_abSoundSwitch[group]) return 0;
    KAudio* audio = AudioGetSound(packageName, objectName);
    if (!audio) return -1;
    const int32_t channel = m_3DChannelState.GetFreeChannel(audio->m_dwDataSize);
    if (channel < 0 || size_t(channel) >= m_vecp3DPlayRecord.size()) return -1;
    m_3DChannelState.MarkChannel(channel);
    SSOUNDPLAYRECORD& record = *m_vecp3DPlayRecord[size_t(channel)];
    record.nOwnerTag = AudioOwnerTag(owner);
    if (!outChannel || !outPlayID) return -1;
    record.dDuration = duration != 0.0 ? duration : double(audio->m_fLength);
    record.dStartTime = AudioFrameSeconds();
    record.nPlayID = m_nPlayID;
    record.nGroup = group;
    // UpdateAudio works out later positions from this start and velocity, so they are copied and
    // the caller's array need not outlive the call.
    for (int k = 0; k < 3; ++k) {
        record.vPosition[k] = position[k];
        record.vVelocity[k] = info.v3dVelocity[k];
    }
    const double volume = (m_bMainSwitch && m_abSoundSwitch[group] ? m_adSoundVolume[group] : 0.0) * m_dMainVolume;
    // The library receives nine floats in this order: position, velocity, gain, then the maximum
    // distance ahead of the minimum.
    const float params[9] = {position[0],       position[1],       position[2], info.v3dVelocity[0],
                             info.v3dVelocity[1], info.v3dVelocity[2], info.fGain, info.fMaxDistance,
                             info.fMinDistance};
    if (GetSoundInterface()->Play3DSound(channel, params, headRelative, audio->m_WaveFormat, audio->m_dwDataSize,
                                         audio->m_pData, volume, loop) != 0)
        return -1;
    *outChannel = channel;
    *outPlayID = m_nPlayID++;
    return 0;
    K_GUARD_END(u"KAudioManager::Play3DSound")
}

// Channel and play ID together name one play. If channel 3 was given out with ID 40 and is now in
// use under ID 41, a stop for 3 and 40 returns -1 and leaves the newer sound running.
int KAudioManager::StopChannelSound(bool threeD, int32_t channel, int32_t playID) {
    auto& records = threeD ? m_vecp3DPlayRecord : m_vecp2DPlayRecord;
    if (channel < 0 || size_t(channel) >= records.size()) return -1;
    SSOUNDPLAYRECORD& record = *records[size_t(channel)];
    if (record.nPlayID != playID) return -1;
    (threeD ? m_3DChannelState : m_2DChannelState).UnMarkChannel(channel);
    record.nOwnerTag = -1;
    if (KSoundInterface* sound = GetSoundInterface()) {
        if (threeD)
            sound->Stop3DSound(channel);
        else
            sound->Stop2DSound(channel);
    }
    return 0;
}

int KAudioManager::Stop2DSound(int32_t channel, int32_t playID) {
    K_GUARD_BEGIN
    return StopChannelSound(false, channel, playID);
    K_GUARD_END(u"KAudioManager::Stop2DSound")
}

int KAudioManager::Stop3DSound(int32_t channel, int32_t playID) {
    K_GUARD_BEGIN
    return StopChannelSound(true, channel, playID);
    K_GUARD_END(u"KAudioManager::Stop3DSound")
}

// Group 1 stops each busy 2-D channel whatever its recorded group, while 3-D channels are chosen
// by their own group; group 0 affects 3-D only. Busy flags stay set here, and UpdateAudio clears
// them once the library reports the channels as no longer playing.
void KAudioManager::StopAllPlayingSound(int32_t group) {
    K_GUARD_BEGIN
    KSoundInterface* sound = GetSoundInterface();
    if (!sound) return;
    if (group == 1)
        for (int32_t i = 0; i < m_2DChannelState.Count(); ++i)
            if (m_2DChannelState.IsBusyChannel(i)) sound->Stop2DSound(i);
    for (int32_t i = 0; i < m_3DChannelState.Count() && size_t(i) < m_vecp3DPlayRecord.size(); ++i)
        if (m_3DChannelState.IsBusyChannel(i) && m_vecp3DPlayRecord[size_t(i)]->nGroup == group)
            sound->Stop3DSound(i);
    K_GUARD_END(u"KAudioManager::StopAllPlayingSound")
}

// Covers 3-D channels only and compares owner tags; an index without a record gives -1.
int KAudioManager::CheckChannelOwner(KActor* actor, int32_t channel) {
    K_GUARD_BEGIN
    if (channel < 0 || size_t(channel) >= m_vecp3DPlayRecord.size()) return -1;
    return m_vecp3DPlayRecord[size_t(channel)]->nOwnerTag == AudioOwnerTag(actor) ? kOwnedChannel : kForeignChannel;
    K_GUARD_END(u"KAudioManager::CheckChannelOwner")
}

int KAudioManager::SetListenerPosition(const float* position, const float* velocity, const float* orientation) {
    K_GUARD_BEGIN
    KSoundInterface* sound = GetSoundInterface();
    return sound ? sound->SetListenerPara(position, velocity, orientation) : 0;
    K_GUARD_END(u"KAudioManager::SetListenerPosition")
}

// --- volumes and switches -------------------------------------------------------------------

double KAudioManager::GetSoundVolume(int32_t group) const {
    K_GUARD_BEGIN
    return group == 0 || group == 1 ? m_adSoundVolume[group] : 0.0;
    K_GUARD_END(u"KAudioManager::GetSoundVolume")
}

// With save at 0 the channels change but the stored volume does not, which SetMainVolume and
// SetAllSoundVolumeOff rely on. If the group or main switch is off, the channels get 0.0 while the
// requested volume can still be stored.
int KAudioManager::Set2DSoundVolume(int32_t group, double volume, int32_t save) {
    K_GUARD_BEGIN
    if (group < 0 || group >= 2 || !AudioVolumeInRange(volume)) return -1;
    const double effective = m_bMainSwitch && m_abSoundSwitch[group] ? volume : 0.0;
    if (save) m_adSoundVolume[group] = volume;
    KSoundInterface* sound = GetSoundInterface();
    if (!sound) return 0;
    for (int32_t i = 0; i < m_2DChannelState.Count() && size_t(i) < m_vecp2DPlayRecord.size(); ++i)
        if (m_2DChannelState.IsBusyChannel(i) && m_vecp2DPlayRecord[size_t(i)]->nGroup == group &&
            sound->Set2DSoundVolume(i, float(m_dMainVolume * effective)) != 0)
            break;
    return 0;
    K_GUARD_END(u"KAudioManager::Set2DSoundVolume")
}

int KAudioManager::Set3DSoundVolume(int32_t group, double volume, int32_t save) {
    K_GUARD_BEGIN
    if (group < 0 || group >= 2) return -1;
    // The shortcut holds only for saving calls. SetMainVolume passes the stored volume with save
    // at 0, and that call must reach the channels to apply the new main volume.
    if (save && volume == m_adSoundVolume[group]) return 0;
    if (!AudioVolumeInRange(volume)) return -1;
    const double effective = m_bMainSwitch && m_abSoundSwitch[group] ? volume : 0.0;
    if (save) m_adSoundVolume[group] = volume;
    KSoundInterface* sound = GetSoundInterface();
    if (!sound) return 0;
    for (int32_t i = 0; i < m_3DChannelState.Count() && size_t(i) < m_vecp3DPlayRecord.size(); ++i)
        if (m_3DChannelState.IsBusyChannel(i) && m_vecp3DPlayRecord[size_t(i)]->nGroup == group &&
            sound->Set3DSoundVolume(i, float(m_dMainVolume * effective)) != 0)
            break;
    return 0;
    K_GUARD_END(u"KAudioManager::Set3DSoundVolume")
}

// While the main or music switch is off, a saved volume is stored but not sent to the library.
int KAudioManager::SetMusicVolume(double volume, int32_t save) {
    K_GUARD_BEGIN
    if (save && volume == m_dMusicVolume) return 0;
    if (!AudioVolumeInRange(volume)) return -1;
    if (save) m_dMusicVolume = volume;
    KSoundInterface* sound = GetSoundInterface();
    if (sound && m_bMainSwitch && m_bMusicSwitch) sound->SetMusicVolume(0, float(volume * m_dMainVolume));
    return 0;
    K_GUARD_END(u"KAudioManager::SetMusicVolume")
}

int KAudioManager::SetMainVolume(double volume) {
    K_GUARD_BEGIN
    if (volume == m_dMainVolume) return 0;
    if (!AudioVolumeInRange(volume)) return -1;
    // Has to be set before the calls below, which multiply by it. They pass the stored group
    // volumes, so only the product changes: a group at 0.5 goes from 0.4 to 0.2 when main drops
    // from 0.8 to 0.4.
    m_dMainVolume = volume;
    KSoundInterface* sound = GetSoundInterface();
    if (sound && m_bMainSwitch && m_bMusicSwitch) sound->SetMusicVolume(0, float(m_dMusicVolume * m_dMainVolume));
    Set3DSoundVolume(0, m_adSoundVolume[0], 0);
    Set2DSoundVolume(0, m_adSoundVolume[0], 0);
    Set2DSoundVolume(1, m_adSoundVolume[1], 0);
    Set3DSoundVolume(1, m_adSoundVolume[1], 0);
    return 0;
    K_GUARD_END(u"KAudioManager::SetMainVolume")
}

// With apply at 0 nothing changes, not even the stored switch. Switching off stops the group's
// sounds; switching on restarts none and only lets later plays through.
int KAudioManager::SetSoundSwitch(int32_t group, int32_t on, int32_t apply) {
    K_GUARD_BEGIN
    if (!apply || group < 0 || group > 1 || m_abSoundSwitch[group] == on) return 0;
    m_abSoundSwitch[group] = on;
    if (!on) StopAllPlayingSound(group);
    return 0;
    K_GUARD_END(u"KAudioManager::SetSoundSwitch")
}

// Switching on starts no music here; it only puts the state back to idle. Switching off enters
// eMusicPausing, stops music channel 0 and resets m_fMusicPause.
int KAudioManager::SetMusicSwitch(int32_t on, int32_t apply) {
    K_GUARD_BEGIN
    if (!apply || m_bMusicSwitch == on) return 0;
    m_bMusicSwitch = on;
    if (on) {
        m_nMusicState = eMusicIdle;
    } else {
        m_nMusicState = eMusicPausing;
        if (KSoundInterface* sound = GetSoundInterface()) sound->StopMusic(0, 0.5f);
        m_fMusicPause = 0.0f;
    }
    return 0;
    K_GUARD_END(u"KAudioManager::SetMusicSwitch")
}

// Only the flag changes. Plays and volume calls read it from then on, and no playing sound is
// touched here.
int KAudioManager::SetMainSwitch(int32_t on) {
    K_GUARD_BEGIN
    if (m_bMainSwitch != on) m_bMainSwitch = on;
    return 0;
    K_GUARD_END(u"KAudioManager::SetMainSwitch")
}

// The stored volumes are still intact because SetAllSoundVolumeOff passes save as 0, so they can
// be sent out again before new plays are let in.
void KAudioManager::SetAllSoundVolumeOn() {
    K_GUARD_BEGIN
    Set3DSoundVolume(0, m_adSoundVolume[0], 0);
    Set2DSoundVolume(0, m_adSoundVolume[0], 0);
    Set2DSoundVolume(1, m_adSoundVolume[1], 0);
    Set3DSoundVolume(1, m_adSoundVolume[1], 0);
    m_bSoundVolumeOn = 1;
    K_GUARD_END(u"KAudioManager::SetAllSoundVolumeOn")
}

void KAudioManager::SetAllSoundVolumeOff() {
    K_GUARD_BEGIN
    m_bSoundVolumeOn = 0;
    Set3DSoundVolume(0, 0.0, 0);
    Set2DSoundVolume(0, 0.0, 0);
    Set2DSoundVolume(1, 0.0, 0);
    Set3DSoundVolume(1, 0.0, 0);
    K_GUARD_END(u"KAudioManager::SetAllSoundVolumeOff")
}

void KAudioManager::IntoNewScene() { SetAllSoundVolumeOn(); }

// Leaves m_bSoundVolumeOn at 0, so sounds are skipped until SetAllSoundVolumeOn runs, as
// IntoNewScene does. StopAllSoundMusic makes the same stops without muting later plays.
void KAudioManager::IntoWarp() {
    K_GUARD_BEGIN
    SetAllSoundVolumeOff();
    StopAllPlayingSound(0);
    StopAllPlayingSound(1);
    if (KSoundInterface* sound = GetSoundInterface()) {
        sound->StopMusic(0, 0.5f);
        sound->StopMusic(1, 0.5f);
    }
    K_GUARD_END(u"KAudioManager::IntoWarp")
}

void KAudioManager::StopAllSoundMusic() {
    K_GUARD_BEGIN
    StopAllPlayingSound(0);
    StopAllPlayingSound(1);
    if (KSoundInterface* sound = GetSoundInterface()) {
        sound->StopMusic(0, 0.5f);
        sound->StopMusic(1, 0.5f);
    }
    K_GUARD_END(u"KAudioManager::StopAllSoundMusic")
}

// --- the frame --------------------------------------------------------------------------------

int KAudioManager::UpdateAudio(double frameSeconds) {
    K_GUARD_BEGIN
    KSoundInterface* sound = GetSoundInterface();
    if (!m_bDeviceReady || !sound) return -1;
    const double now = AudioFrameSeconds();
    // A channel is freed when the library reports its sound as ended or when its time limit has
    // passed. Without this pass, sounds that end by themselves would leave their channels busy
    // until GetFreeChannel found none.
    for (int32_t i = 0; i < m_2DChannelState.Count() && size_t(i) < m_vecp2DPlayRecord.size(); ++i) {
        if (!m_2DChannelState.IsBusyChannel(i)) continue;
        SSOUNDPLAYRECORD& record = *m_vecp2DPlayRecord[size_t(i)];
        if (sound->Sound2DIsPlaying(i)) {
            // A stored duration of 0.0 sets no limit; the sound then runs until the library
            // reports its end.
            if (record.dDuration != 0.0 && now - record.dStartTime > record.dDuration) {
                sound->Stop2DSound(i);
                m_2DChannelState.UnMarkChannel(i);
            }
        } else {
            m_2DChannelState.UnMarkChannel(i);
            record.nOwnerTag = -1;
        }
    }
    for (int32_t i = 0; i < m_3DChannelState.Count() && size_t(i) < m_vecp3DPlayRecord.size(); ++i) {
        if (!m_3DChannelState.IsBusyChannel(i)) continue;
        SSOUNDPLAYRECORD& record = *m_vecp3DPlayRecord[size_t(i)];
        if (!sound->Sound3DIsPlaying(i)) {
            m_3DChannelState.UnMarkChannel(i);
            record.nOwnerTag = -1;
        } else if (record.dDuration != 0.0 && now - record.dStartTime > record.dDuration) {
            sound->Stop3DSound(i);
            m_3DChannelState.UnMarkChannel(i);
            record.nOwnerTag = -1;
        } else {
            const float* v = record.vVelocity;
            if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > 0.0f) {
                // The position is computed from the start each time, not moved step by step, so
                // the frame rate does not matter and vPosition must keep the start value. With a
                // start of 100, a velocity of 20 and 2.0 seconds gone, k is 0.2 and the result is
                // 104.
                const double k = (now - record.dStartTime) * 0.1;
                const float p[3] = {float(record.vPosition[0] + v[0] * k), float(record.vPosition[1] + v[1] * k),
                                    float(record.vPosition[2] + v[2] * k)};
                sound->Set3DSoundPosition(i, p);
            }
        }
    }
    if (m_bAutoMusic == 1) UpdateMusic(frameSeconds);
    return 0;
    K_GUARD_END(u"KAudioManager::UpdateAudio")
}
