#pragma once
// KSkillEmitterBase: the actor that carries the visible part of one skill
// use through the level (flying balls, a bolt, a beam, an effect that
// unfolds in place). A pawn's skill slot creates one per use by runtime
// class and drives it in this order:
//
//     SetDefaultValue(&spawn)   // -1: the kind refuses the record; give up
//     InitProperties()          // the cast pack on the caster, as a rule
//     StartMainEffect(seconds)  // the main phase: the process time, fired
//     StartMainEffectStep2()    // the hit frame (track balls launch here)
//     Tick(dt) ... Destroy()
//
// The kinds report the end of their effect phase to the caster
// (KPawnBase::SkillEffectFinish, or SkillDirectFinish when stopped) and hand
// the results over in shares (KPawnBase::ApplySkillResult and
// ApplySkillResultTransfer with (slot, 0, 1, share, 2)).
//
// The particle emitters a kind spawns are kept as handles in two lists: the
// main effect (m_vecEmitter) and the cast effect (m_vecEmitter2). An emitter
// that ends on its own leaves through EraseEmitter.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "particles/KEmitterActor.h"

class KPawnBase;
struct SSkillAttr;
struct SEffectPack;

// What a skill emitter is set up with.
struct SSkillEmitterSpawn {
    uint8_t bySlot = 0;              // the caster's skill slot of this use
    KPawnBase* pCaster = nullptr;
    uint64_t qwTargetID = 0;         // 0: none
    KVector3 vTargetPos;             // ground point x, y; z the caster's height
    SSkillAttr* pSkillData = nullptr;
};

class KSkillEmitterBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KSkillEmitterBase)
public:
    KSkillEmitterBase() = default;
    // Handles still listed here are a fault of the owner: they are destroyed
    // and the fault logged (never thrown from a destructor).
    ~KSkillEmitterBase() noexcept(false) override;
    void class_PropertiesSetup() override;

    // Takes the spawn record: 0, or -1 for a record without caster or
    // skill (kinds refuse records whose parameters they cannot use).
    virtual int SetDefaultValue(const SSkillEmitterSpawn* spawn);
    // The owner hands over the process time: the main phase starts
    // (StartMainEffect of the emitter's kind).
    void SetProcessTime(float seconds) { StartMainEffect(seconds); }
    // The main phase starts: m_fProcessTime = seconds, m_bFired = 1.
    virtual void StartMainEffect(float seconds);
    // The hit step of the main effect: nothing in the base.
    virtual void StartMainEffectStep2() {}
    // Removes the first handle of that emitter actor from the main list, or
    // else from the cast list; nothing when neither holds it.
    void EraseEmitter(KActor* emitter) override;
    void Tick(double dt) override { (void)dt; }
    void Destroy() override;

    // The pawn or actor of a server object id (the open game bridge's
    // registry; tests put their own lookup here). Null for id 0 or unknown.
    using FindActorFn = KActor* (*)(uint64_t id);
    static FindActorFn s_pfnFindActor;
    static KActor* FindActorByID(uint64_t id);
    static KPawnBase* FindPawnByID(uint64_t id);

    uint8_t m_bySlot = 0;
    KPawnBase* m_pCaster = nullptr;
    // The target pawn's object id, one 64-bit word (0: none).
    uint64_t m_nTargetID = 0;
    // The aim point: at the start the ground target (x, y) and the caster's
    // height (z); the kinds that follow a target move it with the target.
    KVector3 m_vTargetPos;
    KVector<SEmitterInfo> m_vecEmitter;   // the main (launch) effect
    KVector<SEmitterInfo> m_vecEmitter2;  // the cast effect
    SEffectPack* m_pLaunchEffect = nullptr;      // the skill's oSkLaunchEffect
    SEffectPack* m_pCastEffect = nullptr;        // oSkCastEffect
    SEffectPack* m_pHitEffect = nullptr;         // oSkHitEffect
    SEffectPack* m_pHitInvolveEffect = nullptr;  // oSkHitInvolveEffect
    float m_fProcessTime = 0.0f;  // seconds of the main phase still to run
    int32_t m_bFired = 0;         // the main phase runs
    int32_t m_bStopped = 0;       // set by the skill code to end the use at once
    SSkillAttr* m_pSkill = nullptr;

protected:
    // Every emitter of the list, last to first, then the list emptied. A
    // graceful destroy tells this emitter (EraseEmitter) while it runs, so
    // the loop works on a copy.
    static void DestroyEmitterList(KVector<SEmitterInfo>& list, bool immediately);
    // The launch and cast packs hold entries.
    bool HasLaunchPack() const;
    bool HasCastPack() const;
    // The cast pack on the caster into the cast list (when it has entries).
    void SpawnCastOnCaster();
    // The main pack on the caster into the main list (when it has entries).
    void SpawnLaunchOnCaster();
    // The caster's use record of this slot: results still due (1), and the
    // end of the use by the emitter itself (pending 0, direct-finish set).
    int UseResultsPending() const;
    void EndUseResults();
    // A transfer skill (its results also flow back to the caster).
    bool IsTransferSkill() const;
    // The stored target point set down onto the level below it (search
    // height 65535); unchanged when nothing is under it.
    void SetTargetOntoLevel();
    // Moves an actor through its level (or sets its position without one).
    static void MoveActor(KActor* actor, const KVector3& position);
};
