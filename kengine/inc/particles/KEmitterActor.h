#pragma once
// KEmitterActor: the level actor that plays a particle package, and
// SEmitterInfo, the handle other code keeps of a spawned emitter (an emitter
// may remove itself at any tick, so callers keep the handle, not the actor).
//
// Built so far: the class (class kind 3) with its members, what the emitter
// procedures read of their owner (the list of procedures, one per definition
// of the package in the package's order; the package's name; the motion
// vector that carries newly spawned world-space particles along with a
// moving actor), the owner link and the calls owners make (DestroyEmitter,
// SetAlwaysShow, SetOwnerActor, SetEmitterVisible), and the handle record.
// Building the procedures, ticking, sounds and package loading come with the
// emitter actor's own work.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KEmitterBase;
class KEffectAttachment;
class KParticleProperity;

class KEmitterActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KEmitterActor)
public:
    KEmitterActor() = default;
    ~KEmitterActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 3; }

    // Stops the effect: at once (removed from its level, or destroyed when
    // it has none) or gracefully (no new particles; the owner is told
    // through its EraseEmitter). Either way the emitter is marked ending
    // (m_bAutoDestroy) and forgets its owner. Nothing when already destroyed.
    void DestroyEmitter(bool immediately);
    // Drawn even while effects are hidden; un-hides the actor.
    void SetAlwaysShow();
    void SetOwnerActor(KActor* owner) { m_pOwnerActor = owner; }
    void SetEmitterVisible(bool show) { m_bHidden = show ? 0 : 1; }

    uint8_t m_bStarted = 0;
    uint8_t m_bHidden = 0;
    uint8_t m_bRendered = 0;
    KActor* m_pOwnerActor = nullptr;  // not owned
    uint8_t m_bMovingSound = 0;
    KVector3 m_vSoundVelocity{0.0f, 0.0f, 0.0f};
    float m_fMovingSoundMaxRange = 0.0f;
    float m_fRemainDelay = 0.0f;
    uint32_t m_dwEmitterID = 0;  // 0 = none
    uint8_t m_bInScene = 0;      // registered in the scene map (else the manager's table)
    KParticleProperity* m_pParticleProperity = nullptr;  // owned
    int32_t m_bAlwaysShow = 0;
    KBasicString m_strPackageName;              // the package played, PACKAGE.OBJECT
    KVector<KEmitterBase*> m_vecpEmitterProcs;  // one per definition, in package order
    KVector3 m_vEmitterSize{10.0f, 10.0f, 10.0f};
    uint8_t m_bAutoDestroy = 1;  // also the "already ending" mark owners read
    uint8_t m_bAcceptLight = 0;
    uint8_t m_bKeepAttach = 1;   // copies of the package's flags, read by owners
    uint8_t m_bDelayFollow = 0;
    float m_EntireInitialDelayRange[2] = {0.0f, 0.0f};

    KVector3 m_vMotion;  // units per second the actor moves

    // The attachment record of an owner that holds this emitter (not owned;
    // cleared by the owner before it destroys the emitter itself).
    KEffectAttachment* m_pEffectAttachment = nullptr;
    // Applied when the emitter builds its world matrix: the scale is
    // multiplied into m_vScaleSize, the offset added to m_Pos. Moving owners
    // (mobile meshes) set them each tick.
    float m_fExtraScale = 1.0f;
    KVector3 m_vExtraOffset{0.0f, 0.0f, 0.0f};
};

// The handle of a spawned emitter: its id, whether it is in a scene map, and
// the actor when the handle was made (never dereferenced by the handle).
struct SEmitterInfo {
    SEmitterInfo() = default;
    explicit SEmitterInfo(KEmitterActor* emitter);

    // The live actor of this id, or null once the emitter has gone.
    KEmitterActor* GetEmitterActor() const;
    // DestroyEmitter on the live actor; nothing when it has gone.
    void DestroyEmitter(bool immediately) const;

    uint32_t m_dwEmitterID = 0;
    uint8_t m_bInScene = 0;
    KEmitterActor* m_pEmitterActor = nullptr;
};
