// The renderer's effect operations (forwarded to the effect manager) and its
// render targets: render textures as targets, the target stack, the
// post-process and mirror render textures. The passes themselves need the
// effect programs and draw nothing until those exist.
#include "KD3DEffect.h"
#include "KD3DInterface.h"
#include "KException.h"
#include "KObject.h"
#include "KTexture.h"

using namespace Platform;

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
// Replaces a render texture by one of the viewport's size.
void RecreateRenderTexture(KRenderTexture*& texture, int32_t width, int32_t height) {
    if (texture && !texture->IsDestroyed()) texture->Destroy();
    texture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
    if (!texture) return;
    texture->Initial(width, height);
    texture->m_nAlphaRef = 0;
    texture->m_nBlendingType = 0;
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

// The passes below run effect programs; with none loaded they change nothing.
void KD3DInterface::DoPostProcess() { DoPostProcess2(); }

void KD3DInterface::DoPostProcess2() {
    K_GUARD_BEGIN
    if (!g_pKD3DEffect || !g_pKD3DEffect->HaveEffect()) return;
    InitPostProcess();
    K_GUARD_END(u"KD3DInterface::DoPostProcess2")
}

void KD3DInterface::RenderDepth(KTerrainSection*) {}
void KD3DInterface::RenderDepth(KSkeletalMeshActor*) {}
void KD3DInterface::RenderDepth(KAnimMeshActor*, uint32_t) {}
void KD3DInterface::RenderDepth(KStaticMesh*, KVector<KMaterialProperity*>*) {}
void KD3DInterface::DoDepthOfField(float) {}
void KD3DInterface::DrawDepthRT() {}
