// Animated mesh records (".kwam" blocks): a mesh that is handed out passed its checks, so
// every index its streams and box tree hold is in range.
#include "actors/KMesh.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_AnimMesh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordFuzz::Run(eResKind_AnimMesh, data, size, RecordFuzz::InspectMesh);
    return 0;
}
