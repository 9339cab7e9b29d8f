#pragma once
// CEmitterManager: the particle emitters placed in the scene.
//
// Built so far: the singleton the engine's start-up registers (its Init is
// the base's) and the calls other subsystems make of it. Spawning answers
// null and the id table is empty until the emitter bookkeeping lands; callers
// already treat null as "no effect".
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KActor;
class KEmitterActor;

class CEmitterManager : public CManagerBase, public KSingleton<CEmitterManager> {
    friend class KSingleton<CEmitterManager>;

public:
    void Tick(double, int32_t) override {}

    // Spawns the emitter of a package at a position, attached to owner (or
    // none), in the owner's level (or the current level when useCurrentLevel
    // is set and the owner has none). Null for an empty name, "NONE", while
    // emitters are switched off, or when the package cannot be found.
    // Ordinary callers pass 0 for the last three.
    KEmitterActor* SpawnEmitterActorbyPackageName(const KVector3& pos, const KBasicString& packageName,
                                                  KActor* owner, bool useCurrentLevel, bool noSceneRegistration,
                                                  uint8_t postUI, uint32_t tag, uint8_t secondLayer);
    // The live emitter of an id (in the scene map's table or the manager's), or null.
    KEmitterActor* GetEmitterActor(uint32_t emitterID, bool inScene);
    // Forgets the emitter's id (scene map or own table).
    void UnRegEmitterActor(KEmitterActor* emitter);

private:
    CEmitterManager() = default;
    ~CEmitterManager() override = default;
};
