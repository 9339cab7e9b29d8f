// CInputManager: the game window's mouse, focus, character and composition
// messages, and the input-method state.
#include <climits>

#include "core/KException.h"
#include "input/InputLocale.h"
#include "input/InputManager.h"
#include "ui/KWindowManager.h"
#include "PlatformInput.h"
#include "PlatformLocale.h"
#include "PlatformWindow.h"

namespace {

// The height of the text-input rectangle at the edit cursor (the UI's text).
constexpr int32_t kInputWindowCursorHeight = 14;

KWindowManager* InputWindowUI() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

}  // namespace

int32_t CInputManager::OnWindowMessage(const Platform::WindowMessage& message) {
    K_GUARD_BEGIN
    namespace Msg = Platform::WindowMsg;
    switch (message.message) {
        case Msg::MouseMove:
            SetMouseCurPos(SClientPoint{message.x, message.y}, 0);
            return 1;
        case Msg::ButtonDown:
        case Msg::ButtonUp: {
            const uint64_t button = message.wParam;
            if (button != 1 && button != 2 && button != 4) return 1;
            // The press's own point: a button message moves the cursor first.
            m_MouseReceiver.SetCurPos(SClientPoint{message.x, message.y});
            if (message.message == Msg::ButtonDown) {
                SetMouseButtonDownEvent(int32_t(button), 0);
                m_bQueueText = 1;  // the click may move the focus first
            } else {
                SetMouseButtonUpEvent(int32_t(button), 0);
            }
            return 1;
        }
        case Msg::DoubleClick:
            // The second press of a double click is this event alone: no press.
            m_MouseReceiver.SetCurPos(SClientPoint{message.x, message.y});
            if (message.wParam == 1) AddLButtonDBClick();
            else if (message.wParam == 2) AddRButtonDBClick();
            return 1;
        case Msg::MouseWheel: {
            // Eight times the window system's delta (960 per notch); the
            // delta is clamped so the product stays in range.
            int64_t delta = message.lParam;
            if (delta > (INT32_MAX >> 3)) delta = INT32_MAX >> 3;
            if (delta < (INT32_MIN >> 3)) delta = INT32_MIN >> 3;
            m_MouseReceiver.MouseWheel(int32_t(delta * 8));
            return 1;
        }
        case Msg::FocusGained:
            // Text input stays on while the window has the focus: it is how
            // every focus window gets typed characters.
            Platform::StartTextInput();
            return 1;
        case Msg::InputLanguageChanged:
            // The indicator names the language now in use.
            UpdateIMEName();
            return 1;
        case Msg::FocusLost:
            ResetReceiver();
            m_bCtrlDown = m_bAltDown = 0;
            Platform::StopTextInput();
            return 1;
        case Msg::KeyDown:
        case Msg::KeyUp: {
            const uint32_t scancode = uint32_t(message.wParam);
            const bool down = message.message == Msg::KeyDown;
            if (scancode == Platform::kScancodeLeftCtrl || scancode == Platform::kScancodeRightCtrl) m_bCtrlDown = down;
            if (scancode == Platform::kScancodeLeftAlt || scancode == Platform::kScancodeRightAlt) m_bAltDown = down;
            if (!down) return 1;
            // The control characters typed text carries come from the key
            // presses, auto-repeats included (Ctrl with Alt types none).
            const char16_t c = Platform::ControlCharOfKey(scancode, m_bCtrlDown && !m_bAltDown);
            if (!c) return 1;
            if (c == 0x16) {
                // Ctrl+V: the clipboard's text first, then the character.
                const std::u16string clip = Platform::GetClipboardText();
                if (!clip.empty()) TypeInOrder(clip.c_str(), 0);
            }
            const char16_t text[2] = {c, 0};
            TypeInOrder(text, 0);
            // Tab and Enter move the focus when the frame reads them: what is
            // typed after them waits for that.
            if (c == 9 || c == 13) m_bQueueText = 1;
            return 1;
        }
        case Msg::Char: {
            const char16_t text[2] = {char16_t(message.wParam), 0};
            if (!text[0]) return 1;
            if (m_bComposing) {
                // Typed text that ends an open composition is its result.
                ProcessChar(text, 1);
                ClearIME();
            } else {
                TypeInOrder(text, 0);
            }
            return 1;
        }
        case Msg::TextEditing:
            ProcessComposition(message.text, int32_t(message.lParam));
            return 1;
        default:
            return 0;
    }
    K_GUARD_END(u"CInputManager::OnWindowMessage")
}

