#pragma once
// The skill emitters of a fixed place or time (launch kinds 2 to 6):
//
//   KSkillEmitter_UnfoldEffect  an effect on the caster for the process time
//   KSkillEmitter_Gush          a stream from the caster, sized to a length
//   KSkillEmitter_LightingBolt  a series of strikes on the target
//   KSkillEmitter_Plasma        a beam from the caster that follows the target
//   KSkillEmitter_FixedTime     a cast effect whose length the skill code decides
//
// Plasma and FixedTime never end their effect themselves; the skill code
// ends them.
#include "skills/KSkillEmitterBase.h"

class KSkillEmitter_UnfoldEffect : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_UnfoldEffect)
public:
    ~KSkillEmitter_UnfoldEffect() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    void InitProperties() override;
    // The main pack on the caster; the cast effect ends.
    void StartMainEffect(float seconds) override;
    // Once fired: the process time runs down, then the effect phase ends
    // (reported on every later tick until the emitter goes).
    void Tick(double dt) override;
    void Destroy() override;
};

class KSkillEmitter_FixedTime : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_FixedTime)
public:
    ~KSkillEmitter_FixedTime() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    void InitProperties() override;
    // The cast effect ends; no main pack.
    void StartMainEffect(float seconds) override;
    // Clears the fired flag; nothing else.
    void Tick(double dt) override;
    void Destroy() override;
};

class KSkillEmitter_Gush : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_Gush)
public:
    static constexpr float kDefaultLength = 10.0f;

    ~KSkillEmitter_Gush() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    int SetDefaultValue(const SSkillEmitterSpawn* spawn) override;
    // The main pack on the caster, each first emitter tuned so that its
    // particles die after the gush length (an emitter of start speed 0
    // stays as it is); then the effect phase ends.
    void InitProperties() override;
    void Destroy() override;

    float m_fLength = 0.0f;
};

class KSkillEmitter_Plasma : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_Plasma)
public:
    ~KSkillEmitter_Plasma() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    void InitProperties() override;
    // Looks up the target's hit bone (or sets the ground point onto the
    // level) and spawns the beams on the caster; the cast effect ends.
    void StartMainEffect(float seconds) override;
    // Stopped: the use ends (every tick). Fired: the beams aim at the
    // target's hit bone, box centre or the ground point, and the caster
    // turns to it.
    void Tick(double dt) override;
    void Destroy() override;
    // The point the beams aim at now (the stored point is updated to it).
    KVector3 AimPoint();

    uint16_t m_wHitBone = 0xFFFF;
};

class KSkillEmitter_LightingBolt : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_LightingBolt)
public:
    ~KSkillEmitter_LightingBolt() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Parameters: bolt count (at least 1), total time of the series, first
    // hit delay (default half an interval). A short list, a count of 0 or
    // below: logged, -1.
    int SetDefaultValue(const SSkillEmitterSpawn* spawn) override;
    void InitProperties() override;
    void StartMainEffect(float seconds) override;
    // Once fired: at most one bolt and one hit per frame, each on its timer.
    void Tick(double dt) override;
    void Destroy() override;

    KVector3 m_vOffset;
    int32_t m_nBoltsLeft = 0;
    int32_t m_nHitsLeft = 0;
    float m_fInterval = 0.0f;
    float m_fFirstHitDelay = 0.0f;
    float m_fBoltTimer = 0.0f;
    float m_fHitTimer = 0.0f;
    float m_fShare = 1.0f;

protected:
    void Strike();
};
