// The renderer's effect operations (forwarded to the effect manager), its
// render targets (render textures as targets, the target stack, the
// post-process and mirror render textures), the post-process chain with its
// ping-pong textures, depth rendering, depth of field, and the texture a
// material samples.
#include <cstring>

#include "GfxEffect.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "render/KD3DInterface_Skeletal.h"
#include "render/KD3DInterface_SwapChain.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "core/KObject.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "scene/KTerrainSection.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"

using namespace Platform;
using KD3DDetail::ReleaseRef;

int KD3DInterface::SetCurrentEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->SetCurrentEffect(name) : 0;
    K_GUARD_END(u"KD3DInterface::SetCurrentEffect")
}

void KD3DInterface::GetCurrentEffectName(KBasicString& out) {
    K_GUARD_BEGIN
    SEffectChain* chain = g_pKD3DEffect ? g_pKD3DEffect->GetCurrentEffect() : nullptr;
    out = chain ? chain->m_strName : KBasicString();
    K_GUARD_END(u"KD3DInterface::GetCurrentEffectName")
}

int KD3DInterface::AppendEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->AppendEffect(name) : 0;
    K_GUARD_END(u"KD3DInterface::AppendEffect")
}

int KD3DInterface::RemoveEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->RemoveEffect(name) : 0;
    K_GUARD_END(u"KD3DInterface::RemoveEffect")
}

int KD3DInterface::CheckAppendEffectByName(const KBasicString& name) {
    K_GUARD_BEGIN
    return g_pKD3DEffect && g_pKD3DEffect->GetAppendEffectByName(name) ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::CheckAppendEffectByName")
}

void KD3DInterface::ClearAppendEffect() {
    K_GUARD_BEGIN
    if (g_pKD3DEffect) g_pKD3DEffect->ClearAppendEffect();
    K_GUARD_END(u"KD3DInterface::ClearAppendEffect")
}

int KD3DInterface::HaveEffect() {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->HaveEffect() : 0;
    K_GUARD_END(u"KD3DInterface::HaveEffect")
}

int KD3DInterface::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value) {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->SetEffectArg(effect, parameter, value) : 0;
    K_GUARD_END(u"KD3DInterface::SetEffectArg")
}

int KD3DInterface::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, bool value) {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->SetEffectArg(effect, parameter, value) : 0;
    K_GUARD_END(u"KD3DInterface::SetEffectArg")
}

int KD3DInterface::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, int32_t value) {
    K_GUARD_BEGIN
    return g_pKD3DEffect ? g_pKD3DEffect->SetEffectArg(effect, parameter, value) : 0;
    K_GUARD_END(u"KD3DInterface::SetEffectArg")
}

void KD3DInterface::SetGlowArg(float exposure, float blur, float threshold) {
    K_GUARD_BEGIN
    if (g_pKD3DEffect) g_pKD3DEffect->SetGlowArg(exposure, blur, threshold);
    K_GUARD_END(u"KD3DInterface::SetGlowArg")
}

void KD3DInterface::ReloadEffect() {
    K_GUARD_BEGIN
    if (g_pKD3DEffect) g_pKD3DEffect->ReloadEffect(m_pd3dDevice);
    K_GUARD_END(u"KD3DInterface::ReloadEffect")
}

// ---- render targets ----------------------------------------------------------------------

int KD3DInterface::SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    K_GUARD_BEGIN
    (void)flag;
    if (!texture || !m_pd3dDevice) return -1;
    if (texture->m_nTextureHandle == -1) SetTextureResource(texture);
    GfxBaseTexture* device = FindDeviceTexture(texture);
    if (!device || device->IsCube() || !device->IsRenderTarget()) return -1;
    GfxSurface* surface = nullptr;
    if (GfxFailed(static_cast<GfxTexture*>(device)->GetSurfaceLevel(0, &surface)) || !surface) return -1;
    GfxSurface* previous = nullptr;
    m_pd3dDevice->GetRenderTarget(index, &previous);
    m_vecRenderTargetStack.PushBack(previous);
    if (m_pCurrentTargetSurface) m_pCurrentTargetSurface->Release();
    m_pCurrentTargetSurface = surface;
    return int(m_pd3dDevice->SetRenderTarget(index, surface));
    K_GUARD_END(u"KD3DInterface::SetRenderTarget")
}

