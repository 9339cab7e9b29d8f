// KD3DSprite: screen tiles, scaled, turned about their centre, tinted and
// blended.
#include "render/KD3DSprite.h"

#include "resources/CommonResource.h"
#include "GfxDevice.h"
#include "render/KD3DInterface.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "core/LogManager.h"

using namespace Platform;

KD3DSprite* g_pKD3DSprite = nullptr;

namespace {

// Pre-transformed vertex: x and y are already screen pixels. The member order must match kTileFvf
// (position with rhw, diffuse colour, one texture coordinate pair), because DrawPrimitiveUP reads
// the array raw.
struct TileVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kTileFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1;

// The device puts pixel centres on whole coordinates: tiles move by half a
// pixel so that an unscaled tile maps each texel onto one pixel.
constexpr float kPixelCentre = 0.5f;

// The offset sits in row 3, for points multiplied as row vectors. A default KMatrix has to be the
// identity for this to work.
KMatrix Translation(float x, float y) {
    KMatrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

// With row vectors the product applies a first and b second, so arguments are written in the order
// of the steps.
KMatrix Multiply(const KMatrix& a, const KMatrix& b) {
    KMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// The factors count even where blending is false: DrawTile turns blending on when alpha is not to
// be written, and then uses them.
struct BlendRow {
    bool blending;
    uint32_t source, destination;
};
// Gives the colour factors only; DrawTile sets those for alpha. The result is source * first +
// destination * second: at source alpha 0.25, mode 1 mixes a quarter of the tile with three
// quarters of what lies beneath, while mode 3 adds that quarter to all of it.
BlendRow BlendOf(int32_t mode) {
    switch (mode) {
        case 0: return {false, GfxBlend::One, GfxBlend::Zero};
        case 1: return {true, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha};
        case 2: return {false, GfxBlend::One, GfxBlend::One};
        case 3: return {true, GfxBlend::SrcAlpha, GfxBlend::One};
        case 4: return {true, GfxBlend::Zero, GfxBlend::SrcAlpha};
        case 5: return {true, GfxBlend::Zero, GfxBlend::SrcColor};
        // Premultiplied colour: a dialog's cached picture, whose colour was
        // already multiplied by its alpha when drawn into the cache.
        case kTileBlendPremultiplied: return {true, GfxBlend::One, GfxBlend::InvSrcAlpha};
        default: return {true, GfxBlend::One, GfxBlend::Zero};
    }
}

// The states the tile sets for itself, put back after the draw.
constexpr GfxRenderState kOwnRenderStates[] = {
    GfxRenderState::AlphaFunc,  GfxRenderState::CullMode, GfxRenderState::FillMode,
    GfxRenderState::FogEnable,  GfxRenderState::Lighting, GfxRenderState::SpecularEnable,
    GfxRenderState::BlendOp,    GfxRenderState::BlendOpAlpha, GfxRenderState::ColorWriteEnable,
    GfxRenderState::ClipPlaneEnable,
};
constexpr GfxStageState kOwnStageStates[] = {
    GfxStageState::ColorOp, GfxStageState::ColorArg1, GfxStageState::ColorArg2, GfxStageState::AlphaOp,
    GfxStageState::AlphaArg1, GfxStageState::AlphaArg2, GfxStageState::TexCoordIndex,
    GfxStageState::TextureTransformFlags,
};
constexpr GfxSamplerState kOwnSamplerStates[] = {
    GfxSamplerState::MagFilter, GfxSamplerState::MinFilter, GfxSamplerState::MipFilter,
    GfxSamplerState::AddressU,  GfxSamplerState::AddressV,
};

// Scope guard for the draw: the constructor reads the device state, the destructor writes it back.
// The arrays take their sizes from the lists above, so a further state needs just an entry there.
// Alpha test, blending and depth write are not listed and keep the values DrawTile gives them.
class SavedTileStates {
public:
    explicit SavedTileStates(GfxDevice* d) : m_pDevice(d) {
        for (size_t i = 0; i < std::size(kOwnRenderStates); ++i) m_Render[i] = d->GetRenderState(kOwnRenderStates[i]);
        for (size_t i = 0; i < std::size(kOwnStageStates); ++i) m_Stage[i] = d->GetTextureStageState(0, kOwnStageStates[i]);
        m_Stage1Color = d->GetTextureStageState(1, GfxStageState::ColorOp);
        m_Stage1Alpha = d->GetTextureStageState(1, GfxStageState::AlphaOp);
        for (size_t i = 0; i < std::size(kOwnSamplerStates); ++i) m_Sampler[i] = d->GetSamplerState(0, kOwnSamplerStates[i]);
        m_Texture.Assign(d->GetTexture(0));
        m_Declaration.Assign(d->GetVertexDeclaration());
        m_nFvf = d->GetFVF();
        GfxVertexBuffer* stream = nullptr;
        d->GetStreamSource(0, &stream, &m_nStreamOffset, &m_nStreamStride);
        m_Stream = GfxRef<GfxVertexBuffer>(stream, false);  // the query handed us a reference
    }
    ~SavedTileStates() {
        GfxDevice* d = m_pDevice;
        for (size_t i = 0; i < std::size(kOwnRenderStates); ++i) d->SetRenderState(kOwnRenderStates[i], m_Render[i]);
        for (size_t i = 0; i < std::size(kOwnStageStates); ++i) d->SetTextureStageState(0, kOwnStageStates[i], m_Stage[i]);
        d->SetTextureStageState(1, GfxStageState::ColorOp, m_Stage1Color);
        d->SetTextureStageState(1, GfxStageState::AlphaOp, m_Stage1Alpha);
        for (size_t i = 0; i < std::size(kOwnSamplerStates); ++i) d->SetSamplerState(0, kOwnSamplerStates[i], m_Sampler[i]);
        d->SetTexture(0, m_Texture.Get());
        // The vertex format comes back as a declaration if one was set, and as an FVF code only
        // without one.
        if (m_Declaration)
            d->SetVertexDeclaration(m_Declaration.Get());
        else
            d->SetFVF(m_nFvf);
        if (m_Stream) d->SetStreamSource(0, m_Stream.Get(), m_nStreamOffset, m_nStreamStride);
    }
    SavedTileStates(const SavedTileStates&) = delete;
    SavedTileStates& operator=(const SavedTileStates&) = delete;

private:
    GfxDevice* m_pDevice;
    uint32_t m_Render[std::size(kOwnRenderStates)] = {};
    uint32_t m_Stage[std::size(kOwnStageStates)] = {};
    uint32_t m_Stage1Color = 0, m_Stage1Alpha = 0;
    uint32_t m_Sampler[std::size(kOwnSamplerStates)] = {};
    GfxRef<GfxBaseTexture> m_Texture;
    GfxRef<GfxVertexDeclaration> m_Declaration;
    uint32_t m_nFvf = 0;
    GfxRef<GfxVertexBuffer> m_Stream;
    uint32_t m_nStreamOffset = 0, m_nStreamStride = 0;
};

}  // namespace

// The property object is destroyed only while the object system is still up; after that the
// pointer is just dropped.
KD3DSprite::~KD3DSprite() {
    if (m_pMaterialProp && KObject::IsSystemUp()) DestroyMaterialProperity(m_pMaterialProp);
    m_pMaterialProp = nullptr;
    if (m_pDevice) CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D::Destroy Sprite success\n");
    m_pDevice = nullptr;
}

// Returns 0 on success and -1 for a null device, which leaves the members unchanged. A repeated
// call replaces the device but keeps an existing property object.
int KD3DSprite::Init(GfxDevice* device) {
    K_GUARD_BEGIN
    if (!device) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KD3D::Create Sprite Error\n");
        return -1;
    }
    m_pDevice = device;
    // The material-name form needs the object system; tools and tests
    // without it draw textures only.
    if (!m_pMaterialProp && KObject::IsSystemUp() && KRuntimeClass::FindKRuntimeClass(u"KMaterialProperity"))
        m_pMaterialProp = CreateMaterialProperity();
    return 0;
    K_GUARD_END(u"KD3DSprite::Init")
}

// The form the others end in. Source values are in texels, the destination is the top left corner
// in pixels before turning. It computes four screen corners on the CPU, then draws them as two
// triangles. A null or cube texture, or a missing device, draws nothing.
void KD3DSprite::DrawTile(GfxBaseTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, int32_t alphaTest, uint8_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (!texture || !m_pDevice || texture->IsCube()) return;
    const KColor tint = color ? *color : KColor(255, 255, 255, 255);
    // Source edges are cut to whole texels: srcX 3.7 with width 10.9 gives left 3 and right 13. A
    // width or height below 1 leaves no area to draw.
    const int32_t left = int32_t(srcX), top = int32_t(srcY);
    const int32_t right = left + int32_t(width), bottom = top + int32_t(height);
    if (right <= left || bottom <= top) return;

    // Modes 0 and 2 do not blend, so a translucent tint would not let the background through; they
    // change to 1 and 3, which weight the tile by its alpha.
    if (tint.a < 255) {
        if (blendMode == 0) blendMode = 1;
        else if (blendMode == 2) blendMode = 3;
    }

    // Brings the tile's centre to the origin, because scaling and turning act about the origin.
    m_matCenter = Translation(-width / 2.0f, -height / 2.0f);
    m_matScaling = KMatrix();
    m_matScaling.m[0][0] = scaleX;
    m_matScaling.m[1][1] = scaleY;
    KRotation turn;
    turn.yaw = rotation;  // about the screen normal
    m_matRotation = KRotationMatrix(turn);
    // Puts the centre where the scaled tile's centre belongs. With dstX 10, width 64 and scaleX 2
    // the offset is 74: the left edge, at -32 * 2 = -64, lands on 10.
    m_matPlacement = Translation(dstX + scaleX * width / 2.0f, dstY + scaleY * height / 2.0f);
    // The order matters: scaling after the turn would skew the tile when scaleX and scaleY differ,
    // and placing before it would swing the tile about the screen's origin.
    m_matCombined = Multiply(Multiply(Multiply(m_matCenter, m_matScaling), m_matRotation), m_matPlacement);

    const float texWidth = float(texture->LevelWidth(0)), texHeight = float(texture->LevelHeight(0));
    const float cornerX[4] = {0.0f, float(right - left), 0.0f, float(right - left)};
    const float cornerY[4] = {0.0f, 0.0f, float(bottom - top), float(bottom - top)};
    TileVertex v[4];
    const uint32_t argb = tint.ToARGB();
    for (int i = 0; i < 4; ++i) {
        const KMatrix& m = m_matCombined;
        const float x = cornerX[i] * m.m[0][0] + cornerY[i] * m.m[1][0] + m.m[3][0];
        const float y = cornerX[i] * m.m[0][1] + cornerY[i] * m.m[1][1] + m.m[3][1];
        // Stored before the half-pixel shift, so these are the corners in plain screen
        // coordinates.
        m_LastCorners[i] = {x, y, 0.0f};
        // Texture coordinates are fractions of level 0: texels 16 to 48 of a 64-texel width become
        // 0.25 to 0.75.
        v[i] = {x - kPixelCentre, y - kPixelCentre, 0.0f, 1.0f, argb, (float(left) + cornerX[i]) / texWidth,
                (float(top) + cornerY[i]) / texHeight};
    }

    GfxDevice* d = m_pDevice;
    {
        // Has to stand before the first state change; its destructor runs at the closing brace,
        // after the draw.
        SavedTileStates saved(d);
        // What a tile needs of its own: the texture tinted by the colour,
        // smooth filtering, both faces, nothing of lights or fog, and the
        // alpha test passing non-zero alpha.
        d->SetTexture(0, texture);
        d->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::Modulate);
        d->SetTextureStageState(0, GfxStageState::ColorArg1, GfxTa::Texture);
        d->SetTextureStageState(0, GfxStageState::ColorArg2, GfxTa::Diffuse);
        d->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::Modulate);
        d->SetTextureStageState(0, GfxStageState::AlphaArg1, GfxTa::Texture);
        d->SetTextureStageState(0, GfxStageState::AlphaArg2, GfxTa::Diffuse);
        d->SetTextureStageState(0, GfxStageState::TexCoordIndex, 0);
        d->SetTextureStageState(0, GfxStageState::TextureTransformFlags, GfxTtf::Disable);
        d->SetTextureStageState(1, GfxStageState::ColorOp, GfxTop::Disable);
        d->SetTextureStageState(1, GfxStageState::AlphaOp, GfxTop::Disable);
        d->SetSamplerState(0, GfxSamplerState::MagFilter, GfxFilter::Linear);
        d->SetSamplerState(0, GfxSamplerState::MinFilter, GfxFilter::Linear);
        d->SetSamplerState(0, GfxSamplerState::MipFilter, GfxFilter::None);
        // Without clamping, linear filtering at the texture's edge could mix in texels from the
        // opposite side.
        d->SetSamplerState(0, GfxSamplerState::AddressU, GfxAddress::Clamp);
        d->SetSamplerState(0, GfxSamplerState::AddressV, GfxAddress::Clamp);
        d->SetRenderState(GfxRenderState::AlphaFunc, GfxCmp::Greater);
        d->SetRenderState(GfxRenderState::CullMode, GfxCull::None);
        d->SetRenderState(GfxRenderState::FillMode, GfxFill::Solid);
        d->SetRenderState(GfxRenderState::FogEnable, 0);
        d->SetRenderState(GfxRenderState::Lighting, 0);
        d->SetRenderState(GfxRenderState::SpecularEnable, 0);
        d->SetRenderState(GfxRenderState::BlendOp, GfxBlendOp::Add);
        d->SetRenderState(GfxRenderState::BlendOpAlpha, GfxBlendOp::Add);
        d->SetRenderState(GfxRenderState::ColorWriteEnable, GfxColorWrite::All);
        d->SetRenderState(GfxRenderState::ClipPlaneEnable, 0);
        d->SetFVF(kTileFvf);

