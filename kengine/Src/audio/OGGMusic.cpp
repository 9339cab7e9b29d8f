/*
 * Streams Ogg Vorbis music from memory to a platform audio stream. OggFileStream loads a whole
 * file, undoes the scrambling of certain names, and hands vorbisfile four callbacks that read from
 * that buffer. COGGMusic's play, stop and volume calls queue requests under m_RequestLock;
 * AudioTick takes them, applies them in order and then runs the state machine from start request
 * through fade-in and playing to fade-out and idle. While a track runs, each tick also decodes
 * fresh blocks to replace the ones the voice has finished. InitOgg has to supply a stream first,
 * since Play and AudioTick do nothing useful without one.
 */
#include "audio/OGGMusic.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "KByteOrder.h"
#include "PlatformAudio.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "audio/KSoundSystem.h"
#include "core/LogManager.h"
#include "files/FileScramble.h"

struct OggFileStream::SDecoder {
    OggVorbis_File file;
};

namespace {

// Each name is 11 characters, so the 12 leaves room for just the terminator; a longer name needs a
// larger bound here.
constexpr char16_t kOggScrambledNames[5][12] = {u"T200_JP.ogg", u"T201_JP.ogg", u"T202_JP.ogg", u"T203_JP.ogg",
                                                u"T204_JP.ogg"};

// Follows fread: the result counts whole items while the position moves by bytes. With 10 bytes
// left, a request for 3 items of 4 copies 10 bytes, moves to the end and returns 2.
size_t OggMemoryRead(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<OggFileStream::SMemorySource*>(source);
    if (size == 0 || count == 0) return 0;
    const int64_t left = std::max<int64_t>(s->nSize - s->nPos, 0);
    const uint64_t wanted = uint64_t(size) * uint64_t(count);
    const size_t n = size_t(std::min<uint64_t>(wanted, uint64_t(left)));
    if (n) std::memcpy(out, s->pData + s->nPos, n);
    s->nPos += int64_t(n);
    return n / size;
}

// A seek beyond either end succeeds and lands on that end, so the next read after an overshoot
// returns 0. An unknown origin is the one case that fails.
int OggMemorySeek(void* source, ogg_int64_t offset, int origin) {
    auto* s = static_cast<OggFileStream::SMemorySource*>(source);
    int64_t base;
    switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s->nPos; break;
    case SEEK_END: base = s->nSize; break;
    default: return -1;
    }
    // Clamped to the data, without overflowing on a wild offset.
    int64_t pos;
    if (offset > 0 && base > INT64_MAX - offset) pos = s->nSize;
    else if (offset < 0 && base < INT64_MIN - offset) pos = 0;
    else pos = base + offset;
    s->nPos = std::clamp<int64_t>(pos, 0, s->nSize);
    return 0;
}

// vorbisfile calls this from ov_clear. The bytes belong to m_Data and are released by
// OggFileStream::Close, so there is nothing to free here.
int OggMemoryClose(void*) { return 0; }

long OggMemoryTell(void* source) { return long(static_cast<OggFileStream::SMemorySource*>(source)->nPos); }

}  // namespace

// --- OggFileStream -------------------------------------------------------------------------------

OggFileStream::OggFileStream() {
    for (int i = 0; i < 5; ++i) m_astrScrambledName[i] = kOggScrambledNames[i];
}

OggFileStream::~OggFileStream() { Close(); }

// Compares the end of the path, so any folder may precede the name. The match is by exact
// characters: a path ending in "t200_jp.ogg" is not taken as scrambled.
bool OggFileStream::IsScrambledName(const KBasicString& path) const {
    const std::u16string_view p = path.View();
    for (const KBasicString& name : m_astrScrambledName) {
        const std::u16string_view n = name.View();
        if (p.size() >= n.size() && p.substr(p.size() - n.size()) == n) return true;
    }
    return false;
}

