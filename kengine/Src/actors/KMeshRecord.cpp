// The record readers of resource kinds 3 and 4 (static meshes, ".kwsm", and
// vertex-animated meshes, ".kwam"). Both records start with the same head
// and geometry; a static mesh adds its emitter fields before the bounds, an
// animated mesh its key frames after them. A mesh is validated before it is
// built: every index in range, every position a finite point.
#include <algorithm>
#include <cmath>

#include "actors/KMesh.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"
#include "resources/KResourceKind.h"

namespace {

bool ReadMeshGeometry(KRecordReader& r, KMesh* mesh) {
    int32_t count = 0;
    if (!r.Head(mesh) || !r.Count(count, kMinRecordStringBytes, u"materials")) return false;
    for (int32_t i = 0; i < count; ++i) {
        KMaterialProperity* material = CreateMaterialProperity();
        if (!material) return r.Fail(u"no memory for a material");
        mesh->m_vecpMaterial.PushBack(material);
        if (!r.MaterialName(material, u"a material name")) return false;
    }
    if (!r.Count(count, 24, u"vertices")) return false;
    mesh->m_vecVertex.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        SMeshVertex& v = mesh->m_vecVertex[i];
        if (!r.Vec3(v.m_vPosition) || !r.Vec3(v.m_vNormal)) return false;
    }
    if (!r.Count(count, 22, u"wedges")) return false;
    mesh->m_vecWedge.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        SMeshWedge& w = mesh->m_vecWedge[i];
        uint16_t vertex = 0;
        if (!r.U16(vertex) || !r.U32(w.m_dwColor) || !r.F32(w.m_fU) || !r.F32(w.m_fV) || !r.F32(w.m_fU2) ||
            !r.F32(w.m_fV2))
            return false;
        w.m_dwVertexIndex = vertex;
    }
    if (!r.Count(count, 20, u"faces")) return false;
    mesh->m_vecFace.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        SMeshFace& f = mesh->m_vecFace[i];
        // The material index comes first in the record, last in memory.
        if (!r.U16(f.m_wMaterialIndex) || !r.U16(f.m_wWedgeIndex[0]) || !r.U16(f.m_wWedgeIndex[1]) ||
            !r.U16(f.m_wWedgeIndex[2]) || !r.Vec3(f.m_vNormal))
            return false;
    }
    return true;
}

bool ReadMeshBounds(KRecordReader& r, KMesh* mesh) {
    CKBox& box = mesh->m_Box;
    SBoundingSphere& sphere = mesh->m_BoundingSphere;
    return r.Vec3(box.m_vCornerA) && r.Vec3(box.m_vCornerB) && r.F32(box.m_fExtra8) && r.F32(box.m_fExtra7) &&
           r.F32(sphere.m_fRadius) && r.F32(sphere.m_vCenter.x) && r.F32(sphere.m_vCenter.y) &&
           r.F32(sphere.m_vCenter.z);
}

// The checks that must hold before a mesh is built: every index in range,
// every position a finite point.
bool ValidateMesh(KRecordReader& r, KMesh* mesh, const char16_t* checkErrorText) {
    KBasicString why;
    if (!mesh->CheckData()) {
        why = u"a face names a wedge, or a wedge a vertex, that is not there";
    } else if (!mesh->CheckMaterialIndices()) {
        why.sprintf(u"a face names a material past the %d materials", mesh->m_vecpMaterial.Count());
    } else {
        for (int32_t i = 0; i < mesh->m_vecVertex.Count() && why.IsEmpty(); ++i) {
            const KVector3& p = mesh->m_vecVertex[i].m_vPosition;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                why.sprintf(u"vertex %d is not a finite point", i);
        }
    }
    if (why.IsEmpty()) return true;
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, checkErrorText);
    return r.Fail(why);
}

// The box tree a loader built from the record's geometry, with the counts
// it was built for.
struct SMeshPreparedTree : KRecordPrepared {
    ~SMeshPreparedTree() override { FreeMeshOBBTree(m_pTree); }
    SOBBTreeNodeInfo* m_pTree = nullptr;
    int32_t m_nVertices = 0, m_nWedges = 0, m_nFaces = 0;
};

// The prepare step's reading of a text: skipped, within the block.
bool PrepareSkipText(KByteReader& r) {
    uint32_t bytes = 0;
    return r.ReadU32(bytes) && bytes <= kMaxRecordStringBytes && r.Skip(bytes);
}

// An element count as KRecordReader::Count reads it (0 or less: none); false
// where the reader would refuse it.
bool PrepareCount(KByteReader& r, int64_t minBytes, int32_t& count) {
    int32_t stored = 0;
    if (!r.ReadI32(stored)) return false;
    count = stored > 0 ? stored : 0;
    return int64_t(count) * minBytes <= int64_t(r.Remaining());
}

KResource* FinishMesh(KRecordReader& r, KMesh* mesh, const char16_t* checkErrorText) {
    if (!ValidateMesh(r, mesh, checkErrorText)) return nullptr;
    mesh->BuildMesh();
    // The tree the loader built from this record, when there is one: the
    // same bytes give the same geometry (the counts say so once more).
    std::unique_ptr<KRecordPrepared> prepared = r.TakePrepared();
    auto* tree = dynamic_cast<SMeshPreparedTree*>(prepared.get());
    if (tree && tree->m_pTree && tree->m_nVertices == mesh->m_vecVertex.Count() &&
        tree->m_nWedges == mesh->m_vecWedge.Count() && tree->m_nFaces == mesh->m_vecFace.Count()) {
        mesh->AdoptOBBTree(tree->m_pTree);
        tree->m_pTree = nullptr;
    } else {
        mesh->ComputeOBB();
    }
    return mesh;
}

}  // namespace

