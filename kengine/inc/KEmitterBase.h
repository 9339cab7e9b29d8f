#pragma once
// KEmitterBase: the running part of one emitter of a particle package (the
// "emitter procedure"): it points at its definition (KEmitter) and owns the
// material reference its particles are drawn with. The five procedure kinds
// derive from it and add their simulation and vertex filling.
//
// Built so far: what the renderer's particle state reads (definition and
// material); the particle simulation is filled in with the emitters.
//
// Main thread only.
#include <cstdint>

#include "KResource.h"

class KEmitter;
class KMaterialProperity;

class KEmitterBase : public KResource {
    DECLARE_KRUNTIME_CLASS(KEmitterBase)
public:
    KEmitterBase() = default;
    ~KEmitterBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Creates the material reference.
    void Init() override;
    // Destroys the material reference, then KResource's Destroy.
    void Destroy() override;

    // Stores the definition (not owned).
    virtual void SetResourceRef(KEmitter* emitter) { m_pEmitter = emitter; }
    // 255 for the base; the procedures answer 0 sprite, 1 mesh, 2 spark, 3 beam, 4 track.
    virtual uint32_t GetEmitterType() { return 255; }

    KEmitter* m_pEmitter = nullptr;
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned
};
