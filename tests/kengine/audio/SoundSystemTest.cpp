// The sound system on OpenAL's silent device: channels, attenuations, the
// WAVE reader, the audio thread, and start-up with and without a device.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioTestSupport.h"
#include "EngineTestTree.h"
#include "KObjectSystemScope.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "PlatformAudio.h"
#include "RecordingSoundInterface.h"
#include "audio/KAudio.h"
#include "audio/KAudioManager.h"
#include "audio/KSoundSystem.h"
#include "audio/OGGMusic.h"
#include "audio/SystemSoundManager.h"
#include "resources/ResourceManager.h"

namespace {

// Opens the sound system anew for each test on the null device and gives it two 2-D and two 3-D
// channels, so that 0 and 1 are the valid indices of both kinds and 2 is the first bad one.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 leaves a value already in the environment alone, so a run can still
        // choose another driver from outside. It has to be set before InitKSoundLib, since OpenAL
        // Soft takes its backend from it when the device opens.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The name is set through a static call and outlives a test. The start-up tests below put
        // an unknown name there, so it is written again before the device is opened.
        Platform::SetAudioDeviceName("");
        ASSERT_EQ(m_System.InitKSoundLib(0, 2), 0) << "OpenAL's null driver did not open";
        const SWaveFormat mono = MakePcmWaveFormat(1, 22050, 8);
        int32_t index = -1;
        // A failed assertion inside SetUp makes gtest skip the test body, so the tests below can
        // index both channel lists without checking their sizes.
        for (int i = 0; i < 2; ++i) ASSERT_EQ(m_System.Init2DSoundChannel(mono, 64, index), 0);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(m_System.Init3DSoundChannel(mono, 64, index), 0);
        // The index is an out parameter, and the two kinds count separately: after two 2-D and two
        // 3-D channels the last answer is 1, not 3.
        EXPECT_EQ(index, 1);
        // One second of 8-bit mono at 22050 Hz. 8-bit PCM is unsigned, so 128 is the middle of its
        // range, which is silence.
        m_Samples.assign(22050, 128);
    }
    KSoundSystem m_System;
    std::vector<uint8_t> m_Samples;
    const SWaveFormat m_Mono8 = MakePcmWaveFormat(1, 22050, 8);
};

// The attenuation follows (volume * gain - 1) * 10000. A 2-D play at volume 0.25 gives (0.25 - 1)
// * 10000 = -7500. A 3-D play at volume 1.0 with gain 0.5 gives -5000.
TEST_F(SoundSystemTest, PlaysSetTheAttenuationOfTheirVolumeAndGain) {
    ASSERT_EQ(m_System.Play2DSound(1, m_Mono8, uint32_t(m_Samples.size()), m_Samples.data(), 0.25, 0), 0);
    EXPECT_EQ(m_System.m_vecp2DSound[1]->GetAttenuation(), -7500);
    EXPECT_EQ(m_System.Sound2DIsPlaying(1), 1);
    // The first three values are the position and the seventh, 0.5 here, is the gain that is
    // multiplied with the volume argument of the play.
    const float params[9] = {10, 0, 0, 0, 0, 0, 0.5f, 1000, 100};
    ASSERT_EQ(m_System.Play3DSound(0, params, 1, m_Mono8, uint32_t(m_Samples.size()), m_Samples.data(), 1.0, 1), 0);
    EXPECT_EQ(m_System.m_vecp3DSound[0]->GetAttenuation(), -5000);
    // A volume change keeps the sound's gain.
    EXPECT_EQ(m_System.Set3DSoundVolume(0, 1.0f), 0);
    EXPECT_EQ(m_System.m_vecp3DSound[0]->GetAttenuation(), -5000);
    // The 0.25 of the play was a volume and not a gain, so the new volume replaces it: 0.5 gives
    // -5000. Had it been kept as a factor, 0.5 * 0.25 would give -8750.
    EXPECT_EQ(m_System.Set2DSoundVolume(1, 0.5f), 0);
    EXPECT_EQ(m_System.m_vecp2DSound[1]->GetAttenuation(), -5000);
    // Refusals change nothing.
    EXPECT_EQ(m_System.Set2DSoundVolume(1, 1.5f), -1);
    EXPECT_EQ(m_System.m_vecp2DSound[1]->GetAttenuation(), -5000);
    // Index 2 is one past the last 3-D channel, so the play answers -1 although its format and
    // data are good.
    EXPECT_EQ(m_System.Play3DSound(2, params, 0, m_Mono8, uint32_t(m_Samples.size()), m_Samples.data(), 1.0, 0), -1);
    EXPECT_EQ(m_System.Stop2DSound(-1), -1);
    // The playing queries answer 0 for a bad index, not -1 as the plays and stops do. A caller
    // can't tell a silent channel from one that does not exist.
    EXPECT_EQ(m_System.Sound3DIsPlaying(7), 0);
    EXPECT_EQ(m_System.Stop3DSound(0), 0);
    EXPECT_EQ(m_System.Sound3DIsPlaying(0), 0);
    EXPECT_EQ(m_System.m_vecp2DSound[0]->SetPosition(params), 1);  // 2-D channels have no position
}

