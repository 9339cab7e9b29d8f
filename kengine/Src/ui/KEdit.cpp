/*
 * Keeps one editable line of text, its cursor and an optional history, and draws the part that
 * fits the window. Entry 0 of m_vecEntries is the line being edited, later entries are sent lines,
 * and m_byShowEntry picks the one shown. Typed text enters through OnChar and editing keys through
 * OnKey; changes to the line end in SetWindowText, which stores entry 0, has MoveEditCursor
 * rebuild the display string and cursor pixel, then tells the parent. An item link inside the line
 * is taken apart before typing and put together again afterwards, so its data is not edited unit
 * by unit.
 */
#include "ui/KEdit.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KKeyPad.h"
#include "ui/KLayoutReader.h"
#include "ui/KTextCodes.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KEdit, KWindowBase, 0)

namespace {

constexpr int kEditLogCategory = 13;
constexpr const char16_t* kEditSource = u"KEdit";
// Caps the tail copied by EditTail and the text handed to the display. EditString has its own cap
// of 4095 units for a joined line.
constexpr int32_t kEditMaxTextUnits = 4096;

// The region of the length rule: 0 before the configuration exists.

bool EditIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// ASCII only: full-width digits and accented letters do not pass.
bool EditIsAlphaNumber(char16_t c) {
    return EditIsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool EditIsTurkishLetter(char16_t c) {
    switch (c) {
    case 0x00C7: case 0x00D6: case 0x00DC: case 0x00E7: case 0x00F6: case 0x00FC:
    case 0x011E: case 0x011F: case 0x0130: case 0x0131: case 0x015E: case 0x015F:
        return true;
    default:
        return false;
    }
}

// The units from `from` of a text, at most the edit's text limit.
std::u16string_view EditTail(std::u16string_view text, int32_t from) {
    // A start at or behind the end yields an empty view; without that check substr would throw for
    // a start beyond the size. The result points into the caller's text and must not outlive it.
    if (from < 0) from = 0;
    if (size_t(from) >= text.size()) return {};
    return text.substr(size_t(from), std::min<size_t>(text.size() - size_t(from), kEditMaxTextUnits));
}

// A joined text of more than 4095 units loses its end here without a report.
KBasicString EditString(const std::u16string& text) {
    return KBasicString(text.data(), int32_t(std::min<size_t>(text.size(), 4095)));
}

// True when the text's link carries the record's data and fields: typing
// right behind a link whose closing backslash is missing could otherwise be
// read as the link's own forger or level field.
bool EditKeepsLink(const KBasicString& text, const SItemLinkSplitRecord& record) {
    KBasicString plain;
    SItemLinkSplitRecord again;
    if (KItemLinkText::Separate(text, plain, again) != KItemLinkText::kLinkDone) return false;
    // The forger name lengths are compared before the names, so the name comparison reads a range
    // that both records have filled.
    return std::equal(std::begin(again.m_awPackData), std::end(again.m_awPackData), record.m_awPackData) &&
           again.m_nForgeNameLength == record.m_nForgeNameLength &&
           std::equal(again.m_awForgeName, again.m_awForgeName + again.m_nForgeNameLength, record.m_awForgeName) &&
           again.m_nLowerLevel == record.m_nLowerLevel;
}

// The code guard at a position of a text: refuses typed text that would put
// a backslash right before a code letter, in front of the text, inside the
// typed text or behind it, and typed text that opens with a backslash in
// front of a code letter (whatever the units after the backslash).
bool EditGuardAllows(std::u16string_view typed, std::u16string_view text, int32_t cursor) {
    // Position 0 has no unit before it and the end has none behind it; a 0 stands in for the
    // missing neighbour. The cursor is clamped first so that both lookups stay inside the text.
    if (typed.empty()) return true;
    if (cursor < 0) cursor = 0;
    if (size_t(cursor) > text.size()) cursor = int32_t(text.size());
    const char16_t before = cursor > 0 ? text[size_t(cursor) - 1] : 0;
    const char16_t at = size_t(cursor) < text.size() ? text[size_t(cursor)] : 0;
    // A leading unit 8 means deletion of the unit at the cursor, so the units that would become
    // neighbours are judged. For a backslash, x and T with the cursor at 1, the pair tested is the
    // backslash and T.
    if (typed[0] == 8) {
        const char16_t afterAt = size_t(cursor) + 1 < text.size() ? text[size_t(cursor) + 1] : 0;
        return !KTextCodes::FormsCode(before, afterAt, KTextCodes::IsGuardedLetter);
    }
    if (KTextCodes::FormsCode(typed[0], at, KTextCodes::IsGuardedLetter)) return false;
    return !KTextCodes::TypingFormsCode(before, typed, at, KTextCodes::IsGuardedLetter);
}

}  // namespace

void KEdit::class_PropertiesSetup() {}

// After this the entry list is empty, and EnsureEntry creates a new entry 0 if the edit is used
// again.
void KEdit::Destroy() {
    m_vecEntries.DeleteAll();
    m_byShowEntry = 0;
    m_wCursorPos = 0;
    m_strDisplay.Empty();
    KWindowBase::Destroy();
}

// Gives the line being edited, creating an empty one if needed, so callers may use entry 0 without
// testing the count.
KBasicString* KEdit::EnsureEntry() {
    if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
    return m_vecEntries[0];
}

void KEdit::InitWindow() {
    K_GUARD_BEGIN
    RegKeyInput(this);
    m_vecEntries.PushBack(KBasicString());
    K_GUARD_END(u"KEdit::InitWindow")
}

// ---- text ----------------------------------------------------------------

int32_t KEdit::UnitWeight(char16_t unit, int32_t region) {
    // CJK ideographs count as two towards the length limits, and in region 2 hiragana and katakana
    // do too. One ideograph followed by "ab" therefore has length 4.
    if (unit >= 0x4E00 && unit <= 0x9FA3) return 2;
    if (region == 2 && ((unit >= 0x3040 && unit <= 0x30FF) || (unit >= 0x31F0 && unit <= 0x31FF))) return 2;
    return 1;
}

int32_t KEdit::UnitWeight(char16_t unit) { return UnitWeight(unit, KSystemConfig::LoadedRegionNo()); }

int32_t KEdit::CalculateLength(const KBasicString& text) {
    // The region is read once, so that one text is weighed under one rule throughout.
    const int32_t region = KSystemConfig::LoadedRegionNo();
    int32_t sum = 0;
    for (int32_t i = 0; i < text.Length(); ++i) sum += UnitWeight(text[i], region);
    return sum;
}

// Stricter than UnitWeight: full-width forms and CJK punctuation also weigh two. A full-width A
// takes two of the remaining room while being typed, but counts as one once CalculateLength
// measures the stored line.
int32_t KEdit::FixLengthWeight(char16_t unit, int32_t region) {
    if ((unit >= 0x4E00 && unit <= 0x9FA3) || (unit >= 0xFF01 && unit <= 0xFF5E) || (unit >= 0x3001 && unit <= 0x301E))
        return 2;
    if (region == 2 && ((unit >= 0x3040 && unit <= 0x30FF) || (unit >= 0x31F0 && unit <= 0x31FF))) return 2;
    return 1;
}

KBasicString KEdit::GetFixLength(const KBasicString& text, int32_t limit) {
    K_GUARD_BEGIN
    const int32_t region = KSystemConfig::LoadedRegionNo();
    int32_t sum = 0;
    for (int32_t k = 0; k < text.Length(); ++k) {
        sum += FixLengthWeight(text[k], region);
        // Stops before the unit that would pass the limit, so a unit of weight two is dropped when
        // only one is left. A limit of 0 gives an empty text.
        if (sum > limit) return text.Mid(0, k);
    }
    return text;
    K_GUARD_END(u"KEdit::GetFixLength")
}

// Measures entry 0 even while a history entry is shown, so a caller that wants the shown text must
// take it over first.
void KEdit::CalculateAllLength() { m_nCountedLength = CalculateLength(*EnsureEntry()); }

// Compares the weighted length, not the number of units: two ideographs satisfy a minimum of 4.
int KEdit::CheckMinLength() {
    CalculateAllLength();
    return m_nCountedLength >= wMinLength ? 1 : 0;
}

int32_t KEdit::CalcTextWidthWithMode(const KBasicString& text) {
    if (text.IsEmpty()) return 0;
    // A password is shown as stars, so its width follows from the number of units alone.
    // MoveEditCursor and the mouse position both use this, which keeps cursor and stars in step.
    if (m_bPassword) return int32_t(m_fStarWidth * float(text.Length()));
    return KWindowManager::MeasureText(text.c_str(), text.Length(), kFontSize);
}

// An unknown word means no restriction. There is no word for eInput_LowerAlphabetNumber, so that
// type has to be set from code.
int32_t KEdit::InputTypeStringConvertEnum(const KBasicString& word) {
    if (word == u"NUM") return eInput_Number;
    if (word == u"CHAR") return eInput_AlphabetNumber;
    return eInput_Any;
}

// Reads the display string, so it has to run after MoveEditCursor has rebuilt it.
void KEdit::MoneyAmountColorProcess() {
    if (m_bMoneyColor) m_FontColor = GetMoneyAmountDifferColor(m_strDisplay);
}

int KEdit::CheckEscapeCodeInput(const char16_t* typed, const char16_t* text) {
    return CheckEscapeCodeInput(typed, text, m_wCursorPos);
}

// The result is a permission: 1 lets the typed text in, 0 refuses it, and a null pointer counts as
// refused.
int KEdit::CheckEscapeCodeInput(const char16_t* typed, const char16_t* text, int32_t cursor) {
    if (!typed || !text) return 0;
    // An empty text has no neighbours: only a code inside the typed text
    // itself is refused there.
    return EditGuardAllows(std::u16string_view(typed), std::u16string_view(text), cursor) ? 1 : 0;
}

int KEdit::SeparateItemPackdata4String(const KBasicString& text, KBasicString& plain, SItemLinkSplitRecord& record,
                                       KItemLinkText::SLinkSpan* span) {
    // In raw mode a link is plain text: the whole line goes to `plain`, while the record and the
    // span stay as the caller passed them.
    if (m_bRawText) {
        plain = text;
        return KItemLinkText::kNoLink;
    }
    return KItemLinkText::Separate(text, plain, record, span);
}

int KEdit::ComposeItemPackdata2String(const KBasicString& plain, KBasicString& out,
                                      const SItemLinkSplitRecord& record) {
    return KItemLinkText::Compose(plain, out, record);
}

// ---- cursor and display --------------------------------------------------

int32_t KEdit::TextOffsetX() {
    // The offset counts from the left edge of the edit and depends on the current display string.
    // With a width of 200 and a text 60 wide it is 140 for right and 70 for middle alignment.
    if (m_eAlign == eAlign_Left) return 0;
    const int32_t width = KWindowManager::MeasureText(m_strDisplay.c_str(), m_strDisplay.Length(), kFontSize);
    if (m_eAlign == eAlign_Right) return m_nWidth - width;
    return (m_nWidth - width) / 2;
}

// Sets the cursor in the shown entry and derives the first visible unit, the cursor pixel and the
// display string from it. It must run after a change of the text, the shown entry or the window
// width, or those values describe the old state.
void KEdit::MoveEditCursor(int32_t position) {
    K_GUARD_BEGIN
    const int32_t available = int32_t(float(m_nWidth) - m_fStarWidth);
    if (m_byShowEntry >= m_vecEntries.Count()) EnsureEntry();
    // A history index that no longer exists falls back to the line being edited, which EnsureEntry
    // has just guaranteed.
    if (m_byShowEntry >= m_vecEntries.Count()) m_byShowEntry = 0;
    const KBasicString& entry = *m_vecEntries[m_byShowEntry];
    const int32_t length = entry.Length();
    const int32_t cursor = std::clamp(position, 0, length);
    m_wCursorPos = uint16_t(cursor);
    int32_t first = 0;
    int32_t pixelX = CalcTextWidthWithMode(entry.Mid(0, cursor));
    // Drops units from the left until the text before the cursor fits. With 100 pixels available,
    // units 10 wide, a cursor width of 2 and the cursor at 15, `first` ends at 6: 2 + 90 fits,
    // whereas 2 + 100 at 5 did not.
    if (m_nShowMode == ShowLastCursor) {
        for (;;) {
            pixelX = CalcTextWidthWithMode(entry.Mid(first, cursor - first));
            if (m_byCursorWidth + pixelX <= available) break;
            // Ends the search at the cursor or the last unit, so an edit narrower than one
            // character cannot keep it running.
            if (first + 1 >= length || first >= cursor) break;
            ++first;
        }
    }
    m_nFirstVisible = first;
    // The field holds 16 bits; without the clamp a very long text would wrap the cursor back to
    // the left.
    m_wCursorPixelX = uint16_t(std::clamp(pixelX, 0, 0xFFFF));
    if (m_bPassword) {
        m_strDisplay.Empty();
        for (int32_t i = first; i < length; ++i) m_strDisplay += u'*';
    } else {
        m_strDisplay = entry.Mid(first, kEditMaxTextUnits);
    }
    // Cuts units off the right end until the rest fits. The display may end up empty in a very
    // narrow edit, while the entry itself is untouched.
    while (!m_strDisplay.IsEmpty() && CalcTextWidthWithMode(m_strDisplay) > available)
        m_strDisplay = m_strDisplay.Mid(0, m_strDisplay.Length() - 1);
    K_GUARD_END(u"KEdit::MoveEditCursor")
}

void KEdit::MoveEditCursorInPixel(int32_t x) {
    K_GUARD_BEGIN
    if (m_byShowEntry >= m_vecEntries.Count()) return;
    const KBasicString& entry = *m_vecEntries[m_byShowEntry];
    const int32_t length = entry.Length();
    // Measured from the first visible character, where the display starts.
    const int32_t first = std::clamp(m_nFirstVisible, 0, length);
    // `x` counts from the edit's left edge, so the alignment offset is taken off to count from the
    // start of the text. With the first visible unit at 6, a hit on column 3 puts the cursor at 9.
    const int32_t local = x - TextOffsetX();
    MoveEditCursor(first + ColumnAtPixel(length - first, local, [&](int32_t n) {
                       return CalcTextWidthWithMode(entry.Mid(first, n));
                   }));
    K_GUARD_END(u"KEdit::MoveEditCursorInPixel")
}

// Uses the length of the shown entry, which may be a history line.
void KEdit::MoveEditCursor2End() {
    if (m_byShowEntry >= m_vecEntries.Count()) return;
    MoveEditCursor(m_vecEntries[m_byShowEntry]->Length());
}

// ---- replacing the text --------------------------------------------------

void KEdit::SetWindowText(const KBasicString& text, int32_t cursor) {
    // The order matters: the text is stored first because MoveEditCursor clamps against its
    // length, the money colour needs the rebuilt display, and the parent is notified last so that
    // it sees the finished state. The cut to nMaxLength counts units, while OnChar also applies
    // the weighted length.
    K_GUARD_BEGIN
    KBasicString* line = EnsureEntry();
    *line = text.Length() > nMaxLength ? text.Mid(0, nMaxLength) : text;
    // MoveEditCursor works on the shown entry, so this has to name the entry just written.
    m_byShowEntry = 0;
    MoveEditCursor(cursor);
    MoneyAmountColorProcess();
    OnDirtyNotify();
    if (m_pParent) m_pParent->OnEditNotify(0, this);
    K_GUARD_END(u"KEdit::SetWindowText")
}

void KEdit::SetWindowText(int32_t number) {
    KBasicString text;
    text.sprintf(u"%d", number);
    SetWindowText(text, 0);
}

KBasicString KEdit::GetWindowText() {
    K_GUARD_BEGIN
    EnsureEntry();
    if (m_byShowEntry >= m_vecEntries.Count()) K_FATAL_ASSERT(kEditSource, 0, u"Fatal error!!");
    return *m_vecEntries[m_byShowEntry];
    K_GUARD_END(u"KEdit::GetWindowText")
}

// Copies a recalled history line into entry 0 before it is edited, so the stored history keeps its
// text. An empty history entry is not taken over, and while entry 0 is shown nothing happens.
void KEdit::TakeShownHistoryEntry() {
    if (m_byShowEntry == 0 || m_byShowEntry >= m_vecEntries.Count()) return;
    const KBasicString shown = *m_vecEntries[m_byShowEntry];
    if (!shown.IsEmpty()) SetWindowText(shown, m_wCursorPos);
}

void KEdit::InsertWindowText(const KBasicString& text) {
    K_GUARD_BEGIN
    if (m_vecEntries.Count() == 0) {
        SetWindowText(text, 0);
        return;
    }
    TakeShownHistoryEntry();
    const std::u16string_view line = m_vecEntries[0]->View();
    // The stored cursor can be longer than entry 0 when an empty history entry was not taken over,
    // hence the limit. Inserting "XY" into "abcd" at 2 gives "abXYcd" with the cursor at 4. The
    // filter and the character type belong to OnChar and do not apply here.
    const int32_t cursor = std::min<int32_t>(m_wCursorPos, int32_t(line.size()));
    std::u16string joined(line.substr(0, size_t(cursor)));
    joined.append(text.View());
    joined.append(EditTail(line, cursor));
    SetWindowText(EditString(joined), cursor + text.Length());
    K_GUARD_END(u"KEdit::InsertWindowText")
}

int KEdit::OnBackspace() {
    K_GUARD_BEGIN
    EnsureEntry();
    TakeShownHistoryEntry();
    const KBasicString line = *m_vecEntries[0];
    const int32_t cursor = std::min<int32_t>(m_wCursorPos, line.Length());
    // Nothing stands before the cursor, but the key still counts as handled.
    if (cursor <= 0) return 1;
    int32_t from = cursor - 1;
    // Back-space on an item link removes the whole link: a link with a unit
    // less would carry a broken item to every reader.
    KBasicString plain;
    SItemLinkSplitRecord record;
    KItemLinkText::SLinkSpan span;
    if (!m_bRawText && KItemLinkText::Separate(line, plain, record, &span) == KItemLinkText::kLinkDone) {
        // m_nFieldsEnd does not include the closing backslash, which may be absent, so it is
        // looked for separately.
        const int32_t closing = span.m_nFieldsEnd < line.Length() && line[span.m_nFieldsEnd] == u'\\' ? 1 : 0;
        const int32_t end = span.m_nFieldsEnd + closing;  // first unit behind the link
        // Applies when the cursor is inside the link or directly behind it. With the marker at 2
        // and the closing backslash at 30, `end` is 31: cursors 3 to 31 remove units 2 to 30, and
        // a cursor at 2 deletes the unit before the link as usual.
        if (cursor > span.m_nMarker && cursor <= end) from = span.m_nMarker;
        if (from == span.m_nMarker) {
            std::u16string rest(line.View().substr(0, size_t(from)));
            rest.append(EditTail(line.View(), end));
            SetWindowText(EditString(rest), from);
            return 1;
        }
    }
    // Nor may it join a backslash and a code letter into a code (a new "\T"
    // would be read as the link's marker).
    if (!m_bRawText && from > 0 && cursor < line.Length() &&
        KTextCodes::FormsCode(line[from - 1], line[cursor], KTextCodes::IsGuardedLetter))
        return 1;
    std::u16string rest(line.View().substr(0, size_t(from)));
    rest.append(EditTail(line.View(), cursor));
    SetWindowText(EditString(rest), from);
    return 1;
    K_GUARD_END(u"KEdit::OnBackspace")
}

// A length limit set from code beyond 0..1024 is a fatal error, after the
// line `format` (the length and the limit).
static void EditCheckLengthLimit(int32_t length, const char16_t* format) {
    if (length <= KEdit::kMaxLengthLimit && length >= 0) return;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kEditLogCategory, format, length, KEdit::kMaxLengthLimit);
    K_FATAL_ASSERT(kEditSource, 0, u"ERROR");
}

