#pragma once
// What the areas at the pawns' level ask of the mission data without
// including its managers: whether the mission table holds an id (the event
// tips) and the quest marks of an NPC (the head marks show and keep them). The mission area's
// source (missions/MissionManager_Hooks.cpp) sets the hooks when the
// program loads; without them no mission is known and every NPC has no
// quest state.
//
//     if (!SMissionHooks::HasMission(id)) continue;
//
// Main thread only.
#include <cstdint>

struct SMissionHooks {
    // The state that says an NPC takes part in no quest
    // (CMissionManager::kNoQuestState).
    static constexpr uint8_t kNoQuestState = 13;

    // The mission table holds the id (CMissionManager::GetMissionAttrByID).
    static bool HasMission(int32_t missionId) { return s_pfnHasMission && s_pfnHasMission(missionId); }
    // The shown and the pending quest state of a quest NPC
    // (CMissionManager::GetNpcQuestState, GetNpcQuestStateTmp).
    static uint8_t NpcQuestState(int32_t index) { return s_pfnNpcQuestState ? s_pfnNpcQuestState(index) : kNoQuestState; }
    static uint8_t NpcQuestStateTmp(int32_t index) {
        return s_pfnNpcQuestStateTmp ? s_pfnNpcQuestStateTmp(index) : kNoQuestState;
    }

    // The head marks show the pending state: it becomes the shown one
    // (CMissionManager::SetNpcQuestState); nothing without the manager.
    static void SetNpcQuestState(int32_t index, uint8_t state) {
        if (s_pfnSetNpcQuestState) s_pfnSetNpcQuestState(index, state);
    }

    // The player confirmed the bonus-quest question of an accept in the NPC
    // talk window (message-box codes 31 and 32): the accept goes out
    // (KOrvanNPCTalkDlg::AcceptMission_AfterQuery and its item form).
    static void TalkAcceptConfirmed(uint16_t functionCode) {
        if (s_pfnTalkAcceptConfirmed) s_pfnTalkAcceptConfirmed(functionCode);
    }

    static inline bool (*s_pfnHasMission)(int32_t missionId) = nullptr;
    static inline void (*s_pfnTalkAcceptConfirmed)(uint16_t functionCode) = nullptr;
    static inline void (*s_pfnSetNpcQuestState)(int32_t index, uint8_t state) = nullptr;
    static inline uint8_t (*s_pfnNpcQuestState)(int32_t index) = nullptr;
    static inline uint8_t (*s_pfnNpcQuestStateTmp)(int32_t index) = nullptr;
};
