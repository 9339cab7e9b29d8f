// Processor skinning: skinned vertices per second for a character-sized
// level (30 bones, 2000 vertices of one to four influences, a fifth of them
// reused from the cache), through the renderer's skinning entry with the
// bone table built from the pose every pass, as each draw does; and a level
// whose every vertex is blended from two bones against the same level with
// one bone per vertex (the blend's cost, reported as a ratio).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "render/KD3DInterface_Skeletal.h"
#include "actors/KSkeletalMeshActor.h"
#include "BenchRatio.h"

namespace {

uint32_t Word(uint32_t bone, uint32_t weight, uint32_t control) {
    return (control << 28) | ((weight & 0xFFFFu) << 12) | (bone * 6u);
}

uint32_t FloatBits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof(w));
    return w;
}

KCoords Frame(float angle, float x, float y, float z) {
    const float c = std::cos(angle), s = std::sin(angle);
    KCoords f;
    f.origin = {x, y, z};
    f.xAxis = {c, -s, 0.0f};
    f.yAxis = {s, c, 0.0f};
    f.zAxis = {0.0f, 0.0f, 1.0f};
    return f;
}

struct Character {
    KSkeletalMesh mesh;
    KSkeletalMeshActor actor;
    std::vector<SSkinnedVertex> out;
    int32_t vertices = 0;

    // influencesEach 0: one to four influences with reuse; 1 or 2: that many
    // influences on every vertex, none reused.
    Character(int32_t bones, int32_t count, uint32_t influencesEach = 0) {
        for (int32_t b = 0; b < bones; ++b) {
            mesh.m_vecpMeshBone.PushBack(new SMeshBone);
            mesh.m_vecRefCoords.PushBack(Frame(0.01f * float(b), 0.0f, 0.0f, -float(b)));
            actor.m_vecBonesCoords.PushBack(Frame(0.02f * float(b), 0.5f, 0.0f, float(b)));
        }
        auto* lod = new SSkelLODMesh;
        int32_t cached = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (influencesEach == 0 && i % 5 == 4 && cached > 0) {
                lod->m_vecSkinStream.PushBack(0xF0000000u | uint32_t(i % cached));
            } else {
                const uint32_t influences = influencesEach ? influencesEach : uint32_t(i % 4) + 1;
                const bool store = influencesEach == 0 && cached < kSkinReuseCacheSize && i % 3 == 0;
                if (store) ++cached;
                const uint32_t control = (influences - 1) | (store ? 8u : 0u);
                for (uint32_t k = 0; k < influences; ++k)
                    lod->m_vecSkinStream.PushBack(
                        Word(uint32_t(i + int32_t(k)) % uint32_t(bones), 65535 / influences, k == 0 ? control : 0));
                SSkelPoint p;
                p.m_fX = float(i % 17);
                p.m_fY = float(i % 13);
                p.m_fZ = float(i % 29);
                p.m_nNormalZ = 100;
                lod->m_vecPoint.PushBack(p);
            }
            lod->m_vecSkinStream.PushBack(FloatBits(0.5f));
            lod->m_vecSkinStream.PushBack(FloatBits(0.25f));
            lod->m_vecWedge.PushBack(SSkelWedge());
        }
        lod->m_vecSkinStream.PushBack(kSkinStreamEnd);
        mesh.m_vecpLODMesh.PushBack(lod);
        vertices = count;
        out.resize(size_t(count));
    }
};

void BM_SkinCharacter(benchmark::State& state) {
    Character c(30, int32_t(state.range(0)));
    for (auto _ : state) {
        const int r = SetSkelMeshVertexBuffer(&c.mesh, &c.actor, c.out.data(), uint32_t(c.vertices));
        if (r != 0) state.SkipWithError("skinning refused");
        benchmark::DoNotOptimize(c.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * c.vertices);
    state.counters["vertices/s"] =
        benchmark::Counter(double(c.vertices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SkinCharacter)->Arg(500)->Arg(2000)->Arg(8000);

void SkinEvery(benchmark::State& state, uint32_t influences) {
    Character c(30, int32_t(state.range(0)), influences);
    for (auto _ : state) {
        const int r = SetSkelMeshVertexBuffer(&c.mesh, &c.actor, c.out.data(), uint32_t(c.vertices));
        if (r != 0) state.SkipWithError("skinning refused");
        benchmark::DoNotOptimize(c.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * c.vertices);
}
void BM_SkinOneBone(benchmark::State& state) { SkinEvery(state, 1); }
void BM_SkinTwoBones(benchmark::State& state) { SkinEvery(state, 2); }
BENCHMARK(BM_SkinOneBone)->Arg(2000);
BENCHMARK(BM_SkinTwoBones)->Arg(2000);

}  // namespace

int main(int argc, char** argv) {
    // Reported only: a two-bone vertex does two transforms and a blend.
    return KBenchRatioMain(argc, argv, {{"BM_SkinTwoBones/2000", "BM_SkinOneBone/2000", 0.0}});
}
