/*
 * Runs a shared input dialog with one to three text fields in four looks, and reports the result
 * through a callback. A caller sets owner, callback, look, prompt, text and limits and then shows
 * the dialog; the look comes before the length limit, whose hint depends on it. PopupInputLookOf
 * holds the placement that SetUIAppearantType applies. OnOK checks repeated entries, hides the
 * dialog, empties the fields and calls back, while OnCancel calls back with an unfilled record.
 * Hiding resets the look, password mode and field rules, so they must be set for every opening.
 */
#include "ui/KOrvanPopupInputDlg.h"

#include <cstring>

#include "base/ChatRoomFaces.h"
#include "base/OrvansDialogKinds_Ui_PopupInput.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPopupInputDlg, KDialogBase, 0)

const uint16_t KOrvanPopupInputDlg::kKind = eDialog_PopupInputDlg;

void KOrvanPopupInputDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kCaptionX = 29;  // the OK and cancel captions' x before the buttons centre them

// Gives null for an index past the end, an empty slot or a child of another type. A changed layout
// so leads to null members, which the methods test, and the cast is reached only by a matching
// type.
template <class T>
T* PopupInputChild(KWindowBase* parent, int32_t index, KRuntimeClass* wanted) {
    if (index >= int32_t(parent->m_vecChild.Count())) return nullptr;
    KWindowBase* w = parent->m_vecChild[index];
    return w && w->IsKindOf(wanted) ? static_cast<T*>(w) : nullptr;
}
// Usable only in the dialog's own methods, because it passes their this as the parent.
#define POPUP_INPUT_CHILD(Type, index) PopupInputChild<Type>(this, (index), KRUNTIME_CLASS(Type))

// Without a renderer each text measures 0; FitToWidth then returns it uncut.
float PopupInputTextWidth(const KBasicString& text, int32_t size) {
    return g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0) : 0.0f;
}

bool PopupInputEnglish() { return KSystemConfig::Instance()->IsEnglishRegion(); }

// One appearance type's placement.
struct SPopupInputLook {
    int32_t width, height;
    const char16_t* backPicture;
    int32_t okX, okY, cancelX, buttonW, buttonH;  // buttonW 0: the standard size
    int32_t captionY, promptY;
    int32_t fieldX, fieldY, fieldW, fieldH;
    int32_t secondY, thirdY;  // 0: hidden
    int32_t headingY;         // -1: heading, explanation and scroll bar hidden
    // explainRows is both the number of rows the explanation shows and the view range of the
    // scroll bar.
    int32_t explainY, explainH, explainRows;
    int32_t scrollY, scrollH;
    // Id of the explanation text, looked up with GetUIStringbyID; not used when headingY is
    // negative.
    int32_t uiString;
    // Starting value of the scroll bar's m_bReachEnd. With 0, RefreshEnableButton keeps OK
    // disabled until that flag is set.
    int32_t reachedEnd;
    // How many of the three sub-prompts RenderWindow draws, counted from the first.
    int32_t subPrompts;
};

// The values are matched to SPopupInputLook by position, so a member added or moved there needs
// the same change in all four lists. Any type other than 1 to 3 gives the basic look.
SPopupInputLook PopupInputLookOf(int32_t type) {
    const bool en = PopupInputEnglish();
    // Only type 2 grows in the English region: its height goes from 330 to 380, its buttons from y
    // 279 to 329 and its explanation from 63 to 113, which makes room for 8 rows instead of 4.
    const int32_t e = en ? 50 : 0;
    switch (type) {
        case 1:
            return {250, 316, u"NCHOICE.ROL002", 34, 267, 132, 0, 0, 5, 37, 50, 90, 145, 14, 0, 0, 122, 140, 112, 7,
                    138, 117, 31010, 1, 1};
        case 2:
            return {248, en ? 380 : 330, en ? u"NCREATE.CRE058" : u"NCREATE.CRE013", 32, 279 + e, 130, 0, 0, 5, 37,
                    50, 90, 145, 14, 161, 0, 190, 206, 63 + e, en ? 8 : 4, 203, en ? 123 : 65, 31000, 0, 2};
        case 3:
            return {250, 420, u"NCHOICE.ROL003", 34, 370, 132, 0, 0, 5, 37, 50, 90, 145, 14, 160, 228, 261, 281, 72, 5,
                    280, 77, 31010, 1, 3};
        default:
            return {282, 161, u"NALLIANCE.ALS035", 35, 120, 159, 88, 22, 4, 15, 41, 62, 206, 16, 0, 0, -1, 0, 0, 0,
                    0, 0, 0, 1, 0};
    }
}

}  // namespace

