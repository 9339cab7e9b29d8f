/*
 * Plays sound effects, music and streamed blocks through one Platform::AudioDevice.
 * KD3DSoundInterface is the outer layer: it owns a KSoundSystem, passes calls on and reduces their
 * results to a few values. KSoundSystem owns the device and the banks of 2D, 3D and music
 * channels, which callers address by index, and each CSound wraps one device buffer. CWaveFile
 * reads wave files into memory for it. Call InitKSoundLib first, then create channels, then start
 * the audio thread, which ticks the music channels without a lock; teardown stops that thread
 * first and releases the device last.
 */
#include "audio/KSoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "KByteOrder.h"
#include "PlatformAudio.h"
#include "PlatformClock.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "audio/OGGMusic.h"
#include "core/KException.h"
#include "core/LogManager.h"

namespace {

constexpr int kSoundSystemFail = -1;

// A channel index inside a bank, or null.
template <class T>
T* SoundSystemChannel(std::vector<std::unique_ptr<T>>& bank, int32_t channel) {
    // The pointer is only lent: the bank owns the channel, and clearing the bank ends it.
    if (channel < 0 || size_t(channel) >= bank.size()) return nullptr;
    return bank[size_t(channel)].get();
}

// The first character lands in the lowest byte, so "RIFF" becomes 0x46464952. The step through
// uint8_t keeps a negative char from spreading its sign bits.
uint32_t SoundSystemFourCC(const char* text) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

}  // namespace

// Accepts plain PCM (tag 1) only. The block size must match what channels and bits give: 16-bit
// stereo needs 4. On false, out may already be partly filled, so use it only after true.
bool WaveFormatToAudioFormat(const SWaveFormat& wave, Platform::AudioFormat& out) {
    if (wave.m_wFormatTag != 1) return false;
    out.channels = wave.m_wChannels;
    out.samplesPerSec = wave.m_dwSamplesPerSec;
    out.bitsPerSample = wave.m_wBitsPerSample;
    return Platform::IsPlayableAudioFormat(out) && wave.m_wBlockAlign == out.BlockAlign();
}

// --- CWaveFile ------------------------------------------------------------------------------

int CWaveFile::Open(const KBasicString& name) {
    Close();
    std::FILE* file = Platform::OpenGameFile(name.View(), "rb");
    if (!file) return -1;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // The loop ends early with what has been read so far, and OpenMemory then judges that
        // shortened buffer like any other.
        if (bytes.size() > (256u << 20)) break;  // no WAVE of ours is that large
    }
    std::fclose(file);
    return OpenMemory(bytes.data(), bytes.size());
}

