/*
 * Lets the movie window of the lessons steer the tutorial manager: cancelling starts the stored
 * end script, and answers to message boxes change the tutorial's state, pause or timer command.
 */
#include "tutorial/KOrvanTutorialMovieDlg.h"

#include "core/KException.h"
#include "tutorial/TutorialManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialMovieDlg, KOrvanMovieDlg, 0)

int KOrvanTutorialMovieDlg::OnShowWindow(int32_t shown) {
    int result = 0;
    K_GUARD_BEGIN
    // Offline: no bars, no player script state, nothing for the server.
    result = KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanTutorialMovieDlg::OnShowWindow")
    return result;
}

void KOrvanTutorialMovieDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!m_bEndScriptPending || m_strEndScript.IsEmpty()) return;
    // Cleared before the script is set, so a further cancel, even one raised by that call, does
    // not start it twice.
    m_bEndScriptPending = 0;
    CTutorialManager::Instance()->SetScript(m_strEndScript);
    K_GUARD_END(u"KOrvanTutorialMovieDlg::OnCancel")
}

void KOrvanTutorialMovieDlg::MessageDlgCallBack(void*, int32_t answer, uint16_t command, void*, int32_t) {
    K_GUARD_BEGIN
    CTutorialManager* tutorial = CTutorialManager::Instance();
    // Only the low byte holds the answer, so 0x0106 is compared as 0x06.
    const bool yes = (answer & 0xFF) == kAnswerYes;
    switch (command) {
    case eCmd_GiveUp:
        if (yes && !tutorial->IsAllLessonFinished()) tutorial->SetCurrentState(CTutorialGiveupMovie::Instance());
        break;
    case eCmd_StartLesson:
    // Both answers are passed on, no as well as yes; the manager acts on them.
    case eCmd_StepHelp: tutorial->SetMessageBoxTimerCmd(command, answer & 0xFF); break;
    case eCmd_LeaveLesson:
        // The pause ends with either answer; only yes also leads back to the lesson selection.
        tutorial->SetTutorialPause(0);
        if (yes) tutorial->SetCurrentState(CTutorialLessonSelect::Instance());
        break;
    default: break;
    }
    K_GUARD_END(u"KOrvanTutorialMovieDlg::MessageDlgCallBack")
}
