// The small walking helpers that pawns and ghost NPCs share.
#include <cmath>

#include "core/KException.h"

#include "pawn/KPawnBase.h"

// Works in place; a zero vector stays zero, so the result is not always unit length. (3, 4)
// becomes (0.6, 0.8).
void KPawnBase::Normalize2D(float& x, float& y) {
    K_GUARD_BEGIN
    if (x == 0.0f && y == 0.0f) return;
    if (x == 0.0f) {
        y = y > 0.0f ? 1.0f : -1.0f;
        return;
    }
    if (y == 0.0f) {
        x = x > 0.0f ? 1.0f : -1.0f;
        return;
    }
    const float length = std::sqrt(x * x + y * y);
    x /= length;
    y /= length;
    K_GUARD_END(u"KPawnBase::Normalize2D")
}

// The cast drops the fraction towards zero, not to the nearest half: 1.3 gives 1.0 and -1.3 gives
// -1.0. Height is kept.
KVector3 KPawnBase::SnapToHalfUnits(const KVector3& point) {
    K_GUARD_BEGIN
    return KVector3{float(int32_t(point.x * 2.0f)) * 0.5f, float(int32_t(point.y * 2.0f)) * 0.5f, point.z};
    K_GUARD_END(u"KPawnBase::SnapToHalfUnits")
}

// Eighths of a unit: 20 gives 2.5, and 65535 gives 8191.875.
KVector3 KPawnBase::MapValuesToPoint(uint16_t x, uint16_t y) {
    K_GUARD_BEGIN
    return KVector3{float(x) / 8.0f, float(y) / 8.0f, 0.0f};
    K_GUARD_END(u"KPawnBase::MapValuesToPoint")
}