// Reads the file completely before decoding, so later reads during playback never wait on the
// disk. On failure it returns -1 and leaves the reason in m_pszError, which Close does not reset.
int OggFileStream::Open(const KBasicString& path, SWaveFormat& outFormat) {
    Close();
    std::FILE* file = Platform::OpenGameFile(path.View(), "rb");
    if (!file) {
        m_pszError = "the file cannot be opened";
        return -1;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the append, so the buffer never grows past the limit; a file of exactly
        // kMaxFileBytes is still accepted.
        if (bytes.size() + n > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 for both end of file and an error, and ferror has to be asked while the file
    // is still open.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge || readError) {
        m_pszError = tooLarge ? "the file is too large" : "the file cannot be read";
        return -1;
    }
    return OpenMemory(std::move(bytes), IsScrambledName(path), outFormat);
}

// Takes over the bytes and keeps them in m_Data for as long as the decoder is open. outFormat is
// written only on success.
int OggFileStream::OpenMemory(std::vector<uint8_t> bytes, bool scrambled, SWaveFormat& outFormat) {
    Close();
    m_Data = std::move(bytes);
    // Restored in place before the decoder sees any byte, since opening already reads the headers.
    // Only whole 4-byte words are changed: of 10 bytes, words 0 and 1 are transformed and the last
    // 2 bytes stay as they are.
    if (scrambled)
        TransformLeWords(m_Data.data(), m_Data.size() / 4, [](uint32_t word, size_t index) {
            ScrambleXorWord(&word, uint32_t(index));
            return word;
        });
    // Points into m_Data, and the decoder keeps the address of m_Source. Neither the vector's
    // storage nor this object may move while the stream is open.
    m_Source = SMemorySource{m_Data.data(), int64_t(m_Data.size()), 0};
    m_pDecoder = std::make_unique<SDecoder>();
    const ov_callbacks callbacks = {&OggMemoryRead, &OggMemorySeek, &OggMemoryClose, &OggMemoryTell};
    // A failed open leaves no decoder state to clear, so dropping the SDecoder is enough here,
    // unlike in the format check below.
    if (ov_open_callbacks(&m_Source, &m_pDecoder->file, nullptr, 0, callbacks) != 0) {
        m_pDecoder.reset();
        m_Data.clear();
        m_pszError = "the file is not an Ogg Vorbis stream";
        return -1;
    }
    vorbis_info* info = ov_info(&m_pDecoder->file, -1);
    const double total = ov_time_total(&m_pDecoder->file, -1);
    // ov_time_total reports failure as a negative number, hence the test on total. m_bOpen is
    // still 0 at this point, so Close would skip ov_clear and it has to be called by hand.
    if (!info || info->channels < 1 || info->channels > 255 || info->rate < 1 || total < 0.0) {
        ov_clear(&m_pDecoder->file);
        m_pDecoder.reset();
        m_Data.clear();
        m_pszError = "the stream has no usable format or length";
        return -1;
    }
    m_nChannels = info->channels;
    outFormat = MakePcmWaveFormat(uint16_t(info->channels), uint32_t(info->rate), 16);
    m_fTotalTime = float(total);
    m_nBlockAlign = info->channels * 2;
    m_nBytesPerSec = int32_t(std::min<long>(info->rate, 1 << 24)) * m_nBlockAlign;
    ov_time_seek(&m_pDecoder->file, 0.0);
    // Set last, because Read, Rewind and Close take it as proof that the decoder is fully set up.
    m_bOpen = 1;
    m_nBytesRead = 0;
    return 0;
}

// ov_read may return far less than asked, so it is called until the buffer is full. The arguments
// 0, 2, 1 ask for little-endian, 16-bit, signed samples. A result below the requested size means
// the stream ended or a read failed.
int OggFileStream::Read(uint8_t* buffer, int bytes) {
    if (!m_bOpen || !buffer || bytes <= 0) return 0;
    int filled = 0;
    int section = 0;
    while (filled < bytes) {
        const long got = ov_read(&m_pDecoder->file, reinterpret_cast<char*>(buffer + filled), bytes - filled, 0, 2,
                                 1, &section);
        if (got <= 0) break;
        filled += int(got);
        m_nBytesRead += int32_t(got);
    }
    return filled;
}

// ov_pcm_total counts samples per channel, so the block alignment turns them into bytes: 44100
// stereo samples give 44100 * 4 = 176400. An error code is negative and becomes 0.
int64_t OggFileStream::GetPCMBytes() {
    if (!m_bOpen) return 0;
    const ogg_int64_t samples = ov_pcm_total(&m_pDecoder->file, -1);
    return samples > 0 ? int64_t(samples) * m_nBlockAlign : 0;
}

int OggFileStream::Rewind() {
    if (!m_bOpen) return -1;
    return ov_time_seek(&m_pDecoder->file, 0.0) == 0 ? 0 : -1;
}

// May be called repeatedly or on a stream that was never opened. The decoder is cleared before the
// bytes it reads from are released.
void OggFileStream::Close() {
    if (m_bOpen && m_pDecoder) ov_clear(&m_pDecoder->file);
    m_pDecoder.reset();
    m_Data.clear();
    m_Data.shrink_to_fit();
    m_Source = SMemorySource();
    m_bOpen = 0;
}

// --- COGGMusic ------------------------------------------------------------------------------------

namespace {

// (int)(x) of a 64-bit expression, truncated toward zero.
int32_t OggAttenuation(double x) { return int32_t(x); }

// Caps the loudest music below full level: volume 1 gives 10000 * 0.9 - 10000, about -1000, and
// volume 0 gives -10000.
const double kOggRange = double(COGGMusic::kMusicRange);  // 0.899999976 widened

}  // namespace

COGGMusic::COGGMusic() = default;

COGGMusic::~COGGMusic() { ReleaseAll(); }

// Drops any earlier stream first, so a failed call leaves m_pStream null; Play and SetVolume then
// return -1 and AudioTick returns at once.
int COGGMusic::InitOgg(KSoundSystem* system, Platform::AudioDevice* device, const SWaveFormat& format) {
    m_pStream.reset();
    m_pSoundSystem = system;
    m_Format = format;
    if (!device) return -1;
    m_pStream = device->CreateStream(kBlockCount);
    m_Block.assign(kBlockBytes, 0);
    return m_pStream ? 0 : -1;
}

// Only queues the request. A result of 0 means it was accepted, not that the file exists; a failed
// open shows up later, in StartTrack, as a log line and a return to idle.
int COGGMusic::Play(const KBasicString& path, float fadeIn, float fadeOut, int32_t loop) {
    if (!m_pStream || path.IsEmpty()) return -1;
    SRequest request;
    request.nKind = SRequest::ePlay;
    request.strPath = path;
    request.fFadeIn = fadeIn;
    request.fFadeOut = fadeOut;
    request.bLoop = loop;
    std::lock_guard<std::mutex> lock(m_RequestLock);
    m_vecRequest.push_back(std::move(request));
    return 0;
}

int COGGMusic::Stop(float fade) {
    SRequest request;
    request.nKind = SRequest::eStop;
    request.fValue = fade;
    // Without a stream AudioTick never reaches the queue, so the state is set here directly.
    if (!m_pStream) {
        m_nState = eIdle;
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_RequestLock);
    m_vecRequest.push_back(std::move(request));
    return 0;
}

int COGGMusic::SetVolume(float volume) {
    if (!m_pStream) return -1;
    SRequest request;
    request.nKind = SRequest::eVolume;
    request.fValue = volume;
    std::lock_guard<std::mutex> lock(m_RequestLock);
    m_vecRequest.push_back(std::move(request));
    return 0;
}

// Replays the queue on a copy of the state, so a Play counts at once, before any tick, and a Play
// followed by a Stop counts as idle. The transitions mirror ApplyRequest; change the two together.
int COGGMusic::IsPlaying() {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    int32_t state = m_nState.load();
    // What the waiting requests will make of the state.
    for (const SRequest& r : m_vecRequest) {
        if (r.nKind == SRequest::ePlay) state = eStartRequested;
        else if (r.nKind == SRequest::eStop && state == eStartRequested) state = eIdle;
        else if (r.nKind == SRequest::eStop && (state == ePlaying || state == eFadingIn)) state = eFadingOut;
    }
    return state != eIdle ? 1 : 0;
}

int COGGMusic::GetTotalLen(float& outSeconds) const {
    if (!m_pStream) return -1;
    outSeconds = m_fTotalLen.load();
    return 0;
}

int COGGMusic::GetPassedTime(float& outSeconds) const {
    outSeconds = float(m_dPassedTime.load());
    return 0;
}

int32_t COGGMusic::GetAttenuation() const { return m_pStream ? m_pStream->GetVolume() : -10000; }

void COGGMusic::SetStreamVolume(int32_t attenuation) {
    if (m_pStream) m_pStream->SetVolume(attenuation);
}

// Called by AudioTick outside the lock. A Play merely records its values and asks for a start, so
// of several queued Plays the last one wins, and a running track is replaced without a fade-out.
void COGGMusic::ApplyRequest(const SRequest& r) {
    switch (r.nKind) {
    case SRequest::ePlay:
        m_strFilePath = r.strPath;
        m_fFadeInTime = r.fFadeIn;
        m_bLoop = r.bLoop;
        m_fFadeOutTime = r.fFadeOut;
        m_nState = eStartRequested;
        break;
    case SRequest::eStop: {
        // Cleared in every state, so a track already fading out towards a repeat ends in idle
        // instead. Its running fade keeps its own length.
        m_bLoop = 0;
        const int32_t state = m_nState.load();
        if (state == eStartRequested) {
            // A stop right behind its play cancels the start.
            m_nState = eIdle;
        } else if (state == ePlaying || state == eFadingIn) {
            m_nState = eFadingOut;
            m_fFadeOutTime = r.fValue;
            m_fFadeTimer = r.fValue;
        }
        break;
    }
    case SRequest::eVolume:
        m_fVolume = r.fValue;
        SetStreamVolume(OggAttenuation(double(r.fValue) * 10000.0 * kOggRange - 10000.0));
        break;
    }
}

// Decodes one block and queues it, padded with silence, even when nothing was decoded, so the
// voice stays fed while a fade-out finishes. Returns the decoded bytes, or 0 if the block was not
// queued.
int COGGMusic::LoadSoundData(uint32_t bytes) {
    if (bytes == 0 || !m_pStream) return 0;
    bytes = std::min<uint32_t>(bytes, kBlockBytes);
    if (m_Block.size() < bytes) m_Block.assign(kBlockBytes, 0);
    const int decoded = m_Stream.Read(m_Block.data(), int(bytes));
    m_nRemainBytes -= decoded;
    m_nDecodedBytes += decoded;
    // Silence after the end of the file.
    std::memset(m_Block.data() + decoded, 0, bytes - uint32_t(decoded));
    Platform::AudioFormat f;
    f.channels = m_StreamFormat.m_wChannels;
    f.samplesPerSec = m_StreamFormat.m_dwSamplesPerSec;
    f.bitsPerSample = 16;
    // A block holds whole sample frames.
    const uint32_t frame = f.BlockAlign() ? f.BlockAlign() : 1;
    if (!m_pStream->QueueBlock(f, m_Block.data(), bytes - bytes % frame)) return 0;
    return decoded;
}

// Runs for a new track and for each repeat, opening the file again each time. A failure goes to
// idle, so the same file is not retried on every tick.
void COGGMusic::StartTrack() {
    m_pStream->Stop();
    SetStreamVolume(-10000);
    SWaveFormat format;
    if (m_Stream.Open(m_strFilePath, format) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"COGGMusic cannot play %s: %s\n", m_strFilePath,
                                            KBasicString(Platform::Utf8ToUtf16(m_Stream.LastError())));
        m_nState = eIdle;
        return;
    }
    Platform::AudioFormat f;
    if (!WaveFormatToAudioFormat(format, f)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"COGGMusic cannot play %s: %d channels cannot be played\n",
                                            m_strFilePath, int32_t(format.m_wChannels));
        m_Stream.Close();
        m_nState = eIdle;
        return;
    }
    m_StreamFormat = format;
    m_Stream.Rewind();
    m_nDecodedBytes = 0;
    m_nRemainBytes = m_Stream.GetPCMBytes();
    m_fTotalLen = m_Stream.m_fTotalTime;
    m_dPassedTime = 0.0;
    // All blocks are filled before Play, so the voice starts with a full queue. It stays at -10000
    // until the next tick computes the first fade-in level.
    for (int i = 0; i < kBlockCount; ++i) LoadSoundData(kBlockBytes);
    m_fRefreshTimer = 0.0f;
    m_pStream->Play();
    m_fFadeTimer = m_fFadeInTime;
    m_nState = eFadingIn;
    m_nLastBlock = 0;
}