int KD3DInterface::RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    K_GUARD_BEGIN
    (void)texture;
    (void)flag;
    const int32_t n = m_vecRenderTargetStack.Count();
    if (n == 0 || !m_pd3dDevice) return 0;
    GfxSurface* top = m_vecRenderTargetStack[n - 1];
    m_vecRenderTargetStack.EraseAt(n - 1);
    const GfxResult r = top ? m_pd3dDevice->SetRenderTarget(index, top) : GfxResult::Ok;
    if (top) top->Release();
    if (m_pCurrentTargetSurface) {
        m_pCurrentTargetSurface->Release();
        m_pCurrentTargetSurface = nullptr;
    }
    return int(r);
    K_GUARD_END(u"KD3DInterface::RestoreRenderTarget")
}

int KD3DInterface::CopySceneToRenderTexture(KRenderTexture* texture) {
    K_GUARD_BEGIN
    GfxBaseTexture* device = FindDeviceTexture(texture);
    if (!device || device->IsCube() || !m_pd3dDevice) return -1;
    GfxSurface* destination = nullptr;
    GfxSurface* source = nullptr;
    static_cast<GfxTexture*>(device)->GetSurfaceLevel(0, &destination);
    m_pd3dDevice->GetRenderTarget(0, &source);
    GfxResult r = GfxResult::Fail;
    if (destination && source) {
        const GfxRect rect{0, 0, texture->m_nWidth, texture->m_nHeight};
        r = m_pd3dDevice->StretchRect(source, &rect, destination, &rect, GfxFilter::None);
    }
    if (destination) destination->Release();
    if (source) source->Release();
    return int(r);
    K_GUARD_END(u"KD3DInterface::CopySceneToRenderTexture")
}

namespace {
// Replaces a render texture by one of the viewport's size. These (the
// post-process targets, the water's mirrors) are drawn afresh in every frame
// that uses them.
void RecreateRenderTexture(KRenderTexture*& texture, int32_t width, int32_t height) {
    if (texture && !texture->IsDestroyed()) texture->Destroy();
    texture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
    if (!texture) return;
    texture->Initial(width, height);
    texture->m_nAlphaRef = 0;
    texture->m_nBlendingType = 0;
    if (g_KRenderInterface) g_KRenderInterface->SetFrameScratch(texture);
}
}  // namespace

void KD3DInterface::InitPostProcess() {
    K_GUARD_BEGIN
    KWindowRecord* w = g_pActiveWindowRecord;
    if (!w || w->nWidth <= 0 || w->nHeight <= 0) return;
    if (m_pSceneRT && m_pSceneRT->m_nWidth == w->nWidth && m_pSceneRT->m_nHeight == w->nHeight) return;
    RecreateRenderTexture(m_pSceneRT, w->nWidth, w->nHeight);
    RecreateRenderTexture(m_pDepthRT, w->nWidth, w->nHeight);
    RecreateRenderTexture(m_pTmpRT[0], w->nWidth, w->nHeight);
    RecreateRenderTexture(m_pTmpRT[1], w->nWidth, w->nHeight);
    K_GUARD_END(u"KD3DInterface::InitPostProcess")
}

KRenderTexture* KD3DInterface::GetTmpRenderTexture(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index > 1) return nullptr;
    if (!m_pTmpRT[index]) InitPostProcess();
    return m_pTmpRT[index];
    K_GUARD_END(u"KD3DInterface::GetTmpRenderTexture")
}

KRenderTexture* KD3DInterface::GetDepthRT() {
    K_GUARD_BEGIN
    if (!m_pDepthRT) InitPostProcess();
    return m_pDepthRT;
    K_GUARD_END(u"KD3DInterface::GetDepthRT")
}

KRenderTexture* KD3DInterface::GetMirrorRT(int32_t index) {
    K_GUARD_BEGIN
    KWindowRecord* w = g_pActiveWindowRecord;
    if (index < 0 || index > 2 || !w) return nullptr;
    KRenderTexture*& t = m_pMirrorRT[index];
    if (!t || t->m_nWidth != w->nWidth || t->m_nHeight != w->nHeight) RecreateRenderTexture(t, w->nWidth, w->nHeight);
    return t;
    K_GUARD_END(u"KD3DInterface::GetMirrorRT")
}

// ---- buffers ---------------------------------------------------------------------------

