/*
 * Lays out and draws a text label of one or more lines. SetText is the centre: it stores the text,
 * then ParseSpecialString splits it into paragraphs, FixStringToParagraph_ByWidth cuts these into
 * m_vecLines, and AdjustAlign works out the horizontal offsets that RenderWindow uses. A new width
 * or font size runs SetText again on the stored original. In the English region a single-line text
 * too wide for the label is flagged as shortened, and hovering then offers the full text as a tip.
 */
#include "ui/KLabel.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/ClassPropertiesRiri.h"
#include "core/EngineFeatureSwitches.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KLabel, KSimpleLabel, 0)


void KLabel::class_PropertiesSetup() {}

// Without a renderer every text measures 0 and so seems to fit; text set that early is not cut
// until it is laid out again.
int32_t KLabel::Width(const KBasicString& text) const {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || text.IsEmpty()) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), m_nFontSize, 0));
    K_GUARD_END(u"KLabel::Width")
}

// The widest flag lets the line count towards m_nMaxLineWidth, which stands in for the label width
// in the hit test when no width is set.
void KLabel::AddLine(const KBasicString& line, bool widest) {
    K_GUARD_BEGIN
    m_vecLines.push_back(line);
    if (widest) m_nMaxLineWidth = std::max(m_nMaxLineWidth, Width(line));
    K_GUARD_END(u"KLabel::AddLine")
}

// The old layout is dropped before the check for m_pText, so without a text object the label ends
// up with no lines. The return value is that of MoneyAmountColorProcess.
int KLabel::SetText(const KBasicString& text) {
    K_GUARD_BEGIN
    m_vecLines.clear();
    m_vecLineOffsets.clear();
    m_nMaxLineWidth = 0;
    if (!m_pText) return 0;
    m_pText->m_strText = text;
    m_pText->m_strOriginal = text;
    m_pText->m_bShortened = 0;
    // Judged on the whole text, and only for a label that has a width and does not wrap.
    // OnIntoWindow and QueryTipData rely on this flag.
    if (!m_bWordWrapping && m_nLabelWidth >= 0) m_pText->m_bShortened = Width(text) > m_nLabelWidth ? 1 : 0;
    ParseSpecialString(text);
    OnDirtyNotify();
    return MoneyAmountColorProcess();
    K_GUARD_END(u"KLabel::SetText")
}

void KLabel::SetLabelWidth(int32_t width) {
    K_GUARD_BEGIN
    m_nLabelWidth = width;
    // Passed as a copy, because SetText writes m_strOriginal while it still uses its argument.
    if (m_pText) SetText(KBasicString(m_pText->m_strOriginal));
    K_GUARD_END(u"KLabel::SetLabelWidth")
}

void KLabel::SetTextSize(int32_t size) {
    K_GUARD_BEGIN
    m_nFontSize = size;
    if (m_pText) SetText(KBasicString(m_pText->m_strOriginal));
    K_GUARD_END(u"KLabel::SetTextSize")
}

// An index out of range is ignored, so neither the base class nor the layout changes.
void KLabel::SetStaticText(const KBasicString& text, int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= GetStaticTextCount()) return;
    KWindowBase::SetStaticText(text, 0, index);
    SetText(text);
    K_GUARD_END(u"KLabel::SetStaticText")
}

// Splits at the two characters backslash and n, not at a real line feed. Empty pieces are dropped
// except the first: A, two markers and B give just two paragraphs, and a marker at the very end
// adds none.
void KLabel::ParseSpecialString(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    size_t from = 0;
    bool first = true;
    for (;;) {
        const size_t escape = view.find(u"\\n", from);
        if (escape == std::u16string_view::npos) break;
        const KBasicString piece(view.substr(from, escape - from));
        if (first || !piece.IsEmpty()) FixStringToParagraph_ByWidth(piece);
        first = false;
        from = escape + 2;
    }
    if (from < view.size()) FixStringToParagraph_ByWidth(KBasicString(view.substr(from)));
    K_GUARD_END(u"KLabel::ParseSpecialString")
}

