#pragma once
// What the pawns' head plates, their states and the map marks ask of the
// team area without including it: whether an id is a member of the main
// player's team, whether a team sign still names its pawn, the name of an
// army rank, the battle ground's state and the team signs' map marks. The
// team area sets the hooks when the program loads
// (team/TeamInfoHooks_Set.cpp); without them no one is in a team, no sign
// shows, no rank has a name and there is no battle ground.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KPawnBase;

struct STeamInfoHooks {
    // CTeamManager::IsTeamMember (false without the team manager).
    static bool IsTeamMember(uint64_t id) { return s_pfnIsTeamMember && s_pfnIsTeamMember(id); }

    // Whether the team sign (0-9) of the pawn shows: 1 it shows; 0 not now
    // (the team sign manager does not hold the pawn's sign); -1 the sign is
    // stale (without the manager, its slot names another pawn) and goes.
    static int32_t TeamSignShown(KPawnBase* pawn, int32_t sign) {
        return s_pfnTeamSignShown ? s_pfnTeamSignShown(pawn, sign) : 0;
    }
    // CTeamSignManager::ClearMapRenderData and UpdateMapRenderData: the
    // signs' marks on the map windows (nothing without the manager).
    static void ClearTeamSignMapMarks() {
        if (s_pfnClearTeamSignMapMarks) s_pfnClearTeamSignMapMarks();
    }
    static void UpdateTeamSignMapMarks() {
        if (s_pfnUpdateTeamSignMapMarks) s_pfnUpdateTeamSignMapMarks();
    }

    // The name of the army rank (CBattleGroundManager::GetExploitRank);
    // false (out untouched) without the manager or such a rank.
    static bool ExploitRankName(uint32_t rankId, KBasicString& out) {
        return s_pfnExploitRankName && s_pfnExploitRankName(rankId, out);
    }
    // CBattleGroundManager::GetBattleState while the current map is a
    // battle ground; false (state untouched) without the manager or off
    // a battle ground.
    static bool BattleGroundState(int32_t& state) { return s_pfnBattleGroundState && s_pfnBattleGroundState(state); }

    // The type of the battleground entered last
    // (CBattleGroundManager::m_byBattleGroundType; 0 without the manager).
    static int32_t BattleGroundType() { return s_pfnBattleGroundType ? s_pfnBattleGroundType() : 0; }

    static inline bool (*s_pfnIsTeamMember)(uint64_t id) = nullptr;
    static inline int32_t (*s_pfnBattleGroundType)() = nullptr;
    static inline int32_t (*s_pfnTeamSignShown)(KPawnBase* pawn, int32_t sign) = nullptr;
    static inline void (*s_pfnClearTeamSignMapMarks)() = nullptr;
    static inline void (*s_pfnUpdateTeamSignMapMarks)() = nullptr;
    static inline bool (*s_pfnExploitRankName)(uint32_t rankId, KBasicString& out) = nullptr;
    static inline bool (*s_pfnBattleGroundState)(int32_t& state) = nullptr;
};
