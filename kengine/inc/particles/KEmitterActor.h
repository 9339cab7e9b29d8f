#pragma once
// KEmitterActor: the level actor that plays a particle package, and
// SEmitterInfo, the handle other code keeps of a spawned emitter (an emitter
// may remove itself at any tick, so callers keep the handle, not the actor).
//
// Built so far: the class (class kind 3), what the emitter procedures read
// of their owner (the list of procedures, one per definition of the package
// in the package's order; the package's name; the motion vector that
// carries newly spawned world-space particles along with a moving actor)
// and the plain handle record. Building the procedures, ticking, sounds and
// removal come with the emitter actor.
//
// Main thread only.
#include <cstdint>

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
    int GetClassKind() override { return 3; }

    KVector<KEmitterBase*> m_vecpEmitterProcs;  // one per definition, in package order
    KBasicString m_strPackageName;              // the package played, PACKAGE.OBJECT
    KVector3 m_vMotion;                         // units per second the actor moves
};

// The handle of a spawned emitter: its id, whether it is in a scene map, and
// the actor when the handle was made (never dereferenced by the handle).
struct SEmitterInfo {
    uint32_t m_dwEmitterID = 0;
    uint8_t m_bInScene = 0;
    KEmitterActor* m_pEmitterActor = nullptr;
};
