#pragma once
// KSkeletalMeshActor: the actor drawn with skinned meshes and skeletal
// animations (every pawn of the game derives from it), and the after-image
// state it carries (KAnimationEffect, KMotionFramesEffect, KMotionRemainImage).
//
// Built so far: what the renderer's skinning and after-image streams read:
// the mesh sections (the actor's own and those of a worn skeleton), the bone
// frames of the current pose, the level-of-detail index, the current motion
// and the after-image trails with their settings; the depth-mode render and
// the hooks the depth pass calls (pose update, section resources, the
// material of a draw batch, the equipment draw). The pose computation, the
// motion clock, equipment and the resource life cycle come with the
// skeletal actors and fill these same members and hooks.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "actors/KSkeletalAnimation.h"
#include "core/KVector.h"

class KSkeletalMeshSection;
class KSkelAnimProperity;
class KMaterialProperity;
class KMaterial;
class CMeshActorState;
class KSkeletalMeshActor;
class KViewport;
class KEmitterActor;

// The skeleton set a turned actor wears (or its own, put aside).
struct STurnSkel {
    KSkelAnimProperity* m_pAnimResName = nullptr;
    KVector<KSkeletalMeshSection*> m_vecpMeshSection;
};

// The after-image instance of one actor for one after-image record of a motion.
class KMotionRemainImage : public KObject {
    DECLARE_KRUNTIME_CLASS(KMotionRemainImage)
public:
    KMotionRemainImage() = default;
    // The embedded copy of the definition goes with the instance.
    ~KMotionRemainImage() noexcept(false) override;
    void class_PropertiesSetup() override;
    // Destroys the material reference and the embedded definition, then KObject::Destroy.
    void Destroy() override;

    KSkeletalMeshActor* m_pOwner = nullptr;
    KBasicString m_strMotionName;
    KRemainImageData m_oRemainData;  // its own copy of the definition
    uint8_t m_byAlpha = 255;
    int32_t m_nTrailBoneIndex = -1;
    KMaterialProperity* m_pMaterialProp = nullptr;
};

// The after-image instances of one motion, in the motion's record order.
class KMotionFramesEffect : public KObject {
    DECLARE_KRUNTIME_CLASS(KMotionFramesEffect)
public:
    KMotionFramesEffect() = default;
    ~KMotionFramesEffect() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Destroys every instance, then KObject::Destroy.
    void Destroy() override;

    KVector<KMotionRemainImage*> m_vecpMotionRemainImage;  // owned
};

// The actor's effect state: one KMotionFramesEffect per motion of its
// animation, and the samples shown now per after-image of the current motion.
class KAnimationEffect : public KObject {
    DECLARE_KRUNTIME_CLASS(KAnimationEffect)
public:
    KAnimationEffect() = default;
    ~KAnimationEffect() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Destroys every motion effect, then KObject::Destroy.
    void Destroy() override;

    KVector<KMotionFramesEffect*> m_vecpMotionFramesEffect;  // owned
    KVector<KVector<SRemainImageSample>> m_vecTrail;         // by after-image index, newest sample first
    int32_t m_bHasRemainImage = 0;
};

class KSkeletalMeshActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KSkeletalMeshActor)
public:
    KSkeletalMeshActor() = default;
    ~KSkeletalMeshActor() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Destroys the sections (own and worn) and the effect state, then KActor's.
    void Destroy() override;
    int GetClassKind() override { return 2; }

    // The resource life-cycle steps the mesh actor states call (frame time).
    virtual void OnUpdateLoseResource(double dt) { (void)dt; }
    virtual void OnUpdateQueryResource(double dt) { (void)dt; }
    virtual void OnUpdateBuildInfo(double dt) { (void)dt; }
    virtual void OnUpdateFadeInWork(double dt) { (void)dt; }
    virtual void OnUpdateRoutineWork(double dt) { (void)dt; }
    virtual void OnUpdateFadeOutWork(double dt) { (void)dt; }
    virtual void OnUpdateReleaseResource(double dt) { (void)dt; }
    CMeshActorState* m_pCurrentState = nullptr;  // shared state object, not owned

    // The sections of the own set (turned 0) or of the worn set (turned 1).
    KVector<KSkeletalMeshSection*>* GetSectionList(uint32_t turned);
    // The settings of after-image j of the current motion, or null.
    KMotionRemainImage* GetRemainImage(int32_t trail);
    // The samples of after-image j now shown, or null.
    const KVector<SRemainImageSample>* GetRemainTrail(int32_t trail);

    // Draws the actor for a pass (viewport, the level's light list, pass
    // code). In the depth modes (3 and 4) the meshes go through the
    // renderer's depth pass. 0.
    virtual int Render(KViewport* viewport, void* lights, int32_t pass);
    // Brings the bone frames up to the current pose (0: the actor's own
    // meshes). The pose is computed by the motion clock; until it runs the
    // frames stay as they are. 0.
    virtual int GetCurrentBonesCoords(int32_t attachments);
    // Makes sure the section resources (meshes, materials) are requested
    // again after a release. Nothing to do while no release state exists.
    virtual void MeshSectionReuseResource();
    // The material of draw batch `section` of mesh `mesh` (an index into the
    // own section list), asynchronously; null when the slot is empty or the
    // material is not loaded.
    virtual KMaterial* GetMaterial(int32_t mesh, int32_t section, int32_t attachments);
    // Draws the worn equipment with the viewport, collecting what it drew in
    // `drawn` (pass code, alpha flag as the caller's). Equipment actors come
    // with the pawns; the base draws nothing. 0.
    virtual int RenderEquip(KViewport* viewport, KVector<KActor*>* drawn, int32_t flags, int32_t pass,
                            int32_t alpha);
    // Creates the animation reference when it is missing.
    void SetupProperties() override;
    // The animation and every section's mesh and materials, loaded at once. 0.
    int DirectQueryResource() override;
    // Appends a section showing the mesh with one material; null on failure.
    KSkeletalMeshSection* AddSection(const KBasicString& meshName, const KBasicString& materialName);

    // Spawns the emitter package `name` at bone `boneName` ("NONE": at the
    // actor) with `offset`, keeps it with the actor and answers it, or null.
    // The emitter attachments come with the skeletal actor's effects; until
    // then nothing is spawned.
    virtual KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& boneName,
                                                 const KVector3& offset, int32_t attachRotation);

    // World position of a bone in the current frame: the bone frame's origin
    // moved to the actor's position; the actor's position for a bone it does
    // not have.
    KVector3 GetBonePosition(uint16_t bone) const {
        if (int32_t(bone) >= m_vecBonesCoords.Count()) return m_Pos;
        return m_Pos + m_vecBonesCoords[bone].origin;
    }

    KSkelAnimProperity* m_pAnimResName = nullptr;
    KVector<KSkeletalMeshSection*> m_vecpMeshSection;  // owned
    KVector<KCoords> m_vecBonesCoords;                 // one frame per mesh bone, current pose
    int32_t m_nLODLevel = 0;                           // negative: nothing to draw
    int32_t m_nCurMotionIndex = -1;
    KAnimationEffect* m_pAnimationEffect = nullptr;    // owned
    STurnSkel* m_pTurnSkel = nullptr;                  // owned
    uint8_t m_bOwnSkeleton = 1;
    uint8_t m_bHasEquip = 0;                           // 1: RenderEquip has equipment to draw
};
