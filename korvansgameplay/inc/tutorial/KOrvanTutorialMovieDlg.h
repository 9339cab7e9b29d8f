#pragma once
// KOrvanTutorialMovieDlg: the tutorial layout's movie window (dialog kind
// 0x200, as the movie window). The movie scripts show their speakers and
// texts in it without what the game's movie window does around them (the
// letterbox bars, the player's script state, the report to the server);
// Escape runs the registered end script through the tutorial manager.
//
// It also answers every message box of the tutorial (MessageDlgCallBack),
// turning the player's answers into changes of the tutorial state:
//   2  Yes while not every lesson is finished: the give-up movie;
//   4, 6  the command runs 0.1 s later with the answer (the tutorial
//         manager's timed command);
//   5  the pause ends; Yes: back to the lesson selection.
// Other commands and answers do nothing. Main thread only.
#include <cstdint>

#include "script/KOrvanMovieDlg.h"

class KOrvanTutorialMovieDlg : public KOrvanMovieDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialMovieDlg)
public:
    // The commands the tutorial's boxes carry.
    enum : uint16_t { eCmd_GiveUp = 2, eCmd_StartLesson = 4, eCmd_LeaveLesson = 5, eCmd_StepHelp = 6 };
    static constexpr int32_t kAnswerYes = 8;

    void class_PropertiesSetup() override {}
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t command, void* data, int32_t size);
};
