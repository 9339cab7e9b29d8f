// The ambient sound actor: distance, pauses, the time-of-day lists and its
// level record.
#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <set>

#include "AudioTestSupport.h"
#include "AudioWriter.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "PlatformClock.h"
#include "RecordingSoundInterface.h"
#include "actors/KAudioActor.h"
#include "audio/KAudioManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "engine/KEngine.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KWeatherController.h"

namespace {

// An engine whose main player is a plain actor the test moves.
class PlayerEngine : public KEngine {
public:
    KActor* GetMainPlayer() override { return m_bHasPlayer ? m_pPlayer : nullptr; }
    KActor* m_pPlayer = nullptr;
    bool m_bHasPlayer = true;
};

class AudioActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Env.WriteSamplePackages();
        CFrameTimer::Instance()->Init();
        m_pAudio = m_Singletons.Fresh<KAudioManager>();
        ReadyTestAudioChannels(m_pAudio);
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        // A level without a map has no weather: the default day at 14:30.
        auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
        weather->SetupTimeSlotDefaultProperty();
        weather->BuildWeatherBlendingTable();
        weather->PreWeatherEffectBlendingTable();
        weather->SetGameTime(14.5 * 3600.0 / double(weather->m_nTimeScale));
        weather->Tick(0.0);
        m_pLevel->m_pWeatherController = weather;
        g_pActiveLevel = m_pLevel;
        g_pKEngine = &m_Engine;  // the main player comes from the engine
        m_Engine.m_pPlayer = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
        m_pActor = static_cast<KAudioActor*>(KObject::CreateObject(KRUNTIME_CLASS(KAudioActor)));
        m_pActor->SetSerialNumber(11);
        for (KBasicString& list : m_pActor->m_strSoundsName) list = u"SYSSOUND.CLICK";
        m_pActor->m_nIntervalTime = 10;
        m_pActor->m_nIntervalTolerance = 4;
        m_pActor->UpdatepCollectionData();
        Platform::SRand(1);
    }
    void TearDown() override {
        g_pActiveLevel = nullptr;
        g_pKEngine = nullptr;
        if (m_pActor) m_pActor->Destroy();
        m_Engine.m_pPlayer->Destroy();
        m_pLevel->Destroy();
        if (KAudioManager::Exists()) KAudioManager::Instance()->Destroy();
        CFrameTimer::Release();
    }
    void PlayerAt(float distance) { m_Engine.m_pPlayer->m_Pos = KVector3{distance, 0.0f, 0.0f}; }
    // One frame: the actor, the loads it asked for, the audio manager.
    void Frame(double seconds = 0.1) {
        m_pActor->Tick(seconds);
        CResourceManager::Instance()->FlushPendingLoads(10000);
        m_pAudio->UpdateAudio(seconds);
    }
    void EndTheSound() {
        ASSERT_GE(m_pActor->m_nChannel, 0);
        m_Sound.m_vecPlaying3D[size_t(m_pActor->m_nChannel)] = 0;
        m_pAudio->UpdateAudio(0.0);
    }

    TestClockScope m_Clock;
    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    RecordingSoundInterface m_Sound;
    ScopedSoundInterface m_Installed{&m_Sound};
    PlayerEngine m_Engine;
    KAudioManager* m_pAudio = nullptr;
    KLevel* m_pLevel = nullptr;
    KAudioActor* m_pActor = nullptr;
};

