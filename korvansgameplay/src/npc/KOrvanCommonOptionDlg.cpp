#include "npc/KOrvanCommonOptionDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCommonOptionDlg, KDialogBase, 0)

void KOrvanCommonOptionDlg::class_PropertiesSetup() {}

void KOrvanCommonOptionDlg::SetOptionFunc(int32_t content) {
    m_nOptionFunc = content;
    m_vecMainMessage.clear();
    m_vecButton.clear();
    m_fTimer = 0.0f;
}