void CInputManager::ProcessComposition(const std::u16string& text, int32_t cursor) {
    K_GUARD_BEGIN
    if (text.empty()) {
        // The composition was cancelled (or its result has come); this ends
        // it wherever the focus is now.
        if (m_bComposing) ClearIME();
        m_strComposition.clear();
        return;
    }
    // Only a window that takes input-method text sees a composition.
    if (!m_bIMEWindow) return;
    KWindowManager* ui = InputWindowUI();
    m_bComposing = 1;
    m_strComposition = text;
    if (!ui) return;
    KPoint point;
    if (ui->GetEditCursorPos(&point)) {
        ui->ShowComposition(KBasicString(text.c_str()));
        ui->SetIMEPos(point);
        Platform::SetTextInputRect(point.x, point.y, 1, kInputWindowCursorHeight);
    }
    ui->SetIMECursorPos(cursor < 0 ? 0 : cursor);
    K_GUARD_END(u"CInputManager::ProcessComposition")
}

void CInputManager::OpenTextInput() {
    if (!Platform::IsTextInputActive()) Platform::StartTextInput();
}

void CInputManager::ClearIME() {
    K_GUARD_BEGIN
    if (KWindowManager* ui = InputWindowUI()) ui->ClearIME();
    // Only an ended composition leaves keys of the input method to swallow:
    // without one (every click on the scene asks for this) the keys pressed
    // just before or after it are the player's own and are kept.
    if (m_bComposing) {
        m_KeyboardReceiver.ClearEvents();
        m_dKeyBlockTime = kIMEKeyBlock;
    }
    m_bComposing = 0;
    K_GUARD_END(u"CInputManager::ClearIME")
}

// SDL has no commit: the composition it reported last is taken as typed
// text, then the input method's own composition is cancelled.
void CInputManager::SubmitIME() {
    K_GUARD_BEGIN
    const std::u16string text = m_strComposition;
    m_strComposition.clear();
    if (!text.empty()) ProcessChar(text.c_str(), 1);
    if (Platform::IsTextInputActive()) {
        Platform::StopTextInput();
        Platform::StartTextInput();
    }
    if (KWindowManager* ui = InputWindowUI()) ui->ClearIME();
    m_KeyboardReceiver.ClearEvents();
    // SDL need not report the end of a composition it was made to drop:
    // it ends here, or keys would stay discarded.
    m_bComposing = 0;
    K_GUARD_END(u"CInputManager::SubmitIME")
}

// The indicator names the input language: 繁 or 简 for Chinese, あ for
// Japanese, 가 for Korean, otherwise the language's abbreviation in the form
// "En" (first letter, then the second lower-cased). SDL reports no input
// method state, so no input method's own name is shown.
void CInputManager::UpdateIMEName() {
    K_GUARD_BEGIN
    CheckInputLocale();
    char16_t indicator[3] = {u'E', u'n', 0};
    const uint32_t primary = GetPrimaryLanguage();
    const uint32_t sub = GetSubLanguage();
    if (primary == 4 && sub == 1) {
        indicator[0] = 0x7E41;
        indicator[1] = 0;
    } else if (primary == 4 && sub == 2) {
        indicator[0] = 0x7B80;
        indicator[1] = 0;
    } else if (primary == 0x11) {
        indicator[0] = 0x3042;
        indicator[1] = 0;
    } else if (primary == 0x12) {
        indicator[0] = 0xAC00;
        indicator[1] = 0;
    } else {
        const std::u16string abbreviation = Platform::GetSystemLanguageAbbreviation();
        if (abbreviation.size() >= 2) {
            indicator[0] = abbreviation[0];
            const char16_t second = abbreviation[1];
            indicator[1] = (second >= u'A' && second <= u'Z') ? char16_t(second - u'A' + u'a') : second;
        }
    }
    m_strIMEName = KBasicString(indicator);
    K_GUARD_END(u"CInputManager::UpdateIMEName")
}
