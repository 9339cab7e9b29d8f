#pragma once
// KOrvanTutorialCenterInfoDlg: the tutorial's form of the centre text window
// (dialog kind 0x801, the game window's). It shows only the kept line, the
// lesson's standing instruction: font size 22, centred, at 40 % of the
// screen height, in the colour the tutorial sets, blinking in a 10-second
// cycle (in over 0.3 s, out over 1 s at the end of each period, back 3 s
// before the next one ends). An empty text removes the line at once.
//
// Colour: the toolkit word, alpha in the lowest byte, then red, green and
// blue (0x0000FFFF opaque red); the alpha byte is the fade at each drawing.
//
// Main thread only.
#include <cstdint>

#include "chat/KOrvanCenterInfoDlg.h"

class KOrvanTutorialCenterInfoDlg : public KOrvanCenterInfoDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialCenterInfoDlg)
public:
    static constexpr int32_t kTutorialFontSize = 22;
    static constexpr float kBlinkPeriod = 10.0f;
    static constexpr float kFadeOut = 1.0f;
    static constexpr float kBackBefore = 3.0f;
    static constexpr uint32_t kRed = 0x0000FFFFu;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void ShowCenterKeepInfo(const KBasicString& text) override;

    void SetKeepInfoColor(uint32_t colour) { m_dwTextColor = colour; }
    uint32_t KeepInfoColor() const { return m_dwTextColor; }
    float BlinkTimer() const { return m_fBlinkTimer; }
    // The fade factor of the kept line, 0 to 1.
    float KeepFactor() const;
    // The colour word as the renderer's colour, its alpha the factor times
    // the window's alpha.
    static KColor ToColor(uint32_t word, uint8_t alpha);

private:
    float m_fBlinkTimer = 0.0f;
    uint32_t m_dwTextColor = kRed;
};
