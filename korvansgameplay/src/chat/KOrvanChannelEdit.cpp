/*
 * Handles typing in two chat edits. In the channel edit, OnChar deals with backspace, enter and
 * its history, and typed text that must pass length, filter, character type and item-link checks
 * before it reaches SetWindowText. Entry 0 of m_vecEntries is the line being written, the later
 * entries are history, and m_byShowEntry picks the one shown. The focus methods stop and restart
 * platform text input and share m_bTurnedIMEOff. The battleground edit replaces backspace handling
 * alone.
 */
#include "chat/KOrvanChannelEdit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "PlatformWindow.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChannelEdit, KOrvanEdit, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundEdit, KEdit, 0)

namespace {
constexpr int32_t kChannelEditLogCategory = 13;

// ASCII digits only; full-width digits and those of other scripts do not pass.
bool ChannelEditIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool ChannelEditIsAlphaNumber(char16_t c) {
    return ChannelEditIsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
}  // namespace

void KOrvanChannelEdit::class_PropertiesSetup() {}
void KOrvanBattleGroundEdit::class_PropertiesSetup() {}

int KOrvanChannelEdit::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KOrvanEdit::XMLSetProperties(element);
    // Checked after the base class has read the layout, because OnChar refuses all typing for an
    // unknown type.
    if (m_typeCharacter < eInput_Any || m_typeCharacter > eInput_AlphabetNumber) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kChannelEditLogCategory,
                                            u"KOrvanChannelEdit::XMLSetProperties InputType %d outside 0..2, 0 used\n",
                                            m_typeCharacter);
        m_typeCharacter = eInput_Any;
    }
    return result;
    K_GUARD_END(u"KOrvanChannelEdit::XMLSetProperties")
}

int KOrvanChannelEdit::OnChar(const char16_t* text) {
    K_GUARD_BEGIN
    if (!text || !*text) return 1;
    // Entry 0 is dereferenced further down, so it has to exist even before the first input.
    if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
    // Typing or sending while a history entry is shown first takes that entry over as the current
    // line.
    auto takeHistory = [&]() {
        if (m_byShowEntry != 0 && m_byShowEntry < m_vecEntries.Count() && !m_vecEntries[m_byShowEntry]->IsEmpty())
            SetWindowText(KBasicString(*m_vecEntries[m_byShowEntry]), m_wCursorPos);
    };
    const char16_t first = text[0];
    if (first == 8) {
        if (!m_bClearOnInput) {
            OnBackspace();
        } else {
            m_bClearOnInput = 0;
            SetWindowText(KBasicString(), 0);
        }
        return 1;
    }
    if (first == 13) {
        // Enter on a line marked for clearing wipes it and sends nothing.
        if (m_bClearOnInput) {
            m_bClearOnInput = 0;
            SetWindowText(KBasicString(), 0);
            return 1;
        }
        takeHistory();
        const KBasicString line = *m_vecEntries[0];
        if (line.IsEmpty()) return 1;
        if (m_bHistory) {
            const int32_t count = m_vecEntries.Count();
            // A line equal to the newest history entry is not stored again. A count below 2 means
            // there is no history yet. When the list is full, entry 1, the oldest, goes; entry 0
            // is the line itself.
            if (count < 2 || line != *m_vecEntries[count - 1]) {
                if (count >= kMaxEntries) m_vecEntries.EraseAt(1);
                m_vecEntries.PushBack(line);
                m_byShowEntry = 0;
            }
        }
        if (m_pParent) m_pParent->OnEditNotify(1, this);
        return 1;
    }
    if (first < 32) return 1;

    if (m_bClearOnInput) {
        m_bClearOnInput = 0;
        SetWindowText(KBasicString(), 0);
        OnDirtyNotify();
    }
    takeHistory();
    // Two limits: the plain length of the line, then the length counted by CalculateAllLength. The
    // second also gives the room left for the new text below.
    if (int32_t(nMaxLength) <= m_vecEntries[0]->Length()) return 1;
    CalculateAllLength();
    if (int32_t(nMaxLength) <= m_nCountedLength) return 1;
    KBasicString typed(text);
    if (m_pfnFilter) {
        const int32_t capacity = typed.Length() + 1;
        std::vector<char16_t> buffer(size_t(capacity), char16_t(0));
        if (m_pfnFilter(typed.c_str(), buffer.data(), capacity)) {
            // The last cell is set to 0 so the text ends inside the buffer whatever the filter
            // wrote.
            buffer.back() = 0;
            typed = KBasicString(buffer.data());
        }
    }
    // Longer input is cut to fit, not refused: with a maximum of 60 and 57 counted, room for 3 is
    // left.
    typed = GetFixLength(typed, int32_t(nMaxLength) - m_nCountedLength);
    if (typed.IsEmpty()) return 1;
    const std::u16string_view units = typed.View();
    switch (m_typeCharacter) {
    case eInput_Any:
        break;
    case eInput_Number:
        // One wrong character refuses the whole input, which may be several characters long.
        if (!std::all_of(units.begin(), units.end(), ChannelEditIsDigit)) return 1;
        break;
    case eInput_AlphabetNumber:
        if (!std::all_of(units.begin(), units.end(), ChannelEditIsAlphaNumber)) return 1;
        break;
    default:
        // Checked when the layout is read; set from code it refuses typing.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kChannelEditLogCategory,
                                            u"KEdit::OnChar() m_typeCharacter(=%d) ERROR \n", m_typeCharacter);
        return 1;
    }
    // The toolkit edit's own item-link split and join, on the line shown.
    if (m_byShowEntry >= m_vecEntries.Count()) m_byShowEntry = 0;
    KBasicString separated;
    SChatItemPack pack;
    const int split = KEdit::SeparateItemPackdata4String(*m_vecEntries[m_byShowEntry], separated, pack);
    if (split != KItemLinkText::kLinkDone && split != KItemLinkText::kNoLink) return 1;
    if (!CheckEscapeCodeInput(typed.c_str(), separated.c_str())) return 1;
    // The cursor may lie beyond the end of the separated text, so it is limited before the text is
    // cut there.
    const int32_t cursor = std::min<int32_t>(m_wCursorPos, separated.Length());
    KBasicString joined = separated.Mid(0, cursor);
    joined += typed;
    joined += separated.Mid(cursor, separated.Length() - cursor);
    KBasicString result = joined;
    // If the link cannot be joined in again, the old line stays untouched.
    if (split == KItemLinkText::kLinkDone &&
        KEdit::ComposeItemPackdata2String(joined, result, pack) != KItemLinkText::kLinkDone)
        return 1;
    SetWindowText(result, cursor + typed.Length());
    return 1;
    K_GUARD_END(u"KOrvanChannelEdit::OnChar")
}

