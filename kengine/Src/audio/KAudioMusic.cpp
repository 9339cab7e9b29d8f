// The music half of KAudioManager: music programs, the track choice, the
// music state machine and the music file list (docs/audio.md).
#include <cstdint>

#include "PlatformClock.h"
#include "PlatformPath.h"
#include "audio/KAudioManager.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"

namespace {

// Both LoadOggFileList, which scans it, and PlayMusic, which builds paths from it, use this
// folder, so the two must keep agreeing.
const char16_t* const kMusicTrackFolder = u"..\\EngineResource\\Audio\\Music\\";
// Column 0 is the serial, column 2 the program with its list 0, and columns 3 to 10 the lists 1 to
// 8.
constexpr int kMusicProgramColumns = 11;
// Item 0 never becomes a track, so one column gives at most seven tracks.
constexpr int kMusicProgramItems = 8;

// Spaces off both ends.
KBasicString MusicTrimSpaces(const KBasicString& text) {
    std::u16string_view v = text.View();
    while (!v.empty() && v.front() == u' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == u' ') v.remove_suffix(1);
    return KBasicString(v);
}

}  // namespace

// Fills m_MusicProgram from a table. A missing table, a short row or a serial out of order ends
// the reading with -1, and the programs of earlier rows stay in the map.
int KAudioManager::SetupMusicProgram(const KBasicString& path) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    CU16TableReader table(1024);
    if (table.Open(path.c_str()) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"KAudioManager::SetupMusicProgram cannot open %s\n", path);
        return -1;
    }
    int32_t previousSerial = 0;
    int32_t programs = 0;
    // An over-long line (logged by the reader) is passed over.
    while (table.ReadLineSkippingLong(true) == 0) {
        const char16_t* line = table.Line();
        if (line[0] == u';') continue;
        KBasicString columns[kMusicProgramColumns];
        if (table.Split(columns, kMusicProgramColumns) < kMusicProgramColumns) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"KAudioManager::SetupMusicProgram %s line %d has fewer than 11 columns\n", path,
                            table.LineNumber());
            return -1;
        }
        const int32_t serial = KWtol(columns[0].c_str());
        // Serials 1, 2, 2 fail at the third row. As previousSerial begins at 0, a first serial of
        // 0 is refused too.
        if (previousSerial >= serial) {
            // The table's own line is a debug line (level 4); the error line
            // after it names the table and the row.
            log->LogMessage(LOG_DEBUG, kLogCategory, u"KAudioManager::SetupMusicProgram error nSerialID=%d\n", serial);
            // Serials start at 1 and rise row by row: the line names the table.
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"KAudioManager::SetupMusicProgram %s line %d: serial %d is not above %d\n", path,
                            table.LineNumber(), serial, previousSerial);
            return -1;
        }
        // Recorded before the NONE test, so skipped rows still take part in the serial order.
        previousSerial = serial;

        // The whole column is upper-cased, name and tracks alike: "Town, a, b" gives the key TOWN
        // and the tracks A and B in list 0.
        KBasicString head = MusicTrimSpaces(columns[2]);
        head.MakeUpper();
        if (head == u"NONE") continue;
        KBasicString items[kMusicProgramItems];
        const int count = KParseWideStringToToken(head.c_str(), items, u',', kMusicProgramItems);
        if (count < 2) continue;
        auto* program = new SMusicProgram();
        for (int i = 1; i < count; ++i) {
            KBasicString track = MusicTrimSpaces(items[i]);
            if (!track.IsEmpty()) program->m_vecTrack[0].PushBack(track);
        }
        // List k comes from column 2 + k, so k = 8 reads column 10, the last one split.
        for (int k = 1; k <= 8; ++k) {
            const KBasicString& column = columns[2 + k];
            if (column == u"NONE") continue;
            KBasicString regionItems[kMusicProgramItems];
            const int n = KParseWideStringToToken(column.c_str(), regionItems, u',', kMusicProgramItems);
            for (int i = 1; i < n; ++i)
                if (!regionItems[i].IsEmpty()) program->m_vecTrack[k].PushBack(regionItems[i]);
        }
        const KBasicString name = MusicTrimSpaces(items[0]);
        ++programs;
        // The map holds a raw pointer. For a name already there the first program stays, and the
        // new one is deleted here because nothing else owns it.
        if (m_MusicProgram.Contains(name) || !m_MusicProgram.InsertUniqueResize(name, program).inserted) delete program;
    }
    // Not a failure of the start, but no program will ever play: the line
    // names the table that gave none.
    if (programs == 0)
        log->LogMessage(LOG_WARNING, kLogCategory,
                        u"KAudioManager::SetupMusicProgram %s has no music program rows: no music plays\n", path);
    return 0;
    K_GUARD_END(u"KAudioManager::SetupMusicProgram")
}

