// The renderer's device life on the null device: the adapter object and the
// device, capabilities and display modes, device settings, state blocks,
// vertex declarations, gamma, occlusion queries, screenshots and the
// release of everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "render/Font.h"
#include "GfxImage.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "render/KD3DSprite.h"
#include "GameFolderTestSupport.h"
#include "KLogCapture.h"
#include "PlatformWindow.h"
#include "RendererTestSupport.h"
#include "ValueScope.h"

using namespace Platform;

namespace {

// Runs a renderer against a null graphics system and checks its return values, its log lines and
// the states and calls that reach the device. A test builds its own fixture, and a lambda given to
// that fixture sets up the system's modes, capabilities or failures before InitD3D reads them.
// Build takes the renderer through its whole start; two tests go step by step instead, in the
// order InitOnly, CreateDevice, LoadResource, BuildResource, to change the device between steps.
// Some results live outside the renderer, such as the sprite and effect globals and the static
// occlusion fraction, so they can carry over from one test to the next. Mode is the shared
// shorthand for a 32-bit display mode.
GfxDisplayMode Mode(uint32_t w, uint32_t h, uint32_t hz) { return GfxDisplayMode{w, h, hz, GfxFormat::X8R8G8B8}; }

// The adapter is chosen by looking for "Primary" anywhere in its name. The first match wins, so
// the second case gives 1 although entry 2 matches as well, and with no match the choice falls
// back to adapter 0.
TEST(RenderInterfaceTest, InitD3DCreatesTheAdapterObjectOnceAndPicksThePrimaryAdapter) {
    struct Case {
        std::vector<std::string> adapters;
        int32_t expected;
    };
    const Case cases[] = {
        {{"Card A", "Card B"}, 0},
        {{"Card A", "Card B (Primary)", "Card C Primary"}, 1},
        {{"Primary display"}, 0},
    };
    for (const Case& c : cases) {
        NullRendererFixture r([&](NullGfxSystem& s) { s.SetAdapters(c.adapters); });
        KLogCapture log;
        ASSERT_EQ(r->InitD3D(), 0);
        EXPECT_EQ(r->GetAdapter(), c.expected);
        EXPECT_TRUE(log.Contains(u"KD3D::KD3DInterface::Init() \n"));
        EXPECT_TRUE(log.Contains(u"KD3D::KD3DInterface::Init Success.... \n"));
        // A second InitD3D while the object exists changes nothing.
        EXPECT_EQ(r->InitD3D(), -1);
        EXPECT_EQ(r.SystemCount(), 1);
        // ReleaseResource also has to work here, where no device was ever created. It must clear
        // the system pointer, because InitD3D returns -1 while that pointer is set; the count of 2
        // shows that a new object was made and not the old one reused.
        r->ReleaseResource();
        EXPECT_EQ(r->GetSystem(), nullptr);
        EXPECT_EQ(r->InitD3D(), 0);
        EXPECT_EQ(r.SystemCount(), 2);
    }
}

TEST(RenderInterfaceTest, TheModeListKeepsTheGameRangeAtTheDesktopRefreshRate) {
    NullRendererFixture r([](NullGfxSystem& s) {
        // With synthesis off, the counts below rest on the listed modes alone.
        s.SetSynthesizeModes(false);
        s.SetDesktopMode(Mode(1280, 1024, 60));
        // Of these eight entries three survive. 800x600 is below the range and 2560x1600 above it,
        // 1024x768 at 75 Hz and 1600x1200 at 85 Hz miss the desktop's 60 Hz, and the second
        // 1280x1024 is a duplicate. The order of the list is kept, so the result is 1024, 1280,
        // 2048.
        s.SetDisplayModes({Mode(800, 600, 60), Mode(1024, 768, 75), Mode(1024, 768, 60), Mode(1280, 1024, 60),
                           Mode(1280, 1024, 60), Mode(2560, 1600, 60), Mode(2048, 1536, 60), Mode(1600, 1200, 85)});
    });
    KLogCapture log;
    ASSERT_EQ(r->InitD3D(), 0);
    KVector<SDisplayMode> modes;
    r->GetSupportDisplayMode(modes);
    ASSERT_EQ(modes.Count(), 3);
    EXPECT_EQ(modes[0].wWidth, 1024);
    EXPECT_EQ(modes[0].wHeight, 768);
    EXPECT_EQ(modes[1].wWidth, 1280);
    EXPECT_EQ(modes[2].wWidth, 2048);
    EXPECT_EQ(modes[2].wHeight, 1536);
    EXPECT_EQ(modes[2].dwReserved, 0u);
    EXPECT_TRUE(log.Contains(u"\t1024 x 768\t60Hz \n"));
    EXPECT_FALSE(log.Contains(u"\t1024 x 768\t75Hz \n"));
    // 16-bit colour is not offered by the device: the desktop format stays.
    KVector<SDisplayMode> again;
    // The return value of 0 does not mean an empty list: the fallback fills it with the same three
    // modes as before.
    EXPECT_EQ(r->GetSupportDisplayModeByColorFormat(again, 1), 0);
    EXPECT_EQ(again.Count(), 3);
}

// Both listed modes are smaller than 1024x768, so filtering alone would leave nothing to choose
// from. The standard modes that fill the gap take the desktop's refresh rate, here the unusual 59
// Hz, which shows that the rate is not a fixed 60.
TEST(RenderInterfaceTest, ADisplayWithoutAModeInRangeStillOffersTheStandardModes) {
    NullRendererFixture r([](NullGfxSystem& s) {
        s.SetDesktopMode(Mode(800, 600, 59));
        s.SetDisplayModes({Mode(800, 600, 59), Mode(640, 480, 59)});
    });
    ASSERT_EQ(r->InitD3D(), 0);
    KVector<SDisplayMode> modes;
    r->GetSupportDisplayMode(modes);
    ASSERT_GT(modes.Count(), 0);
    EXPECT_EQ(modes[0].wWidth, 1024);
    for (const auto& m : r->GetDisplayModeList()) EXPECT_EQ(m.RefreshRate, 59u);
}

TEST(RenderInterfaceTest, CapabilitiesAnswerByKind) {
    NullRendererFixture r([](NullGfxSystem& s) {
        GfxCaps caps = NullGfxSystem::DefaultCaps();
        // The major version is in the high byte and the minor in the low one, so 0x0101 is 1.1 and
        // 0x0200 is 2.0. A version query passes when the requested version is not above this: 1.1
        // and 2.0 pass at equality, while vertex shader 2.0 fails against 1.1.
        caps.VertexShaderVersion = 0x0101;
        caps.PixelShaderVersion = 0x0200;
        caps.MaxSimultaneousTextures = 2;
        s.SetCaps(caps);
        // Two samples are the most this device offers, so kind 3, the two-sample one, answers 1
        // and the higher level of kind 4 answers 0.
        s.SetMaxMultiSamples(2);
    });
    KLogCapture log;
    ASSERT_EQ(r->InitD3D(), 0);
    EXPECT_EQ(r->IsSupport(0), 0u);  // fewer than three textures
    EXPECT_EQ(r->IsSupport(2), 0x20000u);
    EXPECT_EQ(r->IsSupport(3), 1u);
    EXPECT_EQ(r->IsSupport(4), 0u);
    EXPECT_EQ(r->IsSupport(5), 0u);
    EXPECT_EQ(r->GetMaxTextureStage(), 2u);
    EXPECT_EQ(r->IsSupportVS(1.1f), 1u);
    EXPECT_EQ(r->IsSupportVS(2.0f), 0u);
    EXPECT_EQ(r->IsSupportPS(2.0f), 1u);
    EXPECT_EQ(r->GetSupportedMultiSample(), 2u);
    EXPECT_EQ(r->GetBehaviorFlags(), KD3DInterface::kCreateFpuPreserve | KD3DInterface::kCreateMixedVertexProcessing);
    EXPECT_TRUE(log.Contains(u"Support 2x MultiSample \n"));
    EXPECT_FALSE(log.Contains(u"Support 4x MultiSample \n"));
    EXPECT_TRUE(log.Contains(u"VertexShader Support Version : 1.1 \n"));
    EXPECT_TRUE(log.Contains(u"Max Texture Stage Support : 2 \n"));
}

TEST(RenderInterfaceTest, FailedCapabilityReadsAreRetriedByTheQueries) {
    NullRendererFixture r([](NullGfxSystem& s) { s.SetCapsResult(GfxResult::Fail); });
    ASSERT_EQ(r->InitD3D(), 0);  // the capabilities are not needed to go on
    // Version 0.0 would pass a plain comparison even against zeroed capabilities, so the answer 0
    // shows that a failed read counts as "not supported" in itself.
    EXPECT_EQ(r->IsSupportVS(0.0f), 0u);
    EXPECT_EQ(r->GetMaxTextureStage(), 0u);
    // Nothing is initialised again after this line. The next query has to notice that the
    // capabilities are still unread and fetch them itself, after which the default device answers
    // with shader version 3.0 and eight texture stages.
    r.System()->SetCapsResult(GfxResult::Ok);
    EXPECT_EQ(r->IsSupportVS(3.0f), 1u);
    EXPECT_EQ(r->GetMaxTextureStage(), 8u);
}

// Build leaves the device with a known set of states that later drawing relies on, and with the
// objects that depend on the device. A state dropped from device creation would show up here
// before it shows up as a wrong picture.
TEST(RenderInterfaceTest, DeviceCreationSetsTheFixedStatesAndRecordsTheStateBlocks) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    const GfxDeviceState& s = r->GetDevice()->State();
    EXPECT_EQ(s.Render(GfxRenderState::ZEnable), 1u);
    EXPECT_EQ(s.Render(GfxRenderState::AlphaFunc), GfxCmp::Greater);
    EXPECT_EQ(s.Render(GfxRenderState::FogTableMode), GfxFog::Linear);
    EXPECT_EQ(s.Render(GfxRenderState::FogVertexMode), GfxFog::Linear);
    EXPECT_EQ(s.Render(GfxRenderState::NormalizeNormals), 1u);
    EXPECT_EQ(s.Render(GfxRenderState::MultisampleAntialias), 0u);
    // The filter has to be set on all the stages, not just the first, since a sampler keeps its
    // own filter and border colour.
    for (uint32_t i = 0; i < kGfxMaxStages; ++i) {
        EXPECT_EQ(s.Sampler(i, GfxSamplerState::MinFilter), GfxFilter::Linear);  // filter kind 3
        EXPECT_EQ(s.Sampler(i, GfxSamplerState::MipFilter), GfxFilter::Linear);
        EXPECT_EQ(s.Sampler(i, GfxSamplerState::BorderColor), 0u);
    }
    for (int i = 0; i < 6; ++i) EXPECT_NE(KD3DInterfaceTestAccess::StateBlock(r.Renderer(), i), nullptr);
    // The device-dependent objects of BuildResource.
    EXPECT_NE(r->GetCurrentRenderState(), nullptr);
    EXPECT_NE(r->GetDefaultRenderState(), nullptr);
    // The cast gives null for a missing font and also for a font of another class, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<CD3DCacheFont*>(r->GetCacheFont()), nullptr);
    EXPECT_NE(g_pKD3DSprite, nullptr);
    EXPECT_NE(g_pKD3DEffect, nullptr);
    EXPECT_NE(KD3DInterfaceTestAccess::SpriteEmitterVB(r.Renderer()), nullptr);
    // Kind 1 stands for occlusion queries; a device without them answers 0, as a later test shows.
    EXPECT_EQ(r->IsSupport(1), 1u);
    EXPECT_EQ(r->GetDevice()->State().material.Power, 20.0f);
    // With these sources the diffuse colour comes from the vertices, while the specular colour
    // comes from the material, whose power is 20.
    EXPECT_EQ(s.Render(GfxRenderState::DiffuseMaterialSource), GfxMaterialSource::Color1);
    EXPECT_EQ(s.Render(GfxRenderState::SpecularMaterialSource), GfxMaterialSource::Material);
}

