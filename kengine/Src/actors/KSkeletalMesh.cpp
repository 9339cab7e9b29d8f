/*
 * Computes, checks and releases the data of a skinned mesh, and spawns the particle emitters
 * described by its KParticleInfo entries. ComputeMeshInfo derives a bounding box and float normals
 * for the LODs from their points. ValidateBones and ValidateLOD change nothing in the mesh: they
 * test that bones, indices, batches and the skinning stream agree with one another, and put the
 * reason for a refusal into the caller's string. ValidateLOD measures bone offsets against
 * m_vecpMeshBone, so the bone list has to be filled before it is called.
 */
#include "actors/KSkeletalMesh.h"

#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KParticleInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkeletalMesh, KResource, 0)

namespace {

// Lets a check write its message and leave in one statement. The false it returns becomes 0 in the
// int-returning validators, where 1 means accepted.
bool Fail(KBasicString& why, const char16_t* format, int64_t a = 0, int64_t b = 0) {
    why.sprintf(format, a, b);
    return false;
}

}  // namespace

// Copies member by member, so a field added to SSkelLODMesh is lost in copies until it is listed
// here too. The self test returns before any vector is assigned from itself.
SSkelLODMesh& SSkelLODMesh::operator_set(const SSkelLODMesh& other) {
    if (this == &other) return *this;
    m_vecPoint = other.m_vecPoint;
    m_vecWedge = other.m_vecWedge;
    m_vecFace = other.m_vecFace;
    m_vecInfluence = other.m_vecInfluence;
    m_vecIndex = other.m_vecIndex;
    m_vecBatch = other.m_vecBatch;
    m_vecSkinStream = other.m_vecSkinStream;
    m_Box = other.m_Box;
    m_vecPointNormal = other.m_vecPointNormal;
    return *this;
}

// --- KParticleInfo ---------------------------------------------------------------------

void KParticleInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KParticleInfo, m_bUnLinkBone, u"不連結骨架", CLASSVAR_BYTEBOOL, u"Attachment",
                  &KParticleInfo::CallBackFunction);
    K_PROPERTY_CB(KParticleInfo, m_nBoneIndex, u"骨架索引", CLASSVAR_SELECTION, u"Attachment",
                  &KParticleInfo::CallBackFunction);
    K_PROPERTY_CB(KParticleInfo, m_strEmitterPkgName, u"特效資源名", CLASSVAR_STRING, u"Attachment",
                  &KParticleInfo::CallBackFunction);
    K_PROPERTY_CB(KParticleInfo, m_vOffset, u"Offset", CLASSVAR_VECTOR3, u"Attachment",
                  &KParticleInfo::CallBackFunction);
    K_PROPERTY_CB(KParticleInfo, m_fScale, u"Scale", CLASSVAR_FLOAT, u"Attachment",
                  &KParticleInfo::CallBackFunction);
    K_GUARD_END(u"KParticleInfo::class_PropertiesSetup")
}

void KParticleInfo::Destroy() {
    K_GUARD_BEGIN
    // A twin that points back here must not keep a pointer to a destroyed entry.
    if (m_pRefData && m_pRefData->m_pRefData == this) m_pRefData->m_pRefData = nullptr;
    m_pRefData = nullptr;
    KObject::Destroy();
    K_GUARD_END(u"KParticleInfo::Destroy")
}

// Turns the stored bone index into a bone name and lets the actor's SpawnEffectAttachment do the
// spawning and keep the record. Returns null when there is no usable resource name or the emitter
// could not be made; a null actor is a fatal error.
KEmitterActor* KParticleInfo::SpawnParticle(KSkeletalMeshActor* actor) {
    K_GUARD_BEGIN
    if (!actor) K_FATAL_ASSERT(u"src\\KSkeletalMesh.cpp", 87, u"Fatal error!");
    // Resource names have the form package.object, so a name without a dot means that no effect is
    // set.
    if (m_strEmitterPkgName.Find(u".") < 0) return nullptr;
    KBasicString bone(u"NONE");
    if (!m_bUnLinkBone && m_nBoneIndex >= 0 && actor->m_pAnimResName) {
        KSkeletalAnimation* anim = actor->m_pAnimResName->DirectGetResource();
        // The index may come from a different skeleton, so it is checked against the one the actor
        // wears now. If it does not fit, the name stays NONE and the emitter is placed relative to
        // the actor.
        if (anim && m_nBoneIndex < anim->m_vecpBone.Count() && anim->m_vecpBone[m_nBoneIndex])
            bone = anim->m_vecpBone[m_nBoneIndex]->m_strName;
    }
    KEmitterActor* emitter = actor->SpawnEffectAttachment(m_strEmitterPkgName, bone, m_vOffset, 1);
    if (emitter) {
        const KVector3& s = actor->m_vScaleSize;
        // The entry's uniform scale is multiplied by each axis of the actor's scale: 0.5 on an
        // actor scaled (2, 2, 4) gives (1, 1, 2).
        emitter->SetScale({m_fScale * s.x, m_fScale * s.y, m_fScale * s.z});
    }
    return emitter;
    K_GUARD_END(u"KParticleInfo::SpawnParticle")
}