TEST_F(AudioActorTest, PlaysWithinFiftyUnitsPastItsRangeAndStopsBeyond) {
    PlayerAt(1051.0f);
    Frame();
    Frame();
    EXPECT_EQ(m_Sound.Count("Play3DSound"), 0u);
    PlayerAt(1049.0f);
    Frame();  // requests the sound; it is loaded after this frame
    Frame();
    ASSERT_EQ(m_Sound.Count("Play3DSound"), 1u);
    EXPECT_EQ(m_pActor->m_nState, KAudioActor::ePlaying);
    EXPECT_EQ(m_pAudio->CheckChannelOwner(m_pActor, m_pActor->m_nChannel), KAudioManager::kOwnedChannel);
    const auto play = m_Sound.Last("Play3DSound");
    EXPECT_EQ(play.params[7], 1000.0f);
    EXPECT_EQ(play.loop, 0);
    EXPECT_EQ(m_pAudio->m_vecp3DPlayRecord[size_t(play.channel)]->nGroup, 0);
    PlayerAt(1051.0f);
    Frame();
    EXPECT_EQ(m_Sound.Count("Stop3DSound"), 1u);
    EXPECT_EQ(m_pActor->m_nState, KAudioActor::eWaiting);
    EXPECT_EQ(m_pActor->m_nChannel, -1);
    // Coming back starts a new sound without a pause.
    PlayerAt(0.0f);
    Frame();
    EXPECT_EQ(m_Sound.Count("Play3DSound"), 2u);
}

TEST_F(AudioActorTest, PausesBetweenPlaysLastTheIntervalWithinItsTolerance) {
    // interval - tolerance / 2 + rand() % tolerance; a negative tolerance
    // from a level file draws its part as C's remainder does (0 to 3 for -4).
    struct Case {
        int32_t interval, tolerance;
        std::set<double> lengths;
    } const cases[] = {
        {10, 4, {8.0, 9.0, 10.0, 11.0}},
        {10, -4, {12.0, 13.0, 14.0, 15.0}},
        {10, 0, {10.0}},
    };
    PlayerAt(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        m_pActor->m_nIntervalTime = c.interval;
        m_pActor->m_nIntervalTolerance = c.tolerance;
        std::set<double> lengths;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Platform::SRand(seed);
            Frame();
            Frame();
            ASSERT_EQ(m_pActor->m_nState, KAudioActor::ePlaying) << seed;
            EndTheSound();
            Frame(0.0);
            ASSERT_EQ(m_pActor->m_nState, KAudioActor::ePausing);
            lengths.insert(m_pActor->m_dPauseLength);
            // The pause runs out, then the next sound starts.
            const double length = m_pActor->m_dPauseLength;
            Frame(length);
            EXPECT_EQ(m_pActor->m_nState, KAudioActor::ePausing);
            Frame(0.01);
            EXPECT_EQ(m_pActor->m_nState, KAudioActor::eWaiting);
        }
        EXPECT_EQ(lengths, c.lengths);
    }
}

TEST_F(AudioActorTest, TheTimeOfDayChoosesTheListAndItsSplitNames) {
    PlayerAt(0.0f);
    m_pActor->m_strSoundsName[3] = u"SYSSOUND.CHIME";
    KAudioActor::PostCallBackFunction(m_pActor);
    for (int i = 0; i < 3; ++i) {
        Frame();
        Frame();
        ASSERT_EQ(m_pActor->m_nState, KAudioActor::ePlaying);
        EXPECT_EQ(m_Sound.Last("Play3DSound").bytes, uint32_t(0.3 * 22050));  // CHIME, slot 3 at 14:30
        EndTheSound();
        Frame(0.0);
        m_pActor->m_nState = KAudioActor::eWaiting;
    }
    // An empty list in the current slot means silence, whatever the others hold.
    m_pActor->m_strSoundsName[3] = u"";
    m_pActor->UpdatepCollectionData();
    m_Sound.Clear();
    Frame();
    Frame();
    EXPECT_EQ(m_Sound.Count("Play3DSound"), 0u);
    // Lists split at ";" (at most five) and each name at its first ".".
    m_pActor->m_strSoundsName[0] = u"A.x;B.y.z;C;D.d;E.e;F.f";
    m_pActor->UpdatepCollectionData();
    ASSERT_EQ(m_pActor->m_vecPackageName[0].Count(), 5);
    EXPECT_EQ(m_pActor->m_vecPackageName[0][1], u"B");
    EXPECT_EQ(m_pActor->m_vecObjectName[0][1], u"y.z");
    EXPECT_EQ(m_pActor->m_vecObjectName[0][2], u"");
}

