// The sound device the client's start opens on a helper thread: who takes
// it, when the sound system opens its own instead, and that a device nobody
// takes is closed; a 3-D voice's head-relative flag. OpenAL's silent null
// driver (tests/main sets it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PlatformAudio.h"

namespace {

class AudioEarlyOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        Platform::SetAudioDeviceName("");
        Platform::FinishAudioDeviceOpen();  // nothing left by another test of this process
        m_nLiveBefore = Platform::AudioDevice::LiveCount();
    }
    void TearDown() override {
        Platform::FinishAudioDeviceOpen();
        Platform::SetAudioDeviceName("");
        EXPECT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore);
    }
    int m_nLiveBefore = 0;
};

// A voice of the device plays.
bool AudioEarlyOpenPlays(Platform::AudioDevice& device) {
    std::unique_ptr<Platform::AudioBuffer> voice = device.CreateBuffer(false);
    if (!voice) return false;
    const std::vector<uint8_t> samples(22050, 128);
    Platform::AudioFormat format;
    return voice->SetData(format, samples.data(), samples.size()) && voice->Play(false) && voice->IsPlaying();
}

TEST_F(AudioEarlyOpenTest, TheEarlyDeviceIsTakenOnceAndLaterTakesOpenTheirOwn) {
    std::unique_ptr<Platform::AudioDevice> plain = Platform::AudioDevice::Open();
    ASSERT_TRUE(plain) << "OpenAL's null driver did not open";
    EXPECT_FALSE(plain->OpenedEarly());
    const std::string name = plain->Name();
    plain.reset();

    Platform::StartAudioDeviceOpen();
    Platform::StartAudioDeviceOpen();  // one device waits: the second start opens none
    std::string error;
    std::unique_ptr<Platform::AudioDevice> early = Platform::AudioDevice::TakeEarlyOrOpen(&error);
    ASSERT_TRUE(early) << error;
    EXPECT_TRUE(early->OpenedEarly());
    EXPECT_EQ(early->Name(), name);
    EXPECT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore + 1);
    EXPECT_TRUE(AudioEarlyOpenPlays(*early));

    // Taken already: the next take opens a device of its own, and so does
    // one after the early device is gone.
    std::unique_ptr<Platform::AudioDevice> second = Platform::AudioDevice::TakeEarlyOrOpen(&error);
    ASSERT_TRUE(second) << error;
    EXPECT_FALSE(second->OpenedEarly());
    EXPECT_EQ(second->Name(), name);
    EXPECT_TRUE(AudioEarlyOpenPlays(*second));
    early.reset();
    second.reset();
    std::unique_ptr<Platform::AudioDevice> third = Platform::AudioDevice::TakeEarlyOrOpen(&error);
    ASSERT_TRUE(third) << error;
    EXPECT_FALSE(third->OpenedEarly());
    EXPECT_TRUE(AudioEarlyOpenPlays(*third));
}

// An early device is only taken under the name it was opened with; a
// failed early open leaves the take to open (and fail) as Open does.
TEST_F(AudioEarlyOpenTest, ATakeUnderAnotherNameOrAfterAFailedOpenOpensAsOpenDoes) {
    const std::string missing = "no such sound device";
    struct Case {
        const char* what;
        std::string startName;  // the name when the early open starts
        std::string takeName;   // the name when the device is taken
        bool opens;             // the take answers a device
        const char* error;      // what it says otherwise
    } cases[] = {
        {"opened under the default, taken under a missing name", "", missing, false,
         "no sound device named no such sound device"},
        {"early open failed, then the default is asked for", missing, "", true, ""},
        {"early open failed, taken under the same name", missing, missing, false,
         "no sound device named no such sound device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform::SetAudioDeviceName(c.startName);
        Platform::StartAudioDeviceOpen();
        Platform::SetAudioDeviceName(c.takeName);
        std::string error;
        std::unique_ptr<Platform::AudioDevice> device = Platform::AudioDevice::TakeEarlyOrOpen(&error);
        EXPECT_EQ(bool(device), c.opens);
        EXPECT_EQ(error, c.error);
        if (device) {
            EXPECT_FALSE(device->OpenedEarly());
        }
        // The early device of another name is closed, not kept.
        EXPECT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore + (device ? 1 : 0));
    }
}

TEST_F(AudioEarlyOpenTest, ADeviceNobodyTookIsClosedAtFinish) {
    Platform::FinishAudioDeviceOpen();  // without a start: nothing to do
    EXPECT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore);

    Platform::StartAudioDeviceOpen();
    // The helper's device exists (waited for in real time, at most 10 s).
    for (int i = 0; i < 1000 && Platform::AudioDevice::LiveCount() == m_nLiveBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore + 1) << "the early open found no device";
    Platform::FinishAudioDeviceOpen();
    EXPECT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore);

    // Nothing is left to take; finishing while the helper may still run
    // waits for it and closes its device as well.
    std::unique_ptr<Platform::AudioDevice> own = Platform::AudioDevice::TakeEarlyOrOpen();
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->OpenedEarly());
    own.reset();
    Platform::StartAudioDeviceOpen();
    Platform::FinishAudioDeviceOpen();
    EXPECT_EQ(Platform::AudioDevice::LiveCount(), m_nLiveBefore);
}

// The head-relative flag of a 3-D voice reaches OpenAL's source and is
// cleared again by the next Set3D without it; with it, the voice's position
// counts from the listener, so the mute beyond the maximum distance follows.
TEST_F(AudioEarlyOpenTest, AVoiceIsHeadRelativeOnlyWhileItsLastSet3DSaidSo) {
    std::unique_ptr<Platform::AudioDevice> device = Platform::AudioDevice::Open();
    ASSERT_TRUE(device) << "OpenAL's null driver did not open";
    std::unique_ptr<Platform::AudioBuffer> voice = device->CreateBuffer(true);
    std::unique_ptr<Platform::AudioBuffer> flat = device->CreateBuffer(false);
    ASSERT_TRUE(voice && flat);
    EXPECT_FALSE(voice->IsHeadRelative());
    const float listener[3] = {5000, 0, 0}, still[3] = {0, 0, 0}, orientation[6] = {0, 1, 0, 0, 0, 1};
    device->SetListener(listener, still, orientation, 0.1f);
    const float near[3] = {10, 0, 0};
    struct Case {
        bool headRelative;
        bool muted;  // 10 units from the listener, or 4,990 from it
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, false}}) {
        voice->Set3D(near, still, 100.0f, 1000.0f, c.headRelative);
        EXPECT_EQ(voice->IsHeadRelative(), c.headRelative);
        EXPECT_EQ(voice->IsMuted(), c.muted) << "head-relative " << c.headRelative;
    }
    // A 2-D voice has no position to make relative.
    flat->Set3D(near, still, 100.0f, 1000.0f, true);
    EXPECT_FALSE(flat->IsHeadRelative());
    voice.reset();
    flat.reset();
}

}  // namespace