// Picks a track for a program, or returns -1 and leaves outTrack alone. DEFAULT stands in only for
// an unknown program name; a known program whose lists are empty gives -1.
int KAudioManager::GetPlayMusicName(const KBasicString& program, KBasicString& outTrack) {
    K_GUARD_BEGIN
    if (SMusicProgram** found = m_MusicProgram.FindValue(program)) {
        // Region numbers without a list of their own take list 0.
        int32_t region = KSystemConfig::LoadedRegionNo();
        if (region < 0 || region >= SMusicProgram::kListCount) region = 0;
        const KVector<KBasicString>* list = &(*found)->m_vecTrack[region];
        if (list->IsEmpty()) list = &(*found)->m_vecTrack[0];
        if (list->IsEmpty()) return -1;
        // The emptiness test above also keeps this remainder from dividing by zero.
        outTrack = (*list)[Platform::Rand() % list->Count()];
        return 0;
    }
    // DEFAULT gives the first track of list 0, with no random choice and no look at the region.
    SMusicProgram** fallback = m_MusicProgram.FindValue(KBasicString(u"DEFAULT"));
    if (!fallback || (*fallback)->m_vecTrack[0].IsEmpty()) return -1;
    outTrack = (*fallback)->m_vecTrack[0][0];
    return 0;
    K_GUARD_END(u"KAudioManager::GetPlayMusicName")
}

// Starts nothing itself: it leaves a track in m_strNextMusic and sets the pausing state. The next
// UpdateMusic moves to starting, and the one after it calls PlayMusic.
int KAudioManager::PlayMusicProgram(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!m_bDeviceReady) return -1;
    if (!m_bMusicProgramEnabled) return 0;
    // Kept even when no track is found below, since the idle state of UpdateMusic chooses from
    // this name.
    m_strCurrentProgram = name;
    KBasicString track;
    if (GetPlayMusicName(name, track) != 0) return -1;
    m_strNextMusic = track;
    m_fMusicPause = 0.0f;
    if (KSoundInterface* sound = GetSoundInterface()) sound->StopMusic(0, 0.5f);
    m_nMusicState = eMusicPausing;
    return 0;
    K_GUARD_END(u"KAudioManager::PlayMusicProgram")
}

// Returns -1 only without a ready device or a sound interface. A switch that is off or a refused
// name gives 0, so 0 does not prove that music is sounding.
int KAudioManager::PlayMusic(const KBasicString& track, int32_t channel, float fadeIn, float fadeOut, int32_t loop) {
    K_GUARD_BEGIN
    KSoundInterface* sound = GetSoundInterface();
    if (!m_bDeviceReady || !sound) return -1;
    if (!m_bMusicProgramEnabled || !m_bMainSwitch || !m_bMusicSwitch) return 0;
    // Track names come from a table or a script and become part of a path.
    if (!Platform::IsSafePathComponent(track.View())) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"KAudioManager::PlayMusic refused the name: %s\n",
                                            track);
        return 0;
    }
    KBasicString path(kMusicTrackFolder);
    path += track;
    path += u".ogg";
    sound->PlayMusic(channel, path, fadeIn, fadeOut, loop);
    return 0;
    K_GUARD_END(u"KAudioManager::PlayMusic")
}

// Either value of the argument resets the machine to idle and fades out channel 0. Once that
// channel is silent, UpdateMusic goes on with a waiting track or a newly chosen one.
void KAudioManager::EnableMusicProgram(int32_t on) {
    K_GUARD_BEGIN
    m_bAutoMusic = on;
    m_nMusicState = eMusicIdle;
    if (KSoundInterface* sound = GetSoundInterface()) sound->StopMusic(0, 0.5f);
    K_GUARD_END(u"KAudioManager::EnableMusicProgram")
}

