// CD3DCacheFont: screen text and world text from the glyph cache, with
// shadow and outline; the camera of world text.
#include <cmath>

#include "render/Font.h"
#include "FontBatch.h"
#include "GfxDevice.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"

using namespace Platform;

using namespace FontDetail;

namespace {

// While this is null, ReadTextCamera takes the camera pointer to be an STextCamera.
FTextCameraReader s_pfnCameraReader = nullptr;

// Screen positions are pixel corners; the device puts pixel centres on whole
// coordinates, so quads move by half a pixel to map texels onto pixels.
constexpr float kPixelCentre = 0.5f;

// Writes one glyph as two triangles, both clockwise on screen, since the text state blocks cull
// counter-clockwise ones. A left edge of 10 becomes 9.5.
void ScreenQuad(FontDetail::TextBatch<STextScreenVertex>& batch, const SGlyphInfo& g, float l, float t, float r,
                float b, uint32_t color) {
    l -= kPixelCentre;
    r -= kPixelCentre;
    t -= kPixelCentre;
    b -= kPixelCentre;
    // Written straight into the locked buffer (never read back from it): a
    // quad built aside and copied over read its vertices back before their
    // stores had landed.
    if (STextScreenVertex* v = batch.QuadSlot()) {
        v[0] = {l, b, 0.9f, 1.0f, color, g.m_fTexLeft, g.m_fTexBottom};
        v[1] = {l, t, 0.9f, 1.0f, color, g.m_fTexLeft, g.m_fTexTop};
        v[2] = {r, b, 0.9f, 1.0f, color, g.m_fTexRight, g.m_fTexBottom};
        v[3] = {r, t, 0.9f, 1.0f, color, g.m_fTexRight, g.m_fTexTop};
        v[4] = {r, b, 0.9f, 1.0f, color, g.m_fTexRight, g.m_fTexBottom};
        v[5] = {l, t, 0.9f, 1.0f, color, g.m_fTexLeft, g.m_fTexTop};
    }
    // Tells the batch which cell the quad samples; if that cell were refilled before the quad is
    // drawn, another glyph would appear.
    batch.NoteCell(g.m_nCellKey);
}

}  // namespace

// ---- the camera of world text --------------------------------------------------------

void SetTextCameraReader(FTextCameraReader reader) { s_pfnCameraReader = reader; }

// Without a reader, camera must really point at an STextCamera, because it is cast unchecked.
// Returns false when either pointer is null.
bool ReadTextCamera(const void* camera, STextCamera* out) {
    if (!camera || !out) return false;
    if (s_pfnCameraReader) return s_pfnCameraReader(camera, out);
    *out = *static_cast<const STextCamera*>(camera);
    return true;
}

