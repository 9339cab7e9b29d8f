/*
 * A button that shows an icon area and a caption beside it, drawn over a cached image when one
 * exists. XMLSetProperties loads the layout and SetTxt fits and aligns the caption, shortening it
 * in the English region, where QueryTipData then offers the full text as a tip. RenderWindow draws
 * the icon pictures, lets RenderButtonTxt add the caption, and finishes with the static texts.
 * MoneyAmountColorProcess may move a money amount out of the caption into such a static text, so
 * it needs SetTxt to have run.
 */
#include "ui/KTextButton.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTextButton, KButtonBase, 0)

namespace {
constexpr int kTextButtonLogCategory = 13;

// Measures in the same font size the caption is drawn with. Without a render interface the width
// is 0, so nothing gets shortened and right or centre alignment is computed as if the text were
// empty.
float TextButtonWidth(const KBasicString& text) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0.0f;
    return g_KRenderInterface->CalcTextWidth(text.c_str(), KTextButton::kCaptionSize, 0);
}

bool TextButtonEnglish() { return KSystemConfig::Instance()->IsEnglishRegion(); }
}  // namespace

void KTextButton::class_PropertiesSetup() {}

void KTextButton::InitWindow() {
    K_GUARD_BEGIN
    KButtonBase::InitWindow();
    // KColor takes alpha first, as the white in RenderWindow shows, so this value is opaque yellow
    // and not transparent white.
    for (int32_t i = 0; i < m_vecStaticText.Count(); ++i)
        if (m_vecStaticText[i]) m_vecStaticText[i]->m_Color2 = KColor{255, 255, 255, 0};
    K_GUARD_END(u"KTextButton::InitWindow")
}

int KTextButton::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    KButtonBase::OnLButtonDown(origin, cursor);
    // The base handler runs first, so the state tested here is the one it left behind. A redraw is
    // asked for only when a caption exists that may have to shift with the press.
    if (m_nButtonState != eButtonState_Disabled && !m_Caption.m_strText.IsEmpty()) OnDirtyNotify();
    return 1;
}

int KTextButton::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    KButtonBase::OnLButtonUp(origin, cursor);
    if (m_nButtonState != eButtonState_Disabled && !m_Caption.m_strText.IsEmpty()) OnDirtyNotify();
    return 1;
}

void KTextButton::OnIntoWindow() {
    K_GUARD_BEGIN
    KButtonBase::OnIntoWindow();
    CTipManager* tips = CTipManager::Instance();
    // A hidden button never asks for a tip. A nonzero answer counts as failure and is logged, and
    // HideTip2 runs either way.
    if (IsVisible() && tips->ShowTip(GetWindowPos(), this, -1, m_nWidth, m_nHeight) != 0)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTextButtonLogCategory, u"KTextButton ShowTip\n");
    tips->HideTip2();
    K_GUARD_END(u"KTextButton::OnIntoWindow")
}

void KTextButton::OnLeaveWindow() {
    K_GUARD_BEGIN
    KButtonBase::OnLeaveWindow();
    CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KTextButton::OnLeaveWindow")
}

// Centres the icon vertically against the present m_nHeight, so the button height has to be set
// before this call. A height of 20 with an icon of 30 gives -5, meaning the icon sticks out above
// and below.
void KTextButton::SetIconSize(int32_t width, int32_t height) {
    m_nPicWidth = width;
    m_nPicHeight = height;
    m_nPicY = (m_nHeight - height) / 2;
    OnDirtyNotify();
}

