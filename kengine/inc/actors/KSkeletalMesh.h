#pragma once
// The skeletal mesh resource (KSkeletalMesh, resource kind 1): the geometry
// of a skinned model. Its bones with their parents, a bind frame per bone,
// one or more levels of detail (points, render vertices, faces, influences,
// indices, draw batches and the skinning stream) and the particle effects
// the model carries on its bones (KParticleInfo).
//
// The skinning stream is the compact per-vertex program the renderer runs
// on the processor: one record per render vertex, ended by a word with all
// bits set. ValidateLOD checks a level against the renderer's fixed tables
// (256 bones, 2048 cached vertices) and its own lists before the mesh is
// used; the loader refuses a mesh that fails.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "actors/KMesh.h"
#include "particles/KEmitterActor.h"
#include "resources/KResource.h"
#include "core/KVector.h"

class KRecordReader;
class KSkeletalMeshActor;

// The renderer's fixed tables the skinning stream indexes.
constexpr int kSkinMaxBones = 256;
constexpr int kSkinReuseCacheSize = 2048;
constexpr uint32_t kSkinStreamEnd = 0xFFFFFFFFu;

// A bone of the mesh: its name, seven values carried from the record and
// the index of its parent (every bone but bone 0 has a parent before it).
struct SMeshBone {
    KBasicString m_strName;
    uint32_t m_adwValues[7] = {};
    int32_t m_nParentIndex = 0;
};

// A skinned point: position, then the normal as integers.
struct SSkelPoint {
    float m_fX = 0.0f, m_fY = 0.0f, m_fZ = 0.0f;
    int32_t m_nNormalX = 0, m_nNormalY = 0, m_nNormalZ = 0;
};
static_assert(sizeof(SSkelPoint) == 24, "a skeletal point is 24 bytes");

// A render vertex: a point with texture coordinates.
struct SSkelWedge {
    uint16_t m_wPointIndex = 0;
    float m_fU = 0.0f;
    float m_fV = 0.0f;
};
static_assert(sizeof(SSkelWedge) == 12, "a skeletal wedge is 12 bytes");

struct SSkelFace {
    uint16_t m_wIndex[4] = {};  // three vertex indices and a fourth index
    float m_fNormal[3] = {};
};
static_assert(sizeof(SSkelFace) == 20, "a skeletal face is 20 bytes");

// Stored u32, u16, u16 in the record; kept u16, u16, u32 (the two u16 in
// reverse order).
struct SSkelInfluence {
    uint16_t m_wFirst = 0;   // the record's second u16
    uint16_t m_wSecond = 0;  // the record's first u16
    uint32_t m_dwValue = 0;
};
static_assert(sizeof(SSkelInfluence) == 8, "a skeletal influence is 8 bytes");

// A draw batch: values 2 to 5 (from 0) are the lowest vertex index, the
// vertex count, the first index and the triangle count.
struct SSkelBatch {
    uint32_t m_adwValues[6] = {};
};
static_assert(sizeof(SSkelBatch) == 24, "a skeletal batch is 24 bytes");
static_assert(sizeof(KVector3) == 12, "a point normal is 12 bytes");

// One level of detail.
struct SSkelLODMesh {
    KVector<SSkelPoint> m_vecPoint;
    KVector<SSkelWedge> m_vecWedge;   // one render vertex each
    KVector<SSkelFace> m_vecFace;
    KVector<SSkelInfluence> m_vecInfluence;
    KVector<uint16_t> m_vecIndex;     // into the wedges, three per triangle
    KVector<SSkelBatch> m_vecBatch;
    KVector<uint32_t> m_vecSkinStream;
    CKBox m_Box;
    // Filled after loading (KSkeletalMesh::ComputeMeshInfo), not read from
    // the record: each point's normal as floats, converted as they are (no
    // scaling), one per point in point order, so that whoever needs the
    // normals as vectors converts them once.
    KVector<KVector3> m_vecPointNormal;

    // Copies another level: the seven lists, the box and the normals.
    SSkelLODMesh& operator_set(const SSkelLODMesh& other);
    int32_t GetVertexCount() const { return m_vecWedge.Count(); }
};

// A particle effect the mesh carries on one of its bones. A skeletal
// section copies the mesh's entries; a copy and its entry point at each
// other through m_pRefData until either is destroyed.
class KParticleInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KParticleInfo)
public:
    void class_PropertiesSetup() override;
    // Unlinks the twin entry (when it points back here), then KObject::Destroy.
    void Destroy() override;

    // Spawns the effect on the actor (a null actor is fatal): at the actor
    // itself ("NONE") when unlinked or when the bone index is not a bone of
    // the actor's animation (loaded at once), else at that bone; the emitter
    // is scaled by m_fScale times the actor's scale. Null when the package
    // name has no "." or nothing was spawned.
    KEmitterActor* SpawnParticle(KSkeletalMeshActor* actor);
    // The change hook of every reflected member: editing an entry through
    // the property registry is not supported and is fatal.
    static void CallBackFunction(KObject* info);
    void SetParticleRefData();

    uint8_t m_bUnLinkBone = 0;          // 1: follow the actor, not a bone
    int32_t m_nBoneIndex = 0;
    KBasicString m_strEmitterPkgName;   // PACKAGE.OBJECT
    KVector3 m_vOffset;
    float m_fScale = 1.0f;
    KParticleInfo* m_pRefData = nullptr;  // the twin entry of a section's copy
    SEmitterInfo m_EmitterInfo;           // the spawned emitter
};

class KSkeletalMesh : public KResource {
    DECLARE_KRUNTIME_CLASS(KSkeletalMesh)
public:
    KSkeletalMesh() = default;
    // Frees the bones and levels.
    ~KSkeletalMesh() noexcept(false) override;

    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_SkeletalMesh; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);
    // Bones (2 x name length with terminator + 32 each), 48 per bind frame,
    // and per level 24 per point, 12 per wedge, 20 per face, 8 per influence,
    // 2 per index, 24 per batch and 4 per stream word.
    uint32_t ComputeResourceSize() override;
    // Destroys the particle infos, then KResource::Destroy.
    void Destroy() override;

    // After loading: the box of every level that has points, and every
    // level's point normals as floats (m_vecPointNormal).
    void ComputeMeshInfo();
    static void ComputePointNormals(SSkelLODMesh& lod);
    static void ComputeBoundingBox(SSkelLODMesh& lod);

    // Checks the bone list against the bind frames and the renderer's bone
    // table. 1, or 0 with the reason in why.
    int ValidateBones(KBasicString& why) const;
    // Checks one level: the skinning stream (bone offsets, reuse indices,
    // terminator, one record per render vertex, points consumed), indices,
    // batches and wedges. 1, or 0 with the reason in why.
    int ValidateLOD(const SSkelLODMesh& lod, KBasicString& why) const;
    int32_t GetBoneCount() const { return m_vecpMeshBone.Count(); }

    uint32_t m_dwMeshValue = 0;                   // the record's unnamed value, kept
    KVector<SMeshBone*> m_vecpMeshBone;           // owned
    KVector<KCoords> m_vecRefCoords;              // bind frame per bone
    KVector<SSkelLODMesh*> m_vecpLODMesh;         // owned
    KVector<KParticleInfo*> m_vecpParticleInfo;   // owned
    int32_t m_nRenderBufferIndex = -1;            // the renderer's buffer slot
    int32_t m_bSkipSkinning = 0;                  // bind the existing buffer without skinning
};
