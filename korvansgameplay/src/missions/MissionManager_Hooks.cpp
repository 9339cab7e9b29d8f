// The mission data's answers to the areas at the pawns' level
// (base/MissionHooks.h), set when the program loads.
#include "base/MissionHooks.h"
#include "missions/MissionManager.h"

static_assert(SMissionHooks::kNoQuestState == CMissionManager::kNoQuestState, "one no-quest state");

namespace {

const bool g_bMissionHooksSet =
    (SMissionHooks::s_pfnHasMission =
         [](int32_t missionId) {
             const SMISSIONATTR* attr = nullptr;
             return CMissionManager::Exists() && CMissionManager::GetMissionAttrByID(missionId, attr) == 0 && attr;
         },
     SMissionHooks::s_pfnGoldTypeText = &CMissionManager::GetMissionGoldTypeString,
     SMissionHooks::s_pfnHasFollowMissionOfNpc =
         [](uint16_t npcId) {
             return CMissionManager::Exists() && CMissionManager::Instance()->CheckExistFollowMissionByNPCID(npcId) == 100;
         },
     SMissionHooks::s_pfnIsQuestStatus =
         [](int32_t npcId, uint8_t state) {
             return CMissionManager::Exists() && CMissionManager::Instance()->IsQuestStatus(npcId, state) != 0;
         },
     SMissionHooks::s_pfnNpcQuestState =
         [](int32_t index) -> uint8_t {
             return CMissionManager::Exists() ? CMissionManager::Instance()->GetNpcQuestState(index)
                                              : SMissionHooks::kNoQuestState;
         },
     SMissionHooks::s_pfnSetNpcQuestState =
         [](int32_t index, uint8_t state) {
             if (CMissionManager::Exists()) CMissionManager::Instance()->SetNpcQuestState(index, state);
         },
     SMissionHooks::s_pfnNpcQuestStateTmp =
         [](int32_t index) -> uint8_t {
             return CMissionManager::Exists() ? CMissionManager::Instance()->GetNpcQuestStateTmp(index)
                                              : SMissionHooks::kNoQuestState;
         },
     SMissionHooks::s_pfnQuestMatchLines =
         [](uint16_t npcId, std::vector<KBasicString>& lines) {
             if (CMissionManager::Exists()) CMissionManager::Instance()->DebugCheckMatchQuest(npcId, lines);
         },
     true);

}  // namespace
