#pragma once
// CEmitterManager: the one entry through which the game spawns particle
// effects, by package name at a world position (optionally attached to an
// owner actor) or at a screen placement over the user interface (post-UI
// effects). It numbers every emitter it spawns (ids from 1, never reused),
// registers it in its level's scene map or in its own table, and resolves
// ids back to live actors for SEmitterInfo handles.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KActor;
class KEmitterActor;

// While not 0 no emitter is spawned (the local test command
// "!TestSpawnEmitter" sets it).
extern int32_t g_bTestSpawnEmitter;

// A screen placement of a post-UI effect.
struct SPostUIPlacement {
    int32_t m_nHAlign = 0;  // 0 left, 1 right, 4 centre; others place at x = 0
    int32_t m_nVAlign = 2;  // 2 top, 3 bottom, 4 centre; others place at y = 0
    float m_fLeft = 0.0f;
    float m_fRight = 0.0f;
    float m_fTop = 0.0f;
    float m_fBottom = 0.0f;
    int32_t m_bRelative = 0;  // offsets are fractions of the screen width / height
};
static_assert(sizeof(SPostUIPlacement) == 28, "a post-UI placement is 28 bytes");

class CEmitterManager : public CManagerBase, public KSingleton<CEmitterManager> {
    friend class KSingleton<CEmitterManager>;

public:
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Spawns the emitter of a package at a position, attached to owner (or
    // none), in the owner's level (or the current level when useCurrentLevel
    // or noSceneRegistration is set and the owner has none). Null for an
    // empty name, "NONE", while emitters are switched off, or when the
    // package cannot be found. Ordinary callers pass 0 for the last three.
    KEmitterActor* SpawnEmitterActorbyPackageName(const KVector3& pos, const KBasicString& packageName,
                                                  KActor* owner, bool useCurrentLevel, bool noSceneRegistration,
                                                  uint8_t postUI, uint32_t tag, uint8_t secondLayer);
    // Names the emitter's package, loads it and builds and resets the
    // emitter (either way); whether the package loaded.
    bool ReferenceParticleByName(const KBasicString& packageName, KEmitterActor* emitter);
    // Spawns an effect at a screen placement over the user interface.
    KEmitterActor* SpawnPostUIEmitterActor(const KBasicString& packageName, int32_t hAlign, int32_t vAlign,
                                           float left, float right, float top, float bottom, bool relative,
                                           bool secondLayer);
    // The same at a screen point (anchored at the screen's left and top).
    KEmitterActor* SpawnPostUIEmitterAt(const KBasicString& packageName, float x, float y);
    // Puts a post-UI emitter (null: nothing) on a screen point.
    void MovePostUIEmitterTo(KEmitterActor* emitter, float x, float y);
    // The world point in front of the UI camera for a screen placement.
    void CalculatePostUIWorldPos(const SPostUIPlacement& placement, KVector3& out);
    // The live emitter of an id (in the scene map's table or the manager's), or null.
    KEmitterActor* GetEmitterActor(uint32_t emitterID, bool inScene);
    // Forgets the emitter's id (scene map or own table).
    void UnRegEmitterActor(KEmitterActor* emitter);

    // The weather stages' emitter hooks: an effect at the active camera in
    // the current level, and its immediate removal (a stale pointer is
    // ignored).
    static KActor* SpawnWeatherEmitter(const KBasicString& packageName);
    static void RemoveWeatherEmitter(KActor* emitter);
    // Points the weather stages at the two hooks above.
    static void InstallWeatherHooks();

    float m_fPostUIDepth = 60.0f;
    uint32_t m_dwNextEmitterID = 1;
    KHashMap<uint32_t, KEmitterActor*> m_hashEmitterActors;  // not owned

private:
    CEmitterManager() = default;
    ~CEmitterManager() override = default;
};
