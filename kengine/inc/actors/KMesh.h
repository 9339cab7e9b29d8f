#pragma once
// Mesh resources: the geometry of static meshes (KStaticMesh, resource kind
// 3) and vertex-animated meshes (KAnimMesh, kind 4).
//
// A mesh holds positions with normals (m_vecVertex), render vertices that
// add colour and texture coordinates (m_vecWedge), triangles with their
// material index (m_vecFace) and its materials by name (m_vecpMaterial).
// After loading, BuildMesh sorts the faces by material into draw sections and
// builds the index and vertex data the renderer uploads; ComputeOBB builds
// the box tree that collision queries walk.
//
// The mesh loader validates a record before building it: every face's wedge
// and material indices and every wedge's vertex index must be in range, and
// positions must be finite; anything else is refused.
//
// Main thread only, apart from the box tree's build (BuildMeshOBBTree),
// which a loader thread runs for the records it reads.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "resources/KResource.h"
#include "core/KVector.h"

class KRecordReader;
class KMaterialProperity;
struct KRecordPrepared;

// A box: two opposite corners (in either order) and two values the package
// records carry and nothing reads.
struct SBoundingSphere {
    KVector3 m_vCenter;
    float m_fRadius = 0.0f;
};

struct CKBox {
    KVector3 m_vCornerA;
    KVector3 m_vCornerB;
    float m_fExtra7 = 0.0f;  // the seventh value of the record's box
    float m_fExtra8 = 0.0f;  // the eighth (stored before the seventh)

    // The midpoint of the two corners and the distance from it to corner A
    // (out is cleared first).
    void GetBoundingSphere(SBoundingSphere* out) const;
    // 1 when the triangle t0 t1 t2 overlaps the axis-aligned box of the given
    // centre and half extents (separating axes, no tolerance: touching
    // counts as overlapping), else 0.
    static int IntersectTri(const KVector3& center, const KVector3& half, const KVector3& t0, const KVector3& t1,
                            const KVector3& t2);
};

// dx² + dy² + dz².
float SquaredDistance(const KVector3& a, const KVector3& b);

struct SMeshVertex {
    KVector3 m_vPosition;
    KVector3 m_vNormal;
};

// A render vertex: a vertex index and the five values copied into it.
struct SMeshWedge {
    uint32_t m_dwVertexIndex = 0;  // only the low 16 bits are stored
    uint32_t m_dwColor = 0;        // A8R8G8B8
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fU2 = 0.0f;
    float m_fV2 = 0.0f;
};

struct SMeshFace {
    uint16_t m_wWedgeIndex[3] = {0, 0, 0};
    uint16_t m_wMaterialIndex = 0;
    KVector3 m_vNormal;
    KVector3 m_vTangent;  // zero until BuildMesh computes it (tangent format)
};

// One indexed draw: a run of faces with the same material.
struct SMeshSection {
    uint32_t m_dwMaterialIndex = 0;
    uint32_t m_dwBaseVertex = 0;
    uint32_t m_dwMinIndex = 0;
    uint32_t m_dwVertexCount = 0;  // all wedges of the mesh
    uint32_t m_dwStartIndex = 0;   // first face of the run x 3
    uint32_t m_dwPrimitiveCount = 0;
};

// The renderer's stream descriptor of a mesh. The mesh owns both data blocks.
struct SStreamBuffer {
    uint32_t m_dwStreamType = 0;  // 0 static, 1 static with tangent, 2 animated
    uint8_t* m_pVertexData = nullptr;
    int32_t m_nVertexBufferID = -1;
    uint32_t m_dwStride = 0;
    uint32_t m_dwVertexDataSize = 0;
    uint16_t* m_pIndexData = nullptr;
    int32_t m_nIndexBufferID = -1;
    uint32_t m_dwIndexDataSize = 0;
};

// A node of the box tree over the faces.
struct SOBBTreeNodeInfo {
    virtual ~SOBBTreeNodeInfo() = default;

    float m_fSphereRadius = 0.0f;
    KVector3 m_vSphereCenter;
    KVector<uint32_t> m_vecFaceIndex;  // faces kept at this node
    SOBBTreeNodeInfo* m_pChild[2] = {nullptr, nullptr};  // both null or both set
};

// One key frame of an animated mesh.
struct SAnimKeyFrame {
    uint32_t m_dwTime = 0;           // 0.0001 s units from the start
    KVector<KVector3> m_vecPosition; // one per vertex
};

// The box tree over faces whose corners are vertex positions reached
// through the wedges (faces naming a missing wedge or vertex stay at the
// root): what KMesh::ComputeOBB builds. The caller owns the root and frees
// it with FreeMeshOBBTree. Reads only its arguments, so any thread may run it.
SOBBTreeNodeInfo* BuildMeshOBBTree(const KVector<SMeshVertex>& vertices, const KVector<SMeshWedge>& wedges,
                                   const KVector<SMeshFace>& faces);
void FreeMeshOBBTree(SOBBTreeNodeInfo* root);

