#pragma once
// KOrvanTutorialHelpDlg: the help window of the offline lessons (dialog
// 2055): an empty frame. It binds no children and builds no help tree, so
// the help text operations find nothing to do; in picture mode it draws
// only its own picture over its rectangle.
//
// Main thread only.
#include <cstdint>

#include "ui/KOrvanHelpDlg.h"

class KOrvanTutorialHelpDlg : public KOrvanHelpDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialHelpDlg)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override {}
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override { return 0; }

    void SetPictureMode(int32_t on) { m_bPictureMode = on; }
    int32_t GetPictureMode() const { return m_bPictureMode; }

private:
    int32_t m_bPictureMode = 0;
};
