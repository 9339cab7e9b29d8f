// CD3DCacheFont: the glyph cache, its device objects and text measurement;
// the shared cache ring and the state blocks of text drawing.
#include <algorithm>

#include "render/Font.h"
#include "FontBatch.h"
#include "GfxDevice.h"
#include "KD3DInterfaceDetail.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"

using namespace Platform;
using FontDetail::IsHalfWidthKana;
using KD3DDetail::ReleaseRef;

// ---- the cache ring ------------------------------------------------------------------

void SGlyphCache::Clear() {
    // m_CharMap owns the glyph records and m_CellMap only points at them, so both are emptied
    // together. Every SGlyphInfo pointer handed out earlier dangles after this.
    m_CharMap.Clear();
    m_CellMap.Clear();
    m_nCursorX = 0;
    m_nCursorY = 0;
}

// Returns a borrowed pointer, or null when the code is not cached. Glyphs without a cell are found
// too, so a blank character is not fetched from the face again. The pointer lasts until Place
// reuses the glyph's cell or Clear runs.
SGlyphInfo* SGlyphCache::Find(int32_t code) {
    std::unique_ptr<SGlyphInfo>* found = m_CharMap.FindValue(code);
    return found ? found->get() : nullptr;
}

// Works out which cell Place would use next, without moving the cursor. The two wrap tests must
// stay identical to those in Place, or the answer names the wrong cell. With a 256 texel texture,
// side 25 and the cursor at (250, 0), 275 passes the edge, so the result is cell (0, 25), key 25 *
// 65536 = 1638400.
int32_t SGlyphCache::NextCellKey(int32_t side, uint32_t texWidth, uint32_t texHeight) const {
    int32_t x = m_nCursorX, y = m_nCursorY;
    if (uint32_t(x + side) >= texWidth) {
        y += side;
        x = 0;
    }
    if (uint32_t(y + side) >= texHeight) y = 0;
    // The row goes in the upper 16 bits and the column in the lower, so keys are unique while x
    // stays below 65536.
    return y * 65536 + x;
}

// Takes ownership of info on both paths, so the caller must not delete it. True means a cell was
// assigned and x and y were written; false leaves x and y untouched. The code should not be cached
// yet, which CacheGlyph ensures by calling Find first.
bool SGlyphCache::Place(SGlyphInfo* info, int32_t code, int32_t side, uint32_t texWidth, uint32_t texHeight,
                        int32_t* x, int32_t* y) {
    // Eviction goes from cell to glyph to character, so the glyph has to know its own code.
    info->m_nCode = code;
    // Real keys are never negative, so -1 marks a glyph that has no cell.
    info->m_nCellKey = -1;
    // Empty glyphs take no cell; neither does a glyph whose cell cannot fit
    // the texture at all (a device with tiny textures).
    if (info->m_nWidth < 1 || info->m_nRows < 1 || side < 1 || uint32_t(side) >= texWidth ||
        uint32_t(side) >= texHeight) {
        // The glyph is still remembered, so the next lookup finds its metrics without asking the
        // face again.
        m_CharMap.InsertUniqueResize(code, std::unique_ptr<SGlyphInfo>(info));
        return false;
    }
    // A cell that would end exactly at the texture's edge is never used.
    if (uint32_t(m_nCursorX + side) >= texWidth) {
        // Cells are squares of one size, so a new row starts exactly one side lower.
        m_nCursorY += side;
        m_nCursorX = 0;
    }
    // Past the last row the cursor returns to the top, so the cells filled longest ago are reused
    // first.
    if (uint32_t(m_nCursorY + side) >= texHeight) m_nCursorY = 0;
    const int32_t key = m_nCursorY * 65536 + m_nCursorX;
    info->m_nCellKey = key;

    // The ring has wrapped: the glyph that held this cell is forgotten.
    if (SGlyphInfo** held = m_CellMap.FindValue(key)) {
        // The code is copied out first: erasing the cell entry invalidates held, and erasing the
        // character entry destroys the glyph itself.
        const int32_t oldCode = (*held)->m_nCode;
        m_CellMap.Erase(key);
        m_CharMap.Erase(oldCode);
    }
    // The coordinates span the glyph's own box, not the whole cell. For a glyph 12 texels wide at
    // x = 50 in a 256 texel texture, they run from 50/256 to 62/256.
    info->m_fTexLeft = float(m_nCursorX) / float(texWidth);
    info->m_fTexTop = float(m_nCursorY) / float(texHeight);
    info->m_fTexRight = float(m_nCursorX + info->m_nWidth) / float(texWidth);
    info->m_fTexBottom = float(m_nCursorY + info->m_nRows) / float(texHeight);
    *x = m_nCursorX;
    *y = m_nCursorY;
    // The cursor may now stand too close to the right edge for another cell; the next call moves
    // it to a new row before using it.
    m_nCursorX += side;
    m_CharMap.InsertUniqueResize(code, std::unique_ptr<SGlyphInfo>(info));
    // This entry is a plain pointer to the glyph that m_CharMap owns, which is why the two maps
    // must lose a glyph together.
    m_CellMap.InsertUniqueResize(key, info);
    return true;
}

