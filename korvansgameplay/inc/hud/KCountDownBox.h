#pragma once
// KCountDownBox: one count-down box of the state window's column (timed
// game events the server starts and stops): a title line, a time bar that
// fills as the time passes, and the remaining time in hours, minutes and
// seconds (UI strings 9205-9207 are the units). The state window
// (KOrvanStateDlg::AddCountDown) creates, stacks and removes the boxes.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KTimeBar;

class KCountDownBox : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KCountDownBox)
public:
    static constexpr int32_t kHoursUnitString = 9205;
    static constexpr int32_t kMinutesUnitString = 9206;
    static constexpr int32_t kSecondsUnitString = 9207;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;

    // The time text of whole seconds: "1h1m1s" in the units' texts, the
    // leading zero parts left out; empty at 0.
    KBasicString FormatRemaining(int32_t seconds);
    // The global timer's time (the frame timer's total seconds).
    static double TimerNow();
    // Drops the box's cached picture (the time text is drawn only into it)
    // and tells the state window, whose own picture holds the box too.
    void RefreshTimeText();
    const KBasicString& GetTimeText() const { return m_strTimeText; }

    KBasicString m_strHoursUnit;
    KBasicString m_strMinutesUnit;
    KBasicString m_strSecondsUnit;
    KBasicString m_strTitle;
    float m_fTotal = 0.0f;      // seconds; 0 once the box has ended
    float m_fRemaining = 0.0f;  // seconds
    double m_dStart = 0.0;      // the global timer's time at the start
    int32_t m_nHours = 0;
    int32_t m_nMinutes = 0;
    int32_t m_nSeconds = 0;
    int32_t m_nID = -1;
    KTimeBar* m_pTimeBar = nullptr;  // a child
    KBasicString m_strTimeText;
};
