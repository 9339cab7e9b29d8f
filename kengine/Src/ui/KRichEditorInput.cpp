/*
 * Lets a window take typed, multi-line text with a colour per character, and draws it. The text
 * lives in two parallel arrays, m_vecSelectChars for drawing and selecting and m_vecColorChars for
 * handing out, which share one index. A typical edit changes both arrays, rebuilds the row bounds,
 * adjusts the first shown row where needed, then places the cursor and tells the parent. That
 * order matters, because the cursor is computed from the rows and from m_nStartRow. Mouse drags
 * mark characters as selected, and the colour, blink and brightness calls act on those marks.
 */
#include "ui/KRichEditorInput.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextCodes.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KRichEditorInput, KWindowBase, 0)

namespace {
constexpr char16_t kRichInputLineFeed = u'\n';
constexpr char16_t kRichInputReturn = u'\r';
constexpr uint8_t kRichInputTextCursor = 10;
constexpr int32_t kRichInputLogCategory = 13;

int32_t RichInputMeasure(const char16_t* text, int32_t count) {
    // A renderer without a font answers a negative width: nothing is wider
    // than nothing.
    return std::max(0, KWindowManager::MeasureText(text, count, KRichEditorInput::kFontSize));
}
}  // namespace

void KRichEditorInput::class_PropertiesSetup() {}

void KRichEditorInput::Destroy() {
    // The owner's list of key-input windows must not keep a destroyed input.
    if (m_pParent) UnregKeyInput(this);
    m_vecRuns.DeleteAll();
    m_vecSelectChars.DeleteAll();
    m_vecColorChars.DeleteAll();
    // The marker is borrowed from m_vecChild, so the pointer is only dropped here and not deleted.
    m_pSelectMarker = nullptr;
    KWindowBase::Destroy();
}

// Takes the first child window, if there is one, as the tile drawn behind selected characters. The
// children must therefore be in place before this runs.
void KRichEditorInput::InitWindow() {
    K_GUARD_BEGIN
    m_pSelectMarker = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    RegKeyInput(this);
    // Even an empty text gets one row from this, so the cursor code has a row to index from the
    // start.
    GetRowHeadEndPos();
    // Emptying the list first keeps a second initialisation from piling up run records. The
    // records made here are a starting stock that DrawRow reuses and extends when a row needs
    // more.
    m_vecRuns.DeleteAll();
    for (int32_t i = 0; i < kRunRecords; ++i) {
        SSelectTextChar run;
        run.m_Color = KColor{255, 0, 0, 0};
        m_vecRuns.PushBack(run);
    }
    m_bEditable = 1;
    K_GUARD_END(u"KRichEditorInput::InitWindow")
}

// A property missing from the element leaves its member as it was. The rows are not rebuilt here,
// so a new wrap width shows at the next GetRowHeadEndPos.
int KRichEditorInput::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    const int result = KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    if (LayoutReadInt(element, "MaxShowRow", v)) {
        // The cursor's row and the scrolling divide the view by it.
        if (v >= 1 && v <= 1024) {
            m_nMaxShowRow = v;
        } else {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kRichInputLogCategory,
                                                KBasicString(u"KRichEditorInput: MaxShowRow out of 1..1024, kept\n"));
        }
    }
    // This is the wrap width that ComputeRows compares with measured text, not a number of
    // characters. The limit on the amount of text is MaxWord, counted in KEdit's unit weights.
    if (LayoutReadInt(element, "MaxLength", v)) m_wMaxLength = uint16_t(v);
    if (LayoutReadInt(element, "MaxWord", v)) m_nMaxWord = v;
    if (LayoutReadInt(element, "CursorWidth", v)) {
        m_byCursorWidth = uint8_t(v);
    } else {
        // The width may also be given as text, in which case the measured width of its first
        // character is used.
        KBasicString word;
        if (LayoutReadText(element, "CursorWidth", word) && !word.IsEmpty())
            m_byCursorWidth = uint8_t(RichInputMeasure(word.c_str(), 1));
    }
    if (LayoutReadInt(element, "ChatMode", v)) m_bChatMode = v;
    // Zero or a negative value means no limit on rows, since the typing code tests the limit only
    // when it is above zero.
    if (LayoutReadInt(element, "MaxLine", v)) m_nMaxLine = v;
    return result;
    K_GUARD_END(u"KRichEditorInput::XMLSetProperties")
}

// ---- text and rows -------------------------------------------------------------

int32_t KRichEditorInput::CalculateLength(const KBasicString& text) { return KEdit::CalculateLength(text); }