TEST(RenderInterfaceTest, ADeviceThatCannotBeMadeFailsCleanlyWithItsReason) {
    struct Case {
        GfxResult result;
        const char16_t* text;
    };
    // Each refusal the device names has its own line; any other failure the
    // plain one.
    const Case cases[] = {
        {GfxResult::DeviceLost, u"D3D CreateDevice error! D3DERR_DEVICELOST\n"},
        {GfxResult::InvalidCall, u"D3D CreateDevice error! D3DERR_INVALIDCALL\n"},
        {GfxResult::NotAvailable, u"D3D CreateDevice error! D3DERR_NOTAVAILABLE\n"},
        {GfxResult::OutOfVideoMemory, u"D3D CreateDevice error! D3DERR_OUTOFVIDEOMEMORY\n"},
        {GfxResult::Fail, u"D3D CreateDevice error!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        // The refusal is set before the build, so the adapter object is created normally and only
        // the device creation fails.
        NullRendererFixture r([&](NullGfxSystem& s) { s.SetCreateDeviceResult(c.result); });
        KLogCapture log;
        // Starting from 0, the success value, means that the -1 below can only have come from
        // Build.
        int result = 0;
        EXPECT_NO_THROW(result = r.Build());
        EXPECT_EQ(result, -1);
        EXPECT_EQ(r->GetDevice(), nullptr);
        EXPECT_TRUE(log.Contains(c.text)) << log.Dump();
        EXPECT_TRUE(log.Contains(u"creation refused")) << log.Dump();
        // Without a device the cooperative level answers 1, the same as for a device that is still
        // lost, so a caller that polls it simply goes on waiting.
        EXPECT_EQ(r->TestCooperativeLevel(), 1);
    }
}

// Present returns 1 when the frame went out or was skipped, and 0 when the device is lost.
// TestCooperativeLevel uses the numbers differently: 1 means wait and 0 means that a rebuild may
// start.
TEST(RenderInterfaceTest, PresentReportsALostDeviceUnlessPresentingIsSkipped) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    EXPECT_EQ(r->Present(nullptr), 1);
    r->GetDevice()->InjectDeviceLost(1);
    // The skip is checked before the device is touched. The loss injected above therefore stays
    // unnoticed, and the lost flag stays 0, until presenting is switched on again.
    r->SetSkipPresent(1);
    EXPECT_EQ(r->Present(nullptr), 1);
    EXPECT_EQ(r->IsDeviceLost(), 0u);
    r->SetSkipPresent(0);
    EXPECT_EQ(r->Present(nullptr), 0);
    EXPECT_EQ(r->IsDeviceLost(), 1u);
    EXPECT_EQ(r->TestCooperativeLevel(), 1);  // still lost
    EXPECT_EQ(r->TestCooperativeLevel(), 0);  // may be rebuilt
    r->ClearDeviceLost();
    EXPECT_EQ(r->IsDeviceLost(), 0u);
    r->ReleaseResource();
    EXPECT_EQ(r->TestCooperativeLevel(), 1);  // no device: wait
}

