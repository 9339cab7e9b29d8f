// Skeletal animation records (".kwan" blocks).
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
        if (!anim->ValidateTracks(why)) __builtin_trap();
        for (KMotionFrames* motion : anim->m_vecpMotionFrames)
            for (int32_t i = 0; i < motion->m_vecpRemainImageRes.Count(); ++i)
                if (motion->m_vecpRemainImageRes[i]->m_nRemainIndex != i) __builtin_trap();
    });
    return 0;
}
