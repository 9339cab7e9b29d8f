#pragma once
// KTimeBar: a count-down bar. Its bar picture shrinks from full width to
// nothing while the time runs (staying empty for the tail time at the end),
// then it sends its parent OnCommand with event code 9 once. Every time bar
// stands still while the window manager's time-bar pause flag is set.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KSimplePicture;

class KTimeBar : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTimeBar)
public:
    static constexpr uint32_t kTimeUpEvent = 9;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    // "TimeMax" (whole seconds; anything else keeps the default), the
    // window's attributes, then "Width" as the bar width.
    int XMLSetProperties(TiXmlElement* element) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    using KWindowBase::SetStaticText;
    // Centres the static text in the bar, measured on the text given.
    void SetStaticText(const KBasicString& text, int32_t index) override;

    void StartTimer() {
        m_bRunning = 1;
        m_fElapsed = 0.0f;
    }
    void SetElapsedTime(float seconds) { m_fElapsed = seconds; }
    float GetElapsedTime() const { return m_fElapsed; }
    void SetTimeMax(float seconds) { m_fTimeMax = seconds; }
    float GetTimeMax() const { return m_fTimeMax; }
    void SetTimeBarWidth(int32_t width);

    int32_t m_bRunning = 0;
    float m_fElapsed = 0.0f;
    float m_fTimeMax = 10.0f;
    float m_fTailTime = 0.0f;
    KSimplePicture* m_pBar = nullptr;   // a child
    KSimplePicture* m_pBack = nullptr;  // a child
    int32_t m_nBarWidth = 0;
    KColor m_BarColor{0xFF, 0x7D, 0xC8, 0xC8};  // 0xC8C87DFF
    int32_t m_bNotifyEachTick = 1;
};
