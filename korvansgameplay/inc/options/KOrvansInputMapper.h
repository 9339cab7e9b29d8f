#pragma once
// KOrvansInputMapper: the game's key mapper (key codes to game commands).
//
// Built so far: the screenshot command, which must run before any window
// sees the key. The command tables, the mapping file and the other commands
// are filled in with the input mapping.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "PlatformClock.h"

class KOrvansInputMapper {
public:
    // "..\Game\Screenshots\shot%02d%02d%02d_%02d%02d%02d.jpg" from a local
    // time: years since 1900 (three digits from 2000 on), month 1 to 12,
    // day, hour, minute, second.
    static KBasicString MakeScreenShotName(const Platform::SystemTime& time);
    // The screenshot command: the name from the local time now, saved from
    // the active viewport. 1 saved, 0 not (no renderer or the save failed).
    static int TakeScreenShot();
};
