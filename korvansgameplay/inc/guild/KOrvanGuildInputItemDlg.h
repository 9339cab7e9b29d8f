#pragma once
// KOrvanGuildInputItemDlg: the guild donation dialog (dialog kind 528):
// three slots for items the player donates to the guild. It accepts only the
// guild's donation items while the guild and the player may still take
// them (3090: the guild is full of it; 3093: the player's own limit), and
// returns to the guild setup window when it closes.
//
// Main thread only.
#include <cstdint>

#include "items/KOrvanInputItemBaseDlg.h"

class KOrvanGuildInputItemDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildInputItemDlg)
public:
    static constexpr uint16_t kKind = 528;
    static constexpr int32_t kSlots = 3;
    static constexpr uint16_t kGuildSetupKind = 1538;
    static constexpr uint16_t kNewGuildSetupKind = 1563;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    int32_t CheckCorrectItem(SDragData* data) override;

private:
    void ShowGuildSetup();
};
