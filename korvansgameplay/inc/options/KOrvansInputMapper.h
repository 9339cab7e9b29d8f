#pragma once
// KOrvansInputMapper: the game's key mapper (key combinations to game
// commands), derived from the engine's CInputMapper. The engine's input
// set-up installs a new one in the input manager.
//
// Built so far: the mapper's life (construction resets the defaults and
// loads the bindings, which rebuilds the derived tables) and the screenshot
// helpers. The command names and ids, the default keys, the bindings file
// and what each command does come with the input mapping.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "input/InputMapper.h"
#include "PlatformClock.h"

class KOrvansInputMapper : public CInputMapper {
public:
    // Registers the command names (none yet), derives the id-to-name table
    // from them, then ResetDefaultMapping and LoadMapping.
    KOrvansInputMapper();
    ~KOrvansInputMapper() override;

    // Empties the key-to-command table and binds the default keys (none
    // yet); the derived tables are rebuilt by LoadMapping. 0.
    int ResetDefaultMapping() override;
    // Reads the saved bindings (none yet) and rebuilds the command-to-key
    // and command-to-text tables. 0.
    int LoadMapping() override;
    // Writes the bindings (nothing yet). 0.
    int SaveMapping() override;

    // "..\Game\Screenshots\shot%02d%02d%02d_%02d%02d%02d.jpg" from a local
    // time: years since 1900 (three digits from 2000 on), month 1 to 12,
    // day, hour, minute, second.
    static KBasicString MakeScreenShotName(const Platform::SystemTime& time);
    // The screenshot command: the name from the local time now, saved from
    // the active viewport. 1 saved, 0 not (no renderer or the save failed).
    static int TakeScreenShot();
};
