#pragma once
// KOrvanFunctionDlg: the function bar at the bottom of the screen (dialog kind 0x0202).
//
// So far the least the game window manager needs: it is created from the
// layouts by name, answers its kind and is cached by the window manager;
// its contents come with its subsystem.
#include <cstdint>

#include "base/OrvansDialogKinds_Hud.h"
#include "ui/KDialogBase.h"

class KOrvanFunctionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFunctionDlg)
public:
    static constexpr uint16_t kKind = eDialog_FunctionDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Refreshes the texts that show the main player's values (counted, so
    // tests see the refreshes).
    void UpdateRenderString() { ++m_nRenderStringUpdates; }
    void RefreshMissionTipPos() { ++m_nMissionTipRefreshes; }
    void ResetMissionTipPanel() { ++m_nMissionTipPanelResets; }

    int32_t m_nRenderStringUpdates = 0;
    int32_t m_nMissionTipRefreshes = 0;
    int32_t m_nMissionTipPanelResets = 0;
};
