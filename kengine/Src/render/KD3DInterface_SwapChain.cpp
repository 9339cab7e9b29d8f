// Additional swap chains: their records and list, and the renderer's
// operations that create, resize and select them and draw through them.
#include "render/KD3DInterface_SwapChain.h"

#include "GfxSwapChain.h"
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "core/KException.h"

using namespace Platform;
using KD3DDetail::ReleaseRef;

uint32_t g_bMultiWindowMode = 0;

void SSwapChain::SetInterface(GfxSwapChain* chain) {
    K_GUARD_BEGIN
    ReleaseRef(m_pSwapChain);
    m_pSwapChain = chain;
    K_GUARD_END(u"SSwapChain::SetInterface")
}

void SSwapChain::SetBackBuffer(GfxSurface* surface) {
    K_GUARD_BEGIN
    ReleaseRef(m_pBackBuffer);
    m_pBackBuffer = surface;
    K_GUARD_END(u"SSwapChain::SetBackBuffer")
}

void SSwapChain::SetZStencil(GfxSurface* surface) {
    K_GUARD_BEGIN
    ReleaseRef(m_pZStencil);
    m_pZStencil = surface;
    K_GUARD_END(u"SSwapChain::SetZStencil")
}

void SSwapChain::Release() {
    K_GUARD_BEGIN
    SetInterface(nullptr);
    SetBackBuffer(nullptr);
    SetZStencil(nullptr);
    K_GUARD_END(u"SSwapChain::Release")
}

void CSwapChainManipulate::AddSwapChain(SSwapChain* chain) {
    K_GUARD_BEGIN
    if (chain) m_vecpChains.PushBack(chain);
    K_GUARD_END(u"CSwapChainManipulate::AddSwapChain")
}

int CSwapChainManipulate::DeleteSwapChain(SSwapChain* chain) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpChains.Count(); ++i) {
        if (m_vecpChains[i] == chain) {
            m_vecpChains.EraseAt(i);
            if (m_nCursor > i) --m_nCursor;
            return 0;
        }
    }
    return -1;
    K_GUARD_END(u"CSwapChainManipulate::DeleteSwapChain")
}

SSwapChain* CSwapChainManipulate::FindSwapChain(const KWindowRecord* window) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpChains.Count(); ++i)
        if (m_vecpChains[i]->m_pWindow == window) return m_vecpChains[i];
    return nullptr;
    K_GUARD_END(u"CSwapChainManipulate::FindSwapChain")
}

SSwapChain* CSwapChainManipulate::GetFirst() {
    m_nCursor = 0;
    return GetNext();
}

SSwapChain* CSwapChainManipulate::GetNext() {
    if (m_nCursor >= m_vecpChains.Count()) return nullptr;
    return m_vecpChains[m_nCursor++];
}

void CSwapChainManipulate::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpChains.Count(); ++i) {
        if (m_vecpChains[i]) {
            m_vecpChains[i]->Release();
            delete m_vecpChains[i];
        }
        m_vecpChains[i] = nullptr;
    }
    m_vecpChains.Resize(0);
    m_nCursor = 0;
    K_GUARD_END(u"CSwapChainManipulate::Destroy")
}

// ---- renderer operations of the swap chains ----

