#pragma once
// KSkillEmitter_TrackKey: the homing particle that flies from a grabbed
// battleground key to the player who took it. It leaves in a random
// horizontal direction while rising, falls back for 1.5 seconds, then homes
// in on the target's bone with a speed that grows every second; once it has
// arrived (and the hit effect has played, at most one second) the hit
// callback runs once and the emitter leaves its level.
#include "skills/KSkillEmitterBase.h"

class KObject;

class KSkillEmitter_TrackKey : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_TrackKey)
public:
    using HitCallBack = void (*)(KObject* object, int32_t argument);
    static constexpr float kHomingStart = 1.5f;  // seconds of free flight

    KSkillEmitter_TrackKey() = default;
    ~KSkillEmitter_TrackKey() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    // The skill's vecHitTime needs two values (the second is the starting
    // speed); otherwise logged, -1.
    int SetDefaultValue(const SSkillEmitterSpawn* spawn) override;
    // The launch pack at the emitter's own position; fired at once; a
    // random start velocity (CProbabilityManager).
    void InitProperties() override;
    void Tick(double dt) override;
    // Destroys the particles it moves, then the base.
    void Destroy() override;
    // Runs the callback once (when both it and its object are set).
    void OnHitEndCallBack();

    KObject* m_pHitObject = nullptr;
    HitCallBack m_pfnHitCallBack = nullptr;
    int32_t m_nHitArg = 1;
    uint16_t m_wSpeed = 0;
    uint16_t m_wBone = 0;
    int32_t m_bArrived = 0;
    float m_fElapsed = 0.0f;
    float m_fAfterArrive = 0.0f;
    KVector3 m_vVelocity;

protected:
    // Out of the level (or destroyed without one) and no longer running.
    void LeaveLevel();
};
