#pragma once
// KOrvanGMHelpDlg (dialog kind 529): the window in which a player talks
// with a game master. The chat manager opens it and appends each received
// help message (ShowMessage); what the player types into its input line
// goes back as a chat line of the game-master help channel (0xD0).
//
// Layout children, in order: the message view (a rich text view), its
// scroll bar, the input line, a fourth child kept unused.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Engine.h"
#include "ui/KDialogBase.h"

class KEdit;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanGMHelpDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGMHelpDlg)
public:
    static constexpr uint16_t kKind = eDialog_GMHelpDlg;
    // The chat type of the player's lines.
    static constexpr uint8_t kGMHelpChatType = 0xD0;
    // Lines the view shows: the scroll bar's range is the line count less it.
    static constexpr int32_t kShownLines = 12;

    ~KOrvanGMHelpDlg() noexcept(false) override;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    // Takes the children (as many as the layout has) and joins the windows
    // ticked every frame.
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    // Enter (event 1): the trimmed line is sent and the input emptied; an
    // empty line is neither sent nor cleared.
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    void OnCancel() override;

    // Appends one message in white and follows it with the scroll bar.
    void ShowMessage(const KBasicString& text);

    KWindowBase* m_pFourthChild = nullptr;
    KRichEditorBase* m_pMessageView = nullptr;
    KEdit* m_pInputEdit = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
};