std::unique_ptr<KRecordPrepared> KMesh::PrepareRecord(const uint8_t* block, uint32_t size) {
    // The geometry both mesh records start with (ReadMeshGeometry): head,
    // material names, vertices, wedges, faces. Only what the tree needs is
    // kept; the record reader reads and checks it all again.
    KByteReader r(block, size);
    int32_t count = 0;
    if (!PrepareSkipText(r) || !PrepareSkipText(r) || !r.Skip(4) || !PrepareCount(r, kMinRecordStringBytes, count))
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (!PrepareSkipText(r)) return nullptr;
    KVector<SMeshVertex> vertices;
    KVector<SMeshWedge> wedges;
    KVector<SMeshFace> faces;
    if (!PrepareCount(r, 24, count)) return nullptr;
    vertices.Resize(count);
    for (SMeshVertex& v : vertices) {
        KVector3& p = v.m_vPosition;
        if (!r.ReadF32(p.x) || !r.ReadF32(p.y) || !r.ReadF32(p.z) || !r.Skip(12)) return nullptr;
        // The reader refuses a mesh with a point that is not finite.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return nullptr;
    }
    if (!PrepareCount(r, 22, count)) return nullptr;
    wedges.Resize(count);
    for (SMeshWedge& w : wedges) {
        uint16_t vertex = 0;
        if (!r.ReadU16(vertex) || !r.Skip(20)) return nullptr;
        if (vertex >= vertices.Count()) return nullptr;
        w.m_dwVertexIndex = vertex;
    }
    if (!PrepareCount(r, 20, count)) return nullptr;
    faces.Resize(count);
    for (SMeshFace& f : faces) {
        if (!r.ReadU16(f.m_wMaterialIndex) || !r.ReadU16(f.m_wWedgeIndex[0]) || !r.ReadU16(f.m_wWedgeIndex[1]) ||
            !r.ReadU16(f.m_wWedgeIndex[2]) || !r.Skip(12))
            return nullptr;
        for (uint16_t w : f.m_wWedgeIndex)
            if (w >= wedges.Count()) return nullptr;
    }
    // The build sorts the faces by material, keeping their order within one
    // (KMesh::BuildSectionsAndIndices) before the tree is made of them: the
    // tree names faces by their place after that sort.
    std::stable_sort(faces.begin(), faces.end(), [](const SMeshFace& a, const SMeshFace& b) {
        return a.m_wMaterialIndex < b.m_wMaterialIndex;
    });
    auto prepared = std::make_unique<SMeshPreparedTree>();
    prepared->m_nVertices = vertices.Count();
    prepared->m_nWedges = wedges.Count();
    prepared->m_nFaces = faces.Count();
    prepared->m_pTree = BuildMeshOBBTree(vertices, wedges, faces);
    return prepared;
}

KResource* KStaticMesh::ReadRecord(KRecordReader& r, KObject*& created) {
    KStaticMesh* mesh = CreateRecordObject<KStaticMesh>(created);
    if (!mesh || !ReadMeshGeometry(r, mesh)) return nullptr;
    if (!r.String(mesh->m_strEmitterPkgName, u"the emitter name") || !r.Vec3(mesh->m_oEmitterOffset) ||
        !r.Vec3(mesh->m_oEmitterScale) || !r.U32(mesh->m_bRotateEmitter) || !ReadMeshBounds(r, mesh))
        return nullptr;
    return FinishMesh(r, mesh, u"Error !!! staticMesh data check error.\n");
}

KResource* KAnimMesh::ReadRecord(KRecordReader& r, KObject*& created) {
    KAnimMesh* mesh = CreateRecordObject<KAnimMesh>(created);
    if (!mesh || !ReadMeshGeometry(r, mesh) || !ReadMeshBounds(r, mesh)) return nullptr;
    int32_t frames = 0, perFrame = 0;
    if (!r.I32(frames) || !r.I32(perFrame)) return nullptr;
    if (frames > 0 && perFrame > 0) {
        // Both counts come from the record: their product is compared by
        // division, so no size of theirs can overflow it.
        const uint64_t frameBytes = 4 + 12 * uint64_t(perFrame);
        KBasicString why;
        if (uint64_t(frames) > uint64_t(r.Remaining()) / frameBytes) {
            why.sprintf(u"%d key frames of %d positions cannot fit in the %d bytes left", frames, perFrame,
                        int32_t(r.Remaining()));
            return r.Fail(why), nullptr;
        }
        // Playing interpolates one position per vertex.
        if (perFrame != mesh->m_vecVertex.Count()) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"Error !!! AnimMesh data check error.\n");
            why.sprintf(u"%d positions per key frame for %d vertices", perFrame, mesh->m_vecVertex.Count());
            return r.Fail(why), nullptr;
        }
        for (int32_t k = 0; k < frames; ++k) {
            auto* frame = new SAnimKeyFrame;
            mesh->m_vecpKeyFrame.PushBack(frame);
            if (!r.U32(frame->m_dwTime)) return nullptr;
            frame->m_vecPosition.Resize(perFrame);
            for (int32_t i = 0; i < perFrame; ++i)
                if (!r.Vec3(frame->m_vecPosition[i])) return nullptr;
        }
    }
    return FinishMesh(r, mesh, u"Error !!! AnimMesh data check error.\n");
}