// Copies the samples, so the caller may free its bytes afterwards. The format chunk must come
// before the data chunk, and reading ends at the first data chunk; whatever follows it is not
// looked at.
int CWaveFile::OpenMemory(const uint8_t* data, size_t size) {
    Close();
    // A null pointer counts as zero bytes, so the first read fails and the result is -1.
    KByteReader r(data, data ? size : 0);
    uint32_t riff = 0, riffSize = 0, form = 0;
    if (!r.ReadU32(riff) || !r.ReadU32(riffSize) || !r.ReadU32(form) || riff != SoundSystemFourCC("RIFF") ||
        form != SoundSystemFourCC("WAVE") || riffSize < 4)
        return -1;
    // The chunks end with the RIFF chunk or the data, whichever comes first.
    const size_t end = std::min<size_t>(size, size_t(riffSize) + 8);
    bool haveFormat = false;
    // A chunk header takes 8 bytes. This test also guarantees start <= end below, so end - start
    // cannot wrap around.
    while (r.Position() + 8 <= end) {
        uint32_t id = 0, length = 0;
        r.ReadU32(id);
        r.ReadU32(length);
        const size_t start = r.Position();
        if (length > end - start) return -1;
        // A second format chunk is passed over like an unknown one; the first stays in force.
        if (id == SoundSystemFourCC("fmt ") && !haveFormat) {
            if (length < 16) return -1;
            SWaveFormat f;
            r.ReadU16(f.m_wFormatTag);
            r.ReadU16(f.m_wChannels);
            r.ReadU32(f.m_dwSamplesPerSec);
            r.ReadU32(f.m_dwAvgBytesPerSec);
            r.ReadU16(f.m_wBlockAlign);
            r.ReadU16(f.m_wBitsPerSample);
            f.m_wExtraSize = 0;
            // The extra-size field lies after the first 16 bytes and is read only for formats
            // other than PCM; a PCM format always reports 0 here.
            if (f.m_wFormatTag != 1 && length >= 18) {
                r.ReadU16(f.m_wExtraSize);
                // 18 is the 16 fixed bytes plus the 2 of the field itself, so the extra bytes must
                // fit in the rest of the chunk.
                if (size_t(f.m_wExtraSize) > length - 18) return -1;
            }
            m_Format = f;
            haveFormat = true;
        } else if (id == SoundSystemFourCC("data")) {
            if (!haveFormat) return -1;
            m_Data.assign(data + start, data + start + length);
            m_dwSize = length;
            return r.Ok() ? 0 : (Close(), -1);
        }
        // Chunks are padded to whole words.
        const size_t next = start + size_t(length) + (length & 1u);
        if (next > end || !r.Seek(next)) break;
    }
    Close();
    return -1;
}

void CWaveFile::Close() {
    m_Format = SWaveFormat();
    m_Data.clear();
    // clear alone keeps the capacity; this asks for the memory back as well. Pointers handed out
    // by LoadWaveFile end here.
    m_Data.shrink_to_fit();
    m_dwSize = 0;
}

// --- CSound -----------------------------------------------------------------------------------

CSound::~CSound() {
    if (m_pBuffer) m_pBuffer->Stop();
    m_pBuffer.reset();
}

// Creates an empty buffer; the samples come with each play call. The fields are set even when the
// device is null, but the result is then -1.
int CSound::InitSound(KSoundSystem* system, Platform::AudioDevice* device, const SWaveFormat& format,
                      uint32_t firstBufferBytes, bool is3D) {
    m_pSoundSystem = system;
    m_pDevice = device;
    m_Format = format;
    m_b3D = is3D;
    m_dwBufferSize = firstBufferBytes;
    if (!device) return -1;
    m_pBuffer = device->CreateBuffer(is3D);
    return m_pBuffer ? 0 : -1;
}

namespace {

// Shared by Play2D and Play3D, which must check m_pBuffer first, as it is used here without a
// test. 3D channels take mono only, because OpenAL does not place multi-channel sounds in space.
// After a refusal the recorded size and data pointer are still those of the last accepted sound.
bool SoundChannelLoad(CSound& channel, const SWaveFormat& format, const uint8_t* data, uint32_t bytes,
                      const char16_t* operation) {
    Platform::AudioFormat f;
    if (!WaveFormatToAudioFormat(format, f) || (channel.m_b3D && f.channels != 1) ||
        !channel.m_pBuffer->SetData(f, data, bytes)) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kLogCategory,
            u"%s refused a sound of format %d, %d channels, %d Hz, %d bits, block %d, %u bytes\n", operation,
            int32_t(format.m_wFormatTag), int32_t(format.m_wChannels), int32_t(format.m_dwSamplesPerSec),
            int32_t(format.m_wBitsPerSample), int32_t(format.m_wBlockAlign), bytes);
        return false;
    }
    channel.m_dwBufferSize = bytes;
    channel.m_pData = data;
    return true;
}

}  // namespace

int CSound::Play2D(const SWaveFormat& format, const uint8_t* data, uint32_t bytes, double volume, int32_t loop) {
    if (!m_pBuffer) return -1;
    if (!SoundChannelLoad(*this, format, data, bytes, u"CSound::Play2D")) return -1;
    // Resets the scale, so a later SetVolume on this channel applies its value unchanged.
    m_fVolumeScale = 1.0f;
    m_pBuffer->SetVolume(VolumeToAttenuation(volume));
    return m_pBuffer->Play(loop != 0) ? 0 : -1;
}

