#pragma once
// KOrvanTutorialStateDlg: the tutorial's form of the state panel (dialog
// kind 0x102, the game panel's). While the tutorial runs there is no main
// player: the form draws the tutorial player's level, name and life and mana
// bars itself, keeps the panel's three menu buttons disabled, does no
// per-frame work and swallows commands and clicks. The tutorial
// presentation switches its two switch windows on and off
// (EnalbedDialogFunction).
//
// Children by position: 0-2 the menu buttons, 3-42 the forty state icon
// slots, then 43, 44 two kept windows, 45 the first switch window, 46 the DNA
// key sign not shown, 47, 48 the two layers of the sign shown, 49, 50 the
// two DNA buff bulbs, 51-54 four kept windows, 55 the bar picture, 56 the
// team sign, 57 one more kept window, 58 the second switch window. A shorter
// layout leaves the later members empty.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "hud/KOrvanStateDlg.h"

class KOrvanTutorialStateDlg : public KOrvanStateDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialStateDlg)
public:
    static constexpr int32_t kMenuButtonCount = 3;
    static constexpr int32_t kIconSlotCount = 40;
    static constexpr int32_t kNamedCount = 16;
    static constexpr int32_t kSwitchTip1 = 14229;  // the first switch window
    static constexpr int32_t kSwitchTip2 = 14228;  // the second switch window
    static constexpr int32_t kMenuTip = 14300;
    static constexpr int32_t kMenuTipLine = 14301;
    static constexpr int32_t kSwitchTipWidth = 100;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void TickWindow(KViewport*, double) override {}
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void EnalbedDialogFunction(int32_t enable);

    // The bar widths of the last drawing (0 when a bar was not drawn).
    int32_t HPBarWidth() const { return m_nHPBarWidth; }
    int32_t MPBarWidth() const { return m_nMPBarWidth; }
    // 139 x value / maximum, the full width at or above the maximum, 0 at
    // or below 0.
    static int32_t BarWidth(int32_t value, int32_t maximum);

    std::array<KWindowBase*, kMenuButtonCount> m_arrpMenuBtn{};
    std::array<KWindowBase*, kNamedCount> m_arrpNamed{};

    // The named children (1-based as the layout comment counts them).
    KWindowBase* Named(int32_t n) const { return n >= 1 && n <= kNamedCount ? m_arrpNamed[size_t(n - 1)] : nullptr; }
    KWindowBase* FirstSwitch() const { return Named(3); }
    KWindowBase* SecondSwitch() const { return Named(16); }
};
