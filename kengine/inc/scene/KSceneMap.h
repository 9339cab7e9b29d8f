#pragma once
// KSceneMap: the scene of a level: what is drawn in a frame and in which
// pass.
//
// Built so far: the list of actors drawn again in the alpha pass, which the
// depth pass of vertex-animated actors fills, the registry of the level's
// live emitter actors by emitter id (filled by the emitter manager), and the
// switch that hides effects. Culling, the frame render with post-processing
// and mirrors come with the scene map.
//
// Main thread only.
#include <cstdint>

#include "core/KHashMap.h"
#include "core/KVector.h"

class KActor;
class KEmitterActor;

class KSceneMap {
public:
    // One registered emitter: the actor (null once the slot was emptied)
    // and the settings given at registration.
    struct SEmitterSlot {
        KEmitterActor* m_pEmitter = nullptr;  // not owned
        int32_t m_bPostUI = 0;
        int32_t m_nSetting = 0;  // kept for the caller, never read here
        int32_t m_nLayer = 0;
    };

    // Adds the actor to the actors drawn again in the alpha pass (once per
    // frame: an actor already listed is not added again). Null is ignored.
    void ProcessAlphaActor(KActor* actor);
    // Empties the alpha list (at the start of a frame).
    void ClearAlphaActors() { m_vecpAlphaActor.Resize(0); }
    // Puts the actor at the front of the second deferred list (translucent
    // actors the camera looks through). Null is ignored.
    void ProcessSkelActor(KActor* actor);

    // Registers an emitter under its own id (m_dwEmitterID) in the lowest
    // free slot. 0, or -1 for a null emitter.
    int RegEmitterActor(KEmitterActor* emitter, int32_t postUI, int32_t setting, int32_t layer);
    // Empties the emitter's slot, forgets its id and sets the emitter's id
    // to 0. 0, or -1 when null or not registered.
    int UnRegEmitterActor(KEmitterActor* emitter);
    // The registered emitter of an id, or null.
    KEmitterActor* GetEmitterActor(uint32_t id);

    KVector<KActor*> m_vecpAlphaActor;  // not owned
    KHashMap<uint32_t, uint16_t> m_hashEmitterSlot;  // emitter id -> slot
    KVector<SEmitterSlot> m_vecEmitterSlots;
    uint16_t m_wFirstFreeEmitterSlot = 0xFFFF;  // 0xFFFF: none free
    // While set, effects are not drawn unless they are always shown (the
    // full-screen mini-game windows and the player's death set it).
    int32_t m_bHideEmitter = 0;
    KVector<KActor*> m_vecpSkelActor;   // not owned
};
