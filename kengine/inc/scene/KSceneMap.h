#pragma once
// KSceneMap: the scene of a level: what is drawn in a frame and in which
// pass.
//
// Built so far: the list of actors drawn again in the alpha pass, which the
// depth pass of vertex-animated actors fills. Culling, the frame render with
// post-processing and mirrors come with the scene map.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"

class KActor;

class KSceneMap {
public:
    // Adds the actor to the actors drawn again in the alpha pass (once per
    // frame: an actor already listed is not added again). Null is ignored.
    void ProcessAlphaActor(KActor* actor);
    // Empties the alpha list (at the start of a frame).
    void ClearAlphaActors() { m_vecpAlphaActor.Resize(0); }
    // Puts the actor at the front of the second deferred list (translucent
    // actors the camera looks through). Null is ignored.
    void ProcessSkelActor(KActor* actor);

    KVector<KActor*> m_vecpAlphaActor;  // not owned
    KVector<KActor*> m_vecpSkelActor;   // not owned
};
