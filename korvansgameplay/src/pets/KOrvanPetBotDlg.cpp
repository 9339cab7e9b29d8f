#include "pets/KOrvanPetBotDlg.h"

#include "skills/SkillManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetBotDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetBotDlg2, KDialogBase, 0)

void KOrvanPetBotDlg::SetShortcutButtonResult(const SSkillAttr* skill, int32_t state) {
    if (!skill) return;
    m_vecButtonResult.push_back(SButtonResult{skill->wSkillID, state});
}

void KOrvanPetBotDlg::SetAccelCountDown(uint16_t coolDownKey, float seconds, int32_t start) {
    m_vecCountDown.push_back(SCountDown{coolDownKey, seconds, start});
}
