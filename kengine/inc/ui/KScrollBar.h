#pragma once
// Scroll bars: an integer position from 0 to a range shown as a thumb (the
// "bar") travelling along a track between two arrow buttons (the bar's first
// two children, bound in InitWindow). The thumb's pixel offset is the state;
// the position is derived from it. Every change of position notifies the
// owner (OnScrollBarNotify with and without sender, then OnDirtyNotify, all
// passed up by the window base).
//
// KScrollBarBase / KScrollBar are vertical; KHScrollBarBase / KHScrollBar
// horizontal. KOnMouseWheelWindow turns the wheel over it into a command to
// its parent.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

struct SScrollBarTrack {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class KScrollBarBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KScrollBarBase)
public:
    static constexpr int32_t kLayoutDefaultPage = 20;
    static constexpr int32_t kLayoutDefaultViewRange = 20;
    static constexpr int32_t kMinBarSize = 10;

    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_ScrollBar; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override { KWindowBase::OnLeaveWindow(); }
    // The arrow buttons' click commands stop here.
    int OnCommand(uint32_t, intptr_t) override { return 0; }

    void SetRange(int32_t range);
    void SetViewRange(int32_t rows);
    void SetPosition(int32_t position);
    int32_t GetPosition() const;
    // The position of a bar owners may not have: 0 for none.
    static int32_t GetPosition(const KScrollBarBase* bar) { return bar ? bar->GetPosition() : 0; }
    void SetSize(int32_t width, int32_t height);
    void UpdateViewRange();
    void SetBarSize();
    void OnLineUp();
    void OnLineDown();

    KWindowBase* m_pUpButton = nullptr;
    KWindowBase* m_pDownButton = nullptr;
    bool m_bDragBar = false;
    float m_fUnitsPerPixel = 1.0f;
    int32_t m_nViewRange = 0;
    int32_t m_nRange = 0;
    int32_t m_nPage = 1;
    float m_fBarPos = 0.0f;
    int32_t m_nArrowSize = 15;
    int32_t m_nBarTravel = 0;
    int32_t m_nBarSize = 0;
    int32_t m_nDragOffset = 0;
    SScrollBarTrack m_rcBarTrack;
    int32_t m_bReachEnd = 0;  // set when a scroll ends at the range; owners clear it
};

class KScrollBar : public KScrollBarBase {
    DECLARE_KRUNTIME_CLASS(KScrollBar)
public:
    void class_PropertiesSetup() override;
    void SetBarPic(const KBasicString& name, int32_t viewRange);
    void SetUpPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2, const KBasicString& p3);
    void SetDownPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2, const KBasicString& p3);
};

class KHScrollBarBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KHScrollBarBase)
public:
    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_HScrollBar; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override { KWindowBase::OnLeaveWindow(); }
    int OnCommand(uint32_t, intptr_t) override { return 0; }

    void SetRange(int32_t range);
    void SetViewRange(int32_t rows);
    void SetPosition(int32_t position);
    int32_t GetPosition() const;
    static int32_t GetPosition(const KHScrollBarBase* bar) { return bar ? bar->GetPosition() : 0; }
    void SetSize(int32_t width, int32_t height);
    void UpdateViewRange();
    void SetBarSize();
    void OnLineUp();
    void OnLineDown();

    KWindowBase* m_pUpButton = nullptr;  // the left arrow
    KWindowBase* m_pDownButton = nullptr;  // the right arrow
    bool m_bDragBar = false;
    float m_fUnitsPerPixel = 1.0f;
    int32_t m_nViewRange = 0;
    int32_t m_nRange = 0;
    int32_t m_nPage = 1;
    float m_fBarPos = 0.0f;
    int32_t m_nArrowSize = 15;
    int32_t m_nBarTravel = 0;
    int32_t m_nBarSize = 0;
    int32_t m_nDragOffset = 0;
    SScrollBarTrack m_rcBarTrack;
};

class KHScrollBar : public KHScrollBarBase {
    DECLARE_KRUNTIME_CLASS(KHScrollBar)
public:
    void class_PropertiesSetup() override;
};

class KOnMouseWheelWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOnMouseWheelWindow)
public:
    static constexpr uint32_t kWheelCommand = 13;

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    // Sends (index << 16 | 13, amount) to the parent when an index is set;
    // always consumes the wheel.
    int OnMouseWheel(int32_t delta) override;

    uint8_t m_byIndex = 255;  // "Index"; 255 none
};
