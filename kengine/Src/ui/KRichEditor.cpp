/*
 * Shows paragraphs of coloured text wrapped to the window's width, with scrolling by line. The
 * source texts and their colours are stored apart from the wrapped lines, so RefreshData can wrap
 * them again after a change of size. AddParagraph wraps a text into lines, records how many it
 * made and drops the oldest paragraphs beyond the line limit. AppendToLastParagraph adds a tail in
 * its own colour to the last line. RenderWindow draws the rows from m_wCurrentPos on.
 */
#include "ui/KRichEditor.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/EngineFeatureSwitches.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KRichEditorBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KRichEditor, KRichEditorBase, 0)

namespace {
constexpr int32_t kRichEditorLogCategory = 13;

// Logs that a layout value was refused and the old one kept; the argument names the key and the
// reason.
void RichEditorRefuse(const char16_t* what) {
    KBasicString line(u"KRichEditorBase: ");
    line += what;
    line += u", kept\n";
    CLogManager::Instance()->LogMessage(LOG_ERROR, kRichEditorLogCategory, line);
}

// Commas count as part of an amount, so a comma standing alone in a sentence is treated as one
// too.
bool RichEditorIsMoneyChar(char16_t c) { return c == u'$' || c == u',' || (c >= u'0' && c <= u'9'); }

// "Text" or "UIStrID" of an "EditParagraph" element with its colour keys
// and "ReturnData".
KColor RichEditorParagraphColor(const TiXmlElement* element) {
    // Starts from opaque black. Single colour parts may change it, and a "FontColor" word, read
    // last, replaces them all.
    KColor color{255, 0, 0, 0};
    int32_t v = 0;
    if (LayoutReadInt(element, "FontColorR", v)) color.r = uint8_t(v);
    if (LayoutReadInt(element, "FontColorG", v)) color.g = uint8_t(v);
    if (LayoutReadInt(element, "FontColorB", v)) color.b = uint8_t(v);
    KBasicString word;
    if (LayoutReadText(element, "FontColor", word)) color = StringConvertToColor(word);
    return color;
}

bool RichEditorBreakLineOn() { return EngineFeatureSwitches().bEnglishBreakLine; }
}  // namespace

void KRichEditorBase::class_PropertiesSetup() {}

void KRichEditor::class_PropertiesSetup() {}

// Texts and colours are parallel lists: entry i of one belongs to entry i of the other, so they
// must always change together.
void KRichEditorBase::FreeTexts() {
    for (KBasicString* text : m_vecTexts) delete text;
    m_vecTexts.Resize(0);
    m_vecColors.Resize(0);
}

void KRichEditorBase::Destroy() {
    ClearData(1);
    FreeTexts();
    KWindowBase::Destroy();
}

// Drops the wrapped lines and restarts the paragraph numbers at 0. With all set to 0 the stored
// texts stay, which RefreshData relies on.
void KRichEditorBase::ClearData(int32_t all) {
    for (SLine* line : m_vecLines) delete line;
    m_vecLines.Resize(0);
    m_vecParagraphs.Resize(0);
    m_wCurrentPos = 0;
    m_nParagraphCounter = 0;
    if (all) FreeTexts();
    OnDirtyNotify();
}

// Removes a paragraph's lines and its record by number, and does nothing for an unknown number.
// The stored text is not touched; AddParagraph removes that itself.
void KRichEditorBase::EraseParagraph(int32_t number) {
    K_GUARD_BEGIN
    int32_t record = -1;
    for (int32_t i = 0; i < m_vecParagraphs.Count(); ++i)
        if (m_vecParagraphs[i].m_nNumber == number) {
            record = i;
            break;
        }
    if (record < 0) return;
    const int32_t wanted = m_vecParagraphs[record].m_nLineCount;
    KVector<int32_t> collected;
    for (int32_t i = 0; i < m_vecLines.Count() && collected.Count() < wanted; ++i) {
        if (m_vecLines[i]->m_nParagraph == number) {
            // A paragraph's lines lie together, so a foreign line before the full count means the
            // record and the lines disagree; the search then stops with what it has.
            collected.PushBack(i);
        } else if (collected.Count() > 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 0,
                                                KBasicString(u"KRichEditorBase::EraseParagraph() can not find data\n"));
            break;
        }
    }
    for (int32_t k = collected.Count() - 1; k >= 0; --k) {
        delete m_vecLines[collected[k]];
        m_vecLines.EraseAt(collected[k]);
    }
    m_vecParagraphs.EraseAt(record);
    K_GUARD_END(u"KRichEditorBase::EraseParagraph")
}