int CSound::Play3D(const SWaveFormat& format, const uint8_t* data, const float params[9], int32_t headRelative,
                   uint32_t bytes, double volume, int32_t loop) {
    if (!m_pBuffer) return -1;
    if (!SoundChannelLoad(*this, format, data, bytes, u"CSound::Play3D")) return -1;
    // The gain (params[6]) is already in the volume.
    m_fVolumeScale = params[6];
    // params holds two vectors of three floats, then the gain in params[6] and two more values,
    // which are handed over in the order 8, 7.
    m_pBuffer->Set3D(params, params + 3, params[8], params[7], headRelative != 0);
    m_pBuffer->SetVolume(VolumeToAttenuation(volume));
    return m_pBuffer->Play(loop != 0) ? 0 : -1;
}

// Applies the gain kept at the start of the sound: volume 0.5 with a gain of 0.8 sets 0.4. Without
// it, the first volume change would drop the sound's own gain.
int CSound::SetVolume(float volume) {
    if (!m_pBuffer) return -1;
    m_pBuffer->SetVolume(VolumeToAttenuation(double(volume) * double(m_fVolumeScale)));
    return 0;
}

int CSound::Stop() {
    if (m_pBuffer) m_pBuffer->Stop();
    return 0;
}

int CSound::IsSoundPlaying() const { return m_pBuffer && m_pBuffer->IsPlaying() ? 1 : 0; }

int CSound::SetPosition(const float position[3]) {
    // A 2D channel answers 1: nothing was moved, but it is no failure. KD3DSoundInterface turns
    // that into 0.
    if (!m_b3D) return 1;
    if (m_pBuffer) m_pBuffer->SetPosition(position);
    return 0;
}

// A channel without a buffer answers -10000 instead of an error code.
int32_t CSound::GetAttenuation() const { return m_pBuffer ? m_pBuffer->GetVolume() : -10000; }

// --- KSoundSystem -----------------------------------------------------------------------------

KSoundSystem::KSoundSystem() = default;

KSoundSystem::~KSoundSystem() { Destroy(); }

// Both arguments are ignored. A call after a successful one returns -1 and leaves the running
// device alone; after a failure it may be tried again, since m_bInitialised is set last.
int KSoundSystem::InitKSoundLib(uintptr_t, int32_t) {
    if (m_bInitialised) return kSoundSystemFail;
    m_pDevice.reset();
    m_bListener = false;
    std::string error;
    // The device the client's start opened on a helper thread, or a new one.
    m_pDevice = Platform::AudioDevice::TakeEarlyOrOpen(&error);
    if (!m_pDevice) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KSoundSystem::InitKSoundLib %s: the game runs without sound\n",
                                            KBasicString(Platform::Utf8ToUtf16(error)));
        return kSoundSystemFail;
    }
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"KSoundSystem::InitKSoundLib sound device: %s\n",
                                        KBasicString(Platform::Utf8ToUtf16(m_pDevice->Name())));
    m_bDeviceCreated = 1;
    // The three numbers have no effect on the output; the call matters because it turns the
    // listener on.
    if (SetPrimaryBufferFormat(1, 22050, 8) != 0) return kSoundSystemFail;
    m_bInitialised = 1;
    return 0;
}

int KSoundSystem::SetPrimaryBufferFormat(int32_t, int32_t, int32_t) {
    // OpenAL mixes in the device's own format; what remains of the primary
    // buffer is the listener and its distance factor.
    if (!m_pDevice) return kSoundSystemFail;
    m_bListener = true;
    m_Listener.fDistanceFactor = 0.1f;
    return 0;
}

