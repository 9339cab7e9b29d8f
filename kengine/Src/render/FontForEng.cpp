// CD3DCacheFontForEng: the glyph-cache font of the English regions (3, 6, 7).
// Two caches: 16-pixel glyphs for screen text, drawn one by one through the
// sprite, and 28-pixel glyphs for world text.
#include "files/EngineManagers.h"
#include "render/Font.h"
#include "FontBatch.h"
#include "GfxDevice.h"
#include "core/KColor.h"
#include "render/KD3DInterface.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"

using namespace Platform;
using namespace FontDetail;

// The region comes from the system configuration when it exists, and otherwise from the engine
// font already in place. It is settled once here, and the spacing and the per-character
// corrections in DrawText depend on it.
CD3DCacheFontForEng::CD3DCacheFontForEng() : CD3DCacheFontBase(kTextureSize) {
    if (KSystemConfig::Exists())
        m_nRegion = KSystemConfig::Instance()->m_nRegionNo;
    else if (g_pEngineFont)
        m_nRegion = g_pEngineFont->GetRegion();
    // Region 6 gets one extra unit between characters. Measuring and drawing both read this
    // member, so a change here moves line breaks as well as glyphs.
    m_nSpacing = m_nRegion == 6 ? 1 : 0;
}

// The glyph records point at cells of the two cache textures, so both caches are emptied before
// the textures are released.
CD3DCacheFontForEng::~CD3DCacheFontForEng() {
    m_Small.Clear();
    m_Large.Clear();
    ReleaseDeviceObjects();
}

int CD3DCacheFontForEng::InitDeviceObjects(GfxDevice* device) {
    K_GUARD_BEGIN
    if (!device) return kFontFail;
    // Both cache textures are created together. A failure code is handed back unchanged, and the
    // advance tables that CharWidth reads are then left unfilled.
    if (const int r = CreateCacheTextures(device, kTextureSize, {&m_pSmallTexture, &m_pLargeTexture}); r != kFontOk)
        return r;
    // The small glyphs are already at the base height: no scaling.
    FillAdvanceTables(1.0f);
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFontForEng::InitDeviceObjects")
}

// Without a device there is nothing to restore, and that still counts as success.
int CD3DCacheFontForEng::RestoreDeviceObjects() {
    K_GUARD_BEGIN
    if (m_pDevice) RestoreTextObjects(nullptr, GfxFilter::Point);
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFontForEng::RestoreDeviceObjects")
}

int CD3DCacheFontForEng::ReleaseDeviceObjects() {
    K_GUARD_BEGIN
    ReleaseDeviceObjectsWith({&m_pSmallTexture, &m_pLargeTexture});
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFontForEng::ReleaseDeviceObjects")
}

// Looks the character up in the 16-pixel cache, whose cells lie in the small texture. Cache,
// texture and cell size belong together and must be changed together.
SGlyphInfo* CD3DCacheFontForEng::GetTextureInfo(char16_t code) {
    K_GUARD_BEGIN
    return CacheGlyph(m_Small, m_pSmallTexture, code, kSmallCell, false);
    K_GUARD_END(u"CD3DCacheFontForEng::GetTextureInfo")
}

// The same lookup for world text, with its own cache and texture, so the two glyph sizes do not
// compete for cells.
SGlyphInfo* CD3DCacheFontForEng::GetTextureInfoLarge(char16_t code) {
    K_GUARD_BEGIN
    return CacheGlyph(m_Large, m_pLargeTexture, code, kLargeCell, true);
    K_GUARD_END(u"CD3DCacheFontForEng::GetTextureInfo")
}

// Estimates a width from the advance tables without touching the glyph cache. Codes from 128 up
// share the advance of entry 0, which also keeps the index inside the ASCII range.
float CD3DCacheFontForEng::CharWidth(char16_t code, int32_t size, bool halfWidthKana) const {
    const int32_t index = code < 128 ? code : 0;
    const float vertical = m_fVertAdvance[index];
    // Widths grow by the size difference relative to the character's vertical advance. With a
    // vertical advance of 20 and size 26 the factor is 1 + 10 / 20 = 1.5, so an advance of 8
    // becomes 12. A vertical advance of zero is replaced by 16 to avoid dividing by it.
    const float grow = 1.0f + (float(size) - 16.0f) / (vertical > 0.0f ? vertical : 16.0f);
    const float width = m_fAdvance[index] * grow;
    return halfWidthKana && IsHalfWidthKana(code) ? width / 2.0f : width;
}

// Adds up spacing and width per character. In region 6, two characters of advance 8 at size 16
// give 2 * (1 + 8) = 18. Null text measures 0, and without a device the caller's width is left
// untouched.
int CD3DCacheFontForEng::CalcTextWidth(const char16_t* text, float& width, int32_t size) {
    if (!m_pDevice) return kFontFail;
    float sum = 0.0f;
    for (const char16_t* p = text; p && *p; ++p) sum += float(m_nSpacing) + CharWidth(*p, size, false);
    width = sum;
    return kFontOk;
}