// Binds the children by their fixed layout order: close, OK and cancel at 0 to 2, the fields at 3
// to 5, heading, explanation and scroll bar at 6 to 8, and the sub-prompts at 9 to 11. Reordering
// the layout means changing these indexes.
void KOrvanPopupInputDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pCloseButton = POPUP_INPUT_CHILD(KButtonBase, 0);
    m_pOKButton = POPUP_INPUT_CHILD(KButtonBase, 1);
    m_pCancelButton = POPUP_INPUT_CHILD(KButtonBase, 2);
    for (int32_t i = 0; i < kFieldCount; ++i) m_apEdit[i] = POPUP_INPUT_CHILD(KEdit, 3 + i);
    // Emptied first, so that a second InitWindow does not append the same children again.
    m_vecExplain.Resize(0);
    if (KWindowBase* heading = POPUP_INPUT_CHILD(KWindowBase, 6)) m_vecExplain.PushBack(heading);
    if (KRichEditorBase* text = POPUP_INPUT_CHILD(KRichEditorBase, 7)) m_vecExplain.PushBack(text);
    m_pScrollBar = POPUP_INPUT_CHILD(KScrollBarBase, 8);
    for (int32_t i = 0; i < 3; ++i) m_apSubPrompt[i] = POPUP_INPUT_CHILD(KSimpleLabel, 9 + i);
    K_GUARD_END(u"KOrvanPopupInputDlg::InitWindow")
}

// The text is expected behind the heading, at index 1. If the heading was not bound, the vector
// holds fewer than two entries and this gives null.
KRichEditorBase* KOrvanPopupInputDlg::Explanation() {
    K_GUARD_BEGIN
    if (m_vecExplain.Count() < 2) return nullptr;
    KWindowBase* w = m_vecExplain[1];
    return w && w->IsKindOf(KRUNTIME_CLASS(KRichEditorBase)) ? static_cast<KRichEditorBase*>(w) : nullptr;
    K_GUARD_END(u"KOrvanPopupInputDlg::Explanation")
}

// A width of 0 or less moves the child and keeps its size.
void KOrvanPopupInputDlg::PlaceChild(KWindowBase* child, int32_t x, int32_t y, int32_t width, int32_t height) {
    K_GUARD_BEGIN
    if (!child) return;
    child->SetRelativePos(x, y);
    if (width > 0) child->OnSize(0, width, height);
    K_GUARD_END(u"KOrvanPopupInputDlg::PlaceChild")
}

void KOrvanPopupInputDlg::ShowChild(KWindowBase* child, int32_t shown) {
    K_GUARD_BEGIN
    if (child) child->ShowWindow(shown ? 0x12 : 1, 0);
    K_GUARD_END(u"KOrvanPopupInputDlg::ShowChild")
}

