#pragma once
// KTextButton: a button with a caption of its own (not one of the window's
// static texts), a picture area at its left and caption pictures 5 (hover)
// and 6 (pressed) behind the caption. In English regions a caption that
// does not fit is cut with "..."; a money amount in the caption can be
// drawn in the colour of its digit count.
//
// Main thread only.
#include <cstdint>

#include "ui/KButtonBase.h"

class KTextButton : public KButtonBase {
    DECLARE_KRUNTIME_CLASS(KTextButton)
public:
    static constexpr int32_t kCaptionSize = 14;

    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_TextButton; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    // English regions: the full caption as the tip when it was cut.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    virtual void RenderButtonTxt(const KPoint& origin, int32_t mode);
    // Alignment codes: 0 left, 1 right, 2 top, 3 bottom, 4 centre.
    virtual void SetTxt(const SStaticText& record, int32_t hAlign, int32_t vAlign);

    void SetIconSize(int32_t width, int32_t height);
    void SetTextOffsetSize(int32_t x, int32_t y) {
        m_nTextOffsetX = x;
        m_nTextOffsetY = y;
    }
    // Moves the first money run of the caption into a static text of its
    // own, in the colour of its digit count.
    void MoneyAmountColorProcess();
    void DebugGetVecSeparateText(KBasicString& out) const { out = m_Caption.m_strText; }

    int32_t m_nPicWidth = 0;
    int32_t m_nPicHeight = 0;
    int32_t m_nPicY = 0;
    SStaticText m_Caption;
    int32_t m_nTextOffsetX = 1;
    int32_t m_nTextOffsetY = 1;
};
