#pragma once
// KEmitterBase: the running part of one emitter of a particle package (the
// "emitter procedure"): it points at its definition (KEmitter), owns the
// material reference its particles are drawn with and a fixed ring of
// particle records, and simulates them: the rate spawner, spawning from the
// definition's ranges, ageing, movement, key-frame scales, colour and fades,
// velocity limits and loss, landing, death and respawn. The five procedure
// kinds derive from it and add their drawing.
//
// Every random value comes from CProbabilityManager's two tables (KRange::
// GetRandom reads the fraction table, DirectGetFLOATRandomNumber the number
// table); the order of draws inside each operation is part of its behaviour.
//
// Main thread only.
#include <cstdint>
#include <deque>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "particles/KParticle.h"
#include "resources/KResource.h"
#include "core/KVector.h"

class KEmitter;
class KEmitterActor;
class KProjector;
class KStaticMeshProperity;
class KViewport;
class KMaterialProperity;
class KTerrain;

// Particle flags.
enum EParticleFlags : uint32_t {
    PF_ALIVE = 1,
    PF_LANDED = 2,  // hit the terrain
    PF_FRESH = 4,   // spawned by the rate spawner, not yet updated
};

// One record of an emitter's particle ring.
struct SParticle {
    KVector3 m_vPos;               // relative to the owner in relative coordinates, else world
    KVector3 m_vPrevPos;           // before the last move
    KVector3 m_vVelocity;          // units per second
    KVector3 m_vStartSize;
    KVector3 m_vStartSpin;         // 16-bit angle units
    KVector3 m_vSpinRate;          // 16-bit angle units per second, signed
    KVector3 m_vRevolutionCenter;
    KVector3 m_vRevolutionRate;    // turns per second about x, y, z
    KVector3 m_vRevolutionScale;   // key-frame factor of the revolution rates
    KVector3 m_vSpinScale;         // spin rates from the rotation keys
    KVector3 m_vSize;              // start size times the size keys
    KVector3 m_vSpawnPos;
    KVector3 m_vColorFactor;       // red, green, blue factors drawn at spawn
    KVector3 m_vVelocityScale;     // key-frame factor of the velocity when moving
    uint32_t m_Color = 0;          // alpha in the high byte, then red, green, blue
    float m_fPrevTime = 0.0f;
    float m_fTime = 0.0f;          // age in seconds
    float m_fLifetime = 0.0f;
    uint32_t m_nReserved = 0;
    uint32_t m_nFlags = 0;         // EParticleFlags
    int32_t m_nSubdivision = 0;    // texture cell, -1 for none
    int32_t m_MeshAngles[3] = {0, 0, 0};
    KVector3 m_vOtherDir;          // direction of travel of the particle that gave the position
    int32_t m_nSpinAccum[4] = {0, 0, 0, 0};
};

class KEmitterBase : public KResource {
    DECLARE_KRUNTIME_CLASS(KEmitterBase)
public:
    KEmitterBase() = default;
    ~KEmitterBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Creates the material reference.
    void Init() override;
    // Empties the ring, destroys the material reference, then KResource's Destroy.
    void Destroy() override;

