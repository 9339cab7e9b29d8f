#pragma once
// KOrvanNonPickDlg: the non-picked items window (dialog kind 771): the
// items the server keeps for this player, one KSubNonPick row each (at most
// five), with a receive and a give-up button. It stays 145 pixels left of
// the screen's right edge and 436 above its bottom edge.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Team.h"
#include "team/KOrvanBufferDlgBase.h"

class KSubNonPick : public KSubItemBase {
    DECLARE_KRUNTIME_CLASS(KSubNonPick)
public:
    void class_PropertiesSetup() override {}
    // The row's children, then the receive button's click.
    void InitWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Decision 0 on the row's item (nothing while the button is disabled).
    void OnBtnReceive();
};

class KOrvanNonPickDlg : public KOrvanBufferDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNonPickDlg)
public:
    static constexpr uint16_t kKind = eDialog_NonPickDlg;
    static constexpr int32_t kRightGap = 145;
    static constexpr int32_t kBottomGap = 436;

    void class_PropertiesSetup() override {}
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    uint16_t GetDialogKind() override { return kKind; }

protected:
    const char16_t* LogName() const override { return u"KOrvanBufferDlgBase"; }
};