// Returns how many characters the next line takes and sets next to where the rest begins. With
// characters 8 wide and a width of 50, seven measure 56, so the line takes 6. The text must be a
// working copy, because a written-out line break is overwritten in it.
int32_t KRichEditorBase::FindLineEnd(KBasicString& text, int32_t width, int32_t& next) {
    const int32_t length = text.Length();
    int32_t end = length;
    for (int32_t i = 0; i < length; ++i) {
        if (KWindowManager::MeasureText(text.c_str(), i, m_nFontSize) >= width) {
            end = i - 1;
            break;
        }
        if (text[i] == u'\n') {
            // The break character belongs to neither line, so the rest starts after it.
            next = i + 1;
            return i;
        }
        if (text[i] == u'\\' && i + 1 < length && text[i + 1] == u'n') {
            // A backslash followed by n also breaks the line; both characters become spaces and
            // stay at its end.
            text[i] = u' ';
            text[i + 1] = u' ';
            next = i + 2;
            return i + 2;
        }
    }
    // The loop measures prefixes shorter than the text, so the full length is checked here. Seven
    // characters of 8 in a width of 50 pass the loop with end 7 and are cut to 6.
    if (end > 0 && KWindowManager::MeasureText(text.c_str(), end, m_nFontSize) >= width) --end;
    if (end < 1 && length > 0) end = 1;  // every line takes at least one character
    next = end;
    return end;
}

int32_t KRichEditorBase::FixStringToParagraph_ByWidth(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    KBasicString rest(text);
    if (RichEditorBreakLineOn()) KWindowManager::BreakLine(rest, m_nWidth, 0, m_nFontSize);
    int32_t made = 0;
    // The body runs at least once, so an empty text still makes one blank line. A break at the
    // very end of the text adds no further line.
    do {
        auto* line = new SLine();
        line->m_Color = color;
        line->m_nParagraph = m_nParagraphCounter;
        int32_t next = 0;
        const int32_t end = FindLineEnd(rest, m_nWidth, next);
        line->m_strText = rest.Mid(0, end);
        m_vecLines.PushBack(line);
        ++made;
        rest = next < rest.Length() ? rest.Mid(next, rest.Length() - next) : KBasicString();
    } while (!rest.IsEmpty());
    return made;
    K_GUARD_END(u"KRichEditorBase::FixStringToParagraph_ByWidth")
}

// Returns the paragraph's number, which EraseParagraph takes. A non-zero relayout means the text
// is already stored and must not be stored twice.
int32_t KRichEditorBase::AddParagraph(const KBasicString& text, const KColor& color, int32_t value,
                                      int32_t relayout) {
    K_GUARD_BEGIN
    if (!relayout) {
        m_vecTexts.PushBack(new KBasicString(text));
        m_vecColors.PushBack(color);
    }
    const int32_t lines = FixStringToParagraph_ByWidth(text, color);
    // The full count: a paragraph of more lines must still be erased whole.
    m_vecParagraphs.PushBack(SParagraph{m_nParagraphCounter, lines, value});
    ++m_nParagraphCounter;
    // Drops whole paragraphs, oldest first, with their stored texts. A new paragraph longer than
    // the limit goes too: with a limit of 3 and a text of 5 lines the editor ends up empty, and
    // the returned number names nothing.
    while (m_vecLines.Count() > int32_t(m_wMaxLine)) {
        if (m_vecParagraphs.Count() == 0) {
            ClearData(1);
            break;
        }
        const int32_t linesBefore = m_vecLines.Count(), paragraphsBefore = m_vecParagraphs.Count();
        EraseParagraph(m_vecParagraphs[0].m_nNumber);
        if (m_vecTexts.Count() > 0) {
            delete m_vecTexts[0];
            m_vecTexts.EraseAt(0);
            m_vecColors.EraseAt(0);
        }
        // An erase that took neither a line nor a record would come round
        // again for ever (docs/ui.md "Rich text editor").
        if (m_vecLines.Count() == linesBefore && m_vecParagraphs.Count() == paragraphsBefore) break;
    }
    // Scrolls so that the last line is on the bottom row: 12 lines and 5 rows give position 7.
    if (m_bShowLastLine && int32_t(m_byShowRows) < m_vecLines.Count())
        m_wCurrentPos = uint16_t(m_vecLines.Count() - m_byShowRows);
    CalcCenterPoint();
    return m_nParagraphCounter - 1;
    K_GUARD_END(u"KRichEditorBase::AddParagraph")
}