// ---- shared device objects -----------------------------------------------------------

namespace FontDetail {

// Limits the wanted side to what the device supports and reports the shrink factor. Wanting 2048
// on a device limited to 1024 gives side 1024 and ratio 0.5. Without a device, or when the caps
// query fails, the wanted side is kept and the ratio is 1. The wanted side must not be zero,
// because it is the divisor.
uint32_t TextureSideFor(GfxDevice* device, uint32_t wanted, float* ratio) {
    GfxCaps caps;
    uint32_t side = wanted;
    if (device && GfxSucceeded(device->GetDeviceCaps(&caps))) {
        // A height limit of zero counts as not reported; taking the minimum with it would lose the
        // width limit as well.
        const uint32_t limit = caps.MaxTextureHeight ? std::min(caps.MaxTextureWidth, caps.MaxTextureHeight)
                                                     : caps.MaxTextureWidth;
        if (limit > 0 && limit < wanted) side = limit;
    }
    *ratio = float(side) / float(wanted);
    return side;
}

// Creates one managed vertex buffer for each vertex layout. If the second creation fails, the
// first buffer stays in the caller's pointer and is still the caller's to release.
bool CreateTextBuffers(GfxDevice* device, GfxVertexBuffer** screen, GfxVertexBuffer** world) {
    // XYZRHW positions are already in screen space and skip the transforms. Each format must match
    // its vertex struct and the SetFVF call made when drawing.
    constexpr uint32_t screenFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1;
    constexpr uint32_t worldFvf = GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1;
    constexpr uint32_t vertices = CD3DCacheFont::kBufferVertices;
    if (GfxFailed(device->CreateVertexBuffer(vertices * sizeof(STextScreenVertex), GfxUsage::WriteOnly, screenFvf,
                                             GfxPool::Managed, screen))) {
        *screen = nullptr;
        return false;
    }
    if (GfxFailed(device->CreateVertexBuffer(vertices * sizeof(STextWorldVertex), GfxUsage::WriteOnly, worldFvf,
                                             GfxPool::Managed, world))) {
        *world = nullptr;
        return false;
    }
    return true;
}

namespace {

// Between BeginStateBlock and EndStateBlock the device records the Set calls instead of applying
// them. The values put into the saved block do not matter: Capture later overwrites them with the
// device's current ones. On failure the blocks already made are left for the caller to release.
bool RecordEachTextStateBlock(GfxDevice* device, GfxTexture* texture, uint32_t filter, GfxStateBlock** saved,
                              GfxStateBlock** screen, GfxStateBlock** world) {
    GfxStateBlock** blocks[3] = {saved, screen, world};
    for (int b = 0; b < 3; ++b) {
        if (GfxFailed(device->BeginStateBlock())) return false;
        if (texture) device->SetTexture(0, texture);
        device->SetRenderState(GfxRenderState::ZFunc, GfxCmp::Always);
        device->SetRenderState(GfxRenderState::ZWriteEnable, 0);
        device->SetRenderState(GfxRenderState::ZEnable, GfxZBuffer::True);
        device->SetRenderState(GfxRenderState::AlphaBlendEnable, 1);
        device->SetRenderState(GfxRenderState::SrcBlend, GfxBlend::SrcAlpha);
        device->SetRenderState(GfxRenderState::DestBlend, GfxBlend::InvSrcAlpha);
        device->SetRenderState(GfxRenderState::AlphaTestEnable, 1);
        device->SetRenderState(GfxRenderState::AlphaRef, 1);
        device->SetRenderState(GfxRenderState::CullMode, GfxCull::CCW);
        device->SetRenderState(GfxRenderState::FogEnable, 0);
        device->SetSamplerState(0, GfxSamplerState::MagFilter, filter);
        device->SetSamplerState(0, GfxSamplerState::MinFilter, filter);
        // Colour and alpha are the texel multiplied by the vertex colour, so one cached glyph can
        // be drawn both as shadow and as text.
        device->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::Modulate);
        device->SetTextureStageState(0, GfxStageState::ColorArg1, GfxTa::Texture);
        device->SetTextureStageState(0, GfxStageState::ColorArg2, GfxTa::Diffuse);
        device->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::Modulate);
        device->SetTextureStageState(0, GfxStageState::AlphaArg1, GfxTa::Texture);
        device->SetTextureStageState(0, GfxStageState::AlphaArg2, GfxTa::Diffuse);
        device->SetTextureStageState(0, GfxStageState::TexCoordIndex, 0);
        device->SetTextureStageState(0, GfxStageState::TextureTransformFlags, GfxTtf::Disable);
        // Block 1 is for screen text. Its alpha factors take effect only while
        // SeparateAlphaBlendEnable is on; Zero and One then keep the target's alpha unchanged.
        if (b == 1) {
            device->SetRenderState(GfxRenderState::ZFunc, GfxCmp::Always);
            device->SetRenderState(GfxRenderState::ZWriteEnable, 0);
            device->SetRenderState(GfxRenderState::SrcBlendAlpha, GfxBlend::Zero);
            device->SetRenderState(GfxRenderState::DestBlendAlpha, GfxBlend::One);
        } else if (b == 2) {
            // World text is hidden by nearer geometry and writes depth itself. Lighting is off
            // because the vertices have no normals and carry their final colour.
            device->SetRenderState(GfxRenderState::ZFunc, GfxCmp::LessEqual);
            device->SetRenderState(GfxRenderState::ZWriteEnable, 1);
            device->SetRenderState(GfxRenderState::Lighting, 0);
        }
        if (GfxFailed(device->EndStateBlock(blocks[b])) || !*blocks[b]) return false;
    }
    return true;
}

}  // namespace

