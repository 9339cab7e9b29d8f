// Animated mesh records (".kwam" blocks): a mesh that is handed out passed its checks, so
// every index its streams and box tree hold is in range.
#include "KMesh.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_AnimMesh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordFuzz::Run(&CResourceManager::OpenAnimMeshCallBackForResourceRiri, eResKind_AnimMesh, data, size,
                    [](KResource* resource) {
                        auto* mesh = static_cast<KMesh*>(resource);
                        if (!mesh->CheckData() || !mesh->CheckMaterialIndices() || !mesh->m_pOBBTree) __builtin_trap();
                        const uint32_t indices = mesh->m_StreamBuffer.m_dwIndexDataSize / 2;
                        for (uint32_t i = 0; i < indices; ++i)
                            if (mesh->m_StreamBuffer.m_pIndexData[i] >= uint32_t(mesh->m_vecWedge.Count())) __builtin_trap();
                        mesh->BuildMesh();  // a rebuild, as a change of vertex format does
                    });
    return 0;
}
