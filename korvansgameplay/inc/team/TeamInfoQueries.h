#pragma once
// What the pawns' head plates, their states and the map marks read of the
// team area: whether an id is a member of the main player's team, whether a
// team sign still names its pawn, the name of an army rank, the battle
// ground's state and the team signs' map marks (team/TeamInfoQueries.cpp).
// Without the team managers no one is in a team, no sign shows, no rank has
// a name and there is no battle ground.
//
// Main thread only.
#include <cstdint>

class KBasicString;
class KPawnBase;

struct STeamInfoQueries {
    // CTeamManager::IsTeamMember (false without the team manager).
    static bool IsTeamMember(uint64_t id);

    // Whether the team sign (0-9) of the pawn shows: 1 it shows; 0 not now
    // (the team sign manager does not hold the pawn's sign); -1 the sign is
    // stale (without the manager, its slot names another pawn) and goes.
    static int32_t TeamSignShown(KPawnBase* pawn, int32_t sign);
    // CTeamSignManager::ClearMapRenderData and UpdateMapRenderData: the
    // signs' marks on the map windows (nothing without the manager).
    static void ClearTeamSignMapMarks();
    static void UpdateTeamSignMapMarks();

    // The name of the army rank (CBattleGroundManager::GetExploitRank);
    // false (out untouched) without the manager or such a rank.
    static bool ExploitRankName(uint32_t rankId, KBasicString& out);
    // CBattleGroundManager::GetBattleState while the current map is a
    // battle ground; false (state untouched) without the manager or off
    // a battle ground.
    static bool BattleGroundState(int32_t& state);
};
