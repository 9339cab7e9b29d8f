#pragma once
// KTutorialStatePage: the attribute sheet of the tutorial's character
// window. The five attributes are raised locally from a fixed stock of 123
// free points (a point costs p / 10 + 1 with p points added, KStatePage::
// CostOf); nothing reaches the server or the tutorial player's real
// attributes. Confirm only takes a snapshot: the points added since the
// last one can be taken back, one at a time, each giving back what it cost.
// The derived values are those of a level-1 character of the tutorial
// player's career, the experience bars fixed at 600 and 500 of 1000.
//
// Showing the page gives back the 123 free points but keeps the added
// points; the lessons add and remove through TweakPoint.
//
// Main thread only.
#include <cstdint>

#include "hud/KStatePage.h"

class KTutorialStatePage : public KStatePage {
    DECLARE_KRUNTIME_CLASS(KTutorialStatePage)
public:
    static constexpr uint16_t kFreePoints = 123;
    // The rows the tutorial sheet leaves empty (10 and 15).
    static constexpr uint64_t kUnfilledRows = (uint64_t(1) << 10) | (uint64_t(1) << 15);

    void class_PropertiesSetup() override;
    // The game page's set-up with the 123 free points.
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Left clicks only: sub-command 1 adds a point to display index 0-4, 2
    // takes one back, 3 confirms; any other index is refused.
    int OnCommand(uint32_t command, intptr_t param) override;
    void UpdateRenderString(int32_t reset) override;
    // The lessons' click: OnCommand with (sub << 16) | 1 and the index.
    void TweakPoint(int32_t sub, int32_t index);

    // The free points left (shown in the first row).
    uint16_t FreePoints() const { return m_wWorkingPoint; }
    int32_t Added(int32_t i) const { return i >= 0 && i < kAttributes ? m_anPending[i] : 0; }

    int32_t m_bSnapshot = 1;
    int32_t m_anSaved[kAttributes] = {};
    uint16_t m_wSavedFree = kFreePoints;

    // The tutorial player's values beside the texts: its MP potential
    // level right-aligned to x 163 at y 136 in light green; while PvP is on
    // its PvP value right-aligned to x 277 at y 39 (green from 0, red
    // below) with the marker at (value + 10000) x 82 / 20000 + 170.
    static constexpr int32_t kLevelRight = 163, kLevelY = 136;
    static constexpr int32_t kPrestigeRight = 277, kPrestigeY = 39;

protected:
    void RenderPotentialLevels(int32_t x0, int32_t y0, uint8_t alpha) override;
    void RenderPrestige(int32_t x0, int32_t y0, uint8_t alpha) override;

private:
    void RefreshCosts();
};
