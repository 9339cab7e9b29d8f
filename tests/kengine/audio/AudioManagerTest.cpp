// The audio manager against a recording sound interface: channels, play
// ids, volumes, switches, the frame step and the settings it reads.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"

#include "ConfigTestTree.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RecordingSoundInterface.h"
#include "actors/KActor.h"
#include "audio/KAudio.h"
#include "audio/KAudioManager.h"
#include "core/FrameTimer.h"

namespace {

// Checks the audio manager from both ends: the calls it leaves in a recording sound interface, and
// its own fields, which the tests read and set directly. A play finds a free channel, gets an id
// and is written to the record; UpdateAudio later polls the interface, counts durations and gives
// channels back, so a test that ends a sound must run a frame step before it looks for the free
// channel. The fixture readies the channels without Init, while the Init test builds its own
// manager from an options file. Clock, frame timer, sound interface and manager are shared by the
// helpers of one test and made anew for the next.
class AudioManagerTest : public ::testing::Test {
protected:
    // The members exist before this runs, so the test clock and the recording interface are
    // already in place when the timer starts and the manager is made.
    void SetUp() override {
        m_Env.WriteSamplePackages();
        CFrameTimer::Instance()->Init();
        m_pAudio = m_Singletons.Fresh<KAudioManager>();
        ReadyTestAudioChannels(m_pAudio);
    }
    // Runs before the members are destroyed, so the manager goes while m_Sound is still alive and
    // installed. The Exists check skips the call when no manager is left.
    void TearDown() override {
        if (KAudioManager::Exists()) KAudioManager::Instance()->Destroy();
        CFrameTimer::Release();
    }
    // Moves the clock first and then lets the frame timer read it. It runs no audio step: call
    // UpdateAudio afterwards to see the effect.
    void Advance(uint32_t ms) {
        m_Clock.AdvanceMs(ms);
        CFrameTimer::Instance()->Update();
    }
    // Plays without an owner in group 1. A result of 0 does not prove that a sound started,
    // because a play refused by a switch also returns 0; look at channel, id or the recorded calls
    // as well.
    int Play2D(int32_t* channel, int32_t* id, double duration = 0.0, const char16_t* object = u"CLICK") {
        return m_pAudio->Play2DSound(nullptr, KBasicString(u"SYSSOUND"), KBasicString(object), 1, channel, id,
                                     duration, 0);
    }
    // Starts each sound at (1, 2, 3), which the test of moving sounds uses as its starting point,
    // and asks for duration 0.0.
    int Play3D(KActor* owner, const SAudioInfo& info, int32_t group, int32_t* channel, int32_t* id,
               int32_t headRelative = 0) {
        const float at[3] = {1.0f, 2.0f, 3.0f};
        return m_pAudio->Play3DSound(owner, headRelative, at, KBasicString(u"SYSSOUND"), KBasicString(u"CLICK"), info, group,
                                     0.0, channel, id, 0);
    }
    // A sound resource of the given size registered under SIZED.<name>.
    void AddSizedSound(const char16_t* name, uint32_t bytes) {
        // Only the size and the format are filled in, with no sample data, which is enough for
        // plays that must be refused for their size.
        auto* audio = static_cast<KAudio*>(KObject::CreateObject(KRUNTIME_CLASS(KAudio)));
        audio->m_dwDataSize = bytes;
        audio->m_WaveFormat = MakePcmWaveFormat(1, 22050, 8);
        KBasicString package(u"SIZED"), object(name);
        uint32_t id = 0;
        // A failed ASSERT returns from this helper alone; the calling test would run on without
        // the resource.
        ASSERT_EQ(CResourceManager::Instance()->AddResourceObject(package, object, eResKind_Sound, audio, id), 0);
    }