int CD3DCacheFontForEng::GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) {
    K_GUARD_BEGIN
    if (!m_pDevice) {
        // Without a device nothing can be measured, so the whole text is handed back along with
        // the failure code. Null becomes an empty string because a string view must not be built
        // from a null pointer.
        out = KBasicString(std::u16string_view(text ? text : u""));
        return kFontFail;
    }
    // This is the one measurement here that counts half-width kana at half their width; the other
    // two pass false.
    const std::u16string result =
        FirstTextInWidth(width, text, [&](char16_t c) { return float(m_nSpacing) + CharWidth(c, size, true); });
    out.Assign(result.data(), int32_t(result.size()));
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFontForEng::GetFirstTextInWidth")
}

void CD3DCacheFontForEng::GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out,
                                               uint8_t& lines, int32_t size) {
    K_GUARD_BEGIN
    if (!m_pDevice) {
        out = KBasicString(std::u16string_view(text ? text : u""));
        // The line count is set here too, so the caller can read it even when nothing was
        // measured.
        lines = 1;
        return;
    }
    const std::u16string result = ResizeTextInWidth(
        width, text, lines, [&](char16_t c) { return float(m_nSpacing) + CharWidth(c, size, false); });
    out.Assign(result.data(), int32_t(result.size()));
    K_GUARD_END(u"CD3DCacheFontForEng::GetResizeTextInWidth")
}

// ---- screen text: one sprite tile per glyph -----------------------------------------

int CD3DCacheFontForEng::DrawText(float x, float y, uint32_t color, const char16_t* text, int32_t effect,
                                  int32_t blend, int32_t size) {
    K_GUARD_BEGIN
    (void)effect;  // no shadow or outline in these regions
    if (!CanDrawScreenText()) return kFontFail;
    const SFontInfo* settings = CSystemManager::Exists() ? CSystemManager::Instance()->GetFontInfo() : nullptr;
    // The configured offset lifts the text, since screen y grows downwards.
    y -= float(settings ? settings->m_nVerticalOffset : 0);
    const int32_t pixelSize = settings && settings->m_nPixelSize > 0 ? settings->m_nPixelSize : 16;
    // The two factors work as a pair: sizeScale is size / pixelSize and ratio is pixelSize / 16,
    // so their product is size / 16 whatever the configured pixel size. With size 36 and pixelSize
    // 24 they are 1.5 and 1.5, together 2.25.
    const float sizeScale = float(size) / float(pixelSize);
    const float ratio = float(pixelSize - 16) * 0.0625f + 1.0f;

    BeginScreenText(blend);

    const KColor tint(uint8_t(color >> 24), uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color));
    // Lines after the first start at a whole pixel: with x = 10.7 the first line starts at 10.7
    // and the next ones at 10.
    const float lineStart = float(int32_t(x));
    const float spacing = float(m_nSpacing);
    for (const char16_t* p = text; p && *p; ++p) {
        const char16_t c = *p;
        const SGlyphInfo* g = GetTextureInfo(c);
        if (c == u'\n') {
            x = lineStart;
            // The step reduces to pixelSize * size / pixelSize, so lines are exactly size pixels
            // apart.
            y += float((pixelSize - 16) + 16) * sizeScale;
            continue;
        }
        if (c == u' ') {
            x += float(g->m_nAdvance) * ratio + spacing;
            continue;
        }
        // The glyph record holds its place as fractions of the texture, while the tile call takes
        // texels.
        const float srcX = g->m_fTexLeft * float(m_dwTexWidth);
        const float srcY = g->m_fTexTop * float(m_dwTexHeight);
        const float srcW = float(g->m_nWidth) * ratio;
        float srcH = float(g->m_nRows) * ratio;
        const float dstX = x + float(g->m_nLeft) * ratio;
        // m_nTop counts upwards from the baseline, so a lower glyph gets a larger offset. With top
        // 12, ratio 1 and sizeScale 2 the glyph starts (16 - 12) * 2 = 8 pixels below y.
        float dstY = y + float(16 - g->m_nTop) * ratio * sizeScale;
        // Small corrections of a few characters per region.
        if (m_nRegion == 6 && c == u'W') {
            dstY += 1.0f;
            srcH -= 1.0f;
        } else if (m_nRegion == 6 && c == u'-') {
            dstY += 1.0f;
            srcH -= 3.0f;
        } else if (m_nRegion == 7 && (c == u'(' || c == u')')) {
            dstY += 1.0f;
            srcH -= 2.0f;
        } else if (m_nRegion == 7 && c == u'_') {
            dstY -= 2.0f;
            srcH += 1.0f;
        } else {
            // One pixel down is the normal placement; the branches above differ from it in the
            // source height or, for the underscore, in the direction.
            dstY += 1.0f;
        }
        // The renderer's sprite tile drawing (it does nothing without a sprite).
        if (g->m_nCellKey >= 0)
            KD3DInterface::DrawTile(m_pSmallTexture, srcX, srcY, dstX, dstY, srcW, srcH, sizeScale, sizeScale, 0,
                                    &tint, 1, 1, 0, 1);
        // The pen moves on even when the glyph has no cell and nothing was drawn.
        x += (float(g->m_nAdvance) * ratio + spacing) * sizeScale;
    }
    EndScreenText(blend);
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFontForEng::DrawText")
}

