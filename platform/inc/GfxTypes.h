#pragma once
// Value types of the graphics device: results, formats, states and the plain
// records passed to and from the device. The device is shaped after the
// fixed-function Direct3D 9 model the renderer was written against; numeric
// values that the renderer or its data files carry raw (blend factors, stage
// operations and arguments, cull and fill modes, flexible vertex format bits,
// light types, transform kinds) keep those numbers, everything else is ours.
#include <cstdint>
#include <cstring>

namespace Platform {

// ---- results -----------------------------------------------------------------
enum class GfxResult : int32_t {
    Ok = 0,
    False = 1,  // success, but "not yet" (a query result still pending)
    Fail = -1,
    InvalidCall = -2,
    NotAvailable = -3,
    OutOfVideoMemory = -4,
    DeviceLost = -5,
    DeviceNotReset = -6,
};
inline bool GfxSucceeded(GfxResult r) { return int32_t(r) >= 0; }
inline bool GfxFailed(GfxResult r) { return int32_t(r) < 0; }
const char* GfxResultName(GfxResult r);

// ---- formats, pools, usages, locks -------------------------------------------
enum class GfxFormat : uint32_t {
    Unknown = 0,
    A8R8G8B8,  // 32 bits; bytes in memory B, G, R, A
    X8R8G8B8,  // as A8R8G8B8, alpha ignored (reads as 1)
    R5G6B5,    // display formats only
    X1R5G5B5,
    D24S8,     // depth-stencil
    D16,
    Index16,
    Index32,
    DXT1,      // S3TC blocks of 8 bytes per 4x4 texels (1-bit alpha)
    DXT3,      // 16 bytes per block, explicit alpha
    DXT5,      // 16 bytes per block, interpolated alpha
};
bool GfxIsCompressed(GfxFormat f);
uint32_t GfxBytesPerPixel(GfxFormat f);  // 0 for compressed and unknown formats
uint32_t GfxBlockBytes(GfxFormat f);     // 8 or 16 for DXT formats, else 0
// Bytes of one row of texels (a row of 4x4 blocks for DXT) and of one level.
uint32_t GfxRowPitch(GfxFormat f, uint32_t width);
uint32_t GfxLevelBytes(GfxFormat f, uint32_t width, uint32_t height);

enum class GfxPool : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

namespace GfxUsage {
constexpr uint32_t RenderTarget = 0x1;
constexpr uint32_t DepthStencil = 0x2;
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t Dynamic = 0x200;
}  // namespace GfxUsage

namespace GfxLock {
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
}  // namespace GfxLock

namespace GfxClear {
constexpr uint32_t Target = 0x1;
constexpr uint32_t ZBuffer = 0x2;
constexpr uint32_t Stencil = 0x4;
}  // namespace GfxClear

// ---- flexible vertex format bits (numbers as the renderer's data gives them) --
namespace GfxFvf {
constexpr uint32_t PositionMask = 0x400E;
constexpr uint32_t XYZ = 0x002;
constexpr uint32_t XYZRHW = 0x004;
constexpr uint32_t XYZB1 = 0x006;
constexpr uint32_t XYZB2 = 0x008;
constexpr uint32_t XYZB3 = 0x00A;
constexpr uint32_t XYZB4 = 0x00C;
constexpr uint32_t XYZB5 = 0x00E;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t PSize = 0x020;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t TexCountShift = 8;
constexpr uint32_t Tex0 = 0x000;
constexpr uint32_t Tex1 = 0x100;
constexpr uint32_t Tex2 = 0x200;
constexpr uint32_t Tex3 = 0x300;
constexpr uint32_t Tex4 = 0x400;
// Coordinate count of texture set n: two bits at 16 + 2n (0: 2 floats, 1: 3, 2: 4, 3: 1).
constexpr uint32_t TexCoordSize1(uint32_t n) { return 3u << (n * 2 + 16); }
constexpr uint32_t TexCoordSize2(uint32_t) { return 0u; }
constexpr uint32_t TexCoordSize3(uint32_t n) { return 1u << (n * 2 + 16); }
constexpr uint32_t TexCoordSize4(uint32_t n) { return 2u << (n * 2 + 16); }
}  // namespace GfxFvf

// Bytes of one vertex of a flexible vertex format (0 for an invalid one).
uint32_t GfxFvfVertexSize(uint32_t fvf);

// ---- vertex declarations ------------------------------------------------------
enum class GfxDeclType : uint8_t {
    Float1 = 0, Float2, Float3, Float4,
    Color,    // 4 bytes B, G, R, A, read as normalised r, g, b, a
    UByte4,
    Short2,
    Short4,
    UByte4N,
    Short2N,
    Short4N,
    Unused = 17,
};
uint32_t GfxDeclTypeSize(GfxDeclType t);

enum class GfxDeclUsage : uint8_t {
    Position = 0, BlendWeight, BlendIndices, Normal, PSize, TexCoord, Tangent, Binormal,
    TessFactor, PositionT, Color, Fog, Depth, Sample,
};

struct GfxVertexElement {
    uint16_t Stream = 0;
    uint16_t Offset = 0;
    GfxDeclType Type = GfxDeclType::Float3;
    uint8_t Method = 0;
    GfxDeclUsage Usage = GfxDeclUsage::Position;
    uint8_t UsageIndex = 0;
};
// The end marker of an element list.
constexpr GfxVertexElement GfxDeclEnd() { return GfxVertexElement{0xFF, 0, GfxDeclType::Unused, 0, GfxDeclUsage::Position, 0}; }
inline bool GfxIsDeclEnd(const GfxVertexElement& e) { return e.Stream == 0xFF && e.Type == GfxDeclType::Unused; }

// ---- primitive types and transform kinds --------------------------------------
enum class GfxPrimitiveType : uint32_t {
    PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6,
};
// Vertices used by primitiveCount primitives of a type (0 for an unknown type).
uint32_t GfxVertexCount(GfxPrimitiveType type, uint32_t primitiveCount);

enum class GfxTransform : uint32_t {
    View = 2, Projection = 3,
    Texture0 = 16, Texture1, Texture2, Texture3, Texture4, Texture5, Texture6, Texture7,
    World = 256,
};
inline GfxTransform GfxTextureTransform(uint32_t stage) { return GfxTransform(16 + stage); }

// ---- render states ------------------------------------------------------------
// Our own numbering; float-valued states carry the float's bit pattern.
enum class GfxRenderState : uint32_t {
    ZEnable = 0, FillMode, ShadeMode, ZWriteEnable, AlphaTestEnable, SrcBlend, DestBlend,
    CullMode, ZFunc, AlphaRef, AlphaFunc, DitherEnable, AlphaBlendEnable, FogEnable,
    SpecularEnable, FogColor, FogTableMode, FogStart, FogEnd, FogDensity, RangeFogEnable,
    TextureFactor, Clipping, Lighting, Ambient, FogVertexMode, ColorVertex, LocalViewer,
    NormalizeNormals, DiffuseMaterialSource, SpecularMaterialSource, AmbientMaterialSource,
    EmissiveMaterialSource, ClipPlaneEnable, PointSize, PointSizeMin, PointSpriteEnable,
    PointScaleEnable, PointScaleA, PointScaleB, PointScaleC, MultisampleAntialias,
    PointSizeMax, ColorWriteEnable, BlendOp, DepthBias, SlopeScaleDepthBias,
    SeparateAlphaBlendEnable, SrcBlendAlpha, DestBlendAlpha, BlendOpAlpha,
    Count
};
constexpr uint32_t kGfxRenderStateCount = uint32_t(GfxRenderState::Count);
const char* GfxRenderStateName(GfxRenderState s);

enum class GfxSamplerState : uint32_t {
    AddressU = 0, AddressV, AddressW, BorderColor, MagFilter, MinFilter, MipFilter,
    MipMapLodBias, MaxMipLevel, MaxAnisotropy,
    Count
};
constexpr uint32_t kGfxSamplerStateCount = uint32_t(GfxSamplerState::Count);
const char* GfxSamplerStateName(GfxSamplerState s);

enum class GfxStageState : uint32_t {
    ColorOp = 0, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, TexCoordIndex,
    TextureTransformFlags, ColorArg0, AlphaArg0, ResultArg,
    Count
};
constexpr uint32_t kGfxStageStateCount = uint32_t(GfxStageState::Count);
const char* GfxStageStateName(GfxStageState s);

constexpr uint32_t kGfxMaxStages = 8;
constexpr uint32_t kGfxMaxLights = 8;
constexpr uint32_t kGfxMaxClipPlanes = 6;
constexpr uint32_t kGfxMaxStreams = 4;

// State values (numbers as the renderer passes them).
namespace GfxZBuffer { constexpr uint32_t False = 0, True = 1; }
namespace GfxFill { constexpr uint32_t Point = 1, Wireframe = 2, Solid = 3; }
namespace GfxCull { constexpr uint32_t None = 1, CW = 2, CCW = 3; }
namespace GfxCmp {
constexpr uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8;
}
namespace GfxBlend {
constexpr uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
                   DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11;
}
namespace GfxBlendOp { constexpr uint32_t Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5; }
namespace GfxFog { constexpr uint32_t None = 0, Exp = 1, Exp2 = 2, Linear = 3; }
namespace GfxMaterialSource { constexpr uint32_t Material = 0, Color1 = 1, Color2 = 2; }
namespace GfxColorWrite { constexpr uint32_t Red = 1, Green = 2, Blue = 4, Alpha = 8, All = 15; }

namespace GfxTop {
constexpr uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5, Modulate4x = 6,
                   Add = 7, AddSigned = 8, AddSigned2x = 9, Subtract = 10, BlendDiffuseAlpha = 12,
                   BlendTextureAlpha = 13, BlendFactorAlpha = 14, BlendCurrentAlpha = 16, DotProduct3 = 24;
}
namespace GfxTa {
constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4, Temp = 5;
constexpr uint32_t SelectMask = 0xF, Complement = 0x10, AlphaReplicate = 0x20;
}
namespace GfxTci {
constexpr uint32_t PassThru = 0, CameraSpaceNormal = 0x10000, CameraSpacePosition = 0x20000,
                   CameraSpaceReflectionVector = 0x30000;
constexpr uint32_t IndexMask = 0xFFFF, ModeMask = 0xFFFF0000u;
}
namespace GfxTtf { constexpr uint32_t Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4, Projected = 256; }
namespace GfxAddress { constexpr uint32_t Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5; }
namespace GfxFilter { constexpr uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3; }

inline uint32_t GfxFloatBits(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }
inline float GfxBitsFloat(uint32_t u) { float f; std::memcpy(&f, &u, 4); return f; }

// ---- small records ------------------------------------------------------------
using GfxColor = uint32_t;  // A<<24 | R<<16 | G<<8 | B
constexpr GfxColor GfxArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

struct GfxColorValue { float r = 0, g = 0, b = 0, a = 0; };
struct GfxVector3 { float x = 0, y = 0, z = 0; };

// A 4x4 matrix, row-major, used with row vectors (v' = v * M), as the engine
// builds them: left-handed, translation in the fourth row.
struct GfxMatrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static GfxMatrix Identity() { return GfxMatrix{}; }
    bool operator==(const GfxMatrix& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }
};
GfxMatrix GfxMultiply(const GfxMatrix& a, const GfxMatrix& b);  // a * b
bool GfxInverse(const GfxMatrix& a, GfxMatrix* out);            // false when singular

