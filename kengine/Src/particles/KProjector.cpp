/*
 * Projects a material onto the ground and onto nearby meshes by gathering world-space triangles
 * under a square and drawing them again with the projector's material. The setters compare before
 * they store, and a changed size, mode, direction, front or position clears m_bValid.
 * RenderProjection then regathers through CollectTriangleList before it draws, so several setter
 * calls cost one gather. The view-projection matrix is either built during the gather (project
 * mode 1) or handed in through SetViewProjMatrix, which switches to mode 0. Drawing needs a
 * material, a terrain in the active level and a render interface.
 */
#include "particles/KProjector.h"

#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KOBB.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KProjector, KActor, 0)

namespace {

constexpr int32_t kProjectorMeshKind = 17;       // the mesh actor family
constexpr int32_t kProjectorFurnitureKind = 41;  // furniture pieces

// The terrain's triangles whose outline overlaps the polygon (the terrain
// walks its sections), three world positions each; the number appended.
int32_t ProjectorTerrainTriangles(KTerrain* terrain, const KVector<KVector2>& polygon, KVector<KVector3>& out) {
    KVector<float> floats;
    const int32_t n = terrain->GetInterSectionTriangleBy2DBoundingBox(floats, polygon, 0);
    // A triangle takes nine floats, so n = 2 reads 18 floats and appends six positions. The second
    // bound on the array length keeps a short array from being read past its end.
    for (int32_t i = 0; i + 2 < floats.Count() && i < n * 9; i += 3)
        out.PushBack(KVector3{floats[i], floats[i + 1], floats[i + 2]});
    return n;
}

KOBB ProjectorQueryBox(const KVector3& centre, const KVector3& extent) {
    KOBB box;
    box.m_vBoxCenter = centre;
    box.m_vWorldCenter = centre;
    box.m_vExtent = extent;
    return box;
}

// A mesh's triangles inside the box that face against the direction,
// appended as three positions each; the number appended.
int32_t ProjectorMeshTriangles(KMeshActor* mesh, const KOBB& box, const KVector3& direction,
                               KVector<KVector3>& out) {
    // The triangles go through a local list because the mesh delivers structures, while the
    // projector keeps a flat list of positions, three in a row for each triangle.
    KVector<SCollisionTriangle> triangles;
    const int n = mesh->CollectCollisionTriangle(triangles, box, direction);
    for (const SCollisionTriangle& t : triangles) {
        out.PushBack(t.m_vP[0]);
        out.PushBack(t.m_vP[1]);
        out.PushBack(t.m_vP[2]);
    }
    return n;
}

}  // namespace

void KProjector::class_PropertiesSetup() {}

// The material property is created by this object in SetMaterial, so it is destroyed here, before
// the base class. The IsDestroyed test avoids destroying it a second time, and the cleared pointer
// makes a repeated call skip it.
void KProjector::Destroy() {
    K_GUARD_BEGIN
    if (m_pMaterialProp && !m_pMaterialProp->IsDestroyed()) m_pMaterialProp->Destroy();
    m_pMaterialProp = nullptr;
    m_vecTrianglePos.Resize(0);
    KActor::Destroy();
    K_GUARD_END(u"KProjector::Destroy")
}

void KProjector::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    K_GUARD_END(u"KProjector::InitProperties")
}

void KProjector::SetupProperties() {
    K_GUARD_BEGIN
    KActor::SetupProperties();
    K_GUARD_END(u"KProjector::SetupProperties")
}

int KProjector::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    return KActor::LoadActorProperties(archive);
    K_GUARD_END(u"KProjector::LoadActorProperties")
}

int KProjector::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    return KActor::SaveActorProperties(archive);
    K_GUARD_END(u"KProjector::SaveActorProperties")
}

KTerrain* KProjector::GetProjectTerrain() { return g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr; }

KViewportBase* KProjector::GetProjectCamera() { return g_pActiveViewport; }

