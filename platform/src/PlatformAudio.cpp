/*
 * Plays sound through OpenAL: an AudioDevice owns one device and context and hands out AudioBuffer
 * voices, which hold a whole sound, and AudioStream voices, which are fed block by block. OpenAL
 * calls act on the process-wide current context, so voice methods go through MakeCurrent first.
 * Voices keep a plain pointer to their device and use it in their destructors, so they must be
 * destroyed before it. A device can be opened early on a helper thread, and TakeEarlyOrOpen later
 * collects it or opens one itself.
 */
#include "PlatformAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace Platform {

namespace {

std::mutex g_AudioDeviceNameLock;
std::string g_strAudioDeviceName;
// Mirrors the context last given to alcMakeContextCurrent. Change it together with that call, or
// MakeCurrent skips a switch that is needed.
std::atomic<void*> g_pAudioCurrentContext{nullptr};
std::atomic<int> g_nAudioLiveDevices{0};

std::string AudioDeviceNameNow() {
    std::lock_guard<std::mutex> lock(g_AudioDeviceNameLock);
    return g_strAudioDeviceName;
}

// Expects a format that passed IsPlayableAudioFormat: whatever is not mono counts as stereo, and
// whatever is not 8 bits counts as 16.
ALenum AudioLayoutOf(const AudioFormat& f) {
    if (f.channels == 1) return f.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return f.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Left-handed (the game's) to OpenAL's right-handed coordinates.
void AudioToAL(const float in[3], ALfloat out[3]) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = -in[2];
}

}  // namespace

bool IsPlayableAudioFormat(const AudioFormat& f) {
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.samplesPerSec >= 1 && f.samplesPerSec <= 384000;
}

float AttenuationToGain(int32_t hundredthsDb) {
    if (hundredthsDb >= 0) return 1.0f;
    if (hundredthsDb <= -10000) return 0.0f;
    // Gain is an amplitude ratio, so 20 dB is a factor of ten: -2000 gives 10^-1 = 0.1 and -600
    // gives about 0.5. At -10000 the formula would still give 0.00001, so the floor above returns
    // real silence.
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

void SetAudioDeviceName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_AudioDeviceNameLock);
    g_strAudioDeviceName = name;
}

// --- the early open -----------------------------------------------------------------------

// What StartAudioDeviceOpen started: its helper thread, the name it opens
// and the device it opened. Start, take and finish run under the lock; the
// helper only writes the device and ends, and joining it hands the device
// over. The state is never destroyed, so a helper still running when the
// process ends cannot end it.
class AudioEarlyOpen {
public:
    static AudioEarlyOpen& Instance() {
        static AudioEarlyOpen* state = new AudioEarlyOpen();
        return *state;
    }

    // Does nothing while an earlier start waits to be taken. This also protects m_Thread:
    // assigning to a joinable std::thread ends the program, and Take has joined the old one before
    // it clears m_bPending.
    void Start() {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_bPending) return;
        m_strName = AudioDeviceNameNow();
        try {
            // The helper has its own copy of the name and must not take m_Lock, because Take holds
            // that lock while joining and the two would wait for each other forever.
            m_Thread = std::thread([this, name = m_strName] {
                std::unique_ptr<AudioDevice> device = AudioDevice::OpenNamed(name, nullptr);
                if (device) device->m_bOpenedEarly = true;
                m_pDevice = std::move(device);
            });
            m_bPending = true;
        } catch (...) {
            // No thread: the sound system opens the device itself.
        }
    }

    // The device opened under the name, or null; nothing waits afterwards.
    std::unique_ptr<AudioDevice> Take(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_bPending) return nullptr;
        // Waits for the open to end. The helper writes m_pDevice without the lock, so it may be
        // read only after this join.
        if (m_Thread.joinable()) m_Thread.join();
        m_bPending = false;
        std::unique_ptr<AudioDevice> device = std::move(m_pDevice);
        if (device && m_strName != name) device.reset();  // opened under another name: closed
        return device;
    }

private:
    std::mutex m_Lock;
    std::thread m_Thread;
    std::string m_strName;
    std::unique_ptr<AudioDevice> m_pDevice;
    bool m_bPending = false;  // started, and neither taken nor finished
};

void StartAudioDeviceOpen() { AudioEarlyOpen::Instance().Start(); }

// Whatever the name, a device nobody took is closed.
void FinishAudioDeviceOpen() { AudioEarlyOpen::Instance().Take(std::string()).reset(); }

// The early open keeps no error text. If it failed or used another name, Take returns null and the
// open is tried again here, which is what fills error.
std::unique_ptr<AudioDevice> AudioDevice::TakeEarlyOrOpen(std::string* error) {
    const std::string name = AudioDeviceNameNow();
    if (std::unique_ptr<AudioDevice> early = AudioEarlyOpen::Instance().Take(name)) return early;
    return OpenNamed(name, error);
}

