#include "character/KOrvanCharStateDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KRolePage, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanCharStateDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanCharStateExtendDlg, KOrvanCharStateDlg, 0)

void KRolePage::class_PropertiesSetup() {}
void KOrvanCharStateDlg::class_PropertiesSetup() {}
void KOrvanCharStateExtendDlg::class_PropertiesSetup() {}

namespace {
KRolePage* CharStateFindRolePage(KWindowBase* window) {
    for (KWindowBase* child : window->m_vecChild) {
        if (!child) continue;
        if (child->IsKindOf(KRUNTIME_CLASS(KRolePage))) return static_cast<KRolePage*>(child);
        if (KRolePage* page = CharStateFindRolePage(child)) return page;
    }
    return nullptr;
}
}  // namespace

KRolePage* KOrvanCharStateDlg::GetRolePage() { return CharStateFindRolePage(this); }
