/*
 * Makes a plain edit field and a rich editor open a separate input dialog instead of taking text
 * in place. XMLSetProperties reads the kind, the prompt and the limits from the layout; releasing
 * the left button then calls OnPopupInput, which finds the dialog, hands it these settings and
 * locks it. The result is not written into the field here: the dialog receives an owner and a
 * callback for that. The plain field draws its own background and text, while the rich editor can
 * be switched back to editing in place.
 */
#include "ui/KOrvanPopupEdit.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvanPopupRichInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPopupEdit, KEdit, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPopupRichEditor, KRichEditor, 0)

void KOrvanPopupEdit::class_PropertiesSetup() {}
void KOrvanPopupRichEditor::class_PropertiesSetup() {}

// The numbers must stay in step with the ePopup_ values, since XMLSetProperties passes the result
// straight to SetPopupKind. Any other word gives 3.
int32_t GetPopupInputKindEnum(const KBasicString& word) {
    if (word == u"String") return 0;
    if (word == u"Count") return 1;
    if (word == u"Money") return 2;
    return 3;
}

namespace {

void PopupEditLog(const char16_t* format, const KBasicString& value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, value.c_str());
}

// Gives null when there is no window manager; the callers then open nothing and still return 1.
KWindowManager* PopupEditWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// The prompt keys both widgets share.
void PopupEditReadPrompt(TiXmlElement* element, KBasicString& prompt) {
    // Each source overwrites the one before it: PromptString wins over UIStrID, and UIStrID over
    // StringInfoID. When none of them is given, the prompt keeps its old value.
    int32_t v = 0;
    // Negative ids are skipped because the cast to unsigned would turn -1 into 4294967295.
    if (LayoutReadInt(element, "StringInfoID", v) && v >= 0)
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(v), prompt);
    if (LayoutReadInt(element, "UIStrID", v)) {
        // The lookup goes into a separate string, so a failed one leaves the prompt from
        // StringInfoID in place.
        KBasicString text;
        if (KOrvansWindowManager::Exists() && KOrvansWindowManager::Instance()->GetUIStringbyID(v, &text) == 0)
            prompt = text;
    }
    KBasicString text;
    if (LayoutReadText(element, "PromptString", text)) prompt = text;
}

}  // namespace

// ---- KOrvanPopupEdit ----

void KOrvanPopupEdit::SetPopupKind(int32_t kind) {
    // The money display follows the kind only within the known range. Any other kind is stored as
    // it is and leaves m_bMoneyShow unchanged; OnPopupInput logs it on the next click.
    m_ePopupKind = kind;
    if (kind >= ePopup_String && kind <= ePopup_Money) m_bMoneyShow = kind == ePopup_Money ? 1 : 0;
}

// Returns 0 only for a null element. Refused values are logged and still end in 1, so one bad key
// does not stop the rest from being read.
int KOrvanPopupEdit::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KEdit::XMLSetProperties(element);
    int32_t v = 0;
    KBasicString word;
    LayoutReadInt(element, "LockSingleInputSpace", m_bLockSingleInputSpace);
    LayoutReadInt(element, "PopupFirstClear", m_bPopupFirstClear);
    // PopupKind may be a number or a word. The number is tried first, and the word is read only if
    // that fails; an unknown value of either form keeps the current kind.
    if (LayoutReadInt(element, "PopupKind", v)) {
        if (v >= ePopup_String && v <= ePopup_Money)
            SetPopupKind(v);
        else {
            KBasicString n;
            n.sprintf(u"%d", v);
            PopupEditLog(u"KOrvanPopupEdit::XMLSetProperties() PopupKind=%s unknown, kind kept\n", n);
        }
    } else if (LayoutReadText(element, "PopupKind", word)) {
        const int32_t kind = GetPopupInputKindEnum(word);
        if (kind != ePopup_None)
            SetPopupKind(kind);
        else
            PopupEditLog(u"KOrvanPopupEdit::XMLSetProperties() PopupKind=%s unknown, kind kept\n", word);
    }
    PopupEditReadPrompt(element, m_strPromptString);
    LayoutReadInt(element, "MaxValue", m_nMaxValue);
    // A missing MaxLength leaves the limit alone, while one out of range is replaced: 0 or 1025
    // becomes 256.
    if (LayoutReadInt(element, "MaxLength", v)) {
        if (v < 1 || v > kMaxLengthLimit) {
            KBasicString n;
            n.sprintf(u"%d", v);
            PopupEditLog(u"KOrvanPopupEdit::XMLSetProperties() MaxLength=%s outside 1..1024, 256 used\n", n);
            v = kDefaultMaxLength;
        }
        SetMaxLength(v);
    }
    // RenderWindow can place three alignments, so any other value that was read falls back to the
    // left.
    if (m_eAlign < eAlign_Left || m_eAlign > eAlign_Middle) m_eAlign = eAlign_Left;
    return 1;
    K_GUARD_END(u"KOrvanPopupEdit::XMLSetProperties")
}

