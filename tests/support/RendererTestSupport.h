#pragma once
// Test support for the renderer (KD3DInterface).
//
//     NullRendererFixture r;                     // null device, 64 x 64, not yet built
//     ASSERT_EQ(r.Build(), 0);                   // InitD3D ... BuildResource, as the game does
//     r->SetCurrentState(nullptr, material, nullptr);
//     r->DrawPrimitiveVB(4, 0, 2);
//     const auto& draw = r.Device().Draws().back();   // the device state at the draw
//
// The fixture's renderer is g_KRenderInterface while it lives (textures and
// meshes call it on their own). The null system can be configured before the
// build (adapters, capabilities, display modes, creation failures).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GfxNullDevice.h"
#include "render/KD3DInterface.h"

// Friend of KD3DInterface: what tests read and set that the game never does.
class KD3DInterfaceTestAccess {
public:
    static Platform::GfxPresentParameters& PresentParameters(KD3DInterface& r) { return r.m_d3dpp; }
    static bool RecordApplied(const KD3DInterface& r) { return r.m_bRecordApplied; }
    static Platform::GfxStateBlock* StateBlock(const KD3DInterface& r, int i) { return r.m_pStateBlock[i]; }
    static CVertexDeclaration* Declarations(const KD3DInterface& r) { return r.m_pVertexDeclaration; }
    static Platform::GfxVertexBuffer* SpriteEmitterVB(const KD3DInterface& r) { return r.m_pSpriteEmitterVB; }
};

class NullRendererFixture {
public:
    using Configure = std::function<void(Platform::NullGfxSystem&)>;

    explicit NullRendererFixture(Configure configure = {}, uint32_t width = 64, uint32_t height = 64);
    ~NullRendererFixture();
    NullRendererFixture(const NullRendererFixture&) = delete;
    NullRendererFixture& operator=(const NullRendererFixture&) = delete;

    // InitD3D, windowless present parameters of the fixture's size,
    // CreateDevice, LoadResource and BuildResource. 0, or the result of the
    // first step that failed.
    int Build();
    // InitD3D and the present parameters only (capability and mode tests).
    int InitOnly();

    KD3DInterface& Renderer() { return *m_pRenderer; }
    KD3DInterface* operator->() { return m_pRenderer; }
    // The current null system / device (null before Build and after a release).
    Platform::NullGfxSystem* System() const { return m_pSystem; }
    Platform::NullGfxDevice& Device() const;
    // How many systems the renderer has made (one per InitD3D).
    int SystemCount() const { return m_nSystems; }

private:
    Configure m_Configure;
    uint32_t m_nWidth, m_nHeight;
    KD3DInterface* m_pRenderer = nullptr;
    Platform::NullGfxSystem* m_pSystem = nullptr;
    KRenderInterface* m_pPrevious = nullptr;
    int m_nSystems = 0;
};

// The game's effect files (data/RiriData/ClientSide1/HLSL) where the current
// game folder looks for them (..\RiriData\ClientSide1\HLSL): files that
// are missing there are copied; files present are left as they are. The
// renderer fixtures call it before they build, so a test on a scratch tree
// of its own still gets its effects. False when a file cannot be written.
bool EnsureSampleEffectFiles();
// The folder of the sample's effect files in the source tree.
std::filesystem::path SampleEffectFolder();

// The texels of a solid square texture (B, G, R, A bytes).
std::vector<uint8_t> SolidTexels(int32_t size, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// Binds a unit quad (two triangles: 6 vertices of position, colour and one
// coordinate pair, 6 indices) as stream 0 and the index source, so that
// draws of up to two triangles are valid on the device.
void BindTestQuad(Platform::GfxDevice& device);

// A texture object with solid texels (created through its runtime class;
// the object system must be up).
class KTexture;
KTexture* MakeTestTexture(int32_t size, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255, int32_t blending = 0);
// A texture of the given B, G, R, A texels (width x height x 4 bytes); null
// when the bytes do not match the size.
KTexture* MakeTestTexture(int32_t width, int32_t height, const std::vector<uint8_t>& texels, int32_t blending = 0);

// Points the common resources' sprite slot, the picture every named picture
// falls back to, at a material property named `name` holding the texture
// (one reference taken); the previous slot comes back with this object.
class KMaterialProperity;
class SpriteFallbackScope {
public:
    SpriteFallbackScope(KTexture* texture, const char16_t* name);
    ~SpriteFallbackScope();
    SpriteFallbackScope(const SpriteFallbackScope&) = delete;
    SpriteFallbackScope& operator=(const SpriteFallbackScope&) = delete;

private:
    KMaterialProperity* m_pSlot = nullptr;
    KMaterialProperity* m_pPrevious = nullptr;
};
