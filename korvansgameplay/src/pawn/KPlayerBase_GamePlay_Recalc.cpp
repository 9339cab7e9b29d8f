// The recomputation of a player's statistics after a progression change
// (level, career, points): the base attributes, then the derived statistics.
#include "PlayerProgressText.h"

namespace PlayerProgress {

void RecalcStats(KPlayerBase& player) {
    player.CalcBaseConst();
    player.CalcPlayerConst();
}

void RecalcEquip(KPlayerBase& player) { player.CalcEquipConst(); }

}  // namespace PlayerProgress