// The material is set first: if none results, the size, modes and front keep their former values.
// The front vector counts only in front mode 0, and SetFront normalises the caller's vector in
// place.
void KProjector::Enable(const KBasicString& materialName, float size, int32_t projectMode, int32_t frontMode,
                        KVector3* front) {
    K_GUARD_BEGIN
    SetMaterial(materialName);
    if (!m_pMaterial) return;
    SetSize(size);
    SetProjectMode(projectMode);
    SetFrontMode(frontMode);
    if (frontMode == 0 && front) SetFront(*front);
    K_GUARD_END(u"KProjector::Enable")
}

// The property object is created on first use and kept afterwards. An empty name clears the
// material pointer but leaves the property in place for the next name.
void KProjector::SetMaterial(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!m_pMaterialProp)
        m_pMaterialProp =
            static_cast<KMaterialProperity*>(KObject::CreateObject(&KMaterialProperity::classKMaterialProperity));
    if (m_pMaterialProp) m_pMaterialProp->SetFullPkgName(name);
    if (name.IsEmpty() || !m_pMaterialProp)
        m_pMaterial = nullptr;
    else
        m_pMaterial = m_pMaterialProp->DirectGetResource();
    K_GUARD_END(u"KProjector::SetMaterial")
}

// Takes a material directly, without a name. The property's name is blanked so that it does not go
// on naming a different material, and no reference is added here, so the caller must keep the
// material alive.
void KProjector::SetMaterial(KMaterial* material) {
    K_GUARD_BEGIN
    if (m_pMaterialProp) m_pMaterialProp->SetFullPkgName(KBasicString());
    m_pMaterial = material;
    K_GUARD_END(u"KProjector::SetMaterial")
}

void KProjector::SetSize(float size) {
    // An unchanged value returns early to keep the gathered triangles; clearing m_bValid here
    // would force a gather on the next draw. The other setters follow the same pattern.
    if (size == m_fSize) return;
    m_fSize = size;
    m_bValid = 0;
}

void KProjector::SetFrontMode(int32_t mode) {
    if (mode == m_nFrontMode) return;
    m_nFrontMode = mode;
    m_bValid = 0;
}

void KProjector::SetProjectMode(int32_t mode) {
    if (mode == m_nProjectMode) return;
    m_nProjectMode = mode;
    m_bValid = 0;
}

void KProjector::SetProjectDir(const KVector3& direction) {
    if (!direction.NotEqual(m_vProjectDir)) return;
    m_vProjectDir = direction;
    m_bValid = 0;
}

void KProjector::RebuildSide() {
    // The side is the front turned a quarter turn in the ground plane: front (1, 0, 0) gives side
    // (0, 1, 0). It must be rebuilt whenever m_vFront changes, since the square is spanned by
    // both.
    m_vSide = KVector3{-m_vFront.y, m_vFront.x, 0.0f};
    m_vSide.Normalize();
}

// The reference is not const because the caller's vector is normalised in place. Storing a new
// front also selects front mode 0; in mode 1 the next gather would overwrite it with the camera's
// direction.
void KProjector::SetFront(KVector3& front) {
    K_GUARD_BEGIN
    front.Normalize();
    if (!front.NotEqual(m_vFront)) return;
    m_vFront = front;
    RebuildSide();
    m_bValid = 0;
    SetFrontMode(0);
    K_GUARD_END(u"KProjector::SetFront")
}

// Project mode 0 keeps CollectTriangleList from replacing this matrix with its own. A new matrix
// alone does not force a gather, because the choice of triangles does not depend on it.
void KProjector::SetViewProjMatrix(const KMatrix& matrix) {
    K_GUARD_BEGIN
    m_matViewProj = matrix;
    SetProjectMode(0);
    K_GUARD_END(u"KProjector::SetViewProjMatrix")
}

void KProjector::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    if (!position.NotEqual(m_Pos)) return;
    KActor::SetPosition(position);
    m_bValid = 0;
    K_GUARD_END(u"KProjector::SetPosition")
}