void KParticleInfo::CallBackFunction(KObject* info) {
    K_GUARD_BEGIN
    if (info && info->IsKindOf(KRUNTIME_CLASS(KParticleInfo))) static_cast<KParticleInfo*>(info)->SetParticleRefData();
    K_GUARD_END(u"KParticleInfo::CallBackFunction")
}

void KParticleInfo::SetParticleRefData() {
    K_GUARD_BEGIN
    K_FATAL_ASSERT(u"src\\KSkeletalMesh.cpp", 67, u"");
    K_GUARD_END(u"KParticleInfo::SetParticleRefData")
}

// --- KSkeletalMesh -----------------------------------------------------------------------

KSkeletalMesh::~KSkeletalMesh() noexcept(false) {
    for (SSkelLODMesh*& lod : m_vecpLODMesh) {
        delete lod;
        lod = nullptr;
    }
    for (SMeshBone*& bone : m_vecpMeshBone) {
        delete bone;
        bone = nullptr;
    }
}

void KSkeletalMesh::class_PropertiesSetup() {}

void KSkeletalMesh::Destroy() {
    K_GUARD_BEGIN
    for (KParticleInfo*& info : m_vecpParticleInfo) {
        // An entry can have been destroyed earlier on its own, and must not be destroyed twice.
        if (info && !info->IsDestroyed()) info->Destroy();
        info = nullptr;
    }
    m_vecpParticleInfo.Resize(0);
    KResource::Destroy();
    K_GUARD_END(u"KSkeletalMesh::Destroy")
}

// An estimate built from fixed sizes per element, not a measurement of allocated memory. A bone
// with a four-letter name counts 2 * (4 + 1) + 32 = 42 bytes. The sum is kept in 64 bits and
// capped at UINT32_MAX, so a huge mesh cannot wrap round to a small figure.
uint32_t KSkeletalMesh::ComputeResourceSize() {
    uint64_t size = 0;
    for (const SMeshBone* bone : m_vecpMeshBone)
        if (bone) size += 2ull * uint64_t(bone->m_strName.Length() + 1) + 32;
    size += 48ull * uint64_t(m_vecRefCoords.Count());
    for (const SSkelLODMesh* lod : m_vecpLODMesh) {
        if (!lod) continue;
        size += 24ull * uint64_t(lod->m_vecPoint.Count()) + 12ull * uint64_t(lod->m_vecWedge.Count()) +
                20ull * uint64_t(lod->m_vecFace.Count()) + 8ull * uint64_t(lod->m_vecInfluence.Count()) +
                2ull * uint64_t(lod->m_vecIndex.Count()) + 24ull * uint64_t(lod->m_vecBatch.Count()) +
                4ull * uint64_t(lod->m_vecSkinStream.Count());
    }
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

void KSkeletalMesh::ComputeBoundingBox(SSkelLODMesh& lod) {
    // Both ends start at 0, so the box always holds the model's origin.
    float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;
    // One branch per value is enough because lo <= 0 <= hi holds from the start: a value that
    // raises hi cannot also lower lo.
    auto widen = [](float c, float& lo, float& hi) {
        if (c >= hi)
            hi = c;
        else if (c <= lo)
            lo = c;
    };
    for (const SSkelPoint& p : lod.m_vecPoint) {
        widen(p.m_fX, minX, maxX);
        widen(p.m_fY, minY, maxY);
        widen(p.m_fZ, minZ, maxZ);
    }
    // The corners are opposite ends of the box but not a plain minimum and maximum: corner A holds
    // the highest z and corner B the lowest.
    lod.m_Box.m_vCornerA = {minX, minY, maxZ};
    lod.m_Box.m_vCornerB = {maxX, maxY, minZ};
}

// Converts the stored integer normals to float without scaling them to unit length, so a reader
// that needs unit normals has to normalise them.
void KSkeletalMesh::ComputePointNormals(SSkelLODMesh& lod) {
    const int32_t count = lod.m_vecPoint.Count();
    lod.m_vecPointNormal.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        const SSkelPoint& p = lod.m_vecPoint[i];
        lod.m_vecPointNormal[i] = KVector3{float(p.m_nNormalX), float(p.m_nNormalY), float(p.m_nNormalZ)};
    }
}

void KSkeletalMesh::ComputeMeshInfo() {
    K_GUARD_BEGIN
    for (SSkelLODMesh* lod : m_vecpLODMesh) {
        if (!lod) continue;
        // A LOD without points keeps the box it already has, while its normals are still resized
        // to zero so that no old ones remain.
        if (lod->m_vecPoint.Count() > 0) ComputeBoundingBox(*lod);
        ComputePointNormals(*lod);
    }
    K_GUARD_END(u"KSkeletalMesh::ComputeMeshInfo")
}