// Centres across only for a single line, and down only when the lines do not fill the rows. A text
// 80 wide in 200 shifts by 60; three rows of 16 in a height of 100 shift by 26. It also marks the
// window for redrawing, which its callers count on.
void KRichEditorBase::CalcCenterPoint() {
    m_nOffsetX = 0;
    m_nOffsetY = 0;
    if (m_vecLines.Count() == 1 && m_bCenterX) {
        const KBasicString& only = m_vecLines[0]->m_strText;
        m_nOffsetX = int32_t(float(m_nWidth - KWindowManager::MeasureText(only.c_str(), only.Length(), m_nFontSize)) *
                             0.5f);
    }
    if (m_vecLines.Count() < int32_t(m_byShowRows) && m_bCenterY)
        m_nOffsetY = (m_nHeight - int32_t(m_byRowHeight) * m_vecLines.Count()) / 2;
    OnDirtyNotify();
}

// Only the centring follows the new size here; the lines keep their old wrapping until
// RefreshData.
void KRichEditorBase::OnSize(int32_t type, int32_t width, int32_t height) {
    KWindowBase::OnSize(type, width, height);
    m_nWidth = width;
    m_nHeight = height;
    CalcCenterPoint();
}

// Continues the last line if the joined text fits, or else starts a new line of the same
// paragraph. An editor without lines ignores the call, so a paragraph must be added first.
void KRichEditorBase::AppendToLastParagraph(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    if (text.IsEmpty() || m_vecLines.Count() == 0 || m_vecParagraphs.Count() == 0) return;
    SLine* last = m_vecLines[m_vecLines.Count() - 1];
    KBasicString joined = last->m_strText;
    if (!last->m_strTail.IsEmpty()) {
        joined += u" ";
        joined += last->m_strTail;
    }
    joined += u" ";
    joined += text;
    if (KWindowManager::MeasureText(joined.c_str(), joined.Length(), m_nFontSize) < m_nWidth) {
        if (!last->m_strTail.IsEmpty()) {
            last->m_strTail += u" ";
        } else if (!last->m_strText.IsEmpty()) {
            // Measured once here, not at every drawing.
            KBasicString before = last->m_strText;
            before += u" ";
            last->m_nTailX = KWindowManager::MeasureText(before.c_str(), before.Length(), m_nFontSize);
        }
        last->m_strTail += text;
        // A line has one tail colour, so earlier tail text on it takes the newest colour as well.
        last->m_TailColor = color;
    } else {
        auto* line = new SLine();
        line->m_Color = last->m_Color;
        line->m_nParagraph = last->m_nParagraph;
        line->m_strTail = text;
        line->m_TailColor = color;
        m_vecLines.PushBack(line);
        // The new line must be counted, or EraseParagraph would leave it behind.
        ++m_vecParagraphs[m_vecParagraphs.Count() - 1].m_nLineCount;
        if (m_bShowLastLine && int32_t(m_byShowRows) < m_vecLines.Count())
            m_wCurrentPos = uint16_t(m_vecLines.Count() - m_byShowRows);
    }
    // The stored text grows too, so RefreshData keeps the addition, though it then wraps in the
    // paragraph's own colour.
    if (m_vecTexts.Count() > 0) {
        KBasicString* stored = m_vecTexts[m_vecTexts.Count() - 1];
        *stored += u" ";
        *stored += text;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KRichEditorBase::AppendToLastParagraph")
}

void KRichEditorBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode != 1 && m_bCached) return;
    int32_t top = m_nY, bottom = m_nY + m_nHeight;
    // When the parent clips, rows are held to the parent's height instead of this window's own
    // rectangle; both are in the parent's coordinates.
    if (m_pParent && IsClipToParent()) {
        top = 0;
        bottom = m_pParent->m_nHeight;
    }
    for (int32_t r = 0; r < int32_t(m_byShowRows); ++r) {
        const int32_t index = int32_t(m_wCurrentPos) + r;
        if (index >= m_vecLines.Count()) break;
        const int32_t rowY = int32_t(m_byRowHeight) * r + m_nOffsetY + m_nY;
        // Rows are drawn whole or not at all: one that sticks out above or below is skipped.
        if (rowY < top || rowY + int32_t(m_byRowHeight) > bottom) continue;
        const SLine* line = m_vecLines[index];
        KColor color = line->m_Color;
        // The window's current alpha replaces the one stored in the line, so the text fades with
        // the window.
        color.a = GetAlphaLevel(0);
        const int32_t x = origin.x + m_nX + m_nOffsetX, y = origin.y + rowY;
        if (m_bMoneyRows)
            DrawMoneyColorRow(x, y, line->m_strText, color, m_nFontType, m_bAlphaWrite, m_nFontSize);
        else if (g_KRenderInterface)
            g_KRenderInterface->DrawText(x, y, line->m_strText.c_str(), &color, m_nFontType, m_bAlphaWrite,
                                         m_nFontSize);
        if (!line->m_strTail.IsEmpty() && g_KRenderInterface) {
            KColor tail = line->m_TailColor;
            tail.a = GetAlphaLevel(0);
            g_KRenderInterface->DrawText(x + line->m_nTailX, y, line->m_strTail.c_str(), &tail, m_nFontType,
                                         m_bAlphaWrite, m_nFontSize);
        }
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KRichEditorBase::RenderWindow")
}

