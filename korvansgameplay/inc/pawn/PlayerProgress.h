#pragma once
// The records of a player's progression: invested attribute points with
// their cost rule, and one career slot of the multi-career model.
#include <cstdint>

// Five attribute values in the order STR, INT, CON, AGI, SPR: the points a
// player invested, or a career's base attributes.
struct SConstPoint {
    int16_t anValue[5] = {};

    // The points one value costs: the k-th block of ten (k from 0) costs
    // k + 1 a point; after twenty blocks (200 points, 2100) the rest is
    // free. A negative value costs nothing.
    static int32_t GetUsedPoint(int32_t value);
    // The cost of all five values.
    int32_t GetUsedPoint() const;
    bool operator==(const SConstPoint&) const = default;
};

// The remaining attribute points of a level: 5 x level - the points spent;
// a result outside 1-32767 is shown as 0.
int32_t RemainConstPointOfLevel(int32_t level, const SConstPoint& invested);

// One career slot (ENABLEMULTIPLEJOB): its career, job level and
// experience, and the points invested while it is current.
struct SMultiJobInfo {
    uint8_t byCareer = 1;
    uint8_t byJobLev = 1;  // 60 for every slot after the first
    uint16_t wRemainConstPoint = 0;
    uint32_t dwJobExp = 0;
    SConstPoint InvestConstPoint;
    uint16_t wLearnSkillValue = 1;  // 60 for every slot after the first
    int32_t nState = 2;             // 1 once the server reports the slot opened
};

// The slot entry of 36/4 type 44 on the wire.
constexpr int32_t kMultiJobEntryBytes = 24;
