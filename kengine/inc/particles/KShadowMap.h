#pragma once
// KShadowMap: the level's real-time character shadows. It is a projector
// whose material is a render texture ("SHADOW.MAP"): the characters near
// the camera's focus draw themselves into it as seen from the light (the
// first caster of a frame clears it to white and fixes the light's view),
// Render softens it with two blur passes through "SHADOW.TMP" and projects
// it onto the ground with a multiplying blend, so the ground darkens where
// the characters stand between it and the light. A frame without casters
// projects nothing.
//
// Main thread only.
#include "core/KVector.h"
#include "particles/KProjector.h"

class KLight;
class KRenderTexture;

class KShadowMap : public KProjector {
    DECLARE_KRUNTIME_CLASS(KShadowMap)
public:
    KShadowMap() { m_fSize = 200.0f; }
    ~KShadowMap() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 38; }
    // Releases the blur texture, then the shadow texture, then the projector.
    void Destroy() override;
    void InitProperties() override;
    void SetupProperties() override;
    // Softens and projects the shadows drawn this frame; 0 when nothing was
    // drawn (no caster, no texture, no light), else the projector's result.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // (Re)creates both render textures and projects the shadow texture.
    void InitRenderTexture();
    // Draws the actor into the level's shadow map (its ShadowRender), the
    // shadow view placed from the first light of the list when needed.
    void RenderShadow(KActor* actor, const KVector<KLight*>& lights);

    KRenderTexture* m_pShadowTexture = nullptr;  // one reference held
    KRenderTexture* m_pBlurTexture = nullptr;    // one reference held
    int32_t m_bEmpty = 1;  // nothing drawn since the last projection
};