// Answers 0 outside the text, so callers can ask for the neighbours of the cursor, even two places
// before it, without checking the bounds first.
char16_t KRichEditorInput::CharAt(int32_t index) const {
    if (index < 0 || index >= m_vecSelectChars.Count()) return 0;
    const KBasicString& text = m_vecSelectChars[index]->m_strText;
    return text.IsEmpty() ? char16_t(0) : text[0];
}

// Yields exactly one unit per record, so an index into the result is also an index into
// m_vecSelectChars. The row bounds depend on this.
std::u16string KRichEditorInput::Units() const {
    std::u16string units;
    units.reserve(size_t(m_vecSelectChars.Count()));
    for (int32_t i = 0; i < m_vecSelectChars.Count(); ++i) units.push_back(CharAt(i));
    return units;
}

float KRichEditorInput::CharWidth(char16_t unit) const { return float(RichInputMeasure(&unit, 1)); }

// Rows break between characters: at a line feed (which ends its row) and
// before the character that makes the row wider than the wrap width. A
// character wider than the wrap width alone still takes a row of its own.
void KRichEditorInput::ComputeRows(const std::u16string& units, KVector<int32_t>& heads,
                                   KVector<int32_t>& ends) const {
    heads.Resize(0);
    ends.Resize(0);
    const int32_t count = int32_t(units.size());
    int32_t head = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The line feed belongs to neither row: "ab", a line feed and "cd" give heads 0 and 3 with
        // ends 2 and 5. A wrapped row, in contrast, ends at the very index where the next one
        // begins.
        if (units[size_t(i)] == kRichInputLineFeed) {
            heads.PushBack(head);
            ends.PushBack(i);
            head = i + 1;
            continue;
        }
        // With characters 8 wide and a wrap width of 20, the third one brings the row to 24, so it
        // starts the next row. The test i > head prevents an empty row in front of a character
        // that is too wide by itself.
        if (i > head && int32_t(m_wMaxLength) < RichInputMeasure(units.data() + head, i - head + 1)) {
            heads.PushBack(head);
            ends.PushBack(i);
            head = i;
        }
    }
    // The last row is added without a condition, so there is at least one row, and a text that
    // ends in a line feed gets an empty row after it.
    heads.PushBack(head);
    ends.PushBack(count);
}

// Has to run after characters are inserted or removed and before an index is turned into a row or
// column, because the stored bounds do not follow the text by themselves.
void KRichEditorInput::GetRowHeadEndPos() { ComputeRows(Units(), m_vecRowHead, m_vecRowEnd); }

// Picks the last row whose head is not past the index. With heads 0 and 3, index 2 is in row 0 and
// index 3 in row 1. An index on a wrap boundary thus counts as the start of the lower row, not as
// the end of the upper one.
int32_t KRichEditorInput::ComputeCurrRow(int32_t index) const {
    int32_t row = 0;
    for (int32_t r = 0; r < m_vecRowHead.Count(); ++r)
        if (m_vecRowHead[r] <= index) row = r;
    return row;
}

int32_t KRichEditorInput::ComputeCurrCol(int32_t index) const {
    if (m_vecRowHead.Count() == 0) return index;
    return index - m_vecRowHead[ComputeCurrRow(index)];
}

// Tries the insertion on a copy of the text, so the caller learns the resulting row count while
// the stored characters and rows stay untouched.
int32_t KRichEditorInput::RowsWithInsert(int32_t index, char16_t unit) const {
    std::u16string units = Units();
    units.insert(units.begin() + std::clamp(index, 0, int32_t(units.size())), unit);
    KVector<int32_t> heads, ends;
    ComputeRows(units, heads, ends);
    return heads.Count();
}

// Adds one record to each array at the same index. It leaves m_nTextLength and the rows alone, so
// the caller must update them; RemoveChar, by contrast, lowers the length itself.
void KRichEditorInput::InsertChar(int32_t index, char16_t unit, float width) {
    index = std::clamp(index, 0, m_vecSelectChars.Count());
    const KColor color{GetAlphaLevel(0), 255, 255, 255};
    auto* shown = new SSelectTextChar();
    shown->m_fWidth = width;
    shown->m_Color = color;
    const char16_t one[2] = {unit, 0};
    shown->m_strText = KBasicString(one);
    auto* exported = new SColorTextChar();
    exported->m_wChar = unit;
    exported->m_fWidth = width;
    exported->m_Color = color;
    *m_vecSelectChars.InsertAt(index) = shown;
    *m_vecColorChars.InsertAt(index) = exported;
}

