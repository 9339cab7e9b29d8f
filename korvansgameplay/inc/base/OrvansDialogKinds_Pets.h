#pragma once
// The dialog kinds of the pet windows (pets/): one row per window, each a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Only
// the windows of this family and their users include this file, so a row
// edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_MobControlDlg = EOrvansDialogKinds(0x040F);
inline constexpr EOrvansDialogKinds eDialog_PetBotDlg = EOrvansDialogKinds(0x0410);
// The pet bot's second window: shown and hidden beside the first when it
// is in the layout.
inline constexpr EOrvansDialogKinds eDialog_PetBotDlg2 = EOrvansDialogKinds(0x041B);
// The pet-bot pet lattice, a fold-out child of the second window.
inline constexpr EOrvansDialogKinds eDialog_PetBotExLattice = EOrvansDialogKinds(0x0429);
// The pet MP supplement window: one pet's MP and one MP item used by itself.
inline constexpr EOrvansDialogKinds eDialog_PetSupplementMpDlg = EOrvansDialogKinds(0x0422);
