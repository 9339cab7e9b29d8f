#pragma once
// Particle packages (KParticle, resource kind 5) and the emitter definitions
// they hold (KEmitter and its five kinds). The resource manager's particle
// record reader fills them from ".kwea" package blocks; emitter actors play
// them. A loaded package is shared and never changed by playing.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "resources/KResource.h"
#include "resources/KResourceProperity.h"
#include "core/KVector.h"

class KRecordReader;
class KParticle;

// A random range: a value is drawn between the first and the second bound.
// Light effectors know the same two floats as SFloatRange.
struct KRange {
    float m_fMin = 0.0f;  // first bound
    float m_fMax = 0.0f;  // second bound

    // min + (max - min) x f, f the next entry of CProbabilityManager's
    // fraction table (in (0, 1]); equal bounds always give that value.
    float GetRandom() const;
};
using SFloatRange = KRange;

// Three ranges for x, y and z.
struct KRangeVector {
    KRange x;
    KRange y;
    KRange z;

    // Draws x, y, z in that order.
    KVector3 GetRandom() const;
    // The three midpoints.
    KVector3 GetCenter() const;
};

// --- key-frame scales: a point on a particle's life (0 at birth, 1 at death)
// and a value for it; each list keeps its keys in stored order.

class KParticleColorScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KParticleColorScale)
public:
    void class_PropertiesSetup() override;
    float m_fRelativeTime = 0.0f;
    KColor m_Color;  // alpha, red, green, blue; all 0 by default
};

class KParticleRevolutionScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KParticleRevolutionScale)
public:
    void class_PropertiesSetup() override;
    float m_fRelativeTime = 0.0f;
    KVector3 m_vRelativeRevolution;
};

class KParticleRotationScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KParticleRotationScale)
public:
    void class_PropertiesSetup() override;
    float m_fRelativeTime = 0.0f;
    KRangeVector m_vRelativeSpins;
};

// Size keys and vector-scale keys alike; the list decides the meaning.
class KTimeScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KTimeScale)
public:
    void class_PropertiesSetup() override;
    float m_fRelativeTime = 0.0f;
    KVector3 m_vRelativeSize;
};

class KSubdivisionScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KSubdivisionScale)
public:
    void class_PropertiesSetup() override;
    float m_fSubdivision = 0.0f;
};

class KParticleVelocityScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KParticleVelocityScale)
public:
    void class_PropertiesSetup() override;
    float m_fRelativeTime = 0.0f;
    KVector3 m_vRelativeVelocity;
};

// Beam keys: registered for the editors; no definition holds a list of them
// and packages store none.
class KParticleBeamScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KParticleBeamScale)
public:
    void class_PropertiesSetup() override;
    KVector3 m_vFrequencyScale;
    float m_fRelativeLength = 0.0f;  // fraction of the beam length
};

// Emitter type codes (KEmitter::GetEmitterType).
enum EEmitterType : uint32_t {
    eEmitterType_Sprite = 0,
    eEmitterType_Mesh = 1,
    eEmitterType_Spark = 2,
    eEmitterType_Beam = 3,
    eEmitterType_Track = 4,
    eEmitterType_None = 255,  // KEmitter itself
};

// One emitter definition inside a particle package.
class KEmitter : public KObject {
    DECLARE_KRUNTIME_CLASS(KEmitter)
public:
    KEmitter() = default;
    ~KEmitter() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // 255 for KEmitter; each kind answers its code (0 to 4).
    virtual uint32_t GetEmitterType() { return eEmitterType_None; }

    // Destroys the keys of the seven lists, then KObject::Destroy.
    void Destroy() override;

    // Change callback of the properties that need the package rebuilt: asks
    // the owning package for a reset. Nothing without an owner.
    static void CallBackFun(KObject* emitter);
    // KParticle::ResetResource of the owner, when there is one.
    void SetOwnerResetResource();