// Gives all three blocks or none. A failure can come before any pointer is written, so on entry
// each must be null or hold a reference that may be released.
bool RecordTextStateBlocks(GfxDevice* device, GfxTexture* texture, uint32_t filter, GfxStateBlock** saved,
                           GfxStateBlock** screen, GfxStateBlock** world) {
    if (RecordEachTextStateBlock(device, texture, filter, saved, screen, world)) return true;
    ReleaseRef(*saved);
    ReleaseRef(*screen);
    ReleaseRef(*world);
    return false;
}

}  // namespace FontDetail

// ---- CD3DCacheFontBase ---------------------------------------------------------------

int CD3DCacheFontBase::CreateCacheTextures(GfxDevice* device, uint32_t wanted,
                                           std::initializer_list<GfxTexture**> textures) {
    m_pDevice = device;
    // Cells and texture coordinates follow the texture that was really made.
    m_dwTexWidth = m_dwTexHeight = FontDetail::TextureSideFor(device, wanted, &m_fTextureRatio);
    // Textures made before a failure stay in the caller's pointers, to be given up by
    // ReleaseDeviceObjectsWith.
    for (GfxTexture** texture : textures) {
        // There is a single mip level, so CacheGlyph has only level 0 to fill.
        const GfxResult r =
            device->CreateTexture(m_dwTexWidth, m_dwTexHeight, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, texture);
        if (GfxFailed(r)) {
            *texture = nullptr;
            return int(r);
        }
    }
    return kFontOk;
}

// Looks up codes 0 to 127 through GetTextureInfo, which also places them in the cache. The texture
// size must therefore be set before this runs. An advance of 12 at scale 0.5 is stored as 6.
void CD3DCacheFontBase::FillAdvanceTables(float scale) {
    for (int32_t k = 0; k < 128; ++k) {
        const SGlyphInfo* info = GetTextureInfo(char16_t(k));
        m_fAdvance[k] = float(info->m_nAdvance) * scale;
        m_fVertAdvance[k] = float(info->m_nVertAdvance) * scale;
    }
    // Slot 0 is overwritten last with the reference character, because CharWidth uses it for every
    // code from 128 up.
    const SGlyphInfo* reference = GetTextureInfo(kReferenceChar);
    m_fAdvance[0] = float(reference->m_nAdvance) * scale;
    m_fVertAdvance[0] = float(reference->m_nVertAdvance) * scale;
}

// Needs m_pDevice to be set. If either buffer fails, no state blocks are recorded, and the caller
// is not told.
void CD3DCacheFontBase::RestoreTextObjects(GfxTexture* texture, uint32_t filter) {
    if (!FontDetail::CreateTextBuffers(m_pDevice, &m_pScreenVB, &m_pWorldVB)) return;
    // The texture is recorded in the blocks, so applying the screen or world block also binds the
    // glyph texture, and the saved block can bring back the one bound before.
    FontDetail::RecordTextStateBlocks(m_pDevice, texture, filter, &m_pSavedStateBlock, &m_pScreenStateBlock,
                                      &m_pWorldStateBlock);
}