// Cuts one paragraph in one of three ways: by characters when the English line break switch is
// off, whatever m_bWordWrapping says; as a single line with an ellipsis when it is on without
// wrapping; or at spaces with wrapping. A negative limit means no limit.
void KLabel::FixStringToParagraph_ByWidth(const KBasicString& paragraph) {
    K_GUARD_BEGIN
    const int32_t limit = m_nLabelWidth;
    const bool breakLine = EngineFeatureSwitches().bEnglishBreakLine;
    if (!breakLine) {
        KBasicString rest = paragraph;
        if (limit > kMinCutWidth && Width(rest) > limit) {
            for (;;) {
                // Takes the longest prefix that still fits. With characters 10 wide and a limit of
                // 35, seven characters become lines of 3, 3 and 1.
                int32_t n = 1;  // at least one character per line
                while (n < rest.Length() && Width(rest.Mid(0, n + 1)) <= limit) ++n;
                AddLine(rest.Mid(0, n), false);
                rest = rest.Mid(n, rest.Length() - n);
                if (rest.IsEmpty()) break;
                if (Width(rest) <= limit) {
                    AddLine(rest, false);
                    break;
                }
            }
        } else {
            AddLine(paragraph, false);
        }
    } else if (!m_bWordWrapping) {
        if (limit < 0 || Width(paragraph) <= limit) {
            AddLine(paragraph, true);
        } else {
            KBasicString line = paragraph;
            // Feeds ever longer prefixes to the shortening routine and keeps the result of the
            // first one it reports as shortened, or of the full paragraph if none is.
            for (int32_t n = 1; n <= paragraph.Length(); ++n) {
                int32_t shortened = 0;
                KBasicString result;
                StringTooLongProcess1(result, limit, m_nFontSize, shortened, KBasicString(u"..."), paragraph.Mid(0, n));
                line = result;
                if (shortened) break;
            }
            AddLine(line, true);
        }
    } else {
        KBasicString rest = paragraph;
        while (!rest.IsEmpty()) {
            if (limit < 0 || Width(rest) <= limit) {
                AddLine(rest, true);
                break;
            }
            const int32_t length = rest.Length();
            // Finds the first prefix that reaches the limit, then steps back for the cut. With
            // characters 10 wide and a limit of 50, "ab cdef gh" gives n = 5 and j = 3; the space
            // before it is at 2, so the first line is "ab" and the space begins the rest.
            int32_t n = 1;
            while (n < length && Width(rest.Mid(0, n)) < limit) ++n;
            const int32_t j = n - 2;
            const std::u16string_view view = rest.View();
            int32_t cut = std::max(j, 1);  // a character wider than the label still takes a line
            int32_t s = j;
            while (s >= 0 && view[size_t(s)] != u' ') --s;
            if (s > 0) {
                // Moving the cut back to the space pays off only if the whole word, with its
                // space, fits on one line. A longer word would have to be split anyway, so it is
                // cut by characters at once.
                size_t wordEnd = view.find(u' ', size_t(std::max(j, 0)) + 1);
                if (wordEnd == std::u16string_view::npos) wordEnd = view.size();
                if (Width(rest.Mid(s, int32_t(wordEnd) - s)) <= limit) cut = s;
            }
            const KBasicString line = rest.Mid(0, cut);
            if (line.IsEmpty()) break;
            AddLine(line, true);
            rest = rest.Mid(cut, length - cut);
        }
    }
    // Runs after each paragraph over all lines so far; AdjustAlign clears its list first, so
    // repeating it adds no duplicates.
    AdjustAlign();
    K_GUARD_END(u"KLabel::FixStringToParagraph_ByWidth")
}

void KLabel::AdjustAlign() {
    K_GUARD_BEGIN
    m_vecLineOffsets.clear();
    auto offsetOf = [&](const KBasicString& line) {
        const int32_t w = Width(line);
        if (m_nHAlign == 1) return -w;
        if (m_nHAlign == 4) return -(w / 2);
        return 0;
    };
    if (m_bWordWrapping) {
        for (const KBasicString& line : m_vecLines) m_vecLineOffsets.push_back(offsetOf(line));
        return;
    }
    // Without wrapping a single offset is stored, for the first line; RenderWindow uses 0 for
    // lines that have none.
    if (m_vecLines.empty()) return;
    if (m_nHAlign == 1 || m_nHAlign == 4)
        m_vecLineOffsets.push_back(offsetOf(m_vecLines[0]));
    else
        m_vecLineOffsets.push_back(m_pText ? m_pText->m_nX : 0);
    K_GUARD_END(u"KLabel::AdjustAlign")
}

void KLabel::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!m_pText) return;
    KRenderInterface* renderer = g_KRenderInterface;
    // Mode 0 is skipped for a cached label, whose text is already in the cached image.
    if (renderer && !(mode == 0 && m_bCached)) {
        KColor color = m_pText->m_Color;
        color.a = GetAlphaLevel(0);
        for (size_t i = 0; i < m_vecLines.size(); ++i) {
            const int32_t offset = i < m_vecLineOffsets.size() ? m_vecLineOffsets[i] : 0;
            renderer->DrawText(origin.x + m_nX + offset, origin.y + m_nY + int32_t(i) * (m_nFontSize + kLineSpacing),
                               m_vecLines[i].c_str(), &color, int32_t(m_pText->m_byEffect), m_bTextAlphaWrite || mode == 1 ? 1 : 0,
                               m_nFontSize);
        }
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KLabel::RenderWindow")
}

