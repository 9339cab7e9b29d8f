// Skeletal actors arriving: the worst frame while 100 characters (30 bones,
// 60 motions each) walk from the query state through their build into the
// fade-in, one Tick per actor per frame. The figure runs with the engine's
// budget of 61 build steps per frame; the reference runs the same arrival
// with the budget switched off (every actor takes its build step every
// frame). The time of an iteration is its worst frame, so a ratio above 1
// means the budget keeps the worst frame shorter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "engine/KEngine.h"
#include "core/KObject.h"

namespace {

constexpr int32_t kArrivalActors = 100;
constexpr int32_t kArrivalBones = 30;
constexpr int32_t kArrivalMotions = 60;
constexpr int32_t kArrivalKeys = 10;

// The skeleton every arriving actor wears, built once (never freed).
struct ArrivalRig {
    KSkeletalMesh* mesh = new KSkeletalMesh;
    KSkeletalAnimation* anim = new KSkeletalAnimation;

    ArrivalRig() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        for (int32_t b = 0; b < kArrivalBones; ++b) {
            const std::u16string name = u"Bone" + std::u16string(1, char16_t(u'A' + b % 26)) +
                                        std::u16string(1, char16_t(u'a' + b / 26));
            auto* meshBone = new SMeshBone;
            meshBone->m_strName = name.c_str();
            meshBone->m_nParentIndex = b == 0 ? -1 : (b - 1) / 2;
            mesh->m_vecpMeshBone.PushBack(meshBone);
            auto* animBone = new SAnimBone;
            animBone->m_strName = name.c_str();
            anim->m_vecpBone.PushBack(animBone);
        }
        for (int32_t m = 0; m < kArrivalMotions; ++m) {
            auto* motion = new KMotionFrames;
            motion->m_strName = m == 0 ? KBasicString(u"W0ID01") : KBasicString(u"MOTION");
            motion->m_wEndFrame = uint16_t(kArrivalKeys);
            motion->m_fFrameRate = 30.0f;
            for (int32_t b = 0; b < kArrivalBones; ++b) {
                auto* track = new STrackBones;
                for (int32_t k = 0; k < kArrivalKeys; ++k) {
                    const float a = 0.3f * std::sin(0.1f * float(k + b + m));
                    track->m_vecKeyTime.PushBack(float(k));
                    track->m_vecRotKey.PushBack(KQuaternion{std::sin(a), 0.0f, 0.0f, std::cos(a)});
                    track->m_vecPosKey.PushBack(KVector3{0.0f, float(b), 2.0f});
                }
                motion->m_vecpTrackBones.PushBack(track);
            }
            // One after-image per motion (its samples are baked by the first
            // arrival and copied by every later actor).
            auto* trail = new KRemainImageData;
            trail->m_nMotionIndex = m;
            trail->m_nStartTrackFrame = 1;
            trail->m_nFadeTrackFrame = 5;
            trail->m_nEndTrackFrame = 8;
            trail->m_strBoneName = u"BoneAb";
            trail->m_strMaterial = u"SYS.021";
            motion->m_vecpRemainImageRes.PushBack(trail);
            anim->m_vecpMotionFrames.PushBack(motion);
        }
    }

    // An actor naming the rig, waiting in the query state.
    KSkeletalMeshActor* MakeActor() const {
        auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        actor->InitProperties();
        actor->SetupProperties();
        actor->m_pAnimResName->m_ResName.m_strFullName = u"BENCH.ANIM";
        actor->m_pAnimResName->m_pResource = anim;
        auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
        section->m_pSkelMeshProp->m_ResName.m_strFullName = u"BENCH.MESH";
        section->m_pSkelMeshProp->m_pResource = mesh;
        actor->m_vecpMeshSection.PushBack(section);
        actor->QueryResource();
        return actor;
    }
};

const ArrivalRig& Rig() {
    static const ArrivalRig rig;
    return rig;
}

// One arrival of every actor from the query state into the fade-in; the
// longest frame in seconds.
double Arrive(const ArrivalRig& rig, KEngine& engine, bool budget, int64_t& frames) {
    CMeshActorState* fadeIn = CSkelMeshActorStateFadeInWork::Instance();
    std::vector<KSkeletalMeshActor*> actors;
    for (int32_t i = 0; i < kArrivalActors; ++i) actors.push_back(rig.MakeActor());
    double worst = 0.0;
    bool arriving = true;
    while (arriving) {
        // A new frame: KEngine::TickAll resets the count; without the
        // budget the count never reaches it.
        engine.m_nWorkCounter = budget ? 0 : INT_MIN / 2;
        const auto start = std::chrono::steady_clock::now();
        for (KSkeletalMeshActor* actor : actors) actor->Tick(1.0 / 60.0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        ++frames;
        arriving = false;
        for (KSkeletalMeshActor* actor : actors)
            if (actor->m_pResourceState != fadeIn) arriving = true;
    }
    for (KSkeletalMeshActor* actor : actors) {
        actor->m_pAnimResName->m_pResource = nullptr;  // the rig is shared
        for (KSkeletalMeshSection* section : actor->m_vecpMeshSection) section->m_pSkelMeshProp->m_pResource = nullptr;
        actor->Destroy();
    }
    KObject::RoutineWork(60.0);  // the sweep deletes them, as a frame of the game would
    return worst;
}

void ArrivalRun(benchmark::State& state, bool budget) {
    const ArrivalRig& rig = Rig();
    KEngine engine;
    KEngine* previous = g_pKEngine;
    g_pKEngine = &engine;
    int64_t frames = 0;
    // One arrival before timing: the first bakes the after-image samples.
    static const bool warm = [&] {
        int64_t ignored = 0;
        Arrive(rig, engine, budget, ignored);
        return true;
    }();
    (void)warm;
    for (auto _ : state) state.SetIterationTime(Arrive(rig, engine, budget, frames));
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    g_pKEngine = previous;
}

void BM_ArrivalWithBudget(benchmark::State& state) { ArrivalRun(state, true); }
void BM_ArrivalWithoutBudget(benchmark::State& state) { ArrivalRun(state, false); }
BENCHMARK(BM_ArrivalWithBudget)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ArrivalWithoutBudget)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"BM_ArrivalWithBudget/iterations:20/manual_time",
                                "BM_ArrivalWithoutBudget/iterations:20/manual_time", 1.0},
                           });
}