// ---- world text from the large glyphs ------------------------------------------------

int CD3DCacheFontForEng::Draw3DText(void* camera, const KVector3& position, uint32_t color, const KBasicString& text,
                                    int32_t effect, float scale, float separation) {
    K_GUARD_BEGIN
    (void)effect;
    if (!CanDrawWorldText()) return kFontFail;
    KVector3 up, side, toward;
    float d = 0.0f;
    // The camera's axes turn the text to face it. Failing here, before BeginWorldText, leaves no
    // text state to undo.
    if (!CameraVectors(camera, position, &up, &side, &toward, &d)) return kFontFail;
    // The 28-pixel glyphs drawn at the size of 18-pixel text.
    scale *= 0.64285713f;

    BeginWorldText(GfxFilter::Anisotropic);

    // Line widths are measured at size 18 with the reduced scale, and the per-line offsets are
    // stored for the drawing loop below.
    const float widest = MeasureLines(text, m_vecLineOffset, [&](const char16_t* line) {
        float w = 0.0f;
        CalcTextWidth(line, w, 18);
        return w * scale;
    });
    // Moves back by half the widest line to centre the block. The factor 1.5555556 is 28 / 18 and
    // cancels the reduction of scale above; one pixel is 0.1 world units. A widest line of 90
    // moves the start by 90 * 0.1 * 0.5 * 1.5555556 = 7 units.
    const KVector3 start = Sub(position, Mul(side, widest * 0.1f * 0.5f * 1.5555556f));
    KVector3 pen = m_vecLineOffset.Count() > 0 ? Add(start, Mul(side, m_vecLineOffset[0] * 0.1f)) : start;

    TextBatch<STextWorldVertex> batch(m_pDevice, m_pWorldVB, m_pLargeTexture);
    if (!batch.Lock()) {
        // The text state is already open at this point, so it must be closed before leaving.
        EndText();
        return kFontFail;
    }
    // Separations up to 200 count as 1; beyond that the factor grows in proportion, so 500 gives
    // 2.5.
    const float sep = separation > 200.0f ? separation / 200.0f : 1.0f;
    const float spacing = float(m_nSpacing);
    const float k = scale * 0.1f;
    const KVector3 nearer = Mul(toward, d * sep);
    int32_t line = 0;
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.Length();
    for (; p < end; ++p) {
        const char16_t c = *p;
        const SGlyphInfo* g = GlyphForBatch(batch, m_Large, c, kLargeCell, m_dwTexWidth, m_dwTexHeight,
                                            [this](char16_t code) { return GetTextureInfoLarge(code); });
        const KVector3 step = Mul(side, (float(g->m_nAdvance) * scale + spacing) * 0.1f);
        if (c == u'\n') {
            ++line;
            // A new line is placed from start and not from the pen, so the widths of earlier lines
            // have no influence on it.
            pen = Sub(Add(start, Mul(side, LineOffset(m_vecLineOffset, line) * 0.1f)),
                      Mul(up, float(line) * (scale * 16.0f + spacing) * 0.1f));
        } else if (c == u' ') {
            pen = Add(pen, step);
        } else {
            const KVector3 tl =
                Sub(Add(pen, Mul(side, float(g->m_nLeft) * k)), Mul(up, float(17 - g->m_nTop) * k));
            const KVector3 tr = Add(tl, Mul(side, float(g->m_nWidth) * k));
            const KVector3 bl = Sub(tl, Mul(up, float(g->m_nRows) * k));
            const KVector3 br = Add(bl, Mul(side, float(g->m_nWidth) * k));
            WorldQuad(batch, *g, Add(tl, nearer), Add(tr, nearer), Add(bl, nearer), Add(br, nearer), color);
            pen = Add(pen, step);
        }
        // Checked after each character, so that the next quad finds room in the buffer.
        batch.FlushWhenFull();
    }
    // Finish must run before EndText, while the world text state is still set, so that the
    // remaining quads are drawn with it.
    batch.Finish();
    EndText();
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFontForEng::Draw3DText")
}