    TestClockScope m_Clock;
    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    RecordingSoundInterface m_Sound;
    // Holds the address of m_Sound, so it must be declared after it: members are destroyed in
    // reverse order, and the interface is then uninstalled before the object goes.
    ScopedSoundInterface m_Installed{&m_Sound};
    KAudioManager* m_pAudio = nullptr;
};

// Six channels, all marked busy at first; channel 4 holds 100 and the others 1000. With 3 and 5
// freed, the search from the top meets 5 first.
TEST(SoundChannelState, TheHighestFreeChannelThatHoldsTheSoundWins) {
    SSOUNDCHANNELSTATE state;
    for (int i = 0; i < 6; ++i) state.AddChannelInfo(i == 4 ? 100 : 1000);
    for (int i = 0; i < 6; ++i) state.MarkChannel(i);
    state.UnMarkChannel(3);
    state.UnMarkChannel(5);
    EXPECT_EQ(state.GetFreeChannel(10), 5);
    EXPECT_EQ(state.GetFreeChannel(999), 5);
    EXPECT_EQ(state.GetFreeChannel(1000), -1);  // capacity must be strictly greater
    // With 5 busy again and 4 still marked, 3 is the highest free channel left.
    state.MarkChannel(5);
    EXPECT_EQ(state.GetFreeChannel(10), 3);
    // Now 3 and 4 are both free. Size 200 does not fit the 100 of channel 4, so the search goes on
    // down instead of giving up.
    state.UnMarkChannel(4);
    EXPECT_EQ(state.GetFreeChannel(200), 3);  // channel 4 is too small
    // One below and one above the valid range 0 to 5. IsBusyChannel answers 0 here as for a free
    // channel, so its 0 does not prove that the index exists.
    for (int bad : {-1, 6}) {
        EXPECT_EQ(state.MarkChannel(bad), 0);
        EXPECT_EQ(state.UnMarkChannel(bad), 0);
        EXPECT_EQ(state.IsBusyChannel(bad), 0);
    }
    // Size 0 would fit any of the old capacities, so -1 shows that Clear does more than unmark the
    // channels.
    state.Clear();
    EXPECT_EQ(state.GetFreeChannel(0), -1);
}

// The two banks have separate channels but one id counter, which starts at 100: 2-D gets 100, 3-D
// gets 101, and the next 2-D play gets 102.
TEST_F(AudioManagerTest, PlaysTakeTheHighestFreeChannelAndIdsCountAcrossBanks) {
    ASSERT_EQ(m_pAudio->m_n2DChannelCount, 8);
    ASSERT_EQ(m_pAudio->m_n3DChannelCount, 32);
    // Marks the channels directly in the state, without plays, so no id is used up and the first
    // play still gets 100.
    for (int i = 0; i < 8; ++i) m_pAudio->m_2DChannelState.MarkChannel(i);
    m_pAudio->m_2DChannelState.UnMarkChannel(3);
    m_pAudio->m_2DChannelState.UnMarkChannel(5);
    int32_t channel = -1, id = 0;
    ASSERT_EQ(Play2D(&channel, &id), 0);
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(id, 100);
    SAudioInfo info;
    ASSERT_EQ(Play3D(nullptr, info, 1, &channel, &id), 0);
    // The marks above touched the 2-D bank only, so the 3-D play gets the top one of its 32
    // channels.
    EXPECT_EQ(channel, 31);
    EXPECT_EQ(id, 101);
    ASSERT_EQ(Play2D(&channel, &id), 0);
    EXPECT_EQ(channel, 3);
    EXPECT_EQ(id, 102);
    // The sound plays in its own format.
    EXPECT_EQ(m_Sound.Last("Play2DSound").format.m_wBitsPerSample, 8);
}

TEST_F(AudioManagerTest, ANinthPlayFailsUntilTheFrameStepFreesAChannelAndNoneIsStolen) {
    int32_t channel = -1, id = 0;
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Play2D(&channel, &id), 0);
    // All eight channels are busy, so the play fails with -1. The Stop2DSound count of 0 then
    // shows that no running sound was cut off to make room.
    EXPECT_EQ(Play2D(&channel, &id), -1);
    EXPECT_EQ(m_Sound.Count("Stop2DSound"), 0u);
    m_Sound.m_vecPlaying2D[6] = 0;  // that sound ended
    // The manager learns that a sound ended by asking the interface in its frame step. Until then
    // channel 6 counts as busy, although the device has finished with it.
    EXPECT_EQ(m_pAudio->UpdateAudio(0.016), 0);
    ASSERT_EQ(Play2D(&channel, &id), 0);
    EXPECT_EQ(channel, 6);
    // A sound of 1 MiB or more never finds a channel.
    AddSizedSound(u"HUGE", 1048576);
    // Frees a channel first, so that the failure below comes from the size and not from a full
    // bank.
    m_Sound.m_vecPlaying2D[2] = 0;
    m_pAudio->UpdateAudio(0.016);
    EXPECT_EQ(m_pAudio->Play2DSound(nullptr, KBasicString(u"SIZED"), KBasicString(u"HUGE"), 1, &channel, &id, 0.0, 0),
              -1);
    EXPECT_EQ(m_pAudio->Play2DSound(nullptr, KBasicString(u"SYSSOUND"), KBasicString(u"NOSUCH"), 1, &channel, &id,
                                    0.0, 0),
              -1);
}

