#pragma once
// KBattleGroundStatus: the battleground's side headers and score lines, and
// beside the minimap its remaining time. The scores are the battleground
// manager's; this window draws them and runs the clock on the frame
// timer's seconds (an injected clock in tests).
#include <cstdint>

#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KWindowBase.h"

class KBattleGroundStatus : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KBattleGroundStatus)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    void SetTotalTime(uint32_t total, uint32_t remaining);
    void SetRemainTimeByPassedTime(double passed);
    void UpdateRemainTime();
    // The clock's text and colour as drawn (empty while no clock runs).
    KBasicString ClockText() const;

    // The seconds "now" is read from (by default the scene clock, GetSceneSeconds:
    // the frame timer's total).
    static double SceneSeconds();
    static inline double (*s_pfnNow)() = &SceneSeconds;
    static double Now();

    float m_fTotalTime = 0.0f;
    float m_fRemainTime = 0.0f;
    KBasicString m_strRemainLabel;
    double m_dStart = 0.0;

    // The last frame's drawn texts (the read-back tests look at them).
    struct SDrawn {
        KBasicString text;
        int32_t x = 0, y = 0;
        KColor color;
    };
    std::vector<SDrawn> m_vecDrawn;
};