// Does nothing and still returns 0 when the device, the listener or an argument is absent.
// orientation holds six floats, the front vector and then the top vector.
int KSoundSystem::SetListenerPara(const float* position, const float* velocity, const float* orientation) {
    if (!m_bListener || !m_pDevice || !position || !velocity || !orientation) return 0;
    std::memcpy(m_Listener.vPosition, position, sizeof m_Listener.vPosition);
    std::memcpy(m_Listener.vVelocity, velocity, sizeof m_Listener.vVelocity);
    std::memcpy(m_Listener.vOrientFront, orientation, sizeof m_Listener.vOrientFront);
    std::memcpy(m_Listener.vOrientTop, orientation + 3, sizeof m_Listener.vOrientTop);
    // The device takes both vectors in one array, so they are joined again from the stored copies.
    float orient[6];
    std::memcpy(orient, m_Listener.vOrientFront, sizeof m_Listener.vOrientFront);
    std::memcpy(orient + 3, m_Listener.vOrientTop, sizeof m_Listener.vOrientTop);
    m_pDevice->SetListener(m_Listener.vPosition, m_Listener.vVelocity, orient, m_Listener.fDistanceFactor);
    return 0;
}

namespace {

// The channel joins the bank only after InitSound succeeds, so an index is never given to a
// channel without a buffer; outIndex is untouched on failure. The first channel gets index 0, and
// the 2D and 3D banks count separately.
int SoundSystemAddChannel(KSoundSystem* system, std::vector<std::unique_ptr<CSound>>& bank,
                          const SWaveFormat& format, uint32_t firstBufferBytes, bool is3D, int32_t& outIndex) {
    auto sound = std::make_unique<CSound>();
    if (sound->InitSound(system, system->m_pDevice.get(), format, firstBufferBytes, is3D) != 0)
        return kSoundSystemFail;
    bank.push_back(std::move(sound));
    outIndex = int32_t(bank.size()) - 1;
    return 0;
}

}  // namespace

int KSoundSystem::Init2DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex) {
    return SoundSystemAddChannel(this, m_vecp2DSound, format, firstBufferBytes, false, outIndex);
}

int KSoundSystem::Init3DSoundChannel(const SWaveFormat& format, uint32_t firstBufferBytes, int32_t& outIndex) {
    return SoundSystemAddChannel(this, m_vecp3DSound, format, firstBufferBytes, true, outIndex);
}

// All or nothing: one failure clears the whole music bank, including channels from earlier calls.
// Call it while the audio thread is not running, because AudioThread walks this vector without a
// lock and push_back may move its storage.
int KSoundSystem::InitMusicChannel(const SWaveFormat& format, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        auto music = std::make_unique<COGGMusic>();
        if (music->InitOgg(this, m_pDevice.get(), format) != 0) {
            m_vecpMusic.clear();
            return kSoundSystemFail;
        }
        m_vecpMusic.push_back(std::move(music));
    }
    return 0;
}

// outData points into m_WaveFile, which keeps a single file: the pointer lasts until the next
// LoadWaveFile or Destroy, and the caller must not free it.
int KSoundSystem::LoadWaveFile(const KBasicString& name, SWaveFormat& outFormat, uint32_t& outBytes,
                               const uint8_t*& outData) {
    if (m_WaveFile.Open(name) != 0) return kSoundSystemFail;
    outFormat = m_WaveFile.m_Format;
    outBytes = m_WaveFile.m_dwSize;
    outData = m_WaveFile.m_Data.data();
    // Only mono files succeed. For other channel counts the outputs are already filled, yet the
    // result is -1.
    return m_WaveFile.m_Format.m_wChannels == 1 ? 0 : kSoundSystemFail;
}

int KSoundSystem::Play2DSound(int32_t channel, const SWaveFormat& format, uint32_t bytes, const uint8_t* data,
                              double volume, int32_t loop) {
    CSound* sound = SoundSystemChannel(m_vecp2DSound, channel);
    return sound ? sound->Play2D(format, data, bytes, volume, loop) : kSoundSystemFail;
}

