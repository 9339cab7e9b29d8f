#pragma once
// KEmitterActor: the level actor that runs a particle package, and
// SEmitterInfo, the handle other code keeps of a spawned emitter (an emitter
// may remove itself at any tick, so callers keep the handle, not the actor).
//
// Built so far: the class itself (class kind 3) and the plain handle record.
// Spawning, ticking and drawing come with the emitter actors.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"

class KEmitterActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KEmitterActor)
public:
    KEmitterActor() = default;
    ~KEmitterActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 3; }
};

// The handle of a spawned emitter: its id, whether it is in a scene map, and
// the actor when the handle was made (never dereferenced by the handle).
struct SEmitterInfo {
    uint32_t m_dwEmitterID = 0;
    uint8_t m_bInScene = 0;
    KEmitterActor* m_pEmitterActor = nullptr;
};
