// Skeletal mesh skinning and after-image streams: skeletal meshes are skinned
// on the processor into a dynamic vertex buffer per mesh, after-image trails
// become ribbons in one pair of buffers shared by all trails.
#include "render/KD3DInterface_Skeletal.h"

#include <cmath>
#include <cstring>

#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/LogManager.h"
#include "resources/ResourceManager.h"

using namespace Platform;
using KD3DDetail::Log;
using KD3DDetail::ReleaseRef;

namespace {

constexpr const char16_t* kSkeletalSource = u"Src\\KD3DInterface_Skeletal";
// 16-bit indices address at most this many vertices.
constexpr uint32_t kMaxSkinVertices = 65536;
// Each sample becomes two vertices, so 65536 / 2 = 32768 samples is the limit. The last one then
// owns vertices 65534 and 65535, which still fit the uint16_t indices.
constexpr uint32_t kMaxRemainSamples = kMaxSkinVertices / 2;

// The process-wide scratch tables of one skinning call. Entries are only read
// below what the call itself wrote (bones below the mesh's count, cache
// entries below the count stored), so they need no clearing between calls.
SSkinBoneMatrix g_SkinBoneTable[kSkinMaxBones];
// Six floats an entry: the skinned position, then the skinned normal. Reuse records bring their
// own texture coordinates. Both tables are shared, so two skinning calls must not run at the same
// time.
float g_SkinReuseCache[kSkinReuseCacheSize][6];

// Reads the word's bits as a float without converting the number: 0x3F800000 becomes 1.0. A
// pointer cast instead of memcpy would break the aliasing rules.
float WordFloat(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof(f));
    return f;
}

KCoords IdentityFrame() {
    KCoords c;
    c.xAxis = {1.0f, 0.0f, 0.0f};
    c.yAxis = {0.0f, 1.0f, 0.0f};
    c.zAxis = {0.0f, 0.0f, 1.0f};
    return c;
}

