#pragma once
// A bar that fills with a count up to its maximum: a back picture and a
// fill picture (its first child in a layout, or the two it makes itself),
// the fill drawn in the bar's colour word (alpha in the lowest byte) and
// only while it is wanted and at least 3 pixels wide. The domestic-affairs
// rows and the multi-career page show one.
#include <cstdint>

#include "core/KColor.h"
#include "ui/KWindowBase.h"

class TiXmlElement;

class KProgressBar : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KProgressBar)
public:
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    // Drawn into its dialog's cache, the bar later draws only its fill
    // (when shown and at least 3 pixels wide) in its colour.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The tip its parent gives for it (QueryTipData) while the cursor is on
    // the bar.
    void OnIntoWindow() override;
    void OnLeaveWindow() override;

    void SetProgressCount(float value);
    void SetProgressMax(float value);
    void ShowFill() { m_bShowFill = 1; }
    int32_t GetProgressPercent() const;
    // The fill's width in pixels now.
    int32_t FillWidth() const;
    // The colour word as drawn: its alpha byte replaced by the bar's alpha.
    KColor FillColor();

    int32_t m_bShowFill = 0;
    float m_fCount = 0.0f;
    float m_fMax = 10.0f;
    KWindowBase* m_pFill = nullptr;
    KWindowBase* m_pBack = nullptr;
    int32_t m_nFillWidth = 0;  // the full fill ("Width")
    uint32_t m_dwColor = 0xC8C87DFF;
};