    // Restarts the emitter for its owner: counters, delays, the copies of the
    // definition, the material and an empty ring of m_nNumParticles records
    // (a negative count gives an empty ring).
    virtual void ResetEmitter(KEmitterActor* owner);
    // Stores the definition (not owned).
    virtual void SetResourceRef(KEmitter* emitter) { m_pEmitter = emitter; }
    // The rate spawner: spawns the whole particles that fall due in dt at
    // rate per second with the carried fraction; returns the new carry.
    virtual float SpawnParticles(float carry, float rate, float dt);
    // Fills ring slot index with a new particle that has already lived age
    // seconds at the end of this tick.
    virtual void SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused, const KVector3* offset);
    // One tick; the number of live particles.
    virtual int32_t UpdateParticles(float dt);
    // Called after each live particle's update.
    virtual void OnParticleUpdated(float dt, int32_t index) {
        (void)dt;
        (void)index;
    }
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
    // Draws the live particles for the camera; what it drew (particles,
    // beams, or draws), 0 when nothing could be drawn.
    virtual int RenderParticles(KViewport* camera) {
        (void)camera;
        return 0;
    }

    // The terrain particles land on: the active level's. Tests put their own.
    virtual KTerrain* GetLandingTerrain();

    KEmitter* m_pEmitter = nullptr;
    KVector<SParticle> m_vecParticles;  // the ring
    int32_t m_nNextParticle = 0;        // slot of the next rate spawn
    int32_t m_nUsedParticles = 0;       // slots used since the reset (highest index + 1)
    int32_t m_nCapacity = 0;            // ring capacity for spawning and updating
    int32_t m_nSpawnCount = 0;          // spawns since the reset
    float m_fIdleTime = 0.0f;
    float m_fSpawnCarry = 0.0f;
    float m_fInitialDelay = 0.0f;
    float m_fAutoResetDelay = 0.0f;
    KEmitterActor* m_pOwner = nullptr;  // not owned; nothing runs while null
    int32_t m_bReset = 0;
    int32_t m_bFinished = 0;
    int32_t m_bWarmedUp = 0;
    double m_dSoundDelay = 0.0;
    int32_t m_nSoundHandle[2] = {0, 0};
    int32_t m_bSoundStarted = 0;
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned
    KMatrix m_matOrientation;
    int32_t m_bLocationFromOther = 0;
    int32_t m_bRespawnDead = 0;
    int32_t m_bAutoResetOn = 0;
    float m_fFadeOutStart = 0.0f;
    KRange m_LifeRange{4.0f, 4.0f};
    int32_t m_bUniformSize = 0;
    KRangeVector m_ColorRange;
    KRangeVector m_SizeRange{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    KRangeVector m_LocationRange;
    KRange m_RadiusRange;
    int32_t m_nRingSize = 20;     // particle slots (the definition's particle count)
    float m_fSpawnRate = 0.0f;
    int32_t m_nStreamLimit = 0;   // elements the renderer's buffer took in the last fill
    // The first element of the batch being filled: a draw larger than the
    // renderer's shared buffer goes out in batches of whole elements, each
    // filling elements m_nStreamFirst .. m_nStreamFirst + m_nStreamLimit - 1
    // (numbered over the live particles, track segments or beams in order).
    int32_t m_nStreamFirst = 0;

protected:
    // The particle of emitter k of the owner that this spawn takes values
    // from (record m_nSpawnCount mod its used slots); null when there is none.
    const SParticle* OtherEmitterParticle(int32_t k) const;
    // Steps g to q of a particle's update: landing, key-frame scales, colour
    // and fades, velocity limits and loss.
    void UpdateParticleLooks(SParticle& p, float dt, KTerrain* terrain);

    int32_t m_nRespawnDepth = 0;  // nested respawns of an overshooting initial time
};

class KSpriteEmitter;
class KMeshEmitter;
class KSparkEmitter;
class KBeamEmitter;
class KTrackEmitter;

// The sprite procedure: a textured, coloured quad per live particle, turned
// by the orientation and direction modes, optionally spinning, showing one
// sub-image of a sheet or a row of digit blocks; direction mode 9 lays each
// particle on the ground through a projector instead.
class KSpriteEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSpriteEmitterProc)
public:
    ~KSpriteEmitterProc() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    int GetClassKind() override { return 5; }
    void Destroy() override;
    void ResetEmitter(KEmitterActor* owner) override;
    void SetResourceRef(KEmitter* emitter) override;
    int FillVertexBuffer(void* vertices, void* argument) override;
    int RenderParticles(KViewport* camera) override;
    uint32_t GetEmitterType() override { return 0; }
    // Quads per particle: the characters of m_strUBlock while the definition
    // shows its block row (m_bShowAssignUVBlock), else 1.
    int32_t GetQuadsPerParticle() const;
    // The sub-image column one character of m_strUBlock names: its digit's
    // value, 0 for any other character (what reading the character alone as
    // a decimal number gives).
    static int32_t UBlockColumn(char16_t c) { return c >= u'0' && c <= u'9' ? int32_t(c - u'0') : 0; }

    KSpriteEmitter* m_pSpriteEmitter = nullptr;  // not owned
    KVector3 m_vNormal;                          // the projection normal, normalised at reset
    KBasicString m_strUBlock{u"0"};
    KProjector* m_pProjector = nullptr;          // owned; made on the first ground projection
    int32_t m_bFaceCamera = 0;
};

// The mesh procedure: a static mesh drawn at every live particle.
class KMeshEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KMeshEmitterProc)
public:
    ~KMeshEmitterProc() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    int GetClassKind() override { return 7; }
    void Init() override;
    void Destroy() override;
    void ResetEmitter(KEmitterActor* owner) override;
    void SetResourceRef(KEmitter* emitter) override;
    void SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused, const KVector3* offset) override;
    // Particle draws: live particles times mesh sections.
    int RenderParticles(KViewport* camera) override;
    uint32_t GetEmitterType() override { return 1; }

    KMeshEmitter* m_pMeshEmitter = nullptr;        // not owned
    KStaticMeshProperity* m_pMeshProp = nullptr;   // owned
};