void KRichEditorInput::RemoveChar(int32_t index) {
    if (index < 0 || index >= m_vecSelectChars.Count()) return;
    // The weight is read before the erase, since afterwards the index would name the next
    // character. The floor of 0 is needed because default content is not counted: removing such a
    // character at length 0 must not give a negative length.
    m_nTextLength = std::max(0, m_nTextLength - KEdit::UnitWeight(CharAt(index)));
    m_vecSelectChars.EraseAt(index);
    m_vecColorChars.EraseAt(index);
}

void KRichEditorInput::Notify(uint32_t command, intptr_t value) {
    if (m_pParent) m_pParent->OnCommand(command, value);
}

// ---- the cursor ------------------------------------------------------------------

void KRichEditorInput::MoveEditCursor(int32_t column, int32_t row) {
    // Places the cursor from a row and a column and derives its pixel position. It does not
    // scroll, so a caller that wants the view to follow must change m_nStartRow first.
    K_GUARD_BEGIN
    if (m_vecRowHead.Count() == 0) GetRowHeadEndPos();
    row = std::clamp(row, 0, m_vecRowHead.Count() - 1);
    const int32_t head = m_vecRowHead[row];
    const int32_t length = m_vecRowEnd[row] - head;
    // Requests beyond the row stop at its end, which lets the up and down keys pass the old column
    // on unchecked.
    column = std::clamp(column, 0, std::max(0, length));
    m_nCursorRowHead = head;
    m_wCursorCol = uint16_t(column);
    const std::u16string units = Units();
    const int32_t before = std::min(column, int32_t(units.size()) - head);
    m_wCursorX = uint16_t(before > 0 ? RichInputMeasure(units.data() + head, before) : 0);
    const int32_t shown = row - m_nStartRow;
    // The height counts from the first shown row and is held inside the view. With m_nStartRow 2
    // and four shown rows, row 5 lands in place 3, row 7 is held at place 3, and row 1 at place 0.
    const int32_t place = shown < m_nMaxShowRow ? shown : m_nMaxShowRow - 1;
    m_wCursorY = uint16_t(kRowHeight * std::max(0, place));
    K_GUARD_END(u"KRichEditorInput::MoveEditCursor")
}

void KRichEditorInput::MoveEditCursorInPixel(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (m_vecRowHead.Count() == 0) GetRowHeadEndPos();
    const int32_t rows = m_vecRowHead.Count();
    int32_t row = -1;
    // Finds the first row whose lower edge reaches the pixel, after shifting it by the rows
    // scrolled away. With a start row of 2 and a point half a row down, the target is 2.5 rows, so
    // c is 3 and the row is 2. The products are 64-bit so that large row numbers cannot overflow.
    for (int32_t c = 1; c <= rows; ++c)
        if (int64_t(kRowHeight) * c >= int64_t(kRowHeight) * m_nStartRow + y) {
            row = c - 1;
            break;
        }
    // A point below the last row puts the cursor at the end of the text.
    if (row < 0) {
        MoveEditCursor(m_vecRowEnd[rows - 1] - m_vecRowHead[rows - 1], rows - 1);
        return;
    }
    const std::u16string units = Units();
    const int32_t head = m_vecRowHead[row];
    const int32_t length = m_vecRowEnd[row] - head;
    const int32_t column =
        KEdit::ColumnAtPixel(length, x, [&](int32_t n) { return RichInputMeasure(units.data() + head, n); });
    MoveEditCursor(column, row);
    K_GUARD_END(u"KRichEditorInput::MoveEditCursorInPixel")
}

// Places the cursor by text index, which needs current row bounds. Callers that have already
// chosen m_nStartRow, or want it kept, pass false for scroll.
void KRichEditorInput::PlaceCursorAt(int32_t index, bool scroll) {
    index = std::clamp(index, 0, m_vecSelectChars.Count());
    const int32_t row = ComputeCurrRow(index);
    if (scroll) {
        // Going up, the view jumps straight to the cursor's row; going down it moves one row,
        // which is enough for a step of one character from a visible row.
        if (row < m_nStartRow) m_nStartRow = row;
        if (row > m_nStartRow + m_nMaxShowRow - 1) m_nStartRow += 1;
    }
    MoveEditCursor(ComputeCurrCol(index), row);
}

// The offset of 2 is the same inset that DrawRow and the cursor drawing use, so the reported point
// matches the drawn cursor.
void KRichEditorInput::GetCursorPixelPos(KPoint& out) const {
    out.x = int32_t(m_wCursorX) + 2;
    out.y = int32_t(m_wCursorY) + 2;
}

