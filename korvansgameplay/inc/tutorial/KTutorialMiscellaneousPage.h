#pragma once
// KTutorialMiscellaneousPage: the miscellaneous page of the tutorial's
// character window, a display-only list. Showing it does not refresh it,
// its scroll bar only moves the first shown entry, no entry can be
// selected, and the stall entry (which the game page fills from the main
// player) is left out: its line stays hidden.
//
// Main thread only.
#include <cstdint>

#include "hud/KMiscellaneousPage.h"

class KTutorialMiscellaneousPage : public KMiscellaneousPage {
    DECLARE_KRUNTIME_CLASS(KTutorialMiscellaneousPage)
public:
    void class_PropertiesSetup() override;
    int OnShowWindow(int32_t shown) override;
    using KMiscellaneousPage::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // Entries of type 0 with their icon, of type 2 without it and disabled;
    // type 1 skipped; another type a debug line and the end.
    void UpdateSubLineData() override;
};