namespace {

constexpr uint32_t kPostProcessStride = sizeof(SPostProcessVertex);

// The quad declaration: position (pre-transformed), source and scene coordinates.
const GfxVertexElement kPostProcessElements[] = {
    {0, 0, GfxDeclType::Float4, 0, GfxDeclUsage::PositionT, 0},
    {0, 16, GfxDeclType::Float2, 0, GfxDeclUsage::TexCoord, 0},
    {0, 24, GfxDeclType::Float2, 0, GfxDeclUsage::TexCoord, 1},
    GfxDeclEnd(),
};

const KColor kOpaqueWhite{255, 255, 255, 255};

}  // namespace

void KD3DInterface::ReleaseEffectBuffers() {
    ReleaseRef(m_pDrawTileVB);
    ReleaseRef(m_pDrawMaskTileVB);
}

void KD3DInterface::ReleasePostProcessQuad() {
    ReleaseRef(m_pPostProcessVB);
    ReleaseRef(m_pPostProcessDecl);
}

void KD3DInterface::BuildPostProcessQuad(SPostProcessVertex quad[4], float width, float height) {
    const float right = width - 0.5f, bottom = height - 0.5f;
    quad[0] = {-0.5f, -0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    quad[1] = {right, -0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    quad[2] = {-0.5f, bottom, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    quad[3] = {right, bottom, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}

bool KD3DInterface::WritePostProcessQuad(const SPostProcessVertex quad[4]) {
    if (!m_pd3dDevice) return false;
    if (!m_pPostProcessVB &&
        GfxFailed(m_pd3dDevice->CreateVertexBuffer(4 * kPostProcessStride, GfxUsage::Dynamic | GfxUsage::WriteOnly, 0,
                                                   GfxPool::Default, &m_pPostProcessVB)))
        return false;
    void* data = nullptr;
    if (GfxFailed(m_pPostProcessVB->Lock(0, 0, &data, GfxLock::Discard)) || !data) return false;
    std::memcpy(data, quad, 4 * kPostProcessStride);
    m_pPostProcessVB->Unlock();
    return true;
}

bool KD3DInterface::SetPostProcessDeclaration() {
    if (!m_pd3dDevice) return false;
    if (!m_pPostProcessDecl &&
        GfxFailed(m_pd3dDevice->CreateVertexDeclaration(kPostProcessElements, &m_pPostProcessDecl)))
        return false;
    return GfxSucceeded(m_pd3dDevice->SetVertexDeclaration(m_pPostProcessDecl));
}

GfxTexture* KD3DInterface::RenderTextureDevice(KTexture* texture) {
    if (!texture) return nullptr;
    if (texture->m_nTextureHandle == -1) SetTextureResource(texture);
    GfxBaseTexture* t = FindDeviceTexture(texture);
    return t && !t->IsCube() ? static_cast<GfxTexture*>(t) : nullptr;
}

// ---- post-processing ------------------------------------------------------------------

void KD3DInterface::DoPostProcess() {
    K_GUARD_BEGIN
    DoPostProcess2();
    K_GUARD_END(u"KD3DInterface::DoPostProcess")
}

void KD3DInterface::DoPostProcess2() {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return;
    InitPostProcess();
    if (!m_pSceneRT) return;
    CopySceneToRenderTexture(m_pSceneRT);
    if (!RenderTextureDevice(m_pSceneRT)) return;

    const KColor fogColor{0, 0, 0, 255};  // the colour word 255 (fog is off)
    SetFogState(0, &fogColor, 0.0f, 0.0f);
    m_pd3dDevice->SetRenderState(GfxRenderState::Lighting, 0);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaBlendEnable, 0);

    SPostProcessVertex quad[4];
    BuildPostProcessQuad(quad, float(m_pSceneRT->m_nWidth), float(m_pSceneRT->m_nHeight));
    if (!WritePostProcessQuad(quad) || !SetPostProcessDeclaration()) return;
    float scaleX = 1.0f, scaleY = 1.0f;

    if (!g_pKD3DEffect) return;
    // A copy: a pass may not change the list, but nothing here relies on that.
    const KVector<SEffectInfo*> passes = g_pKD3DEffect->GetCombinedEffects();
    if (passes.Count() == 0) return;
    m_bFirstPass = 1;
    m_nPingPong = -1;
    for (SEffectInfo* e : passes) PostProcessStep(e, quad, scaleX, scaleY);

    // The last target goes back into the back buffer through "Scene".
    SEffectChain* scene = g_pKD3DEffect->GetEffect(KBasicString(u"Scene"));
    if (!scene || scene->m_vecpEffects.Count() == 0) return;
    SEffectInfo* info = scene->m_vecpEffects[0];
    if (!info || !info->m_pEffect) return;
    SPostProcessVertex last[4];
    for (int i = 0; i < 4; ++i) {
        last[i] = quad[i];
        last[i].z = 0.5f;
        last[i].su = last[i].sv = 0.0f;
    }
    GfxEffect* fx = info->m_pEffect;
    if (GfxFailed(fx->SetTechnique("PostProcess"))) return;  // no such technique: nothing drawn
    const int32_t index = m_nPingPong < 0 ? 0 : m_nPingPong;
    GfxTexture* result = RenderTextureDevice(m_pTmpRT[index]);
    if (!result) return;
    fx->SetTexture("g_txScene", result);
    uint32_t count = 0;
    if (GfxFailed(fx->Begin(&count, 0))) return;
    for (uint32_t p = 0; p < count; ++p) {
        fx->BeginPass(p);
        m_pd3dDevice->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, last, kPostProcessStride);
        fx->EndPass();
    }
    fx->End();
    // The effect keeps no texture of ours beyond the run.
    fx->SetTexture("g_txScene", nullptr);
    K_GUARD_END(u"KD3DInterface::DoPostProcess2")
}

void KD3DInterface::PostProcessStep(SEffectInfo* info, SPostProcessVertex quad[4], float& scaleX, float& scaleY) {
    m_nPingPong = m_nPingPong == 0 ? 1 : 0;
    KRenderTexture* target = m_pTmpRT[m_nPingPong];
    if (!RenderTextureDevice(target)) return;
    if (!info || !info->m_pEffect) return;
    GfxEffect* fx = info->m_pEffect;
    fx->SetTexture("g_txSceneColor", RenderTextureDevice(m_pSceneRT));
    if (GfxFailed(fx->SetTechnique("PostProcess"))) return;  // a missing technique draws nothing
    uint32_t count = 0;
    if (GfxFailed(fx->Begin(&count, 0))) return;
    for (uint32_t p = 0; p < count; ++p) {
        bool changed = false;
        if (quad[1].u != scaleX) {
            quad[1].u = quad[3].u = scaleX;
            changed = true;
        }
        if (quad[2].v != scaleY) {
            quad[2].v = quad[3].v = scaleY;
            changed = true;
        }
        float fx_ = 1.0f, fy = 1.0f;
        fx->GetPassAnnotation(p, "fScaleX", &fx_);
        fx->GetPassAnnotation(p, "fScaleY", &fy);
        if (fx_ != 1.0f) {
            quad[1].x = (quad[1].x + 0.5f) * fx_ - 0.5f;
            quad[3].x = (quad[3].x + 0.5f) * fx_ - 0.5f;
            changed = true;
        }
        if (fy != 1.0f) {
            quad[2].y = (quad[2].y + 0.5f) * fy - 0.5f;
            quad[3].y = (quad[3].y + 0.5f) * fy - 0.5f;
            changed = true;
        }
        if (changed) WritePostProcessQuad(quad);
        scaleX *= fx_;
        scaleY *= fy;

        KRenderTexture* source = m_pSceneRT;
        if (m_bFirstPass) {
            m_bFirstPass = 0;
        } else {
            source = m_pTmpRT[m_nPingPong == 0 ? 1 : 0];
        }
        GfxTexture* sourceTexture = RenderTextureDevice(source);
        if (!sourceTexture) break;
        fx->SetTexture("g_txSrcColor", sourceTexture);

        target->SetRenderTarget(0, 0);
        m_pd3dDevice->Clear(0, nullptr, GfxClear::Target, 0, 1.0f, 0);
        fx->BeginPass(p);
        m_pd3dDevice->SetStreamSource(0, m_pPostProcessVB, 0, kPostProcessStride);
        m_pd3dDevice->DrawPrimitive(GfxPrimitiveType::TriangleStrip, 0, 2);
        fx->EndPass();
        target->RestoreRenderTarget(0, 0);
    }
    fx->End();
}

// ---- depth of field -------------------------------------------------------------------

void KD3DInterface::PostProcessSinglePass(SEffectInfo* info, int32_t width, int32_t height, KRenderTexture* source) {
    if (!info || !info->m_pEffect || !source || !m_pSceneRT) return;
    GfxTexture* sourceTexture = RenderTextureDevice(source);
    GfxTexture* sceneTexture = RenderTextureDevice(m_pSceneRT);
    if (!sourceTexture || !sceneTexture) return;
    SPostProcessVertex quad[4];
    BuildPostProcessQuad(quad, float(width), float(height));
    const float su = source->m_nWidth > 0 && info->m_fScaleX != 0.0f
                         ? float(width) / float(source->m_nWidth) / info->m_fScaleX
                         : 0.0f;
    const float sv = source->m_nHeight > 0 && info->m_fScaleY != 0.0f
                         ? float(height) / float(source->m_nHeight) / info->m_fScaleY
                         : 0.0f;
    quad[1].u = quad[3].u = su;
    quad[2].v = quad[3].v = sv;
    if (!WritePostProcessQuad(quad) || !SetPostProcessDeclaration()) return;
    GfxEffect* fx = info->m_pEffect;
    if (GfxFailed(fx->SetTechnique("PostProcess"))) return;
    fx->SetTexture("g_txSrcColor", sourceTexture);
    fx->SetTexture("g_txSceneColor", sceneTexture);
    uint32_t count = 0;
    if (GfxFailed(fx->Begin(&count, 0))) return;
    for (uint32_t p = 0; p < count; ++p) {
        fx->BeginPass(p);
        m_pd3dDevice->SetStreamSource(0, m_pPostProcessVB, 0, kPostProcessStride);
        m_pd3dDevice->DrawPrimitive(GfxPrimitiveType::TriangleStrip, 0, 2);
        fx->EndPass();
    }
    fx->End();
}

void KD3DInterface::DoDepthOfField(float focus) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return;
    InitPostProcess();
    if (!m_pSceneRT) return;
    CopySceneToRenderTexture(m_pSceneRT);
    SetZEnable(0);
    const KColor fogColor{0, 0, 0, 255};  // the colour word 255 (fog is off)
    SetFogState(0, &fogColor, 0.0f, 0.0f);
    m_pd3dDevice->SetRenderState(GfxRenderState::Lighting, 0);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaBlendEnable, 0);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaTestEnable, 0);

    int32_t w = m_pSceneRT->m_nWidth, h = m_pSceneRT->m_nHeight;
    int32_t index = 0;
    KRenderTexture* target = m_pTmpRT[0];
    KRenderTexture* source = m_pDepthRT;

    if (!g_pKD3DEffect) return;
    SEffectChain* dof = g_pKD3DEffect->GetEffect(KBasicString(u"DOF"));
    if (!dof) return;
    const float nearOffset = EngineSettings() ? EngineSettings()->m_fDOFNearOffset : 100.0f;
    const float farOffset = EngineSettings() ? EngineSettings()->m_fDOFFarOffset : 400.0f;
    const KBasicString post(u"DOFPostCombine");
    g_pKD3DEffect->SetEffectArg(post, KBasicString(u"fFocus"), focus);
    g_pKD3DEffect->SetEffectArg(post, KBasicString(u"fFocusNear"), focus - nearOffset);
    g_pKD3DEffect->SetEffectArg(post, KBasicString(u"fFocusFar"), focus + farOffset);

    const GfxColor black = 0xFF000000u;
    for (SEffectInfo* e : dof->m_vecpEffects) {
        if (!e || !target) return;
        w = int32_t(float(w) * e->m_fScaleX);
        h = int32_t(float(h) * e->m_fScaleY);
        target->SetRenderTarget(0, 0);
        m_pd3dDevice->Clear(0, nullptr, GfxClear::Target, black, 1.0f, 0);
        PostProcessSinglePass(e, w, h, source);
        target->RestoreRenderTarget(0, 0);
        source = target;
        index = index == 0 ? 1 : 0;
        target = m_pTmpRT[index];
    }

    SEffectInfo* combine = g_pKD3DEffect->GetEffectInfo(post);
    if (!combine || !combine->m_pEffect || !target) return;
    combine->m_pEffect->SetTexture("g_txSceneDepth", RenderTextureDevice(m_pDepthRT));
    target->SetRenderTarget(0, 0);
    m_pd3dDevice->Clear(0, nullptr, GfxClear::Target, black, 1.0f, 0);
    PostProcessSinglePass(combine, w, h, source);
    target->RestoreRenderTarget(0, 0);
    m_pd3dDevice->Clear(0, nullptr, GfxClear::Target, black, 1.0f, 0);
    DrawTile(static_cast<KTexture*>(target), 0.0f, 0.0f, 0.0f, 0.0f, float(w), float(h), 1.0f, 1.0f, 0,
             &kOpaqueWhite, 1, 256, 0);
    SetZEnable(1);
    K_GUARD_END(u"KD3DInterface::DoDepthOfField")
}