// How far the label's box begins to the left of m_nX, the positive counterpart of the offsets in
// AdjustAlign.
int32_t KLabel::BoxShift(int32_t width) const {
    if (m_nHAlign == 1) return width;
    if (m_nHAlign == 4) return width / 2;
    return 0;
}

// Outside the English region the base class decides. Here the box follows the alignment: with m_nX
// 200, width 100 and alignment 4 it covers 150 to 250, edges included. Of the visibility flags
// only that of the topmost window is checked.
int KLabel::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (!KSystemConfig::IsEnglishRegionLoaded()) return KSimpleLabel::MouseCursorInWindow(ox, oy, px, py);
    const KWindowBase* top = this;
    while (top->m_pParent) top = top->m_pParent;
    if (top->m_bHidden) return 0;
    const int32_t w = m_nLabelWidth >= 0 ? m_nLabelWidth : (m_vecLines.empty() ? 0 : m_nMaxLineWidth);
    const int32_t h = m_vecLines.empty() ? m_nFontSize : int32_t(m_vecLines.size()) * m_nFontSize;
    int32_t left = ox + m_nX;
    if (m_nLabelWidth >= 0 || !m_vecLines.empty()) left -= BoxShift(w);
    const int32_t top_ = oy + m_nY;
    return px >= left && px <= left + w && py >= top_ && py <= top_ + h ? 1 : 0;
    K_GUARD_END(u"KLabel::MouseCursorInWindow")
}

void KLabel::OnIntoWindow() {
    K_GUARD_BEGIN
    KSimpleLabel::OnIntoWindow();
    if (!KSystemConfig::IsEnglishRegionLoaded() || !m_pText || m_pText->m_strText.IsEmpty() || !m_pText->m_bShortened) return;
    KPoint point = GetWindowPos();
    const int32_t w = m_nLabelWidth >= 0 ? m_nLabelWidth : m_nMaxLineWidth;
    // Moves the tip to the box's real left edge, as the hit test does.
    point.x -= BoxShift(w);
    CTipManager* tips = CTipManager::Instance();
    if (tips->ShowTip(point, this, -1, 0, 0) == 0)
        tips->HideTip2();
    else
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KLabel ShowTip\n");
    K_GUARD_END(u"KLabel::OnIntoWindow")
}

// Returns 1 when there is nothing to show and 0 when data is filled. The pointer handed out refers
// to the label's own m_TipData, so the caller must not free it, and the next query rewrites it.
int KLabel::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t) {
    K_GUARD_BEGIN
    if (!m_pText || m_pText->m_strText.IsEmpty() || !m_pText->m_bShortened) return 1;
    m_TipData.Clear();
    m_TipData.AddNewLineString(m_pText->m_strOriginal, kTipWidth, kTipWidth, KColor{255, 255, 255, 255}, 0, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KLabel::QueryTipData")
}

void KLabel::OnLeaveWindow() {
    K_GUARD_BEGIN
    KSimpleLabel::OnLeaveWindow();
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KLabel::OnLeaveWindow")
}

int KLabel::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KSimpleLabel::XMLSetProperties(element);
    int32_t v = 0;
    if (KSystemConfig::IsEnglishRegionLoaded()) {
        // Read before LabelWidth, because SetLabelWidth lays the text out at once and needs the
        // final wrapping mode.
        if (LayoutReadInt(element, "LabelWordWrapping", v)) m_bWordWrapping = v ? 1 : 0;
        if (LayoutReadInt(element, "LabelWidth", v)) SetLabelWidth(v);
    }
    // The base class may have changed the font or the text, so the lines are built anew.
    if (m_pText && !m_pText->m_strOriginal.IsEmpty()) SetText(KBasicString(m_pText->m_strOriginal));
    KBasicString text;
    if (LayoutReadInt(element, "StringInfoID", v) && CStringInfoManager::Exists() &&
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(v), text) == 0)
        SetText(text);
    // Comes last, so if both ids resolve, the UIStrID text is the one that stays.
    if (LayoutReadInt(element, "UIStrID", v) && KOrvansWindowManager::Exists() &&
        KOrvansWindowManager::Instance()->GetUIStringbyID(v, &text) == 0)
        SetText(text);
    return 1;
    K_GUARD_END(u"KLabel::XMLSetProperties")
}