TEST(RenderInterfaceTest, ClearPacksTheColourAlphaRedGreenBlue) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    struct Case {
        KColor color;
        uint32_t argb;
    };
    // The KColor arguments are alpha, red, green, blue. For the second case 255, 10, 20, 30 are
    // FF, 0A, 14, 1E in hexadecimal and pack to 0xFF0A141E. Three different channel values would
    // reveal a swap of red and blue, which the black case cannot.
    for (const Case& c : {Case{KColor(255, 0, 0, 0), 0xFF000000u}, Case{KColor(255, 10, 20, 30), 0xFF0A141Eu}}) {
        EXPECT_EQ(r->Clear(nullptr, 0, 1, 1, &c.color, 1.0f), 0);
        GfxSurface* back = nullptr;
        r->GetDevice()->GetBackBuffer(0, 0, &back);
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        r->GetDevice()->ReadSurfacePixels(back, &pixels, &w, &h);
        // GetBackBuffer hands out a reference that the caller owns, so it has to be given back in
        // each round or the surface would outlive the device.
        back->Release();
        ASSERT_EQ(pixels.size(), size_t(w) * h);
        // The first and the last pixel together show that the clear reached the whole surface and
        // not just one corner.
        EXPECT_EQ(pixels[0], c.argb);
        EXPECT_EQ(pixels.back(), c.argb);
    }
    // The two flags of 1 passed to Clear, for colour and for depth, arrive at the device as the
    // combined mask 1 + 2 = 3.
    EXPECT_TRUE(r.Device().HasCall("Clear(0,3,0xFF0A141E,1,0)"));
    EXPECT_EQ(r->Lock(nullptr), 0);
    EXPECT_EQ(r->UnLock(), 0);
}

