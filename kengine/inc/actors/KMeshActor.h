#pragma once
// Mesh actors: actors drawn with a mesh resource (houses, rocks, lamp posts,
// equipment hanging from a bone).
//
// KMeshActor names its mesh (m_pMeshProp) and its materials
// (m_vecpMeshMaterialProp, one per mesh material; a section's material index
// indexes the list) through resource properties and never owns the
// resources. It walks a resource life cycle of seven states (the
// CMeshActorState singletons): lose resource, query resource, build info,
// fade in (1.7 s), routine work, fade out (1.3 s), release resource, one
// state step per Tick. Fades sum their time in single precision and end on
// the first tick whose sum reaches the duration.
//
// Besides the life cycle it carries the attached emitters (which follow the
// actor), the optional effect materials and the water settings, a timed
// FadeToAlpha used by the camera-collision check, billboard orientation
// modes, its part of the level actor record and the mesh-accurate ray and
// box queries (KMeshActorQuery.cpp). The subclasses create the mesh
// property and draw the sections: KStaticMeshActor (KStaticMeshActor.cpp)
// and KAnimMeshActor.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "actors/KMesh.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KVector.h"

class CMeshActorState;
class KAnimMesh;
class KEmitterActor;
class KMaterial;
class KMaterialProperity;
class KMeshProperity;
class KRenderInterface;
class KRenderTexture;
class KSceneMap;
class KStaticMesh;
class KViewport;

// Render pass codes: 0 everything, 1 the main pass (translucent parts are
// deferred to the scene map's alpha list), 2 the deferred translucent
// actors, 3 a depth pass that defers translucent actors, 4 a depth pass.
constexpr int32_t kRenderModeAll = 0;
constexpr int32_t kRenderModeMain = 1;
constexpr int32_t kRenderModeAlpha = 2;
constexpr int32_t kRenderModeDepth = 3;
constexpr int32_t kRenderModeDepthAlpha = 4;

// The water settings of a mesh actor (the renderer's water effect reads
// them) and the level actors mirrored in its surface.
class KWaterPropData : public KObject {
    DECLARE_KRUNTIME_CLASS(KWaterPropData)
public:
    // At most this many names of the mirror list are used.
    static constexpr int32_t kMaxMirrorNames = 40;

    KWaterPropData() = default;
    ~KWaterPropData() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Appends the actors of the current level named in the mirror list (at
    // most the first 40 names; unknown and empty names find nothing; actors
    // already destroyed are skipped). The list is not emptied first.
    void DigestMirrorActorList();
    // The first 40 names of a comma-separated list, in order (empty names kept).
    static KVector<KBasicString> SplitMirrorNames(const KBasicString& list);

    uint32_t m_bUseMirror = 1;
    KColor m_oBaseColor{255, 0, 0, 0};  // alpha (not read by the effect), red, green, blue
    float m_fBaseAlpha = 0.5f;
    float m_fAlpha = 0.5f;
    float m_fPlaneZ = 0.0f;
    float m_fDistort = 0.05f;
    KVector3 m_vShift1{0.01f, 0.02f, 1.0f};
    KVector3 m_vShift2{0.01f, -0.005f, 3.0f};
    uint8_t m_bySpecularPower = 64;
    KBasicString m_strMirrorActorNameList;
    KVector<KActor*> m_vecpMirrorActor;  // not owned
};

// An effect material bound to one material index of the mesh, drawn by the
// renderer's water or bump effect instead of the plain material.
class KOptionalMaterialData : public KObject {
    DECLARE_KRUNTIME_CLASS(KOptionalMaterialData)
public:
    enum EShowType : int32_t { SHOW_ALWAYS = 0, SHOW_WITH_EFFECT = 1 };

    KOptionalMaterialData() = default;
    ~KOptionalMaterialData() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Destroys the material property, then KObject::Destroy.
    void Destroy() override;
    // Creates the material property when missing and names it m_strPkgName.
    void Digest();
    static void CallBackFunction(KObject* object);

    int32_t m_nMaterialIndex = 0;
    int32_t m_eShowType = SHOW_ALWAYS;
    KBasicString m_strPkgName;
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned
};

// One emitter attached to a mesh actor. Freeing a record whose emitter is
// set destroys the emitter at once.
struct SAttachEmitterData {
    SAttachEmitterData() = default;
    ~SAttachEmitterData();
    SAttachEmitterData(const SAttachEmitterData&) = delete;
    SAttachEmitterData& operator=(const SAttachEmitterData&) = delete;