// Applies one look to the whole dialog. Callers use it to choose the look, and OnShowWindow runs
// it again on every show and hide, so it must give the same result when repeated.
void KOrvanPopupInputDlg::SetUIAppearantType(int32_t type) {
    K_GUARD_BEGIN
    if (type < 0 || type > 3) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanPopupInputDlg::SetUIAppearantType() type=%d, basic look used\n", type);
        type = 0;
    }
    // What was cached belongs to the old size and picture, so it is released, but only when the
    // look really changes.
    if (type != m_nAppearantType) ReleaseCache();
    m_nAppearantType = type;
    const SPopupInputLook look = PopupInputLookOf(type);
    OnSize(0, look.width, look.height);
    if (m_pSpellTile) {
        m_pSpellTile->CutPicSetName(look.backPicture);
        m_pSpellTile->CutPicWidth(float(look.width));
        m_pSpellTile->CutPicHeight(float(look.height));
    }
    // Only the basic look has a close button.
    ShowChild(m_pCloseButton, type == 0);
    // Looks 1 to 3 leave the size at 0 and get buttons of 85 by 24; the basic look sets its own 88
    // by 22.
    const int32_t buttonW = look.buttonW ? look.buttonW : 85, buttonH = look.buttonH ? look.buttonH : 24;
    PlaceChild(m_pOKButton, look.okX, look.okY, buttonW, buttonH);
    PlaceChild(m_pCancelButton, look.cancelX, look.okY, buttonW, buttonH);
    // The captions sit at the look's place before the buttons fit them: the
    // fitting measures the caption at the button height less twice its y.
    for (KButtonBase* button : {m_pOKButton, m_pCancelButton}) {
        if (!button) continue;
        if (button->GetStaticTextCount() > 0 && button->m_vecStaticText[0]) {
            button->m_vecStaticText[0]->m_nX = kCaptionX;
            button->m_vecStaticText[0]->m_nY = look.captionY;
        }
        button->SetCommonButtonSize(1);
    }
    PlaceChild(m_apEdit[0], look.fieldX, look.fieldY, look.fieldW, look.fieldH);
    // A look without a second or third field places it at y 0 all the same; the ShowChild calls
    // below hide it, and RefreshEnableButton passes over hidden fields.
    PlaceChild(m_apEdit[1], look.fieldX, look.secondY, look.fieldW, look.fieldH);
    PlaceChild(m_apEdit[2], look.fieldX, look.thirdY, look.fieldW, look.fieldH);
    ShowChild(m_apEdit[1], look.secondY != 0);
    ShowChild(m_apEdit[2], look.thirdY != 0);
    KWindowBase* heading = m_vecExplain.Count() > 0 ? m_vecExplain[0] : nullptr;
    KRichEditorBase* explanation = Explanation();
    if (look.headingY < 0) {
        ShowChild(heading, 0);
        ShowChild(explanation, 0);
        ShowChild(m_pScrollBar, 0);
    } else {
        // Only the y changes; the x from the layout is kept. The scroll bar below is treated the
        // same way.
        if (heading) heading->SetRelativePos(heading->m_nX, look.headingY);
        int32_t lines = 0;
        if (explanation) {
            PlaceChild(explanation, 36, look.explainY, 160, look.explainH);
            // The old text goes first, because this method runs repeatedly and would otherwise add
            // the paragraph once more each time.
            explanation->ClearData(1);
            KBasicString text;
            if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(look.uiString, &text);
            explanation->m_byRowHeight = 15;
            // The look's rows are what the explanation shows: more would run
            // over the buttons below it, one would leave a single line.
            explanation->m_byShowRows = uint8_t(look.explainRows);
            explanation->AddParagraph(text, KColor{255, 255, 180, 0}, 0, 1);
            // Counted once the paragraph is in, since the scroll range below is worked out from
            // it.
            lines = explanation->GetLineCount();
            ShowChild(explanation, 1);
        }
        if (m_pScrollBar) {
            m_pScrollBar->SetRelativePos(m_pScrollBar->m_nX, look.scrollY);
            m_pScrollBar->SetSize(19, look.scrollH);
            m_pScrollBar->SetViewRange(look.explainRows);
            // The range is the number of lines that do not fit: 12 lines with 7 rows give 5, and 6
            // lines with 7 rows give 0.
            m_pScrollBar->SetRange(lines > look.explainRows ? lines - look.explainRows : 0);
            m_pScrollBar->m_bReachEnd = look.reachedEnd;
            m_pScrollBar->SetPosition(0);
            ShowChild(m_pScrollBar, 1);
        }
        ShowChild(heading, 1);
    }
    const KBasicString prompt = m_vecStaticText.Count() > 0 ? m_vecStaticText[0]->m_strText : KBasicString();
    // Centres the prompt that is set at this moment. In the basic look a prompt 100 wide gets x =
    // (282 - 100) / 2 = 91. A prompt set after the look is centred when the dialog is shown, as
    // OnShowWindow calls this method again.
    const int32_t promptX = (look.width - int32_t(PopupInputTextWidth(prompt, 14))) / 2;
    if (m_vecStaticText.Count() > 0) {
        m_vecStaticText[0]->m_nX = promptX < 0 ? -promptX : promptX;
        m_vecStaticText[0]->m_nY = look.promptY;
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->AdjustLayout(this);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetUIAppearantType")
}