TEST(RenderInterfaceTest, TextureFilterAndMultisampleSettings) {
    NullRendererFixture r([](NullGfxSystem& s) {
        GfxCaps caps = NullGfxSystem::DefaultCaps();
        caps.RasterCaps = 0;  // no anisotropic filtering
        s.SetCaps(caps);
        s.SetMaxMultiSamples(0);
    });
    ASSERT_EQ(r.Build(), 0);
    // A row holds the mag, min and mip filter for one kind. Kinds 2 and 3 differ only in the last
    // column: both filter linearly within a level, but kind 2 uses no mip levels.
    const uint32_t table[5][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 0}, {2, 2, 2}, {3, 3, 3}};
    for (uint32_t kind = 0; kind < 4; ++kind) {
        r->SetTextureFilter(kind);
        EXPECT_EQ(r->GetTextureFilter(), kind);
        // Stage 7 is read, not stage 0, so that a setting applied only to the first stages would
        // be caught.
        EXPECT_EQ(r->GetDevice()->GetSamplerState(7, GfxSamplerState::MagFilter), table[kind][0]);
        EXPECT_EQ(r->GetDevice()->GetSamplerState(7, GfxSamplerState::MinFilter), table[kind][1]);
        EXPECT_EQ(r->GetDevice()->GetSamplerState(7, GfxSamplerState::MipFilter), table[kind][2]);
    }
    // The device was given no raster capabilities above, so the anisotropic kind is refused as a
    // whole: neither the stored kind nor the samplers move. An unknown kind such as 9 behaves
    // differently, as it is stored while the samplers keep the linear filters of kind 3.
    r->SetTextureFilter(4);  // not supported: the previous kind stays
    EXPECT_EQ(r->GetTextureFilter(), 3u);
    r->SetTextureFilter(9);  // stored, no sampler changed
    EXPECT_EQ(r->GetTextureFilter(), 9u);
    EXPECT_EQ(r->GetDevice()->GetSamplerState(0, GfxSamplerState::MipFilter), GfxFilter::Linear);

    r->SetMultiSample(1);  // no two-sample support: unchanged
    EXPECT_EQ(r->GetMultiSample(), 0u);
    r->SetMultiSample(3);  // other levels are accepted
    EXPECT_EQ(r->GetMultiSample(), 3u);
}

TEST(RenderInterfaceTest, AnisotropicFilteringIsCappedAtFour) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    r->SetTextureFilter(4);
    EXPECT_EQ(r->GetTextureFilter(), 4u);
    EXPECT_EQ(r->GetDevice()->GetSamplerState(3, GfxSamplerState::MinFilter), GfxFilter::Anisotropic);
    EXPECT_EQ(r->GetDevice()->GetSamplerState(3, GfxSamplerState::MaxAnisotropy), 4u);
    EXPECT_EQ(r->SetDepthBias(-0.0f), 0);
    // Negative zero has only the sign bit set, so its raw bits would be 0x80000000. The device has
    // to receive a plain 0 instead.
    EXPECT_EQ(r->GetDevice()->GetRenderState(GfxRenderState::DepthBias), 0u);
    r->SetDepthBias(0.5f);
    // The render state is an integer slot, so the bias travels as the bit pattern of the float,
    // 0x3F000000 for 0.5, and not as a converted number.
    EXPECT_EQ(r->GetDevice()->GetRenderState(GfxRenderState::DepthBias), GfxFloatBits(0.5f));
}