float Dot(const KVector3& a, const KVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KVector3 Add(const KVector3& a, const KVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
KVector3 Sub(const KVector3& a, const KVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
KVector3 Scale(const KVector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
KVector3 Cross(const KVector3& a, const KVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
KVector3 Normalized(KVector3 v) {
    v.Normalize();
    return v;
}

}  // namespace

// ---- skinning arithmetic ---------------------------------------------------------------

double SkinInfluenceWeight(uint32_t word) {
    // 65537 x 2^-44: W x 65537 / 2^32 for the 16-bit weight W in bits 12-27.
    return double(word & 0x0FFFFFFFu) * (65537.0 / 17592186044416.0);
}

// Joins each bone's bind frame and current frame into one 3x3 matrix and a translation; a point
// goes through the bind frame first. With unrotated axes, a bind origin of (1, 0, 0) and a current
// origin of (0, 5, 0) give the translation (1, 5, 0). Bones without a current frame use
// IdentityFrame. bindFrames and table must hold boneCount entries, as neither is checked here.
void BuildSkinBoneTable(const KCoords* frames, int32_t frameCount, const KCoords* bindFrames, int32_t boneCount,
                        SSkinBoneMatrix* table) {
    const KCoords identity = IdentityFrame();
    for (int32_t i = 0; i < boneCount; ++i) {
        const KCoords& c = (frames && i < frameCount) ? frames[i] : identity;
        const KCoords& b = bindFrames[i];
        const KVector3* ra[3] = {&c.xAxis, &c.yAxis, &c.zAxis};
        const KVector3* mb[3] = {&b.xAxis, &b.yAxis, &b.zAxis};
        const float origin[3] = {c.origin.x, c.origin.y, c.origin.z};
        SSkinBoneMatrix& m = table[i];
        for (int row = 0; row < 3; ++row) {
            const KVector3& r = *ra[row];
            m.r[row][0] = r.x * mb[0]->x + r.y * mb[1]->x + r.z * mb[2]->x;
            m.r[row][1] = r.x * mb[0]->y + r.y * mb[1]->y + r.z * mb[2]->y;
            m.r[row][2] = r.x * mb[0]->z + r.y * mb[1]->z + r.z * mb[2]->z;
            // The bind origin is turned by the current axes before the current origin is added; a
            // plain sum of the origins would fit only an unrotated bone.
            m.t[row] = Dot(r, b.origin) + origin[row];
        }
    }
}

// Decodes the packed stream into exactly capacity vertices and returns their number, or -1 after
// logging the reason. A full record is one to eight influence words, then u and v, and uses up the
// next point; a reuse record is three words and repeats an earlier result. Counts and indices come
// from the stream, so each is tested before use. After a refusal the vertices written so far stay
// in out.
int32_t SkinInfluenceStream(const uint32_t* stream, uint32_t words, const SSkelPoint* points, uint32_t pointCount,
                            int32_t boneCount, const SSkinBoneMatrix* bones, SSkinnedVertex* out, uint32_t capacity,
                            const char16_t* name) {
    auto refuse = [name](const char16_t* why, int64_t a, int64_t b) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"SetSkelMeshVertexBuffer: [%s] skinning refused: ", name);
        Log()->LogMessage(LOG_ERROR, kLogCategory, why, a, b);
        return int32_t(-1);
    };
    if (boneCount < 0 || boneCount > kSkinMaxBones)
        return refuse(u"%d bones, the bone table holds %d.\n", boneCount, kSkinMaxBones);
    if (!stream) return refuse(u"no influence stream (%d words, %d).\n", words, 0);

    // at is the word position, written the vertices produced, consumed the points used and cached
    // the reuse entries stored. Reuse records raise written but not consumed, so a level can have
    // more vertices than points.
    uint32_t at = 0, written = 0, consumed = 0, cached = 0;
    for (;;) {
        if (at >= words) return refuse(u"the stream has no end word (%d words, %d records).\n", words, written);
        const uint32_t first = stream[at];
        if (first == kSkinStreamEnd) break;
        if (written >= capacity) return refuse(u"more records than the %d vertices (stream word %d).\n", capacity, at);
        SSkinnedVertex& v = out[written];
        // The top four bits pick the record. 0xF means reuse; otherwise the low three hold the
        // influence count less one and the highest asks for caching, so 0x9 is two influences,
        // cached. Eight influences with caching would also read 0xF and cannot be expressed.
        const uint32_t control = first >> 28;
        if (control == 0xF) {
            const uint32_t index = first & 0x0FFFFFFFu;
            // The index must lie below what this call has cached so far; an entry beyond that may
            // still hold a vertex of another mesh.
            if (index >= cached || index >= uint32_t(kSkinReuseCacheSize))
                return refuse(u"reuse index %d with %d vertices cached.\n", index, cached);
            if (words - at < 3) return refuse(u"a reuse record runs past the stream's %d words (at %d).\n", words, at);
            const float* c = g_SkinReuseCache[index];
            v.x = c[0], v.y = c[1], v.z = c[2];
            v.nx = c[3], v.ny = c[4], v.nz = c[5];
            // Only position and normal come from the cache, so one skinned point can appear with
            // several texture coordinates without being skinned again.
            v.u = WordFloat(stream[at + 1]);
            v.v = WordFloat(stream[at + 2]);
            at += 3;
        } else {
            const uint32_t count = (control & 7u) + 1u;
            // at is below words here, so the subtraction cannot wrap round.
            if (words - at < count + 2)
                return refuse(u"a record runs past the stream's %d words (at %d).\n", words, at);
            if (consumed >= pointCount)
                return refuse(u"record %d has no source vertex left (%d).\n", written, pointCount);
            const SSkelPoint& p = points[consumed++];
            // The integer normal is used as it is; neither this conversion nor the blend below
            // brings the result to unit length.
            const float nxIn = float(p.m_nNormalX), nyIn = float(p.m_nNormalY), nzIn = float(p.m_nNormalZ);
            float px = 0.0f, py = 0.0f, pz = 0.0f, nx = 0.0f, ny = 0.0f, nz = 0.0f;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t word = stream[at + k];
                // The low 12 bits place the bone in steps of six: 18 is bone 3, while 20 is no
                // multiple of six and is refused.
                const uint32_t offset = word & 0xFFFu;
                const uint32_t bone = offset / 6u;
                if (offset % 6u != 0 || bone >= uint32_t(boneCount))
                    return refuse(u"bone offset %d with %d bones.\n", offset, boneCount);
                const SSkinBoneMatrix& m = bones[bone];
                const float tx = m.r[0][0] * p.m_fX + m.r[0][1] * p.m_fY + m.r[0][2] * p.m_fZ + m.t[0];
                const float ty = m.r[1][0] * p.m_fX + m.r[1][1] * p.m_fY + m.r[1][2] * p.m_fZ + m.t[1];
                const float tz = m.r[2][0] * p.m_fX + m.r[2][1] * p.m_fY + m.r[2][2] * p.m_fZ + m.t[2];
                // Normals get the 3x3 part alone, since a direction must not move with the bone's
                // position.
                const float sx = m.r[0][0] * nxIn + m.r[0][1] * nyIn + m.r[0][2] * nzIn;
                const float sy = m.r[1][0] * nxIn + m.r[1][1] * nyIn + m.r[1][2] * nzIn;
                const float sz = m.r[2][0] * nxIn + m.r[2][1] * nyIn + m.r[2][2] * nzIn;
                if (count == 1) {
                    // One bone: the whole transform, whatever the weight says.
                    px = tx, py = ty, pz = tz;
                    nx = sx, ny = sy, nz = sz;
                } else {
                    // Weights are not divided by their sum. Weight bits of 0xFFFF come out as
                    // about 1 and 0x8000 as about 0.5, so two influences of 0x8000 average their
                    // transformed points. The bone offset, still in the low bits, adds less than
                    // 0.00002.
                    const float w = float(SkinInfluenceWeight(word));
                    px += w * tx, py += w * ty, pz += w * tz;
                    nx += w * sx, ny += w * sy, nz += w * sz;
                }
            }
            v.x = px, v.y = py, v.z = pz;
            v.nx = nx, v.ny = ny, v.nz = nz;
            // Stored after the blend, so the entry holds the final position and normal. Entries
            // are numbered in the order the flagged records occur, and a reuse record names that
            // number.
            if (first & 0x80000000u) {
                if (cached >= uint32_t(kSkinReuseCacheSize))
                    return refuse(u"the stream caches more than %d vertices (record %d).\n", kSkinReuseCacheSize,
                                  written);
                float* c = g_SkinReuseCache[cached++];
                c[0] = px, c[1] = py, c[2] = pz;
                c[3] = nx, c[4] = ny, c[5] = nz;
            }
            // With two influences, u and v are the record's third and fourth words, and the next
            // record starts four words on.
            v.u = WordFloat(stream[at + count]);
            v.v = WordFloat(stream[at + count + 1]);
            at += count + 2;
        }
        ++written;
    }
    // The buffer holds exactly the level's vertices; a short stream would
    // leave some of them undefined.
    if (written != capacity) return refuse(u"%d records for %d vertices.\n", written, capacity);
    return int32_t(written);
}

// An index past the end falls back to the last level, so 5 with three levels gives level 2; a
// negative index or a mesh without levels gives null. Buffer sizing and skinning both choose
// through here and so agree on the vertex count.
SSkelLODMesh* SelectSkinLOD(KSkeletalMesh* mesh, int32_t lodIndex) {
    if (!mesh || lodIndex < 0 || mesh->m_vecpLODMesh.Count() == 0) return nullptr;
    const int32_t last = mesh->m_vecpLODMesh.Count() - 1;
    return mesh->m_vecpLODMesh[lodIndex > last ? last : lodIndex];
}

// Skins the actor's current level into output, which must have room for outputVertices vertices.
// The bone table is built first, then the stream is run through it. Returns 0, or -1 on a refusal,
// after which output may be partly written.
int SetSkelMeshVertexBuffer(KSkeletalMesh* mesh, KSkeletalMeshActor* actor, void* output, uint32_t outputVertices) {
    K_GUARD_BEGIN
    if (!mesh || !actor || !output) return -1;
    SSkelLODMesh* lod = SelectSkinLOD(mesh, actor->m_nLODLevel);
    if (!lod) return -1;
    const KBasicString name = mesh->m_strPkgName + u"." + mesh->m_strObjName;
    const int32_t bones = mesh->GetBoneCount();
    // BuildSkinBoneTable checks neither the table's size nor the number of bind frames, so both
    // are settled here. The actor's own frames may be fewer, as missing ones are replaced there.
    if (bones > kSkinMaxBones || mesh->m_vecRefCoords.Count() < bones) {
        Log()->LogMessage(LOG_ERROR, kLogCategory,
                          u"SetSkelMeshVertexBuffer: [%s] skinning refused: %d bones with %d bind frames (at most %d).\n",
                          name.c_str(), bones, mesh->m_vecRefCoords.Count(), kSkinMaxBones);
        return -1;
    }
    if (uint32_t(lod->GetVertexCount()) > outputVertices) {
        Log()->LogMessage(LOG_ERROR, kLogCategory,
                          u"SetSkelMeshVertexBuffer: [%s] skinning refused: %d vertices for a buffer of %d.\n",
                          name.c_str(), lod->GetVertexCount(), outputVertices);
        return -1;
    }
    BuildSkinBoneTable(actor->m_vecBonesCoords.GetData(), actor->m_vecBonesCoords.Count(),
                       mesh->m_vecRefCoords.GetData(), bones, g_SkinBoneTable);
    // The level's own vertex count is the capacity, not outputVertices: the buffer may be larger,
    // but the stream must fill exactly the level.
    const int32_t written =
        SkinInfluenceStream(lod->m_vecSkinStream.GetData(), uint32_t(lod->m_vecSkinStream.Count()),
                            lod->m_vecPoint.GetData(), uint32_t(lod->m_vecPoint.Count()), bones, g_SkinBoneTable,
                            static_cast<SSkinnedVertex*>(output), uint32_t(lod->GetVertexCount()), name.c_str());
    return written < 0 ? -1 : 0;
    K_GUARD_END(u"SetSkelMeshVertexBuffer")
}

// ---- after-image arithmetic ------------------------------------------------------------

void BuildRemainImageVertices(const SRemainImageSample* samples, int32_t count, const KRemainImageData& settings,
                              SRemainImageVertex* out) {
    const uint32_t color = settings.m_oColor.ToARGB();
    KVector3 previousBase, previousOuter;
    // Each sample gives the outer end of the blade and its root; the pairs of two neighbouring
    // samples bound one quad. The previous pair is read only from the second sample on.
    for (int32_t i = 0; i < count; ++i) {
        const KVector3& position = samples[i].m_vOrigin;
        const KVector3& direction = samples[i].m_vDirection;
        // The divisor is count, so the last sample stops short of 1: four samples get 0, 0.25, 0.5
        // and 0.75.
        const float u = float(i) / float(count);
        // The bone offset, carried into the frame the blade direction gives.
        KCoords identity;
        identity.xAxis = {1.0f, 0.0f, 0.0f};
        identity.yAxis = {0.0f, 1.0f, 0.0f};
        identity.zAxis = {0.0f, 0.0f, 1.0f};
        const KCoords frame = identity.RotatedByReverse(direction.ToRotation());
        const KVector3 offset{Dot(frame.xAxis, settings.m_vBoneOffset), Dot(frame.yAxis, settings.m_vBoneOffset),
                              Dot(frame.zAxis, settings.m_vBoneOffset)};
        const KVector3 base = Add(position, offset);
        const KVector3 blade = Scale(direction, settings.m_fLength);
        KVector3 outer = Add(base, blade);
        if (settings.m_bParallelMaterial && i > 0) {
            // Slide the previous outer vertex along the root edge onto the
            // plane through this base that holds the blade, never backwards.
            const KVector3 s = Normalized(Sub(base, previousBase));
            // c is perpendicular to the root edge and the blade, and n to c and the blade, so the
            // plane through base with normal n contains the blade.
            const KVector3 c = Cross(s, blade);
            const KVector3 n = Normalized(Cross(c, blade));
            const float along = Dot(n, s);
            // Solves for the point previousOuter + s * t on that plane. With the previous root at
            // (0, 0, 0), base (2, 0, 0), blade (1, 2, 0) and previous outer (0, 3, 0), t is 3.5
            // and the new outer vertex (3.5, 3, 0), so the outer edge runs parallel to the root
            // edge. The plain blade end would be (3, 2, 0).
            float t = -(Dot(n, previousOuter) - Dot(n, base)) / along;
            // A root edge within the plane (or no edge at all) has no meeting point.
            if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
            outer = Add(previousOuter, Scale(s, t));
        }
        // Outer vertices take the even places and roots the odd ones; BuildRemainImageIndices
        // relies on this order.
        out[2 * i] = {outer.x, outer.y, outer.z, color, u, 1.0f};
        out[2 * i + 1] = {base.x, base.y, base.z, color, u, 0.0f};
        previousBase = base;
        previousOuter = outer;
    }
}

// Writes (count - 1) * 6 indices, and none for a count below two. Three samples give 0 1 2, 1 3 2,
// then 2 3 4, 3 5 4; the two triangles of a quad share an edge and wind the same way.
void BuildRemainImageIndices(int32_t count, uint16_t* out) {
    for (int32_t i = 0; i + 1 < count; ++i) {
        const uint16_t b = uint16_t(2 * i);
        uint16_t* q = out + 6 * i;
        q[0] = b, q[1] = uint16_t(b + 1), q[2] = uint16_t(b + 2);
        q[3] = uint16_t(b + 1), q[4] = uint16_t(b + 3), q[5] = uint16_t(b + 2);
    }
}

namespace {

// The samples and settings of a drawable trail (at least two samples), or false.
bool FindTrail(KSkeletalMeshActor* actor, int32_t trail, const KVector<SRemainImageSample>** samples,
               KMotionRemainImage** settings) {
    if (!actor) return false;
    *samples = actor->GetRemainTrail(trail);
    *settings = actor->GetRemainImage(trail);
    if (!*samples || !*settings) return false;
    const int32_t n = (*samples)->Count();
    return n >= 2 && uint32_t(n) <= kMaxRemainSamples;
}

}  // namespace

// Writes two vertices for each sample. No size is passed in, so the caller must have sized output
// from the same, unchanged trail. Returns false and writes nothing when the trail cannot be drawn.
bool SetRemainImageVertexBuffer(KSkeletalMeshActor* actor, int32_t trail, void* output) {
    K_GUARD_BEGIN
    const KVector<SRemainImageSample>* samples = nullptr;
    KMotionRemainImage* settings = nullptr;
    if (!output || !FindTrail(actor, trail, &samples, &settings)) return false;
    BuildRemainImageVertices(samples->GetData(), samples->Count(), settings->m_oRemainData,
                             static_cast<SRemainImageVertex*>(output));
    return true;
    K_GUARD_END(u"SetRemainImageVertexBuffer")
}

// Writes six 16-bit indices per quad, one quad fewer than there are samples; output must be sized
// for that.
bool SetRemainImageIndexBuffer(KSkeletalMeshActor* actor, int32_t trail, void* output) {
    K_GUARD_BEGIN
    const KVector<SRemainImageSample>* samples = nullptr;
    KMotionRemainImage* settings = nullptr;
    if (!output || !FindTrail(actor, trail, &samples, &settings)) return false;
    BuildRemainImageIndices(samples->Count(), static_cast<uint16_t*>(output));
    return true;
    K_GUARD_END(u"SetRemainImageIndexBuffer")
}

// ---- the renderer's skeletal streams -------------------------------------------------

Platform::GfxVertexBuffer* KD3DInterface::GetSkelVertexBuffer(int32_t slot) const {
    return slot >= 0 && slot < m_vecSkelVB.Count() ? m_vecSkelVB[slot] : nullptr;
}

// Finds or makes the buffers of a section's mesh, skins the actor's pose into them and binds them.
// Returns 0 when they are bound, else -1. The buffers belong to the mesh, so when two actors share
// one, the first must be drawn before the second is set up.
int KD3DInterface::SetSkeletalMeshStreamBuffer(KSkeletalMeshActor* actor, int32_t* section, uint32_t attachments) {
    K_GUARD_BEGIN
    if (!actor || !section || !m_pd3dDevice) return -1;
    KVector<KSkeletalMeshSection*>* sections = actor->GetSectionList(attachments);
    KSkeletalMesh* mesh = nullptr;
    if (sections && *section >= 0 && *section < sections->Count() && (*sections)[*section] &&
        (*sections)[*section]->m_pSkelMeshProp)
        mesh = (*sections)[*section]->m_pSkelMeshProp->GetResource();
    if (!mesh) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory,
                          u"[%s] Section[%d], KSkeletalMeshActor::GetCurrentBonesCoords pSkelMeshTmp == NULL!\n",
                          u"KSkeletalMeshActor::GetCurrentBonesCoords", *section);
        K_FATAL_ASSERT(kSkeletalSource, 359, u"Fatal error!!");
    }

    SSkelLODMesh* lod = SelectSkinLOD(mesh, actor->m_nLODLevel);
    if (!lod) return -1;
    const uint32_t vertexCount = uint32_t(lod->GetVertexCount());
    const uint32_t indexCount = uint32_t(lod->m_vecIndex.Count());
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxSkinVertices) {
        Log()->LogMessage(LOG_ERROR, kLogCategory,
                          u"SetSkeletalMeshStreamBuffer: [%s.%s] a level of %d vertices and %d indices cannot be drawn.\n",
                          mesh->m_strPkgName.c_str(), mesh->m_strObjName.c_str(), vertexCount, indexCount);
        return -1;
    }

    // The mesh's slot, when it is one of ours and still this mesh's; buffers
    // made for another level are made again in the same slot.
    int32_t slot = mesh->m_nRenderBufferIndex;
    // The number kept in the mesh can outlive its buffers, so it counts only when the slot also
    // names this mesh; otherwise a new slot is added at the end.
    const bool own = slot >= 0 && slot < m_vecSkelVB.Count() && m_vecSkelSlot[slot].pMesh == mesh;
    if (!own) slot = m_vecSkelVB.Count();
    // Indices are copied only when buffers are made, so another level or a changed count calls for
    // a new pair.
    const bool fits = own && m_vecSkelSlot[slot].pLOD == lod && m_vecSkelSlot[slot].dwVertexCount == vertexCount &&
                      m_vecSkelSlot[slot].dwIndexCount == indexCount && m_vecSkelVB[slot] && m_vecSkelIB[slot];
    // A device that refuses a buffer leaves the mesh without a slot (or in
    // its old one) and says which buffer it was.
    auto refused = [&](const char16_t* what, uint32_t bytes) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"SetSkeletalMeshStreamBuffer: [%s.%s] %s of %d bytes refused.\n",
                          mesh->m_strPkgName.c_str(), mesh->m_strObjName.c_str(), what, bytes);
        return -1;
    };
    if (!fits) {
        // The new pair stays in locals until both buffers exist and the indices are copied. A
        // failure before that releases what was made and leaves the old slot as it was.
        GfxVertexBuffer* vb = nullptr;
        GfxIndexBuffer* ib = nullptr;
        const uint32_t vertexBytes = vertexCount * uint32_t(sizeof(SSkinnedVertex));
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(vertexBytes, GfxUsage::Dynamic | GfxUsage::WriteOnly,
                                                       kSkinnedVertexFvf, GfxPool::Default, &vb)))
            return refused(u"the vertex buffer", vertexBytes);
        if (GfxFailed(m_pd3dDevice->CreateIndexBuffer(indexCount * 2, GfxUsage::WriteOnly, GfxFormat::Index16,
                                                      GfxPool::Managed, &ib))) {
            ReleaseRef(vb);
            return refused(u"the index buffer", indexCount * 2);
        }
        void* p = nullptr;
        if (GfxFailed(ib->Lock(0, indexCount * 2, &p, 0)) || !p) {
            ReleaseRef(vb);
            ReleaseRef(ib);
            return refused(u"the lock of the index buffer", indexCount * 2);
        }
        std::memcpy(p, lod->m_vecIndex.GetData(), indexCount * 2);
        ib->Unlock();
        // The three lists run in parallel and grow together, which keeps slot valid in each of
        // them.
        if (!own) {
            m_vecSkelVB.PushBack(nullptr);
            m_vecSkelIB.PushBack(nullptr);
            m_vecSkelSlot.PushBack(SSkelBufferSlot());
        }
        ReleaseRef(m_vecSkelVB[slot]);
        ReleaseRef(m_vecSkelIB[slot]);
        m_vecSkelVB[slot] = vb;
        m_vecSkelIB[slot] = ib;
        m_vecSkelSlot[slot] = SSkelBufferSlot{mesh, lod, vertexCount, indexCount};
        mesh->m_nRenderBufferIndex = slot;
    }

    GfxVertexBuffer* vb = m_vecSkelVB[slot];
    if (!mesh->m_bSkipSkinning) {
        void* p = nullptr;
        if (GfxFailed(vb->Lock(0, vertexCount * sizeof(SSkinnedVertex), &p, GfxLock::Discard)) || !p)
            return refused(u"the lock of the vertex buffer", vertexCount * uint32_t(sizeof(SSkinnedVertex)));
        const int skinned = SetSkelMeshVertexBuffer(mesh, actor, p, vertexCount);
        // Unlocked before the result is looked at, so a refused skinning does not leave the buffer
        // locked.
        vb->Unlock();
        if (skinned != 0) return -1;
    }
    m_pd3dDevice->SetStreamSource(0, vb, 0, sizeof(SSkinnedVertex));
    m_pd3dDevice->SetVertexDeclaration(m_pVertexDeclaration ? m_pVertexDeclaration->m_pDecl[5] : nullptr);
    m_pd3dDevice->SetIndices(m_vecSkelIB[slot]);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetSkeletalMeshStreamBuffer")
}

