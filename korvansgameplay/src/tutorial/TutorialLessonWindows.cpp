// The tutorial manager's side of the lesson select and step help windows
// and of the tutorial forms' own functions.
#include "core/KException.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanTutorialStateDlg.h"
#include "tutorial/KOrvanTutorialTopPanelDlg.h"
#include "ui/KWindowManager.h"
#include "tutorial/TutorialManager.h"

// Called after the finished flags change, so that an existing window shows the new marks. Without
// the window nothing is lost: the flags are kept in the manager.
void CTutorialManager::RefreshLessonSelectLines() {
    K_GUARD_BEGIN
    if (KOrvanLessonSelectDlg* window = KOrvanLessonSelectDlg::Find()) window->RefreshLessonLines();
    K_GUARD_END(u"CTutorialManager::RefreshLessonSelectLines")
}

// The guide may be null in general; OnEnterLessonSelect tests for him before it calls this.
void CTutorialManager::DescribeGuideInLessonSelect() {
    K_GUARD_BEGIN
    if (KOrvanLessonSelectDlg* window = KOrvanLessonSelectDlg::Find())
        window->SetNPCDescription(GetOfflineActor(eOffline_Guide));
    K_GUARD_END(u"CTutorialManager::DescribeGuideInLessonSelect")
}

// Run by the timed command 4. The selection is a lesson index from 0, not a lesson number.
void CTutorialManager::GotoSelectedLesson() {
    K_GUARD_BEGIN
    KOrvanLessonSelectDlg* window = KOrvanLessonSelectDlg::Find();
    if (!window) return;
    // GotoLesson ignores a selection of -1.
    GotoLesson(window->GetSelect());
    K_GUARD_END(u"CTutorialManager::GotoSelectedLesson")
}


// The result tells whether the window was found, not whether its functions are now on. On false
// the Window action logs the row as skipped, so a kind added to the rows needs a branch here.
bool CTutorialManager::EnableTutorialFormFunction(uint16_t kind, int32_t enable) {
    K_GUARD_BEGIN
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
    K_GUARD_END(u"CTutorialManager::EnableTutorialFormFunction")
}