void KEdit::SetMaxLength(int32_t length) {
    K_GUARD_BEGIN
    EditCheckLengthLimit(length, u"KEdit::SetMaxLength() nMaxLength(=%d) > MAX(=%d) \n");
    // The check has to come first, because the field has 16 bits and 70000 would be stored as
    // 4464. A text already in the edit is not shortened until it is next set.
    nMaxLength = uint16_t(length);
    K_GUARD_END(u"KEdit::SetMaxLength")
}

void KEdit::SetMinLength(int32_t length) {
    K_GUARD_BEGIN
    EditCheckLengthLimit(length, u"KEdit::SetMinLength() wMinLength(=%d) > MAX(=%d) \n");
    wMinLength = uint16_t(length);
    K_GUARD_END(u"KEdit::SetMinLength")
}

void KEdit::SetLockInput(int32_t lock) {
    // A repeated call with the same value must not register or unregister the edit for key input a
    // second time.
    if (m_bLockInput == lock) return;
    m_bLockInput = lock;
    if (lock)
        UnregKeyInput(this);
    else
        RegKeyInput(this);
}

void KEdit::SetKeyPadInput(int32_t on) {
    m_bKeyPadInput = on;
    if (!on) m_bKeyPadCursor = 0;
}

void KEdit::ClearForInput() {
    // The flag is dropped before the text is set, so the clearing happens once and a parent
    // notified by SetWindowText already sees it gone.
    m_bClearOnInput = 0;
    SetWindowText(KBasicString(), 0);
}