// The head-relative flag of a 3-D play is set on the channel's voice and
// cleared by the next play without it; any non-zero flag counts. With it the
// position counts from the listener: 10 units ahead of a listener 5,000
// units away is within the maximum distance, and without it is beyond.
TEST_F(SoundSystemTest, AThreeDPlaySetsAndClearsTheHeadRelativeFlagOfItsVoice) {
    // The listener stays at x = 5000 for the whole test, so the flag is the one thing that changes
    // between the plays below.
    const float listener[3] = {5000, 0, 0}, still[3] = {0, 0, 0}, orientation[6] = {0, 1, 0, 0, 0, 1};
    ASSERT_EQ(m_System.SetListenerPara(listener, still, orientation), 0);
    const float params[9] = {10, 0, 0, 0, 0, 0, 1, 1000, 100};
    struct Case {
        int32_t flag;
        bool headRelative;
    };
    // The order matters: a 0 after 1 and another after 7 show that the flag is cleared both times.
    // The plays go to the same channel with no stop in between, so a flag that stuck would show in
    // the next case.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{7, true}, Case{0, false}}) {
        ASSERT_EQ(m_System.Play3DSound(1, params, c.flag, m_Mono8, uint32_t(m_Samples.size()), m_Samples.data(), 1.0, 0),
                  0);
        // Read again after each play, so the checks look at the voice the channel holds now and
        // not at one from an earlier play.
        const Platform::AudioBuffer* voice = m_System.m_vecp3DSound[1]->m_pBuffer.get();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->IsHeadRelative(), c.headRelative) << "flag " << c.flag;
        // Counted from the listener the sound is 10 units away and is heard. Counted in the world
        // it is 5000 - 10 = 4990 units away and is muted. The mute is therefore the exact opposite
        // of the flag here.
        EXPECT_EQ(voice->IsMuted(), !c.headRelative) << "flag " << c.flag;
    }
    // The other channel keeps its own flag.
    EXPECT_FALSE(m_System.m_vecp3DSound[0]->m_pBuffer->IsHeadRelative());
}

TEST_F(SoundSystemTest, SoundsPlayInTheirOwnFormatOrAreRefusedWithALine) {
    // One second of stereo 16-bit sound: 44100 frames of 4 bytes, 176400 bytes.
    const std::vector<uint8_t> stereo16(44100 * 4, 0);
    const SWaveFormat stereo = MakePcmWaveFormat(2, 44100, 16);
    // The channel was set up for 8-bit mono at 22050 Hz, yet it takes this sound: the format
    // passed with the play decides, not the one given at set-up. It also shows that stereo as such
    // is accepted, so the stereo case below fails because of the 3-D channel.
    EXPECT_EQ(m_System.Play2DSound(0, stereo, uint32_t(stereo16.size()), stereo16.data(), 1.0, 0), 0);
    const float params[9] = {0, 0, 0, 0, 0, 0, 1, 1000, 100};
    struct Case {
        const char* name;
        SWaveFormat format;
        bool is3D;
    } const cases[] = {
        {"24 bits", MakePcmWaveFormat(1, 22050, 24), false},
        {"not PCM", [] { SWaveFormat f = MakePcmWaveFormat(1, 22050, 16); f.m_wFormatTag = 2; return f; }(), false},
        {"stereo on a 3-D channel", stereo, true},
        {"block align that does not match", [] { SWaveFormat f = MakePcmWaveFormat(1, 22050, 16); f.m_wBlockAlign = 3; return f; }(), false},
    };
    // The cases pass the same valid buffer and a valid channel, which leaves the format as the
    // reason for the -1. In the last case a mono 16-bit frame takes 2 bytes while the block align
    // says 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so the count of 1 below belongs to this case alone.
        KLogCapture log;
        const int rc = c.is3D ? m_System.Play3DSound(1, params, 0, c.format, uint32_t(stereo16.size()), stereo16.data(), 1.0, 0)
                              : m_System.Play2DSound(1, c.format, uint32_t(stereo16.size()), stereo16.data(), 1.0, 0);
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(log.Count(u"refused a sound of format"), 1u) << log.Dump();
    }
}