void KD3DInterface::DrawDepthRT() {
    K_GUARD_BEGIN
    KRenderTexture* depth = GetDepthRT();
    KWindowRecord* w = g_pActiveWindowRecord;
    if (!depth || !w) return;
    const float x = float(w->nWidth - depth->m_nWidth / 4);
    DrawTile(static_cast<KTexture*>(depth), 0.0f, 0.0f, x, 200.0f, float(depth->m_nWidth), float(depth->m_nHeight),
             0.25f, 0.25f, 0, &kOpaqueWhite, 1, 256, 0);
    K_GUARD_END(u"KD3DInterface::DrawDepthRT")
}

// ---- depth ------------------------------------------------------------------------------

namespace {

// World x view x projection of the active viewport.
GfxMatrix ViewportWorldViewProjection(const KMatrix* world) {
    GfxMatrix out;
    if (!g_pActiveViewport) return out;
    const KMatrix& wm = world ? *world : g_pActiveViewport->m_matWorld;
    GfxMatrix a, v, p;
    std::memcpy(&a.m[0][0], &wm, sizeof(a.m));
    std::memcpy(&v.m[0][0], &g_pActiveViewport->m_matView, sizeof(v.m));
    std::memcpy(&p.m[0][0], &g_pActiveViewport->m_matProj, sizeof(p.m));
    return GfxMultiply(GfxMultiply(a, v), p);
}

// The "Depth" effect with its technique set, or null when the effect or the
// technique is missing (then the form draws nothing).
GfxEffect* BeginDepthEffect() {
    if (!g_pKD3DEffect) return nullptr;
    SEffectInfo* depth = g_pKD3DEffect->GetEffectInfo(KBasicString(u"Depth"));
    if (!depth || !depth->m_pEffect) return nullptr;
    GfxEffect* fx = depth->m_pEffect;
    if (GfxFailed(fx->SetTechnique("DepthRender"))) return nullptr;
    return fx;
}

// Makes the material current and hands its first texture to the effect; 0
// when the part can be drawn.
int SetDepthPartState(KD3DInterface* r, GfxEffect* fx, KMaterial* material) {
    if (!material) return -1;
    if (r->SetCurrentState(g_pActiveViewport, material, nullptr) != 0) return -1;
    KTexture* texture = r->GetTextureFromMaterial(material, 0);
    if (GfxBaseTexture* t = texture ? r->FindDeviceTexture(texture) : nullptr) {
        fx->SetTexture("MeshTexture", t);
        fx->CommitChanges();
    }
    return 0;
}

}  // namespace

