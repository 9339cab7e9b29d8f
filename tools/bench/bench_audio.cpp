// Audio speed: decoding one 64 KiB block of 44.1 kHz stereo music against
// the 0.37 s that block plays (the decoder must stay far ahead of the
// music; target 50x), and the audio manager's Play3DSound plus its frame
// step with 32 busy 3-D channels against the same device work done
// directly on the platform layer (reported only).
//
// Both run on OpenAL's silent null driver (ALSOFT_DRIVERS=null unless set).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "AudioWriter.h"
#include "BenchRatio.h"
#include "PlatformAudio.h"
#include "PlatformPath.h"
#include "audio/KAudio.h"
#include "audio/KAudioManager.h"
#include "audio/KSoundSystem.h"
#include "audio/OGGMusic.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "engine/KEngine.h"
#include "core/KObject.h"
#include "resources/ResourceManager.h"

namespace {

// Times two pairs: block decoding beside the block's playing time, and the audio manager beside
// bare platform voices. The first reference does no work and only reports this constant as its
// time, so the ratio says how many times faster than real time the decoder runs. In the second
// pair both sides keep 31 voices busy and start and stop the 32nd in each pass. A stereo frame of
// 16-bit samples takes 4 bytes, so 65536 bytes last 65536 / 176400, about 0.3715 s.
constexpr double kBlockPlaySeconds = double(COGGMusic::kBlockBytes) / (44100.0 * 4.0);

const AudioWriter::Bytes& BenchTrack() {
    // Encoded once, on the first call, and kept for the whole run. The caller asks for it before
    // its timed loop, so the encoding is not measured.
    static const AudioWriter::Bytes track = AudioWriter::EncodeOggTone(20.0, 44100, 2, 440.0);
    return track;
}

void Decode_Block(benchmark::State& state) {
    OggFileStream stream;
    SWaveFormat format;
    if (stream.OpenMemory(BenchTrack(), false, format) != 0) {
        state.SkipWithError("the track does not open");
        return;
    }
    std::vector<uint8_t> block(COGGMusic::kBlockBytes);
    for (auto _ : state) {
        // A read shorter than a block means the track has ended. The stream is then rewound with
        // the clock stopped, so that the next pass again finds data.
        if (stream.Read(block.data(), int(block.size())) < int(block.size())) {
            state.PauseTiming();
            stream.Rewind();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(block.data());
    }
}

// The reference: one block's playing time.
void Playback_Block(benchmark::State& state) {
    // The benchmark is registered with UseManualTime, so the value set here is the pass's time,
    // whatever the loop really took.
    for (auto _ : state) state.SetIterationTime(kBlockPlaySeconds);
}

// --- Play3DSound and the frame step -----------------------------------------------------------

struct BenchAudio {
    KD3DSoundInterface* sound = nullptr;
    KAudioManager* audio = nullptr;
    bool ok = false;
    BenchAudio() {
        // The last argument 0 keeps a value the user has already set. This must come before the
        // device is opened, as a later change would not affect the driver choice.
        setenv("ALSOFT_DRIVERS", "null", 0);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        CResourceManager::Instance()->Init();
        auto* a = static_cast<KAudio*>(KObject::CreateObject(KRUNTIME_CLASS(KAudio)));
        a->m_dwDataSize = 2205;
        a->m_pData = new uint8_t[2205];
        // In unsigned 8-bit PCM the middle value 128 is silence. At 22050 one-byte samples a
        // second, 2205 bytes last 0.1 s, which agrees with the length of 100 set below if that is
        // in milliseconds.
        std::fill(a->m_pData, a->m_pData + 2205, uint8_t(128));
        a->m_WaveFormat = MakePcmWaveFormat(1, 22050, 8);
        a->m_fLength = 100.0f;
        KBasicString package(u"BENCH"), object(u"TONE");
        uint32_t id = 0;
        // Manager_Play3DAndUpdate looks the sound up by these same two names, so they must change
        // together.
        CResourceManager::Instance()->AddResourceObject(package, object, eResKind_Sound, a, id);
        sound = new KD3DSoundInterface();
        g_pKSoundInterface = sound;
        audio = KAudioManager::Instance();
        audio->m_bAutoMusic = 0;
        // Both sound and audio are set before this return because the destructor uses them without
        // a null test, even after a failed start.
        if (sound->InitKSoundLib(0, 2) != 0) return;
        audio->m_bDeviceReady = 1;
        audio->m_ChannelFormat = MakePcmWaveFormat(1, 22050, 8);
        audio->InitSoundChannels();
        // The benchmark fills 31 channels and needs exactly one left over, so another channel
        // count is treated as not ready.
        ok = audio->m_n3DChannelCount == 32;
    }
    ~BenchAudio() {
        // The manager is destroyed while the sound interface still exists. The global pointer is
        // cleared before the interface is deleted, and the resources are released before the
        // object system they belong to.
        audio->Destroy();
        g_pKSoundInterface = nullptr;
        delete sound;
        CResourceManager::Instance()->ReleaseAllResources(true);
        CResourceManager::Instance()->PreDestroy();
        CResourceManager::Instance()->Destroy();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
        KObject::SetSystemUp(false);
    }
};

void Manager_Play3DAndUpdate(benchmark::State& state) {
    BenchAudio bench;
    if (!bench.ok) {
        state.SkipWithError("no silent sound device");
        return;
    }
    KAudioManager* audio = bench.audio;
    SAudioInfo info;
    const float at[3] = {10.0f, 0.0f, 0.0f};
    const KBasicString package(u"BENCH"), object(u"TONE");
    int32_t channel = -1, id = 0;
    // 31 channels busy; each step fills the 32nd, runs the frame step over
    // all 32, and frees it again.
    for (int i = 0; i < 31; ++i) audio->Play3DSound(nullptr, 0, at, package, object, info, 1, 0.0, &channel, &id, 1);
    for (auto _ : state) {
        if (audio->Play3DSound(nullptr, 0, at, package, object, info, 1, 0.0, &channel, &id, 1) != 0) {
            state.SkipWithError("no channel");
            break;
        }
        audio->UpdateAudio(0.016);
        // Uses the channel and id that Play3DSound has just written. Without this stop, the next
        // pass would find all 32 channels taken.
        audio->Stop3DSound(channel, id);
    }
}

void Platform_Play3DAndPoll(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto device = Platform::AudioDevice::Open();
    if (!device) {
        state.SkipWithError("no silent sound device");
        return;
    }
    std::vector<std::unique_ptr<Platform::AudioBuffer>> voices;
    std::vector<uint8_t> samples(2205, 128);
    Platform::AudioFormat format;
    const float at[3] = {10.0f, 0.0f, 0.0f}, still[3] = {0, 0, 0};
    for (int i = 0; i < 32; ++i) {
        voices.push_back(device->CreateBuffer(true));
        // The 32nd voice is created but left empty, because filling, placing and starting it is
        // the work timed below.
        if (i < 31) {
            voices.back()->SetData(format, samples.data(), samples.size());
            voices.back()->Play(true);
        }
    }
    for (auto _ : state) {
        Platform::AudioBuffer& v = *voices.back();
        v.SetData(format, samples.data(), samples.size());
        v.Set3D(at, still, 100.0f, 1000.0f, false);
        v.SetVolume(0);
        v.Play(true);
        // The sum gives the poll of all 32 voices a result that is used, so the compiler cannot
        // drop it.
        int playing = 0;
        for (auto& voice : voices) playing += voice->IsPlaying();
        benchmark::DoNotOptimize(playing);
        v.Stop();
    }
}

}  // namespace

BENCHMARK(Decode_Block)->Unit(benchmark::kMicrosecond);
// The fixed count and the manual time become part of the benchmark's name,
// "Playback_Block/iterations:3/manual_time", which main spells out. Three passes are enough since
// each reports the same time.
BENCHMARK(Playback_Block)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);  // the same unit as its figure
BENCHMARK(Manager_Play3DAndUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(Platform_Play3DAndPoll)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"Decode_Block", "Playback_Block/iterations:3/manual_time", 50.0},
                               {"Manager_Play3DAndUpdate", "Platform_Play3DAndPoll", 0.0},
                           });
}