int KSoundSystem::Play3DSound(int32_t channel, const float params[9], int32_t headRelative,
                              const SWaveFormat& format, uint32_t bytes, const uint8_t* data, double volume,
                              int32_t loop) {
    CSound* sound = SoundSystemChannel(m_vecp3DSound, channel);
    if (!sound || !params) return kSoundSystemFail;
    // The gain is multiplied in here, while CSound::Play3D only remembers it for later volume
    // changes; doing it in both places would apply it twice.
    return sound->Play3D(format, data, params, headRelative, bytes, volume * double(params[6]), loop);
}

int KSoundSystem::Set2DSoundVolume(int32_t channel, float volume) {
    CSound* sound = SoundSystemChannel(m_vecp2DSound, channel);
    // Written as a negated range so that NaN, which fails both comparisons, is refused together
    // with values outside 0 to 1.
    if (!sound || !(volume >= 0.0f && volume <= 1.0f)) return kSoundSystemFail;
    return sound->SetVolume(volume);
}

int KSoundSystem::Set3DSoundVolume(int32_t channel, float volume) {
    CSound* sound = SoundSystemChannel(m_vecp3DSound, channel);
    if (!sound || !(volume >= 0.0f && volume <= 1.0f)) return kSoundSystemFail;
    return sound->SetVolume(volume);
}

int KSoundSystem::Stop2DSound(int32_t channel) {
    CSound* sound = SoundSystemChannel(m_vecp2DSound, channel);
    return sound ? sound->Stop() : kSoundSystemFail;
}

int KSoundSystem::Stop3DSound(int32_t channel) {
    CSound* sound = SoundSystemChannel(m_vecp3DSound, channel);
    return sound ? sound->Stop() : kSoundSystemFail;
}

// An unknown channel counts as not playing and gives 0, so the result can be used directly as a
// condition.
int KSoundSystem::Sound2DIsPlaying(int32_t channel) {
    CSound* sound = SoundSystemChannel(m_vecp2DSound, channel);
    return sound ? sound->IsSoundPlaying() : 0;
}

int KSoundSystem::Sound3DIsPlaying(int32_t channel) {
    CSound* sound = SoundSystemChannel(m_vecp3DSound, channel);
    return sound ? sound->IsSoundPlaying() : 0;
}

int KSoundSystem::Set3DSoundPosition(int32_t channel, const float position[3]) {
    CSound* sound = SoundSystemChannel(m_vecp3DSound, channel);
    return sound && position ? sound->SetPosition(position) : kSoundSystemFail;
}

int KSoundSystem::PlayMusic(int32_t channel, const KBasicString& path, float fadeIn, float fadeOut, int32_t loop) {
    COGGMusic* music = SoundSystemChannel(m_vecpMusic, channel);
    return music ? music->Play(path, fadeIn, fadeOut, loop) : kSoundSystemFail;
}

int KSoundSystem::SetMusicVolume(int32_t channel, float volume) {
    COGGMusic* music = SoundSystemChannel(m_vecpMusic, channel);
    if (!music || !(volume >= 0.0f && volume <= 1.0f)) return kSoundSystemFail;
    return music->SetVolume(volume);
}

int KSoundSystem::MusicPlaying(int32_t channel) {
    COGGMusic* music = SoundSystemChannel(m_vecpMusic, channel);
    return music ? music->IsPlaying() : 0;
}

int KSoundSystem::StopMusic(int32_t channel, float fadeOut) {
    COGGMusic* music = SoundSystemChannel(m_vecpMusic, channel);
    return music ? music->Stop(fadeOut) : kSoundSystemFail;
}

int KSoundSystem::GetMusicPassedTime(int32_t channel, float& outSeconds) {
    COGGMusic* music = SoundSystemChannel(m_vecpMusic, channel);
    return music ? music->GetPassedTime(outSeconds) : kSoundSystemFail;
}

int KSoundSystem::GetMusicTotalLen(int32_t channel, float& outSeconds) {
    COGGMusic* music = SoundSystemChannel(m_vecpMusic, channel);
    return music ? music->GetTotalLen(outSeconds) : kSoundSystemFail;
}

