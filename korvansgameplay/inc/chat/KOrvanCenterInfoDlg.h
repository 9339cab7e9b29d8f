#pragma once
// KOrvanCenterInfoDlg: the texts in the upper middle of the screen (dialog
// kind 0x801). A kept line (ShowCenterKeepInfo) stays until it is replaced
// or removed; two passing lines (ShowCenterInfo, ShowColorCenterInfo) fade
// in over 0.3 s, stay until 3.3 s and fade out by 4.3 s, the newest on the
// lower row replacing the older of the two; event tips (ShowEventTip) queue
// and run one after the other in a larger font (in 0.3 s, shown to 5.3 s,
// out by 6.3 s). An empty text removes instead of adding.
//
// The window draws only its texts: no picture, no children; the mouse
// passes through it.
//
// Colour words as callers pass them: 0x00RRGGBB in the low bytes.
//
// Main thread only.
#include <cstdint>
#include <deque>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanCenterInfoDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCenterInfoDlg)
public:
    static const uint16_t kKind;  // eDialog_CenterInfoDlg, defined in its source
    static constexpr int32_t kFontSize = 18;
    static constexpr int32_t kTipFontSize = 26;
    static constexpr float kFadeIn = 0.3f;
    static constexpr float kShownUntil = 3.3f;
    static constexpr float kTipShownUntil = 5.3f;

    struct SEventTipLine {
        KBasicString text;
        int32_t x = 0;
        int32_t y = 0;
        KColor color{255, 255, 255, 0};
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    // The lines lie over the screen's middle band, over windows and the
    // map: the mouse reaches whatever is under them (a click on a window
    // below, or on the ground, is not lost on the lines).
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t, int32_t, int32_t, int32_t) override { return 0; }

    // A passing line coloured by its message type while
    // "ENABLECOLORGAMEMESSAGE" is on (0 red, 1 white, 2 yellow, 3 blue,
    // 4 green, above 4 red), red otherwise.
    void ShowCenterInfo(const KBasicString& text, int32_t centerType);
    // A passing line, green when highlighted, red otherwise; 0.
    int32_t ShowCenterInfo(const KBasicString& text, bool highlight);
    void ShowColorCenterInfo(const KBasicString& text, int32_t color);
    virtual void ShowCenterKeepInfo(const KBasicString& text);
    void ShowEventTip(const KBasicString& text);
    // The x that centres the text at the font size; a text wider than the
    // screen less twice the size is cut, "..." appended, and starts at x =
    // size.
    int32_t AdjustCenterInfoWidth(KBasicString& text, int32_t size);
    // The colour of a message type as ShowCenterInfo picks it.
    static KColor TypeColor(uint8_t centerType);

    // Read-backs: the newest passing text given (empty after an empty
    // call), the kept line, the front event tip.
    const KBasicString& CenterText() const { return m_strLastShown; }
    const KBasicString& KeepText() const { return m_strKeepInfo; }
    KBasicString EventTipText() const { return m_EventTips.empty() ? KBasicString() : m_EventTips.front().text; }
    size_t EventTipCount() const { return m_EventTips.size(); }
    // A line's drawn alpha at the window's alpha level (0 when not shown).
    uint8_t LineAlpha(int32_t line) const;  // 0 kept, 1 A, 2 B, 3 front tip

    uint8_t m_byCenterType = 0;
    int32_t m_nCenterColor = -1;  // the colour of the newest passing line

    KColor m_dwColorA{255, 0, 0, 0};
    KColor m_dwColorB{255, 0, 0, 0};
    KBasicString m_strKeepInfo;
    KBasicString m_strInfoA;
    KBasicString m_strInfoB;
    float m_fKeepTimer = 0.0f;
    float m_fTimerA = 0.0f;
    float m_fTimerB = 0.0f;
    int32_t m_nKeepX = 0, m_nKeepY = 0;
    int32_t m_nInfoAX = 0, m_nInfoAY = 0;
    int32_t m_nInfoBX = 0, m_nInfoBY = 0;
    uint8_t m_byKeepState = 0;  // 0 fading in, 1 shown, 2 fading out
    std::deque<SEventTipLine> m_EventTips;
    float m_fEventTimer = kTipShownUntil;

private:
    int32_t Row(int32_t row) const;  // 0 upper, 1 middle, 2 lower, 3 the tips'
    static float PassingFactor(float t, float shownUntil, bool& done);
    KBasicString m_strLastShown;
};
