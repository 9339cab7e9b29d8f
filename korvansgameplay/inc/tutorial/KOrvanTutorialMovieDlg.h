#pragma once
// The tutorial's answer callback of its message boxes (owner: the movie
// window, dialog 0x200).
// least form; its owner fills it
#include <cstdint>

class KOrvanTutorialMovieDlg {
public:
    static constexpr uint16_t kKind = 0x0200;
    // answer: the button's code, its low byte 8 meaning Yes; command: the
    // caller's tag. 2 give up (Yes, lessons left: the give-up movie); 4 and
    // 6 run 0.1 s later through the manager's timed command; 5 ends the
    // pause and, on Yes, goes back to the lesson selection.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t command, void* data, int32_t size);
};
