// The record readers of resource kinds 3 and 4 (static meshes, ".kwsm", and
// vertex-animated meshes, ".kwam"). Both records start with the same head
// and geometry; a static mesh adds its emitter fields before the bounds, an
// animated mesh its key frames after them. A mesh is validated before it is
// built: every index in range, every position a finite point.
#include <cmath>

#include "actors/KMesh.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"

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

KResource* FinishMesh(KRecordReader& r, KMesh* mesh, const char16_t* checkErrorText) {
    if (!ValidateMesh(r, mesh, checkErrorText)) return nullptr;
    mesh->BuildMesh();
    mesh->ComputeOBB();
    return mesh;
}

}  // namespace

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
