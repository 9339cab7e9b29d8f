// Additional swap chains and separate depth-stencil surfaces of the device.
#include "GfxSwapChain.h"

#include "GfxDevice.h"
#include "PlatformWindow.h"

namespace Platform {

namespace {
// A chain's size comes from a window; larger ones are refused.
constexpr uint32_t kMaxChainEdge = 16384;
}  // namespace

// Takes over the target texture and keeps its level 0 surface as the back buffer. If there is no
// target or the surface can't be had, m_backBuffer stays empty, and GetBackBuffer and presenting
// then answer InvalidCall.
GfxSwapChain::GfxSwapChain(GfxDevice* device, const GfxPresentParameters& params, GfxTexture* target)
    : GfxResource(device, GfxResourceKind::SwapChain), m_present(params), m_target(target, false) {
    GfxSurface* surface = nullptr;
    if (m_target && GfxSucceeded(m_target->GetSurfaceLevel(0, &surface))) m_backBuffer = GfxRef<GfxSurface>(surface, false);
}

GfxSwapChain::~GfxSwapChain() {
    // The surface goes before the texture it was obtained from, and both before DetachNow.
    m_backBuffer.Reset();
    m_target.Reset();
    DetachNow();
}

GfxResult GfxSwapChain::GetBackBuffer(uint32_t index, GfxSurface** out) {
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    if (index != 0 || !m_backBuffer) return GfxResult::InvalidCall;
    // The caller gets a reference of its own and has to release it; the chain keeps its own as
    // well.
    m_backBuffer->AddRef();
    *out = m_backBuffer.Get();
    return GfxResult::Ok;
}

GfxResult GfxSwapChain::Present() {
    GfxDevice* device = GetDevice();
    if (!device) return GfxResult::DeviceLost;
    return device->PresentSwapChain(this);
}

GfxResult GfxDevice::CreateAdditionalSwapChain(GfxPresentParameters* params, GfxSwapChain** out) {
    Rec("CreateAdditionalSwapChain(%u,%u)", params ? params->BackBufferWidth : 0u,
        params ? params->BackBufferHeight : 0u);
    if (!out || !params) return GfxResult::InvalidCall;
    *out = nullptr;
    // A null window is accepted, but then both sizes must be given, as there is no client area to
    // take them from.
    if (params->DeviceWindow && !Window::IsLive(params->DeviceWindow)) return GfxResult::InvalidCall;
    uint32_t width = params->BackBufferWidth, height = params->BackBufferHeight;
    // Only a side given as zero is taken from the window: 0 x 600 with a client area of 800 x 500
    // becomes 800 x 600.
    if ((width == 0 || height == 0) && params->DeviceWindow) {
        GfxRect client;
        if (params->DeviceWindow->GetClientRect(&client)) {
            if (width == 0) width = uint32_t(client.right - client.left);
            if (height == 0) height = uint32_t(client.bottom - client.top);
        }
    }
    // This also catches a window with an empty client area, whose sides are still zero here. A
    // negative extent turns into a huge unsigned number and fails the upper limit.
    if (width == 0 || height == 0 || width > kMaxChainEdge || height > kMaxChainEdge) return GfxResult::InvalidCall;
    GfxTexture* target = nullptr;
    GfxResult r = CreateTexture(width, height, 1, GfxUsage::RenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, &target);
    if (GfxFailed(r)) return r;
    // The resolved size goes into a copy, so the caller's parameters keep their zeros.
    GfxPresentParameters chain = *params;
    chain.BackBufferWidth = width;
    chain.BackBufferHeight = height;
    *out = new GfxSwapChain(this, chain, target);
    return GfxResult::Ok;
}

GfxResult GfxDevice::PresentSwapChain(GfxSwapChain* chain) {
    Rec("PresentSwapChain(%p)", static_cast<void*>(chain));
    // Checked before the lost state, so a null chain or one of another device gives InvalidCall
    // even on a lost device.
    if (!chain || chain->GetDevice() != this) return GfxResult::InvalidCall;
    if (m_lost) return GfxResult::DeviceLost;
    GfxRef<GfxSurface> backBuffer;
    // GetBackBuffer adds a reference, which this GfxRef holds while the backend presents.
    if (GfxFailed(chain->GetBackBuffer(0, backBuffer.Out()))) return GfxResult::InvalidCall;
    return BackendPresentSwapChain(*backBuffer.Get(), chain->GetWindow());
}

GfxResult GfxDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format, uint32_t samples,
                                               uint32_t quality, bool discard, GfxSurface** out) {
    Rec("CreateDepthStencilSurface(%u,%u)", width, height);
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    if (width == 0 || height == 0 || width > kMaxChainEdge || height > kMaxChainEdge) return GfxResult::InvalidCall;
    if (format != GfxFormat::D24S8 && format != GfxFormat::D16)
        return GfxResult::InvalidCall;
    GfxSurfaceDesc desc;
    desc.Format = format;
    desc.Usage = GfxUsage::DepthStencil;
    desc.Pool = GfxPool::Default;
    desc.Width = width;
    desc.Height = height;
    (void)samples;
    (void)quality;
    (void)discard;
    *out = new GfxSurface(this, GfxSurface::Role::DepthStencil, desc, nullptr, 0, 0);
    return GfxResult::Ok;
}

// Refuses surfaces of another device or another role, and leaves the current binding as it was
// when it does.
GfxResult GfxDevice::SetDepthStencilSurface(GfxSurface* surface) {
    Rec("SetDepthStencilSurface(%p)", static_cast<void*>(surface));
    if (surface && (surface->GetDevice() != this || surface->GetRole() != GfxSurface::Role::DepthStencil))
        return GfxResult::InvalidCall;
    // Null and the device's own m_depthStencil both leave m_depthTarget empty, so a set
    // m_depthTarget means a surface bound in place of the device's own.
    if (!surface || surface == m_depthStencil.Get())
        m_depthTarget.Reset();
    else
        m_depthTarget.Assign(surface);
    return GfxResult::Ok;
}

}  // namespace Platform
