#pragma once
// What the areas at the pawns' level ask of the mission data without
// including its managers: whether the mission table holds an id (the event
// tips), the quest marks of an NPC (the head marks show and keep them) and
// the quest-match lines of an NPC (its tip in the quest debug display
// mode). The mission area's
// source (missions/MissionManager_Hooks.cpp) sets the hooks when the
// program loads; without them no mission is known and every NPC has no
// quest state.
//
//     if (!SMissionHooks::HasMission(id)) continue;
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

class CMessageReader;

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

    // The engine's debug display mode in which an NPC's tip ends with the
    // quest-match lines of its NPC id ("!QuestInfo" toggles it).
    static constexpr int32_t kQuestMatchDebugMode = 8;
    // The unmet conditions of the NPC's missions, one text per tip line
    // (CMissionManager::DebugCheckMatchQuest): lines replaced, and left
    // empty without the manager or for an id outside 0-65534.
    static void QuestMatchLines(int32_t npcId, std::vector<KBasicString>& lines) {
        lines.clear();
        if (s_pfnQuestMatchLines && npcId >= 0 && npcId < 0xFFFF) s_pfnQuestMatchLines(uint16_t(npcId), lines);
    }

    static inline void (*s_pfnQuestMatchLines)(uint16_t npcId, std::vector<KBasicString>& lines) = nullptr;

    // The quest log's page of offered random missions takes the payload of
    // 56/34 (KOrvanRecordDlg::UpdateRandomMissionPage): 0, or 1 while no
    // quest log exists.
    static int QuestLogRandomPage(CMessageReader& payload) {
        return s_pfnQuestLogRandomPage ? s_pfnQuestLogRandomPage(payload) : 1;
    }

    static inline bool (*s_pfnHasMission)(int32_t missionId) = nullptr;
    static inline int (*s_pfnQuestLogRandomPage)(CMessageReader& payload) = nullptr;

    // The main player left his guild: the quest log's guild mission page is
    // disabled (KOrvanRecordDlg::DisableGuildMissionPage); nothing without
    // a quest log.
    static void DisableGuildMissionPage() {
        if (s_pfnDisableGuildMissionPage) s_pfnDisableGuildMissionPage();
    }
    static inline void (*s_pfnDisableGuildMissionPage)() = nullptr;

    // Whether the NPC's quest state is the one asked for
    // (CMissionManager::IsQuestStatus); false without the manager.
    static bool IsQuestStatus(int32_t npcId, uint8_t state) {
        return s_pfnIsQuestStatus && s_pfnIsQuestStatus(npcId, state);
    }
    static inline bool (*s_pfnIsQuestStatus)(int32_t npcId, uint8_t state) = nullptr;
    // Whether a follow mission of the NPC runs
    // (CMissionManager::CheckExistFollowMissionByNPCID answers 100).
    static bool HasFollowMissionOfNpc(uint16_t npcId) {
        return s_pfnHasFollowMissionOfNpc && s_pfnHasFollowMissionOfNpc(npcId);
    }
    static inline bool (*s_pfnHasFollowMissionOfNpc)(uint16_t npcId) = nullptr;

    // The player confirmed the bonus-quest question of an accept in the NPC
    // talk window (message-box codes 31 and 32): the accept goes out
    // (KOrvanNPCTalkDlg::AcceptMission_AfterQuery and its item form).
    static void TalkAcceptConfirmed(uint16_t functionCode) {
        if (s_pfnTalkAcceptConfirmed) s_pfnTalkAcceptConfirmed(functionCode);
    }

    static inline void (*s_pfnTalkAcceptConfirmed)(uint16_t functionCode) = nullptr;

    // The name of a money kind as the missions write it (0 gold); empty
    // without the mission area.
    static KBasicString GoldTypeText(int32_t moneyKind) {
        KBasicString text;
        if (s_pfnGoldTypeText) s_pfnGoldTypeText(moneyKind, text);
        return text;
    }
    static inline int32_t (*s_pfnGoldTypeText)(int32_t moneyKind, KBasicString& out) = nullptr;
    static inline void (*s_pfnSetNpcQuestState)(int32_t index, uint8_t state) = nullptr;
    static inline uint8_t (*s_pfnNpcQuestState)(int32_t index) = nullptr;
    static inline uint8_t (*s_pfnNpcQuestStateTmp)(int32_t index) = nullptr;
};