    // The seven key lists (owned).
    KVector<KParticleColorScale*> m_vecpColorScale;
    KVector<KParticleRevolutionScale*> m_vecpRevolutionScale;
    KVector<KParticleRotationScale*> m_vecpRotationScale;
    KVector<KTimeScale*> m_vecpSizeScale;
    KVector<KSubdivisionScale*> m_vecpSubdivisionScale;
    KVector<KParticleVelocityScale*> m_vecpVelocityScale;
    KVector<KTimeScale*> m_vecpVectorScale;
    KBasicString m_strMaterialRes{u"SYS.009"};  // the particles' material, PACKAGE.OBJECT
    KBasicString m_strSoundPkg{u"SYS.001"};     // the emitter's sound, PACKAGE.OBJECT
    uint8_t m_bEnableCollision = 0;
    uint8_t m_bUseColorScale = 0;
    uint8_t m_bFadeOut = 0;
    uint8_t m_bFadeIn = 0;
    uint8_t m_bZWriteEnable = 0;
    uint8_t m_bRespawnDeadParticles = 0;
    uint8_t m_bAutoReset = 0;
    uint8_t m_bDisabled = 0;
    uint8_t m_bAlphaTest = 0;
    uint8_t m_bUseRevolution = 0;
    uint8_t m_bUseRevolutionScale = 0;
    uint8_t m_bSpinParticles = 0;
    uint8_t m_bUseRotationScale = 0;
    uint8_t m_bUseSizeScale = 0;
    uint8_t m_bUseRegularSizeScale = 1;
    uint8_t m_bUniformSize = 0;
    uint8_t m_bAutomaticInitialSpawning = 1;
    uint8_t m_bUseSubdivisionScale = 0;
    uint8_t m_bUseRandomSubdivision = 0;
    uint8_t m_bUseD3DBlendMode = 0;
    uint8_t m_bUseVelocityScale = 0;
    uint8_t m_bDirectToOtherEmitter = 0;
    uint8_t m_bUseVectorScale = 0;
    KVector3 m_vAcceleration;
    float m_fColorScaleRepeats = 0.0f;
    KRangeVector m_ColorRandRange{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    float m_FadeOutFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha
    float m_FadeInFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFadeOutStartTime = 0.0f;
    float m_fFadeInEndTime = 0.0f;
    int32_t m_nOrientationMode = 0;
    int32_t m_nCoordinateSystem = 0;
    int32_t m_nNumParticles = 20;
    KRange m_AutoResetTimeRange;
    int32_t m_nStartLocationShape = 0;
    int32_t m_nSphereType = 0;
    int32_t m_nSpawnType = 0;
    uint16_t m_wSequenceInitRot = 0;
    int32_t m_nAddLocationFromOtherEmitter = -1;
    KVector3 m_vStartLocationOffset;
    KRange m_SphereRadiusRange;
    KRangeVector m_StartLocationPolarRange;
    KRangeVector m_StartLocationRange;
    int32_t m_nAlphaRef = 127;
    float m_fRevolutionScaleRepeats = 0.0f;
    KRangeVector m_RevolutionCenterOffsetRange;
    KRangeVector m_RevolutionsPerSecondRange;
    KRangeVector m_StartSpinRange;
    KRotation m_OrientationRange;
    int32_t m_nUseRotationFrom = 0;
    KVector3 m_vSpinCCWorCW{1.0f, 1.0f, 1.0f};
    KRotation m_RotationOffset;
    KRangeVector m_SpinsPerSecondRange;
    float m_fRotationScaleRepeats = 0.0f;
    float m_fSizeScaleRepeats = 0.0f;
    KRangeVector m_StartSizeRange{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    int32_t m_bEnableSound = 0;
    int32_t m_nSoundMode = 0;
    int32_t m_bLoop = 0;
    double m_fDelayTime = 0.0;
    float m_fSoundMaxRange = 128.0f;
    float m_fSoundMinRange = 32.0f;
    float m_fReserved = 0.0f;  // carried by the stored form, unused
    float m_fInitialParticlesPerSecond = 0.0f;
    int32_t m_nDrawStyle = 3;
    int32_t m_nTextureUSubdivisions = 0;
    int32_t m_nTextureVSubdivisions = 0;
    int32_t m_nSubdivisionStart = 0;
    int32_t m_nSubdivisionEnd = 0;
    int32_t m_nSourceBlendMode = 1;  // D3DBLEND value
    int32_t m_nDestBlendMode = 1;
    float m_fSecondsBeforeInactive = 0.0f;
    KRange m_InitialTimeRange;
    KRange m_LifetimeRange{4.0f, 4.0f};
    KRange m_InitialDelayRange;
    int32_t m_nAddVelocityFromOtherEmitter = -1;
    int32_t m_nVelocityDirection = 0;
    float m_fVelocityScaleRepeats = 0.0f;
    KVector3 m_vMaxAbsVelocity;
    KVector3 m_vMinAbsVelocity;
    KRange m_StartVelocityRadialRange;
    KRangeVector m_StartVelocityRange;
    KRangeVector m_VelocityLossRange;
    KRangeVector m_AddVelocityMultiplierRange{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    float m_fWarmupTicksPerSecond = 0.0f;
    float m_fRelativeWarmupTime = 0.0f;
    int32_t m_bIndependentOverTime = 0;
    float m_fIndependentOverTimeRate = 2.0f;
    KParticle* m_pOwnerParticle = nullptr;      // the package holding the definition
};

class KSpriteEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KSpriteEmitter)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;  // KEmitter::Destroy under the kind's name
    static void CallBackFun(KObject* emitter);
    uint32_t GetEmitterType() override { return eEmitterType_Sprite; }

    uint8_t m_bUseDepthBias = 0;
    float m_fDepthBias = -0.0005f;
    int32_t m_nUseDirectionAs = 0;
    KVector3 m_vProjectionNormal{-1.0f, 0.0f, 0.0f};
    uint8_t m_bShowAssignUVBlock = 0;
    uint8_t m_byUSubdivisions = 16;
    KBasicString m_strUBlockIndex{u"123"};
    KRangeVector m_ReservedRange;  // carried by the stored form, unused
    int32_t m_nAlignType = 0;      // not stored
};

class KMeshEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KMeshEmitter)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;  // KEmitter::Destroy under the kind's name
    static void CallBackFun(KObject* emitter);
    uint32_t GetEmitterType() override { return eEmitterType_Mesh; }

    KBasicString m_strStaticMeshResName{u"SYSTEM.TEAPOT"};  // the emitted mesh, PACKAGE.OBJECT
    uint8_t m_bUseMeshMaterial = 1;
    KRangeVector m_MeshRot;
    int32_t m_nUseDirectionAs = 0;
};

class KSparkEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KSparkEmitter)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;  // KEmitter::Destroy under the kind's name
    static void CallBackFun(KObject* emitter);
    uint32_t GetEmitterType() override { return eEmitterType_Spark; }

    KRange m_LineSegmentsRange{5.0f, 5.0f};
    KRange m_TimeBeforeVisibleRange;
    KRange m_TimeBetweenSegmentsRange;
};

class KBeamEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KBeamEmitter)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;  // KEmitter::Destroy under the kind's name
    static void CallBackFun(KObject* emitter);
    uint32_t GetEmitterType() override { return eEmitterType_Beam; }

    uint8_t m_bUseBranching = 0;
    uint8_t m_bUseEndPoint = 0;
    KVector3 m_vEndPoint;
    uint8_t m_bLinkupLifetime = 0;
    KRange m_BranchProbability;
    KRange m_BranchHFPointsRange;
    KRange m_BranchSpawnAmountRange;
    int32_t m_nLowFrequencyPoints = 5;
    int32_t m_nHighFrequencyPoints = 10;
    KRangeVector m_vLowFrequencyNoiseRange;
    KRangeVector m_vHighFrequencyNoiseRange;
    KRangeVector m_oBeamEndRange;
};

class KTrackEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KTrackEmitter)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;  // KEmitter::Destroy under the kind's name
    static void CallBackFun(KObject* emitter);
    uint32_t GetEmitterType() override { return eEmitterType_Track; }

    uint8_t m_bySegmentNum = 10;
    float m_fLineWidth = 0.1f;
    float m_fSampleDiffTime = 0.05f;
    int32_t m_nFaceToType = 0;
    KVector3 m_vFaceToDir{0.0f, 0.0f, 1.0f};
};

// A particle package.
class KParticle : public KResource {
    DECLARE_KRUNTIME_CLASS(KParticle)
public:
    KParticle() = default;
    ~KParticle() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Destroys the definitions and empties the list, then KResource::Destroy.
    void Destroy() override;
    uint32_t GetResourceKind() override { return eResKind_Emitter; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);

    // Marks the package for rebuilding and makes it the owner of every
    // definition of its list.
    void ResetResource();
    // Change callback of every package property: ResetResource.
    static void CallBackFun(KObject* particle);
    // True when some definition respawns dead particles or resets itself, so
    // the effect never ends on its own; false for an empty list.
    bool IsLoopParticleType() const;

    KBasicString m_strFullName{kNullResourceName};   // PACKAGE.OBJECT as stored
    KVector<KEmitter*> m_vecpParticleEmitters;       // owned, in stored order
    KVector3 m_vEmitterSize{2.0f, 2.0f, 2.0f};       // visibility box
    uint8_t m_bAutoDestroy = 1;
    uint8_t m_bAcceptLight = 0;
    uint8_t m_bKeepAttach = 1;
    uint8_t m_bDelayFollow = 0;
    KRange m_EntireInitialDelayRange;                // seconds before the whole package starts
    uint8_t m_bResetRequested = 0;                   // set by ResetResource
};

// The reference that names a particle package and loads it on demand; emitter
// actors and the emitter manager reach packages only through one.
class KParticleProperity : public KResourceProperity<KParticle, eResKind_Emitter> {
    DECLARE_KRUNTIME_CLASS(KParticleProperity)
public:
    void class_PropertiesSetup() override;
};
