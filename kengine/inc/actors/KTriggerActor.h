#pragma once
// Trigger actors: invisible level actors that switch other actors of the
// level through their one-argument SetEnable. Each trigger holds, in the
// KActor list m_vecpTriggerActorData, one KTriggerActorData per target,
// named by the target's m_ActorName and resolved to the level actor of that
// name after the level is loaded.
//
//   KTriggerActor              kind 4, never fires by itself
//   KAreaTriggerActor          kind 0, touching and leaving its box switch the targets on
//   KTutorialAreaTriggerActor  kind 3, as the area trigger
//   KTimerTriggerActor         kind 1, after a count-down or at an hour of the game day
//
// Firing skips targets that are unresolved or already destroyed.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"

// One target of a trigger; owned by the trigger actor.
class KTriggerActorData : public KObject {
    DECLARE_KRUNTIME_CLASS(KTriggerActorData)
public:
    KTriggerActorData() = default;
    ~KTriggerActorData() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The change callback of m_strActorName: resolves the name in the
    // active level; a name no actor bears leaves the old target.
    static void SetActorNameCallBack(KObject* object);

    KBasicString m_strActorName;
    KActor* m_pTargetActor = nullptr;  // not owned
};

class KTriggerActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KTriggerActor)
public:
    static constexpr int kTriggerClassKind = 39;
    enum ETriggerType : uint8_t { eAreaTrigger = 0, eTimerTrigger = 1, eTutorialAreaTrigger = 3, eBaseTrigger = 4 };

    KTriggerActor() = default;
    ~KTriggerActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return kTriggerClassKind; }
    void Destroy() override { KActor::Destroy(); }
    void InitProperties() override { KActor::InitProperties(); }
    void SetupProperties() override { KActor::SetupProperties(); }
    int LoadActorProperties(CKArchive* archive) override { return KActor::LoadActorProperties(archive); }
    int SaveActorProperties(CKArchive* archive) override { return KActor::SaveActorProperties(archive); }
    int Render(KViewport* viewport, void* lights, int32_t pass) override { return 0; }

    virtual uint8_t GetTriggerType() { return eBaseTrigger; }

protected:
    // SetEnable(value) on every resolved, live target.
    void SwitchTargets(uint8_t value);
};

class KAreaTriggerActor : public KTriggerActor {
    DECLARE_KRUNTIME_CLASS(KAreaTriggerActor)
public:
    KAreaTriggerActor() = default;
    ~KAreaTriggerActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The default box, then the trigger box; takes part in collisions.
    void SetupProperties() override;
    // The trigger part, then m_vSize (three floats); the box follows.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    // Both switch the targets on.
    void OnTouch(KActor* other) override;
    void LeaveTouch(KActor* other) override;
    uint8_t GetTriggerType() override { return eAreaTrigger; }

    // Re-files the trigger around a box of half size m_vSize (scaled).
    void SetBounding();
    static void SetBoundingCallBack(KObject* object);

    KVector3 m_vSize{4.0f, 4.0f, 4.0f};
};

class KTutorialAreaTriggerActor : public KAreaTriggerActor {
    DECLARE_KRUNTIME_CLASS(KTutorialAreaTriggerActor)
public:
    KTutorialAreaTriggerActor() = default;
    ~KTutorialAreaTriggerActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    uint8_t GetTriggerType() override { return eTutorialAreaTrigger; }
};

class KTimerTriggerActor : public KTriggerActor {
    DECLARE_KRUNTIME_CLASS(KTimerTriggerActor)
public:
    enum ETimerType : uint8_t { eCountDown = 0, eGameHour = 1 };

    KTimerTriggerActor() = default;
    ~KTimerTriggerActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // A count-down fires once per Enable(1) when its time has run out; an
    // hour timer fires at the first tick at or after the alarm hour, once
    // per game day.
    void Tick(double dt) override;
    // The trigger part, then the enable, value and type bytes and the two
    // float64 times. A timer loaded enabled is armed as Enable(1) arms it.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    uint8_t GetTriggerType() override { return eTimerTrigger; }

    // 1 arms the timer (a count-down of 0 or less cannot run and stays
    // stopped); any other value stops it.
    void Enable(int32_t value);
    static void EnableCallBack(KObject* object);

    uint8_t m_bEnable = 0;
    uint8_t m_bTriggerValue = 1;
    uint8_t m_bFired = 0;
    uint8_t m_byTimerType = eCountDown;
    double m_duCountDownTime = 0.0;
    double m_duRemainTime = 0.0;
    double m_duGameAlarmTime = 0.0;
    float m_fLastGameTime = 0.0f;

private:
    void Fire();
};
