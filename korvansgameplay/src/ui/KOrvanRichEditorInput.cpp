/*
 * Edits a text field held as a row of separately allocated elements, in which one element can
 * stand for a whole item link and the others for single characters or line breaks. Two parallel
 * arrays carry the display data and the character codes, and both must change at the same index.
 * The link's position is kept outside the object, in SBulletinLinkHooks, counted without line
 * breaks, so edits in front of the link also move that number. Insertions and removals update the
 * arrays and the length first, then go through PlaceAfterEdit to settle rows and cursor, and
 * notify the owner last.
 */
#include "ui/KOrvanRichEditorInput.h"

#include <algorithm>
#include <string>

#include "base/BulletinLinkHooks.h"
#include "base/ChatParseHooks.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KEdit.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRichEditorInput, KRichEditorInput, 0)

void KOrvanRichEditorInput::class_PropertiesSetup() {}

bool KOrvanRichEditorInput::IsLineBreak(int32_t index) const { K_GUARD_BEGIN return CharAt(index) == u'\n';  K_GUARD_END(u"KOrvanRichEditorInput::IsLineBreak") }

bool KOrvanRichEditorInput::IsLinkElement(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < m_vecColorChars.Count() && m_vecColorChars[index]->m_wChar == kLinkCode;
    K_GUARD_END(u"KOrvanRichEditorInput::IsLinkElement")
}

// Converts an element index into the numbering used for the link by counting the elements before
// it that are not line breaks. For the elements a, b, line break, c, d, index 4 gives 3. An index
// past the end counts the whole text.
int32_t KOrvanRichEditorInput::NonBreakIndex(int32_t index) const {
    K_GUARD_BEGIN
    int32_t count = 0;
    for (int32_t i = 0; i < index && i < m_vecSelectChars.Count(); ++i)
        if (!IsLineBreak(i)) ++count;
    return count;
    K_GUARD_END(u"KOrvanRichEditorInput::NonBreakIndex")
}

int32_t KOrvanRichEditorInput::ElementLength(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecSelectChars.Count()) return 0;
    return KEdit::CalculateLength(m_vecSelectChars[index]->m_strText);
    K_GUARD_END(u"KOrvanRichEditorInput::ElementLength")
}

// Measures the joined text in one call instead of adding up element lengths, so the result is
// whatever KEdit::CalculateLength gives for the full string. InsertHyperLink and OnChar refresh
// m_nTextLength with it before testing the limit.
int32_t KOrvanRichEditorInput::CountWholeText() const {
    K_GUARD_BEGIN
    KBasicString joined;
    for (int32_t i = 0; i < m_vecSelectChars.Count(); ++i) joined += m_vecSelectChars[i]->m_strText;
    return KEdit::CalculateLength(joined);
    K_GUARD_END(u"KOrvanRichEditorInput::CountWholeText")
}

void KOrvanRichEditorInput::RemoveElement(int32_t index) {
    K_GUARD_BEGIN
    m_nTextLength = std::max(0, m_nTextLength - ElementLength(index));
    m_vecSelectChars.EraseAt(index);
    if (index < m_vecColorChars.Count()) m_vecColorChars.EraseAt(index);
    K_GUARD_END(u"KOrvanRichEditorInput::RemoveElement")
}

void KOrvanRichEditorInput::PlaceAfterEdit(int32_t index, bool scrollDown) {
    K_GUARD_BEGIN
    GetRowHeadEndPos();
    index = std::clamp(index, 0, m_vecSelectChars.Count());
    const int32_t row = ComputeCurrRow(index);
    // Scrolls by one row at most. With m_nStartRow 2 and m_nMaxShowRow 4, rows 2 to 5 are visible,
    // so a cursor on row 6 moves the start to 3.
    if (scrollDown && row > m_nStartRow + m_nMaxShowRow - 1) m_nStartRow += 1;
    MoveEditCursor(ComputeCurrCol(index), row);
    m_nRowCount = m_vecRowHead.Count();
    K_GUARD_END(u"KOrvanRichEditorInput::PlaceAfterEdit")
}

void KOrvanRichEditorInput::ClearContent() {
    K_GUARD_BEGIN
    KRichEditorInput::ClearContent();
    if (HasItemLink() && SBulletinLinkHooks::HasManager()) SBulletinLinkHooks::SetHyperLinkIndex(-1);
    m_HyperLink = SHyperLinkData();
    K_GUARD_END(u"KOrvanRichEditorInput::ClearContent")
}