// ---- typing --------------------------------------------------------------

int KEdit::OnChar(const char16_t* text) {
    // Handles one piece of typed text, which may hold several units. The steps narrow it down in
    // order: control codes, length limits, filter, character type, link and code guard. A refusal
    // at any of them returns 1, meaning handled.
    K_GUARD_BEGIN
    if (!text || !*text) return 1;
    EnsureEntry();
    // The first unit decides: 8 deletes, 13 sends the line, and other control codes are swallowed.
    // While the edit waits to be cleared, both of these only empty it.
    if (text[0] < 32) {
        if (text[0] == 8) {
            if (m_bClearOnInput)
                ClearForInput();
            else
                OnBackspace();
        } else if (text[0] == 13) {
            if (m_bClearOnInput)
                ClearForInput();
            else
                OnEnter();
        }
        return 1;
    }
    if (m_bClearOnInput) {
        ClearForInput();
        OnDirtyNotify();
    }
    TakeShownHistoryEntry();
    // Two limits apply, first the number of units and then the weighted length. With nMaxLength
    // 10, five ideographs are only five units but weigh 10 and stop further typing.
    if (m_byShowEntry < m_vecEntries.Count() && m_vecEntries[m_byShowEntry]->Length() >= nMaxLength) return 1;
    CalculateAllLength();
    if (m_nCountedLength >= nMaxLength) return 1;

    KBasicString typed(text);
    if (m_pfnFilter) {
        // The filter may write at most as many units as were typed plus the terminator, which is
        // set again afterwards in case the filter used the last place. A filter that returns false
        // leaves the typed text unchanged.
        const int32_t capacity = typed.Length() + 1;
        std::vector<char16_t> buffer(size_t(capacity), char16_t(0));
        if (m_pfnFilter(typed.c_str(), buffer.data(), capacity)) {
            buffer.back() = 0;
            typed = KBasicString(buffer.data());
        }
    }
    // Shortens the typed text to the room left, so a long paste is cut rather than refused.
    typed = GetFixLength(typed, nMaxLength - m_nCountedLength);
    if (typed.IsEmpty()) return 1;

    const std::u16string_view units = typed.View();
    switch (m_typeCharacter) {
    case eInput_Any:
    case eInput_AnyText:
        break;
    case eInput_Number:
        // One unit of the wrong kind refuses the whole typed text; it is not filtered unit by
        // unit.
        if (!std::all_of(units.begin(), units.end(), EditIsDigit)) return 1;
        break;
    case eInput_AlphabetNumber:
        if (!std::all_of(units.begin(), units.end(), EditIsAlphaNumber)) return 1;
        break;
    case eInput_LowerAlphabetNumber: {
        const bool turkish = KSystemConfig::LoadedRegionNo() == 6;
        for (char16_t c : units)
            if (!EditIsAlphaNumber(c) && !(turkish && EditIsTurkishLetter(c))) return 1;
        // `units` is a view of `typed`, so it must not be read after the text is changed here.
        MakeLowerCaseForRegion(typed);
        break;
    }
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kEditLogCategory,
                                            u"KEdit::OnChar() m_typeCharacter(=%d) ERROR \n", m_typeCharacter);
        K_FATAL_ASSERT(kEditSource, 0, u"Fatal error!!");
    }

    const KBasicString line = *m_vecEntries[0];
    const int32_t cursor = std::min<int32_t>(m_wCursorPos, line.Length());
    KBasicString plain;
    SItemLinkSplitRecord record;
    KItemLinkText::SLinkSpan span;
    const int split = SeparateItemPackdata4String(line, plain, record, &span);
    // A link that cannot be taken apart completely blocks typing, since it could not be put
    // together again around the new text.
    if (split != KItemLinkText::kNoLink && split != KItemLinkText::kLinkDone) return 1;

    // The cursor in the plain text: a cursor inside the link stands behind
    // its closing backslash; one behind it loses the units taken out.
    int32_t at = cursor;
    // Example with two marker units, the marker at 4 and the closing backslash at 30: 24 units are
    // taken out, so a cursor at 31 becomes 7. A cursor at 10 lies inside the link and also becomes
    // 4 + 2 + 1 = 7. Cursors up to 4 stay as they are.
    if (split == KItemLinkText::kLinkDone) {
        const int32_t m = span.m_nMarker;
        const int32_t removed = span.m_nFieldsEnd - (m + KItemLinkText::kMarkerUnits);
        const int32_t closing = span.m_nFieldsEnd < line.Length() && line[span.m_nFieldsEnd] == u'\\' ? 1 : 0;
        if (cursor > span.m_nFieldsEnd)
            at = cursor - removed;
        else if (cursor > m)
            at = m + KItemLinkText::kMarkerUnits + closing;
    }
    // The guard looks at the plain text, because there the neighbours of the cursor are visible
    // characters and not units of the link's data.
    if (!m_bRawText && !CheckEscapeCodeInput(typed.c_str(), plain.c_str(), at)) return 1;

    std::u16string joined(plain.View().substr(0, size_t(at)));
    joined.append(typed.View());
    joined.append(EditTail(plain.View(), at));
    const KBasicString newPlain = EditString(joined);
    int32_t newCursor = at + typed.Length();
    KBasicString result = newPlain;
    if (split == KItemLinkText::kLinkDone) {
        if (ComposeItemPackdata2String(newPlain, result, record) != KItemLinkText::kLinkDone) return 1;
        // Last check before the line is replaced; on failure the old line and cursor remain.
        if (!EditKeepsLink(result, record)) return 1;
        // Behind the marker the cursor gets back the units that composing added. In the example
        // above, one unit typed at 7 gives 8, plus 24 is 32, one more than the 31 it started from.
        if (at > span.m_nMarker) newCursor += result.Length() - newPlain.Length();
    }
    SetWindowText(result, newCursor);
    return 1;
    K_GUARD_END(u"KEdit::OnChar")
}

