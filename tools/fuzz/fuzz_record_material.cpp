// Material records (".kwtx" blocks): every material class, then the pixel
// queries of a texture that was read and the current frame of an animation.
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RecordFuzz::Initialize(argc, argv, eResKind_Material);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordFuzz::Run(eResKind_Material, data, size, [](KResource* resource) {
        auto* material = static_cast<KMaterial*>(resource);
        if (material->GetClassKind() == eClassKind_Texture) {
            auto* texture = static_cast<KTexture*>(material);
            // A texture read from a package holds at least its level 0.
            if (texture->m_pMipmap == nullptr || texture->m_nDataSize < texture->GetLevel0Size()) __builtin_trap();
            KColor color;
            for (float u : {0.0f, 0.5f, 0.999f, -0.25f, 3.75f})
                for (float v : {0.0f, 0.3f, 0.9999f, -7.5f}) texture->GetPixelColorByUV(u, v, color);
            texture->GetPixelColor(texture->m_nWidth - 1, texture->m_nHeight - 1, color);
        } else if (material->GetClassKind() == eClassKind_TextureAnim) {
            auto* anim = static_cast<KTextureAnim*>(material);
            anim->FindCurrentFrame();
            anim->IsPlaying();
            KBasicString name;
            anim->GetCurrentTextrueName(name);
        }
    });
    return 0;
}
