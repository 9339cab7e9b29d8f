// Music channels on the real decoder and OpenAL's silent device, with the
// audio thread's step driven by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "KLogCapture.h"
#include "PlatformAudio.h"
#include "audio/OGGMusic.h"

namespace {

// Plays short generated tracks through one music channel and ticks it by hand, so that fades and
// state changes fall on known times. Play and Stop only leave a request; the next AudioTick opens
// the file, moves the fade and refills the queue. A track goes from start requested through fading
// in, playing and fading out to idle, or back to start requested when it loops. The loose tests at
// the end check the file reader and the volume scale without a channel.
class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pDevice = OpenTestAudioDevice();
        ASSERT_TRUE(m_pDevice) << "OpenAL's null driver did not open";
        ASSERT_EQ(m_Music.InitOgg(nullptr, m_pDevice.get(), MakePcmWaveFormat(2, 44100, 16)), 0);
    }
    void Tick(float dt) { m_Music.AudioTick(dt); }

    MusicTestTree m_Tree;
    std::unique_ptr<Platform::AudioDevice> m_pDevice;
    // Declared after m_pDevice and so destroyed before it: the channel works on a device it was
    // only lent by pointer.
    COGGMusic m_Music;
};

TEST_F(MusicStreamTest, AFadeInRisesLinearlyToTheTopOfTheMusicRange) {
    const KBasicString path(m_Tree.WriteTrack("Town.ogg", 5.0, 44100, 2));
    ASSERT_EQ(m_Music.Play(path, 0.5f, 0.5f, 0), 0);
    EXPECT_EQ(m_Music.IsPlaying(), 1);  // seen before the audio thread took it
    // The tick that takes the request opens the file and starts the fade at its lowest level. Its
    // own 0.05 s does not count towards the fade.
    Tick(0.05f);
    ASSERT_EQ(m_Music.GetState(), COGGMusic::eFadingIn);
    EXPECT_EQ(m_Music.GetAttenuation(), -10000);
    EXPECT_EQ(m_Music.GetStream()->QueuedBlocks(), COGGMusic::kBlockCount);
    // The fade covers 9000 units, from -10000 to -1000, in 0.5 s. Each tick of 0.1 s therefore
    // adds 1800, so the first one gives -8200.
    const int32_t expected[] = {-8200, -6400, -4600, -2800, -1000};
    for (int32_t level : expected) {
        Tick(0.1f);
        EXPECT_NEAR(m_Music.GetAttenuation(), level, 1);
        // Every block the voice finished is queued again.
        EXPECT_EQ(m_Music.GetStream()->QueuedBlocks(), COGGMusic::kBlockCount);
    }
    // Five float steps of 0.1 leave a trace of the 0.5 s: one more step ends the fade.
    Tick(0.1f);
    EXPECT_EQ(m_Music.GetState(), COGGMusic::ePlaying);
    EXPECT_EQ(m_Music.GetAttenuation(), -1000);
    float total = 0.0f;
    ASSERT_EQ(m_Music.GetTotalLen(total), 0);
    EXPECT_NEAR(total, 5.0f, 0.05f);
    // The stream plays in the file's own format.
    EXPECT_EQ(m_Music.m_StreamFormat.m_wChannels, 2);
    EXPECT_EQ(uint32_t(m_Music.m_StreamFormat.m_dwSamplesPerSec), 44100u);
}

