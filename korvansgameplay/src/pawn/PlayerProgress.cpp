// The cost rule of attribute points: what the values of a level's five
// attributes cost, and the points that are left of a level.
#include "pawn/PlayerProgress.h"

int32_t SConstPoint::GetUsedPoint(int32_t value) {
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
}

int32_t SConstPoint::GetUsedPoint() const {
    int32_t cost = 0;
    for (int32_t i = 0; i < 5; ++i) cost += GetUsedPoint(ConstPointValue(*this, i));
    return cost;
}

int32_t RemainConstPointOfLevel(int32_t level, const SConstPoint& invested) {
    const int32_t remain = 5 * level - invested.GetUsedPoint();
    return remain >= 1 && remain <= 32767 ? remain : 0;
}
