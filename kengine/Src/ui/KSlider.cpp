/*
 * Implements a slider whose switch bar moves along a gap, vertically for type 0 and horizontally
 * for type 1. The bar's offset is held in pixels and tied to a value between 0 and the range
 * through m_fUnitsPerPixel. Clicks and drags set a rough pixel offset and pass it to SetPosition,
 * which clamps it, snaps it to a whole value and notifies. Type, sizes and range build on each
 * other and have to be set in that order.
 */
#include "ui/KSlider.h"

#include <tinyxml.h>

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KSlider, KWindowBase, 0)

namespace {
// Value units per pixel; a length of zero or less gives 0, which SetPosition takes as a sign to
// keep the bar at the start.
float SliderUnits(int32_t range, int32_t length) { return length > 0 ? float(range) / float(length) : 0.0f; }
}  // namespace

void KSlider::class_PropertiesSetup() {}

void KSlider::InitWindow() {
    // The children are identified by order alone: gap, start piece, end piece. Missing ones leave
    // their pointers untouched.
    if (m_vecChild.Count() > 0) m_pGapWindow = m_vecChild[0];
    if (m_vecChild.Count() > 1) m_pStartWindow = m_vecChild[1];
    if (m_vecChild.Count() > 2) m_pEndWindow = m_vecChild[2];
}

// Clamps to the range first and to 0 second, so a negative range still ends at 0. With range 100
// over 117 pixels, value 50 puts the bar at 58.5. Listeners are told even if the value did not
// change.
void KSlider::SetPosition(int32_t value) {
    K_GUARD_BEGIN
    if (value > m_nRange) value = m_nRange;
    if (value < 0) value = 0;
    float pos = m_fUnitsPerPixel > 0.0f && SlideLength() > 0 && m_nRange > 0 ? float(value) / m_fUnitsPerPixel : 0.0f;
    if (!std::isfinite(pos)) pos = 0.0f;
    m_fSwitchBarPos = pos;
    m_fValuePos = pos;
    OnScrollBarNotify(GetValue(), this);
    K_GUARD_END(u"KSlider::SetPosition")
}

// Rescales for the new range without moving the bar or notifying, so callers set the position
// afterwards.
void KSlider::SetRange(int32_t range) {
    if (m_nSliderType != 0 && m_nSliderType != 1) return;
    m_nRange = range;
    m_fUnitsPerPixel = SliderUnits(range, SlideLength());
}

// Moves only the picture of the bar: m_fValuePos stays and no one is notified. It works from the
// widths, so it suits the horizontal type: gap 120, bar 20 and 25 percent give 25 pixels.
void KSlider::SetPositionPercent(int32_t percent) {
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    m_fSwitchBarPos = (m_fGapWidth - m_fSwitchBarWidth) * float(percent) / 100.0f;
}

float KSlider::GetPercentRatio() const {
    if (m_nRange <= 0) return 0.0f;
    const float ratio = float(GetValue()) / float(m_nRange);
    return ratio > 1.0f ? 1.0f : ratio;
}

void KSlider::SetPercent(int32_t percent) {
    if (percent < 0) percent = 0;
    // The product is taken in 64 bits so that a large range does not overflow. Fractions are
    // dropped, so 33 percent of 10 is 3, and SetPosition cuts anything above the range.
    SetPosition(int32_t(int64_t(percent) * m_nRange / 100));
}

// The bar can move by the gap's length minus its own. Only the current type's length is refreshed,
// and the scale is left to SetRange, so a size change needs SetRange after it.
void KSlider::UpdateSlideLength() {
    if (m_nSliderType == 0) m_nSlideLengthV = int32_t(m_fGapHeight - m_fSwitchBarHeight);
    else m_nSlideLengthH = int32_t(m_fGapWidth - m_fSwitchBarWidth);
}

void KSlider::SetSizeSliderGap(int32_t width, int32_t height) {
    m_fGapWidth = float(width);
    m_fGapHeight = float(height);
    UpdateSlideLength();
    OnDirtyNotify();
}

void KSlider::SetSizeSwitchBar(int32_t width, int32_t height) {
    m_fSwitchBarWidth = float(width);
    m_fSwitchBarHeight = float(height);
    UpdateSlideLength();
}

void KSlider::SetPicSwitchBar(const KBasicString& normal, const KBasicString& pressed, const KBasicString& hover) {
    if (!m_pSpellTile) return;
    // Entries 1 to 3 are the normal, pressed and hover pictures, the same numbers m_nBarPicState
    // uses to pick one when drawing.
    if (m_pSpellTile->m_vecCutPic.Count() < 4) m_pSpellTile->CreateCutPicDataSize(4);
    m_pSpellTile->CutPicSetName(1, normal);
    m_pSpellTile->CutPicSetName(2, pressed);
    m_pSpellTile->CutPicSetName(3, hover);
}

