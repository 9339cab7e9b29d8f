// The points that are left of a level (what each attribute value costs is
// SConstPoint's, skills/ConstSet.cpp).
#include "pawn/PlayerProgress.h"

int32_t RemainConstPointOfLevel(int32_t level, const SConstPoint& invested) {
    const int32_t remain = 5 * level - invested.GetUsedPoint();
    return remain >= 1 && remain <= 32767 ? remain : 0;
}
