// Mesh resources: reading skeletal mesh (".kwsk") and skeletal animation
// (".kwan") records against a plain copy of the same bytes, and building the
// box tree of a 100,000-face static mesh against building its draw streams,
// and one animation step of a 100,000-wedge animated mesh against a plain
// copy of the same positions.
#include <cstdint>
#include <cstring>
#include <vector>

#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "resources/KResourceProperity.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "files/Archive.h"
#include "PackageWriter.h"
#include "resources/ResourceManager.h"

namespace {

using PackageWriter::Bytes;

void BenchMeshesSystemUp() {
    static const bool up = [] {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        return true;
    }();
    (void)up;
}

// A skeletal mesh of `bones` bones and one level of `points` points, each
// skinned to one bone.
Bytes BenchMeshesSkeletalBlock(int bones, int points) {
    PackageWriter::SkeletalMeshRecord r;
    r.package = u"BENCH";
    r.object = u"MESH";
    KCoords identity;
    identity.xAxis = {1, 0, 0};
    identity.yAxis = {0, 1, 0};
    identity.zAxis = {0, 0, 1};
    for (int b = 0; b < bones; ++b) {
        r.bones.push_back({u"Bone" + std::u16string(1, char16_t(u'A' + b % 26)), {}, b - 1});
        r.bindFrames.push_back(identity);
    }
    PackageWriter::SkeletalLODEntry l;
    for (int i = 0; i < points; ++i) {
        l.points.push_back({float(i % 100), float(i / 100), 0.0f, 0, 0, 100});
        PackageWriter::AppendSkinRecord(l.skinStream, {{uint16_t(i % bones), 65535}}, false, 0.5f, 0.5f);
        l.wedges.push_back({uint16_t(i), 0.5f, 0.5f});
    }
    l.skinStream.push_back(PackageWriter::kSkinEndWord);
    for (int i = 0; i + 2 < points; i += 3) {
        l.indices.push_back(uint16_t(i));
        l.indices.push_back(uint16_t(i + 1));
        l.indices.push_back(uint16_t(i + 2));
    }
    SSkelBatch batch;
    const uint32_t values[6] = {0, 0, 0, uint32_t(points), 0, uint32_t(l.indices.size() / 3)};
    std::memcpy(batch.m_adwValues, values, sizeof(values));
    l.batches = {batch};
    r.lods = {l};
    return PackageWriter::SkeletalMeshBlock(r);
}

// An animation of `bones` bones and `motions` motions of `keys` keys per track.
Bytes BenchMeshesAnimationBlock(int bones, int motions, int keys) {
    PackageWriter::SkeletalAnimRecord r;
    r.package = u"BENCH";
    r.object = u"ANIM";
    for (int b = 0; b < bones; ++b) r.bones.push_back({u"Bone" + std::u16string(1, char16_t(u'A' + b % 26)), b});
    for (int m = 0; m < motions; ++m) {
        PackageWriter::MotionEntry motion;
        motion.name = u"M" + std::u16string(1, char16_t(u'A' + m % 26));
        motion.endFrame = uint16_t(keys);
        motion.totalFrame = float(keys);
        PackageWriter::TrackEntry track;
        for (int k = 0; k < keys; ++k) {
            track.rotations.push_back({0, 0, 0, 1});
            track.positions.push_back({float(k), 0, 0});
            track.keyTimes.push_back(float(k));
        }
        motion.tracks.assign(size_t(bones), track);
        r.motions.push_back(motion);
    }
    return PackageWriter::SkeletalAnimBlock(r);
}

// Reads a block as the despatch step does: an exact-size copy into the
// archive, then the kind's reader; the object is destroyed again.
bool BenchMeshesRead(uint32_t kind, const Bytes& block) {
    KResource* out = nullptr;
    int result = -1;
    {
        CKArchive archive;
        archive.AttachLoadedCopy(u"BENCH.RECORD", block.data(), block.size());
        result = ReadResourceRecord(kind, &archive, &out);
    }
    if (result != 0 || !out) return false;
    out->Destroy();
    KObject::RoutineWork(11.0);
    return true;
}

const Bytes& BenchMeshesBlock(int which) {
    static const Bytes skeletal = BenchMeshesSkeletalBlock(60, 6000);
    static const Bytes animation = BenchMeshesAnimationBlock(60, 20, 30);
    return which == 0 ? skeletal : animation;
}

void BM_ReadRecord(benchmark::State& state) {
    BenchMeshesSystemUp();
    const int which = int(state.range(0));
    const Bytes& block = BenchMeshesBlock(which);
    const uint32_t kind = which == 0 ? eResKind_SkeletalMesh : eResKind_SkeletalAnim;
    for (auto _ : state)
        if (!BenchMeshesRead(kind, block)) state.SkipWithError("the record was refused");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_ReadRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reference: copying the same bytes into a fresh block, as the reader's
// archive receives them.
void BM_CopyRecord(benchmark::State& state) {
    const Bytes& block = BenchMeshesBlock(int(state.range(0)));
    for (auto _ : state) {
        auto* copy = new uint8_t[block.size()];
        std::memcpy(copy, block.data(), block.size());
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
        delete[] copy;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_CopyRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A terrain-like sheet of 100,000 faces (a 224 x 224 grid of quads, less the
// last 176 cells) with one wedge per vertex and two materials.
void BenchMeshesFillSheet(KMesh& mesh) {
    constexpr int kSide = 224;
    constexpr int kFaces = 100000;
    for (int y = 0; y <= kSide; ++y) {
        for (int x = 0; x <= kSide; ++x) {
            SMeshVertex v;
            v.m_vPosition = {float(x) * 8.0f, float(y) * 8.0f, float((x * 7 + y * 13) % 32)};
            v.m_vNormal = {0, 0, 1};
            mesh.m_vecVertex.PushBack(v);
            SMeshWedge w;
            w.m_dwVertexIndex = uint32_t(mesh.m_vecVertex.Count() - 1);
            w.m_fU = float(x) / kSide;
            w.m_fV = float(y) / kSide;
            mesh.m_vecWedge.PushBack(w);
        }
    }
    // Two faces per cell, row by row (the grid's 50,625 wedges fit the
    // 16-bit wedge indices).
    for (int f = 0; f < kFaces; ++f) {
        const int cell = f / 2;
        const int corner = cell / kSide * (kSide + 1) + cell % kSide;  // the cell's lower-left wedge
        SMeshFace face;
        const bool upper = f % 2 == 1;
        face.m_wWedgeIndex[0] = uint16_t(corner);
        face.m_wWedgeIndex[1] = uint16_t(upper ? corner + kSide + 2 : corner + 1);
        face.m_wWedgeIndex[2] = uint16_t(upper ? corner + kSide + 1 : corner + kSide + 2);
        face.m_wMaterialIndex = uint16_t(cell % 2);
        mesh.m_vecFace.PushBack(face);
    }
}

KStaticMesh* BenchMeshesSheet() {
    BenchMeshesSystemUp();
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(u"KStaticMesh"));
    BenchMeshesFillSheet(*mesh);
    return mesh;
}

void BM_ComputeOBB(benchmark::State& state) {
    KStaticMesh* mesh = BenchMeshesSheet();
    for (auto _ : state) {
        mesh->ComputeOBB();
        state.PauseTiming();
        mesh->Destroy();
        KObject::RoutineWork(11.0);
        mesh = BenchMeshesSheet();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * mesh->m_vecFace.Count());
    mesh->Destroy();
    KObject::RoutineWork(11.0);
}
BENCHMARK(BM_ComputeOBB)->Unit(benchmark::kMillisecond);

// The reference: the draw streams of the same mesh (sort, sections, indices
// and the 44-byte vertices).
void BM_BuildMesh(benchmark::State& state) {
    KStaticMesh* mesh = BenchMeshesSheet();
    for (auto _ : state) mesh->BuildMesh();
    state.SetItemsProcessed(int64_t(state.iterations()) * mesh->m_vecFace.Count());
    mesh->Destroy();
    KObject::RoutineWork(11.0);
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond);

// CheckIntersect of a mesh actor on the 100,000-face sheet: downward rays
// through the box tree against the same rays searched face by face.
KStaticMeshActor* BenchMeshesRayActor(bool tree) {
    KStaticMesh* mesh = BenchMeshesSheet();
    mesh->BuildMesh();
    for (SMeshFace& face : mesh->m_vecFace) {  // the face normals a loaded mesh carries
        const KVector3& a = mesh->m_vecVertex[int32_t(mesh->m_vecWedge[face.m_wWedgeIndex[0]].m_dwVertexIndex)].m_vPosition;
        const KVector3& b = mesh->m_vecVertex[int32_t(mesh->m_vecWedge[face.m_wWedgeIndex[1]].m_dwVertexIndex)].m_vPosition;
        const KVector3& c = mesh->m_vecVertex[int32_t(mesh->m_vecWedge[face.m_wWedgeIndex[2]].m_dwVertexIndex)].m_vPosition;
        face.m_vNormal = (b - a).Cross(c - a);
        face.m_vNormal.Normalize();
    }
    if (tree) mesh->ComputeOBB();
    mesh->m_Box.m_vCornerA = {0.0f, 0.0f, 0.0f};
    mesh->m_Box.m_vCornerB = {224.0f * 8.0f, 224.0f * 8.0f, 32.0f};
    auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(u"KStaticMeshActor"));
    actor->SetupProperties();
    actor->m_pMeshProp->SetFullPkgName(u"BENCH.SHEET");
    actor->m_pMeshProp->m_pResource = mesh;
    mesh->AddRef();
    mesh->AddRef();  // the benchmark's own reference
    actor->SetBoundingBox(mesh->m_Box);
    actor->ComputeCurrentWorldMatrix();
    actor->UpdateWorldCenter();
    actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
    return actor;
}

void BenchMeshesRays(benchmark::State& state, bool tree) {
    KStaticMeshActor* actor = BenchMeshesRayActor(tree);
    int64_t rays = 0, hits = 0;
    uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1103515245u + 12345u;
        const float x = float((seed >> 8) % 1700u) + 20.5f;
        seed = seed * 1103515245u + 12345u;
        const float y = float((seed >> 8) % 1700u) + 20.5f;
        float t = 0.0f;
        KVector3 point, normal;
        hits += actor->CheckIntersect(KVector3{x, y, 100.0f}, KVector3{0, 0, -1}, t, point, 1000.0f, 0, normal);
        benchmark::DoNotOptimize(t);
        ++rays;
    }
    state.SetItemsProcessed(rays);
    state.counters["hits"] = double(hits) / double(rays ? rays : 1);
    actor->Destroy();  // the mesh stays with the benchmark's reference
    KObject::RoutineWork(11.0);
}
void BM_CheckIntersectTree(benchmark::State& state) { BenchMeshesRays(state, true); }
void BM_CheckIntersectFaces(benchmark::State& state) { BenchMeshesRays(state, false); }
BENCHMARK(BM_CheckIntersectTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckIntersectFaces)->Unit(benchmark::kMicrosecond);

// ---- the animated mesh's per-frame positions ----------------------------------------------

constexpr int32_t kBenchAnimWedges = 100000;

// An animated mesh of 100,000 wedges over as many vertices, two key frames.
KAnimMesh* BenchMeshesAnimMesh() {
    BenchMeshesSystemUp();
    static KAnimMesh* mesh = [] {
        auto* m = static_cast<KAnimMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMesh)));
        m->AddRef();
        for (int32_t i = 0; i < kBenchAnimWedges; ++i) {
            SMeshVertex v;
            v.m_vPosition = KVector3{float(i % 300), float(i / 300), 0.0f};
            m->m_vecVertex.PushBack(v);
            SMeshWedge w;
            w.m_dwVertexIndex = uint32_t(i);
            m->m_vecWedge.PushBack(w);
        }
        for (uint32_t k = 0; k < 2; ++k) {
            auto* frame = new SAnimKeyFrame;
            frame->m_dwTime = 10000 * (k + 1);
            for (int32_t i = 0; i < kBenchAnimWedges; ++i)
                frame->m_vecPosition.PushBack(KVector3{float(i % 300), float(i / 300), float(k + 1)});
            m->m_vecpKeyFrame.PushBack(frame);
        }
        return m;
    }();
    return mesh;
}