// --- device ----------------------------------------------------------------------------

AudioDevice::AudioDevice() { ++g_nAudioLiveDevices; }

int AudioDevice::LiveCount() { return g_nAudioLiveDevices.load(); }

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string* error) { return OpenNamed(AudioDeviceNameNow(), error); }

// An empty name asks OpenAL for its default device. The AudioDevice object is built only once
// device and context both exist, so the earlier failures clean up by hand and leave LiveCount
// unchanged.
std::unique_ptr<AudioDevice> AudioDevice::OpenNamed(const std::string& name, std::string* error) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        if (error) *error = name.empty() ? "no sound device" : "no sound device named " + name;
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        if (error) *error = "the sound device refused a context";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> out(new AudioDevice());
    out->m_pDevice = device;
    out->m_pContext = context;
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    out->m_strName = deviceName ? deviceName : "";
    out->MakeCurrent();
    // The distance model belongs to the context, so the new one must be current first. This model
    // stops lowering the gain at the maximum distance; the silence beyond it comes from
    // AudioBuffer::ApplyGain.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return out;
}

namespace {
// Stops the device's mixer and waits for its thread to end (OpenAL Soft's
// pause, which joins the backend's thread). OpenAL stops the mixer inside
// alcCloseDevice too, but through atomics of its own that a thread checker
// cannot see, so its last mix would look like a race with the freeing of
// the device; after a pause nothing of the device runs any more.
void StopAudioMixer(ALCdevice* device) {
    if (!device || alcIsExtensionPresent(device, "ALC_SOFT_pause_device") != ALC_TRUE) return;
    using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
    if (auto pause = reinterpret_cast<PauseFn>(alcGetProcAddress(device, "alcDevicePauseSOFT"))) pause(device);
}
}  // namespace

// The order matters: stop the mixer, release the context if it is current, destroy it, then close
// the device. OpenAL expects a context to be released before it is destroyed and gone before its
// device closes.
AudioDevice::~AudioDevice() {
    StopAudioMixer(static_cast<ALCdevice*>(m_pDevice));
    if (g_pAudioCurrentContext.load() == m_pContext) {
        alcMakeContextCurrent(nullptr);
        g_pAudioCurrentContext = nullptr;
    }
    if (m_pContext) alcDestroyContext(static_cast<ALCcontext*>(m_pContext));
    if (m_pDevice) alcCloseDevice(static_cast<ALCdevice*>(m_pDevice));
    --g_nAudioLiveDevices;
}

void AudioDevice::MakeCurrent() const {
    if (g_pAudioCurrentContext.load() == m_pContext) return;
    alcMakeContextCurrent(static_cast<ALCcontext*>(m_pContext));
    g_pAudioCurrentContext = m_pContext;
}