void KD3DInterface::RenderDepth(KStaticMesh* mesh, KVector<KMaterialProperity*>* materials) {
    K_GUARD_BEGIN
    if (!mesh || !materials) return;
    GfxEffect* fx = BeginDepthEffect();
    if (!fx) return;
    fx->SetMatrix("mWorldViewProjection", ViewportWorldViewProjection(nullptr));
    if (SetStaticStreamBuffer(&mesh->m_StreamBuffer) != 0) return;
    uint32_t count = 0;
    if (GfxFailed(fx->Begin(&count, 0))) return;
    for (uint32_t p = 0; p < count; ++p) {
        fx->BeginPass(p);
        for (const SMeshSection& section : mesh->m_vecSection) {
            const int32_t mi = int32_t(section.m_dwMaterialIndex);
            if (mi < 0 || mi >= materials->Count()) continue;
            KMaterialProperity* property = (*materials)[mi];
            KMaterial* material = property ? property->GetResource() : nullptr;
            if (SetDepthPartState(this, fx, material) != 0) continue;
            DrawPrimitiveIB(4, 0, 0, section.m_dwVertexCount, section.m_dwStartIndex, section.m_dwPrimitiveCount, 1);
        }
        fx->EndPass();
    }
    fx->End();
    K_GUARD_END(u"KD3DInterface::RenderDepth")
}

