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

#include "core/KBasicString.h"
#include "resources/KResource.h"
#include "core/KVector.h"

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

    // Drawing: the procedure writes its current vertices (24 bytes each:
    // position, colour, u, v) or indices into the renderer's locked stream
    // buffer. It writes no more than m_nStreamLimit elements (particles of a
    // sprite or spark procedure, segments of a track, beams of a beam), which
    // the renderer sets before it asks for the fill, from what its fixed
    // buffer holds; the caller then draws no more than that many. The base
    // writes nothing. 0.
    virtual int FillVertexBuffer(void* vertices, void* argument);
    virtual int FillIndexBuffer(void* indices, void* argument);

    KEmitter* m_pEmitter = nullptr;
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned
    int32_t m_nRingSize = 20;     // particle slots (the definition's particle count)
    int32_t m_nStreamLimit = 0;   // elements the renderer's buffer took in the last fill
};

class KSpriteEmitter;
class KSparkEmitter;
class KBeamEmitter;
class KTrackEmitter;

// The drawing procedures of the sprite, spark, beam and track emitters.
// Built so far: what the renderer's stream set-ups read of them; their
// simulation and vertex filling are filled in with the emitters.
class KSpriteEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSpriteEmitterProc)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return 0; }
    // Quads per particle: the characters of m_strUBlock while the definition
    // shows its block row (m_bShowAssignUVBlock), else 1.
    int32_t GetQuadsPerParticle() const;

    KSpriteEmitter* m_pSpriteEmitter = nullptr;  // not owned
    KBasicString m_strUBlock{u"0"};
};

class KSparkEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSparkEmitterProc)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return 2; }

    KSparkEmitter* m_pSparkEmitter = nullptr;  // not owned
    int32_t m_nLineSegments = 0;               // line pieces per spark (10 vertices at most)
    int32_t m_nLinesPerSpark = 0;
};

// One vertex of a beam (24 bytes).
struct SBeamVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(SBeamVertex) == 24, "a beam vertex is 24 bytes");

class KBeamEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KBeamEmitterProc)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return 3; }

    KBeamEmitter* m_pBeamEmitter = nullptr;  // not owned
    KVector<SBeamVertex> m_vecVertices;      // the beams drawn this frame, beam after beam
    KVector<uint16_t> m_vecIndices;
    int32_t m_nVerticesPerBeam = 0;
    int32_t m_nIndicesPerBeam = 0;
};

class KTrackEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KTrackEmitterProc)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return 4; }

    KTrackEmitter* m_pTrackEmitter = nullptr;  // not owned
    int32_t m_nTrackQuads = 0;                 // segments to draw this frame (4 vertices, 6 indices each)
};