TEST_F(MusicStreamTest, ASixtySecondTrackFadesBeforeItsEndThenStopsOrLoops) {
    const KBasicString path(m_Tree.WriteTrack("Long.ogg", 60.0));
    for (int32_t loop : {0, 1}) {
        SCOPED_TRACE(loop);
        ASSERT_EQ(m_Music.Play(path, 0.5f, 0.5f, loop), 0);
        Tick(0.05f);
        ASSERT_EQ(m_Music.GetState(), COGGMusic::eFadingIn);
        EXPECT_EQ(uint32_t(m_Music.m_StreamFormat.m_dwSamplesPerSec), 8000u);  // its own rate
        double passed = 0.0;
        // The 70 s limit ends the loop if the fade never comes, and the ASSERT below then fails
        // instead of the test hanging.
        while (m_Music.GetState() != COGGMusic::eFadingOut && passed < 70.0) {
            Tick(0.25f);
            passed += 0.25;
        }
        ASSERT_EQ(m_Music.GetState(), COGGMusic::eFadingOut);
        // The fade-out of 0.5 s has to begin at 60 - 0.5 = 59.5 s. Ticks are 0.25 s apart, so it
        // may be seen up to one tick to either side.
        EXPECT_GE(passed, 59.5 - 0.25);
        EXPECT_LE(passed, 59.75);
        Tick(0.25f);
        EXPECT_EQ(m_Music.GetState(), COGGMusic::eFadingOut);
        // The second tick of 0.25 s completes the 0.5 s fade, and only then does the loop flag
        // decide between idle and a new start.
        Tick(0.25f);
        if (!loop) {
            EXPECT_EQ(m_Music.GetState(), COGGMusic::eIdle);
            EXPECT_EQ(m_Music.IsPlaying(), 0);
        } else {
            EXPECT_EQ(m_Music.GetState(), COGGMusic::eStartRequested);
            Tick(0.05f);
            EXPECT_EQ(m_Music.GetState(), COGGMusic::eFadingIn);  // from the beginning again
            float passedNow = 1.0f;
            m_Music.GetPassedTime(passedNow);
            EXPECT_EQ(passedNow, 0.0f);
            m_Music.Stop(0.0f);
            Tick(0.05f);
            Tick(0.05f);
            EXPECT_EQ(m_Music.GetState(), COGGMusic::eIdle);
        }
    }
}

TEST_F(MusicStreamTest, StopCutsAFadeInAndAStopRightBehindItsPlayCancelsTheStart) {
    const KBasicString path(m_Tree.WriteTrack("Town.ogg", 5.0));
    ASSERT_EQ(m_Music.Play(path, 1.0f, 0.5f, 1), 0);
    Tick(0.05f);
    Tick(0.5f);
    ASSERT_EQ(m_Music.GetState(), COGGMusic::eFadingIn);
    // Half of the 1 s fade-in has passed, so the level stands near -5500 when the stop arrives.
    ASSERT_EQ(m_Music.Stop(0.4f), 0);
    Tick(0.1f);
    EXPECT_EQ(m_Music.GetState(), COGGMusic::eFadingOut);
    // After 0.1 s of the 0.4 s fade, 0.3 / 0.4 of the range is left: -10000 + 6750 = -3250. A fade
    // from the half-risen level would be lower.
    EXPECT_NEAR(m_Music.GetAttenuation(), -10000 + 9000 * 0.3 / 0.4, 2);  // from the full level
    Tick(0.3f);
    EXPECT_EQ(m_Music.GetState(), COGGMusic::eIdle);  // the loop flag went with the stop

    ASSERT_EQ(m_Music.Play(path, 0.5f, 0.5f, 0), 0);
    ASSERT_EQ(m_Music.Stop(0.5f), 0);
    // IsPlaying answers from the requests at once, before a tick. The tick that follows must not
    // open the file, hence no queued blocks.
    EXPECT_EQ(m_Music.IsPlaying(), 0);
    Tick(0.05f);
    EXPECT_EQ(m_Music.GetState(), COGGMusic::eIdle);
    EXPECT_EQ(m_Music.GetStream()->QueuedBlocks(), 0);
}