void KEdit::OnEnter() {
    TakeShownHistoryEntry();
    KBasicString* line = EnsureEntry();
    if (line->IsEmpty()) return;
    // A password is never kept where Up could bring it back.
    if (m_bHistory && !m_bPassword) {
        const int32_t count = m_vecEntries.Count();
        // A line equal to the newest history entry is not stored again. With a count of 1 there is
        // no history yet, and the comparison would be with the line itself.
        if (count <= 1 || *line != *m_vecEntries[count - 1]) {
            // Index 1 is the oldest sent line; index 0 is the line being edited and must stay.
            if (count >= kMaxEntries) m_vecEntries.EraseAt(1);
            m_vecEntries.PushBack(*m_vecEntries[0]);
        }
        m_byShowEntry = 0;
    }
    // Code 1 reports a sent line, while text changes use 0. The line stays in entry 0, so clearing
    // it is up to the receiver.
    if (m_pParent) m_pParent->OnEditNotify(1, this);
}

int KEdit::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    EnsureEntry();
    // These keys move or delete within the text, which is about to be replaced as a whole, so they
    // empty the edit instead.
    if (m_bClearOnInput && (key == 199 || key == 203 || key == 205 || key == 207 || key == 211)) {
        ClearForInput();
        if (key == 211) OnDirtyNotify();
        return 1;
    }
    if (m_byShowEntry >= m_vecEntries.Count()) m_byShowEntry = 0;
    const int32_t shownLength = m_vecEntries[m_byShowEntry]->Length();
    const int32_t count = m_vecEntries.Count();
    switch (key) {
    case 1:
        OnEsc();
        return 1;
    case 15:
        OnTurnNextKeyInputNotify();
        return 1;
    case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67: case 68:
    // The only keys reported as not handled, which leaves them to other receivers.
    case 87: case 88: case 183:
        return 0;
    case 199:
        MoveEditCursor(0);
        OnDirtyNotify();
        return 1;
    case 200:
    case 208:
        if (m_bHistory && count >= 1) {
            // Walks the entries in a ring. With four entries and 0 shown, key 200 goes to 3, the
            // newest, and then to 2; key 208 goes from 3 back to 0. Adding `count` before the
            // subtraction avoids a negative remainder.
            m_byShowEntry = uint8_t(key == 200 ? (m_byShowEntry + count - 1) % count : (m_byShowEntry + 1) % count);
            MoveEditCursor(0);
            if (m_pParent) m_pParent->OnEditNotify(0, this);
            OnDirtyNotify();
        }
        return 1;
    case 203:
        // At the start the line is set again instead, which switches from a history entry back to
        // entry 0 and notifies the parent. A copy is passed because SetWindowText overwrites entry
        // 0 while reading its argument.
        if (m_wCursorPos > 0)
            MoveEditCursor(m_wCursorPos - 1);
        else
            SetWindowText(KBasicString(*m_vecEntries[0]), 0);
        if (m_vecEntries[0]->Length() > m_wCursorPos) OnDirtyNotify();
        return 1;
    case 205:
        // The mirror case: at the end of the shown entry the edit returns to entry 0, and
        // MoveEditCursor limits the cursor to that line's length.
        if (m_wCursorPos < shownLength)
            MoveEditCursor(m_wCursorPos + 1);
        else
            SetWindowText(KBasicString(*m_vecEntries[0]), std::max<int32_t>(m_wCursorPos + 1, shownLength));
        if (m_wCursorPos < m_vecEntries[0]->Length()) OnDirtyNotify();
        return 1;
    case 207:
        MoveEditCursor(shownLength);
        OnDirtyNotify();
        return 1;
    case 211:
        // Deleting forwards is a step to the right followed by a back-space, so the link and code
        // rules of OnBackspace hold here too. In front of a link, the step lands inside it and the
        // whole link goes.
        if (m_wCursorPos < shownLength) {
            MoveEditCursor(m_wCursorPos + 1);
            OnBackspace();
        }
        return 1;
    default:
        return 1;
    }
    K_GUARD_END(u"KEdit::OnKey")
}

