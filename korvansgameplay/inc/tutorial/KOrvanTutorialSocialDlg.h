#pragma once
// KOrvanTutorialSocialDlg: the tutorial's form of the social window (dialog
// kind 0x600, the game window's). It looks like the game window and stays
// inert: its children's commands and clicks do nothing and no guide tip
// pops. While the picture-only flag is set it draws only its own picture.
//
// Main thread only.
#include <cstdint>

#include "chat/KOrvanSocialDlg.h"

class KOrvanTutorialSocialDlg : public KOrvanSocialDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialSocialDlg)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }

    int32_t m_bPictureOnly = 0;
};