namespace FontDetail {

// The triangles tl-tr-bl and br-bl-tr turn the same way, so culling treats both halves alike.
void WorldQuad(TextBatch<STextWorldVertex>& batch, const SGlyphInfo& g, const KVector3& tl, const KVector3& tr,
               const KVector3& bl, const KVector3& br, uint32_t color) {
    const STextWorldVertex v[6] = {
        {tl.x, tl.y, tl.z, color, g.m_fTexLeft, g.m_fTexTop},    {tr.x, tr.y, tr.z, color, g.m_fTexRight, g.m_fTexTop},
        {bl.x, bl.y, bl.z, color, g.m_fTexLeft, g.m_fTexBottom}, {br.x, br.y, br.z, color, g.m_fTexRight, g.m_fTexBottom},
        {bl.x, bl.y, bl.z, color, g.m_fTexLeft, g.m_fTexBottom}, {tr.x, tr.y, tr.z, color, g.m_fTexRight, g.m_fTexTop},
    };
    batch.Quad(v);
    batch.NoteCell(g.m_nCellKey);
}

// Gives the axes that make text face the camera, with toward pointing from the text to the viewer.
// Nothing is written when the camera cannot be read.
bool CameraVectors(void* camera, const KVector3& anchor, KVector3* up, KVector3* side, KVector3* toward, float* d) {
    STextCamera cam;
    if (!ReadTextCamera(camera, &cam)) return false;
    *side = cam.m_Side;
    if (cam.m_bHasAxes) {
        // The viewport's own KViewportBase::GetUp (recomputed) and GetDir.
        *up = cam.m_Up;
        *toward = Mul(cam.m_Dir, -1.0f);
    } else {
        // A bare camera, as the viewport recomputes its up vector: the
        // unscaled view direction crossed with the side vector, normalised.
        const KVector3 toLookAt = Sub(cam.m_LookAt, cam.m_Pos);
        *up = Normalized(Cross(toLookAt, cam.m_Side));
        *toward = Mul(Normalized(toLookAt), -1.0f);
    }
    // The layer offset d grows with distance, so shadows stay visible far away: 0.05 at distance
    // 0, 0.15 at 150 and 0.25 at 300.
    const float distance = std::sqrt(Sub(cam.m_Pos, anchor).LengthSquared());
    *d = distance / 150.0f * 0.1f + 0.05f;
    return true;
}

// World text vertices are already in world coordinates, so any other world matrix would move them
// a second time.
void SetWorldTransformIdentity(GfxDevice* device) {
    const KMatrix identity;
    if (g_KRenderInterface) {
        g_KRenderInterface->SetTransform(uint32_t(GfxTransform::World), &identity);
    } else {
        device->SetTransform(GfxTransform::World, GfxMatrix::Identity());
    }
}

// The offset of line n; a line that was not measured (after a final line
// feed) has none.
float LineOffset(const KVector<float>& offsets, int32_t n) { return n < offsets.Count() ? offsets[n] : 0.0f; }

}  // namespace FontDetail

// ---- the set-up both fonts' text shares -----------------------------------------------

void CD3DCacheFontBase::BeginScreenText(int32_t blend) {
    // Capture must come before Apply, or the saved block would hold the text's own states. Both
    // blocks must exist; DrawText checks CanDrawScreenText first.
    m_pSavedStateBlock->Capture();
    m_pScreenStateBlock->Apply();
    // Comes after Apply so that the blend choice is not overwritten by the block.
    SetScreenTextBlend(m_pDevice, blend);
}

void CD3DCacheFontBase::EndScreenText(int32_t blend) {
    // This state is not recorded in the saved block, so applying that block would not reset it.
    // The blend value must be the one given to BeginScreenText.
    if (!blend) m_pDevice->SetRenderState(GfxRenderState::SeparateAlphaBlendEnable, 0);
    m_pSavedStateBlock->Apply();
}

void CD3DCacheFontBase::EndText() { m_pSavedStateBlock->Apply(); }

void CD3DCacheFontBase::BeginWorldText(uint32_t filter) {
    m_pSavedStateBlock->Capture();
    m_pWorldStateBlock->Apply();
    // A filter of 0 keeps the one recorded in the block. An override needs no clean-up of its own,
    // as the saved block covers both sampler states.
    if (filter) {
        m_pDevice->SetSamplerState(0, GfxSamplerState::MagFilter, filter);
        m_pDevice->SetSamplerState(0, GfxSamplerState::MinFilter, filter);
    }
    m_pDevice->SetFVF(GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1);
    m_pDevice->SetStreamSource(0, m_pWorldVB, 0, sizeof(STextWorldVertex));
    FontDetail::SetWorldTransformIdentity(m_pDevice);
}

// ---- screen text ---------------------------------------------------------------------