void KProjector::CollectTriangleList() {
    K_GUARD_BEGIN
    ++m_nGatherCount;
    const KVector3 P = m_Pos;
    // Front mode 1 takes the front from the active viewport at every gather. Without a viewport
    // the last front and side stay in use.
    if (m_nFrontMode == 1) {
        if (KViewportBase* camera = GetProjectCamera()) {
            camera->GetDir(m_vFront, 1);
            RebuildSide();
        }
    }
    // The corners run around the square in order. With size 4, position (10, 10), front (1, 0) and
    // side (0, 1) they are (12, 8), (12, 12), (8, 12) and (8, 8).
    const float half = 0.5f * m_fSize;
    const KVector2 hf{half * m_vFront.x, half * m_vFront.y};
    const KVector2 hs{half * m_vSide.x, half * m_vSide.y};
    KVector<KVector2> polygon;
    polygon.PushBack(KVector2{P.x + hf.x - hs.x, P.y + hf.y - hs.y});
    polygon.PushBack(KVector2{P.x + hf.x + hs.x, P.y + hf.y + hs.y});
    polygon.PushBack(KVector2{P.x - hf.x + hs.x, P.y - hf.y + hs.y});
    polygon.PushBack(KVector2{P.x - hf.x - hs.x, P.y - hf.y - hs.y});
    float maxX = 0.0f, maxY = 0.0f;
    for (const KVector2& c : polygon) {
        maxX = std::max(maxX, std::fabs(c.x - P.x));
        maxY = std::max(maxY, std::fabs(c.y - P.y));
    }
    // The largest corner offsets give an axis-aligned box around the turned square, cut to whole
    // units. Size 100 with the front at 45 degrees has offsets of about 70.7, which become 70.
    const float extentX = float(int32_t(maxX)), extentY = float(int32_t(maxY));

    // The helpers append, so both the list and the count start again from zero here.
    m_vecTrianglePos.Resize(0);
    m_nTriangleCount = 0;
    if (KTerrain* terrain = GetProjectTerrain())
        m_nTriangleCount = ProjectorTerrainTriangles(terrain, polygon, m_vecTrianglePos);

    KLevelBase* level = m_pLevel ? m_pLevel : g_pActiveLevel;
    if (level) {
        const KOBB box = ProjectorQueryBox(P, KVector3{extentX, extentY, 100.0f});
        KVector<KActor*> found;
        level->m_Octree.GetActorByRegion(box, kProjectorMeshKind, 1, found);
        for (KActor* actor : found) {
            if (!actor || !actor->m_bCanbeProject) continue;
            const int n = ProjectorMeshTriangles(static_cast<KMeshActor*>(actor), box, m_vProjectDir, m_vecTrianglePos);
            if (n > 0) m_nTriangleCount += n;
        }
        level->m_Octree.GetActorByRegion(box, kProjectorFurnitureKind, 1, found);
        // Furniture is found with the narrow box, but its triangles are collected with this much
        // wider one, so a piece touching the square contributes parts that reach well beyond it.
        const KOBB wide = ProjectorQueryBox(P, KVector3{1024.0f, 1024.0f, 10000.0f});
        KVector<KMeshActor*> meshes;
        for (KActor* actor : found) {
            if (!actor || !actor->m_bCanbeProject) continue;
            meshes.Resize(0);
            actor->GetProjectMeshes(meshes);
            for (KMeshActor* mesh : meshes) {
                if (!mesh) continue;
                const int n = ProjectorMeshTriangles(mesh, wide, m_vProjectDir, m_vecTrianglePos);
                if (n > 0) m_nTriangleCount += n;
            }
        }
    }
    // Never more triangles than positions held.
    m_nTriangleCount = std::min(m_nTriangleCount, m_vecTrianglePos.Count() / 3);

    // Mode 1 looks straight down. The scale maps half the size to 1: with size 200 it is 0.01, so
    // a point 100 units off centre lands on the edge. A zero size gives scale 0 instead of a
    // division by zero.
    if (m_nProjectMode == 1) {
        m_matProjection.SetIdentity();
        const float scale = m_fSize != 0.0f ? 2.0f / m_fSize : 0.0f;
        m_matProjection.m[0][0] = scale;
        m_matProjection.m[1][1] = scale;
        m_matProjection.m[2][2] = 0.00010001f;
        m_matProjection.m[3][2] = -0.00010001f;
        m_matProjection.m[3][3] = 1.0f;
        // The front serves as the up vector, because the world's z axis would be parallel to the
        // line of sight. It also turns the projected image with the projector.
        m_matView = KLookAtLHMatrix(P + KVector3{0.0f, 0.0f, 10.0f}, P, m_vFront);
        m_matViewProj = m_matView * m_matProjection;
    }
    m_bValid = 1;
    // The capacity grows by half again, so 100 triangles reserve 150 and small increases need no
    // new buffer. It does not shrink here.
    if (m_nTriangleCount > m_nCapacity) {
        m_nCapacity = int32_t(float(m_nTriangleCount) * 1.5f);
        m_bRebuildVB = 1;
    }
    K_GUARD_END(u"KProjector::CollectTriangleList")
}