TEST_F(AudioManagerTest, VolumesMapToAttenuationThroughTheInterface) {
    int32_t channel = -1, id = 0;
    m_pAudio->m_adSoundVolume[1] = 0.25;
    ASSERT_EQ(Play2D(&channel, &id), 0);
    EXPECT_DOUBLE_EQ(m_Sound.Last("Play2DSound").volume, 0.25);
    // The scale is linear in the volume: (0.25 - 1) * 10000 = -7500, and the 0.5 further down
    // gives -5000 in the same way.
    EXPECT_EQ(VolumeToAttenuation(0.25), -7500);
    m_pAudio->m_adSoundVolume[1] = 1.0;
    SAudioInfo info;
    info.fGain = 0.5f;
    ASSERT_EQ(Play3D(nullptr, info, 1, &channel, &id), 0);
    const auto play = m_Sound.Last("Play3DSound");
    // The volume must stay 1.0 and the gain travel beside it. Multiplying here too would apply 0.5
    // twice and leave 0.25 at the device.
    EXPECT_DOUBLE_EQ(play.volume, 1.0);
    EXPECT_EQ(play.params[6], 0.5f);  // the gain goes to the device, which multiplies it in
    EXPECT_EQ(VolumeToAttenuation(play.volume * play.params[6]), -5000);
    // Nothing in this test sets these two parameters, so 1000 and 100 are the defaults a play
    // carries.
    EXPECT_EQ(play.params[7], 1000.0f);
    EXPECT_EQ(play.params[8], 100.0f);

    // The main volume halves what plays, music included.
    m_Sound.Clear();
    // The record was cleared just before, so the calls read below come from this change and not
    // from the two plays.
    ASSERT_EQ(m_pAudio->SetMainVolume(0.5), 0);
    EXPECT_DOUBLE_EQ(m_Sound.Last("SetMusicVolume").volume, 0.5);
    // This sound was started at 0.25, yet it now gets 0.5: the volume is worked out anew as main
    // 0.5 times the group's present 1.0, not scaled from what was last sent.
    EXPECT_DOUBLE_EQ(m_Sound.Last("Set2DSoundVolume").volume, 0.5);
    EXPECT_DOUBLE_EQ(m_Sound.Last("Set3DSoundVolume").volume, 0.5);
    // Volumes outside 0 to 1 are refused, not clamped, and so is 2 as the first argument although
    // its volume is valid. The old main volume of 0.5 stays, as the last check shows.
    EXPECT_EQ(m_pAudio->SetMainVolume(1.5), -1);
    EXPECT_EQ(m_pAudio->Set2DSoundVolume(1, -0.1, 1), -1);
    EXPECT_EQ(m_pAudio->Set2DSoundVolume(2, 0.5, 1), -1);
    EXPECT_DOUBLE_EQ(m_pAudio->m_dMainVolume, 0.5);
}

TEST_F(AudioManagerTest, StopsNeedTheirOwnPlayIdAndDurationsEndSounds) {
    int32_t first = -1, firstId = 0;
    ASSERT_EQ(Play2D(&first, &firstId, 2.0), 0);
    // The clock and the step passed to UpdateAudio move by the same amount. At 1.9 s the 2 s sound
    // still runs; at 2.1 s the frame step stops it and frees its channel.
    Advance(1900);
    m_pAudio->UpdateAudio(1.9);
    EXPECT_EQ(m_Sound.Count("Stop2DSound"), 0u);
    Advance(200);
    m_pAudio->UpdateAudio(0.2);
    ASSERT_EQ(m_Sound.Count("Stop2DSound"), 1u);  // 2 s passed
    EXPECT_EQ(m_pAudio->m_2DChannelState.IsBusyChannel(first), 0);

    // The channel is reused: the old id is refused and the new sound plays on.
    int32_t second = -1, secondId = 0;
    ASSERT_EQ(Play2D(&second, &secondId), 0);
    ASSERT_EQ(second, first);
    // A stop must bring the id of the play that now holds the channel. Without that check, a
    // caller with an old id would cut off a sound that took the channel over later.
    EXPECT_EQ(m_pAudio->Stop2DSound(first, firstId), -1);
    EXPECT_EQ(m_Sound.m_vecPlaying2D[size_t(second)], 1);
    EXPECT_EQ(m_pAudio->Stop2DSound(second, secondId), 0);
    // 8 is one past the last 2-D channel and -1 is below the first 3-D one. Both are refused,
    // whatever id comes with them.
    EXPECT_EQ(m_pAudio->Stop2DSound(8, secondId), -1);
    EXPECT_EQ(m_pAudio->Stop3DSound(-1, secondId), -1);
    // A duration of 0 takes the resource's own length (0.05 s for CLICK).
    ASSERT_EQ(Play2D(&second, &secondId), 0);
    // Play2D passed 0.0, so this value was put into the record by the manager. It lets the frame
    // step time the sound like one with an explicit duration.
    EXPECT_NEAR(m_pAudio->m_vecp2DPlayRecord[size_t(second)]->dDuration, 0.05, 1e-6);
}

