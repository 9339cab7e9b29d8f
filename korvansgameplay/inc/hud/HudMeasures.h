#pragma once
// The numbers the HUD strip computes from its inputs, kept apart from the
// windows so that each rule can be checked alone: the latency icon's cut,
// the experience fills and ticks, the battleground clock's text and colour,
// the time bar's fill and fade, and the mission tips' heights.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"

namespace HudMeasures {

// The latency icon's cut-picture x for a latency in seconds: 128 below
// 0.1 s, 170 below 0.2 s, else 149. The limits are the single-precision
// values of 0.1 and 0.2, compared in double precision.
int32_t LatencyCutX(double latencySeconds);

// The experience bar's fill width for a screen shift s (screen width -
// 1024): floor((s + 1008) * value / needed); 0 unless both are above 0.
// A value above the need (the server's figures are not bounded) fills the
// bar's full width s + 1008 and no more.
int32_t ExpFillWidth(int32_t shift, int64_t value, int64_t needed);
// The x of tick i (1..19) from the bar's screen x.
int32_t ExpTickX(int32_t barX, int32_t shift, int32_t i);

// The battleground clock: label + minutes ":" seconds "'" hundredths.
KBasicString BattleClockText(const KBasicString& label, float remaining);
// Green above 600 s, yellow above 300 s, red from 300 s down (alpha 255).
KColor BattleClockColor(float remaining);

// The height of a tip (KMissionTip::CalcHeight) from what it shows.
struct STipHeightInput {
    bool bHasStrip = true;
    bool bReduced = false;
    bool bShowRemainTime = false;
    bool bEmptyName = false;
    bool bCompletionNpc = false;
    bool bEnglish = false;
    bool bWide = true;
    int32_t nLines = 0;
    int32_t nTextAreaHeight = 0;
};
int32_t MissionTipHeight(const STipHeightInput& in);

}  // namespace HudMeasures
