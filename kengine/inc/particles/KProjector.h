#pragma once
// KProjector: an actor that lays a material over what lies below it. It
// gathers the triangles of the terrain and of projectable meshes inside a
// square footprint around its position; the renderer gives every vertex
// texture coordinates through the view-projection matrix and draws them with
// the material, pulled slightly toward the camera.
//
// Users: the level's general projector (the area-target marker), the sprite
// procedure's ground projection and the shadow map.
//
// The triangle list is cached behind the valid flag: setters compare before
// they store, and only a change clears the flag. In front mode 1 the
// footprint turns with the camera and Render gathers again every time.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KMaterial;
class KMaterialProperity;
class KTerrain;
class KViewportBase;

class KProjector : public KActor {
    DECLARE_KRUNTIME_CLASS(KProjector)
public:
    KProjector() = default;
    ~KProjector() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 37; }
    // Destroys the material reference, then the actor.
    void Destroy() override;
    void InitProperties() override;
    void SetupProperties() override;
    // Draws the projection with the material's state. 0 drawn, -1 otherwise.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Moves the actor (and clears the valid flag) only when the position changes.
    void SetPosition(const KVector3& position) override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    // Draws with the render state the caller set; gathers only after a change.
    virtual int RenderNoSetMaterialState(KViewport* viewport);

    // SetMaterial by name; only when that yields a material are size, modes
    // and (front mode 0) the front set.
    void Enable(const KBasicString& materialName, float size, int32_t projectMode, int32_t frontMode,
                KVector3* front);
    void Disable() { SetMaterial(static_cast<KMaterial*>(nullptr)); }
    // An empty name turns the projector off; any other the material it loads (or off).
    void SetMaterial(const KBasicString& name);
    // A material held elsewhere (the shadow map's render texture).
    void SetMaterial(KMaterial* material);
    void SetSize(float size);
    void SetFrontMode(int32_t mode);
    void SetProjectMode(int32_t mode);
    void SetProjectDir(const KVector3& direction);
    // Normalises the caller's vector in place; a new front switches to front mode 0.
    void SetFront(KVector3& front);
    // The view-projection matrix from outside; projection mode 0 from then on.
    void SetViewProjMatrix(const KMatrix& matrix);
    // Gathers the triangles of the footprint (terrain, projectable meshes and furniture).
    void CollectTriangleList();

    // The terrain the projector gathers from: the current level's. Tests put their own.
    virtual KTerrain* GetProjectTerrain();
    // The camera front mode 1 follows: the active viewport. Tests put their own.
    virtual KViewportBase* GetProjectCamera();

    KMaterial* m_pMaterial = nullptr;             // not owned; null = off
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned
    float m_fSize = 0.0f;
    int32_t m_nFrontMode = 1;
    KVector3 m_vFront{1.0f, 0.0f, 0.0f};
    KVector3 m_vSide{0.0f, 1.0f, 0.0f};
    int32_t m_nProjectMode = 1;
    KMatrix m_matProjection;
    KMatrix m_matView;
    KMatrix m_matViewProj;  // view x projection: gives the texture coordinates
    KVector3 m_vProjectDir{0.0f, 0.0f, -1.0f};
    int32_t m_bValid = 0;
    KVector<KVector3> m_vecTrianglePos;  // three world positions per triangle
    int32_t m_nTriangleCount = 0;
    int32_t m_nCapacity = 1000;  // triangles the renderer's buffer holds
    int32_t m_nVBID = -1;        // the renderer's buffer id, -1 none yet
    int32_t m_bRebuildVB = 0;    // the capacity grew: the renderer makes a new buffer
    int32_t m_nGatherCount = 0;  // gatherings so far (statistics)

protected:
    int RenderProjection(KViewport* viewport, bool setMaterialState);
    void RebuildSide();
};