TEST_F(SoundSystemTest, TheListenerTakesTheDistanceFactorAndTheThreadStopsOnDestroy) {
    // InitKSoundLib alone has set this factor, as the test has not touched the listener yet. The
    // comparison is exact, so the float must be stored as it was given.
    EXPECT_EQ(m_System.m_Listener.fDistanceFactor, 0.1f);
    const float pos[3] = {1, 2, 3}, vel[3] = {0, 0, 0}, orient[6] = {0, 1, 0, 0, 0, 1};
    EXPECT_EQ(m_System.SetListenerPara(pos, vel, orient), 0);
    EXPECT_EQ(m_System.m_pDevice->ListenerPosition()[2], 3.0f);
    // A 3-D voice beyond its maximum distance is muted (still playing).
    const float far[9] = {5000, 0, 0, 0, 0, 0, 1, 1000, 100};
    ASSERT_EQ(m_System.Play3DSound(0, far, 0, m_Mono8, uint32_t(m_Samples.size()), m_Samples.data(), 1.0, 1), 0);
    EXPECT_EQ(m_System.Sound3DIsPlaying(0), 1);
    // The music channel is made before the thread starts. Together with the 3-D sound still
    // playing, Destroy then has a running thread, a voice and a music channel to take down at
    // once.
    ASSERT_EQ(m_System.InitMusicChannel(MakePcmWaveFormat(2, 44100, 16), 2), 0);
    ASSERT_EQ(m_System.StartAudioThread(), 0);
    EXPECT_TRUE(m_System.IsAudioThreadRunning());
    m_System.Destroy();
    EXPECT_FALSE(m_System.IsAudioThreadRunning());
    EXPECT_EQ(m_System.m_bInitialised, 0);
    EXPECT_TRUE(m_System.m_vecpMusic.empty());
    // After Destroy a play is refused with -1 and does not reach for a channel that is gone.
    EXPECT_EQ(m_System.Play2DSound(0, m_Mono8, 10, m_Samples.data(), 1.0, 0), -1);
}

// A second InitKSoundLib without a Destroy in between answers -1 and leaves everything in place:
// the same device object, both 2-D channels and the sound playing on the first.
TEST_F(SoundSystemTest, ASecondInitIsRefusedAndKeepsTheDeviceAndItsChannels) {
    // Kept as a plain address for the comparison below. The system still owns the device.
    Platform::AudioDevice* device = m_System.m_pDevice.get();
    ASSERT_EQ(m_System.Play2DSound(0, m_Mono8, uint32_t(m_Samples.size()), m_Samples.data(), 1.0, 1), 0);
    EXPECT_EQ(m_System.InitKSoundLib(0, 2), -1);
    EXPECT_EQ(m_System.m_pDevice.get(), device);
    EXPECT_EQ(m_System.m_vecp2DSound.size(), 2u);
    EXPECT_EQ(m_System.Sound2DIsPlaying(0), 1);
    // After Destroy the same system initialises again.
    m_System.Destroy();
    // Initialising again brings back the device but not the channels, so a caller must run
    // Init2DSoundChannel and Init3DSoundChannel once more before it plays anything.
    EXPECT_EQ(m_System.InitKSoundLib(0, 2), 0);
    EXPECT_TRUE(m_System.m_vecp2DSound.empty());
}

