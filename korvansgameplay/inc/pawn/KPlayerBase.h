#pragma once
// The player pawn.
#include <cstdint>

#include "core/KVector.h"

class KPlayerBase {
public:
    // Shared by every player: filled by the equipment handling when
    // equipment is used or disabled, read when equipment values are
    // recomputed. Empty (no storage) before the program entry.
    static KVector<int32_t> s_vecEquipList;
};