// Draws a row with its money amounts in colours that depend on the amount. In "Pay $1,200 now" the
// run from index 4 is cut out and blanked, the rest is drawn in the row's colour, and the amount
// is then drawn over the gap.
void KRichEditorBase::DrawMoneyColorRow(int32_t x, int32_t y, const KBasicString& text, const KColor& color,
                                        int32_t style, int32_t alphaWrite, int32_t fontSize) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    std::u16string rest(text.View());
    struct SAmount {
        size_t start;
        std::u16string text;
    };
    std::vector<SAmount> amounts;
    for (size_t i = 0; i < rest.size();) {
        if (!RichEditorIsMoneyChar(rest[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < rest.size() && RichEditorIsMoneyChar(rest[end])) ++end;
        amounts.push_back(SAmount{i, rest.substr(i, end - i)});
        for (size_t k = i; k < end; ++k) rest[k] = u' ';
        i = end;
    }
    g_KRenderInterface->DrawText(x, y, rest.c_str(), &color, style, alphaWrite, fontSize);
    for (const SAmount& amount : amounts) {
        // Measured on the blanked text, since that is what was drawn and decides where the gap
        // lies.
        const float before = g_KRenderInterface->CalcTextWidth(rest.substr(0, amount.start).c_str(), fontSize, 0);
        const KColor& money = GetMoneyAmountDifferColor(KBasicString(amount.text.c_str()));
        g_KRenderInterface->DrawText(int32_t(float(x) + before), y, amount.text.c_str(), &money, style, alphaWrite,
                                     fontSize);
    }
    K_GUARD_END(u"KRichEditorBase::DrawMoneyColorRow")
}

// Wraps the stored texts again for the current size and font. Paragraphs are numbered anew from 0
// and get the value 0, so numbers kept from earlier calls no longer apply.
void KRichEditorBase::RefreshData() {
    K_GUARD_BEGIN
    ClearData(0);
    // As many whole rows as fit, held to what a byte can store: a height of 100 with rows of 16
    // gives 6.
    if (m_byRowHeight > 0) m_byShowRows = uint8_t(std::clamp(m_nHeight / int32_t(m_byRowHeight), 0, 255));
    // Adding may drop the oldest stored texts: walk a copy.
    std::vector<std::pair<KBasicString, KColor>> stored;
    for (int32_t i = 0; i < m_vecTexts.Count(); ++i) stored.emplace_back(*m_vecTexts[i], m_vecColors[i]);
    for (const auto& [text, color] : stored) AddParagraph(text, color, 0, 1);
    OnDirtyNotify();
    K_GUARD_END(u"KRichEditorBase::RefreshData")
}

// A negative height keeps the present one. The text is wrapped again only when the number of rows
// changes, and from then on the editor follows its last line.
void KRichEditorBase::ChangeHeight(int32_t height) {
    if (height >= 0) m_nHeight = height;
    if (m_byRowHeight == 0) return;
    if (m_nHeight / int32_t(m_byRowHeight) != int32_t(m_byShowRows)) {
        m_bShowLastLine = 1;
        RefreshData();
    }
}

void KRichEditorBase::SetCurrentPos(int32_t line) {
    const int32_t lines = m_vecLines.Count();
    if (int32_t(uint16_t(line)) < lines)
        m_wCurrentPos = uint16_t(line);
    else
        m_wCurrentPos = uint16_t(lines > 0 ? lines - 1 : 0);  // an empty editor starts at its top
    OnDirtyNotify();
}

// Adds to out without clearing it, one line end after each stored paragraph.
void KRichEditorBase::GetTextContent(KBasicString& out) const {
    for (const KBasicString* text : m_vecTexts) {
        out += *text;
        out += u"\r\n";
    }
}

// Adds the wrapped lines without separators between them; only a tail is parted from its line by a
// space.
void KRichEditorBase::DebugGetVecSeparateText(KBasicString& out) const {
    for (const SLine* line : m_vecLines) {
        out += line->m_strText;
        if (line->m_strTail.IsEmpty()) continue;
        if (!line->m_strText.IsEmpty()) out += u" ";
        out += line->m_strTail;
    }
}

// Takes a point relative to the editor and returns the visible row, not the line index; add
// m_wCurrentPos for that. With rows of 16, y 35 is row 2.
int32_t KRichEditorBase::GetRowAtPoint(const KPoint& point) const {
    if (point.x <= 0 || point.x >= m_nWidth || point.y <= 0 || m_byRowHeight == 0) return kNoRow;
    const int32_t row = point.y / int32_t(m_byRowHeight);
    if (row < int32_t(m_byShowRows) && int32_t(m_wCurrentPos) + row < m_vecLines.Count()) return row;
    return kNoRow;
}

int KRichEditorBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    const int result = KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    if (LayoutReadInt(element, "HeightOfRow", v)) {
        // Rows are counted by dividing by it.
        if (uint8_t(v) != 0)
            m_byRowHeight = uint8_t(v);
        else
            RichEditorRefuse(u"HeightOfRow 0");
    }
    if (LayoutReadInt(element, "MaxShowRow", v)) m_byShowRows = uint8_t(v);
    if (LayoutReadInt(element, "CenterAlignX", v)) m_bCenterX = v;
    if (LayoutReadInt(element, "CenterAlignY", v)) m_bCenterY = v;
    KBasicString word;
    if (LayoutReadText(element, "FontType", word)) m_nFontType = GetFontTypeEnum(word);
    if (LayoutReadInt(element, "FontSize", v)) {
        if (v >= 1 && v <= 256)
            m_nFontSize = v;
        else
            RichEditorRefuse(u"FontSize out of 1..256");
    }
    // The same key may hold a size word instead of a number; an unknown word leaves the size as it
    // is.
    if (LayoutReadText(element, "FontSize", word)) {
        const int32_t size = StringConvertToFontSize(word);
        if (size != kFontSizeUnknown) m_nFontSize = size;
    }
    // Clearing and the line limit come before the paragraphs below, so the layout's own texts
    // survive the clearing and obey the new limit.
    if (LayoutReadInt(element, "ClearData", v) && v) ClearData(1);
    if (LayoutReadInt(element, "ShowLastLine", v)) m_bShowLastLine = v;
    if (LayoutReadInt(element, "MaxLine", v)) m_wMaxLine = uint16_t(v);
    if (LayoutReadInt(element, "CurrentPos", v)) SetCurrentPos(v);
    for (TiXmlElement* p = element->FirstChildElement("EditParagraph"); p; p = p->NextSiblingElement("EditParagraph")) {
        int32_t value = 0;
        LayoutReadInt(p, "ReturnData", value);
        KBasicString text;
        if (LayoutReadText(p, "Text", text)) AddParagraph(text, RichEditorParagraphColor(p), value, 0);
        int32_t id = 0;
        // An element with both "Text" and "UIStrID" adds two paragraphs. An ID that cannot be
        // looked up adds none.
        if (LayoutReadInt(p, "UIStrID", id) && KWindowManager::Exists() &&
            KWindowManager::Instance()->GetUIStringbyID(id, &text) == 0)
            AddParagraph(text, RichEditorParagraphColor(p), value, 0);
    }
    return result;
    K_GUARD_END(u"KRichEditorBase::XMLSetProperties")
}
