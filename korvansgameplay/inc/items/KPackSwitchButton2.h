#pragma once
// KPackSwitchButton2: a page tab of the backpack window (window kind 9).
// Its "Param" is the page it switches to and "SubCmd" its sub-command (the
// tabs use "PackPageBtn", 18). Dragging the tab out of itself tears its page
// out of the backpack window: the page window appears under the cursor and
// follows it until the button is released (the page window's OnLButtonUp
// ends the move). The last page inside the backpack window never tears out,
// nor does any page in the tutorial or while the game's mouse item-select
// mode is on.
//
// Main thread only.
#include <cstdint>

#include "ui/KTabButton.h"

class KPackSwitchButton2 : public KTabButton {
    DECLARE_KRUNTIME_CLASS(KPackSwitchButton2)
public:
    // The page window's top-left corner relative to the cursor while torn out.
    static constexpr int32_t kTearOffDX = -28;
    static constexpr int32_t kTearOffDY = -24;

    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_PageSwitchButton; }
    // The tab's keys ("Param", "SubCmd" as a game word).
    int XMLSetProperties(TiXmlElement* element) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // The page this tab switches to ("Param").
    int32_t GetPage() const { return m_nParam; }
};