TEST(RenderInterfaceTest, GammaRampFromABrightnessPercentage) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    r->BuildGammaRamp(100);
    // At 100 % the ramp is the identity. The factor 257 stretches 8 bits over 16 without a gap at
    // the top: 255 * 257 = 65535.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(r->GetGammaRamp().red[i], i * 257);
    r->BuildGammaRamp(50);
    // Fractions are cut off, not rounded: 257 * 0.5 = 128.5 becomes 128, and 65535 * 0.5 = 32767.5
    // becomes 32767.
    EXPECT_EQ(r->GetGammaRamp().green[1], 128);
    EXPECT_EQ(r->GetGammaRamp().green[2], 257);
    EXPECT_EQ(r->GetGammaRamp().blue[255], 32767);
    // Above 100 % the ramp saturates instead of wrapping to dark values.
    r->BuildGammaRamp(150);
    // 65535 * 1.5 is about 98302, which does not fit in 16 bits and would wrap to about 32766, so
    // it is held at 65535. Entry 128 still fits: 32896 * 1.5 = 49344.
    EXPECT_EQ(r->GetGammaRamp().red[255], 65535);
    EXPECT_EQ(r->GetGammaRamp().red[128], 49344);
    // Negative percentages are held at 0, since a negative product stored in 16 unsigned bits
    // would turn into a bright value.
    r->BuildGammaRamp(-20);
    EXPECT_EQ(r->GetGammaRamp().red[200], 0);
    r->BuildGammaRamp(50);
    // BuildGammaRamp only fills the renderer's own table. The device sees it when SetKGammaRamp is
    // called, so the two have to run in this order.
    EXPECT_EQ(r->SetKGammaRamp(), 0);
    EXPECT_TRUE(r.Device().HasCall("SetGammaRamp(0,1)"));
    GfxGammaRamp device;
    r->GetDevice()->GetGammaRamp(0, &device);
    EXPECT_EQ(device.red[255], 32767);
}

TEST(RenderInterfaceTest, ColourWritesTheMirrorClipPlaneAndTheAdditivePreset) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    NullGfxDevice& d = r.Device();
    d.SetRecording(true);
    r->ColorWriteEnable(0);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ColorWriteEnable), 0u);
    r->ColorWriteEnable(7);  // any flag: all four channels
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ColorWriteEnable), GfxColorWrite::All);

    // The mirror pass clips at plane 0; switching it off leaves the plane.
    const float plane[4] = {0.0f, 0.0f, 1.0f, -8.0f};
    r->EnableClipPlane(1, plane);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ClipPlaneEnable), 1u);
    EXPECT_TRUE(d.HasCall("SetClipPlane(0,0,0,1,-8)"));
    // The record is emptied so that the count below covers only the switching off, not the
    // SetClipPlane call made just before.
    d.ClearCalls();
    r->EnableClipPlane(0, plane);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ClipPlaneEnable), 0u);
    EXPECT_EQ(d.CountCalls("SetClipPlane("), 0u);

    // Points draw additively: one and one, blending on, stage 0's alpha off.
    CRenderState& rs = *r->GetCurrentRenderState();
    // Blending starts out switched off and with another source factor, so that the values checked
    // afterwards must come from the preset.
    rs.m_dwSrcBlend = GfxBlend::SrcAlpha;
    rs.m_bAlphaBlend = 0;
    EXPECT_EQ(r->SetAdditiveBlendState(), 1);
    EXPECT_EQ(rs.m_dwSrcBlend, GfxBlend::One);
    EXPECT_EQ(rs.m_dwDestBlend, GfxBlend::One);
    EXPECT_EQ(rs.m_bAlphaBlend, 1u);
    EXPECT_EQ(rs.m_Stages[0].m_dwAlphaOp, GfxTop::Disable);
}

// The steps run from 0 to 3 and measure a reference first and the test object after it. The result
// is the object's visible samples divided by the reference's.
TEST(RenderInterfaceTest, OcclusionQueriesMeasureTheVisibleFraction) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    NullGfxDevice& d = r.Device();
    d.SetOcclusionSamples(0);
    for (uint32_t step = 0; step < 4; ++step) r->SetOcclusionQueryStep(step);
    // With 0 reference samples there is nothing to divide by, so the stored fraction is returned
    // unchanged. That is 0 only as long as no earlier test has left another value in the static.
    EXPECT_EQ(r->GetOcclusionQueryResult(), 0.0f);  // nothing of the reference drawn: previous (0)
    d.SetOcclusionSamples(40);
    // The queries now answer "not ready" a few times before they give a number. The result must
    // wait for them; both then count 40 samples, and 40 / 40 = 1.0.
    d.SetOcclusionPendingPolls(3);
    for (uint32_t step = 0; step < 4; ++step) r->SetOcclusionQueryStep(step);
    EXPECT_EQ(r->GetOcclusionQueryResult(), 1.0f);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ColorWriteEnable), GfxColorWrite::All);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ZWriteEnable), 1u);
    // Step 2 turns colour and depth writes off for the test object.
    r->SetOcclusionQueryStep(0);
    r->SetOcclusionQueryStep(1);
    r->SetOcclusionQueryStep(2);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ColorWriteEnable), 0u);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ZWriteEnable), 0u);
    r->SetOcclusionQueryStep(3);
    EXPECT_EQ(d.GetRenderState(GfxRenderState::ColorWriteEnable), GfxColorWrite::All);
    // The fraction is static and outlives this fixture. Left at 1.0 it would break the next test,
    // which expects 0 from a renderer that never measures anything.
    KD3DInterface::s_fOcclusionFraction = 0.0f;
}

