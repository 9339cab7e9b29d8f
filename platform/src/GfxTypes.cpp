// Helpers of the graphics value types: format sizes, vertex formats, matrices.
#include "GfxResources.h"
#include "GfxTypes.h"

#include <algorithm>
#include <utility>

namespace Platform {

// Answers questions about the graphics value types: byte sizes of formats and vertex elements,
// vertex counts, names for display, and 4x4 matrix products and inverses. Pitch and level sizes
// build on the pixel and block sizes. The two layout functions turn either a packed vertex format
// or an element list into the same GfxVertexLayout, so later code needn't know which one a vertex
// came from. Unknown values give 0, "?" or an empty layout instead of an error.
const char* GfxResultName(GfxResult r) {
    switch (r) {
        case GfxResult::Ok: return "Ok";
        case GfxResult::False: return "False";
        case GfxResult::Fail: return "Fail";
        case GfxResult::InvalidCall: return "InvalidCall";
        case GfxResult::NotAvailable: return "NotAvailable";
        case GfxResult::OutOfVideoMemory: return "OutOfVideoMemory";
        case GfxResult::DeviceLost: return "DeviceLost";
        case GfxResult::DeviceNotReset: return "DeviceNotReset";
    }
    return "?";
}

bool GfxIsCompressed(GfxFormat f) { return f == GfxFormat::DXT1 || f == GfxFormat::DXT3 || f == GfxFormat::DXT5; }

// Compressed and unlisted formats give 0, which makes GfxRowPitch 0 for an unlisted format too.
uint32_t GfxBytesPerPixel(GfxFormat f) {
    switch (f) {
        case GfxFormat::A8R8G8B8:
        case GfxFormat::X8R8G8B8:
        case GfxFormat::D24S8:
        case GfxFormat::Index32: return 4;
        case GfxFormat::R5G6B5:
        case GfxFormat::X1R5G5B5:
        case GfxFormat::D16:
        case GfxFormat::Index16: return 2;
        default: return 0;
    }
}

uint32_t GfxBlockBytes(GfxFormat f) {
    if (f == GfxFormat::DXT1) return 8;
    if (f == GfxFormat::DXT3 || f == GfxFormat::DXT5) return 16;
    return 0;
}

uint32_t GfxRowPitch(GfxFormat f, uint32_t width) {
    // For compressed formats a row is a row of blocks, covering four pixel rows. Partial blocks
    // count in full: DXT1 at width 5 has 2 blocks, so 16 bytes.
    if (GfxIsCompressed(f)) return ((width + 3) / 4) * GfxBlockBytes(f);
    return width * GfxBytesPerPixel(f);
}

uint32_t GfxLevelBytes(GfxFormat f, uint32_t width, uint32_t height) {
    // The height is rounded up to whole blocks as well: 5 x 5 in DXT5 is a pitch of 32 times 2
    // block rows, 64 bytes.
    if (GfxIsCompressed(f)) return GfxRowPitch(f, width) * ((height + 3) / 4);
    return GfxRowPitch(f, width) * height;
}

uint32_t GfxDeclTypeSize(GfxDeclType t) {
    switch (t) {
        case GfxDeclType::Float1: return 4;
        case GfxDeclType::Float2: return 8;
        case GfxDeclType::Float3: return 12;
        case GfxDeclType::Float4: return 16;
        case GfxDeclType::Color:
        case GfxDeclType::UByte4:
        case GfxDeclType::UByte4N:
        case GfxDeclType::Short2:
        case GfxDeclType::Short2N: return 4;
        case GfxDeclType::Short4:
        case GfxDeclType::Short4N: return 8;
        case GfxDeclType::Unused: return 0;
    }
    return 0;
}

// Turns a count of primitives into the number of vertices they use: 4 triangles need 12 as a list,
// but 6 as a strip or fan. Zero is handled first, since the strip and fan formulas would give 1 or
// 2 for it.
uint32_t GfxVertexCount(GfxPrimitiveType type, uint32_t n) {
    if (n == 0) return 0;
    switch (type) {
        case GfxPrimitiveType::PointList: return n;
        case GfxPrimitiveType::LineList: return n * 2;
        case GfxPrimitiveType::LineStrip: return n + 1;
        case GfxPrimitiveType::TriangleList: return n * 3;
        case GfxPrimitiveType::TriangleStrip:
        case GfxPrimitiveType::TriangleFan: return n + 2;
    }
    return 0;
}

namespace {
GfxDeclType TexCoordType(uint32_t fvf, uint32_t set) {
    // Each set has two bits, from bit 16 up. The codes don't follow the number of floats: 0 means
    // two, 1 three, 2 four and 3 one.
    switch ((fvf >> (16 + set * 2)) & 3) {
        case 0: return GfxDeclType::Float2;
        case 1: return GfxDeclType::Float3;
        case 2: return GfxDeclType::Float4;
        default: return GfxDeclType::Float1;
    }
}
}  // namespace

GfxVertexLayout GfxLayoutFromFvf(uint32_t fvf) {
    GfxVertexLayout l;
    uint32_t offset = 0;
    uint32_t pos = fvf & GfxFvf::PositionMask;
    // Places an attribute at the running offset and moves past it, so the calls below must stay in
    // the order the fields have in memory.
    auto put = [&](GfxVertexAttribute& a, GfxDeclType t) {
        a.present = true;
        a.stream = 0;
        a.offset = uint16_t(offset);
        a.type = t;
        offset += GfxDeclTypeSize(t);
    };
    if (pos == GfxFvf::XYZ) {
        put(l.position, GfxDeclType::Float3);
    } else if (pos == GfxFvf::XYZRHW) {
        put(l.position, GfxDeclType::Float4);
        l.pretransformed = true;
    } else if (pos >= GfxFvf::XYZB1 && pos <= GfxFvf::XYZB5) {
        put(l.position, GfxDeclType::Float3);
        // The position codes go up in steps of two, one more weight each: XYZB1 + 4 means 3
        // weights, 12 bytes. They get no attribute, but later fields must start after them.
        offset += ((pos - GfxFvf::XYZB1) / 2 + 1) * 4;  // blend weights, unused by the fixed pipeline here
    } else {
        return GfxVertexLayout{};
    }
    if (fvf & GfxFvf::Normal) put(l.normal, GfxDeclType::Float3);
    if (fvf & GfxFvf::PSize) put(l.psize, GfxDeclType::Float1);
    if (fvf & GfxFvf::Diffuse) put(l.diffuse, GfxDeclType::Color);
    if (fvf & GfxFvf::Specular) put(l.specular, GfxDeclType::Color);
    uint32_t sets = (fvf & GfxFvf::TexCountMask) >> GfxFvf::TexCountShift;
    // The format word has type bits for eight sets only, in its upper 16 bits. More than that
    // drops the whole layout, including what was placed already.
    if (sets > 8) return GfxVertexLayout{};
    for (uint32_t i = 0; i < sets; ++i) put(l.texcoord[i], TexCoordType(fvf, i));
    // A packed format describes a single vertex buffer, so everything comes from stream 0.
    l.streamMask = 1;
    return l;
}

uint32_t GfxFvfVertexSize(uint32_t fvf) {
    GfxVertexLayout l = GfxLayoutFromFvf(fvf);
    if (!l.Valid()) return 0;
    uint32_t size = 0;
    // Keeps the furthest end seen: position, normal and one two-float texture coordinate end at
    // 12, 24 and 32, so the size is 32.
    auto end = [&](const GfxVertexAttribute& a) {
        if (a.present) size = std::max<uint32_t>(size, a.offset + GfxDeclTypeSize(a.type));
    };
    end(l.position);
    end(l.normal);
    end(l.psize);
    end(l.diffuse);
    end(l.specular);
    for (auto& t : l.texcoord) end(t);
    return size;
}

GfxVertexLayout GfxLayoutFromElements(const GfxVertexElement* elements, uint32_t count) {
    GfxVertexLayout l;
    // Stops at the end marker or after count elements, whichever comes first, so a list without a
    // marker isn't read past its count.
    for (uint32_t i = 0; i < count && !GfxIsDeclEnd(elements[i]); ++i) {
        const GfxVertexElement& e = elements[i];
        if (e.Stream >= kGfxMaxStreams || e.Type == GfxDeclType::Unused) continue;
        GfxVertexAttribute a{true, uint8_t(e.Stream), e.Offset, e.Type};
        // Stays null for usages or indices that have no place in the layout; such elements are
        // skipped without failing the rest.
        GfxVertexAttribute* slot = nullptr;
        switch (e.Usage) {
            case GfxDeclUsage::Position:
                if (e.UsageIndex == 0) slot = &l.position;
                break;
            case GfxDeclUsage::PositionT:
                // Position and PositionT share one slot; the flag is what tells transformed
                // vertices apart.
                if (e.UsageIndex == 0) { slot = &l.position; l.pretransformed = true; }
                break;
            case GfxDeclUsage::Normal:
                if (e.UsageIndex == 0) slot = &l.normal;
                break;
            case GfxDeclUsage::PSize: slot = &l.psize; break;
            case GfxDeclUsage::Color:
                if (e.UsageIndex == 0) slot = &l.diffuse;
                else if (e.UsageIndex == 1) slot = &l.specular;
                break;
            case GfxDeclUsage::TexCoord:
                if (e.UsageIndex < 8) slot = &l.texcoord[e.UsageIndex];
                break;
            case GfxDeclUsage::Tangent: slot = &l.tangent; break;
            default: break;
        }
        if (slot) {
            *slot = a;
            // Only streams that feed a slot are marked. If two elements claim the same slot, the
            // later one replaces the earlier.
            l.streamMask |= 1u << e.Stream;
        }
    }
    return l;
}

// Row by column product, so for row vectors the result applies a first and then b. It is built in
// a local, so the target may be one of the inputs.
GfxMatrix GfxMultiply(const GfxMatrix& a, const GfxMatrix& b) {
    GfxMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// Returns false for a singular matrix and leaves out unwritten. The input is copied before
// anything is stored, so out may point to a itself.
bool GfxInverse(const GfxMatrix& a, GfxMatrix* out) {
    // Gauss-Jordan with partial pivoting in double precision.
    double m[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            m[i][j] = a.m[i][j];
            // The right half starts as the identity and goes through every row step with the left;
            // once the left half is the identity, the right half is the inverse.
            m[i][j + 4] = (i == j) ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        // Takes the largest absolute value in the column from the diagonal down. This avoids
        // dividing by a zero on the diagonal when a lower row can serve, and limits rounding
        // errors.
        for (int r = c + 1; r < 4; ++r)
            if ((m[r][c] < 0 ? -m[r][c] : m[r][c]) > (m[p][c] < 0 ? -m[p][c] : m[p][c])) p = r;
        // Only an exact zero counts as singular; a nearly singular matrix is still inverted, with
        // large entries.
        if (m[p][c] == 0.0) return false;
        if (p != c)
            for (int j = 0; j < 8; ++j) std::swap(m[p][j], m[c][j]);
        double inv = 1.0 / m[c][c];
        for (int j = 0; j < 8; ++j) m[c][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied first, because the loop below changes m[r][c] itself at j = c.
            double f = m[r][c];
            if (f == 0.0) continue;
            for (int j = 0; j < 8; ++j) m[r][j] -= f * m[c][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = float(m[i][j + 4]);
    return true;
}

const char* GfxRenderStateName(GfxRenderState s) {
    static const char* const names[] = {
        "ZEnable", "FillMode", "ShadeMode", "ZWriteEnable", "AlphaTestEnable", "SrcBlend", "DestBlend",
        "CullMode", "ZFunc", "AlphaRef", "AlphaFunc", "DitherEnable", "AlphaBlendEnable", "FogEnable",
        "SpecularEnable", "FogColor", "FogTableMode", "FogStart", "FogEnd", "FogDensity", "RangeFogEnable",
        "TextureFactor", "Clipping", "Lighting", "Ambient", "FogVertexMode", "ColorVertex", "LocalViewer",
        "NormalizeNormals", "DiffuseMaterialSource", "SpecularMaterialSource", "AmbientMaterialSource",
        "EmissiveMaterialSource", "ClipPlaneEnable", "PointSize", "PointSizeMin", "PointSpriteEnable",
        "PointScaleEnable", "PointScaleA", "PointScaleB", "PointScaleC", "MultisampleAntialias",
        "PointSizeMax", "ColorWriteEnable", "BlendOp", "DepthBias", "SlopeScaleDepthBias",
        "SeparateAlphaBlendEnable", "SrcBlendAlpha", "DestBlendAlpha", "BlendOpAlpha"};
    // This compares the number of names only. The names are indexed by enum value, so their order
    // must follow GfxRenderState, and a swapped pair would still compile.
    static_assert(sizeof(names) / sizeof(names[0]) == kGfxRenderStateCount);
    uint32_t i = uint32_t(s);
    return i < kGfxRenderStateCount ? names[i] : "?";
}

const char* GfxSamplerStateName(GfxSamplerState s) {
    static const char* const names[] = {"AddressU", "AddressV", "AddressW", "BorderColor", "MagFilter",
                                        "MinFilter", "MipFilter", "MipMapLodBias", "MaxMipLevel", "MaxAnisotropy"};
    static_assert(sizeof(names) / sizeof(names[0]) == kGfxSamplerStateCount);
    uint32_t i = uint32_t(s);
    // The bounds check covers values cast from raw numbers, which would otherwise index past the
    // table.
    return i < kGfxSamplerStateCount ? names[i] : "?";
}

// The table follows the order of GfxStageState, so a new state needs its name at the same
// position.
const char* GfxStageStateName(GfxStageState s) {
    static const char* const names[] = {"ColorOp", "ColorArg1", "ColorArg2", "AlphaOp", "AlphaArg1", "AlphaArg2",
                                        "TexCoordIndex", "TextureTransformFlags", "ColorArg0", "AlphaArg0",
                                        "ResultArg"};
    static_assert(sizeof(names) / sizeof(names[0]) == kGfxStageStateCount);
    uint32_t i = uint32_t(s);
    return i < kGfxStageStateCount ? names[i] : "?";
}

}  // namespace Platform