// ---- tick and drawing ----------------------------------------------------

void KEdit::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bLockInput) return;
    KWindowBase::TickWindow(viewport, elapsed);
    // The timer counts up from a negative value and flips the cursor when it reaches zero. From
    // -0.1 with ticks of 0.03 it runs -0.07, -0.04, -0.01, and the fourth tick flips it. A locked
    // edit returns earlier and does not blink.
    if (m_dCursorTimer + elapsed >= 0.0) {
        m_bCursorPhase = !m_bCursorPhase;
        m_dCursorTimer -= 0.1;
    } else {
        m_dCursorTimer += elapsed;
    }
    K_GUARD_END(u"KEdit::TickWindow")
}

void KEdit::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX;
    const int32_t y = origin.y + m_nY;
    const uint8_t alpha = GetAlphaLevel(0);
    // The window's alpha replaces the one in the cursor colour at each drawing, so an alpha set
    // elsewhere has no effect.
    m_CursorColor.a = alpha;
    if (!m_bCached || mode == 1) DrawCacheBackPic(0, float(origin.x - 4), float(origin.y - 6), 1.0f, 1.0f, 0,
                                                  nullptr, 1, -1, 1);
    if (m_eAlign < eAlign_Left || m_eAlign > eAlign_Middle) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kEditLogCategory,
                                            u"KEdit::RenderWindow() m_eAlign(=%d) ERROR \n", m_eAlign);
        K_FATAL_ASSERT(kEditSource, 0, u"Fatal error!!");
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t offset = TextOffsetX();
    // The cursor is left out of mode 1 and drawn directly, because it blinks while the cached text
    // stays the same. It shows for a focused, unlocked edit or while the key pad cursor is on.
    if (mode != 1 && renderer && m_bCursorPhase && ((HasFocus() && !m_bLockInput) || m_bKeyPadCursor))
        renderer->DrawText(x + offset + m_wCursorPixelX, y, u"_", &m_CursorColor, int32_t(0), 0, kFontSize);
    // For a cached edit, mode 0 ends after the cursor; its text is drawn in the mode 1 pass.
    if (mode == 0 && m_bCached) {
        m_bNeedCalculateAlpha = 1;
        return;
    }
    if (renderer && !m_strDisplay.IsEmpty()) {
        // A copy, so that the alpha of this frame does not get into the stored font colour.
        KColor color = m_FontColor;
        color.a = alpha;
        renderer->DrawText(x + offset, y, m_strDisplay.c_str(), &color, m_nTextEffect, mode == 1 ? 1 : 0,
                           kFontSize);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KEdit::RenderWindow")
}

