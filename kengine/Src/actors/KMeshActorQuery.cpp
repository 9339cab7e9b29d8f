// The mesh actor's mesh-accurate queries: the nearest triangle a ray meets
// (CheckIntersect) and the triangles inside a box for the projectors
// (CollectCollisionTriangle). Both walk the mesh's box tree breadth first
// and visit only nodes whose bounding sphere passes; a mesh without a tree
// is searched face by face.
#include <cmath>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "core/KDeque.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"

namespace {

// The ray against a node's sphere. squaredDir is d . d (1 for the unit
// directions of unscaled actors).
bool MeshQueryRayMeetsSphere(const KVector3& o, const KVector3& d, float squaredDir, const SOBBTreeNodeInfo& node) {
    // The ray hits when |b + t*d| equals the radius for some t >= 0, a quadratic in t whose
    // discriminant is p * p - squaredDir * c. An origin 5 before the centre of a sphere of radius
    // 3, with d of length 1 towards it, gives c = 25 - 9 = 16 and p = -5, and 16 <= 25 passes.
    const KVector3 b = o - node.m_vSphereCenter;
    const float c = b.Dot(b) - node.m_fSphereRadius * node.m_fSphereRadius;
    // An origin inside or on the sphere passes whatever the direction; past this line p must be
    // negative, or the sphere lies behind the ray.
    if (c <= 0.0f) return true;
    const float p = b.Dot(d);
    return p < 0.0f && squaredDir * c <= p * p;
}

// Calls visit(face index) for every face of the nodes the filter passes,
// breadth first, or for every face without a tree.
template <class Passes, class Visit>
void MeshQueryWalk(KMesh* mesh, Passes&& passes, Visit&& visit) {
    if (!mesh->m_pOBBTree) {
        for (int32_t f = 0; f < mesh->m_vecFace.Count(); ++f) visit(uint32_t(f));
        return;
    }
    KDeque<const SOBBTreeNodeInfo> queue;
    queue.PushBack(mesh->m_pOBBTree);
    while (const SOBBTreeNodeInfo* node = queue.PopFront()) {
        // A refused node drops its whole subtree, so a node's sphere has to enclose the faces of
        // its children too.
        if (!passes(*node)) continue;
        // Null children stay out of the queue, since a null popped above ends the loop.
        for (const SOBBTreeNodeInfo* child : node->m_pChild)
            if (child) queue.PushBack(child);
        for (uint32_t f : node->m_vecFaceIndex) visit(f);
    }
}

// Goes face to wedge to vertex with no range checks, so MeshQueryFaceUsable must have passed for
// the face first. The result refers into the mesh's own vertex array.
const KVector3& MeshQueryCorner(const KMesh* mesh, const SMeshFace& face, int k) {
    return mesh->m_vecVertex[int32_t(mesh->m_vecWedge[face.m_wWedgeIndex[k]].m_dwVertexIndex)].m_vPosition;
}

bool MeshQueryFaceUsable(const KMesh* mesh, uint32_t f) {
    if (f >= uint32_t(mesh->m_vecFace.Count())) return false;
    const SMeshFace& face = mesh->m_vecFace[int32_t(f)];
    for (int k = 0; k < 3; ++k) {
        if (face.m_wWedgeIndex[k] >= mesh->m_vecWedge.Count()) return false;
        if (mesh->m_vecWedge[face.m_wWedgeIndex[k]].m_dwVertexIndex >= uint32_t(mesh->m_vecVertex.Count()))
            return false;
    }
    return true;
}

}  // namespace