int KProjector::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    (void)lights;
    (void)pass;
    return RenderProjection(viewport, true);
    K_GUARD_END(u"KProjector::Render")
}

int KProjector::RenderNoSetMaterialState(KViewport* viewport) {
    K_GUARD_BEGIN
    return RenderProjection(viewport, false);
    K_GUARD_END(u"KProjector::RenderNoSetMaterialState")
}

// Returns 0 once the states are set, even with no triangles to draw, and -1 when a requirement is
// missing or the renderer refuses the buffer or material.
int KProjector::RenderProjection(KViewport* viewport, bool setMaterialState) {
    KRenderInterface* r = g_KRenderInterface;
    if (!m_pMaterial || !GetProjectTerrain() || !r) return -1;
    // In front mode 1 the camera may have turned since the last gather, so the full render always
    // regathers. The variant without material state relies on the setters alone.
    if (setMaterialState && m_nFrontMode == 1) m_bValid = 0;
    if (!m_bValid) CollectTriangleList();
    // The gathered positions are world positions: the viewport's world
    // matrix is identity while they draw and is given back afterwards.
    const KMatrix identity;
    const KMatrix saved = viewport ? viewport->m_matWorld : identity;
    if (viewport) viewport->m_matWorld = identity;
    r->SetTransform(256, &identity);
    int result = -1;
    if (r->SetProjectorStreamBuffer(this) == 0 &&
        (!setMaterialState || r->SetCurrentState(viewport, m_pMaterial, nullptr) == 0)) {
        if (setMaterialState) {
            r->SetLightingEnable(m_pMaterial->m_bAcceptLight ? 1 : 0, 0);
            r->SetLightingStage(m_pMaterial->m_bAcceptLight ? 1 : 0, 4);
            // The first lights of the current level, at most 8.
            CLightManager* lightsOfLevel = g_pActiveLevel ? g_pActiveLevel->m_pLightManager : nullptr;
            if (m_pMaterial->m_bAcceptLight && lightsOfLevel)
                for (int32_t i = 0; i < lightsOfLevel->m_vecpLight.Count() && i < 8; ++i)
                    if (lightsOfLevel->m_vecpLight[i]) r->AddLight(lightsOfLevel->m_vecpLight[i]);
        }
        {
            // m_BlendColor holds alpha, red, green, blue in memory order.
            const KColor tint(uint8_t(m_BlendColor & 0xFF), uint8_t((m_BlendColor >> 8) & 0xFF),
                              uint8_t((m_BlendColor >> 16) & 0xFF), uint8_t((m_BlendColor >> 24) & 0xFF));
            r->SetBlendColorState(m_bEnableBlendColor ? 1 : 0, &tint, 4);
        }
        r->SetAlphaLevel(uint8_t(m_BlendColor & 0xFF));
        // The drawn triangles lie exactly on surfaces that are already in the depth buffer. The
        // small bias keeps the two from flickering against each other, and both states are put
        // back after the draw.
        r->SetZWriteEnable(0);
        r->SetDepthBias(-0.00001f);
        // The draw is limited to the capacity, which is the number of triangles reserved for the
        // buffer.
        const int32_t count = std::min(m_nTriangleCount, m_nCapacity);
        if (count > 0) r->DrawPrimitiveVB(4, 0, uint32_t(count));
        r->SetDepthBias(0.0f);
        r->SetZWriteEnable(1);
        result = 0;
    }
    // This runs on the failed path too, so the viewport gets its world matrix back whatever the
    // renderer answered.
    if (viewport) viewport->m_matWorld = saved;
    r->SetTransform(256, &saved);
    return result;
}