// ---- focus and mouse -----------------------------------------------------

void KEdit::OpenKeyPad() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    auto* dialog = manager->FindDialog<KKeyPadBase>(KKeyPadBase::kKeyPadDialogKind);
    if (!dialog) return;
    // The owner is set before the dialog is shown, so the pad knows which edit it serves.
    dialog->SetOwnerWindow(this);
    if (m_pParent) {
        const KPoint parent = m_pParent->GetWindowPos();
        // Centred below the parent: a parent at x 100 and 300 wide with a pad 200 wide puts the
        // pad at x 150.
        dialog->MoveTo(parent.x + (m_pParent->m_nWidth - dialog->m_nWidth) / 2, parent.y + m_pParent->m_nHeight, 1);
    }
    manager->LockDialog(KKeyPadBase::kKeyPadDialogKind, 1, 1, 0);
    K_GUARD_END(u"KEdit::OpenKeyPad")
}

void KEdit::OnObtainFocus() {
    CInputManager::Instance()->m_bKeyRepeat = 1;
    // An edit with the focus takes typed text, whatever window had it before.
    CInputManager::Instance()->OpenTextInput();
    if (m_bPassword && m_bKeyPadInput) OpenKeyPad();
}

void KEdit::OnLoseFocus() {
    CInputManager* input = CInputManager::Instance();
    // Text still being composed is submitted when the focus goes, so the composition does not stay
    // open without an edit.
    if (input->m_bComposing) input->SubmitIME();
    input->m_bKeyRepeat = 0;
}