// One step of the music: take requests, start a track if asked, refill finished blocks, then
// handle the volume of the current state.
void COGGMusic::AudioTick(float dt) {
    if (!m_pStream) return;
    {
        std::lock_guard<std::mutex> lock(m_RequestLock);
        // The lock is held for the swap alone, so callers never wait for decoding. m_vecTaken is
        // empty here, and clearing it below readies it for the next swap.
        m_vecTaken.swap(m_vecRequest);
    }
    for (const SRequest& r : m_vecTaken) ApplyRequest(r);
    m_vecTaken.clear();

    // Read after the requests are applied, so a Play starts within this same tick. The branches
    // below use this copy, so a change they make takes effect on the next tick.
    int32_t state = m_nState.load();
    if (state == eIdle) return;
    m_dPassedTime = m_dPassedTime.load() + double(dt);
    if (state == eStartRequested) {
        StartTrack();
        return;
    }
    // Every block the voice has finished is decoded again and queued, so a
    // stall never replays stale samples; a voice that ran dry starts again.
    const int played = m_pStream->TakePlayedBlocks();
    for (int i = 0; i < played; ++i) LoadSoundData(kBlockBytes);
    m_nLastBlock = (m_nLastBlock + played) % kBlockCount;
    if (played > 0) m_pStream->Play();

    if (state == ePlaying) {
        m_fRefreshTimer += dt;
        if (m_fRefreshTimer > 5.0f) {
            // The two calls set values one apart, so the second always changes the level: at
            // volume 1 they are -999 and -1000.
            SetStreamVolume(1 - OggAttenuation(10000.0 - double(m_fVolume) * 9999.0 * kOggRange));
            SetStreamVolume(OggAttenuation(double(m_fVolume) * 9999.0 * kOggRange - 10000.0));
            m_fRefreshTimer = 0.0f;
        }
        // Starts the fade early enough to finish with the track: for 180 seconds and a 5 second
        // fade, once more than 175 have passed. Looping tracks fade out here as well before they
        // repeat.
        if (double(m_fFadeOutTime) > double(m_fTotalLen.load()) - m_dPassedTime.load()) {
            m_nState = eFadingOut;
            m_fFadeTimer = m_fFadeOutTime;
        }
    } else if (state == eFadingOut) {
        m_fFadeTimer -= dt;
        const float t = std::max(m_fFadeTimer, 0.0f);
        // The level falls linearly with the time left: volume 1 with 1 of 4 seconds left gives 0.9
        // / 4 * 10000 - 10000 = -7750. A fade of zero length would divide by zero, so it goes
        // straight to silence.
        if (m_fFadeOutTime > 0.0f)
            SetStreamVolume(
                OggAttenuation(double(m_fVolume) * kOggRange * double(t) / double(m_fFadeOutTime) * 10000.0 - 10000.0));
        else
            SetStreamVolume(-10000);
        if (m_fFadeTimer <= 0.0f) {
            m_pStream->Stop();
            m_nState = m_bLoop ? eStartRequested : eIdle;
            // A repeat leaves the file open, since StartTrack opens it again and Open closes the
            // old one first.
            if (!m_bLoop) m_Stream.Close();
        }
    } else if (state == eFadingIn) {
        m_fFadeTimer -= dt;
        const float t = std::max(m_fFadeTimer, 0.0f);
        // Rises linearly from silence: with 0.5 of 2 seconds left at volume 1 the level is 0.75,
        // which gives -3250. A zero fade-in takes the full volume on its first tick.
        const double level = m_fFadeInTime > 0.0f
                                 ? double(m_fFadeInTime - t) * double(m_fVolume) / double(m_fFadeInTime)
                                 : double(m_fVolume);
        SetStreamVolume(OggAttenuation(level * 10000.0 * kOggRange - 10000.0));
        if (m_fFadeTimer <= 0.0f) m_nState = ePlaying;
    }
}

// Stops the voice before destroying it. Safe to repeat, as the destructor does after an explicit
// call; playing again needs a new InitOgg.
void COGGMusic::ReleaseAll() {
    if (m_pStream) m_pStream->Stop();
    m_pStream.reset();
    m_Stream.Close();
    m_nState = eIdle;
}