TEST_F(AudioManagerTest, SwitchesAndBlocksRefuseWithoutWritingTheOutputs) {
    // 77 is a marker: if a refused play wrote to its outputs, the two checks further down would
    // see another value.
    int32_t channel = 77, id = 77;
    m_pAudio->m_bSoundsBlocked = 1;
    // A block or a switch gives 0, not -1. The caller's request was valid; there is just no sound.
    EXPECT_EQ(Play2D(&channel, &id), 0);
    m_pAudio->m_bSoundsBlocked = 0;
    m_pAudio->SetAllSoundVolumeOff();
    EXPECT_EQ(Play2D(&channel, &id), 0);
    EXPECT_EQ(channel, 77);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(m_Sound.Count("Play2DSound"), 0u);
    m_pAudio->SetAllSoundVolumeOn();
    EXPECT_EQ(Play2D(&channel, &id), 0);
    // The first id is still 100, so the two refused plays used none up. The same holds for the
    // play refused during the warp, after which 101 follows.
    EXPECT_EQ(id, 100);
    // A warp silences and stops everything; the next level plays again.
    m_pAudio->IntoWarp();
    EXPECT_EQ(m_Sound.Last("Stop2DSound").channel, channel);
    EXPECT_EQ(m_Sound.Count("StopMusic"), 2u);
    EXPECT_EQ(Play2D(&channel, &id), 0);
    EXPECT_EQ(id, 100);  // refused: nothing written
    m_pAudio->IntoNewScene();
    m_pAudio->UpdateAudio(0.0);
    EXPECT_EQ(Play2D(&channel, &id), 0);
    EXPECT_EQ(id, 101);

    // Group 0 off stops its 3-D sounds and leaves the 2-D ones alone.
    SAudioInfo info;
    int32_t ambient = -1, other = -1, ignored = 0;
    // Three sounds now run: this one in group 0, the next in group 1, and the 2-D one from above,
    // also in group 1. Each switch below must hit its own group only.
    ASSERT_EQ(Play3D(nullptr, info, 0, &ambient, &ignored), 0);
    ASSERT_EQ(Play3D(nullptr, info, 1, &other, &ignored), 0);
    m_Sound.Clear();
    EXPECT_EQ(m_pAudio->SetSoundSwitch(0, 0, 1), 0);
    ASSERT_EQ(m_Sound.Count("Stop3DSound"), 1u);
    EXPECT_EQ(m_Sound.Last("Stop3DSound").channel, ambient);
    EXPECT_EQ(m_Sound.Count("Stop2DSound"), 0u);
    EXPECT_EQ(Play3D(nullptr, info, 0, &channel, &ignored), 0);  // refused, no play
    EXPECT_EQ(m_Sound.Count("Play3DSound"), 0u);
    m_Sound.Clear();
    // Group 1 reaches into both banks: it stops the remaining 2-D sound and the 3-D sound in
    // channel other.
    EXPECT_EQ(m_pAudio->SetSoundSwitch(1, 0, 1), 0);
    EXPECT_EQ(m_Sound.Count("Stop2DSound"), 1u);
    EXPECT_EQ(m_Sound.Last("Stop3DSound").channel, other);
    // The last argument decides whether the change is applied. With 0 the call still returns 0, so
    // only the field shows that the switch stayed off.
    EXPECT_EQ(m_pAudio->SetSoundSwitch(1, 1, 0), 0);  // not applied
    EXPECT_EQ(m_pAudio->m_abSoundSwitch[1], 0);

    // Without a device every play refuses; settings still work.
    m_pAudio->m_bDeviceReady = 0;
    // No device gives -1, unlike the 0 of a block or a switch. The music volume below is still
    // stored, so settings do not depend on the device.
    EXPECT_EQ(Play2D(&channel, &id), -1);
    EXPECT_EQ(m_pAudio->UpdateAudio(0.1), -1);
    EXPECT_EQ(m_pAudio->SetMusicVolume(0.3, 1), 0);
    EXPECT_DOUBLE_EQ(m_pAudio->m_dMusicVolume, 0.3);
}