TEST_F(AudioActorTest, ItStaysSilentWhenDisabledSwitchedOffOrWithoutAPlayer) {
    PlayerAt(0.0f);
    m_pActor->m_byEnabled = 0;
    Frame();
    Frame();
    m_pActor->m_byEnabled = 1;
    m_pAudio->SetSoundSwitch(0, 0, 1);
    Frame();
    Frame();
    m_pAudio->SetSoundSwitch(0, 1, 1);
    m_Engine.m_bHasPlayer = false;
    Frame();
    Frame();
    EXPECT_EQ(m_Sound.Count("Play3DSound"), 0u);
    // Destroying the actor leaves its sound to end by itself.
    m_Engine.m_bHasPlayer = true;
    Frame();
    Frame();
    ASSERT_EQ(m_Sound.Count("Play3DSound"), 1u);
    m_Sound.Clear();
    m_pActor->Destroy();
    m_pActor = nullptr;
    EXPECT_EQ(m_Sound.Count("Stop3DSound"), 0u);
}

TEST_F(AudioActorTest, ItsRecordIsByteExactAndReadsBack) {
    const AudioWriter::AudioActorRecord sample = AudioWriter::SampleAudioActor();
    for (int i = 0; i < 6; ++i) m_pActor->m_strSoundsName[i] = KBasicString(std::u16string_view(sample.lists[i]));
    m_pActor->m_nIntervalTime = sample.interval;
    m_pActor->m_nIntervalTolerance = sample.tolerance;
    m_pActor->m_oAudioInfo.fMaxDistance = sample.maxDistance;
    m_pActor->m_oAudioInfo.fMinDistance = sample.minDistance;
    m_pActor->m_duDuration = 2.5;
    m_pActor->m_bLooping = 1;
    m_pActor->m_oAudioInfo.v3dVelocity[1] = -3.0f;
    m_pActor->m_oAudioInfo.m_dwReserved = 0xA1B2C3D4u;
    AudioWriter::AudioActorRecord expected = sample;
    expected.duration = 2.5;
    expected.looping = 1;
    expected.velocity[1] = -3.0f;
    expected.reserved = 0xA1B2C3D4u;

    auto save = [](const std::function<void(CKArchive*)>& writer) { return CKArchive::SaveToBytes(writer); };
    std::vector<uint8_t> actorPart = save([&](CKArchive* a) { m_pActor->KActor::SaveActorProperties(a); });
    const std::vector<uint8_t> record = save([&](CKArchive* a) { EXPECT_EQ(m_pActor->SaveActorProperties(a), 0); });
    std::vector<uint8_t> want = actorPart;
    const AudioWriter::Bytes soundPart = AudioWriter::AudioActorBlock(expected);
    want.insert(want.end(), soundPart.begin(), soundPart.end());
    EXPECT_EQ(record, want);

    // Reading it back restores every field and splits the lists; a record
    // cut short is refused.
    // The level reads the position, rotation and in-octree byte (25 bytes)
    // itself; the actor reads from its name on.
    auto load = [](const std::vector<uint8_t>& bytes, KAudioActor* into) { return LoadActorRecord(into, bytes); };
    auto* copy = static_cast<KAudioActor*>(KObject::CreateObject(KRUNTIME_CLASS(KAudioActor)));
    ASSERT_EQ(load(record, copy), 0);
    EXPECT_EQ(copy->m_strSoundsName[2], u"SYSSOUND.CLICK;SYSSOUND.CHIME");
    EXPECT_EQ(copy->m_vecObjectName[2].Count(), 2);
    EXPECT_EQ(copy->m_duDuration, 2.5);
    EXPECT_EQ(copy->m_bLooping, 1);
    EXPECT_EQ(copy->m_nIntervalTolerance, 4);
    EXPECT_EQ(copy->m_oAudioInfo.fMinDistance, 80.0f);
    EXPECT_EQ(copy->m_oAudioInfo.m_dwReserved, 0xA1B2C3D4u);
    std::vector<uint8_t> cut(record.begin(), record.end() - 3);
    EXPECT_EQ(load(cut, copy), -1);
    copy->Destroy();

    // The property grid sees the lists under their element names.
    const auto* var = CClassPropertiesRiri::Instance()->GetVarStructByName(u"KAudioActor", u"m_strSoundsName[3]");
    ASSERT_NE(var, nullptr);
}

}  // namespace
