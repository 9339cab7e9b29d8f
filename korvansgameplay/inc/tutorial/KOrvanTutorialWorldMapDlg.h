#pragma once
// KOrvanTutorialWorldMapDlg: the tutorial's form of the world map (dialog
// kind 0x700, the game window's). It is set up as the game window is, but
// without refreshing the visited places and with the show modes 0x20, 0x4
// and 0x8 only; no pawn's icon is put on it, no guide tip pops when it
// opens, and its children's commands and clicks do nothing.
//
// Main thread only.
#include <cstdint>

#include "maps/KOrvanWorldMapDlg.h"

class KOrvanTutorialWorldMapDlg : public KOrvanWorldMapDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialWorldMapDlg)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }
    using KOrvanWorldMapDlg::AddPawnIcon;
    int AddPawnIcon(uint32_t, uint32_t, float, float, const KBasicString&, int32_t, int32_t = -1) override {
        return -1;
    }
};
