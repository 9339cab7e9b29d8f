#pragma once
// KStorageSwitchButton2: a page tab of the storage window (window kind 9).
// Its "Param" is the page it stands for and "SubCmd" its sub-command (the
// tabs use "StoragePageBtn", 19). Dragging the tab with the left button
// held pulls the page out into its page window, which follows the cursor
// until the button is let go (the page window's OnLButtonUp ends the move).
// An inside page is pulled out only while at least two inside pages can
// hold items.
//
// Main thread only.
#include <cstdint>

#include "ui/KTabButton.h"

class KDialogBase;

class KStorageSwitchButton2 : public KTabButton {
    DECLARE_KRUNTIME_CLASS(KStorageSwitchButton2)
public:
    // The page window's top-left corner relative to the cursor.
    static constexpr int32_t kPullDX = -28;
    static constexpr int32_t kPullDY = -27;

    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_PageSwitchButton; }
    int XMLSetProperties(TiXmlElement* element) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int32_t GetPage() const { return m_nParam; }
    // Pulls a page window out under the cursor while its tab is dragged: an
    // inside page (unless fewer than two inside pages hold items) moves to
    // the cursor; then the window comes to the top, shows and moves with the
    // cursor until the button is let go. The guild storage's tabs share it.
    static void PullOutPage(KDialogBase* page, const KPoint& cursor, bool inside, int32_t insideCount);
};
