/*
 * Keeps the swap chains of windows in a list that owns them, each chain holding references to its
 * interface, back buffer and depth surface. The list is walked with GetFirst and then GetNext,
 * which share one cursor, so only one walk can run at a time. Destroy releases and deletes what is
 * still listed.
 */
#include "KD3DInterface_SwapChain.h"

#include "GfxResources.h"
#include "KD3DInterface.h"
#include "KException.h"

uint32_t g_bMultiWindowMode = 0;

// Takes over the caller's reference without adding one and drops the reference held before; null
// just clears the member.
void SSwapChain::SetInterface(Platform::GfxResource* chain) {
    if (m_pSwapChain) m_pSwapChain->Release();
    m_pSwapChain = chain;
}

void SSwapChain::SetBackBuffer(Platform::GfxSurface* surface) {
    if (m_pBackBuffer) m_pBackBuffer->Release();
    m_pBackBuffer = surface;
}

void SSwapChain::SetZStencil(Platform::GfxSurface* surface) {
    if (m_pZStencil) m_pZStencil->Release();
    m_pZStencil = surface;
}

void SSwapChain::Release() {
    SetInterface(nullptr);
    SetBackBuffer(nullptr);
    SetZStencil(nullptr);
}

// Null is ignored but duplicates are not looked for, and Destroy deletes each entry, so add a
// chain once.
void CSwapChainManipulate::AddSwapChain(SSwapChain* chain) {
    if (chain) m_vecpChains.PushBack(chain);
}

// Only unlists the chain: releasing and deleting it is then up to the caller.
int CSwapChainManipulate::DeleteSwapChain(SSwapChain* chain) {
    for (int32_t i = 0; i < m_vecpChains.Count(); ++i) {
        if (m_vecpChains[i] == chain) {
            m_vecpChains.EraseAt(i);
            return 0;
        }
    }
    return -1;
}

SSwapChain* CSwapChainManipulate::FindSwapChain(const KWindowRecord* window) {
    for (SSwapChain* chain : m_vecpChains)
        if (chain->m_pWindow == window) return chain;
    return nullptr;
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
    for (SSwapChain*& chain : m_vecpChains) {
        chain->Release();
        delete chain;
        chain = nullptr;
    }
    m_vecpChains.Resize(0);
    m_nCursor = 0;
}

// ---- renderer operations of the swap chains ----

int KD3DInterface::CreateSwapChain(KWindowRecord* window, int32_t kind) {
    K_GUARD_BEGIN
    (void)window;
    (void)kind;
    // The device presents to the game window only.
    return -1;
    K_GUARD_END(u"KD3DInterface::CreateSwapChain")
}

int KD3DInterface::ResizeSwapChain(KWindowRecord* window) {
    K_GUARD_BEGIN
    (void)window;
    return -1;
    K_GUARD_END(u"KD3DInterface::ResizeSwapChain")
}
