#pragma once
// KAudioActor: an actor placed in a level that plays random ambient 3-D
// sounds around its position while the main player is near, choosing its
// sound list by the time of day and pausing between plays.
//
// Six lists, one per 4-hour slot of the day (index 0 hours 0-3 ... 5 hours
// 20-23), each up to five full resource names separated by ";". The sound
// starts while the player is nearer than fMaxDistance + 50 and the
// environment sound switch is on, stops at once beyond that, and after it
// ends the actor waits m_nIntervalTime - m_nIntervalTolerance / 2 + rand() %
// m_nIntervalTolerance seconds.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "audio/KAudio.h"
#include "core/KBasicString.h"
#include "core/KVector.h"

class KAudioActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KAudioActor)
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kMaxSounds = 5;
    enum EState : int32_t { eWaiting = 0, ePlaying = 1, ePausing = 2 };

    KAudioActor() = default;
    ~KAudioActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Tick(double seconds) override;
    void InitProperties() override;
    void SetupProperties() override;
    // A sound has no picture: draws nothing and answers 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The actor's record, then the lists, looping, duration, enabled byte,
    // interval, tolerance and the 28-byte sound block. 0, or -1 (logged)
    // when the record is cut short or a list name is refused.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // Splits the six lists into package and object names.
    void UpdatepCollectionData();
    // The change callback of the six list members.
    static void PostCallBackFunction(KObject* object);

    KBasicString m_strSoundsName[kSlotCount];
    KVector<KBasicString> m_vecPackageName[kSlotCount];
    KVector<KBasicString> m_vecObjectName[kSlotCount];
    SAudioInfo m_oAudioInfo;
    int32_t m_bLooping = 0;
    double m_duDuration = 0.0;
    int32_t m_nIntervalTime = 0;
    int32_t m_nIntervalTolerance = 0;
    uint8_t m_byEnabled = 1;
    int32_t m_nChannel = -1;
    int32_t m_nPlayID = 0;
    int32_t m_nState = eWaiting;
    double m_dPauseElapsed = 0.0;
    double m_dPauseLength = 0.0;
};
