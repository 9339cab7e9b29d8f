#include "minigames/LittleGameAnimation.h"

#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"

namespace LittleGameAnimation {

KTextureAnim* CopyAnimation(const KBasicString& name, int32_t repeat) {
    auto* property = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    if (!property) return nullptr;
    property->SetFullPkgName(name);
    auto* source = dynamic_cast<KTextureAnim*>(property->DirectGetResource());
    KTextureAnim* copy = nullptr;
    if (source) copy = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    if (copy) {
        copy->m_bRepeat = repeat;
        copy->m_nRate = source->m_nRate;
        for (KTextureFrame* frame : source->m_vcepTextureAnim) {
            if (!frame) continue;
            auto* own = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
            if (!own) continue;
            own->m_strTextureFrameResNameProp = frame->m_strTextureFrameResNameProp;
            own->m_fKeyTime = frame->m_fKeyTime;
            own->GetTextureFrameByPkgName();
            copy->m_vcepTextureAnim.PushBack(own);
        }
    }
    property->Destroy();
    return copy;
}

void FreeAnimation(KTextureAnim*& anim) {
    if (anim && !anim->IsDestroyed()) anim->Destroy();
    anim = nullptr;
}

void DrawAnimation(KTextureAnim* anim, float x, float y, float scale, KColor colour) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!anim || !renderer) return;
    anim->IsPlaying();
    KTexture* texture = anim->GetCurrentTextrue();
    KBasicString name;
    if (!texture || !anim->GetCurrentTextrueName(name)) return;
    renderer->DrawTile(name, 0.0f, 0.0f, x, y, float(texture->m_nWidth), float(texture->m_nHeight), scale, scale, 0, &colour,
                       0, 0, 1);
}

}  // namespace LittleGameAnimation
