#pragma once
// Steps that the player's own sources (KPlayerBase*.cpp, KStateBase.cpp,
// the face's answers) share: each works on the player it is given. They
// are no part of what other areas ask of the player, so they stay out of
// KPlayerBase.h, and an edit of one recompiles only the sources that take
// it.
#include <cstdint>

#include "core/KMath.h"

class KMainPlayerController;
class KPlayerBase;

// The player's controller as the main player's, or null (another player's).
KMainPlayerController* MainControllerOf(const KPlayerBase& self);

// The position at the height of the "Link Head" bone.
KVector3 LinkHeadPosition(KPlayerBase& self);

// Whether the pawn carries its armour glow at the equipment position (both
// emitters of gloves and boots, the one of the armour).
bool CarriesDefenseItemEmitter(const KPlayerBase& self, int32_t position);

// The login record's career slot (multi-career on): slots 0 to index exist,
// the slot takes the pawn's own job level, job experience, invested and
// remaining points and the learned-skill value, and becomes current. A
// career the table lacks (a new pawn's 0) and a job level of 0 leave the
// slot's own (career 1, job level 1 in slot 0), so a fresh character's
// statistics follow a real career.
void InitLoginCareerSlot(KPlayerBase& self, uint8_t index, uint16_t learnSkillValue);
// Another player's current career slot from its spawn record: the slots up
// to it exist, it takes the record's career (a career the table lacks keeps
// the pawn's own, logged unless it is 0) and the pawn's own job level,
// experience, points and learned skills, and becomes the current one.
void InitSpawnCareerSlot(KPlayerBase& self, uint8_t index, uint8_t career);

// The main player's experience after 36/4 type 0 or 11: the character
// window's state page and the function bar show it.
void RefreshExpWindows(KPlayerBase& self);

// The derived values of a freshly filled main player: base record,
// equipment, talents, states and the statistics.
void CalcAllConst(KPlayerBase& self);

// What two special state kinds leave on the main player while they last
// (SkillAreaState().m_anStateSkillField, m_vecStateSkillEntry).
void SetStateSkillFields(KPlayerBase& self, int32_t on, int32_t parameter);
void AddStateSkillEntry(KPlayerBase& self, int32_t stateId, const int32_t (&values)[3]);
void RemoveStateSkillEntry(KPlayerBase& self, int32_t stateId);
