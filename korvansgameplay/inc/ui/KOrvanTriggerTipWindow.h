#pragma once
// KOrvanTriggerTipWindow: the toolkit's trigger tip window that can also be
// clicked. With the click flag set, a press inside it takes the capture and
// the following release (wherever it is) sends OnCommand(58, command value)
// to the parent. The owning dialog sets both members after finding it among
// its children.
#include <cstdint>

#include "ui/KTip.h"

class KOrvanTriggerTipWindow : public KTriggerTipWindow {
    DECLARE_KRUNTIME_CLASS(KOrvanTriggerTipWindow)
public:
    static constexpr uint32_t kClickCommand = 58;

    void class_PropertiesSetup() override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;

    int32_t m_bClickable = 0;
    int32_t m_nCommandValue = -1;
};