TEST(RenderInterfaceTest, WithoutOcclusionQueriesTheStepsDoNothing) {
    NullRendererFixture q;
    ASSERT_EQ(q.InitOnly(), 0);
    ASSERT_EQ(q->CreateDevice(), 0);
    // Support can be switched off only once the device exists, and it has to happen before the
    // resources are built, which is why this test takes the steps one by one and does not call
    // Build.
    q.Device().SetOcclusionSupported(false);
    ASSERT_EQ(q->LoadResource(), 0);
    ASSERT_EQ(q->BuildResource(), 0);
    EXPECT_EQ(q->IsSupport(1), 0u);
    q.Device().ClearCalls();
    // Step 2 is the one that would turn colour and depth writes off. Without queries it must not
    // touch the device, or drawing would go on with those writes disabled.
    q->SetOcclusionQueryStep(2);
    EXPECT_TRUE(q.Device().Calls().empty());
    EXPECT_EQ(q->GetOcclusionQueryResult(), 0.0f);
}

// Calling a switch with 1 captures the current states and applies its own; calling it with 0 puts
// the captured ones back. The two calls belong together, since a missing second one leaves the fog
// or depth writes changed for whatever is drawn next.
TEST(RenderInterfaceTest, StateBlockPairsSwitchFogAndDepthWritesAndRestoreThem) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    GfxDevice* d = r->GetDevice();
    d->SetRenderState(GfxRenderState::FogEnable, 1);
    d->SetRenderState(GfxRenderState::ZWriteEnable, 1);
    EXPECT_EQ(r->ApplyParticleState(1), 0);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::FogEnable), 0u);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::ZWriteEnable), 0u);
    EXPECT_EQ(r->ApplyParticleState(0), 0);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::FogEnable), 1u);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::ZWriteEnable), 1u);
    // The line pair leaves depth writes alone and restores what it captured.
    d->SetRenderState(GfxRenderState::FogEnable, 0);
    d->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    r->ApplyDrawLineState(1);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::ZWriteEnable), 0u);
    r->ApplyDrawLineState(0);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::FogEnable), 0u);
    r->ApplyBrowserState(1);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::FogEnable), 0u);
    r->ApplyBrowserState(0);
}

TEST(RenderInterfaceTest, TheSevenVertexDeclarations) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    CVertexDeclaration* decls = KD3DInterfaceTestAccess::Declarations(r.Renderer());
    ASSERT_NE(decls, nullptr);
    for (auto* d : decls->m_pDecl) ASSERT_NE(d, nullptr);
    EXPECT_NE(decls->m_pDecl[0], decls->m_pDecl[4]);
    const GfxVertexLayout& tangent = decls->m_pDecl[1]->Layout();
    EXPECT_TRUE(tangent.tangent.present);
    // Position and normal take three floats each, 2 * 12 = 24 bytes, so the tangent begins at 24.
    // These offsets have to match the vertex structures byte for byte, or the device reads the
    // wrong fields without reporting an error.
    EXPECT_EQ(tangent.tangent.offset, 24);
    EXPECT_EQ(tangent.texcoord[1].offset, 48);
    const GfxVertexLayout& animated = decls->m_pDecl[2]->Layout();
    // The animated layout splits its data: positions come from stream 0 and normals from stream 1,
    // so drawing with it needs both streams bound. Offsets count from the start of the element's
    // own stream.
    EXPECT_EQ(animated.position.stream, 0);
    EXPECT_EQ(animated.normal.stream, 1);
    EXPECT_EQ(animated.texcoord[1].offset, 24);
    EXPECT_EQ(decls->m_pDecl[5]->Layout().texcoord[0].offset, 24);
    EXPECT_FALSE(decls->m_pDecl[5]->Layout().diffuse.present);
    // The colour follows directly after a position of three floats, 3 * 4 = 12 bytes.
    EXPECT_EQ(decls->m_pDecl[6]->Layout().diffuse.offset, 12);
}