// Choosing the vertical type also loads a full preset of sizes and pictures, replacing sizes set
// earlier; the horizontal type keeps what is there. An unknown type leaves the current one, but if
// that is vertical the preset is applied again.
void KSlider::SetSliderType(int32_t type) {
    K_GUARD_BEGIN
    if (type == 0 || type == 1) m_nSliderType = type;
    if (m_nSliderType != 0) return;
    m_fSwitchBarWidth = 13.0f;
    m_fSwitchBarHeight = 25.0f;
    m_fGapWidth = 7.0f;
    m_fGapHeight = 142.0f;
    // The gap's 142 minus the bar's 25.
    m_nSlideLengthV = 117;
    m_fUnitsPerPixel = SliderUnits(m_nRange, 117);
    SetPicSwitchBar(KBasicString(u"NCREATE.CRE010"), KBasicString(u"NCREATE.CRE010P"),
                    KBasicString(u"NCREATE.CRE010L"));
    if (m_pGapWindow && m_pGapWindow->m_pSpellTile) m_pGapWindow->m_pSpellTile->CutPicSetName(u"NCREATE.CRE009");
    K_GUARD_END(u"KSlider::SetSliderType")
}

// The result 2 means neither type, and XMLSetProperties skips it.
int32_t KSlider::GetShowActEnum(const KBasicString& text) {
    if (text == KBasicString(u"V")) return 0;
    if (text == KBasicString(u"H")) return 1;
    return 2;
}

bool KSlider::OnSwitchBar(float along, float across) const {
    const bool vertical = m_nSliderType == 0;
    const float length = vertical ? m_fSwitchBarHeight : m_fSwitchBarWidth;
    const float thickness = vertical ? m_fSwitchBarWidth : m_fSwitchBarHeight;
    // The bar is centred across the window: a width of 33 and a thickness of 13 leave 10 on each
    // side, so hits lie strictly between 10 and 23.
    const float c = ((vertical ? float(m_nWidth) : float(m_nHeight)) - thickness) / 2.0f;
    const float a = along - float(kGapMargin);
    return m_fSwitchBarPos < a && a < m_fSwitchBarPos + length && c < across && across < c + thickness;
}

// Tests only the direction of travel, so a click beside the gap but level with it also counts.
bool KSlider::OnGap(float along) const {
    const float gap = m_nSliderType == 0 ? m_fGapHeight : m_fGapWidth;
    return float(kGapMargin) < along && along < float(kGapMargin) + gap;
}

int KSlider::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonDown(origin, cursor);
    const float x = float(cursor.x - origin.x - m_nX);
    const float y = float(cursor.y - origin.y - m_nY);
    const bool vertical = m_nSliderType == 0;
    const float along = vertical ? y : x;
    const float across = vertical ? x : y;
    if (OnSwitchBar(along, across)) {
        m_bDragBar = true;
        m_nBarPicState = 2;
        // Keeps the grabbed point of the bar under the cursor while OnMouseMove drags it.
        m_nDragOffset = int32_t(along - float(kGapMargin) - m_fSwitchBarPos);
        ObtainCapture();
    } else if (OnGap(along)) {
        const float half = (vertical ? m_fSwitchBarHeight : m_fSwitchBarWidth) / 2.0f;
        // Centres the bar on the click. With a bar of 25, range 100 and 117 pixels of travel, a
        // click 72 pixels into the gap gives 59.5, which truncates to value 50 and settles at
        // 58.5. A click nearer the start than half a bar comes out negative and is clamped to 0.
        m_fSwitchBarPos = along - float(kGapMargin) - half;
        SetPosition(int32_t(m_fSwitchBarPos * m_fUnitsPerPixel));
    }
    return 1;
    K_GUARD_END(u"KSlider::OnLButtonDown")
}

int KSlider::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const float x = float(cursor.x - origin.x - m_nX);
    const float y = float(cursor.y - origin.y - m_nY);
    const bool vertical = m_nSliderType == 0;
    const float along = vertical ? y : x;
    if (m_bDragBar) {
        m_fSwitchBarPos = along - float(m_nDragOffset) - float(kGapMargin);
        SetPosition(int32_t(m_fSwitchBarPos * m_fUnitsPerPixel));
    } else {
        // The hover picture is chosen only outside a drag, so the pressed one stays while the bar
        // is being moved.
        m_nBarPicState = OnSwitchBar(along, vertical ? x : y) ? 3 : 1;
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KSlider::OnMouseMove")
}

int KSlider::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    if (m_bDragBar) {
        m_bDragBar = false;
        m_nBarPicState = 1;
        ReleaseCapture();
    } else {
        KWindowBase::OnLButtonUp(origin, cursor);
    }
    return 1;
}

void KSlider::OnLeaveWindow() {
    KWindowBase::OnLeaveWindow();
    // Without this the hover picture would remain, since OnMouseMove is what normally clears it.
    m_nBarPicState = 1;
}

