// Sound records (".kwsu" blocks).
#include "audio/KAudio.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_Sound);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordFuzz::Run(eResKind_Sound, data, size, [](KResource* resource) {
        auto* audio = static_cast<KAudio*>(resource);
        if (audio->m_dwDataSize != audio->GetResourceSize()) __builtin_trap();
        if (audio->m_dwDataSize > 0 && !audio->m_pData) __builtin_trap();
        // Reads the last byte to prove that the buffer is as long as its stated size. The volatile
        // target keeps the read from being optimised away, and size 0 must not index at -1.
        volatile uint8_t last = audio->m_dwDataSize ? audio->m_pData[audio->m_dwDataSize - 1] : 0;
        (void)last;
    });
    return 0;
}
