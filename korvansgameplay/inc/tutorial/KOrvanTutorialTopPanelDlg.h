#pragma once
// KOrvanTutorialTopPanelDlg: the tutorial's form of the top panel (dialog
// kind 0x203, the game panel's). The game panel unchanged, except that its
// commands and its buttons' clicks do nothing and that the tutorial
// presentation can disable its first child (EnalbedDialogFunction).
//
// Main thread only.
#include <cstdint>

#include "activity/KOrvanTopPanel.h"

class KOrvanTutorialTopPanelDlg : public KOrvanTopPanel {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialTopPanelDlg)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }

    // The first child: button state 0 when enable is non-zero, else 2.
    void EnalbedDialogFunction(int32_t enable);
};