// Returns null when OpenAL cannot supply a source or buffer. The half-built voice is then cleaned
// up by its destructor, which skips names that are zero.
std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(bool is3D) {
    MakeCurrent();
    std::unique_ptr<AudioBuffer> b(new AudioBuffer(this, is3D));
    // Clears any older error, so the checks below see only what these calls caused.
    alGetError();
    alGenSources(1, &b->m_uSource);
    if (alGetError() != AL_NO_ERROR) {
        b->m_uSource = 0;
        return nullptr;
    }
    alGenBuffers(1, &b->m_uBuffer);
    if (alGetError() != AL_NO_ERROR) {
        b->m_uBuffer = 0;
        return nullptr;
    }
    if (is3D) {
        alSourcef(b->m_uSource, AL_ROLLOFF_FACTOR, 1.0f);
        m_vec3DBuffers.push_back(b.get());
    } else {
        // A 2-D voice sits on the listener.
        alSourcei(b->m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(b->m_uSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(b->m_uSource, AL_ROLLOFF_FACTOR, 0.0f);
    }
    return b;
}

// Makes all blockCount buffers up front for QueueBlock to reuse in turn. The source is fixed to
// the listener without rolloff, so distance does not affect a stream.
std::unique_ptr<AudioStream> AudioDevice::CreateStream(int blockCount) {
    MakeCurrent();
    if (blockCount < 1) return nullptr;
    std::unique_ptr<AudioStream> s(new AudioStream(this, blockCount));
    alGetError();
    alGenSources(1, &s->m_uSource);
    if (alGetError() != AL_NO_ERROR) {
        s->m_uSource = 0;
        return nullptr;
    }
    s->m_pBuffers.reset(new uint32_t[size_t(blockCount)]());
    alGenBuffers(blockCount, s->m_pBuffers.get());
    if (alGetError() != AL_NO_ERROR) {
        s->m_pBuffers.reset();
        return nullptr;
    }
    alSourcei(s->m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s->m_uSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s->m_uSource, AL_ROLLOFF_FACTOR, 0.0f);
    return s;
}

void AudioDevice::SetListener(const float position[3], const float velocity[3], const float orientation[6],
                              float distanceFactor) {
    MakeCurrent();
    ALfloat p[3], v[3], o[6];
    AudioToAL(position, p);
    AudioToAL(velocity, v);
    AudioToAL(orientation, o);
    AudioToAL(orientation + 3, o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_VELOCITY, v);
    alListenerfv(AL_ORIENTATION, o);
    // Dividing by metres per game unit gives units per second: a factor of 0.1 gives 3433. A zero,
    // negative, infinite or NaN factor leaves the previous speed in place.
    if (distanceFactor > 0.0f && std::isfinite(distanceFactor)) alSpeedOfSound(343.3f / distanceFactor);
    // Kept in game coordinates, like m_afPosition, and stored before the loop because ApplyGain
    // measures distances from it.
    std::copy(position, position + 3, m_afListener);
    for (AudioBuffer* b : m_vec3DBuffers) b->ApplyGain();
}

// --- static voices -----------------------------------------------------------------------

AudioBuffer::AudioBuffer(AudioDevice* device, bool is3D) : m_pDevice(device), m_b3D(is3D) {}

// The buffer is detached before it is deleted, since OpenAL refuses to delete one that a source
// still uses.
AudioBuffer::~AudioBuffer() {
    m_pDevice->MakeCurrent();
    if (m_uSource) {
        alSourceStop(m_uSource);
        alSourcei(m_uSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_uSource);
    }
    if (m_uBuffer) alDeleteBuffers(1, &m_uBuffer);
    auto& list = m_pDevice->m_vec3DBuffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A 3-D voice must be mono, because OpenAL does not place stereo data in space. The size must be
// whole sample frames and fit ALsizei, a signed 32-bit type. Input refused by these first checks
// leaves the old sound attached.
bool AudioBuffer::SetData(const AudioFormat& format, const void* data, size_t bytes) {
    if (!IsPlayableAudioFormat(format) || (m_b3D && format.channels != 1)) return false;
    if (!data || bytes == 0 || bytes % format.BlockAlign() != 0 || bytes > size_t(INT32_MAX)) return false;
    m_pDevice->MakeCurrent();
    alSourceStop(m_uSource);
    alSourcei(m_uSource, AL_BUFFER, 0);
    alGetError();
    alBufferData(m_uBuffer, AudioLayoutOf(format), data, ALsizei(bytes), ALsizei(format.samplesPerSec));
    if (alGetError() != AL_NO_ERROR) {
        // The old sound is already detached, so Play has to refuse until a later SetData succeeds.
        m_bHasData = false;
        return false;
    }
    alSourcei(m_uSource, AL_BUFFER, ALint(m_uBuffer));
    m_bHasData = true;
    return true;
}

void AudioBuffer::ApplyGain() {
    if (m_b3D) {
        float dx = m_afPosition[0], dy = m_afPosition[1], dz = m_afPosition[2];
        if (!m_bHeadRelative) {
            const float* l = m_pDevice->ListenerPosition();
            dx -= l[0];
            dy -= l[1];
            dz -= l[2];
        }
        // Squares are compared in double, so no root is needed and large floats do not overflow.
        // With a maximum of 10, an offset of (6, 8, 0) gives 100 and is heard, while (6, 8, 1)
        // gives 101 and is muted.
        m_bMuted = double(dx) * dx + double(dy) * dy + double(dz) * dz > double(m_fMaxDistance) * m_fMaxDistance;
    }
    m_pDevice->MakeCurrent();
    alSourcef(m_uSource, AL_GAIN, m_bMuted ? 0.0f : AttenuationToGain(m_nVolume));
}

void AudioBuffer::SetVolume(int32_t hundredthsDb) {
    m_nVolume = std::clamp(hundredthsDb, -10000, 0);
    ApplyGain();
}

bool AudioBuffer::Play(bool loop) {
    if (!m_bHasData) return false;
    m_pDevice->MakeCurrent();
    alSourceStop(m_uSource);
    alSourceRewind(m_uSource);
    alSourcei(m_uSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(m_uSource);
    return true;
}

void AudioBuffer::Stop() {
    m_pDevice->MakeCurrent();
    alSourceStop(m_uSource);
    alSourceRewind(m_uSource);
}

bool AudioBuffer::IsPlaying() const {
    m_pDevice->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioBuffer::Set3D(const float position[3], const float velocity[3], float minDistance, float maxDistance,
                        bool headRelative) {
    if (!m_b3D) return;
    m_pDevice->MakeCurrent();
    // OpenAL refuses a negative or NaN distance; such a record plays as the
    // nearest legal values.
    const float minD = std::isfinite(minDistance) && minDistance > 0.0f ? minDistance : 0.0f;
    // A maximum that is NaN, infinite or not above the minimum becomes the minimum: 5 and 3 end up
    // as 5 and 5.
    const float maxD = std::isfinite(maxDistance) && maxDistance > minD ? maxDistance : std::max(minD, 0.0f);
    // This and the head-relative flag must be stored before SetPosition below, whose ApplyGain
    // reads both.
    m_fMaxDistance = maxD;
    m_bHeadRelative = headRelative;
    ALfloat v[3];
    AudioToAL(velocity, v);
    alSourcefv(m_uSource, AL_VELOCITY, v);
    alSourcef(m_uSource, AL_REFERENCE_DISTANCE, minD);
    alSourcef(m_uSource, AL_MAX_DISTANCE, maxD);
    alSourcei(m_uSource, AL_SOURCE_RELATIVE, headRelative ? AL_TRUE : AL_FALSE);
    SetPosition(position);
}

void AudioBuffer::SetPosition(const float position[3]) {
    if (!m_b3D) return;
    m_pDevice->MakeCurrent();
    std::copy(position, position + 3, m_afPosition);
    ALfloat p[3];
    AudioToAL(position, p);
    alSourcefv(m_uSource, AL_POSITION, p);
    ApplyGain();
}

bool AudioBuffer::IsHeadRelative() const {
    if (!m_b3D) return false;
    m_pDevice->MakeCurrent();
    ALint relative = AL_FALSE;
    alGetSourcei(m_uSource, AL_SOURCE_RELATIVE, &relative);
    return relative == AL_TRUE;
}

// --- streams -------------------------------------------------------------------------------

AudioStream::AudioStream(AudioDevice* device, int blockCount) : m_pDevice(device), m_nBlockCount(blockCount) {}

AudioStream::~AudioStream() {
    m_pDevice->MakeCurrent();
    if (m_uSource) {
        alSourceStop(m_uSource);
        alSourcei(m_uSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_uSource);
    }
    if (m_pBuffers) alDeleteBuffers(m_nBlockCount, m_pBuffers.get());
}

// The source is stopped first, since OpenAL will not drop the queue of a playing one. With the
// queue empty every buffer is free, so the ring restarts at index 0.
void AudioStream::Stop() {
    m_pDevice->MakeCurrent();
    alSourceStop(m_uSource);
    alSourcei(m_uSource, AL_BUFFER, 0);  // unqueues everything
    m_nQueued = 0;
    m_nNextFree = 0;
}

// The buffers form a ring: m_nNextFree is the next to fill and m_nQueued counts those held by the
// source. With three of three queued the call returns false until TakePlayedBlocks frees some.
bool AudioStream::QueueBlock(const AudioFormat& format, const void* data, size_t bytes) {
    if (!IsPlayableAudioFormat(format) || m_nQueued >= m_nBlockCount || !data || bytes == 0 ||
        bytes % format.BlockAlign() != 0 || bytes > size_t(INT32_MAX))
        return false;
    m_pDevice->MakeCurrent();
    ALuint buffer = m_pBuffers[size_t(m_nNextFree)];
    alGetError();
    alBufferData(buffer, AudioLayoutOf(format), data, ALsizei(bytes), ALsizei(format.samplesPerSec));
    if (alGetError() != AL_NO_ERROR) return false;
    alSourceQueueBuffers(m_uSource, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    // Moves on only after success, so a failed call leaves the same buffer to be filled next time.
    m_nNextFree = (m_nNextFree + 1) % m_nBlockCount;
    ++m_nQueued;
    return true;
}

// OpenAL unqueues in queueing order, so the freed buffers are the ones m_nNextFree reaches next.
// If buffers 0 to 2 are queued and two have played, m_nQueued drops to 1 and 0 and 1 can be
// filled.
int AudioStream::TakePlayedBlocks() {
    m_pDevice->MakeCurrent();
    ALint processed = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_PROCESSED, &processed);
    processed = std::clamp(processed, 0, m_nQueued);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_uSource, 1, &buffer);
    }
    m_nQueued -= processed;
    return int(processed);
}

// A source stops by itself when its queue runs dry, so call this again after queueing. A restart
// begins at the first buffer still queued, so played blocks not yet taken are heard again.
void AudioStream::Play() {
    if (m_nQueued == 0) return;
    m_pDevice->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(m_uSource);
}

bool AudioStream::IsPlaying() const {
    m_pDevice->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioStream::SetVolume(int32_t hundredthsDb) {
    m_nVolume = std::clamp(hundredthsDb, -10000, 0);
    m_pDevice->MakeCurrent();
    alSourcef(m_uSource, AL_GAIN, AttenuationToGain(m_nVolume));
}

}  // namespace Platform