void CD3DCacheFontBase::ReleaseTextObjects() {
    ReleaseRef(m_pScreenVB);
    ReleaseRef(m_pWorldVB);
    ReleaseRef(m_pSavedStateBlock);
    ReleaseRef(m_pScreenStateBlock);
    ReleaseRef(m_pWorldStateBlock);
}

// Clearing m_pDevice makes the measuring methods answer kFontFail or copy their text through until
// a device is set again.
void CD3DCacheFontBase::ReleaseDeviceObjectsWith(std::initializer_list<GfxTexture**> textures) {
    ReleaseTextObjects();
    for (GfxTexture** texture : textures) ReleaseRef(*texture);
    m_pDevice = nullptr;
}

// Returns the cached glyph, or fetches its metrics, gives it a cell and copies its pixels there.
// The cache owns the result, and a later call may evict it, so use it before asking for another
// glyph.
SGlyphInfo* CD3DCacheFontBase::CacheGlyph(SGlyphCache& cache, GfxTexture* texture, char16_t code, int32_t side,
                                          bool large) {
    if (SGlyphInfo* cached = cache.Find(code)) return cached;
    SGlyphInfo* info = new SGlyphInfo();
    if (g_pEngineFont) {
        if (large)
            g_pEngineFont->GetFontInfoLarge(code, *info);
        else
            g_pEngineFont->GetFontInfo(code, *info);
    }
    int32_t x = 0, y = 0;
    uint8_t* bits = nullptr;
    GfxLockedRect locked;
    // Place stands before the texture test so that the glyph is cached even when there is no
    // texture to draw into.
    if (cache.Place(info, code, side, m_dwTexWidth, m_dwTexHeight, &x, &y) && texture) {
        // Only this cell is locked, so pBits points at the cell's top left texel while Pitch
        // remains the distance between texture rows.
        const GfxRect cell{x, y, x + side, y + side};
        if (GfxSucceeded(texture->LockRect(0, &locked, &cell, 0))) bits = static_cast<uint8_t*>(locked.pBits);
    }
    // Consumes the face's glyph even when there is nowhere to put it.
    if (g_pEngineFont) g_pEngineFont->CopyGlyphToTexture(*info, side, locked.Pitch, bits);
    // bits is set only when the lock succeeded, so it also tells whether there is anything to
    // unlock.
    if (bits) texture->UnlockRect(0);
    return info;
}

// ---- CD3DCacheFont ---------------------------------------------------------------------

CD3DCacheFont::CD3DCacheFont() : CD3DCacheFontBase(kTextureSize) { RefreshFontInfo(); }

CD3DCacheFont::~CD3DCacheFont() {
    m_Cache.Clear();
    ReleaseDeviceObjects();
}

// Reads the face's metrics again and returns the font height; without an engine font the previous
// metrics stay. A change of size clears the cache, so no glyph pointer may be held across this
// call.
int CD3DCacheFont::RefreshFontInfo() {
    const int32_t oldPixelSize = m_nPixelSize;
    if (g_pEngineFont) {
        m_nPixelSize = g_pEngineFont->GetPixelSize();
        m_nBaselineOffset = g_pEngineFont->GetBaselineOffset();
        m_nVerticalOffset = g_pEngineFont->GetVerticalOffset();
        m_fAdvanceFactor = g_pEngineFont->GetAdvanceFactor();
    }
    if (m_nPixelSize < 1) m_nPixelSize = 16;  // the face refuses such sizes; never divide by them
    // Scales any face to a nominal 16 pixels: a pixel size of 32 gives 0.5.
    m_fBaseScale = 16.0f / float(m_nPixelSize);
    // The scale is single precision, the product exact: 25 x 0.64f is just
    // below 16, so some sizes give 15.
    m_nFontHeight = int32_t(double(m_nPixelSize) * double(m_fBaseScale));
    // Cells of another size would overlap the cached ones without evicting
    // them, and the tables would keep the old metrics: start over.
    if (m_nPixelSize != oldPixelSize && m_Cache.m_CharMap.Count() > 0) {
        m_Cache.Clear();
        // Without a device the tables wait for InitDeviceObjects, which fills them from the
        // current scale.
        if (m_pDevice) FillAdvanceTables(m_fBaseScale);
    }
    return m_nFontHeight;
}


int CD3DCacheFont::InitDeviceObjects(GfxDevice* device) {
    K_GUARD_BEGIN
    if (!device) return kFontFail;
    if (const int r = CreateCacheTextures(device, kTextureSize, {&m_pTexture}); r != kFontOk) return r;
    // Comes after the texture, because filling the tables draws glyphs into it.
    FillAdvanceTables(m_fBaseScale);
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFont::InitDeviceObjects")
}