// The pause is counted in seconds, so 6000 keeps the machine quiet for 100 minutes unless a track
// is waiting in m_strNextMusic, which ends the pause at the next update.
int KAudioManager::StopMusic(int32_t channel, float fadeOut) {
    K_GUARD_BEGIN
    m_nMusicState = eMusicPausing;
    KSoundInterface* sound = GetSoundInterface();
    const int result = sound ? sound->StopMusic(channel, fadeOut) : -1;
    m_fMusicPause = 6000.0f;
    return result;
    K_GUARD_END(u"KAudioManager::StopMusic")
}

int KAudioManager::LoadOggFileList() {
    K_GUARD_BEGIN
    for (const std::u16string& file : Platform::FindGameFiles(kMusicTrackFolder, u"*.ogg")) {
        KBasicString parts[2];
        if (KParseWideStringToToken(file.c_str(), parts, u'.', 2) != 2) continue;
        // Upper case: tracks are found on disk whatever their case.
        parts[0].MakeUpper();
        // The map serves as a set: only the key matters, and the 1 is never read here.
        m_MusicFileList.InsertUniqueResize(parts[0], 1);
    }
    return 0;
    K_GUARD_END(u"KAudioManager::LoadOggFileList")
}

// Takes a bare track name, without folder or extension, as LoadOggFileList stores it. The answer
// is also kept in m_bLastLookupFound.
int32_t KAudioManager::IsExistFile(const KBasicString& track) {
    KBasicString key(track);
    key.MakeUpper();
    m_bLastLookupFound = m_MusicFileList.Contains(key);
    return m_bLastLookupFound ? 1 : 0;
}

// Makes at most one state change of the cycle idle, starting, playing, pausing per call, apart
// from the playing case, which may set pausing twice. Only channel 0 is driven.
void KAudioManager::UpdateMusic(double frameSeconds) {
    KSoundInterface* sound = GetSoundInterface();
    if (!sound) return;
    switch (m_nMusicState) {
    case eMusicIdle: {
        if (sound->MusicPlaying(0)) break;
        if (!m_strNextMusic.IsEmpty()) {
            m_nMusicState = eMusicStarting;
            break;
        }
        KBasicString track;
        if (GetPlayMusicName(m_strCurrentProgram, track) == 0) {
            m_strNextMusic = track;
            m_nMusicState = eMusicStarting;
        }
        break;
    }
    case eMusicStarting: {
        if (m_strNextMusic.IsEmpty()) {
            m_nMusicState = eMusicIdle;
            break;
        }
        const int result = PlayMusic(m_strNextMusic, 0, 0.5f, 0.5f, 0);
        // Emptied whatever the result: a name left here would look like a new request to the
        // playing state and fade out the track just begun.
        m_strNextMusic.Empty();
        m_nMusicState = result == 0 ? eMusicPlaying : eMusicIdle;
        break;
    }
    case eMusicPlaying: {
        if (!m_strNextMusic.IsEmpty()) {
            m_nMusicState = eMusicPausing;
            sound->StopMusic(0, 0.5f);
        }
        float total = 0.0f, passed = 0.0f;
        // The two times are not used, only whether they can be read; until they can, the end of
        // the track is not judged.
        if (sound->GetMusicTotalLen(0, total) != 0 || sound->GetMusicPassedTime(0, passed) != 0) break;
        if (!sound->MusicPlaying(0)) {
            m_nMusicState = eMusicPausing;
            // A finished track is followed by 60 seconds of silence, counted down in the pausing
            // state by the frame time.
            m_fMusicPause = 60.0f;
        }
        break;
    }
    case eMusicPausing:
        // A waiting track cuts any pause short, including the long one set by StopMusic.
        if (!m_strNextMusic.IsEmpty()) {
            m_nMusicState = eMusicStarting;
        } else {
            if (m_fMusicPause > 0.0f) m_fMusicPause -= float(frameSeconds);
            if (m_fMusicPause <= 0.0f) m_nMusicState = eMusicIdle;
        }
        break;
    default:
        m_nMusicState = eMusicIdle;
        break;
    }
}