// The interface is used with no sound system behind it. Operations that need one answer -1, the
// playing queries answer 0, and placing the listener or destroying the channels counts as done and
// answers 0.
TEST(SoundInterface, WithoutASoundSystemEveryOperationAnswersWithoutOne) {
    KD3DSoundInterface sound;
    const float v[9] = {0, 0, 0, 0, 0, 0, 1, 1000, 100};
    const SWaveFormat mono = MakePcmWaveFormat(1, 22050, 8);
    float seconds = 0;
    EXPECT_EQ(sound.StartAudioThread(), -1);
    EXPECT_EQ(sound.Play2DSound(0, mono, 0, nullptr, 1.0, 0), -1);
    EXPECT_EQ(sound.Play3DSound(0, v, 0, mono, 0, nullptr, 1.0, 0), -1);
    EXPECT_EQ(sound.GetMusicTotalLen(0, seconds), -1);
    // The queries answer the sound system's value, and there is none.
    EXPECT_EQ(sound.Sound2DIsPlaying(0), 0);
    EXPECT_EQ(sound.Sound3DIsPlaying(0), 0);
    EXPECT_EQ(sound.MusicPlaying(0), 0);
    // One array stands in for all three arguments. Its nine values cover the six of the
    // orientation, the longest of them.
    EXPECT_EQ(sound.SetListenerPara(v, v, v), 0);
    EXPECT_EQ(sound.DestroyAllSoundChannels(), 0);
    sound.Destroy();  // nothing to destroy
}

TEST(WaveFile, ReadsMonoWavesAndRefusesDamage) {
    using AudioWriter::BuildWaveFile;
    // An odd length. RIFF pads a chunk to an even size, and the reader must still report 101
    // bytes, without the pad byte.
    const AudioWriter::Bytes samples(101, 0x80);
    CWaveFile wave;
    // Both built files are temporaries that are gone once the call has returned. The checks after
    // it therefore read the size and format values and not the sample bytes.
    ASSERT_EQ(wave.OpenMemory(BuildWaveFile(1, 1, 22050, 8, samples).data(), BuildWaveFile(1, 1, 22050, 8, samples).size()), 0);
    EXPECT_EQ(wave.m_dwSize, 101u);
    EXPECT_EQ(uint32_t(wave.m_Format.m_dwSamplesPerSec), 22050u);
    EXPECT_EQ(wave.m_Format.m_wExtraSize, 0);

    const AudioWriter::Bytes good = BuildWaveFile(1, 1, 22050, 8, samples);
    // Copies the good file and changes one byte, so a case differs from a readable file in a
    // single place. In this layout "RIFF" starts at 0, "WAVE" at 8, the size of "fmt " at 16 and
    // the size of "data" at 40.
    auto damaged = [&](size_t at, uint8_t value) {
        AudioWriter::Bytes b = good;
        b[at] = value;
        return b;
    };
    AudioWriter::Bytes shortFmt = good;
    // The low byte of a little-endian 32-bit size. A PCM format block takes 16 bytes, so 12 is too
    // short to hold its fields.
    shortFmt[16] = 12;  // "fmt " of 12 bytes
    AudioWriter::Bytes longData = good;
    // The two low bytes of the size become 0xFFFF, so the chunk claims 65535 bytes where 101
    // follow.
    longData[40] = 0xFF;  // "data" claims more than the file holds
    longData[41] = 0xFF;
    struct Case {
        const char* name;
        AudioWriter::Bytes bytes;
    } const cases[] = {
        {"empty", {}},
        {"not RIFF", damaged(0, 'X')},
        {"not WAVE", damaged(8, 'X')},
        {"fmt too short", shortFmt},
        {"data past the end", longData},
        {"cut in the header", AudioWriter::Bytes(good.begin(), good.begin() + 30)},
        {"no data chunk", AudioWriter::Bytes(good.begin(), good.begin() + 36)},
    };
    // The same reader object is used throughout, after a successful open, so an earlier result
    // must not let a damaged file pass. The empty case hands over size 0 and a pointer that may be
    // null. The cut at 30 ends inside the format block, which runs to 36, and the cut at 36 ends
    // right before "data".
    for (const Case& c : cases) EXPECT_EQ(wave.OpenMemory(c.bytes.data(), c.bytes.size()), -1) << c.name;

    // The sound system loads mono files only.
    MusicTestTree tree;
    tree.WriteBytes("Game/mono.wav", good);
    tree.WriteBytes("Game/stereo.wav", BuildWaveFile(1, 2, 22050, 16, AudioWriter::Bytes(400, 0)));
    // Not initialised: reading a wave file needs no device.
    KSoundSystem system;
    SWaveFormat format;
    uint32_t bytes = 0;
    const uint8_t* data = nullptr;
    // Asked for in capitals while the file on disk is in small letters, so the lookup must not
    // depend on case.
    EXPECT_EQ(system.LoadWaveFile(KBasicString(u"MONO.WAV"), format, bytes, data), 0);
    EXPECT_EQ(bytes, 101u);
    EXPECT_EQ(system.LoadWaveFile(KBasicString(u"stereo.wav"), format, bytes, data), -1);
    EXPECT_EQ(system.LoadWaveFile(KBasicString(u"none.wav"), format, bytes, data), -1);
}

