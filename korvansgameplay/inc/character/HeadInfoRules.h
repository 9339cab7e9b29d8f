#pragma once
// The pawn facts the name plates and the state and target windows colour
// names by: level, hostility, monster and team membership.
//
// They read what the pawns keep today (docs/head-info.md): hostility by the
// fight rules of the two pawns (camp masks when both have one, else the
// fight ids), a monster as an NPC that is no function NPC. The pawn's own
// KPawnBase::IsHostile and KNPCBase::IsMonster take over once they exist.
//
// Main thread only.
#include <cstdint>

class KPawnBase;

namespace HeadInfoRules {

// The level shown for a pawn: a player's level, an NPC's table level, else 0.
int32_t PawnLevel(KPawnBase* pawn);
// Whether the two pawns fight each other.
bool IsHostile(KPawnBase* pawn, KPawnBase* other);
// Whether an NPC-kind pawn is a monster.
bool IsMonster(KPawnBase* pawn);
// Whether a player is in the main player's team or raid.
bool IsInMainPlayersTeam(KPawnBase* pawn);
// A pawn's skill-state count (players keep theirs; 0 for others so far).
int32_t SkillStateCount(KPawnBase* pawn);

}  // namespace HeadInfoRules
