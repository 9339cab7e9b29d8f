#include "mail/KOrvanGuideWindows.h"

#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanInviteGuideListDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuideSystemDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanInviteGuideWaitingDlg, KDialogBase, 0)

void KOrvanInviteGuideListDlg::class_PropertiesSetup() {}
void KOrvanGuideSystemDlg::class_PropertiesSetup() {}
void KOrvanInviteGuideWaitingDlg::class_PropertiesSetup() {}

namespace {
template <class T>
T* FindGuideWindow() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<T>(T::kKind) : nullptr;
}
}  // namespace

KOrvanInviteGuideListDlg* KOrvanInviteGuideListDlg::Find() { return FindGuideWindow<KOrvanInviteGuideListDlg>(); }
KOrvanGuideSystemDlg* KOrvanGuideSystemDlg::Find() { return FindGuideWindow<KOrvanGuideSystemDlg>(); }
KOrvanInviteGuideWaitingDlg* KOrvanInviteGuideWaitingDlg::Find() { return FindGuideWindow<KOrvanInviteGuideWaitingDlg>(); }
