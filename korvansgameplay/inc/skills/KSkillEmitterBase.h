#pragma once
// KSkillEmitterBase: the actor that carries a skill's effect through the
// level (a flying ball, a bolt, an unfolding effect). The skill code
// creates one per use of a skill by a pawn, by runtime class: it takes the
// spawn record (SetDefaultValue), is initialised, started with the seconds
// its phase still runs (StartMainEffect), ticked, and at the hit step
// (StartMainEffectStep2) launches its main effect. The kinds fill the
// flight and the hand-over of results.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KMath.h"

class KPawnBase;
struct SSkillAttr;

// What a skill emitter is set up with.
struct SSkillEmitterSpawn {
    uint8_t bySlot = 0;              // the caster's skill-effect slot of this use
    KPawnBase* pCaster = nullptr;
    uint64_t qwTargetID = 0;         // 0: none
    KVector3 vTargetPos;
    SSkillAttr* pSkillData = nullptr;
};

class KSkillEmitterBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KSkillEmitterBase)
public:
    KSkillEmitterBase() = default;
    ~KSkillEmitterBase() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    // Takes the spawn record: 0, or -1 for a record without caster or
    // skill (kinds refuse records whose parameters they cannot use).
    virtual int SetDefaultValue(const SSkillEmitterSpawn* spawn);
    // Countdown = seconds, started.
    virtual void StartMainEffect(float seconds);
    // The hit step of the main effect: nothing in the base.
    virtual void StartMainEffectStep2() {}

    uint8_t m_bySlot = 0;
    KPawnBase* m_pCaster = nullptr;
    uint64_t m_qwTargetID = 0;
    KVector3 m_vTargetPos;
    SSkillAttr* m_pSkillData = nullptr;
    float m_fCountDown = 0.0f;
    int32_t m_bStarted = 0;
    int32_t m_bAborted = 0;  // set by the skill code to end the effect at once
};
