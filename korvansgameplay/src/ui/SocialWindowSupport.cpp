// The social windows' pop-up input (ui/SocialWindowSupport.h).
#include "ui/SocialWindowSupport.h"

#include "ui/KOrvanPopupInputDlg.h"

namespace social_wire {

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

}  // namespace social_wire
