#pragma once
// The records of a player's progression: the points left of a level, and
// one career slot of the multi-career model.
#include <cstdint>

#include "pawn/Skill.h"
#include "skills/ConstSet.h"

// The value of an attribute by its place 0-4 (STR, INT, CON, AGI, SPR), as
// the messages carry them.
inline int16_t& ConstPointValue(SConstPoint& p, int32_t i) {
    return i == 0 ? p.STR : i == 1 ? p.INT : i == 2 ? p.CON : i == 3 ? p.AGI : p.SPR;
}
inline int16_t ConstPointValue(const SConstPoint& p, int32_t i) { return ConstPointValue(const_cast<SConstPoint&>(p), i); }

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
    SLearnSkillInfo LearnSkillInfo{1, {}};  // value 60 for every slot after the first
    int32_t nState = 2;             // 1 once the server reports the slot opened
};

// The slot entry of 36/4 type 44 on the wire.
constexpr int32_t kMultiJobEntryBytes = 24;
