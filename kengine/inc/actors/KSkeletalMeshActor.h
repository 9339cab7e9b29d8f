#pragma once
// KSkeletalMeshActor: the actor drawn with skinned meshes and skeletal
// animations (every pawn of the game derives from it), and the after-image
// state it carries (KAnimationEffect, KMotionFramesEffect, KMotionRemainImage).
//
// The actor as a whole (members, virtual slots, reflected tables, its part
// of the level record, set-up and destruction), its pose (bone frames
// sampled from the motion's key tracks, blending, the injure recoil, bone
// queries), the motion clock and motion selection, and the after-image
// bake. The resource life cycle (KSkeletalMeshActor_Life.cpp), the render
// passes (KSkeletalMeshActor_Render.cpp), the effects and attachments
// (KSkeletalMeshActor_Effect.cpp) have their own files (docs/actors.md,
// "Skeletal actors").
//
// Bone indices handed around (GetBoneIndexByName, hit frames, attachments,
// after-images) are indices into the animation's bone list. The pose is kept
// per bone of the first section's mesh; queries go from an animation bone to
// the mesh bone that the section's bone map links to it.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "actors/KSkeletalAnimation.h"
#include "core/KVector.h"
#include "particles/KEmitterActor.h"

class KSkeletalMeshSection;
class KSkelAnimProperity;
class KMaterialProperity;
class KMaterial;
class CMeshActorState;
class KSkeletalMesh;
class KSkeletalMeshActor;
class KViewport;
class KEmitterActor;
class KLight;
class KMeshActor;
class KAnimMeshActor;
struct SAudioInfo;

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
    // Creates the material reference, named after the definition's material.
    void Init() override;
    // Destroys the material reference and the embedded definition, then KObject::Destroy.
    void Destroy() override;

    // Takes over the definition and finds its bone; then copies the samples
    // the definition caches, or bakes them by playing the motion on the
    // owner (ten per frame, newest first) and fills the cache. 1 when the
    // instance has its samples, 0 when nothing was built (no owner, no
    // animation, bad frames, unknown bone).
    int BuildInfo(KRemainImageData* data);
    // The ribbon's material, asynchronously (null while it loads).
    KMaterial* GetMaterial();
    // Renames the material of the definition copy and of the reference.
    void ChangeMaterial(const KBasicString& name);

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

// An emitter attached to a skeletal actor or to one of its bones.
class KEffectAttachment : public KObject {
    DECLARE_KRUNTIME_CLASS(KEffectAttachment)
public:
    KEffectAttachment() = default;
    ~KEffectAttachment() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // KObject::Destroy; then unlinks the emitter and stops it gracefully
    // unless it is already ending.
    void Destroy() override;

    // The bone index of a record that follows the actor itself, or whose
    // bone is not resolved yet.
    static constexpr uint16_t kNoBone = 0xFFFF;

    KBasicString m_strAttachBoneName;
    uint16_t m_wAttachBoneIndex = 0;  // kNoBone: follows no bone
    KBasicString m_strEmitterName;    // PACKAGE.OBJECT
    KEmitterActor* m_pEmitter = nullptr;
    KVector3 m_vAttachOffset;
    int32_t m_bAttachRotation = 0;
    // The lagging follow of emitters with m_bDelayFollow (TickEmitter).
    KVector3 m_vFollowVelocity;
    float m_fFollowSpeed = 0.0f;
};

// A colour applied to the mesh sections.
class KSkelMeshSectionColor : public KObject {
    DECLARE_KRUNTIME_CLASS(KSkelMeshSectionColor)
public:
    KSkelMeshSectionColor() = default;
    ~KSkelMeshSectionColor() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    int32_t m_bEnableMeshSectionColor = 0;
    uint32_t m_oMeshSectionColor = 0xFFFFFFFFu;  // alpha, red, green, blue in memory order
};

