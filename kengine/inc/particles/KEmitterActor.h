#pragma once
// KEmitterActor: the level actor that plays a particle package.
//
// Built so far: what the emitter procedures read of their owner: the list
// of procedures (one per definition of the package, in the package's
// order), the package's name and the motion vector that carries newly
// spawned world-space particles along with a moving actor. Building the
// procedures, ticking, sounds and removal come with the emitter actor.
//
// Main thread only.
#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KEmitterBase;

class KEmitterActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KEmitterActor)
public:
    KEmitterActor() = default;
    ~KEmitterActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    KVector<KEmitterBase*> m_vecpEmitterProcs;  // one per definition, in package order
    KBasicString m_strPackageName;              // the package played, PACKAGE.OBJECT
    KVector3 m_vMotion;                         // units per second the actor moves
};