// Turns a packed link into one element holding the complete shown text, so a single backspace or
// delete removes all of it. Every check, including the length limit, comes before the arrays are
// touched, so a refused link leaves the text as it was.
void KOrvanRichEditorInput::InsertHyperLink(const KBasicString& linkText) {
    K_GUARD_BEGIN
    if (HasItemLink()) return;  // one item link per text
    m_nTextLength = CountWholeText();
    if (m_nTextLength >= m_nMaxWord) return;
    const std::u16string_view view = linkText.View();
    // The link body is what lies between the first two backslashes. In a\bcd\e they are at 1 and
    // 5, so the substring starts at 2 and is 3 long: bcd. Without a second backslash nothing is
    // inserted.
    const size_t first = view.find(u'\\');
    const size_t second = first == std::u16string_view::npos ? first : view.find(u'\\', first + 1);
    KBasicString plain;
    SChatItemPack pack;
    const int split = SChatParseHooks::SeparateItemPack(linkText, plain, pack);
    if (split == KItemLinkText::kNoLink) {
        SBulletinLinkHooks::SetHyperLinkIndex(-1);
        return;
    }
    if (split != KItemLinkText::kLinkDone || second == std::u16string_view::npos) return;
    SChatParseHooks::SetPendingItemPack(pack);
    SHyperLinkData link;
    SChatParseHooks::BeginTextParse();
    const int parsed = SChatParseHooks::ParseSingleHyperLink(view.substr(first + 1, second - first - 1), &link,
                                                  KColor{255, 255, 255, 255});
    SChatParseHooks::EndTextParse();
    if (parsed != 1 || link.m_wKind != HyperLinkPackedItem) return;  // nothing to show: nothing inserted
    const KBasicString shown = link.m_strText;
    if (m_nTextLength + KEdit::CalculateLength(shown) > m_nMaxWord) return;
    m_HyperLink = link;
    const int32_t cursor = std::clamp(GetCursorIndex(), 0, m_vecSelectChars.Count());
    // Only elements before the cursor are counted, so the number is already right for the link
    // although it is inserted further down.
    SBulletinLinkHooks::SetHyperLinkIndex(NonBreakIndex(cursor));
    SChatParseHooks::SetPendingItemPack(pack);
    const float width = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(shown.c_str(), kFontSize, 0) : 0.0f;
    const KColor color{GetAlphaLevel(0), 255, 255, 255};
    auto* element = new SSelectTextChar();
    element->m_fWidth = width;
    element->m_Color = color;
    element->m_strText = shown;
    auto* attribute = new SColorTextChar();
    // kLinkCode in the attribute array is what IsLinkElement looks for later; the display array
    // holds just the visible text.
    attribute->m_wChar = kLinkCode;
    attribute->m_fWidth = width;
    attribute->m_Color = color;
    *m_vecSelectChars.InsertAt(cursor) = element;
    *m_vecColorChars.InsertAt(cursor) = attribute;
    m_nTextLength += KEdit::CalculateLength(shown);
    PlaceAfterEdit(cursor + 1, true);
    Notify(kNotifyLength, m_nTextLength);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRichEditorInput::InsertHyperLink")
}

// Inserts as many leading characters of the text as fit and stops at the first one refused,
// keeping those already placed. Control codes below 32 in first position are swallowed, except
// backspace and carriage return.
int KOrvanRichEditorInput::OnChar(const char16_t* text) {
    K_GUARD_BEGIN
    if (!m_bEditable || !text || !text[0]) return 1;
    if (!CheckOnCharLimit(text)) return 1;
    if (text[0] == 8) return OnBackspace();
    if (text[0] < 32) {
        if (text[0] == 13) return KRichEditorInput::OnChar(text);  // a line break, or send in chat mode
        return 1;
    }
    m_nTextLength = CountWholeText();
    if (m_nTextLength >= m_nMaxWord) return 1;
    const int32_t cursor = GetCursorIndex();
    int32_t taken = 0;
    KBasicString probe;
    for (const char16_t* p = text; *p; ++p) {
        KBasicString next = probe;
        next += *p;
        // The accepted run is measured together with the candidate, so m_nTextLength can stay
        // unchanged until the loop ends.
        if (m_nTextLength + KEdit::CalculateLength(next) > m_nMaxWord) break;
        // Neither typed nor pasted characters may complete an item code with their left neighbour.
        // For the first character that neighbour is the one already before the cursor, afterwards
        // the previous one in the input.
        const char16_t previous = taken > 0 ? p[-1] : CharAt(cursor - 1);
        if (KTextCodes::FormsCode(previous, *p, KTextCodes::IsItemLetter)) break;
        // Only the last input character touches the old text on its right. That text has shifted
        // by the characters inserted so far: with cursor 3 and two taken, the old neighbour is at
        // 5.
        if (!p[1] && KTextCodes::FormsCode(*p, CharAt(cursor + taken), KTextCodes::IsItemLetter)) break;
        const float width = g_KRenderInterface ? [&] {
            float w = 0.0f;
            g_KRenderInterface->GetCharWidth(*p, w, kFontSize, 0);
            return w;
        }() : 0.0f;
        InsertChar(cursor + taken, *p, width);
        probe = next;
        ++taken;
    }
    if (taken == 0) return 1;
    // Typing before the link, or directly in front of it, pushes it along. A link at 4 with three
    // letters typed at 4 moves to 7.
    if (HasItemLink() && NonBreakIndex(cursor) <= SBulletinLinkHooks::HyperLinkIndex())
        SBulletinLinkHooks::SetHyperLinkIndex(SBulletinLinkHooks::HyperLinkIndex() + taken);
    m_nTextLength += KEdit::CalculateLength(probe);
    PlaceAfterEdit(cursor + taken, true);
    Notify(kNotifyLength, m_nTextLength);
    return 1;
    K_GUARD_END(u"KOrvanRichEditorInput::OnChar")
}