void KTextButton::SetTxt(const SStaticText& record, int32_t hAlign, int32_t vAlign) {
    K_GUARD_BEGIN
    m_Caption.m_strOriginal = record.m_strText;
    if (TextButtonEnglish()) {
        SStaticText copy = record;
        copy.m_bShortened = 0;
        // Room for the caption is what the icon leaves, less one caption size. A width of 120 with
        // an icon of 30 and a caption size of 12, for instance, leaves 78.
        const int32_t room = m_nWidth - m_nPicWidth - kCaptionSize;
        if (!copy.m_strText.IsEmpty() && TextButtonWidth(copy.m_strText) > float(room)) {
            KBasicString shown;
            StringTooLongProcess1(shown, room, kCaptionSize, copy.m_bShortened, KBasicString(u"..."), record.m_strText);
            copy.m_strText = shown;
        }
        // Only the text, the flag and the position are taken over here, so the caption keeps its
        // colour. The other branch replaces the whole record, colour included.
        m_Caption.m_bShortened = copy.m_bShortened;
        m_Caption.m_strText = copy.m_strText;
        m_Caption.m_nX = copy.m_nX;
        m_Caption.m_nY = copy.m_nY;
    } else {
        m_Caption = record;
        // Needed again, because the assignment above has just overwritten m_strOriginal with the
        // record's own.
        m_Caption.m_strOriginal = record.m_strText;
    }
    const float width = TextButtonWidth(m_Caption.m_strText);
    // Alignment uses the width of the text as shown, after shortening, and spans the whole button
    // with the icon area included. For a button of 100 and a text of 40, code 1 gives 60 and code
    // 4 gives 30. Codes not listed keep the record's position, and the vertical codes below work
    // the same way.
    if (hAlign == 0) m_Caption.m_nX = 0;
    else if (hAlign == 1) m_Caption.m_nX = int32_t(float(m_nWidth) - width);
    else if (hAlign == 4) m_Caption.m_nX = int32_t((float(m_nWidth) - width) * 0.5f);
    const float height = g_KRenderInterface ? g_KRenderInterface->GetFontHeight(kCaptionSize, 0) : 0.0f;
    if (vAlign == 2) m_Caption.m_nY = 0;
    else if (vAlign == 3) m_Caption.m_nY = int32_t(float(m_nHeight) - height);
    else if (vAlign == 4) m_Caption.m_nY = int32_t((float(m_nHeight) - height) * 0.5f);
    K_GUARD_END(u"KTextButton::SetTxt")
}

void KTextButton::MoneyAmountColorProcess() {
    K_GUARD_BEGIN
    const bool english = TextButtonEnglish();
    std::u16string text(m_Caption.m_strText.c_str());
    std::u16string amount;
    size_t start = std::u16string::npos;
    // Collects the first run of amount characters and blanks them in the text. In the English
    // region digits count only after a $ or comma, so "Item 3 costs $1,200" yields "$1,200";
    // elsewhere a digit can start the run too, and the same text yields "3".
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool mark = c == u'$' || c == u',';
        const bool digit = c >= u'0' && c <= u'9';
        const bool inRun = start != std::u16string::npos;
        const bool takes = english ? (mark || (inRun && digit)) : (mark || digit);
        if (takes) {
            if (!inRun) start = i;
            amount.push_back(c);
            // A space replaces each character instead of removing it, so the caption keeps its
            // length and a gap for the amount.
            text[i] = u' ';
        } else if (inRun) {
            break;
        }
    }
    if (amount.empty()) return;
    m_Caption.m_strText = KBasicString(std::u16string_view(text));
    const KBasicString amountText{std::u16string_view(amount)};
    KColor color = GetMoneyAmountDifferColor(amountText);
    // An all-zero colour is taken as no special colour, and the amount then looks like the rest of
    // the caption.
    if (color.a == 0 && color.r == 0 && color.g == 0 && color.b == 0) color = m_Caption.m_Color;
    const KBasicString before{std::u16string_view(text).substr(0, start)};
    // The amount starts where the text before the run ends, measured in pixels. SetTxt must have
    // fixed m_nX by now, since later changes to the caption position do not move this text.
    const int32_t x = m_Caption.m_nX + int32_t(TextButtonWidth(before));
    AddStaticText(amountText, x, m_Caption.m_nY, color, KColor{255, 255, 255, 255});
    K_GUARD_END(u"KTextButton::MoneyAmountColorProcess")
}