// A spark's streak record.
struct SSparkRecord {
    float m_fTimeBeforeVisible = 0.0f;
    float m_fSegmentTime = 0.0f;
    KVector3 m_vStartPos;
    KVector3 m_vStartVelocity;
};

// The spark procedure: streaks of line pieces along each spark's path.
class KSparkEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KSparkEmitterProc)
public:
    ~KSparkEmitterProc() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Init, Destroy and UpdateParticles are the base's, under this class's name.
    void Init() override;
    void Destroy() override;
    int32_t UpdateParticles(float dt) override;
    int GetClassKind() override { return 6; }
    void ResetEmitter(KEmitterActor* owner) override;
    void SetResourceRef(KEmitter* emitter) override;
    void SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused, const KVector3* offset) override;
    int FillVertexBuffer(void* vertices, void* argument) override;
    int RenderParticles(KViewport* camera) override;
    uint32_t GetEmitterType() override { return 2; }

    KSparkEmitter* m_pSparkEmitter = nullptr;  // not owned
    KVector<SSparkRecord> m_vecSparks;         // one per ring slot
    int32_t m_nLineSegments = 0;               // line pieces per spark
    int32_t m_nLinesPerSpark = 0;
};

// One vertex of a beam (24 bytes).
struct SBeamVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(SBeamVertex) == 24, "a beam vertex is 24 bytes");

// The beam procedure: lightning-like ribbons laid out at spawn, with branches.
class KBeamEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KBeamEmitterProc)
public:
    ~KBeamEmitterProc() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Init, Destroy and UpdateParticles are the base's, under this class's name.
    void Init() override;
    void Destroy() override;
    int32_t UpdateParticles(float dt) override;
    int GetClassKind() override { return 8; }
    void ResetEmitter(KEmitterActor* owner) override;
    void SetResourceRef(KEmitter* emitter) override;
    // The fourth argument is the branch flag (1 for a branch of this procedure).
    void SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t branch, const KVector3* offset) override;
    // Beams drawn.
    int RenderParticles(KViewport* camera) override;
    uint32_t GetEmitterType() override { return 3; }
    // Writes the ribbons of the live beams for the camera point into
    // m_vecVertices and m_vecIndices; the number of beams written.
    int32_t BuildRibbons(const KVector3& camera);

    struct SPoint {
        float x = 0.0f, y = 0.0f, z = 0.0f, t = 0.0f;
    };
    KBeamEmitter* m_pBeamEmitter = nullptr;  // not owned
    KVector<SPoint> m_vecHFPoints;           // H per ring slot
    KVector<KVector3> m_vecLFPoints;         // L per ring slot
    KVector<SBeamVertex> m_vecVertices;      // the beams drawn this frame, beam after beam
    KVector<uint16_t> m_vecIndices;
    int32_t m_nVerticesPerBeam = 0;
    int32_t m_nIndicesPerBeam = 0;
    KVector3 m_vEndPoint;
    int32_t m_nLowPoints = 2;   // the definition's counts, raised to 2 at reset
    int32_t m_nHighPoints = 2;
};

// The track procedure: ribbons along the sampled paths of the particles.
class KTrackEmitterProc : public KEmitterBase {
    DECLARE_KRUNTIME_CLASS(KTrackEmitterProc)
public:
    ~KTrackEmitterProc() noexcept(false) override;
    void class_PropertiesSetup() override;
    // The base's, under this class's name.
    void Init() override;
    int GetClassKind() override { return 40; }
    void Destroy() override;
    void ResetEmitter(KEmitterActor* owner) override;
    void SetResourceRef(KEmitter* emitter) override;
    void SpawnParticle(int32_t index, float age, uint32_t extraFlags, int32_t unused, const KVector3* offset) override;
    int32_t UpdateParticles(float dt) override;
    int FillVertexBuffer(void* vertices, void* argument) override;
    int FillIndexBuffer(void* indices, void* argument) override;
    int RenderParticles(KViewport* camera) override;
    uint32_t GetEmitterType() override { return 4; }

    KTrackEmitter* m_pTrackEmitter = nullptr;  // not owned
    KVector<std::deque<KVector3>*> m_vecTracks;  // owned; newest point at the front
    int32_t m_nTrackQuads = 0;                 // segments to draw this frame (4 vertices, 6 indices each)
    float m_fSampleTimer = 0.0f;
};