int KOrvanRichEditorInput::OnBackspace() {
    K_GUARD_BEGIN
    if (!m_bEditable) return 0;
    const int32_t i = GetCursorIndex() - 1;
    // At the start of the text there is nothing behind the cursor.
    if (i < 0 || i >= m_vecSelectChars.Count()) return 1;
    // Line breaks are not part of the link numbering, so removing one leaves the link index alone.
    // Removing the link clears it, and removing an element before it lowers the index by one, for
    // example from 5 to 4.
    if (HasItemLink() && !IsLineBreak(i)) {
        const int32_t index = NonBreakIndex(i);
        if (IsLinkElement(i) || index == SBulletinLinkHooks::HyperLinkIndex()) {
            m_HyperLink.m_wKind = 0;
            SBulletinLinkHooks::SetHyperLinkIndex(-1);
        } else if (index < SBulletinLinkHooks::HyperLinkIndex()) {
            SBulletinLinkHooks::SetHyperLinkIndex(SBulletinLinkHooks::HyperLinkIndex() - 1);
        }
    }
    RemoveElement(i);
    GetRowHeadEndPos();
    // Shows the last rows after the removal: 10 rows with 4 visible start at 6, and 2 rows start
    // at 0. The row table is refreshed just before because its count is used here.
    m_nStartRow = std::max(0, m_vecRowHead.Count() - m_nMaxShowRow);
    PlaceAfterEdit(i, false);
    Notify(kNotifyLength, m_nTextLength);
    Notify(kNotifyRow, m_nStartRow);
    return 1;
    K_GUARD_END(u"KOrvanRichEditorInput::OnBackspace")
}

// Removes the element at the cursor rather than the one before it, so the cursor index stays the
// same. At the end of the text there is nothing to remove. The first visible row is not
// recalculated as it is in OnBackspace.
void KOrvanRichEditorInput::OnDelete() {
    K_GUARD_BEGIN
    if (!m_bEditable) return;
    const int32_t i = GetCursorIndex();
    if (i < 0 || i >= m_vecSelectChars.Count()) return;
    if (HasItemLink() && !IsLineBreak(i)) {
        const int32_t index = NonBreakIndex(i);
        if (IsLinkElement(i) || index == SBulletinLinkHooks::HyperLinkIndex()) {
            m_HyperLink.m_wKind = 0;
            SBulletinLinkHooks::SetHyperLinkIndex(-1);
        } else if (index < SBulletinLinkHooks::HyperLinkIndex()) {
            SBulletinLinkHooks::SetHyperLinkIndex(SBulletinLinkHooks::HyperLinkIndex() - 1);
        }
    }
    RemoveElement(i);
    PlaceAfterEdit(i, false);
    Notify(kNotifyLength, m_nTextLength);
    K_GUARD_END(u"KOrvanRichEditorInput::OnDelete")
}

// Appends to the string passed in without clearing it, so the caller decides what it starts with.
// A link contributes its shown text, not its packed form.
void KOrvanRichEditorInput::GetTextParsedContent(KBasicString& out) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecSelectChars.Count(); ++i) {
        if (IsLineBreak(i))
            out += u"\r\n";
        else
            out += m_vecSelectChars[i]->m_strText;
    }
    K_GUARD_END(u"KOrvanRichEditorInput::GetTextParsedContent")
}
