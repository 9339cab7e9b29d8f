#pragma once
// What the HUD's mission tips (hud/KMissionTip.h, the function bar's tip
// list) ask of the mission area without including it: a mission's
// attribute type, its completion NPC and random group, the quest's name,
// and the quest log's own operations the strip's help button and the
// mission-list check boxes use. The mission area's source
// (missions/MissionTipHooks_Set.cpp) sets them when the program loads;
// without them no mission has attributes and the quest log is absent.
//
//     int32_t type = SMissionTipHooks::MissionAttrType(id);   // -1: none
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

// The kind of a mission-tip change sent to the game server (56/22,
// missions/MissionMessages.h SMissionTipPacket).
enum EMissionTipPacketKind : uint8_t {
    eMissionTipPacket_AddBack = 1,   // a tip added at the end
    eMissionTipPacket_AddFront = 2,  // a tip added at the front
    eMissionTipPacket_Remove = 3,    // one removed
    eMissionTipPacket_All = 4        // the whole list in display order
};

struct SMissionTipHooks {
    // The attribute record's type of a mission (CMissionManager::
    // GetMissionAttrByID), -1 without a record.
    static int32_t MissionAttrType(int32_t missionId) {
        return s_pfnMissionAttrType ? s_pfnMissionAttrType(missionId) : -1;
    }
    // Whether the mission's record carries the timer flag (a timed mission).
    static bool IsTimedMission(int32_t missionId) { return s_pfnIsTimedMission && s_pfnIsTimedMission(missionId); }
    // The NPC that completes the mission, -1 when unknown.
    static int32_t CompleteMissionNpc(int32_t missionId) {
        return s_pfnCompleteMissionNpc ? s_pfnCompleteMissionNpc(missionId) : -1;
    }
    // Whether the mission belongs to a random mission group.
    static bool IsRandomMission(int32_t missionId) { return s_pfnIsRandomMission && s_pfnIsRandomMission(missionId); }
    // The quest's name (empty when the mission messages lack it).
    static KBasicString QuestName(int32_t missionId) {
        return s_pfnQuestName ? s_pfnQuestName(missionId) : KBasicString();
    }
    // The quest log shows the mission's detail (the strip's help button).
    static void QuestLogOpenMission(int32_t missionId) {
        if (s_pfnQuestLogOpenMission) s_pfnQuestLogOpenMission(missionId);
    }
    // The quest log opens on its random-mission page next time; false
    // without the log.
    static bool QuestLogOpenRandomPage() { return s_pfnQuestLogOpenRandomPage && s_pfnQuestLogOpenRandomPage(); }
    // The quest log's mission list refreshes its check boxes.
    static void QuestLogRefreshCheckBoxes() {
        if (s_pfnQuestLogRefreshCheckBoxes) s_pfnQuestLogRefreshCheckBoxes();
    }

    static inline int32_t (*s_pfnMissionAttrType)(int32_t missionId) = nullptr;
    static inline bool (*s_pfnIsTimedMission)(int32_t missionId) = nullptr;
    static inline int32_t (*s_pfnCompleteMissionNpc)(int32_t missionId) = nullptr;
    static inline bool (*s_pfnIsRandomMission)(int32_t missionId) = nullptr;
    static inline KBasicString (*s_pfnQuestName)(int32_t missionId) = nullptr;
    static inline void (*s_pfnQuestLogOpenMission)(int32_t missionId) = nullptr;
    static inline bool (*s_pfnQuestLogOpenRandomPage)() = nullptr;
    static inline void (*s_pfnQuestLogRefreshCheckBoxes)() = nullptr;
};
