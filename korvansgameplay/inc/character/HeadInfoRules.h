#pragma once
// The pawn facts the name plates and the state and target windows colour
// names by: level and team membership. Hostility and monsters are the
// pawns' own KPawnBase::IsHostile and KNPCBase::IsMonster.
//
// Main thread only.
#include <cstdint>

class KPawnBase;

namespace HeadInfoRules {

// The level shown for a pawn: a player's level, an NPC's table level, else 0.
int32_t PawnLevel(KPawnBase* pawn);
// Whether a player is in the main player's team or raid.
bool IsInMainPlayersTeam(KPawnBase* pawn);
// A pawn's skill-state count (players keep theirs; 0 for others so far).
int32_t SkillStateCount(KPawnBase* pawn);

}  // namespace HeadInfoRules
