/*
 * Draws actors as seen along a light's direction into a texture, blurs it and projects it onto the
 * ground through KProjector. m_bEmpty drives the cycle: while it is set, the next RenderShadow
 * call sets up the light's view and clears the texture, and later calls add more actors to the
 * same picture. Render then blurs and projects the result and sets the flag again. RenderShadow
 * must therefore come before Render, which otherwise returns 0 without drawing.
 */
#include "particles/KShadowMap.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

IMPLEMENT_KRUNTIME_CLASS(KShadowMap, KProjector, 0)

namespace {

constexpr int32_t kShadowTextureSize = 1024;

KRenderTexture* ShadowMapMakeTexture(const char16_t* object, int32_t blending, int32_t addressing) {
    auto* texture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
    if (!texture) return nullptr;
    texture->Initial(kShadowTextureSize, kShadowTextureSize);
    texture->m_bMask = 1;
    texture->m_nAlphaRef = 0;
    texture->m_nBlendingType = blending;
    texture->m_nUAddressMode = addressing;
    texture->m_nVAddressMode = addressing;
    texture->m_bAcceptLight = 0;
    // Registration under the package name is optional: without a resource manager the texture
    // still works through the returned pointer.
    if (CResourceManager::Exists()) {
        KBasicString package(u"SHADOW");
        KBasicString name(object);
        uint32_t id = 0;
        CResourceManager::Instance()->AddResourceObject(package, name, eResKind_Material, texture, id);
    }
    // This is the reference that ShadowMapRelease gives back, so each texture made here needs one
    // release.
    texture->AddRef();
    return texture;
}

void ShadowMapRelease(KRenderTexture*& texture) {
    if (texture && !texture->IsDestroyed()) texture->Release();
    texture = nullptr;
}

}  // namespace

void KShadowMap::class_PropertiesSetup() {}

void KShadowMap::Destroy() {
    K_GUARD_BEGIN
    ShadowMapRelease(m_pBlurTexture);
    ShadowMapRelease(m_pShadowTexture);
    KProjector::Destroy();
    K_GUARD_END(u"KShadowMap::Destroy")
}

void KShadowMap::InitProperties() {
    K_GUARD_BEGIN
    KProjector::InitProperties();
    K_GUARD_END(u"KShadowMap::InitProperties")
}

void KShadowMap::SetupProperties() {
    K_GUARD_BEGIN
    KProjector::SetupProperties();
    K_GUARD_END(u"KShadowMap::SetupProperties")
}

int KShadowMap::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    return KProjector::LoadActorProperties(archive);
    K_GUARD_END(u"KShadowMap::LoadActorProperties")
}

int KShadowMap::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    return KProjector::SaveActorProperties(archive);
    K_GUARD_END(u"KShadowMap::SaveActorProperties")
}

// Rebuilds both textures, destroying earlier ones first. The shadow texture then becomes the
// projector's material, and the cast selects the SetMaterial overload that takes a pointer rather
// than a name.
void KShadowMap::InitRenderTexture() {
    K_GUARD_BEGIN
    if (m_pShadowTexture && !m_pShadowTexture->IsDestroyed()) m_pShadowTexture->Destroy();
    m_pShadowTexture = ShadowMapMakeTexture(u"MAP", 5, KTexture::ADDR_CLAMP);
    if (m_pBlurTexture && !m_pBlurTexture->IsDestroyed()) m_pBlurTexture->Destroy();
    m_pBlurTexture = ShadowMapMakeTexture(u"TMP", KTexture::STATE_OP_ALPHABLENDING, KTexture::ADDR_BORDERCOLOR);
    SetMaterial(static_cast<KMaterial*>(m_pShadowTexture));
    K_GUARD_END(u"KShadowMap::InitRenderTexture")
}