// Resets the slot numbers of the meshes first, then releases the buffers and empties the lists.
// SetSkeletalMeshStreamBuffer makes new buffers when a mesh is next set up.
void KD3DInterface::ReleaseAllSkelBufferResource() {
    K_GUARD_BEGIN
    // Every skeletal mesh in use forgets its slot.
    if (CResourceManager::Exists()) {
        KObject* object = KObject::CreateObject(u"KSkelMeshProperity");
        if (auto* property = dynamic_cast<KSkelMeshProperity*>(object)) {
            property->Init();
            KVector<KBasicString> names;
            CResourceManager::Instance()->GetUsingResourceNameList(eResKind_SkeletalMesh, names);
            for (int32_t i = 0; i < names.Count(); ++i) {
                property->SetFullPkgName(names[i]);
                // A mesh this loop does not reach keeps an old number, which the range and pMesh
                // tests in SetSkeletalMeshStreamBuffer turn down.
                if (KSkeletalMesh* mesh = property->DirectGetResource()) mesh->m_nRenderBufferIndex = -1;
            }
            if (!property->IsDestroyed()) property->Destroy();
        } else if (object && !object->IsDestroyed()) {
            object->Destroy();
        }
    }
    for (int32_t i = 0; i < m_vecSkelVB.Count(); ++i) ReleaseRef(m_vecSkelVB[i]);
    for (int32_t i = 0; i < m_vecSkelIB.Count(); ++i) ReleaseRef(m_vecSkelIB[i]);
    m_vecSkelVB.Resize(0);
    m_vecSkelIB.Resize(0);
    m_vecSkelSlot.Resize(0);
    K_GUARD_END(u"KD3DInterface::ReleaseAllSkelBufferResource")
}