        // The caller's choices.
        BlendRow row = BlendOf(blendMode);
        // Keeping the destination's alpha needs blending on, since the separate alpha factors have
        // no effect without it. Mode 0 still replaces the colour, through One and Zero.
        if (alphaWrite == 0) row.blending = true;
        d->SetRenderState(GfxRenderState::AlphaTestEnable, alphaTest ? 1 : 0);
        // The tested alpha is texture alpha times tint alpha, so the reference shrinks with the
        // tint and a fading tile keeps its outline. Reference 128 with tint alpha 127 gives 16256
        // / 255 = 63.
        if (alphaTest) d->SetRenderState(GfxRenderState::AlphaRef, (uint32_t(alphaRef) * tint.a / 255u) & 0xFFu);
        d->SetRenderState(GfxRenderState::AlphaBlendEnable, row.blending ? 1 : 0);
        if (row.blending) {
            d->SetRenderState(GfxRenderState::SrcBlend, row.source);
            d->SetRenderState(GfxRenderState::DestBlend, row.destination);
        }
        d->SetRenderState(GfxRenderState::SeparateAlphaBlendEnable, 1);
        // With alphaWrite 0 the factors are Zero and One, which leave the stored alpha untouched.
        d->SetRenderState(GfxRenderState::SrcBlendAlpha, alphaWrite ? GfxBlend::One : GfxBlend::Zero);
        // Written alpha composes "over" what is there (a + d(1 - a)), so a
        // picture drawn into a transparent cache and then drawn from it
        // covers as it would drawn directly.
        d->SetRenderState(GfxRenderState::DestBlendAlpha, alphaWrite ? GfxBlend::InvSrcAlpha : GfxBlend::One);
        d->SetRenderState(GfxRenderState::ZWriteEnable, 0);

