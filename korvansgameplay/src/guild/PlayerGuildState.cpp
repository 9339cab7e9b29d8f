// The player's guild state is made and freed here, where its type is
// complete (pawn/KPlayerAreaState.h).
#include "guild/PlayerGuildState.h"

#include "pawn/KPlayerAreaState.h"
// The player's header declares the two specialisations; it comes before
// their definitions. GCC 12 emits no code for a specialisation defined
// before a declaration of it in the same unit, and a unity batch may
// include the player's header after this file.
#include "pawn/KPlayerBase.h"

template <>
SPlayerGuildState* KPlayerAreaState<SPlayerGuildState>::New() {
    return new SPlayerGuildState;
}

template <>
void KPlayerAreaState<SPlayerGuildState>::Delete(SPlayerGuildState* pState) {
    delete pState;
}

const KBasicString& KPlayerBase::GetGuildName() const { return GuildState().m_strGuildName; }
int32_t KPlayerBase::GetGuildLevel() const { return GuildState().m_nGuildLevel; }
uint16_t KPlayerBase::GetGuildCapeID() const { return GuildState().m_wGuildCapeID; }
int32_t KPlayerBase::GetShowSlogan() const { return GuildState().m_bShowSlogan; }