// One animation step: every wedge's position between two key frames.
void BM_BuildMeshVertexOnFrame(benchmark::State& state) {
    KAnimMesh* mesh = BenchMeshesAnimMesh();
    SStreamBuffer stream;
    mesh->BuildMeshVertex(stream);
    float t = 0.0f;
    for (auto _ : state) {
        mesh->BuildMeshVertexOnFrame(stream, 1, t);
        t = t > 0.9f ? 0.0f : t + 0.1f;
        benchmark::DoNotOptimize(stream.m_pVertexData);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchAnimWedges);
    delete[] stream.m_pVertexData;
}
BENCHMARK(BM_BuildMeshVertexOnFrame)->Unit(benchmark::kMicrosecond);

// The reference: a plain copy of the same positions into the same stream.
void BM_CopyAnimPositions(benchmark::State& state) {
    KAnimMesh* mesh = BenchMeshesAnimMesh();
    std::vector<uint8_t> out(size_t(kBenchAnimWedges) * 12);
    const KVector<KVector3>& from = mesh->m_vecpKeyFrame[1]->m_vecPosition;
    for (auto _ : state) {
        std::memcpy(out.data(), from.GetData(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchAnimWedges);
}
BENCHMARK(BM_CopyAnimPositions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {
                                           {"BM_ReadRecord/0", "BM_CopyRecord/0", 0.0},
                                           {"BM_ReadRecord/1", "BM_CopyRecord/1", 0.0},
                                           {"BM_ComputeOBB", "BM_BuildMesh", 0.0},
                                           {"BM_CheckIntersectTree", "BM_CheckIntersectFaces", 20.0},
                                           {"BM_BuildMeshVertexOnFrame", "BM_CopyAnimPositions", 0.0},
                                       });
}
