#pragma once
// Particle packages (KParticle, resource kind 5) and the emitter definitions
// they hold (KEmitter and its five kinds). The resource manager's particle
// record reader fills them from ".kwea" package blocks; emitter actors play
// them. A loaded package is shared and never changed by playing.
#include <cstdint>

#include "KBasicString.h"
#include "KMath.h"
#include "KResource.h"
#include "KVector.h"

class KParticle;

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

    KBasicString m_strMaterialRes{u"SYS.009"};  // the particles' material, PACKAGE.OBJECT
    KParticle* m_pOwnerParticle = nullptr;      // the package holding the definition
};

class KSpriteEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KSpriteEmitter)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return eEmitterType_Sprite; }
};

class KMeshEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KMeshEmitter)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return eEmitterType_Mesh; }

    KBasicString m_strStaticMeshResName;  // the emitted mesh, PACKAGE.OBJECT (empty: none)
};

class KSparkEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KSparkEmitter)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return eEmitterType_Spark; }
};

class KBeamEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KBeamEmitter)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return eEmitterType_Beam; }
};

class KTrackEmitter : public KEmitter {
    DECLARE_KRUNTIME_CLASS(KTrackEmitter)
public:
    void class_PropertiesSetup() override;
    uint32_t GetEmitterType() override { return eEmitterType_Track; }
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

    KBasicString m_strFullName{kNullResourceName};   // PACKAGE.OBJECT as stored
    KVector<KEmitter*> m_vecpParticleEmitters;       // owned, in stored order
    KVector3 m_vEmitterSize{2.0f, 2.0f, 2.0f};       // visibility box
    uint8_t m_bAutoDestroy = 1;
    uint8_t m_bAcceptLight = 0;
    uint8_t m_bKeepAttach = 1;
    uint8_t m_bDelayFollow = 0;
};
