#pragma once
// KSubExpBar: the function bar's experience bar, two thin fills (the main
// player's experience above, job experience below) over a background with
// 19 ticks. Hovering a half asks the tip manager for that half's tip; the
// function bar writes the texts.
#include <cstdint>

#include "ui/KWindowBase.h"

class KSubExpBar : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubExpBar)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;

    // Copies the main player's values (negative ones as 0).
    void UpdateRenderString();
    // The half under a cursor y: 1 below the middle line, else 0.
    int32_t HalfAt(int32_t cursorY) const;

    int32_t m_nExp = 0;
    int32_t m_nNeedExp = 0;
    int32_t m_nJobExp = 0;
    int32_t m_nNeedJobExp = 0;
    int32_t m_nHoveredHalf = -1;
    KWindowBase* m_pFillPic = nullptr;
    // The function bar's shift (screen width - 1024).
    int32_t m_nShift = 0;
    // How often the tip was asked for (the hover rule).
    int32_t m_nTipRequests = 0;

private:
    void AskTip(int32_t cursorX);
};
