#pragma once
// The player's rules that read no player: the names and sizes its effects,
// marks and handlers are looked up by, each a function of the numbers it is
// given. Kept out of KPlayerBase.h so that a file (or a test) that asks for
// one needs not know the player, and an edit here recompiles only the files
// that ask.
#include <cstdint>

#include "core/KBasicString.h"

class KPawnBase;
struct SWEAPONATTR;

namespace PlayerRules {

// The glow level of a merge level 4-12 (1-3), else 0.
int32_t GlowLevelOfMerge(int32_t mergeLevel);
// The armour-glow emitter name of a place (0-4) and level for the type.
KBasicString DefenseEmitterName(uint8_t characterType, int32_t place, int32_t level);

// The hit emitter of a weapon motion attack: a rider of mount 5121 with a
// weapon record uses "ATTACK.DRCO02"/"ATTACK.DRCR02" for a class-12 weapon
// and the "01" pair otherwise; else the record's own emitters.
KBasicString HitEmitterName(uint8_t kind, int32_t rideItemId, uint16_t weaponClass, const SWEAPONATTR* weapon);

// The size of the target and enemy marks over a pawn.
float MarkSize(const KPawnBase* pawn);

// The stealth visibility of one stealthed pawn seen by a player at squared
// ground distance d2: the radius R and the squared range T (T 1 and d2 0
// for a pawn that is no player).
struct SStealthRange {
    int32_t nRadius = 0;
    int32_t nRange = 0;
};
SStealthRange StealthRange(float detection, int32_t levelDiff, bool player);

// The result effect of a crafting family (0 merge, 1 manufacture and siege,
// 2 poison) and outcome (0 success, 1 special success, 2 failure) in a
// region.
KBasicString CraftingEffectName(int32_t family, int32_t outcome, int32_t region);

// The 36/4 types and the names of their handlers (docs and tests).
const char16_t* UpdatePawnInfoHandlerName(uint8_t type);

}  // namespace PlayerRules
