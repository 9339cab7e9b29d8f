/*
 * Frees an animation and nulls the caller's pointer to it, or draws its current frame with a scale
 * and a colour.
 */
#include "minigames/LittleGameAnimation.h"

#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"

namespace LittleGameAnimation {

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
    // DrawTile finds the picture by name and the texture only gives the size, so a frame lacking
    // either is not drawn.
    if (!texture || !anim->GetCurrentTextrueName(name)) return;
    renderer->DrawTile(name, 0.0f, 0.0f, x, y, float(texture->m_nWidth), float(texture->m_nHeight), scale, scale, 0, &colour,
                       0, 0, 1);
}

}  // namespace LittleGameAnimation
