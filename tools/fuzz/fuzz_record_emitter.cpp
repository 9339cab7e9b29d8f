// Particle package records (".kwea" blocks), with the "SHAN" switch on for
// every other input.
#include "engine/KEngine.h"
#include "particles/KParticle.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_Emitter);
    // Created once for the whole run, since every input writes to it before reading its record.
    g_pKEngine = new KEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set before the record is read, and taken from the size so that an input repeats exactly: 101
    // bytes turn the switch on, 100 turn it off.
    g_pKEngine->m_bShan = int32_t(size % 2);
    RecordFuzz::Run(eResKind_Emitter, data, size, [](KResource* resource) {
        auto* particle = static_cast<KParticle*>(resource);
        // The flag is required just while the switch is on; with it off either value passes.
        if (g_pKEngine->m_bShan && !particle->m_bAutoDestroy) __builtin_trap();
        for (KEmitter* emitter : particle->m_vecpParticleEmitters)
            if (!emitter || emitter->m_pOwnerParticle != particle || emitter->GetEmitterType() > 4) __builtin_trap();
    });
    return 0;
}