// ---- typing ----------------------------------------------------------------------

int32_t KRichEditorInput::CheckOnCharLimit(const char16_t* text) const {
    // The answer is 1 when the input may go on and 0 when it must be dropped. Empty text passes,
    // because OnChar ends on it by itself.
    if (!text) return 0;
    if (!text[0]) return 1;
    const int32_t cursor = GetCursorIndex();
    // Back-space joins the characters on either side of the removed one.
    if (text[0] == 8)
        return KTextCodes::FormsCode(CharAt(cursor - 2), CharAt(cursor), KTextCodes::IsItemLetter) ? 0 : 1;
    // Only the first unit is judged here; the loop in OnChar checks the later ones as it inserts
    // them.
    const std::u16string_view first(text, 1);
    return KTextCodes::TypingFormsCode(CharAt(cursor - 1), first, CharAt(cursor), KTextCodes::IsItemLetter) ? 0 : 1;
}

// Key 211 removes the character at the cursor, which would bring its two neighbours together. The
// key is refused if those two would then form an item code.
int32_t KRichEditorInput::CheckOnKeyLimit(uint8_t key) const {
    const int32_t cursor = GetCursorIndex();
    if (key == 211 && KTextCodes::FormsCode(CharAt(cursor - 1), CharAt(cursor + 1), KTextCodes::IsItemLetter))
        return 0;
    return 1;
}

int KRichEditorInput::OnChar(const char16_t* text) {
    K_GUARD_BEGIN
    if (!m_bEditable || !text) return 1;
    if (!CheckOnCharLimit(text)) return 1;
    if (text[0] == 0) return 1;
    // Of the control characters only 8 and 13 have an effect. The others are swallowed here and
    // never reach the text.
    if (text[0] < 32) {
        if (text[0] == 8) {
            OnBackspace();
        } else if (text[0] == 13 && (m_nMaxLine <= 0 || m_vecRowHead.Count() < m_nMaxLine)) {
            // In chat mode the key is reported to the parent and the text stays as it is;
            // otherwise it inserts a line feed.
            if (m_bChatMode) {
                if (m_pParent) m_pParent->OnEditNotify(1, this);
            } else {
                OnEnter();
            }
        }
        return 1;
    }
    const int32_t cursor = GetCursorIndex();
    if (m_nMaxLine > 0) {
        const int32_t rows = m_vecRowHead.Count();
        if (rows > m_nMaxLine) return 1;
        // At exactly the row limit, typing goes on as long as the current rows have room. The
        // trial insertion shows whether the character would wrap the text into one more row.
        if (rows == m_nMaxLine && RowsWithInsert(cursor, text[0]) > m_nMaxLine) return 1;
    }
    // GetPureTextContent appends to its argument, so this string has to start empty. The full
    // recount brings in default content, which SetDefaultContent left out of m_nTextLength.
    KBasicString whole;
    GetPureTextContent(whole);
    m_nTextLength = CalculateLength(whole);
    if (m_nTextLength >= m_nMaxWord) return 1;
    int32_t taken = 0, weight = 0;
    // Takes the longest leading part that fits. With a limit of 10, a length of 8 and weights 1
    // and 2, the first unit makes 9 and is taken, while the second would make 11 and ends the
    // loop.
    for (const char16_t* p = text; *p; ++p) {
        const int32_t w = KEdit::UnitWeight(*p);
        if (weight + w + m_nTextLength > m_nMaxWord) break;
        // A longer text (a paste, an input-method result) may not form the
        // item code either, inside itself or with the character behind it.
        const char16_t previous = taken > 0 ? p[-1] : CharAt(cursor - 1);
        if (KTextCodes::FormsCode(previous, *p, KTextCodes::IsItemLetter)) break;
        // Each insertion pushes the character that stood at the cursor one place on, so cursor +
        // taken still names that same follower.
        if (!p[1] && KTextCodes::FormsCode(*p, CharAt(cursor + taken), KTextCodes::IsItemLetter)) break;
        InsertChar(cursor + taken, *p, CharWidth(*p));
        weight += w;
        ++taken;
    }
    // Nothing was inserted, so the rows and the cursor are still valid and the parent has no
    // change to hear about.
    if (taken == 0) return 1;
    m_nTextLength += weight;
    GetRowHeadEndPos();
    const int32_t index = cursor + taken;
    const int32_t row = ComputeCurrRow(index);
    if (row > m_nStartRow + m_nMaxShowRow - 1) m_nStartRow += 1;
    MoveEditCursor(ComputeCurrCol(index), row);
    m_nRowCount = m_vecRowHead.Count();
    Notify(kNotifyLength, m_nTextLength);
    return 1;
    K_GUARD_END(u"KRichEditorInput::OnChar")
}

