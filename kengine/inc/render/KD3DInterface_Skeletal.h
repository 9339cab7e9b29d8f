#pragma once
// The processor skinning of skeletal meshes and the after-image ribbons
// (the renderer's SetSkeletalMeshStreamBuffer and SetRemainImageStreamBuffer
// run these into their locked buffers; tests and benchmarks run them into
// memory).
//
// Skinning: one 3 x 4 matrix per bone from the actor's bone frame C and the
// mesh's bind frame B (rotation rows C x B, translation C applied to B's
// origin), then the level's influence stream, one record per output vertex:
//   first word W, control nibble W >> 28:
//     0xF (W not all ones): reuse record: W & 0x0FFFFFFF names a cached
//         vertex; then u, v.
//     else: (nibble & 7) + 1 influence words (bits 0-11 the bone's place in
//         the table, 6 per bone; bits 12-27 the weight), then u, v; consumes
//         one source vertex; bit 31 of W stores the result in the cache.
//   the word with all bits set ends the stream.
// A bad stream (a bone past the mesh's bones or the table's 256, a reuse
// index past what is cached or the cache's 2048, a store into a full cache,
// more records than the output holds, too few records or source vertices, a
// missing end word) is refused with a log line and nothing is drawn from it.
//
// Main thread only: the bone table and the reuse cache are process-wide
// scratch tables, valid during one call.
#include <cstdint>

#include "core/KColor.h"
#include "core/KMath.h"
#include "actors/KSkeletalMesh.h"

class KSkeletalMeshActor;
struct SRemainImageSample;
class KRemainImageData;

// One bone matrix of the table: translation, then the rotation by rows (48 bytes).
struct SSkinBoneMatrix {
    float t[3];
    float r[3][3];
};
static_assert(sizeof(SSkinBoneMatrix) == 48, "a bone matrix is 12 floats");

// The skinned vertex: position, normal, u, v (XYZ | NORMAL | TEX1, 32 bytes).
struct SSkinnedVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(SSkinnedVertex) == 32, "a skinned vertex is 32 bytes");

// The after-image vertex: position, colour, u, v (XYZ | DIFFUSE | TEX1, 24 bytes).
struct SRemainImageVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(SRemainImageVertex) == 24, "an after-image vertex is 24 bytes");

constexpr uint32_t kSkinnedVertexFvf = 0x112;     // XYZ | NORMAL | TEX1
constexpr uint32_t kRemainImageVertexFvf = 0x142; // XYZ | DIFFUSE | TEX1

// The weight an influence word carries: its low 28 bits x 65537 x 2^-44
// (the bone bits included, as the skinning has always read it).
double SkinInfluenceWeight(uint32_t word);

// Fills table entries 0..boneCount-1 from the bone frames (frameCount of
// them; a bone without a frame keeps its bind frame) and the bind frames.
void BuildSkinBoneTable(const KCoords* frames, int32_t frameCount, const KCoords* bindFrames, int32_t boneCount,
                        SSkinBoneMatrix* table);

// Runs an influence stream over the bone table into out (capacity vertices).
// The number of vertices written, or -1 (refused, logged with 'name').
int32_t SkinInfluenceStream(const uint32_t* stream, uint32_t words, const SSkelPoint* points, uint32_t pointCount,
                            int32_t boneCount, const SSkinBoneMatrix* bones, SSkinnedVertex* out, uint32_t capacity,
                            const char16_t* name = u"");

// The skinning of a mesh for an actor into output (room for outputVertices
// 32-byte vertices): the bone table from the actor's bone frames, then the
// stream of the level the actor's index chooses. 0, or -1 when refused
// (logged).
int SetSkelMeshVertexBuffer(KSkeletalMesh* mesh, KSkeletalMeshActor* actor, void* output, uint32_t outputVertices);
// The level of detail an actor's index chooses in a mesh (the last level for
// an index past them), or null (no levels, negative index).
SSkelLODMesh* SelectSkinLOD(KSkeletalMesh* mesh, int32_t lodIndex);

// After-image ribbons: 2n vertices from n samples (tip, then base, per
// sample) and 6 (n - 1) indices. Nothing is written for a trail index that
// the actor does not have, or for fewer than 2 samples; false then.
bool SetRemainImageVertexBuffer(KSkeletalMeshActor* actor, int32_t trail, void* output);
bool SetRemainImageIndexBuffer(KSkeletalMeshActor* actor, int32_t trail, void* output);
// The ribbon of a sample list with given settings (what the two above run).
void BuildRemainImageVertices(const SRemainImageSample* samples, int32_t count, const KRemainImageData& settings,
                              SRemainImageVertex* out);
void BuildRemainImageIndices(int32_t count, uint16_t* out);
