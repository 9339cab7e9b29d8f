#pragma once
// KSlider: a switch bar sliding along a gap, standing for a value from 0 to
// a range; horizontal (type 1, the default) or vertical (type 0). Each new
// value goes to the owner through OnScrollBarNotify(value, slider). Owners
// read the value from the fields: (int)(m_fUnitsPerPixel x m_fValuePos).
// Children: 0 the gap, 1 the start picture, 2 the end picture.
//
// A slide length or range of 0 keeps the bar at the start with value 0.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KSlider : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSlider)
public:
    static constexpr int32_t kGapMargin = 16;

    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_Slider; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;

    void SetPosition(int32_t value);
    void SetRange(int32_t range);
    void SetPositionPercent(int32_t percent);
    void SetSizeSliderGap(int32_t width, int32_t height);
    void SetSizeSwitchBar(int32_t width, int32_t height);
    void SetPicSwitchBar(const KBasicString& normal, const KBasicString& pressed, const KBasicString& hover);
    void SetSliderType(int32_t type);
    static int32_t GetShowActEnum(const KBasicString& text);
    // The value owners read.
    int32_t GetValue() const { return int32_t(m_fUnitsPerPixel * m_fValuePos + 0.00001f); }
    // The value as a share of the range, 0.0 to 1.0 (1.0 past the range, 0
    // for an empty range).
    float GetPercentRatio() const;
    // Sets the value to percent of the range; a negative percent is 0.
    void SetPercent(int32_t percent);

    int32_t m_nSlideLengthH = 117;
    int32_t m_nSlideLengthV = 117;
    float m_fGapWidth = 142.0f;
    float m_fGapHeight = 7.0f;
    int32_t m_nBarPicState = 1;
    float m_fSwitchBarWidth = 25.0f;
    float m_fSwitchBarHeight = 13.0f;
    float m_fSwitchBarPos = 0.0f;
    float m_fValuePos = 0.0f;
    int32_t m_nDragOffset = 0;
    int32_t m_nRange = 100;
    float m_fUnitsPerPixel = 100.0f / 117.0f;
    bool m_bDragBar = false;
    int32_t m_nSliderType = 1;
    KWindowBase* m_pStartWindow = nullptr;
    KWindowBase* m_pEndWindow = nullptr;
    KWindowBase* m_pGapWindow = nullptr;
    int32_t m_bWholeBarPic = 0;

private:
    int32_t SlideLength() const { return m_nSliderType == 0 ? m_nSlideLengthV : m_nSlideLengthH; }
    void UpdateSlideLength();
    // Along / across the axis, relative to the slider.
    bool OnSwitchBar(float along, float across) const;
    bool OnGap(float along) const;
};