// Shortens a text in the English region; elsewhere it comes back unchanged, whatever its width.
KBasicString KOrvanPopupInputDlg::FitToWidth(const KBasicString& text, int32_t room, int32_t fontSize) {
    K_GUARD_BEGIN
    if (!PopupInputEnglish() || text.IsEmpty()) return text;
    const float width = PopupInputTextWidth(text, fontSize);
    // The test for a width of 0 also keeps the division below from dividing by zero when nothing
    // could be measured.
    if (width <= float(room) || width <= 0.0f) return text;
    int32_t cut = 0;
    // The cell limit shrinks in proportion to the width: 60 cells measuring 400 in a room of 200
    // give a limit of 60 * 200 / 400 = 30 cells.
    return StringTooLongProcess(text, int32_t(float(StringCellCount(text.View())) * float(room) / width),
                                KBasicString(u"..."), cut);
    K_GUARD_END(u"KOrvanPopupInputDlg::FitToWidth")
}

// The room depends on the current width, so the look should be chosen first. In the basic look
// with a border of 10 it is 282 - 56 - 20 = 206; a negative border counts as 0.
void KOrvanPopupInputDlg::SetPromptString(const KBasicString& text) {
    K_GUARD_BEGIN
    const int32_t border = m_pSpellTile ? int32_t(m_pSpellTile->CutPicJambWidth(-1.0f)) : 0;
    SetStaticText(FitToWidth(text, m_nWidth - 56 - 2 * (border > 0 ? border : 0), 14), 0);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetPromptString")
}

// Ignores an index outside 0 to 2. The text is kept in m_astrSubPrompt even if the layout has no
// label for it.
void KOrvanPopupInputDlg::SetSubPromptString(const KBasicString& text, int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index > 2) return;
    m_astrSubPrompt[index] = text;
    if (m_apSubPrompt[index]) m_apSubPrompt[index]->SetText(text);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetSubPromptString")
}

// Puts the same text into all bound fields, hidden ones included, with the cursor at its end.
void KOrvanPopupInputDlg::SetDefaultString(const KBasicString& text) {
    K_GUARD_BEGIN
    for (KEdit* edit : m_apEdit)
        if (edit) {
            edit->SetWindowText(text, 0);
            edit->MoveEditCursor2End();
        }
    K_GUARD_END(u"KOrvanPopupInputDlg::SetDefaultString")
}

// Limits every field and, in the basic look, prepares the hint that RenderWindow draws.
void KOrvanPopupInputDlg::SetMaxChar(int32_t count, int32_t hintKind) {
    K_GUARD_BEGIN
    if (count < 1 || count > KEdit::kMaxLengthLimit) {
        // A bad count from a layout or a caller is clamped, not fatal.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanPopupInputDlg::SetMaxChar() nCount=%d error!!\n", count);
        count = count < 1 ? 1 : KEdit::kMaxLengthLimit;
    }
    for (KEdit* edit : m_apEdit)
        if (edit) edit->SetMaxLength(count);
    // The old hint is dropped before the look is tested, so looks 1 to 3 end up without one.
    m_strMaxCharHint.Empty();
    if (m_nAppearantType != 0) return;
    const bool en = PopupInputEnglish();
    KBasicString format;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    switch (hintKind) {
        case 1:
            strings->GetStringInfoData(16271, format);
            // Outside the English region the count is halved here: a limit of 20 is shown as 10.
            m_strMaxCharHint.sprintf(format.c_str(), en ? count : count / 2);
            break;
        case 2:
        case 3:
            strings->GetStringInfoData(hintKind == 2 ? 16272 : 16273, format);
            m_strMaxCharHint.sprintf(format.c_str(), count);
            break;
        default:
            // The text must take as many integers as are passed to it. String 16295 gets the count
            // alone, while 16274 gets half and whole, for instance 10 and 20.
            strings->GetStringInfoData(en ? 16295 : 16274, format);
            if (en)
                m_strMaxCharHint.sprintf(format.c_str(), count);
            else
                m_strMaxCharHint.sprintf(format.c_str(), count / 2, count);
            break;
    }
    const int32_t border = m_pSpellTile ? int32_t(m_pSpellTile->CutPicJambWidth(-1.0f)) : 0;
    // Fitted at size 12, the size in which RenderWindow draws the hint.
    m_strMaxCharHint = FitToWidth(m_strMaxCharHint, m_nWidth - 64 - 2 * (border > 0 ? border : 0), 12);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetMaxChar")
}