    KEmitterActor* m_pEmitter = nullptr;
    KVector3 m_vOffset;                   // in the actor's frame (scaled and turned with it)
    KVector3 m_vScale{1.0f, 1.0f, 1.0f};  // relative to the actor's scale
    uint32_t m_bFollowRotation = 1;
};

// A world triangle handed to the projectors: the three corners in the
// face's wedge order.
struct SCollisionTriangle {
    KVector3 m_vP[3];
};

class KMeshActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KMeshActor)
public:
    enum EOrientationMode : int32_t { ORI_NORMAL = 0, ORI_CAMERA_YAW = 1, ORI_CAMERA = 2 };
    static constexpr int kMeshClassKind = 17;

    KMeshActor() = default;
    ~KMeshActor() noexcept(false) override = default;

    // ---- KObject and KActor operations ----
    void class_PropertiesSetup() override;
    int GetClassKind() override { return kMeshClassKind; }
    // Attached emitters, the mesh property, the material properties and
    // optional materials (entries cleared, lengths kept), the water data,
    // then KActor::Destroy.
    void Destroy() override;
    // Hides the attached emitters when the actor was not drawn since the
    // last tick, then runs the current state's step.
    void Tick(double dt) override;
    // The world matrix and no lights selected.
    void InitProperties() override;
    // A box of radius 10 and half height 10, then KActor::SetupProperties.
    void SetupProperties() override;
    // The part every mesh actor shares: emitter placement (while the
    // resources are held), orientation, vertex normals. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int PostRender(KViewport* viewport, void* lights) override;
    void SetPosition(const KVector3& position) override;
    // Loads the mesh and every material at once and enters routine work. 0;
    // -1 (logged) when the mesh cannot be loaded: the actor is hidden and
    // left waiting in the lose-resource state.
    int DirectQueryResource() override;
    void ReleaseResource() override;
    void QueryResource() override;
    int PossessResource() override;
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    void SetHide(int32_t hide) override;
    void EraseEmitter(KActor* emitter) override;

    // ---- the mesh actor's own virtual operations ----
    virtual void PlayAnimOnce() {}
    // The actor's collision box from the mesh's box.
    virtual void UpdateObjectPropertiesToActor(KMesh* mesh);
    virtual void OnUpdateReleaseResource(double dt);
    virtual void OnUpdateLoseResource(double dt);
    virtual void OnUpdateQueryResource(double dt);
    virtual void OnUpdateBuildInfo(double dt);
    virtual void OnUpdateFadeInWork(double dt);
    virtual void OnUpdateFadeOutWork(double dt);
    virtual void OnUpdateRoutineWork(double dt);
    // DirectQueryResource that lets the loading screen repaint between loads.
    virtual int DirectQueryResourceForLoadMap();
    // Replaces the mesh by its full name and rebuilds the material list from
    // it; null (nothing changed but the attached emitters) when it is missing.
    virtual KMesh* SetMeshData(const KBasicString& name, uint8_t spawnIntoLevel);
    virtual void ShowMeshInfo();
    virtual void BuildMaterialData() {}

    // ---- materials ----
    // The mesh, asynchronously (null while it loads) / synchronously.
    KMesh* GetMesh();
    KMesh* DirectGetMesh();
    // Rebuilds the material list from the loaded mesh's materials.
    void RefMeshResourceMaterial();
    // Grows the list to index + 1 entries (new ones unnamed) and names entry index.
    void UpdateMaterial(int32_t index, const KBasicString& name);
    // Appends properties named after the mesh's own materials until the list
    // covers every material of the mesh (one log line when it had to).
    void FillMissingMaterialSlots(KMesh* mesh);
    // Names the mesh ("PACKAGE.OBJECT") without loading it.
    void SetMeshName(const KBasicString& fullName);

    // ---- display ----
    // A timed change of the alpha level (advanced in routine work).
    void FadeToAlpha(uint8_t target, float seconds);
    void SetHitFlash(uint8_t flash, uint8_t level) {
        m_bHitFlash = flash;
        m_byHitFlashLevel = level;
    }

    // ---- the life cycle ----
    void SetResourceState(CMeshActorState* state) { m_pResourceState = state; }
    CMeshActorState* GetResourceState() const { return m_pResourceState; }
    bool IsInState(CMeshActorState* state) const { return m_pResourceState == state; }

    // ---- attached emitters ----
    KEmitterActor* SpawnAttachEmitter(const KBasicString& name, const KVector3& offset, const KVector3& scale,
                                      uint32_t follow, uint8_t spawnIntoLevel);
    void SpawnMeshDefaultAttachEmitter(uint8_t spawnIntoLevel);
    void DestroyAllAttachEmitter();
    void HideAttachEmitter(int32_t hide);
    void HideTriggerEmitter(int32_t hide);
    // Places every attached emitter at the actor (position, scale, rotation);
    // records whose emitter is gone or destroyed are dropped with a log line.
    void PlaceAttachEmitters();
    // Where an emitter with this offset sits: offset scaled with the actor,
    // turned with it, plus the position.
    KVector3 AttachEmitterPosition(const KVector3& offset);

    // How an attached emitter is spawned (the emitter manager; tests put a
    // recording spawn of their own here).
    using SpawnEmitterFn = KEmitterActor* (*)(const KVector3& position, const KBasicString& name, KActor* owner,
                                              bool spawnIntoLevel);
    static SpawnEmitterFn s_pfnSpawnEmitter;
    static KEmitterActor* SpawnEmitterThroughManager(const KVector3& position, const KBasicString& name,
                                                     KActor* owner, bool spawnIntoLevel);

    // ---- queries (KMeshActorQuery.cpp) ----
    // Appends the world triangles (three corners each) inside the box that
    // face against the direction; the number appended.
    int CollectCollisionTriangle(KVector<SCollisionTriangle>& out, const KOBB& box, const KVector3& direction);

    // ---- change callbacks of the reflected properties ----
    static void MeshActorCallBackFunction(KObject* object);
    static void UseWaterCallBack(KObject* object);

    KBasicString m_strMeshResProp;
    KMeshProperity* m_pMeshProp = nullptr;                   // owned; created by the subclass
    KVector<KMaterialProperity*> m_vecpMeshMaterialProp;     // owned
    KVector<SAttachEmitterData*> m_vecpAttachEmitter;        // owned
    uint8_t m_bDrawVertexNormal = 0;
    uint8_t m_bUseLightOperation = 1;
    uint8_t m_bHitFlash = 0;
    uint8_t m_byHitFlashLevel = 0;
    uint8_t m_bUseSectionColor = 0;
    KColor m_SectionColor{255, 0, 0, 0};
    int32_t m_nSectionColorMode = 0;
    float m_fFadeInDuration = 1.7f;
    float m_fFadeOutDuration = 1.3f;
    float m_fFadeInTime = 0.0f;
    float m_fFadeOutTime = 0.0f;
    uint32_t m_bFadingUp = 0;
    uint32_t m_bFadingDown = 0;
    float m_fFadeRate = 0.0f;
    uint8_t m_byFadeTarget = 255;
    int32_t m_eOrientationMode = ORI_NORMAL;
    uint32_t m_bUseWaterEffect = 0;
    KWaterPropData* m_pWaterProp = nullptr;  // owned; set exactly while m_bUseWaterEffect is
    KVector<KOptionalMaterialData*> m_vecpOptionMaterialData;  // owned
    uint32_t m_bEnableCollisionAlpha = 1;
    uint32_t m_bCollisionAlphaActive = 0;
    int32_t m_nCollisionAlphaStamp = -1;
    KRenderTexture* m_pMirrorRT = nullptr;        // the renderer's; set by the scene's mirror pass
    CMeshActorState* m_pResourceState = nullptr;  // one of the seven singletons; not owned
    uint8_t m_bRenderedSinceTick = 0;
    // The fraction of rate x dt FadeToAlpha has not applied yet: carried to
    // the next frame so that a fade ends at any frame rate.
    float m_fFadeCarry = 0.0f;

