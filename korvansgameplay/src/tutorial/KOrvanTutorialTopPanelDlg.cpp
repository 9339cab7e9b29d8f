/*
 * Tutorial version of the top panel that drops its click handlers after the base set-up and can be
 * enabled or disabled from outside.
 */
#include "tutorial/KOrvanTutorialTopPanelDlg.h"

#include "core/KException.h"
#include "tutorial/TutorialFormSupport.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialTopPanelDlg, KOrvanTopPanel, 0)

void KOrvanTutorialTopPanelDlg::class_PropertiesSetup() {}

void KOrvanTutorialTopPanelDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanTopPanel::InitWindow();
    tutorial_forms::DropClickHandlers(this);
    K_GUARD_END(u"KOrvanTutorialTopPanelDlg::InitWindow")
}

// Only the first child changes state; a panel without children just gets the dirty notice.
void KOrvanTutorialTopPanelDlg::EnalbedDialogFunction(int32_t enable) {
    K_GUARD_BEGIN
    if (m_vecChild.Count() > 0) tutorial_forms::SetEnabledState(m_vecChild[0], enable);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialTopPanelDlg::EnalbedDialogFunction")
}