// The flag does more than pass the mode to the fields: it makes RefreshEnableButton demand text in
// each visible field, and makes OnEditNotify leave the focus where it is.
void KOrvanPopupInputDlg::SetPasswordMode(int32_t password, int32_t keyPad) {
    K_GUARD_BEGIN
    m_bPasswordMode = password;
    for (KEdit* edit : m_apEdit)
        if (edit) {
            edit->SetPassword(password);
            edit->SetKeyPadInput(keyPad);
        }
    K_GUARD_END(u"KOrvanPopupInputDlg::SetPasswordMode")
}

// Restricts the first field only; ResetFieldRules lifts the restriction when the dialog closes.
void KOrvanPopupInputDlg::SetNumberOnly() {
    K_GUARD_BEGIN
    if (m_apEdit[0]) m_apEdit[0]->SetNumberOnly();
    K_GUARD_END(u"KOrvanPopupInputDlg::SetNumberOnly")
}
void KOrvanPopupInputDlg::SetAlphabetNumberOnly() {
    K_GUARD_BEGIN
    if (m_apEdit[0]) m_apEdit[0]->SetAlphabetNumberOnly();
    K_GUARD_END(u"KOrvanPopupInputDlg::SetAlphabetNumberOnly")
}
void KOrvanPopupInputDlg::SetSingleInputNoSpace() {
    // The filter is taken from the hook at the time of this call, so a hook installed afterwards
    // has no effect until the next call.
    K_GUARD_BEGIN
    if (m_apEdit[0]) m_apEdit[0]->SetFilterCallback(SChatRoomHooks::s_pfnNameFilter);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetSingleInputNoSpace")
}
void KOrvanPopupInputDlg::SetDoubleInputNoSpace() {
    K_GUARD_BEGIN
    SetSingleInputNoSpace();
    if (m_apEdit[1]) m_apEdit[1]->SetFilterCallback(SChatRoomHooks::s_pfnNameFilter);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetDoubleInputNoSpace")
}

void KOrvanPopupInputDlg::SetCancalBtnEnable(int32_t enable) {
    K_GUARD_BEGIN
    if (!m_pCancelButton) return;
    // State 0 enables a button and 2 disables it, as in RefreshEnableButton. Hiding the dialog
    // enables both buttons again.
    m_pCancelButton->SetButtonDefaultState(enable ? 0 : 2);
    if (m_pCloseButton) m_pCloseButton->SetButtonDefaultState(enable ? 0 : 2);
    K_GUARD_END(u"KOrvanPopupInputDlg::SetCancalBtnEnable")
}

void KOrvanPopupInputDlg::SetPopupFirstClear() {
    K_GUARD_BEGIN
    for (KEdit* edit : m_apEdit)
        if (edit) edit->m_bClearOnInput = 1;
    K_GUARD_END(u"KOrvanPopupInputDlg::SetPopupFirstClear")
}

// Decides whether OK can be pressed. It runs on each show, on edit notice 0 and on scrolling, as
// these can change the answer. Returns 0 only when there is no OK button.
int KOrvanPopupInputDlg::RefreshEnableButton() {
    K_GUARD_BEGIN
    if (!m_pOKButton) return 0;
    bool ok = true;
    // Hidden fields are left out; otherwise the unused empty fields of a smaller look would keep
    // OK disabled for good.
    if (m_bPasswordMode)
        for (KEdit* edit : m_apEdit)
            if (edit && !edit->m_bHidden && edit->GetWindowText().IsEmpty()) ok = false;
    // A visible explanation has to be scrolled to its end before OK is enabled; a hidden bar does
    // not count.
    if (m_pScrollBar && !m_pScrollBar->m_bHidden && !m_pScrollBar->m_bReachEnd) ok = false;
    m_pOKButton->SetButtonDefaultState(ok ? 0 : 2);
    return 1;
    K_GUARD_END(u"KOrvanPopupInputDlg::RefreshEnableButton")
}