// A per-bone scale setting, edited and saved through reflection; the pose
// does not apply it.
class KBonesAxisScale : public KObject {
    DECLARE_KRUNTIME_CLASS(KBonesAxisScale)
public:
    KBonesAxisScale() = default;
    ~KBonesAxisScale() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // The change hook of m_strBoneName: the bone is looked up again.
    static void CallBackFunction(KObject* scale);

    int32_t m_nScaleType = 0;  // 0 bone position offset, 1 bone axis scale
    KBasicString m_strBoneName;
    int32_t m_nCachedBoneIndex = -1;
    float m_fXAxisScale = 1.0f;
    float m_fYAxisScale = 1.0f;
    float m_fZAxisScale = 1.0f;
};

// One sampled local bone transform of the pose being computed.
struct SSampledBone {
    KQuaternion m_qRotation;
    KVector3 m_vPosition;
    int32_t m_nBoneIndex = 0;  // mesh bone
};

// The two names of an attachment slot (set and read by the pawns).
struct SAttachNamePair {
    KBasicString m_strFirst;
    KBasicString m_strSecond;
};

// A static mesh carried by the actor (CreateStaticMeshAttachment makes a
// KStaticMeshActor; the list owns the record and destroys the actor). The
// equipment pass places it each frame: on the named bone (its index found
// once, 0 until then) with the offsets, or at the actor.
struct SStaticMeshAttachment {
    KActor* m_pMeshActor = nullptr;
    KBasicString m_strAttachBoneName{u"NONE"};
    uint16_t m_wAttachBoneIndex = 0;
    KVector3 m_vPosOffset;
    KRotation m_RotOffset;
    int32_t m_bTurnedForm = 0;  // 0: the own skeleton, 1: the turned form
};

class KSkeletalMeshActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KSkeletalMeshActor)
public:
    static constexpr int32_t kAttachSlots = 11;
    static constexpr int32_t kReleaseReady = 200;

    KSkeletalMeshActor();
    ~KSkeletalMeshActor() noexcept(false) override;

    // ---- slots 1 to 41 (KObject's and KActor's) ----
    void class_PropertiesSetup() override;
    int GetClassKind() override { return 2; }
    // Destroys what the actor owns (sections and animation unless shared,
    // the effect state, attachments, emitter records, colours), then KActor's.
    void Destroy() override;
    int IsIntersectable() override { return 1; }
    // Runs the current resource state with the frame time.
    void Tick(double dt) override;
    void InitProperties() override;
    void SetupProperties() override;
    // Draws the actor for a pass (viewport, the level's light list, pass
    // code). In the depth modes (3 and 4) the meshes go through the
    // renderer's depth pass. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int PostRender(KViewport* viewport, void* lights) override;
    void SetPosition(const KVector3& position) override;
    void SetRotation(const KRotation& rotation) override;
    void OnSetScale(const KVector3& ratio) override;
    // The animation and every section's mesh and materials, loaded at once. 0.
    int DirectQueryResource() override;
    void ReleaseResource() override;
    void QueryResource() override;
    int PossessResource() override { return m_bPossessResource; }
    // The KActor part, then a 24-byte block that is read and discarded.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    void SetHide(int32_t hide) override;

    // ---- slots 42 to 65 ----
    // Draws the actor into the current render target for its shadow (the
    // light set is not used): -1 when it cannot draw, else the result of the
    // last SetCurrentState (0 when no batch was drawn).
    virtual int ShadowRender(KViewport* viewport, void* lights);
    // The shadow map's call (KActor's slot).
    void ShadowRender(KViewport* viewport) override { ShadowRender(viewport, nullptr); }
    // Draws the worn equipment (viewport, light set, depth pass, the
    // attachments' pass code, with cape effects). 0.
    virtual int RenderEquip(KViewport* viewport, KVector<KLight*>* lights, int32_t depthPass, int32_t pass,
                            int32_t withCapeEffects);
    // The resource life cycle, one state step per Tick.
    virtual void OnUpdateReleaseResource(double dt);
    virtual void OnUpdateLoseResource(double dt);
    virtual void OnUpdateQueryResource(double dt);
    // The build in steps 0 to 6, one per call; dt 0 builds at once.
    virtual void OnUpdateBuildInfo(double dt);
    // The timed fade (duration in seconds, start alpha) pawns run themselves.
    virtual void OnUpdateFadeInWork(double dt, double duration, int32_t startAlpha);
    virtual void OnUpdateFadeInWork(double dt);
    virtual void OnUpdateFadeOutWork(double dt, double duration, int32_t endAlpha);
    virtual void OnUpdateFadeOutWork(double dt);
    virtual void OnUpdateRoutineWork(double dt);
    // Whether the release state may let the resources go: kReleaseReady.
    virtual int ReleaseReadiness() { return kReleaseReady; }
    // Runs last in RestoreAnimation.
    virtual void OnInitAnimation() {}
    // Drops to the default motion.
    virtual void ResetPlayMotionPhase() { m_nMotionState = 0; }
    // The motion clock's end notice (event code, motion name).
    virtual void PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
        (void)event;
        (void)motion;
    }
    // Gameplay hit frames of the default / play motion (motion, hit type,
    // index of the hit frame).
    virtual void DHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
        (void)motion;
        (void)type;
        (void)index;
    }
    virtual void PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
        (void)motion;
        (void)type;
        (void)index;
    }
    // The default motion with its end event; answers the actor.
    virtual KSkeletalMeshActor* SetDefaultMotion(int32_t endEvent, const KBasicString& name, double trackTime);
    // Ends the running play motion (its end notice), then plays name once.
    virtual int SetPlayMotion(int32_t endEvent, const KBasicString& name, double trackTime, uint8_t blend,
                              float blendTime);
    // Scales the emitter to the actor's size (bounding radius / 3.5, kept
    // between 0.75 and 1.5 of the y scale, a quarter of the excess beyond).
    virtual void SetEmitterScale(KEmitterActor* emitter);
    // Every emitter record erased at once, the section effects and the
    // equipment's default emitters spawned again.
    virtual void ReSpawnEffect();
    // Plays PACKAGE.OBJECT at the actor; -1 for "NONE", else 0.
    virtual int PlaySound(const KBasicString& name);
    virtual void SetNeedRenderShadow(uint8_t need) { m_bNeedRenderShadow = need; }
    // 1 while hidden or not yet in routine work.
    virtual int IsReallyHide();

    // ---- motion selection ----
    // 1 when name is a motion of the loaded animation, or while the
    // resources are not yet possessed (a name given early is accepted).
    int CheckMotionExistence(const KBasicString& name);
    // Stores name (or "W0ID01" when the animation lacks it) as the idle
    // motion with its track time; 0 once stored (the store refuses nothing).
    int SetDefaultMotion(const KBasicString& name, double trackTime);
    // Plays name once (without ending the running play motion).
    int SetPlayMotion(const KBasicString& name, double trackTime, uint8_t blend, float blendTime);

    // ---- motion clock ----
    // Advances the clock of the set chosen by turned (1: the worn foreign
    // set): key frame, passes, blends and end notices.
    void GetCurrentKeyFrame(int32_t turned);
    // 1 with the key frame set (0 past the motion's end), 0 without a motion.
    int SetKeyFrame(float frame);
    int GetMotionDefaultTrackTime(const KBasicString& name, double& seconds);
    int GetMotionDefaultFrameNum(const KBasicString& name, uint16_t& frames);
    // Bone maps, blend buffers, attachment bones and the motion effects
    // rebuilt for the resources now worn. 0, or -1 when the sections' meshes
    // disagree in bone count or have no bones.
    int RestoreAnimation();
    void ClearMatchIndex();
    void ResetSamplingData();
    // The after-image trails shown for the current key frame.
    void UpdataRemainImage(double dt);

    // ---- pose ----
    // Samples one track of a motion at key frame k. 1, or 0 (outputs
    // untouched) when the track is missing, empty or its keys are short.
    static int GetBonePosQuatByKeyFrame(KMotionFrames* motion, int32_t track, KVector3& position,
                                        KQuaternion& rotation, float k, bool loop);
    // Recomputes m_vecBonesCoords for the set chosen by turned. 0.
    virtual int GetCurrentBonesCoords(int32_t turned);
    // 1 with the animation bone index of name, or 0.
    int GetBoneIndexByName(const KBasicString& name, uint16_t& index);
    // World position of an animation bone; the world centre without
    // resources or for a bone the mesh does not have.
    KVector3 GetBonePosition(uint16_t bone);
    // World position of a point given in the bone's axes.
    KVector3 GetBonePosition(uint16_t bone, float ox, float oy, float oz);
    // World orientation of an animation bone; (0, 0, 0) for one it lacks.
    KRotation GetBoneRotation(uint16_t bone);
    // m_oActorCoords from m_Pos and m_Rot.
    void RebuildActorCoords();
    // The pose frame of an animation bone, or null.
    const KCoords* GetBoneFrame(uint16_t bone);
    // The after-image bake's samples of an animation bone on the current
    // motion (held, key frames set by SetKeyFrame): ten per frame from start
    // to end, newest first, into out. Every sample and the pose left behind
    // are those of SetKeyFrame, GetCurrentBonesCoords(0), GetBoneFrame and
    // GetBoneRotation per sample; between the first and the last sample only
    // the bones those read or that change with every pose are posed.
    void BakeBoneTrail(uint16_t bone, int32_t start, int32_t end, KVector<SRemainImageSample>& out);

    // ---- colours, flashes, materials ----
    void SetRhythmColor(int32_t on, uint32_t colour, float period);
    void SetPVPColor(int32_t on, uint32_t colour);
    void StartHitFlash();
    void StartInjureRecoil();
    void ClearAllAttachmentShow();
    int32_t SetAttachmentShow(int32_t slot);
    // The material of slot `material` of section `section` (turned: the
    // worn foreign set), loaded at once; null with a log line for an index
    // past the lists. The renderer asks every frame, so each of the two
    // gaps (no such section, no such material) is logged once per actor.
    virtual KMaterial* GetMaterial(int32_t section, int32_t material, int32_t turned);
    // Stores value in the section's skeletal mesh's reuse field (set: the
    // renderer binds the skinned buffer as it is) and answers the mesh; null
    // with a log line for an index past the list.
    KSkeletalMesh* MeshSectionReuseResource(int32_t section, int32_t value, int32_t turned);

    // ---- helpers the renderer and the set-up code use ----
    // The sections of the own set (turned 0) or of the worn set (turned 1).
    KVector<KSkeletalMeshSection*>* GetSectionList(uint32_t turned);
    // The settings of after-image j of the current motion, or null.
    KMotionRemainImage* GetRemainImage(int32_t trail);
    // The samples of after-image j now shown, or null.
    const KVector<SRemainImageSample>* GetRemainTrail(int32_t trail);
    // Appends a section showing the mesh with one material; null on failure.
    KSkeletalMeshSection* AddSection(const KBasicString& meshName, const KBasicString& materialName);
    // Spawns the emitter package `name` at bone `boneName` ("NONE": at the
    // actor) with `offset`, keeps it with the actor and answers it, or null.
    virtual KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& boneName,
                                                 const KVector3& offset, int32_t attachRotation);
    // Asks for every resource again, whatever the state (a pose found one
    // missing). Shows or hides the attached emitters.
    void AbsoluteQueryResource();
    void HideAttachEmitter(int32_t hide);

    // ---- the resource life cycle (KSkeletalMeshActor_Life.cpp) ----
    // Possession on: unresolved emitter bones are looked up (unknown ones
    // hide their emitter). Possession off: emitters hidden, bones unresolved.
    void SetPossessResource(uint8_t possess);
    // 1 when every equipment attachment (slot 3, the cape, excepted) has its
    // mesh and materials; ready ones go straight to routine work.
    int QueryEquipAttachmentResource();
    // The build steps a frame may run for all skeletal actors together.
    static constexpr int32_t kBuildStepsPerFrame = 61;
    // After-image data is built for this many motions per build call.
    static constexpr int32_t kBuildMotionChunk = 40;
    static constexpr float kFadeInSeconds = 0.4f;
    static constexpr float kFadeOutSeconds = 0.3f;

    // ---- effects and attachments (KSkeletalMeshActor_Effect.cpp) ----
    KEmitterActor* SpawnEffect(const KBasicString& name, const KVector3& offset);
    // Moves the kept emitters with their bones or the actor.
    void TickEmitter(double dt);
    // Fires the hit frames the playing motion passed since the last call.
    void TrackFrameEffect();
    void RefreshMeshSectionEffectAttachment();
    // Puts each section effect linked to a bone of the actor's animation on
    // that bone (AttachActor): for an actor drawn outside every level (a
    // preview's mount), whose effects no level moves. The others stay.
    void AttachMeshSectionEffects();
    void EraseEmitter(KActor* emitter) override;
    void EraseEmitterbyName(const KBasicString& name, int32_t destroyNow);
    void EraseEmitterbyActor(KEmitterActor* emitter, int32_t destroyNow);
    void EraseAllEmitter(int32_t destroyNow);
    // An equipment attachment for a slot (kind 3: the cape), or null when
    // the package's catalogue does not list it.
    KMeshActor* CreatAttachment(const KBasicString& fullName, const KBasicString& materialName, int32_t kind,
                                int32_t cloakArg);
    KMeshActor* CreateStaticMeshAttachment(const KBasicString& fullName, const KBasicString& materialName,
                                           const KBasicString& boneName, const KVector3& posOffset,
                                           const KRotation& rotOffset, int32_t turnedForm);
    void DestroyStaticMeshAttachment(int32_t turnedForm);
    // An animated attachment plays once at speed 0.6 as one element, neither
    // scattered nor dropped onto the ground, its mesh built at once.
    static void SetUpAnimatedAttachment(KAnimMeshActor* actor);
    int32_t ClearAttachmentShowFlag(int32_t slot);

    // ---- turning, attaching, footsteps ----
    // Wears set (or, with null, the own set again). 1, or 0 when asked to
    // return while not turned. colour: four bytes alpha, red, green, blue.
    int TurnSkel(STurnSkel* set, const uint32_t* colour);
    void AttachActor(KActor* actor, const KBasicString& boneName);
    int AttachActor(KActor* actor, uint16_t bone);
    // The footstep effect package of the ground quarter under the actor.
    void GetFootStepEffectPkgName(KBasicString& out);

    // How PlaySound reaches the audio manager (tests put a recorder here).
    using Play3DSoundFn = int (*)(KActor* owner, int32_t headRelative, const float position[3],
                                  const KBasicString& packageName, const KBasicString& objectName,
                                  const SAudioInfo& info, int32_t group, double duration, int32_t* outChannel,
                                  int32_t* outPlayID, int32_t loop);
    static Play3DSoundFn s_pfnPlay3DSound;

    // ---- drawing (KSkeletalMeshActor_Render.cpp) ----
    // Keeps the viewport's world transform (a scratch one without a
    // viewport), puts `world` in its place and gives it to the renderer
    // (world 256); the destructor restores the viewport's.
    class SWorldTransformScope {
    public:
        SWorldTransformScope(KViewport* viewport, const KMatrix& world);
        ~SWorldTransformScope();
        SWorldTransformScope(const SWorldTransformScope&) = delete;
        SWorldTransformScope& operator=(const SWorldTransformScope&) = delete;

    private:
        KMatrix m_Own;
        KMatrix* m_pMatrix;
        KMatrix m_Kept;
    };
    // An actor colour (alpha in the low byte) as the renderer's colour record.
    static KColor ToRenderColor(uint32_t colour);
    // How the main passes draw the sections: the actor's own look, or that of
    // a cloak drawing its inner actor (docs/actors.md, "Skeletal drawing").
    struct SSkelPassStyle {
        KActor* m_pBlendTimer = nullptr;  // runs the timed blend (null: the actor)
        int32_t m_bUsePVPColor = 1;
        // A tint that replaces the section and render colours (a cloak's own).
        int32_t m_bTint = 0;
        KColor m_oTint;
        // The material of a batch instead of GetMaterial (null: GetMaterial).
        KMaterial* (*m_pfnBatchMaterial)(void* context, KSkeletalMeshActor* actor, int32_t section,
                                         int32_t batch) = nullptr;
        void* m_pContext = nullptr;
        KVector<KLight*>* m_pEquipLights = nullptr;  // the equipment's lights (null: m_vecpLight)
    };
    // The draw passes of the main pass and the shadow request. 1 when every
    // section was drawn, 0 when a section, material or stream ended the frame.
    int DrawMainPasses(KViewport* viewport, void* lights, const SSkelPassStyle& style);
    // The after-image ribbons of the current motion: the last draw's result, or -1.
    int RenderRemainImage(KViewport* viewport);
    // The render colour rule into m_bRenderColor and m_dwRenderColor: the
    // timed blend colour, the rhythm pulse, then the PVP colour.
    void ComputeRenderColor(KActor* blendTimer, int32_t withPVP);

    // ---- members ----
    KSkelAnimProperity* m_pAnimResName = nullptr;
    KVector<KSkeletalMeshSection*> m_vecpMeshSection;  // owned unless m_bKeepResource
    KVector<KCoords> m_vecBonesCoords;                 // one model-space frame per mesh bone
    KVector<KBonesAxisScale*> m_vecpBoneScale;         // owned
    int32_t m_nLODLevel = 0;                           // negative: nothing to draw
    KVector<SSampledBone> m_vecSampledBones;
    int32_t m_nCurMotionIndex = -1;
    KBasicString m_strDefaultMotion{u"W0ID01"};
    KBasicString m_strPlayMotion{u"W0ID01"};
    int32_t m_nDefaultMotionEndEvent = 7;
    int32_t m_nPlayMotionEndEvent = 7;
    int32_t m_nMotionState = 0;  // 0 default, 1 play requested, 2 play running
    double m_dDefaultTrackTime = 0.0;
    double m_dPlayTrackTime = 1.0;
    int32_t m_bMotionHold = 0;
    double m_dMotionStartTime = 0.0;  // kStartAtOnce: the pass starts at the next update
    float m_fCurKeyFrame = 0.0f;
    uint8_t m_bMotionBlendingProperties = 0;
    uint8_t m_bBlending = 0;
    float m_fMotionBlendingTime = 1.0f;
    KVector<KVector3> m_vecBlendFromPos;
    KVector<KQuaternion> m_vecBlendFromRot;
    KVector<KVector3> m_vecBlendToPos;
    KVector<KQuaternion> m_vecBlendToRot;
    KAnimationEffect* m_pAnimationEffect = nullptr;  // owned
    int32_t m_nLastKeyFrame = -1;
    int32_t m_nLastEffectFrame = -1;
    KVector<KEffectAttachment*> m_vecpAttachEmitter;  // owned
    KVector<SEmitterInfo> m_vecSectionEffect;
    // The bone of each section effect, same order (-1: it follows the actor).
    KVector<int32_t> m_vecSectionEffectBone;
    int32_t m_bEmitterStateLocked = 0;
    KActor* m_apAttachment[kAttachSlots] = {};
    KBasicString m_astrAttachBoneName[kAttachSlots];
    uint16_t m_awAttachBoneIndex[kAttachSlots] = {};
    SAttachNamePair* m_apAttachName[kAttachSlots] = {};
    KVector<SStaticMeshAttachment*> m_vecpStaticMeshAttachment;  // owned records
    uint8_t m_bHitFlash = 0;
    uint8_t m_byHitFlashLevel = 0;
    double m_dHitFlashTime = 0.0;
    uint8_t m_bInjureRecoil = 0;
    int32_t m_nInjureRecoilAngle = 0;
    double m_dInjureRecoilTime = 0.0;
    uint8_t m_bAnimationRestored = 0;
    uint8_t m_bKeepResource = 0;
    uint8_t m_bKeepResourceSaved = 0;
    uint8_t m_byBuildStep = 0;
    KCoords m_oActorCoords;  // model space into world space
    KVector<KSkelMeshSectionColor*> m_vecpMeshSectionColor;  // owned
    uint32_t m_dwSectionColor = 255;
    float m_fFadeInTime = 0.0f;
    float m_fFadeOutTime = 0.0f;
    uint8_t m_bOwnSkeleton = 1;
    STurnSkel* m_pTurnSkel = nullptr;  // owned
    uint8_t m_abAttachmentShow[kAttachSlots] = {};
    uint8_t m_bRenderFlag = 0;
    uint8_t m_bDepthPass = 0;
    uint8_t m_bNeedRenderShadow = 0;
    uint8_t m_bNotifyDefaultMotionEnd = 0;
    double m_dCurTime = 0.0;
    double m_dElapsed = 0.0;
    double m_dTrackTime = 0.0;
    int32_t m_bUseStateMaterial = 0;
    uint8_t m_byMaterialGapLogged = 0;  // GetMaterial's gaps logged: 1 section, 2 material
    int32_t m_bRenderColor = 0;
    uint32_t m_dwRenderColor = 255;
    CMeshActorState* m_pResourceState = nullptr;  // shared state singleton, not owned
    uint8_t m_bPossessResource = 0;
    int32_t m_bBlendFromValid = 0;
    int32_t m_bRhythmColor = 0;
    uint32_t m_dwRhythmColor = 255;
    float m_fRhythmSpeed = 0.0f;
    float m_fRhythmPhase = 0.0f;
    float m_fRhythmStartTime = 0.0f;
    int32_t m_nBuildMotionIndex = 0;
    int32_t m_bPVPColor = 0;
    uint32_t m_dwPVPColor = 255;

    static constexpr double kStartAtOnce = -9999.0;