// --- start-up on the sample tree ------------------------------------------------------------------

// Waits (real time, at most 10 s) until the condition holds.
template <class F>
bool SoundSystemWaitFor(F condition) {
    // At most 1000 sleeps of 10 ms. The condition is asked once more after the loop, and that
    // answer is returned, so it should stay true once reached and have no side effects.
    for (int i = 0; i < 1000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

TEST(SoundStartUp, ASampleSoundAndATrackPlayThroughTheAudioThread) {
    EngineTestTree tree;
    // The sounds the manager loaded are objects: they go with the test.
    KObjectSystemScope objects;
    std::string error;
    ASSERT_TRUE(AudioWriter::WriteSampleMusic(tree.Root(), &error)) << error;
    setenv("ALSOFT_DRIVERS", "null", 0);
    Platform::SetAudioDeviceName("");
    KSingletonScope singletons;
    // The test owns this object and deletes it below, after the audio manager that uses it has
    // been destroyed.
    auto* sound = new KD3DSoundInterface();
    ScopedSoundInterface installed(sound);
    ASSERT_EQ(CResourceManager::Instance()->Init(), 0);
    KAudioManager* audio = singletons.Fresh<KAudioManager>();
    ASSERT_EQ(audio->Init(0), 0);
    // Init answers 0 without a device too, so its return value proves nothing here. The flag tells
    // whether sound is really available.
    ASSERT_EQ(audio->m_bDeviceReady, 1);
    KSoundSystem* system = sound->GetSoundSystem();
    // The test never starts the thread itself, so Init of the manager must have done it.
    ASSERT_TRUE(system->IsAudioThreadRunning());
    EXPECT_EQ(audio->IsExistFile(KBasicString(u"SAMPLE01")), 1);

    CSystemSoundManager* sounds = singletons.Fresh<CSystemSoundManager>();
    ASSERT_EQ(sounds->Init(), 0);
    ASSERT_EQ(sounds->PlaySystemSound(51), 0);
    EXPECT_EQ(sound->Sound2DIsPlaying(7), 1);

    // The map's program: the audio thread opens the track and fades it in.
    ASSERT_EQ(audio->PlayMusicProgram(KBasicString(u"S000R000")), 0);
    // The updates carry the request on: after two of them the manager reports eMusicPlaying. The
    // track's own state is changed by the audio thread, which is why it is waited for below and
    // not checked at once.
    audio->UpdateAudio(0.016);
    audio->UpdateAudio(0.016);
    ASSERT_EQ(audio->m_nMusicState, KAudioManager::eMusicPlaying);
    // A borrowed pointer: the music object belongs to the sound system and must not be used after
    // the teardown below.
    COGGMusic* music = system->m_vecpMusic[0].get();
    // Both states are accepted, as the fade may already be over when the condition is asked.
    EXPECT_TRUE(SoundSystemWaitFor([&] { return music->GetState() == COGGMusic::eFadingIn || music->GetState() == COGGMusic::ePlaying; }));
    EXPECT_EQ(sound->MusicPlaying(0), 1);
    float total = 0.0f;
    EXPECT_EQ(sound->GetMusicTotalLen(0, total), 0);
    EXPECT_NEAR(total, 5.0f, 0.1f);  // the scrambled track too decodes to 5 s
    // The order counts: the manager goes first, while its sound interface still exists, then the
    // interface, and the resources last.
    audio->Destroy();
    delete sound;
    CResourceManager::Instance()->ReleaseAllResources(true);
    CResourceManager::Instance()->Destroy();
}

TEST(SoundStartUp, WithoutADeviceInitSucceedsAndPlaysRefuse) {
    EngineTestTree tree;
    KSingletonScope singletons;
    KD3DSoundInterface sound;
    ScopedSoundInterface installed(&sound);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A name that no device has makes the open fail even though the null driver is chosen.
    Platform::SetAudioDeviceName("no such sound device");
    KAudioManager* audio = singletons.Fresh<KAudioManager>();
    KLogCapture log;
    EXPECT_EQ(audio->Init(0), 0);
    // Put back right after Init, so the unknown name does not reach a later test.
    Platform::SetAudioDeviceName("");
    EXPECT_EQ(audio->m_bDeviceReady, 0);
    EXPECT_TRUE(log.Contains(u"runs without sound")) << log.Dump();
    int32_t channel = -1, id = 0;
    EXPECT_EQ(audio->Play2DSound(nullptr, KBasicString(u"SYSSOUND"), KBasicString(u"CLICK"), 1, &channel, &id, 0.0, 0), -1);
    const float at[3] = {0, 0, 0};
    EXPECT_EQ(audio->Play3DSound(nullptr, 0, at, KBasicString(u"SYSSOUND"), KBasicString(u"CLICK"), SAudioInfo(), 0,
                                 0.0, &channel, &id, 0),
              -1);
    EXPECT_EQ(audio->PlayMusicProgram(KBasicString(u"S000R000")), -1);
    // The start succeeded, but plays, music and updates answer -1 as long as the device flag is 0.
    EXPECT_EQ(audio->UpdateAudio(0.1), -1);
    audio->Destroy();
}

// --- the device the client's start opens early ----------------------------------------------------

TEST(SoundStartUp, TheSoundSystemTakesTheEarlyDeviceAndOpensItsOwnAfterwards) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Platform::SetAudioDeviceName("");
    // Settles an early open that may still be pending, so the count taken next is a steady base to
    // compare with.
    Platform::FinishAudioDeviceOpen();
    const int live = Platform::AudioDevice::LiveCount();
    // The device name must be set before this call, as the open it starts uses that name.
    Platform::StartAudioDeviceOpen();
    KSoundSystem system;
    ASSERT_EQ(system.InitKSoundLib(0, 2), 0);
    ASSERT_TRUE(system.m_pDevice);
    EXPECT_TRUE(system.m_pDevice->OpenedEarly());
    EXPECT_EQ(system.m_bDeviceCreated, 1);
    EXPECT_EQ(system.m_Listener.fDistanceFactor, 0.1f);
    const SWaveFormat mono = MakePcmWaveFormat(1, 22050, 8);
    const std::vector<uint8_t> samples(22050, 128);
    int32_t index = -1;
    ASSERT_EQ(system.Init2DSoundChannel(mono, 64, index), 0);
    ASSERT_EQ(system.Play2DSound(index, mono, uint32_t(samples.size()), samples.data(), 0.5, 0), 0);
    EXPECT_EQ(system.Sound2DIsPlaying(index), 1);
    EXPECT_EQ(system.m_vecp2DSound[0]->GetAttenuation(), -5000);

    // Released and made again (the engine's ReleaseAll and Init): the early
    // device is gone with the first, the second opens its own.
    system.Destroy();
    // Back at the base count, so Destroy has closed the early device and not handed it back for
    // later use.
    EXPECT_EQ(Platform::AudioDevice::LiveCount(), live);
    ASSERT_EQ(system.InitKSoundLib(0, 2), 0);
    ASSERT_TRUE(system.m_pDevice);
    EXPECT_FALSE(system.m_pDevice->OpenedEarly());
    system.Destroy();
    EXPECT_EQ(Platform::AudioDevice::LiveCount(), live);
}

// Without a device the start says the same with and without an early open.
TEST(SoundStartUp, AFailedEarlyOpenGivesTheSameSilentStart) {
    // The body runs once without and once with the early open, with a fresh tree, interface and
    // manager each time. The expectations are the same for both.
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "early open" : "no early open");
        EngineTestTree tree;
        KSingletonScope singletons;
        KD3DSoundInterface sound;
        ScopedSoundInterface installed(&sound);
        setenv("ALSOFT_DRIVERS", "null", 0);
        Platform::SetAudioDeviceName("no such sound device");
        if (early) Platform::StartAudioDeviceOpen();
        KAudioManager* audio = singletons.Fresh<KAudioManager>();
        KLogCapture log;
        EXPECT_EQ(audio->Init(0), 0);
        Platform::SetAudioDeviceName("");
        EXPECT_EQ(audio->m_bDeviceReady, 0);
        // The line must appear exactly once and name the device. The capture begins after the
        // early open was started, so the line has to come out during Init.
        EXPECT_EQ(log.Count(u"KSoundSystem::InitKSoundLib no sound device named no such sound device: the game "
                            u"runs without sound"),
                  1u)
            << log.Dump();
        audio->Destroy();
        // Runs in both passes, so it must also do nothing harmful when no early open was started.
        // It leaves none pending for the next test.
        Platform::FinishAudioDeviceOpen();
    }
}

}  // namespace
