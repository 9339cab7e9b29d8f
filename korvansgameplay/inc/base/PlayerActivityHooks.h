#pragma once
// What the player's area (pawn/) asks of the activity area above it without
// including it: the rank billboard's type and the name of an activity with
// its extra condition. The activity area's source
// (activity/PlayerActivityHooks_Set.cpp) sets the hooks when the program
// loads; without them no billboard changes and no activity is known.
//
// Main thread only.
#include <cstdint>

struct SPlayerActivityHooks {
    // The rank billboard shows a type (CRankManager::SetBillboardType).
    static void SetRankBillboardType(int32_t type) {
        if (s_pfnSetRankBillboardType) s_pfnSetRankBillboardType(type);
    }
    // True with the name string of an activity that is known together with
    // its extra condition (CActivityManager); false otherwise.
    static bool ActivityWithConditionName(int32_t activityId, uint32_t& nameStringId) {
        return s_pfnActivityWithConditionName && s_pfnActivityWithConditionName(activityId, nameStringId);
    }

    static inline void (*s_pfnSetRankBillboardType)(int32_t type) = nullptr;
    static inline bool (*s_pfnActivityWithConditionName)(int32_t activityId, uint32_t& nameStringId) = nullptr;
};
