#pragma once
// The dialog kinds of the tutorial's own windows (tutorial/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). The tutorial forms of game windows keep their
// game window's kind and row.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_LessonSelectDlg = EOrvansDialogKinds(0x0900);
inline constexpr EOrvansDialogKinds eDialog_StepHelpDlg = EOrvansDialogKinds(0x0901);
