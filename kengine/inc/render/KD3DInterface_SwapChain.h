#pragma once
// Additional swap chains: windows other than the game window that draw
// through a swap chain of their own (multi-window mode).
//
// Each extra window gets a swap chain (GfxSwapChain: a back buffer of its
// own, shown in that window) and a depth-stencil surface of the window's
// size, kept in a record of the renderer's list by window. The list lives
// with the device (BuildResource creates it, ReleaseResource releases every
// chain in it), so a window rebuild loses every chain, as it does every
// device object. With the process-wide multi-window flag set (nothing in the
// game sets it), Lock, Clear and Present act on the chain of the window they
// are given instead of the game window's back buffer.
//
// Main thread only.
#include <cstdint>

#include "render/KRenderInterface.h"
#include "core/KVector.h"

namespace Platform {
class GfxSwapChain;
class GfxSurface;
}  // namespace Platform

struct SSwapChain {
    Platform::GfxSwapChain* m_pSwapChain = nullptr;
    KWindowRecord* m_pWindow = nullptr;  // not owned
    Platform::GfxSurface* m_pBackBuffer = nullptr;
    Platform::GfxSurface* m_pZStencil = nullptr;

    // Each setter releases the interface it replaces.
    void SetInterface(Platform::GfxSwapChain* chain);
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

    // Appends a record (the list owns it from then on).
    void AddSwapChain(SSwapChain* chain);
    // Takes a record out of the list, keeping the order of the others; the
    // record is neither released nor freed. 0 removed, -1 not in the list.
    int DeleteSwapChain(SSwapChain* chain);
    // The first record of a window, or null.
    SSwapChain* FindSwapChain(const KWindowRecord* window);
    // The first record (null when empty), then each following one, null after the last.
    SSwapChain* GetFirst();
    SSwapChain* GetNext();
    // Releases every record's objects and frees the records.
    void Destroy();
    int32_t Count() const { return m_vecpChains.Count(); }

private:
    KVector<SSwapChain*> m_vecpChains;  // in insertion order
    int32_t m_nCursor = 0;
};

// Multi-window mode: Lock, Clear and Present act on a window's own chain.
extern uint32_t g_bMultiWindowMode;