struct GfxRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct GfxViewport {
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;
};

struct GfxMaterial {
    GfxColorValue Diffuse, Ambient, Specular, Emissive;
    float Power = 0.0f;
};

namespace GfxLightType { constexpr uint32_t Point = 1, Spot = 2, Directional = 3; }
struct GfxLight {
    uint32_t Type = GfxLightType::Directional;
    GfxColorValue Diffuse, Specular, Ambient;
    GfxVector3 Position, Direction;
    float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};

struct GfxLockedRect {
    int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct GfxSurfaceDesc {
    GfxFormat Format = GfxFormat::Unknown;
    uint32_t Usage = 0;
    GfxPool Pool = GfxPool::Default;
    uint32_t Width = 0, Height = 0;
};

struct GfxGammaRamp {
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};

struct GfxDisplayMode {
    uint32_t Width = 0, Height = 0, RefreshRate = 0;
    GfxFormat Format = GfxFormat::Unknown;
};

struct GfxAdapterIdentifier {
    char Description[512] = {};
    char Driver[512] = {};
};

// The capabilities the renderer asks about.
namespace GfxDevCaps { constexpr uint32_t HwTransformAndLight = 0x10000; }
namespace GfxRasterCaps { constexpr uint32_t Anisotropy = 0x20000; }
struct GfxCaps {
    uint32_t DevCaps = 0;
    uint32_t RasterCaps = 0;
    uint32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
    uint32_t MaxAnisotropy = 1;
    uint32_t MaxSimultaneousTextures = 0;
    uint32_t MaxTextureBlendStages = 0;
    uint32_t MaxActiveLights = 0;
    uint32_t MaxUserClipPlanes = 0;
    uint32_t MaxStreams = 0;
    float MaxPointSize = 1.0f;
    uint32_t VertexShaderVersion = 0;  // major in the second byte, minor in the first
    uint32_t PixelShaderVersion = 0;
    bool OcclusionQueries = false;
};

class Window;  // PlatformWindow.h

namespace GfxSwapEffect { constexpr uint32_t Discard = 1, Flip = 2, Copy = 3; }
namespace GfxPresentInterval { constexpr uint32_t Default = 0, One = 1, Immediate = 0x80000000u; }
namespace GfxPresentFlag { constexpr uint32_t LockableBackBuffer = 1, DiscardDepthStencil = 2; }

struct GfxPresentParameters {
    uint32_t BackBufferWidth = 0, BackBufferHeight = 0;  // 0: the window's client size
    GfxFormat BackBufferFormat = GfxFormat::X8R8G8B8;
    uint32_t BackBufferCount = 1;
    uint32_t MultiSampleType = 0, MultiSampleQuality = 0;
    uint32_t SwapEffect = GfxSwapEffect::Discard;
    Window* DeviceWindow = nullptr;
    bool Windowed = true;
    bool EnableAutoDepthStencil = true;
    GfxFormat AutoDepthStencilFormat = GfxFormat::D24S8;
    uint32_t Flags = 0;
    uint32_t FullScreenRefreshRate = 0;
    uint32_t PresentationInterval = GfxPresentInterval::One;
};

enum class GfxQueryType : uint32_t { Occlusion = 9 };
namespace GfxIssue { constexpr uint32_t End = 1, Begin = 2; }
namespace GfxGetData { constexpr uint32_t Flush = 1; }

}  // namespace Platform
