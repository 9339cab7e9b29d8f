// Additional swap chains and separate depth-stencil surfaces of the device
// (null backend): what they are made of, and what is refused.
#include <gtest/gtest.h>

#include "GfxNullDeviceFixture.h"
#include "GfxSwapChain.h"

using namespace Platform;

namespace {

TEST(GfxSwapChain, AChainHasARenderTargetBackBufferOfItsSize) {
    // The device's own size differs from the 40 by 20 asked for below, so a chain that copied it
    // would be noticed.
    GfxNullDeviceHolder h(64, 32);
    ASSERT_NE(h.device, nullptr);
    GfxPresentParameters pp;
    pp.BackBufferWidth = 40;
    pp.BackBufferHeight = 20;
    GfxSwapChain* chain = nullptr;
    ASSERT_EQ(h.device->CreateAdditionalSwapChain(&pp, &chain), GfxResult::Ok);
    GfxRef<GfxSurface> back;
    ASSERT_EQ(chain->GetBackBuffer(0, back.Out()), GfxResult::Ok);
    EXPECT_EQ(back->Width(), 40u);
    EXPECT_EQ(back->Height(), 20u);
    ASSERT_NE(back->Container(), nullptr);
    EXPECT_TRUE(back->Container()->IsRenderTarget());
    GfxSurface* none = nullptr;
    // The chain has a single back buffer, so index 0 is the only valid one.
    EXPECT_EQ(chain->GetBackBuffer(1, &none), GfxResult::InvalidCall);
    // It is a drawable target and presents.
    EXPECT_EQ(h.device->SetRenderTarget(0, back.Get()), GfxResult::Ok);
    EXPECT_EQ(chain->Present(), GfxResult::Ok);
    // The null device records its calls by name, which shows that Present on the chain reached the
    // device.
    EXPECT_EQ(h.device->CountCalls("PresentSwapChain"), 1u);
    // The test gives up its reference and unbinds the target before it releases the chain they
    // belong to.
    back.Reset();
    h.device->SetRenderTarget(0, nullptr);
    chain->Release();
}

TEST(GfxSwapChain, SizesFormatsAndSurfacesThatDoNotFitAreRefused) {
    GfxNullDeviceHolder h(64, 32);
    ASSERT_NE(h.device, nullptr);
    GfxPresentParameters pp;  // size 0 and no window to take it from
    GfxSwapChain* chain = nullptr;
    EXPECT_EQ(h.device->CreateAdditionalSwapChain(&pp, &chain), GfxResult::InvalidCall);
    // A refused call leaves no chain behind in the output pointer.
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(h.device->CreateAdditionalSwapChain(nullptr, &chain), GfxResult::InvalidCall);
    // The height is valid here, so the width alone is the reason for the refusal.
    pp.BackBufferWidth = 100000;
    pp.BackBufferHeight = 10;
    EXPECT_EQ(h.device->CreateAdditionalSwapChain(&pp, &chain), GfxResult::InvalidCall);

    GfxSurface* depth = nullptr;
    EXPECT_EQ(h.device->CreateDepthStencilSurface(0, 10, GfxFormat::D24S8, 0, 0, false, &depth),
              GfxResult::InvalidCall);
    // The size is fine this time; a colour format is what cannot serve as depth-stencil.
    EXPECT_EQ(h.device->CreateDepthStencilSurface(10, 10, GfxFormat::A8R8G8B8, 0, 0, false, &depth),
              GfxResult::InvalidCall);
    ASSERT_EQ(h.device->CreateDepthStencilSurface(16, 8, GfxFormat::D24S8, 0, 0, false, &depth), GfxResult::Ok);
    EXPECT_EQ(depth->GetRole(), GfxSurface::Role::DepthStencil);
    EXPECT_EQ(depth->Width(), 16u);
    // Remembered before the switch, so the end of the test can check that exactly this surface
    // comes back.
    GfxSurface* own = h.device->GetCurrentDepthStencil();
    ASSERT_EQ(h.device->SetDepthStencilSurface(depth), GfxResult::Ok);
    EXPECT_EQ(h.device->GetCurrentDepthStencil(), depth);
    // A colour surface is not a depth-stencil surface.
    GfxRef<GfxSurface> back;
    h.device->GetBackBuffer(0, 0, back.Out());
    EXPECT_EQ(h.device->SetDepthStencilSurface(back.Get()), GfxResult::InvalidCall);
    // The refused call must not disturb the binding: the surface set before it stays current.
    EXPECT_EQ(h.device->GetCurrentDepthStencil(), depth);
    // Null goes back to the device's own.
    ASSERT_EQ(h.device->SetDepthStencilSurface(nullptr), GfxResult::Ok);
    EXPECT_EQ(h.device->GetCurrentDepthStencil(), own);
    // Released only after the device has gone back to its own surface and no longer has this one
    // bound.
    depth->Release();
}

}  // namespace
