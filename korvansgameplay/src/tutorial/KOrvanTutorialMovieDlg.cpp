#include "tutorial/KOrvanTutorialMovieDlg.h"

#include "core/KException.h"
#include "tutorial/TutorialManager.h"

// least form; its owner fills it
void KOrvanTutorialMovieDlg::MessageDlgCallBack(void*, int32_t answer, uint16_t command, void*, int32_t) {
    K_GUARD_BEGIN
    CTutorialManager* manager = CTutorialManager::Instance();
    const int32_t low = answer & 0xFF;
    switch (command) {
    case 2:
        if (low == 8 && !manager->IsAllLessonFinished()) manager->SetCurrentState(CTutorialGiveupMovie::Instance());
        break;
    case 4:
    case 6: manager->SetMessageBoxTimerCmd(command, low); break;
    case 5:
        manager->SetTutorialPause(0);
        if (low == 8) manager->SetCurrentState(CTutorialLessonSelect::Instance());
        break;
    default: break;
    }
    K_GUARD_END(u"KOrvanTutorialMovieDlg::MessageDlgCallBack")
}
