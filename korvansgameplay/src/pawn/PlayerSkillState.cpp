// The player's skill state is made and freed here, where its type is
// complete (pawn/KPlayerAreaState.h).
#include "skills/PlayerSkillState.h"

#include "pawn/KPlayerAreaState.h"

template <>
SPlayerSkillAreaState* KPlayerAreaState<SPlayerSkillAreaState>::New() {
    return new SPlayerSkillAreaState;
}

template <>
void KPlayerAreaState<SPlayerSkillAreaState>::Delete(SPlayerSkillAreaState* pState) {
    delete pState;
}