private:
    // The 11 equipment bone indices from their bone names ("NONE": 0).
    void ResolveEquipBoneIndices();
    // The end of both builds: section streams, alpha 0, possession, section
    // effects, then the fade-in state.
    void FinishBuild(bool synchronous);
    // Step 0 of the build: the blend pose arrays sized to the largest bone
    // count; false (logged) when the meshes have no bones.
    bool BuildPoseArrays();
    // The after-images of a motion, made anew on the motion's effect record.
    void AddRemainImages(KMotionFramesEffect* effect, KMotionFrames* motion);
    // Step 2: after-image data from m_nBuildMotionIndex on; true once every
    // motion is done.
    bool BuildMotionEffects();
    // The animation work of the fade and routine states.
    void AnimationWork(double dt);

    // The bone-map and frame-list step of the clock for the set chosen by
    // turned; false (logged) when the mesh or animation will not load or
    // the map is empty.
    bool PrepareBoneMap(int32_t turned);
    // The mesh bone whose bone-map entry is the animation bone, or -1.
    int32_t MeshBoneOf(uint16_t bone);
    KVector<KSkeletalMeshSection*>* WornSections(int32_t turned);
    KSkelAnimProperity* WornAnimation(int32_t turned);
    // The mesh bones (ascending) whose frames a sample of the animation bone
    // reads, or that a pose changes whatever the key frame (bones without a
    // sampled track compose with their parent again each time), with their
    // ancestors; false when GetCurrentBonesCoords(0) would not take the
    // plain sampling path (no resources or map, blending, injure recoil).
    struct SBakeBone {
        int32_t m_nBone;    // mesh bone
        int32_t m_nTrack;   // its sampled track, or -1
        int32_t m_nParent;  // the parent it composes with, or -1
    };
    struct SBakePose {
        KMotionFrames* m_pMotion = nullptr;
        std::vector<SBakeBone> m_vecBones;  // ascending
    };
    bool PrepareBakeBones(uint16_t bone, SBakePose& pose);
    // GetCurrentBonesCoords(0) restricted to those bones.
    void PoseBakeBones(const SBakePose& pose);
};