void KRichEditorInput::OnEnter() {
    if (m_nMaxLine > 0 && m_vecRowHead.Count() >= m_nMaxLine) return;
    if (m_nTextLength + 1 > m_nMaxWord) return;
    const int32_t cursor = GetCursorIndex();
    // The row is read before the insertion, because the cursor must end up at the start of the row
    // below it. With "abcd" and the cursor at 2, the heads become 0 and 3, and the cursor goes to
    // row 1, column 0.
    const int32_t oldRow = ComputeCurrRow(cursor);
    // The line feed takes no width but counts as 1 towards the text limit.
    InsertChar(cursor, kRichInputLineFeed, 0.0f);
    m_nTextLength += 1;
    GetRowHeadEndPos();
    if (oldRow >= m_nStartRow + m_nMaxShowRow - 1) m_nStartRow += 1;
    MoveEditCursor(0, oldRow + 1);
    m_nRowCount = m_vecRowHead.Count();
    Notify(kNotifyLength, m_nTextLength);
    Notify(kNotifyRow, m_nStartRow);
}

int KRichEditorInput::OnBackspace() {
    K_GUARD_BEGIN
    if (!m_bEditable) return 0;
    if (m_vecSelectChars.Count() == 0) return 1;
    const int32_t cursor = GetCursorIndex();
    const int32_t removed = cursor > 0 ? cursor - 1 : 0;
    RemoveChar(removed);
    GetRowHeadEndPos();
    // Shows the tail of the text: 6 rows with 4 shown start at row 2, while 3 rows start at 0. The
    // start row is settled here, so PlaceCursorAt is told not to scroll.
    m_nStartRow = std::max(0, m_vecRowHead.Count() - m_nMaxShowRow);
    PlaceCursorAt(removed, false);
    m_nRowCount = m_vecRowHead.Count();
    Notify(kNotifyLength, m_nTextLength);
    Notify(kNotifyRow, m_nStartRow);
    return 1;
    K_GUARD_END(u"KRichEditorInput::OnBackspace")
}

// The cursor index stays the same, since the following characters move up to it. At the end of the
// text there is nothing to remove and no notification is sent.
void KRichEditorInput::OnDelete() {
    K_GUARD_BEGIN
    if (!m_bEditable) return;
    const int32_t cursor = GetCursorIndex();
    if (cursor >= m_vecSelectChars.Count()) return;
    RemoveChar(cursor);
    GetRowHeadEndPos();
    PlaceCursorAt(cursor, false);
    m_nRowCount = m_vecRowHead.Count();
    Notify(kNotifyLength, m_nTextLength);
    K_GUARD_END(u"KRichEditorInput::OnDelete")
}

int KRichEditorInput::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (!m_bEditable) return 1;
    if (!CheckOnKeyLimit(key)) return 1;
    // These keys answer 0 and change nothing here, while every other key answers 1, including
    // those the switch does not handle.
    if ((key >= 59 && key <= 68) || key == 87 || key == 88 || key == 183) return 0;
    const int32_t cursor = GetCursorIndex();
    const int32_t row = ComputeCurrRow(cursor);
    const int32_t rows = m_vecRowHead.Count();
    switch (key) {
        case 1:
            OnEsc();
            break;
        case 199:
            MoveEditCursor(0, row);
            break;
        case 207:
            MoveEditCursor(rows > 0 ? m_vecRowEnd[row] - m_vecRowHead[row] : 0, row);
            break;
        case 200: {
            const int32_t up = std::max(0, row - 1);
            if (up < m_nStartRow) m_nStartRow = up;
            // MoveEditCursor stores the column after clamping it. Going from column 8 to a row of
            // 3 characters leaves column 3, and a longer row after that does not bring back the 8.
            MoveEditCursor(m_wCursorCol, up);
            Notify(kNotifyRow, m_nStartRow);
            break;
        }
        case 208: {
            const int32_t down = rows > 0 ? std::min(row + 1, rows - 1) : 0;
            if (down > m_nStartRow + m_nMaxShowRow - 1) m_nStartRow += 1;
            MoveEditCursor(m_wCursorCol, down);
            Notify(kNotifyRow, m_nStartRow);
            break;
        }
        case 203:
            // Left and right step through the text index rather than the column, so they cross
            // from one row to another by themselves.
            PlaceCursorAt(std::max(0, cursor - 1), true);
            Notify(kNotifyRow, m_nStartRow);
            break;
        case 205:
            PlaceCursorAt(std::min(cursor + 1, m_vecSelectChars.Count()), true);
            Notify(kNotifyRow, m_nStartRow);
            break;
        case 211:
            OnDelete();
            break;
        default:
            break;
    }
    return 1;
    K_GUARD_END(u"KRichEditorInput::OnKey")
}