protected:
    // The synchronous load shared by both DirectQueryResource forms.
    int DirectQueryResourceImpl(bool repaint);
    // Names the properties of an empty list after the mesh's materials.
    void FillMaterialListFromMesh(KMesh* mesh);
    // Re-files the actor in its level with the mesh's box.
    void RefileWithMesh(KMesh* mesh);
    // The mesh InitProperties starts with: with an empty mesh name the
    // resource manager's default mesh of the resource kind, fading in at
    // once (true); otherwise the mesh property takes the name and the actor
    // waits in the lose-resource state for QueryResource (false).
    bool InitMeshByName(uint32_t resourceKind);

    // ---- the section draws of KStaticMeshActor and KAnimMeshActor ----
    // The start of their Render: false when nothing is drawn in this pass:
    // the actor is hidden or does not hold its resources, or it is not fully
    // opaque in a main or depth pass and goes to the scene map instead (its
    // skeletal list while the camera-collision fade holds, else its alpha
    // list). A collision fade whose occlusion stamp is stale fades back to
    // opaque first; the alpha pass of an actor that is not fully opaque
    // draws as pass 0.
    bool BeginSectionRender(int32_t& pass);
    // The lights selected again when they are dirty; the box while it is
    // drawn or the actor is marked.
    void PrepareSectionLights(KViewport* viewport, void* lights);
    // Alpha level, lighting with the selected lights and the diffuse stage
    // of a section draw.
    void SetSectionLighting(KRenderInterface* r);
    // The texture factor of a section draw: the mark colour while marked;
    // during a hit flash the section colour brightened by twice the flash
    // level (sectionColor) or the flash level as grey; otherwise the section
    // colour, modulated by `blend` while the blend colour is on
    // (sectionColor), or `blend` itself.
    void SetSectionTextureFactor(KRenderInterface* r, bool sectionColor, uint32_t blend);
    // The ray test of the mesh actors that answer with their collision box
    // only: 0 outside routine work, else KActor's box test (1 with the point
    // and the normal (0, 0, 1)).
    int CheckIntersectCollisionBox(const KVector3& origin, const KVector3& direction, float& outDistance,
                                   KVector3& outPoint, KVector3& outNormal);