int CD3DCacheFont::DrawText(float x, float y, uint32_t color, const char16_t* text, int32_t effect, int32_t blend,
                            int32_t size) {
    K_GUARD_BEGIN
    if (!CanDrawScreenText()) return kFontFail;
    y -= float(m_nVerticalOffset);
    // The height CalcTextWidth measures against, so the pen steps by the
    // widths the callers wrapped the text to.
    const float height = BaseHeight();
    // This equals size / height: size 24 on height 16 gives 1.5.
    const float ratio = (float(size) - height) / height + 1.0f;

    BeginScreenText(blend);
    m_pDevice->SetFVF(GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1);
    m_pDevice->SetStreamSource(0, m_pScreenVB, 0, sizeof(STextScreenVertex));

    FontDetail::TextBatch<STextScreenVertex> batch(m_pDevice, m_pScreenVB);
    if (!batch.Lock()) {
        EndText();
        return kFontFail;
    }
    // Lines after the first start at a whole pixel: with x = 10.7 the first line begins at 10.7
    // and the next at 10.
    const float lineStart = float(int32_t(x));
    const float spacing = float(m_dwSpacing);
    // Converts face pixels to screen pixels. Pixel size 32 drawn at size 24 gives 0.5 * 1.5 =
    // 0.75.
    const float k = m_fBaseScale * ratio;
    const uint32_t shadow = ShadowColor(color);
    // Counts triangles, two for each quad: an outline is four shadow quads plus the text, so 10.
    const uint32_t perGlyph = effect == eTextEffect_Outline ? 10 : effect != 0 ? 4 : 2;
    for (const char16_t* p = text; p && *p; ++p) {
        const char16_t c = *p;
        // Use g before the next fetch, which may evict it from the cache.
        const SGlyphInfo* g = GlyphForBatch(batch, m_Cache, c, m_nPixelSize, m_dwTexWidth, m_dwTexHeight,
                                            [this](char16_t code) { return GetTextureInfo(code); });
        if (c == u'\n') {
            x = lineStart;
            // The terms add up to size + spacing: size 24 with spacing 2 moves the pen down 26.
            y += (float(size) - height) + spacing + height;
        } else if (c == u' ') {
            x += spacing + float(g->m_nAdvance) * m_fBaseScale * ratio;
        } else {
            const float l = x + float(g->m_nLeft) * k;
            const float r = l + float(g->m_nWidth) * k;
            // The bitmap's top is measured from the baseline. With pixel size 32, baseline offset
            // 4, top 20 and k = 0.5, the quad starts (32 - 4 - 20) * 0.5 = 4 pixels below y.
            const float t = y + float(m_nPixelSize - m_nBaselineOffset - g->m_nTop) * k;
            const float b = t + float(g->m_nRows) * k;
            batch.Reserve(perGlyph);
            // Depth always passes for screen text, so draw order decides what covers what: shadows
            // first, the coloured quad last.
            if (effect != 0) ScreenQuad(batch, *g, l + 1, t + 1, r + 1, b + 1, shadow);
            if (effect == eTextEffect_Outline) {
                ScreenQuad(batch, *g, l - 1, t + 1, r - 1, b + 1, shadow);
                ScreenQuad(batch, *g, l + 1, t - 1, r + 1, b - 1, shadow);
                ScreenQuad(batch, *g, l - 1, t - 1, r - 1, b - 1, shadow);
            }
            ScreenQuad(batch, *g, l, t, r, b, color);
            x += spacing + float(g->m_nAdvance) * k * m_fAdvanceFactor;
        }
        batch.FlushWhenFull();
    }
    // Must precede EndScreenText, as quads still in the batch need the text states.
    batch.Finish();
    EndScreenText(blend);
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFont::DrawText")
}

// ---- world text ----------------------------------------------------------------------

