/*
 * Turns mesh records (faces, wedges, vertices) into vertex and index data for the renderer, and
 * builds a box tree over the faces. A face names three wedges, and a wedge names a vertex and adds
 * colour and texture coordinates, so the output has one vertex per wedge. BuildMesh first sorts
 * the faces into material sections and then fills the vertex block. Static meshes write one
 * interleaved stream; animated meshes keep normals and wedge values in the main stream and write
 * blended positions to a separate one. The mesh owns its memory blocks and its tree, and Destroy
 * also gives up the renderer's buffers.
 */
#include "actors/KMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ClassPropertiesRiri.h"
#include "core/KDeque.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KMesh, KResource, 0)
IMPLEMENT_KRUNTIME_CLASS(KStaticMesh, KMesh, 0)
IMPLEMENT_KRUNTIME_CLASS(KAnimMesh, KMesh, 0)

bool KMesh::IsTangentFormat() { return EngineSettings() && (EngineSettings()->m_bWaterEffect || EngineSettings()->m_bBump); }

namespace {

constexpr const char16_t* kMeshSourcePath = u"Src\\KMesh";

// Bytes per vertex. Static: position 12, normal 12 and wedge values 20 make 44, and a tangent of
// 12 makes 56. Animated: normal 12, wedge values 20 and 8 spare bytes make 40, with no position.
// The offsets in the BuildMesh methods must agree with these.
constexpr uint32_t kStaticStride = 44;
constexpr uint32_t kStaticTangentStride = 56;
constexpr uint32_t kAnimStride = 40;

// What the resource manager and the mesh references need of a mesh.
bool IsStaleMesh(KResource* resource) {
    KMesh* mesh = dynamic_cast<KMesh*>(resource);
    if (!mesh) return false;
    // Stale means a static layout (0 or 1) with neither a renderer index buffer nor index data in
    // memory. BuildSectionsAndIndices allocates index data even for no faces, so a freshly built
    // empty mesh isn't reported as stale.
    const uint32_t layout = mesh->GetVertexLayout();
    return (layout == 0 || layout == 1) && mesh->m_StreamBuffer.m_nIndexBufferID == -1 &&
           mesh->m_StreamBuffer.m_pIndexData == nullptr;
}

void RebuildMesh(KResource* resource) {
    if (KMesh* mesh = dynamic_cast<KMesh*>(resource)) mesh->BuildMesh();
}

void MeshMaterialNames(KResource* resource, KVector<KBasicString>& outNames) {
    KMesh* mesh = dynamic_cast<KMesh*>(resource);
    if (!mesh) return;
    for (KMaterialProperity* material : mesh->m_vecpMaterial) {
        if (!material) continue;
        const KBasicString name = material->GetFullName();
        if (!name.IsEmpty()) outNames.PushBack(name);
    }
}

struct SMeshHooksInstaller {
    SMeshHooksInstaller() {
        SMeshResourceHooks& hooks = GetMeshResourceHooks();
        hooks.pfnIsStale = &IsStaleMesh;
        hooks.pfnBuildMesh = &RebuildMesh;
        hooks.pfnGetMaterialNames = &MeshMaterialNames;
    }
};
// Constructing this object during static initialisation fills in the three hooks, so resource code
// can reach meshes through function pointers.
const SMeshHooksInstaller s_MeshHooksInstaller;

// memcpy lets a value be written at any byte offset without alignment or aliasing trouble.
void PutFloat(uint8_t* at, float v) { std::memcpy(at, &v, 4); }
void PutU32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }
void PutVector(uint8_t* at, const KVector3& v) {
    PutFloat(at, v.x);
    PutFloat(at + 4, v.y);
    PutFloat(at + 8, v.z);
}
// The wedge's colour and two coordinate pairs, copied unchanged.
void PutWedgeValues(uint8_t* at, const SMeshWedge& w) {
    PutU32(at, w.m_dwColor);
    PutFloat(at + 4, w.m_fU);
    PutFloat(at + 8, w.m_fV);
    PutFloat(at + 12, w.m_fU2);
    PutFloat(at + 16, w.m_fV2);
}

void RemoveVertexBuffer(SStreamBuffer& stream) {
    // An id of -1 means the renderer holds no buffer. The id is reset even when there is no render
    // interface, so it can't be released twice.
    if (stream.m_nVertexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveVertexStreamBuffer(stream.m_nVertexBufferID);
        stream.m_nVertexBufferID = -1;
    }
}