TEST(RenderInterfaceTest, ScreenShotsSaveTheBackBufferAsJpeg) {
    ScratchGameTree tree("render");
    const std::filesystem::path& root = tree.Root();
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    const KColor white(255, 255, 255, 255);
    r->Clear(nullptr, 0, 1, 0, &white, 1.0f);
    KLogCapture log;
    // The folder does not exist yet. ScreenShot does not create it but logs the failure and
    // returns 0, so the caller has to make sure that it is there. The same path succeeds once the
    // folder has been made.
    EXPECT_EQ(r->ScreenShot(nullptr, KBasicString(u"..\\Game\\Screenshots\\shot.jpg")), 0);
    EXPECT_TRUE(log.Contains(u"KD3D::Save ScreenShot Failed"));
    std::filesystem::create_directories(root / "Game" / "Screenshots");
    EXPECT_EQ(r->ScreenShot(nullptr, KBasicString(u"..\\Game\\Screenshots\\shot.jpg")), 1);
    std::ifstream in(root / "Game" / "Screenshots" / "shot.jpg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4u);
    // FF D8 is the marker that starts a JPEG stream, so the file is checked for its real format
    // and not just for its name.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    GfxImage image;
    ASSERT_TRUE(GfxDecodeImage(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.width, 64u);
    // JPEG loses detail, so white may not come back as exactly 255 and the check allows for a
    // small difference.
    EXPECT_GT(image.bgra[0], 240);

    // The shot loads as the file texture once, however often it is asked
    // for, and is bound to stage 0 as it is.
    NullGfxDevice& d = r.Device();
    d.SetRecording(true);
    d.ClearCalls();
    EXPECT_EQ(r->SetTextureFromFile(u"..\\Game\\Screenshots\\shot.jpg"), 0);
    EXPECT_EQ(r->SetTextureFromFile(u"..\\Game\\Screenshots\\shot.jpg"), 0);
    EXPECT_EQ(d.CountCalls("CreateTexture("), 1u);
    EXPECT_EQ(d.GetTextureStageState(0, GfxStageState::ColorOp), GfxTop::SelectArg1);
    EXPECT_EQ(d.GetTextureStageState(0, GfxStageState::AlphaArg1), GfxTa::Texture);
    EXPECT_EQ(r->SetTextureFromFile(u"..\\Game\\Screenshots\\none.jpg"), -1);
}

TEST(RenderInterfaceTest, AFontThatCannotBeMadeIsDroppedAndTheBuildGoesOn) {
    ASSERT_TRUE(EnsureSampleEffectFiles());
    NullRendererFixture r;
    ASSERT_EQ(r.InitOnly(), 0);
    ASSERT_EQ(r->CreateDevice(), 0);
    ASSERT_EQ(r->LoadResource(), 0);
    // The first texture of the build is the glyph cache's.
    r.Device().FailCalls("CreateTexture");
    KLogCapture log;
    EXPECT_EQ(r->BuildResource(), 0) << log.Dump();
    // The failure is reported once and as a notice, in line with the build carrying on and
    // returning 0.
    EXPECT_EQ(log.Count(u"Cache Font Error\n"), 1u) << log.Dump();
    for (const KLogCaptureEntry& e : log.Entries())
        if (e.message == u"Cache Font Error\n") EXPECT_EQ(e.level, LOG_NOTICE);
    EXPECT_EQ(r->GetCacheFont(), nullptr);
    // The steps after the font still ran.
    EXPECT_NE(g_pKD3DSprite, nullptr);
    EXPECT_NE(g_pKD3DEffect, nullptr);
    // Text without a font does nothing and measures -1.
    EXPECT_EQ(r->CalcTextWidth(u"AB", 16, 0), -1.0f);
    EXPECT_EQ(r->DrawText(0, 0, u"AB", nullptr, int32_t(0), 0, 16), 0);
}

TEST(RenderInterfaceTest, ReleaseResourceReleasesEverythingOnce) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    KLogCapture log;
    EXPECT_EQ(r->ReleaseResource(), 0);
    EXPECT_EQ(r->GetDevice(), nullptr);
    EXPECT_EQ(r->GetSystem(), nullptr);
    EXPECT_EQ(r->GetCurrentRenderState(), nullptr);
    EXPECT_EQ(r->GetCacheFont(), nullptr);
    EXPECT_EQ(g_pKD3DSprite, nullptr);
    EXPECT_EQ(g_pKD3DEffect, nullptr);
    // A second release finds the pointers already cleared and returns 0 again, and so does no
    // harm; the counts of 1 below show that neither object was released twice.
    EXPECT_EQ(r->ReleaseResource(), 0);
    r->ReleaseDevice();
    EXPECT_EQ(log.Count(u"KD3D:: D3D device released.\n"), 1u);
    EXPECT_EQ(log.Count(u"KD3D:: D3D driver released.\n"), 1u);
    // And the whole life again, as a window rebuild does.
    EXPECT_EQ(r.Build(), 0);
    EXPECT_NE(r->GetDevice(), nullptr);
}

// Effects are found by exact name, upper and lower case included, so "SHAN2" does not find
// "shan2". Appended effects are kept beside the current chain, and removing one that is no longer
// there returns 0.
TEST(RenderInterfaceTest, EffectChainsAreSelectedThroughTheRenderer) {
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    EXPECT_EQ(r->SetCurrentEffect(KBasicString(u"Glow")), 1);
    KBasicString name;
    r->GetCurrentEffectName(name);
    EXPECT_EQ(name, u"Glow");
    EXPECT_EQ(r->AppendEffect(KBasicString(u"shan2")), 1);
    EXPECT_EQ(r->CheckAppendEffectByName(KBasicString(u"shan2")), 1);
    EXPECT_EQ(r->CheckAppendEffectByName(KBasicString(u"SHAN2")), 0);
    EXPECT_EQ(r->RemoveEffect(KBasicString(u"shan2")), 1);
    EXPECT_EQ(r->RemoveEffect(KBasicString(u"shan2")), 0);
    // An unknown name does not leave the previous chain active: the call returns 0 and the current
    // name becomes empty.
    EXPECT_EQ(r->SetCurrentEffect(KBasicString(u"NoSuchChain")), 0);
    r->GetCurrentEffectName(name);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(r->IsSupportEffect(KBasicString(u"NoSuchChain")), 0u);
}

TEST(RenderInterfaceTest, PresentParametersFollowTheWindowAndTheModeList) {
    if (!InitVideo()) GTEST_SKIP() << "no video here: " << WindowLastError();
    WindowDesc desc;
    desc.width = 320;
    desc.height = 200;
    desc.opengl = false;
    Window* window = Window::Create(desc);
    if (!window) {
        // GTEST_SKIP leaves the function at once, so the video system has to be shut down before
        // it.
        ShutdownVideo();
        GTEST_SKIP() << "no window here: " << WindowLastError();
    }
    {
        // The inner block makes the renderer, the record and the active-window override end before
        // the window is destroyed, since all of them hold or lead to the window pointer.
        NullRendererFixture r;
        ASSERT_EQ(r->InitD3D(), 0);
        EXPECT_EQ(r->BuildPresentParamsFromSettings(nullptr, 0, 320, 200), -1);
        // A windowed size may be anything, so 333x222 is accepted here, while the same size is
        // refused for full screen because no listed mode has it. The refresh rate stays 0 in a
        // window and is taken from the mode list in full screen.
        ASSERT_EQ(r->BuildPresentParamsFromSettings(window, 0, 333, 222), 0);
        const GfxPresentParameters& pp = r->GetPresentParameters();
        EXPECT_EQ(pp.BackBufferWidth, 333u);
        EXPECT_EQ(pp.BackBufferCount, 2u);
        EXPECT_TRUE(pp.Windowed);
        EXPECT_EQ(pp.DeviceWindow, window);
        EXPECT_EQ(pp.AutoDepthStencilFormat, GfxFormat::D24S8);
        EXPECT_EQ(pp.Flags, GfxPresentFlag::DiscardDepthStencil);
        EXPECT_EQ(pp.FullScreenRefreshRate, 0u);
        EXPECT_EQ(pp.PresentationInterval, GfxPresentInterval::One);
        // Full screen only in a listed mode; a refused size keeps the old parameters.
        EXPECT_EQ(r->BuildPresentParamsFromSettings(window, 1, 333, 222), -1);
        EXPECT_EQ(r->GetPresentParameters().BackBufferWidth, 333u);
        ASSERT_EQ(r->BuildPresentParamsFromSettings(window, 1, 1024, 768), 0);
        EXPECT_FALSE(r->GetPresentParameters().Windowed);
        EXPECT_EQ(r->GetPresentParameters().FullScreenRefreshRate, 60u);

        // A screen-mode request writes the record and posts the rebuild message.
        KWindowRecord record;
        record.hWnd = window;
        EXPECT_EQ(r->RequestScreenMode(&record, 1, 1280, 1024), 1);
        EXPECT_EQ(record.nWidth, 1280);
        EXPECT_EQ(record.bWindowed, 0);
        // The loop reads until the queue is empty and remembers a match, so later messages cannot
        // hide it. Emptying the queue also matters for the checks that follow, which would
        // otherwise find this request again.
        WindowMessage msg;
        bool seen = false;
        while (PeekWindowMessage(&msg)) seen = seen || (msg.message == WindowMsg::ToggleScreenMode);
        EXPECT_TRUE(seen);

        // A new multisample level rebuilds the active window in its own
        // mode; the level it has already, or one the hardware lacks, asks
        // for nothing.
        ValueScope<KWindowRecord*> active{g_pActiveWindowRecord, &record};
        auto rebuildAsked = [&] {
            bool asked = false;
            while (PeekWindowMessage(&msg)) asked = asked || (msg.message == WindowMsg::ToggleScreenMode);
            return asked;
        };
        r->SetMultiSample(r->GetMultiSample());
        EXPECT_FALSE(rebuildAsked());
        r->SetMultiSample(3);
        EXPECT_EQ(r->GetMultiSample(), 3u);
        EXPECT_TRUE(rebuildAsked());
        EXPECT_EQ(record.nWidth, 1280);
        EXPECT_EQ(record.bWindowed, 0);  // still full screen
        // Level 2 depends on kind 4, so the refusal can be checked only where the device lacks it.
        // A refused level keeps the old one and posts no rebuild.
        if (!r->IsSupport(4)) {
            r->SetMultiSample(2);
            EXPECT_EQ(r->GetMultiSample(), 3u);
            EXPECT_FALSE(rebuildAsked());
        }
    }
    Window::Destroy(window);
    ShutdownVideo();
}

}  // namespace