// Returns 1 when the first two fields agree or one of them is missing. On a difference both are
// emptied and the first gets the focus, so the entry starts over.
int KOrvanPopupInputDlg::DoubleCheckInputString() {
    K_GUARD_BEGIN
    if (!m_apEdit[0] || !m_apEdit[1]) return 1;
    if (m_apEdit[0]->GetWindowText() == m_apEdit[1]->GetWindowText()) return 1;
    m_apEdit[0]->SetWindowText(KBasicString(), 0);
    m_apEdit[1]->SetWindowText(KBasicString(), 0);
    m_apEdit[0]->ObtainFocus();
    return 0;
    K_GUARD_END(u"KOrvanPopupInputDlg::DoubleCheckInputString")
}

// Compares the second field with the third; the first is not compared with anything. On a
// difference all three are emptied, the first one too.
int KOrvanPopupInputDlg::TripleCheckInputString() {
    K_GUARD_BEGIN
    if (!m_apEdit[1] || !m_apEdit[2]) return 1;
    if (m_apEdit[1]->GetWindowText() == m_apEdit[2]->GetWindowText()) return 1;
    for (KEdit* edit : m_apEdit)
        if (edit) edit->SetWindowText(KBasicString(), 0);
    if (m_apEdit[0]) m_apEdit[0]->ObtainFocus();
    return 0;
    K_GUARD_END(u"KOrvanPopupInputDlg::TripleCheckInputString")
}

// Field rules belong to one opening; left in place, they would restrict the input of the next
// caller.
void KOrvanPopupInputDlg::ResetFieldRules() {
    K_GUARD_BEGIN
    for (KEdit* edit : m_apEdit)
        if (edit) {
            edit->m_typeCharacter = KEdit::eInput_Any;
            edit->SetFilterCallback(nullptr);
        }
    K_GUARD_END(u"KOrvanPopupInputDlg::ResetFieldRules")
}

void KOrvanPopupInputDlg::EmptyFields() {
    K_GUARD_BEGIN
    for (KEdit* edit : m_apEdit)
        if (edit) edit->SetWindowText(KBasicString(), 0);
    K_GUARD_END(u"KOrvanPopupInputDlg::EmptyFields")
}

void KOrvanPopupInputDlg::HideKeyPadWhenLocked() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists() && KWindowManager::Instance()->IsLockedDialog(KKeyPadBase::kKeyPadDialogKind))
        KWindowManager::Instance()->ShowDialog(1, KKeyPadBase::kKeyPadDialogKind, 0);
    K_GUARD_END(u"KOrvanPopupInputDlg::HideKeyPadWhenLocked")
}