// The former stream goes first, so after a failed open there is no stream at all. Between 1 and
// 256 blocks are allowed.
int KSoundSystem::OpenStreamChannel(const SWaveFormat& format, int32_t blockCount) {
    m_pStreamChannel.reset();
    Platform::AudioFormat f;
    if (!m_pDevice || blockCount <= 0 || blockCount > 256 || !WaveFormatToAudioFormat(format, f))
        return kSoundSystemFail;
    m_pStreamChannel = m_pDevice->CreateStream(blockCount);
    if (!m_pStreamChannel) return kSoundSystemFail;
    m_StreamFormat = format;
    return 0;
}

// Returns 0 when the block was queued, 1 when the queue is full and -1 on failure. After 1 the
// data was not taken, and the caller must offer the same block again later.
int KSoundSystem::QueueStreamBlock(const uint8_t* data, uint32_t bytes) {
    if (!m_pStreamChannel) return kSoundSystemFail;
    // Finished blocks are collected before counting; otherwise a stream opened with 4 blocks would
    // keep reporting itself full after the fourth.
    m_pStreamChannel->TakePlayedBlocks();
    if (m_pStreamChannel->QueuedBlocks() >= m_pStreamChannel->BlockCount()) return 1;
    Platform::AudioFormat f;
    WaveFormatToAudioFormat(m_StreamFormat, f);  // checked when the channel was opened
    if (!m_pStreamChannel->QueueBlock(f, data, bytes)) return kSoundSystemFail;
    // Called for each queued block, so no separate start is needed, and queueing after
    // StopStreamChannel sets the stream playing again.
    m_pStreamChannel->Play();
    return 0;
}

// Keeps the channel open for further blocks; CloseStreamChannel is what releases it.
int KSoundSystem::StopStreamChannel() {
    if (!m_pStreamChannel) return kSoundSystemFail;
    m_pStreamChannel->Stop();
    return 0;
}

int KSoundSystem::CloseStreamChannel() {
    if (!m_pStreamChannel) return kSoundSystemFail;
    m_pStreamChannel.reset();
    return 0;
}

// Music and the stream are not touched. Indexes given out earlier become invalid, and new channels
// count from 0 again.
void KSoundSystem::DestroyAllSoundChannels() {
    m_vecp3DSound.clear();
    m_vecp2DSound.clear();
}

// May be called repeatedly, and the destructor does call it again. The thread has to end first
// because it uses m_vecpMusic, and everything made by the device goes before the device.
// Afterwards InitKSoundLib can start anew.
void KSoundSystem::Destroy() {
    StopAudioThread();
    DestroyAllSoundChannels();
    for (auto& music : m_vecpMusic) {
        music->Stop(0.0f);
        music->ReleaseAll();
    }
    m_vecpMusic.clear();
    m_pStreamChannel.reset();  // before its device
    m_WaveFile.Close();
    m_bListener = false;
    m_pDevice.reset();
    m_bDeviceCreated = 0;
    m_bInitialised = 0;
}

int KSoundSystem::StartAudioThread() {
    // Assigning to a std::thread that is still joinable would terminate the program, so a former
    // thread is joined first.
    StopAudioThread();
    // Set before the thread exists: the loop tests this flag at once and would otherwise end
    // without a tick.
    m_bThreadRun = 1;
    m_bThreadExited = 0;
    // StopAudioThread has just set the event, and a leftover signal could end the first wait
    // early.
    m_WakeEvent.Reset();
    try {
        m_Thread = std::thread([this] { AudioThread(); });
    } catch (const std::system_error&) {
        m_bThreadExited = 1;
        m_bThreadRun = 0;
        return kSoundSystemFail;
    }
    return 0;
}

// The flag is cleared before the event is set, so the woken thread sees it and leaves its loop.
// Does not return until the thread has ended, so it must not be called from the audio thread
// itself.
void KSoundSystem::StopAudioThread() {
    m_bThreadRun = 0;
    m_WakeEvent.Set();
    if (m_Thread.joinable()) m_Thread.join();
    m_bThreadExited = 1;
}

