// Skeletal mesh records (".kwsk" blocks): a mesh that is handed out has
// levels the processor skinning can run without leaving its tables.
#include "actors/KSkeletalMesh.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_SkeletalMesh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordFuzz::Run(eResKind_SkeletalMesh, data, size, [](KResource* resource) {
        auto* mesh = static_cast<KSkeletalMesh*>(resource);
        KBasicString why;
        if (!mesh->ValidateBones(why)) __builtin_trap();
        for (SSkelLODMesh* lod : mesh->m_vecpLODMesh)
            if (!lod || !mesh->ValidateLOD(*lod, why)) __builtin_trap();
        mesh->ComputeResourceSize();
    });
    return 0;
}