void KEdit::OnEsc() {
    ReleaseFocus();
    CInputManager* input = CInputManager::Instance();
    if (input->m_bComposing) input->SubmitIME();
}

int KEdit::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    // A locked edit still swallows the click. An edit waiting to be cleared is emptied, so there
    // is no position to find in it.
    K_GUARD_BEGIN
    if (m_bLockInput) return 1;
    ObtainFocus();
    if (m_bClearOnInput) {
        ClearForInput();
        return 1;
    }
    // Turns the click into a distance from the edit's left edge: with the origin at 100, m_nX 20
    // and a click at 150, it is 30.
    MoveEditCursorInPixel(cursor.x - m_nX - origin.x);
    OnDirtyNotify();
    if (m_bPassword && m_bKeyPadInput) OpenKeyPad();
    return 1;
    K_GUARD_END(u"KEdit::OnLButtonDown")
}

void KEdit::OnIntoWindow() {
    if (!m_bLockInput && g_pActiveViewport) g_pActiveViewport->SetCursorType(kTextCursorType);
}

void KEdit::OnLeaveWindow() {
    KWindowBase::OnLeaveWindow();
    // The text cursor set on entering is replaced by the window manager's current cursor type.
    if (g_pActiveViewport && KWindowManager::Exists())
        g_pActiveViewport->SetCursorType(KWindowManager::Instance()->m_byUICursor);
}

