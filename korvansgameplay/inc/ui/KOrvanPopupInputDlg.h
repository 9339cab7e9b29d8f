#pragma once
// KOrvanPopupInputDlg (dialog kind 517): the shared modal dialog through which
// game windows ask the player for a short text (names, chat-room passwords
// and numbers, character passwords on the key pad). Up to three edit fields,
// a prompt with up to three sub-prompts, a maximum-length hint, a scrollable
// explanation and four appearance types (0 basic, 1..3 the password looks).
//
// Callers: GetDialog(517); owner and callback; SetUIAppearantType;
// SetPasswordMode and the input rules; SetDefaultString; SetMaxChar;
// SetPromptString / SetSubPromptString; LockDialog(517, 0, 1, 0). OK and
// cancel hide it and call the owner once with an SPopupCallbackData (result,
// number 0, the first field's text; cancel: an empty text). In type 3 the
// third field's text is in m_szThirdInputText during the callback only: it
// is wiped afterwards, as are the record and the fields.
//
// Every hide resets the dialog: basic look, no password, cancel enabled, no
// hint, and the input type and text filters of all fields back to "any".
// An OK while the key pad is shown but unused is refused: the owner gets the
// cancel record, so it never waits for an answer that does not come.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KEdit;
class KRichEditorBase;
class KScrollBarBase;
class KSimpleLabel;

class KOrvanPopupInputDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPopupInputDlg)
public:
    static const uint16_t kKind;  // eDialog_PopupInputDlg, defined in its source
    static constexpr int32_t kFieldCount = 3;
    static constexpr int32_t kTextUnits = 1024;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    void OnOK() override;
    void OnCancel() override;

    void SetUIAppearantType(int32_t type);
    void SetPromptString(const KBasicString& text);
    void SetSubPromptString(const KBasicString& text, int32_t index);
    void SetDefaultString(const KBasicString& text);
    // A count outside 1..1024 is logged and clamped into the range.
    void SetMaxChar(int32_t count, int32_t hintKind);
    void SetPasswordMode(int32_t password, int32_t keyPad);
    void SetNumberOnly();
    void SetAlphabetNumberOnly();
    void SetSingleInputNoSpace();
    void SetDoubleInputNoSpace();
    void SetCancalBtnEnable(int32_t enable);
    void SetPopupFirstClear();
    int RefreshEnableButton();
    int DoubleCheckInputString();
    int TripleCheckInputString();

    KButtonBase* m_pCloseButton = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KEdit* m_apEdit[kFieldCount] = {};
    KVector<KWindowBase*> m_vecExplain;  // the heading, then the explanation text
    KScrollBarBase* m_pScrollBar = nullptr;
    KSimpleLabel* m_apSubPrompt[3] = {};
    KBasicString m_strMaxCharHint;
    KBasicString m_astrSubPrompt[3];
    int32_t m_bPasswordMode = 0;
    int32_t m_bAccepted = 0;
    int32_t m_nAppearantType = 0;
    char16_t m_szThirdInputText[kTextUnits] = {};

private:
    KRichEditorBase* Explanation();
    // Input type "any" and no text filter on every field.
    void ResetFieldRules();
    void EmptyFields();
    void HideKeyPadWhenLocked();
    void PlaceChild(KWindowBase* child, int32_t x, int32_t y, int32_t width, int32_t height);
    void ShowChild(KWindowBase* child, int32_t shown);
    KBasicString FitToWidth(const KBasicString& text, int32_t room, int32_t fontSize);
};
