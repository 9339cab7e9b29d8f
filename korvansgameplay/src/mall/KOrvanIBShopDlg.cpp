#include "mall/KOrvanIBShopDlg.h"

#include "core/FrameTimer.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanIBShopDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanIBShopDlg_CN, KOrvanIBShopDlg, 0)

void KOrvanIBShopDlg::class_PropertiesSetup() {}
void KOrvanIBShopDlg_CN::class_PropertiesSetup() {}

double KOrvanIBShopDlg::Now() { return s_pfnNow ? s_pfnNow() : GetElapsedSeconds(); }

void KOrvanIBShopDlg::InitWindow() {
    KDialogBase::InitWindow();
    // The flag is set again by the tick, which runs while the window is
    // hidden as well.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
}

void KOrvanIBShopDlg::Destroy() {
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
}

void KOrvanIBShopDlg::RearmWhenDue() {
    if (!m_bRequestAllowed && Now() - m_dClearedAt >= kRequestInterval) m_bRequestAllowed = 1;
}

void KOrvanIBShopDlg::TickWindow(KViewport* viewport, double elapsed) {
    RearmWhenDue();
    KDialogBase::TickWindow(viewport, elapsed);
}

bool KOrvanIBShopDlg::TakeRequestAllowed() {
    RearmWhenDue();
    if (!m_bRequestAllowed) return false;
    m_bRequestAllowed = 0;
    m_dClearedAt = Now();
    return true;
}

KOrvanIBShopDlg* KOrvanIBShopDlg::FindKind(uint16_t kind) {
    if (!KWindowManager::Exists()) return nullptr;
    return dynamic_cast<KOrvanIBShopDlg*>(KWindowManager::Instance()->GetDialog(kind));
}
