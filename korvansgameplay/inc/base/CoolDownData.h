#pragma once
// SAccelCountDown: one cool-down timer of the player's shortcut set. The set
// keeps ten of them (CPlayerShortcut), GetCoolDownData copies a running one
// out, the icon slots draw it (skills/KAcceleratePicture.h) and the skill and
// item checks read it. It has its own header so that the timer sources need
// nothing of the icon windows.
#include <cstdint>

struct SAccelCountDown {
    int32_t nKey = 0;        // cool-down group (16-bit values)
    float fLength = 0.0f;    // seconds, the unit of the tick's frame time
    float fElapsed = 0.0f;   // seconds since the start
    int32_t nActive = 0;     // non-zero while it runs
    bool operator==(const SAccelCountDown&) const = default;
};