void KSoundSystem::AudioThread() {
    uint32_t previous = Platform::TickCountMs();
    while (m_bThreadRun.load()) {
        const uint32_t now = Platform::TickCountMs();
        // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10
        // gives 32 ms, that is 0.032 seconds.
        const float dt = float(uint32_t(now - previous)) * 0.001f;
        for (auto& music : m_vecpMusic) music->AudioTick(dt);
        previous = now;
        ++m_qwAudioTicks;
        // A real-time wait, also under a test clock; Stop wakes it at once.
        m_WakeEvent.Wait(kAudioThreadStepMs);
    }
    m_bThreadExited = 1;
}

// --- KD3DSoundInterface -------------------------------------------------------------------------

namespace {

// Folds positive results into 0, so callers see only 0 or -1.
int SoundInterfaceResult(int result) { return result < 0 ? -1 : 0; }

}  // namespace

KD3DSoundInterface::~KD3DSoundInterface() { delete m_pSoundSystem; }

// Deletes the system object too, so later calls find none until InitKSoundLib makes a new one.
// ReleaseDevice shuts the same things down but keeps the object.
void KD3DSoundInterface::Destroy() {
    if (!m_pSoundSystem) return;
    m_pSoundSystem->Destroy();
    delete m_pSoundSystem;
    m_pSoundSystem = nullptr;
}

int KD3DSoundInterface::DestroyAllSoundChannels() {
    if (m_pSoundSystem) m_pSoundSystem->DestroyAllSoundChannels();
    return 0;
}

int KD3DSoundInterface::ReleaseDevice() {
    if (m_pSoundSystem) m_pSoundSystem->Destroy();
    return 0;
}

int KD3DSoundInterface::InitKSoundLib(uintptr_t window, int32_t cooperativeLevel) {
    // The object survives a failed start, so a second attempt uses it again.
    if (!m_pSoundSystem) m_pSoundSystem = new KSoundSystem();
    return SoundInterfaceResult(m_pSoundSystem->InitKSoundLib(window, cooperativeLevel));
}

int KD3DSoundInterface::StartAudioThread() {
    if (!m_pSoundSystem) return -1;
    return SoundInterfaceResult(m_pSoundSystem->StartAudioThread());
}

// Expands to two statements, the first with a return of its own, so it must be the whole body of a
// method that returns int. The caller supplies the last semicolon.
#define KD3DSOUND_FORWARD(call) \
    if (!m_pSoundSystem) return -1; \
    return SoundInterfaceResult(m_pSoundSystem->call)

