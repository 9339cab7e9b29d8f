#pragma once
// KIBBulletin_CN: the region mall's news ticker (child 20 of 811). The
// window feeds it one text at a time from its bulletin list; each text
// scrolls in from the right (phase 0) until its start reaches the left
// edge, rests 15 seconds (phase 1), scrolls on out (phase 2), then crosses
// again without a pause until it has crossed MaxBulletinNum times in all.
// Only whole characters are drawn; no sender prefix, no links: the
// bulletin's click handlers act only on a finished text with links, which
// this ticker never holds, so a press starts nothing. Time comes only from TickWindow's elapsed seconds.
//
// Main thread only.
#include <cstdint>

#include "ui/KOrvanBulletin.h"

class KIBBulletin_CN : public KOrvanBulletin {
    DECLARE_KRUNTIME_CLASS(KIBBulletin_CN)
public:
    static constexpr double kPauseTime = 15.0;
    static constexpr int32_t kTextSize = 16;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int ResetData() override;
    void SetContent(const SBulletinContent& content, int32_t repack) override;

    bool IsShowing() const { return m_bScrolling != 0; }
    int32_t Phase() const { return m_nPhase; }
    int32_t Offset() const { return m_nOffset; }
    int32_t Cycle() const { return m_nCycleCount; }

    double m_dPauseTimer = 0.0;
    int32_t m_nPhase = 0;
    int32_t m_nFontSize = kTextSize;
};