int CD3DCacheFont::Draw3DText(void* camera, const KVector3& position, uint32_t color, const KBasicString& text,
                              int32_t effect, float scale, float separation) {
    K_GUARD_BEGIN
    if (!CanDrawWorldText()) return kFontFail;
    KVector3 up, side, toward;
    float d = 0.0f;
    // Fails before BeginWorldText, so there is no device state to put back.
    if (!FontDetail::CameraVectors(camera, position, &up, &side, &toward, &d)) return kFontFail;

    BeginWorldText(0);

    const int32_t measureSize = int32_t(14.0f * scale);
    // Returns the width of the widest line and fills m_vecLineOffset with an offset for each
    // measured line.
    const float widest = FontDetail::MeasureLines(text, m_vecLineOffset, [&](const char16_t* line) {
        float w = 0.0f;
        CalcTextWidth(line, w, measureSize);
        return w;
    });
    // One text unit is 0.1 world units, so 0.05 is half the width and centres the block on
    // position. A widest line of 80 starts 4 units to the side.
    const KVector3 start = Sub(position, Mul(side, widest * 0.05f));
    KVector3 pen = m_vecLineOffset.Count() > 0 ? Add(start, Mul(side, m_vecLineOffset[0] * 0.1f)) : start;

    FontDetail::TextBatch<STextWorldVertex> batch(m_pDevice, m_pWorldVB);
    if (!batch.Lock()) {
        EndText();
        return kFontFail;
    }
    // Only values above 200 widen the gap between layers: 400 gives 2, while 200 or less gives 1.
    const float sep = separation > 200.0f ? separation / 200.0f : 1.0f;
    const float spacing = float(m_dwSpacing);
    const float height = BaseHeight();
    const float k = m_fBaseScale * scale * 0.1f;
    const uint32_t shadow = ShadowColor(color);
    const uint32_t perGlyph = effect == eTextEffect_Outline ? 10 : effect != 0 ? 4 : 2;
    // The text lies nearer the viewer than its shadows, so the depth test cannot let them cover
    // it.
    const KVector3 nearer = Mul(toward, d * sep);
    int32_t line = 0;
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.Length();
    for (; p < end; ++p) {
        const char16_t c = *p;
        const SGlyphInfo* g = GlyphForBatch(batch, m_Cache, c, m_nPixelSize, m_dwTexWidth, m_dwTexHeight,
                                            [this](char16_t code) { return GetTextureInfo(code); });
        const KVector3 step = Mul(side, (spacing + float(g->m_nAdvance) * m_fBaseScale * scale) * 0.1f);
        if (c == u'\n') {
            ++line;
            pen = Sub(Add(start, Mul(side, FontDetail::LineOffset(m_vecLineOffset, line) * 0.1f)),
                      Mul(up, float(line) * (spacing + height * scale) * 0.1f));
        } else if (c == u' ') {
            pen = Add(pen, step);
        } else {
            // Text hangs below the pen: pixel size 32, top 24 and k = 0.05 put the upper edge (32
            // - 24 + 1) * 0.05 = 0.45 units down.
            const KVector3 tl = Sub(Add(pen, Mul(side, float(g->m_nLeft) * k)),
                                    Mul(up, float(m_nPixelSize - g->m_nTop + 1) * k));
            const KVector3 tr = Add(tl, Mul(side, float(g->m_nWidth) * k));
            const KVector3 bl = Sub(tl, Mul(up, float(g->m_nRows) * k));
            const KVector3 br = Add(bl, Mul(side, float(g->m_nWidth) * k));
            auto quad = [&](const KVector3& offset, uint32_t c2) {
                FontDetail::WorldQuad(batch, *g, Add(tl, offset), Add(tr, offset), Add(bl, offset), Add(br, offset), c2);
            };
            batch.Reserve(perGlyph);
            const KVector3 sd = Mul(side, d), ud = Mul(up, d), td = Mul(toward, d * sep);
            // The first shadow stays at the text's own depth. The outline's others move forward by
            // 0.25, 0.5 and 0.75 of the gap, so no two layers share a depth and flicker.
            if (effect != 0) quad(Sub(sd, ud), shadow);
            if (effect == eTextEffect_Outline) {
                quad(Add(Sub(Mul(sd, -1.0f), ud), Mul(td, 0.25f)), shadow);
                quad(Add(Add(sd, ud), Mul(td, 0.5f)), shadow);
                quad(Add(Add(Mul(sd, -1.0f), ud), Mul(td, 0.75f)), shadow);
            }
            quad(nearer, color);
            pen = Add(pen, step);
        }
        batch.FlushWhenFull();
    }
    // Has to run before EndText puts the caller's states back, while the world text states still
    // apply to the remaining quads.
    batch.Finish();
    EndText();
    return kFontOk;
    K_GUARD_END(u"CD3DCacheFont::Draw3DText")
}
