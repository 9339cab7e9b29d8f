#pragma once
// CTutorialPlayerShortcut: the tutorial player's shortcut set. It keeps the
// links and cool-down timers of CPlayerShortcut (nothing of it reaches a
// server) and refreshes a slot from the tutorial player's own backpack and
// equipment rather than the main player's. Main thread only.
#include <cstdint>

#include "skills/PlayerShortcut.h"

class CTutorialPlayerShortcut : public CPlayerShortcut {
public:
    // An empty set; the pawn is not kept (the tutorial player is the
    // tutorial manager's).
    explicit CTutorialPlayerShortcut(KPlayerBase* pawn = nullptr) : CPlayerShortcut(nullptr) { (void)pawn; }

    // Page 0-5, icon 0-9 (else a debug line); nothing without the tutorial
    // player or the shortcut bar window. Backpack links follow their item
    // (an item gone from the backpack shows kind 3), worn links show the
    // worn item's kind, skills are usable.
    void RefreshShortcutState(int32_t page, int32_t icon) override;

    static constexpr uint16_t kShortcutBarDialog = 0x20F;
};
