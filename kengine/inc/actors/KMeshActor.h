#pragma once
// Mesh actors: actors that show a mesh resource with their own material slots.
//
// Built so far: what the renderer and the depth pass use of them. A static
// mesh actor holds its mesh reference and material slots, its water
// properties and the mirror render texture the scene draws its reflection
// into; its Render in the depth modes (3 and 4) draws its mesh with the
// renderer's depth effect. Placement, loading, level records, the normal
// draw with water and bump sections, and the life-cycle states come with
// the actors subsystem.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "actors/KMesh.h"
#include "core/KVector.h"

class CMeshActorState;
class KAnimMesh;
class KAnimMeshProperity;
class KMaterialProperity;
class KSceneMap;
class KStaticMeshProperity;
class KRenderTexture;
class KStaticMesh;
class KViewport;

// Render pass codes that draw depth instead of colour.
constexpr int32_t kRenderModeDepth = 3;
constexpr int32_t kRenderModeDepthAlpha = 4;

// The water properties of a static mesh actor (read by the renderer's water pass).
class KWaterPropData {
public:
    int32_t m_bUseMirror = 0;
    KColor m_oBaseColor{255, 0, 0, 0};  // alpha, red, green, blue
    float m_fBaseAlpha = 0.5f;
    float m_fAlpha = 0.5f;
    float m_fPlaneZ = 0.0f;
    float m_fDistort = 0.0f;
    KVector3 m_vShift1;
    KVector3 m_vShift2;
    uint8_t m_bySpecularPower = 0;
    KBasicString m_strMirrorActorNameList;
};

class KMeshActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KMeshActor)
public:
    KMeshActor() = default;
    ~KMeshActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Destroys the mesh reference and the material slots, then KActor's Destroy.
    void Destroy() override;

    KVector<KMaterialProperity*> m_vecpMaterial;  // owned; the mesh's sections index it

    // The resource life-cycle steps the mesh actor states call (frame time).
    virtual void OnUpdateLoseResource(double dt) { (void)dt; }
    virtual void OnUpdateQueryResource(double dt) { (void)dt; }
    virtual void OnUpdateBuildInfo(double dt) { (void)dt; }
    virtual void OnUpdateFadeInWork(double dt) { (void)dt; }
    virtual void OnUpdateRoutineWork(double dt) { (void)dt; }
    virtual void OnUpdateFadeOutWork(double dt) { (void)dt; }
    virtual void OnUpdateReleaseResource(double dt) { (void)dt; }
    CMeshActorState* m_pCurrentState = nullptr;  // shared state object, not owned

    static constexpr int kMeshClassKind = 17;
    int GetClassKind() override { return kMeshClassKind; }
    // Starts a fade of the actor's alpha toward the target within the time.
    void FadeToAlpha(uint8_t alpha, float seconds) {
        m_byFadeTargetAlpha = alpha;
        m_fFadeSeconds = seconds;
    }
    uint8_t m_bEnableCollisionAlpha = 0;  // fades out while it hides the camera's target
    uint8_t m_bOccluding = 0;             // marked by the level's camera ray
    int32_t m_nOcclusionStamp = 0;        // the engine's stamp when last marked
    uint8_t m_bRelight = 0;               // the lighting must be redone
    uint8_t m_byFadeTargetAlpha = 255;
    float m_fFadeSeconds = 0.0f;

    // Appends the mesh's triangles inside the box that face against the
    // direction, three world positions each; the number appended. (Gives
    // nothing until the mesh queries land.)
    virtual int CollectCollisionTriangle(KVector<KVector3>& out, const KOBB& box, const KVector3& direction);
};

class KStaticMeshActor : public KMeshActor {
    DECLARE_KRUNTIME_CLASS(KStaticMeshActor)
public:
    KStaticMeshActor() = default;
    ~KStaticMeshActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;

    // Draws the actor for a pass (viewport, the level's light list, pass
    // code). In the depth modes the mesh goes through the renderer's depth
    // pass with the actor's material slots. 0.
    virtual int Render(KViewport* viewport, void* lights, int32_t pass);
    // The mesh when it is loaded, else null.
    KStaticMesh* GetStaticMesh();
    // Creates the mesh reference when it is missing.
    void SetupProperties() override;
    // The mesh and every material slot, loaded at once. 0.
    int DirectQueryResource() override;
    // Names the mesh ("PACKAGE.OBJECT").
    void SetMeshName(const KBasicString& fullName);
    // Names the material of a section, growing the slots as needed.
    void SetSectionMaterial(int32_t section, const KBasicString& fullName);

    KStaticMeshProperity* m_pMeshProp = nullptr;  // owned
    KWaterPropData* m_pWaterProp = nullptr;       // owned; null without water
    KRenderTexture* m_pMirrorRT = nullptr;        // not owned: the scene's mirror target

    // The static mesh family's actor kind code.
    static constexpr uint32_t kStaticMeshKind = 0x12000002u;
    uint32_t GetActorKind() override { return kStaticMeshKind; }
    // The weather's night-light switch: a request equal to the last one is ignored.
    void RequestNightLight(uint8_t on) {
        if (on == m_bNightLightRequest) return;
        m_bNightLightRequest = on;
        m_bActiveNightLight = on;
    }
    uint8_t m_bAcceptNightLight = 0;   // follows the level's night light
    uint8_t m_bActiveNightLight = 0;   // the night light is on
    uint8_t m_bNightLightRequest = 0;  // the state last requested
};

// An actor that shows a vertex-animated mesh, possibly as several instances.
class KAnimMeshActor : public KMeshActor {
    DECLARE_KRUNTIME_CLASS(KAnimMeshActor)
public:
    KAnimMeshActor() = default;
    ~KAnimMeshActor() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Destroys the mesh reference and releases the position stream.
    void Destroy() override;

    // Draws the actor for a pass (viewport, the level's light list, pass
    // code). In the depth modes the mesh goes through the renderer's depth
    // pass: the alpha parts in mode 4, the others in mode 3. 0.
    virtual int Render(KViewport* viewport, void* lights, int32_t pass);
    // The mesh when it is loaded, else null.
    KAnimMesh* GetAnimMesh();
    // The world matrix of instance i (the actor's world matrix, after the
    // instance matrix i when instance matrices are on, then for i >= 1 the
    // instance offset matrix i); a missing list entry counts as identity.
    KMatrix GetInstanceWorld(int32_t instance) const;
    // Drops the position stream's device buffer and frees its data.
    void ReleaseAnimStream();

    KMatrix m_matWorld;
    KAnimMeshProperity* m_pMeshProp = nullptr;  // owned
    SStreamBuffer m_AnimStream;                  // positions of the current frame; the actor owns the data
    uint32_t m_bAnimStreamChanged = 0;           // 1: the mesh's stable stream must be uploaded again
    uint16_t m_wInstanceCount = 1;
    uint8_t m_bUseInstanceMatrix = 0;            // both switches on: the instance matrices apply
    uint8_t m_bInstanceMatrixReady = 0;
    KVector<KMatrix> m_vecInstanceMatrix;
    KVector<KMatrix> m_vecInstanceOffsetMatrix;
    KSceneMap* m_pScene = nullptr;               // not owned
};
