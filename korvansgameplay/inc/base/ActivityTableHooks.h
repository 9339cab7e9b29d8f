#pragma once
// What the areas below the activities read of the activity table without
// including it (the guild's battle history): whether an activity of an id
// is listed, its type and the text id of its name
// (CActivityManager::GetActivityDataByID). The activity area's source
// (activity/ActivityTableHooks_Set.cpp) sets the hook when the program
// loads; without it (no activity manager) no activity is listed.
//
// Main thread only.
#include <cstdint>

struct SActivityTableHooks {
    // True with the activity's type (0-26) and name text; false, nothing
    // written, when the table has no activity of that id.
    static bool Activity(uint32_t id, int32_t& type, uint32_t& nameStringId) {
        return s_pfnActivity && s_pfnActivity(id, type, nameStringId);
    }

    static inline bool (*s_pfnActivity)(uint32_t id, int32_t& type, uint32_t& nameStringId) = nullptr;
};