// Returns kFontOk even when there is no device or the objects could not be made, so the result
// does not show whether text can be drawn.
int CD3DCacheFont::RestoreDeviceObjects() {
    K_GUARD_BEGIN
    if (m_pDevice) RestoreTextObjects(m_pTexture, GfxFilter::Anisotropic);
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFont::RestoreDeviceObjects")
}

int CD3DCacheFont::ReleaseDeviceObjects() {
    K_GUARD_BEGIN
    ReleaseDeviceObjectsWith({&m_pTexture});
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFont::ReleaseDeviceObjects")
}

// The cell side is the pixel size, so the glyphs in the texture depend on m_nPixelSize staying the
// same until the cache is cleared.
SGlyphInfo* CD3DCacheFont::GetTextureInfo(char16_t code) {
    K_GUARD_BEGIN
    return CacheGlyph(m_Cache, m_pTexture, code, m_nPixelSize, false);
    K_GUARD_END(u"CD3DCacheFont::GetTextureInfo")
}

// Scales the stored advance by the growth from base height to size. With height 16, size 24,
// advance 8 and vertical advance 20, grow is 1 + 8/20 = 1.4 and the width 11.2.
float CD3DCacheFont::CharWidth(char16_t code, int32_t size) const {
    const int32_t index = code < 128 ? code : 0;
    // H is the single-precision product P x 16 / P, not the truncated font
    // height: 16 for P = 25, whose font height is 15.
    const float height = BaseHeight();
    const float vertical = m_fVertAdvance[index];
    // A face without vertical metrics scales by the font height instead.
    const float grow = 1.0f + (float(size) - height) / (vertical > 0.0f ? vertical : height);
    const float width = m_fAdvance[index] * grow;
    // Codes from 128 up share the reference character's advance, and half-width kana take half of
    // it.
    return code >= 128 && IsHalfWidthKana(code) ? width / 2.0f : width;
}

// Adds the spacing after every character, the last included. Null text measures 0, and width is
// left untouched when there is no device.
int CD3DCacheFont::CalcTextWidth(const char16_t* text, float& width, int32_t size) {
    if (!m_pDevice) return kFontFail;
    float sum = 0.0f;
    for (const char16_t* p = text; p && *p; ++p) sum += float(m_dwSpacing) + CharWidth(*p, size);
    width = sum;
    return kFontOk;
}

int CD3DCacheFont::GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) {
    K_GUARD_BEGIN
    if (!m_pDevice) {
        out = KBasicString(std::u16string_view(text ? text : u""));
        return kFontFail;
    }
    // The callback is the same sum per character as in CalcTextWidth, so a cut line and its
    // measured width agree.
    const std::u16string result = FontDetail::FirstTextInWidth(
        width, text, [&](char16_t c) { return float(m_dwSpacing) + CharWidth(c, size); });
    out.Assign(result.data(), int32_t(result.size()));
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFont::GetFirstTextInWidth")
}

// Without a device the text comes back unwrapped and counts as one line.
void CD3DCacheFont::GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                                         int32_t size) {
    K_GUARD_BEGIN
    if (!m_pDevice) {
        out = KBasicString(std::u16string_view(text ? text : u""));
        lines = 1;
        return;
    }
    const std::u16string result = FontDetail::ResizeTextInWidth(
        width, text, lines, [&](char16_t c) { return float(m_dwSpacing) + CharWidth(c, size); });
    out.Assign(result.data(), int32_t(result.size()));
    K_GUARD_END(u"CD3DCacheFont::GetResizeTextInWidth")
}

// Unlike the overload above, this counts columns, not pixels, and needs no device. The letter A
// followed by U+4E2D gives 1 + 2 = 3.
int32_t CD3DCacheFont::CalcTextWidth(const char16_t* text) {
    if (!text) return 0;
    const bool japanese = KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo == 2;
    int32_t columns = 0;
    for (const char16_t* c = text; *c; ++c) {
        const char16_t u = *c;
        bool wide = (u >= 0x4E00 && u <= 0x9FA3) || (u >= 0xFF01 && u <= 0xFF5E) || (u >= 0x3001 && u <= 0x301E);
        // Kana take two columns only in this region; elsewhere, or without a configuration, they
        // take one. Half-width kana lie outside these ranges and always take one.
        if (japanese) wide = wide || (u >= 0x3040 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF);
        columns += wide ? 2 : 1;
    }
    return columns;
}
