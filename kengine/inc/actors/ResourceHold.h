#pragma once
// CResourceHold: counted references taken on resources for a stretch of
// work that would otherwise let them go and read them again, and given back
// at its end.
//
// A map's load drops what the resource references hold of every texture and
// static mesh (the device-loss pass) and then unloads each resource nobody
// references any more (DigestResource over kMapLoadDigestedKinds). An actor
// that lives through the map change (the main player) would then read its
// meshes and materials from their packages again right after. Held here
// through the change, they stay loaded, and the actor's next query finds
// them. Release gives the references back; a resource that nobody holds by
// then is unloaded as the load's digest would have unloaded it, so nothing
// stays loaded for the hold's sake.
//
// Main thread only, as the resource manager is.
#include <cstdint>

#include "core/KVector.h"

class KActor;
class KResource;
class KResourceProperityBase;

// The kinds that a map's load digests, in its order.
inline constexpr uint32_t kMapLoadDigestedKinds[] = {0u, 3u, 4u, 6u, 1u, 2u};

class CResourceHold {
public:
    CResourceHold() = default;
    ~CResourceHold() noexcept(false) { Release(); }
    CResourceHold(const CResourceHold&) = delete;
    CResourceHold& operator=(const CResourceHold&) = delete;

    // One reference on the resource (once per resource; null and destroyed
    // resources are passed over).
    void Hold(KResource* resource);
    // What the reference holds now, if anything.
    void HoldProperty(KResourceProperityBase* property);
    // Everything a mesh actor's references hold: a skeletal mesh actor's
    // animation, section meshes and materials and its attachments' (each in
    // turn), a static mesh actor's mesh and materials.
    void HoldActorResources(KActor* actor);
    // Gives every reference back; each resource of a digested kind that is
    // then referenced by nobody is unloaded. Nothing is held afterwards.
    void Release();

    int32_t Count() const { return m_vecpHeld.Count(); }

private:
    KVector<KResource*> m_vecpHeld;
};