void KRichEditorInput::OnEsc() { ReleaseFocus(); }

// ---- the owner's operations -------------------------------------------------------

void KRichEditorInput::SetDefaultContent(const KBasicString& text) {
    // Inserts the text at the cursor without applying the row limit, the length limit or the item
    // code check that typed text goes through.
    K_GUARD_BEGIN
    const int32_t count = text.Length();
    const int32_t cursor = GetCursorIndex();
    // Every character gets an equal share of the measured total, so a text of 2 characters
    // measuring 20 stores 10 for each. The count is tested first to avoid dividing by zero.
    const float width = count > 0 ? float(RichInputMeasure(text.c_str(), count)) / float(count) : 0.0f;
    for (int32_t i = 0; i < count; ++i) InsertChar(cursor + i, text[i], width);
    // The counted length is left as it is: callers count default content
    // apart (the next typed key counts the whole text again).
    GetRowHeadEndPos();
    const int32_t index = std::min(cursor + count, m_vecSelectChars.Count());
    const int32_t row = ComputeCurrRow(index);
    if (row > m_nStartRow + m_nMaxShowRow - 1) m_nStartRow += 1;
    MoveEditCursor(ComputeCurrCol(index), row);
    m_nRowCount = m_vecRowHead.Count();
    Notify(kNotifyLength, m_nTextLength);
    K_GUARD_END(u"KRichEditorInput::SetDefaultContent")
}

void KRichEditorInput::ClearContent() {
    m_vecSelectChars.DeleteAll();
    m_vecColorChars.DeleteAll();
    m_wCursorCol = 0;
    m_wCursorX = 0;
    m_wCursorY = 0;
    m_nCursorRowHead = 0;
    m_nRowCount = 0;
    m_nStartRow = 0;
    m_nTextLength = 0;
    m_nSelectStart = m_nSelectEnd = 0;
    // The rows are rebuilt after the arrays are emptied, which leaves one empty row for the
    // cursor. m_nRowCount stays 0 until the next edit, and the parent is not notified.
    GetRowHeadEndPos();
}

// Adds to what the caller's string already holds instead of replacing it. Line feeds are included,
// but wraps leave no trace because they exist only in the row bounds.
void KRichEditorInput::GetPureTextContent(KBasicString& out) const {
    const std::u16string units = Units();
    out += KBasicString(units.c_str());
}

void KRichEditorInput::GetNoNLPureTextContent(KBasicString& out) const {
    std::u16string units = Units();
    std::erase_if(units, [](char16_t c) { return c == kRichInputLineFeed || c == kRichInputReturn; });
    out += KBasicString(units.c_str());
}

// Appends copies of the exported records, so the caller gets colour and blink along with each
// character.
void KRichEditorInput::GetNoNewLineContent(KVector<SColorTextChar>& out) const {
    for (int32_t i = 0; i < m_vecColorChars.Count(); ++i) {
        const SColorTextChar* c = m_vecColorChars[i];
        if (c->m_wChar == kRichInputLineFeed || c->m_wChar == kRichInputReturn) continue;
        out.PushBack(*c);
    }
}

template <class Visit>
void KRichEditorInput::ForSelected(Visit visit) {
    // A character must lie in the selected range and also carry the selected mark. After a plain
    // click both ends are equal but the marks are cleared, so nothing is visited.
    const int32_t count = m_vecSelectChars.Count();
    if (count == 0) return;
    const int32_t from = std::clamp(std::min(m_nSelectStart, m_nSelectEnd), 0, count - 1);
    // The range includes its last index, while the cursor may stand one past the last character.
    // With 5 characters, a drag from 5 back to 2 therefore covers 2 to 4.
    const int32_t to = std::clamp(std::max(m_nSelectStart, m_nSelectEnd), 0, count - 1);
    for (int32_t i = from; i <= to; ++i)
        if (m_vecSelectChars[i]->m_bySelected) visit(*m_vecSelectChars[i], *m_vecColorChars[i]);
}