// Trails share one buffer pair, so a trail must be drawn before the next is set up. The buffers
// are replaced when a larger trail comes and are not shrunk for a smaller one.
int KD3DInterface::SetRemainImageStreamBuffer(KSkeletalMeshActor* actor, int32_t trail) {
    K_GUARD_BEGIN
    if (!actor || !m_pd3dDevice) return -1;
    const KVector<SRemainImageSample>* samples = nullptr;
    KMotionRemainImage* settings = nullptr;
    // A trail of fewer than two samples has no quad: nothing is bound.
    if (!FindTrail(actor, trail, &samples, &settings)) return -1;
    const uint32_t n = uint32_t(samples->Count());
    const uint32_t vertexBytes = n * 2 * sizeof(SRemainImageVertex);
    // n - 1 quads of six 2-byte indices: 10 samples need 20 vertices and 9 * 12 = 108 index bytes.
    const uint32_t indexBytes = (n - 1) * 12;
    auto refused = [&](const char16_t* what, uint32_t bytes) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"SetRemainImageStreamBuffer: trail %d: %s of %d bytes refused.\n",
                          trail, what, bytes);
        return -1;
    };
    if (!m_pRemainImageVB || m_dwRemainImageVBBytes < vertexBytes) {
        ReleaseRef(m_pRemainImageVB);
        // Zeroed with the release, so after a failed creation the size does not describe a buffer
        // that is gone, and the next call tries again.
        m_dwRemainImageVBBytes = 0;
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(vertexBytes, GfxUsage::Dynamic | GfxUsage::WriteOnly,
                                                       kRemainImageVertexFvf, GfxPool::Default, &m_pRemainImageVB))) {
            m_pRemainImageVB = nullptr;
            return refused(u"the vertex buffer", vertexBytes);
        }
        m_dwRemainImageVBBytes = vertexBytes;
    }
    if (!m_pRemainImageIB || m_dwRemainImageIBBytes < indexBytes) {
        ReleaseRef(m_pRemainImageIB);
        m_dwRemainImageIBBytes = 0;
        if (GfxFailed(m_pd3dDevice->CreateIndexBuffer(indexBytes, GfxUsage::WriteOnly, GfxFormat::Index16,
                                                      GfxPool::Managed, &m_pRemainImageIB))) {
            m_pRemainImageIB = nullptr;
            return refused(u"the index buffer", indexBytes);
        }
        m_dwRemainImageIBBytes = indexBytes;
    }
    void* p = nullptr;
    if (GfxFailed(m_pRemainImageVB->Lock(0, vertexBytes, &p, GfxLock::Discard)) || !p)
        return refused(u"the lock of the vertex buffer", vertexBytes);
    // The result is not needed: the trail has just passed FindTrail and p is not null, which is
    // what the function tests.
    SetRemainImageVertexBuffer(actor, trail, p);
    m_pRemainImageVB->Unlock();
    // Cleared so that the null test below judges this lock and not the pointer left from the
    // vertex buffer.
    p = nullptr;
    if (GfxFailed(m_pRemainImageIB->Lock(0, indexBytes, &p, 0)) || !p)
        return refused(u"the lock of the index buffer", indexBytes);
    SetRemainImageIndexBuffer(actor, trail, p);
    m_pRemainImageIB->Unlock();
    m_pd3dDevice->SetStreamSource(0, m_pRemainImageVB, 0, sizeof(SRemainImageVertex));
    m_pd3dDevice->SetVertexDeclaration(m_pVertexDeclaration ? m_pVertexDeclaration->m_pDecl[6] : nullptr);
    m_pd3dDevice->SetIndices(m_pRemainImageIB);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetRemainImageStreamBuffer")
}

