// Skeletal animation records (".kwan" blocks).
#include <cmath>

#include "actors/KSkeletalAnimation.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_SkeletalAnim);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordFuzz::Run(eResKind_SkeletalAnim, data, size, [](KResource* resource) {
        auto* anim = static_cast<KSkeletalAnimation*>(resource);
        KBasicString why;
        // An animation that reaches this callback must satisfy ValidateTracks; the text left in
        // why is not used.
        if (!anim->ValidateTracks(why)) __builtin_trap();
        // Bone indices are 16-bit and playback divides by the frame rate.
        if (anim->m_vecpBone.Count() > KSkeletalAnimation::kMaxBones) __builtin_trap();
        anim->ComputeResourceSize();
        // The comparison is negated so that a NaN rate fails as well, since NaN > 0 is false.
        // Infinity passes that half and is caught by isfinite.
        for (KMotionFrames* motion : anim->m_vecpMotionFrames)
            if (!(motion->m_fFrameRate > 0.0f) || !std::isfinite(motion->m_fFrameRate)) __builtin_trap();
        // Each entry must store its own position, 0 for the first and 2 for the third, so a gap or
        // a duplicate traps.
        for (KMotionFrames* motion : anim->m_vecpMotionFrames)
            for (int32_t i = 0; i < motion->m_vecpRemainImageRes.Count(); ++i)
                if (motion->m_vecpRemainImageRes[i]->m_nRemainIndex != i) __builtin_trap();
    });
    return 0;
}