void KTextButton::RenderButtonTxt(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const int32_t s = m_nButtonState;
    const int32_t d = m_nDisplayState;
    // The cached image already shows this state, so drawing the caption again would be wasted.
    if (mode == 0 && m_bCached && s == d) return;
    if (m_Caption.m_strText.IsEmpty() || !g_KRenderInterface) return;
    const float X = float(origin.x + m_nX);
    const float Y = float(origin.y + m_nY);
    const uint8_t alpha = GetAlphaLevel(0);
    auto textPic = [&](int32_t index) {
        // The count is tested before AccessCutPic because that call would otherwise create the
        // missing slot.
        if (!m_pSpellTile || index >= m_pSpellTile->m_vecCutPic.Count()) return;
        const SCutPicData* pic = m_pSpellTile->AccessCutPic(index);
        if (!pic || pic->m_strPicName.IsEmpty()) return;
        // The text picture covers the part of the button to the right of the icon, plus 3 pixels.
        m_pSpellTile->DrawSpellTile(index, X + float(m_nPicWidth), Y, float(m_nWidth - m_nPicWidth + 3),
                                    float(m_nHeight), 1.0f, 1.0f, 0, KColor{alpha, 255, 255, 255}, 0, -1, 1);
    };
    auto caption = [&](bool shifted, const KColor* grey) {
        KColor color = grey ? *grey : m_Caption.m_Color;
        // The button's alpha level replaces the colour's own, so the 255 in the grey below has no
        // effect.
        color.a = alpha;
        const int32_t x = int32_t(X) + m_Caption.m_nX + (shifted ? m_nTextOffsetX : 0);
        const int32_t y = int32_t(Y) + m_Caption.m_nY + (shifted ? m_nTextOffsetY : 0);
        g_KRenderInterface->DrawText(x, y, m_Caption.m_strText.c_str(), &color, int32_t(0), 0, kCaptionSize);
    };
    // The display state picks the look, while the button state decides whether a hovered button is
    // also held down. In that case both text pictures are drawn and the caption shifts.
    switch (d) {
        case eButtonState_Pressed:
            textPic(6);
            caption(true, nullptr);
            break;
        case eButtonState_Disabled: {
            const KColor grey{255, 200, 200, 200};
            caption(false, &grey);
            break;
        }
        case eButtonState_Hover:
            if (mode != 1) textPic(5);
            if (s == eButtonState_Pressed) {
                textPic(6);
                caption(true, nullptr);
            } else {
                caption(false, nullptr);
            }
            break;
        default:
            caption(false, nullptr);
            break;
    }
    K_GUARD_END(u"KTextButton::RenderButtonTxt")
}

void KTextButton::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const int32_t s = m_nButtonState;
    const int32_t d = m_nDisplayState;
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    auto areaPic = [&](int32_t index, int32_t alphaWrite) {
        if (!m_pSpellTile) return;
        if (index >= 0 && index >= m_pSpellTile->m_vecCutPic.Count()) return;
        // A negative index means the painter's current picture, which also brings its back
        // pictures along and may create a missing slot.
        if (index < 0) {
            m_pSpellTile->DrawSpellTile(float(place.x), float(place.y + m_nPicY), float(m_nPicWidth),
                                        float(m_nPicHeight), 1.0f, 1.0f, 0, white, alphaWrite, -1, 1);
            return;
        }
        const SCutPicData* pic = m_pSpellTile->AccessCutPic(index);
        if (!pic || pic->m_strPicName.IsEmpty()) return;
        m_pSpellTile->DrawSpellTile(index, float(place.x), float(place.y + m_nPicY), float(m_nPicWidth),
                                    float(m_nPicHeight), 1.0f, 1.0f, 0, white, alphaWrite, -1, 1);
    };
    // The base picture and the one for the button state are skipped only when a cached image
    // already holds them.
    if (mode != 0 || !m_bCached) {
        areaPic(-1, 1);
        // The button state doubles as the slot number. State 0 needs no second picture, as the
        // base has just been drawn.
        if (s != 0) areaPic(s, 1);
    }
    int32_t state = d;
    // Mode 1 marks the button as cached and uses the lasting button state for the icon. A
    // transient display state such as hover is laid over the cached image in later calls, where d
    // differs from s.
    if (mode == 1) {
        m_bCached = 1;
        state = s;
    } else if (m_bCached && d == s) {
        m_bNeedCalculateAlpha = 1;
        return;
    }
    if (state == eButtonState_Pressed) areaPic(1, 1);
    else if (state == eButtonState_Hover) areaPic(3, 0);
    RenderButtonTxt(origin, mode);
    // Static texts come last, so an amount split off by MoneyAmountColorProcess appears over its
    // gap in the caption.
    KWindowBase::RenderStaticText(place, mode, 0, 0);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KTextButton::RenderWindow")
}

int KTextButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    m_nTextOffsetX = 1;
    m_nTextOffsetY = 1;
    if (const TiXmlElement* pic = element->FirstChildElement("TextPressedPic")) XMLSetCutPicProperties(this, 6, pic);
    if (const TiXmlElement* pic = element->FirstChildElement("TextHoverPic")) XMLSetCutPicProperties(this, 5, pic);
    KButtonBase::XMLSetProperties(element);
    // The base class must have read the button size by now. The icon then defaults to the whole
    // button, and IconWidth or IconHeight can each replace its own part.
    SetIconSize(m_nWidth, m_nHeight);
    int32_t iconWidth = m_nPicWidth, iconHeight = m_nPicHeight;
    LayoutReadInt(element, "IconWidth", iconWidth);
    LayoutReadInt(element, "IconHeight", iconHeight);
    SetIconSize(iconWidth, iconHeight);
    int32_t v = 0;
    if (LayoutReadInt(element, "TextOffsetSizeX", v)) m_nTextOffsetX = v;
    if (LayoutReadInt(element, "TextOffsetSizeY", v)) m_nTextOffsetY = v;
    int32_t textWidth = -1;
    auto takeText = [&](const KBasicString& text) {
        SStaticText record;
        record.m_strText = text;
        record.m_strOriginal = text;
        SetTxt(record, m_nHAlign, m_nVAlign);
        // The full text is measured, not the shortened one, and it becomes the button width until
        // an explicit Width below replaces it. The icon size has to be settled earlier because
        // SetTxt subtracts it.
        textWidth = int32_t(TextButtonWidth(text));
        m_nWidth = textWidth;
    };
    KBasicString text;
    if (LayoutReadText(element, "Text", text)) takeText(text);
    if (LayoutReadInt(element, "UIStrID", v) && KWindowManager::Exists()) {
        KBasicString looked;
        // A string found by id replaces the one from Text, as it is applied second. The answer 0
        // means found; other answers keep the earlier caption.
        if (KWindowManager::Instance()->GetUIStringbyID(v, &looked) == 0) takeText(looked);
    }
    // Explicit positions and colours are read after the text because SetTxt would overwrite them.
    // FontColor comes last and so wins over the three single channels.
    if (LayoutReadInt(element, "TextX", v)) m_Caption.m_nX = v;
    if (LayoutReadInt(element, "TextY", v)) m_Caption.m_nY = v;
    if (LayoutReadInt(element, "FontColorR", v)) m_Caption.m_Color.r = uint8_t(v);
    if (LayoutReadInt(element, "FontColorG", v)) m_Caption.m_Color.g = uint8_t(v);
    if (LayoutReadInt(element, "FontColorB", v)) m_Caption.m_Color.b = uint8_t(v);
    if (LayoutReadText(element, "FontColor", text)) m_Caption.m_Color = StringConvertToColor(text);
    if (LayoutReadInt(element, "Width", v)) {
        int32_t adjust = 0;
        // AdjustWidth lets the text push the button wider: Width 80 with a text of 95 becomes 95
        // when it is nonzero and stays 80 when it is not. A textWidth of -1 says that no text was
        // taken.
        if (LayoutReadInt(element, "AdjustWidth", adjust) && adjust != 0 && textWidth >= 0 && v < textWidth)
            v = textWidth;
        m_nWidth = v;
    }
    return 1;
    K_GUARD_END(u"KTextButton::XMLSetProperties")
}

int KTextButton::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                              int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!TextButtonEnglish()) return KButtonBase::QueryTipData(hovered, data, startMode, direction, index);
    // A caption that fits needs no tip, so 1 is returned and data stays untouched. Only a
    // shortened one fills m_TipContent, whose address remains owned by the button.
    if (m_Caption.m_strText.IsEmpty() || !m_Caption.m_bShortened) return 1;
    m_TipContent.Clear();
    m_TipContent.AddNewLineString(m_Caption.m_strOriginal, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = &m_TipContent;
    return 0;
    K_GUARD_END(u"KTextButton::QueryTipData")
}