class KMesh : public KResource {
    DECLARE_KRUNTIME_CLASS(KMesh)
public:
    // Box-tree nodes stop splitting at this many faces or this half extent.
    static constexpr int kOBBLeafFaces = 10;
    static constexpr float kOBBLeafHalfExtent = 10.0f;
    // Depth at which the box tree stops splitting whatever the faces, and the
    // face entries the whole build may hand down to children (per face, plus
    // a base): degenerate coordinates cannot make the tree grow without end.
    static constexpr int kOBBMaxDepth = 64;
    static constexpr size_t kOBBFaceBudgetPerFace = 48;
    static constexpr size_t kOBBFaceBudgetBase = 4096;

    KMesh();
    // Frees what Destroy has not (a mesh thrown away without Destroy).
    ~KMesh() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Frees the box tree, releases the render streams, destroys the material
    // properties, then KResource::Destroy.
    void Destroy() override;
    // 32 per face + 12 per wedge + 24 per vertex + 24 per section.
    uint32_t ComputeResourceSize() override;

    // Builds sections and streams (KMesh: nothing).
    virtual void BuildMesh() {}
    // The stream layout flag of the stale-mesh test: 0 or 1 for static
    // meshes (without, with tangent data), 2 for animated ones.
    uint32_t GetVertexLayout() const { return m_StreamBuffer.m_dwStreamType; }

    // 1 when every face's wedge indices are below the wedge count and those
    // wedges' vertex indices below the vertex count, else 0.
    int CheckData();
    // 1 when every face's material index names an entry of m_vecpMaterial.
    int CheckMaterialIndices();
    // Builds the box tree; building it twice is fatal.
    void ComputeOBB();
    // Takes a box tree built over this mesh's geometry elsewhere (a loader
    // thread's BuildMeshOBBTree over the same record); a mesh that already
    // has one frees the given tree and that is fatal, as for ComputeOBB.
    void AdoptOBBTree(SOBBTreeNodeInfo* tree);
    // The prepare step of both mesh kinds' rows (resources/KResourceKind.h),
    // run by the loader thread that read the block: it reads the geometry
    // at the record's start and builds its box tree, so that the despatch
    // step, on the main thread, adopts the tree instead of building it.
    // Null for a record it cannot read or whose geometry the record reader
    // would refuse (the reader then refuses it with its log line).
    static std::unique_ptr<KRecordPrepared> PrepareRecord(const uint8_t* block, uint32_t size);

    // Faces by material into sections and index data (shared by both BuildMesh).
    void BuildSectionsAndIndices();
    // Drops the device buffers and frees the stream data.
    void ReleaseStreams();

    KVector<KMaterialProperity*> m_vecpMaterial;  // owned; a face's material index indexes it
    KVector<SMeshVertex> m_vecVertex;
    KVector<SMeshFace> m_vecFace;
    KVector<SMeshWedge> m_vecWedge;
    KVector<SMeshSection> m_vecSection;
    SStreamBuffer m_StreamBuffer;
    CKBox m_Box;
    SBoundingSphere m_BoundingSphere;
    KBasicString m_strEmitterPkgName{kNullResourceName};
    KVector3 m_oEmitterOffset;
    KVector3 m_oEmitterScale{1.0f, 1.0f, 1.0f};
    uint32_t m_bRotateEmitter = 0;
    SOBBTreeNodeInfo* m_pOBBTree = nullptr;

    // The tangent vertex format is on while the engine's water-effect or bump
    // switch is (after either changes, the engine rebuilds every static mesh
    // through CResourceManager::RefreshMeshForTangentData).
    static bool IsTangentFormat();

private:
    void FreeOBBTree();
};

class KStaticMesh : public KMesh {
    DECLARE_KRUNTIME_CLASS(KStaticMesh)
public:
    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_StaticMesh; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);
    // Sections, 16-bit indices and one interleaved vertex stream of 44 bytes
    // (56 with the tangent format).
    void BuildMesh() override;

    // The face tangent of three positions and their first texture
    // coordinates; out is left alone when the coordinates are degenerate.
    static void ComputeTangentBasis(const KVector3& p0, const KVector3& p1, const KVector3& p2, float u0, float v0,
                                    float u1, float v1, float u2, float v2, KVector3& out);
};

class KAnimMesh : public KMesh {
    DECLARE_KRUNTIME_CLASS(KAnimMesh)
public:
    // Frees the key frames.
    ~KAnimMesh() noexcept(false) override;

    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_AnimMesh; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);
    // (12 x vertex count + 4) x key frames, plus the mesh's own.
    uint32_t ComputeResourceSize() override;
    void Destroy() override;
    // Sections, indices and a 40-byte stream of normals, colours and
    // texture coordinates; positions come per actor from the key frames.
    void BuildMesh() override;

    // Prepares an actor's position stream: 12 bytes per wedge holding the
    // wedge's base position, no index data. The stream's old data and device
    // buffers go first.
    void BuildMeshVertex(SStreamBuffer& stream);
    // Fills the stream with positions between key frame k - 1 (the base
    // pose for k = 0) and key frame k at factor t. A stream too small for
    // the wedges is prepared first; a k past the key frames changes nothing
    // and answers false.
    bool BuildMeshVertexOnFrame(SStreamBuffer& stream, uint16_t k, float t);

    KVector<SAnimKeyFrame*> m_vecpKeyFrame;  // owned, in time order

private:
    void FreeKeyFrames();
};