TEST_F(AudioManagerTest, OwnersAreToldByTheirSerialNumberAndMovingSoundsTravel) {
    KActor actor;
    // The number must be set before the play, because ownership is kept as the serial number on
    // the channel.
    actor.SetSerialNumber(42);
    SAudioInfo info;
    info.v3dVelocity[0] = 10.0f;
    int32_t channel = -1, id = 0;
    ASSERT_EQ(Play3D(&actor, info, 0, &channel, &id), 0);
    EXPECT_EQ(m_Sound.Last("Play3DSound").headRelative, 0);
    EXPECT_EQ(m_pAudio->CheckChannelOwner(&actor, channel), KAudioManager::kOwnedChannel);
    // A sound that follows the listener's head passes its flag on.
    int32_t headChannel = -1, headId = 0;
    ASSERT_EQ(Play3D(nullptr, info, 1, &headChannel, &headId, 1), 0);
    EXPECT_EQ(m_Sound.Last("Play3DSound").headRelative, 1);
    KActor stranger;
    EXPECT_EQ(m_pAudio->CheckChannelOwner(&stranger, channel), KAudioManager::kForeignChannel);
    // 32 is one past the last 3-D channel. It gives -1, which is distinct from kForeignChannel,
    // the answer for a valid channel that belongs to someone else.
    EXPECT_EQ(m_pAudio->CheckChannelOwner(&actor, 32), -1);
    // Velocity is per 10 seconds (a record without a duration plays until it ends).
    m_pAudio->m_vecp3DPlayRecord[size_t(channel)]->dDuration = 0.0;
    Advance(5000);
    m_pAudio->UpdateAudio(5.0);
    const auto moved = m_Sound.Last("Set3DSoundPosition");
    EXPECT_EQ(moved.channel, channel);
    // A velocity of 10 per 10 s is 1 per second, so five seconds carry x from 1 to 6.
    EXPECT_FLOAT_EQ(moved.params[0], 1.0f + 5.0f);
    // The sound ended: the channel is freed and its tag released.
    m_Sound.m_vecPlaying3D[size_t(channel)] = 0;
    m_pAudio->UpdateAudio(0.1);
    // The same actor no longer counts as owner. A tag left behind would make it claim whatever
    // sound takes this channel next.
    EXPECT_EQ(m_pAudio->CheckChannelOwner(&actor, channel), KAudioManager::kForeignChannel);
    // The listener goes to the interface unchanged.
    const float pos[3] = {7, 8, 9}, vel[3] = {0, 0, 0}, orient[6] = {0, 1, 0, 0, 0, 1};
    m_pAudio->SetListenerPosition(pos, vel, orient);
    EXPECT_EQ(m_Sound.Last("SetListenerPara").params[2], 9.0f);
}

// --- Init ----------------------------------------------------------------------------------------

// A second channel set-up makes one record per channel again (the records
// of both banks go first), and after ReleaseAll the plays refuse until the
// next Init.
TEST_F(AudioManagerTest, ChannelsMadeAgainKeepOneRecordEachAndReleasedChannelsRefusePlays) {
    ASSERT_EQ(m_pAudio->m_n2DChannelCount, 8);
    // The fixture has already made the channels. If this call only added records, the 2-D list
    // would hold 16 and no longer match the count.
    m_pAudio->InitSoundChannels();
    EXPECT_EQ(m_pAudio->m_n2DChannelCount, 8);
    EXPECT_EQ(m_pAudio->m_vecp2DPlayRecord.size(), 8u);
    EXPECT_EQ(m_pAudio->m_vecp3DPlayRecord.size(), size_t(m_pAudio->m_n3DChannelCount));
    int32_t channel = -1, id = 0;
    EXPECT_EQ(Play2D(&channel, &id), 0);
    // The bank starts out free again, so the play gets the highest of the channels 0 to 7.
    EXPECT_EQ(channel, 7);
    m_pAudio->ReleaseAll();
    EXPECT_EQ(Play2D(&channel, &id), -1);
    EXPECT_EQ(m_pAudio->UpdateAudio(0.0), -1);
}

