#pragma once
// KIBTabButton: the item mall window's tab (layout class "KIBTabButton").
// Its caption (static text 0) takes the colour of its state: normal orange
// (255, 137, 0), selected black, disabled grey (69, 69, 69), hover pale
// yellow (255, 251, 184); the locked state keeps the colour it had. Its
// captions are drawn at font size 13.
//
// Main thread only.
#include <cstdint>

#include "ui/KTabButton.h"

class KIBTabButton : public KTabButton {
    DECLARE_KRUNTIME_CLASS(KIBTabButton)
public:
    void class_PropertiesSetup() override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    void RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline, int32_t fitHeight) override;
    void SetButtonDefaultState(int32_t state) override;

    static constexpr KColor kNormal{255, 255, 137, 0};
    static constexpr KColor kSelected{255, 0, 0, 0};
    static constexpr KColor kDisabled{255, 69, 69, 69};
    static constexpr KColor kHover{255, 255, 251, 184};
};