// Only the first light in the list shapes the shadow. The textures are created on the first call.
void KShadowMap::RenderShadow(KActor* actor, const KVector<KLight*>& lights) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!actor || !r || lights.Count() == 0 || !lights[0]) return;
    if (!m_pShadowTexture) InitRenderTexture();
    if (!m_pShadowTexture) return;
    KViewport* viewport = g_pActiveViewport;
    if (m_bEmpty) {
        const KVector3& L = lights[0]->m_vDirection;
        // The light's direction is tilted downwards before use: a level light (1, 0, 0) becomes
        // (1, 0, -1) and, normalised, about (0.71, 0, -0.71).
        KVector3 s{L.x, L.y, L.z - 1.0f};
        s.Normalize();
        // No usable light view for a vanishing or vertical direction (the up
        // vector would be parallel to it): no shadow this frame.
        const float flat = s.x * s.x + s.y * s.y;
        // The last test catches a NaN, which is not equal to itself. Returning here leaves
        // m_bEmpty set and the render states untouched.
        if (s.LengthSquared() < 1e-12f || flat < 1e-12f || !(s.z == s.z)) return;
        const KVector3 P = m_Pos;
        m_matView = KLookAtLHMatrix(P - s, P, KVector3{0.0f, 0.0f, 1.0f});
        // A square on the ground looks shorter along a slanted view, by the factor -s.z. With s.z
        // = -0.71 and size 100 the height is 71, so the square still fills the texture.
        const float width = m_fSize, height = -s.z * m_fSize;
        const float zn = -10000.0f, zf = 10000.0f;
        KMatrix projection;
        for (auto& row : projection.m)
            for (float& v : row) v = 0.0f;
        projection.m[0][0] = width != 0.0f ? 2.0f / width : 0.0f;
        projection.m[1][1] = height != 0.0f ? 2.0f / height : 0.0f;
        // The depth range reaches behind the eye as well: -10000 maps to 0, 0 to 0.5 and 10000 to
        // 1. Casters on either side of the projector's position are therefore kept.
        projection.m[2][2] = 1.0f / (zf - zn);
        projection.m[3][2] = zn / (zn - zf);
        projection.m[3][3] = 1.0f;
        m_matProjection = projection;
        KVector3 front{s.x, s.y, 0.0f};
        // The ground square is aligned with the light's heading. The matrix that draws the actors
        // is then also the one that projects the texture, so the shadow lands where the light
        // would cast it.
        SetFront(front);
        SetViewProjMatrix(m_matView * m_matProjection);
        SetProjectDir(s);
    }
    const KColor black(255, 0, 0, 0);
    r->SetFogState(0, &black, 0.0f, 0.0f);
    r->SetZEnable(0);
    r->SetZWriteEnable(0);
    m_pShadowTexture->SetRenderTarget(0, 0);
    // The clear must follow SetRenderTarget, and only the first actor of a cycle does it; clearing
    // for each actor would wipe the earlier ones.
    if (m_bEmpty) {
        const KColor white(255, 255, 255, 255);
        if (viewport) r->Clear(viewport->GetWindowRecord(), 0, 1, 0, &white, 1.0f);
        m_bEmpty = 0;
    }
    r->SetTransform(2, &m_matView);
    r->SetTransform(3, &m_matProjection);
    actor->ShadowRender(viewport);
    // The light's view and projection were set on the device, so the viewport's own are put back
    // for the drawing that follows.
    if (viewport) {
        r->SetTransform(2, &viewport->m_matView);
        r->SetTransform(3, &viewport->m_matProj);
    }
    m_pShadowTexture->RestoreRenderTarget(0, 0);
    r->SetZWriteEnable(1);
    r->SetZEnable(1);
    KWeatherController* weather = g_pActiveLevel ? g_pActiveLevel->m_pWeatherController : nullptr;
    if (weather) {
        uint32_t value = 0;
        weather->GetFogColor(value);
        const KColor fog = WeatherKColor(value);
        r->SetFogState(uint32_t(weather->GetFogSwitch()), &fog, weather->GetFogStart(), weather->GetFogEnd());
    }
    K_GUARD_END(u"KShadowMap::RenderShadow")
}

// The lights pointer must be a KVector of KLight pointers, as the cast assumes.
int KShadowMap::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    const auto* list = static_cast<const KVector<KLight*>*>(lights);
    if (m_bEmpty || !m_pShadowTexture || !list || list->Count() == 0 || !r) return 0;
    r->SetZEnable(0);
    r->SetZWriteEnable(0);
    const KColor black(255, 0, 0, 0);
    const KColor grey(255, 64, 64, 64);
    const KColor white(255, 255, 255, 255);
    const float size = float(kShadowTextureSize);
    KWindowRecord* window = viewport ? viewport->GetWindowRecord() : nullptr;
    const KBasicString base(u"SYS.008");
    const KBasicString glow(u"SYS.043");

    // The blur has two passes, sideways into the second texture and then vertically back, since a
    // texture should not be read while it is the target. Grey 64 of 255 is about a quarter, so
    // three shifted copies and the base tile carry four weights that add up to about one.
    if (m_pBlurTexture) {
        m_pBlurTexture->SetRenderTarget(0, 0);
        r->Clear(window, 0, 1, 0, &black, 1.0f);
        for (float dx : {0.0f, -1.0f, 1.0f})
            r->DrawTile(static_cast<KTexture*>(m_pShadowTexture), 0.0f, 0.0f, dx, 0.0f, size, size, 1.0f, 1.0f, 0,
                        &grey, 1, 0, KTexture::STATE_OP_ADD);
        r->DrawTile(base, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, size, size, 0, &grey, 1, 0, KTexture::STATE_OP_ADD);
        m_pBlurTexture->RestoreRenderTarget(0, 0);

        m_pShadowTexture->SetRenderTarget(0, 0);
        r->Clear(window, 0, 1, 0, &black, 1.0f);
        for (float dy : {0.0f, -1.0f, 1.0f})
            r->DrawTile(static_cast<KTexture*>(m_pBlurTexture), 0.0f, 0.0f, 0.0f, dy, size, size, 1.0f, 1.0f, 0,
                        &grey, 1, 0, KTexture::STATE_OP_ADD);
        r->DrawTile(base, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, size, size, 0, &grey, 1, 0, KTexture::STATE_OP_ADD);
        r->DrawTile(glow, 0.0f, 0.0f, 0.0f, 0.0f, 256.0f, 256.0f, 4.0f, 4.0f, 0, &white, 1, 0, KTexture::STATE_OP_ADD);
        m_pShadowTexture->RestoreRenderTarget(0, 0);
    }
    r->SetZWriteEnable(1);
    r->SetZEnable(1);
    // Starts a new cycle for the next RenderShadow. The texture keeps its picture, which the base
    // class now projects as its material.
    m_bEmpty = 1;
    return KProjector::Render(viewport, lights, pass);
    K_GUARD_END(u"KShadowMap::Render")
}