// Mode 1 draws the fixed parts, the gap and for the horizontal type its end pieces; other modes
// draw just the switch bar. The gap is placed with a literal 16 here while the hit tests use
// kGapMargin, so a change to one has to be matched in the other.
void KSlider::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const float X = float(origin.x + m_nX);
    const float Y = float(origin.y + m_nY);
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white{alpha, 255, 255, 255};
    KColor opaque{255, 255, 255, 255};
    if (m_nSliderType != 0) {
        if (mode == 1) {
            // Centres end pieces that are taken to be 16 high: a window of 30 puts them 7 below
            // its top.
            const int32_t sideY = int32_t(Y) + (m_nHeight - 16) / 2;
            if (m_pStartWindow) {
                m_pStartWindow->MoveTo(int32_t(X), sideY, 0);
                m_pStartWindow->DrawCacheBackPic(0.0f, 0.0f, 1.0f, 1.0f, 0, &opaque, 1, -1, 1);
            }
            if (m_pGapWindow && m_pGapWindow->m_pSpellTile)
                m_pGapWindow->m_pSpellTile->DrawSpellTile(X + 16.0f, Y + (float(m_nHeight) - m_fGapHeight) * 0.5f,
                                                          m_fGapWidth, m_fGapHeight, 1.0f, 1.0f, 0,
                                                          KColor{alpha, 127, 108, 42}, 1, -1, 1);
            if (m_pEndWindow) {
                m_pEndWindow->MoveTo(int32_t(X + m_fGapWidth) + 16 + 4, sideY, 0);
                m_pEndWindow->DrawCacheBackPic(0.0f, 0.0f, 1.0f, 1.0f, 0, &opaque, 1, -1, 1);
            }
        } else if (m_pSpellTile && m_nBarPicState < m_pSpellTile->m_vecCutPic.Count()) {
            SCutPicData* pic = m_pSpellTile->AccessCutPic(m_nBarPicState);
            // A whole picture is drawn from the window's top edge, whereas a cut picture is
            // centred on the height.
            if (pic && m_bWholeBarPic && g_KRenderInterface)
                g_KRenderInterface->DrawTile(pic->m_strPicName, 0.0f, 0.0f, X + 16.0f + m_fSwitchBarPos, Y,
                                             m_fSwitchBarWidth, m_fSwitchBarHeight, 1.0f, 1.0f, 0, &white, 0,
                                             uint32_t(-1), 1);
            else if (pic)
                KSpellTileFun::DrawCutPic(*pic, X + 16.0f + m_fSwitchBarPos,
                                          Y + (float(m_nHeight) - m_fSwitchBarHeight) * 0.5f, m_fSwitchBarWidth,
                                          m_fSwitchBarHeight, 1.0f, 1.0f, 0, white, 0, -1, 1);
        }
    } else {
        if (mode == 1) {
            if (m_pGapWindow && m_pGapWindow->m_pSpellTile)
                m_pGapWindow->m_pSpellTile->DrawSpellTile(X + (float(m_nWidth) - m_fGapWidth) * 0.5f, Y + 16.0f,
                                                          m_fGapWidth, m_fGapHeight, 1.0f, 1.0f, 0, white, 1, -1, 1);
        } else if (m_pSpellTile && m_nBarPicState < m_pSpellTile->m_vecCutPic.Count()) {
            if (SCutPicData* pic = m_pSpellTile->AccessCutPic(m_nBarPicState))
                KSpellTileFun::DrawCutPic(*pic, X + (float(m_nWidth) - m_fSwitchBarWidth) * 0.5f,
                                          Y + 16.0f + m_fSwitchBarPos, m_fSwitchBarWidth, m_fSwitchBarHeight, 1.0f,
                                          1.0f, 0, white, 0, -1, 1);
        }
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KSlider::RenderWindow")
}

int KSlider::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KBasicString word;
    // The type goes first because the vertical preset would overwrite sizes read from the layout,
    // and because it decides which slide length those sizes update.
    if (LayoutReadText(element, "Type", word)) {
        const int32_t type = GetShowActEnum(word);
        if (type != 2) SetSliderType(type);
    }
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    // Each setter takes both dimensions, so the one not being read is passed back from its current
    // value and either attribute may be missing.
    if (LayoutReadInt(element, "SizeSliderGapWidth", v)) SetSizeSliderGap(v, int32_t(m_fGapHeight));
    if (LayoutReadInt(element, "SizeSliderGapHeight", v)) SetSizeSliderGap(int32_t(m_fGapWidth), v);
    if (LayoutReadInt(element, "SizeSwitchBarWidth", v)) SetSizeSwitchBar(v, int32_t(m_fSwitchBarHeight));
    if (LayoutReadInt(element, "SizeSwitchBarHeight", v)) SetSizeSwitchBar(int32_t(m_fSwitchBarWidth), v);
    // Range follows the sizes because SetRange derives the scale from the final slide length.
    if (LayoutReadInt(element, "Range", v)) SetRange(v);
    static const char* const kSliderPicElements[] = {"BarEnabledPic", "BarPressedPic", "BarHoverPic"};
    for (int32_t i = 0; i < 3; ++i)
        if (const TiXmlElement* pic = element->FirstChildElement(kSliderPicElements[i]))
            XMLSetCutPicProperties(this, i + 1, pic);
    return 1;
    K_GUARD_END(u"KSlider::XMLSetProperties")
}
