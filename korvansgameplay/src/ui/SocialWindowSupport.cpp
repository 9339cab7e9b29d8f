// The social windows' pop-up input and row drawing (ui/SocialWindowSupport.h).
#include "ui/SocialWindowSupport.h"

#include "ui/KOrvanPopupInputDlg.h"

namespace social_wire {

// Prepares the shared input dialog and then locks it; the answer comes later through the callback.
// False means there was no window manager or no such dialog, and nothing was changed. The owner is
// kept as a bare pointer, so it must live for as long as the callback may run.
bool OpenPopupInput(void* owner, KDialogCallback callback, uint32_t prompt, int32_t maxChars, bool password) {
    if (!KWindowManager::Exists()) return false;
    KWindowManager* windows = KWindowManager::Instance();
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return false;
    input->m_pCallbackOwner = owner;
    input->m_pfnCallback = callback;
    input->SetUIAppearantType(0);
    if (password) {
        input->SetPasswordMode(1, 0);
        input->SetAlphabetNumberOnly();
    }
    input->SetSingleInputNoSpace();
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(maxChars, 0);
    input->SetPromptString(StringText(prompt));
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    return true;
}

void RenderWithoutMarks(KWindowBase& row, KWindowBase* hover, KWindowBase* select, const KPoint& origin,
                        int32_t mode) {
    // Both flags are read before either is overwritten, so even one window passed as both marks
    // gets its old state back.
    const int32_t hoverHidden = hover ? hover->m_bHidden : 0;
    const int32_t selectHidden = select ? select->m_bHidden : 0;
    if (hover) hover->m_bHidden = 1;
    if (select) select->m_bHidden = 1;
    // The qualified call bypasses virtual dispatch, so a row may use this helper from its own
    // RenderWindow without endless recursion.
    row.KWindowBase::RenderWindow(origin, mode);
    if (hover) hover->m_bHidden = hoverHidden;
    if (select) select->m_bHidden = selectHidden;
}

}  // namespace social_wire
