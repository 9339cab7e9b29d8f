// The tutorial manager's side of the lesson select and step help windows.
#include "core/KException.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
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

// least form; its owner fills it
void CTutorialManager::EnableMonitorScale(int32_t) {}