// Ends the dialog with the entered text. A failed repeat check shows a message and returns early:
// the dialog stays open and the callback is not called.
void KOrvanPopupInputDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_nAppearantType == 2 && !DoubleCheckInputString()) {
        KOrvansWindowManager::MessageBox(16275, nullptr, nullptr, 0, 2, nullptr, nullptr, 1, 1, 1, 0, 0, 0, nullptr,
                                         0, 0.0f, 0, 0, 0);
        return;
    }
    if (m_nAppearantType == 3 && !TripleCheckInputString()) {
        KOrvansWindowManager::MessageBox(1259, nullptr, nullptr, 0, 2, nullptr, nullptr, 1, 1, 1, 0, 0, 0, nullptr, 0,
                                         0.0f, 0, 0, 0);
        return;
    }
    // Clearing the whole buffer first guarantees the terminating zero, since at most kTextUnits -
    // 1 units are copied into it.
    std::memset(m_szThirdInputText, 0, sizeof(m_szThirdInputText));
    // Taken before the dialog is hidden, because hiding sets the look back to 0 and this test
    // would then fail. The callback record carries the first field only, so the owner has to read
    // the third text from this buffer during the callback.
    if (m_nAppearantType == 3 && m_apEdit[2]) {
        const KBasicString third = m_apEdit[2]->GetWindowText();
        const int32_t n = third.Length() < kTextUnits - 1 ? third.Length() : kTextUnits - 1;
        std::memcpy(m_szThirdInputText, third.c_str(), size_t(n) * sizeof(char16_t));
    }
    ResetFieldRules();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (windows) windows->ShowDialog(1, kKind, 0);
    else m_bHidden = 1;
    // An OK while the key pad is shown but was not used is refused.
    bool accepted = true;
    auto* pad = windows ? windows->FindDialog<KKeyPadBase>(KKeyPadBase::kKeyPadDialogKind) : nullptr;
    if (pad && !pad->m_bHidden) accepted = pad->m_bTyped != 0;
    // Set after the hide and kept until the next show, which clears it.
    m_bAccepted = accepted ? 1 : 0;
    HideKeyPadWhenLocked();
    SPopupCallbackData data;
    data.nResult = accepted ? 1 : 0;
    // The text must be copied before EmptyFields runs. On a refused OK the record carries no text.
    if (accepted && m_apEdit[0]) data.SetText(m_apEdit[0]->GetWindowText());
    // Emptied before the callback and not after it, so a text that the callback puts into the
    // fields for a new opening survives.
    EmptyFields();
    // The owner always hears the end of the dialog: the text after an
    // accepted OK, the cancel record otherwise.
    CallPopupCallback(this, data);
    data.Wipe();
    // Writing through volatile keeps these stores from being optimised away. They run after the
    // callback, so the text does not outlast it in this buffer.
    volatile char16_t* third = m_szThirdInputText;
    for (int32_t i = 0; i < kTextUnits; ++i) third[i] = 0;
    K_GUARD_END(u"KOrvanPopupInputDlg::OnOK")
}

// Follows the same order as OnOK: hide, empty the fields, then call back. Nothing is checked and
// the record is passed on unfilled.
void KOrvanPopupInputDlg::OnCancel() {
    K_GUARD_BEGIN
    ResetFieldRules();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    else m_bHidden = 1;
    HideKeyPadWhenLocked();
    EmptyFields();
    SPopupCallbackData data;
    CallPopupCallback(this, data);
    K_GUARD_END(u"KOrvanPopupInputDlg::OnCancel")
}

// Returns 1 for a key that closes or confirms the dialog and 0 for every other key.
int KOrvanPopupInputDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    switch (key) {
        case 1: OnCancel(); return 1;
        case 28:
        case 156: OnOK(); return 1;
        default: return 0;
    }
    K_GUARD_END(u"KOrvanPopupInputDlg::OnKey")
}

void KOrvanPopupInputDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (code == 0) {
        RefreshEnableButton();
        return;
    }
    if (code != 1 || m_bPasswordMode) return;
    // Index of the last field the look uses: 0 for looks 0 and 1, 1 for look 2, and 2 for look 3.
    const int32_t last = m_nAppearantType <= 1 ? 0 : m_nAppearantType == 2 ? 1 : 2;
    for (int32_t i = 0; i <= last; ++i)
        if (sender == m_apEdit[i]) {
            // The focus walks through the fields in order and is released at the last one. In look
            // 3 it goes from field 0 to 1 to 2 and then leaves.
            if (i < last && m_apEdit[i + 1])
                m_apEdit[i + 1]->ObtainFocus();
            else
                m_apEdit[i]->ReleaseFocus();
            return;
        }
    K_GUARD_END(u"KOrvanPopupInputDlg::OnEditNotify")
}

void KOrvanPopupInputDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (KRichEditorBase* explanation = Explanation()) explanation->SetCurrentPos(position);
    // Scrolling may have brought the bar to its end, which is one of the conditions for OK.
    RefreshEnableButton();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPopupInputDlg::OnScrollBarNotify")
}

int KOrvanPopupInputDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar || m_pScrollBar->m_bHidden) return 1;
    // A negative delta moves one line down, a positive one a line up, whatever its size. The
    // result is held within the range: at position 5 of 5 a further step down gives 6, which goes
    // back to 5.
    int32_t position = m_pScrollBar->GetPosition() + (delta < 0 ? 1 : -1);
    if (position > m_pScrollBar->m_nRange) position = m_pScrollBar->m_nRange;
    if (position < 0) position = 0;
    m_pScrollBar->SetPosition(position);
    return 1;
    K_GUARD_END(u"KOrvanPopupInputDlg::OnMouseWheel")
}

int KOrvanPopupInputDlg::OnShowWindow(int32_t shown) {
    // The look is applied before the base class handles the show, and again centres the prompt the
    // caller has set by now.
    K_GUARD_BEGIN
    SetUIAppearantType(m_nAppearantType);
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The key pad opens under the dialog: a dialog too low for it (the
        // three fields of the password change) moves up, so that the pad
        // covers none of its fields and buttons.
        if (m_apEdit[0] && m_apEdit[0]->m_bPassword && m_apEdit[0]->m_bKeyPadInput && KWindowManager::Exists())
            if (auto* pad = KWindowManager::Instance()->FindDialog<KKeyPadBase>(KKeyPadBase::kKeyPadDialogKind)) {
                int32_t screenWidth = 0, screenHeight = 0;
                GetScreenSize(screenWidth, screenHeight);
                // The lowest y that still leaves room for the pad. With a screen 600 high and a
                // pad of 200, a dialog of 161 may start at 239 at most; one of 420 gives -20, so
                // it moves to 0.
                const int32_t highest = screenHeight - pad->m_nHeight - m_nHeight;
                if (screenHeight > 0 && m_nY > highest) MoveTo(m_nX, highest > 0 ? highest : 0, 0);
            }
        if (m_apEdit[0]) m_apEdit[0]->ObtainFocus();
        for (KSimpleLabel* label : m_apSubPrompt)
            if (label) label->m_bHidden = 1;
        // Clears the answer of the last opening.
        m_bAccepted = 0;
        RefreshEnableButton();
    } else {
        // Every hide leaves the dialog as the next caller expects it.
        SetUIAppearantType(0);
        // Owner and callback are left alone here, because OnOK and OnCancel make their callback
        // after this hide.
        SetPasswordMode(0, 1);
        SetCancalBtnEnable(1);
        ResetFieldRules();
        m_strMaxCharHint.Empty();
    }
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KOrvanPopupInputDlg::OnShowWindow")
}

void KOrvanPopupInputDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The base draws first, so that the sub-prompts and the hint lie on top of it.
    KDialogBase::RenderWindow(origin, mode);
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The sub-prompts of the current type.
    const int32_t subPrompts = PopupInputLookOf(m_nAppearantType).subPrompts;
    for (int32_t i = 0; i < 3; ++i)
        if (m_apSubPrompt[i] && i < subPrompts) {
            // The labels stay hidden as windows (no hover, no clicks); the
            // dialog draws those of its type itself.
            const int32_t hidden = m_apSubPrompt[i]->m_bHidden;
            // The flag is lifted for this one draw, since a hidden label may not draw itself, and
            // is put back right after.
            m_apSubPrompt[i]->m_bHidden = 0;
            m_apSubPrompt[i]->RenderWindow(KPoint{x, y}, mode);
            m_apSubPrompt[i]->m_bHidden = hidden;
        }
    if (!g_KRenderInterface || m_strMaxCharHint.IsEmpty()) return;
    const KColor yellow{GetAlphaLevel(0), 255, 255, 0};
    // A hint wider than 210 starts 10 further left, at 31 instead of 41.
    const int32_t hintX = PopupInputTextWidth(m_strMaxCharHint, 14) > 210.0f ? 31 : 41;
    // In the basic look, y 90 lies between the field, which ends at 62 + 16 = 78, and the buttons
    // at 120.
    g_KRenderInterface->DrawText(x + hintX, y + 90, m_strMaxCharHint.c_str(), &yellow, int32_t(0), 1, 12);
    K_GUARD_END(u"KOrvanPopupInputDlg::RenderWindow")
}
