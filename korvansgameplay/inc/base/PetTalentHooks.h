#pragma once
// What the player's sums (pawn/, below the pets/ area) ask of the pet tables
// without including them: the bonuses of a pet group talent that a soul
// pact holds. The pet manager's source (pets/PetManager_Hooks.cpp) sets the
// hook when the program loads; without it, or without the pet manager, no
// group is known.
//
//     int32_t kind = 0;
//     std::vector<std::pair<int32_t, int32_t>> bonuses;
//     if (SPetTalentHooks::GroupTalentBonuses1(id, kind, bonuses)) ...
//
// Main thread only.
#include <cstdint>
#include <utility>
#include <vector>

struct SPetTalentHooks {
    // True and the group talent's kind (1 its column-1 lists apply, 2 its
    // column-2 lists, 3 both) with the column-1 bonus pairs (state constant,
    // value) of its talents, in order; false (kind 0, no pairs) when no
    // table has the group. `bonuses` is cleared first.
    static bool GroupTalentBonuses1(uint32_t groupId, int32_t& groupKind,
                                    std::vector<std::pair<int32_t, int32_t>>& bonuses) {
        groupKind = 0;
        bonuses.clear();
        return s_pfnGroupTalentBonuses1 && s_pfnGroupTalentBonuses1(groupId, groupKind, bonuses);
    }

    static inline bool (*s_pfnGroupTalentBonuses1)(uint32_t groupId, int32_t& groupKind,
                                                   std::vector<std::pair<int32_t, int32_t>>& bonuses) = nullptr;
};