// Brings the ray into mesh space, walks the tree there and takes the hit back to world space.
// Returns 1 on a hit; on 0 the out parameters are left as they were.
int KMeshActor::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                               KVector3& outPoint, float maxDistance, int32_t, KVector3& outNormal) {
    K_GUARD_BEGIN
    if (!IsInState(CMeshActorStateRoutineWork::Instance())) return 0;
    float boxDistance = 0.0f;
    if (!IsIntersectingtoBoundingBox(origin, direction, boxDistance)) return 0;
    KMesh* mesh = GetMesh();
    if (!mesh) return 0;
    // A hit must have t below this start value, even when maxDistance is larger.
    float best = 100000000.0f;
    float limit = maxDistance;
    bool hit = false;
    KVector3 o, d;
    const bool scaled = m_vScaleSize.x != 1.0f || m_vScaleSize.y != 1.0f || m_vScaleSize.z != 1.0f;
    float squaredDir = 1.0f;
    if (scaled) {
        // Through the whole inverse world matrix: the ray parameter stays the
        // world one, the direction is no longer of length 1.
        KMatrix inverse;
        m_matWorld.Inverse(inverse);
        o = inverse.TransformPoint(origin);
        // The fourth component 0 keeps the matrix's translation out of the direction. With a scale
        // of 2, a unit direction becomes 0.5 long and squaredDir 0.25; a point 10 away in the
        // world is 5 away here, still at t = 10.
        const float v[4] = {direction.x, direction.y, direction.z, 0.0f};
        float out[4];
        inverse.TransformVector4(v, out);
        d = KVector3{out[0], out[1], out[2]};
        squaredDir = d.Dot(d);
    } else {
        // Without scale, removing position and then rotation is enough. A rotation keeps lengths,
        // so squaredDir stays 1.
        o = origin - m_Pos;
        d = direction;
        if (m_Rot.roll != 0 || m_Rot.pitch != 0 || m_Rot.yaw != 0) {
            KMatrix inverse;
            KRotationMatrix(m_Rot).Inverse(inverse);
            const float vo[4] = {o.x, o.y, o.z, 1.0f}, vd[4] = {d.x, d.y, d.z, 0.0f};
            float ro[4], rd[4];
            inverse.TransformVector4(vo, ro);
            inverse.TransformVector4(vd, rd);
            o = KVector3{ro[0], ro[1], ro[2]};
            d = KVector3{rd[0], rd[1], rd[2]};
        }
    }
    auto passes = [&](const SOBBTreeNodeInfo& node) { return MeshQueryRayMeetsSphere(o, d, squaredDir, node); };
    auto visit = [&](uint32_t f) {
        if (!MeshQueryFaceUsable(mesh, f)) return;
        const SMeshFace& face = mesh->m_vecFace[int32_t(f)];
        // A face without a usable material is not culled but still tested, from both sides.
        if (face.m_wMaterialIndex < mesh->m_vecpMaterial.Count()) {
            KMaterialProperity* p = mesh->m_vecpMaterial[face.m_wMaterialIndex];
            KMaterial* material = p ? p->GetResource() : nullptr;
            // Only a texture not marked two-sided hides its back: the face is skipped when its
            // normal points along the ray.
            if (material && material->GetClassKind() == eClassKind_Texture &&
                !static_cast<KTexture*>(material)->m_bTwoSide && face.m_vNormal.Dot(d) > 0.0f)
                return;
        }
        float t = 0.0f, u = 0.0f, v = 0.0f;
        if (!IntersectRayTrianglePlane(o, d, face.m_vNormal, MeshQueryCorner(mesh, face, 0),
                                       MeshQueryCorner(mesh, face, 1), MeshQueryCorner(mesh, face, 2), t, u, v, limit))
            return;
        // Strictly less, so of two faces at the same distance the first one visited wins. Each hit
        // also tightens the limit given to later triangle tests.
        if (t < best) {
            best = t;
            limit = t;
            outNormal = face.m_vNormal;
            hit = true;
        }
    };
    MeshQueryWalk(mesh, passes, visit);
    if (!hit) return 0;
    outDistance = best;
    // The point goes back through m_matWorld in both branches, so that matrix must agree with
    // m_Pos and m_Rot.
    outPoint = m_matWorld.TransformPoint(o + d * best);
    return 1;
    K_GUARD_END(u"KMeshActor::CheckIntersect")
}

// Appends to out without clearing it and returns how many triangles this call added. A rotated
// actor yields none, because the box is only shifted into mesh space, never turned.
int KMeshActor::CollectCollisionTriangle(KVector<SCollisionTriangle>& out, const KOBB& box, const KVector3& direction) {
    K_GUARD_BEGIN
    if (m_Rot.roll != 0 || m_Rot.pitch != 0 || m_Rot.yaw != 0) return 0;
    if (!IsInState(CMeshActorStateRoutineWork::Instance())) return 0;
    // Both boxes are compared as axis-aligned: centres 10 apart on x with extents 4 and 5 are
    // refused, 9 apart still pass.
    const KVector3 gap = box.m_vWorldCenter - m_OBB.m_vWorldCenter;
    if (std::fabs(gap.x) > box.m_vExtent.x + m_OBB.m_vExtent.x || std::fabs(gap.y) > box.m_vExtent.y + m_OBB.m_vExtent.y ||
        std::fabs(gap.z) > box.m_vExtent.z + m_OBB.m_vExtent.z)
        return 0;
    KMesh* mesh = GetMesh();
    if (!mesh) return 0;
    KOBB local = box;
    local.m_vWorldCenter = box.m_vWorldCenter - m_Pos;
    const KVector3 c = local.m_vWorldCenter, h = local.m_vExtent;
    int count = 0;
    // Tests the cube around the sphere, which may let a node near a box corner through but never
    // loses one that touches; the triangle test below decides.
    auto passes = [&](const SOBBTreeNodeInfo& node) {
        const KVector3 g = node.m_vSphereCenter - c;
        const float r = node.m_fSphereRadius;
        return std::fabs(g.x) <= r + h.x && std::fabs(g.y) <= r + h.y && std::fabs(g.z) <= r + h.z;
    };
    auto visit = [&](uint32_t f) {
        if (!MeshQueryFaceUsable(mesh, f)) return;
        const SMeshFace& face = mesh->m_vecFace[int32_t(f)];
        // Keeps only faces turned against direction; edge-on faces, with a dot product of 0, are
        // dropped.
        if (!(face.m_vNormal.Dot(direction) < 0.0f)) return;
        const KVector3& p0 = MeshQueryCorner(mesh, face, 0);
        const KVector3& p1 = MeshQueryCorner(mesh, face, 1);
        const KVector3& p2 = MeshQueryCorner(mesh, face, 2);
        if (!CKBox::IntersectTri(c, h, p0, p1, p2)) return;
        SCollisionTriangle t;
        // Undoes the shift by m_Pos, so callers get whole, unclipped triangles in world space.
        t.m_vP[0] = p0 + m_Pos;
        t.m_vP[1] = p1 + m_Pos;
        t.m_vP[2] = p2 + m_Pos;
        out.PushBack(t);
        ++count;
    };
    MeshQueryWalk(mesh, passes, visit);
    return count;
    K_GUARD_END(u"KMeshActor::CollectCollisionTriangle")
}
