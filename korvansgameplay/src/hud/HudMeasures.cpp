#include "hud/HudMeasures.h"

#include <cmath>

namespace HudMeasures {

int32_t LatencyCutX(double latencySeconds) {
    const double first = double(0.1f);
    const double second = double(0.2f);
    if (latencySeconds < first) return 128;
    if (latencySeconds < second) return 170;
    return 149;
}

int32_t ExpFillWidth(int32_t shift, int64_t value, int64_t needed) {
    if (value <= 0 || needed <= 0) return 0;
    const double w = double(shift + 1008);
    if (value >= needed) return shift + 1008;  // never past the bar (nor out of the integer range)
    return int32_t(std::trunc(w * double(value) / double(needed)));
}

int32_t ExpTickX(int32_t barX, int32_t shift, int32_t i) { return barX + (shift + 1020) * i / 20; }

KBasicString BattleClockText(const KBasicString& label, float remaining) {
    const int32_t whole = int32_t(remaining);
    const int32_t hundredths = int32_t(int64_t(double(remaining) * 100.0) % 100);
    KBasicString text;
    text.sprintf(u"%s%d:%d'%d", label.c_str(), whole / 60, whole % 60, hundredths);
    return text;
}

KColor BattleClockColor(float remaining) {
    if (remaining > 600.0f) return KColor{255, 0, 255, 0};
    if (remaining > 300.0f) return KColor{255, 255, 255, 0};
    return KColor{255, 255, 0, 0};
}

int32_t MissionTipHeight(const STipHeightInput& in) {
    if (!in.bHasStrip || in.bReduced) return 36;
    if (in.bShowRemainTime) return 54;
    if (in.bEmptyName) return 0;
    if (in.bCompletionNpc) return 18 + 36;
    int32_t height = 18;
    // Only the wide layout's text area holds the lines; the narrow layout
    // draws one 18-pixel row per line in every region.
    if (in.nLines > 0) height += in.bEnglish && in.bWide ? in.nTextAreaHeight : in.nLines * 18;
    return height + 18;
}

}  // namespace HudMeasures
