#pragma once
// KOrvanNoticeDlg (dialog 12): the notice the player accepts on the login
// screen before logging in. The text is the multi-row entry
// "LOGINNOTICE_R%d" of the region (one row a line), built into paragraphs
// of at most 2048 characters; the editor keeps at most 1000 lines
// ("MaxLine"), dropping its oldest paragraphs first.
//
// The layout's children, taken by position: 0 the notice editor, 1 its
// scroll bar (by lines), 2 the agreement check box (its "ID" 0), 3 the OK
// button, 4 kept (a cancel button of the layout runs OnCancel itself).
//
// OK is enabled only while the box is ticked; Enter accepts only then,
// Space toggles the box, Escape alone never quits. Accepting in region 4
// records the notice of this patch for the account (section "GAMELOGIN",
// "LASTPATCHVERSION" and the escaped account id, as the login manager reads
// it) and goes on with the login; declining (the cancel button) quits.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Login.h"
#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanNoticeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNoticeDlg)
public:
    static constexpr uint16_t kKind = eDialog_NoticeDlg;
    static constexpr int32_t kMaxParagraphs = 64;
    static constexpr int32_t kParagraphLength = 2048;
    static constexpr uint16_t kMaxLines = 1000;
    static constexpr uint32_t kCheckCommand = 7;
    static constexpr uint8_t kKeyEnter = 28;
    static constexpr uint8_t kKeyPadEnter = 156;
    static constexpr uint8_t kKeySpace = 57;

    ~KOrvanNoticeDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::OnScrollBarNotify;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnCancel() override;

    static KOrvanNoticeDlg* Find();
    // Fills the editor with the region's notice: 0, or -1 for no editor.
    // Rows needing more than 64 paragraphs show the first 64 (logged).
    int LoadLoginNoticeData(KRichEditorBase* editor);
    // The paragraphs the rows make, at most 64 of at most 2048 characters
    // each, every row followed by a line break; a row longer than 2048
    // characters fits no paragraph and is left out (logged). 'cut' is set
    // when rows past the 64th paragraph were left out.
    static KVector<KBasicString> BuildParagraphs(const KVector<KBasicString>& rows, bool& cut);
    // Enabled (0) while the box is ticked, disabled (2) otherwise.
    void UpdateOKButtonState();
    bool IsChecked() const;

    KRichEditorBase* m_pEditor = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KCheckBox* m_pCheckBox = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KWindowBase* m_pFifth = nullptr;
};
