/*
 * Shows a single line of text through one static text record that belongs to the window. Each text
 * change goes through SetText, which replaces the record, recomputes the horizontal offset and, if
 * enabled, picks the colour from the amount shown. The renderer measures the text, so alignment
 * depends on both the string and the font size. Most methods do nothing while the record is
 * missing, that is before Init and after Destroy.
 */
#include "ui/KSimpleLabel.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"

IMPLEMENT_KRUNTIME_CLASS(KSimpleLabel, KWindowBase, 0)

namespace {
// The renderer's width of a text, fractional pixels kept.
double SimpleLabelTextWidthExact(const KBasicString& text, int32_t size) {
    // Without a renderer a text measures 0, so it is aligned as if it were empty.
    if (!g_KRenderInterface) return 0.0;
    return double(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
}

int32_t SimpleLabelTextWidth(const KBasicString& text, int32_t size) {
    return int32_t(SimpleLabelTextWidthExact(text, size));
}
}  // namespace

void KSimpleLabel::class_PropertiesSetup() {}

void KSimpleLabel::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    m_bTextAlphaWrite = 0;
    m_nFontSize = kDefaultFontSize;
    // A second Init reuses the record instead of adding another to the window.
    if (!m_pText)
        m_pText = AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    K_GUARD_END(u"KSimpleLabel::Init")
}

void KSimpleLabel::Destroy() {
    m_pText = nullptr;  // freed with the window's static texts
    KWindowBase::Destroy();
}

// The whole record is replaced, including colour, effect and offset. The offset is recomputed next
// for the two alignments AdjustAlign handles, and the money colour overrides the record's own.
void KSimpleLabel::SetText(const SStaticText& record) {
    if (!m_pText) return;
    *m_pText = record;
    AdjustAlign();
    MoneyAmountColorProcess();
    OnDirtyNotify();
}

void KSimpleLabel::SetText(const KBasicString& text) {
    if (!m_pText) return;
    // Starting from a copy keeps the current colour and effect, since the other overload
    // overwrites everything.
    SStaticText record = *m_pText;
    record.m_strText = text;
    record.m_strOriginal = text;
    SetText(record);
}

void KSimpleLabel::SetTextSize(int32_t size) {
    m_nFontSize = size;
    if (!m_pText) return;
    // The text's width changes with the font size, so the offset has to be computed again.
    AdjustAlign();
    MoneyAmountColorProcess();
}

// With m_bMoneyColor on, a colour set here lasts until the next SetText or SetTextSize picks one
// from the amount. The alpha is replaced when drawing.
void KSimpleLabel::SetFontColor(const KColor& color) {
    if (m_pText) m_pText->m_Color = color;
}

void KSimpleLabel::SetFontType(uint8_t style) {
    if (m_pText) m_pText->m_byEffect = style;
}

void KSimpleLabel::AdjustAlign() {
    if (!m_pText) return;
    // The width stays fractional: only the final offset is truncated, so a
    // text 40.5 wide on a label 100 wide starts at 59 ("right") or 79 ("center").
    const double w = SimpleLabelTextWidthExact(m_pText->m_strText, m_nFontSize);
    // Other alignment values leave the record's offset as it is. A text wider than the label gets
    // a negative offset: 120.5 on a label of 100 starts at -20.
    if (m_nHAlign == 1)
        m_pText->m_nX = int32_t(double(m_nWidth) - w);
    else if (m_nHAlign == 4)
        m_pText->m_nX = int32_t(double(m_nWidth) - w / 2.0);
}

int KSimpleLabel::MoneyAmountColorProcess() {
    if (!m_bMoneyColor) return 0;
    if (m_pText) m_pText->m_Color = GetMoneyAmountDifferColor(m_pText->m_strText);
    return 1;
}

void KSimpleLabel::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    // Drawn into its dialog's cache, the text is not drawn again over it.
    const bool inCache = mode == 0 && m_bCached;
    if (m_pText && g_KRenderInterface && !inCache) {
        KColor color = m_pText->m_Color;
        // The window's alpha is put into a copy, so the stored colour stays unchanged from frame
        // to frame.
        color.a = GetAlphaLevel(0);
        KRenderInterface* renderer = g_KRenderInterface;
        if (m_pText->m_byEffect == 2) renderer->SetTextColorOutline(&color);
        renderer->DrawText(place.x + m_pText->m_nX, place.y, m_pText->m_strText.c_str(), &color,
                           int32_t(m_pText->m_byEffect), m_bTextAlphaWrite || mode == 1 ? 1 : 0, m_nFontSize);
        if (m_pText->m_byEffect == 2) {
            // The outline colour is renderer state that outlasts this call, so it is set back to
            // opaque black for texts drawn later.
            const KColor black{255, 0, 0, 0};
            renderer->SetTextColorOutline(&black);
        }
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KSimpleLabel::RenderWindow")
}

int KSimpleLabel::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    // Read before Text, because SetText already consults the flag.
    if (LayoutReadInt(element, "MoneyColor", v)) m_bMoneyColor = v;
    KBasicString text;
    if (LayoutReadText(element, "Text", text)) {
        SStaticText record;
        record.m_strText = text;
        record.m_strOriginal = text;
        // The label takes the text's width at the default font size, whatever FontSize says below.
        // A right-aligned text that is 40 wide at that size and 50.5 at the chosen one therefore
        // starts at -10.
        m_nWidth = SimpleLabelTextWidth(text, kDefaultFontSize);
        SetText(record);
    }
    if (LayoutReadInt(element, "FontSize", v)) {
        SetTextSize(v);
    } else {
        KBasicString word;
        // FontSize may also be a word; an unknown one leaves the size unchanged.
        if (LayoutReadText(element, "FontSize", word)) {
            const int32_t size = StringConvertToFontSize(word);
            if (size != kFontSizeUnknown) SetTextSize(size);
        }
    }
    // Channels missing from the layout count as 255, so without any colour attribute the text
    // turns white. A FontColor word is applied later and wins over the numbers.
    KColor color{255, 255, 255, 255};
    if (LayoutReadInt(element, "FontColorR", v)) color.r = uint8_t(v);
    if (LayoutReadInt(element, "FontColorG", v)) color.g = uint8_t(v);
    if (LayoutReadInt(element, "FontColorB", v)) color.b = uint8_t(v);
    SetFontColor(color);
    KBasicString word;
    if (LayoutReadText(element, "FontColor", word)) SetFontColor(StringConvertToColor(word));
    if (LayoutReadInt(element, "TextAlphaWrite", v)) m_bTextAlphaWrite = v;
    if (LayoutReadText(element, "FontType", word))
        SetFontType(uint8_t(GetFontTypeEnum(word)));
    else
        SetFontType(1);
    return 1;
    K_GUARD_END(u"KSimpleLabel::XMLSetProperties")
}
