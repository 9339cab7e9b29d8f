#pragma once
// KEmitterActor: the level actor that plays a particle package, and
// SEmitterInfo, the handle other code keeps of a spawned emitter (an emitter
// may remove itself at any tick, so callers keep the handle, not the actor).
//
// The actor holds its package through a KParticleProperity and one running
// procedure (KEmitterBase subclass) per emitter definition of the package,
// in the package's order. Each tick it drives them (package and procedure
// start delays, sounds at their delay, warm-up, the inactive interval,
// automatic resets) and removes itself once every procedure has finished
// while m_bAutoDestroy is set; each frame it hands them to the renderer.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KEmitterBase;
class KEffectAttachment;
class KParticleProperity;

class KEmitterActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KEmitterActor)
public:
    KEmitterActor() = default;
    ~KEmitterActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 3; }

    // ---- the actor's operations ----
    void Destroy() override;
    void Tick(double dt) override;
    void InitProperties() override;
    // Creates the package reference when it is missing.
    void SetupProperties() override;
    // Pass 1 hands the actor to the scene map's alpha list; other passes
    // draw the procedures. -1 not alive or first call before any update,
    // 1 hidden, 0 otherwise.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Scale (m_vScaleSize x m_fExtraScale) x rotation x translation
    // (m_Pos + m_vExtraOffset).
    void ComputeCurrentWorldMatrix() override;
    // False hides the effect (not ticked, not drawn).
    void SetEnable(uint8_t enable) override { m_bHidden = enable ? 0 : 1; }
    // The actor record, then the package name; loading builds and resets
    // the emitter from the package. 0.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // The procedures of the package's definitions (the old ones destroyed);
    // nothing when the package does not load. A definition kind above 4 ends
    // the build.
    void BuildEmitter();
    // Resets every procedure and draws the package start delay.
    void ResetEmitter();
    // Stops the sounds the procedures started.
    void StopEmittersSound();
    // The box of m_vEmitterSize centred on the actor (filed again in the
    // level's octree when it was filed).
    void UpdateEmitterBoundingBox();
    // One step of dt seconds (see the class comment).
    void Update(double dt);
    // Whether the package never ends on its own (loads it when needed).
    bool IsLoopParticleType();
    void SetShowMarker(uint8_t show) { m_bShowMarker = show; }

    // Stops the effect: at once (removed from its level, or destroyed when
    // it has none) or gracefully (no new particles; the owner is told
    // through its EraseEmitter). Either way the emitter is marked ending
    // (m_bAutoDestroy) and forgets its owner. Nothing when already destroyed.
    void DestroyEmitter(bool immediately);
    // Drawn even while effects are hidden; un-hides the actor.
    void SetAlwaysShow();
    void SetOwnerActor(KActor* owner) { m_pOwnerActor = owner; }
    void SetEmitterVisible(bool show) { m_bHidden = show ? 0 : 1; }

    uint8_t m_bStarted = 0;
    uint8_t m_bHidden = 0;
    uint8_t m_bRendered = 0;
    KActor* m_pOwnerActor = nullptr;  // not owned
    uint8_t m_bMovingSound = 0;
    KVector3 m_vSoundVelocity{0.0f, 0.0f, 0.0f};
    float m_fMovingSoundMaxRange = 0.0f;
    float m_fRemainDelay = 0.0f;
    uint32_t m_dwEmitterID = 0;  // 0 = none
    uint8_t m_bInScene = 0;      // registered in the scene map (else the manager's table)
    KParticleProperity* m_pParticleProperity = nullptr;  // owned
    int32_t m_bAlwaysShow = 0;
    KBasicString m_strPackageName;              // the package played, PACKAGE.OBJECT
    KVector<KEmitterBase*> m_vecpEmitterProcs;  // one per definition, in package order
    KVector3 m_vEmitterSize{10.0f, 10.0f, 10.0f};
    uint8_t m_bAutoDestroy = 1;  // also the "already ending" mark owners read
    uint8_t m_bAcceptLight = 0;
    uint8_t m_bKeepAttach = 1;   // copies of the package's flags, read by owners
    uint8_t m_bDelayFollow = 0;
    float m_EntireInitialDelayRange[2] = {0.0f, 0.0f};

    KVector3 m_vMotion;  // units per second the actor moves

    // The attachment record of an owner that holds this emitter (not owned;
    // cleared by the owner before it destroys the emitter itself).
    KEffectAttachment* m_pEffectAttachment = nullptr;
    // Applied when the emitter builds its world matrix: the scale is
    // multiplied into m_vScaleSize, the offset added to m_Pos. Moving owners
    // (mobile meshes) set them each tick.
    float m_fExtraScale = 1.0f;
    KVector3 m_vExtraOffset{0.0f, 0.0f, 0.0f};
    uint8_t m_bShowMarker = 0;  // read by level-editing tools only

    // How the procedures' sounds are played and stopped: the audio manager.
    // Tests put recorders here.
    using SoundPlayer = int (*)(KActor* owner, int32_t headRelative, const float position[3],
                                const KBasicString& packageName, const KBasicString& objectName,
                                const float velocity[3], float volume, float maxRange, float minRange,
                                int32_t group, double duration, int32_t* outChannel, int32_t* outPlayID,
                                int32_t loop);
    using SoundStopper = int (*)(int32_t channel, int32_t playID);
    static SoundPlayer s_pfnPlay3DSound;
    static SoundStopper s_pfnStop3DSound;
};

// The handle of a spawned emitter: its id, whether it is in a scene map, and
// the actor when the handle was made (never dereferenced by the handle).
struct SEmitterInfo {
    SEmitterInfo() = default;
    explicit SEmitterInfo(KEmitterActor* emitter);

    // The live actor of this id, or null once the emitter has gone.
    KEmitterActor* GetEmitterActor() const;
    // DestroyEmitter on the live actor; nothing when it has gone.
    void DestroyEmitter(bool immediately) const;

    uint32_t m_dwEmitterID = 0;
    uint8_t m_bInScene = 0;
    KEmitterActor* m_pEmitterActor = nullptr;
};