void KD3DInterface::RenderDepth(KTerrainSection* section) {
    K_GUARD_BEGIN
    if (!section) return;
    GfxEffect* fx = BeginDepthEffect();
    if (!fx) return;
    fx->SetMatrix("mWorldViewProjection", ViewportWorldViewProjection(nullptr));
    if (SetStaticStreamBuffer(&section->m_StreamBuffer) != 0) return;
    // The placeholder material marks subsets that have nothing of their own
    // to show; only a window of its own (multi-window mode) draws them.
    const bool skipPlaceholder = g_bMultiWindowMode == 0 && EngineSettings();
    uint32_t count = 0;
    if (GfxFailed(fx->Begin(&count, 0))) return;
    for (uint32_t p = 0; p < count; ++p) {
        fx->BeginPass(p);
        for (const STerrainBatch& subset : section->m_vecBatch) {
            if (subset.m_nSlot < 0 || subset.m_nSlot >= section->m_vecpSlotMaterial.Count()) continue;
            KMaterialProperity* property = section->m_vecpSlotMaterial[subset.m_nSlot];
            if (!property) continue;
            KMaterial* material = property->DirectGetResource();
            if (!material) continue;
            if (skipPlaceholder && property->GetPkgName() == EngineSettings()->m_strTerrainPackage &&
                property->GetObjName() == EngineSettings()->m_strThreeDigit)
                continue;
            if (SetDepthPartState(this, fx, material) != 0) continue;
            DrawPrimitiveIB(4, 0, subset.m_dwMinIndex, subset.m_dwVertexCount, subset.m_dwStartIndex,
                            subset.m_dwPrimitiveCount, 1);
        }
        fx->EndPass();
    }
    fx->End();
    K_GUARD_END(u"KD3DInterface::RenderDepth")
}