int KEdit::OnShowWindow(int32_t shown) {
    const int result = KWindowBase::OnShowWindow(shown);
    // A hidden edit must not come back with the key pad cursor still on.
    if (!shown && m_bKeyPadInput) m_bKeyPadCursor = 0;
    return result;
}

// ---- layout --------------------------------------------------------------

int KEdit::XMLSetProperties(TiXmlElement* element) {
    // The order of reading matters: widths, alignment, password mode and maximum length come
    // before the text, because SetWindowText uses them to cut the line and build the display.
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    // The measured star is the default, and a StarWidth in the layout replaces it further down. A
    // measurement of 0 keeps the old width.
    const float star = float(KWindowManager::MeasureText(u"*", 1, kFontSize));
    if (star > 0.0f) m_fStarWidth = star;
    int32_t v = 0;
    KBasicString word;
    if (LayoutReadInt(element, "ShowMode", v))
        m_nShowMode = v;
    else if (LayoutReadText(element, "ShowMode", word)) {
        if (word == u"ShowLastCursor") m_nShowMode = ShowLastCursor;
        else if (word == u"AlwaysShowFormStart") m_nShowMode = AlwaysShowFormStart;
    }
    if (LayoutReadInt(element, "MoneyColor", v)) m_bMoneyColor = v;
    if (LayoutReadInt(element, "Align", v)) {
        // An alignment the edit cannot draw would be fatal at the first
        // frame: the layout's value is reported and the old one stays.
        if (v >= eAlign_Left && v <= eAlign_Middle)
            m_eAlign = v;
        else
            CLogManager::Instance()->LogMessage(LOG_ERROR, kEditLogCategory,
                                                u"KEdit::XMLSetProperties() Align(=%d) outside 0..2, kept %d\n", v,
                                                m_eAlign);
    } else if (LayoutReadText(element, "Align", word)) {
        const int32_t align = GetTextAlignmentEnum(word);
        if (align >= eAlign_Left && align <= eAlign_Middle) m_eAlign = align;
    }
    if (LayoutReadInt(element, "AlphabetNumberOnly", v) && v) m_typeCharacter = eInput_AlphabetNumber;
    // Read after AlphabetNumberOnly and therefore stronger; an unknown word here lifts the
    // restriction again.
    if (LayoutReadText(element, "InputType", word)) m_typeCharacter = InputTypeStringConvertEnum(word);
    if (LayoutReadInt(element, "History", v)) m_bHistory = v;
    if (LayoutReadInt(element, "FontColorR", v)) m_FontColor.r = uint8_t(v);
    if (LayoutReadInt(element, "FontColorG", v)) m_FontColor.g = uint8_t(v);
    if (LayoutReadInt(element, "FontColorB", v)) m_FontColor.b = uint8_t(v);
    // A colour given as one text replaces the separate components read before it.
    if (LayoutReadText(element, "FontColor", word)) m_FontColor = StringConvertToColor(word);
    if (LayoutReadInt(element, "CursorColorR", v)) m_CursorColor.r = uint8_t(v);
    if (LayoutReadInt(element, "CursorColorG", v)) m_CursorColor.g = uint8_t(v);
    if (LayoutReadInt(element, "CursorColorB", v)) m_CursorColor.b = uint8_t(v);
    if (LayoutReadText(element, "CursorColor", word)) m_CursorColor = StringConvertToColor(word);
    if (LayoutReadInt(element, "CursorWidth", v))
        m_byCursorWidth = uint8_t(v);
    else if (LayoutReadText(element, "CursorWidth", word) && !word.IsEmpty())
        m_byCursorWidth = uint8_t(KWindowManager::MeasureText(word.c_str(), 1, kFontSize));
    if (LayoutReadInt(element, "StarWidth", v))
        m_fStarWidth = float(uint8_t(v));
    else if (LayoutReadText(element, "StarWidth", word) && !word.IsEmpty())
        m_fStarWidth = float(uint8_t(KWindowManager::MeasureText(word.c_str(), 1, kFontSize)));
    if (LayoutReadInt(element, "Password", v)) m_bPassword = v;
    if (LayoutReadInt(element, "MaxLength", v)) {
        // Layout files are outside input: a value the edit cannot hold is
        // reported and the length stays.
        if (v < 0 || v > kMaxLengthLimit)
            CLogManager::Instance()->LogMessage(LOG_ERROR, kEditLogCategory,
                                                u"KEdit::XMLSetProperties() MaxLength(=%d) outside 0..%d, kept %d\n",
                                                v, kMaxLengthLimit, int32_t(nMaxLength));
        else
            SetMaxLength(v);
    }
    if (LayoutReadText(element, "FontType", word)) m_nTextEffect = GetFontTypeEnum(word);
    if (LayoutReadText(element, "Text", word)) {
        SetWindowText(word, 0);
        KWindowBase::XMLSetProperties(element);
    }
    // Has to follow the text, which puts the cursor at 0.
    if (LayoutReadInt(element, "MoveCursor2End", v) && v) MoveEditCursor2End();
    if (LayoutReadInt(element, "LockInput", v)) SetLockInput(v);
    return 1;
    K_GUARD_END(u"KEdit::XMLSetProperties")
}
