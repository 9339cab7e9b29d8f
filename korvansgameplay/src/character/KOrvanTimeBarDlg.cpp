#include "character/KOrvanTimeBarDlg.h"

#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTimeBarDlg, KDialogBase, 0)

void KOrvanTimeBarDlg::class_PropertiesSetup() {}

void KOrvanTimeBarDlg::BeginBar(int32_t kind, int32_t style, float length, int32_t flag) {
    m_nKind = kind;
    m_nStyle = style;
    m_fLength = length;
    m_nFlag = flag;
    m_fPassTime = 0.0f;
    ShowWindow(eShow_Display, 0);
}

void KOrvanTimeBarDlg::CloseBar(int32_t flag) {
    m_nCloseFlag = flag;
    ShowWindow(eShow_Hide, 0);
}

KOrvanTimeBarDlg* KOrvanTimeBarDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTimeBarDlg>(kKind);
}