// KEdit's own handler is not called; the release opens the dialog instead.
int KOrvanPopupEdit::OnLButtonUp(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    return OnPopupInput();
    K_GUARD_END(u"KOrvanPopupEdit::OnLButtonUp")
}

int KOrvanPopupEdit::OnPopupInput() {
    K_GUARD_BEGIN
    if (m_bLockInput) return 1;
    KWindowManager* windows = PopupEditWindows();
    if (!windows) return 1;
    switch (m_ePopupKind) {
        case ePopup_String: {
            auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
            if (!input) return 1;
            // The dialog is looked up by kind and shared by its users, so owner, callback and
            // prompt are set again on every opening; otherwise those of the last user would still
            // apply.
            input->m_pCallbackOwner = m_pPopupCallBackOwner;
            input->m_pfnCallback = m_pfnPopupCallBack;
            input->SetPromptString(m_strPromptString);
            const KBasicString text = GetWindowText();
            input->SetDefaultString(text);
            input->SetMaxChar(nMaxLength, 0);
            // The dialog drops its field filters when it closes, so they have to be requested anew
            // each time.
            if (m_bLockSingleInputSpace) input->SetSingleInputNoSpace();
            if (m_bDoubleInputNoSpace) input->SetDoubleInputNoSpace();
            // In this mode string 16238 stands in the fields instead of the current text, and
            // SetPopupFirstClear marks the fields with m_bClearOnInput.
            if (m_bPopupFirstClear) {
                KBasicString first;
                CStringInfoManager::Instance()->GetStringInfoData(16238, first);
                input->SetDefaultString(first);
                input->SetPopupFirstClear();
            } else {
                input->SetDefaultString(text);
            }
            // Locked last, when the dialog is fully set up. Its OnShowWindow applies the look
            // again on a show but keeps the text, the filters and the length hint set above.
            windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
            return 1;
        }
        case ePopup_Count:
        // Count and money share the calculator; the kind decides its money mode, and only a count
        // names the parent as the window to notify.
        case ePopup_Money: {
            auto* calculator = windows->FindDialog<KOrvanCalculatorBase>(KOrvanCalculateDlg::kKind);
            if (!calculator) return 1;
            if (m_ePopupKind == ePopup_Count) calculator->m_pNotifyWindow = m_pParent;
            calculator->m_pCallbackOwner = m_pPopupCallBackOwner;
            calculator->m_pfnCallback = m_pfnPopupCallBack;
            calculator->SetPromptString(m_strPromptString);
            calculator->SetMaximumValue(m_nMaxValue);
            calculator->SetMoneyMode(m_ePopupKind == ePopup_Money ? 1 : 0);
            windows->LockDialog(KOrvanCalculateDlg::kKind, 0, 1, 0);
            // The window text holds the bare number. The "$" is added by RenderWindow to a copy,
            // so it does not get in the way of ToInt.
            calculator->SetScreenNumber(GetWindowText().ToInt());
            return 1;
        }
        default:
            // Only code can set another kind (the layout reader refuses
            // them): the fatal error's line is logged and the click opens
            // nothing (docs/input-mapping.md).
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s\n", u"KOrvanPopupEdit.cpp",
                                                __LINE__, u"KOrvanPopupEdit::OnLButtonDown() m_ePopupKind ERROR");
            return 1;
    }
    K_GUARD_END(u"KOrvanPopupEdit::OnPopupInput")
}

