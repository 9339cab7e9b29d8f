// The activity area's answers to the player's area
// (base/PlayerActivityHooks.h), set when the program loads.
#include "base/PlayerActivityHooks.h"
#include "activity/ActivityManager.h"
#include "activity/RankManager.h"

namespace {

// True only when the activity has both its data and an extra condition; the condition itself is
// not read, just its presence. On false nameStringId is left as it was.
bool PlayerActivityWithConditionName(int32_t activityId, uint32_t& nameStringId) {
    SActivityData* activity = nullptr;
    SActivityExCondition* condition = nullptr;
    if (!CActivityManager::Exists() ||
        CActivityManager::Instance()->GetActivityDataByID(uint32_t(activityId), activity) != 0 ||
        CActivityManager::Instance()->GetActivityExCon(activityId, condition) != 0)
        return false;
    nameStringId = activity->m_dwNameStringID;
    return true;
}

// The comma expression runs both assignments while this constant is initialised, and its last
// operand, true, becomes the value.
const bool g_bPlayerActivityHooksSet =
    (SPlayerActivityHooks::s_pfnSetRankBillboardType =
         [](int32_t type) { CRankManager::Instance()->SetBillboardType(type); },
     SPlayerActivityHooks::s_pfnActivityWithConditionName = &PlayerActivityWithConditionName, true);

}  // namespace