void KD3DInterface::RenderDepth(KSkeletalMeshActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    GfxEffect* fx = BeginDepthEffect();
    if (!fx) return;
    KVector<KSkeletalMeshSection*>* sections = actor->GetSectionList(0);
    if (!sections) return;
    for (int32_t i = 0; i < sections->Count(); ++i) {
        KSkeletalMeshSection* meshSection = (*sections)[i];
        KSkeletalMesh* mesh =
            meshSection && meshSection->m_pSkelMeshProp ? meshSection->m_pSkelMeshProp->GetResource() : nullptr;
        // A mesh still loading, an actor with nothing to draw or a stream that
        // cannot be skinned ends the whole actor, equipment included.
        if (!mesh || actor->m_nLODLevel < 0) return;
        actor->GetCurrentBonesCoords(0);
        actor->MeshSectionReuseResource(i, 0, 0);
        int32_t index = i;
        if (SetSkeletalMeshStreamBuffer(actor, &index, 0) != 0) return;
        SSkelLODMesh* lod = SelectSkinLOD(mesh, actor->m_nLODLevel);
        if (!lod) return;
        fx->SetMatrix("mWorldViewProjection", ViewportWorldViewProjection(nullptr));
        uint32_t count = 0;
        if (GfxFailed(fx->Begin(&count, 0))) return;
        for (uint32_t p = 0; p < count; ++p) {
            fx->BeginPass(p);
            for (int32_t b = 0; b < lod->m_vecBatch.Count(); ++b) {
                const uint32_t* v = lod->m_vecBatch[b].m_adwValues;
                if (SetDepthPartState(this, fx, actor->GetMaterial(i, b, 0)) != 0) continue;
                DrawPrimitiveIB(4, 0, v[2], v[3], v[4], v[5], 1);
            }
            fx->EndPass();
        }
        fx->End();
    }
    if (actor->m_bOwnSkeleton) {
        KVector<KLight*> none;
        actor->RenderEquip(g_pActiveViewport, &none, 0, 3, 1);
    }
    K_GUARD_END(u"KD3DInterface::RenderDepth")
}

