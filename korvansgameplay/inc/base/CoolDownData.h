#pragma once
// One running cool-down timer as a timer source reports it: the player's
// shortcut set fills it (CPlayerShortcut::GetCoolDownData), the icon slots
// draw it (ui/KAcceleratePicture.h) and the item checks read it. It has its
// own header so that the timer sources need nothing of the icon windows.
#include <cstdint>

struct SCoolDownData {
    int32_t m_nKey = -1;
    float m_fFullTime = 0.0f;
    float m_fElapsed = 0.0f;
    int32_t m_bActive = 0;
};