// Both records are changed, so the text on screen and the exported text keep the same colour.
void KRichEditorInput::SetColorToSelectedWords(const KColor& color) {
    ForSelected([&](SSelectTextChar& shown, SColorTextChar& exported) {
        shown.m_Color = color;
        exported.m_Color = color;
    });
    OnDirtyNotify();
}

void KRichEditorInput::SetBlinkToSelectedWords(uint8_t flag) {
    ForSelected([&](SSelectTextChar&, SColorTextChar& exported) { exported.m_byBlink = flag; });
}

void KRichEditorInput::SetBrightnessToSelectedWords(int32_t type) {
    if (type < 0 || type > 2) return;
    auto channel = [type](uint8_t v) -> uint8_t {
        // Type 1 darkens: 200 becomes 72, 128 becomes 64 and 100 stays. Type 2 below it brightens:
        // 100 becomes 228, 128 becomes 192 and 200 stays. Type 0 copies the shown colour
        // unchanged.
        if (type == 1) return v > 128 ? uint8_t(v - 128) : (v == 128 ? uint8_t(64) : v);
        if (type == 2) return v < 127 ? uint8_t(v + 128) : (v == 128 ? uint8_t(192) : v);
        return v;
    };
    ForSelected([&](SSelectTextChar& shown, SColorTextChar& exported) {
        // The source is the shown colour, which is not modified, so repeated calls do not add up
        // and type 0 undoes an earlier change.
        exported.m_Color.r = channel(shown.m_Color.r);
        exported.m_Color.g = channel(shown.m_Color.g);
        exported.m_Color.b = channel(shown.m_Color.b);
    });
}

void KRichEditorInput::SetSelectedWords(uint8_t flag) {
    const int32_t count = m_vecSelectChars.Count();
    if (count == 0) return;
    const int32_t from = std::clamp(std::min(m_nSelectStart, m_nSelectEnd), 0, count - 1);
    const int32_t to = std::clamp(std::max(m_nSelectStart, m_nSelectEnd), 0, count - 1);
    for (int32_t i = from; i <= to; ++i) m_vecSelectChars[i]->m_bySelected = flag;
}

void KRichEditorInput::ResetAllSelectedWords() {
    for (int32_t i = 0; i < m_vecSelectChars.Count(); ++i) m_vecSelectChars[i]->m_bySelected = 0;
}

// ---- mouse, focus, tick -------------------------------------------------------------

int KRichEditorInput::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_bEditable) return 1;
    // The capture lasts until OnLButtonUp releases it.
    ObtainCapture();
    ObtainFocus();
    // Turns the point into window coordinates: a cursor x of 120 with origin 50 and m_nX 40 gives
    // 30.
    MoveEditCursorInPixel(cursor.x - m_nX - origin.x, cursor.y - m_nY - origin.y);
    // The start index is the fixed end of a drag; OnMouseMove only moves the other end.
    m_nSelectStart = m_nSelectEnd = GetCursorIndex();
    ResetAllSelectedWords();
    m_bSelecting = 1;
    m_bCached = 0;
    return 1;
    K_GUARD_END(u"KRichEditorInput::OnLButtonDown")
}

int KRichEditorInput::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!m_bEditable || !m_bSelecting) return 1;
    MoveEditCursorInPixel(cursor.x - m_nX - origin.x, cursor.y - m_nY - origin.y);
    m_nSelectEnd = GetCursorIndex();
    // All marks are cleared before the range is marked again, otherwise characters would stay
    // selected when the drag shrinks.
    ResetAllSelectedWords();
    SetSelectedWords(1);
    return 1;
    K_GUARD_END(u"KRichEditorInput::OnMouseMove")
}

// The marks survive the release, so the owner can still apply a colour or blink to the selection
// afterwards.
int KRichEditorInput::OnLButtonUp(const KPoint&, const KPoint&) {
    if (!m_bEditable) return 1;
    ReleaseCapture();
    m_bSelecting = 0;
    return 1;
}

void KRichEditorInput::OnIntoWindow() {
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(kRichInputTextCursor);
}

void KRichEditorInput::OnLeaveWindow() {
    KWindowBase::OnLeaveWindow();
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(0);
}

void KRichEditorInput::OnObtainFocus() {
    CInputManager::Instance()->m_bKeyRepeat = 1;
    CInputManager::Instance()->OpenTextInput();
}

void KRichEditorInput::OnLoseFocus() {
    // The existence check keeps a late loss of focus from reaching for an input manager that is
    // not there.
    if (CInputManager::Exists()) CInputManager::Instance()->m_bKeyRepeat = 0;
}

