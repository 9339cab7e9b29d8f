#include "character/HeadInfoRules.h"

#include "base/CharacterPawnHooks.h"
#include "base/CharacterSkillHooks.h"
#include "base/KPlayerFace.h"
#include "base/PawnHooks.h"

namespace HeadInfoRules {

int32_t PawnLevel(KPawnBase* pawn) {
    if (!pawn) return 0;
    if (const KPlayerFace player = KPlayerFace::Of(SPawnHooks::ActorOf(pawn))) return player.GetLev();
    if (SCharacterPawnHooks::IsNPC(pawn)) return SCharacterPawnHooks::RecordLevel(pawn);
    return 0;
}

// The pawn's team mark, which the team and raid managers keep on the main
// player and their members' pawns and the spawn gives a player who
// appears later.
bool IsInMainPlayersTeam(KPawnBase* pawn) { return pawn && SCharacterPawnHooks::PartyMember(pawn) != 0; }

int32_t SkillStateCount(KPawnBase* pawn) {
    const KPlayerFace player = KPlayerFace::Of(SPawnHooks::ActorOf(pawn));
    if (!player) return 0;
    return SCharacterSkillHooks::SkillStateCount(player.SkillAreaState());
}

}  // namespace HeadInfoRules