int KD3DSoundInterface::InitMusicChannel(const SWaveFormat& format, int32_t count) {
    KD3DSOUND_FORWARD(InitMusicChannel(format, count));
}
int KD3DSoundInterface::Init2DSoundChannel(const SWaveFormat& format, uint32_t bytes, int32_t& outIndex) {
    KD3DSOUND_FORWARD(Init2DSoundChannel(format, bytes, outIndex));
}
int KD3DSoundInterface::Init3DSoundChannel(const SWaveFormat& format, uint32_t bytes, int32_t& outIndex) {
    KD3DSOUND_FORWARD(Init3DSoundChannel(format, bytes, outIndex));
}
int KD3DSoundInterface::LoadWaveFile(const KBasicString& name, SWaveFormat& outFormat, uint32_t& outBytes,
                                     const uint8_t*& outData) {
    KD3DSOUND_FORWARD(LoadWaveFile(name, outFormat, outBytes, outData));
}
int KD3DSoundInterface::Play3DSound(int32_t channel, const float params[9], int32_t headRelative,
                                    const SWaveFormat& format, uint32_t bytes, const uint8_t* data, double volume,
                                    int32_t loop) {
    KD3DSOUND_FORWARD(Play3DSound(channel, params, headRelative, format, bytes, data, volume, loop));
}
int KD3DSoundInterface::Play2DSound(int32_t channel, const SWaveFormat& format, uint32_t bytes, const uint8_t* data,
                                    double volume, int32_t loop) {
    KD3DSOUND_FORWARD(Play2DSound(channel, format, bytes, data, volume, loop));
}
int KD3DSoundInterface::Set3DSoundVolume(int32_t channel, float volume) {
    KD3DSOUND_FORWARD(Set3DSoundVolume(channel, volume));
}
int KD3DSoundInterface::Set2DSoundVolume(int32_t channel, float volume) {
    KD3DSOUND_FORWARD(Set2DSoundVolume(channel, volume));
}
int KD3DSoundInterface::Stop3DSound(int32_t channel) { KD3DSOUND_FORWARD(Stop3DSound(channel)); }
int KD3DSoundInterface::Stop2DSound(int32_t channel) { KD3DSOUND_FORWARD(Stop2DSound(channel)); }
int KD3DSoundInterface::Set3DSoundPosition(int32_t channel, const float position[3]) {
    KD3DSOUND_FORWARD(Set3DSoundPosition(channel, position));
}
int KD3DSoundInterface::PlayMusic(int32_t channel, const KBasicString& path, float fadeIn, float fadeOut,
                                  int32_t loop) {
    KD3DSOUND_FORWARD(PlayMusic(channel, path, fadeIn, fadeOut, loop));
}
int KD3DSoundInterface::SetMusicVolume(int32_t channel, float volume) {
    KD3DSOUND_FORWARD(SetMusicVolume(channel, volume));
}
int KD3DSoundInterface::StopMusic(int32_t channel, float fadeOut) { KD3DSOUND_FORWARD(StopMusic(channel, fadeOut)); }
int KD3DSoundInterface::GetMusicPassedTime(int32_t channel, float& outSeconds) {
    KD3DSOUND_FORWARD(GetMusicPassedTime(channel, outSeconds));
}
int KD3DSoundInterface::GetMusicTotalLen(int32_t channel, float& outSeconds) {
    KD3DSOUND_FORWARD(GetMusicTotalLen(channel, outSeconds));
}

int KD3DSoundInterface::OpenStreamChannel(const SWaveFormat& format, int32_t blockCount) {
    KD3DSOUND_FORWARD(OpenStreamChannel(format, blockCount));
}
// Written out instead of using the macro, which would turn the 1 for a full queue into 0 and make
// a refused block look queued.
int KD3DSoundInterface::QueueStreamBlock(const uint8_t* data, uint32_t bytes) {
    if (!m_pSoundSystem) return -1;
    const int result = m_pSoundSystem->QueueStreamBlock(data, bytes);
    return result < 0 ? -1 : result;  // 1: every block is still queued
}
int KD3DSoundInterface::StopStreamChannel() { KD3DSOUND_FORWARD(StopStreamChannel()); }
int KD3DSoundInterface::CloseStreamChannel() { KD3DSOUND_FORWARD(CloseStreamChannel()); }

#undef KD3DSOUND_FORWARD

// The playing queries also avoid the macro: without a sound system they must answer 0, as -1 would
// count as true in a condition.
int KD3DSoundInterface::Sound3DIsPlaying(int32_t channel) {
    return m_pSoundSystem ? m_pSoundSystem->Sound3DIsPlaying(channel) : 0;
}
int KD3DSoundInterface::Sound2DIsPlaying(int32_t channel) {
    return m_pSoundSystem ? m_pSoundSystem->Sound2DIsPlaying(channel) : 0;
}
int KD3DSoundInterface::SetListenerPara(const float* position, const float* velocity, const float* orientation) {
    return m_pSoundSystem ? m_pSoundSystem->SetListenerPara(position, velocity, orientation) : 0;
}
int KD3DSoundInterface::MusicPlaying(int32_t channel) {
    return m_pSoundSystem ? m_pSoundSystem->MusicPlaying(channel) : 0;
}