int KD3DInterface::CreateSwapChain(KWindowRecord* window, int32_t kind) {
    K_GUARD_BEGIN
    if (!window || !window->bWindowed || window->nWidth <= 0 || window->nHeight <= 0) return -1;
    if (!m_pd3dDevice || !m_pD3D || !m_pSwapChainList) return -1;
    GfxDisplayMode mode;
    if (GfxFailed(m_pD3D->GetAdapterDisplayMode(uint32_t(m_nAdapter < 0 ? 0 : m_nAdapter), &mode))) return -1;

    // The renderer's stored parameters are overwritten; the next device
    // creation fills them again from the settings.
    m_d3dpp = GfxPresentParameters{};
    if (kind >= 0 && kind <= 2) {
        m_d3dpp.BackBufferFormat = mode.Format;
        m_d3dpp.DeviceWindow = window->hWnd;
        m_d3dpp.Windowed = window->bWindowed != 0;
        m_d3dpp.BackBufferWidth = kind == 0 ? uint32_t(window->nWidth) : 0;
        m_d3dpp.BackBufferHeight = kind == 0 ? uint32_t(window->nHeight) : 0;
        m_d3dpp.BackBufferCount = kind == 1 ? 2 : 1;
        m_d3dpp.EnableAutoDepthStencil = kind != 1;
        m_d3dpp.AutoDepthStencilFormat = GfxFormat::D24S8;
        m_d3dpp.MultiSampleType = 0;
        m_d3dpp.SwapEffect = GfxSwapEffect::Discard;
        m_d3dpp.Flags = GfxPresentFlag::LockableBackBuffer;
        m_d3dpp.PresentationInterval = GfxPresentInterval::Immediate;
    } else {
        m_d3dpp.DeviceWindow = nullptr;
        m_d3dpp.EnableAutoDepthStencil = false;
    }

    GfxSwapChain* chain = nullptr;
    if (GfxFailed(m_pd3dDevice->CreateAdditionalSwapChain(&m_d3dpp, &chain)) || !chain) return -1;
    GfxSurface* depth = nullptr;
    if (GfxFailed(m_pd3dDevice->CreateDepthStencilSurface(uint32_t(window->nWidth), uint32_t(window->nHeight),
                                                          GfxFormat::D24S8, 0, 0, false, &depth)) ||
        !depth) {
        chain->Release();
        return -1;
    }
    GfxSurface* backBuffer = nullptr;
    if (GfxFailed(chain->GetBackBuffer(0, &backBuffer)) || !backBuffer) {
        chain->Release();
        depth->Release();
        return -1;
    }
    auto* record = new SSwapChain;
    m_pSwapChainList->AddSwapChain(record);
    record->SetInterface(chain);
    record->SetBackBuffer(backBuffer);
    record->SetZStencil(depth);
    record->m_pWindow = window;
    return 0;
    K_GUARD_END(u"KD3DInterface::CreateSwapChain")
}

int KD3DInterface::ResizeSwapChain(KWindowRecord* window) {
    K_GUARD_BEGIN
    if (!m_pSwapChainList) return -1;
    SSwapChain* record = m_pSwapChainList->FindSwapChain(window);
    if (!record || m_pSwapChainList->DeleteSwapChain(record) != 0) return -1;
    record->Release();
    delete record;
    return CreateSwapChain(window, 0);
    K_GUARD_END(u"KD3DInterface::ResizeSwapChain")
}

uint32_t KD3DInterface::SelectSwapChain(KWindowRecord* window) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice || !m_pSwapChainList) return 0;
    SSwapChain* record = m_pSwapChainList->FindSwapChain(window);
    if (!record || !record->m_pBackBuffer) return 0;
    m_pd3dDevice->SetRenderTarget(0, record->m_pBackBuffer);
    m_pd3dDevice->SetDepthStencilSurface(record->m_pZStencil);
    m_pSelectedWindow = window;
    return 1;
    K_GUARD_END(u"KD3DInterface::SelectSwapChain")
}

int KD3DInterface::LockSwapChain(KWindowRecord* window) {
    if (SelectSwapChain(window) != 1 || !m_pSwapChainList->FindSwapChain(window)) return 0;
    return int(m_pd3dDevice->BeginScene());
}

int KD3DInterface::ClearSwapChain(KWindowRecord* window, uint32_t flags, uint32_t color, float z) {
    if (SelectSwapChain(window) != 1 || !m_pSwapChainList->FindSwapChain(window)) return 0;
    return int(m_pd3dDevice->Clear(0, nullptr, flags, color, z, 0));
}

int KD3DInterface::PresentSwapChain(KWindowRecord* window) {
    if (!m_pd3dDevice || !m_pSwapChainList) return 0;
    SSwapChain* record = m_pSwapChainList->FindSwapChain(window);
    if (!record || !record->m_pSwapChain) return 0;
    SelectSwapChain(window);
    if (record->m_pSwapChain->Present() == GfxResult::DeviceLost) {
        m_bDeviceLost = 1;
        return 0;
    }
    return 1;
}
