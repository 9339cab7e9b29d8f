#include "skills/ConstSet.h"

#include "core/KException.h"

#include <initializer_list>

int GetMergeAttrKind(uint32_t mergeAttr, int32_t& kind) {
    if (mergeAttr <= 23) {
        kind = 2;
        return 0;
    }
    if (mergeAttr <= 25) {
        kind = 1;
        return 0;
    }
    kind = 4;
    return -1;
}

// ---- attribute points ----

int32_t SConstPoint::GetUsedPoint(int32_t value) {
    K_GUARD_BEGIN
    int32_t cost = 0, blocks = 0;
    // A negative value (a server's or a caller's slip) costs nothing, so it
    // never inflates the points left.
    if (value <= 0) return 0;
    while (value > 10 && blocks < 20) {
        cost += 10 * (blocks + 1);
        ++blocks;
        value -= 10;
    }
    // After twenty blocks (200 points) the rest is free.
    if (blocks < 20) cost += (blocks + 1) * value;
    return cost;
    K_GUARD_END(u"SConstPoint::GetUsedPoint")
}

int32_t SConstPoint::GetUsedPoint() const {
    K_GUARD_BEGIN
    int32_t cost = 0;
    for (const int16_t value : {STR, INT, CON, AGI, SPR}) cost += GetUsedPoint(value);
    return cost;
    K_GUARD_END(u"SConstPoint::GetUsedPoint")
}
