#pragma once
// KSkillEmitter_TrackBall: the skill emitter of glowing balls that gather
// at the caster and fly, homing, to the target (launch kind 1). The skill
// record's parameters 1-5 give pre-spawn, speed, launch layout, reverse and
// aim-at-origin.
//
// The least form: parameters, launch, and the end of a flight without
// balls; the balls, their flight and the aim at the caster's bones come
// with the skill effects.
#include "skills/KSkillEmitterBase.h"

class KSkillEmitter_TrackBall : public KSkillEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSkillEmitter_TrackBall)
public:
    KSkillEmitter_TrackBall() = default;
    ~KSkillEmitter_TrackBall() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    // Fewer than five skill parameters: logged, -1.
    int SetDefaultValue(const SSkillEmitterSpawn* spawn) override;
    // The launch: once, and not after an abort.
    void StartMainEffectStep2() override;
    // Aborted: the caster ends the use at once. After the launch, once no
    // ball is left in flight (none are made yet), the whole result goes to
    // the caster, the use's pending state ends, and the effect finishes.
    void Tick(double dt) override;
    // Puts every ball bound to a bone at the caster's bone.
    void SetMainEffectRot();

    int32_t m_bFired = 0;
    int32_t m_bFinished = 0;
    uint16_t m_wSpeed = 0;
    uint16_t m_wHitBone = 0xFFFF;
    int32_t m_bPreSpawn = 0;
    int32_t m_bReverse = 0;
    uint8_t m_byLayout = 0;
    uint8_t m_byAimAtOrigin = 0;
};
