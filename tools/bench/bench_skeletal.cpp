// Skeletal poses: KSkeletalMeshActor::GetCurrentBonesCoords, poses per
// second for a 60-bone skeleton, each figure beside the 20-key pose measured
// in the same run:
//   - 200-key tracks (the bounded halving search) against 20-key tracks (the
//     linear search);
//   - a running blend (every bone sampled at frame 0 of the new motion and
//     mixed with the last pose) against the plain 20-key pose.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "BenchRatio.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"

namespace {

constexpr int32_t kPoseBenchBones = 60;

// One actor wearing a 60-bone mesh posed by one motion of `keys` keys per
// track. The objects live for the whole run (never freed).
struct PoseBenchRig {
    KSkeletalMeshActor* actor = new KSkeletalMeshActor;
    int32_t keys = 0;

    explicit PoseBenchRig(int32_t keyCount) : keys(keyCount) {
        auto* mesh = new KSkeletalMesh;
        auto* anim = new KSkeletalAnimation;
        auto* motion = new KMotionFrames;
        motion->m_wEndFrame = uint16_t(keys);
        motion->m_fFrameRate = 30.0f;
        for (int32_t b = 0; b < kPoseBenchBones; ++b) {
            const std::u16string name = u"Bone" + std::u16string(1, char16_t(u'A' + b % 26)) +
                                        std::u16string(1, char16_t(u'a' + b / 26));
            auto* meshBone = new SMeshBone;
            meshBone->m_strName = name.c_str();
            meshBone->m_nParentIndex = b == 0 ? -1 : (b - 1) / 2;
            mesh->m_vecpMeshBone.PushBack(meshBone);
            auto* animBone = new SAnimBone;
            animBone->m_strName = name.c_str();
            anim->m_vecpBone.PushBack(animBone);
            auto* track = new STrackBones;
            for (int32_t k = 0; k < keys; ++k) {
                const float a = 0.3f * std::sin(0.1f * float(k + b));
                track->m_vecKeyTime.PushBack(float(k));
                track->m_vecRotKey.PushBack(KQuaternion{std::sin(a), 0.0f, 0.0f, std::cos(a)});
                track->m_vecPosKey.PushBack(KVector3{0.0f, float(b), 2.0f + 0.01f * float(k)});
            }
            motion->m_vecpTrackBones.PushBack(track);
        }
        anim->m_vecpMotionFrames.PushBack(motion);

        auto* section = new KSkeletalMeshSection;
        section->m_pSkelMeshProp = new KSkelMeshProperity;
        section->m_pSkelMeshProp->m_ResName.m_strFullName = u"BENCH.MESH";
        section->m_pSkelMeshProp->m_pResource = mesh;
        for (int32_t b = 0; b < kPoseBenchBones; ++b) section->m_vecBoneMap.PushBack(b);
        actor->m_pAnimResName = new KSkelAnimProperity;
        actor->m_pAnimResName->m_ResName.m_strFullName = u"BENCH.ANIM";
        actor->m_pAnimResName->m_pResource = anim;
        actor->m_vecpMeshSection.PushBack(section);
        actor->m_nCurMotionIndex = 0;
        for (int32_t b = 0; b < kPoseBenchBones; ++b) {
            actor->m_vecBonesCoords.PushBack(KCoords{});
            actor->m_vecBlendFromPos.PushBack(KVector3{});
            actor->m_vecBlendFromRot.PushBack(KQuaternion{0.0f, 0.0f, 0.0f, 1.0f});
            actor->m_vecBlendToPos.PushBack(KVector3{});
            actor->m_vecBlendToRot.PushBack(KQuaternion{0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
};

void PoseBenchRun(benchmark::State& state, int32_t keys, bool blending) {
    PoseBenchRig rig(keys);
    KSkeletalMeshActor* actor = rig.actor;
    actor->GetCurrentBonesCoords(0);  // the blend source
    actor->m_bBlending = blending ? 1 : 0;
    actor->m_dTrackTime = 0.5;
    actor->m_dElapsed = 0.25;
    float k = 0.0f;
    for (auto _ : state) {
        actor->m_fCurKeyFrame = k;
        k += 0.37f;
        if (k >= float(keys)) k -= float(keys);
        actor->GetCurrentBonesCoords(0);
        benchmark::DoNotOptimize(actor->m_vecBonesCoords.GetData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["poses/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Pose20Keys(benchmark::State& state) { PoseBenchRun(state, 20, false); }
void BM_Pose200Keys(benchmark::State& state) { PoseBenchRun(state, 200, false); }
void BM_PoseBlending(benchmark::State& state) { PoseBenchRun(state, 20, true); }
BENCHMARK(BM_Pose20Keys);
BENCHMARK(BM_Pose200Keys);
BENCHMARK(BM_PoseBlending);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"BM_Pose200Keys", "BM_Pose20Keys", 0.0},
                               {"BM_PoseBlending", "BM_Pose20Keys", 0.0},
                           });
}
