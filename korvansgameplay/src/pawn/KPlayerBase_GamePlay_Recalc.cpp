// The recomputation of a player's statistics after a progression change
// (level, career, points, potentials): the attribute sets' own operations.
#include "PlayerProgressText.h"

namespace PlayerProgress {

void RecalcStats(KPlayerBase& player) {
    (void)player;
}

void RecalcEquip(KPlayerBase& player) {
    (void)player;
}

}  // namespace PlayerProgress
