// The record reader of resource kind 1 (skeletal meshes, ".kwsk" blocks):
// the head, a mesh value, the bones, the bind frames, the levels of detail
// (seven lists each) and the attached particles. Bones and every level are
// validated as the skinning walks them before the mesh is handed out.
#include "actors/KSkeletalMesh.h"
#include "resources/KRecordReader.h"

namespace {

// The && chain fixes the stored order of the seven lists, and the first failed read ends the
// level. The number given to each List call is the stored size of one element and must equal what
// its lambda reads: a point is three floats and three int32, 24 bytes.
bool ReadLOD(KRecordReader& r, SSkelLODMesh* lod) {
    return r.List(lod->m_vecSkinStream, 4, u"skinning words", [&](uint32_t& w) {
        return r.U32(w);
    }) && r.List(lod->m_vecPoint, 24, u"points", [&](SSkelPoint& p) {
        return r.F32(p.m_fX) && r.F32(p.m_fY) && r.F32(p.m_fZ) && r.I32(p.m_nNormalX) && r.I32(p.m_nNormalY) &&
               r.I32(p.m_nNormalZ);
    }) && r.List(lod->m_vecBatch, 24, u"batches", [&](SSkelBatch& b) {
        for (uint32_t& v : b.m_adwValues)
            if (!r.U32(v)) return false;
        return true;
    }) && r.List(lod->m_vecIndex, 2, u"indices", [&](uint16_t& i) {
        return r.U16(i);
    }) && r.List(lod->m_vecInfluence, 8, u"influences", [&](SSkelInfluence& e) {
        // Stored value, u16, u16; kept u16, u16, value with the two u16 swapped.
        return r.U32(e.m_dwValue) && r.U16(e.m_wSecond) && r.U16(e.m_wFirst);
    }) && r.List(lod->m_vecWedge, 10, u"render vertices", [&](SSkelWedge& w) {
        // Ten stored bytes: 2 for the point index and 4 for each of the two floats.
        return r.U16(w.m_wPointIndex) && r.F32(w.m_fU) && r.F32(w.m_fV);
    }) && r.List(lod->m_vecFace, 20, u"faces", [&](SSkelFace& f) {
        return r.U16(f.m_wIndex[0]) && r.U16(f.m_wIndex[1]) && r.U16(f.m_wIndex[2]) && r.U16(f.m_wIndex[3]) &&
               r.F32(f.m_fNormal[0]) && r.F32(f.m_fNormal[1]) && r.F32(f.m_fNormal[2]);
    });
}

}  // namespace

// Returns null on any failure, with the reason passed to r.Fail where it is found here.
KResource* KSkeletalMesh::ReadRecord(KRecordReader& r, KObject*& created) {
    KSkeletalMesh* mesh = CreateRecordObject<KSkeletalMesh>(created);
    if (!mesh) return nullptr;
    int32_t count = 0;
    if (!r.Head(mesh) || !r.U32(mesh->m_dwMeshValue) || !r.Count(count, kMinRecordStringBytes + 32, u"bones"))
        return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        // The bone joins the mesh before its fields are read, so an early return leaves it in the
        // mesh's list instead of losing the pointer.
        auto* bone = new SMeshBone;
        mesh->m_vecpMeshBone.PushBack(bone);
        if (!r.String(bone->m_strName, u"a bone name")) return nullptr;
        for (uint32_t& v : bone->m_adwValues)
            if (!r.U32(v)) return nullptr;
        if (!r.I32(bone->m_nParentIndex)) return nullptr;
    }
    if (!r.List(mesh->m_vecRefCoords, 48, u"bind frames",
                [&](KCoords& c) { return r.Vec3(c.origin) && r.Vec3(c.xAxis) && r.Vec3(c.yAxis) && r.Vec3(c.zAxis); }))
        return nullptr;
    // The least a level can take: its seven lists at four bytes each, 28 in all, even when they
    // are empty.
    if (!r.Count(count, 7 * 4, u"levels of detail")) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* lod = new SSkelLODMesh;
        mesh->m_vecpLODMesh.PushBack(lod);
        if (!ReadLOD(r, lod)) return nullptr;
    }
    // Smallest stored particle: one flag byte, a four-byte bone index, the shortest string, then
    // 12 bytes of offset and 4 of scale.
    if (!r.Count(count, 1 + 4 + kMinRecordStringBytes + 16, u"particles")) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        KParticleInfo* info = CreateRecordObject<KParticleInfo>();
        if (!info) return r.Fail(u"no memory for a particle"), nullptr;
        mesh->m_vecpParticleInfo.PushBack(info);
        if (!r.U8(info->m_bUnLinkBone) || !r.I32(info->m_nBoneIndex) ||
            !r.String(info->m_strEmitterPkgName, u"an emitter name") || !r.Vec3(info->m_vOffset) ||
            !r.F32(info->m_fScale))
            return nullptr;
    }
    // Validation waits until bones and levels are complete, and bones are checked before any
    // level.
    KBasicString why;
    if (!mesh->ValidateBones(why)) return r.Fail(why), nullptr;
    for (int32_t i = 0; i < mesh->m_vecpLODMesh.Count(); ++i) {
        if (!mesh->ValidateLOD(*mesh->m_vecpLODMesh[i], why)) {
            KBasicString text;
            // The level number in the message counts from 0.
            text.sprintf(u"level %d: %s", i, why);
            return r.Fail(text), nullptr;
        }
    }
    // Reached only by a mesh whose bones and levels all passed.
    mesh->ComputeMeshInfo();
    return mesh;
}