TEST_F(MusicStreamTest, ADamagedOrMissingTrackLeavesTheChannelIdleWithOneLine) {
    m_Tree.WriteBytes("EngineResource/Audio/Music/Bad.ogg", AudioWriter::Bytes(5000, 0x4F));
    AudioWriter::Bytes cut = AudioWriter::EncodeOggTone(1.0, 8000, 1, 440.0);
    // Keeps the start of a real stream but cuts it off before its headers are complete, so this
    // file fails later than the one filled with a single byte.
    cut.resize(60);
    m_Tree.WriteBytes("EngineResource/Audio/Music/Cut.ogg", cut);
    for (const char16_t* path : {u"..\\EngineResource\\Audio\\Music\\Bad.ogg", u"..\\EngineResource\\Audio\\Music\\Cut.ogg",
                                 u"..\\EngineResource\\Audio\\Music\\None.ogg"}) {
        KLogCapture log;
        // Play returns 0 even for a file that does not exist, since the file is opened in the
        // tick. Failure shows as an idle channel and a log line.
        ASSERT_EQ(m_Music.Play(KBasicString(path), 0.5f, 0.5f, 0), 0);
        Tick(0.05f);
        EXPECT_EQ(m_Music.GetState(), COGGMusic::eIdle);
        EXPECT_EQ(m_Music.IsPlaying(), 0);
        EXPECT_EQ(log.Count(u"COGGMusic cannot play"), 1u) << log.Dump();
    }
}

TEST(OggFileStream, TheFiveNamedTracksAreUnscrambledOnlyUnderTheirExactName) {
    MusicTestTree tree;
    const KBasicString exact(tree.WriteTrack("T200_JP.ogg", 1.0, 8000, 1, true));
    const KBasicString lower(tree.WriteTrack("t204_jp.ogg", 1.0, 8000, 1, true, "Other"));
    const KBasicString plainLower(tree.WriteTrack("t201_jp.ogg", 1.0, 8000, 1, false, "Plain"));
    OggFileStream stream;
    SWaveFormat format;
    EXPECT_EQ(stream.Open(exact, format), 0);
    EXPECT_EQ(format.m_wChannels, 1);
    EXPECT_EQ(format.m_wBitsPerSample, 16);
    // One second at 8000 samples, one channel, two bytes each: 16000 bytes.
    EXPECT_EQ(stream.GetPCMBytes(), 8000 * 2);
    uint8_t pcm[4096];
    EXPECT_EQ(stream.Read(pcm, sizeof pcm), int(sizeof pcm));
    EXPECT_EQ(stream.Open(lower, format), -1);      // stored scrambled, read as it is
    EXPECT_EQ(stream.Open(plainLower, format), 0);  // a plain file under a lower-case name
    // The folder part is ignored and the file name is compared with its case, the extension
    // included, so .OGG does not match.
    EXPECT_TRUE(stream.IsScrambledName(KBasicString(u"..\\x\\T203_JP.ogg")));
    EXPECT_FALSE(stream.IsScrambledName(KBasicString(u"..\\x\\T203_JP.OGG")));
    EXPECT_FALSE(stream.IsScrambledName(KBasicString(u"..\\x\\T205_JP.ogg")));
}

TEST(PlatformAudio, AttenuationIsHundredthsOfADecibel) {
    EXPECT_EQ(Platform::AttenuationToGain(0), 1.0f);
    // The decibel formula would still give 0.00001 here; the bottom of the scale is made exact
    // silence instead.
    EXPECT_EQ(Platform::AttenuationToGain(-10000), 0.0f);
    // -2000 is -20 dB, and 10 to the power -20 / 20 is 0.1. In the same way -600 is -6 dB, about
    // 0.501.
    EXPECT_NEAR(Platform::AttenuationToGain(-2000), 0.1f, 1e-6f);
    EXPECT_NEAR(Platform::AttenuationToGain(-600), 0.501f, 1e-3f);
    Platform::AudioFormat f;
    for (auto [channels, bits, ok] : {std::tuple{1, 8, true}, {2, 16, true}, {3, 16, false}, {1, 24, false}}) {
        f.channels = uint16_t(channels);
        f.bitsPerSample = uint16_t(bits);
        EXPECT_EQ(Platform::IsPlayableAudioFormat(f), ok) << channels << " " << bits;
    }
}

}  // namespace
