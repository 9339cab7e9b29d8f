// The tutorial manager's side of the lesson select and step help windows
// and of the tutorial forms' own functions.
#include "core/KException.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanTutorialStateDlg.h"
#include "tutorial/KOrvanTutorialTopPanelDlg.h"
#include "ui/KWindowManager.h"
#include "tutorial/TutorialManager.h"

void CTutorialManager::RefreshLessonSelectLines() {
    if (KOrvanLessonSelectDlg* window = KOrvanLessonSelectDlg::Find()) window->RefreshLessonLines();
}

void CTutorialManager::DescribeGuideInLessonSelect() {
    if (KOrvanLessonSelectDlg* window = KOrvanLessonSelectDlg::Find())
        window->SetNPCDescription(GetOfflineActor(eOffline_Guide));
}

void CTutorialManager::GotoSelectedLesson() {
    K_GUARD_BEGIN
    KOrvanLessonSelectDlg* window = KOrvanLessonSelectDlg::Find();
    if (!window) return;
    // GotoLesson ignores a selection of -1.
    GotoLesson(window->GetSelect());
    K_GUARD_END(u"CTutorialManager::GotoSelectedLesson")
}


bool CTutorialManager::EnableTutorialFormFunction(uint16_t kind, int32_t enable) {
    if (!KWindowManager::Exists()) return false;
    KWindowManager* windows = KWindowManager::Instance();
    if (kind == KOrvanTutorialStateDlg::kKind) {
        auto* state = windows->FindDialog<KOrvanTutorialStateDlg>(kind);
        if (state) state->EnalbedDialogFunction(enable);
        return state != nullptr;
    }
    if (kind == KOrvanTutorialTopPanelDlg::kKind) {
        auto* panel = windows->FindDialog<KOrvanTutorialTopPanelDlg>(kind);
        if (panel) panel->EnalbedDialogFunction(enable);
        return panel != nullptr;
    }
    return false;
}