void KOrvanPopupEdit::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // A cached field skips its background unless mode is 1; the text below is drawn either way.
    if (m_pSpellTile && (!m_bCached || mode == 1)) {
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        m_pSpellTile->DrawSpellTile(float(x), float(y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, white, 1,
                                    -1, 1);
    }
    KBasicString shown = GetWindowText();
    if (m_bMoneyShow) shown = KBasicString(u"$") + shown;
    if (g_KRenderInterface) {
        const int32_t width = int32_t(g_KRenderInterface->CalcTextWidth(shown.c_str(), kFontSize, 0));
        int32_t offset = 5;
        // With a field 100 wide and a text 40 wide, right alignment gives 100 - 40 - 5 = 55 and
        // middle gives (100 - 40) / 2 = 30.
        if (m_eAlign == eAlign_Right) offset = m_nWidth - width - 5;
        else if (m_eAlign == eAlign_Middle) offset = (m_nWidth - width) / 2;
        else if (m_eAlign != eAlign_Left && m_eAlign != m_nReportedAlign) {
            // Set by code (the layout reader keeps 0..2): said once per value,
            // and the text stays at the left (docs/input-mapping.md).
            m_nReportedAlign = m_eAlign;
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KOrvanPopupEdit::RenderWindow() m_eAlign(=%d) ERROR \n", m_eAlign);
        }
        KColor color = m_FontColor;
        // The colour is chosen from the string with its "$" already in front, and replaces
        // m_FontColor for money.
        if (m_bMoneyShow) color = GetMoneyAmountDifferColor(shown);
        g_KRenderInterface->DrawText(x + offset, y + 4, shown.c_str(), &color, int32_t(0), 1, kFontSize);
    }
    // This goes past KEdit to KWindowBase, because the tile and the text have already been drawn
    // above.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPopupEdit::RenderWindow")
}

// ---- KOrvanPopupRichEditor ----

int KOrvanPopupRichEditor::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KRichEditor::XMLSetProperties(element);
    PopupEditReadPrompt(element, m_strPromptString);
    int32_t v = 0;
    const bool given = LayoutReadInt(element, "TotalLength", v);
    // Unlike MaxLength of the plain field, a missing TotalLength is also logged and replaced by
    // 256. m_nTotalLength therefore ends up within the limits after each read with an element.
    if (!given || v < 1 || v > KEdit::kMaxLengthLimit) {
        KBasicString n;
        if (given) n.sprintf(u"%d", v);
        else n = u"(none)";
        PopupEditLog(u"KOrvanPopupRichEditor::XMLSetProperties() TotalLength=%s outside 1..1024, 256 used\n", n);
        v = kDefaultTotalLength;
    }
    m_nTotalLength = v;
    return 1;
    K_GUARD_END(u"KOrvanPopupRichEditor::XMLSetProperties")
}

// With the popup disabled the press reaches the rich editor, which can then be used in place.
// Otherwise the press is swallowed and the release opens the dialog.
int KOrvanPopupRichEditor::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bPopupDisable) return KRichEditor::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanPopupRichEditor::OnLButtonDown")
}

int KOrvanPopupRichEditor::OnLButtonUp(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    return OnPopupInput();
    K_GUARD_END(u"KOrvanPopupRichEditor::OnLButtonUp")
}

// Returns 1 on every path, including a disabled popup and a dialog that is not found.
int KOrvanPopupRichEditor::OnPopupInput() {
    K_GUARD_BEGIN
    if (m_bPopupDisable) return 1;
    KWindowManager* windows = PopupEditWindows();
    auto* input = windows ? windows->FindDialog<KOrvanPopupRichInputDlg>(KOrvanPopupRichInputDlg::kKind) : nullptr;
    if (!input) return 1;
    // The dialog's editor takes the size of this widget.
    input->SetDlgEditorSize(m_nWidth, m_nHeight);
    input->m_pCallbackOwner = m_pPopupCallBackOwner;
    input->m_pfnCallback = m_pfnPopupCallBack;
    input->SetPromptString(m_strPromptString);
    // The dialog opens empty; the text already in this editor is not carried over, as it is for
    // the plain field.
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(m_nTotalLength);
    windows->LockDialog(KOrvanPopupRichInputDlg::kKind, 0, 1, 0);
    return 1;
    K_GUARD_END(u"KOrvanPopupRichEditor::OnPopupInput")
}