public:
    // How a furniture piece's mesh stands in the guild house: 1 a floor
    // cover, 2 floor furniture or a wall item, 3 a top item; 0 a mesh that
    // is no furniture. Another value is refused (false) and changes nothing.
    bool SetFurnitureType(int32_t type);
    int32_t m_nFurnitureType = 0;
};

class KStaticMeshActor : public KMeshActor {
    DECLARE_KRUNTIME_CLASS(KStaticMeshActor)
public:
    static constexpr uint32_t kStaticMeshKind = 0x12000002u;
    // The shine: drawn up to this distance, full up to the near distance.
    static constexpr float kShineFarDistance = 1300.0f;
    static constexpr float kShineNearDistance = 300.0f;

    KStaticMeshActor() = default;
    ~KStaticMeshActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The night material and the shine, then KMeshActor::Destroy.
    void Destroy() override;
    int IsIntersectable() override { return (m_bCanbeStand || m_bShowTip) ? 1 : 0; }
    uint32_t GetActorKind() override { return kStaticMeshKind; }
    void Tick(double dt) override;
    // With an empty mesh name: the resource manager's default static mesh,
    // fading in at once; otherwise waits (lose resource) for QueryResource.
    // Then the night material and the shine.
    void InitProperties() override;
    // Creates the static mesh property (once), night material "SYS.008".
    void SetupProperties() override;
    // Draws the sections for a pass (see docs/actors.md). The last draw's
    // result, 0 when nothing was drawn, -1 when a material is refused.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The shine billboard while the night light is on.
    int PostRender(KViewport* viewport, void* lights) override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    void OnUpdateBuildInfo(double dt) override;
    void BuildMaterialData() override;
    // Copies the night-light and shine settings and rebuilds the target's shine. 0.
    virtual int CloneProperties(KStaticMeshActor* target);

    // The mesh when it is loaded, else null.
    KStaticMesh* GetStaticMesh();
    void SetNightMaterial();
    void BuildShineActor();
    void RequestNightLight(uint8_t on);
    void TickNightLight(double dt);

    static void CallBackFunctionNightMaterial(KObject* object);
    static void CallBackFunctionShine(KObject* object);

    uint8_t m_bAcceptNightLight = 0;
    uint8_t m_bAcceptRandomLight = 1;
    uint8_t m_bActiveNightLight = 0;
    KBasicString m_strNightMaterialName;
    KMaterialProperity* m_pNightMaterialProp = nullptr;  // owned
    float m_fNightLightDelay = 0.0f;
    uint8_t m_bNightLightRequest = 0;
    uint8_t m_bAcceptSpecularLight = 0;
    uint8_t m_bShowTip = 0;
    KBasicString m_strTipText{u"提示文字"};
    uint8_t m_bShowShine = 0;
    KVector3 m_vShineOffset;
    KBasicString m_strShineMeshName{u"SYSTEM.SHINE"};
    KBasicString m_strShineMaterialName{u"NONE"};
    KStaticMeshActor* m_pShineActor = nullptr;  // owned; in no level

protected:
    // The shine billboard at the shine offset, faded by distance and angle;
    // only while the night light is on unless the caller says otherwise.
    void DrawShine(KViewport* viewport, void* lights, bool onlyAtNight = true);
};

