// The player's skill state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "skills/PlayerSkillState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerSkillAreaState* KPlayerAreaState<SPlayerSkillAreaState>::New() {
    return new SPlayerSkillAreaState;
}

template <>
void KPlayerAreaState<SPlayerSkillAreaState>::Delete(SPlayerSkillAreaState* pState) {
    delete pState;
}
