#pragma once
// KOrvanTutorialSystemDlg: the tutorial's form of the system menu (dialog
// kind 0x20A, the game window's). It keeps the game window's layout but
// none of its set-up: its buttons have no actions and its commands do
// nothing. While the picture-only flag is set it draws only the picture
// "NEWBORN3.SYSTEM" over the whole window.
//
// Main thread only.
#include <cstdint>

#include "engine/KOrvanSystemDlg.h"

class KOrvanTutorialSystemDlg : public KOrvanSystemDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialSystemDlg)
public:
    static constexpr const char16_t* kPicture = u"NEWBORN3.SYSTEM";

    void class_PropertiesSetup() override;
    void InitWindow() override {}
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }

    int32_t m_bPictureOnly = 0;
};