        d->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(TileVertex));
    }
    // Depth writing is switched on outright, whatever it was before the call; a caller that wants
    // it off has to set it again.
    d->SetRenderState(GfxRenderState::ZWriteEnable, 1);
    if (alphaWrite == 0) d->SetRenderState(GfxRenderState::SeparateAlphaBlendEnable, 0);
    K_GUARD_END(u"KD3DSprite::DrawTile")
}

// Finds the device texture and settles alpha test, reference and blend mode before drawing. A
// texture with no device counterpart is skipped silently.
void KD3DSprite::DrawResourceTile(KTexture* texture, bool create, float srcX, float srcY, float dstX, float dstY,
                                  float width, float height, float scaleX, float scaleY, int32_t rotation,
                                  const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    if (!texture) return;
    // A handle of -1 sends the texture to the renderer first, but only if create is set; otherwise
    // the tile is skipped.
    if (texture->m_nTextureHandle == -1) {
        if (!create || !g_KRenderInterface) return;
        g_KRenderInterface->SetTextureResource(texture);
    }
    // The renderer is the only owner of device textures.
    KD3DInterface* renderer = dynamic_cast<KD3DInterface*>(g_KRenderInterface);
    GfxBaseTexture* device = renderer ? renderer->FindDeviceTexture(texture) : nullptr;
    if (!device) return;
    int32_t alphaTest = 1;
    uint8_t reference = uint8_t(alphaRef);
    // A reference above 255 lets the texture decide: its mask flag, reference and blending type
    // replace the caller's values. From 0 to 255 the test is on, so reference 0 drops just the
    // pixels of zero alpha.
    if (alphaRef > 255) {
        alphaTest = texture->m_bMask;
        reference = uint8_t(texture->m_nAlphaRef);
        blendMode = texture->m_nBlendingType;
    }
    DrawTile(device, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color, alphaWrite, alphaTest,
             reference, blendMode);
}

