#pragma once
// The dialog kind of the monster book's information window
// (minigames/KOrvanMonsterCollectBookInfoDlg.h), a value of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_MonsterCollectBookInfoDlg = EOrvansDialogKinds(0x0806);
