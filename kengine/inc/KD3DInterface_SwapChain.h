#pragma once
// Additional swap chains: windows other than the game window that draw
// through a swap chain of their own (multi-window mode).
//
// The renderer keeps one CSwapChainManipulate list for the life of a device
// (BuildResource creates it, ReleaseResource releases every chain in it).
// The platform device presents to its own window only, so no additional
// chain can be created yet: CreateSwapChain fails and multi-window mode stays
// off; the list and its records are what the device life needs.
//
// Main thread only.
#include <cstdint>

#include "KRenderInterface.h"
#include "KVector.h"

namespace Platform {
class GfxResource;
class GfxSurface;
}

struct SSwapChain {
    Platform::GfxResource* m_pSwapChain = nullptr;
    KWindowRecord* m_pWindow = nullptr;  // not owned
    Platform::GfxSurface* m_pBackBuffer = nullptr;
    Platform::GfxSurface* m_pZStencil = nullptr;

    void SetInterface(Platform::GfxResource* chain);
    void SetBackBuffer(Platform::GfxSurface* surface);
    void SetZStencil(Platform::GfxSurface* surface);
    void Release();
};

class CSwapChainManipulate {
public:
    CSwapChainManipulate() = default;
    ~CSwapChainManipulate() { Destroy(); }
    CSwapChainManipulate(const CSwapChainManipulate&) = delete;
    CSwapChainManipulate& operator=(const CSwapChainManipulate&) = delete;

    void AddSwapChain(SSwapChain* chain);
    // 0 removed (not released), -1 not in the list.
    int DeleteSwapChain(SSwapChain* chain);
    SSwapChain* FindSwapChain(const KWindowRecord* window);
    SSwapChain* GetFirst();
    SSwapChain* GetNext();
    // Releases every record's objects and frees the records.
    void Destroy();
    int32_t Count() const { return m_vecpChains.Count(); }

private:
    KVector<SSwapChain*> m_vecpChains;
    int32_t m_nCursor = 0;
};

// Multi-window mode: Lock, Clear and Present act on a window's own chain.
extern uint32_t g_bMultiWindowMode;
