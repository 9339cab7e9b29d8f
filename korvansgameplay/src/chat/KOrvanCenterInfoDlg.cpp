#include "chat/KOrvanCenterInfoDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCenterInfoDlg, KDialogBase, 0)

void KOrvanCenterInfoDlg::class_PropertiesSetup() {}

void KOrvanCenterInfoDlg::InitWindow() {
    KDialogBase::InitWindow();
    while (GetStaticTextCount() < 2)
        AddStaticText(KBasicString(u""), 0, GetStaticTextCount() * 24, KColor(255, 255, 255, 255),
                      KColor(255, 0, 0, 0));
}

void KOrvanCenterInfoDlg::ShowCenterInfo(const KBasicString& text, uint8_t centerType) {
    if (GetStaticTextCount() < 2) InitWindow();
    m_byCenterType = centerType;
    m_nCenterColor = -1;
    SetStaticText(text, 0, 0);
}

void KOrvanCenterInfoDlg::ShowCenterKeepInfo(const KBasicString& text) {
    if (GetStaticTextCount() < 2) InitWindow();
    SetStaticText(text, 0, 1);
}