// The timer climbs from below zero, and the tick that reaches zero flips the cursor and sets the
// timer back by 0.1. From -0.1 with ticks of 0.03 it goes to -0.07, -0.04 and -0.01, and the
// fourth tick flips.
void KRichEditorInput::TickWindow(KViewport*, double elapsed) {
    if (m_dBlinkTimer + elapsed >= 0.0) {
        m_bCursorOn = m_bCursorOn ? 0 : 1;
        m_dBlinkTimer -= 0.1;
    } else {
        m_dBlinkTimer += elapsed;
    }
}

// ---- drawing -------------------------------------------------------------------------

// A row's characters (up to its end or a line feed) in runs of equal
// selection and colour; every run is drawn, however many there are.
void KRichEditorInput::DrawRow(int32_t row, int32_t x, int32_t y) {
    const int32_t head = m_vecRowHead[row];
    const int32_t end = std::min(m_vecRowEnd[row], m_vecSelectChars.Count());
    const uint8_t alpha = GetAlphaLevel(0);
    // The run records are shared by all rows and frames; only the first m_nRunCount of them belong
    // to the current row.
    m_nRunCount = 0;
    float charX = 0.0f;
    for (int32_t i = head; i < end; ++i) {
        const SSelectTextChar& c = *m_vecSelectChars[i];
        if (!c.m_strText.IsEmpty() && c.m_strText[0] == kRichInputLineFeed) break;
        // Selection tiles are drawn in this first pass and the text in a later one, so the letters
        // lie on top of the tiles.
        if (c.m_bySelected && m_pSelectMarker && m_pSelectMarker->m_pSpellTile) {
            const KColor white{alpha, 255, 255, 255};
            m_pSelectMarker->m_pSpellTile->DrawSpellTile(0, float(x + 2) + charX, float(y), c.m_fWidth,
                                                         float(kRowHeight), 1.0f, 1.0f, 0, white, 0, -1, 1);
        }
        charX += c.m_fWidth;
        SSelectTextChar* run = nullptr;
        if (m_nRunCount > 0) {
            SSelectTextChar* last = m_vecRuns[m_nRunCount - 1];
            // Alpha is left out of the comparison, because the window's own alpha replaces it when
            // the run is drawn.
            if (last->m_bySelected == c.m_bySelected && last->m_Color.r == c.m_Color.r &&
                last->m_Color.g == c.m_Color.g && last->m_Color.b == c.m_Color.b)
                run = last;
        }
        if (!run) {
            if (m_nRunCount >= m_vecRuns.Count()) m_vecRuns.PushBack(SSelectTextChar());
            run = m_vecRuns[m_nRunCount++];
            run->m_bySelected = c.m_bySelected;
            run->m_Color = c.m_Color;
            run->m_fWidth = 0.0f;
            // A reused record still holds text from an earlier row, so it must be emptied before
            // characters are appended.
            run->m_strText = KBasicString();
        }
        run->m_strText += c.m_strText;
        run->m_fWidth += c.m_fWidth;
    }
    if (!g_KRenderInterface) return;
    float runX = 0.0f;
    for (int32_t k = 0; k < m_nRunCount; ++k) {
        const SSelectTextChar& run = *m_vecRuns[k];
        // Selected text is drawn black whatever its own colour, which comes back once the mark is
        // cleared.
        KColor color = run.m_bySelected ? KColor{alpha, 0, 0, 0} : run.m_Color;
        color.a = alpha;
        g_KRenderInterface->DrawText(x + 2 + int32_t(runX), y + 2, run.m_strText.c_str(), &color, 0, 0, kFontSize);
        // The next run starts after the stored widths of the earlier characters, the same sums
        // that place the selection tiles.
        runX += run.m_fWidth;
    }
}

void KRichEditorInput::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || mode == 1) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The cursor is an underscore, shown only in the lit half of the blink and while this window
    // has the focus.
    if (m_bCursorOn && HasFocus() && g_KRenderInterface) {
        KColor color = m_CursorColor;
        color.a = GetAlphaLevel(0);
        g_KRenderInterface->DrawText(x + int32_t(m_wCursorX) + 2, y + int32_t(m_wCursorY) + 2, u"_", &color, 0, 0,
                                     kFontSize);
    }
    const int32_t rows = m_vecRowHead.Count();
    // The counter k limits the rows to the view and sets their height, so the first shown row sits
    // at the top of the window however far the text is scrolled.
    for (int32_t row = std::max(0, m_nStartRow), k = 0; row < rows && k < m_nMaxShowRow; ++row, ++k)
        DrawRow(row, x, y + kRowHeight * k);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KRichEditorInput::RenderWindow")
}