TEST(AudioManagerInit, SettingsComeFromTheOptionsAndNoDeviceIsNotAFailure) {
    ConfigTestTree tree;
    tree.WriteIni("Game/Option.ini", GameTreeWriter::ConfigFile::FromUtf8("[AUDIOOPTIONSAVE]\n"
                                                                          "MAINVOLUME=1.5\n"
                                                                          "MUSICVOLUME=0.25\n"
                                                                          "ENVIRONMENTSOUNDVOLUME=-1\n"
                                                                          "MAINSWITCH=ON\n"
                                                                          "MUSICSWITCH=on\n"
                                                                          "ENVIRONMENTSOUNDSWITCH=OFF\n"));
    tree.WriteText("RiriData/ClientSide1/MusicProgram.KDat",
                   "1\tx\tDEFAULT,A\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\n");
    // The options must be read from the test tree before Init, which takes the volumes and
    // switches from them.
    ASSERT_EQ(KOptionConfig::Instance()->Init(), 0);
    KSingletonScope singletons;
    RecordingSoundInterface sound;
    ScopedSoundInterface installed(&sound);
    KAudioManager* audio = singletons.Fresh<KAudioManager>();
    ASSERT_EQ(audio->Init(0), 0);
    EXPECT_DOUBLE_EQ(audio->m_dMainVolume, 1.0);
    EXPECT_DOUBLE_EQ(audio->m_dMusicVolume, 0.25);
    // -1 becomes 1.0 and not 0: a volume outside 0 to 1 falls back to full instead of moving to
    // the nearer end. The 1.5 of the main volume ends at 1.0 too.
    EXPECT_DOUBLE_EQ(audio->m_adSoundVolume[0], 1.0);
    EXPECT_DOUBLE_EQ(audio->m_adSoundVolume[1], 1.0);  // missing
    EXPECT_EQ(audio->m_bMainSwitch, 1);
    EXPECT_EQ(audio->m_bMusicSwitch, 0);  // "on" is not "ON"
    EXPECT_EQ(audio->m_abSoundSwitch[0], 0);
    // The options hold no switch for group 1, and a switch that is not given counts as on.
    EXPECT_EQ(audio->m_abSoundSwitch[1], 1);
    EXPECT_EQ(audio->m_bDeviceReady, 1);
    EXPECT_EQ(sound.Last("InitKSoundLib").channel, 2);
    EXPECT_EQ(uint32_t(sound.Last("InitMusicChannel").format.m_dwSamplesPerSec), 44100u);
    EXPECT_EQ(uint32_t(sound.Last("Init2DSoundChannel").format.m_dwSamplesPerSec), 22050u);
    // Init also sends the volume on to the interface: main 1.0 times music 0.25.
    EXPECT_DOUBLE_EQ(sound.Last("SetMusicVolume").volume, 0.25);
    EXPECT_EQ(audio->m_MusicProgram.Count(), 1u);

    // No device: Init still succeeds, and every play refuses.
    audio->ReleaseAll();
    sound.m_nDeviceResult = -1;
    // Init returns 0 with or without a device, so m_bDeviceReady is what tells the two apart.
    ASSERT_EQ(audio->Init(0), 0);
    EXPECT_EQ(audio->m_bDeviceReady, 0);
    int32_t channel = -1, id = 0;
    EXPECT_EQ(audio->Play2DSound(nullptr, KBasicString(u"A"), KBasicString(u"B"), 1, &channel, &id, 0.0, 0), -1);
    EXPECT_EQ(audio->PlayMusic(KBasicString(u"A"), 0, 0.5f, 0.5f, 0), -1);

    // Fewer channels than asked: the ones made are used.
    audio->ReleaseAll();
    sound.m_nDeviceResult = 0;
    sound.m_n3DChannels = 5;
    ASSERT_EQ(audio->Init(0), 0);
    EXPECT_EQ(audio->m_n3DChannelCount, 5);
    // The records follow the five channels really made, not the number asked for, so each usable
    // channel has its record.
    EXPECT_EQ(audio->m_vecp3DPlayRecord.size(), 5u);
    // Music channels that cannot be made fail Init.
    audio->ReleaseAll();
    sound.m_nMusicChannelResult = -1;
    // The device itself opens here, since its result was set back to 0 above; the -1 comes from
    // the music channels alone.
    EXPECT_EQ(audio->Init(0), -1);
    // There is no fixture to do this, so the manager is destroyed by hand while the interface is
    // still installed.
    audio->Destroy();
}

}  // namespace