// Passing the pointer's address selects the form that may create the device texture. Address and
// pointer may both be null.
void KD3DSprite::DrawTile(KTexture** texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (!texture) return;
    DrawResourceTile(*texture, true, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                     alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KD3DSprite::DrawTile")
}

// Draws only a texture that already has a handle; it does not ask the renderer to create one.
void KD3DSprite::DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    DrawResourceTile(texture, false, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                     alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KD3DSprite::DrawTile")
}

void KD3DSprite::DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY,
                          float width, float height, float scaleX, float scaleY, int32_t rotation,
                          const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (materialName.IsEmpty() || !m_pMaterialProp) return;
    KMaterial* material = nullptr;
    bool noted = false;
    // Only the last name that failed is remembered, so a missing picture drawn every frame is not
    // looked up each time. Any other name starts a new lookup, and a success clears the memory.
    if (m_strMissingMaterial.IsEmpty() || m_strMissingMaterial != materialName) {
        m_pMaterialProp->SetFullPkgName(materialName);
        material = m_pMaterialProp->DirectGetResource();
        m_strMissingMaterial = material ? KBasicString() : materialName;
    } else {
        noted = m_nMissingNotedEpoch == CCommonResource::FallbackEpoch();
    }
    // The first miss goes through FallbackPicture with the name and stores the epoch; repeats in
    // the same epoch take this branch.
    if (!material && noted) {
        material = CCommonResource::FallbackPictureNoted();
    } else if (!material) {
        // Read before the note: a fresh start between the two only means
        // the name is noted once more.
        m_nMissingNotedEpoch = CCommonResource::FallbackEpoch();
        material = CCommonResource::FallbackPicture(materialName, u"KD3DSprite");
    }
    // The kind check is what makes the cast below valid; other kinds of material draw nothing.
    if (!material || material->GetClassKind() != eClassKind_Texture) return;
    KTexture* texture = static_cast<KTexture*>(material);
    DrawResourceTile(texture, true, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                     alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KD3DSprite::DrawTile")
}