int KSkeletalMesh::ValidateBones(KBasicString& why) const {
    const int32_t bones = m_vecpMeshBone.Count();
    if (bones > kSkinMaxBones) return Fail(why, u"%d bones, more than the %d the renderer holds", bones, kSkinMaxBones);
    // The skinning pairs bone i with bind frame i.
    if (m_vecRefCoords.Count() != bones)
        return Fail(why, u"%d bind frames for %d bones", m_vecRefCoords.Count(), bones);
    // Bone 0 is the root and its parent is not looked at. Every later bone must name a parent with
    // a smaller index, which rules out cycles and lets one forward pass reach parents before their
    // children. A missing bone counts as parent -1 and is refused.
    for (int32_t i = 1; i < bones; ++i) {
        const int32_t parent = m_vecpMeshBone[i] ? m_vecpMeshBone[i]->m_nParentIndex : -1;
        if (parent < 0 || parent >= i) return Fail(why, u"bone %d names parent %d", i, parent);
    }
    return 1;
}

int KSkeletalMesh::ValidateLOD(const SSkelLODMesh& lod, KBasicString& why) const {
    const int64_t bones = m_vecpMeshBone.Count();
    const int64_t vertices = lod.m_vecWedge.Count();
    const int64_t points = lod.m_vecPoint.Count();
    const int64_t indices = lod.m_vecIndex.Count();

    for (int32_t i = 0; i < lod.m_vecWedge.Count(); ++i)
        if (lod.m_vecWedge[i].m_wPointIndex >= points)
            return Fail(why, u"render vertex %d names point %d", i, lod.m_vecWedge[i].m_wPointIndex);
    for (int32_t i = 0; i < lod.m_vecIndex.Count(); ++i)
        if (lod.m_vecIndex[i] >= vertices) return Fail(why, u"index %d names render vertex %d", i, lod.m_vecIndex[i]);
    for (int32_t i = 0; i < lod.m_vecBatch.Count(); ++i) {
        const uint32_t* v = lod.m_vecBatch[i].m_adwValues;
        // The sums are made in 64 bits, since two large 32-bit values could wrap and pass the
        // test. In the index test, a start of 6 with 2 triangles needs 6 + 2 * 3 = 12 indices.
        if (int64_t(v[2]) + int64_t(v[3]) > vertices) return Fail(why, u"batch %d passes the %d render vertices", i, vertices);
        if (int64_t(v[4]) + int64_t(v[5]) * 3 > indices) return Fail(why, u"batch %d passes the %d indices", i, indices);
    }

    // The skinning stream, record by record as the renderer runs it.
    const uint32_t* s = lod.m_vecSkinStream.GetData();
    const int64_t words = lod.m_vecSkinStream.Count();
    int64_t at = 0, records = 0, pointsUsed = 0, cached = 0;
    for (;;) {
        // Also covers a reuse record cut short: it moves on by three words unchecked, and the
        // missing end word is then noticed here before anything is read past the stream.
        if (at >= words) return Fail(why, u"skinning stream without its end word after %d records", records);
        const uint32_t first = s[at];
        if (first == kSkinStreamEnd) break;
        if (records >= vertices) return Fail(why, u"more skinning records than the %d render vertices", vertices);
        // The top four bits choose the record type. 0xF reuses a cached vertex; otherwise the low
        // three bits hold the influence count minus one and bit 3 asks for the result to be
        // cached. Control 0xA therefore means three influences, cached.
        const uint32_t control = first >> 28;
        if (control == 0xF) {
            const int64_t index = first & 0x0FFFFFFFu;
            if (index >= cached) return Fail(why, u"skinning reuse index %d with %d vertices cached", index, cached);
            at += 3;
        } else {
            const int64_t influences = int64_t(control & 7) + 1;
            // A record takes one word per influence plus two more, and its control bits share the
            // first influence word. Three influences make five words.
            if (at + influences + 2 > words) return Fail(why, u"skinning record %d runs past the stream", records);
            for (int64_t k = 0; k < influences; ++k) {
                // Bone offsets advance in steps of 6, so offset 12 is bone 2, while 13 falls
                // between two bones and is refused.
                const uint32_t offset = s[at + k] & 0xFFFu;
                if (offset % 6 != 0 || offset / 6 >= bones)
                    return Fail(why, u"skinning bone offset %d with %d bones", offset, bones);
            }
            // Records that are not reuses take the points in order, one each. Reuse records take
            // none, so there may be more render vertices than points.
            if (pointsUsed >= points) return Fail(why, u"skinning record %d has no point left", records);
            ++pointsUsed;
            if (control & 8) {
                if (cached >= kSkinReuseCacheSize)
                    return Fail(why, u"skinning stream caches more than %d vertices", kSkinReuseCacheSize);
                ++cached;
            }
            at += influences + 2;
        }
        ++records;
    }
    // The stream must yield exactly one record per render vertex; fewer would leave vertices at
    // the end without a skinned position.
    if (records != vertices) return Fail(why, u"%d skinning records for %d render vertices", records, vertices);
    return 1;
}