int KOrvanChannelEdit::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* window = ChatWindow();
    if (key == 211 && window) window->ClearHoverBoardMessage();
    // The window's input edit gives up the focus, or this edit if there is none; the key still
    // goes on to KEdit::OnKey.
    if ((key == 28 || key == 156) && window && window->GetInputFocusMode() == 0) {
        if (window->GetInputEdit())
            window->GetInputEdit()->ReleaseFocus();
        else
            ReleaseFocus();
    }
    return KEdit::OnKey(key);
    K_GUARD_END(u"KOrvanChannelEdit::OnKey")
}

void KOrvanChannelEdit::TurnIMEOffIfOn() {
    K_GUARD_BEGIN
    if (Platform::IsTextInputActive()) {
        Platform::StopTextInput();
        m_bTurnedIMEOff = 1;
    }
    K_GUARD_END(u"KOrvanChannelEdit::TurnIMEOffIfOn")
}

void KOrvanChannelEdit::OnLoseFocus() {
    K_GUARD_BEGIN
    KEdit::OnLoseFocus();
    TurnIMEOffIfOn();
    K_GUARD_END(u"KOrvanChannelEdit::OnLoseFocus")
}

void KOrvanChannelEdit::OnEsc() {
    K_GUARD_BEGIN
    KOrvanEdit::OnEsc();
    TurnIMEOffIfOn();
    K_GUARD_END(u"KOrvanChannelEdit::OnEsc")
}

void KOrvanChannelEdit::OnObtainFocus() {
    K_GUARD_BEGIN
    KOrvanEdit::OnObtainFocus();
    // If input is already running there is nothing to restore, and the flag is dropped so that it
    // is not started twice.
    if (Platform::IsTextInputActive()) m_bTurnedIMEOff = 0;
    if (m_bTurnedIMEOff) {
        Platform::StartTextInput();
        m_bTurnedIMEOff = 0;
    }
    K_GUARD_END(u"KOrvanChannelEdit::OnObtainFocus")
}

void KOrvanChannelEdit::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KEdit::TickWindow(viewport, elapsed);
    if (CInputManager::Exists()) CInputManager::Instance()->UpdateIMEName();
    K_GUARD_END(u"KOrvanChannelEdit::TickWindow")
}

int KOrvanBattleGroundEdit::OnBackspace() {
    K_GUARD_BEGIN
    if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
    // A shown history entry is copied into entry 0 and edited there, so the history keeps its
    // text.
    if (m_byShowEntry != 0 && m_byShowEntry < m_vecEntries.Count() && !m_vecEntries[m_byShowEntry]->IsEmpty())
        *m_vecEntries[0] = *m_vecEntries[m_byShowEntry];
    m_byShowEntry = 0;
    const int32_t old = m_wCursorPos;
    KEdit::MoveEditCursor(std::max(old - 1, 0));
    const KBasicString line = *m_vecEntries[0];
    if (!CheckEscapeCodeInput(u"\b", line.c_str())) return 1;
    // What is removed lies between the place the cursor moved to and the old one. In "abcd" with
    // the cursor at 3, from is 2 and to is 3, leaving "abd". At position 0 both are 0 and nothing
    // is removed.
    const int32_t from = std::min<int32_t>(m_wCursorPos, line.Length());
    const int32_t to = std::clamp<int32_t>(old, from, line.Length());
    KBasicString rest = line.Mid(0, from);
    rest += line.Mid(to, line.Length() - to);
    SetWindowText(rest, from);
    return 1;
    K_GUARD_END(u"KOrvanBattleGroundEdit::OnBackspace")
}
