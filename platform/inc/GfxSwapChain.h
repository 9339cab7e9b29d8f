#pragma once
// An additional swap chain: a back buffer of its own that is shown in
// another window than the device's (GfxDevice::CreateAdditionalSwapChain).
// The back buffer is a render-target texture's surface, so the renderer
// draws into it by making it the render target; Present shows it in the
// chain's window. The device's own back buffer is untouched.
#include <cstdint>

#include "GfxResources.h"
#include "GfxTypes.h"

namespace Platform {

class Window;

class GfxSwapChain : public GfxResource {
public:
    // Index 0 only: the surface of the back buffer (one reference).
    GfxResult GetBackBuffer(uint32_t index, GfxSurface** out);
    // Shows the back buffer in the chain's window.
    GfxResult Present();
    const GfxPresentParameters& GetPresentParameters() const { return m_present; }
    Window* GetWindow() const { return m_present.DeviceWindow; }

private:
    friend class GfxDevice;
    GfxSwapChain(GfxDevice* device, const GfxPresentParameters& params, GfxTexture* target);
    ~GfxSwapChain() override;

    GfxPresentParameters m_present;
    GfxRef<GfxTexture> m_target;
    GfxRef<GfxSurface> m_backBuffer;
};

}  // namespace Platform