// A vertex-animated mesh drawn as a group of elements (grass, flowers,
// flocks; one element for the attachments of skeletal actors). Every element
// shares the positions of the current frame; each has its own offset inside
// a disc or box around the actor, an optional random scale and turn about z
// and, when it follows the ground, a height, a tilt and the terrain's colour.
class KAnimMeshActor : public KMeshActor {
    DECLARE_KRUNTIME_CLASS(KAnimMeshActor)
public:
    // The disc draw reaches integers up to 32767: larger radii are clamped.
    static constexpr float kMaxRadius = 16383.0f;
    // At most this many animation steps a second.
    static constexpr double kAnimStepSeconds = 0.0333;

    KAnimMeshActor() = default;
    ~KAnimMeshActor() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Frees the position stream and the element lists, then KMeshActor::Destroy.
    void Destroy() override;
    void Tick(double dt) override;
    // KMeshActor's; the default animated mesh when none is named; the box
    // size (50, 50, 0).
    void InitProperties() override;
    // Creates the animated mesh property (once), then KMeshActor's.
    void SetupProperties() override;
    // Draws every element of every section for a pass (see docs/actors.md).
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The collision box only, in routine work: 1 with the point and (0, 0, 1).
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // The record part after KMeshActor's; a record whose offset count
    // differs from the element count gets fresh offsets (logged).
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    void PlayAnimOnce() override;
    void UpdateObjectPropertiesToActor(KMesh* mesh) override;
    void OnUpdateBuildInfo(double dt) override;
    void OnUpdateRoutineWork(double dt) override;
    void ShowMeshInfo() override;
    // Copies the placement settings to the target and runs its SetElementNum.
    virtual void CloneProperties(KAnimMeshActor* target);

    // The mesh when it is loaded, else null.
    KAnimMesh* GetAnimMesh();
    void InitBuildMesh();
    void SetAnimSpeed();
    void ProcessAnim();
    void SetElementNum();
    void SetBiasTranslate();
    void GenerateBiasTranslate();
    void SetBiasScale();
    void SetBiasRotate();
    void CaculateBiasMatrix();
    void CaculateBoundingBox();
    // The world matrix element i is drawn with (the element matrix when
    // scaling or turning is on, the actor's world matrix, then for i > 0 the
    // element's translation); a missing entry counts as identity.
    KMatrix GetElementWorld(int32_t element) const;
    // The disc radius the draw uses: NaN or below 0 counts as 0, above
    // kMaxRadius as kMaxRadius.
    float GetSafeRadius() const;
    // Drops the position stream's device buffers and frees its data.
    void ReleasePositionStream();

    static void CallBackFunctionElementNum(KObject* object);
    static void CallBackFunctionBiasTranslate(KObject* object);
    static void CallBackFunctionBiasScale(KObject* object);
    static void CallBackFunctionAnimSpeed(KObject* object);
    static void InvalidateMatrix(KObject* object);

    SStreamBuffer m_PositionStream;  // positions of the current frame; the actor owns the data
    int32_t m_nKeyFrameNum = 0;
    double m_dTotalTime = -1.0;      // negative: not yet computed
    double m_dAnimTime = 0.0;
    double m_dElapsedTime = 0.0;
    float m_fBiasStartTime = 0.5f;
    uint16_t m_wElementNum = 50;
    uint32_t m_bAttachTerrain = 1;
    uint32_t m_bCircleArea = 1;
    float m_fRadius = 25.0f;
    KVector3 m_vBiasTranslate{50.0f, 50.0f, 0.0f};
    float m_fMinBiasZ = 0.0f;
    float m_fMaxBiasZ = 0.0f;
    KVector<KVector3> m_vecBiasTranslate;
    uint32_t m_bUseScale = 1;
    float m_ScaleRange[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // x min, x max, y min, y max, z min, z max
    KVector<KVector3> m_vecBiasScale;
    uint32_t m_bUseRotate = 1;
    KVector<float> m_vecBiasRotate;
    KVector<KMatrix*> m_vecpElementMatrix;    // owned
    KVector<KMatrix*> m_vecpTranslateMatrix;  // owned
    KVector<uint32_t> m_vecElementColor;
    float m_fAnimSpeed = 1.0f;
    uint32_t m_bMatrixReady = 0;
    uint32_t m_bLoopAnim = 1;
    uint32_t m_bPlayOnce = 0;

private:
    void FreeElementMatrices();
};