// A fresh, zeroed vertex block of 'bytes' for a rebuild; the renderer's copy
// of the old one goes with it.
uint8_t* ReplaceVertexData(SStreamBuffer& stream, size_t bytes) {
    RemoveVertexBuffer(stream);
    delete[] stream.m_pVertexData;
    // Zeroing matters because the builders skip wedges with a bad vertex index, and those bytes
    // then read as zero. The extra byte isn't counted in m_dwVertexDataSize.
    stream.m_pVertexData = new uint8_t[bytes + 1]();
    stream.m_dwVertexDataSize = uint32_t(bytes);
    return stream.m_pVertexData;
}

KVector3 Sub(const KVector3& a, const KVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// One box of the tree build: centre and half extents (identity axes).
struct SOBBWork {
    KVector3 m_vCenter;
    KVector3 m_vHalf;
    KVector<uint32_t> m_vecFaces;
    // The tree node this box fills. It is set for boxes that enter the queue; a child that becomes
    // a leaf is stored in its node directly and never needs it.
    SOBBTreeNodeInfo* m_pNode = nullptr;
    int m_nDepth = 0;
};

// The limits are inclusive, so a face lying exactly in the splitting plane counts as inside both
// halves.
bool InsideBox(const KVector3& p, const KVector3& c, const KVector3& h) {
    return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y && std::fabs(p.z - c.z) <= h.z;
}

float HalfLength(const KVector3& h) { return FastSqrt(h.x * h.x + h.y * h.y + h.z * h.z); }

float MeshAxis(const KVector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// One of the nine edge-cross-axis tests: the three projections against the
// box radius on that axis.
bool MeshSeparatedOnAxis(float p0, float p1, float p2, float r) {
    // The box projects to the range -r to r around its centre. The axis separates the two when the
    // triangle's range lies wholly outside it; mere touching doesn't.
    const float lo = std::min(p0, std::min(p1, p2));
    const float hi = std::max(p0, std::max(p1, p2));
    return lo > r || hi < -r;
}

}  // namespace

// --- CKBox --------------------------------------------------------------------------

float SquaredDistance(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void CKBox::GetBoundingSphere(SBoundingSphere* out) const {
    K_GUARD_BEGIN
    if (!out) return;
    *out = SBoundingSphere{};
    // Gives the midpoint whichever corner is larger: 2 and 10 give 10 - 4 = 6. The radius is then
    // the distance from that centre to a corner, so the sphere encloses the box.
    auto mid = [](float a, float b) { return std::max(a, b) - std::fabs(b - a) * 0.5f; };
    out->m_vCenter = {mid(m_vCornerA.x, m_vCornerB.x), mid(m_vCornerA.y, m_vCornerB.y), mid(m_vCornerA.z, m_vCornerB.z)};
    out->m_fRadius = FastSqrt(SquaredDistance(out->m_vCenter, m_vCornerA));
    K_GUARD_END(u"CKBox::GetBoundingSphere")
}

// Separating axis test between a triangle and an axis-aligned box given by centre and half
// extents. It tries the nine edge cross products, the three box axes and the triangle's plane, and
// returns 0 at the first axis that separates them, otherwise 1. Working relative to the box centre
// keeps the box range symmetric on each axis.
int CKBox::IntersectTri(const KVector3& center, const KVector3& half, const KVector3& t0, const KVector3& t1,
                        const KVector3& t2) {
    K_GUARD_BEGIN
    const KVector3 v0 = Sub(t0, center), v1 = Sub(t1, center), v2 = Sub(t2, center);
    const KVector3 edges[3] = {Sub(v1, v0), Sub(v2, v1), Sub(v0, v2)};
    const float hx = half.x, hy = half.y, hz = half.z;
    for (const KVector3& e : edges) {
        const float ax = std::fabs(e.x), ay = std::fabs(e.y), az = std::fabs(e.z);
        // e x X
        if (MeshSeparatedOnAxis(e.z * v0.y - e.y * v0.z, e.z * v1.y - e.y * v1.z, e.z * v2.y - e.y * v2.z,
                                az * hy + ay * hz))
            return 0;
        // e x Y
        if (MeshSeparatedOnAxis(-e.z * v0.x + e.x * v0.z, -e.z * v1.x + e.x * v1.z, -e.z * v2.x + e.x * v2.z,
                                az * hx + ax * hz))
            return 0;
        // e x Z
        if (MeshSeparatedOnAxis(e.y * v0.x - e.x * v0.y, e.y * v1.x - e.x * v1.y, e.y * v2.x - e.x * v2.y,
                                ay * hx + ax * hy))
            return 0;
    }
    // The box's own faces.
    for (int axis = 0; axis < 3; ++axis) {
        const float a = MeshAxis(v0, axis), b = MeshAxis(v1, axis), c = MeshAxis(v2, axis);
        const float h = MeshAxis(half, axis);
        // With a half extent of 1, triangle coordinates 2, 3 and 4 have a minimum above 1, so the
        // box and triangle are apart.
        if (std::min(a, std::min(b, c)) > h || std::max(a, std::max(b, c)) < -h) return 0;
    }
    // The triangle's plane against the box corners nearest and farthest along its normal.
    const KVector3& e0 = edges[0];
    const KVector3& e1 = edges[1];
    const KVector3 n{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
    float nearDot = 0.0f, farDot = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float nq = MeshAxis(n, axis), h = MeshAxis(half, axis), p = MeshAxis(v0, axis);
        // Picks, per axis, the box side lying against the normal (lo) and along it (hi), measured
        // from v0. Summed up, they give the signed distances of the two extreme corners, scaled by
        // the normal's length. For normal (0,0,1), half extent 1 and v0.z = 0.5 these are -1.5 and
        // 0.5, so the plane cuts the box.
        const float lo = nq > 0.0f ? -h - p : h - p;
        const float hi = nq > 0.0f ? h - p : -h - p;
        nearDot += nq * lo;
        farDot += nq * hi;
    }
    // Both corners in front of the plane, or both behind it, mean no contact. A triangle with no
    // area has a zero normal, so both sums are 0 and the earlier axis tests alone decide.
    if (nearDot > 0.0f) return 0;
    return farDot >= 0.0f ? 1 : 0;
    K_GUARD_END(u"CKBox::IntersectTri")
}

// --- KMesh --------------------------------------------------------------------------

KMesh::KMesh() = default;

// Frees memory held by the mesh itself; the renderer's buffers are given back by ReleaseStreams,
// which Destroy calls.
KMesh::~KMesh() noexcept(false) {
    FreeOBBTree();
    delete[] m_StreamBuffer.m_pVertexData;
    delete[] m_StreamBuffer.m_pIndexData;
    m_StreamBuffer.m_pVertexData = nullptr;
    m_StreamBuffer.m_pIndexData = nullptr;
}

void KMesh::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_VECTOR(KMesh, m_vecpMaterial, u"KMaterialProperity", u"Mesh Material", u"Mesh Material");
    K_PROPERTY(KMesh, m_strEmitterPkgName, u"Emitter Package Name", CLASSVAR_STRING, u"Emitter Attached");
    K_PROPERTY(KMesh, m_oEmitterOffset, u"Emitter Offset", CLASSVAR_VECTOR3, u"Emitter Attached");
    K_PROPERTY(KMesh, m_oEmitterScale, u"Emitter Scale", CLASSVAR_VECTOR3, u"Emitter Attached");
    K_PROPERTY(KMesh, m_bRotateEmitter, u"Rotate Emitter", CLASSVAR_BOOL, u"Emitter Attached");
    K_GUARD_END(u"KMesh::class_PropertiesSetup")
}

void KMesh::FreeOBBTree() {
    FreeMeshOBBTree(m_pOBBTree);
    m_pOBBTree = nullptr;
}

// Ids and pointers are reset as they are released, so a second call finds nothing to do.
// KAnimMesh::Destroy relies on this, because it calls this method and then KMesh::Destroy, which
// calls it again.
void KMesh::ReleaseStreams() {
    RemoveVertexBuffer(m_StreamBuffer);
    if (m_StreamBuffer.m_nIndexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveIndexStreamBuffer(m_StreamBuffer.m_nIndexBufferID);
        m_StreamBuffer.m_nIndexBufferID = -1;
    }
    delete[] m_StreamBuffer.m_pIndexData;
    m_StreamBuffer.m_pIndexData = nullptr;
    delete[] m_StreamBuffer.m_pVertexData;
    m_StreamBuffer.m_pVertexData = nullptr;
}

void KMesh::Destroy() {
    K_GUARD_BEGIN
    FreeOBBTree();
    ReleaseStreams();
    for (KMaterialProperity*& material : m_vecpMaterial) DestroyMaterialProperity(material);
    m_vecpMaterial.Resize(0);
    KResource::Destroy();
    K_GUARD_END(u"KMesh::Destroy")
}

// An estimate from fixed weights per record: 100 faces, 80 wedges, 60 vertices and 2 sections give
// 3200 + 960 + 1440 + 48 = 5648. The sum is kept in 64 bits and capped so that a huge mesh can't
// wrap round to a small size.
uint32_t KMesh::ComputeResourceSize() {
    K_GUARD_BEGIN
    const uint64_t size = 32ull * uint64_t(m_vecFace.Count()) + 12ull * uint64_t(m_vecWedge.Count()) +
                          24ull * uint64_t(m_vecVertex.Count()) + 24ull * uint64_t(m_vecSection.Count());
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
    K_GUARD_END(u"KMesh::ComputeResourceSize")
}

// Follows each face to its wedges and on to their vertices, and returns 0 at the first index out
// of range. A wedge that no face uses isn't looked at, which is why the builders still check
// vertex indices themselves.
int KMesh::CheckData() {
    K_GUARD_BEGIN
    const int32_t wedges = m_vecWedge.Count();
    const int32_t vertices = m_vecVertex.Count();
    for (const SMeshFace& face : m_vecFace) {
        for (uint16_t w : face.m_wWedgeIndex) {
            if (int32_t(w) >= wedges) return 0;
            if (int64_t(m_vecWedge[w].m_dwVertexIndex) >= vertices) return 0;
        }
    }
    return 1;
    K_GUARD_END(u"KMesh::CheckData")
}

// A mesh without faces passes even with no materials, but a single face fails when the material
// list is empty.
int KMesh::CheckMaterialIndices() {
    const int32_t materials = m_vecpMaterial.Count();
    for (const SMeshFace& face : m_vecFace)
        if (int32_t(face.m_wMaterialIndex) >= materials) return 0;
    return 1;
}

// Reorders m_vecFace itself, not a copy. The box tree refers to faces by position in that list, so
// a tree matches only the order it was built from. Sorting again changes nothing while the
// material indices stay the same, because the sort is stable.
void KMesh::BuildSectionsAndIndices() {
    if (m_StreamBuffer.m_nIndexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveIndexStreamBuffer(m_StreamBuffer.m_nIndexBufferID);
        m_StreamBuffer.m_nIndexBufferID = -1;
    }
    delete[] m_StreamBuffer.m_pIndexData;
    m_StreamBuffer.m_pIndexData = nullptr;

    // By material; faces of one material keep their record order.
    std::stable_sort(m_vecFace.begin(), m_vecFace.end(), [](const SMeshFace& a, const SMeshFace& b) {
        return a.m_wMaterialIndex < b.m_wMaterialIndex;
    });

    const int32_t faces = m_vecFace.Count();
    const uint32_t wedges = uint32_t(m_vecWedge.Count());
    // Allocated even for no faces: a built mesh always has index data.
    m_StreamBuffer.m_pIndexData = new uint16_t[size_t(faces) * 3 + 1];
    m_StreamBuffer.m_dwIndexDataSize = uint32_t(faces) * 6;
    m_vecSection.Resize(0);
    // Each run of faces with equal material becomes one section. Materials 0, 0, 1 give a section
    // of 2 triangles from index 0 and one of 1 triangle from index 6. The vertex count is that of
    // the whole mesh, since a section may use any wedge.
    int32_t runStart = 0;
    for (int32_t i = 0; i < faces; ++i) {
        const SMeshFace& face = m_vecFace[i];
        for (int k = 0; k < 3; ++k) m_StreamBuffer.m_pIndexData[i * 3 + k] = face.m_wWedgeIndex[k];
        const bool lastOfRun = i + 1 == faces || m_vecFace[i + 1].m_wMaterialIndex != face.m_wMaterialIndex;
        if (lastOfRun) {
            SMeshSection section;
            section.m_dwMaterialIndex = face.m_wMaterialIndex;
            section.m_dwVertexCount = wedges;
            section.m_dwStartIndex = uint32_t(runStart) * 3;
            section.m_dwPrimitiveCount = uint32_t(i + 1 - runStart);
            m_vecSection.PushBack(section);
            runStart = i + 1;
        }
    }
}

SOBBTreeNodeInfo* BuildMeshOBBTree(const KVector<SMeshVertex>& vertices, const KVector<SMeshWedge>& wedges,
                                   const KVector<SMeshFace>& faces) {
    // The bounds start inverted, so the first vertex replaces them on every axis.
    KVector3 lo{100000000.0f, 100000000.0f, 100000000.0f};
    KVector3 hi{-100000000.0f, -100000000.0f, -100000000.0f};
    for (const SMeshVertex& v : vertices) {
        lo.x = std::min(lo.x, v.m_vPosition.x);
        lo.y = std::min(lo.y, v.m_vPosition.y);
        lo.z = std::min(lo.z, v.m_vPosition.z);
        hi.x = std::max(hi.x, v.m_vPosition.x);
        hi.y = std::max(hi.y, v.m_vPosition.y);
        hi.z = std::max(hi.z, v.m_vPosition.z);
    }
    auto* root = new SOBBWork;
    root->m_vCenter = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    root->m_vHalf = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
    for (int32_t i = 0; i < faces.Count(); ++i) root->m_vecFaces.PushBack(uint32_t(i));
    auto* tree = new SOBBTreeNodeInfo;
    tree->m_vSphereCenter = root->m_vCenter;
    tree->m_fSphereRadius = HalfLength(root->m_vHalf);
    root->m_pNode = tree;

    // Faces handed down to children, over the whole build. A face that lies
    // in both children goes to both; far-flung coordinates can make every
    // face do so at every level, doubling the tree each time. Past this
    // budget a box keeps its faces and is not split further.
    const size_t budget = KMesh::kOBBFaceBudgetPerFace * size_t(faces.Count()) + KMesh::kOBBFaceBudgetBase;
    size_t placed = 0;

    // Boxes are handled breadth first. The queue holds pointers, and whoever pops a box must
    // delete it; the tree node it points to lives on in the returned tree.
    KDeque<SOBBWork> queue;
    queue.PushBack(root);
    while (!queue.IsEmpty()) {
        SOBBWork* work = queue.PopFront();
        // Two children can receive at most twice the faces of this box, so testing for that worst
        // case beforehand keeps the total within the budget.
        if (placed + 2 * size_t(work->m_vecFaces.Count()) > budget) {
            for (uint32_t f : work->m_vecFaces) work->m_pNode->m_vecFaceIndex.PushBack(f);
            delete work;
            continue;
        }
        // Split along the largest half extent (x before y before z on ties).
        int axis = 0;
        float largest = work->m_vHalf.x;
        if (work->m_vHalf.y > largest) {
            axis = 1;
            largest = work->m_vHalf.y;
        }
        if (work->m_vHalf.z > largest) axis = 2;
        SOBBWork* child[2] = {new SOBBWork, new SOBBWork};
        for (int c = 0; c < 2; ++c) {
            child[c]->m_vCenter = work->m_vCenter;
            child[c]->m_vHalf = work->m_vHalf;
            child[c]->m_nDepth = work->m_nDepth + 1;
            // Halves the box on the chosen axis only. A centre of 0 and half extent of 8 give two
            // halves of extent 4, child 0 centred at +4 and child 1 at -4.
            float* half = axis == 0 ? &child[c]->m_vHalf.x : axis == 1 ? &child[c]->m_vHalf.y : &child[c]->m_vHalf.z;
            float* centre =
                axis == 0 ? &child[c]->m_vCenter.x : axis == 1 ? &child[c]->m_vCenter.y : &child[c]->m_vCenter.z;
            *half *= 0.5f;
            *centre += c == 0 ? *half : -*half;
        }
        for (uint32_t f : work->m_vecFaces) {
            const SMeshFace& face = faces[int32_t(f)];
            KVector3 p[3];
            bool known = true;
            for (int k = 0; k < 3; ++k) {
                const int32_t w = face.m_wWedgeIndex[k];
                // A face with a bad wedge or vertex index can't be placed, so it stays in this box
                // instead of being lost.
                if (w >= wedges.Count() || int64_t(wedges[w].m_dwVertexIndex) >= vertices.Count()) {
                    known = false;
                    break;
                }
                p[k] = vertices[int32_t(wedges[w].m_dwVertexIndex)].m_vPosition;
            }
            bool inChild = false;
            for (int c = 0; c < 2 && known; ++c) {
                if (InsideBox(p[0], child[c]->m_vCenter, child[c]->m_vHalf) &&
                    InsideBox(p[1], child[c]->m_vCenter, child[c]->m_vHalf) &&
                    InsideBox(p[2], child[c]->m_vCenter, child[c]->m_vHalf)) {
                    child[c]->m_vecFaces.PushBack(f);
                    inChild = true;
                }
            }
            // A face that crosses the splitting plane fits neither child and stays in the parent's
            // node. Inner nodes can therefore hold faces too, and a search must look at them as
            // well as at the leaves.
            if (!inChild) work->m_pNode->m_vecFaceIndex.PushBack(f);
        }
        placed += size_t(child[0]->m_vecFaces.Count()) + size_t(child[1]->m_vecFaces.Count());
        for (int c = 0; c < 2; ++c) {
            auto* node = new SOBBTreeNodeInfo;
            node->m_vSphereCenter = child[c]->m_vCenter;
            node->m_fSphereRadius = HalfLength(child[c]->m_vHalf);
            work->m_pNode->m_pChild[c] = node;
            const KVector3& h = child[c]->m_vHalf;
            // The depth bound only matters for extents no finite mesh reaches.
            const bool split = child[c]->m_vecFaces.Count() > KMesh::kOBBLeafFaces && h.x > KMesh::kOBBLeafHalfExtent &&
                               h.y > KMesh::kOBBLeafHalfExtent && h.z > KMesh::kOBBLeafHalfExtent &&
                               child[c]->m_nDepth < KMesh::kOBBMaxDepth;
            // Going on needs more than kOBBLeafFaces faces and a box still larger than the minimum
            // on all three axes, so a flat box ends as a leaf however many faces it has.
            if (split) {
                child[c]->m_pNode = node;
                queue.PushBack(child[c]);
            } else {
                node->m_vecFaceIndex.Swap(child[c]->m_vecFaces);
                delete child[c];
            }
        }
        delete work;
    }
    return tree;
}

// Walks the tree with a queue, so its depth doesn't use up the call stack. Both children are
// queued before the node is deleted, because their pointers are stored in it. Null is accepted.
void FreeMeshOBBTree(SOBBTreeNodeInfo* root) {
    if (!root) return;
    KDeque<SOBBTreeNodeInfo> queue;
    queue.PushBack(root);
    while (!queue.IsEmpty()) {
        SOBBTreeNodeInfo* node = queue.PopFront();
        if (node->m_pChild[0]) queue.PushBack(node->m_pChild[0]);
        if (node->m_pChild[1]) queue.PushBack(node->m_pChild[1]);
        delete node;
    }
}

// A mesh may hold one tree at a time; FreeOBBTree must run before another is built.
void KMesh::ComputeOBB() {
    K_GUARD_BEGIN
    if (m_pOBBTree) K_FATAL_ASSERT(kMeshSourcePath, 285, u"Construct OBB Tree twice");
    m_pOBBTree = BuildMeshOBBTree(m_vecVertex, m_vecWedge, m_vecFace);
    K_GUARD_END(u"KMesh::ComputeOBB")
}

// The mesh takes ownership with the call. If it already has a tree, the one passed in is freed
// before the fatal assert, so the caller must not free it in either case.
void KMesh::AdoptOBBTree(SOBBTreeNodeInfo* tree) {
    K_GUARD_BEGIN
    if (m_pOBBTree) {
        FreeMeshOBBTree(tree);
        K_FATAL_ASSERT(kMeshSourcePath, 285, u"Construct OBB Tree twice");
    }
    m_pOBBTree = tree;
    K_GUARD_END(u"KMesh::AdoptOBBTree")
}

// --- KStaticMesh --------------------------------------------------------------------

void KStaticMesh::class_PropertiesSetup() {}

// Finds the unit direction in which u grows across the triangle. With edges (1,0,0) and (0,1,0)
// and coordinates (0,0), (1,0), (0,1), det is -1 and the result is (1,0,0).
void KStaticMesh::ComputeTangentBasis(const KVector3& p0, const KVector3& p1, const KVector3& p2, float u0, float v0,
                                      float u1, float v1, float u2, float v2, KVector3& out) {
    const KVector3 e1 = Sub(p1, p0);
    const KVector3 e2 = Sub(p2, p0);
    const float du1 = u1 - u0, dv1 = v1 - v0;
    const float du2 = u2 - u0, dv2 = v2 - v0;
    const float det = du2 * dv1 - du1 * dv2;
    // Texture coordinates that span no area have no such direction, and dividing would fail; out
    // keeps the value it had.
    if (det == 0.0f) return;
    // Division by a float is a multiplication by its reciprocal here.
    const float inv = 1.0f / det;
    KVector3 t{(dv1 * e2.x - dv2 * e1.x) * inv, (dv1 * e2.y - dv2 * e1.y) * inv, (dv1 * e2.z - dv2 * e1.z) * inv};
    t.Normalize();  // a zero vector stays zero
    out = t;
}

// The layout is picked from the engine settings at the time of the build and recorded in the
// stream type: 1 with tangents, 0 without. Sections and indices come first, so the tangent loop
// below sees the faces in their sorted order.
void KStaticMesh::BuildMesh() {
    K_GUARD_BEGIN
    const bool tangent = IsTangentFormat();
    const uint32_t stride = tangent ? kStaticTangentStride : kStaticStride;
    m_StreamBuffer.m_dwStreamType = tangent ? 1 : 0;
    m_StreamBuffer.m_dwStride = stride;
    BuildSectionsAndIndices();

    const int32_t wedges = m_vecWedge.Count();
    uint8_t* data = ReplaceVertexData(m_StreamBuffer, size_t(stride) * size_t(wedges));
    const int32_t vertices = m_vecVertex.Count();

    auto wedgePosition = [&](int32_t w, KVector3& out) {
        if (w >= wedges) return false;
        const uint32_t v = m_vecWedge[w].m_dwVertexIndex;
        if (int64_t(v) >= vertices) return false;
        out = m_vecVertex[int32_t(v)].m_vPosition;
        return true;
    };

    if (tangent) {
        for (SMeshFace& face : m_vecFace) {
            KVector3 p[3];
            // All three corners must resolve to vertices; otherwise the face is left out and
            // writes no tangent.
            if (!wedgePosition(face.m_wWedgeIndex[0], p[0]) || !wedgePosition(face.m_wWedgeIndex[1], p[1]) ||
                !wedgePosition(face.m_wWedgeIndex[2], p[2]))
                continue;
            const SMeshWedge& w0 = m_vecWedge[face.m_wWedgeIndex[0]];
            const SMeshWedge& w1 = m_vecWedge[face.m_wWedgeIndex[1]];
            const SMeshWedge& w2 = m_vecWedge[face.m_wWedgeIndex[2]];
            ComputeTangentBasis(p[0], p[1], p[2], w0.m_fU, w0.m_fV, w1.m_fU, w1.m_fV, w2.m_fU, w2.m_fV,
                                face.m_vTangent);
            // Tangents are stored per wedge and not averaged: where faces share a wedge, the last
            // face in sorted order decides. Offset 24 follows the position and normal.
            for (uint16_t w : face.m_wWedgeIndex) PutVector(data + size_t(w) * stride + 24, face.m_vTangent);
        }
    }
    for (int32_t i = 0; i < wedges; ++i) {
        const SMeshWedge& wedge = m_vecWedge[i];
        uint8_t* at = data + size_t(i) * stride;
        if (int64_t(wedge.m_dwVertexIndex) < vertices) {
            const SMeshVertex& vertex = m_vecVertex[int32_t(wedge.m_dwVertexIndex)];
            PutVector(at, vertex.m_vPosition);
            PutVector(at + 12, vertex.m_vNormal);
        }
        // The tangent pushes the wedge values from offset 24 to 36. They are written even if the
        // vertex index is bad, in which case position and normal stay zero.
        PutWedgeValues(at + (tangent ? 36 : 24), wedge);
    }
    K_GUARD_END(u"KStaticMesh::BuildMesh")
}

// --- KAnimMesh -------------------------------------------------------------------------

KAnimMesh::~KAnimMesh() noexcept(false) { FreeKeyFrames(); }

void KAnimMesh::class_PropertiesSetup() {}

void KAnimMesh::FreeKeyFrames() {
    for (SAnimKeyFrame*& frame : m_vecpKeyFrame) {
        delete frame;
        frame = nullptr;
    }
    m_vecpKeyFrame.Resize(0);
}

// Adds 12 bytes per vertex and 4 more for each key frame. With 60 vertices and 10 frames that is
// 724 * 10 = 7240 on top of the base size, capped in the same way.
uint32_t KAnimMesh::ComputeResourceSize() {
    const uint64_t frames =
        (12ull * uint64_t(m_vecVertex.Count()) + 4ull) * uint64_t(m_vecpKeyFrame.Count()) + KMesh::ComputeResourceSize();
    return frames > UINT32_MAX ? UINT32_MAX : uint32_t(frames);
}

void KAnimMesh::Destroy() {
    K_GUARD_BEGIN
    FreeKeyFrames();
    ReleaseStreams();
    KMesh::Destroy();
    K_GUARD_END(u"KAnimMesh::Destroy")
}

// Prepares a stream with nothing but positions, 12 bytes per wedge, taken from the mesh's own
// vertices. The index data is dropped because the sections index the mesh's main stream.
// BuildMeshVertexOnFrame later overwrites the positions in place.
void KAnimMesh::BuildMeshVertex(SStreamBuffer& stream) {
    K_GUARD_BEGIN
    RemoveVertexBuffer(stream);
    if (stream.m_nIndexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveIndexStreamBuffer(stream.m_nIndexBufferID);
        stream.m_nIndexBufferID = -1;
    }
    delete[] stream.m_pIndexData;
    stream.m_pIndexData = nullptr;
    stream.m_dwIndexDataSize = 0;
    stream.m_dwStreamType = 2;
    stream.m_dwStride = 12;
    const int32_t wedges = m_vecWedge.Count();
    uint8_t* data = ReplaceVertexData(stream, 12 * size_t(wedges));
    const int32_t vertices = m_vecVertex.Count();
    for (int32_t i = 0; i < wedges; ++i) {
        const uint32_t v = m_vecWedge[i].m_dwVertexIndex;
        if (int64_t(v) < vertices) PutVector(data + size_t(i) * 12, m_vecVertex[int32_t(v)].m_vPosition);
    }
    K_GUARD_END(u"KAnimMesh::BuildMeshVertex")
}

// Blends towards key frame k: t = 0 gives the previous frame and t = 1 gives frame k. A missing
// frame returns false and leaves the stream untouched. The method writes to the block in memory
// and doesn't send it to the renderer.
bool KAnimMesh::BuildMeshVertexOnFrame(SStreamBuffer& stream, uint16_t k, float t) {
    K_GUARD_BEGIN
    if (int32_t(k) >= m_vecpKeyFrame.Count() || !m_vecpKeyFrame[k]) return false;
    const int32_t wedges = m_vecWedge.Count();
    // A stream that has no data, or is too small for this mesh, is set up first. A wider stride is
    // accepted, since positions go to the start of each vertex.
    if (!stream.m_pVertexData || stream.m_dwStride < 12 ||
        uint64_t(stream.m_dwVertexDataSize) < uint64_t(stream.m_dwStride) * uint64_t(wedges))
        BuildMeshVertex(stream);
    const KVector<KVector3>& to = m_vecpKeyFrame[k]->m_vecPosition;
    // Frame 0 has no predecessor, so it blends from the mesh's own vertices, as does a frame whose
    // predecessor is null.
    const KVector<KVector3>* from = k > 0 && m_vecpKeyFrame[k - 1] ? &m_vecpKeyFrame[k - 1]->m_vecPosition : nullptr;
    const int32_t vertices = m_vecVertex.Count();
    const float s = 1.0f - t;
    for (int32_t i = 0; i < wedges; ++i) {
        const int64_t v = m_vecWedge[i].m_dwVertexIndex;
        // The loader checks every count; a vertex past either list is skipped.
        if (v >= to.Count() || (from ? v >= from->Count() : v >= vertices)) continue;
        const KVector3& a = from ? (*from)[int32_t(v)] : m_vecVertex[int32_t(v)].m_vPosition;
        const KVector3& b = to[int32_t(v)];
        // With a.x = 2, b.x = 6 and t = 0.25, the result is 1.5 + 1.5 = 3.
        PutVector(stream.m_pVertexData + size_t(i) * stream.m_dwStride,
                  {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t});
    }
    return true;
    K_GUARD_END(u"KAnimMesh::BuildMeshVertexOnFrame")
}

// Fills the part of a vertex that stays the same from frame to frame: the normal at offset 0 and
// the wedge values at 12. Positions are missing on purpose, as they come from the separate stream,
// which uses the same wedge order so that one set of indices fits both.
void KAnimMesh::BuildMesh() {
    K_GUARD_BEGIN
    m_StreamBuffer.m_dwStreamType = 2;
    m_StreamBuffer.m_dwStride = kAnimStride;
    BuildSectionsAndIndices();

    const int32_t wedges = m_vecWedge.Count();
    // Zeroed: the last 8 bytes of each vertex are not the mesh's to fill.
    uint8_t* data = ReplaceVertexData(m_StreamBuffer, size_t(kAnimStride) * size_t(wedges));
    const int32_t vertices = m_vecVertex.Count();
    for (int32_t i = 0; i < wedges; ++i) {
        const SMeshWedge& wedge = m_vecWedge[i];
        uint8_t* at = data + size_t(i) * kAnimStride;
        if (int64_t(wedge.m_dwVertexIndex) < vertices)
            PutVector(at, m_vecVertex[int32_t(wedge.m_dwVertexIndex)].m_vNormal);
        PutWedgeValues(at + 12, wedge);
    }
    K_GUARD_END(u"KAnimMesh::BuildMesh")
}
