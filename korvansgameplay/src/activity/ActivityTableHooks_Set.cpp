// The activity table's answer to the areas below it (base/ActivityTableHooks.h).
#include "base/ActivityTableHooks.h"
#include "activity/ActivityManager.h"

namespace {

bool ActivityRecord(uint32_t id, int32_t& type, uint32_t& nameStringId) {
    SActivityData* activity = nullptr;
    // The checks run in order, so the manager is never fetched before it exists. A nonzero result
    // or a null record gives false and leaves type and nameStringId untouched.
    if (!CActivityManager::Exists() || CActivityManager::Instance()->GetActivityDataByID(id, activity) != 0 || !activity)
        return false;
    type = activity->m_nType;
    nameStringId = activity->m_dwNameStringID;
    return true;
}

const bool g_bActivityTableHooksSet = (SActivityTableHooks::s_pfnActivity = ActivityRecord, true);

}  // namespace