void KD3DInterface::RenderDepth(KAnimMeshActor* actor, uint32_t alpha) {
    K_GUARD_BEGIN
    if (!actor) return;
    KAnimMesh* mesh = actor->GetAnimMesh();
    if (!mesh) return;
    GfxEffect* fx = BeginDepthEffect();
    if (!fx) return;
    if (SetAnimStreamBuffer(&actor->m_PositionStream, &mesh->m_StreamBuffer, 0) != 0) return;
    const int32_t instances = actor->m_wElementNum;
    KSceneMap* scene = actor->m_pLevel ? actor->m_pLevel->m_pSceneMap : nullptr;
    KVector<KMaterialProperity*>& materials = actor->m_vecpMeshMaterialProp;
    bool registered = false;
    uint32_t count = 0;
    if (GfxFailed(fx->Begin(&count, 0))) return;
    for (uint32_t p = 0; p < count; ++p) {
        fx->BeginPass(p);
        for (const SMeshSection& part : mesh->m_vecSection) {
            const int32_t mi = int32_t(part.m_dwMaterialIndex);
            if (mi < 0 || mi >= materials.Count() || !materials[mi]) continue;
            KMaterial* material = materials[mi]->GetResource();
            if (!material) continue;
            const bool isAlpha = material->IsAlphaTexture() != 0;
            if (alpha == 0 && isAlpha) {
                // Drawn again, after the opaque scene, in the alpha pass.
                if (!registered && scene) scene->ProcessAlphaActor(actor);
                registered = true;
                continue;
            }
            if (alpha != 0 && !isAlpha) continue;
            // The state is applied once for all elements and reset after the
            // last one.
            for (int32_t n = 0; n < instances; ++n) {
                const KMatrix world = actor->GetElementWorld(n);
                SetTransform(256, &world);
                fx->SetMatrix("mWorldViewProjection", ViewportWorldViewProjection(&world));
                fx->CommitChanges();
                if (n == 0) {
                    if (SetDepthPartState(this, fx, material) != 0) {
                        fx->EndPass();
                        fx->End();
                        return;
                    }
                    DrawPrimitiveIB(4, 0, 0, part.m_dwVertexCount, part.m_dwStartIndex, part.m_dwPrimitiveCount,
                                    instances == 1 ? 1 : 0);
                } else if (n < instances - 1) {
                    DrawIndexedPrimitive(4, 0, 0, part.m_dwVertexCount, part.m_dwStartIndex, part.m_dwPrimitiveCount, 1);
                } else {
                    DrawPrimitiveIB(4, 0, 0, part.m_dwVertexCount, part.m_dwStartIndex, part.m_dwPrimitiveCount, 1);
                }
            }
        }
        fx->EndPass();
    }
    fx->End();
    K_GUARD_END(u"KD3DInterface::RenderDepth")
}

// ---- the texture of a material -------------------------------------------------------------

namespace {

KTexture* TextureOf(KD3DInterface* r, KMaterialProperity* property, int depth);

KTexture* TextureFromMaterial(KD3DInterface* r, KMaterial* material, uint8_t index, int depth) {
    if (!material || depth > kMaxMaterialChainDepth) return nullptr;
    switch (material->GetClassKind()) {
        case eClassKind_CubeMap:
        case eClassKind_Texture:
        case eClassKind_RenderTexture: return static_cast<KTexture*>(material);
        case eClassKind_Combiner: {
            auto* c = static_cast<KCombiner*>(material);
            if (index == 0) return TextureOf(r, c->m_pInputProp1, depth + 1);
            if (index == 1) return TextureOf(r, c->m_pInputProp2, depth + 1);
            return nullptr;
        }
        case eClassKind_TextureMap: {
            auto* m = static_cast<KTextureMap*>(material);
            if (index >= m->m_strTexture.Count()) return nullptr;
            return TextureOf(r, m->m_strTexture[index], depth + 1);
        }
        case eClassKind_Elasticity: return TextureOf(r, static_cast<KElasticity*>(material)->m_pTextureProp, depth + 1);
        case eClassKind_ColorMap: return TextureOf(r, static_cast<KColorMap*>(material)->m_pTextureProp, depth + 1);
        case eClassKind_Rhythm: return TextureOf(r, static_cast<KRhythm*>(material)->m_pTextureProp, depth + 1);
        case eClassKind_TextureAnim: {
            auto* a = static_cast<KTextureAnim*>(material);
            if (index >= a->m_vcepTextureAnim.Count()) return nullptr;
            KTextureFrame* frame = a->m_vcepTextureAnim[index];
            if (!frame || !frame->m_pTextureProp) return nullptr;
            KMaterial* m = frame->m_pTextureProp->GetResource();
            return m && m->GetClassKind() == eClassKind_Texture ? static_cast<KTexture*>(m) : nullptr;
        }
        default: return nullptr;
    }
}

KTexture* TextureOf(KD3DInterface* r, KMaterialProperity* property, int depth) {
    if (!property) return nullptr;
    return TextureFromMaterial(r, property->GetResource(), 0, depth);
}

}  // namespace

KTexture* KD3DInterface::GetTextureFromMaterial(KMaterial* material, uint8_t index) {
    K_GUARD_BEGIN
    return TextureFromMaterial(this, material, index, 0);
    K_GUARD_END(u"KD3DInterface::GetTextureFromMaterial")
}
